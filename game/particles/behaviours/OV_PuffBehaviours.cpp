/*
 * Runs four short smoke effects, which share one pattern: a start configures a stem, Update shapes
 * and finally stops the release, and Release alters the velocity the base has just given a
 * particle. The three puffs go through BeginPuff for their stem settings and through PuffRelease
 * for a fixed speed in a scattered direction. Two puffs and the pyramid smoke end by an update
 * count set at the start, while the steam jet ends by a clock that Tick runs down and Update
 * reads. The pyramid smoke sets up its own stem and also bends its particles in flight, with a
 * drift that Update builds up and Tick applies.
 */
#include "game/particles/behaviours/OV_PuffBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// What every puff sets after the base Begin.
void BeginPuff(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem, const mlVector3D& position,
               spTexture* texture, float rate, float life, const mlVector3D& velocity, float radius,
               float radiusDelta, spxParticleEmitterBase::RenderStyle style, const spColor& colour)
{
    // The qualified name calls the base start directly, so this cannot be dispatched to a derived
    // class.
    behaviour.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.EnableRelease(true);
    stem.SetRenderStyle(style);
    stem.SetPosition(position);
    stem.SetColor(colour);
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeParabola);
    stem.SetTexture(texture);
    stem.SetDisabled(false);
}

// The release velocity tilted by a random point of the cube, at exactly the speed.
void PuffRelease(Particle& particle, float half, float speed)
{
    // Call this after the base Release, because it reads the velocity found there. For example (0,
    // 0, 3.6) plus a draw of (1, 0, 0) has length 3.74, and at speed 3 it becomes about (0.80, 0,
    // 2.89). The length of the release velocity therefore does not set the speed, but how strongly
    // it outweighs the cube: the longer it is, the narrower the spray.
    mlVector3D velocity = mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(half);
    velocity.Normalise();
    particle.m_velocity = mlVector3DPacked(velocity * speed);
}

const spColor c_white(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

// SmokePuff

ovParticleEmitterBehaviour_SmokePuff::ovParticleEmitterBehaviour_SmokePuff() : m_texture(ovCommonTexture(0)) {}

void ovParticleEmitterBehaviour_SmokePuff::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_SmokePuff::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    PuffRelease(particle, 1.0f, 3.0f);
}

void ovParticleEmitterBehaviour_SmokePuff::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    m_framesLeft = 0;
    m_releaseRate = 20.0f;
    // At 20 a second and 0.35 s of life about 7 balls are alive at once, which fits the 10
    // particles requested.
    BeginPuff(*this, stem, position, m_texture, m_releaseRate, 0.35f, mlVector3D(0.0f, 0.0f, 3.6f), 0.2f, 0.2f,
              spxParticleEmitterBase::RenderStyle_Balls, c_white);
    // The eighth update brings the count to 0 and ends the release, which leaves seven that
    // release.
    m_framesLeft = 8;
}

void ovParticleEmitterBehaviour_SmokePuff::Occur(const mlVector3D& position)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* puff = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_SmokePuff>(
        ovGraphicsEventsManager::EventType_SmokePuff, stem);
    // Only the behaviour is tested, so this relies on a stem coming with every behaviour handed
    // out.
    if (puff != nullptr)
        puff->Begin(*stem, position);
}

// MediumSmokePuff

ovParticleEmitterBehaviour_MediumSmokePuff::ovParticleEmitterBehaviour_MediumSmokePuff()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_MediumSmokePuff::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_MediumSmokePuff::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // With a release velocity of 1.6 upwards and a half-width of 2.5, the z before scaling lies
    // between -0.9 and 4.1, so some balls head downwards.
    PuffRelease(particle, 2.5f, 5.0f);
}

void ovParticleEmitterBehaviour_MediumSmokePuff::Occur(const mlVector3D& position)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* puff = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_MediumSmokePuff>(
        ovGraphicsEventsManager::EventType_MediumSmokePuff, stem);
    if (puff == nullptr)
        return;
    // Set before BeginPuff and Backdate, which both read it; the field starts at 0, and the
    // division below needs the real rate.
    puff->m_releaseRate = 20.0f;
    BeginPuff(*puff, *stem, position, puff->m_texture, puff->m_releaseRate, 0.35f, mlVector3D(0.0f, 0.0f, 1.6f),
              2.0f, 0.7f, spxParticleEmitterBase::RenderStyle_Balls, spColor(1.0f, 1.0f, 1.0f, 0.7f));
    // One release interval, here 1 / 20 = 0.05 s.
    stem->Backdate(1.0f / puff->m_releaseRate);
    puff->m_framesLeft = 12;
}

// SteamPuff

