/*
 * Turns a placement into a switchable laser fence and drives it from events. The constructor reads
 * the placement's fields, registers one handler under both event names, then builds the disabled
 * box, the visuals and the sound volume. A triggered event reaches the handler's CallBack, which
 * calls ActivateBarrier or DeactivateBarrier on its owner. Those two hand the box and the hum
 * voice to static helpers in the base, which keep no state of their own, and then switch the
 * visuals. A hum voice of 0 means none is playing, and starting and stopping the hum both depend
 * on that.
 */
#include "game/creatures/OV_CreatureBarrier.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_BarrierVisual.h"
#include "game/creatures/OV_CreatureBaseCollisionHandler.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "files/DK_Object.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

#include <cstring>

namespace
{

// Half of the depth, whereas c_barrierBoxHeight is the full height: the box is centred on its
// frame in depth and width but stands on it.
constexpr float c_barrierBoxHalfDepth = 0.5f;
constexpr float c_barrierBoxHeight = 3.0f;
// The beam's rays run this far above its ends, through the world's scene types only.
constexpr float c_barrierRayLift = 0.5f;
constexpr int c_barrierSceneTypes = 0x7000000;
constexpr float c_barrierSoundThickness = 0.1f;
constexpr float c_barrierFlickerRange = 60.0f;
constexpr int c_mirroredSubLevel = 15;
constexpr ovSoundList::soundPriority c_barrierSoundPriority = 5;

bool BarrierRendersCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

// Returns a reference; the handler keeps its own copy of the text in its members.
const kswString& BarrierString(const dkObject* placement, const kswString& key)
{
    return placement != nullptr ? ovScriptRoutines::ovGetMarrowData(*placement, key.c_str(), kswEmptyString)
                                : kswEmptyString;
}

// The end pulled back to the first wall a ray from the middle meets on its way to it.
mlVector3D BarrierShortenedEnd(const mlVector3D& middle, const mlVector3D& end)
{
    const mlVector3D lift(0.0f, 0.0f, c_barrierRayLift);
    const mlVector3D from = middle + lift;
    const mlVector3D to = end + lift;
    plSceneIntersectionResult hit;
    // Starts outside the accepted range of 0 to 1, so a ray that meets nothing leaves a value that
    // reads as a miss.
    hit.m_time = 2.0f;
    plCollisionScene::GetIntersection(hit, from, to, c_barrierSceneTypes);
    // Written as a negated range test so that a NaN time also counts as a miss and keeps the full
    // end.
    if (!(hit.m_time >= 0.0f && hit.m_time <= 1.0f))
        return end;
    // The time is a fraction of the way from the middle to the end. With the middle at (0, 0, 0),
    // the end at (0, 4, 0) and a hit at 0.25, the lifted point is (0, 1, 0.5), and taking the lift
    // off gives (0, 1, 0).
    return from + (to - from) * hit.m_time - lift;
}

} // namespace

// The handler.

ovBarrierEventHandler::ovBarrierEventHandler(ovCreatureBarrierBase* owner, const kswString& activation,
                                             const kswString& deactivation)
    : m_owner(owner), m_activationEvent(activation), m_deactivationEvent(deactivation)
{
}

// Compares the whole name, case included. The activation name is tested first, so a barrier given
// the same name for both events is only ever activated by it.
void ovBarrierEventHandler::CallBack(const char* eventName, void*)
{
    if (eventName == nullptr || m_owner == nullptr)
        return;
    if (std::strcmp(eventName, m_activationEvent.c_str()) == 0)
        m_owner->ActivateBarrier();
    else if (std::strcmp(eventName, m_deactivationEvent.c_str()) == 0)
        m_owner->DeactivateBarrier();
}

// The base.

ovCreatureBarrierBase::ovCreatureBarrierBase(const dkObject* placement) : ovCreatureBase(placement) {}

ovCreatureBarrierBase::~ovCreatureBarrierBase() = default;

void ovCreatureBarrierBase::ActivateBarrier() {}
void ovCreatureBarrierBase::DeactivateBarrier() {}

float ovCreatureBarrierBase::RequiredWidth(const dkObject& placement, const char* className)
{
    // Tests that the field is present, not what it holds, so a stored width of 0 passes and gives
    // a box with no extent along the fence.
    if (placement.GetData(ovCreatureDB::c_barrierWidth) == nullptr)
        KSW_FATAL("[%s::%s] (Marrow ID: %d) has no \"%s\" field\n", className, className,
                  static_cast<int>(placement.GetId()), ovCreatureDB::c_barrierWidth.c_str());
    return ovScriptRoutines::ovGetMarrowData(placement, ovCreatureDB::c_barrierWidth.c_str(), 0.0f);
}

