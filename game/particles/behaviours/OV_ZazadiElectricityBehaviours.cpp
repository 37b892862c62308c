/*
 * Starts, releases and moves the particles of the trails behind flying shots and of the bursts
 * where they hit. A Begin runs the base class start on the stem and then writes its own rate,
 * life, radius and colour over it. The trail classes add random jitter after the base release,
 * while the impact classes leave release to their base and set its speeds and box in the
 * constructor. Tick hands the particle range to a shared tick function. Where particles bounce,
 * Begin stores a ground plane that Tick reads later, so Begin has to run before the first Tick.
 */
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/UT_Geometry.h"

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Acceleration along z, in units a second squared, shared by the emitters that go through
// ElectricBounce.
const mlVector3D c_electricGravity(0.0f, 0.0f, -9.8f);

// After the trail's release: the velocity and then the position jittered by cubes (each drawn z, y, x).
void ElectricJitter(Particle& particle, float velocity, float position)
{
    // Both jitters are added to what the particle already holds, so the base release has to fill
    // in velocity and position first. The packed vectors are widened for the sum and packed again.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(velocity));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(position));
}

// The trail's start at the position, its counters cleared, then the trail's emitter settings, fading.
void BeginElectricTrail(ovParticleEmitterBehaviour_GenericSmokeTrail& trail, ovParticleEmitterStem& stem,
                const mlVector3D& position, float rate, float life, float radius, float radiusDelta,
                spxParticleEmitterBase::RenderStyle style, spTexture* texture, const spColor& colour,
                float velocityFactor)
{
    // The qualified name runs the base trail's own start, not the Begin of the class being
    // started. It comes first so that the settings below are the ones the stem keeps.
    trail.ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // Zeroing both counters lets the same behaviour object be started again without carrying over
    // the count of its previous run.
    trail.m_releaseIndex = 0;
    trail.m_releaseExpected = 0;
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetRenderStyle(style);
    stem.SetTexture(texture);
    stem.SetColor(colour);
    // This one is kept on the behaviour, not on the stem: 0.6 for the three projectile trails,
    // 0.25 for the two bolt trails.
    trail.m_velocityFactor = velocityFactor;
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetPixelBlend(10);
}

// The Simple start at the position, still, then the impact's emitter settings.
void BeginElectricImpact(ovParticleEmitterBehaviour_Simple& impact, ovParticleEmitterStem& stem, const mlVector3D& position,
                 float life, float rate, float radius, float radiusDelta, const spColor& colour,
                 spxParticleEmitterBase::ColorFunction function)
{
    // The base start takes no position, so the stem is placed separately just after it.
    impact.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    // With no release velocity on the stem, the burst's speed comes from the minimum and maximum
    // given to SetElectricImpact.
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetParticleLife(life);
    stem.SetReleaseRate(rate);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetColor(colour);
    stem.SetColorFunction(function);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(10);
}

// Called from the constructors, so these values last over repeated starts unless a Begin rewrites
// them. The 0.25 s duration works with the rate given at the start: 1000 a second for 0.25 s is
// 250 particles, the number ZazadiBoltImpact requests. Raise a rate or the duration and the
// request needs checking too.
void SetElectricImpact(ovParticleEmitterBehaviour_Simple& impact, float speedMin, float speedMax, float box,
               float airResistance, bool spherical)
{
    impact.m_duration = 0.25f;
    impact.m_speedMin = speedMin;
    impact.m_speedMax = speedMax;
    // The argument is half the box's side: 0.1 gives a cube 0.2 wide centred on the emitter, and 0
    // makes the particles start from a single point.
    impact.m_boxMin = mlVector3D(-box, -box, -box);
    impact.m_boxMax = mlVector3D(box, box, box);
    impact.m_airResistance = airResistance;
    impact.m_sphericalSpread = spherical;
}

// Keeps one set of bounce numbers for the projectile's third trail, the creature impact and the
// spark ring, so a change here alters all three.
void ElectricBounce(const mlVector4D& plane, float dt, int first, int last, float lifeRate, Particle* particles)
{
    ovParticleTickFunction_Bounce(plane, 0.5f, 0.1f, c_electricGravity, 0.01f, dt, first, last, lifeRate, particles);
}

} // namespace

