#pragma once
// Moves of flying bodies. The hover droid flies a cubic curve from where it hovers to the target at
// an even pace along the curve, heading along it and banking into bends; on a mostly vertical move
// it faces the player instead. The saucer flies straight at the target, accelerating, cruising and
// braking, always facing the player and pitching with its acceleration. Neither plays an animation,
// touches the ground or uses the turn scale; both measure closeness in three dimensions.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/enemies/OV_BezierCurve.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;

struct ovMoveHoverDroidStaticData
{
    float m_speed = 0.0f;                        // distance per second at scale 1
    const kswString* m_controllerName = nullptr; // the hover animation; looked up, not played
};

class ovMoveHoverDroid : public ovMoveBase
{
public:
    static constexpr float c_maxBank = 0.6283185f; // 36 degrees
    static constexpr float c_turnBlend = 0.12f;

    ovMoveHoverDroid(bkAnimationActor* actor, const ovMoveHoverDroidStaticData* data);

    void Update(float dt) override { (this->*m_mode)(dt); }
    // Idle; the body keeps only its heading, which levels any bank.
    void SnapStop() override;
    bool IsActive() override { return m_moving; }
    bool IsMoving() override { return m_moving; }
    // Always true. Lays the curve from the body to the target; a curve of length 0, or a target
    // within one step, ends the move at once.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;
    // Nothing.
    void Stop() override {}
    float HowCloseAreWeToOurMovePositionSquared() override;

    // The curve's start and end tangents for the curve counter n: along the body's facing (within
    // 110 degrees of the way to the target), 0.4 + 0.1 n of the distance long; none when vertical.
    void GetCurveTangents(int n, mlVector3D& start, mlVector3D& end) const;
    // Heading along the curve and bank into its bend, or facing the player; 12 % of the way there.
    void DoOrientationUpdate(float dt);

    const ovBezierCurve& GetCurve() const { return m_curve; }
    float GetCurveLength() const { return m_curveLength; }
    float GetCurveParameter() const { return m_t; }
    bool IsVertical() const { return m_vertical; }

private:
    using Mode = void (ovMoveHoverDroid::*)(float);

    void NullMode(float) {}
    void MovingMode(float dt);

    Mode m_mode = &ovMoveHoverDroid::NullMode;
    bkAnimationController* m_hover = nullptr;
    const ovMoveHoverDroidStaticData* m_data;
    float m_speed = 0.0f;
    bool m_moving = false;
    int32_t m_curveCounter = 0;
    ovBezierCurve m_curve;
    ovBezierCurve m_scratchCurve;
    float m_curveLength = 0.0f;
    float m_t = 0.0f;
    float m_parameterStep = 0.0f;
    float m_parameterRate = 0.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_arrivalDistanceSquared;
    bool m_vertical = false;
};

struct ovMoveSaucerStaticData
{
    float m_maxSpeed = 0.0f;
    float m_acceleration = 0.0f;           // distance per second squared
    float m_tiltAngle = 0.0f;              // degrees at full speed
    const char* m_controllerName = nullptr; // looked up, not played
};

class ovMoveSaucer : public ovMoveBase
{
public:
    enum Phase : int32_t
    {
        Phase_Accelerating = 0,
        Phase_Braking = 1,
        Phase_Cruising = 2,
        Phase_None = 3,
    };

    ovMoveSaucer(bkAnimationActor* actor, const ovMoveSaucerStaticData* data);

    void Update(float dt) override { (this->*m_mode)(dt); }
    // Idle, velocity zero.
    void SnapStop() override;
    bool IsActive() override { return m_moving; }
    bool IsMoving() override { return m_moving; }
    // Always true. Brakes from half-way on a trip too short to reach full speed and stop; a speed
    // scale of 0 or less does not move.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;
    void Stop() override {}
    float HowCloseAreWeToOurMovePositionSquared() override;

    // Steers the velocity half-way between its heading and the target, then speeds up, cruises or
    // brakes by the phase.
    void DoVelocityUpdate(float dt);

    Phase GetPhase() const { return m_phase; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    float GetTiltFactor() const { return m_tiltFactor; }
    float GetBrakingDistance() const { return m_brakingDistance; }

private:
    using Mode = void (ovMoveSaucer::*)(float);

    void NullMode(float) {}
    void MovingMode(float dt);

    Mode m_mode = &ovMoveSaucer::NullMode;
    bkAnimationController* m_controller = nullptr;
    float m_tiltFactor = 0.0f;
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    Phase m_phase = Phase_None;
    const ovMoveSaucerStaticData* m_data;
    float m_maxSpeed = 0.0f;
    float m_acceleration = 0.0f;
    bool m_moving = false;
    float m_brakingDistance = 0.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_arrivalDistanceSquared;
};