// The width is a half extent: a width of 2 gives a box 4 units long, 1 deep and 3 high. The caller
// owns the returned node, and ovCreatureBarrier deletes it in its destructor.
plxCollisionNode* ovCreatureBarrierBase::MakeCollisionBox(float width, const mlVector3D& position,
                                                          const mlQuaternion& orientation)
{
    auto* box = new plxCollisionNode(ovCollisionEntity::c_strDynamicBackground_Grill,
                                     mlVector3D(-c_barrierBoxHalfDepth, -width, 0.0f),
                                     mlVector3D(c_barrierBoxHalfDepth, width, c_barrierBoxHeight));
    // The box points at this creature's collision handler and carries the creature as user data,
    // so it has to be deleted before the base destructor deletes that handler.
    box->SetCollisionHandler(GetCollisionHandler());
    box->SetUserData(this);
    box->Register(ovCollisionEntity::c_strDynamicBackground_Grill);
    box->Disable();
    box->SetStationary(true);
    box->SetAttribute(spSceneNodeAttribute_Visible, true);
    box->SetAttribute(ovCreatureBarrierBase::c_shownFlag, false);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*box, BarrierRendersCollision() ? ovManagedNodeType_NonRendering : ovManagedNodeType_Debugging);
    box->SetLocalToParentTransform(mlTransform(orientation, position, 1.0f));
    // Outside a scene the node does not place its body: the body starts where the node stands.
    box->GetPhysics()->SetPosition(position);
    box->GetPhysics()->SetOrientation(orientation);
    return box;
}

void ovCreatureBarrierBase::BeamEnds(float width, float height, const mlVector3D& position,
                                     const mlQuaternion& orientation, mlVector3D& a, mlVector3D& b)
{
    const mlTransform frame(orientation, position, 1.0f);
    const mlVector3D endA = frame.TransformPoint(mlVector3D(0.0f, -width, height));
    const mlVector3D endB = frame.TransformPoint(mlVector3D(0.0f, width, height));
    // Both rays start from the midpoint of the full beam, so each end is shortened on its own. A
    // wall on one side leaves the other end where it was.
    const mlVector3D middle = (endA + endB) * 0.5f;
    a = BarrierShortenedEnd(middle, endA);
    b = BarrierShortenedEnd(middle, endB);
}

bool ovCreatureBarrierBase::HasMirror(bool hasMirrorField)
{
    return ovMetaGameTransientData::GetSubLevel() == c_mirroredSubLevel || hasMirrorField;
}

// May be called while the barrier is already on: a voice other than 0 keeps a second hum from
// starting over the first. The voice is passed by reference so that the caller's field remembers
// it for StopHum.
void ovCreatureBarrierBase::SwitchOn(plxCollisionNode& box, uint32_t& humVoice, const mlTransform& soundTransform,
                                     const mlVector3D& soundBox)
{
    box.Enable();
    box.SetAttribute(ovCreatureBarrierBase::c_shownFlag, BarrierRendersCollision());
    if (humVoice == 0)
        humVoice = ovLoopingSoundPlayer::Started().PlayVoiceBox(ovSoundList::Barrier_Hum, soundTransform, soundBox,
                                                                c_barrierSoundPriority);
}

// Does not check whether the barrier was on, so each call plays the switch-off sound, even when
// there is no hum to stop.
void ovCreatureBarrierBase::SwitchOff(plxCollisionNode& box, uint32_t& humVoice, const mlVector3D& position)
{
    box.Disable();
    box.SetAttribute(ovCreatureBarrierBase::c_shownFlag, false);
    StopHum(humVoice);
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Barrier_Off, position, c_barrierSoundPriority);
}

void ovCreatureBarrierBase::StopHum(uint32_t& humVoice)
{
    if (humVoice == 0)
        return;
    ovLoopingSoundPlayer::Started().StopVoice(humVoice);
    // Clearing the voice makes a second stop do nothing and lets the next SwitchOn start a new
    // hum.
    humVoice = 0;
}

// The laser barrier.

