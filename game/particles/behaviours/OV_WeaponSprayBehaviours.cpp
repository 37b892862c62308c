/*
 * Produces short sprays for weapon shots and impacts: a high release rate held for a couple of
 * updates, with a random kick for the single particles. The Begin methods here pass their numbers
 * to BeginSpray, which fills in the stem, and then set a countdown that Update runs down until
 * release stops. Release first lets the base class write the particle and then adds to it, so that
 * order matters. One impact also moves its particles itself, with drag.
 */
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

namespace
{

using SprayStyle = spxParticleEmitterBase::RenderStyle;

// The stem of a spray: white, blend 10, fading to black over an upside-down parabola, at the
// position with the texture, releasing.
void BeginSpray(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem, spTexture* texture,
                const mlVector3D& position, float rate, float life, const mlVector3D& velocity, float radius,
                float delta, SprayStyle style)
{
    // The qualified call reaches the base class directly; a plain one would find the sprays' own
    // Begin methods, which call this function.
    behaviour.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(delta);
    stem.EnableRelease(true);
    stem.SetRenderStyle(style);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeToBlackUpsideDownParabola);
    stem.SetPosition(position);
    stem.SetTexture(texture);
    stem.SetDisabled(false);
}

// Speed over life; a life of 0 or less spreads nothing.
float SpreadSpeed(float s, float l)
{
    // Turns a distance into the speed that covers it within one life: 3 units over 0.5 seconds
    // gives 6. The test also keeps a life of 0 from dividing.
    return l > 0.0f ? s / l : 0.0f;
}

// Adds to the velocity already there, so the spray keeps its common direction and the kick only
// scatters it.
void SprayKick(ovParticleEmitterBehaviour::ParticleBase& particle, const mlVector3D& kick)
{
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + kick);
}

// For sprays with no common velocity, and as the zero acceleration of the bazooka impact.
const mlVector3D c_sprayStill(0.0f, 0.0f, 0.0f);

} // namespace

// KelortianBombBallistic

ovParticleEmitterBehaviour_KelortianBombBallistic::ovParticleEmitterBehaviour_KelortianBombBallistic()
    : m_texture(ovArchiveTexture("/weapons/KelortianBomb/kelortian_ballistic_streak"))
{
}

void ovParticleEmitterBehaviour_KelortianBombBallistic::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                              const mlVector3D& velocity, float s, float l, int n)
{
    // The rate is tied to the short countdown: 30 * n a second over two sixtieths of a second
    // comes to n particles. Changing the countdown below therefore changes how many appear.
    BeginSpray(*this, stem, m_texture, position, 30.0f * static_cast<float>(n), l, velocity, 0.25f, 0.0f,
               spxParticleEmitterBase::RenderStyle_Streaks);
    m_framesLeft = 2;
    m_spreadSpeed = SpreadSpeed(s, l);
}

void ovParticleEmitterBehaviour_KelortianBombBallistic::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_KelortianBombBallistic::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float s = m_spreadSpeed;
    // Drawn in separate statements because C++ leaves the order of constructor arguments open;
    // this way the same draws always land on the same axes. With s = 2, x and y lie between -2 and
    // 2 and z between 0 and 0.5.
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    // Never downwards, and only a quarter as deep upwards.
    SprayKick(particle, mlVector3D(-s + 2.0f * s * r3, -s + 2.0f * s * r2, 0.25f * s * r1));
}

// QuinAreaEffectBallistic

ovParticleEmitterBehaviour_QuinAreaEffectBallistic::ovParticleEmitterBehaviour_QuinAreaEffectBallistic()
    : m_texture(ovArchiveTexture("/weapons/quinareaeffect/particle_area1"))
{
}

void ovParticleEmitterBehaviour_QuinAreaEffectBallistic::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position,
                                                               const mlVector3D& velocity, float s, float l, int n)
{
    // Same rate rule as the Kelortian spray, so n again stands for the particles of two sixtieths
    // of a second.
    BeginSpray(*this, stem, m_texture, position, 30.0f * static_cast<float>(n), l, velocity, 0.25f, 0.0f,
               spxParticleEmitterBase::RenderStyle_Streaks);
    m_framesLeft = 2;
    m_spreadSpeed = SpreadSpeed(s, l);
}

void ovParticleEmitterBehaviour_QuinAreaEffectBallistic::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_QuinAreaEffectBallistic::Release(ParticleBase& particle,
                                                                 const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Unlike the Kelortian kick this one is a full box, so particles can be pushed downwards too.
    SprayKick(particle, ovBehaviourDrawCube(m_spreadSpeed));
}

// KelortianDirectionalJets

void ovParticleEmitterBehaviour_KelortianDirectionalJets::Update()
{
    // The emitter is moved before the countdown; without a node it stays where it was put.
    if (m_node != nullptr)
        m_stem->SetPosition(spSceneUtil::GetWorldSpacePosition(m_node));
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_KelortianDirectionalJets::Release(ParticleBase& particle,
                                                                  const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float r1 = ovBehaviourDraw();
    const float r2 = ovBehaviourDraw();
    const float r3 = ovBehaviourDraw();
    // A narrow jet along the local y axis: 0.5 to 3 along it and at most 0.2 to either side. Draws
    // of 0.5 give (0, 1.75, 0).
    const mlVector3D jet(-0.2f + 0.4f * r3, 0.5f + 2.5f * r2, -0.2f + 0.4f * r1);
    // The jet is built in the emitter's own space, so it has to be turned with the transform to
    // follow the weapon; without one it is used as it is.
    SprayKick(particle, toWorld != nullptr ? toWorld->TransformVector(jet) : jet);
}

// DreppBeamDispersal

ovParticleEmitterBehaviour_DreppBeamDispersal::ovParticleEmitterBehaviour_DreppBeamDispersal()
    : m_texture(ovArchiveTexture("dispersal_sprite"))
{
}

void ovParticleEmitterBehaviour_DreppBeamDispersal::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                          float radius, int n)
{
    // There is no common velocity, since the particles get their place from the beam in Release.
    BeginSpray(*this, stem, m_texture, position, 30.0f * static_cast<float>(n), 1.0f, c_sprayStill, radius, -radius,
               spxParticleEmitterBase::RenderStyle_Balls);
    m_framesLeft = 2;
}

