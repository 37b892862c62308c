/*
 * Draws particles in towards a weapon node by solving, at release, for the velocity that closes
 * the gap within one particle life. Both charges share two helpers: UpdateCharge fades the stem,
 * runs the release countdown and follows the node, and ReleaseCharge places and aims a particle.
 * Tick must apply the same acceleration that ReleaseCharge allowed for, or the particles miss.
 * Update and Release use the held stem without a test, so a behaviour has to be begun first.
 */
#include "game/particles/behaviours/OV_WeaponChargeBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

namespace
{

// The fade is per call and not per second: 60 calls leave 0.99^60, about 55 % of the alpha. It
// shrinks by a factor, so it never arrives at exactly 0.
void UpdateCharge(ovParticleEmitterStem& stem, int32_t& framesLeft, const spSceneNode* node)
{
    spColor colour = stem.GetColor();
    colour.a *= 0.99f;
    stem.SetColor(colour);
    ovCountDownRelease(stem, framesLeft);
    if (node != nullptr)
        stem.SetPosition(spSceneUtil::GetWorldSpacePosition(node));
}

// Starts the particle at o from the emitter, o in the box, aimed back at the emitter over the life.
void ReleaseCharge(const ovParticleEmitterStem& stem, ovParticleEmitterBehaviour::ParticleBase& particle,
                   float spread, const mlVector3D& targetOffset, const mlVector3D& acceleration)
{
    // Solves o + v * life + a * life² / 2 = 0 for v. With o = (1, 0, 0), a life of 0.5 and no
    // acceleration, v is (-2, 0, 0). The target offset shifts where particles start, not where
    // they arrive.
    const mlVector3D o = ovBehaviourDrawCube(spread) + targetOffset;
    const float life = 1.0f / stem.GetAgeRate();
    particle.m_velocity = mlVector3DPacked((-o - acceleration * (0.5f * life * life)) * (1.0f / life));
    // Added to the position the base Release wrote, so that call must come first; the velocity
    // above is overwritten instead.
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + o);
}

} // namespace

// DreppWeaponCharge

ovParticleEmitterBehaviour_DreppWeaponCharge::ovParticleEmitterBehaviour_DreppWeaponCharge()
    : m_texture(ovArchiveTexture("dispersal_sprite"))
{
}

void ovParticleEmitterBehaviour_DreppWeaponCharge::Begin(ovParticleEmitterStem& stem, spSceneNode& node)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(100.0f);
    stem.SetParticleLife(0.5f);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetRadius(0.5f);
    stem.SetRadiusDelta(-0.2f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    constexpr float c_half = 127.0f / 255.0f;
    stem.SetColor(spColor(c_half, c_half, 1.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlphaIn);
    stem.SetTexture(m_texture);
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    stem.SetDisabled(false);
    // One second's worth of updates. At 100 a second and a life of 0.5 seconds about 50 particles
    // are alive at once, well inside the 200 requested.
    m_framesLeft = static_cast<int32_t>(ovSimulationStepsPerSecond());
    m_targetOffset = mlVector3D(0.0f, 0.0f, 0.0f);
    m_acceleration = mlVector3D(0.0f, 0.0f, 0.0f);
    m_spreadSpeed = 1.25f;
    // Only the pointer is kept and every Update reads it, so the node must outlive the charge. It
    // also moves the emitter away from the origin set above.
    m_node = &node;
}

void ovParticleEmitterBehaviour_DreppWeaponCharge::Update()
{
    UpdateCharge(*m_stem, m_framesLeft, m_node);
}

void ovParticleEmitterBehaviour_DreppWeaponCharge::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseCharge(*m_stem, particle, m_spreadSpeed, m_targetOffset, m_acceleration);
}

void ovParticleEmitterBehaviour_DreppWeaponCharge::Tick(float dt, int first, int last, float lifeRate,
                                                        ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}

// QuinZidoderWeaponCharge

void ovParticleEmitterBehaviour_QuinZidoderWeaponCharge::Update()
{
    UpdateCharge(*m_stem, m_framesLeft, m_node);
}

void ovParticleEmitterBehaviour_QuinZidoderWeaponCharge::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                 int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseCharge(*m_stem, particle, m_spreadSpeed, m_targetOffset, m_acceleration);
}

void ovParticleEmitterBehaviour_QuinZidoderWeaponCharge::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}

// Only new releases stop; particles already in flight carry on to their target.
void ovParticleEmitterBehaviour_QuinZidoderWeaponCharge::EndRelease()
{
    if (m_stem != nullptr)
        m_stem->EnableRelease(false);
}
