/*
 * Lays still, slightly scattered puffs along a moving object's path. The inherited trail code does
 * the placing, while Release removes the motion and Begin sets the look and rate.
 */
#include "game/particles/behaviours/OV_AutoBlasterSmokeTrail.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

ovParticleEmitterBehaviour_AutoBlasterSmokeTrail::ovParticleEmitterBehaviour_AutoBlasterSmokeTrail()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_AutoBlasterSmokeTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                              int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Interpolate places the puff along the step, so the jitter is added afterwards, to the placed
    // position. The velocity is cleared after it too, so no earlier value survives.
    Interpolate(particle);
    particle.m_velocity = mlVector3DPacked(mlVector3D(0.0f, 0.0f, 0.0f));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.1f));
}

void ovParticleEmitterBehaviour_AutoBlasterSmokeTrail::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // Restarts the release counters, so a reused behaviour does not carry on the previous trail's
    // count.
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    // The release velocity follows 7% of the shell's, though every puff is laid still.
    m_velocityFactor = 0.07f;
    stem.SetReleaseRate(40.0f);
    stem.SetParticleLife(0.7f);
    stem.SetRadius(0.05f);
    stem.SetRadiusDelta(0.1f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
}
