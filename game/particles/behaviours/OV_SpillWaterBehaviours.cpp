/*
 * Four emitters for things spilling out of broken objects, in two pairs. The gumball and garbage
 * spills share BeginSpill and a countdown in updates, and leave the bouncing to their base class,
 * which works from the plane, restitution and gravity stored at Begin. The water jet and splash
 * share BeginWater and ReleaseWater, add up step time in m_elapsed and stop release once past a
 * limit. The jet also holds a looping voice, which has to be given back either by Update at the
 * end or by StemLost if the stem goes first.
 */
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr int c_hydrantPriority = 5;

// The spills' set-up; the plane is lowered by the radius so that the pieces rest on the floor.
void BeginSpill(ovParticleEmitterBehaviour_GumballSpill& spill, ovParticleEmitterStem& stem,
                const mlVector3D& position, const mlVector3D& velocity, const mlVector4D& plane,
                const mlVector3D& gravity, float radius, const spColor& colour)
{
    spill.m_framesLeft = 0;
    // The qualified name is needed: the spill's own five-argument Begin hides the base's.
    spill.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(30.0f);
    stem.SetParticleLife(5.0f);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(radius);
    // The pieces keep their size for life, which the fixed radius offset in the plane below relies
    // on.
    stem.SetRadiusDelta(0.0f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(colour);
    stem.SetPixelBlend(2);
    stem.SetTexture(spill.m_texture);
    stem.SetPosition(position);
    stem.SetDisabled(false);
    // The update that brings this to 0 stops release, so 8 leaves seven updates with release on.
    spill.m_framesLeft = 8;
    // Only w changes and the normal stays as given: a w of 0 with a radius of 0.25 is stored as
    // -0.25.
    spill.m_plane = mlVector4D(plane.x, plane.y, plane.z, plane.w - radius);
    spill.m_restitution = 0.5f;
    spill.m_gravity = gravity;
}

// The water's release: kicked by up to 0.8, then moved by up to 0.2 on each axis.
void ReleaseWater(ovParticleEmitterBehaviour::ParticleBase& particle)
{
    // Both lines add to what the base start wrote, so that start has to run first. The position
    // offset keeps the drops from all leaving one point.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(0.8f));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.2f));
}

// The water's stem: light blue balls of the radius at 0.35 alpha, blend 2, at the position.
void BeginWater(ovParticleEmitterStem& stem, spTexture* texture, const mlVector3D& position, float rate, float life,
                const mlVector3D& velocity, float radius, float delta)
{
    // Neither the base Begin nor the colour function is handled here; the callers see to the first
    // beforehand and to the second, if wanted, afterwards.
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(delta);
    stem.SetColor(spColor(0.64f, 0.7f, 1.0f, 0.35f));
    stem.SetReleaseVelocity(velocity);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPixelBlend(2);
    stem.SetTexture(texture);
    stem.SetPosition(position);
    stem.SetDisabled(false);
}

} // namespace

// GumballSpill

ovParticleEmitterBehaviour_GumballSpill::ovParticleEmitterBehaviour_GumballSpill() : m_texture(ovCommonTexture(1))
{
}

void ovParticleEmitterBehaviour_GumballSpill::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                    const mlVector3D& velocity, const mlVector4D& plane,
                                                    const mlVector3D& gravity)
{
    // Release normalises the velocity, so the 4.6 tilts the throw upwards without making it
    // faster. A velocity of (1, 0, 0) goes in as (1, 0, 4.6) and, before the random part, comes
    // out as about (0.21, 0, 0.98).
    BeginSpill(*this, stem, position, velocity + mlVector3D(0.0f, 0.0f, 4.6f), plane, gravity, 0.05f,
               spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetColorFunction(ovParticleColorFunction_Gumballs);
}

void ovParticleEmitterBehaviour_GumballSpill::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_GumballSpill::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    mlVector3D v = mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(2.5f);
    v.Normalise();
    particle.m_velocity = mlVector3DPacked(v);
    shRandom* random = shRandom::GetInstance();
    // The colour function set in Begin goes with this index of 0 to 5. Without the random
    // generator each gumball gets index 0.
    particle.m_user = random != nullptr ? random->GetIntegerBelow(6) : 0u;
}

// GarbageSpill

ovParticleEmitterBehaviour_GarbageSpill::ovParticleEmitterBehaviour_GarbageSpill()
{
    // The gumball constructor has already run and set common texture 1; this replaces it before
    // Begin hands the texture to the stem.
    m_texture = ovEffectTexture("blastedfireparticle");
}

void ovParticleEmitterBehaviour_GarbageSpill::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                    const mlVector3D& velocity, const mlVector4D& plane,
                                                    const mlVector3D& gravity)
{
    // No colour function: the stem keeps the default it was lent with.
    BeginSpill(*this, stem, position, velocity, plane, gravity, 0.25f, spColor(0.2f, 0.6f, 0.7f, 1.0f));
}

void ovParticleEmitterBehaviour_GarbageSpill::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    // Goes to ovParticleEmitterBehaviour and past the gumball version, so the speed is not
    // normalised and no colour index is drawn. A release velocity of (3, 0, 0) ends with an x
    // between 0.5 and 5.5.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(2.5f));
}

