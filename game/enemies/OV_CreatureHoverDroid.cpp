/*
 * Drives the HoverDroid's shielded attack as a small state machine and raises the shield at the
 * start of play. Call enters at state 0, and Update moves on when the body reports that a step is
 * done. Between some steps control passes to the wait mode, which comes back through DoReturn into
 * the state stored in m_nextState.
 */
#include "game/enemies/OV_CreatureHoverDroid.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Fatal.h"

const kswString ovCreatureHoverDroid::s_actorName = "ovActorHoverDroid";

void ovAiModeHoverDroidShootAtPlayer::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_nextState = c_notRunning;
}

void ovAiModeHoverDroidShootAtPlayer::Reset()
{
    m_state = c_notRunning;
    m_nextState = c_notRunning;
    m_attackNumber = -1;
}

void ovAiModeHoverDroidShootAtPlayer::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    switch (m_state)
    {
    case 0:
        if (!actor->IsTurnOnSpotReady())
            return;
        if (ovActorInterestPointInfo2Wrapper* turn = actor->GetTurnOnSpotControl())
            turn->SetInterest(ovScriptRoutines::GetPlayerAsCreatureBase());
        actor->StartTurnOnSpot(true);
        m_state = 1;
        return;
    case 1:
        // A shield still growing does not lower: ask again until it does.
        actor->StopSpecific(0);
        if (actor->IsSpecificActive(0))
            return;
        m_attackNumber = actor->GetAttackNumber(0);
        // DoReturn copies m_nextState into m_state, so it must be set before the wait mode takes
        // over; otherwise the wait would end in a stale state.
        m_nextState = 2;
        owner.GetModeWait()->Call(this, c_waitBeforeAttack);
        return;
    case 2:
        if (ovActorInterestPointInfo2Wrapper* target = actor->GetTargetControl(0))
            target->SetInterest(ovScriptRoutines::GetPlayerAsCreatureBase());
        // The target is set again on each pass through this state, so the aim is in place before
        // the attack can start.
        if (!actor->IsAttackReady(m_attackNumber))
            return;
        actor->StartAttack(m_attackNumber);
        m_state = 3;
        return;
    case 3:
        if (actor->IsAttackActive(m_attackNumber))
            return;
        m_nextState = 4;
        actor->StopTurnOnSpot();
        owner.GetModeWait()->Call(this, c_waitAfterAttack);
        return;
    case 4:
        actor->StartSpecific(0);
        m_nextState = 5;
        owner.GetModeWait()->Call(this, c_waitAfterShield);
        return;
    case 5:
        // Control goes back only when the body has no command running, so the caller does not
        // start on top of a leftover one.
        if (!actor->IsAnyCommandActive())
            ReturnToCaller(dt);
        return;
    default:
        // c_notRunning (6) lands here too: an Update without a preceding Call is fatal.
        KSW_FATAL("[ovAiModeHoverDroidShootAtPlayer::Update] - Entered an unknown state.");
    }
}

ovCreatureHoverDroid::ovCreatureHoverDroid(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_die, &m_idle,
                &m_shootAtPlayer, &m_actorAttack, &m_wait},
               &m_triggerCallback);
}

void ovCreatureHoverDroid::Initialise(ovActorBase* actor)
{
    ovCreatureAiKind::Initialise(actor);
    if (ovActorBase* body = GetActor())
        body->StartSpecific(0);
}
