#pragma once
// The blue Zoror: a suicide attacker. Its charge, the kamikaze mode that action option 5 selects, runs
// at the player; close enough with a free line of sight it stops, faces the player while its body
// winds up, and sets off its attack, the explosion that ends it.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovAiModeZororKamikaze : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Done = 0,
        State_Approach = 1,
        State_WindUp = 2,
        State_Attack = 3,
    };

    static constexpr float c_defaultStoppingDist = 3.5f;
    static constexpr float c_defaultPauseTime = 2.2f;

    ovAiModeZororKamikaze() { Reset(); }

    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    // Approach, timer 0, the default tunings.
    void Reset() override;
    // One step of approach, wind-up or attack; after the attack it rests.
    void Update(float dt) override;
    // Nothing: the mode never returns.
    void DoReturn(float) override {}

    void SetZororStoppingDist(float distance) { m_stoppingDist = distance; }
    void SetZororPauseTime(float seconds) { m_pauseTime = seconds; }

    int32_t GetState() const { return m_state; }
    float GetTimer() const { return m_timer; }
    float GetZororStoppingDist() const { return m_stoppingDist; }
    float GetZororPauseTime() const { return m_pauseTime; }

private:
    // The body snaps to face the player on the ground plane.
    void FacePlayer(const mlVector3D& own, const mlVector3D& player);

    int32_t m_state = State_Approach;
    float m_timer = 0.0f;
    float m_stoppingDist = c_defaultStoppingDist;
    float m_pauseTime = c_defaultPauseTime;
};

class ovCreatureZoror2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureZoror2)
public:
    static const kswString s_actorName;

    // Keeps the placement's "ScorePoints" as its own creature data (element 2).
    explicit ovCreatureZoror2(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_kamikaze; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }

    ovAiModeZororKamikaze& GetKamikaze() { return m_kamikaze; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeZororKamikaze m_kamikaze;
    ovAiModeDie m_die;
};
