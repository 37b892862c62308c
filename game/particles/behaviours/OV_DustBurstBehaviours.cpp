/*
 * Throws out brief clouds of dust in two forms, one dropping from above and one spreading flat. A
 * start goes through BeginBurst, which sets up the stem and zeroes the timer and wave; Update then
 * advances both and shuts the release off, while particles already out go on being moved by Tick.
 * The two forms differ in the numbers they hand to BeginBurst, in how Release scatters a particle,
 * and in the acceleration they give TickBurst.
 */
#include "game/particles/behaviours/OV_DustBurstBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

// DustBurst

ovParticleEmitterBehaviour_DustBurst::ovParticleEmitterBehaviour_DustBurst()
    : m_texture(ovEffectTexture("OpaqueSmoke"))
{
}

void ovParticleEmitterBehaviour_DustBurst::Update()
{
    m_elapsed += ovGame::GetStepTime();
    m_fallWave.Advance();
    // The test is strict and stays true from then on, so the release is switched off again on each
    // later update until BeginBurst zeroes the time.
    if (m_elapsed > 0.3f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_DustBurst::BeginBurst(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                      float rate, float life, const mlVector3D& releaseVelocity,
                                                      float radius, float radiusDelta)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetReleaseVelocity(releaseVelocity);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetPixelBlend(2);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.Backdate(0.0f);
    stem.SetDisabled(false);
    // The timer lives in the behaviour, not the stem, so a second burst would be cut off at its
    // first update if the old time were kept.
    m_elapsed = 0.0f;
    // Worked out at each start so the wave's period is in seconds whatever the step rate: at 60
    // steps a second, 1.5 s is 90 steps of about 0.07 radians. The 0.3 s release spans a fifth of
    // a turn.
    m_fallWave.m_step = c_mlTwoPi / (1.5f * ovSimulationStepsPerSecond());
    m_fallWave.m_phase = 0.0f;
}

void ovParticleEmitterBehaviour_DustBurst::TickBurst(float acceleration, float dt, int first, int last,
                                                     float lifeRate, ParticleBase* particles)
{
    const float age = lifeRate * dt;
    // The position takes the old velocity plus half the acceleration term, and the velocity
    // changes last, which is exact for constant acceleration. With -3 and a step of 0.1, the extra
    // height is -0.015 and the speed changes by -0.3. Updating the velocity first would count the
    // acceleration too often.
    const float rise = 0.5f * acceleration * dt * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        p.m_position.x += p.m_velocity.x * dt;
        p.m_position.y += p.m_velocity.y * dt;
        p.m_position.z += p.m_velocity.z * dt + rise;
        p.m_velocity.z += acceleration * dt;
    }
}

// DustFromCeiling2

void ovParticleEmitterBehaviour_DustFromCeiling2::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.7f));
    // Separate statements fix the draw order as z, y, x; inside one constructor call the order
    // would be left to the compiler.
    const float z = -3.5f + 7.0f * ovBehaviourDraw();
    const float y = -2.0f + 4.0f * ovBehaviourDraw();
    const float x = -2.0f + 4.0f * ovBehaviourDraw();
    mlVector3D velocity = mlVector3D(particle.m_velocity) + mlVector3D(x, y, z);
    // A wave value of 1 adds -5.5 and -1 adds -3. With an incoming z of 4, a scatter of 0 and a
    // wave of 1, the particle leaves at 4 - 5.5 = -1.5.
    velocity.z += -3.0f - 2.5f * 0.5f * (1.0f + m_fallWave());
    particle.m_velocity = mlVector3DPacked(velocity);
}

void ovParticleEmitterBehaviour_DustFromCeiling2::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    TickBurst(-3.0f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_DustFromCeiling2::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    BeginBurst(stem, position, 8000.0f, 4.0f, mlVector3D(0.0f, 0.0f, 4.0f), 1.0f, 1.0f);
}

// BuildingSplashDust

void ovParticleEmitterBehaviour_BuildingSplashDust::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.35f));
    // Drawn in the order written: the spread's x and y, then the scatter's.
    const float ax = -1.0f + 2.0f * ovBehaviourDraw();
    const float ay = -1.0f + 2.0f * ovBehaviourDraw();
    const float bx = -0.5f + ovBehaviourDraw();
    const float by = -0.5f + ovBehaviourDraw();
    // Overwrites the velocity from the base release, so the one given to BeginBurst does not
    // survive here. Each axis is drawn on its own, which fills a square: up to 40.5 along an axis,
    // about 57 towards a corner.
    particle.m_velocity = mlVector3DPacked(40.0f * ax + bx, 40.0f * ay + by, 0.0f);
}

void ovParticleEmitterBehaviour_BuildingSplashDust::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    // With no vertical speed at release, height comes from this alone: after 2 s, 0.5 x 2.2 x 4 =
    // 4.4.
    TickBurst(2.2f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_BuildingSplashDust::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    BeginBurst(stem, position, 800.0f, 6.0f, mlVector3D(1.0f, 0.0f, 0.0f), 0.9f, 3.0f);
}
