/*
 * Pulls glowing particles from around a source to a target, with the emitter sitting on the target
 * and the source kept only as an offset from it. Begin fills the stem and stores that offset,
 * Release solves a launch velocity for it, and Tick applies the acceleration the solution assumed.
 * Both must use the same m_acceleration, or particles miss the target. The node-following variants
 * move the emitter after each countdown.
 */
#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

namespace
{

// Alpha shrinks by a factor, so it does not reach zero by itself: after 39 updates about 0.68 of
// it is left. The countdown is what ends the release.
void FadeAndCountDown(ovParticleEmitterStem& stem, int32_t& framesLeft)
{
    spColor colour = stem.GetColor();
    colour.a *= 0.99f;
    stem.SetColor(colour);
    ovCountDownRelease(stem, framesLeft);
}

} // namespace

// EnergySuck

ovParticleEmitterBehaviour_EnergySuck::ovParticleEmitterBehaviour_EnergySuck()
    : m_texture(ovEffectTexture("smallglow"))
{
}

void ovParticleEmitterBehaviour_EnergySuck::Update()
{
    FadeAndCountDown(*m_stem, m_framesLeft);
}

// Solves p + v t + a t^2 / 2 = 0 for v at t = life. With an offset of 4 along x, no scatter and a
// life of 0.5, a is -2 and v is (-4 + 0.25) / 0.5 = -7.5. The base release goes first because its
// position is added to and its velocity replaced.
void ovParticleEmitterBehaviour_EnergySuck::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float life = 1.0f / m_stem->GetAgeRate();
    const mlVector3D p = ovBehaviourDrawCube(m_spread) + m_offset;
    particle.m_velocity = mlVector3DPacked((-p - m_acceleration * (0.5f * life * life)) * (1.0f / life));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + p);
}

void ovParticleEmitterBehaviour_EnergySuck::Tick(float dt, int first, int last, float lifeRate,
                                                 ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_EnergySuck::Begin(ovParticleEmitterStem& stem, const mlVector3D& source,
                                                  const mlVector3D& target)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(80.0f);
    stem.SetParticleLife(0.5f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(1.0f);
    stem.SetRadiusDelta(-0.85f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    constexpr float c_half = 127.0f / 255.0f;
    stem.SetColor(spColor(c_half, c_half, 1.0f, c_half));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlphaIn);
    stem.SetTexture(m_texture);
    stem.SetPosition(target);
    stem.SetDisabled(false);
    // Truncated to whole updates: at 60 steps a second 39.6 becomes 39.
    m_framesLeft = static_cast<int32_t>(0.66f * ovSimulationStepsPerSecond());
    // The acceleration follows this start's offset, so that every start arrives alike.
    m_offset = source - target;
    m_acceleration = m_offset * -0.5f;
    m_spread = 1.25f;
}

void ovParticleEmitterBehaviour_EnergySuck::Occur(const mlVector3D& source, const mlVector3D& target)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* suck = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_EnergySuck>(
        ovGraphicsEventsManager::EventType_EnergySuck, stem);
    if (suck != nullptr)
        suck->Begin(*stem, source, target);
}

// AttachedEnergySuck

void ovParticleEmitterBehaviour_AttachedEnergySuck::Update()
{
    // Particles in flight keep their launch course, so a moving node shifts only where later ones
    // start and land.
    ovParticleEmitterBehaviour_EnergySuck::Update();
    if (m_node != nullptr)
        m_stem->SetPosition(spSceneUtil::GetWorldSpacePosition(m_node));
}

// QueenTentacleEnergySuck

void ovParticleEmitterBehaviour_QueenTentacleEnergySuck::Update()
{
    FadeAndCountDown(*m_stem, m_framesLeft);
    if (m_node != nullptr)
        m_stem->SetPosition(spSceneUtil::GetWorldSpacePosition(m_node));
    // The length test also guards the division below. Begin does not set m_totalFrames, so it has
    // to be given separately.
    if (m_framesLeft < 1 || m_totalFrames <= 0)
    {
        m_stem->SetColor(spColor(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    // With 10 of 40 updates left, f is 0.75 and alpha 0.4375: the fade starts slowly and steepens.
    const float f = 1.0f - static_cast<float>(m_framesLeft) / static_cast<float>(m_totalFrames);
    spColor colour = m_stem->GetColor();
    colour.a = 1.0f - f * f;
    m_stem->SetColor(colour);
}

void ovParticleEmitterBehaviour_QueenTentacleEnergySuck::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    const mlVector3D emitter = m_stem->GetPosition();
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += lifeRate * dt;
        // An age of 0 (no life rate or no time) has nothing to close by.
        if (!(p.m_age > 0.0f))
            continue;
        const mlVector3D position(p.m_position);
        // At a steady dt, a particle born at age 0 closes life / n of the gap on step n: for a
        // life of 0.5 s a half, then a quarter, then a sixth.
        p.m_position = mlVector3DPacked(position + (emitter - position) * (dt / p.m_age));
    }
}
