/*
 * Draws and animates 3D scenes inside menu items, building them when the screen moves in and
 * taking them down when it goes inactive. ExecTransition_MoveIn loads before it touches the scene,
 * and ExecTransition_Inactive unloads. LoadResources and UnloadResources act only when the qkItem
 * call reports the first load or the last unload, so the two must stay paired. The base class owns
 * the floating scene, the rectangle in use and the roll that Update moves; derived classes hang
 * their nodes under that scene and must take them out before it is deleted.
 */
#include "game/ui/OV_Item3DScene.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/ui/OV_UI3DFloatingScene.h"
#include "game/ui/OV_UI3DLevelSelect.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/QK_Screen.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

// AsClass compares the address of these strings, not their text, so each class needs a string
// object of its own.
const kswString ovItem3DScene::s_type = "OVItem3DScene";
const kswString ovItem3DSceneModel::s_type = "OVItem3DSceneModel";
const kswString ovItem3DSceneAjents::s_type = "OVItem3DSceneAjents";

// LoadResources walks this table with the AgentAnim values as index, so the order here must follow
// that enum.
const char* const c_ovItem3DSceneAjents_AnimNameAjent[ovItem3DSceneAjents::AgentAnim_Count] = {
    "RiseUp", "SelectedIdleLoop", "UnselectedIdleLoop", "PumpAction"};
const char* const c_ovItem3DSceneAjents_AnimNamePlatform[ovItem3DSceneAjents::PlatformAnim_Count] = {
    "RiseUp", "SelectWyck"};

namespace
{

constexpr float c_quarterTurn = c_mlPi / 2.0f;

constexpr const char* c_platformPrototype = "AnimProto_Platform";
// The three agent tables share one index, which is also the index into m_agents and
// m_agentControllers. PlayCharacterSelectAnimation uses the character value itself as that index,
// so the order must match ovMetaGameCharacter too.
constexpr const char* c_agentPrototypes[2] = {"AnimProto_QuinUI", "AnimProto_WyckUI"};
constexpr const char* c_agentSourceSets[2] = {"AnimSourceSet_QuinUI", "AnimSourceSet_WyckUI"};
constexpr const char* c_agentPlaces[2] = {"Quins_Place", "Wycks_Place"};

// In these modes the platform rises on every move-in and sinks on every move-out, whichever way
// the menu is going.
bool PhaseMode(ovMetaGameMode mode)
{
    return mode == 0 || mode == 3;
}

// Clears what an earlier pass may have left behind, such as the reverse flag
// ExecTransition_MoveOut sets on the platform's rise. The playback speed is not touched, so a
// caller that changes it must set it again.
void StopController(bkAnimationController* controller)
{
    controller->SetPlaybackType(bkAnimationPlaybackType::once);
    controller->SetPlayReverse(false);
    controller->SetPlaying(false);
}

void PlayControllerFrom(bkAnimationController& controller, float time)
{
    controller.SetTime(time);
    controller.SetPlaying(true);
}

// Returns a reference, so the caller needs no null check; this relies on KSW_FATAL not coming
// back.
spSceneNode& AgentPlace(bkAnimationActor& actor, const char* prototype, const char* name)
{
    spSceneNode* node = actor.FindNode(name);
    if (node == nullptr)
        KSW_FATAL("ovItem3DSceneAjents::LoadResources() -- Node '%s' not found in '%s'\n", name, prototype);
    return *node;
}

} // namespace

// ---- base

hrSerialiser& ovItem3DScene::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    ser.Serialise(m_rect[0]);
    for (int i = 1; i < 4; ++i)
        TextGap(ser).Serialise(m_rect[i]);
    ser.TextNewLine();
    ser.Serialise(m_cameraPosition.x);
    TextGap(ser).Serialise(m_cameraPosition.y);
    TextGap(ser).Serialise(m_cameraPosition.z);
    ser.TextNewLine();
    ser.Serialise(m_cameraAngle);
    TextGap(ser).Serialise(m_fieldOfView);
    // The line end is put out only when writing. When reading, the derived classes step over the
    // gap before their own fields.
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

