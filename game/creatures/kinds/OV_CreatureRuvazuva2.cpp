/*
 * Two AI modes share the fight: the look-out decides on each behaviour update whether to break off
 * the walk, and the shooting routine it calls then steps through a state machine. Pauses are
 * handed to the wait mode, whose return loads the stored resume state and runs a step at once.
 * After the first turn the routine cycles through OpenFire, AimAndFire, Firing and Cover, and
 * OpenFire is the state that can end it.
 */
#include "game/creatures/kinds/OV_CreatureRuvazuva2.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Fatal.h"

const kswString ovCreatureRuvazuva2::s_actorName = "ovActorRuvazuva";

namespace
{

// The creature's first target point, else its position.
mlVector3D RuvazuvaSightPoint(const ovCreatureBase& creature)
{
    mlVector3D point;
    if (!creature.GetTargetPosition(0, point))
        point = creature.GetPosition();
    return point;
}

} // namespace

// The look-out.

void ovAiModeRuvazuvaGotoNextNode::DoUpdateBehaviour(float)
{
    ovCreatureAi2* owner = GetOwner();
    ovActorBase* actor = owner->GetActor();
    if (actor == nullptr)
        return;
    // Being hurt drops both the view cone and the token check, so a player behind it can set it
    // off. Otherwise CanAttackNow is asked last, once the player has been found in the cone.
    if (actor->WasHurtLastFrame())
    {
        if (ovScriptRoutines::FindClosestVisiblePlayer_NonDirectional(*owner, c_lookRange, 0.0f,
                                                                      c_sightRadius) == nullptr)
            return;
    }
    else if (ovScriptRoutines::FindClosestVisiblePlayer_Directional(*owner, c_lookRange, c_lookHalfAngle,
                                                                    0.0f, c_sightRadius) == nullptr ||
             !ovCreatureSystem::CanAttackNow(owner))
        return;
    actor->StopAllCommands();
    owner->GetModeShootAtPlayer()->Call(this);
}

// The shooting routine.

void ovAiModeRuvazuvaShootAtPlayer::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_RaiseShield;
    // State_None lies outside the range Update accepts, so a return before WaitThen has stored a
    // state is fatal.
    m_resumeState = State_None;
    m_canSee = false;
    m_giveUpTimer = c_giveUpDuration;
}

// m_state keeps the state that asked for the pause; DoReturn replaces it with m_resumeState when
// the wait is over.
void ovAiModeRuvazuvaShootAtPlayer::WaitThen(float seconds, int32_t state)
{
    m_resumeState = state;
    GetOwner()->GetModeWait()->Call(this, seconds);
}

void ovAiModeRuvazuvaShootAtPlayer::Update(float dt)
{
    if (m_state < State_RaiseShield || m_state > State_GiveUp)
        KSW_FATAL("[ovAiModeRuvazuvaShootAtPlayer::Update] - Entered an unknown state.");
    ovCreatureAi2* owner = GetOwner();
    ovActorBase* actor = owner->GetActor();
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    // Without a body or a player the routine waits where it is.
    if (actor == nullptr || player == nullptr)
        return;

    // Sight and timer are settled before the switch, so OpenFire judges this pass's values. One
    // glimpse refills the timer: at 0.5 s a pass, six blind passes in a row take it from 3 to 0.
    m_canSee =
        ovScriptRoutines::LineOfSight(RuvazuvaSightPoint(*owner), RuvazuvaSightPoint(*player), c_sightRadius);
    if (m_canSee)
        m_giveUpTimer = c_giveUpDuration;
    else
        m_giveUpTimer -= dt;

    switch (m_state)
    {
    case State_RaiseShield:
        // The start is requested again on each pass until the body reports the shield active, then
        // the turn follows in the same pass.
        actor->StartSpecific(0);
        if (!actor->IsSpecificActive(0))
            return;
        m_state = State_Turn;
        [[fallthrough]];
    case State_Turn:
        if (actor->IsTurnOnSpotReady())
        {
            actor->GetTurnOnSpotControl()->SetInterest(player);
            actor->StartTurnOnSpot(true);
            // The end of the turn is not checked, only given 1.5 seconds; the angle test in
            // State_AimAndFire catches a turn that fell short.
            WaitThen(c_turnWait, State_OpenFire);
        }
        return;
    case State_OpenFire:
        if (m_giveUpTimer <= 0.0f || !ovCreatureSystem::CanAttackNow(owner))
        {
            actor->StopAllCommands();
            m_state = State_GiveUp;
            return;
        }
        // Out of sight it stays behind the raised shield while the timer runs down.
        if (!m_canSee)
            return;
        actor->StopSpecific(0);
        if (!actor->IsSpecificActive(0))
        {
            // The number is kept for the whole shot, because the next two states must ask about
            // the same attack.
            m_attackNumber = actor->GetAttackNumber(0);
            WaitThen(c_aimWait, State_AimAndFire);
        }
        return;
    case State_AimAndFire:
        if (actor->IsAttackReady(m_attackNumber) &&
            ovScriptRoutines::IsCreatureWithinAngle(*owner, *player, c_aimTolerance))
        {
            actor->GetTargetControl(0)->SetInterest(player);
            actor->StartAttack(m_attackNumber);
            m_state = State_Firing;
        }
        return;
    case State_Firing:
        if (!actor->IsAttackActive(m_attackNumber))
        {
            ovCreatureSystem::ReleaseAttackToken(owner);
            WaitThen(c_afterShotWait, State_Cover);
        }
        return;
    case State_Cover:
        actor->StartSpecific(0);
        // Later rounds skip State_Turn. The waits alone make a round last at least 0.5 + 0.5 + 2 =
        // 3 seconds.
        WaitThen(c_coverWait, State_OpenFire);
        return;
    case State_GiveUp:
        actor->StopSpecific(0);
        // The caller gets control back only with the shield down and the body idle.
        if (!actor->IsSpecificActive(0) && !actor->IsAnyCommandActive())
            ReturnToCaller(dt);
        return;
    default:
        return;
    }
}

// The creature.

ovCreatureRuvazuva2::ovCreatureRuvazuva2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_die, &m_idle,
                &m_shootAtPlayer, &m_actorAttack, &m_wait},
               &m_triggerCallback);
}

void ovCreatureRuvazuva2::Initialise(ovActorBase* actor)
{
    ovCreatureAiKind::Initialise(actor);
    if (actor != nullptr)
        actor->StopSpecific(0);
}