ovParticleEmitterBehaviour_SteamPuff::ovParticleEmitterBehaviour_SteamPuff() : m_texture(ovEffectTexture("smallglow"))
{
}

void ovParticleEmitterBehaviour_SteamPuff::Update()
{
    // Keeps a duration of 0 out of the division below; written as a negation, the test also
    // catches a NaN.
    if (!(m_duration > 0.0f))
    {
        m_stem->SetRadiusDelta(1.0f);
        m_stem->EnableRelease(false);
        return;
    }
    // With a duration of 2 s and 1.5 s left this gives 1 - 0.75 = 0.25.
    m_stem->SetRadiusDelta(1.0f - m_timeLeft / m_duration);
    if (m_timeLeft < 0.0f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_SteamPuff::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Against 32 upwards, a cube of half-width 1 tilts the direction by less than 3 degrees.
    PuffRelease(particle, 1.0f, 3.0f);
}

void ovParticleEmitterBehaviour_SteamPuff::Tick(float dt, int first, int last, float lifeRate,
                                                ParticleBase* particles)
{
    ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
    // The clock moves here and not in Update, so the length of the jet is measured in the dt of
    // the ticks.
    m_timeLeft -= dt;
}

void ovParticleEmitterBehaviour_SteamPuff::Occur(const mlVector3D& position, float duration)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* puff = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_SteamPuff>(
        ovGraphicsEventsManager::EventType_SteamPuff, stem);
    if (puff == nullptr)
        return;
    // The radius delta of 0.1 holds until the first Update, which replaces it with the growth.
    BeginPuff(*puff, *stem, position, puff->m_texture, 20.0f, 1.0f, mlVector3D(0.0f, 0.0f, 32.0f), 0.15f, 0.1f,
              spxParticleEmitterBase::RenderStyle_Streaks, c_white);
    puff->m_emitter = stem;
    // Both times must be set at each start, since a behaviour from the pool can still hold those
    // of its last jet.
    puff->m_timeLeft = duration;
    puff->m_duration = duration;
}

// PyramidSmoke

ovParticleEmitterBehaviour_PyramidSmoke::ovParticleEmitterBehaviour_PyramidSmoke() : m_texture(ovCommonTexture(0)) {}

void ovParticleEmitterBehaviour_PyramidSmoke::Update()
{
    // The factor applies per update and is not scaled by the step time: after 10 updates the
    // launch is down from 20 to about 9.7. It affects later releases; particles already in flight
    // are slowed by Tick.
    m_launch *= 0.93f;
    m_stem->SetReleaseVelocity(m_launch);
    m_drift += m_driftStep;
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_PyramidSmoke::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // There is no normalising here, unlike in the puffs, so the speed varies along with the
    // direction.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(1.0f));
}

void ovParticleEmitterBehaviour_PyramidSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                   ParticleBase* particles)
{
    // The last index is included. The factor 0.9 applies per call whatever dt is, and under a
    // steady drift the velocity settles at 10 x drift x dt. The base motion comes afterwards, so
    // it works with the new velocities.
    const mlVector3D drift = m_drift * dt;
    for (int i = first; i <= last; ++i)
        particles[i].m_velocity = mlVector3DPacked(mlVector3D(particles[i].m_velocity) * 0.9f + drift);
    ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_PyramidSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                    const mlVector3D& direction, const mlVector4D& shadow)
{
    m_framesLeft = 0;
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(10.0f);
    stem.SetParticleLife(3.0f);
    m_launch = direction * 20.0f;
    stem.SetReleaseVelocity(m_launch);
    stem.SetRadius(1.0f);
    stem.SetRadiusDelta(-0.9f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    // Drawn once per start and set on the stem, so one column has a single shade between 0.6 and
    // 1.
    const float grey = 0.6f + 0.4f * ovBehaviourDraw();
    stem.SetColor(spColor(grey, grey, grey, 0.8f));
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeParabola);
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_Default);
    stem.SetPosition(position);
    stem.SetDisabled(false);
    stem.SetParameter(0, shadow);
    // The light points steeply down, about (0.10, 0.10, -0.99) once normalised.
    mlVector3D light(0.1f, 0.1f, -1.0f);
    light.Normalise();
    stem.SetParameter(1, mlVector4D(light.x, light.y, light.z, 1.0f));
    // Update adds this once per step, so the drift gains about 0.7 upwards per second of updates.
    m_driftStep = mlVector3D(0.0f, 0.0f, 0.7f * ovGame::GetStepTime());
    m_drift = mlVector3D(0.0f, 0.0f, 0.0f);
    // One second of updates, with a fraction of a step cut off.
    m_framesLeft = static_cast<int32_t>(ovSimulationStepsPerSecond());
}
