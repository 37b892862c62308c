#pragma once
// Update logics that give placed scenery a small life of its own: turning fans, a chair spinning
// down after a hit, a drawer sliding out, a car body settling, a door opening for the players, a
// broken device sparking now and then.
// The chair, drawer and car body remove themselves when done; applying them again restarts them.

#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalLogic.h"

#include <cstdint>

// Turns the object about its own y axis at a fixed speed, with the fan's looping sound while attached.
class ovIncidentalUpdateLogic_Spin : public ovIncidentalUpdateLogic
{
public:
    // Every this many steps of all its objects the orientation is normalised.
    static constexpr int32_t c_normalisePeriod = 901;

    // Radians per second; the counter's start (0 to 900).
    ovIncidentalUpdateLogic_Spin(const char* name, float angularSpeed, int32_t normaliseCounter)
        : ovIncidentalUpdateLogic(name), m_angularSpeed(angularSpeed), m_normaliseCounter(normaliseCounter)
    {
    }

    // The body put at the transform and the fan's loop started there; fatal without the looping player.
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    // Stops the object's loop.
    void DetachFrom(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;

    float GetAngularSpeed() const { return m_angularSpeed; }
    int32_t GetNormaliseCounter() const { return m_normaliseCounter; }

private:
    float m_angularSpeed;
    // Shared by every object of the logic.
    mutable int32_t m_normaliseCounter;
};

// Turns about z at 4π × (1 − t / 10 s)² radians per second, then removes itself.
class ovIncidentalUpdateLogic_ChairSpin : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// A pendulum: gravity at the bottom of the prototype box turns it about its centre of mass, and each
// step keeps 0.95 of its swing.
class ovIncidentalUpdateLogic_LampSwing : public ovIncidentalUpdateLogic_Physics
{
public:
    using ovIncidentalUpdateLogic_Physics::ovIncidentalUpdateLogic_Physics;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Slides out along the object's -y by the prototype box's depth (0.5 without one) in 15 steps.
class ovIncidentalUpdateLogic_FileCabDrawer : public ovIncidentalUpdateLogic
{
public:
    static constexpr int32_t c_steps = 15;
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Sinks 0.06 a step for five steps.
class ovIncidentalUpdateLogic_CarBodyDrop : public ovIncidentalUpdateLogic
{
public:
    static constexpr int32_t c_steps = 5;
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};

// Plays the object's animation forward (opening) while a player is near, backward otherwise, holding
// at either end; an object whose prototype has no animation skips its step.
class ovIncidentalUpdateLogic_AutomaticDoor : public ovIncidentalUpdateLogic
{
public:
    // The square of the distance within which a player opens the door.
    ovIncidentalUpdateLogic_AutomaticDoor(const char* name, float triggerDistanceSquared)
        : ovIncidentalUpdateLogic(name), m_triggerDistanceSquared(triggerDistanceSquared)
    {
    }

    // The actor of the prototype's own scene, when the object has none yet.
    void AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;

    float GetTriggerDistanceSquared() const { return m_triggerDistanceSquared; }

private:
    float m_triggerDistanceSquared;
};

// While drawn, after a quiet second, a 1-in-60 chance a step of a burst of sparks near the middle.
class ovIncidentalUpdateLogic_OccasionalSparks : public ovIncidentalUpdateLogic
{
public:
    using ovIncidentalUpdateLogic::ovIncidentalUpdateLogic;
    void Execute(ovIncidentalObject& object, ovIncidentalScene& scene) const override;
};
