#pragma once
// The Kelortian: a flying AI creature that hovers above the player, circles it in short hops,
// charges its glow and flies bomb runs over the player, dropping its bomb when the player lies in a
// wedge ahead of it. Its one mode of its own is the charge, which action option 5 selects.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovActorKelortian;
class ovKelortianPowerupSequence;

// The charge: approach, settle, circle, travel, charge up, bomb runs and repositioning. It never
// returns by itself; the creature leaves it only by changing mode.
class ovAiModeKelortianCharge : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Approach = 0,
        State_Settle = 1,
        State_Circle = 2,
        State_Travel = 3,
        State_ChargeUp = 4,
        State_BombRun = 5,
        State_StartBombRun = 6,
        State_FinishPass = 7,
        State_Reposition = 8,
    };

    static constexpr float c_defaultHoverHeight = 3.0f;
    static constexpr float c_defaultCircleDistance = 12.0f;
    static constexpr float c_defaultDropBombDistance = 8.0f;
    // The speed factor of the body during a bomb run; 1.0 otherwise.
    static constexpr float c_bombRunSpeedFactor = 2.5f;
    // Half angle of the wedge ahead in which the bomb is released, degrees.
    static constexpr float c_dropWedgeDegrees = 35.0f;
    // Contacts that stop a move: dynamic backgrounds, grills, incidental backgrounds, and the faces
    // and height maps of the level (its edges do not).
    static constexpr int32_t c_collisionStopMask = 0x05101800;
    // Updates in the start-bomb-run state without a release before a reposition, and the count left
    // after it.
    static constexpr int32_t c_attemptsBeforeReposition = 4;
    static constexpr int32_t c_attemptsAfterReposition = 2;
    // The glow's build-up when it starts now and then.
    static constexpr float c_chargeUpTime = 1.5f;

    // The state is the one the last Reset left.
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    // State, timer and attempts to 0.
    void Reset() override;
    // One step of the state machine; unknown states are fatal.
    void Update(float dt) override;
    // Nothing: the mode never returns by itself.
    void DoReturn(float) override {}

    // The placement values: hover height above the player's feet, circling distance from the player
    // and the horizontal distance within which the bomb may drop.
    void SetPlacementValues(float hoverHeight, float circleDistance, float dropBombDistance);
    // The body and its glow (either may be null: no glow counts as charged at once).
    void SetBody(ovActorKelortian* actor, ovKelortianPowerupSequence* powerup);

    int32_t GetState() const { return m_state; }
    int32_t GetStateAfterDrop() const { return m_stateAfterDrop; }
    float GetTimer() const { return m_timer; }
    int32_t GetAttempts() const { return m_attempts; }
    const mlVector3D& GetTarget() const { return m_target; }
    float GetHoverHeight() const { return m_hoverHeight; }
    float GetCircleDistance() const { return m_circleDistance; }
    float GetDropBombDistance() const { return m_dropBombDistance; }

private:
    // The player's position relative to the owner: the owner's flat direction from the player,
    // at the circling distance (the X axis when the two stand on one vertical).
    mlVector3D FlatOffset(const mlVector3D& player) const;
    // Whether the way towards the point is free.
    bool PathClear(const mlVector3D& target) const;
    // Stops the move on a contact of the stop mask last step.
    void CollisionStop();
    bool MoveFinished() const;
    void SetSpeedFactor(float factor);
    // A run beyond the player (one) or to one unit from it on the owner's side (two); whether it
    // started.
    bool BombRunOne(const mlVector3D& player);
    bool BombRunTwo(const mlVector3D& player);
    bool StartBombRun(const mlVector3D& target, int32_t stateAfterDrop);
    void UpdateBombRun(const mlVector3D& player);

    float m_hoverHeight = c_defaultHoverHeight;
    float m_circleDistance = c_defaultCircleDistance;
    float m_dropBombDistance = c_defaultDropBombDistance;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    ovActorKelortian* m_actor = nullptr;
    ovKelortianPowerupSequence* m_powerup = nullptr;
    int32_t m_state = 0;
    int32_t m_stateAfterDrop = 0;
    float m_timer = 0.0f;
    int32_t m_attempts = 0;
};

class ovCreatureKelortian2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureKelortian2)
public:
    static const kswString s_actorName;

    // Reads "HoverHeight", "CircleDistance" and "DropBombDistance" (3, 12, 8 when absent).
    explicit ovCreatureKelortian2(const dkObject* placement);

    // The kind's start of play, then the charge takes the body and its glow; a glow starts at 0.1.
    // The body is always a Kelortian's.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeAlert() override { return &m_alert; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_charge; }

    ovAiModeKelortianCharge& GetCharge() { return m_charge; }

private:
    ovAiModeAlert m_alert;
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeIdle m_idle;
    ovAiModeKelortianCharge m_charge;
};
