/*
 * Plays a crane's move as a small state machine over two animation controllers and puts a newly
 * spawned creature on its lift. A static table shared by the cranes maps lift ids to creatures; it
 * is read when a move starts, so a creature may register after the crane is built. The constructor
 * finds the controllers and binds the event, MoveCallBack starts a move, and Update steps it
 * through out, down, up and home using three flags. The table and the rider are borrowed pointers,
 * so a creature has to be deregistered before it is destroyed.
 */
#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureLiftCrane.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_InformationNode.h"
#include "support/KSW_Trace.h"

#include <cstdio>
#include <cstdlib>

const ovCreatureLiftCrane* ovIncidentalObjectStreamlined_LiftCrane::s_spawners[c_liftCount] = {};

namespace
{

// The event name is "MoveLift" and the lift's name, at most 31 characters.
constexpr int c_craneEventNameBytes = 32;

spInformationNode* CraneInformation(ovIncidentalObjectStreamlined& object)
{
    spSceneNode* node = ovIncidentalUtil::FindStreamlinedInformationNode(object, *object.m_scene);
    // The static cast below checks nothing itself, so the node's type is compared first.
    if (node == nullptr || !(node->GetTypeInformation() == spInformationNode::GetStaticTypeInformation()))
        return nullptr;
    return static_cast<spInformationNode*>(node);
}

} // namespace

void ovIncidentalObjectStreamlined_LiftCrane::RegisterSpawner(const ovCreatureLiftCrane* crane)
{
    if (crane == nullptr)
        return;
    const int32_t id = crane->GetLiftId();
    // Ids count from 1 and slots from 0, so lift 3 goes into slot 2; this check keeps the write
    // below inside the array.
    if (id < 1 || id > c_liftCount)
    {
        kswTraceOutput("ovIncidentalObjectStreamlined_LiftCrane -- lift %d is not 1 to %d: not kept\n",
                       static_cast<int>(id), c_liftCount);
        return;
    }
    s_spawners[id - 1] = crane;
}

void ovIncidentalObjectStreamlined_LiftCrane::DeregisterSpawner(const ovCreatureLiftCrane* crane)
{
    // Searches by pointer instead of by id: if a second creature has taken over lift 2,
    // deregistering the first one leaves the second in its slot.
    for (const ovCreatureLiftCrane*& entry : s_spawners)
        if (entry == crane)
            entry = nullptr;
}

void ovIncidentalObjectStreamlined_LiftCrane::ClearSpawners()
{
    for (const ovCreatureLiftCrane*& entry : s_spawners)
        entry = nullptr;
}

const ovCreatureLiftCrane* ovIncidentalObjectStreamlined_LiftCrane::FindCrane(int32_t liftId)
{
    return liftId >= 1 && liftId <= c_liftCount ? s_spawners[liftId - 1] : nullptr;
}

ovCreatureSpawner* ovIncidentalObjectStreamlined_LiftCrane::FindSpawner(int32_t liftId)
{
    const ovCreatureLiftCrane* crane = FindCrane(liftId);
    return crane != nullptr ? crane->GetSpawner() : nullptr;
}

ovIncidentalObjectStreamlined_LiftCrane::ovIncidentalObjectStreamlined_LiftCrane(const dkObject& record,
                                                                                 ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    // Without a prototype the controllers stay null, and both MoveCallBack and Update return early
    // on that, so the crane stands still.
    if (scene.Prototype(m_prototypeIndex) == nullptr)
        return;
    ovIncidentalUtil::CreateAnimationActor(*this, scene);
    if (m_animationActor != nullptr)
    {
        m_slideController = m_animationActor->GetController(kswString("slide"));
        m_downController = m_animationActor->GetController(kswString("down"));
        m_craneNode = m_animationActor->FindNode("CollGeo_liftcrane");
    }
    // Both animations are parked until the event arrives; the speed set here then holds for every
    // stage of the move.
    for (bkAnimationController* controller : {m_slideController, m_downController})
        if (controller != nullptr)
        {
            controller->SetPlaying(false);
            controller->SetPaused(true);
            controller->SetPlaybackSpeed(c_playbackSpeed);
        }
    if (m_slideController != nullptr)
        m_slideLength = m_slideController->GetLength();
    spInformationNode* information = CraneInformation(*this);
    if (information == nullptr)
        return;
    const kswString& name = information->GetString(kswString("LiftName"));
    // Text that is not a number gives 0, for which FindCrane returns null; the crane would then
    // still move, but without a creature.
    m_liftId = std::atoi(name.c_str());
    // A crane that cannot run both halves of its move never takes its event.
    if (m_slideController == nullptr || m_downController == nullptr)
        return;
    // "MoveLift" takes 8 of the 31 characters, which leaves 23 for the lift's name; snprintf cuts
    // off the rest. A LiftName of "2" listens for "MoveLift2".
    char eventName[c_craneEventNameBytes];
    std::snprintf(eventName, sizeof eventName, "MoveLift%s", name.c_str());
    ovBindStreamlinedEvent(m_moveCallBack, eventName, this, &ovIncidentalObjectStreamlined_LiftCrane::MoveCallBack);
}

