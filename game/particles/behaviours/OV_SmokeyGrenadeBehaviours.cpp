/*
 * Builds two kinds of white smoke on top of the generic smoke trail. Each Begin runs the trail's
 * own start, then SetSmokeyStem, then stores its own settings. The grenade's trail has its
 * position moved by its owner, while the explosion arm flies a kinematic body of its own and feeds
 * that body's position to the trail in Update. In both, Release adds random jitter to the particle
 * the trail has placed.
 */
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

// The settings both smokes give their stem after the trail's start.
void SetSmokeyStem(ovParticleEmitterStem& stem, float rate, float life, float radius, float radiusDelta, float alpha,
                   spTexture* texture)
{
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, alpha));
    stem.SetPixelBlend(2);
    stem.SetTexture(texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
}

} // namespace

// SmokeyGrenadeTrail

void ovParticleEmitterBehaviour_SmokeyGrenadeTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    // The trail's placement has to come first, because both jitters are added to the velocity and
    // position found in the particle.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(0.5f));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.1f));
}

void ovParticleEmitterBehaviour_SmokeyGrenadeTrail::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 3.0f), 0.07f, dt, first,
                                                                       last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_SmokeyGrenadeTrail::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                         spTexture* texture)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // 150 a second living 1.33 s is about 200 alive at once, the number Request asks for.
    SetSmokeyStem(stem, 150.0f, 1.33f, 0.3f, 0.6f, 0.2f, texture);
    m_velocityFactor = 0.25f;
}

// SmokeyExplosionArm

void ovParticleEmitterBehaviour_SmokeyExplosionArm::Update()
{
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, -9.8f) * m_body.GetMass());
    // The damping is per step, not per second: a factor of 0.9 leaves about 0.59 of the velocity
    // after five steps, gravity aside, so another step rate changes how far an arm flies.
    m_body.SetVelocity(m_body.GetVelocity() * (1.0f - m_damping));
    m_body.Tick(ovGame::GetStepTime());
    m_elapsed += ovGame::GetStepTime();
    if (m_stem == nullptr)
        return;
    // Past its time the smoke stays where it was and dies out.
    if (m_elapsed > m_duration)
    {
        m_stem->EnableRelease(false);
        return;
    }
    // The body's new position is handed over before the trail's update, or the smoke would lag a
    // step behind.
    SetAttachedObjectPosition(m_body.GetPosition());
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
}

void ovParticleEmitterBehaviour_SmokeyExplosionArm::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
}

void ovParticleEmitterBehaviour_SmokeyExplosionArm::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    ovParticleTickFunction_ClumpingRandomAcceleration(m_clumpMagnitude, m_airResistance, dt, first, last, lifeRate,
                                                      particles);
}

void ovParticleEmitterBehaviour_SmokeyExplosionArm::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                         const mlVector3D& launchVelocity, spTexture* texture)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // 200 a second over the 0.5 s of m_duration makes about 100 puffs, the number Request asks
    // for.
    SetSmokeyStem(stem, 200.0f, 1.0f, 0.15f, 0.05f, 0.125f, texture);
    m_velocityFactor = 0.0f;
    m_positionJitter = 0.05f;
    m_velocityJitter = 0.4f;
    m_airResistance = 0.05f;
    m_clumpMagnitude = 1.5f;
    m_elapsed = 0.0f;
    m_damping = 0.1f;
    m_duration = 0.5f;
    m_body.Initialise();
    m_body.SetPosition(position);
    // The launch goes in as a force integrated over 1.0 instead of a step, so it acts as one
    // impulse and is not scaled down by the step time.
    m_body.ApplyForce(launchVelocity);
    m_body.Integrate(1.0f);
}
