#pragma once
// A weapon carried by a creature. Only its owner is kept yet.

class ovCreatureBase;

class ovWeaponBase
{
public:
    ovWeaponBase() = default;
    virtual ~ovWeaponBase() = default;
    ovWeaponBase(const ovWeaponBase&) = delete;
    ovWeaponBase& operator=(const ovWeaponBase&) = delete;

    // The creature that carries the weapon, or null.
    ovCreatureBase* GetOwnerCreature() const { return m_ownerCreature; }
    void SetOwnerCreature(ovCreatureBase* creature) { m_ownerCreature = creature; }

private:
    ovCreatureBase* m_ownerCreature = nullptr;
};