ovCreatureBarrier::ovCreatureBarrier(const dkObject* placement)
    : ovCreatureBarrierBase(placement),
      m_eventHandler(new ovBarrierEventHandler(this, BarrierString(placement, ovCreatureDB::c_barrierActivationEvent),
                                               BarrierString(placement, ovCreatureDB::c_barrierDeactivationEvent))),
      m_soundBox(c_barrierSoundThickness, 0.0f, c_barrierSoundThickness)
{
    // One handler object waits on both names and tells them apart in CallBack. An empty name is
    // not waited on, so that direction of switching has no event.
    for (const kswString* name : {&m_eventHandler->GetActivationEvent(), &m_eventHandler->GetDeactivationEvent()})
        if (!name->empty())
            ovEvent::WaitEvent(name->c_str(), m_eventHandler);

    float width = 0.0f;
    bool hasMirror = false;
    // Without a placement the width stays 0 and the mirror depends on the sub-level alone.
    if (placement != nullptr)
    {
        width = RequiredWidth(*placement, "ovCreatureBarrier");
        hasMirror = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_barrierHasMirror.c_str(), false);
    }
    // Initialise has not yet given the creature an actor, so this is the start pose from the
    // creature data. The box, the beam and the hum are all laid out from it once and are not moved
    // by Update.
    const mlVector3D position = GetPosition();
    const mlQuaternion orientation = GetOrientation();
    m_collisionNode = MakeCollisionBox(width, position, orientation);

    mlVector3D a;
    mlVector3D b;
    BeamEnds(width, 0.0f, position, orientation, a, b);
    shRandom* random = shRandom::GetInstance();
    // Drawn once and passed to every visual, so that the segments, the posts and their mirror
    // images share one phase. It is 0 when there is no random generator.
    const float phase = random != nullptr ? random->GetFloat(0.0f, c_barrierFlickerRange) : 0.0f;

    const bool mirrored = HasMirror(hasMirror);
    // The order matters: the first two entries are the plain segments and posts, the last two
    // their mirrored counterparts, so the loop below can leave out the mirrors by stopping at 2.
    const struct
    {
        ovManagedNodeType type;
        bool posts;
        bool mirror;
    } visuals[c_visualCount] = {
        {ovManagedNodeType_Effects, false, false},
        {ovManagedNodeType_OpaqueEffects, true, false},
        {ovManagedNodeType_PreSortedStaticSceneEffects, false, true},
        {ovManagedNodeType_PreSortedStaticSceneEffects, true, true},
    };
    ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance();
    // Without a mirror, slots 2 and 3 stay null, which is why the switching methods test each
    // pointer.
    for (int i = 0; i < (mirrored ? 4 : 2); ++i)
    {
        m_visuals[i] = new ovBarrierVisual2;
        if (tree != nullptr)
            tree->AttachNode(*m_visuals[i], visuals[i].type);
        m_visuals[i]->Begin(a, b, phase, visuals[i].posts, visuals[i].mirror);
    }
    m_soundTransform = mlTransform(orientation, position, 1.0f);
    m_soundBox = mlVector3D(c_barrierSoundThickness, width, c_barrierSoundThickness);
}

// Everything the barrier made must go here. Once this body ends, the base destructor's call to
// Uninitialise reaches ovCreatureBase::DoUninitialise and no longer the override below, so the hum
// would not be stopped later and the deleted box is not touched again.
ovCreatureBarrier::~ovCreatureBarrier()
{
    // The handler leaves the event system before it is deleted, so that no event can call a dead
    // object. The check covers an event system that is already shut down.
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(m_eventHandler);
    for (ovBarrierVisual2*& visual : m_visuals)
    {
        delete visual;
        visual = nullptr;
    }
    StopHum(m_humVoice);
    delete m_eventHandler;
    delete m_collisionNode;
}

void ovCreatureBarrier::Update(float dt)
{
    ovCreatureBase::Update(dt);
}

void ovCreatureBarrier::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
}

plxCollisionNode* ovCreatureBarrier::GetCollisionNode() const
{
    return m_collisionNode;
}

void ovCreatureBarrier::ActivateBarrier()
{
    SwitchOn(*m_collisionNode, m_humVoice, m_soundTransform, m_soundBox);
    // The visuals exist from construction on; switching only changes their active state, so
    // nothing is allocated here.
    for (ovBarrierVisual2* visual : m_visuals)
        if (visual != nullptr)
            visual->SetActive(true);
}

void ovCreatureBarrier::DeactivateBarrier()
{
    SwitchOff(*m_collisionNode, m_humVoice, GetPosition());
    for (ovBarrierVisual2* visual : m_visuals)
        if (visual != nullptr)
            visual->SetActive(false);
}

// Takes the barrier out of play without the switch-off sound that DeactivateBarrier makes. The box
// and the handler are kept until the destructor.
void ovCreatureBarrier::DoUninitialise()
{
    m_collisionNode->Disable();
    m_collisionNode->SetAttribute(ovCreatureBarrierBase::c_shownFlag, false);
    StopHum(m_humVoice);
    ovCreatureBase::DoUninitialise();
}
