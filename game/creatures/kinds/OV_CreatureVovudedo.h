#pragma once
// The Vovudedo: a small creature without an attack that only walks its command nodes, idles and
// waits; the player may kill it or collect it. Every Vovudedo built counts as spawned in each
// player's sub-level statistics (its body counts the kills and collections), and none shows on the
// radar or drops a random pick-up.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureVovudedo : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureVovudedo)
public:
    static const kswString s_actorName;

    // Adds one spawn to the sub-level record of every meta-game player.
    explicit ovCreatureVovudedo(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    bool AppearsOnRadar() const override { return false; }

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeWait m_wait;
};
