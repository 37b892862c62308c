/*
 * Fire and smoke plumes fed by the stem's own steady release instead of a single burst. Each Begin
 * applies the shared stem settings, then its own rate, size, colour and waves. Update advances the
 * waves once a step, and Release lets the base class start a particle before adding jitter and a
 * speed that follows a wave. The fire and the smoke also pick a new sideways acceleration every so
 * often, which their Tick applies to the particles it is given, so a gust bends the plume as a
 * whole.
 */
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

namespace
{

// What all three set on their stem after the base Begin.
void BeginTyreFireStem(ovParticleEmitterStem& stem, ovParticleEmitterBehaviour& behaviour,
                       const mlVector3D& position, spTexture* texture, spxParticleEmitterBase::ColorFunction colour)
{
    // The qualified name runs the base class's own Begin whatever the behaviour's class. It comes
    // first, so the settings below and those of the caller are applied on top of it.
    behaviour.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetDisabled(false);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(position);
    stem.SetPixelBlend(2);
    stem.SetTexture(texture);
    stem.SetColorFunction(colour);
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_Default);
}

// The shared release: the base start jittered by up to p, its velocity scaled from a to b along the
// wave and kicked by up to q.
void ReleaseTyreFireParticle(ovParticleEmitterBehaviour::ParticleBase& particle, float p, float q, float a, float b,
                             const utCosWave& wave)
{
    // Works on the position and velocity already in the particle, so the base Release must have
    // run before this.
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(p));
    const mlVector3D k = ovBehaviourDrawCube(q);
    // The wave is mapped from -1..1 onto a..b: with 0.6 and 2.0 a wave of 0 gives 1.3. The kick is
    // added after the scaling, so its strength does not vary with the wave.
    particle.m_velocity =
        mlVector3DPacked(mlVector3D(particle.m_velocity) * (a + (b - a) * (1.0f + wave()) * 0.5f) + k);
}

} // namespace

// TyreFire

ovParticleEmitterBehaviour_TyreFire::ovParticleEmitterBehaviour_TyreFire()
    : m_texture(ovEffectTexture("blastedfireparticle"))
{
}

void ovParticleEmitterBehaviour_TyreFire::Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float)
{
    BeginTyreFireStem(stem, *this, position, m_texture, ovParticleColorFunction_TyreFire);
    stem.SetReleaseRate(60.0f);
    m_launch = mlVector3D(0.0f, 0.0f, 1.0f);
    stem.SetReleaseVelocity(m_launch);
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(0.85f);
    stem.SetRadiusDelta(1.35f);
    stem.SetColor(spColor(1.0f, 1.0f, 0.4f, 1.0f));
    // Waves advance once per Update, so their lengths are given in steps: at 60 steps a second
    // m_wave1 gets 300 and m_wave2 gets 60. The first sways the particle life, the second the
    // launch speed.
    const float n = ovSimulationStepsPerSecond();
    m_wave1 = utCosWave(5.0f * n, 0.0f);
    m_wave2 = utCosWave(n, 0.0f);
    m_nextGust = 1.0f;
    m_time = 0.0f;
    m_acceleration = mlVector3D(0.0f, 0.0f, 0.0f);
}

void ovParticleEmitterBehaviour_TyreFire::Update()
{
    m_time += ovGame::GetStepTime();
    // Rate, radius, radius growth and blend are written again on each step, so a change to them in
    // Begin lasts only until the first Update. To alter the running fire, change them here.
    m_stem->SetReleaseRate(60.0f);
    m_stem->SetRadius(0.2f);
    m_stem->SetRadiusDelta(0.85f);
    // The life swings between 1 and 1.5 s, with 1.25 s at a wave of 0. The wave is read before it
    // advances, so the first Update sees its starting value.
    m_stem->SetParticleLife(1.0f + 0.5f * (1.0f + m_wave1()) * 0.5f);
    m_wave1.Advance();
    m_wave2.Advance();
    m_stem->SetPixelBlend(10);
    // The gust holds until the next is drawn, 1 s later plus twice a draw: a draw of 0.5 gives 2
    // s. It has no z part, so it pushes the flames sideways without changing their climb.
    if (m_time > m_nextGust)
    {
        const float x = -1.0f + 2.0f * ovBehaviourDraw();
        const float y = -1.0f + 2.0f * ovBehaviourDraw();
        m_acceleration = mlVector3D(x, y, 0.0f);
        m_nextGust = m_time + 1.0f + 2.0f * ovBehaviourDraw();
    }
}

void ovParticleEmitterBehaviour_TyreFire::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Uses m_wave2, so particles released close together share nearly the same speed factor and
    // the fire surges in pulses.
    ReleaseTyreFireParticle(particle, 1.0f, 0.5f, 0.6f, 2.0f, m_wave2);
}

void ovParticleEmitterBehaviour_TyreFire::Tick(float dt, int first, int last, float lifeRate,
                                               ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}

