#pragma once
// The two trajectories of thrown, tumbling projectiles, tuned by one record. The full logic runs a
// dynamic body with a collision entity of its own, so the physics library makes it bounce, roll and
// tumble; its flight ends at the record's life time or once it hardly moves sideways. The light logic
// integrates position, velocity and a per-step spin itself, and its owner calls Collide at each world
// contact, which re-draws the tumble and weakens it by the record's damping.

#include "game/weapons/OV_ProjectileLogicBase.h"

#include "physics/PL_PhysicsDynamicBody.h"

class plCollisionEntity;
class plCollisionModelPath;
class plCollisionModelSphere;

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

class ovRigidBodyProjectileLogic : public ovProjectileLogicBase
{
public:
    static constexpr float c_gravity = -9.8f;
    static constexpr float c_maximumSpeed = 100.0f;
    static constexpr float c_collisionRadius = 0.25f;
    static constexpr float c_torqueAttenuation = 0.75f;
    static constexpr float c_inertiaDensity = 0.1f;
    static constexpr float c_inertiaRadius = 0.5f;
    static constexpr float c_spinSpeed = 30.0f;
    // Below this horizontal speed the flight ends.
    static constexpr float c_stopSpeed = 1.0f;

    // Active at the origin; the sphere and its path; no entity.
    ovRigidBodyProjectileLogic();
    // Destroys the entity, then the path and the sphere.
    ~ovRigidBodyProjectileLogic() override;

    // The body reset at the place (speed and spin limited to 100), a new "CharacterGib" entity on it,
    // the inertia of a solid sphere (density 0.1, radius 0.5) with the record's mass, at rest, age 0.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // Destroys the entity, so that a finished grenade blocks nothing.
    void Cleanup() override;
    // Gravity and one step of the body; false at the life time (without a step) or once the
    // horizontal speed is below 1.
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override
    {
        return new ovProjectileLogicRigidBodyStaticData;
    }

    // Limited to the maximum speed.
    void SetVelocity(const mlVector3D& velocity) { m_body.SetVelocity(velocity); }
    const mlVector3D& GetVelocity() const { return m_body.GetVelocity(); }
    // A spin of 30 radians a second about the x axis turned by the rotation.
    void SetSpin(const mlQuaternion& spin);

    float GetAge() const { return m_age; }
    plPhysicsDynamicBody& GetBody() { return m_body; }
    const plPhysicsDynamicBody& GetBody() const { return m_body; }
    plCollisionEntity* GetCollisionEntity() const { return m_collisionEntity; }

private:
    float m_age = 0.0f;
    plPhysicsDynamicBody m_body;
    plCollisionEntity* m_collisionEntity = nullptr;
    plCollisionModelSphere* m_collisionSphere;
    plCollisionModelPath* m_collisionPath;
};

class ovRigidBodyProjectileLogic2 : public ovProjectileLogicBase
{
public:
    static constexpr float c_gravity = -9.8f;
    static constexpr float c_spinScale = 0.75f;

    // Also the spin scale back to 0.75; velocity and spin stay for the owner to set.
    void Setup(const mlVector3D& position, const mlQuaternion& orientation) override;
    // Moves by the velocity, turns by the spin once, then gravity joins the velocity; never ends the
    // flight itself.
    bool Update(float dt) override;
    ovProjectileLogicStaticData* GetStaticStruct() override
    {
        return new ovProjectileLogicRigidBodyStaticData;
    }

    // A world contact: the spin scale shrinks by the damping and the spin is drawn anew (three draws
    // of the game's random source) within ±10°, ±45°, ±45° about x, y and z times the scale.
    void Collide();

    void SetVelocity(const mlVector3D& velocity) { m_velocity = velocity; }
    const mlVector3D& GetVelocity() const { return m_velocity; }
    // The rotation applied after the orientation each step.
    void SetSpin(const mlQuaternion& spin) { m_spin = spin; }
    const mlQuaternion& GetSpin() const { return m_spin; }
    float GetSpinScale() const { return m_spinScale; }
    // The record's damping; 0 without a record.
    float GetDampingConstant() const;

private:
    mlVector3D m_velocity = mlVector3DZero;
    mlQuaternion m_spin = mlQuaternionIdentity;
    float m_spinScale = c_spinScale;
};
