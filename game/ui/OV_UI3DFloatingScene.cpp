/*
 * Keeps a small scene with its own camera and draws it into one screen rectangle, with its
 * textures sorted into groups by node type. A node attached to a type hangs under that type's
 * switcher, which hangs under the scene root. The groups share a single region, so a type's group
 * has to be resolved before its textures are used from there. The scene starts hidden, and its
 * manager must be destroyed before the scene because the switchers detach from the scene's tree.
 */
#include "game/ui/OV_UI3DFloatingScene.h"

#include "game/frontend/flows/OV_UIExecutorHelper.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/SP_Color.h"

namespace
{

bool ValidType(ovManagedNodeType type)
{
    return type >= 0 && type < ovManagedNodeType_Count;
}

} // namespace

ovUITextureGroupManager::ovUITextureGroupManager(spSceneNode& root) : m_region(new spTextureGroupRegion)
{
    m_region->SetName(c_regionName);
    for (int type = 0; type < ovManagedNodeType_Count; ++type)
    {
        Entry& entry = m_entries[type];
        entry.m_group = new spTextureGroup;
        entry.m_group->SetName(ovManagedNodeTypeName(static_cast<ovManagedNodeType>(type)));
        // The switcher is built on references to the group and the region, so both exist before it
        // and the destructor deletes it before them.
        entry.m_switcher = new ovTextureGroupSwitcher(*entry.m_group, *m_region);
        entry.m_switcher->SetParent(&root, spSceneNode::c_last);
    }
}

ovUITextureGroupManager::~ovUITextureGroupManager()
{
    for (Entry& entry : m_entries)
    {
        entry.m_switcher->SetParent(nullptr);
        delete entry.m_switcher;
        delete entry.m_group;
    }
    delete m_region;
}

spTextureGroup* ovUITextureGroupManager::GetTextureGroup(ovManagedNodeType type) const
{
    return ValidType(type) ? m_entries[type].m_group : nullptr;
}

spSceneNode* ovUITextureGroupManager::GetSwitcher(ovManagedNodeType type) const
{
    return ValidType(type) ? m_entries[type].m_switcher : nullptr;
}

void ovUITextureGroupManager::AttachNode(spSceneNode& node, ovManagedNodeType type)
{
    // The getters answer null for a bad type, but here the type indexes m_entries directly, so -1
    // or 17 has to stop first.
    if (!ValidType(type))
        KSW_FATAL("ovUITextureGroupManager::AttachNode() -- managed node type %d is not one of the 17\n",
                  static_cast<int>(type));
    node.SetParent(m_entries[type].m_switcher, spSceneNode::c_last);
}

// The type is not used, since clearing the parent is enough. The node is not deleted and stays
// with the caller.
void ovUITextureGroupManager::DettachNode(spSceneNode& node, ovManagedNodeType)
{
    node.SetParent(nullptr);
}

void ovUITextureGroupManager::ResolveTextureGroup(ovManagedNodeType type)
{
    spTextureGroup* group = GetTextureGroup(type);
    // Rewinding makes each capture start at the base again: resolving type 3 and then type 5 puts
    // 5 where 3 was, so 3 must be resolved again before use.
    m_region->SetCapturePointer(m_region->GetBaseAddress());
    if (group != nullptr)
        m_region->AddTextureGroup(group);
    // A type out of range gives a null group, which skips the capture and ends in the same fatal
    // error.
    if (group == nullptr || !m_region->CaptureTextureGroup(group))
        KSW_FATAL("ovUITextureGroupManager::ResolveTextureGroup() -- Texture group capture failed");
}

ovUI3DFloatingScene::ovUI3DFloatingScene(const spDeviceRect& rect, const mlVector3D& cameraPosition,
                                         float cameraTurn, float fieldOfView, bool registered)
    : m_scene(new spScene), m_viewport(new spViewport), m_display(new spSceneDisplay), m_camera(new spCamera),
      m_cameraRoot(new spSceneNode), m_textureGroupManager(nullptr), m_registered(registered)
{
    m_cameraRoot->SetParent(m_scene, spSceneNode::c_last);
    m_camera->SetParent(m_cameraRoot, spSceneNode::c_last);
    m_viewport->SetScreenRect(rect);
    m_display->SetViewport(m_viewport);
    m_display->SetCamera(m_camera);
    m_display->SetBackgroundColor(spColorTransparent);
    m_textureGroupManager = new ovUITextureGroupManager(*m_scene);
    m_camera->SetFieldOfView(fieldOfView);
    m_camera->SetPosition(cameraPosition);
    m_camera->SetOrientation(mlQuaternion(mlAxis_Y, cameraTurn));
    // Registration comes last so that the helper receives a fully built scene; the destructor
    // unregisters first for the same reason.
    if (m_registered)
        ovUIExecutorHelper::AddFloatingScene(this);
}

ovUI3DFloatingScene::~ovUI3DFloatingScene()
{
    if (m_registered)
        ovUIExecutorHelper::RemoveFloatingScene(this);
    delete m_textureGroupManager;
    delete m_camera;
    delete m_cameraRoot;
    delete m_display;
    delete m_viewport;
    delete m_scene;
}

void ovUI3DFloatingScene::Render()
{
    if (!m_visible)
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Filled and put back only when there is a device. Restoring it keeps later drawing from being
    // confined to this scene's rectangle.
    spDeviceViewport saved;
    if (device != nullptr)
        device->GetViewport(saved);
    m_display->Render();
    if (device != nullptr)
        device->SetViewport(saved);
}
