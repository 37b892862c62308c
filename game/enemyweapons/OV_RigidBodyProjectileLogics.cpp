/*
 * Moves thrown projectiles in two ways that share one tuning record. The full logic leaves the
 * motion to a dynamic body: Setup resets it and gives it a fresh collision entity, and Update
 * applies gravity, ticks the body and copies its pose back. The light logic has no body; it steps
 * its own position, velocity and orientation, and Collide changes only the tumble. Both read the
 * record through m_staticData when they need it, and both accept a null one.
 */
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"

#include "game/core/OV_CollisionManager.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_PhysicalProjectileBase.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "support/ML_Scalar.h"

namespace
{

// Without a record the full logic runs on the defaults, mass 1 and life time 5. The cast is
// unchecked, so data must be the type that GetStaticStruct creates.
const ovProjectileLogicRigidBodyStaticData& RigidBodyRecord(const ovProjectileLogicStaticData* data)
{
    static const ovProjectileLogicRigidBodyStaticData c_defaults;
    return data != nullptr ? *static_cast<const ovProjectileLogicRigidBodyStaticData*>(data) : c_defaults;
}

} // namespace

bool ovProjectileLogicRigidBodyStaticData::Serialise(hrSerialiser& s)
{
    if (!(ovWeaponRecord::Begin(s, "RigidBodyWeaponBlock") &&
          ovWeaponRecord::Value(s, "RigidBodyWeaponDamping:", m_damping) &&
          ovWeaponRecord::Value(s, "RigidBodyWeaponMass:", m_mass) && ovWeaponRecord::End(s)))
        return false;
    // Reached only after the whole block has been read; a failed read returns above and leaves
    // m_lifeTime as it was.
    m_lifeTime = c_lifeTime;
    return true;
}

void ovProjectileLogicRigidBodyStaticData::SetDefault()
{
    m_damping = 0.75f;
    m_mass = 1.0f;
    m_lifeTime = c_lifeTime;
}

// Full logic.

ovRigidBodyProjectileLogic::ovRigidBodyProjectileLogic()
    : m_collisionSphere(new plCollisionModelSphere(mlVector3DZero, c_collisionRadius)),
      m_collisionPath(new plCollisionModelPath(m_collisionSphere))
{
    m_active = true;
}

ovRigidBodyProjectileLogic::~ovRigidBodyProjectileLogic()
{
    // The entity was created on the path and the path on the sphere, so they go in reverse order
    // of building.
    ovDestroyBodyCollisionEntity(m_collisionEntity);
    delete m_collisionPath;
    delete m_collisionSphere;
}

void ovRigidBodyProjectileLogic::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_body.Initialise();
    m_body.SetMaximumAngularVelocity(c_maximumSpeed);
    m_body.SetMaximumVelocity(c_maximumSpeed);
    m_body.SetPosition(position);
    m_body.SetOrientation(orientation);
    m_collisionSphere->SetCenter(mlVector3DZero);
    m_collisionSphere->SetRadius(c_collisionRadius);
    // Setup may run again for a new flight, so the entity of the last one goes before its pointer
    // is overwritten.
    ovDestroyBodyCollisionEntity(m_collisionEntity);
    m_collisionEntity =
        ovCreateBodyCollisionEntity(&m_body, m_collisionPath, ovCollisionEntity::c_strCharacterGib);
    if (m_collisionEntity != nullptr)
    {
        m_collisionEntity->SetStationary(false);
        m_collisionEntity->SetVisible(true);
        m_collisionEntity->SetTorqueAttenuation(c_torqueAttenuation);
        m_collisionEntity->Teleport();
    }
    m_body.SetInertiaAsSphere(c_inertiaDensity, c_inertiaRadius);
    m_body.SetCenterOfMassOffset(mlVector3DZero);
    // A launch velocity must be set after Setup, since one set before it is lost here.
    m_body.SetVelocity(mlVector3DZero);
    m_body.SetMass(RigidBodyRecord(m_staticData).m_mass);
    m_age = 0.0f;
}

void ovRigidBodyProjectileLogic::Cleanup()
{
    ovDestroyBodyCollisionEntity(m_collisionEntity);
}

bool ovRigidBodyProjectileLogic::Update(float dt)
{
    m_age += dt;
    // With a life time of 5, the step that brings the age to 5 ends the flight and leaves the pose
    // of the step before. The negated test also ends it when the age is not a number.
    if (!(m_age < RigidBodyRecord(m_staticData).m_lifeTime))
        return false;
    // Scaling by the mass makes the fall the same for every mass: a mass of 2 gets a force of
    // -19.6 and still accelerates at -9.8. The force has to be in place before Tick uses it.
    m_body.ApplyForce(mlVector3D(0.0f, 0.0f, c_gravity * m_body.GetMass()));
    m_body.Tick(dt);
    m_position = m_body.GetPosition();
    m_orientation = m_body.GetOrientation();
    const mlVector3D& v = m_body.GetVelocity();
    // Vertical speed does not count: a velocity of (0.6, 0.7, 5) has a horizontal speed of about
    // 0.92 and ends the flight. The pose is already copied, so the owner sees the final place.
    return mlVector3D(v.x, v.y, 0.0f).Magnitude() >= c_stopSpeed;
}

void ovRigidBodyProjectileLogic::SetSpin(const mlQuaternion& spin)
{
    m_body.SetAngularVelocity(spin.TransformVector(mlVector3D(c_spinSpeed, 0.0f, 0.0f)));
}

// Light logic.

void ovRigidBodyProjectileLogic2::Setup(const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileLogicBase::Setup(position, orientation);
    m_spinScale = c_spinScale;
}

bool ovRigidBodyProjectileLogic2::Update(float dt)
{
    // The position uses the velocity from before this step's gravity. Starting level with dt 0.1,
    // the first step does not drop at all, and the second drops 0.098.
    m_position += m_velocity * dt;
    m_orientation = m_orientation * m_spin;
    m_velocity.z += c_gravity * dt;
    return true;
}

void ovRigidBodyProjectileLogic2::Collide()
{
    // The scale compounds over contacts: with damping 0.75 it goes from 0.75 to 0.5625 and then to
    // about 0.42. Without a record the damping is 0, so the first contact stops the tumble for the
    // rest of the flight.
    m_spinScale *= GetDampingConstant();
    const float r1 = ovEnemyWeaponDraw(0.0f, 1.0f);
    const float r2 = ovEnemyWeaponDraw(0.0f, 1.0f);
    const float r3 = ovEnemyWeaponDraw(0.0f, 1.0f);
    // A draw of 0.75 maps to 5 degrees, and a scale of 0.5625 leaves about 2.8.
    const float ax = m_spinScale * (-10.0f + 20.0f * r1) * c_mlDegreesToRadians;
    const float ay = m_spinScale * (-45.0f + 90.0f * r2) * c_mlDegreesToRadians;
    const float az = m_spinScale * (-45.0f + 90.0f * r3) * c_mlDegreesToRadians;
    m_spin = mlQuaternion(mlVectorX, ax) * mlQuaternion(mlVectorY, ay) * mlQuaternion(mlVectorZ, az);
}

float ovRigidBodyProjectileLogic2::GetDampingConstant() const
{
    const auto* record = static_cast<const ovProjectileLogicRigidBodyStaticData*>(m_staticData);
    return record != nullptr ? record->m_damping : 0.0f;
}
