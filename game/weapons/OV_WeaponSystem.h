#pragma once
// Every weapon of the game, the player's and the enemies': the weapon types in their fixed order
// (each type's name is also the name of its prototype folder and file), one manager per type that
// the level needs, made when a level starts and updated once per simulation step, and the tables
// that turn a player's weapon slot into a weapon type. All of it is static.

#include "support/KSW_String.h"

#include <cstdint>

class ovRenderStateRegulationsSwitcher;
class ovTypeInfo;
class ovWeaponManagerBase;
class spSceneNode;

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
    // One past the last type: no weapon type.
    static constexpr WeaponType c_noWeaponType = static_cast<WeaponType>(50);
    // Weapon slots of a player, 0 to 7; slot 7 holds no weapon.
    static constexpr int32_t c_playerWeaponSlotCount = 8;

    // How many weapons a type's manager pools, and how many projectiles its store holds.
    struct ManagerStartupDetails
    {
        int32_t m_weaponCount = 0;
        int32_t m_projectileCount = 0;
    };

    // Makes the manager of a weapon type, not started; the weapon system owns it.
    using ManagerMaker = ovWeaponManagerBase* (*)(WeaponType type);

    ovWeaponSystem() = delete;

    // Gives the manager class of the type table its maker (a class without one makes no manager);
    // false for a name that is no manager class of the table, or one that has a maker already.
    static bool RegisterManagerMaker(const char* className, const ovTypeInfo* type, ManagerMaker maker);
    // Takes the class's maker away; false when it had none.
    static bool RemoveManagerMaker(const char* className);
    // Registers the manager classes of the player's and the enemies' weapons, and the enemy trail
    // classes; start-up calls it.
    static void RegisterManagerClasses();
    // The manager class the type table names for the type, or null (types 10 and 49, and outside
    // 0 to 49).
    static const char* GetManagerClassName(int32_t type);

    // Starts the trails and local damage and builds the hierarchy root under the scene tree's
    // weapons partition. Fatal when started already: "ovWeaponSystem::Startup() -- already started".
    static void Startup();
    // Makes and starts the manager of every type the dependency manager reserved weapons for, and
    // traces one line per such type. Nothing without a dependency manager.
    static void StartupLevelWeapons();
    // The same for the types reserved since then (the level's incidental objects' guns) which have no
    // manager yet.
    static void StartupIncidentalWeapons();
    // Makes (when it has none yet) and starts the type's manager while "/weapons/<name>" is the
    // current directory; a manager started before is shut down first. Types without a manager
    // class, or whose class has no maker, get none and push no directory.
    static void InitWeaponManager(WeaponType type, const ManagerStartupDetails* details);
    // One step of every manager, then the trails and local damage, inside profiler key 57; a key
    // switched off skips all of it.
    static void Update(float dt);
    // Shuts down and deletes every manager and the display, then local damage and the trails.
    // Nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_started; }

    // The type's manager; null when it has none in this level and for values outside 0 to 49.
    static ovWeaponManagerBase* GetWeaponManager(int32_t type);
    // The type's name; empty outside 0 to 49.
    static kswString GetWeaponStringFromType(int32_t type);
    // The type's name, "" outside 0 to 49.
    static const char* GetWeaponName(int32_t type);

    // Types 1 to 4 give the slot of the same number, every other type slot 0.
    static int32_t GetPlayerWeaponType(int32_t type)
    {
        return type >= WeaponType_QuinSpread && type <= WeaponType_QuinPlasmaTorch ? type : 0;
    }
    // The weapon type of a character's slot: slots 0 to 6 are QuinBolt to QuinSmartBomb for both
    // characters, slot 7 (and any slot outside 0 to 7) no weapon type.
    static WeaponType GetActualPlayerWeapon(int32_t character, int32_t slot)
    {
        static constexpr WeaponType c_map[2][8] = {
            {WeaponType_QuinBolt, WeaponType_QuinSpread, WeaponType_QuinHoming, WeaponType_QuinAreaEffect,
             WeaponType_QuinPlasmaTorch, WeaponType_QuinZidoder, WeaponType_QuinSmartBomb, c_noWeaponType},
            {WeaponType_QuinBolt, WeaponType_QuinSpread, WeaponType_QuinHoming, WeaponType_QuinAreaEffect,
             WeaponType_QuinPlasmaTorch, WeaponType_QuinZidoder, WeaponType_QuinSmartBomb, c_noWeaponType}};
        if (slot < 0 || slot > 7)
            return c_noWeaponType;
        return c_map[character == 1 ? 1 : 0][slot];
    }
    // The player weapon slot a character uses in a player weapon slot (0 to 7): Quin carries spread
    // and area effect where Wyck carries homing and plasma torch. Slots out of range give 7 (none).
    static int32_t GetCharacterWeaponType(int32_t character, int32_t slot)
    {
        static constexpr int32_t c_map[2][8] = {{0, 1, 3, 3, 1, 5, 6, 7}, {0, 4, 2, 2, 4, 5, 6, 7}};
        if (slot < 0 || slot > 7)
            return 7;
        return c_map[character == 1 ? 1 : 0][slot];
    }

    // Makes the node the first child of the hierarchy root; without a root, attaches it to the
    // scene tree's weapons partition (nothing without a scene tree). Every manager calls it on
    // itself.
    static void AttachVisualNode(spSceneNode* node);
    // The node every manager hangs under, or null before Startup.
    static spSceneNode* GetHierarchyRoot();
    // The node that draws the trails, or null.
    static spSceneNode* GetDisplay() { return m_display; }

private:
    static const char* const m_weaponNames[c_weaponTypeCount];
    static ovWeaponManagerBase* m_weaponManagerList[c_weaponTypeCount];
    static ovRenderStateRegulationsSwitcher* m_weaponsHierarchyRoot;
    static spSceneNode* m_display;
    static bool s_started;
};
