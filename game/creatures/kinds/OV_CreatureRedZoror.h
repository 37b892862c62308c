#pragma once
// The red Zoror: a suicide attacker on the generic node-following modes whose charge is the Zoror's
// kamikaze, tuned to stop 5.5 units from the player and pause 0.3 seconds before its leap.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/kinds/OV_CreatureZoror2.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureRedZoror : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureRedZoror)
public:
    static const kswString s_actorName;
    static constexpr float c_kamikazeStoppingDist = 5.5f;
    static constexpr float c_kamikazePauseTime = 0.3f;

    explicit ovCreatureRedZoror(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // Every mode but the trigger callback, the kamikaze tuned again.
    void ResetAllModes() override;

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_kamikaze; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }

    ovAiModeZororKamikaze& GetKamikaze() { return m_kamikaze; }

private:
    void TuneKamikaze();

    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeZororKamikaze m_kamikaze;
    ovAiModeDie m_die;
};
