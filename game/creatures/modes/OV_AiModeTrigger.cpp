/*
 * Drives creature modes as small state machines that hand over to one another and go on when the
 * called mode returns. The trigger modes note a resume state before handing over; their DoReturn
 * switches to it and updates at once, so the chain continues without waiting for another step. The
 * step modes share StepUpdate, which waits for the actor to be ready, starts one command and
 * returns to the caller when that command is over. A state machine has to be called before it is
 * updated, because its idle state ends in the fatal branch of the update.
 */
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureAi2.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cmath>

// Trigger.

void ovTriggerCallback::Call(ovAiMode* caller)
{
    // State 5 is idle. The test comes before HaveBeenCalled, so a second trigger during the chain
    // changes neither its progress nor its caller.
    if (m_state != 5)
        return;
    m_state = 0;
    HaveBeenCalled(caller);
}

void ovTriggerCallback::DoReturn(float dt)
{
    m_state = m_resumeState;
    Update(dt);
}

void ovTriggerCallback::Update(float)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    // Each state falls through to the next within the step unless it waits or hands over.
    switch (m_state)
    {
    case 0:
        // Without a pre-alert and with no command active, a single update runs through states 0,
        // 1, 2 and 3 and ends by calling the alert.
        if (ovAiModeNoParams* preAlert = owner.GetModePreAlert())
        {
            // Set before the call, so the right state is in place however soon the called mode
            // returns.
            m_resumeState = 1;
            preAlert->Call(this);
            return;
        }
        m_state = 1;
        [[fallthrough]];
    case 1:
        owner.ResetAllModes();
        if (actor != nullptr)
            actor->StopAllCommands();
        // Written after ResetAllModes: should that reset reach this mode too, its state would be 5
        // at this point, and this line puts the chain back on course.
        m_state = 2;
        [[fallthrough]];
    case 2:
        // Stays in state 2, asking again at each update, until the stopped commands have ended;
        // the alert is not started over a command that is still active.
        if (actor != nullptr && actor->IsAnyCommandActive())
            return;
        m_state = 3;
        [[fallthrough]];
    case 3:
        if (ovAiModeNoParams* alert = owner.GetModeAlert())
        {
            m_resumeState = 4;
            alert->Call(this);
            return;
        }
        m_state = 4;
        [[fallthrough]];
    case 4:
        // The initial attack is the end of the chain and must not return here: DoReturn would set
        // state 5 and the update would be fatal. Until a reset the state stays 4, so further
        // triggers are ignored.
        m_resumeState = 5;
        owner.GetModeInitialAttack()->Call(this);
        return;
    default:
        KSW_FATAL("ovTriggerCallback::Update - Entered an unknown state.");
    }
}

void ovTriggerCallbackNoActorReset::Call(ovAiMode* caller)
{
    if (m_state != 1)
        return;
    HaveBeenCalled(caller);
    m_state = 0;
    m_resumeState = 1;
}

void ovTriggerCallbackNoActorReset::DoReturn(float dt)
{
    m_state = m_resumeState;
    Update(dt);
}

void ovTriggerCallbackNoActorReset::Update(float)
{
    // Here 0 is running and 1 is idle. A return from the initial attack would resume at 1 and end
    // in this fatal error.
    if (m_state != 0)
        KSW_FATAL("[ovTriggerCallbackNoActorReset::Update] - Entered an unknown state.");
    m_resumeState = 1;
    GetOwner()->GetModeInitialAttack()->Call(this);
}

// Alert.

void ovAiModeAlert::Call(ovAiMode* caller)
{
    // Not guarded like the trigger modes: a call during an alert goes back to state 0 and waits
    // for readiness again.
    m_state = 0;
    HaveBeenCalled(caller);
}

void ovAiModeAlert::Update(float dt)
{
    ovActorBase& actor = *GetOwner()->GetActor();
    switch (m_state)
    {
    case 0:
        if (actor.IsAlertReady())
        {
            if (ovAlertBase* alert = actor.GetAlertControl())
                alert->Start();
            actor.StartAlert();
            m_state = 1;
        }
        return;
    case 1:
        // First asked in the update after the start, since state 0 returns right after starting
        // the alert.
        if (!actor.IsAlertActive())
            ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("ovAiModeAlert::Update - Entered an unknown state.");
    }
}

// Die.

void ovAiModeDie::Call(ovAiMode*)
{
    // The caller is ignored and HaveBeenCalled is not used, so the status changes within the call
    // and no return follows.
    kswTraceOutput("ovAiModeDie -- (Marrow ID: %d) leaves play in step %d\n",
                   static_cast<int>(GetOwner()->GetPlacementId()),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    GetOwner()->SetStatus(ovCreatureBase::StatusDead, false);
}

// Wait.

void ovAiModeWait::Call(ovAiMode* caller, float seconds)
{
    HaveBeenCalled(caller);
    const float scale = GetOwner()->GetActor()->GetGlobalSpeedScale();
    // 2 seconds at scale 0.5 become 4, at scale 2 they become 1. An infinite scale would give a
    // wait of 0, hence the finite test. The scale is read once, so a later change does not affect
    // a running wait.
    m_timeLeft = scale > 0.0f && std::isfinite(scale) ? seconds / scale : seconds;
}

void ovAiModeWait::Update(float dt)
{
    // Subtracting comes first: 1 second with steps of 0.4 leaves 0.6, 0.2 and then -0.2, returning
    // in the third update. A wait of 0 returns in the first.
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f)
        ReturnToCaller(dt);
}

