/*
 * Pours smoke from a point as a jittered jet or as a jet swept round, and fades in a white circle
 * smoke. The jet's Begin writes the emitter settings and restarts the clock, and its Update stops
 * the release when the time is up. The swept jet inherits both and replaces the release, carrying
 * its direction and wave on from one particle to the next.
 */
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <cmath>

// PointSourceStreamSmoke

ovParticleEmitterBehaviour_PointSourceStreamSmoke::ovParticleEmitterBehaviour_PointSourceStreamSmoke()
    : m_texture(ovEffectTexture("SmoothSmoke"))
{
}

void ovParticleEmitterBehaviour_PointSourceStreamSmoke::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_PointSourceStreamSmoke::Release(ParticleBase& particle,
                                                                const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(1.5f));
}

void ovParticleEmitterBehaviour_PointSourceStreamSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                             ParticleBase* particles)
{
    ovParticleTickFunction_RandomAcceleration(1.3f, 0.09f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_PointSourceStreamSmoke::Begin(ovParticleEmitterStem& stem,
                                                              const mlVector3D& position,
                                                              const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(0.75f);
    // The direction is not normalised here, so it must have length 1 for a speed of 11.
    stem.SetReleaseVelocity(direction * 11.0f);
    stem.SetRadius(0.19f);
    stem.SetRadiusDelta(0.2f);
    // 66 a second living 0.75 s keeps about 50 alive at once, which is what the jet's Request asks
    // for.
    stem.SetReleaseRate(66.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.5f, 0.5f, 0.54f, 1.0f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    stem.SetPosition(position);
    m_elapsed = 0.0f;
    m_duration = 2.0f;
}

// PointSourceStreamGroundSmoke

ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke::
    ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke()
{
    // About a hundredth of a full turn, 6.28 / 100.
    m_speedWave.m_step = 0.0628f;
    // A full turn plus 1 radian, which normalises to 1 radian. Sine and cosine are worked out once
    // because every release uses them.
    const float turn = mlAngleNormalise(7.2831855f);
    m_sweepSin = std::sin(turn);
    m_sweepCos = std::cos(turn);
}

void ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke::Release(ParticleBase& particle,
                                                                      const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // A wave of 1 gives u = 0 and speed 8, 0 gives u = 0.5 and speed 6.75, and -1 gives u = 1 and
    // speed 3.
    const float u = 1.0f - (0.5f + 0.5f * m_speedWave());
    // Replaces the velocity of the base start, so the stem's release velocity has no effect on
    // this smoke.
    particle.m_velocity = mlVector3DPacked(m_sweepDirection * (3.0f + (1.0f - u * u) * 5.0f));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.15f));
    m_speedWave.Advance();
    // Turns x and y and keeps z. Six turns of 1 radian make about 344 degrees, so each round is
    // offset from the one before.
    const mlVector3D d = m_sweepDirection;
    m_sweepDirection =
        mlVector3D(m_sweepCos * d.x - m_sweepSin * d.y, m_sweepSin * d.x + m_sweepCos * d.y, d.z);
}

// CircleSmokeFadeIn

void ovParticleEmitterBehaviour_CircleSmokeFadeIn::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The clamp holds the alpha at 0.4 after 0.75 s; at 0.375 s f is 0.5 and the alpha 0.1.
    const float f = mlClamp(m_elapsed / 0.75f, 0.0f, 1.0f);
    m_stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f * f * f));
    ovParticleEmitterBehaviour_CircleSmoke::Update();
}
