#pragma once
// The Mulkoran: a melee brute. Its charge, the mode action option 5 selects, runs straight at the
// player; within 3 units, with a free line of sight and its run stopped, it strikes with its body's
// club (the actor-attack mode), then chases again or, the player still close, waits 0.4 s and
// strikes again.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovAiModeMulkoranCharge : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Chase = 0,
        State_AfterStrike = 1,
        State_Unhandled = 2,
    };
    // Strikes within this distance, squared.
    static constexpr float c_strikeSquared = 9.0f;
    static constexpr float c_eyeRaise = 1.0f;
    static constexpr float c_sightRadius = 0.5f;
    static constexpr float c_pauseTime = 0.4f;

    void Call(ovAiMode* caller) override;
    void Reset() override;
    // Chase or strike; waits in its state without a player or a body. Fatal in state 2, before any
    // call.
    void Update(float dt) override;
    // The resume state runs in the same step.
    void DoReturn(float dt) override;

    int32_t GetState() const { return m_state; }
    int32_t GetResumeState() const { return m_resumeState; }

private:
    int32_t m_state = State_Unhandled;
    int32_t m_resumeState = State_Unhandled;
};

class ovCreatureMulkoran : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureMulkoran)
public:
    static const kswString s_actorName;

    explicit ovCreatureMulkoran(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_charge; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

    ovAiModeMulkoranCharge& GetCharge() { return m_charge; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeMulkoranCharge m_charge;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
};
