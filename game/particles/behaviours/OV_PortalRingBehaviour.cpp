/*
 * Throws a ring of particles out across a given axis and lets them fall and bounce on the ground.
 * The constructor stores the burst's settings; Begin sets up the stem and works out the ring's
 * axes and the ground plane, which Tick then bounces the particles on, so Begin has to come first.
 */
#include "game/particles/behaviours/OV_PortalRingBehaviour.h"

#include "game/core/OV_CollisionManager.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/UT_Geometry.h"

ovParticleEmitterBehaviour_PortalTeleportInRing::ovParticleEmitterBehaviour_PortalTeleportInRing()
{
    m_texture = ovEffectTexture("portalteleportin");
    m_duration = 0.25f;
    m_speedMin = 5.0f;
    m_speedMax = 7.0f;
    m_boxMin = mlVector3D(-0.5f, -0.5f, -0.5f);
    m_boxMax = mlVector3D(0.5f, 0.5f, 0.5f);
    m_airResistance = 0.025f;
}

void ovParticleEmitterBehaviour_PortalTeleportInRing::Tick(float dt, int first, int last, float lifeRate,
                                                           ParticleBase* particles)
{
    // The ground is one endless plane, so particles that pass a ledge or step still bounce at the
    // height found by Begin.
    ovParticleTickFunction_Bounce(m_groundPlane, 0.75f, 0.25f, mlVector3D(0.0f, 0.0f, -9.8f), m_airResistance, dt,
                                  first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_PortalTeleportInRing::Begin(ovParticleEmitterStem& stem,
                                                            const mlVector3D& centre, const mlVector3D& axis,
                                                            bool big)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    const float radius = big ? 0.15f : 0.1f;
    stem.SetParticleLife(0.75f);
    stem.SetReleaseRate(200.0f);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(-radius);
    stem.SetPosition(centre);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    // Both the ring's axes and the ground plane depend on where and how this ring stands, so each
    // start works them out again.
    utCalculateBasisAxesOnPlane(axis, m_ringAxisA, m_ringAxisB);
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(centre);
}
