/*
 * Shows one animated actor in a floating scene over the whole display and plays its animations one
 * at a time. The constructor builds the scene, then the actor and its controllers, and finally
 * places the actor's textures in the scene's region. PlayAnimation and JumpToFrame both stop every
 * controller before starting the chosen one. Only PlayAnimation records a current animation, and
 * Update has to be called for it to return to none after it finishes.
 */
#include "game/ui/OV_UI3DLevelSelect.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

// The order must follow the enum, because the constructor stores each controller under the index
// of its name here.
const char* const c_ovUI3DLevelSelect_AnimName[ovUI3DLevelSelectAnim_Count] = {"Level2", "Level3", "Level4",
                                                                                "Level5", "lock"};

// Recurses through the children, so the siblings of the starting node are left alone.
void ovUIMakeNodeVisible(spSceneNode& node)
{
    node.SetAttribute(0x1 | 0x2, true);
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ovUIMakeNodeVisible(*child);
}

bkAnimationController& ovUIFindController(bkAnimationActor& actor, const char* prototype, const char* name,
                                          const char* caller)
{
    bkAnimationController* controller = actor.GetController(name);
    if (controller == nullptr)
        KSW_FATAL("%s -- Animation '%s' not found in '%s'\n", caller, name, prototype);
    return *controller;
}

ovUI3DLevelSelect::ovUI3DLevelSelect()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        KSW_FATAL("ovUI3DLevelSelect::ovUI3DLevelSelect() -- no render device\n");
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    // The right and bottom edges are the last pixels, not the size: a 640 by 480 mode gives 0, 0,
    // 639, 479.
    const spDeviceRect rect(0.0f, 0.0f, static_cast<float>(mode.m_width - 1), static_cast<float>(mode.m_height - 1));
    m_scene = new ovUI3DFloatingScene(rect, mlVector3D(0.0f, -38.0f, 0.0f), 0.0f,
                                      spCameraUtil::ConvertSoftImageFieldOfView(26.0f, 0.75f), true);
    spCamera* camera = m_scene->GetCamera();
    // The scene's constructor only turns the camera about y, so the quarter turn about z is
    // multiplied onto the orientation it has set.
    camera->SetOrientation(mlQuaternion(mlAxis_Z, c_mlPi / 2.0f) * camera->GetOrientation());

    m_actor = ovAnimationManager::CreateActor(c_prototypeName, true);
    m_actor->m_suspended = false;
    ovUIMakeNodeVisible(*m_actor);
    ovAnimationManager::ApplySourceSet(m_actor, c_sourceSetName);
    // Looking up all the controllers here makes a missing animation fail at construction, not when
    // it is first played.
    for (int i = 0; i < ovUI3DLevelSelectAnim_Count; ++i)
        m_controllers[i] = &ovUIFindController(*m_actor, c_prototypeName, c_ovUI3DLevelSelect_AnimName[i],
                                               "ovUI3DLevelSelect::ovUI3DLevelSelect()");

    ovUITextureGroupManager& groups = *m_scene->GetTextureGroupManager();
    groups.AttachNode(*m_actor, ovManagedNodeType_HUD);
    // The order matters: the textures join the group, the group is captured into the region, and
    // only then are the state blocks compiled against both.
    ovTextureGroupUtil::AddTexturesToTextureGroup(*m_actor, *groups.GetTextureGroup(ovManagedNodeType_HUD), false);
    groups.ResolveTextureGroup(ovManagedNodeType_HUD);
    ovTextureGroupUtil::CompileStateBlocks(*m_actor, *groups.GetTextureGroup(ovManagedNodeType_HUD),
                                           *groups.GetTextureRegion(), false);
}

ovUI3DLevelSelect::~ovUI3DLevelSelect()
{
    // The actor leaves the switcher while the manager still exists, since deleting the scene
    // deletes the manager too.
    m_scene->GetTextureGroupManager()->DettachNode(*m_actor, ovManagedNodeType_HUD);
    delete m_actor;
    delete m_scene;
}

// Both callers come here before StopAll, so a bad value is fatal before any running animation is
// disturbed.
bkAnimationController& ovUI3DLevelSelect::Chosen(ovUI3DLevelSelectAnim anim, const char* operation)
{
    if (anim < 0 || anim >= ovUI3DLevelSelectAnim_Count)
        KSW_FATAL("ovUI3DLevelSelect::%s() -- Invalid animation %d\n", operation, static_cast<int>(anim));
    return *m_controllers[anim];
}

// Clears only the playing state; the controllers' times and m_current are kept.
void ovUI3DLevelSelect::StopAll()
{
    for (bkAnimationController* controller : m_controllers)
        controller->SetPlaying(false);
}

void ovUI3DLevelSelect::PlayAnimation(ovUI3DLevelSelectAnim anim, bool forwards)
{
    bkAnimationController& chosen = Chosen(anim, "PlayAnimation");
    StopAll();
    chosen.SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    chosen.SetPlayReverse(!forwards);
    // Playing in reverse has to begin at the end: an animation of length 2 starts at 2 and runs
    // down to 0, where it holds.
    chosen.SetTime(forwards ? 0.0f : chosen.GetLength());
    chosen.SetPlaying(true);
    m_current = anim;
}

void ovUI3DLevelSelect::JumpToFrame(ovUI3DLevelSelectAnim anim, bool toEnd)
{
    bkAnimationController& chosen = Chosen(anim, "JumpToFrame");
    StopAll();
    chosen.SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    // The direction points at the end already reached: with length 2, toEnd sets time 2 going
    // forwards, so nothing is left to run and the pose holds.
    chosen.SetPlayReverse(!toEnd);
    chosen.SetTime(toEnd ? chosen.GetLength() : 0.0f);
    chosen.SetPlaying(true);
}

void ovUI3DLevelSelect::Update()
{
    // The test for -1 comes first because m_current is used as an index. The finished controller
    // is not stopped here.
    if (m_current >= 0 && m_controllers[m_current]->IsFinished())
        m_current = -1;
}

void ovUI3DLevelSelect::SetVisible(bool visible)
{
    // Pausing the actor along with hiding the scene resets nothing, so the controllers' times and
    // m_current stay as they were.
    m_actor->m_suspended = !visible;
    m_scene->SetVisible(visible);
}
