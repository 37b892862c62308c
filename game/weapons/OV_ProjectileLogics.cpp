/*
 * Moves projectiles along their paths: straight, homing, standing still, falling or following a
 * scene node. Setup resets the flight and, for the straight and homing kinds, copies the start
 * speed from the level's record; Update then advances one step and, where the kind has a range or
 * age limit, returns false once it is used up. The physics and follow-node kinds never end a
 * flight themselves. Records are shared between projectiles, so what changes in flight is kept in
 * the logic.
 */
#include "game/weapons/OV_ProjectileLogics.h"

#include "game/weapons/OV_WeaponRecord.h"

#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

#include <cmath>

namespace
{

// An unchecked cast: the record must be of the class that the logic's own GetStaticStruct makes.
// Null stays null, and the callers test for it.
template <typename T>
const T* RecordOf(const ovProjectileLogicStaticData* data)
{
    return static_cast<const T*>(data);
}

mlVector3D Forward(const mlQuaternion& orientation)
{
    return orientation.TransformVector(mlVectorX);
}

} // namespace

// Straight.

bool ovProjectileLogicStraightStaticData::Serialise(hrSerialiser& s)
{
    // The first failure stops the chain and can leave the record partly read; its owner then calls
    // SetDefault.
    return ovWeaponRecord::Begin(s, "StraightWeaponBlock") &&
           ovWeaponRecord::Value(s, "StraightWeaponSpeed:", m_speed) &&
           ovWeaponRecord::Value(s, "StraightWeaponAcceleration:", m_acceleration) &&
           ovWeaponRecord::Value(s, "StraightWeaponRange:", m_range) && ovWeaponRecord::End(s);
}

void ovProjectileLogicStraightStaticData::SetDefault()
{
    m_speed = 1.0f;
    m_acceleration = 0.0f;
    m_range = 100.0f;
}

void ovProjectileLogicStraight::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    const auto* record = RecordOf<ovProjectileLogicStraightStaticData>(m_staticData);
    m_speed = record != nullptr ? record->m_speed : 1.0f;
    m_distanceTravelled = 0.0f;
}

bool ovProjectileLogicStraight::Update(float dt)
{
    if (!m_active)
        return true;
    const mlVector3D d = Forward(m_orientation) * (m_speed * dt);
    m_position += d;
    m_distanceTravelled += d.Magnitude();
    // Without a record the flight has no range and no acceleration.
    const auto* record = RecordOf<ovProjectileLogicStraightStaticData>(m_staticData);
    if (record == nullptr)
        return true;
    // The step that reaches the range has already moved the projectile, so a flight can end a
    // little beyond it.
    if (m_distanceTravelled >= record->m_range)
        return false;
    // Speed changes after the move: at speed 10, acceleration 5 and dt 0.1 the first step covers
    // 1.0 and the next 1.05.
    m_speed += record->m_acceleration * dt;
    return true;
}

mlVector3D ovProjectileLogicStraight::CalculateApproximatePositionAt(float t) const
{
    if (!m_active)
        return mlVector3DZero;
    // Assumes the present speed and heading; acceleration and range are left out.
    return m_position + Forward(m_orientation) * (m_speed * t);
}

void ovProjectileLogicStraightSlightlyRand::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicStraight::Setup(position, orientation);
    // Without the game's random source every shot flies at full speed.
    shRandom* random = shRandom::GetInstance();
    const float r = random != nullptr ? random->GetFloat(0.0f, 1.0f) : 1.0f;
    // Scales the speed the base Setup has just taken from the record, by 0.75 to 1: r = 0.4 gives
    // 0.85.
    m_speed *= 0.75f + 0.25f * r;
}

// Homing.

bool ovProjectileLogicHomingStaticData::Serialise(hrSerialiser& s)
{
    // Degrees in the file.
    float turnSpeed = m_turnSpeed / c_radiansPerDegree;
    if (!ovWeaponRecord::Begin(s, "HomingWeaponBlock") || !ovWeaponRecord::Value(s, "HomingWeaponSpeed:", m_speed) ||
        !ovWeaponRecord::Value(s, "HomingWeaponAcceleration:", m_acceleration) ||
        !ovWeaponRecord::Value(s, "HomingWeaponRange:", m_range) ||
        !ovWeaponRecord::Value(s, "HomingWeaponTurnSpeed:", turnSpeed))
        return false;
    // Converted back only when reading, so that writing does not change the shared record by
    // rounding.
    if (s.Input())
        m_turnSpeed = turnSpeed * c_radiansPerDegree;
    return ovWeaponRecord::Value(s, "HomingWeaponDelay:", m_delay) && ovWeaponRecord::End(s);
}

void ovProjectileLogicHomingStaticData::SetDefault()
{
    m_speed = 1.0f;
    m_acceleration = 0.0f;
    m_range = 100.0f;
    m_turnSpeed = 0.0f;
    m_delay = 0.0f;
}

void ovProjectileLogicHoming::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    const ovProjectileLogicHomingStaticData* record = Record();
    m_speed = record != nullptr ? record->m_speed : 1.0f;
    m_homingDelayLeft = record != nullptr ? record->m_delay : 0.0f;
    m_distanceTravelled = 0.0f;
}

