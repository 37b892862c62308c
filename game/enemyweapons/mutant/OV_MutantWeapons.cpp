/*
 * Fires the Mutant's weapons through the shared projectile-weapon code. The eye ray and spit pass
 * firing on to ovProjectileWeaponBase, while updates of all three go straight to ovWeaponBase. The
 * ember weapon adds firing from a given place, which ovMutantSpitProjectile uses for its
 * shockwaves.
 */
#include "game/enemyweapons/mutant/OV_MutantWeapons.h"

#include "game/weapons/OV_ProjectileBase.h"

ovMutantEyeRayWeapon::ovMutantEyeRayWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_MutantEyeRay)
{
    SetMuzzleEffect(nullptr);
}

bool ovMutantEyeRayWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    return ovProjectileWeaponBase::FireWeaponPrimary(request);
}

void ovMutantEyeRayWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
}

ovMutantSpitWeapon::ovMutantSpitWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_MutantSpit)
{
    SetMuzzleEffect(nullptr);
}

bool ovMutantSpitWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    return ovProjectileWeaponBase::FireWeaponPrimary(request);
}

void ovMutantSpitWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
}

ovMutantSpitEmberWeapon::ovMutantSpitEmberWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_MutantSpitEmber) {}

void ovMutantSpitEmberWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
}

bool ovMutantSpitEmberWeapon::FireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                                  const mlQuaternion& orientation)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    ovProjectileBase* projectile = request->GetProjectile();
    // The shared firing step has already run by now, so false does not mean that nothing happened.
    if (projectile == nullptr)
        return false;
    projectile->Setup(this, position, orientation);
    // The projectile is in flight, so the request must let go of it or a later use could launch it
    // again.
    request->SetProjectile(nullptr);
    return true;
}