// m_rect keeps the values as read, negatives included, so writing the item gives the same data
// back; only m_rectInUse is resolved. On a 1280 by 720 display, a rectangle of -1 100 -1 400
// becomes 0 100 1280 400.
bool ovItem3DScene::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        spRenderDeviceBase* device = ovUIItem::Device(*this);
        // Without a device the mode is zero-initialised, so a negative right or bottom edge
        // becomes 0.
        const spDisplayModeInfo mode =
            device != nullptr ? device->GetDisplayModeInfo(-1) : spDisplayModeInfo{};
        for (int i = 0; i < 4; ++i)
            m_rectInUse[i] = m_rect[i];
        if (m_rectInUse[0] < 0.0f)
            m_rectInUse[0] = 0.0f;
        if (m_rectInUse[1] < 0.0f)
            m_rectInUse[1] = 0.0f;
        if (m_rectInUse[2] < 0.0f)
            m_rectInUse[2] = static_cast<float>(mode.m_width);
        if (m_rectInUse[3] < 0.0f)
            m_rectInUse[3] = static_cast<float>(mode.m_height);
    }
    return first;
}

float ovItem3DScene::AngleRadians() const
{
    return m_cameraAngle * c_mlPi / 180.0f;
}

// Needs m_rectInUse, so the base LoadResources must have run first. It overwrites m_scene without
// deleting it, so call it once for each first load.
void ovItem3DScene::MakeFloatingScene()
{
    const spDeviceRect rect(m_rectInUse[0], m_rectInUse[1], m_rectInUse[2], m_rectInUse[3]);
    m_scene = new ovUI3DFloatingScene(rect, m_cameraPosition, AngleRadians(), m_fieldOfView, false);
}

// Harmless when there is no scene, which lets the destructors call it after an unload has already
// done so.
void ovItem3DScene::DeleteFloatingScene()
{
    delete m_scene;
    m_scene = nullptr;
}

// The roll and the camera angle turn about different axes, so the order of the product matters.
// With rolled false the view stays upright whatever m_roll holds.
void ovItem3DScene::OrientCamera(bool rolled)
{
    if (m_scene == nullptr)
        return;
    const mlQuaternion turn(mlAxis_Y, AngleRadians());
    m_scene->GetCamera()->SetOrientation(rolled ? mlQuaternion(mlAxis_Z, m_roll) * turn : turn);
}

// Forwards, the roll runs from +90 degrees to 0 on the way in and from 0 to -90 on the way out;
// backwards, the signs are swapped. The sign set here must agree with the direction of the step in
// Update, or the view would turn away from upright.
void ovItem3DScene::ExecTransition_MoveIn()
{
    m_roll = ovUIItem::Forwards() ? c_quarterTurn : -c_quarterTurn;
    if (m_scene == nullptr)
        return;
    // The height goes to the pivot and the camera keeps only x and y, so turning the pivot about z
    // swings the camera round at that height. The identity orientation also undoes any turn left
    // from an earlier showing.
    spSceneNode* pivot = m_scene->GetCameraRoot();
    const mlVector3D at = pivot->GetPosition();
    pivot->SetPosition(mlVector3D(at.x, at.y, m_cameraPosition.z));
    pivot->SetOrientation(mlQuaternionIdentity);
    m_scene->GetCamera()->SetPosition(mlVector3D(m_cameraPosition.x, m_cameraPosition.y, 0.0f));
    OrientCamera(true);
}

void ovItem3DScene::ExecTransition_Inactive()
{
    m_roll = c_quarterTurn;
}

// The step is the share of a quarter turn that dt has of the phase: with a length of 0.5 and a dt
// of 0.1 the roll moves 18 degrees, and five such updates complete it. Outside the two moving
// phases the roll is left alone.
void ovItem3DScene::Update(float dt)
{
    float length = 0.0f;
    qkScreen* screen = GetParentScreen();
    switch (GetTransition())
    {
    case qkTransition_MoveIn:
        length = screen != nullptr ? screen->GetMoveInLength() : 0.0f;
        break;
    case qkTransition_MoveOut:
        length = screen != nullptr ? screen->GetMoveOutLength() : 0.0f;
        break;
    default:
        return;
    }
    // A phase of no length (speed 0) ends the quarter turn at once.
    const float step = length > 0.0f ? c_quarterTurn * dt / length : c_quarterTurn;
    m_roll = mlAngleNormalise(ovUIItem::Forwards() ? m_roll - step : m_roll + step);
}

void ovItem3DScene::Render()
{
    if (m_scene == nullptr)
        return;
    // The control is attached for this one draw, so the attach and detach calls must stay paired
    // around it.
    ovUIExecutorHelper::AttachDeferredRenderControl(*m_scene->GetScene());
    m_scene->Render();
    ovUIExecutorHelper::DettachDeferredRenderControl();
}

void ovItem3DScene::SetVisible(bool visible)
{
    if (m_scene != nullptr)
        m_scene->SetVisible(visible);
}

// ---- model

