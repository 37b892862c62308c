#pragma once
// Per-level resource budgets: before the pools of a level are built, adds up from the actors of the
// level's actor pool, the player's character, the level's incidental objects and the sub-level how
// many weapons and projectiles each weapon manager needs, how many instances each graphics event
// needs and how many of each sparkle kind to preload. Counts only grow after construction, except
// the projectile counts of the player's weapons, which each reservation sets.

#include "game/effects/OV_SparkleBase.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/weapons/OV_WeaponSystem.h"

#include <cstdint>

class ovIncidentalScene;

class ovDependancyManager
{
public:
    // Creates the singleton with the defaults. Fatal when it exists.
    static void Startup();
    // Deletes the singleton; nothing when there is none.
    static void Shutdown();
    // The singleton, or null.
    static ovDependancyManager* Instance() { return s_instance; }

    // The getters do not check the index: callers pass values of the enumerations.
    int32_t GetSparkleCount(ovSparkleBase::SparkleType type) const { return m_sparkleCounts[type]; }
    // 0: no pool.
    int32_t GetEventEffectCount(ovGraphicsEventsManager::EventType type) const { return m_eventCounts[type]; }
    // A weapon count of 0: no manager.
    ovWeaponSystem::ManagerStartupDetails& GetWeaponDetails(ovWeaponSystem::WeaponType type)
    {
        return m_weaponDetails[type];
    }

    // The player's reservations, then the creatures' (from the animation manager's actor pool).
    void ResolveActorDependancies();
    // The incidental objects of the scene (none when null), then the sub-level minima.
    void ResolveLevelDependancies(const ovIncidentalScene* incidentalScene);

    // One set of the player weapons per player slot (two with m_multiplayer), by the first player's
    // character. Fatal for a character other than 0 and 1.
    void ReservePlayerDependancies();
    // The weapons and effects of every actor class the actor pool holds, then the effects every
    // level needs.
    void ReserveCreatureDependancies();
    // The effects of the logics and prototypes the scene's objects use.
    void ReserveIncidentalDependancies(const ovIncidentalScene& scene);
    // At least n instances of the graphics event from now on (a count never falls).
    void ReserveEventEffects(ovGraphicsEventsManager::EventType type, int32_t n) { Event(type, n); }
    // n weapons of the type with the projectiles and effects they need. Types outside 0 to 48
    // change nothing.
    void ReserveWeaponDependancies(ovWeaponSystem::WeaponType type, int n);

private:
    ovDependancyManager();

    void Sparkle(ovSparkleBase::SparkleType type, int32_t atLeast);
    void Event(ovGraphicsEventsManager::EventType type, int32_t atLeast);
    void Reserve(int actorCount, int classIndex);
    void ApplySubLevelMinima();

    int32_t m_sparkleCounts[ovSparkleBase::c_sparkleTypeCount];
    ovWeaponSystem::ManagerStartupDetails m_weaponDetails[ovWeaponSystem::c_weaponTypeCount];
    int32_t m_eventCounts[ovGraphicsEventsManager::c_eventTypeCount];

    static ovDependancyManager* s_instance;
};
