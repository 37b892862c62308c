#pragma once
// The Zudured gunman and its kin. The Zudured holds twenty generic modes: it patrols and follows its
// command nodes, is startled, shoots at the player or straight ahead, attacks from a crouch or out
// of an ambush, side-steps, squats and stands, idles, waits, reloads and dies. Its body is the
// "ovActorZudured". The CornFace and the DogPoop are Zudured creatures with bodies of their own.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

class ovCreatureZudured : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureZudured)
public:
    static const kswString s_actorName;
    static const kswString s_cornFaceActorName;
    static const kswString s_dogpoopActorName;

    // The twenty modes, each owned by this creature.
    explicit ovCreatureZudured(const dkObject* placement);

    // Every mode reset, then both trigger callbacks, then the AI creature's start of play.
    void Initialise(ovActorBase* actor) override;
    // Seventeen modes in their order; the two trigger callbacks and the actor attack are left alone.
    void ResetAllModes() override;
    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeAlert() override { return &m_alert; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeNoParams* GetModeTriggerCallbackNoActorReset() override { return &m_triggerNoActorReset; }
    ovAiModeActionOptionBase* GetModeActivationSquatStart() override { return &m_activationSquatStart; }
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
    ovAiModeReload* GetModeReload() override { return &m_reload; }

private:
    ovAiModeAlert m_alert;
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovTriggerCallbackNoActorReset m_triggerNoActorReset;
    ovAiModeActivationSquatStart m_activationSquatStart;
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
    ovAiModeReload m_reload;
};

// A Zudured creature in the CornFace's body.
class ovCreatureCornFace : public ovCreatureZudured
{
    OV_CREATURE_TYPE(ovCreatureCornFace)
public:
    explicit ovCreatureCornFace(const dkObject* placement) : ovCreatureZudured(placement) {}
    const kswString& GetActorName() const override { return s_cornFaceActorName; }
};

// A Zudured creature in the DogPoop's body.
class ovCreatureDogPoop : public ovCreatureZudured
{
    OV_CREATURE_TYPE(ovCreatureDogPoop)
public:
    explicit ovCreatureDogPoop(const dkObject* placement) : ovCreatureZudured(placement) {}
    const kswString& GetActorName() const override { return s_dogpoopActorName; }
};
