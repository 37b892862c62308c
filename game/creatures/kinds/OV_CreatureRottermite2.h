#pragma once
// The Rottermite: a quick, low ground enemy that circles the player at close range. Its charge runs to
// a point beside the player's front, closes in, waits a moment facing the player, attacks, dashes
// sideways round the player and attacks again; within 3 units, or when shot, it backs off with a
// random swerve. A move that would run into something or out of sight is not given; the timers make
// the mode decide again at least once a second.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCreatureRottermite2;

class ovAiModeRottermiteCircle : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Retreat = 0,
        State_Wait = 1,
        State_Attack = 2,
        State_Approach = 3,
        State_CloseIn = 4,
        State_SideStep = 5,
    };
    enum Band : int32_t
    {
        Band_Near = 0,
        Band_Middle = 1,
        Band_Far = 2,
    };
    static constexpr float c_farSquared = 36.0f;
    static constexpr float c_nearSquared = 9.0f;
    // The front point lies this far ahead of the player (6 less half a unit).
    static constexpr float c_frontDistance = 5.5f;
    static constexpr float c_sideAngle = 0.34906584f;      // 20 degrees
    static constexpr float c_sideStepAngle = -1.0471976f;  // -60 degrees
    static constexpr float c_sideStepTime = 0.25f;
    static constexpr float c_sideStepTurnRate = 31.415928f;
    static constexpr float c_waitTime = 0.25f;
    static constexpr float c_decideTime = 1.0f;
    static constexpr float c_closeInStep = 1.5f;
    static constexpr float c_swerveAside = 5.0f;
    static constexpr float c_swerveAway = 4.0f;
    // The free-path test: raised half a unit, run on 0.4 beyond the end, against these entities.
    static constexpr float c_pathRaise = 0.5f;
    static constexpr float c_pathOvershoot = 0.4f;
    static constexpr int c_pathEntityTypes = 2048;
    // The Rottermite body's flag that keeps its collision node moving while the mode places it.
    static constexpr int c_sideStepSpecific = 1;

    void Call(ovAiMode* caller) override;
    void Reset() override {}
    // Without a player or a body it waits. Fatal in a state above 5.
    void Update(float dt) override;
    void DoReturn(float) override {}
    virtual void Return(float dt) { ovAiMode::Return(dt); }

    void StartApproach();
    void StartRetreat();
    void StartTarget();
    void StartAttack();
    void StartSideStep();
    void UpdateTarget(float dt);
    void UpdateSideStep(float dt);
    void UpdateTargetInfo();
    // Raised half a unit and run on past the end: no entity of the path types in the way and a free
    // line of sight.
    static bool CanMoveToPosition(const mlVector3D& from, const mlVector3D& to);

    // By the squared distance from the player: far beyond 6 units, near within 3, both ends middle.
    Band GetBand() const;

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    float GetTimer() const { return m_timer; }
    void SetTimer(float seconds) { m_timer = seconds; }
    const mlVector3D& GetPlayerPosition() const { return m_playerPosition; }
    const mlVector3D& GetFrontPoint() const { return m_frontPoint; }
    const mlVector3D& GetLeftPoint() const { return m_leftPoint; }
    const mlVector3D& GetRightPoint() const { return m_rightPoint; }
    const mlVector3D& GetSideStepStart() const { return m_sideStepStart; }
    const mlVector3D& GetSideStepEnd() const { return m_sideStepEnd; }
    float GetSideStepTime() const { return m_sideStepTime; }
    ovCreatureRottermite2* GetRottermite() const { return m_rottermite; }

private:
    // The move is given only along a free path; the caller sets the state either way.
    void MoveTo(const mlVector3D& target);
    // Left or right point on an even draw.
    mlVector3D ChooseSidePoint() const;
    // The owner's position, a swerve of up to 5 units aside and 4 away from the player.
    mlVector3D RetreatPoint() const;
    void StartApproachFrom(bool refresh);

    int32_t m_state = State_Retreat;
    ovCreatureRottermite2* m_rottermite = nullptr;
    mlVector3D m_playerPosition{0.0f, 0.0f, 0.0f};
    mlVector3D m_frontPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_leftPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_rightPoint{0.0f, 0.0f, 0.0f};
    float m_timer = 0.0f;
    mlVector3D m_sideStepStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_sideStepEnd{0.0f, 0.0f, 0.0f};
    float m_sideStepTime = 0.0f;
};

class ovCreatureRottermite2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureRottermite2)
public:
    static const kswString s_actorName;

    explicit ovCreatureRottermite2(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_circle; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return &m_shootAtPlayer; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

    ovAiModeRottermiteCircle& GetCircle() { return m_circle; }

protected:
    // A player-weapon hit starts the retreat whatever the mode; then the AI creature's handling.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovAiModeDie m_die;
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeRottermiteCircle m_circle;
    ovAiModeActorAttack m_actorAttack;
    ovAiModeWait m_wait;
};