// ZazadiElectricityProjectileTrail

ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail::ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail()
    : m_texture(ovEffectTexture("atom"))
{
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail::Release(ParticleBase& particle,
                                                                          const mlTransform* toWorld, int index)
{
    // The base release has to come before the jitter, which only adds to its result. The other
    // trails follow the same order.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    ElectricJitter(particle, 0.025f, 0.05f);
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail::Tick(float dt, int first, int last,
                                                                       float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 3.0f), 0.07f, dt,
                                                                       first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail::Begin(ovParticleEmitterStem& stem,
                                                                        const mlVector3D& position)
{
    // At 1000 a second and 0.25 s of life about 250 particles are alive at once, which is exactly
    // the count requested. A higher rate or longer life needs a larger request. The radius change
    // is the negative of the radius, so the sparks shrink.
    BeginElectricTrail(*this, stem, position, 1000.0f, 0.25f, 0.075f, -0.075f, spxParticleEmitterBase::RenderStyle_Balls,
               m_texture, spColor(0.5f, 0.55f, 1.0f, 0.5f), 0.6f);
}

// ZazadiElectricityProjectileTrail2

ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2::
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2()
    : m_texture(ovEffectTexture("haloparticle"))
{
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2::Release(ParticleBase& particle,
                                                                           const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    ElectricJitter(particle, 0.125f, 0.025f);
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2::Tick(float dt, int first, int last,
                                                                        float lifeRate, ParticleBase* particles)
{
    // A zero vector leaves the random magnitude nothing to scale, so air resistance alone changes
    // the velocity.
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3DZero, 0.07f, dt, first, last,
                                                                       lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2::Begin(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position)
{
    // Half the first trail's rate with twice its life gives the same 250 live particles. The low
    // alpha of 0.08 keeps the overlapping halos faint.
    BeginElectricTrail(*this, stem, position, 500.0f, 0.5f, 0.125f, 0.225f, spxParticleEmitterBase::RenderStyle_Balls,
               m_texture, spColor(0.2f, 0.6f, 1.0f, 0.08f), 0.6f);
}

// ZazadiElectricityProjectileTrail3

ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3::
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3()
    : m_texture(ovEffectTexture("haloparticle"))
{
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3::Release(ParticleBase& particle,
                                                                           const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // The velocity jitter is 120 times the first trail's 0.025, so here it dominates the motion
    // and gives the streaks their length and direction.
    ElectricJitter(particle, 3.0f, 0.1f);
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3::Tick(float dt, int first, int last,
                                                                        float lifeRate, ParticleBase* particles)
{
    ElectricBounce(m_groundPlane, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3::Begin(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position)
{
    BeginElectricTrail(*this, stem, position, 500.0f, 0.5f, 0.125f, 0.225f, spxParticleEmitterBase::RenderStyle_Streaks,
               m_texture, spColor(0.2f, 0.5f, 1.0f, 0.12f), 0.6f);
    // Found once, from the start position. Particles released later in the flight still bounce on
    // this same plane.
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
}

// ZazadiBoltImpact

ovParticleEmitterBehaviour_ZazadiBoltImpact::ovParticleEmitterBehaviour_ZazadiBoltImpact()
{
    // A box of 0 puts the whole burst at the point of impact, and the spherical spread sends it
    // out in all directions.
    SetElectricImpact(*this, 3.5f, 4.0f, 0.0f, 0.1f, true);
}

void ovParticleEmitterBehaviour_ZazadiBoltImpact::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    // BeginElectricImpact sets no texture itself, so m_texture has to be filled before the base
    // start runs inside it. The other impacts do this in their constructors.
    m_texture = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
    BeginElectricImpact(*this, stem, position, 0.5f, 1000.0f, 0.05f, 0.5f, spColor(0.3f, 0.25f, 1.0f, 0.25f),
                ovParticleColorFunction_FadeAlpha);
}

// ZazadiBoltCreatureImpact

ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact::ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact()
{
    m_texture = ovEffectTexture("atom");
    SetElectricImpact(*this, 4.5f, 6.5f, 0.1f, 0.02f, true);
}

void ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact::Tick(float dt, int first, int last, float lifeRate,
                                                               ParticleBase* particles)
{
    // Uses the plane stored by Begin. Until then m_groundPlane is all zeros and has no normal to
    // bounce along.
    ElectricBounce(m_groundPlane, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position)
{
    // The life of 2 s outlasts the 0.25 s of release, so the whole burst is alive together: 400 x
    // 0.25 = 100 particles, the number requested.
    BeginElectricImpact(*this, stem, position, 2.0f, 400.0f, 0.005f, -0.0025f, spColor(0.75f, 0.25f, 1.0f, 0.75f),
                ovParticleColorFunction_FadeAlpha);
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
}

// ZazadiElectricityBoltImpactRing

ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing::ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing()
    : m_blastTexture(ovEffectTexture("big_bastwave")), m_streakTexture(ovEffectTexture("zazadistreakspark"))
{
    m_texture = ovEffectTexture("haloparticle");
    // The last argument is false here, unlike in the other three impacts, because the sparks leave
    // around a ring and not over a sphere.
    SetElectricImpact(*this, 8.0f, 14.0f, 0.05f, 0.05f, false);
}

void ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing::Tick(float dt, int first, int last,
                                                                      float lifeRate, ParticleBase* particles)
{
    ElectricBounce(m_groundPlane, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing::Begin(ovParticleEmitterStem& stem,
                                                                       const mlVector3D& position, float scale)
{
    // The only impact here with the default colour function instead of the alpha fade. It releases
    // 800 x 0.25 = 200 sparks, matching the request.
    BeginElectricImpact(*this, stem, position, 2.0f, 800.0f, 0.015f, -0.015f, spColor(0.3f, 0.3f, 1.0f, 1.0f),
                spxParticleEmitterBase::ColorFunction_Default);
    // Scaled from the constants and not from the current members, so repeated starts don't
    // multiply the scale up. A scale of 0.5 gives speeds of 4 to 7. The constants repeat the
    // constructor's values and should change with them.
    m_speedMin = 8.0f * scale;
    m_speedMax = 14.0f * scale;
    // The ring's plane lies across a drawn direction (the screen's is not used).
    mlVector3D normal = ovBehaviourDrawCube(1.0f);
    // A drawn vector too short to normalise has no direction, so the z axis stands in and the ring
    // lies level.
    if (!normal.NormaliseSafe())
        normal = mlVector3D(0.0f, 0.0f, 1.0f);
    // Fills the two axes that span the plane across the normal. They replace whatever axes a
    // previous run left.
    utCalculateBasisAxesOnPlane(normal, m_ringAxisA, m_ringAxisB);
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
    // The streaks: 1.35 x the particle's width, blend 10, white, the streak texture.
    stem.SetParameter(0, mlVector4D(1.35f, 0.0f, 0.0f, 0.0f));
    // The slots hold floats, so the integer blend value goes through ovParameterBits instead of
    // being converted as a number.
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 1.0f, 1.0f, 1.0f));
    stem.SetParameter(2, mlVector4D(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetParameter(3, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(4, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(5, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    // Set after the zero vector for the same index, so that the zeros can't overwrite the texture
    // pointer.
    stem.SetParameterPointer(5, m_streakTexture);
}

// ZazadiElectricityBoltImpactRings2

ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2::
    ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2()
{
    m_texture = ovEffectTexture("zazadiareaeffectglowring");
    // Equal speeds of 1 give each ring a velocity of unit length, which serves as its facing and
    // not as movement.
    SetElectricImpact(*this, 1.0f, 1.0f, 0.0f, 0.0f, true);
}

void ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2::Tick(float dt, int first, int last,
                                                                        float lifeRate, ParticleBase* particles)
{
    // Position is left alone, so the rings stay where they were released. A tick that applied
    // velocity would make them drift along their facing.
    ovParticleTickFunction_JustAdvanceTime(dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2::Begin(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position)
{
    // 50 a second for 0.25 s makes about 12 rings, well within the 25 requested.
    BeginElectricImpact(*this, stem, position, 0.5f, 50.0f, 0.0f, 1.0f, spColor(1.0f, 1.0f, 1.0f, 0.5f),
                ovParticleColorFunction_FadeAlpha);
    // Turning half a turn a second about the facing, from the x axis.
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    // The turn rate is pi radians a second, so over its 0.5 s of life a ring makes a quarter turn.
    stem.SetParameter(1, mlVector4D(3.1415927f, 0.0f, 0.0f, 0.0f));
}

// ZazadiBoltTrail2

void ovParticleEmitterBehaviour_ZazadiBoltTrail2::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    ElectricJitter(particle, 0.2f, 0.25f);
}

void ovParticleEmitterBehaviour_ZazadiBoltTrail2::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    // Twice the acceleration of ZazadiBoltTrail3 with the same air resistance, so this trail is
    // pulled about more strongly.
    ovParticleTickFunction_ClumpingRandomAcceleration(2.0f, 0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiBoltTrail2::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                       spTexture* texture)
{
    // The texture goes straight to the stem, and this class keeps no pointer to it. 166 a second
    // for 1.5 s is 249 live particles, just under the 250 requested, so there is almost no room
    // for a longer life or higher rate.
    BeginElectricTrail(*this, stem, position, 166.0f, 1.5f, 0.4f, 0.4f, spxParticleEmitterBase::RenderStyle_Balls, texture,
               spColor(0.2f, 0.1f, 1.0f, 0.4f), 0.25f);
}

// ZazadiBoltTrail3

ovParticleEmitterBehaviour_ZazadiBoltTrail3::ovParticleEmitterBehaviour_ZazadiBoltTrail3()
    : m_texture(ovEffectTexture("zazadiglowtwirl"))
{
}

void ovParticleEmitterBehaviour_ZazadiBoltTrail3::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // The jitter is smaller than in ZazadiBoltTrail2, in keeping with particles a quarter of the
    // size, so the trail stays narrow.
    ElectricJitter(particle, 0.1f, 0.05f);
}

void ovParticleEmitterBehaviour_ZazadiBoltTrail3::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    ovParticleTickFunction_ClumpingRandomAcceleration(1.0f, 0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiBoltTrail3::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    // 400 a second for 0.25 s fills the request of 100 exactly, so rate, life and request have to
    // change together.
    BeginElectricTrail(*this, stem, position, 400.0f, 0.25f, 0.1f, 0.1f, spxParticleEmitterBase::RenderStyle_Balls,
               m_texture, spColor(1.0f, 0.7f, 0.7f, 0.4f), 0.25f);
}
