/*
 * Runs the particle effects of a small melee hit, each started by a Begin that binds the stem,
 * places it and writes its emitter settings. The ring, the halo particles and the sparks are
 * Simple bursts: their constructors store the texture, duration, speeds and box, and Begin writes
 * what belongs to the stem. The orb and the arm run on an elapsed time that Begin resets and
 * Update advances by the game's step time. After Begin, Update steers colour and release, Release
 * shapes a new particle and Tick moves the living ones.
 */
#include "game/particles/behaviours/OV_LilZazadiExplosionBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"

namespace
{

// Seconds from the flash to the plain colour, well inside the 0.5 s of the arm and the halo
// particles, so both show their plain colour for most of that time.
constexpr float c_lilFlashTime = 0.15f;

// The Simple settings of a burst.
void SetLilBurst(ovParticleEmitterBehaviour_Simple& burst, const char* texture, float duration, float speedMin,
              float speedMax, float box, float airResistance, bool spherical)
{
    burst.m_texture = ovEffectTexture(texture);
    burst.m_duration = duration;
    burst.m_speedMin = speedMin;
    burst.m_speedMax = speedMax;
    burst.m_boxMin = mlVector3D(-box, -box, -box);
    burst.m_boxMax = mlVector3D(box, box, box);
    burst.m_airResistance = airResistance;
    burst.m_sphericalSpread = spherical;
}

// The Simple start at the position, still, then the burst's emitter settings.
void BeginLilBurst(ovParticleEmitterBehaviour_Simple& burst, ovParticleEmitterStem& stem, const mlVector3D& position,
                float life, float rate, float radius, const spColor& colour,
                spxParticleEmitterBase::ColorFunction function, spxParticleEmitterBase::RenderStyle style)
{
    // Runs first so that the settings below have the last word on the stem.
    burst.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    // The emitter gives no velocity of its own; the particles move by the speed range stored
    // through SetLilBurst.
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetParticleLife(life);
    stem.SetReleaseRate(rate);
    stem.SetRadius(radius);
    // Equal and opposite to the radius, 0.375 and -0.375 for the ring, so that particles shrink
    // away to nothing.
    stem.SetRadiusDelta(-radius);
    stem.SetColor(colour);
    stem.SetColorFunction(function);
    stem.SetRenderStyle(style);
    stem.SetPixelBlend(10);
}

} // namespace

// Blends in a straight line from white to the given colour. The arm's (1, 0.35, 0.15, 0.25) gives
// (1, 1, 1, 0.5) at 0 s, (1, 0.675, 0.575, 0.375) at 0.075 s and itself from 0.15 s on, so the two
// branches meet without a jump.
spColor ovLilZazadiFlashColour(const spColor& colour, float elapsed)
{
    // The negated test also sends a time that is not a number to the plain colour.
    if (!(elapsed < c_lilFlashTime))
        return colour;
    const float t = elapsed / c_lilFlashTime;
    // The alpha starts at twice its value, so a colour with an alpha above 0.5 would start above
    // 1; the halo particles' 0.5 just reaches it.
    return spColor(1.0f + (colour.r - 1.0f) * t, 1.0f + (colour.g - 1.0f) * t, 1.0f + (colour.b - 1.0f) * t,
                   2.0f * colour.a - colour.a * t);
}

// LilZazadiExplosion2Orb

void ovParticleEmitterBehaviour_LilZazadiExplosion2Orb::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
    {
        // Returning here keeps the fade from running past the duration, where t is above 1 and the
        // alpha would turn negative.
        End();
        return;
    }
    // The square keeps the orb bright early and drops it late: at 0.75 s of 1.5 s t is 0.5 and the
    // alpha 0.55 x 0.75 = 0.4125.
    const float t = m_elapsed / m_duration;
    if (m_stem != nullptr)
        m_stem->SetColor(spColor(m_colour.r, m_colour.g, m_colour.b, m_colour.a * (1.0f - t * t)));
}

void ovParticleEmitterBehaviour_LilZazadiExplosion2Orb::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_Orb::Begin(stem, position, 0.35f, 50);
    stem.SetTexture(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>());
    stem.SetPixelBlend(10);
    stem.SetRadius(0.25f);
    stem.SetRadiusDelta(0.0f);
    stem.SetColor(m_colour);
    m_duration = 1.5f;
    // Without this reset, a behaviour begun again would carry on from its old time and could end
    // on its first update.
    m_elapsed = 0.0f;
}

// LilZazadiExplosion2Ring

ovParticleEmitterBehaviour_LilZazadiExplosion2Ring::ovParticleEmitterBehaviour_LilZazadiExplosion2Ring()
{
    SetLilBurst(*this, "haloparticle", 0.25f, 2.25f, 3.75f, 0.125f, 0.05f, false);
}

void ovParticleEmitterBehaviour_LilZazadiExplosion2Ring::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position)
{
    // 1000 a second for 0.25 s is about 250 particles, the number Request asks for. Each lives
    // 0.75 s, so none dies while others are still being released; a higher rate or longer duration
    // needs a larger request.
    BeginLilBurst(*this, stem, position, 0.75f, 1000.0f, 0.375f, spColor(0.2f, 0.8f, 1.0f, 0.15f),
               spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls);
    // Taken afresh at each start, since the view may have turned since the last one.
    ovScreenRingAxes(m_ringAxisA, m_ringAxisB);
}

