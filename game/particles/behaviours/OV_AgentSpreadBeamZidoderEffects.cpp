/*
 * Sets up short particle bursts and shapes each particle as it leaves the stem. Where a class has
 * a Begin, it configures the stem through ovBeginAgentWeaponEffect, then stores the countdown and
 * any spread or axes that Release will read. Update spends that countdown and switches the stem's
 * release off when it runs out. Each Release runs the base version first, so the particle is fully
 * set up, and then adds a random kick or overwrites its placement. The random draws come from one
 * shared sequence, so their number and order affect everything drawn later.
 */
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"

#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_LaserImpactBehaviours.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/UT_Geometry.h"

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Style = spxParticleEmitterBase::RenderStyle;

// The creature impacts pass this as their velocity, so the sideways motion they add comes from
// m_spread alone. The dust also takes it as its direction when it has none.
const mlVector3D c_still(0.0f, 0.0f, 0.0f);
constexpr Style c_balls = spxParticleEmitterBase::RenderStyle_Balls;
constexpr Style c_streaks = spxParticleEmitterBase::RenderStyle_Streaks;

// Adds to the velocity the base Release left instead of replacing it, so a moving effect keeps its
// drift. With half 6 each component changes by -6 to 6, at a cost of three draws.
void Kick(Particle& particle, float half)
{
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(half));
}

} // namespace

// QuinSpreadMuzzle

ovParticleEmitterBehaviour_QuinSpreadMuzzle::ovParticleEmitterBehaviour_QuinSpreadMuzzle()
    : m_texture(ovArchiveTexture("/weapons/QuinSpread/q_spread_streak"))
{
}

void ovParticleEmitterBehaviour_QuinSpreadMuzzle::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinSpreadMuzzle::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                          int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The draws are taken in separate statements to fix their order as z, y, x. Three draws of 0.5
    // add (1.5, 0, 0): y and z are centred on zero, while x is never pushed backwards.
    const float z = -3.0f + 6.0f * ovBehaviourDraw();
    const float y = -3.0f + 6.0f * ovBehaviourDraw();
    const float x = 3.0f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + mlVector3D(x, y, z));
}

void ovParticleEmitterBehaviour_QuinSpreadMuzzle::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                        const mlVector3D& velocity)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 540.0f, 0.13f, velocity, 0.17f, -0.05f, c_streaks);
    // Update subtracts before it tests, so 2 leaves release on after the first update (2 to 1) and
    // ends it on the second (1 to 0). It has to be set on every start, because a finished run
    // leaves the count at 0 or below.
    m_framesLeft = 2;
}

// QuinBeamMuzzle

ovParticleEmitterBehaviour_QuinBeamMuzzle::ovParticleEmitterBehaviour_QuinBeamMuzzle()
    : m_texture(ovArchiveTexture("/weapons/QuinBeam/streak_particle"))
{
}

void ovParticleEmitterBehaviour_QuinBeamMuzzle::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBeamMuzzle::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                        int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The node is read again for each particle, so a burst follows a moving node. The pointer must
    // stay valid for as long as the stem releases. A null node keeps the position from the base
    // Release.
    if (m_node != nullptr)
        particle.m_position = mlVector3DPacked(spSceneUtil::GetWorldSpacePosition(m_node));
    Kick(particle, m_spread);
}

// QuinBeamWorldImpact

ovParticleEmitterBehaviour_QuinBeamWorldImpact::ovParticleEmitterBehaviour_QuinBeamWorldImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinBeam/beam_sprite"))
{
}

void ovParticleEmitterBehaviour_QuinBeamWorldImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBeamWorldImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                             int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The spread is fixed here, so this class needs no m_spread set before it releases.
    Kick(particle, 6.0f);
}

// QuinBeamDispersal

void ovParticleEmitterBehaviour_QuinBeamDispersal::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinBeamDispersal::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // This replaces both the position and the velocity from the base Release, unlike the kicks,
    // which add to them. The base call is still needed for the rest of the particle's state. Both
    // beam ends must be set before release starts, or the particles gather at the origin.
    ovReleaseAlongBeam(particle, m_beamStart, m_beamEnd);
}

// QuinSpreadWorldImpact

ovParticleEmitterBehaviour_QuinSpreadWorldImpact::ovParticleEmitterBehaviour_QuinSpreadWorldImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinSpread/q_spread_streak"))
{
}

void ovParticleEmitterBehaviour_QuinSpreadWorldImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinSpreadWorldImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                               int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle, m_spread);
}

// Replaces the inherited per-step motion with the shared falling-sparks function. The other
// behaviours here keep the tick they inherit.
void ovParticleEmitterBehaviour_QuinSpreadWorldImpact::Tick(float dt, int first, int last, float lifeRate,
                                                            ParticleBase* particles)
{
    ovParticleTickFunction_FallingSparks(dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_QuinSpreadWorldImpact::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                             const mlVector3D& velocity, float spread)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 60.0f, 0.45f, velocity, 0.1f, -0.1f, c_streaks);
    // A long count with a low rate gives a trickle instead of a burst: the count goes from 15 to 1
    // over 14 updates, and the 15th switches release off. At 30 steps a second, a rate of 60 is
    // about 2 sparks an update.
    m_framesLeft = 15;
    m_spread = spread;
}