// TyreFireSmoke

ovParticleEmitterBehaviour_TyreFireSmoke::ovParticleEmitterBehaviour_TyreFireSmoke()
    : ovParticleEmitterBehaviour_TyreFireSmoke("OpaqueSmoke")
{
}

// Takes the texture name so that a derived smoke can change its look and keep the rest of the
// behaviour.
ovParticleEmitterBehaviour_TyreFireSmoke::ovParticleEmitterBehaviour_TyreFireSmoke(const char* texture)
    : m_texture(ovEffectTexture(texture))
{
}

void ovParticleEmitterBehaviour_TyreFireSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float)
{
    BeginTyreFireStem(stem, *this, position, m_texture, ovParticleColorFunction_TyreFireSmoke);
    stem.SetReleaseRate(40.0f);
    stem.SetParticleLife(3.0f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 6.0f));
    stem.SetRadius(0.6f);
    stem.SetRadiusDelta(2.15f);
    // Fetched once and used for both the stem colour and parameter 2, which is the same colour at
    // 0.3 strength, so the two stay matched.
    const mlVector3D c = ovTyreFireSmokeColour();
    stem.SetColor(spColor(c.x, c.y, c.z, 0.5f));
    // One second's worth of steps; Release reads this wave to vary the launch speed.
    m_wave = utCosWave(ovSimulationStepsPerSecond(), 0.0f);
    m_nextGust = 1.0f;
    m_time = 0.0f;
    m_acceleration = mlVector3D(0.0f, 0.0f, 0.0f);
    stem.SetParameter(0, mlVector4D(0.85f, 0.0f, 0.0f, 0.0f));
    // The integer 2 travels as the bit pattern of the first component.
    stem.SetParameter(1, mlVector4D(ovParameterBits(2), 0.0f, 0.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(0.3f * c.x, 0.3f * c.y, 0.3f * c.z, 0.8f));
    stem.SetParameter(3, mlVector4D(-0.1f, -0.1f, -0.5f, 1.0f));
}

void ovParticleEmitterBehaviour_TyreFireSmoke::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_nextGust)
    {
        // Gusts reach 0.4 each way, gentler than the fire's 1.0, with the same wait between them.
        const float x = -0.4f + 0.8f * ovBehaviourDraw();
        const float y = -0.4f + 0.8f * ovBehaviourDraw();
        m_acceleration = mlVector3D(x, y, 0.0f);
        m_nextGust = m_time + 1.0f + 2.0f * ovBehaviourDraw();
    }
    m_wave.Advance();
}

void ovParticleEmitterBehaviour_TyreFireSmoke::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // With a wave of 0 the factor is 1.2, so the upward 6 set in Begin becomes 7.2 before the
    // kick.
    ReleaseTyreFireParticle(particle, 0.7f, 1.0f, 0.9f, 1.5f, m_wave);
}

void ovParticleEmitterBehaviour_TyreFireSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    // The acceleration is read at each tick, so a new gust also moves smoke released long before
    // it.
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}

// TyreFireSmokeBase

ovParticleEmitterBehaviour_TyreFireSmokeBase::ovParticleEmitterBehaviour_TyreFireSmokeBase()
    : m_texture(ovEffectTexture("OpaqueSmoke"))
{
}

void ovParticleEmitterBehaviour_TyreFireSmokeBase::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                         float)
{
    BeginTyreFireStem(stem, *this, position, m_texture, ovParticleColorFunction_TyreFireSmokeBase);
    stem.SetReleaseRate(30.0f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 4.0f));
    stem.SetRadius(0.75f);
    stem.SetRadiusDelta(0.2f);
    const mlVector3D c = ovTyreFireSmokeColour();
    // The shared smoke colour darkened to 0.6, with full alpha where the rising smoke has 0.5.
    stem.SetColor(spColor(0.6f * c.x, 0.6f * c.y, 0.6f * c.z, 1.0f));
    // One and a half seconds' worth of steps, 90 at 60 a second, against one second for the rising
    // smoke, so the two do not pulse together.
    m_wave = utCosWave(1.5f * ovSimulationStepsPerSecond(), 0.0f);
}

void ovParticleEmitterBehaviour_TyreFireSmokeBase::Update()
{
    // Release only reads the wave; without this step each particle would get the same speed
    // factor.
    m_wave.Advance();
}

void ovParticleEmitterBehaviour_TyreFireSmokeBase::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The jitter of 1.0 is wider than the rising smoke's 0.7, which spreads the base of the plume.
    ReleaseTyreFireParticle(particle, 1.0f, 1.0f, 0.9f, 1.5f, m_wave);
}

// LightFireSmoke

ovParticleEmitterBehaviour_LightFireSmoke::ovParticleEmitterBehaviour_LightFireSmoke()
    : ovParticleEmitterBehaviour_TyreFireSmoke("smoothsmoke")
{
}