ovItem3DSceneModel::~ovItem3DSceneModel()
{
    // The model came from the executor helper, so it is released rather than deleted, and only
    // while the helper is still started. It leaves the scene first, so that deleting the scene
    // finds no model under it.
    if (m_model != nullptr)
    {
        m_model->SetParent(nullptr);
        if (ovUIExecutorHelper::IsStarted())
            ovUIExecutorHelper::ReleaseModel(m_model);
    }
    DeleteFloatingScene();
}

hrSerialiser& ovItem3DSceneModel::serialiseData(hrSerialiser& ser)
{
    ovItem3DScene::serialiseData(ser);
    TextGap(ser).StringData(m_folder);
    TextGap(ser).StringData(m_fileName).TextNewLine();
    return ser;
}

bool ovItem3DSceneModel::LoadResources()
{
    const bool first = ovItem3DScene::LoadResources();
    if (first)
    {
        MakeFloatingScene();
        m_model = ovUIExecutorHelper::LoadModel(m_folder, m_fileName, true);
        // A model that fails to load is tolerated: the scene stays empty, and the other methods
        // test m_model before using it.
        if (m_model != nullptr)
        {
            if (ovMaterialAssignmentArchive* archive = ovAnimationManager::GetMaterialAssignmentArchive())
            {
                archive->AssignVertexSetAttributes(*m_model, kswString());
                archive->InitialiseMaterialSynthesis(*m_model, m_fileName);
            }
            m_model->SetParent(m_scene->GetScene(), spSceneNode::c_last);
        }
    }
    return first;
}

bool ovItem3DSceneModel::UnloadResources()
{
    // Goes straight to qkItem because the base scene class has no unload of its own; deleting the
    // floating scene is left to each derived class.
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        if (m_model != nullptr)
        {
            m_model->SetParent(nullptr);
            ovUIExecutorHelper::ReleaseModel(m_model);
            m_model = nullptr;
        }
        DeleteFloatingScene();
    }
    return last;
}

void ovItem3DSceneModel::ExecTransition_MoveIn()
{
    // Loading comes first because the base move-in places the camera only if the scene exists.
    LoadResources();
    ovItem3DScene::ExecTransition_MoveIn();
    // The half turn is combined with the model's current orientation, so a rotation already stored
    // in it is kept.
    if (m_model != nullptr)
        m_model->SetOrientation(mlQuaternion(mlAxis_Z, c_mlPi) * m_model->GetOrientation());
}

void ovItem3DSceneModel::ExecTransition_Inactive()
{
    UnloadResources();
    ovItem3DScene::ExecTransition_Inactive();
}

void ovItem3DSceneModel::Update(float dt)
{
    ovItem3DScene::Update(dt);
    // Runs after the base update so that the new roll shows in the same frame. Once the item is
    // active the roll is 0 and this gives the plain camera angle.
    OrientCamera(true);
}

// ---- agents

ovItem3DSceneAjents::~ovItem3DSceneAjents()
{
    DeleteActors();
    DeleteFloatingScene();
}

// Works from the leaves up: the agents stand on nodes of the platform, and the platform hangs
// under m_root, so each goes before what carries it. Pointers are nulled, so a second call does
// nothing.
void ovItem3DSceneAjents::DeleteActors()
{
    for (int agent = 1; agent >= 0; --agent)
    {
        if (m_agents[agent] != nullptr)
            m_agents[agent]->SetParent(nullptr);
        delete m_agents[agent];
        m_agents[agent] = nullptr;
    }
    delete m_platform;
    m_platform = nullptr;
    delete m_root;
    m_root = nullptr;
}

