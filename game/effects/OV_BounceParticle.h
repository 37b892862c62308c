#pragma once
// A point mass that falls under a gravity force and bounces off one fixed plane, keeping a fraction of
// its speed at each bounce (a casing, a streamer drop, a bouncing bolt).

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"

class ovBounceParticle : public plPhysicsKinematicParticle
{
public:
    static constexpr float c_gravity = 9.8f;

    ovBounceParticle() = default;

    // The plane (unit normal, distance), the gravity factor and the restitution; clears the bounce and
    // initialises the particle.
    virtual void InitialiseBounceParticle(const mlVector4D& plane, float gravityFactor, float restitution);
    // Gravity, the step, and a bounce when the step crosses the plane from above: the reflected overshoot
    // scaled by the restitution gives the new position and the direction of flight.
    void Tick(float dt) override;

    void SetBouncePlane(const mlVector4D& plane) { m_bouncePlane = plane; }
    const mlVector4D& GetBouncePlane() const { return m_bouncePlane; }
    // Whether the particle bounced during its last tick.
    bool HasBounced() const { return m_bounced; }
    void SetBounced(bool bounced) { m_bounced = bounced; }
    float GetGravityFactor() const { return m_gravityFactor; }
    float GetRestitution() const { return m_restitution; }

private:
    mlVector4D m_bouncePlane{0.0f, 0.0f, 0.0f, 0.0f};
    float m_gravityFactor = 0.0f;
    float m_restitution = 1.0f;
    bool m_bounced = false;
};
