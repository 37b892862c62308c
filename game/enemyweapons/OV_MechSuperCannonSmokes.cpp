/*
 * Styles and moves the smoke and glow particles trailed by super-cannon shells, together with a
 * ring of smoke spreading over the ground. Begin takes a stem, runs the shared trail setup, and
 * then sets the look, wave and jitter. Release adjusts each new particle, and Tick hands the live
 * ones to a shared motion function. The horizontal and bright smokes run the large smoke's Begin
 * first and then overwrite part of it, so the order of those calls decides which settings win. The
 * wave carries over from particle to particle, so consecutive releases vary smoothly.
 */
#include "game/enemyweapons/OV_MechSuperCannonSmokes.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{

// Starting size of the large smoke, which multiplies its radius, growth, speed, jitter and random
// acceleration.
constexpr float c_defaultSize = 0.6f;
// A hundredth of a full turn. The ground smoke holds this step from construction until Begin
// replaces it with c_waveStep.
constexpr float c_idleWaveStep = c_mlTwoPi / 100.0f;

// Common stem settings of the rocket smokes and trails.
void StyleStem(ovParticleEmitterStem& stem, float rate, float life, float radius, float growth,
               const spColor& colour, int32_t blend, spTexture* texture,
               spxParticleEmitterBase::ColorFunction colourFunction)
{
    // Everything set here is overwritten by a second call on the same stem, which the horizontal
    // and bright smokes rely on.
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(growth);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(colour);
    stem.SetPixelBlend(blend);
    stem.SetTexture(texture);
    stem.SetColorFunction(colourFunction);
}

} // namespace

// Large rocket smoke.

ovParticleEmitterBehaviour_LargeRocketSmoke::ovParticleEmitterBehaviour_LargeRocketSmoke()
    : m_size(c_defaultSize), m_texture(ovEffectTexture("SmoothSmoke"))
{
}

void ovParticleEmitterBehaviour_LargeRocketSmoke::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                          int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The speed and jitter below build on the position and velocity that the base release and this
    // interpolation leave in the particle, so they have to come last.
    Interpolate(particle);
    const float c = m_wave();
    // A wave value of -1 gives a factor of m_size and a value of 1 gives 2.5 times m_size; at size
    // 0.6 that is 0.6 and 1.5. The plume therefore alternates between slow and fast puffs.
    const float speed = m_size * (1.0f + 1.5f * (1.0f + c) * 0.5f);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * speed);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_jitter));
    // Advanced once per particle, not by time, so the pattern's spacing depends on how many
    // particles are released.
    m_wave.Advance();
}

void ovParticleEmitterBehaviour_LargeRocketSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                       ParticleBase* particles)
{
    ovParticleTickFunction_ClumpingRandomAcceleration(2.0f * m_size, 0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_LargeRocketSmoke::PreRender()
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::PreRender();
    // The light settings are globals shared by every user of this colour function, so they are
    // written again before each render of this smoke. Without a stem the source position keeps its
    // earlier value.
    if (m_stem != nullptr)
        g_ovParticleColorFunction_PointLightSource_SourcePosition = m_stem->GetPosition();
    g_ovParticleColorFunction_PointLightSource_Falloff = 0.1f;
    g_ovParticleColorFunction_PointLightSource_MinBrightness = 0.75f;
    // Must stay equal to 1 minus the minimum brightness above: 1 - 0.75 = 0.25.
    g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness = 0.25f;
}

void ovParticleEmitterBehaviour_LargeRocketSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // A stem may be given to the same smoke again on a later flight, so the release counters start
    // over.
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    StyleStem(stem, 666.0f, 1.5f, 0.25f * m_size, 0.35f * m_size, spColor(1.0f, 1.0f, 1.0f, 0.4f), 2, m_texture,
              ovParticleColorFunction_PointLightSource);
    m_velocityFactor = -0.6f;
    m_wave.m_step = c_waveStep;
    m_wave.m_phase = 0.0f;
    m_jitter = 0.5f * m_size;
}

// Horizontal large rocket smoke.

void ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                                 ParticleBase* particles)
{
    // Uses a fixed strength of 4 where the large smoke uses 2 x m_size, so changing the size does
    // not affect how this plume spreads.
    ovParticleTickFunction_ClumpingRandomAcceleration(4.0f, 0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke::BeginPlume(ovParticleEmitterStem& stem,
                                                                       const mlVector3D& position, float rate,
                                                                       float life)
{
    // This has to come first: it resets the counters and the wave, which are kept, while the
    // style, velocity factor and jitter it sets are replaced below. At size 0.6 the jitter goes
    // from 0.3 to 0.35.
    ovParticleEmitterBehaviour_LargeRocketSmoke::Begin(stem, position);
    StyleStem(stem, rate, life, 0.35f, 0.45f, spColor(1.0f, 1.0f, 1.0f, 0.4f), 2, m_texture,
              ovParticleColorFunction_FadeComplementParabola);
    m_velocityFactor = -0.3f;
    m_jitter = 0.35f;
}

// Bright large rocket smoke.

ovParticleEmitterBehaviour_BrightLargeRocketSmoke::ovParticleEmitterBehaviour_BrightLargeRocketSmoke()
    : m_unlitTexture(ovEffectTexture("unlitsmoothsmoke"))
{
}

void ovParticleEmitterBehaviour_BrightLargeRocketSmoke::BeginBright(ovParticleEmitterStem& stem,
                                                                    const mlVector3D& position)
{
    ovParticleEmitterBehaviour_LargeRocketSmoke::Begin(stem, position);
    // At size 0.6 the radius starts at 0.45 and its growth is -0.12, so these puffs shrink where
    // the large smoke's expand. The jitter and wave stay as the large smoke's Begin set them.
    StyleStem(stem, 416.0f, 0.6f, 0.75f * m_size, -0.2f * m_size, spColor(1.0f, 1.0f, 1.0f, 0.4f), 2,
              m_unlitTexture, ovParticleColorFunction_FadeAlpha);
    m_velocityFactor = -0.6f;
}

// Glow-ball trail.

ovParticleEmitterBehaviour_GlowBallTrail::ovParticleEmitterBehaviour_GlowBallTrail()
    : m_texture(ovEffectTexture("haloparticle"))
{
}

void ovParticleEmitterBehaviour_GlowBallTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                       int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Interpolate(particle);
    // Only the position is scattered; unlike the rocket smokes, the glow trail has no wave on its
    // speed.
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_jitter));
}

