#pragma once
// The Zudured gunman's creature, as far as its kin build on it: its attack start, the node following
// that start runs, and its wait. It stands while it patrols.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

class ovCreatureZudured : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureZudured)
public:
    explicit ovCreatureZudured(const dkObject* placement);

    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_standStill; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModeWait m_wait;
    ovAiModeStandStill m_standStill;
};
