/*
 * Scatters and moves the particles of two kinds of spark and of a drifting smoulder. All three let
 * the base Release start the particle and then alter its velocity, and their Updates hand the stem
 * and m_framesLeft to one shared countdown. The sparks share a falling tick function, while the
 * smoulder adds a drift and leaves the rest to the base Tick.
 */
#include "game/particles/behaviours/OV_LaserImpactBehaviours.h"

#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

constexpr float c_gravity = -9.8f;

} // namespace

void ovParticleTickFunction_FallingSparks(float dt, int first, int last, float lifeRate,
                                          spxParticleEmitterBase::ParticleBase* particles)
{
    const float k = lifeRate * dt;
    const float drop = 0.5f * c_gravity * k * k;
    for (int i = first; i <= last; ++i)
    {
        spxParticleEmitterBase::ParticleBase& particle = particles[i];
        particle.m_age += k;
        particle.m_position.x += particle.m_velocity.x * dt;
        particle.m_position.y += particle.m_velocity.y * dt;
        particle.m_position.z += particle.m_velocity.z * dt + drop;
        // Changed after the position, so a step moves with the velocity it began with.
        particle.m_velocity.z += c_gravity * dt;
    }
}

// LaserImpact

void ovParticleEmitterBehaviour_LaserImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_LaserImpact::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The draws go to z, y and x in that order. x and y gain -3 to 3 and z gains 0 to 10, so the
    // spray leans upwards: three draws of 0.5 add (0, 0, 5).
    const float a = 10.0f * ovBehaviourDraw();
    const float b = 6.0f * ovBehaviourDraw();
    const float c = 6.0f * ovBehaviourDraw();
    particle.m_velocity.x += -3.0f + c;
    particle.m_velocity.y += -3.0f + b;
    particle.m_velocity.z += a;
}

void ovParticleEmitterBehaviour_LaserImpact::Tick(float dt, int first, int last, float lifeRate,
                                                  ParticleBase* particles)
{
    ovParticleTickFunction_FallingSparks(dt, first, last, lifeRate, particles);
}

// CreatureLaserImpact

void ovParticleEmitterBehaviour_CreatureLaserImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_CreatureLaserImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                             int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Read before the velocity is replaced, as only its length is used. A spark drawn at a corner
    // of the cube flies at up to 1.73 times this speed, one near the middle hardly moves, and a
    // release speed of zero leaves it still.
    const float speed = mlVector3D(particle.m_velocity).Magnitude();
    particle.m_velocity = mlVector3DPacked(ovBehaviourDrawCube(1.0f) * speed);
}

void ovParticleEmitterBehaviour_CreatureLaserImpact::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    ovParticleTickFunction_FallingSparks(dt, first, last, lifeRate, particles);
}

// LaserSmolder

ovParticleEmitterBehaviour_LaserSmolder::ovParticleEmitterBehaviour_LaserSmolder()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_LaserSmolder::Update()
{
    // Transformed once an update, not by elapsed time, so particles released after successive
    // updates get a push changed by one more step of m_spin.
    m_spinOffset = m_spin.TransformVector(m_spinOffset);
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_LaserSmolder::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                      int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const mlVector3D jitter = ovBehaviourDrawCube(m_jitter);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + m_spinOffset + jitter);
}

void ovParticleEmitterBehaviour_LaserSmolder::Tick(float dt, int first, int last, float lifeRate,
                                                   ParticleBase* particles)
{
    // Added per tick with no dt: 60 ticks add 60 times m_drift whatever their length. It comes
    // before the base Tick so that the base works with the new velocity.
    for (int i = first; i <= last; ++i)
        particles[i].m_velocity = mlVector3DPacked(mlVector3D(particles[i].m_velocity) + m_drift);
    ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
}