ovIncidentalObjectStreamlined_LiftCrane::~ovIncidentalObjectStreamlined_LiftCrane()
{
    // Unbound first, so that no event can start a move on a crane that is being torn down.
    m_moveCallBack.UnInitialise();
    LetGoOfRider();
}

void ovIncidentalObjectStreamlined_LiftCrane::LetGoOfRider()
{
    // The member is cleared before the early returns, so no path leaves an old rider behind. The
    // saved pointer may be stale and is matched against the lift's present children without being
    // followed.
    spSceneNode* rider = m_riderNode;
    m_riderNode = nullptr;
    if (m_craneNode == nullptr || rider == nullptr)
        return;
    // Compared only: a body that left the lift since is no longer a child.
    for (spSceneNode* child = m_craneNode->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (child == rider)
        {
            child->SetParent(nullptr);
            return;
        }
}

void ovIncidentalObjectStreamlined_LiftCrane::MoveCallBack(const char*, void*)
{
    if (!IsIdle() || m_slideController == nullptr || m_downController == nullptr)
        return;
    // Sliding without returning is the first stage. IsIdle is false from here until Update has
    // brought the arm home, which keeps a second event from restarting the move.
    m_sliding = true;
    m_lowering = false;
    m_returning = false;
    m_slideController->SetTime(0.0f);
    m_slideController->SetPlaying(true);
    m_slideController->SetPlayReverse(false);
    m_slideController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_downController->SetTime(0.0f);
    m_downController->SetPlaying(false);
    m_downController->SetPaused(true);

    // The animation is already running by now, so with no spawner the crane makes its whole move
    // with an empty lift.
    ovCreatureSpawner* spawner = FindSpawner(m_liftId);
    if (spawner == nullptr)
        return;
    // The old spawns are killed and the old body taken off before the new creature is made,
    // because m_riderNode remembers a single body and is overwritten below.
    spawner->KillAllActiveSpawns();
    // The last creature's body, dead now, leaves the lift.
    LetGoOfRider();
    ovCreatureBase* creature = spawner->ForceSpawn(c_teleportInType);
    ovActorBase* actor = creature != nullptr ? creature->GetActor() : nullptr;
    spSceneNode* body = actor != nullptr ? actor->GetNode() : nullptr;
    if (body == nullptr)
        return;
    body->SetParent(m_craneNode, 0);
    m_riderNode = body;
    kswTraceOutput("ovIncidentalObjectStreamlined_LiftCrane -- \"%s\" lowers a creature on lift %d\n",
                   m_prototypeIdentifier.c_str(), static_cast<int>(m_liftId));
}

void ovIncidentalObjectStreamlined_LiftCrane::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (m_slideController == nullptr || m_downController == nullptr)
        return;
    // The stages in order: sliding; lowering; lowering and returning, which is the rise; sliding
    // and returning, which is the way home. With neither sliding nor lowering set, nothing below
    // runs.
    if (m_sliding && !m_returning)
    {
        // The arm stops partway: for a slide of length 10 this holds from time 6.75 on. Pausing
        // keeps that time, so the way home starts there and not at the end of the animation.
        if (m_slideController->GetTime() >= c_armStop * m_slideLength)
        {
            m_sliding = false;
            m_lowering = true;
            m_slideController->SetPaused(true);
            m_downController->SetPlaying(true);
            m_downController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        }
    }
    else if (m_sliding && m_returning)
    {
        if (m_slideController->IsFinished())
        {
            m_sliding = false;
            m_lowering = false;
            m_returning = false;
        }
    }
    else if (m_lowering && m_downController->IsFinished())
    {
        if (!m_returning)
        {
            // Lowering stays set, so the same branch waits for the reversed animation and takes
            // the other path when that has finished.
            m_returning = true;
            m_downController->SetPlayReverse(true);
            m_downController->SetPlaying(true);
        }
        else
        {
            m_sliding = true;
            m_lowering = false;
            m_downController->SetPlaying(false);
            m_downController->SetPaused(true);
            // Direction is put back to forwards here because MoveCallBack rewinds this controller
            // without setting its direction.
            m_downController->SetPlayReverse(false);
            // Playing clears the pause: the arm travels home from its stop point.
            m_slideController->SetPlaying(true);
            m_slideController->SetPlayReverse(true);
            m_slideController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        }
    }
}
