#pragma once
// The Enthoran: a fast flier that swoops between the points of its command nodes, turns on the spot
// and shoots at the player, all through the generic AI modes; its body is the "ovActorEnthoran".

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureEnthoran : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureEnthoran)
public:
    static const kswString s_actorName;

    // The ten modes, each owned by this creature.
    explicit ovCreatureEnthoran(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeAlert() override { return &m_alert; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

private:
    ovAiModeAlert m_alert;
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
};
