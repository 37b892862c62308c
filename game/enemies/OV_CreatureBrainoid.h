#pragma once
// The Brainoid: a biped gunman with a gun in each hand. Through the generic AI modes it can be
// alerted, follow its command nodes, ambush with a side-step from a crouch, attack from a crouch,
// shoot at the player or straight ahead, idle, crouch and stand up, wait and die; its body is the
// "ovActorBrainoid".

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureBrainoid : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureBrainoid)
public:
    static const kswString s_actorName;

    // The nineteen modes, each owned by this creature.
    explicit ovCreatureBrainoid(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // Every mode but the two trigger callbacks, in the kind's own order.
    void ResetAllModes() override;
    // The modes reset, then both trigger callbacks, then the AI creature's start of play.
    void Initialise(ovActorBase* actor) override;

    ovAiModeNoParams* GetModeAlert() override { return &m_alert; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeNoParams* GetModeTriggerCallbackNoActorReset() override { return &m_triggerNoActorReset; }
    ovAiModeActionOptionBase* GetModeActivationSquatStart() override { return &m_squatStart; }
    ovAiModeActionOptionBase* GetModeAmbushAttack() override { return &m_ambushAttack; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActionOptionBase* GetModeSquatAttack() override { return &m_squatAttack; }
    ovAiModeActionOptionBase* GetModeShootStraight() override { return &m_shootStraight; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeAmbushJump* GetModeAmbushJump() override { return &m_ambushJump; }
    ovAiModeSquat* GetModeSquat() override { return &m_squat; }
    ovAiModeStandup* GetModeStandup() override { return &m_standup; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

private:
    ovAiModeAlert m_alert;
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovTriggerCallbackNoActorReset m_triggerNoActorReset;
    ovAiModeActivationSquatStart m_squatStart;
    ovAiModeAmbushAttack m_ambushAttack;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeSquatAttack m_squatAttack;
    ovAiModeShootStraight m_shootStraight;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeAmbushJump m_ambushJump;
    ovAiModeSquat m_squat;
    ovAiModeStandup m_standup;
    ovAiModeWait m_wait;
};
