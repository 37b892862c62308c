/*
 * Runs the particle effects of a charge building up: a swirling column, bouncing sparks, circle
 * smoke, an outward glow and pulsing mist that falls. Constructors hold what stays the same
 * between runs, while Begin resets the timers and drawn state and then writes the stem, so a
 * behaviour can be started again. After that, Update handles time and fading, Release shapes each
 * new particle, and Tick moves the living ones with the fields Begin and the constructor left. The
 * mist's speed comes from two cosine waves drawn afresh at every start.
 */
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_chargeTornadoDuration = 2.0f;
// Equals the 2 s particle life that Begin sets. The last particle leaves at 2 s and dies at 4 s,
// just when the fade over duration plus tail reaches nothing; change one and the other should
// follow.
constexpr float c_chargeTornadoFadeTail = 2.0f;

// A wave of the period (in counts) whose phase is 100 r reduced modulo its step.
utCosWave DrawnChargeWave(float period)
{
    // The wave is built first because its constructor sets the step that the phase is reduced by.
    // Taking away whole steps leaves a phase from 0 up to just under one step: with a step of 0.3,
    // a draw giving 1.0 leaves 0.1. The step must not be 0.
    utCosWave wave(period, 0.0f);
    const float p = 100.0f * ovBehaviourDraw();
    wave.m_phase = p - wave.m_step * std::floor(p / wave.m_step);
    return wave;
}

// Maps a cosine of -1 to 1 onto 0.25 to 1, so a wave can slow the mist but never stop it: -1 gives
// 0.25, 0 gives 0.625 and 1 gives 1.
float ChargeWaveShare(const utCosWave& wave)
{
    return 0.25f + 0.75f * 0.5f * (1.0f + wave());
}

} // namespace

// ZazadiChargeTornado

ovParticleEmitterBehaviour_ZazadiChargeTornado::ovParticleEmitterBehaviour_ZazadiChargeTornado()
{
    m_texture = ovEffectTexture("haloparticle");
}

void ovParticleEmitterBehaviour_ZazadiChargeTornado::Update()
{
    // Time is counted even without a stem; only the release and colour work is skipped.
    m_elapsed += ovGame::GetStepTime();
    if (m_stem == nullptr)
        return;
    if (m_elapsed > m_duration)
        m_stem->EnableRelease(false);
    // The fade runs from the first update, not from the end of release. With a duration of 2 s,
    // alpha falls from 0.5 to 0.25 when release stops and to 0 at 4 s; the clamp keeps it from
    // going negative later.
    const float f = mlClamp(m_elapsed / (c_chargeTornadoFadeTail + m_duration), 0.0f, 1.0f);
    // Starts from the full colour kept in m_color each time. Reading back the stem's faded colour
    // would multiply the fade into itself at every update.
    m_stem->SetColor(spColor(m_color.r, m_color.g, m_color.b, m_color.a * (1.0f - f)));
}

void ovParticleEmitterBehaviour_ZazadiChargeTornado::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    // The turn and the third argument are amounts for one step, hence the factor dt: the spiral
    // keeps its pace whatever the step length.
    ovParticleTickFunction_SpiralZ(m_swirlRadius, 12.566371f * dt, -5.0f * dt, dt, first, last, lifeRate,
                                   particles);
}

void ovParticleEmitterBehaviour_ZazadiChargeTornado::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                           float swirlRadius)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetPosition(position);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    // Undoes the stop that Update made at the end of an earlier run. The elapsed time must go back
    // to 0 with it, or the next update would switch release off again.
    stem.EnableRelease(true);
    m_elapsed = 0.0f;
    m_swirlRadius = swirlRadius;
    m_releaseCounter = 0;
    // Between the ends as the previous run left them; the first run has none and starts at its
    // position, as every later one does.
    if (!m_endsSet)
    {
        m_columnStart = position;
        m_columnEnd = position;
        m_endsSet = true;
    }
    // Must stay ahead of the two assignments below: after them both ends would be the new
    // position, and the previous run's ends would be lost.
    DrawColumns();
    m_columnStart = position;
    m_columnEnd = position;
    stem.SetParameter(0, mlVector4D(6.2831855f, 0.0f, 0.0f, 0.0f));
    // Stored as well as sent to the stem, because Update rebuilds the colour from it.
    m_color = spColor(0.5f, 0.8f, 1.0f, 0.5f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetReleaseRate(333.0f);
    stem.SetParticleLife(2.0f);
    stem.SetRadius(0.04f);
    stem.SetRadiusDelta(0.0f);
    stem.SetColor(m_color);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    m_regroupAfter = 28;
    m_duration = c_chargeTornadoDuration;
}

// ZazadiChargeUpSparks

ovParticleEmitterBehaviour_ZazadiChargeUpSparks::ovParticleEmitterBehaviour_ZazadiChargeUpSparks()
    : m_streakTexture(ovEffectTexture("streakspark"))
{
    m_texture = ovEffectTexture("haloparticle");
    // With the 2000 a second set in Begin, a quarter of a second makes a burst of about 500
    // sparks, and their 2 s life keeps them all alive together.
    m_duration = 0.25f;
    m_speedMin = 15.0f;
    m_speedMax = 25.0f;
    m_sphericalSpread = true;
    m_airResistance = 0.025f;
}

