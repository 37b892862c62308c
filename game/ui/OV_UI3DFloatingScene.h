#pragma once
// A small 3D scene drawn over the menus in a rectangle of the screen: its own scene, camera (under a
// camera pivot), viewport and display with a transparent background, and a texture-group manager that
// gives each managed node type of the scene its own texture group in one video-memory region. A scene
// that registers itself is drawn by the executor helper after the menus; otherwise its owner draws it.

#include "game/materials/OV_SceneTreeManager.h"

#include "render/device/SP_DeviceRect.h"
#include "support/ML_Vector.h"

class ovTextureGroupSwitcher;
class spCamera;
class spScene;
class spSceneDisplay;
class spSceneNode;
class spTextureGroup;
class spTextureGroupRegion;
class spViewport;

class ovUITextureGroupManager
{
public:
    static constexpr const char* c_regionName = "OrV userinterface texture region";

    // The region, then one group (named after its type) and one switcher of it per managed node
    // type, each switcher the root's last child.
    explicit ovUITextureGroupManager(spSceneNode& root);
    // Detaches and deletes the switchers, deletes the groups and the region.
    ~ovUITextureGroupManager();
    ovUITextureGroupManager(const ovUITextureGroupManager&) = delete;
    ovUITextureGroupManager& operator=(const ovUITextureGroupManager&) = delete;

    spTextureGroupRegion* GetTextureRegion() const { return m_region; }
    // Null outside 0 to 16.
    spTextureGroup* GetTextureGroup(ovManagedNodeType type) const;
    spSceneNode* GetSwitcher(ovManagedNodeType type) const;
    // The node becomes the last child of the type's switcher. Fatal outside 0 to 16.
    void AttachNode(spSceneNode& node, ovManagedNodeType type);
    // The node leaves its parent, whatever it is.
    void DettachNode(spSceneNode& node, ovManagedNodeType type);
    // Captures the type's group from the region's start, so the manager holds one resolved group at
    // a time. Fatal "ovUITextureGroupManager::ResolveTextureGroup() -- Texture group capture failed".
    void ResolveTextureGroup(ovManagedNodeType type);

private:
    struct Entry
    {
        spTextureGroup* m_group = nullptr;
        ovTextureGroupSwitcher* m_switcher = nullptr;
    };

    spTextureGroupRegion* m_region;
    Entry m_entries[ovManagedNodeType_Count];
};

class ovUI3DFloatingScene
{
public:
    // The scene over the screen rectangle (left, top, right, bottom in display pixels), its camera at
    // the position turned about the vertical (y) axis by the turn in radians, with the field of view
    // in degrees; hidden. Registers with the executor helper when asked to.
    ovUI3DFloatingScene(const spDeviceRect& rect, const mlVector3D& cameraPosition, float cameraTurn,
                        float fieldOfView, bool registered);
    // Unregisters when registered; deletes the manager, camera, pivot, display, viewport and scene.
    ~ovUI3DFloatingScene();
    ovUI3DFloatingScene(const ovUI3DFloatingScene&) = delete;
    ovUI3DFloatingScene& operator=(const ovUI3DFloatingScene&) = delete;

    spScene* GetScene() const { return m_scene; }
    spCamera* GetCamera() const { return m_camera; }
    spSceneNode* GetCameraRoot() const { return m_cameraRoot; }
    spViewport* GetViewport() const { return m_viewport; }
    ovUITextureGroupManager* GetTextureGroupManager() const { return m_textureGroupManager; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    bool IsRegistered() const { return m_registered; }

    // While visible: draws the scene into its rectangle, the device's viewport kept. Nothing else of
    // the frame is touched.
    void Render();

private:
    spScene* m_scene;
    spViewport* m_viewport;
    spSceneDisplay* m_display;
    spCamera* m_camera;
    spSceneNode* m_cameraRoot;
    ovUITextureGroupManager* m_textureGroupManager;
    bool m_visible = false;
    bool m_registered;
};