// WaterJet

ovParticleEmitterBehaviour_WaterJet::ovParticleEmitterBehaviour_WaterJet() : m_texture(ovEffectTexture("dottyparticle"))
{
}

void ovParticleEmitterBehaviour_WaterJet::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                const mlVector3D& velocity, const mlVector3D& gravity)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_jetVelocity = velocity;
    // 110 drops a second living 1.2 s make about 132 alive at once, which fits the 180 of Request.
    // Raising the rate or the life means checking that number again.
    BeginWater(stem, m_texture, position, 110.0f, 1.2f, m_jetVelocity, 0.14f, 0.4f);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    m_elapsed = 0.0f;
    m_gravity = gravity;
    // A period of 45 to 60 updates, starting anywhere in it.
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float period = 60.0f * (0.75f + 0.25f * r2);
    const float start = 60.0f * r1;
    m_pulse.m_step = c_mlTwoPi / period;
    // Folds the start into the range from 0 up to the period. With r1 = 0.9 and r2 = 0 the start
    // is 54 and the period 45, which leaves 9.
    m_pulse.m_phase = start - period * std::floor(start / period);
    m_voice = ovLoopingSoundPlayer::Started().PlayVoice(ovSoundList::Hydrant, position, false, c_hydrantPriority);
}

void ovParticleEmitterBehaviour_WaterJet::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Scales the stored velocity, not the stem's current one, so the pulses don't compound. A wave
    // of -1 gives 0.75 of the strength, 0 gives 0.875 and 1 gives the whole.
    m_stem->SetReleaseVelocity(m_jetVelocity * (0.75f + 0.25f * 0.5f * (1.0f + m_pulse())));
    m_pulse.Advance();
    if (m_elapsed > 30.0f)
    {
        // This branch runs again on each later update. Repeating the release switch changes
        // nothing, and the zeroed m_voice keeps the voice from being stopped twice.
        m_stem->EnableRelease(false);
        if (m_voice != 0)
            ovLoopingSoundPlayer::Started().StopVoice(m_voice);
        m_voice = 0;
    }
}

void ovParticleEmitterBehaviour_WaterJet::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseWater(particle);
}

void ovParticleEmitterBehaviour_WaterJet::Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_gravity, dt, first, last, lifeRate, particles);
}

// Tests s_instance where Update goes through Started, because the player may already be gone here.
// The voice is forgotten in either case, so a second call does nothing.
void ovParticleEmitterBehaviour_WaterJet::StemLost()
{
    // Otherwise the voice would hold one of the player's slots for ever.
    if (m_voice != 0 && ovLoopingSoundPlayer::s_instance != nullptr)
        ovLoopingSoundPlayer::s_instance->StopVoice(m_voice);
    m_voice = 0;
}

// WaterSplash

ovParticleEmitterBehaviour_WaterSplash::ovParticleEmitterBehaviour_WaterSplash()
    : m_texture(ovEffectTexture("dottyparticle"))
{
}

void ovParticleEmitterBehaviour_WaterSplash::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                   const mlVector3D& velocity, const mlVector3D& gravity)
{
    ovParticleEmitterBehaviour::Begin(stem);
    m_releaseVelocity = velocity;
    // No colour function: the stem keeps the default it was lent with.
    BeginWater(stem, m_texture, position, 5.0f, 0.5f, m_releaseVelocity, 0.04f, 0.01f);
    m_elapsed = 0.0f;
    m_gravity = gravity;
    // Hops are measured from this fixed point, so the splashes don't wander off over time.
    m_centre = position;
    m_moved = false;
}

void ovParticleEmitterBehaviour_WaterSplash::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // At 0.4 s the sine of 4.4 is negative, so the first hop waits until 11 t passes two pi, at
    // about 0.57 s. Until then the splash stays at the centre.
    if (m_elapsed < 0.4f)
        return;
    if (m_elapsed > 31.0f)
        m_stem->EnableRelease(false);
    // The negative half of the wave re-arms the hop and the positive half spends it once. That
    // gives one hop per full cycle of about 0.57 s, however many updates fall into it.
    if (std::sin(11.0f * m_elapsed) <= 0.0f)
    {
        m_moved = false;
        return;
    }
    if (m_moved)
        return;
    // Three draws; the first would be the height's, which stays.
    ovBehaviourDraw();
    // The draw above is thrown away but still uses up a number; without it r2 and r3 would take
    // different values from the sequence.
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    // The spots fill a square, not a circle, so a corner lies about 1.41 from the centre. An r3 of
    // 0.75 moves x by 0.5, and an r2 of 0 moves y by -1.
    m_stem->SetPosition(mlVector3D(m_centre.x - 1.0f + 2.0f * r3, m_centre.y - 1.0f + 2.0f * r2, m_centre.z));
    m_moved = true;
}

void ovParticleEmitterBehaviour_WaterSplash::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseWater(particle);
}

void ovParticleEmitterBehaviour_WaterSplash::Tick(float dt, int first, int last, float lifeRate,
                                                  ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_gravity, dt, first, last, lifeRate, particles);
}
