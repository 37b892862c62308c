/*
 * Throws a salvo out sideways in a ring and pulls its projectiles back onto one ground target. The
 * weapon picks one of its groups, aims it, then sets up each projectile and attaches it to that
 * group. From then on the projectiles read the target and the exploded flag from the group as they
 * update. The first world impact or timeout explodes the group and raises the flag, and the others
 * end at their next update. Projectiles hold a plain pointer into the weapon's group array, so the
 * weapon has to outlive a salvo in flight.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectWeapon.h"

#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/enemyweapons/OV_PhysicalProjectileBase.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "support/KSW_Trace.h"
#include "support/UT_Geometry.h"

// Group.

void ovZazadiAreaEffectProjectileGroup::ProjectileRanOutOfTime(const mlVector3D& position)
{
    // Several projectiles can arrive close together. The flag lets only the first through, so
    // damage and explosion happen once per Aim.
    if (m_timeToDie)
        return;
    const mlVector3D ground = ovCollisionManager::CalculateGroundPosition(position);
    ovLocalDamage::Occur(ground, c_damageRadius, c_damageTime, c_damagePerSecond);
    kswTraceOutput("ovZazadiAreaEffectWeapon -- a salvo explodes at (%.2f, %.2f, %.2f)\n", ground.x, ground.y,
                   ground.z);
    // The sequence may be missing when none is free. The damage is already placed and the flag is
    // raised below regardless, so the salvo still ends.
    if (auto* sequence = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectImpactExplosionSequence>())
        sequence->Begin(ground, 1.0f, 2.0f, 4);
    m_timeToDie = true;
}

void ovZazadiAreaEffectProjectileGroup::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ProjectileRanOutOfTime(event.m_position);
}

// Weapon.

ovZazadiAreaEffectWeapon::ovZazadiAreaEffectWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_ZazadiAreaEffect)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
}

bool ovZazadiAreaEffectWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    // Past this step the request is dereferenced for its placement, so it must not be null here,
    // although TrueFireWeaponPrimaryAt itself accepts null.
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    TrueFireWeaponPrimaryAt(request, position, orientation);
    return true;
}

void ovZazadiAreaEffectWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
}

ovWeaponBase* ovZazadiAreaEffectWeapon::FireWeaponPrimaryAt(ovWeaponFireRequestBase* request,
                                                            const mlVector3D& position,
                                                            const mlQuaternion& orientation)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return nullptr;
    TrueFireWeaponPrimaryAt(request, position, orientation);
    return this;
}

void ovZazadiAreaEffectWeapon::TrueFireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                                       const mlQuaternion& orientation)
{
    // Only the distance is taken from the player; the direction is the launch orientation. With
    // the player 12 away, the target is the ground under the point 12 along forward, even if the
    // player stands to one side.
    float range = c_defaultRange;
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    if (const ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr)
        range = (player->GetPosition() - position).Magnitude();
    const mlVector3D forward = orientation.TransformVector(mlVectorX);
    // The index starts at -1, so the first salvo takes group 0 and the fifth takes it again. Aim
    // then clears its flag and moves the target for any projectile still attached to it.
    m_currentGroup = (m_currentGroup + 1) % c_groups;
    ovZazadiAreaEffectProjectileGroup& group = m_groups[m_currentGroup];
    group.Aim(ovCollisionManager::CalculateGroundPosition(position + forward * range));
    mlVector3D a;
    mlVector3D b;
    utCalculateBasisAxesOnPlane(forward, a, b);

    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_weaponType);
    ovProjectileWeaponManagerBase* projectiles = manager != nullptr ? manager->AsProjectileManager() : nullptr;
    for (int32_t i = 0; i < c_projectiles; ++i)
    {
        ovProjectileBase* base = nullptr;
        // Slot 0 flies the projectile already on the request, and the other slots ask the manager.
        // Without a manager only slot 0 can launch.
        if (i == 0)
            base = request != nullptr ? request->GetProjectile() : nullptr;
        else if (projectiles != nullptr)
            base = projectiles->FindProjectile(m_weaponLevel);
        if (base == nullptr)
            continue;
        // The cast is unchecked and relies on this weapon type handing out only this projectile
        // class.
        auto* projectile = static_cast<ovZazadiAreaEffectProjectile*>(base);
        // The angle depends on the slot, not on how many were launched, so a skipped slot leaves a
        // gap in the ring. Slot 8 of 32 gets a quarter turn from slot 0.
        const float angle = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_projectiles);
        const mlVector3D direction = utRotatedVectorOnBasisAxes(angle, a, b);
        projectile->Setup(this, position, mlQuaternionFromVectorRotation(mlVectorX, direction));
        // Setup clears the group and the offset, so both have to be assigned after it.
        projectile->SetGroup(&group);
        // Separate statements fix the order of the draws, which would be unspecified among
        // constructor arguments. Each draw is mapped from 0..1 to -1..1, so 0.75 becomes 0.5.
        const float r1 = ovZazadiRandomUnit();
        const float r2 = ovZazadiRandomUnit();
        const float r3 = ovZazadiRandomUnit();
        projectile->SetDestinationOffset(mlVector3D(2.0f * r3 - 1.0f, 2.0f * r2 - 1.0f, 2.0f * r1 - 1.0f));
        if (request != nullptr)
            request->SetProjectile(nullptr);
    }
}

// Projectile.

ovZazadiAreaEffectProjectile::ovZazadiAreaEffectProjectile()
    : m_physicalLogic(new ovPhysicalProjectileLogic), m_trailVisual(new ovZazadiAreaEffectVisual)
{
    // The inherited pointers refer to the same objects as the typed members, so replacing one
    // means replacing the other.
    m_logic = m_physicalLogic;
    m_visual = m_trailVisual;
    m_bouncingHandler = new ovBouncingProjectileCollisionHandler(this, m_physicalLogic);
    m_bouncingHandler->SetBounceCoefficient(1.0f);
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, m_bouncingHandler);
    m_damage = new ovConstantDamage;
    DisableCollision();
}

void ovZazadiAreaEffectProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                         const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    m_flightTime = 0.0f;
    m_group = nullptr;
    m_destinationOffset = mlVector3DZero;
    // A force for a whole second on the unit mass: the body leaves at that speed.
    const float speed = 10.0f + 5.0f * ovZazadiRandomUnit();
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    body.ApplyForce(orientation.TransformVector(mlVectorX) * speed);
    body.Integrate(1.0f);
    // An earlier flight may have left the handler in Impact mode, and Update never switches it
    // back.
    m_bouncingHandler->SetMode(ovBouncingProjectileCollisionHandler::Bounce);
    m_trailVisual->ClearTrail();
}

bool ovZazadiAreaEffectProjectile::Update(float dt)
{
    const bool alive = ovProjectileBase::Update(dt);
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    if (m_group != nullptr)
    {
        // Each projectile heads for its own point, up to about 1.73 from the group's spot.
        // Dividing by the distance makes the force's size equal to pull, from 75 to 150, however
        // far away it is: at distance 10 and pull 75 the factor is 7.5.
        mlVector3D toward = m_group->Destination() + m_destinationOffset - body.GetPosition();
        const float distance = toward.Magnitude();
        const float pull = c_steering + c_steering * ovZazadiRandomUnit();
        // On the point itself there is no direction to steer in.
        if (distance > 0.0f)
            body.ApplyForce(toward * (pull / distance));
        // The factor applies once per call, whatever dt is: ten calls alone would leave about 46 %
        // of the velocity.
        body.SetVelocity(body.GetVelocity() * c_damping);
        if (distance < c_impactDistance)
            m_bouncingHandler->SetMode(ovBouncingProjectileCollisionHandler::Impact);
    }
    m_trailVisual->Record(m_physicalLogic->GetPosition());
    m_flightTime += dt;
    if (m_group != nullptr && m_group->TimeToDie())
        return false;
    // A timeout explodes the salvo where this projectile is, not at the target. Without a group,
    // only the base's result ends the flight.
    if (m_flightTime > c_lifetime && m_group != nullptr)
    {
        m_group->ProjectileRanOutOfTime(GetPosition());
        return false;
    }
    return alive;
}

void ovZazadiAreaEffectProjectile::Cleanup()
{
    m_trailVisual->HandOver();
    ovProjectileBase::Cleanup();
}

void ovZazadiAreaEffectProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    if (m_group != nullptr)
        m_group->WorldImpactOccur(event);
}

void ovZazadiAreaEffectProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // The group is not told, so hitting a creature does not explode the salvo.
    ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact>(
        ovGraphicsEventsManager::EventType_ZazadiAreaEffectCreatureImpact, event.m_position);
}