void ovParticleEmitterBehaviour_DreppBeamDispersal::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_DreppBeamDispersal::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                            int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The beam's ends are read at each release and Begin does not set them, so they must be filled
    // in before particles are released.
    ovReleaseAlongBeam(particle, m_beamStart, m_beamEnd);
}

// GenericImpactSpark

ovParticleEmitterBehaviour_GenericImpactSpark::ovParticleEmitterBehaviour_GenericImpactSpark()
    : m_texture(ovArchiveTexture("/weapons/GenericGFX/GenericSymetricalStreak"))
{
}

void ovParticleEmitterBehaviour_GenericImpactSpark::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

// The kick's half-width is m_spreadSpeed, read anew for each particle, so a change to it affects
// later releases only.
void ovParticleEmitterBehaviour_GenericImpactSpark::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                            int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    SprayKick(particle, ovBehaviourDrawCube(m_spreadSpeed));
}

// DreppBazookaCreatureImpact

ovParticleEmitterBehaviour_DreppBazookaCreatureImpact::ovParticleEmitterBehaviour_DreppBazookaCreatureImpact()
    : m_texture(ovArchiveTexture("dispersal_sprite"))
{
}

void ovParticleEmitterBehaviour_DreppBazookaCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                  const mlVector3D& position,
                                                                  const mlVector3D& velocity)
{
    // 1800 a second over two sixtieths of a second is 60 particles.
    BeginSpray(*this, stem, m_texture, position, 1800.0f, 0.4f, velocity, 0.17f, -0.1f,
               spxParticleEmitterBase::RenderStyle_Streaks);
    m_framesLeft = 2;
    // Both are reset on each Begin, so a caller who wants another acceleration or drag must set it
    // afterwards.
    m_acceleration = c_sprayStill;
    m_drag = 2.5f;
}

void ovParticleEmitterBehaviour_DreppBazookaCreatureImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_DreppBazookaCreatureImpact::Release(ParticleBase& particle,
                                                                    const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // A fixed spread of up to 6 on each axis, on top of the velocity given to Begin.
    SprayKick(particle, ovBehaviourDrawCube(6.0f));
}

void ovParticleEmitterBehaviour_DreppBazookaCreatureImpact::Tick(float dt, int first, int last, float lifeRate,
                                                                 ParticleBase* particles)
{
    const mlVector3D gain = m_acceleration * dt;
    // The share of speed that survives the step: a drag of 2.5 and a dt of 0.02 keep 0.95. It
    // stays positive only while dt is below 0.4 seconds; beyond that the velocity would flip.
    const float keep = 1.0f - m_drag * dt;
    // The last index is included, so a range with last below first moves nothing.
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        // This Tick does the whole step by itself, so it has to advance the age as well.
        p.m_age += lifeRate * dt;
        const mlVector3D v(p.m_velocity);
        // The position moves with the speed from before this step; acceleration and drag show from
        // the next step on.
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt);
        p.m_velocity = mlVector3DPacked((v + gain) * keep);
    }
}

// DogPoopCreatureImpact

ovParticleEmitterBehaviour_DogPoopCreatureImpact::ovParticleEmitterBehaviour_DogPoopCreatureImpact()
    : m_texture(ovArchiveTexture("/weapons/DogPoopGun/poopdogimpactglow"))
{
    // Set once here and left alone by Begin, so these values carry over from one burst to the
    // next.
    m_spread = 1.0f;
    m_drag = 0.4f;
}

void ovParticleEmitterBehaviour_DogPoopCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                             const mlVector3D& position)
{
    // A rate of 600 over two sixtieths of a second gives 20 particles. They get no velocity from
    // the stem.
    BeginSpray(*this, stem, m_texture, position, 600.0f, 0.5f, c_sprayStill, 0.17f, -0.17f,
               spxParticleEmitterBase::RenderStyle_Balls);
    m_framesLeft = 2;
}

void ovParticleEmitterBehaviour_DogPoopCreatureImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

// CreamCornCreatureImpact

ovParticleEmitterBehaviour_CreamCornCreatureImpact::ovParticleEmitterBehaviour_CreamCornCreatureImpact()
    : m_texture(ovArchiveTexture("/weapons/CreamCornGun/CreamCorn_impactcircle"))
{
    // The same spread as the dog poop impact but twice its drag value.
    m_spread = 1.0f;
    m_drag = 0.8f;
}

void ovParticleEmitterBehaviour_CreamCornCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position)
{
    // Rate and life match the dog poop impact; the particles start smaller, at 0.07 instead of
    // 0.17, and have a much weaker radius change.
    BeginSpray(*this, stem, m_texture, position, 600.0f, 0.5f, c_sprayStill, 0.07f, -0.01f,
               spxParticleEmitterBase::RenderStyle_Balls);
    m_framesLeft = 2;
}

void ovParticleEmitterBehaviour_CreamCornCreatureImpact::Update()
{
    // Works on the member itself, so the count carries on from update to update until the next
    // Begin sets it to 2 again.
    ovCountDownRelease(*m_stem, m_framesLeft);
}
