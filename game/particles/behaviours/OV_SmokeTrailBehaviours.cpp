/*
 * Drives smoke and plasma trails that follow a moving object. Most of them start from the generic
 * trail's Begin and Release, then override the stem's settings and add random jitter to each new
 * particle. The damaged weapon smoke instead calls the base emitter's versions, sets the trail's
 * position tracking itself and varies its speed and lift with two slow waves advanced in Update.
 * In each Begin the parent's call comes first, so that the values set afterwards stand.
 */
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

// The angle step a wave has before its first Begin.
constexpr float c_smokeIdleStep = 0.0628f;

} // namespace

ovParticleEmitterBehaviour_DamagedWeaponSmoke::ovParticleEmitterBehaviour_DamagedWeaponSmoke()
    : m_texture(ovEffectTexture("smoothsmoke"))
{
    // Stand-by steps only; Begin replaces both waves whole.
    m_speedPulse.m_step = c_smokeIdleStep;
    m_liftPulse.m_step = c_smokeIdleStep;
}

void ovParticleEmitterBehaviour_DamagedWeaponSmoke::Update()
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
    // The waves move once an update, not once a release, so particles leaving in the same step
    // share one speed factor.
    m_speedPulse.Advance();
    m_liftPulse.Advance();
}

void ovParticleEmitterBehaviour_DamagedWeaponSmoke::Release(ParticleBase& particle,
                                                            const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const mlVector3D jitter = ovBehaviourDrawCube(1.0f);
    // Runs from 0.8 to 1.2, and is 1 when the wave is 0. It scales only the velocity the base
    // gave; jitter and drift are added afterwards and do not pulse.
    const float speed = 0.8f + 0.4f * 0.5f * (1.0f + m_speedPulse());
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * speed + jitter + m_drift);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.05f));
}

void ovParticleEmitterBehaviour_DamagedWeaponSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                         ParticleBase* particles)
{
    // The lift swings between 7 and 10, with 8.5 at the middle of the wave. It is worked out once
    // per call, so old and new smoke in the range get the same upper figure.
    const mlVector3D lift(0.0f, 0.0f, 7.0f + 3.0f * 0.5f * (1.0f + m_liftPulse()));
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(lift, 0.08f, dt, first, last, lifeRate,
                                                                       particles);
}

void ovParticleEmitterBehaviour_DamagedWeaponSmoke::Begin(ovParticleEmitterStem& stem,
                                                          const mlVector3D& position,
                                                          const mlVector3D& direction)
{
    // This skips the generic trail's Begin, which is why the tracking fields are filled in by hand
    // below.
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(2.0f);
    stem.SetRadius(0.15f);
    stem.SetRadiusDelta(0.5f);
    stem.SetReleaseRate(150.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.6f, 0.6f, 0.6f, 0.4f));
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    // The minus sign turns the share around: smoke is given a tenth of the object's velocity,
    // backwards.
    m_velocityFactor = -0.1f;
    stem.SetPosition(position);
    // The trail starts still at the position: a reused smoke or stem would otherwise trail from where
    // its previous use ended.
    stem.SetReleaseVelocity(mlVector3DZero);
    // Equal positions make the first step's movement zero, and taking the current time stops the
    // gap since an earlier use from counting as travel time.
    m_objectPosition = position;
    m_previousPosition = position;
    m_lastMoveTime = m_time;
    const float rate = ovSimulationStepsPerSecond();
    // The wave takes its period in updates, so multiplying by the step rate fixes it in seconds:
    // at 60 steps a second, 90 and 105 updates. The unequal periods of 1.5 and 1.75 s line up
    // again only after 10.5 s, so the smoke does not visibly repeat.
    m_speedPulse = utCosWave(1.5f * rate, 0.0f);
    m_liftPulse = utCosWave(1.75f * rate, 0.0f);
    // Release adds this to each particle, so a unit direction gives a steady push of 2 a second
    // away from the weapon.
    m_drift = direction * 2.0f;
}

// PlasmaTrail

ovParticleEmitterBehaviour_PlasmaTrail::ovParticleEmitterBehaviour_PlasmaTrail()
    : m_texture(ovEffectTexture("StarOnCloud"))
{
}

void ovParticleEmitterBehaviour_PlasmaTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                     int index)
{
    // The trail's Release runs first because the jitter is added to the velocity it leaves; the
    // other order could lose the jitter.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(1.0f));
}

void ovParticleEmitterBehaviour_PlasmaTrail::Tick(float dt, int first, int last, float lifeRate,
                                                  ParticleBase* particles)
{
    // Nothing here accelerates the particles, so the random speed from Release just fades.
    ovParticleTickFunction_AirResistance(0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_PlasmaTrail::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetReleaseRate(20.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.5f);
    // Over the 1 s life the radius grows from 0.5 to 2.1, so puffs only 20 a second apart can
    // still overlap into a trail.
    stem.SetRadiusDelta(1.6f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.2f, 0.2f, 1.0f, 0.2f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.SetTexture(m_texture);
    // No share of the object's velocity is passed on, leaving the cloud behind where it was
    // released.
    m_velocityFactor = 0.0f;
}

// SuperCannonEjectionTrail

ovParticleEmitterBehaviour_SuperCannonEjectionTrail::ovParticleEmitterBehaviour_SuperCannonEjectionTrail()
    : m_texture(ovEffectTexture("plasmaring"))
{
}

void ovParticleEmitterBehaviour_SuperCannonEjectionTrail::Release(ParticleBase& particle,
                                                                  const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // Both jitters are small and are added to what the trail's Release produced, so the particles
    // stay close to the path.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(0.2f));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.1f));
}

void ovParticleEmitterBehaviour_SuperCannonEjectionTrail::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetReleaseRate(100.0f);
    stem.SetParticleLife(0.5f);
    stem.SetRadius(0.15f);
    // Shrinks slightly, from 0.15 to 0.125 over the 0.5 s life.
    stem.SetRadiusDelta(-0.05f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.4f, 0.4f, 1.0f, 0.2f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.SetTexture(m_texture);
    m_velocityFactor = 0.07f;
}

// ZivuvodTrail2

void ovParticleEmitterBehaviour_ZivuvodTrail2::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                       int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(0.05f));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.025f));
    // Grey runs from 0.5 to 0.7 of full, or 127 to 178 after truncation. One draw serves all three
    // channels, since separate draws would tint the smoke.
    const auto grey = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (0.5f + 0.2f * ovBehaviourDraw())));
    // Packed as alpha, red, green, blue with alpha fixed at 127; a draw of 0 gives 0x7F7F7F7F. It
    // is written after the trail's Release so that it is the value that stays.
    particle.m_user = 127u << 24 | grey << 16 | grey << 8 | grey;
}

void ovParticleEmitterBehaviour_ZivuvodTrail2::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    ovParticleTickFunction_ClumpingRandomAcceleration(2.0f, 0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZivuvodTrail2::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                     spTexture* texture)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    stem.SetReleaseRate(66.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.125f);
    stem.SetRadiusDelta(0.2f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetColor(spColor(0.6f, 0.6f, 0.6f, 0.7f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    // The caller chooses the texture, which goes straight to the stem and is not kept here, so
    // every Begin has to supply it.
    stem.SetTexture(texture);
    // Set last, after the trail's Begin: a quarter of the object's velocity carries over to the
    // streaks.
    m_velocityFactor = 0.25f;
}
