#pragma once
// Every placed logic entity of the running sub-level (enemies, the player, pick-ups, triggers and
// the other creature classes), built when the level starts from the sub-level's placement database:
// one creature per placement object with a "Generate" field, made by the machine registered for its
// "ScriptClassName"; those whose "Generate" is true come into play at once, with a body lent by the
// actor pool when they name one. In play they sit in a doubly linked active list (newest first),
// updated once per simulation step; dead ones leave it. The system also lends creatures to
// cut-scenes, hands out the pooled pick-ups, paces attacks with a limited number of attack tokens
// and keeps the level's sector generators sorted by sector ID with the one that is current.
// All state is static; Startup and Shutdown create and destroy the instance. Main thread only.

#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class dkDatabase;
class dkObject;
class ovActorPool;
class ovCreatureFactory;
class ovCreatureSectorGenerator;

class ovCreatureSystem
{
public:
    static constexpr int32_t c_invalidUID = -1;
    static constexpr int c_weaponPickupCount = 10;
    static constexpr int c_healthPickupCount = 5;
    static constexpr int c_delayedSpawnCapacity = 50;
    // Seconds between two sector warps while the test aid's three commands stay held.
    static constexpr float c_warpInterval = 0.6666667f;
    // The input commands that warp to the next sector together.
    static constexpr int32_t c_warpCommands[3] = {66, 67, 68};

    // The difficulty data, the creature data and the spawners' shared data, then the creatures of
    // the placement database (its name without extension). Fatal when up already, when the database
    // reads in neither form, when a pick-up template is missing, and for a creature object without
    // a script class name or with one that has no factory.
    static void Startup(const kswString& databaseName);
    // Destroys every creature, then the spawners' data, the creature data and the difficulty data.
    // Fatal when down.
    static void Shutdown();
    static bool IsUp() { return s_instance != nullptr; }
    // One step: the sector test aid, every live creature of the active list, then their
    // post-update, then at most one delayed spawn (the latest queued). With updates off only the
    // player runs.
    static void Update(float dt);

    // Brings the creature into play (fresh spawn ID, head of the active list, Initialise with a
    // body of its actor name, TeleportIn of the type); null when no body is free for it (it then
    // leaves its parent), and null for a creature in play or queued. A null creature is fatal.
    static ovCreatureBase* SpawnCreature(ovCreatureBase* creature, int teleportInType);
    // A creature without a body spawns at once; one with a body waits for a later step (null when
    // it is in play or queued already).
    static ovCreatureBase* SpawnCreatureDelayed(ovCreatureBase* creature);
    // Takes the creature's waiting spawn out of the queue; whether it was queued.
    static bool CancelDelayedSpawn(const ovCreatureBase* creature);
    // Appends a creature made outside the placement data; the system owns it.
    static void AddCreature(ovCreatureBase* creature);
    // Takes the creature out of the active list, its attack token with it (and, with returnActor,
    // its body back to the pool); the creature that followed it. Nothing for a creature not listed.
    static ovCreatureBase* RemoveFromActiveList(ovCreatureBase* creature, bool returnActor);
    // Lends the first creature of the actor name that no cut-scene holds yet, out of the list with
    // its body and status (spawned in view first when out of play); null when none or no body.
    static ovCreatureBase* BorrowCreature(const char* actorName, ovCreatureBase::Status& status);
    // Takes a lent creature back with the status: alive into the list, else its body to the pool.
    static void ReturnCreature(ovCreatureBase* creature, ovCreatureBase::Status status);
    // Restarts the population: every creature but the player leaves play, is reset, and those
    // generated at start come back.
    static void Reset();

