/*
 * Drives the two effects at the point a beam strikes: pulsing sparks and drifting rings. Both
 * start through the smoke trail's Begin and then overwrite its stem settings with their own, but
 * their Release calls the plain emitter's version, bypassing the trail's. The sparks' speed
 * follows two cosine waves that advance per particle released, not per unit of time. Both fade
 * towards a colour held in a global, so each sets it again before rendering.
 */
#include "game/particles/behaviours/OV_EyeBeamImpactBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

// Sparks and rings fade to transparent red.
const spColor c_fadeTo(1.0f, 0.25f, 0.25f, 0.0f);

// Half to the whole of the speed: 0.5 + 0.5 (0.5 (1 + cos)).
float SparkPulse(float cosine)
{
    // A cosine of 1 gives 1, 0 gives 0.75 and -1 gives 0.5, so the product of two pulses stays
    // between 0.25 and 1.
    return 0.5f + 0.5f * 0.5f * (1.0f + cosine);
}

// What both Begins set after the trail's: the emitter's life, size, rate, colour and texture.
void BeginEyeBeamImpact(ovParticleEmitterStem& stem, float life, float radius, float radiusDelta, float rate,
                        float alpha, spTexture* texture)
{
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetReleaseRate(rate);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, alpha));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeToColor);
    stem.SetTexture(texture);
}

} // namespace

// MutantEyeBeamImpactSparks

ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks::ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks()
    : m_texture(ovEffectTexture("atom")), m_streakTexture(ovEffectTexture("mutanteyeraystreak")),
      m_speedWaveA(100.0f, 0.0f), m_speedWaveB(100.0f, 0.0f)
{
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks::Release(ParticleBase& particle,
                                                                   const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Both waves are read before they advance, so the first spark after Begin uses phase 0 and
    // flies at full speed. After 500 sparks wave A is at its trough (0.5) and wave B gives about
    // 0.83, leaving about 0.41 of the speed.
    const float a = m_speedWaveB();
    const float b = m_speedWaveA();
    const mlVector3D v = (m_sparkVelocity + ovBehaviourDrawCube(4.0f) + mlVector3D(particle.m_velocity)) *
                         SparkPulse(b) * SparkPulse(a);
    particle.m_velocity = mlVector3DPacked(v);
    m_speedWaveA.Advance();
    m_speedWaveB.Advance();
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks::Tick(float dt, int first, int last, float lifeRate,
                                                                ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -9.8f), 0.05f, dt,
                                                                first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks::PreRender()
{
    // The colour function takes its end colour from this one global, which other emitters can
    // change too, so setting it once in Begin would not be enough.
    g_ovParticleColorFunction_FadeToColor_FinalColor = c_fadeTo;
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position,
                                                                 const mlVector3D& direction)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    // 250 a second living 2 s makes 500 sparks alive, the whole of Request's pool; raising rate or
    // life calls for a larger request. It comes after the trail's Begin so that these values
    // stand.
    BeginEyeBeamImpact(stem, 2.0f, 0.015f, -0.01f, 250.0f, 0.5f, m_texture);
    stem.Backdate(0.0f);
    m_velocityFactor = 0.1f;
    // A direction of (1, 0, 0) gives (5, 0, 5). One pointing straight down cancels the upward
    // part, leaving only the random cube and the release velocity.
    m_sparkVelocity = mlVector3D(0.0f, 0.0f, 1.0f) * 5.0f + direction * 5.0f;
    // The streaks: twice the particle's width, blend 10, white at a quarter, the streak texture.
    stem.SetParameter(0, mlVector4D(2.0f, 0.0f, 0.0f, 0.0f));
    // The blend mode is an integer, carried as bits in a float slot.
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 1.0f, 1.0f, 1.0f));
    stem.SetParameter(2, mlVector4D(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetParameter(3, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(4, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    // The zeros and the pointer go to the same slot, so the pointer is set last.
    stem.SetParameter(5, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameterPointer(5, m_streakTexture);
    // 2 pi / 1000 and 2 pi / 2500. At 250 sparks a second the waves take 4 s and 10 s, and the
    // combined pattern repeats every 5000 sparks, or 20 s.
    m_speedWaveA.m_step = 0.0062831854f;
    m_speedWaveA.m_phase = 0.0f;
    m_speedWaveB.m_step = 0.0025132741f;
    m_speedWaveB.m_phase = 0.0f;
}

// MutantEyeBeamImpactRings

ovParticleEmitterBehaviour_MutantEyeBeamImpactRings::ovParticleEmitterBehaviour_MutantEyeBeamImpactRings()
    : m_texture(ovEffectTexture("mutanteyerayring"))
{
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactRings::Release(ParticleBase& particle,
                                                                  const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Replaces the base's velocity outright, so the rings leave one after another on the same
    // course without scatter.
    particle.m_velocity = mlVector3DPacked(m_ringVelocity);
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactRings::PreRender()
{
    g_ovParticleColorFunction_FadeToColor_FinalColor = c_fadeTo;
}

void ovParticleEmitterBehaviour_MutantEyeBeamImpactRings::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position,
                                                                const mlVector3D& ringVelocity)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    // 30 rings a second living 1 s fill the 30 that Request asks for.
    BeginEyeBeamImpact(stem, 1.0f, 0.1f, 1.0f, 30.0f, 0.1f, m_texture);
    m_velocityFactor = 0.0f;
    m_ringVelocity = ringVelocity;
}
