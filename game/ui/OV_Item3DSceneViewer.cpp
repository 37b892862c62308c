/*
 * Shows one animated actor, named in the item's data, in a floating scene whose camera the player
 * can swing round with a stick. Serialised names drive the load: the actor's prototype, its source
 * set, the animations to loop and the nodes to draw translucent. Moving in loads the actor and
 * starts its loops, and going inactive stops them and unloads. The actor hangs under a lighting
 * switcher inside the scene, and DeleteActor depends on that arrangement to remove both.
 */
#include "game/ui/OV_Item3DSceneViewer.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/ui/OV_UI3DFloatingScene.h"
#include "game/ui/OV_UI3DLevelSelect.h"

#include "shell/OV_InputManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

#include <cmath>
#include <strings.h>

const kswString ovItem3DSceneViewer::s_type = "OVItem3DSceneViewer";

namespace
{

constexpr const char* c_caller = "ovItem3DSceneViewer::LoadResources()";
constexpr int c_translucentBlend = 10;
constexpr int32_t c_turnAxis = 25;
// The scale is 1 / (1 - 0.3), which stretches what lies beyond the dead zone back to the full
// range: 0.65 gives 0.5 and 1.0 gives 1.0.
constexpr float c_deadZone = 0.3f;
constexpr float c_stickScale = 1.4285714f;
// Five degrees an update at full stick.
constexpr float c_turnStep = -0.0872665f;

// Reading replaces the list and stops at the end of the block or on a stream error. The second
// Good test keeps a name whose read failed out of the list.
void SerialiseNames(hrSerialiser& ser, const char* block, std::vector<kswString>& names)
{
    ser.BeginBlock(block);
    if (ser.Input())
    {
        names.clear();
        while (ser.Good() && !ser.BlockEnded())
        {
            kswString name;
            ser.StringData(name).TextNewLine();
            if (ser.Good())
                names.push_back(name);
        }
    }
    else
        for (kswString& name : names)
            ser.StringData(name).TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

} // namespace

ovItem3DSceneViewer::~ovItem3DSceneViewer()
{
    DeleteActor();
    DeleteFloatingScene();
}

hrSerialiser& ovItem3DSceneViewer::serialiseData(hrSerialiser& ser)
{
    ovItem3DScene::serialiseData(ser);
    // When writing, the base class has already ended the line, so the gap is stepped over only on
    // input.
    if (ser.Input())
        TextGap(ser);
    ser.StringData(m_actorName);
    TextGap(ser).StringData(m_sourceSetName).TextNewLine();
    SerialiseNames(ser, "LoopAnims", m_loopAnims);
    SerialiseNames(ser, "TranslucentNodes", m_translucentNodes);
    return ser;
}

void ovItem3DSceneViewer::DeleteActor()
{
    // The controllers were found in the actor, so the list is emptied before the actor goes.
    m_loopControllers.clear();
    if (m_actor == nullptr)
        return;
    // The parent is the switcher made in LoadResources. It must be fetched before the actor is
    // detached, since the link is lost afterwards.
    spSceneNode* switcher = m_actor->GetParent();
    m_actor->SetParent(nullptr);
    delete m_actor;
    m_actor = nullptr;
    if (switcher != nullptr)
    {
        switcher->SetParent(nullptr);
        delete switcher;
    }
}

bool ovItem3DSceneViewer::LoadResources()
{
    const bool first = ovItem3DScene::LoadResources();
    if (!first)
        return first;
    MakeFloatingScene();
    const char* prototype = m_actorName.c_str();
    m_actor = ovAnimationManager::CreateActor(prototype, true);
    m_actor->m_suspended = false;
    if (strcasecmp(prototype, "AnimProto_QuinUI") == 0 || strcasecmp(prototype, "AnimProto_WyckUI") == 0)
        if (spSceneNode* god = m_actor->FindNode("GOD"))
            god->SetOrientation(mlQuaternionIdentity);
    for (const kswString& name : m_translucentNodes)
    {
        spSceneNode* node = m_actor->FindNode(name.c_str());
        if (node == nullptr)
            KSW_FATAL("ovItem3DSceneViewer::LoadResources() -- Translucent node '%s' not found in '%s'",
                      name.c_str(), prototype);
        // Both changes cover the named node and everything below it, so naming a parent is enough.
        ovSceneNodeUtil::SetPixelBlendTree(*node, c_translucentBlend);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*node);
    }
    ovAnimationManager::ApplySourceSet(m_actor, m_sourceSetName);
    // Relies on the list being empty here; DeleteActor clears it at each last unload.
    for (const kswString& name : m_loopAnims)
        m_loopControllers.push_back(&ovUIFindController(*m_actor, prototype, name.c_str(), c_caller));
    if (ovDynamicLightingControl* lighting = ovDynamicLightingControl::s_instance)
        lighting->RegisterGeometry(*m_actor, ovDynamicLightingDomain_Creatures);
    auto* switcher = new ovDynamicLightingDomainSwitcher(
        ovDynamicLightingDomain_Creatures, ovDynamicLightingDomainSwitcher::s_defaultSample,
        ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    switcher->SetParent(m_scene->GetScene(), spSceneNode::c_last);
    m_actor->SetParent(switcher, spSceneNode::c_last);
    // A viewer hidden before its load stays hidden.
    SetVisible(m_visible);
    return first;
}

bool ovItem3DSceneViewer::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        DeleteActor();
        DeleteFloatingScene();
    }
    return last;
}

