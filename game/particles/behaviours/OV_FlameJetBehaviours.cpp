/*
 * Drives three fires: two strung between a pair of points passed in by reference, and one standing
 * patch. Begin configures the stem and resets the clock, Update changes the stem or stops its
 * release as time passes, and Release adjusts a particle after the base class's own release. The
 * strung fires read their end points at each release, so new flames follow moving points. The
 * patch also keeps a sideways acceleration that Update picks and Tick applies.
 */
#include "game/particles/behaviours/OV_FlameJetBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/OV_TyreFireColours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_flareTime = 0.23333333f;

} // namespace

// FlameJetHuggerOld

ovParticleEmitterBehaviour_FlameJetHuggerOld::ovParticleEmitterBehaviour_FlameJetHuggerOld()
    : m_texture(ovEffectTexture("blastedfireparticle"))
{
}

void ovParticleEmitterBehaviour_FlameJetHuggerOld::Begin(ovParticleEmitterStem& stem, const ovFireWire::Particle& a,
                                                         const ovFireWire::Particle& b, float intensity, float scale,
                                                         float periodFactor)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // The address is kept, not a copy: both points must stay alive and in place for as long as
    // particles are released.
    m_pointA = &a;
    m_pointB = &b;
    m_intensity = intensity;
    m_scale = scale;
    m_time = 0.0f;
    const float n = ovSimulationStepsPerSecond();
    // A period factor of 0 or less has no finite step: the wave stays still.
    if (periodFactor > 0.0f)
    {
        // One turn lasts 1.5 to 1.75 seconds for intensities 0 to 1, times the period factor: at
        // 60 steps per second, intensity 1 and factor 1 it is 105 steps.
        m_wave.m_step = c_mlTwoPi / (n * periodFactor * (1.5f + 0.25f * intensity));
        const float x = -1.5f * n * intensity;
        m_wave.m_phase = x - m_wave.m_step * std::floor(x / m_wave.m_step);
    }
    else
    {
        m_wave.m_step = 0.0f;
        m_wave.m_phase = 0.0f;
    }
    stem.SetReleaseRate(60.0f);
    stem.SetParticleLife(0.8f);
    // Kept in a member because the flare multiplies this base; scaling the stem's current radius
    // would compound from step to step.
    m_baseRadius = scale * (1.0f + 2.5f * intensity);
    stem.SetRadius(m_baseRadius);
    stem.SetRadiusDelta(scale);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.7f));
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FlameJetHugger);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
}

void ovParticleEmitterBehaviour_FlameJetHuggerOld::Update()
{
    m_wave.Advance();
    m_time += ovGame::GetStepTime();
    // Halfway through the flare k is 0.5, giving 1.1 times the base radius and an alpha of 0.75.
    // Past c_flareTime nothing is written, so the stem keeps the values of the last flare step,
    // close to the base radius and to 0.5.
    if (m_time < c_flareTime)
    {
        const float k = 1.0f - m_time / c_flareTime;
        m_stem->SetRadius(m_baseRadius * (1.0f + 0.2f * k));
        m_stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f + 0.5f * k));
    }
}

void ovParticleEmitterBehaviour_FlameJetHuggerOld::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float t = ovBehaviourDraw();
    if (m_pointA == nullptr || m_pointB == nullptr)
        return;
    const ovFireWire::Particle& a = *m_pointA;
    const ovFireWire::Particle& b = *m_pointB;
    particle.m_position = mlVector3DPacked(a.m_position + (b.m_position - a.m_position) * t);
    const float w = m_wave();
    // The pulse gives 4.5 to 9 times the release velocity. The wire's own velocity is blended with
    // the same t as the position, so a particle moves with the spot it starts from. The scale
    // below multiplies the whole sum, wire motion included.
    mlVector3D velocity = mlVector3D(particle.m_velocity) * (4.5f + 4.5f * (1.0f + w) * 0.5f) + a.m_drift * 3.0f +
                          (a.m_velocity + (b.m_velocity - a.m_velocity) * t) * 0.5f;
    const float kz = -(3.0f + 4.5f * m_intensity) * ovBehaviourDraw();
    const float ky = 2.0f - 4.0f * ovBehaviourDraw();
    const float kx = 2.0f - 4.0f * ovBehaviourDraw();
    velocity = (velocity + mlVector3D(kx, ky, kz)) * m_scale;
    particle.m_velocity = mlVector3DPacked(velocity);
}

