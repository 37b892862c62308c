/*
 * Fires a very short burst of streaks: Begin configures the stem and sets a count of two updates,
 * Release throws the particles out across one plane, and Update ends the release when the count
 * runs out.
 */
#include "game/particles/behaviours/OV_RiduriFireBehaviour.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

ovParticleEmitterBehaviour_RiduriFire::ovParticleEmitterBehaviour_RiduriFire()
    : m_texture(ovArchiveTexture("weapons/GenericGFX/RiduriFlareEvent"))
{
}

void ovParticleEmitterBehaviour_RiduriFire::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_RiduriFire::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    // Must come before the velocity is written, since the base release sets one of its own.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // With x held at 0 the streaks stay in a flat sheet. The two draws fill a square, so the speed
    // runs from 0 to about 4.2 in the corners.
    const float z = -3.0f + 6.0f * ovBehaviourDraw();
    const float y = -3.0f + 6.0f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(0.0f, y, z));
}

void ovParticleEmitterBehaviour_RiduriFire::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                  const mlVector3D& velocity, const spColor& colour)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(600.0f);
    stem.SetParticleLife(0.28f);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(-0.05f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetPosition(position);
    stem.SetColor(colour);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeToBlackUpsideDownParabola);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    // The first update leaves 1 and lets the fire release; the second reaches 0 and stops it. A
    // count of 1 would stop it in the first update.
    m_framesLeft = 2;
}