void ovParticleEmitterBehaviour_GlowBallTrail::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_GlowBallTrail::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    StyleStem(stem, 500.0f, 0.5f, 0.4f, -0.2f, spColor(0.7f, 0.8f, 1.0f, 1.0f), 10, m_texture,
              ovParticleColorFunction_FadeParabola);
    m_velocityFactor = -0.1f;
    m_jitter = 0.4f;
}

// Ground smoke.

ovParticleEmitterBehaviour_LargeRocketGroundSmoke::ovParticleEmitterBehaviour_LargeRocketGroundSmoke(
    float size, spTexture* texture)
    : m_size(size), m_texture(texture)
{
    m_wave.m_step = c_idleWaveStep;
    // The sine and cosine of the fixed turn are computed once, so that Release can rotate its
    // direction with multiplications alone.
    mlSinCosFast(c_turn, m_turnSine, m_turnCosine);
}

void ovParticleEmitterBehaviour_LargeRocketGroundSmoke::Update()
{
    const float dt = ovGame::GetStepTime();
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
    // Set again after the base's update on every step, which keeps the cloud at the point given to
    // Begin rather than on a moving object.
    m_stem->SetPosition(m_centre);
    // The smoke darkens from white to grey 0.8 during the first second and then holds: at a time
    // of 0.5 the grey is 0.9.
    const float a = std::clamp(m_time, 0.0f, 1.0f);
    const float grey = 1.0f - 0.2f * a;
    m_stem->SetColor(spColor(grey, grey, grey, 0.5f));
    m_timer += dt;
    // Release ends after c_releaseTime. The branch runs again on each later step, which only sets
    // the same values once more.
    if (m_timer > c_releaseTime)
    {
        m_stem->EnableRelease(false);
        m_stem->SetReleaseVelocity(mlVector3DZero);
    }
}

void ovParticleEmitterBehaviour_LargeRocketGroundSmoke::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Interpolate(particle);
    const float c = m_wave();
    // A wave value of 1 gives s = 0, a particle at ground level with speed 23 x m_size. A value of
    // -1 gives s = 1, raised by m_size and slowed to 17 x m_size. At 0, s is 0.25 and the speed
    // 21.5 x m_size.
    const float rise = 1.0f - (0.5f + 0.5f * c);
    const float s = rise * rise;
    // This replaces the velocity left by the base release instead of scaling it, so the particle
    // leaves along the current radial direction.
    mlVector3D velocity = m_radial * (m_size * (17.0f + 6.0f * (1.0f - s)));
    mlVector3D position = mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.5f * m_size);
    position.z += m_size * s;
    velocity.z -= 0.25f * m_size * s;
    particle.m_position = mlVector3DPacked(position);
    particle.m_velocity = mlVector3DPacked(velocity);
    m_wave.Advance();
    const mlVector3D r = m_radial;
    // Turns the direction about the vertical axis for the next particle, so successive releases
    // sweep around the centre. Both new components are computed from the old x and y.
    m_radial = mlVector3D(m_turnCosine * r.x - m_turnSine * r.y, m_turnSine * r.x + m_turnCosine * r.y, r.z);
}

void ovParticleEmitterBehaviour_LargeRocketGroundSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                             ParticleBase* particles)
{
    // The upward acceleration grows with the size, so larger clouds also lift faster; at size 1 it
    // is 5.
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 5.0f * m_size), 0.05f,
                                                                       dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_LargeRocketGroundSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    StyleStem(stem, 333.0f, 1.5f, 0.7f * m_size, 0.5f * m_size, spColor(0.8f, 0.8f, 0.8f, 0.5f), 2, m_texture,
              ovParticleColorFunction_FadeComplementParabola);
    m_velocityFactor = 0.0f;
    m_wave.m_step = c_waveStep;
    m_wave.m_phase = 0.0f;
    // The sweep always restarts along x, which also discards any rounding error built up by the
    // repeated rotation.
    m_radial = mlVector3D(1.0f, 0.0f, 0.0f);
    m_centre = position;
    m_timer = 0.0f;
    // The ground is sampled once, under the starting point, so the whole cloud uses that single
    // plane even where the terrain changes further out.
    mlVector4D ground = ovCollisionManager::CalculateGroundPlane(position);
    ground.w += 0.01f;
    stem.SetParameter(0, ground);
    stem.SetParameter(1, mlVector4D(0.0f, 0.0f, -1.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(0.35f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(3, mlVector4D(2.5f, 0.0f, 0.0f, 0.0f));
}
