/*
 * Gives each particle a random displacement at birth and the one launch velocity that constant
 * acceleration bends back to its starting spot at the end of its life. Release solves for that
 * velocity with m_acceleration and Tick applies the same field, so both must see one value for a
 * particle to arrive.
 */
#include "game/particles/behaviours/OV_ZidoderChargeBehaviour.h"

#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

ovParticleEmitterBehaviour_ZidoderWeaponCharge::ovParticleEmitterBehaviour_ZidoderWeaponCharge()
    : m_texture(ovArchiveTexture("zidoder_blue_trail"))
{
}

void ovParticleEmitterBehaviour_ZidoderWeaponCharge::Update()
{
    if (m_node != nullptr)
        m_stem->SetPosition(spSceneUtil::GetWorldSpacePosition(m_node));
}

void ovParticleEmitterBehaviour_ZidoderWeaponCharge::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                             int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Solves p + v * life + a * life * life / 2 = 0 for v. With p.z = 4, a.z = -1 and a life of 2,
    // v.z is (-4 + 2) / 2 = -1, and 4 - 2 - 2 = 0.
    const mlVector3D p = ovBehaviourDrawCube(m_spread) + m_targetOffset;
    // The age rate must not be zero, since it is divided by here; a rate of 0.5 gives a life of 2.
    const float life = 1.0f / m_stem->GetAgeRate();
    particle.m_velocity = mlVector3DPacked((-p - m_acceleration * (0.5f * life * life)) * (1.0f / life));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + p);
}

void ovParticleEmitterBehaviour_ZidoderWeaponCharge::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAcceleration(m_acceleration, dt, first, last, lifeRate, particles);
}