bool ovItem3DSceneAjents::LoadResources()
{
    const bool first = ovItem3DScene::LoadResources();
    if (!first)
        return first;
    MakeFloatingScene();
    m_root = new spSceneNode;

    // The platform has to exist before the agents, because their parents are nodes found inside
    // it.
    m_platform = ovAnimationManager::CreateActor(c_platformPrototype, true);
    m_platform->m_suspended = false;
    m_platform->SetParent(m_root, spSceneNode::c_last);
    ovAnimationManager::ApplySourceSet(m_platform, "AnimSourceSet_Platform");
    for (int i = 0; i < PlatformAnim_Count; ++i)
        m_platformControllers[i] =
            &ovUIFindController(*m_platform, c_platformPrototype, c_ovItem3DSceneAjents_AnimNamePlatform[i],
                                "ovItem3DSceneAjents::LoadResources()");

    for (int agent = 0; agent < 2; ++agent)
    {
        bkAnimationActor* actor = ovAnimationManager::CreateActor(c_agentPrototypes[agent], true);
        actor->m_suspended = false;
        m_agents[agent] = actor;
        if (agent == 1)
            if (spSceneNode* god = actor->FindNode("GOD"))
                god->SetOrientation(mlQuaternionIdentity);
        actor->SetParent(&AgentPlace(*m_platform, c_platformPrototype, c_agentPlaces[agent]),
                         spSceneNode::c_last);
        ovAnimationManager::ApplySourceSet(actor, c_agentSourceSets[agent]);
        for (int i = 0; i < AgentAnim_Count; ++i)
            m_agentControllers[agent][i] =
                &ovUIFindController(*actor, c_agentPrototypes[agent], c_ovItem3DSceneAjents_AnimNameAjent[i],
                                    "ovItem3DSceneAjents::LoadResources()");
    }

    // Registered once the platform and both agents hang under m_root, so the one call is given the
    // whole group.
    if (ovDynamicLightingControl* lighting = ovDynamicLightingControl::s_instance)
        lighting->RegisterGeometry(*m_root, ovDynamicLightingDomain_PlayerCharacter);
    auto* switcher = new ovDynamicLightingDomainSwitcher(
        ovDynamicLightingDomain_PlayerCharacter, ovDynamicLightingDomainSwitcher::s_defaultSample,
        ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    switcher->SetParent(m_scene->GetScene(), spSceneNode::c_last);
    m_root->SetParent(switcher, spSceneNode::c_last);
    return first;
}

bool ovItem3DSceneAjents::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        DeleteActors();
        DeleteFloatingScene();
        // These pointers were found in the actors just deleted. SetHighlightedCharacter and
        // PlayCharacterSelectAnimation also read a null controller as nothing being loaded.
        for (auto& controllers : m_agentControllers)
            for (bkAnimationController*& controller : controllers)
                controller = nullptr;
        for (bkAnimationController*& controller : m_platformControllers)
            controller = nullptr;
    }
    return last;
}

void ovItem3DSceneAjents::ExecTransition_MoveIn()
{
    const ovMetaGameMode mode = ovMetaGameTransientData::GetMode();
    LoadResources();
    ovItem3DScene::ExecTransition_MoveIn();
    // The base move-in has just applied the roll; this takes it out again. Update never orients
    // the camera in this class, so the agents stay upright while the screen moves.
    OrientCamera(false);

    for (auto& controllers : m_agentControllers)
        for (bkAnimationController* controller : controllers)
            StopController(controller);
    for (bkAnimationController* controller : m_platformControllers)
        StopController(controller);

    // The end of this clip faces Quin and its start faces Wyck. The clip is put at the end it is
    // already heading for, so the platform appears turned without a visible swing.
    // SetHighlightedCharacter later changes only the direction, and relies on the speed, hold and
    // playing state set here.
    bkAnimationController& turn = *m_platformControllers[PlatformAnim_SelectWyck];
    switch (ovMetaGameTransientData::GetCharacter(0))
    {
    case ovMetaGameCharacter_Quin:
        turn.SetPlayReverse(false);
        turn.SetTime(turn.GetLength());
        break;
    case ovMetaGameCharacter_Wyck:
        turn.SetPlayReverse(true);
        turn.SetTime(0.0f);
        break;
    default:
        KSW_FATAL("ovItem3DSceneAjents::ExecTransition_MoveIn() -- Metagame returned invalid game character");
    }
    turn.SetPlaybackSpeed(1.5f);
    turn.SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    turn.SetPlaying(true);

    bkAnimationController& rise = *m_platformControllers[PlatformAnim_RiseUp];
    rise.SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    rise.SetPlaybackSpeed(1.0f);
    // Going backwards in the other modes, the clips start at their full length, so platform and
    // agents appear already risen.
    const bool fromStart = ovUIItem::Forwards() || PhaseMode(mode);
    bkAnimationController* risers[3] = {&rise, m_agentControllers[0][AgentAnim_RiseUp],
                                        m_agentControllers[1][AgentAnim_RiseUp]};
    for (bkAnimationController* riser : risers)
        PlayControllerFrom(*riser, fromStart ? 0.0f : riser->GetLength());
    for (int agent = 0; agent < 2; ++agent)
    {
        // Set even when the agents appear risen, so that the change to the idle animation goes
        // through Update in both cases.
        m_rising[agent] = true;
        m_selected[agent] = false;
    }
}

