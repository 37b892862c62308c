#pragma once
// The Enthoran's swooping flight. Each start plans a Bezier curve that leaves the way the body faces
// and arrives at the goal; a curve that would pass through the world is refused and the body only
// turns towards the goal. A clear curve is flown with acceleration, cruise and braking measured along
// it, banking into its turns and pitching with the speed. Goals within the near distance are short
// hops: slower, straight in and facing the player.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/enemies/OV_BezierCurve.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;

struct ovMoveEnthoranStaticData
{
    float m_topSpeed = 0.0f;      // along the curve, per second, before scaling
    float m_acceleration = 0.0f;  // per second squared, before scaling
    float m_nearDistance = 0.0f;  // goals closer than this are short hops
    float m_soundTime = 0.0f;     // time in the fly animation at which the flight sound plays
    ovSoundList::soundIDlist m_flightSound = ovSoundList::None;
    const kswString* m_flyAnimation = nullptr; // looping
};

class ovMoveEnthoran : public ovMoveBase
{
public:
    enum VelocityState : int32_t
    {
        Velocity_Accelerating = 0,
        Velocity_Braking = 1,
        Velocity_Cruising = 2,
        Velocity_Stopped = 3,
    };
    enum CurveMode : int32_t
    {
        Curve_ShortHop = 0,
        Curve_Swoop = 1,
    };

    // The world geometry the planned curve is swept against.
    static constexpr int c_sceneTypes = 0x07000000;
    static constexpr int c_curveVolumes = 8;
    static constexpr float c_curveVolumeSpare = 0.1f;
    // The turn towards a refused goal.
    static constexpr float c_refusedTurnStep = 0.25f;
    static constexpr float c_refusedTurnRate = 0.31415927f;
    static constexpr float c_shortHopSpeed = 0.75f;
    static constexpr float c_shortHopAcceleration = 0.6f;
    static constexpr float c_minStep = 0.001f;
    static constexpr float c_minBrakingStep = 0.005f;
    static constexpr float c_swoopPitchDegrees = 30.0f;
    static constexpr float c_hopPitchDegrees = 15.0f;
    static constexpr float c_maxBank = 0.31415927f;
    static constexpr float c_turnBlend = 0.1f;
    // The wing beat: playback speeds while accelerating, braking, cruising and stopped, and the steps
    // towards them per update.
    static constexpr float c_beatAccelerating = 2.0f;
    static constexpr float c_beatBraking = 1.2f;
    static constexpr float c_beatCruising = 1.5f;
    static constexpr float c_beatStopped = 1.2f;
    static constexpr float c_beatRampUp = 0.05f;
    static constexpr float c_beatRamp = 0.01f;
    static constexpr float c_beatMin = 1.2f;
    static constexpr float c_beatMax = 2.0f;

    // Finds the fly animation. Fatal: "[ovMoveEnthoran::ovMoveEnthoran] no static data\n", "... no
    // actor\n", "... could not find animation %s\n".
    ovMoveEnthoran(bkAnimationActor* actor, const ovMoveEnthoranStaticData* data);

    // The flight; the wing beat follows the velocity state while the animation-speed control is on;
    // the flight sound plays each time the fly animation passes the sound time.
    void Update(float dt) override;
    // Stopped where it is.
    void SnapStop() override;
    bool IsActive() override { return m_moving; }
    bool IsMoving() override { return m_moving; }
    // Plans the curve to the goal at the speed scale; false when the curve would hit the world (the
    // body then only turns towards the goal, the flight in hand going on). A goal within one step of
    // top speed, or a curve of no length, stops the body at once.
    bool Start(const mlVector3D& goal, float speedScale, float) override;
    // Nothing: a flight ends at its curve's end.
    void Stop() override {}
    float HowCloseAreWeToOurMovePositionSquared() override;

    // The owner switches the wing-beat control off for its special state.
    void SetAnimationSpeedControl(bool on) { m_animationSpeedControl = on; }
    bool GetAnimationSpeedControl() const { return m_animationSpeedControl; }

    VelocityState GetVelocityState() const { return m_velocityState; }
    CurveMode GetCurveMode() const { return m_curveMode; }
    float GetTopSpeed() const { return m_topSpeed; }
    float GetAcceleration() const { return m_acceleration; }
    float GetBrakingDistance() const { return m_brakingDistance; }
    float GetArrivalDistanceSquared() const { return m_arrivalDistanceSquared; }
    float GetSpeedRatio() const { return m_speedRatio; }
    float GetCurveLength() const { return m_curveLength; }
    float GetCurveTime() const { return m_t; }
    float GetStep() const { return m_step; }
    float GetRate() const { return m_rate; }
    float GetPitchDegrees() const { return m_pitchDegrees; }
    const mlVector3D& GetGoal() const { return m_goal; }
    const ovBezierCurve& GetCurve() const { return m_curve; }
    const ovBezierCurve& GetCandidate() const { return m_candidate; }
    bkAnimationController* GetFlyController() const { return m_fly; }

private:
    using Mode = void (ovMoveEnthoran::*)(float);

    void NullMode(float) {}
    void MovingMode(float dt);
    void UpdateVelocityState();
    void UpdateOrientation(float dt);
    void UpdateWingBeat();
    mlVector3D NodePosition() const;

    const ovMoveEnthoranStaticData* m_data;
    Mode m_mode = &ovMoveEnthoran::NullMode;
    bkAnimationController* m_fly;
    ovAnimationTimeTrigger m_soundTrigger;
    float m_speedRatio = 0.0f;
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    VelocityState m_velocityState = Velocity_Stopped;
    CurveMode m_curveMode = Curve_Swoop;
    float m_topSpeed = 0.0f;
    float m_acceleration = 0.0f;
    bool m_moving = false;
    ovBezierCurve m_curve;
    ovBezierCurve m_candidate;
    float m_curveLength = 0.0f;
    float m_t = 0.0f;
    float m_step = 0.0f;
    float m_rate = 0.0f;
    float m_brakingDistance;
    bool m_animationSpeedControl = true;
    mlVector3D m_goal{0.0f, 0.0f, 0.0f};
    float m_arrivalDistanceSquared;
    float m_pitchDegrees = c_swoopPitchDegrees;
};
