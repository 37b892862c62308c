/*
 * Shapes the particles inside two procedural textures by adjusting what the Simple emitter
 * behaviour does. Each Release here lets the base fill in the particle first, then edits its
 * velocity or position. The swirling cloud also keeps two pulse counters that advance once per
 * released particle, while its Tick places the vortices afresh from the elapsed time.
 */
#include "game/materials/OV_ProceduralTextureBehaviours.h"

#include "game/particles/OV_ParticleTickFunctions.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

// 0.5 + 0.5 × (1 + cos(counter × step)) / 2: between 0.5 and 1.
float PulseFactor(float counter, float step)
{
    // With a step of 2π / 30, counter 0 gives 1 and counter 15 gives 0.5, where the cosine is -1.
    return 0.5f + 0.5f * (0.5f * (1.0f + mlCosFast(mlAngleNormalise(counter * step))));
}

// One more particle through the pulse's cycle of 2π / step particles.
void AdvancePulse(float& counter, float step)
{
    counter += 1.0f;
    // Taking off a whole period leaves the phase unchanged and keeps the counter small enough for
    // a float to count by one.
    const float period = c_mlTwoPi / step;
    if (counter > period)
        counter -= period;
}

} // namespace

void ovParticleEmitterBehaviour_SwirlingCloud::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_Simple::Release(particle, toWorld, index);
    mlVector3D velocity(particle.m_velocity);
    velocity.z = 0.0f;
    // The product lies between 0.25 and 1. It uses the counters before they advance, so the first
    // particle sees their starting values.
    velocity *= PulseFactor(m_pulseCounter[0], m_pulseStep[0]) * PulseFactor(m_pulseCounter[1], m_pulseStep[1]);
    particle.m_velocity = mlVector3DPacked(velocity);
    AdvancePulse(m_pulseCounter[0], m_pulseStep[0]);
    AdvancePulse(m_pulseCounter[1], m_pulseStep[1]);
}

void ovParticleEmitterBehaviour_SwirlingCloud::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    ovParticleVortex vortices[c_vortexCount];
    for (int k = 0; k < c_vortexCount; ++k)
    {
        // The phase comes from the start angle and the total time, so the vortices need no state
        // between ticks.
        const float phase = mlAngleNormalise(utLargeAngleNormalise(m_vortexAngle[k] + m_elapsed * m_vortexSpeed[k]));
        float sine = 0.0f;
        float cosine = 0.0f;
        mlSinCosFast(phase, sine, cosine);
        vortices[k].centre = mlVector3D(cosine, sine, m_vortexCentre.z);
        vortices[k].strength = 8.0f;
        vortices[k].radius = 1.1f;
    }
    ovParticleTickFunction_Vortices(vortices, c_vortexCount, m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_SwirlingCloud::PreRender()
{
    ovParticleEmitterBehaviour_Simple::PreRender();
    // Set after the base, so that the base's own states cannot replace it.
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_DitherMatrixType, 2);
}

void ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles::Release(ParticleBase& particle,
                                                                           const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_Simple::Release(particle, toWorld, index);
    const mlVector3D velocity(particle.m_velocity);
    // A velocity of (2, 0, 0) moves the start by (1, 0, 0); the velocity itself stays.
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + 0.5f * velocity);
}
