#pragma once
// The move of a flying body that also stands on the ground. Asked to move, it takes off first when it
// stands within the landing height of the ground, flies straight at the point with acceleration,
// cruise and braking, facing the player and leaning into its flight, and lands when it arrives within
// the landing height of the ground (also at once when asked for the point it hovers at); away from
// the ground it hovers at the point. A looping flight sound runs while it is airborne.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;

struct ovMoveTakeOffLandStaticData
{
    const kswString* m_flyAnimation = nullptr;    // loops while flying
    const kswString* m_launchAnimation = nullptr; // played once to take off
    const kswString* m_landAnimation = nullptr;   // played once to land
    float m_takeOffTime = 0.0f;                   // seconds over which the take-off rise is spread
    float m_landingTime = 0.0f;                   // seconds over which the descent is spread
    float m_landingHeight = 0.0f;                 // at or below it above the ground the body stands
    float m_topSpeed = 0.0f;                      // per second, before scaling
    float m_acceleration = 0.0f;                  // per second squared, before scaling
    bool m_flyWeightBlending = false;             // the fly animation's weight follows the speed
    ovActorBase* m_actor = nullptr;
    float m_speedVariation = 1.0f; // on speeds and playback, per body
    float m_landSoundTime = 0.0f;  // time in the land animation at which the flight sound ends
    ovSoundList::soundIDlist m_flightSound = ovSoundList::None;
};

class ovMoveTakeOffLand : public ovMoveBase
{
public:
    // The rise of a take-off.
    static constexpr float c_takeOffRise = 0.4f;
    // The lean into the flight at a speed ratio of 1 (degrees).
    static constexpr float c_leanDegrees = -15.0f;
    static constexpr float c_turnBlend = 0.2f;

    enum State : int32_t
    {
        State_Idle = 0,
        State_Moving = 1,
        State_TakingOff = 2,
        State_Landing = 3,
    };
    enum VelocityState : int32_t
    {
        Velocity_Accelerating = 0,
        Velocity_Braking = 1,
        Velocity_Cruising = 2,
        Velocity_None = 3,
    };

    // Finds the three animations and stops them. Fatal: "[ovMoveTakeOffLand::ovMoveTakeOffLand] no
    // static data\n", "... no actor\n", "... could not find animation %s\n".
    ovMoveTakeOffLand(bkAnimationActor* actor, const ovMoveTakeOffLandStaticData* data);

    // The mode's step, then the flight sound follows the owner.
    void Update(float dt) override;
    // Idle and still; the flight sound ends only when the owner is dead.
    void SnapStop() override;
    bool IsActive() override { return m_moving; }
    bool IsMoving() override { return m_moving; }
    // Always true; ignored while taking off or landing. A scaled top speed or acceleration of 0 holds
    // the body still (idle) instead of starting a flight.
    bool Start(const mlVector3D& target, float, float) override;
    // Nothing: a flight ends at its point.
    void Stop() override {}
    float HowCloseAreWeToOurMovePositionSquared() override;

    State GetState() const { return m_state; }
    VelocityState GetVelocityState() const { return m_velocityState; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    float GetSpeedRatio() const { return m_speedRatio; }
    float GetTopSpeed() const { return m_topSpeed; }
    float GetAcceleration() const { return m_acceleration; }
    float GetBrakingDistance() const { return m_brakingDistance; }
    float GetArrivalDistanceSquared() const { return m_arrivalDistanceSquared; }
    float GetHeightToDescend() const { return m_heightToDescend; }
    const mlVector3D& GetTarget() const { return m_target; }
    uint32_t GetFlightSound() const { return m_flightSound; }

private:
    using Mode = void (ovMoveTakeOffLand::*)(float);

    void NullMode(float) {}
    void TakeOffMode(float dt);
    void MovingMode(float dt);
    void LandingMode(float dt);

    float Speed() const;
    mlVector3D NodePosition() const;
    // The ground below the body: whether it answers, and the body's height above it.
    static bool HeightAboveGround(const mlVector3D& position, float& height);
    // The scaled speeds of a start; false when either is not above 0.
    bool ScaleSpeeds();
    // The target, the braking distance and accelerating, with the scaled speeds.
    void SetUpSpeeds(const mlVector3D& target);
    void StartFlightAnimation();
    void PrepareLanding();
    void EnterMode(Mode mode, State state);
    void UpdateVelocity(float dt);
    void UpdateOrientation();

    const ovMoveTakeOffLandStaticData* m_data;
    Mode m_mode = &ovMoveTakeOffLand::NullMode;
    State m_state = State_Idle;
    bkAnimationController* m_fly = nullptr;
    bkAnimationController* m_launch = nullptr;
    bkAnimationController* m_land = nullptr;
    ovAnimationTimeTrigger m_landSoundTrigger;
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
    float m_speedRatio = 0.0f;
    VelocityState m_velocityState = Velocity_None;
    float m_topSpeed = 0.0f;
    float m_acceleration = 0.0f;
    float m_brakingDistance = 0.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_arrivalDistanceSquared = 0.0f;
    float m_heightToDescend = -1.0f;
    bool m_moving = false;
    uint32_t m_flightSound = 0;
};
