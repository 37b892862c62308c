#pragma once
// The black Rottermite: a heavier Rottermite that runs straight at the player and, with the player
// in a narrow wedge just ahead, stops and leaps forwards at it (its collision off in the air), then
// runs off along a randomly angled free line. Now and then, from beyond 12 units, it breathes flame
// instead (its actor's attack). After a leap or a flame it pauses a quarter second and hunts again.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovActorRottermiteBlack;

class ovAiModeRottermiteBlackJump : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_TakeOff = 0,
        State_InTheAir = 1,
        State_PickLine = 2,
        State_RunOff = 3,
    };
    static constexpr float c_landingScale = 1.5f;
    static constexpr int32_t c_quietFailures = 3;
    static constexpr uint32_t c_runOffChance = 5;
    static constexpr float c_pickLineTime = 1.5f;
    static constexpr float c_runOffTime = 5.0f;
    static constexpr float c_runOffDistance = 8.0f;
    static constexpr float c_runOffSpread = 4.0f;
    // The line is tested this far beyond the run's end.
    static constexpr float c_runOffClearance = 4.0f;
    static constexpr float c_narrowestDegrees = 30.0f;
    static constexpr float c_wideningDegrees = 150.0f;
    // The free jump path: raised half a unit, against these entities.
    static constexpr float c_pathRaise = 0.5f;
    static constexpr int c_pathEntityTypes = 2048;

    // Take off; resume state 4.
    void Call(ovAiMode* caller) override;
    // Nothing: the failed jumps survive a return.
    void Reset() override {}
    // The state's step, then the timer runs down. Waits without a body. Fatal above state 3.
    void Update(float dt) override;
    void DoReturn(float dt) override;
    virtual void Return(float dt) { ovAiMode::Return(dt); }

    // Leaps when the landing is free; else fails quietly three times, then runs off (one chance in
    // five) or breathes flame.
    void Update_JumpForwards(float dt);
    // A run-off line of random length and angle about the facing; taken only when free.
    void Start_Retreat(float dt);
    // Both ends raised: no entity of the path types in the way and a free line of sight.
    static bool IsJumpPathFree(const mlVector3D& from, const mlVector3D& to);

    void SetActor(ovActorRottermiteBlack* actor) { m_actor = actor; }
    ovActorRottermiteBlack* GetActor() const { return m_actor; }
    int32_t GetFailedJumps() const { return m_failedJumps; }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    int32_t GetResumeState() const { return m_resumeState; }
    float GetTimer() const { return m_timer; }
    void SetTimer(float seconds) { m_timer = seconds; }

private:
    ovActorRottermiteBlack* m_actor = nullptr;
    int32_t m_failedJumps = 0;
    int32_t m_state = State_TakeOff;
    int32_t m_resumeState = 0;
    float m_timer = 0.0f;
};

class ovAiModeRottermiteBlackCharge : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Hunt = 0,
        State_Pause = 1,
        State_Unhandled = 2,
    };
    static constexpr uint32_t c_flameChance = 10;
    // The flame only from beyond 12 units, squared, on the ground plane.
    static constexpr float c_flameBeyondSquared = 144.0f;
    // The wedge: from the body to these two points in its own frame.
    static constexpr float c_wedgeReach = 4.0f;
    static constexpr float c_wedgeHalfWidth = 0.5f;
    static constexpr float c_pauseTime = 0.25f;

    void Call(ovAiMode* caller) override;
    void Reset() override;
    // Hunt or pause; waits in its state without a player or a body. Fatal in any other state,
    // including state 2 after a reset.
    void Update(float dt) override;
    void DoReturn(float dt) override;

    void SetJumpMode(ovAiModeRottermiteBlackJump* jump) { m_jump = jump; }
    ovAiModeRottermiteBlackJump* GetJumpMode() const { return m_jump; }
    int32_t GetState() const { return m_state; }
    int32_t GetResumeState() const { return m_resumeState; }

private:
    ovAiModeRottermiteBlackJump* m_jump = nullptr;
    int32_t m_state = State_Unhandled;
    int32_t m_resumeState = State_Unhandled;
};

class ovCreatureRottermiteBlack2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureRottermiteBlack2)
public:
    static const kswString s_actorName;

    explicit ovCreatureRottermiteBlack2(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // The kind pattern's start, then the jump takes the body (always a black Rottermite's) and the
    // charge the jump.
    void Initialise(ovActorBase* actor) override;
    // Every mode but the trigger callback, in the kind's own order.
    void ResetAllModes() override;

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_charge; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActionOptionBase* GetModeShootStraight() override { return &m_shootStraight; }
    ovAiModeActionOptionBase* GetModeShootGridWise() override { return &m_shootGridWise; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

    ovAiModeRottermiteBlackCharge& GetCharge() { return m_charge; }
    ovAiModeRottermiteBlackJump& GetJump() { return m_jump; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeRottermiteBlackCharge m_charge;
    ovAiModeDie m_die;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeShootStraight m_shootStraight;
    ovAiModeShootGridWise m_shootGridWise;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
    ovAiModeRottermiteBlackJump m_jump;
};
