#pragma once
// The light rigid-body trajectory of tumbling enemy projectiles: no physics body and no collision of
// its own; the logic integrates position, velocity and a per-step spin itself, and its owner handles
// the contacts. Its record also tunes the full rigid-body logic of thrown grenades.

#include "game/weapons/OV_ProjectileLogicBase.h"

// "RigidBodyWeaponBlock": "RigidBodyWeaponDamping:" (0.75), "RigidBodyWeaponMass:" (1.0); the life
// time is not in the file.
class ovProjectileLogicRigidBodyStaticData : public ovProjectileLogicStaticData
{
public:
    static constexpr float c_lifeTime = 5.0f;

    // Also the life time on success.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override;

    float m_damping = 0.75f;
    float m_mass = 1.0f;
    float m_lifeTime = c_lifeTime;
};

class ovRigidBodyProjectileLogic2 : public ovProjectileLogicBase
{
public:
    static constexpr float c_gravity = -9.8f;

    // Moves by the velocity, turns by the spin once, then gravity joins the velocity; never ends the
    // flight itself.
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override { return new ovProjectileLogicRigidBodyStaticData; }

    void SetVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    // The rotation applied after the orientation each step.
    void SetSpin(const mlQuaternion& spin) { m_spin = spin; }
    const mlQuaternion& GetSpin() const { return m_spin; }
    // The record's damping; 0 without a record.
    float GetDampingConstant() const;

private:
    mlVector3D m_velocity = mlVector3DZero;
    mlQuaternion m_spin = mlQuaternionIdentity;
};

// The tumbling flight of thrown grenades: moves and turns as the light logic does and ends when its
// age passes the record's life time (5 s without a record). It does not bounce yet.
class ovRigidBodyProjectileLogic : public ovRigidBodyProjectileLogic2
{
public:
    // Also age 0.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // The light logic's step; false once the age has passed the life time.
    bool Update(float dt) override;
    float GetAge() const { return m_age; }

private:
    float m_age = 0.0f;
};
