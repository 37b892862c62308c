/*
 * Sets up and drives the particle behaviours of a green projectile: its trail, its impacts and its
 * muzzle ring. Constructors fill the behaviour's own shape fields through shared helpers or
 * directly. Every Begin runs a base start first and then writes its own settings to the stem, so
 * those settings are the last ones applied. Where a behaviour changes over time, Update moves
 * fields forward from the elapsed time, and Release or Tick reads what Update and Begin left
 * there. Those methods therefore depend on Begin having run.
 */
#include "game/particles/behaviours/OV_DezevGreenBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

// A tenth of the largest finite float: as a duration in seconds no elapsed time reaches it, yet it
// stays an ordinary finite number in comparisons and arithmetic.
constexpr float c_greenNever = 3.4028235e37f;
// The two flash colours differ in alpha alone, so going from one to the other fades the flash
// without shifting its hue.
const spColor c_greenFlash(0.125f, 1.0f, 0.125f, 1.0f);
const spColor c_greenFlashEnd(0.125f, 1.0f, 0.125f, 0.0f);

// The box value is a half extent: 0.05 gives a cube 0.1 wide centred on the emitter, and 0 makes
// every particle start at a single point.
void SetGreenSimple(ovParticleEmitterBehaviour_Simple& simple, const char* texture, float duration, float speedMin,
                    float speedMax, float box, float airResistance, bool spherical)
{
    simple.m_texture = ovEffectTexture(texture);
    simple.m_duration = duration;
    simple.m_speedMin = speedMin;
    simple.m_speedMax = speedMax;
    simple.m_boxMin = mlVector3D(-box, -box, -box);
    simple.m_boxMax = mlVector3D(box, box, box);
    simple.m_airResistance = airResistance;
    simple.m_sphericalSpread = spherical;
}

// The emitter settings after a start: the position, the release velocity, balls at blend 10.
void SetGreenEmitter(ovParticleEmitterStem& stem, const mlVector3D& position, float life, float rate, float radius,
                     float radiusDelta, const mlVector3D& velocity, const spColor& colour,
                     spxParticleEmitterBase::ColorFunction function)
{
    // Life times rate gives the number of live particles a steady release builds up to, so raising
    // either one raises the load: 0.75 s at 266 a second comes to about 200.
    stem.SetPosition(position);
    stem.SetParticleLife(life);
    stem.SetReleaseRate(rate);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetReleaseVelocity(velocity);
    stem.SetColor(colour);
    stem.SetColorFunction(function);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
}

// 100 r reduced modulo the step.
float DrawnGreenPhase(float step)
{
    // Subtracting whole steps leaves a remainder from 0 up to the step. With a step of 0.15707964
    // and a draw of 0.5, p is 50, 318 steps fit, and about 0.049 is returned. The step must not be
    // zero, because it is the divisor.
    const float p = 100.0f * ovBehaviourDraw();
    return p - step * std::floor(p / step);
}

} // namespace

// DezevGreenProjectileTrailBurnUp

ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp::ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp()
{
    m_texture = ovEffectTexture("jarraboltmist");
    m_duration = c_greenNever;
    m_speedMin = 0.125f;
    m_speedMax = 0.5f;
    m_boxMin = mlVector3D(-0.05f, -0.05f, -0.05f);
    m_boxMax = mlVector3D(0.05f, 0.05f, 0.05f);
    m_airResistance = 0.05f;
    m_sphericalSpread = true;
}

// The acceleration points up the z axis, and the drag comes from m_airResistance, so changing that
// field also changes particles already in flight.
void ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp::Tick(float dt, int first, int last, float lifeRate,
                                                                      ParticleBase* particles)
{
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 10.0f), m_airResistance,
                                                                       dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp::Begin(ovParticleEmitterStem& stem,
                                                                       const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    // The alpha of 0.075 keeps each particle faint, as close to 200 of them overlap along the
    // trail.
    SetGreenEmitter(stem, position, 0.75f, 266.0f, 0.125f, 0.15f, mlVector3D(0.0f, 0.0f, 2.0f),
                    spColor(1.0f, 1.0f, 1.0f, 0.075f), ovParticleColorFunction_FadeAlpha);
    m_velocityFactor = 0.25f;
    stem.SetParameter(0, mlVector4D(6.2831855f, 0.0f, 0.0f, 0.0f));
}

