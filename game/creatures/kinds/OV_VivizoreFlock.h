#pragma once
// The two flocks every Vivizore of a level shares. Each Vivizore in its flock charge owns a boid that
// moves by itself; its body runs to the boid. A flock steers its boids apart, into line and round the
// player at a fixed radius towards a preferred bearing relative to the player's facing, pulled in
// short of a wall, and now and then lets one boid go: that Vivizore charges.

#include "shell/UT_Boid.h"

#include "support/ML_Vector.h"

#include <cstdint>

// A boid that stands still while inactive and keeps to the horizontal plane.
class ovVivizoreBoid : public utBoid
{
public:
    static constexpr float c_speed = 8.0f;
    static constexpr float c_turnRate = 3.1415927f;

    // The library's initialisation, then inactive.
    void Initialise(const mlVector3D& position, const mlVector3D& heading, const utBoidTraits& traits,
                    utBoidGroup* group) override;
    // The library's, then inactive.
    void Deinitialise() override;
    // Moves only while active.
    void Update(float dt) override;
    // The heading with its z set to 0.
    void SetHeading(const mlVector3D& heading) override;
    void SetDesiredHeading(const mlVector3D& heading) override;

    virtual void SetActive(bool active) { m_active = active; }
    virtual bool IsActive() const { return m_active; }

private:
    bool m_active = false;
};

// A flock of Vivizore boids; every boid it is given is an ovVivizoreBoid.
class ovVivizoreBoidGroup : public utBoidGroup
{
public:
    static constexpr float c_orbitRadius = 12.5f;
    // The target stays this far short of a wall between it and the player.
    static constexpr float c_wallClearance = 7.5f;
    static constexpr float c_wallTestRadius = 0.2f;
    static constexpr int c_wallTestTypes = 0x7000000;
    // The most the target turns round the player in one step: 10 degrees.
    static constexpr float c_maxTurnPerStep = 0.17453292f;
    static constexpr float c_neighbourhoodRadius = 3.0e8f;
    static constexpr float c_keepDistance = 0.75f;
    static constexpr int32_t c_capacity = 50;

    // Nothing without boids; otherwise the centre, the target, the release, the library's steering
    // and moves, and the centre again.
    void Update(float dt) override;
    // The library's operation, then the centre again.
    bool AttachBoid(utBoid* boid) override;
    void RemoveBoid(utBoid* boid) override;

    // The active boids' positions summed and divided by the count of all boids; zero without boids.
    void CalculateActiveBoidsGroupCentre();
    // The target turned round the player towards the preferred bearing, at most 10 degrees a step,
    // kept short of a wall; unchanged without a player.
    void CalculateGroupTarget();
    // Counts down to the next release; then the first active boid goes to the end of the list and
    // inactive, and the next interval is taken.
    void CalculateChargeAtPlayer(float dt);

    const mlVector3D& GetGroupCentre() const { return m_groupCentre; }
    const mlVector3D& GetTarget() const { return m_target; }
    void SetTarget(const mlVector3D& target) { m_target = target; }
    float GetOrbitRadius() const { return m_orbitRadius; }
    void SetOrbitRadius(float radius) { m_orbitRadius = radius; }
    float GetOrbitAngle() const { return m_orbitAngle; }
    // In degrees, kept in radians wrapped into [-pi, pi).
    void SetOrbitAngleDegrees(float degrees);
    float GetReleaseTimer() const { return m_releaseTimer; }
    void SetReleaseTimer(float seconds) { m_releaseTimer = seconds; }
    int32_t GetReleaseIndex() const { return m_releaseIndex; }
    void SetReleaseIndex(int32_t index) { m_releaseIndex = index; }

private:
    mlVector3D m_groupCentre{0.0f, 0.0f, 0.0f};
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_orbitRadius = c_orbitRadius;
    float m_orbitAngle = 0.0f;
    float m_releaseTimer = 0.0f;
    int32_t m_releaseIndex = 0;
};

// Towards the group's target; the X axis without a group or when the boid stands on it.
class ovBoidVivizoreOrbitGroupOperation : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
    mlVector3D ApplyOperation(const utBoid& boid, const ovVivizoreBoidGroup* group) const;
};

// Towards the first player; the X axis when the two positions coincide or there is no player.
class ovBoidMoveToPlayerOperation : public utBoidOperationBase
{
public:
    mlVector3D ApplyOperation(const utBoid& boid, const utBoidGroup& group) const override;
};

extern const ovBoidMoveToPlayerOperation c_ovBoidMoveToPlayer;
extern const ovBoidVivizoreOrbitGroupOperation c_ovBoidVivizoreOrbit;
// The release intervals, taken in turn.
extern const float g_arrayOfTimes[2];

// The two shared flocks: made by the first Vivizore charge, taken down by the last.
namespace ovVivizoreFlocks
{
// The flock's preferred bearing, degrees.
constexpr float c_orbitAngles[2] = {-40.0f, 20.0f};

// A new initialised flock of the index's bearing with its operations.
ovVivizoreBoidGroup* MakeFlock(int index);
} // namespace ovVivizoreFlocks

// Scales the vector to unit length; the X axis when it has no length to scale.
mlVector3D ovSafeUnit(const mlVector3D& v);
