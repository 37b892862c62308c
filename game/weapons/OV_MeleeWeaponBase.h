#pragma once
// The base of melee weapons: instead of firing projectiles a melee weapon lends its damage model to
// a collision node of the attacker's body. Here: the damage model and its per-level record.

#include "game/weapons/OV_ImpactEffectBase.h"
#include "game/weapons/OV_WeaponBase.h"

class hrSerialiser;
class ovWeaponDamageBase;
class ovWeaponDamageStaticData;

// One melee level's record: the damage model's record (owned, may be null).
class ovMeleeWeaponStaticData
{
public:
    ovMeleeWeaponStaticData() = default;
    virtual ~ovMeleeWeaponStaticData();
    ovMeleeWeaponStaticData(const ovMeleeWeaponStaticData&) = delete;
    ovMeleeWeaponStaticData& operator=(const ovMeleeWeaponStaticData&) = delete;

    // The damage record, which takes its defaults when its read fails; false then.
    virtual bool Serialise(hrSerialiser& s);

    ovWeaponDamageStaticData* m_damage = nullptr;
};

class ovMeleeWeaponBase : public ovWeaponBase
{
public:
    explicit ovMeleeWeaponBase(ovWeaponSystem::WeaponType type) : ovWeaponBase(type) {}
    // Deletes the damage model.
    ~ovMeleeWeaponBase() override;

    // Nothing at all: a melee weapon keeps no time and has no traits to run.
    void UpdateWeapon(float) override {}

    // A new record whose damage record is the damage model's (null without one); the caller owns it.
    virtual ovMeleeWeaponStaticData* GetStaticDataStruct();
    // The damage model takes the record's damage record.
    virtual void ConstructFromStaticData(ovMeleeWeaponStaticData* data);
    // Impacts of the body node; nothing here.
    virtual void TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent&) const {}
    virtual void TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent&) const {}

    ovWeaponDamageBase* GetDamage() const { return m_damage; }

protected:
    // Set by the concrete weapon; owned.
    ovWeaponDamageBase* m_damage = nullptr;
};
