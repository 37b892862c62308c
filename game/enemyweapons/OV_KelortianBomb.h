#pragma once
// The Kelortian's bomb drop (weapon type KelortianBomb): each shot sets a bomb of the weapon's level off
// from the muzzle at the bomber's own velocity plus one unit per second along the muzzle's forward axis,
// so a bomb dropped on the move keeps moving with the bomber. No muzzle effect, no fire sound.

#include "game/enemyweapons/OV_EnemyProjectiles.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Vector.h"

// The bomb: a simple alien projectile falling under the physics logic.
class ovKelortianBombProjectile : public ovSimpleAlienProjectile
{
public:
    // The simple projectile with the physics logic in place of the straight one.
    ovKelortianBombProjectile();

    // The logic's velocity from now on.
    void SetInitialVelocity(const mlVector3D& velocity);
    mlVector3D GetVelocity() const;
};

class ovKelortianBomb : public ovWeaponBase
{
public:
    static constexpr float c_dropSpeed = 1.0f;

    // A plain fire request of its own.
    ovKelortianBomb();

    // The base's request with a free bomb of the weapon's level loaded (reserved); null, nothing
    // reserved, when no bomb is free or the base grants no shot.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared step; the loaded bomb set off at the owner's velocity (a Kelortian's; zero for any other
    // owner) plus the drop speed along the muzzle's X axis. False when the step refused or no bomb was
    // loaded.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;

    // The velocity a bomb leaves with from the muzzle's orientation.
    mlVector3D DropVelocity(const mlQuaternion& orientation) const;
};
