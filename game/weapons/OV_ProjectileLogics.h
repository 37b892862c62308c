#pragma once
// The trajectory logics of projectiles and their records: straight flight (with a slightly random
// speed for the auto-blaster), homing on a position or a direction (with the dragoon's variant that
// steers harder as its delay runs out), standing still for an age, falling under gravity, and
// following a scene node.

#include "game/weapons/OV_ProjectileLogicBase.h"

class spSceneNode;

// "StraightWeaponBlock": "StraightWeaponSpeed:", "StraightWeaponAcceleration:",
// "StraightWeaponRange:". Defaults 1, 0, 100; a fresh record holds 1, 1, 1000.
class ovProjectileLogicStraightStaticData : public ovProjectileLogicStaticData
{
public:
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_speed = 1.0f;
    float m_acceleration = 1.0f;
    float m_range = 1000.0f;
};

// Flies along its forward axis, accelerating, until it has covered the record's range.
class ovProjectileLogicStraight : public ovProjectileLogicBase
{
public:
    // Also speed from the record (1 without one) and nothing travelled.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override { return new ovProjectileLogicStraightStaticData; }

    // Where the projectile will be after t more seconds at its present speed; zero when not active.
    mlVector3D CalculateApproximatePositionAt(float t) const;
    float GetSpeed() const { return m_speed; }
    float GetDistanceTravelled() const { return m_distanceTravelled; }

protected:
    float m_speed = 1.0f;
    float m_distanceTravelled = 0.0f;
};

// The straight flight at 75 % to 100 % of the record's speed, drawn from the game's random source at
// each launch.
class ovProjectileLogicStraightSlightlyRand : public ovProjectileLogicStraight
{
public:
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
};

// "HomingWeaponBlock": "HomingWeaponSpeed:", "HomingWeaponAcceleration:", "HomingWeaponRange:",
// "HomingWeaponTurnSpeed:" (degrees in the file, radians per step here), "HomingWeaponDelay:"
// (seconds). Defaults 1, 0, 100, 0, 0; a fresh record holds 1, 1, 1000, 0, 0.
class ovProjectileLogicHomingStaticData : public ovProjectileLogicStaticData
{
public:
    static constexpr float c_radiansPerDegree = 0.017453292f;

    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_speed = 1.0f;
    float m_acceleration = 1.0f;
    float m_range = 1000.0f;
    float m_turnSpeed = 0.0f;
    float m_delay = 0.0f;
};

// Flies straight for its delay, then turns each step towards its target by at most the record's
// turn speed, accelerating only after the delay.
class ovProjectileLogicHoming : public ovProjectileLogicBase
{
public:
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override { return new ovProjectileLogicHomingStaticData; }

    // A world position to fly to (isPosition) or a direction to turn to.
    void SetTarget(const mlVector3D& target, bool isPosition)
    {
        m_target = target;
        m_targetIsPosition = isPosition;
    }
    float GetSpeed() const { return m_speed; }
    float GetHomingDelayLeft() const { return m_homingDelayLeft; }
    float GetDistanceTravelled() const { return m_distanceTravelled; }

protected:
    // The record, or null.
    const ovProjectileLogicHomingStaticData* Record() const
    {
        return static_cast<const ovProjectileLogicHomingStaticData*>(m_staticData);
    }
    // Turns the orientation towards the target by the angle between them times the factor, at most
    // the turn speed. A target that gives no turning axis (straight ahead or behind, on the
    // position, a zero direction) does not turn it.
    void TurnTowardsTarget(float factor, float turnSpeed);
    // Moves along the forward axis; true while the range is not reached.
    bool Advance(float dt, float range);

    float m_speed = 1.0f;
    float m_distanceTravelled = 0.0f;
    float m_homingDelayLeft = 0.0f;
    mlVector3D m_target = mlVector3DZero;
    bool m_targetIsPosition = false;
};

// The dragoon's homing: it steers from the start, with a factor that grows from 0.1 to 1 over its
// delay, and speeds up by that factor.
class ovProjectileLogicQuinZidoderHoming : public ovProjectileLogicHoming
{
public:
    bool Update(float dt) override;
    // The steering factor of the last step.
    float GetSteeringFactor() const { return m_factor; }

private:
    float m_factor = 1.0f;
};

// "StaticWeaponBlock": "StaticWeaponRange:" (100, not used), "StaticWeaponMaxAge:" (5).
class ovProjectileLogicStaticStaticData : public ovProjectileLogicStaticData
{
public:
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_range = 100.0f;
    float m_maxAge = 5.0f;
};

// Stands where it was launched until its age reaches the record's maximum.
class ovProjectileLogicStatic : public ovProjectileLogicBase
{
public:
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override { return new ovProjectileLogicStaticStaticData; }
    float GetAge() const { return m_age; }

private:
    float m_age = 0.0f;
};

// "PhysicsWeaponBlock": "PhysicsWeaponMass:" (0.5).
class ovPhysicsProjectileLogicStaticData : public ovProjectileLogicStaticData
{
public:
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_mass = 0.5f;
};

// Falls: the velocity gains gravity times the record's mass once per step, whatever the step time.
// The flight ends only by the projectile's own code or a contact.
class ovPhysicsProjectileLogic : public ovProjectileLogicBase
{
public:
    static constexpr float c_gravity = -9.8f;

    // Also the velocity to zero.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override { return new ovPhysicsProjectileLogicStaticData; }

    void SetInitialVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
    const mlVector3D& GetVelocity() const { return m_velocity; }

private:
    mlVector3D m_velocity = mlVector3DZero;
};

// "FollowNodeWeaponBlock": "FollowNodeWeaponRange:" (100, not used).
class ovProjectileLogicFollowNodeStaticData : public ovProjectileLogicStaticData
{
public:
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_range = 100.0f;
};

// Sits on a scene node (a muzzle, an eye) and takes its world place every step.
class ovProjectileLogicFollowNode : public ovProjectileLogicBase
{
public:
    // Also age 0 and no node.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override
    {
        return new ovProjectileLogicFollowNodeStaticData;
    }
    // The node to follow (not owned), set by the owner after the launch.
    void SetNode(const spSceneNode* node) { m_node = node; }
    const spSceneNode* GetNode() const { return m_node; }
    float GetAge() const { return m_age; }

private:
    float m_age = 0.0f;
    const spSceneNode* m_node = nullptr;
};
