/*
 * Steps a particle under gravity and compares its signed distance to one plane before and after
 * the step; a change of sign from above mirrors the overshoot back. Until a plane is set, the zero
 * normal gives distance 0 and no bounce.
 */
#include "game/effects/OV_BounceParticle.h"

void ovBounceParticle::InitialiseBounceParticle(const mlVector4D& plane, float gravityFactor, float restitution)
{
    m_bouncePlane = plane;
    m_gravityFactor = gravityFactor;
    m_restitution = restitution;
    m_bounced = false;
    plPhysicsKinematicParticle::Initialise();
}

void ovBounceParticle::Tick(float dt)
{
    m_bounced = false;
    ApplyForce(mlVector3D(0.0f, 0.0f, -c_gravity * m_gravityFactor));
    const mlVector3D normal(m_bouncePlane.x, m_bouncePlane.y, m_bouncePlane.z);
    const mlVector3D p0 = m_position;
    const float d0 = normal * p0 - m_bouncePlane.w;
    plPhysicsKinematicParticle::Tick(dt);
    // A particle that starts on or below the plane falls on without a bounce.
    if (d0 <= 0.0f)
        return;
    const mlVector3D p1 = m_position;
    const float d1 = normal * p1 - m_bouncePlane.w;
    if (d1 >= 0.0f)
        return;
    // With d0 = 0.3 and d1 = -0.1, t is 0.75; the 0.1 overshoot is mirrored by adding 0.2 along
    // the normal.
    const float t = d0 / (d0 - d1);
    const mlVector3D hit = p0 + (p1 - p0) * t;
    const mlVector3D reflected = ((p1 - hit) + normal * (-2.0f * d1)) * m_restitution;
    m_position = hit + reflected;
    const float speed = m_velocity.Magnitude() * m_restitution;
    // Restitution 0 leaves no overshoot to take a direction from: the particle stops.
    mlVector3D direction = reflected;
    if (direction.NormaliseSafe())
        m_velocity = direction * speed;
    else
        m_velocity = mlVector3DZero;
    m_bounced = true;
}
