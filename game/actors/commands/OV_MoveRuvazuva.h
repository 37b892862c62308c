#pragma once
// Two ground moves. The Ruvazuva turns on the spot until it faces its target, then glides to it
// without an animation of its own, easing in over the last 0.7. The multi-directional move goes in
// a straight line to its target whatever way the body faces: while the player is near it keeps
// facing the player (strafing, backing away), with a looping move animation and footsteps.
// Both measure closeness over X and Y only. The actor owns the records.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;
class ovAnimationTimeTrigger;

struct ovMoveRuvazuvaStaticData
{
    float m_speed = 0.0f;       // distance per second at scale 1
    float m_turnRate = 0.0f;    // radians per second
    float m_speedFactor = 1.0f; // on speed and turn rate
    ovActorBase* m_actor = nullptr; // gives the ground helper
};

class ovMoveRuvazuva : public ovMoveBase
{
public:
    ovMoveRuvazuva(bkAnimationActor* actor, const ovMoveRuvazuvaStaticData* data);

    void Update(float dt) override { (this->*m_mode)(dt); }
    // Idle, speed scale 0.
    void SnapStop() override;
    bool IsActive() override { return m_moving; }
    bool IsMoving() override { return m_moving; }
    // Always true: a target more than 0.01 off the facing is turned to first.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;
    // Nothing.
    void Stop() override {}
    float HowCloseAreWeToOurMovePositionSquared() override;

    float GetArrivalDistance() const;
    bool IsTurning() const { return m_mode == &ovMoveRuvazuva::TurningMode; }

private:
    using Mode = void (ovMoveRuvazuva::*)(float);

    void NullMode(float) {}
    void TurningMode(float dt);
    void StartMovingMode(float dt);
    void MovingMode(float dt);
    void StopMovingMode(float dt);
    bool Arrived(bool orAt);

    Mode m_mode = &ovMoveRuvazuva::NullMode;
    const ovMoveRuvazuvaStaticData* m_data;
    bool m_moving = false;
    float m_speedScale = 1.0f;
    float m_turnScale = 1.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_stepLength;
};

struct ovMoveMultiDirectionalStaticData
{
    ovActorBase* m_actor = nullptr;   // gives the ground helper
    kswString m_moveControllerName;   // looping move animation; may be missing
    float m_speed = 0.0f;             // distance per second at scale 1
    float m_turnRate = 0.0f;          // radians per second
    float m_playerDistance = 0.0f;    // beyond it from the player the body may face its target
    float m_targetDistance = 0.0f;    // a start farther than this from the target is a long move
    float m_speedFactor = 1.0f;       // on speed, turn rate and playback speed
    int32_t m_footstepSound = 0;      // 0: none
    int32_t m_footstepCount = 0;
    const float* m_footstepTimes = nullptr; // seconds into the move animation
};

class ovMoveMultiDirectional : public ovMoveBase
{
public:
    ovMoveMultiDirectional(bkAnimationActor* actor, const ovMoveMultiDirectionalStaticData* data);
    ~ovMoveMultiDirectional() override;

    void Update(float dt) override { (this->*m_mode)(dt); }
    // Stops the move animation; idle, speed scale 0.
    void SnapStop() override;
    bool IsActive() override { return m_moving; }
    bool IsMoving() override { return m_moving; }
    // Always true. A long move with the player far turns the body to the target at once.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;
    void Stop() override { SnapStop(); }
    float HowCloseAreWeToOurMovePositionSquared() override;

    // One straight step to the target, facing the target or the player, then onto the ground.
    void DoMovementUpdate(float dt);

    bool IsLongMove() const { return m_longMove; }

private:
    using Mode = void (ovMoveMultiDirectional::*)(float);

    void NullMode(float) {}
    void StartMovingMode(float dt);
    void MovingMode(float dt);
    void StopMovingMode(float dt);
    bool Arrived(bool orAt);
    bool PlayerIsFar() const;

    Mode m_mode = &ovMoveMultiDirectional::NullMode;
    const ovMoveMultiDirectionalStaticData* m_data;
    bkAnimationController* m_move = nullptr;
    ovAnimationTimeTrigger* m_footsteps = nullptr;
    int m_footstepCount = 0;
    bool m_moving = false;
    bool m_longMove = false;
    float m_speedScale = 1.0f;
    float m_turnScale = 1.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_stepLength;
};
