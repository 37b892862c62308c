#pragma once
// The Zevodivivu: a grenadier on the generic modes. It can be alerted, ambush, attack from a squat,
// shoot at the player, straight ahead or grid-wise (its body throws or bowls grenades), squat, stand
// up, idle, wait and die; with the player within 7 units it walks to the next node farthest from the
// player, to keep its distance for throwing.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureZevodivivu : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureZevodivivu)
public:
    static const kswString s_actorName;
    // Within this squared ground distance of the player the farthest node is taken.
    static constexpr float c_keepAwayDistanceSquared = 49.0f;

    explicit ovCreatureZevodivivu(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // Every mode but the two trigger callbacks.
    void ResetAllModes() override;
    // The modes reset, then both trigger callbacks, then the AI creature's start of play.
    void Initialise(ovActorBase* actor) override;
    // Near the player: a free forced node, else the free usable link farthest from the player (the
    // first of equals; never one at the player's place). Otherwise, or without a player, the
    // generic choice.
    ovCommandNode* FindNextNode() override;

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
    ovAiModeActionOptionBase* GetModeShootGridWise() override { return &m_shootGridWise; }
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
    ovAiModeShootGridWise m_shootGridWise;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeAmbushJump m_ambushJump;
    ovAiModeSquat m_squat;
    ovAiModeStandup m_standup;
    ovAiModeWait m_wait;
};
