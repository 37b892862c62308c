#pragma once
// The Riduri family: one AI creature that holds an object of every generic mode it can run and lets
// those modes decide when to patrol, alert, ambush, shoot or die. The Riduri2 is a gunman, the
// BlueRiduri the same with a laser and ambush rolls in its body, and the Shnoova the same with a
// flame thrower and a charge at the player.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

// The Shnoova's charge: runs at the player until within 5 units (over the ground), stops and attacks,
// pauses 0.5 s while the player stays that close and attacks again; chases again once the player is
// 5 units away.
class ovAiModeShnoovaCharge : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Charging = 0,
        State_AfterAttack = 1,
        State_None = 2,
    };

    // Squared ground distance from which the Shnoova charges.
    static constexpr float c_chargeDistanceSquared = 25.0f;
    // The charge aims this far short of the player.
    static constexpr float c_stopShort = 2.5f;
    static constexpr float c_pause = 0.5f;

    ovAiModeShnoovaCharge() { Reset(); }

    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = m_returnState = State_None; }
    // One step of the charge; an unknown state (as after Reset) is fatal. Waits without a body or a
    // player.
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_returnState;
        Update(dt);
    }

    int32_t GetState() const { return m_state; }
    int32_t GetReturnState() const { return m_returnState; }

private:
    int32_t m_state;
    int32_t m_returnState;
};

class ovCreatureRiduri2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureRiduri2)
public:
    static const kswString s_actorName;

    explicit ovCreatureRiduri2(const dkObject* placement);

    // The kind's ResetAllModes, then both trigger callbacks, then the AI creature's start of play.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeAlert() override { return &m_alert; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeWasteTime() override { return &m_wasteTime; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeNoParams* GetModeTriggerCallbackNoActorReset() override { return &m_triggerCallbackNoActorReset; }
    ovAiModeActionOptionBase* GetModeActivationSquatStart() override { return &m_activationSquatStart; }
    ovAiModeActionOptionBase* GetModeAmbushAttack() override { return &m_ambushAttack; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActionOptionBase* GetModeSquatAttack() override { return &m_squatAttack; }
    ovAiModeActionOptionBase* GetModeSuppressingGunFire() override { return &m_suppressingFire; }
    ovAiModeActionOptionBase* GetModeShootStraight() override { return &m_shootStraight; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeAmbushJump* GetModeAmbushJump() override { return &m_ambushJump; }
    ovAiModeSquat* GetModeSquat() override { return &m_squat; }
    ovAiModeStandup* GetModeStandup() override { return &m_standup; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }
    ovAiModeReload* GetModeReload() override { return &m_reload; }

private:
    ovAiModeAlert m_alert;
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovAiModeWasteTime m_wasteTime;
    ovTriggerCallback m_triggerCallback;
    ovTriggerCallbackNoActorReset m_triggerCallbackNoActorReset;
    ovAiModeActivationSquatStart m_activationSquatStart;
    ovAiModeAmbushAttack m_ambushAttack;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeSquatAttack m_squatAttack;
    ovAiModeSuppressingFire m_suppressingFire;
    ovAiModeShootStraight m_shootStraight;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeAmbushJump m_ambushJump;
    ovAiModeSquat m_squat;
    ovAiModeStandup m_standup;
    ovAiModeWait m_wait;
    ovAiModeReload m_reload;
};

class ovCreatureBlueRiduri : public ovCreatureRiduri2
{
    OV_CREATURE_TYPE(ovCreatureBlueRiduri)
public:
    static const kswString s_actorName;

    explicit ovCreatureBlueRiduri(const dkObject* placement) : ovCreatureRiduri2(placement) {}
    const kswString& GetActorName() const override { return s_actorName; }
};

class ovCreatureShnoova : public ovCreatureRiduri2
{
    OV_CREATURE_TYPE(ovCreatureShnoova)
public:
    static const kswString s_actorName;

    explicit ovCreatureShnoova(const dkObject* placement);
    const kswString& GetActorName() const override { return s_actorName; }

    // The charge only: the modes of the Riduri2 keep their state.
    void ResetAllModes() override { m_charge.Reset(); }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_charge; }

    ovAiModeShnoovaCharge& GetCharge() { return m_charge; }

private:
    ovAiModeShnoovaCharge m_charge;
};
