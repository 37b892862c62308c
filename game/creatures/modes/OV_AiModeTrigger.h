#pragma once
// The modes that start an awake creature's behaviour when it is triggered, the alert, the mode that
// takes a creature out of play, the timed wait, and the step modes that each start one actor command,
// wait until it has finished and return.

#include "game/creatures/modes/OV_AiMode.h"

#include <cstdint>

class ovActorBase;

// Triggered (own node neither 14 nor 15): pre-alert, stop every actor command, alert, then the
// initial attack, without a step of delay where nothing needs waiting for.
class ovTriggerCallback : public ovAiModeNoParams
{
public:
    ovTriggerCallback() { Reset(); }
    // Only when idle; a running trigger mode ignores the call.
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = m_resumeState = 5; }
    void Update(float dt) override;
    void DoReturn(float dt) override;
    int32_t GetState() const { return m_state; }

private:
    int32_t m_state;
    int32_t m_resumeState;
};

// Triggered (own node 14 or 15): straight to the initial attack, the actor left as it is.
class ovTriggerCallbackNoActorReset : public ovAiModeNoParams
{
public:
    ovTriggerCallbackNoActorReset() { Reset(); }
    // Only when idle.
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = m_resumeState = 1; }
    void Update(float dt) override;
    void DoReturn(float dt) override;

private:
    int32_t m_state;
    int32_t m_resumeState;
};

// Starts the actor's alert and returns when it has played.
class ovAiModeAlert : public ovAiModeNoParams
{
public:
    ovAiModeAlert() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = 2; }
    void Update(float dt) override;
    void DoReturn(float) override {}

private:
    int32_t m_state;
};

// Takes the creature out of play without kill credit; never becomes the current mode.
class ovAiModeDie : public ovAiModeActionOptionBase
{
public:
    void Call(ovAiMode* caller) override;
    void Reset() override {}
    void Update(float) override {}
    void DoReturn(float) override {}
};

// Waits the given seconds of step time, longer for a slowed actor.
class ovAiModeWait : public ovAiMode
{
public:
    ovAiModeWait() { Reset(); }
    // The wait is the seconds divided by the actor's global speed scale; a scale of 0 or below, or
    // one that is not finite, waits the seconds as given.
    virtual void Call(ovAiMode* caller, float seconds);
    void Reset() override { m_timeLeft = -1.0f; }
    void Update(float dt) override;
    void DoReturn(float) override {}
    float GetTimeLeft() const { return m_timeLeft; }

private:
    float m_timeLeft;
};

// The shape of every step mode: state 0 starts the command when it is ready, state 1 returns when it
// is no longer active, state 2 is idle.
class ovAiModeStep
{
public:
    static constexpr int32_t c_idleState = 2;

protected:
    // One update; the actor operations come from the mode.
    template <class Mode>
    static void StepUpdate(Mode& mode, int32_t& state, float dt, const char* unknownState);
};

class ovAiModeIdle : public ovAiModeActionOptionBase, private ovAiModeStep
{
public:
    ovAiModeIdle() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = c_idleState; }
    void Update(float dt) override;
    void DoReturn(float) override {}
    bool IsReady(ovActorBase& actor);
    void Start(ovActorBase& actor);
    bool IsActive(ovActorBase& actor);

private:
    int32_t m_state;
};

class ovAiModeActivationSquatStart : public ovAiModeActionOptionBase, private ovAiModeStep
{
public:
    ovAiModeActivationSquatStart() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = c_idleState; }
    void Update(float dt) override;
    void DoReturn(float) override {}
    bool IsReady(ovActorBase& actor);
    void Start(ovActorBase& actor);
    bool IsActive(ovActorBase& actor);

private:
    int32_t m_state;
};

// The step modes that other modes call; the standard return resumes at the resume state.
class ovAiModeStepCalled : public ovAiMode, protected ovAiModeStep
{
public:
    void Reset() override { m_state = m_resumeState = c_idleState; }
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }

protected:
    void Begin(ovAiMode* caller)
    {
        HaveBeenCalled(caller);
        m_state = 0;
        m_resumeState = c_idleState;
    }

    int32_t m_state = c_idleState;
    int32_t m_resumeState = c_idleState;
};

class ovAiModeReload : public ovAiModeStepCalled
{
public:
    virtual void Call(ovAiMode* caller) { Begin(caller); }
    void Update(float dt) override;
    bool IsReady(ovActorBase& actor);
    void Start(ovActorBase& actor);
    bool IsActive(ovActorBase& actor);
};

class ovAiModeSquat : public ovAiModeStepCalled
{
public:
    virtual void Call(ovAiMode* caller) { Begin(caller); }
    void Update(float dt) override;
    bool IsReady(ovActorBase& actor);
    void Start(ovActorBase& actor);
    bool IsActive(ovActorBase& actor);
};

class ovAiModeStandup : public ovAiModeStepCalled
{
public:
    virtual void Call(ovAiMode* caller) { Begin(caller); }
    void Update(float dt) override;
    bool IsReady(ovActorBase& actor);
    void Start(ovActorBase& actor);
    bool IsActive(ovActorBase& actor);
};

// The ambush jump one way (true) or the other (false).
class ovAiModeAmbushJump : public ovAiModeStepCalled
{
public:
    virtual void Call(ovAiMode* caller, bool direction)
    {
        Begin(caller);
        m_direction = direction;
    }
    void Reset() override
    {
        ovAiModeStepCalled::Reset();
        m_direction = true;
    }
    void Update(float dt) override;
    bool IsReady(ovActorBase& actor);
    void Start(ovActorBase& actor);
    bool IsActive(ovActorBase& actor);
    bool GetDirection() const { return m_direction; }

private:
    bool m_direction = true;
};
