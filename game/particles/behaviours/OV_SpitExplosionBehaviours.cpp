/*
 * Throws, fades and draws in the particles of the mutant boss's exploding spit. The two spark
 * trails share one stem set-up and one scattering step, and differ in rate, size, jitter and
 * gravity. Their Release lets the base class place the particle first and then alters the velocity
 * and position it finds, so that order matters. The orb and the indrawn specks run on a clock
 * instead: Update adds the game's step time to m_elapsed, which drives the orb's fade and ends the
 * specks' release.
 */
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

namespace
{

// The swords' sparks and the embers' trails: the trail's start, then fiery orange, shrinking to nothing
// over the life, spinning two turns a second.
void BeginFieryTrail(ovParticleEmitterBehaviour_GenericSmokeTrail& trail, ovParticleEmitterStem& stem,
                     const mlVector3D& position, float rate, float radius, spTexture* texture)
{
    // The qualified name runs the trail class's own Begin. Both callers have a Begin with the same
    // parameters that calls this helper, so it must not be reached from here.
    trail.ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // Both restart on each Begin, so a behaviour used again carries nothing over from its last
    // trail.
    trail.m_releaseIndex = 0;
    trail.m_releaseExpected = 0;
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    // Rate times the one-second life is the number of sparks alive at once: 250 and 125 for the
    // two callers, exactly what their Request asks for. Raise one and the other must follow.
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(-radius);
    stem.SetColor(spColor(1.0f, 0.4f, 0.1f, 1.0f));
    trail.m_velocityFactor = 0.1f;
    stem.SetPixelBlend(10);
    stem.SetTexture(texture);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    // 4 pi radians a second. Both callers get it, though only the swords' sparks ask for the
    // rotating stem type.
    stem.SetParameter(0, mlVector4D(12.566371f, 0.0f, 0.0f, 0.0f));
}

// The velocity replaces the particle's own, so callers add in whatever they want kept; the place
// is only shifted from where the particle already is.
void ScatterEmber(ovParticleEmitterBehaviour::ParticleBase& particle, const mlVector3D& velocity, float place)
{
    particle.m_velocity = mlVector3DPacked(velocity);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(place));
}

} // namespace

// MutantSpitExplosionSwordsSparks

ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks::
    ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks()
    : m_texture(ovEffectTexture("mutantswordsparks"))
{
}

void ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks::Release(ParticleBase& particle,
                                                                         const mlTransform* toWorld,
                                                                         int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // Read after the base Release, so the velocity it gave is kept. The cube of 3 is drawn before
    // ScatterEmber draws the one for the place; swapping them changes the random sequence.
    const mlVector3D velocity = mlVector3D(0.0f, 0.0f, 5.0f) + mlVector3D(particle.m_velocity);
    ScatterEmber(particle, velocity + ovBehaviourDrawCube(3.0f), 0.3f);
}

void ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks::Tick(float dt, int first, int last,
                                                                      float lifeRate, ParticleBase* particles)
{
    // Without drag or jitter, a spark leaving at 5 up peaks after 5 / 9.8, about 0.5 s, and is
    // back at its starting height as its one-second life ends.
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -9.8f), 0.07f, dt,
                                                                first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks::Begin(ovParticleEmitterStem& stem,
                                                                       const mlVector3D& position)
{
    BeginFieryTrail(*this, stem, position, 250.0f, 0.3f, m_texture);
}

// MutantSpitExplosionOrb

ovParticleEmitterBehaviour_MutantSpitExplosionOrb::ovParticleEmitterBehaviour_MutantSpitExplosionOrb()
    : m_texture(ovEffectTexture("mutantswordsparks"))
{
}

void ovParticleEmitterBehaviour_MutantSpitExplosionOrb::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The clock keeps running past half a second; the clamp holds f at 1 so the alpha stays at
    // zero instead of going negative.
    const float f = mlClamp(m_elapsed / 0.5f, 0.0f, 1.0f);
    // Worked from m_color rather than the stem's current colour, so the fade does not compound
    // from step to step. It starts slowly: at 0.25 s f is 0.5 and 0.875 of the alpha is left, at
    // 0.4 s only 0.488.
    m_stem->SetColor(spColor(m_color.r, m_color.g, m_color.b, m_color.a * (1.0f - f * f * f)));
}

// SubProjectileTrail

ovParticleEmitterBehaviour_SubProjectileTrail::ovParticleEmitterBehaviour_SubProjectileTrail()
    : m_texture(ovEffectTexture("mutantswordsparks"))
{
}

void ovParticleEmitterBehaviour_SubProjectileTrail::Release(ParticleBase& particle,
                                                            const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    ScatterEmber(particle, mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(0.3f), 0.05f);
}

void ovParticleEmitterBehaviour_SubProjectileTrail::Tick(float dt, int first, int last, float lifeRate,
                                                         ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_SubProjectileTrail::Begin(ovParticleEmitterStem& stem,
                                                          const mlVector3D& position)
{
    BeginFieryTrail(*this, stem, position, 125.0f, 0.1f, m_texture);
}

// MutantSpitSubProjectileStreakSuck

ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck::
    ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck()
    : m_texture(ovEffectTexture("atom"))
{
}

void ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > 0.5f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck::Release(ParticleBase& particle,
                                                                           const mlTransform* toWorld,
                                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    mlVector3D u = ovBehaviourDrawCube(1.0f);
    u.Normalise();
    // The velocity points along u and the place is moved back along it, which aims the speck at
    // the centre. At speed 1 it covers 0.35 of the 0.6 in its life; a life above 0.6 s would carry
    // it through to the far side.
    particle.m_velocity = mlVector3DPacked(u * 1.0f);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) - u * 0.6f);
}

void ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck::Begin(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.SetParticleLife(0.35f);
    stem.SetRadius(0.02f);
    stem.SetRadiusDelta(-0.02f);
    // 285 a second living 0.35 s keeps just under 100 specks alive, the number Request asks for.
    stem.SetReleaseRate(285.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 0.5f, 0.1f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlphaIn);
    stem.SetTexture(m_texture);
    // Release gives each speck its own velocity, so the stem supplies none.
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetPosition(position);
    m_elapsed = 0.0f;
}
