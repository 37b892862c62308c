#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"

#include "game/weapons/OV_WeaponRecord.h"

bool ovProjectileLogicRigidBodyStaticData::Serialise(hrSerialiser& s)
{
    if (!(ovWeaponRecord::Begin(s, "RigidBodyWeaponBlock") &&
          ovWeaponRecord::Value(s, "RigidBodyWeaponDamping:", m_damping) &&
          ovWeaponRecord::Value(s, "RigidBodyWeaponMass:", m_mass) && ovWeaponRecord::End(s)))
        return false;
    m_lifeTime = c_lifeTime;
    return true;
}

void ovProjectileLogicRigidBodyStaticData::SetDefault()
{
    m_damping = 0.75f;
    m_mass = 1.0f;
    m_lifeTime = c_lifeTime;
}

bool ovRigidBodyProjectileLogic2::Update(float dt)
{
    m_position += m_velocity * dt;
    m_orientation = m_orientation * m_spin;
    m_velocity.z += c_gravity * dt;
    return true;
}

float ovRigidBodyProjectileLogic2::GetDampingConstant() const
{
    const auto* record = static_cast<const ovProjectileLogicRigidBodyStaticData*>(m_staticData);
    return record != nullptr ? record->m_damping : 0.0f;
}

void ovRigidBodyProjectileLogic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovRigidBodyProjectileLogic2::Setup(position, orientation);
    m_age = 0.0f;
}

bool ovRigidBodyProjectileLogic::Update(float dt)
{
    ovRigidBodyProjectileLogic2::Update(dt);
    m_age += dt;
    const auto* record = static_cast<const ovProjectileLogicRigidBodyStaticData*>(m_staticData);
    const float lifeTime = record != nullptr ? record->m_lifeTime : ovProjectileLogicRigidBodyStaticData::c_lifeTime;
    return m_age <= lifeTime;
}
