#pragma once
// The Mutant boss's three weapons, thin layers over the projectile-weapon machinery: the eye ray (one
// on each of its five eyes), the spit from its mouth, and the ember weapon a spit projectile borrows to
// spray embers from its shockwaves, which fires at a place of its own choosing.

#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovMutantEyeRayWeapon : public ovProjectileWeaponBase
{
public:
    // Without a muzzle effect.
    ovMutantEyeRayWeapon();
    ~ovMutantEyeRayWeapon() override = default;

    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    void UpdateWeapon(float dt) override;
};

class ovMutantSpitWeapon : public ovProjectileWeaponBase
{
public:
    // Without a muzzle effect.
    ovMutantSpitWeapon();
    ~ovMutantSpitWeapon() override = default;

    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    void UpdateWeapon(float dt) override;
};

class ovMutantSpitEmberWeapon : public ovProjectileWeaponBase
{
public:
    ovMutantSpitEmberWeapon();
    ~ovMutantSpitEmberWeapon() override = default;

    void UpdateWeapon(float dt) override;
    // The shared step, then the reserved projectile launched from the place instead of the muzzle and
    // taken off the request; false for an inactive request or one without a projectile.
    virtual bool FireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                     const mlQuaternion& orientation);
};
