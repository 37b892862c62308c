#pragma once
// Every placed logic entity of the running sub-level (enemies, pick-ups, triggers and the other
// creature classes), built when the level starts from the sub-level's placement database: one
// creature per placement object with a "Generate" field, made by the machine registered for its
// "ScriptClassName"; those whose "Generate" is true come into play at once. In play they sit in a
// doubly linked active list (newest first), updated once per simulation step; dead ones leave it.
// All state is static; Startup and Shutdown create and destroy the instance. Main thread only.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class dkDatabase;
class ovCreatureBase;
class ovCreatureFactory;

class ovCreatureSystem
{
public:
    static constexpr int32_t c_invalidUID = -1;
    static constexpr int c_weaponPickupCount = 10;
    static constexpr int c_healthPickupCount = 5;

    // The difficulty data, the creature data and the spawners' shared data, then the creatures of
    // the placement database (its name without extension). Fatal when up already, when the database
    // reads in neither form, when a pick-up template is missing, and for a creature object without
    // a script class name or with one that has no factory.
    static void Startup(const kswString& databaseName);
    // Destroys every creature, then the spawners' data, the creature data and the difficulty data.
    // Fatal when down (the three still run).
    static void Shutdown();
    static bool IsUp() { return s_instance != nullptr; }
    // One step: every live creature of the active list, then their post-update, then at most one
    // delayed spawn. With updates off only the player runs.
    static void Update(float dt);

    // Brings the creature into play (fresh spawn ID, head of the active list, Initialise); null when
    // no body is free for it. A null creature is fatal.
    static ovCreatureBase* SpawnCreature(ovCreatureBase* creature, int teleportInType);
    // A creature without a body spawns at once; one with a body waits for a later step.
    static ovCreatureBase* SpawnCreatureDelayed(ovCreatureBase* creature);
    // Appends a creature made outside the placement data; the system owns it.
    static void AddCreature(ovCreatureBase* creature);
    // Takes the creature out of the active list (and, with returnActor, its body back); the creature
    // that followed it.
    static ovCreatureBase* RemoveFromActiveList(ovCreatureBase* creature, bool returnActor);

    // The first creature whose placement ID is the given one, or null.
    static ovCreatureBase* FindCreature(int placementId);
    // The head of the active list (null when empty); walk on with GetNextActive.
    static ovCreatureBase* GetFirstActiveCreature() { return s_activeList; }
    static int GetFrameCount() { return s_frameCount; }
    static int GetTotalCreatures() { return s_totalCreatures; }
    static int GetTotalActive() { return s_totalActive; }
    static ovCreatureBase* GetCreature(int index) { return s_creatureArray[index]; }
    static void EnableUpdates(bool enabled) { s_updatesEnabled = enabled; }
    // A pooled pick-up out of play, given the placement ID unless it is -1; null when all play.
    static ovCreatureBase* GetFreeWeaponPickup(int placementId);
    static ovCreatureBase* GetFreeHealthPickup(int placementId);

    // Keeps only the objects of type "PlayerCreature" (fatal when none is left).
    static void StripAllCreaturesFromDatabaseButPlayer(dkDatabase& database);

private:
    explicit ovCreatureSystem(const kswString& databaseName);
    ~ovCreatureSystem();
    static void RegisterFactories();
    static ovCreatureBase* MakeCreature(const class dkObject& object);
    static void LinkActive(ovCreatureBase* creature);
    static ovCreatureBase* GetFreePickup(ovCreatureBase** pool, int count, int placementId);

    static ovCreatureSystem* s_instance;
    static std::vector<ovCreatureFactory*>* s_factoryMachines;
    static int32_t s_totalCreatures;
    static ovCreatureBase** s_creatureArray;
    static int32_t s_totalActive;
    static ovCreatureBase* s_activeList;
    static std::vector<ovCreatureBase*>* s_toSpawnList;
    static int32_t s_frameCount;
    static ovCreatureBase** s_cachedWeaponPickupArray;
    static ovCreatureBase** s_cachedHealthPickupArray;
    static int32_t s_nextUID;
    static bool s_updatesEnabled;
};