// DezevGreenProjectileImpactHaloParticles

ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles::
    ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles()
{
    // These speeds are the unscaled ones; Begin overwrites them with values scaled for each start.
    SetGreenSimple(*this, "haloparticle", 0.25f, 6.0f, 9.0f, 0.0f, 0.025f, true);
}

// The size scales the radius and its delta together, so a size of 2 gives 0.5 and -0.5. The speed
// scale affects just the random spread, not the 2.5 along the direction, whose length multiplies
// in, so a unit vector is expected.
void ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles::Begin(ovParticleEmitterStem& stem,
                                                                               const mlVector3D& position,
                                                                               const mlVector3D& direction,
                                                                               float size, float speedScale)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    SetGreenEmitter(stem, position, 0.5f, 400.0f, 0.25f * size, -0.25f * size, direction * 2.5f,
                    spColor(0.35f, 1.0f, 0.25f, 1.0f), spxParticleEmitterBase::ColorFunction_Default);
    // Computed from the literals and not from the fields' current values, so starting the same
    // behaviour again does not compound the scale. A scale of 0.5 gives 3 to 4.5.
    m_speedMin = 6.0f * speedScale;
    m_speedMax = 9.0f * speedScale;
}

// DezevGreenProjectileWorldImpact

ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact::ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact()
{
    // The swirling cloud is fetched in Begin, which also hands it to the stem.
    m_texture = nullptr;
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration && m_stem != nullptr)
        m_stem->EnableRelease(false);
    // The radius keeps growing after release stops, because particles already out are still
    // circling: it is 1.75 at 0.5 s, and 3.25 at 1 s, when the last of them expire.
    m_swirlRadius = 0.25f + 3.0f * m_elapsed;
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact::Tick(float dt, int first, int last, float lifeRate,
                                                                      ParticleBase* particles)
{
    // The angle is 0.3 of a turn a second scaled by dt, or about 1.8 degrees for a step of 1/60 s.
    // One radius is passed for the whole range of particles, while the centre and axes stay as
    // Begin set them.
    ovParticleTickFunction_SpiralRandomRadius(m_swirlRadius, c_mlTwoPi * 0.3f * dt, 0.0f, m_spiralCentre,
                                              m_spiralAxisU, m_spiralAxisV, m_spiralAxis, dt, first, last, lifeRate,
                                              particles);
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact::Begin(ovParticleEmitterStem& stem,
                                                                       const mlVector3D& position,
                                                                       const mlVector3D& normal)
{
    m_texture = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
    // The tornado swirl's start, its first columns drawn between the ends the previous run left.
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetTexture(m_texture);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    m_elapsed = 0.0f;
    // Equals Update's formula at zero elapsed time, so a Tick that comes before the first Update
    // already has the right radius.
    m_swirlRadius = 0.25f;
    m_releaseCounter = 0;
    DrawColumns();
    m_columnStart = position;
    m_columnEnd = position;
    SetGreenEmitter(stem, position, 0.5f, 500.0f, 0.8f, -0.75f, mlVector3DZero, spColor(0.35f, 1.0f, 0.25f, 0.5f),
                    ovParticleColorFunction_FadeAlpha);
    stem.SetParameter(0, mlVector4D(6.2831855f, 0.0f, 0.0f, 0.0f));
    m_duration = 0.5f;
    m_regroupAfter = 4;
    m_spiralAxis = normal;
    // The two axes span the plane across the normal, so the spiral turns in the plane of the
    // surface that was hit.
    utCalculateBasisAxesOnPlane(normal, m_spiralAxisU, m_spiralAxisV);
    m_spiralCentre = position;
}

// DezevGreenProjectileWorldImpactFizzer

ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer::
    ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer()
    : m_flash(ovEffectTexture("haloparticle"), c_greenFlash, c_greenFlashEnd, 0.75f, 2.0f, 0.25f,
              ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f)
{
    // The speeds of 0.5 and 1.5 are the values from which Update's slowing starts.
    SetGreenSimple(*this, "jarraboltmist", 2.0f, 0.5f, 1.5f, 0.05f, 0.05f, true);
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_stem == nullptr)
        return;
    if (m_elapsed > m_duration)
        m_stem->EnableRelease(false);
    // Until the flash, the burst slows in a straight line. With a flash time of 0.75 and 0.375 s
    // elapsed, t is 0.5, so particles leave at 3.5 along the normal with a spread of 0.375 to
    // 1.25.
    if (m_elapsed < m_flashTime)
    {
        const float t = m_elapsed / m_flashTime;
        m_stem->SetReleaseVelocity(m_normal * (5.0f - 3.0f * t));
        m_speedMin = 0.5f - 0.25f * t;
        m_speedMax = 1.5f - 0.5f * t;
        return;
    }
    // Everything below happens once per start; Begin clears the flag.
    if (m_flashed)
        return;
    // The slowing lands on its end at the flash time: along the normal at 2 from here on.
    m_stem->SetReleaseVelocity(m_normal * 2.0f);
    m_speedMin = 0.25f;
    m_speedMax = 1.0f;
    // Release copies this into each new particle, so those already in flight keep the earlier
    // value.
    m_userColour = 0xFFFFFFFFu;
    // Set before a sprite is requested, so when none can be had the flash is skipped and not tried
    // again on later steps.
    m_flashed = true;
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite != nullptr)
        m_flash.Begin(*sprite, m_stem->GetPosition() + m_normal * 0.25f, 1.0f);
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer::Release(ParticleBase& particle,
                                                                               const mlTransform* toWorld, int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index, false);
    // The factor swings between 1 and 0.5: phase 0 gives 1, and phase 20 gives an angle of pi and
    // so 0.5. It must follow the burst release, since it scales the velocity that call left in the
    // particle.
    const float cycle = 0.5f + 0.5f * 0.5f * (1.0f + std::cos(mlAngleNormalise(m_phase * m_phaseStep)));
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * cycle);
    particle.m_user = m_userColour;
    m_phase += 1.0f;
    // A full cycle is 40 releases, about 0.6 s at 66 a second. Subtracting the turn instead of
    // zeroing the phase keeps its fraction, so the cycle does not jump.
    const float turn = c_mlTwoPi / m_phaseStep;
    if (m_phase > turn)
        m_phase -= turn;
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer::Tick(float dt, int first, int last,
                                                                            float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 8.0f), m_airResistance,
                                                                       dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer::Begin(ovParticleEmitterStem& stem,
                                                                             const mlVector3D& position,
                                                                             const mlVector3D& normal)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    // The speed of 10 along the normal lasts until the first Update, which replaces it with the
    // slowing value near 5.
    SetGreenEmitter(stem, position, 1.5f, 66.0f, 0.5f, -0.1f, normal * 10.0f, spColor(1.0f, 1.0f, 1.0f, 0.4f),
                    ovParticleColorFunction_UsePadFadeAlpha);
    stem.SetRadiusFunction(ovParticleRadiusFunction_UsePadAlpha);
    // The step has to be set before the phase is drawn, since the draw is reduced by it.
    m_phaseStep = 0.15707964f;
    m_phase = DrawnGreenPhase(m_phaseStep);
    m_normal = normal;
    // A draw of 0.5 gives a flash at 0.75 s, well inside the 2 s of release, so fresh particles
    // still follow the flash.
    m_flashTime = 0.5f + 0.5f * ovBehaviourDraw();
    m_flashed = false;
    m_userColour = 0x7F7F7F7Fu;
    stem.SetParameter(0, mlVector4D(6.2831855f, 0.0f, 0.0f, 0.0f));
}

// DezevGreenProjectileMuzzleRing

ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing::ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing()
{
    // The narrow speed range keeps particles that leave one point together in a thin band as the
    // ring widens.
    SetGreenSimple(*this, "alphahaloparticle", 0.25f, 2.85f, 3.0f, 0.0f, 0.025f, false);
}

void ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position,
                                                                      const mlVector3D& direction)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    // With no common release velocity the ring spreads without drifting; 0.25 s at 400 a second
    // makes about 100 particles.
    SetGreenEmitter(stem, position, 0.5f, 400.0f, 0.25f, -0.25f, mlVector3DZero, spColor(0.25f, 1.0f, 0.25f, 0.25f),
                    ovParticleColorFunction_FadeAlphaIn);
    // The ring axes lie across the firing direction, so the ring opens around the line of the
    // shot.
    utCalculateBasisAxesOnPlane(direction, m_ringAxisA, m_ringAxisB);
}
