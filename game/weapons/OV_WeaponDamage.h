#pragma once
// The damage model a weapon's projectile or blast carries: what a hit costs the body it strikes.
// The projectile's collision node hands it to the body as the contact's user data.

#include "support/ML_Vector.h"

class ovCreatureBase;
class ovWeaponBase;

// The body being hit: where it stands and its creature.
struct ovWeaponDamageQuery
{
    mlVector3D m_position;
    ovCreatureBase* m_creature;
};

class ovWeaponDamageBase
{
public:
    explicit ovWeaponDamageBase(ovWeaponBase* ownerWeapon = nullptr) : m_ownerWeapon(ownerWeapon) {}
    virtual ~ovWeaponDamageBase() = default;
    ovWeaponDamageBase(const ovWeaponDamageBase&) = delete;
    ovWeaponDamageBase& operator=(const ovWeaponDamageBase&) = delete;

    // Damage points for the body; 0 here.
    virtual float GetDamage(const ovWeaponDamageQuery&) { return 0.0f; }
    // The weapon that carries the damage model, or null.
    ovWeaponBase* GetOwnerWeapon() const { return m_ownerWeapon; }

private:
    ovWeaponBase* m_ownerWeapon;
};
