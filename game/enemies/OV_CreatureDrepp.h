#pragma once
// The Drepp: a flying enemy that follows its command nodes, shoots at the player from the ground or
// the air, side-steps out of ambush and waits, all through the generic AI modes; its body is the
// "ovActorDrepp".

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureDrepp : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureDrepp)
public:
    static const kswString s_actorName;

    // The ten modes, each owned by this creature.
    explicit ovCreatureDrepp(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActionOptionBase* GetModeAmbushAttack() override { return &m_ambushAttack; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }
    ovAiModeAmbushJump* GetModeAmbushJump() override { return &m_ambushJump; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeAmbushAttack m_ambushAttack;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
    ovAiModeAmbushJump m_ambushJump;
};