// QuinSpreadCreatureImpact

ovParticleEmitterBehaviour_QuinSpreadCreatureImpact::ovParticleEmitterBehaviour_QuinSpreadCreatureImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinSpread/q_spread_streak"))
{
}

void ovParticleEmitterBehaviour_QuinSpreadCreatureImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinSpreadCreatureImpact::Release(ParticleBase& particle,
                                                                  const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // m_spread is the value given to the latest Begin. At its default of 0 the kick adds nothing
    // but still uses three draws.
    Kick(particle, m_spread);
}

void ovParticleEmitterBehaviour_QuinSpreadCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position, float spread)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 600.0f, 0.25f, c_still, 0.17f, -0.05f, c_streaks);
    // The count and the spread belong to this start. A behaviour used again would otherwise carry
    // over a spent count and the previous hit's spread.
    m_framesLeft = 2;
    m_spread = spread;
}

// QuinZidoderWorldImpact

ovParticleEmitterBehaviour_QuinZidoderWorldImpact::ovParticleEmitterBehaviour_QuinZidoderWorldImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinZidoder/q_zidoder_streak"))
{
}

void ovParticleEmitterBehaviour_QuinZidoderWorldImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinZidoderWorldImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The kick is added to the velocity given to Begin, so the sparks fan out around that
    // direction. A spread of 2 moves each component by at most 2.
    Kick(particle, m_spread);
}

void ovParticleEmitterBehaviour_QuinZidoderWorldImpact::Begin(ovParticleEmitterStem& stem,
                                                              const mlVector3D& position, const mlVector3D& velocity,
                                                              float spread)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 600.0f, 0.3f, velocity, 0.17f, -0.05f, c_streaks);
    m_framesLeft = 2;
    m_spread = spread;
}

// QuinZidoderCreatureImpact

ovParticleEmitterBehaviour_QuinZidoderCreatureImpact::ovParticleEmitterBehaviour_QuinZidoderCreatureImpact()
    : m_texture(ovArchiveTexture("/weapons/QuinZidoder/q_zidoder_creature_streak"))
{
}

void ovParticleEmitterBehaviour_QuinZidoderCreatureImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinZidoderCreatureImpact::Release(ParticleBase& particle,
                                                                   const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle, m_spread);
}

void ovParticleEmitterBehaviour_QuinZidoderCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                 const mlVector3D& position, float spread)
{
    // Rate and step length together set the size of a one-update burst. At 30 steps a second, for
    // example, 1500 a second makes 50 particles, which is exactly what Request asks for.
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 1500.0f, 0.6f, c_still, 0.17f, -0.05f, c_streaks);
    m_framesLeft = 2;
    m_spread = spread;
}

// QuinZidoderDust

ovParticleEmitterBehaviour_QuinZidoderDust::ovParticleEmitterBehaviour_QuinZidoderDust()
    : m_texture(ovArchiveTexture("/weapons/QuinZidoder/zidoder_part_sprite"))
{
}

void ovParticleEmitterBehaviour_QuinZidoderDust::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinZidoderDust::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Spaces the dust along the shot by moving the position, not the velocity. A draw of 0.5 puts
    // the particle 1 unit ahead. With a zero direction the particle stays put, but the draw is
    // still used.
    const float ahead = 2.0f * ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + m_direction * ahead);
    // The first draw drives the V axis and the second the U axis, so swapping them would change
    // the pattern for the same random sequence. With a = 0.25 and b = 0.75 the kick is 1.5 along U
    // and -1.5 along V, with nothing added along the shot.
    const float a = ovBehaviourDraw();
    const float b = ovBehaviourDraw();
    const mlVector3D kick = m_axisU * (-3.0f + 6.0f * b) + m_axisV * (-3.0f + 6.0f * a);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + kick);
}

void ovParticleEmitterBehaviour_QuinZidoderDust::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                       const mlVector3D& velocity)
{
    ovBeginAgentWeaponEffect(*this, stem, position, m_texture, 1200.0f, 0.35f, velocity, 0.25f, -0.25f, c_balls);
    m_framesLeft = 2;
    m_direction = velocity;
    // A zero vector has no length to divide by, so this case must be caught before Normalise. The
    // test is exact: any non-zero velocity, however small, takes the normal path.
    if (velocity.x == 0.0f && velocity.y == 0.0f && velocity.z == 0.0f)
    {
        // No direction to push along or build axes across.
        m_direction = c_still;
        m_axisU = mlVector3D(1.0f, 0.0f, 0.0f);
        m_axisV = mlVector3D(0.0f, 1.0f, 0.0f);
        return;
    }
    // Unit length is what makes the push in Release a distance of 0 to 2 whatever the shot's
    // speed. The axes are built from the normalised direction, so this must come first.
    m_direction.Normalise();
    utCalculateBasisAxesOnPlane(m_direction, m_axisU, m_axisV);
}