void ovParticleEmitterBehaviour_ZazadiChargeUpSparks::Tick(float dt, int first, int last, float lifeRate,
                                                           ParticleBase* particles)
{
    // The bounce, gravity and air resistance are read from members at each tick, so a change to
    // them acts at once on sparks already flying. This constructor and Begin leave
    // m_bounceSettings and m_gravity as they were.
    ovParticleTickFunction_Bounce(m_groundPlane, m_bounceSettings[0], m_bounceSettings[1], m_gravity,
                                  m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiChargeUpSparks::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                            float size)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetReleaseRate(2000.0f);
    stem.SetParticleLife(2.0f);
    // Size scales only the sparks' thickness: size 2 gives radius 0.1, while the speeds stay at 15
    // to 25. The streaks follow, since their width is relative to the particle.
    stem.SetRadius(0.05f * size);
    stem.SetRadiusDelta(-0.05f * size);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    // The streaks: as wide as the particle, blend 10, white at 0.6, the streak texture.
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 1.0f, 1.0f, 1.0f));
    stem.SetParameter(2, mlVector4D(1.0f, 1.0f, 1.0f, 0.6f));
    stem.SetParameter(3, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(4, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(5, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameterPointer(5, m_streakTexture);
    // Tick bounces on this plane, so it is found anew for every start; a plane kept from an
    // earlier position could lie at the wrong height.
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
}

// ZazadiChargeUpCircleSmoke

void ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke::Update()
{
    m_elapsed += ovGame::GetStepTime();
    ovParticleEmitterBehaviour_CircleSmoke::Update();
}

void ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position,
                                                                 const mlVector3D& normal)
{
    ovParticleEmitterBehaviour_CircleSmoke::Begin(stem, position, normal);
    // Restarts the clock that Update advances, so a reused behaviour counts from this start.
    m_elapsed = 0.0f;
}

// ZazadiHaloParticlesGlow

ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow::ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow()
{
    m_texture = ovEffectTexture("haloparticle");
    m_duration = 3.5f;
    // Equal limits give all particles one speed, so the glow grows as an even shell.
    m_speedMin = 5.0f;
    m_speedMax = 5.0f;
    m_sphericalSpread = true;
    m_airResistance = 0.025f;
}

void ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                 int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index, false);
    // Works on a copy, so only the position moves and the speed stays. Particles start on a shell
    // 1.5 out; at 5 a second for 0.5 s they cover up to 2.5 more, ending near 4 before air
    // resistance. One without velocity has no direction and stays where it was released.
    mlVector3D out(particle.m_velocity);
    if (!out.NormaliseSafe())
        return;
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + out * 1.5f);
}

void ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetReleaseRate(500.0f);
    stem.SetParticleLife(0.5f);
    stem.SetRadius(0.4f);
    stem.SetRadiusDelta(-0.4f);
    stem.SetColor(spColor(0.4f, 0.4f, 1.0f, 0.35f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetPosition(position);
}

// ZazadiBatteryMistFall

ovParticleEmitterBehaviour_ZazadiBatteryMistFall::ovParticleEmitterBehaviour_ZazadiBatteryMistFall()
{
    m_duration = 3.0f;
    m_boxMin = mlVector3D(-0.75f, -0.75f, -0.75f);
    m_boxMax = mlVector3D(0.75f, 0.75f, 0.75f);
    m_airResistance = 0.02f;
}

float ovParticleEmitterBehaviour_ZazadiBatteryMistFall::SpeedFactor() const
{
    // The product lies between 0.0625 and 1. Periods of 300 and 170 counts fall together again
    // only after 5100, so the surges do not show a plain rhythm.
    return ChargeWaveShare(m_speedWaveA) * ChargeWaveShare(m_speedWaveB);
}

void ovParticleEmitterBehaviour_ZazadiBatteryMistFall::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                               int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index, false);
    // Scales the whole velocity, the stem's downward 4 included, so that part alone starts at 0.25
    // to 4 a second. Gravity in Tick is not scaled, and slow particles still pick up speed.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * SpeedFactor());
}

void ovParticleEmitterBehaviour_ZazadiBatteryMistFall::Tick(float dt, int first, int last, float lifeRate,
                                                            ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -4.0f), m_airResistance, dt,
                                                                first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiBatteryMistFall::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                             float duration)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    // Set after the Simple start, so the swirling cloud is the texture that remains. At 83 a
    // second living 3 s, about 249 particles are alive once the flow is steady.
    stem.SetTexture(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>());
    stem.SetParticleLife(3.0f);
    stem.SetReleaseRate(83.0f);
    stem.SetRadius(0.9f);
    stem.SetRadiusDelta(-0.2f);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, -4.0f));
    stem.SetColor(spColor(0.5f, 0.8f, 1.0f, 0.13f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    // Replaces the constructor's 3 s, which therefore holds only until the first start. Mist
    // already released lives on for up to 3 s after this time.
    m_duration = duration;
    m_speedWaveA = DrawnChargeWave(300.0f);
    m_speedWaveB = DrawnChargeWave(170.0f);
}
