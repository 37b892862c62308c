#pragma once
// The damage model a weapon's projectile or blast carries: what a hit costs the body it strikes.
// The projectile's collision node hands it to the body as the contact's user data. Each model
// reads its tuning from a record of its level, shared by every projectile of that level.

#include "support/ML_Vector.h"

class hrSerialiser;
class ovCreatureBase;
class ovWeaponBase;

// The body being hit: where it stands and its creature.
struct ovWeaponDamageQuery
{
    mlVector3D m_position;
    ovCreatureBase* m_creature;
};

// A damage model's tuning record of one level.
class ovWeaponDamageStaticData
{
public:
    ovWeaponDamageStaticData() = default;
    virtual ~ovWeaponDamageStaticData() = default;
    ovWeaponDamageStaticData(const ovWeaponDamageStaticData&) = delete;
    ovWeaponDamageStaticData& operator=(const ovWeaponDamageStaticData&) = delete;

    // Reads or writes the record's block; false, with nothing changed, when the stream is not good
    // (the owner then applies SetDefault).
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
};

class ovWeaponDamageBase
{
public:
    explicit ovWeaponDamageBase(ovWeaponBase* ownerWeapon = nullptr) : m_ownerWeapon(ownerWeapon) {}
    virtual ~ovWeaponDamageBase() = default;
    ovWeaponDamageBase(const ovWeaponDamageBase&) = delete;
    ovWeaponDamageBase& operator=(const ovWeaponDamageBase&) = delete;

    // A new empty record of the model's class (the caller owns it); null for a model without one.
    virtual ovWeaponDamageStaticData* GetStaticStruct() { return nullptr; }
    // Damage points for the body.
    virtual float GetDamage(const ovWeaponDamageQuery& query) = 0;

    // The record of the projectile's level (not owned), or null.
    void SetStaticData(ovWeaponDamageStaticData* data) { m_staticData = data; }
    ovWeaponDamageStaticData* GetStaticData() const { return m_staticData; }
    void SetOwnerWeapon(ovWeaponBase* weapon) { m_ownerWeapon = weapon; }
    // The weapon that carries the damage model, or null.
    ovWeaponBase* GetOwnerWeapon() const { return m_ownerWeapon; }

protected:
    ovWeaponDamageStaticData* m_staticData = nullptr;

private:
    ovWeaponBase* m_ownerWeapon;
};
