#pragma once
// The HoverDroid: a drone that follows its command nodes, idles and waits through the generic AI
// modes, and shoots at the player with a mode of its own that lowers its shield only to fire; its
// body is the "ovActorHoverDroid".

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

// Turns to the player and keeps tracking, lowers the shield once it is fully up, waits a quarter of
// a second, fires the attack the body picks, stops turning, raises the shield again and returns once
// the body is quiet. Unknown states are fatal ("[ovAiModeHoverDroidShootAtPlayer::Update] - Entered
// an unknown state.").
class ovAiModeHoverDroidShootAtPlayer : public ovAiModeActionOptionBase
{
public:
    static constexpr int32_t c_notRunning = 6;
    static constexpr float c_waitBeforeAttack = 0.25f;
    static constexpr float c_waitAfterAttack = 0.1f;
    static constexpr float c_waitAfterShield = 1.0f;

    ovAiModeHoverDroidShootAtPlayer() { Reset(); }

    void Call(ovAiMode* caller) override;
    void Reset() override;
    void Update(float dt) override;
    // A called wait ended: the next state runs at once.
    void DoReturn(float dt) override
    {
        m_state = m_nextState;
        Update(dt);
    }

    int32_t GetState() const { return m_state; }
    int32_t GetNextState() const { return m_nextState; }
    int32_t GetAttackNumber() const { return m_attackNumber; }

private:
    int32_t m_state;
    int32_t m_nextState;
    int32_t m_attackNumber;
};

class ovCreatureHoverDroid : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureHoverDroid)
public:
    static const kswString s_actorName;

    // The ten modes, each owned by this creature.
    explicit ovCreatureHoverDroid(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // The modes reset, the trigger callback, the AI creature's start of play, then the shield up.
    void Initialise(ovActorBase* actor) override;

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

    ovAiModeHoverDroidShootAtPlayer& GetShootAtPlayer() { return m_shootAtPlayer; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeHoverDroidShootAtPlayer m_shootAtPlayer;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
};
