#pragma once
// For benchmarks of enemy bodies that fire: a gun whose request is always granted and whose shot only
// takes the request, counting the shots, and the manager that makes such guns for any weapon type.

#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

class benchGrantedGun : public ovWeaponBase
{
public:
    explicit benchGrantedGun(ovWeaponSystem::WeaponType type) : ovWeaponBase(type)
    {
        m_fireRequest = new ovWeaponFireRequestBase(this);
    }
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override
    {
        if (BaseFireWeaponInternal(request) == nullptr)
            return false;
        ++s_shots;
        return true;
    }
    static inline int s_shots = 0;
};

class benchGrantedGunManager : public ovWeaponManagerBase
{
public:
    explicit benchGrantedGunManager(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new benchGrantedGunManager(type); }
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override
    {
        CreateWeapons(details->m_weaponCount);
    }
    void Shutdown() override { DeleteWeapons(); }
    ovWeaponBase* WeaponCreationMethod() override { return new benchGrantedGun(m_weaponType); }

protected:
    void SetupPrototypes(hrSerialiser&) override {}
};
