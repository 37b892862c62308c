/*
 * Runs the charge as a small state machine that hands over to other modes. Update picks the next
 * move, stores the state to resume in and calls the attack or wait mode; DoReturn loads that
 * stored state and steps again. Call must come before the first Update, because a reset leaves
 * both states unhandled.
 */
#include "game/creatures/kinds/OV_CreatureMulkoran.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/KSW_Fatal.h"

const kswString ovCreatureMulkoran::s_actorName = "ovActorMulkoran";

void ovAiModeMulkoranCharge::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_Chase;
    m_resumeState = State_Unhandled;
}

void ovAiModeMulkoranCharge::Reset()
{
    m_state = State_Unhandled;
    m_resumeState = State_Unhandled;
}

void ovAiModeMulkoranCharge::DoReturn(float dt)
{
    m_state = m_resumeState;
    Update(dt);
}

void ovAiModeMulkoranCharge::Update(float)
{
    // Tested ahead of the null checks, so a bad state is fatal even without a player.
    if (m_state != State_Chase && m_state != State_AfterStrike)
        KSW_FATAL("[ovAiModeMulkoranCharge::Update] - Entered an unknown state.");
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (actor == nullptr || player == nullptr)
        return;
    if (m_state == State_Chase)
    {
        const mlVector3D target = player->GetPosition();
        const mlVector3D own = owner.GetPosition();
        if (ovScriptRoutines::DistPointsSquared(own, target) >= c_strikeSquared)
        {
            actor->StartMove(target);
            return;
        }
        actor->StopMove();
        const mlVector3D raise(0.0f, 0.0f, c_eyeRaise);
        // If the view is blocked or the run is still ending, the state stays Chase and the test
        // repeats next step.
        if (ovScriptRoutines::LineOfSight(target + raise, own + raise, c_sightRadius) &&
            !actor->IsMoveActive())
        {
            m_resumeState = State_AfterStrike;
            owner.GetModeActorAttack()->Call(this, 1, true);
        }
        return;
    }
    if (ovScriptRoutines::CreatureToCreatureDistSquared2D(owner, *player) >= c_strikeSquared)
    {
        m_state = State_Chase;
        return;
    }
    // After the wait the full chase test runs again, so a second strike needs a free view too.
    m_resumeState = State_Chase;
    owner.GetModeWait()->Call(this, c_pauseTime);
}

// The creature.

ovCreatureMulkoran::ovCreatureMulkoran(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_die, &m_idle,
                &m_charge, &m_actorAttack, &m_wait},
               &m_triggerCallback);
}
