#pragma once
// A kinematic particle that bounces on a plane (a casing, a fragment). Its bounce is not built yet:
// here it only falls under gravity and never reports a bounce.

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"

class ovBounceParticle : public plPhysicsKinematicParticle
{
public:
    static constexpr float c_gravity = 9.8f;

    // The plane to bounce on (normal, distance), the rebound and the friction; no bounce reported.
    void InitialiseBounceParticle(const mlVector4D& plane, float rebound, float friction);
    // Gravity along -Z for dt seconds, then the step.
    void Tick(float dt) override;

    void SetBouncePlane(const mlVector4D& plane) { m_bouncePlane = plane; }
    const mlVector4D& GetBouncePlane() const { return m_bouncePlane; }
    // Whether the particle bounced during its last tick.
    bool HasBounced() const { return m_bounced; }
    void SetBounced(bool bounced) { m_bounced = bounced; }
    float GetRebound() const { return m_rebound; }
    float GetFriction() const { return m_friction; }

private:
    mlVector4D m_bouncePlane{0.0f, 0.0f, 1.0f, 0.0f};
    float m_rebound = 0.0f;
    float m_friction = 0.0f;
    bool m_bounced = false;
};