// Step modes.

template <class Mode>
void ovAiModeStep::StepUpdate(Mode& mode, int32_t& state, float dt, const char* unknownState)
{
    // The state is the mode's own member, changed through the reference, and the actor must exist.
    // Because the template body is in this source file, a mode that uses it needs its Update here
    // as well.
    ovActorBase& actor = *mode.GetOwner()->GetActor();
    switch (state)
    {
    case 0:
        if (mode.IsReady(actor))
        {
            mode.Start(actor);
            state = 1;
        }
        return;
    case 1:
        if (!mode.IsActive(actor))
            mode.ReturnToCaller(dt);
        return;
    default:
        KSW_FATAL("%s", unknownState);
    }
}

void ovAiModeIdle::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
}

void ovAiModeIdle::Update(float dt)
{
    StepUpdate(*this, m_state, dt, "[ovAiModeIdle::Update] - Entered an unknown state.");
}

bool ovAiModeIdle::IsReady(ovActorBase& actor)
{
    return actor.IsIdleReady();
}

void ovAiModeIdle::Start(ovActorBase& actor)
{
    kswTraceOutput("ovAiModeIdle -- (Marrow ID: %d) idles in step %d\n", static_cast<int>(GetOwner()->GetPlacementId()),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    actor.StartIdle(ActorIdle_Both);
}

bool ovAiModeIdle::IsActive(ovActorBase& actor)
{
    return actor.IsIdleActive();
}

void ovAiModeActivationSquatStart::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
}

void ovAiModeActivationSquatStart::Update(float dt)
{
    StepUpdate(*this, m_state, dt, "[ovAiModeActivationSquatStart::Update] - Entered an unknown state.");
}

bool ovAiModeActivationSquatStart::IsReady(ovActorBase& actor)
{
    return actor.IsStandupReady();
}

void ovAiModeActivationSquatStart::Start(ovActorBase& actor)
{
    kswTraceOutput("ovAiModeActivationSquatStart -- (Marrow ID: %d) stands up from its crouch in step %d\n",
                   static_cast<int>(GetOwner()->GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
    // This call is what sets the mode apart from ovAiModeStandup; the readiness test, the command
    // and the activity test are the same.
    actor.SetAlert(true, true);
    actor.StartStandup();
}

bool ovAiModeActivationSquatStart::IsActive(ovActorBase& actor)
{
    return actor.IsStandupActive();
}

void ovAiModeReload::Update(float dt)
{
    StepUpdate(*this, m_state, dt, "[ovAiModeReload::Update] - Entered an unknown state.");
}

bool ovAiModeReload::IsReady(ovActorBase& actor)
{
    return actor.IsReloadReady();
}

void ovAiModeReload::Start(ovActorBase& actor)
{
    actor.StartReload();
}

bool ovAiModeReload::IsActive(ovActorBase& actor)
{
    return actor.IsReloadActive();
}

void ovAiModeSquat::Update(float dt)
{
    StepUpdate(*this, m_state, dt, "[ovAiModeSquat::Update] - Entered an unknown state.");
}

bool ovAiModeSquat::IsReady(ovActorBase& actor)
{
    return actor.IsSquatReady();
}

void ovAiModeSquat::Start(ovActorBase& actor)
{
    actor.StartSquat();
}

bool ovAiModeSquat::IsActive(ovActorBase& actor)
{
    return actor.IsSquatActive();
}

void ovAiModeStandup::Update(float dt)
{
    StepUpdate(*this, m_state, dt, "[ovAiModeStandup::Update] - Entered an unknown state.");
}

bool ovAiModeStandup::IsReady(ovActorBase& actor)
{
    return actor.IsStandupReady();
}

void ovAiModeStandup::Start(ovActorBase& actor)
{
    actor.StartStandup();
}

bool ovAiModeStandup::IsActive(ovActorBase& actor)
{
    return actor.IsStandupActive();
}

void ovAiModeAmbushJump::Update(float dt)
{
    StepUpdate(*this, m_state, dt, "[ovAiModeAmbushJump::Update] - Entered an unknown state.");
}

bool ovAiModeAmbushJump::IsReady(ovActorBase& actor)
{
    // The direction comes from the latest Call and must stay the same until the jump ends, since
    // readiness, start and activity are all asked for that one direction.
    return actor.IsAmbushReady(m_direction);
}

void ovAiModeAmbushJump::Start(ovActorBase& actor)
{
    actor.StartAmbush(m_direction);
}

bool ovAiModeAmbushJump::IsActive(ovActorBase& actor)
{
    return actor.IsAmbushActive(m_direction);
}
