#pragma once
// A scene display draws one scene as seen by one camera into one viewport: each Render culls the
// camera's scene into display lists, clears the viewport, applies the scene's environment, draws the
// lists with the fog's passes and leaves the device with the frame's view transform for immediate
// drawing. The current camera parameters are published in the g_ps2Current globals.

#include "render/device/ps2/SP_PS2Transform.h"

#include "support/ML_Matrix.h"
#include "support/SP_Color.h"

#include <cstdint>

class mlVector2D;
class mlVector3D;
class spCamera;
class spDisplayList;
class spScene;
class spSceneNode;
class spViewport;

class spSceneDisplay
{
public:
    static constexpr int c_displayListSlots = 8;
    static constexpr int c_defaultListCapacity = 5000;

    // The first display makes the shared default list; slot 0 holds it.
    spSceneDisplay();
    // The last display deletes the shared list.
    virtual ~spSceneDisplay();

    spSceneDisplay(const spSceneDisplay&) = delete;
    spSceneDisplay& operator=(const spSceneDisplay&) = delete;

    // One frame of the view; nothing without a usable viewport or a camera in a scene.
    virtual void Render();
    // Refuses (keeps the old one) a viewport whose screen rectangle has no width or height.
    virtual void SetViewport(spViewport* viewport);
    // Takes the camera's scene with it; a camera outside a scene leaves the display without one.
    virtual void SetCamera(spCamera* camera);
    // Slots 0 to 7; another index is fatal.
    virtual void SetDisplayList(int index, spDisplayList* list);
    virtual spDisplayList* GetDisplayList(int index);
    // Publishes view and projection, applies the environment and walks the scene into the lists.
    virtual void Cull();
    // The scene's cull walk.
    virtual void TraverseScene();

    spViewport* GetViewport() const;
    spCamera* GetCamera() const;
    void SetBackgroundColor(const spColor& colour);
    void SetDepthClearMode(bool clearDepth, bool clearDepthAfterRender);
    int GetCurrentFrame() const;

    // Inside this display's drawing: culls the node's children through the display's current camera
    // into the list and draws them at once, then puts back the view the display was drawing with.
    // Nothing without a usable view or outside a scene.
    void RenderChildren(spSceneNode& node, spDisplayList& list);
    // The cull part of Render: true when the view was culled and may be drawn.
    bool RenderCull();
    // Viewport and clear: colour unless depthOnly, depth when clearDepth.
    void ClearViewport(bool clearDepth, bool depthOnly);
    // The screen position of a world point; false (screen unchanged) behind the near plane or
    // without a usable camera and viewport.
    bool TransformPointToScreen(const mlVector3D& world, mlVector2D& screen) const;

    // The shared default list (null while no display exists).
    static spDisplayList* GetDefaultDisplayList();

    struct InternalData;

private:
    bool HasUsableView() const;
    // The world-to-view matrix, the aspect ratio and the projection of the camera.
    void BuildViewAndProjection(mlMatrix3x4& view, mlMatrix4x4& projection, float& aspect) const;

    InternalData* m_data;
};

// The display being culled or rendered, else null.
spSceneDisplay* spGetSceneDisplay();

class spMatrixUtil
{
public:
    // The row-vector projection: depth 0 at the near plane and 1 at the far plane after the division
    // by w = z. Stores tan(fov / 2) in g_ps2CurrentTanHalfFOV.
    static void SetProjectionMatrixPerspective(mlMatrix4x4& out, float nearClip, float farClip, float aspect,
                                               float fieldOfView);
    // The row-vector parallel projection of a view volume w wide: w stays 1, depth (z - n)/(f - n).
    static void SetProjectionMatrixParallel(mlMatrix4x4& out, float nearClip, float farClip, float aspect,
                                            float width);
    static void TransposeMatrixInplace(mlMatrix4x4& matrix);
};

extern spSceneDisplay* g_currentSceneDisplay;
extern mlMatrix3x4 g_worldToCameraSpace;