void ovParticleEmitterBehaviour_FlameJetHuggerOld::PreRender()
{
    const spColor& c = m_stem->GetColor();
    const uint32_t red = static_cast<uint32_t>(static_cast<int32_t>(255.0f * c.r)) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(static_cast<int32_t>(255.0f * c.g)) & 0xFFu;
    // Packs red into bits 16 to 23 and green into bits 8 to 15, leaving blue and alpha zero; white
    // gives 0xFFFF00. The variable is global, so the last writer wins, and it is set here before
    // the base class's PreRender runs.
    ovFlameJetHuggerStaticColor = green * 256u + red * 65536u;
    ovParticleEmitterBehaviour::PreRender();
}

// FlameJetBoost

ovParticleEmitterBehaviour_FlameJetBoost::ovParticleEmitterBehaviour_FlameJetBoost()
    : m_texture(ovEffectTexture("smallglow"))
{
}

void ovParticleEmitterBehaviour_FlameJetBoost::Begin(ovParticleEmitterStem& stem,
                                                     const ovFlameBreathProjectile::Particle& a,
                                                     const ovFlameBreathProjectile::Particle& b, float intensity,
                                                     float scale)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_pointA = &a;
    m_pointB = &b;
    m_intensity = intensity;
    m_scale = scale;
    m_time = 0.0f;
    // At 200 a second, the 0.1 s before Update stops the release yields about 20 particles, the
    // number this behaviour requests.
    stem.SetReleaseRate(200.0f);
    stem.SetParticleLife(0.17f);
    stem.SetRadius(4.5f * scale);
    stem.SetRadiusDelta(-scale);
    stem.SetColor(spColor(1.0f, 0.5f, 0.2f, 0.1f * (0.2f + 0.8f * intensity)));
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetDisabled(false);
}

void ovParticleEmitterBehaviour_FlameJetBoost::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > 0.1f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_FlameJetBoost::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float t = ovBehaviourDraw();
    if (m_pointA != nullptr && m_pointB != nullptr)
        particle.m_position =
            mlVector3DPacked(m_pointA->m_position + (m_pointB->m_position - m_pointA->m_position) * t);
}

// FlamePuff

ovParticleEmitterBehaviour_FlamePuff::ovParticleEmitterBehaviour_FlamePuff()
    : m_texture(ovEffectTexture("blastedfireparticle"))
{
}

void ovParticleEmitterBehaviour_FlamePuff::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                 float duration)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // Update rewrites the rate, radius, radius delta and blend at every step, so these values hold
    // until the first Update and a lasting change belongs there.
    stem.SetReleaseRate(40.0f);
    stem.SetRadius(0.1f);
    stem.SetRadiusDelta(0.4f);
    stem.SetRadiusDelta(0.7f);
    m_launch = mlVector3D(0.0f, 0.0f, 1.0f);
    stem.SetReleaseVelocity(m_launch);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 0.4f, 1.0f));
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_TyreFire);
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_Default);
    stem.SetPosition(position);
    stem.SetDisabled(false);
    const float n = ovSimulationStepsPerSecond();
    m_wave1 = utCosWave(5.0f * n, 0.0f);
    m_wave2 = utCosWave(n, 0.0f);
    m_nextGust = 1.0f;
    m_time = 0.0f;
    m_acceleration = mlVector3D(0.0f, 0.0f, 0.0f);
    m_duration = duration;
}

void ovParticleEmitterBehaviour_FlamePuff::Update()
{
    m_time += ovGame::GetStepTime();
    m_stem->SetReleaseRate(20.0f);
    m_stem->SetRadius(0.1f);
    m_stem->SetRadiusDelta(0.6f);
    m_stem->SetParticleLife(0.5f + 0.5f * (1.0f + m_wave1()) * 0.5f);
    m_wave1.Advance();
    m_wave2.Advance();
    m_stem->SetPixelBlend(10);
    if (m_time > m_nextGust)
    {
        const float x = -1.0f + 2.0f * ovBehaviourDraw();
        const float y = -1.0f + 2.0f * ovBehaviourDraw();
        m_acceleration = mlVector3D(x, y, 0.0f);
        // The gust replaces the last one and acts until the next. A gust at 1.02 s with a draw of
        // 0.5 puts the next at 3.02 s; the first second has none.
        m_nextGust = m_time + 1.0f + 2.0f * ovBehaviourDraw();
    }
    if (m_time > m_duration)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_FlamePuff::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.15f));
    const mlVector3D k = ovBehaviourDrawCube(0.2f);
    // The wave scales the velocity by 0.6 to 2; the random kick is added afterwards, so its size
    // does not pulse.
    particle.m_velocity =
        mlVector3DPacked(mlVector3D(particle.m_velocity) * (0.6f + 1.4f * (1.0f + m_wave2()) * 0.5f) + k);
}

void ovParticleEmitterBehaviour_FlamePuff::Tick(float dt, int first, int last, float lifeRate,
                                                ParticleBase* particles)
{
    // One acceleration serves the whole range, so a new gust also bends the flight of particles
    // released before it.
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}