// LilZazadiExplosionArm

void ovParticleEmitterBehaviour_LilZazadiExplosionArm::Update()
{
    const float dt = ovGame::GetStepTime();
    // Scaled by the mass so that the pull is 4.9 whatever the body weighs.
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, -4.9f * m_body.GetMass()));
    // The damping is a share per update, not per second, so the step rate affects how far the arm
    // flies. Leaving the pull aside, ten updates keep 0.95^10, about 0.6, of the speed.
    m_body.SetVelocity(m_body.GetVelocity() * (1.0f - m_damping));
    m_body.Tick(dt);
    m_elapsed += dt;
    if (m_stem == nullptr)
        return;
    // Past the duration the body still moves but is no longer reported to the trail. Only new
    // smoke stops; smoke already out lives on for the rest of its 1 s.
    if (m_elapsed > m_duration)
    {
        // The smoke stays where it is.
        m_stem->EnableRelease(false);
        return;
    }
    m_stem->SetColor(ovLilZazadiFlashColour(m_colour, m_elapsed));
    // Comes before the trail's update so that it works with this step's position, not the last
    // one's.
    SetAttachedObjectPosition(m_body.GetPosition());
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
}

void ovParticleEmitterBehaviour_LilZazadiExplosionArm::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                              int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // Begin sets this jitter to 0.5 and the position jitter to 0, so smoke starts where the trail
    // puts it and spreads through its velocity alone.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(m_positionJitter));
}

void ovParticleEmitterBehaviour_LilZazadiExplosionArm::Tick(float dt, int first, int last, float lifeRate,
                                                           ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(m_airResistance, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_LilZazadiExplosionArm::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                            const mlVector3D& launch, spTexture* texture)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // The counts restart so that a trail begun again does not go on from its last run.
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    stem.SetParticleLife(1.0f);
    stem.SetReleaseRate(100.0f);
    stem.SetRadius(0.2f);
    stem.SetRadiusDelta(-0.2f);
    stem.SetColor(m_colour);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(texture);
    stem.SetPixelBlend(10);
    m_velocityFactor = 0.3f;
    m_positionJitter = 0.0f;
    m_velocityJitter = 0.5f;
    m_airResistance = 0.02f;
    m_elapsed = 0.0f;
    m_duration = 0.5f;
    // Clears the body before the launch. The launch is then applied as a force and integrated over
    // one whole second, which makes the launch vector the starting velocity; a step time in place
    // of 1.0 would start the body far slower.
    m_body.Initialise();
    m_body.SetPosition(position);
    m_body.ApplyForce(launch);
    m_body.Integrate(1.0f);
}

// LilZazadiExplosionHaloParticles

ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles::ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles()
{
    SetLilBurst(*this, "haloparticle", 0.5f, 1.5f, 3.5f, 0.125f, 0.05f, true);
}

void ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles::Update()
{
    ovParticleEmitterBehaviour_Simple::Update();
    // Set after the Simple update so that the colour goes with the time this step has reached.
    m_stem->SetColor(ovLilZazadiFlashColour(m_colour, m_elapsed));
}

void ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles::Release(ParticleBase& particle,
                                                                        const mlTransform* toWorld, int index)
{
    // The shared gloop burst release takes the place of the Simple one and works from the speeds
    // and box the constructor stored.
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index, false);
}

void ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position)
{
    BeginLilBurst(*this, stem, position, 0.5f, 500.0f, 0.25f, m_colour, spxParticleEmitterBase::ColorFunction_Default,
               spxParticleEmitterBase::RenderStyle_Balls);
}

// LilZazadiExplosionSparks

ovParticleEmitterBehaviour_LilZazadiExplosionSparks::ovParticleEmitterBehaviour_LilZazadiExplosionSparks()
{
    SetLilBurst(*this, "zazadistreakspark", 0.25f, 3.0f, 4.5f, 0.0f, 0.025f, true);
}

void ovParticleEmitterBehaviour_LilZazadiExplosionSparks::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                 int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index, false);
    // Needs the velocity that the release has just set. At 3 to 4.5 a second a ninth of a second
    // puts the sparks about 0.33 to 0.5 from the centre, which leaves the middle open; the box is
    // 0 and adds no scatter.
    particle.m_position =
        mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(particle.m_velocity) * 0.11111111f);
}

void ovParticleEmitterBehaviour_LilZazadiExplosionSparks::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -9.8f), m_airResistance, dt,
                                                                first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_LilZazadiExplosionSparks::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position)
{
    // 400 a second for 0.25 s is about 100 sparks, as many as Request asks for. There is no flash
    // here: the colour stays fixed and the colour function does the fading.
    BeginLilBurst(*this, stem, position, 0.5f, 400.0f, 0.05f, spColor(1.0f, 0.55f, 0.4f, 1.0f),
               ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Streaks);
}
