#pragma once
// The PlantGuy: a rooted plant that never moves. Woken without a line-of-sight test, it follows its
// command nodes, waits, and fires its volleys at a player who comes close; its body is the
// "ovActorPlantGuy". A placement's "MirrorFloor" says that it stands on a mirror floor.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreaturePlantGuy : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreaturePlantGuy)
public:
    static const kswString s_actorName;

    // The eight modes; "MirrorFloor" kept in the creature's data for the body.
    explicit ovCreaturePlantGuy(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // Activated without the line-of-sight test.
    bool UseLOSActivation() const override { return false; }

    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
};
