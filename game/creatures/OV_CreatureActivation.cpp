/*
 * Keeps one activated flag for a creature and turns events, hits and distance or sight tests into
 * a call of its Trigger. The constructor reads the placement settings, Initialise binds the
 * creature and registers the event waits, and Update then polls until the flag is set. Callbacks
 * and polling meet in Wake, which does nothing once the flag is set. Uninitialise clears the flag
 * and the waits, so Initialise must run again before events can wake the creature.
 */
#include "game/creatures/OV_CreatureActivation.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Object.h"

ovCreatureActivation::ovCreatureActivation(const dkObject* placement)
{
    if (placement == nullptr)
        return;
    m_always = ovScriptRoutines::ovGetMarrowData(*placement, "ActivationAlways", false);
    m_activationEvent = ovScriptRoutines::ovGetMarrowData(*placement, "ActivationEvent", kswEmptyString);
    float proximity = ovScriptRoutines::ovGetMarrowData(*placement, "ActivationProximity", 0.0f);
    if (proximity > 0.0f)
    {
        m_proximityEnabled = true;
        // Squared once here so that InRange needs no square root. A proximity of 10 is kept as
        // 100: a ground-plane offset of 6 and 7 gives 85 and is in range, while 6 and 8 gives
        // exactly 100 and is not.
        m_proximitySquared = proximity * proximity;
    }
}

ovCreatureActivation::~ovCreatureActivation()
{
    if (ovEvent::IsStarted())
    {
        m_eventCallBack.UnInitialise();
        m_killCallBack.UnInitialise();
    }
}

bool ovCreatureActivation::Initialise(ovCreatureBase* creature, bool useSight, float viewAngle,
                                      float viewRange)
{
    m_initialised = true;
    m_creature = creature;
    if (m_always)
    {
        // Set directly, without calling Trigger: ovCreatureAi2::Initialise reads the flag right
        // after this call and starts the attack mode itself.
        m_activated = true;
        return false;
    }
    if (!m_activationEvent.empty())
        m_eventCallBack.Initialise(m_activationEvent.c_str(), this,
                                   &ovCreatureActivation::TriggerEventCallBack);
    if (creature != nullptr && creature->GetActor() != nullptr)
        m_killCallBack.Initialise(ovCreatureDB::c_eventName_CKBP.c_str(), this,
                                  &ovCreatureActivation::CreatureKilledByPlayerEventCallBack);
    if (useSight)
    {
        m_sightEnabled = true;
        m_viewAngle = viewAngle;
        m_viewRange = viewRange;
    }
    return m_always || m_sightEnabled || m_proximityEnabled;
}

void ovCreatureActivation::Uninitialise()
{
    m_initialised = false;
    m_activated = false;
    m_sightEnabled = false;
    m_eventCallBack.UnInitialise();
    m_killCallBack.UnInitialise();
}

void ovCreatureActivation::SetHasBeenActivated(bool activated)
{
    bool was = m_activated;
    // Stored before Trigger runs, because ovCreatureAi2::Trigger asks HasBeenActivated and would
    // otherwise call this method again.
    m_activated = activated;
    if (activated && !was && m_creature != nullptr)
        m_creature->Trigger();
}

void ovCreatureActivation::Wake()
{
    if (m_activated)
        return;
    m_activated = true;
    if (m_creature != nullptr)
        m_creature->Trigger();
}

bool ovCreatureActivation::InRange(const mlVector3D& own, const mlVector3D& other) const
{
    return ovScriptRoutines::DistPointsSquared2D(own, other) < m_proximitySquared &&
           other.z <= own.z + c_heightTolerance && other.z >= own.z - c_heightTolerance;
}

void ovCreatureActivation::TriggerEventCallBack(const char*, void*)
{
    Wake();
}

void ovCreatureActivation::CreatureKilledByPlayerEventCallBack(const char*, void* data)
{
    auto* killed = static_cast<ovCreatureBase*>(data);
    if (killed == nullptr || killed == m_creature || m_creature == nullptr)
        return;
    // The stored angle is the full cone, so half of it is allowed to either side of the view
    // direction.
    if (InRange(m_creature->GetPosition(), killed->GetPosition()) &&
        ovScriptRoutines::IsCreatureWithinAngle(*m_creature, *killed, 0.5f * m_viewAngle))
        Wake();
}

void ovCreatureActivation::Update(float)
{
    if (m_activated || m_creature == nullptr)
        return;
    if (m_creature->WasAttackedLastFrame())
    {
        Wake();
        return;
    }
    // Both numbers are reduced modulo 7: a creature with ID 16 has remainder 2 and runs the tests
    // on frames 2, 9, 16 and so on. The hurt test stands above this line so that it is made in
    // each step and a hit is not missed.
    if (ovCreatureSystem::GetFrameCount() % c_frameSpread != m_creature->GetUID() % c_frameSpread)
        return;
    if (!m_proximityEnabled && !m_sightEnabled)
        return;
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr;
    if (player == nullptr)
        return;
    const mlVector3D c = m_creature->GetPosition();
    if (m_proximityEnabled)
    {
        if (InRange(c, player->GetPosition()))
        {
            Wake();
            return;
        }
        if (m_creature->GetActor() != nullptr)
            for (ovCreatureBase* other = ovCreatureSystem::GetFirstActiveCreature(); other != nullptr;
                 other = other->GetNextActive())
            {
                if (other == m_creature)
                    continue;
                ovActorBase* actor = other->GetActor();
                if (actor == nullptr || !(actor->IsAlert() || actor->IsAlertActive()))
                    continue;
                if (InRange(c, other->GetPosition()))
                {
                    Wake();
                    return;
                }
            }
    }
    if (m_sightEnabled &&
        ovScriptRoutines::CanSeeCreature(*m_creature, *player, m_viewRange, 0.5f * m_viewAngle, 0.0f, 0.0f))
        Wake();
}
