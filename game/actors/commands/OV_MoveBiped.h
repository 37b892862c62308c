#pragma once
// The walker most creature kinds use: a target inside one of its turning circles is first faced by
// turning on the spot (with a quarter-turn animation when the body has one); otherwise the body
// walks with a looping walk animation blended in, facing the point it steers to and stepping
// forwards each simulation step, kept on the ground, with footstep sounds at set times of the walk.
// The avoiding walker also steers around other creatures, the player and obstacles.
//
// The actor owns the record and keeps it as long as the command; the walker writes its turn rate.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;
class ovAnimationTimeTrigger;
class ovCreatureBase;
class ovCustomMoveLogic;

class ovMoveBipedStaticData
{
public:
    ovActorBase* m_actor = nullptr;                // gives the position, creature and ground helper
    const char* m_walkControllerName = nullptr;    // looping walk animation
    const char* m_turnControllerName = nullptr;    // quarter turn to the left; null: none
    float m_walkSpeed = 0.0f;                      // distance per second at scale 1
    float m_turnRate = 0.0f;                       // radians per second; the walker writes 11000
    float m_animationSpeedFactor = 1.0f;           // on walk speed, turn rate and playback speed
    float m_walkTweenTime = 0.0f;                  // seconds for the walk weight to rise to 1
    int32_t m_footstepSound = 551;                 // 0: none
    int32_t m_footstepCount = -1;                  // 0 or less: none
    const float* m_footstepTimes = nullptr;        // seconds into the walk animation
    ovCustomMoveLogic* m_customMoveLogic = nullptr; // read by the avoiding walker only
};

class ovMoveBiped : public ovMoveBase
{
public:
    static constexpr float c_turnRate = 11000.0f;

    // Finds the walk and turn controllers (either may be missing), makes one footstep trigger per
    // time on the walk animation and writes the turn rate into the record.
    ovMoveBiped(bkAnimationActor* actor, ovMoveBipedStaticData* data);
    ~ovMoveBiped() override;

    void Update(float dt) override { (this->*m_mode)(dt); }
    // Stops both animations; inactive, speed scale 0.
    void SnapStop() override;
    bool IsActive() override { return m_moving || m_turning; }
    bool IsMoving() override { return m_moving || m_turning; }
    // False only for a target that needs a turn on the spot while both flags are set. A target
    // beyond the turning circles walks from the next Update; one already reached stops a walk.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;
    void Stop() override { SnapStop(); }
    // Over X and Y only, from the body to the destination.
    float HowCloseAreWeToOurMovePositionSquared() override;

    // One step towards the steering point, then onto the ground.
    virtual void DoMovementUpdate(float dt);
    // The footsteps whose times the walk passed in this step.
    void UpdateSounds();

    // The distance walked in 1.25 simulation steps.
    float GetArrivalDistance() const;
    const mlVector3D& GetSteeringPoint() const { return m_steeringPoint; }
    const mlVector3D& GetDestination() const { return m_destination; }
    float GetOnSpotTurnRate() const { return m_onSpotTurnRate; }

protected:
    using Mode = void (ovMoveBiped::*)(float);

    void NullMode(float) {}
    void StartInitialTurningMode(float dt);
    void InitialTurnToDestinationMode(float dt);
    void StartMovingMode(float dt);
    void MovingMode(float dt);
    void StopMovingMode(float dt);

    bool Arrived() const;
    bool ArrivedOrAt() const;
    // A turn animation of some length.
    bool HasTurnAnimation() const;

    Mode m_mode = &ovMoveBiped::NullMode;
    ovMoveBipedStaticData* m_data;
    bkAnimationController* m_walk = nullptr;
    bkAnimationController* m_turn = nullptr;
    ovAnimationTimeTrigger* m_footsteps = nullptr;
    int m_footstepCount = 0;
    bool m_moving = false;
    bool m_turning = false;
    float m_speedScale = 1.0f;
    float m_turnScale = 1.0f;
    mlVector3D m_steeringPoint;
    mlVector3D m_destination;
    float m_arrivalStep;
    float m_onSpotTurnRate = 0.0f;
};

class ovMoveBipedWithCreatureAvoidance : public ovMoveBiped
{
public:
    using ovMoveBiped::ovMoveBiped;

    // While moving, the steering point first: the custom move logic's when it applies, else a blend
    // of the last two avoidance points and the current steering point. Then the mode.
    void Update(float dt) override;
    // Both avoidance points start at the owner's position.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;

private:
    mlVector3D m_latestAvoidance;
    mlVector3D m_olderAvoidance;
};

// The steering point for a creature that wants to reach the target: the way to the target turned
// away from the creatures, the player and the obstacles within 5 of it on its level. The target
// itself when there is nothing to avoid or the creature has no body.
mlVector3D AvoidCreatures(ovCreatureBase* creature, mlVector3D target);