    // The first creature whose start data carry the placement ID, or null.
    static ovCreatureBase* FindCreature(int placementId);
    // The head of the active list (null when empty); walk on with GetNextActive.
    static ovCreatureBase* GetFirstActiveCreature() { return s_activeList; }
    // The animation manager's actor pool; null while it is down.
    static ovActorPool* GetActorPool();
    static int GetFrameCount() { return s_frameCount; }
    static int GetTotalCreatures() { return s_totalCreatures; }
    static int GetTotalActive() { return s_totalActive; }
    static ovCreatureBase* GetCreature(int index) { return s_creatureArray[index]; }
    static int GetDelayedSpawnCount() { return s_toSpawnList != nullptr ? static_cast<int>(s_toSpawnList->size()) : 0; }
    static void EnableUpdates(bool enabled) { s_updatesEnabled = enabled; }
    // Whether Update steps the creatures other than the player's.
    static bool AreUpdatesEnabled() { return s_updatesEnabled; }
    // A pooled pick-up out of play, given the placement ID unless it is -1; null when all play.
    static ovCreatureBase* GetFreeWeaponPickup(int placementId);
    static ovCreatureBase* GetFreeHealthPickup(int placementId);

    // Keeps only the objects of type "PlayerCreature" (fatal when none is left).
    static void StripAllCreaturesFromDatabaseButPlayer(dkDatabase& database);

    // Attack tokens. Whether the creature holds a token after the call: one it holds, the first
    // free usable slot, or the first usable slot whose holder is farther from the player.
    static bool CanAttackNow(ovCreatureBase* creature);
    // Frees the creature's slot; nothing when it holds none.
    static void ReleaseAttackToken(ovCreatureBase* creature);
    // The holder of the slot (null: free).
    static ovCreatureBase* GetAttackTokenHolder(int slot) { return s_attackList != nullptr ? s_attackList[slot] : nullptr; }

    // Sector generators, sorted ascending by sector ID; a negative sector ID met while sorting is fatal.
    static void SortSectorGenerators();
    // Makes the listed generator current; the one before dies.
    static void SetActiveSectorGenerator(ovCreatureSectorGenerator* generator);
    // When it is current: its entry goes and none is current.
    static void ClearActiveSectorGenerator(ovCreatureSectorGenerator* generator);
    static ovCreatureSectorGenerator* GetActiveSectorGenerator();
    static int GetTotalSectorGenerators() { return s_totalSectorGenerators; }
    static ovCreatureSectorGenerator* GetSectorGenerator(int index) { return s_sectorGeneratorList[index]; }
    // Triggers the lowest unused sector and puts the player at its place; "AdvanceSubLevel" when
    // none is left. True.
    static bool WarpToNextSectorGenerator();
    // The test aid (with m_enableQATestAids): the three warp commands held together warp at once,
    // then every two thirds of a second.
    static void UpdateSectorGenerators();

private:
    explicit ovCreatureSystem(const kswString& databaseName);
    ~ovCreatureSystem();
    static void RegisterFactories();
    static ovCreatureBase* MakeCreature(const dkObject& object);
    static void LinkActive(ovCreatureBase* creature);
    static bool IsListed(const ovCreatureBase* creature);
    static bool IsQueued(const ovCreatureBase* creature);
    static void ReturnActor(ovCreatureBase* creature);
    static ovCreatureBase* GetFreePickup(ovCreatureBase** pool, int count, int placementId);
    static int CompareSectorGenerators(const ovCreatureSectorGenerator* a, const ovCreatureSectorGenerator* b);

    static ovCreatureSystem* s_instance;
    static std::vector<ovCreatureFactory*>* s_factoryMachines;
    static int32_t s_totalCreatures;
    static ovCreatureBase** s_creatureArray;
    static int32_t s_totalActive;
    static ovCreatureBase* s_activeList;
    static std::vector<ovCreatureBase*>* s_toSpawnList;
    static ovCreatureBase** s_attackList;
    static int32_t s_frameCount;
    static int32_t s_totalSectorGenerators;
    static ovCreatureSectorGenerator** s_sectorGeneratorList;
    static ovCreatureBase** s_cachedWeaponPickupArray;
    static ovCreatureBase** s_cachedHealthPickupArray;
    static int32_t s_nextUID;
    static bool s_updatesEnabled;
    static int32_t s_currentSectorGenerator;
};
