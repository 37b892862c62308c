/*
 * Drives short particle bursts for bolt and homing shots: dust, sparks and splashes. A Begin
 * configures the stem through ovBeginAgentWeaponEffect and then stores the countdown and any
 * direction or spread that the later calls read. Update runs the countdown that ends the release,
 * while Release adjusts each new particle after the base class has started it. Particles already
 * released live out their own life once the countdown is over.
 */
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_LaserImpactBehaviours.h"

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Style = spxParticleEmitterBase::RenderStyle;

const mlVector3D c_still(0.0f, 0.0f, 0.0f);
constexpr Style c_balls = spxParticleEmitterBase::RenderStyle_Balls;
constexpr Style c_streaks = spxParticleEmitterBase::RenderStyle_Streaks;

// Adds a random offset from a cube reaching half to either side on each axis, so the velocity the
// particle already has stays the centre of the spread. The packed velocity is unpacked for the sum
// and packed again.
void Kick(Particle& particle, float half)
{
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(half));
}

} // namespace

void ovBeginAgentWeaponEffect(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem,
                              const mlVector3D& position, spTexture* texture, float rate, float life,
                              const mlVector3D& velocity, float radius, float radiusDelta, Style style)
{
    // The base Begin goes first, named explicitly so that the base version runs whatever the
    // behaviour's class, and the settings below are laid over it.
    behaviour.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.EnableRelease(true);
    stem.SetRenderStyle(style);
    stem.SetPosition(position);
    // White leaves the texture's tint alone; the fade over a particle's life comes from the colour
    // function.
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeToBlackUpsideDownParabola);
    stem.SetTexture(texture);
    // Enabled last, once everything else on the stem is set.
    stem.SetDisabled(false);
}

// QuinBoltDust

ovParticleEmitterBehaviour_QuinBoltDust::ovParticleEmitterBehaviour_QuinBoltDust()
    : m_texture(ovArchiveTexture("/weapons/QuinBolt/dust_sprite"))
{
}

void ovParticleEmitterBehaviour_QuinBoltDust::Update()
{
    // The helper changes m_framesLeft through its argument and acts on the stem, so a stem must be
    // attached when this runs.
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBoltDust::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The factor runs from 0.2 to 1.8 and multiplies m_direction, which is not normalised: a
    // direction of length 1 puts the dust 0.2 to 1.8 ahead, one of length 2 puts it 0.4 to 3.6
    // ahead.
    const float ahead = 0.2f + 1.6f * ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + m_direction * ahead);
    // Each draw has its own statement, which fixes the order z, y, x; as constructor arguments
    // their order could vary between compilers.
    const float z = -0.8f + 1.6f * ovBehaviourDraw();
    const float y = -0.8f + 1.6f * ovBehaviourDraw();
    const float x = -1.0f + ovBehaviourDraw();
    // Replaces the velocity from the base Release instead of adding to it. The drift, -1 to 0 in x
    // and -0.8 to 0.8 in y and z, follows fixed axes and not the bolt's direction.
    particle.m_velocity = mlVector3DPacked(x, y, z);
}

void ovParticleEmitterBehaviour_QuinBoltDust::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                    const mlVector3D& velocity, float life, int32_t count)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 120.0f, life, velocity, 0.1f, -0.05f, c_balls);
    m_framesLeft = count;
    // The velocity is kept as the line along which Release places the dust, so its length matters
    // as well as its heading.
    m_direction = velocity;
}

// QuinHomingDust

ovParticleEmitterBehaviour_QuinHomingDust::ovParticleEmitterBehaviour_QuinHomingDust()
    : m_texture(ovArchiveTexture("/weapons/QuinHoming/q_homing_streak"))
{
}

void ovParticleEmitterBehaviour_QuinHomingDust::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinHomingDust::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                        int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The first draw goes to m_axisV and the second to m_axisU. Draws of 0.75 and 0.25 give a = 1
    // and b = -1, so the velocity gains m_axisV minus m_axisU.
    const float a = -2.0f + 4.0f * ovBehaviourDraw();
    const float b = -2.0f + 4.0f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + m_axisU * b + m_axisV * a);
}