void ovItem3DSceneViewer::ExecTransition_MoveIn()
{
    LoadResources();
    ovItem3DScene::ExecTransition_MoveIn();
    for (bkAnimationController* loop : m_loopControllers)
    {
        loop->SetPlaybackType(bkAnimationPlaybackType::loop);
        loop->SetPlaying(true);
    }
    // Replaces the actor's orientation, so every showing starts from the same angle.
    if (m_actor != nullptr)
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, c_startTurn));
    // Matches the identity orientation the base move-in has just given the camera root.
    m_cameraRotation = 0.0f;
}

void ovItem3DSceneViewer::ExecTransition_Inactive()
{
    // Has to come before the unload, which may delete these controllers. If another load still
    // holds the actor, its loops are left stopped.
    for (bkAnimationController* loop : m_loopControllers)
        loop->SetPlaying(false);
    UnloadResources();
    ovItem3DScene::ExecTransition_Inactive();
    // Control by the player must be switched on again for each showing.
    m_userCameraControl = false;
}

void ovItem3DSceneViewer::Update(float dt)
{
    ovItem3DScene::Update(dt);
    OrientCamera(true);
    if (!m_userCameraControl || m_scene == nullptr)
        return;
    const ovInputManager* input = ovInputManager::GetInstance();
    float stick = input != nullptr ? -input->GetAxis(-1, c_turnAxis) : 0.0f;
    if (std::fabs(stick) < c_deadZone)
        stick = 0.0f;
    else
        stick = (stick > 0.0f ? stick - c_deadZone : stick + c_deadZone) * c_stickScale;
    // The turn is counted per update and not scaled by dt. An axis value of 1 is negated to -1,
    // stays -1 after the dead zone and adds five degrees. Normalising keeps the angle bounded
    // however long the stick is held.
    m_cameraRotation = mlAngleNormalise(m_cameraRotation + c_turnStep * stick);
    m_scene->GetCameraRoot()->SetOrientation(mlQuaternion(mlAxis_Z, m_cameraRotation));
}

void ovItem3DSceneViewer::SetVisible(bool visible)
{
    // The scene is not drawn while hidden; its actor waits.
    m_visible = visible;
    if (m_actor != nullptr)
        m_actor->m_suspended = !visible;
    ovItem3DScene::SetVisible(visible);
}

// Moves only the time, so loops that are playing go on from the start. With nothing loaded the
// list is empty and nothing happens.
void ovItem3DSceneViewer::ResetAnimationsToStart()
{
    for (bkAnimationController* loop : m_loopControllers)
        loop->SetTime(0.0f);
}