// turnSpeed is the largest turn of one call, in radians; factor shrinks the angle before that
// limit applies. With an angle of 0.4 and turnSpeed 0.1, factor 0.1 turns by 0.04 and factor 1 by
// 0.1.
void ovProjectileLogicHoming::TurnTowardsTarget(float factor, float turnSpeed)
{
    const mlVector3D f = Forward(m_orientation);
    mlVector3D w = m_target;
    if (m_targetIsPosition)
    {
        w = m_target - m_position;
        // A target on the position gives no direction.
        if (!w.NormaliseSafe())
            return;
    }
    // The cross product is the axis that turns f towards w. With the target straight ahead or
    // straight behind it vanishes, and the heading stays as it is.
    mlVector3D axis = mlVectorCross(f, w);
    // The angle between f and w.
    const float angle = std::atan2(axis.Magnitude(), f * w) * factor;
    if (angle == 0.0f || !axis.NormaliseSafe())
        return;
    const float turn = angle < turnSpeed ? angle : turnSpeed;
    m_orientation = mlQuaternion(axis, turn) * m_orientation;
}

bool ovProjectileLogicHoming::Advance(float dt, float range)
{
    const mlVector3D d = Forward(m_orientation) * (m_speed * dt);
    m_position += d;
    m_distanceTravelled += d.Magnitude();
    return m_distanceTravelled < range;
}

bool ovProjectileLogicHoming::Update(float dt)
{
    if (!m_active)
        return true;
    const ovProjectileLogicHomingStaticData* record = Record();
    // With a delay of 0.1 and dt 0.04 three steps fly straight (0.06, 0.02, then -0.02 left) and
    // the fourth steers. The acceleration below tests the delay after the subtraction, so it
    // already begins on the third.
    if (m_homingDelayLeft > 0.0f)
        m_homingDelayLeft -= dt;
    else
        TurnTowardsTarget(1.0f, record != nullptr ? record->m_turnSpeed : 0.0f);
    // Without a record the flight has no range and no acceleration.
    if (!Advance(dt, record != nullptr ? record->m_range : INFINITY))
        return false;
    if (m_homingDelayLeft <= 0.0f && record != nullptr)
        m_speed += record->m_acceleration * dt;
    return true;
}

bool ovProjectileLogicQuinZidoderHoming::Update(float dt)
{
    if (!m_active)
        return true;
    const ovProjectileLogicHomingStaticData* record = Record();
    const float delay = record != nullptr ? record->m_delay : 0.0f;
    if (m_homingDelayLeft < 0.0f || delay <= 0.0f)
    {
        // No delay to grow over: full steering.
        m_factor = 1.0f;
    }
    else
    {
        m_homingDelayLeft -= dt;
        // Grows from 0.1 as the delay runs down: with a delay of 2 and dt 0.5 the first step
        // leaves 1.5 and gives 0.1 + 0.9 * 0.25 = 0.325. It scales both the steering and the
        // acceleration.
        m_factor = 0.1f + 0.9f * (1.0f - m_homingDelayLeft / delay);
    }
    TurnTowardsTarget(m_factor, record != nullptr ? record->m_turnSpeed : 0.0f);
    if (!Advance(dt, record != nullptr ? record->m_range : INFINITY))
        return false;
    if (record != nullptr)
        m_speed += record->m_acceleration * dt * m_factor;
    return true;
}

// Static.

bool ovProjectileLogicStaticStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "StaticWeaponBlock") && ovWeaponRecord::Value(s, "StaticWeaponRange:", m_range) &&
           ovWeaponRecord::Value(s, "StaticWeaponMaxAge:", m_maxAge) && ovWeaponRecord::End(s);
}

void ovProjectileLogicStaticStaticData::SetDefault()
{
    m_range = 100.0f;
    m_maxAge = 5.0f;
}

void ovProjectileLogicStatic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_age = 0.0f;
}

bool ovProjectileLogicStatic::Update(float dt)
{
    const auto* record = RecordOf<ovProjectileLogicStaticStaticData>(m_staticData);
    if (record == nullptr)
        return true;
    // m_active is not consulted, so Stop does not hold the age. A maximum age of 5 with dt 0.5
    // ends the flight on the tenth step.
    m_age += dt;
    return m_age < record->m_maxAge;
}

// Physics.

bool ovPhysicsProjectileLogicStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "PhysicsWeaponBlock") && ovWeaponRecord::Value(s, "PhysicsWeaponMass:", m_mass) &&
           ovWeaponRecord::End(s);
}

void ovPhysicsProjectileLogicStaticData::SetDefault()
{
    m_mass = 0.5f;
}

void ovPhysicsProjectileLogic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    // A launch velocity has to be given after Setup, which clears it.
    m_velocity = mlVector3DZero;
}

bool ovPhysicsProjectileLogic::Update(float dt)
{
    // Moves with the velocity from before this step's pull, so from rest the first step goes
    // nowhere.
    m_position += m_velocity * dt;
    // Without a record nothing pulls it down.
    if (const auto* record = RecordOf<ovPhysicsProjectileLogicStaticData>(m_staticData))
        m_velocity.z += c_gravity * record->m_mass;
    return true;
}

// Follow node.

bool ovProjectileLogicFollowNodeStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "FollowNodeWeaponBlock") &&
           ovWeaponRecord::Value(s, "FollowNodeWeaponRange:", m_range) && ovWeaponRecord::End(s);
}

void ovProjectileLogicFollowNodeStaticData::SetDefault()
{
    m_range = 100.0f;
}

void ovProjectileLogicFollowNode::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_age = 0.0f;
    // The node of the last flight is dropped, so a new one has to be set after Setup.
    m_node = nullptr;
}

bool ovProjectileLogicFollowNode::Update(float dt)
{
    // No value of the record is used here, but without one the projectile does not follow its
    // node.
    if (m_staticData == nullptr || !m_active)
        return true;
    m_age += dt;
    // Without a node it stays where it is.
    if (m_node != nullptr)
    {
        m_position = spSceneUtil::GetWorldSpacePosition(m_node);
        m_orientation = spSceneUtil::GetWorldSpaceOrientation(m_node);
    }
    return true;
}
