#pragma once
// The weapon types of players and enemies in their fixed order (each type's name is also the name
// of its prototype file), and the record that sizes a type's manager for a level.

#include <cstdint>

class ovWeaponSystem
{
public:
    enum WeaponType : int32_t
    {
        WeaponType_QuinBolt = 0,
        WeaponType_QuinSpread = 1,
        WeaponType_QuinHoming = 2,
        WeaponType_QuinAreaEffect = 3,
        WeaponType_QuinPlasmaTorch = 4,
        WeaponType_QuinZidoder = 5,
        WeaponType_QuinSmartBomb = 6,
        WeaponType_RuvazuvaLaser = 7,
        WeaponType_RiduriLaser = 8,
        WeaponType_OtassiExplosion = 9,
        WeaponType_BigZororExplosion = 10,
        WeaponType_MulkoranClub = 11,
        WeaponType_Vivizore = 12,
        WeaponType_KelortianBomb = 13,
        WeaponType_RottermiteHowl = 14,
        WeaponType_DezuzuzGunfire = 15,
        WeaponType_Minigun = 16,
        WeaponType_ZevodivivuGrenade = 17,
        WeaponType_BlueRiduriLaser = 18,
        WeaponType_HoverDroidLaser = 19,
        WeaponType_SchnoovaBlaster = 20,
        WeaponType_DreppBazooka = 21,
        WeaponType_ZuduredGun = 22,
        WeaponType_PlantGuyGun = 23,
        WeaponType_EnthoranGun = 24,
        WeaponType_BlackRottermiteMelee = 25,
        WeaponType_BlackRottermiteFlame = 26,
        WeaponType_SmokeyGrenade = 27,
        WeaponType_DogPoopGun = 28,
        WeaponType_CreamCornGun = 29,
        WeaponType_BrainoidGun = 30,
        WeaponType_ZivuvodShortGun = 31,
        WeaponType_SharkGuyAreaEffect = 32,
        WeaponType_MechAutoBlaster = 33,
        WeaponType_MechSuperCannon = 34,
        WeaponType_VivizoreLaunchCannon = 35,
        WeaponType_QueenTentacle = 36,
        WeaponType_QueenMelee = 37,
        WeaponType_QueenHowl = 38,
        WeaponType_MutantEyeRay = 39,
        WeaponType_MutantSpit = 40,
        WeaponType_MutantSpitEmber = 41,
        WeaponType_ZazadiBolt = 42,
        WeaponType_ZazadiElectricity = 43,
        WeaponType_ZazadiAreaEffect = 44,
        WeaponType_LilZazadiMelee = 45,
        WeaponType_DezevFireyProjectile = 46,
        WeaponType_DezevCaronaProjectile = 47,
        WeaponType_DezevGreenProjectile = 48,
        WeaponType_LocalDamage = 49,
    };
    static constexpr int32_t c_weaponTypeCount = 50;

    // The weapon system of an in-game run; no weapon manager classes exist yet, so it holds nothing.
    static void Startup() {}
    static void Shutdown() {}
    // Creates the level's weapon managers; no weapon manager classes exist yet, so none.
    static void StartupLevelWeapons() {}
    // One live simulation step of every weapon manager and projectile.
    static void Update(float) {}

    // How many weapons a type's manager pools, and how many projectiles its store holds.
    struct ManagerStartupDetails
    {
        int32_t m_weaponCount = 0;
        int32_t m_projectileCount = 0;
    };
};
