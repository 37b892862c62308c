#include "game/effects/OV_BounceParticle.h"

void ovBounceParticle::InitialiseBounceParticle(const mlVector4D& plane, float rebound, float friction)
{
    m_bouncePlane = plane;
    m_rebound = rebound;
    m_friction = friction;
    m_bounced = false;
}

void ovBounceParticle::Tick(float dt)
{
    ApplyForce(mlVector3D(0.0f, 0.0f, -c_gravity * GetMass()));
    plPhysicsKinematicParticle::Tick(dt);
}
