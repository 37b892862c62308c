/*
 * A short jet of streaks whose opacity and duration both follow m_elapsed. Begin resets that clock
 * and Update advances it, raising the alpha until release stops. PreRender and PostRender work as
 * a pair around the drawing, because the time step they change is static and shared with other
 * emitters.
 */
#include "game/particles/behaviours/OV_SuperCannonFlareBehaviour.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare()
    : m_texture(ovEffectTexture("tongue"))
{
}

void ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The alpha climbs in a straight line, so 0.1 s gives 0.125. After 0.2 s the colour is left at
    // its last value.
    if (m_elapsed <= 0.2f)
        m_stem->SetColor(spColor(0.2f, 0.2f, 1.0f, 0.25f * (m_elapsed / 0.2f)));
    else
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::Release(ParticleBase& particle,
                                                                    const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // One draw sets both speed and spread, which ties them together. At 0 the particle keeps its
    // full velocity with no spread; at 0.5 it keeps 0.625 of it, with up to 2.5 of spread on each
    // axis; at 1 it keeps a quarter, with up to 5.
    const float slowness = ovBehaviourDraw();
    const mlVector3D spread = ovBehaviourDrawCube(5.0f * slowness);
    particle.m_velocity =
        mlVector3DPacked(mlVector3D(particle.m_velocity) * (0.25f + 0.75f * (1.0f - slowness)) + spread);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.25f));
}

void ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::Tick(float dt, int first, int last,
                                                                 float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(
        mlVector3D(0.0f, 0.0f, 16.0f), m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::PreRender()
{
    spxParticleEmitterBase::SetTimeStep(4.0f * ovGame::GetStepTime());
}

void ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::PostRender()
{
    // Without this, whatever is drawn next would have its streaks stretched too. It sets the
    // game's step and does not restore an earlier value.
    spxParticleEmitterBase::SetTimeStep(ovGame::GetStepTime());
}

void ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare::Begin(ovParticleEmitterStem& stem,
                                                                  const mlVector3D& position,
                                                                  const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(0.75f);
    stem.SetReleaseVelocity(direction * 15.0f);
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(-0.1f);
    stem.SetReleaseRate(1000.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetPosition(position);
    stem.SetColor(spColor(0.2f, 0.2f, 1.0f, 0.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
    // A value above 0.2 left from an earlier use would end release at the first update.
    m_elapsed = 0.0f;
    m_airResistance = 0.25f;
}
