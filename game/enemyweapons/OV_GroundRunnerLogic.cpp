/*
 * Moves a projectile in a straight level line and reports when its run is over. Setup fixes the
 * start point, heading and starting speed, and Update then advances along that heading and adds up
 * the distance. The speed is copied at Setup, while acceleration and range are read from the
 * record on every moving step, so a change to the record reaches a projectile already under way.
 */
#include "game/enemyweapons/OV_GroundRunnerLogic.h"

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_WeaponRecord.h"

namespace
{

// Compared with a squared length, so a level part up to about 1e-6 long counts as no heading.
constexpr float c_levelEpsilon = 1.0e-12f;

} // namespace

const kswString ovProjectileLogicGroundRunnerStaticData::c_blockString("GroundRunnerWeaponBlock");
const kswString ovProjectileLogicGroundRunnerStaticData::c_speedString("GroundRunnerWeaponSpeed:");
const kswString ovProjectileLogicGroundRunnerStaticData::c_accelerationString("GroundRunnerWeaponAcceleration:");
const kswString ovProjectileLogicGroundRunnerStaticData::c_rangeString("GroundRunnerWeaponRange:");

void ovProjectileLogicGroundRunnerStaticData::SetDefault()
{
    m_speed = 1.0f;
    m_acceleration = 0.0f;
    m_range = 100.0f;
}

bool ovProjectileLogicGroundRunnerStaticData::Serialise(hrSerialiser& s)
{
    // The chain stops at the first call that fails; fields read before it are then overwritten by
    // SetDefault.
    if (ovWeaponRecord::Begin(s, c_blockString.c_str()) && ovWeaponRecord::Value(s, c_speedString.c_str(), m_speed) &&
        ovWeaponRecord::Value(s, c_accelerationString.c_str(), m_acceleration) &&
        ovWeaponRecord::Value(s, c_rangeString.c_str(), m_range) && ovWeaponRecord::End(s))
        return true;
    SetDefault();
    return false;
}

void ovProjectileLogicGroundRunner::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_position = ovCollisionManager::CalculateGroundPosition(position);
    mlVector3D forward = orientation.TransformVector(mlVectorX);
    forward.z = 0.0f;
    // What is left of a vertical axis after turning is rounding, not a heading.
    m_hasHeading = forward.x * forward.x + forward.y * forward.y > c_levelEpsilon;
    if (m_hasHeading)
    {
        forward.NormaliseSafe();
        m_orientation = mlQuaternionFromVectorRotation(mlVectorX, forward);
    }
    const auto* data = static_cast<const ovProjectileLogicGroundRunnerStaticData*>(m_staticData);
    m_speed = data != nullptr ? data->m_speed : 1.0f;
    m_distanceTravelled = 0.0f;
}

bool ovProjectileLogicGroundRunner::Update(float dt)
{
    if (!m_active)
        return true;
    // Without a level heading it could never cover its range.
    if (!m_hasHeading)
        return false;
    // Uses the speed from before this update's gain: from speed 1 with acceleration 1 and dt 0.5,
    // the first step covers 0.5 and the second 0.75.
    const mlVector3D step = m_orientation.TransformVector(mlVectorX) * (m_speed * dt);
    m_position += step;
    m_distanceTravelled += step.Magnitude();
    const auto* data = static_cast<const ovProjectileLogicGroundRunnerStaticData*>(m_staticData);
    // Without a record the creation values apply, so acceleration is 1 and range 1000, not the 0
    // and 100 of SetDefault.
    const ovProjectileLogicGroundRunnerStaticData created;
    const ovProjectileLogicGroundRunnerStaticData& record = data != nullptr ? *data : created;
    // The last step is not cut short, so the final position can lie past the range.
    if (m_distanceTravelled >= record.m_range)
        return false;
    m_speed += record.m_acceleration * dt;
    return true;
}