// QuinHomingWorldImpact

ovParticleEmitterBehaviour_QuinHomingWorldImpact::ovParticleEmitterBehaviour_QuinHomingWorldImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinHoming/homing_world_impact_sprite"))
{
}

void ovParticleEmitterBehaviour_QuinHomingWorldImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinHomingWorldImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                               int index)
{
    // The base call must come first, since Kick adds to the velocity the particle already holds.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle, 2.5f);
}

void ovParticleEmitterBehaviour_QuinHomingWorldImpact::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                             const mlVector3D& velocity)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 600.0f, 0.25f, velocity, 0.17f, -0.05f, c_streaks);
    // The countdown drops before release is judged, so 10 gives nine updates of release; a burst
    // of n updates needs n + 1 here.
    m_framesLeft = 10;
}

// QuinHomingCreatureImpact

ovParticleEmitterBehaviour_QuinHomingCreatureImpact::ovParticleEmitterBehaviour_QuinHomingCreatureImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinHoming/homing_world_impact_sprite"))
{
}

void ovParticleEmitterBehaviour_QuinHomingCreatureImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinHomingCreatureImpact::Release(ParticleBase& particle,
                                                                  const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle, m_spread);
}

void ovParticleEmitterBehaviour_QuinHomingCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position, float spread)
{
    // There is no release velocity, so the splash has no preferred heading and its speed comes
    // from the kick in Release.
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 1500.0f, 0.35f, c_still, 0.3f, -0.05f, c_balls);
    m_framesLeft = 2;
    // Read by Release for every particle, so a new Begin also changes the spread of whatever this
    // behaviour releases next; 0 would add no kick.
    m_spread = spread;
}

// QuinBoltWorldImpact

ovParticleEmitterBehaviour_QuinBoltWorldImpact::ovParticleEmitterBehaviour_QuinBoltWorldImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinBolt/bolt_streak"))
{
}

void ovParticleEmitterBehaviour_QuinBoltWorldImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBoltWorldImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                             int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle, 3.0f);
}

void ovParticleEmitterBehaviour_QuinBoltWorldImpact::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    // The base Tick is not called, so what happens to these particles per tick is up to this
    // function; the other effects here keep the inherited Tick.
    ovParticleTickFunction_FallingSparks(dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_QuinBoltWorldImpact::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                           const mlVector3D& velocity)
{
    // The caller's velocity is the centre of the spray, and Release adds up to 3 either way on
    // each axis, so a slow velocity gives sparks in all directions and a fast one a directed jet.
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 600.0f, 0.3f, velocity, 0.17f, -0.05f, c_streaks);
    m_framesLeft = 2;
}

// QuinBoltCreatureImpact

ovParticleEmitterBehaviour_QuinBoltCreatureImpact::ovParticleEmitterBehaviour_QuinBoltCreatureImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinBolt/bolt_streak"))
{
}

void ovParticleEmitterBehaviour_QuinBoltCreatureImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBoltCreatureImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The spread is the caller's choice here, unlike the world impact's fixed 3, so one effect can
    // serve weak and strong hits.
    Kick(particle, m_spread);
}

void ovParticleEmitterBehaviour_QuinBoltCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                              const mlVector3D& position, float spread)
{
    // A life of 0.4 seconds far outlasts the single update of release, so the streaks appear as
    // one burst and fade together.
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 900.0f, 0.4f, c_still, 0.2f, -0.01f, c_streaks);
    m_framesLeft = 2;
    m_spread = spread;
}

// QuinBoltCreatureImpactTwo

ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo::ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo()
    : m_texture(ovArchiveTexture("/weapons/QuinBolt/dust_sprite"))
{
}

void ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo::Release(ParticleBase& particle,
                                                                   const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle, m_spread);
}

void ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position, float spread)
{
    // Shares the radius, life and countdown of the streak splash above but draws balls, at 600 a
    // second instead of 900, in keeping with its smaller request of 20 particles against 30.
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 600.0f, 0.4f, c_still, 0.2f, -0.05f, c_balls);
    m_framesLeft = 2;
    m_spread = spread;
}
