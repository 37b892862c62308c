#pragma once
// A scene drawn into a surface of its own (a procedural texture, the cut-scene system's picture): its
// own display, viewport and camera render into an off-screen surface whose texture the main scene can
// use. The in-game executor updates every active sub-scene once per simulation step and lets it draw
// its surface once per frame, before the views.

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Scene.h"
#include "support/ML_Matrix.h"
#include "support/SP_Color.h"

#include <cstdint>

class spCamera;
class spRenderSurface;
class spSceneDisplay;

// The render device's camera state: the five projection values, the viewport and the world-to-camera,
// model-to-camera and camera-to-screen transforms.
struct ovRenderDeviceTransformState
{
    float m_tanHalfFieldOfView = 0.0f;
    float m_fieldOfView = 0.0f;
    float m_nearClip = 0.0f;
    float m_farClip = 0.0f;
    float m_aspectRatio = 0.0f;
    spDeviceViewport m_viewport;
    mlMatrix4x4 m_worldToCamera;
    mlMatrix4x4 m_modelToCamera;
    mlMatrix4x4 m_cameraToScreen;

    // Reads the device's state now.
    void Gather();
    // Gives it back to the device.
    void Restore() const;
};

class ovSubScene : public spScene
{
    SP_DECLARE_TYPE(ovSubScene)

public:
    // A camera at (-2, 0, 0) looking along +x (45 degrees, clip 0.1 to 500), a white background, no
    // surface size yet and 32 bits.
    ovSubScene();
    // Gives the surface back to the device.
    ~ovSubScene() override;
    ovSubScene(const ovSubScene&) = delete;
    ovSubScene& operator=(const ovSubScene&) = delete;

    spCamera& Camera() { return *m_camera; }
    spSceneDisplay& Display() { return *m_display; }
    const spViewport& Viewport() const { return m_viewport; }
    void SetBackgroundColor(const spColor& colour);
    const spColor& BackgroundColor() const { return m_backgroundColor; }
    // Frees the surface (made again at the next use) and sets the viewport to the size.
    void SetRenderSurfaceResolution(int width, int height);
    // Frees the surface (made again at the next use).
    void SetRenderSurfaceBitDepth(int bits);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitDepth() const { return m_bitDepth; }

    // The surface, made on first use; fatal without a size (or one not above 0) or when the device
    // makes none.
    spRenderSurface* RenderSurface();
    // The surface if it has been made.
    spRenderSurface* FindRenderSurface() const { return m_renderSurface; }
    // Draws the sub-scene into its surface over its background, then gives the device its camera state
    // back and clears the depth of the target it returns to.
    virtual void UpdateRenderSurface();

protected:
    // After the scene is drawn, while the surface is still the target; before and after its frame ends.
    virtual void PreEndFrame() {}
    virtual void PostEndFrame() {}

private:
    void DeleteRenderSurface();

    spSceneDisplay* m_display;
    spCamera* m_camera;
    spViewport m_viewport;
    spRenderSurface* m_renderSurface = nullptr;
    spColor m_backgroundColor = spColorWhite;
    int32_t m_width = -1;
    int32_t m_height = -1;
    int32_t m_bitDepth = 32;
};
