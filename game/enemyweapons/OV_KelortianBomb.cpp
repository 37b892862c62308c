#include "game/enemyweapons/OV_KelortianBomb.h"

#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponManagerBase.h"

// Bomb.

ovKelortianBombProjectile::ovKelortianBombProjectile()
{
    delete m_logic;
    m_logic = new ovPhysicsProjectileLogic;
}

void ovKelortianBombProjectile::SetInitialVelocity(const mlVector3D& velocity)
{
    static_cast<ovPhysicsProjectileLogic*>(m_logic)->SetInitialVelocity(velocity);
}

mlVector3D ovKelortianBombProjectile::GetVelocity() const
{
    return static_cast<const ovPhysicsProjectileLogic*>(m_logic)->GetVelocity();
}

// Weapon.

ovKelortianBomb::ovKelortianBomb() : ovWeaponBase(ovWeaponSystem::WeaponType_KelortianBomb)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
}

ovWeaponFireRequestBase* ovKelortianBomb::GetFireRequest()
{
    // A bomb still loaded from an ask that did not fire goes free first, as a projectile weapon's does.
    ovProjectileBase* held = m_fireRequest->GetProjectile();
    const bool holding = held != nullptr && held->GetState() == ovProjectileState_Reserved &&
                         held->GetReservingWeapon() == this;
    if (holding)
        held->Release();
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_KelortianBomb);
    ovProjectileWeaponManagerBase* bombs = manager != nullptr ? manager->AsProjectileManager() : nullptr;
    ovProjectileBase* bomb = bombs != nullptr ? bombs->FindProjectile(m_weaponLevel) : nullptr;
    ovWeaponFireRequestBase* request = bomb != nullptr ? ovWeaponBase::GetFireRequest() : nullptr;
    if (request == nullptr)
    {
        if (holding)
            held->Reserve(this);
        return nullptr;
    }
    bomb->Reserve(this);
    request->SetProjectile(bomb);
    return request;
}

mlVector3D ovKelortianBomb::DropVelocity(const mlQuaternion& orientation) const
{
    mlVector3D velocity = mlVector3DZero;
    ovActorBase* actor = m_ownerCreature != nullptr ? m_ownerCreature->GetActor() : nullptr;
    if (actor != nullptr && actor->GetTypeInfo() == OV_TYPEID(ovActorKelortian))
        velocity = static_cast<ovActorKelortian*>(actor)->GetVelocity();
    return velocity + orientation.TransformVector(mlVectorX) * c_dropSpeed;
}

bool ovKelortianBomb::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    auto* bomb = static_cast<ovKelortianBombProjectile*>(request->GetProjectile());
    if (bomb == nullptr)
        return false;
    const mlVector3D velocity = DropVelocity(orientation);
    bomb->Setup(this, position, orientation);
    bomb->SetInitialVelocity(velocity);
    request->SetProjectile(nullptr);
    return true;
}
