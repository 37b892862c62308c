#pragma once
// The Ruvazuva: a shielded gunner. It walks its waypoints looking out for the player; when it sees
// the player ahead and gets an attack token, or is hurt and can see the player at all, it stops and
// runs its shooting routine: shield up, turn to the player, shield down, aim, fire, shield up, and
// again, until it has lost sight of the player for 3 seconds or cannot get a token. Its body's
// specific action 0 is the shield.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

// The waypoint walk with the look-out.
class ovAiModeRuvazuvaGotoNextNode : public ovAiModeGotoNextNode
{
public:
    static constexpr float c_lookRange = 50.0f;
    // Half angle of the look-out cone (60 degrees).
    static constexpr float c_lookHalfAngle = 1.0471976f;
    static constexpr float c_sightRadius = 0.75f;

    // Hurt with the player in sight within range, or the player in the cone with an attack token:
    // the body stops and the shooting routine starts.
    void DoUpdateBehaviour(float dt) override;
};

// The shooting routine, action option 0 of the Ruvazuva.
class ovAiModeRuvazuvaShootAtPlayer : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_RaiseShield = 0,
        State_Turn = 1,
        State_OpenFire = 2,
        State_AimAndFire = 3,
        State_Firing = 4,
        State_Cover = 5,
        State_GiveUp = 6,
        State_None = 7,
    };

    static constexpr float c_giveUpDuration = 3.0f;
    static constexpr float c_sightRadius = 0.75f;
    // The player must lie this close to the facing for the shot (10 degrees).
    static constexpr float c_aimTolerance = 0.17453f;
    static constexpr float c_turnWait = 1.5f;
    static constexpr float c_aimWait = 0.5f;
    static constexpr float c_afterShotWait = 0.5f;
    static constexpr float c_coverWait = 2.0f;

    ovAiModeRuvazuvaShootAtPlayer() { Reset(); }

    void Call(ovAiMode* caller) override;
    void Reset() override
    {
        m_state = m_resumeState = State_None;
        m_attackNumber = -1;
    }
    // The line of sight and give-up timer, then one step of the routine. Fatal in an unknown state
    // (as after Reset); waits, keeping its state, without a body or a player.
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }

    int32_t GetState() const { return m_state; }
    int32_t GetResumeState() const { return m_resumeState; }
    int32_t GetAttackNumber() const { return m_attackNumber; }
    bool GetCanSee() const { return m_canSee; }
    float GetGiveUpTimer() const { return m_giveUpTimer; }

private:
    // The wait mode for the seconds, then the state.
    void WaitThen(float seconds, int32_t state);

    int32_t m_state;
    int32_t m_resumeState;
    int32_t m_attackNumber;
    bool m_canSee = false;
    float m_giveUpTimer = c_giveUpDuration;
};

class ovCreatureRuvazuva2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureRuvazuva2)
public:
    static const kswString s_actorName;

    explicit ovCreatureRuvazuva2(const dkObject* placement);

    // The kind's start of play, then the shield off.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override { return s_actorName; }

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

    ovAiModeRuvazuvaGotoNextNode& GetLookOut() { return m_gotoNextNode; }
    ovAiModeRuvazuvaShootAtPlayer& GetShooting() { return m_shootAtPlayer; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeRuvazuvaGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeRuvazuvaShootAtPlayer m_shootAtPlayer;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
};