void ovItem3DSceneAjents::Update(float dt)
{
    ovItem3DScene::Update(dt);
    // The platform stands for the whole set: without it the controllers below are null.
    if (m_platform == nullptr)
        return;
    for (int agent = 0; agent < 2; ++agent)
    {
        bkAnimationController* const* controllers = m_agentControllers[agent];
        if (m_rising[agent] && controllers[AgentAnim_RiseUp]->IsFinished())
        {
            controllers[AgentAnim_RiseUp]->SetPlaying(false);
            m_rising[agent] = false;
            StartIdleAnimation(agent);
        }
        // Both idles must have finished, so a new one does not start over one still running.
        // Because the idle is chosen afresh each time, a change of highlight shows only when the
        // current idle runs out. m_selected keeps the idles from restarting over the pump
        // animation until the next move-in.
        if (!m_rising[agent] && !m_selected[agent] && controllers[AgentAnim_SelectedIdleLoop]->IsFinished() &&
            controllers[AgentAnim_UnselectedIdleLoop]->IsFinished())
            StartIdleAnimation(agent);
    }
}

// Played once and held instead of looped, so that IsFinished can become true and Update gets the
// chance to choose again. If m_highlighted matches neither agent, both take the unselected idle.
void ovItem3DSceneAjents::StartIdleAnimation(int agent)
{
    if (agent != 0 && agent != 1)
        KSW_FATAL("ovItem3DSceneAjents::StartIdleAnimation() -- Invalid character");
    bkAnimationController& idle =
        *m_agentControllers[agent][agent == m_highlighted ? AgentAnim_SelectedIdleLoop
                                                          : AgentAnim_UnselectedIdleLoop];
    idle.SetTime(0.0f);
    idle.SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    idle.SetPlaying(true);
}

void ovItem3DSceneAjents::ExecTransition_MoveOut()
{
    // Only the platform's clip is rewound; the agents go down with it because they are parented to
    // its nodes.
    if ((!ovUIItem::Forwards() || PhaseMode(ovMetaGameTransientData::GetMode())) && m_platform != nullptr)
    {
        bkAnimationController& rise = *m_platformControllers[PlatformAnim_RiseUp];
        qkScreen* screen = GetParentScreen();
        const float moveOut = screen != nullptr ? screen->GetMoveOutLength() : 0.0f;
        rise.SetPlayReverse(true);
        if (moveOut > 0.0f)
        {
            // Fits the whole clip into the move-out: a clip of length 2 over a move-out of 0.5
            // plays at speed 4. The test above also keeps a zero length out of the division.
            rise.SetPlaybackSpeed(rise.GetLength() / moveOut);
            PlayControllerFrom(rise, rise.GetLength());
        }
        else
            // An instant move-out: sunk at once.
            PlayControllerFrom(rise, 0.0f);
    }
    ovItem3DScene::ExecTransition_MoveOut();
}

void ovItem3DSceneAjents::ExecTransition_Inactive()
{
    UnloadResources();
    ovItem3DScene::ExecTransition_Inactive();
}

void ovItem3DSceneAjents::SetVisible(bool visible)
{
    for (bkAnimationActor* actor : {m_agents[0], m_agents[1], m_platform})
        if (actor != nullptr)
            actor->m_suspended = !visible;
    ovItem3DScene::SetVisible(visible);
}

// May be called before loading: the choice is stored, and the platform is left alone while its
// controller is null. The side the platform faces on move-in comes from the metagame's first
// character, not from this value.
void ovItem3DSceneAjents::SetHighlightedCharacter(ovMetaGameCharacter character)
{
    if (character != ovMetaGameCharacter_Quin && character != ovMetaGameCharacter_Wyck)
        KSW_FATAL("ovItem3DSceneAjents::SetHighlightedCharacter() -- Invalid game character parameter");
    m_highlighted = character;
    if (bkAnimationController* turn = m_platformControllers[PlatformAnim_SelectWyck])
        turn->SetPlayReverse(character == ovMetaGameCharacter_Wyck);
}

void ovItem3DSceneAjents::PlayCharacterSelectAnimation()
{
    // The check has to come before m_highlighted is used as an array index.
    if (m_highlighted != ovMetaGameCharacter_Quin && m_highlighted != ovMetaGameCharacter_Wyck)
        KSW_FATAL(
            "ovItem3DSceneAjents::PlayCharacterSelectAnimation() -- Metagame returned invalid character");
    bkAnimationController* const* controllers = m_agentControllers[m_highlighted];
    if (controllers[AgentAnim_PumpAction] == nullptr)
        return;
    // Both idles are stopped because either may be running, depending on which agent was
    // highlighted when the last one started.
    controllers[AgentAnim_SelectedIdleLoop]->SetPlaying(false);
    controllers[AgentAnim_UnselectedIdleLoop]->SetPlaying(false);
    PlayControllerFrom(*controllers[AgentAnim_PumpAction], 0.0f);
    m_selected[m_highlighted] = true;
}
