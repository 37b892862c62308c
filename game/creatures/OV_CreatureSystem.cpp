/*
 * Loads a level's placement database, makes a creature for each object due one, and runs those in
 * play. s_creatureArray owns the creatures, while s_activeList threads the ones in play through
 * their own links. SpawnCreature takes a body from the actor pool and links the creature;
 * RemoveFromActiveList unlinks it and can hand the body back. Update passes over the active list,
 * then starts at most one delayed spawn. The state is static, so Startup must come before use and
 * Shutdown after it. Attack tokens, pick-up pools and the sector generator slot are kept here as
 * well.
 */
#include "game/creatures/OV_CreatureSystem.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/bosses/mutant/OV_CreatureMutant.h"
#include "game/bosses/dezev/OV_CreatureDezev.h"
#include "game/bosses/zazadi/OV_CreatureZazadi.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvod.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvodTall.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/effects/OV_TeleportInSequence.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureBarrier.h"
#include "game/creatures/OV_CreatureDestructiblePortal.h"
#include "game/creatures/OV_CreatureOrvTape.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/OV_CreatureGenerator.h"
#include "game/creatures/OV_CreatureLiftCrane.h"
#include "game/creatures/OV_CreatureObstacle.h"
#include "game/creatures/OV_CreatureQueen.h"
#include "game/creatures/OV_CreatureSectorGenerator.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/OV_TriggerCreature.h"
#include "game/creatures/kinds/OV_CreatureDezuzuz2.h"
#include "game/creatures/kinds/OV_CreatureKelortian2.h"
#include "game/creatures/kinds/OV_CreatureMech.h"
#include "game/creatures/kinds/OV_CreatureMulkoran.h"
#include "game/creatures/kinds/OV_CreatureRedZoror.h"
#include "game/creatures/kinds/OV_CreatureRiduri2.h"
#include "game/creatures/kinds/OV_CreatureRottermite2.h"
#include "game/creatures/kinds/OV_CreatureRottermiteBlack2.h"
#include "game/creatures/kinds/OV_CreatureRottermiteEgg.h"
#include "game/creatures/kinds/OV_CreatureRuvazuva2.h"
#include "game/creatures/kinds/OV_CreatureSharkGuy.h"
#include "game/creatures/kinds/OV_CreatureSkrag.h"
#include "game/creatures/kinds/OV_CreatureVivizore2.h"
#include "game/creatures/kinds/OV_CreatureVovudedo.h"
#include "game/creatures/kinds/OV_CreatureZevodivivu.h"
#include "game/creatures/kinds/OV_CreatureZoror2.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/incidentals/OV_PickupPlaced.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Data.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/HR_Directory.h"
#include "files/UT_DataAccess.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstring>

ovCreatureSystem* ovCreatureSystem::s_instance = nullptr;
std::vector<ovCreatureFactory*>* ovCreatureSystem::s_factoryMachines = nullptr;
int32_t ovCreatureSystem::s_totalCreatures = 0;
// Owns its creatures: the destructor deletes those found here, including any added by AddCreature.
ovCreatureBase** ovCreatureSystem::s_creatureArray = nullptr;
int32_t ovCreatureSystem::s_totalActive = 0;
// Head of a doubly linked list that owns nothing. The head has no predecessor, and a creature
// outside the list has neither link set; IsListed depends on both.
ovCreatureBase* ovCreatureSystem::s_activeList = nullptr;
// Creatures waiting for a delayed spawn, each at most once, taken from the back.
std::vector<ovCreatureBase*>* ovCreatureSystem::s_toSpawnList = nullptr;
// One slot per attack token, null when free. Its length is fixed at s_maxAttackingCreatures when
// the level is loaded, so that value must not grow while the array lives.
ovCreatureBase** ovCreatureSystem::s_attackList = nullptr;
int32_t ovCreatureSystem::s_frameCount = 0;
int32_t ovCreatureSystem::s_totalSectorGenerators = 0;
// A generator that dies while active is replaced by null here and the others keep their places, so
// an index into the list stays valid.
ovCreatureSectorGenerator** ovCreatureSystem::s_sectorGeneratorList = nullptr;
// Both pick-up pools point at creatures that s_creatureArray owns, so just the arrays themselves
// are deleted.
ovCreatureBase** ovCreatureSystem::s_cachedWeaponPickupArray = nullptr;
ovCreatureBase** ovCreatureSystem::s_cachedHealthPickupArray = nullptr;
// Grows with each linking, so a creature that leaves the list and comes back has a new number.
int32_t ovCreatureSystem::s_nextUID = 0;
bool ovCreatureSystem::s_updatesEnabled = true;
// An index into s_sectorGeneratorList, or -1 when no sector is active.
int32_t ovCreatureSystem::s_currentSectorGenerator = -1;

namespace
{

const kswString c_sectorGeneratorType = "CreatureSectorGenerator";

template <typename T>
void Register(std::vector<ovCreatureFactory*>& machines, const char* name)
{
    machines.push_back(new ovCreatureFactoryMachine<T>(name));
}

// Clones the dictionary's template into the database count times, remembering the clones.
void AddPickupClones(dkDatabase& database, const char* templateName, dkObject** clones, int count)
{
    const dkObject* pickup = dkDictionaryManager::GetObject(templateName);
    if (pickup == nullptr)
        KSW_FATAL("ovCreatureSystem::ovCreatureSystem() -- no pick-up template \"%s\" in the dictionaries",
                  templateName);
    for (int i = 0; i < count; ++i)
    {
        clones[i] = pickup->Clone(0);
        database.AddObject(clones[i]);
    }
}

bool IsPlayerCreature(const ovCreatureBase* creature)
{
    return *creature->GetTypeInfo() == ovPlayerCreature::c_typeInfo;
}

// Whether the warp command is pressed this step or held, for either controller.
bool WarpCommandDown(const ovInputManager& input, int32_t command)
{
    for (ovPlayer player = 0; player < ovInputManager::c_portCount; ++player)
        if (input.WasPressed(player, command) || input.IsDown(player, command))
            return true;
    return false;
}

// One line per body handed back, with where it ends.
void TraceReturn(ovCreatureBase* creature, ovActorBase* actor)
{
    // Reads the body's place, so it has to be called before the pool takes the body back.
    const mlVector3D at = actor->GetPosition();
    kswTraceOutput("ovCreatureSystem -- (Marrow ID: %d) returns \"%s\" to the pool at (%.3f, %.3f, %.3f)\n",
                   static_cast<int>(creature->GetPlacementId()), creature->GetActorName().c_str(), at.x, at.y,
                   at.z);
}

} // namespace

void ovCreatureSystem::Startup(const kswString& databaseName)
{
    // Checked first, so that a second start names the creature system, not its creature data.
    if (s_instance != nullptr)
        KSW_FATAL("ovCreatureSystem::Startup ovCreatureSystem is already up.\n");
    // The difficulty data comes first because the constructor sizes the attack list from it, and
    // the spawners' shared list must be up before a spawner is made.
    ovDifficultyData::Initialise();
    ovCreatureDataManager::Startup();
    ovCreatureSpawner::InitialiseStaticData();
    // s_instance is still null while the constructor runs, though creatures are made and spawned
    // in there; code reached from it has to use the static lists.
    s_instance = new ovCreatureSystem(databaseName);
}

void ovCreatureSystem::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovCreatureSystem::Shutdown ovCreatureSystem isnt up.\n");
    // Start-up in reverse. The spawners let go of their friends records in their destructors, so
    // the shared list must outlast the creatures.
    delete s_instance;
    s_instance = nullptr;
    ovCreatureSpawner::DeinitialiseStaticData();
    ovCreatureDataManager::Shutdown();
    ovDifficultyData::Deinitialise();
}

// Ties each script class name to the class it makes, and the two can differ: "ovPickupHealth"
// makes an ovPickupPlaced, while "ovPickupHealthImpl" makes the ovPickupHealth. Several names may
// share a class, as the two portal names do. A placement whose name has no row here ends in
// MakeCreature's fatal error.
void ovCreatureSystem::RegisterFactories()
{
    // The rows of the script class names whose classes exist, in table order.
    std::vector<ovCreatureFactory*>& m = *s_factoryMachines;
    Register<ovPlayerCreature>(m, "ovPlayerCreature");
    Register<ovTriggerCreature>(m, "ovTriggerCreatureSphere");
    Register<ovTriggerCreature>(m, "ovTriggerCreatureBox");
    Register<ovTriggerCreaturePersistantOnEntry>(m, "ovTriggerCreaturePersistantOnEntry");
    Register<ovTriggerCreatureCamera>(m, "ovTriggerCreatureCamera");
    Register<ovPickupHealth>(m, "ovPickupHealthImpl");
    Register<ovPickupWeapon>(m, "ovPickupWeaponImpl");
    Register<ovPickupPlaced>(m, "ovPickupHealth");
    Register<ovPickupPlaced>(m, "ovPickupWeapon");
    Register<ovCreatureSpawner>(m, "ovCreatureSpawner");
    Register<ovCreatureGenerator>(m, "ovCreatureGenerator");
    Register<ovCreatureSectorGenerator>(m, "ovCreatureSectorGenerator");
    Register<ovDifficultyChanger>(m, "ovDifficultyChanger");
    Register<ovCreatureBarrier>(m, "ovCreatureBarrier");
    Register<ovCreatureOrvTape>(m, "ovCreatureOrvTape");
    Register<ovCreatureDestructiblePortal>(m, "ovCreaturePortal");
    Register<ovCreatureDestructiblePortal>(m, "ovCreatureDestructiblePortal");
    Register<ovCreatureObstacle>(m, "ovCreatureObstacle");
    Register<ovCreatureRiduri2>(m, "ovCreatureRiduri");
    Register<ovCreatureZoror2>(m, "ovCreatureZoror");
    Register<ovCreatureRedZoror>(m, "ovCreatureRedZoror");
    Register<ovCreatureVivizore2>(m, "ovCreatureVivizore");
    Register<ovCreatureSkrag>(m, "ovCreatureSkrag");
    Register<ovCreatureMulkoran>(m, "ovCreatureMulkoran");
    Register<ovCreatureRuvazuva2>(m, "ovCreatureRuvazuva");
    Register<ovCreatureVovudedo>(m, "ovCreatureVovudedo");
    Register<ovCreatureKelortian2>(m, "ovCreatureKelortian");
    Register<ovCreatureZevodivivu>(m, "ovCreatureZevodivivu");
    Register<ovCreatureRottermite2>(m, "ovCreatureRottermite");
    Register<ovCreatureRottermiteBlack2>(m, "ovCreatureRottermiteBlack");
    Register<ovCreatureDezuzuz2>(m, "ovCreatureDezuzuz");
    Register<ovCreatureRottermiteEgg>(m, "ovCreatureRottermiteEgg");
    Register<ovCreatureDrepp>(m, "ovCreatureDrepp");
    Register<ovCreatureEnthoran>(m, "ovCreatureEnthoran");
    Register<ovCreatureBlueRiduri>(m, "ovCreatureBlueRiduri");
    Register<ovCreatureShnoova>(m, "ovCreatureShnoova");
    Register<ovCreatureHoverDroid>(m, "ovCreatureHoverDroid");
    Register<ovCreaturePlantGuy>(m, "ovCreaturePlantGuy");
    Register<ovCreatureZudured>(m, "ovCreatureZudured");
    Register<ovCreatureSharkGuy>(m, "ovCreatureSharkGuy");
    Register<ovCreatureCornFace>(m, "ovCreatureCornFace");
    Register<ovCreatureDogPoop>(m, "ovCreatureDogPoop");
    Register<ovCreatureBrainoid>(m, "ovCreatureBrainoid");
    Register<ovCreatureSurveillanceCam>(m, "ovCreatureSurveillanceCam");
    Register<ovCreatureLiftCrane>(m, "ovCreatureLiftCrane");
    Register<ovCreatureMech>(m, "ovCreatureMech");
    Register<ovCreatureQueen>(m, "ovCreatureQueen");
    Register<ovCreatureMutant>(m, "ovCreatureMutant");
    Register<ovCreatureZazadi>(m, "ovCreatureZazadi");
    Register<ovCreatureDezev>(m, "ovCreatureDezev");
    Register<ovCreatureZivuvodShort>(m, "ovCreatureZivuvodShort");
    Register<ovCreatureZivuvodTall>(m, "ovCreatureZivuvodTall");
    Register<ovCreatureZivuvodFat>(m, "ovCreatureZivuvodFat");
}

ovCreatureBase* ovCreatureSystem::MakeCreature(const dkObject& object)
{
    // MakeObject takes no argument, so the placement is set in this global before the call.
    g_placementData = &object;
    dkData* name = object.GetData(ovCreatureDB::c_scriptClassName);
    if (name == nullptr)
        KSW_FATAL(
            "ovCreatureSystem::MakeCreatureFromPlacementData creature does not have a c_scriptClassName "
            "member.\n");
    const kswString& className = name->GetDataString();
    const ovObjectFactory<ovCreatureBase>* machine = ovCreatureFactory::Find(className);
    ovCreatureBase* creature = machine != nullptr ? machine->MakeObject() : nullptr;
    if (creature == nullptr)
        KSW_FATAL(
            "[ovCreatureSystem::MakeCreatureFromPlacementData] Could not create creature\n(Marrow ID: %d) "
            "with ScriptClassName of \"%s\"\n - is this ScriptClassName correctly spelt?\n",
            static_cast<int>(object.GetId()), className.c_str());
    return creature;
}

ovCreatureSystem::ovCreatureSystem(const kswString& databaseName)
{
    g_placementData = nullptr;
    s_factoryMachines = new std::vector<ovCreatureFactory*>;
    s_toSpawnList = new std::vector<ovCreatureBase*>;
    s_toSpawnList->reserve(c_delayedSpawnCapacity);
    s_updatesEnabled = true;
    s_nextUID = 0;
    s_currentSectorGenerator = -1;
    s_totalCreatures = 0;
    s_totalActive = 0;
    s_activeList = nullptr;
    s_frameCount = 0;
    s_totalSectorGenerators = 0;
    RegisterFactories();

    dkDatabase database;
    if (!utLoadDatabase(&database, databaseName))
        KSW_FATAL("ovCreatureSystem:: Failed to open file\n  %s\nin text or binary form.\n  %s.bdb and "
                  "%s.tdb: missing, "
                  "unreadable or damaged\n",
                  databaseName.c_str(), hrDirectory::FilePath(databaseName).c_str(),
                  hrDirectory::FilePath(databaseName).c_str());
    if (shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_removeAlienCreaturesFromGame)
        StripAllCreaturesFromDatabaseButPlayer(database);

    // The clones go into the database before the passes below, so they become creatures like other
    // placements. The local arrays keep them at hand until the pools can be filled.
    dkObject* weaponClones[c_weaponPickupCount];
    dkObject* healthClones[c_healthPickupCount];
    AddPickupClones(database, "WeaponPickupImpl", weaponClones, c_weaponPickupCount);
    AddPickupClones(database, "HealthPickupImpl", healthClones, c_healthPickupCount);
    ovPickupManager::Startup(&database);
    ovCommandNodeSystem::Startup(database);

    // The first pass only counts, to size the arrays. sectorCount is an upper limit, since it also
    // takes in generators without the generate field, for which no creature is made.
    int count = 0;
    int sectorCount = 0;
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        if (object->GetData(ovCreatureDB::c_generateName) != nullptr)
            ++count;
        if (object->IsOfType(c_sectorGeneratorType))
            ++sectorCount;
    }
    ovCreatureDataManager::Initialise();
    // At least one slot is allocated, even for a level with nothing to make.
    s_creatureArray = new ovCreatureBase*[static_cast<size_t>(count > 0 ? count : 1)];
    s_sectorGeneratorList = new ovCreatureSectorGenerator*[static_cast<size_t>(sectorCount > 0 ? sectorCount : 1)];
    s_cachedWeaponPickupArray = new ovCreatureBase*[c_weaponPickupCount];
    s_cachedHealthPickupArray = new ovCreatureBase*[c_healthPickupCount];

    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        if (object->GetData(ovCreatureDB::c_generateName) == nullptr)
            continue;
        ovCreatureBase* creature = MakeCreature(*object);
        s_creatureArray[s_totalCreatures++] = creature;
        // Only a sector generator's class can stand in the sector list.
        if (object->IsOfType(c_sectorGeneratorType) &&
            *creature->GetTypeInfo() == ovCreatureSectorGenerator::c_typeInfo)
            s_sectorGeneratorList[s_totalSectorGenerators++] = static_cast<ovCreatureSectorGenerator*>(creature);
    }
    // A clone that became no creature leaves null in its pool slot, which GetFreePickup skips.
    for (int i = 0; i < c_weaponPickupCount; ++i)
        s_cachedWeaponPickupArray[i] = FindCreature(weaponClones[i]->GetId());
    for (int i = 0; i < c_healthPickupCount; ++i)
        s_cachedHealthPickupArray[i] = FindCreature(healthClones[i]->GetId());
    // Runs once all the creatures exist, so a spawner can find its links by ID even if they stand
    // later in the database.
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        if (object->GetData(ovCreatureDB::c_generateName) == nullptr)
            continue;
        g_placementData = object;
        if (ovCreatureBase* creature = FindCreature(object->GetId()))
            creature->PostStartup(object);
    }
    g_placementData = nullptr;
    s_attackList = new ovCreatureBase*[ovDifficultyData::s_maxAttackingCreatures];
    for (int i = 0; i < ovDifficultyData::s_maxAttackingCreatures; ++i)
        s_attackList[i] = nullptr;
    // Spawning waits until each PostStartup has run, because a creature may start others as soon
    // as it is in play.
    for (int i = 0; i < s_totalCreatures; ++i)
        if (s_creatureArray[i]->GetGenerate())
            SpawnCreature(s_creatureArray[i], 0);
    // No creature may keep a pointer into the placement data from here on.
    database.Close();
    dkDictionaryManager::RemoveAllDictionaries();
    // Sorting moves entries, so an index set during the spawning above could point at another
    // generator afterwards; it is put back to -1.
    SortSectorGenerators();
    s_currentSectorGenerator = -1;
}

ovCreatureSystem::~ovCreatureSystem()
{
    // The bodies go back to the pool first, while the creatures can still name them. The second
    // loop catches a listed creature that is not in the array, and ReturnActor does nothing for
    // one whose body is gone.
    for (int i = 0; i < s_totalCreatures; ++i)
        ReturnActor(s_creatureArray[i]);
    for (ovCreatureBase* c = s_activeList; c != nullptr; c = c->GetNextActive())
        ReturnActor(c);
    if (ovCreatureSectorGenerator* current = GetActiveSectorGenerator())
        current->SetStatus(ovCreatureBase::StatusDead, false);
    // All are uninitialised before the first is deleted, because they may point at one another, as
    // a spawner does at its links.
    for (int i = 0; i < s_totalCreatures; ++i)
        s_creatureArray[i]->Uninitialise();
    for (int i = 0; i < s_totalCreatures; ++i)
    {
        delete s_creatureArray[i];
        s_creatureArray[i] = nullptr;
    }
    delete[] s_creatureArray;
    delete[] s_sectorGeneratorList;
    delete[] s_cachedWeaponPickupArray;
    delete[] s_cachedHealthPickupArray;
    delete[] s_attackList;
    s_creatureArray = nullptr;
    s_sectorGeneratorList = nullptr;
    s_currentSectorGenerator = -1;
    s_totalSectorGenerators = 0;
    s_cachedWeaponPickupArray = nullptr;
    s_cachedHealthPickupArray = nullptr;
    s_attackList = nullptr;
    // The managers go after the creatures, and the lists and pointers are set to null, which
    // methods such as CanAttackNow and GetFreePickup test for after shut-down.
    ovCommandNodeSystem::Shutdown();
    ovPickupManager::Shutdown();
    ovPlayerManager::Shutdown();
    for (ovCreatureFactory* machine : *s_factoryMachines)
        delete machine;
    delete s_factoryMachines;
    s_factoryMachines = nullptr;
    delete s_toSpawnList;
    s_toSpawnList = nullptr;
    s_totalCreatures = 0;
    s_totalActive = 0;
    s_activeList = nullptr;
}

// Empties the database from the front and puts the players back at the end. Adding a player back
// inside the loop would keep the database from ever running empty.
void ovCreatureSystem::StripAllCreaturesFromDatabaseButPlayer(dkDatabase& database)
{
    std::vector<dkObject*> players;
    while (dkObject* object = database.GetFirstObject())
    {
        const bool player = object->GetTypeName() == "PlayerCreature";
        database.RemoveObject(object, !player);
        if (player)
            players.push_back(object);
    }
    if (players.empty())
        KSW_FATAL("[ovCreatureSystem::StripAllCreaturesFromDatabaseButPlayer] - After stripping process, no "
                  "player is still existant?  Game cannot continue.\n");
    for (dkObject* player : players)
        database.AddObject(player);
}

// Updates each living creature, then gives the living ones their PostUpdate, then starts one
// delayed spawn. A creature that dies in this pass stays listed until the next one, where it is
// removed and its body returned. New arrivals join at the head, behind the pass, so they get their
// PostUpdate in this step but their first Update in the next.
void ovCreatureSystem::Update(float dt)
{
    ++s_frameCount;
    if (!s_updatesEnabled)
    {
        // With updates off the player still moves; the rest, delayed spawns included, stand still.
        if (ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase())
            player->Update(dt);
        return;
    }
    if (s_activeList == nullptr)
        return;
    UpdateSectorGenerators();
    ovCreatureBase* creature = s_activeList;
    while (creature != nullptr)
    {
        if (!creature->IsAlive())
        {
            creature = RemoveFromActiveList(creature, true);
            continue;
        }
        ovCreatureBase* next = creature->GetNextActive();
        // Taken before the update, which may remove the successor or link it anew. If it had
        // number 7 and now has 12, it has left and come back at the head, and going on from there
        // would update creatures a second time.
        const int32_t nextUID = next != nullptr ? next->GetUID() : c_invalidUID;
        creature->Update(dt);
        if (IsListed(creature))
            creature = creature->GetNextActive();
        else if (next != nullptr && IsListed(next) && next->GetUID() == nextUID)
            // It left the list in its own update: the pass goes on with its former successor,
            // unless that left too or came back at the head as a new spawn.
            creature = next;
        else
            creature = nullptr;
    }
    for (creature = s_activeList; creature != nullptr; creature = creature->GetNextActive())
        if (creature->IsAlive())
            creature->PostUpdate();
    if (!s_toSpawnList->empty())
    {
        ovCreatureBase* latest = s_toSpawnList->back();
        // Popped before the call, because SpawnCreature refuses a creature that is still queued.
        // The latest request goes first, one in each step.
        s_toSpawnList->pop_back();
        SpawnCreature(latest, 0);
    }
}

bool ovCreatureSystem::IsListed(const ovCreatureBase* creature)
{
    // The head has no predecessor, so it is compared by pointer; the others in the list have one.
    return creature == s_activeList || creature->GetPrevActive() != nullptr;
}

bool ovCreatureSystem::IsQueued(const ovCreatureBase* creature)
{
    if (s_toSpawnList == nullptr)
        return false;
    for (const ovCreatureBase* queued : *s_toSpawnList)
        if (queued == creature)
            return true;
    return false;
}

// Puts the creature at the head under a fresh number. The caller must have checked that it is not
// listed, or the chain would be broken.
void ovCreatureSystem::LinkActive(ovCreatureBase* creature)
{
    creature->SetUID(s_nextUID++);
    ++s_totalActive;
    creature->SetPrevActive(nullptr);
    creature->SetNextActive(s_activeList);
    if (s_activeList != nullptr)
        s_activeList->SetPrevActive(creature);
    s_activeList = creature;
}

ovActorPool* ovCreatureSystem::GetActorPool()
{
    return ovAnimationManager::GetActorPool();
}

// Brings a creature into play, with a body from the pool if it names one. The result is null when
// it is already listed or queued, or when the pool has no body free, so callers must test it. A
// null creature is fatal.
ovCreatureBase* ovCreatureSystem::SpawnCreature(ovCreatureBase* creature, int teleportInType)
{
    if (creature == nullptr)
        KSW_FATAL("ovCreatureSystem::SpawnCreature creature is NULL.\n");
    // A creature in play, or waiting for its delayed spawn, is not spawned a second time.
    if (IsListed(creature) || IsQueued(creature))
        return nullptr;
    const kswString& actorName = creature->GetActorName();
    if (actorName.empty())
    {
        // Linked before Initialise, here and below, so that a removal asked for while it
        // initialises finds it in the list.
        LinkActive(creature);
        creature->Initialise(nullptr);
        return creature;
    }
    ovActorPool* pool = GetActorPool();
    ovActorBase* actor = pool != nullptr ? pool->GetActorFromPool(actorName) : nullptr;
    if (actor == nullptr)
    {
        kswTraceOutput("ovCreatureSystem -- (Marrow ID: %d) finds no free \"%s\" in the pool\n",
                       static_cast<int>(creature->GetPlacementId()), actorName.c_str());
        // A spawn that fails leaves no parent behind, so no spawner is told of the death of a
        // child it never counted.
        creature->SetParent(nullptr, 0);
        return nullptr;
    }
    LinkActive(creature);
    creature->Initialise(actor);
    const mlVector3D at = actor->GetPosition();
    kswTraceOutput("ovCreatureSystem -- (Marrow ID: %d) takes \"%s\" from the pool at (%.3f, %.3f, %.3f)\n",
                   static_cast<int>(creature->GetPlacementId()), actorName.c_str(), at.x, at.y, at.z);
    actor->TeleportIn(static_cast<ovTeleportInType>(teleportInType));
    return creature;
}

ovCreatureBase* ovCreatureSystem::SpawnCreatureDelayed(ovCreatureBase* creature)
{
    // A creature without a body needs nothing from the pool and is spawned at once. Null goes the
    // same way and ends in the fatal error there.
    if (creature == nullptr || creature->GetActorName().empty())
        return SpawnCreature(creature, 0);
    if (IsListed(creature) || IsQueued(creature))
        return nullptr;
    s_toSpawnList->push_back(creature);
    // The creature is returned though it is not in play yet; it may still fail to spawn when its
    // turn comes.
    return creature;
}

bool ovCreatureSystem::CancelDelayedSpawn(const ovCreatureBase* creature)
{
    if (s_toSpawnList == nullptr)
        return false;
    for (auto it = s_toSpawnList->begin(); it != s_toSpawnList->end(); ++it)
    {
        if (*it == creature)
        {
            // The queue holds a creature once at most, so the search can end here, with the
            // iterator no longer valid.
            s_toSpawnList->erase(it);
            return true;
        }
    }
    return false;
}

// Grows the array by one, and the system will delete the creature from now on. It is neither
// linked nor initialised here; SpawnCreature does that.
void ovCreatureSystem::AddCreature(ovCreatureBase* creature)
{
    auto** grown = new ovCreatureBase*[static_cast<size_t>(s_totalCreatures) + 1];
    for (int i = 0; i < s_totalCreatures; ++i)
        grown[i] = s_creatureArray[i];
    grown[s_totalCreatures] = creature;
    delete[] s_creatureArray;
    s_creatureArray = grown;
    ++s_totalCreatures;
}

// Gives the body to the pool and then makes the creature let go of it. A creature without a body
// is left alone, so the call may be repeated.
void ovCreatureSystem::ReturnActor(ovCreatureBase* creature)
{
    ovActorBase* actor = creature->GetActor();
    if (actor == nullptr)
        return;
    if (ovActorPool* pool = GetActorPool())
    {
        TraceReturn(creature, actor);
        pool->ReturnActorToPool(creature->GetActorName(), actor);
    }
    creature->ReleaseActor();
}

// Takes the creature out and returns its former successor, so a loop over the list can go on from
// there. For a creature that is not listed the result is null. With returnActor false it keeps its
// body, as a borrowed creature must.
ovCreatureBase* ovCreatureSystem::RemoveFromActiveList(ovCreatureBase* creature, bool returnActor)
{
    if (!IsListed(creature))
        return nullptr;
    // The token goes with the place in the list, so CanAttackNow does not measure itself against a
    // creature out of play.
    ReleaseAttackToken(creature);
    creature->SetUID(c_invalidUID);
    --s_totalActive;
    ovCreatureBase* next = creature->GetNextActive();
    ovCreatureBase* previous = creature->GetPrevActive();
    if (s_activeList == creature)
        s_activeList = next;
    if (previous != nullptr)
        previous->SetNextActive(next);
    if (next != nullptr)
        next->SetPrevActive(previous);
    creature->SetNextActive(nullptr);
    creature->SetPrevActive(nullptr);
    if (returnActor)
        ReturnActor(creature);
    return next;
}

// Takes a creature with the given body name out of the list for a caller that will drive it, body
// included, and writes down the status it had. One that a cut scene already holds is passed over.
// When null is returned, status is not written.
ovCreatureBase* ovCreatureSystem::BorrowCreature(const char* actorName, ovCreatureBase::Status& status)
{
    ovCreatureBase* creature = nullptr;
    for (int i = 0; i < s_totalCreatures && creature == nullptr; ++i)
        if (s_creatureArray[i]->GetActorName() == actorName && !ovCutSceneSystem::HasCreature(s_creatureArray[i]))
            creature = s_creatureArray[i];
    if (creature == nullptr)
        return nullptr;
    const ovCreatureBase::Status current = creature->GetStatus();
    if (current != ovCreatureBase::StatusInactive && current != ovCreatureBase::StatusDead)
    {
        status = current;
        RemoveFromActiveList(creature, false);
        return creature;
    }
    // An inactive or dead creature has to be spawned to get a body, and is then unlinked at once.
    // The status noted is the one from before, so ReturnCreature can put it back as it was.
    if (SpawnCreature(creature, ovTeleportInType_None) == nullptr)
        return nullptr;
    status = current;
    RemoveFromActiveList(creature, false);
    return creature;
}

void ovCreatureSystem::ReturnCreature(ovCreatureBase* creature, ovCreatureBase::Status status)
{
    // The death path drops the body of a creature that is out of the list: the pool takes it back here.
    ovActorBase* actor = creature->GetActor();
    creature->SetStatus(status, false);
    if (creature->IsAlive())
    {
        // A creature still alive joins the list again at the head under a new number; the test
        // keeps it from being linked twice.
        if (!IsListed(creature))
            LinkActive(creature);
        return;
    }
    if (actor == nullptr)
        return;
    creature->Reset();
    if (ovActorPool* pool = GetActorPool())
    {
        TraceReturn(creature, actor);
        pool->ReturnActorToPool(creature->GetActorName(), actor);
    }
    // The status change above may have released the body already, so this is asked again.
    if (creature->GetActor() != nullptr)
        creature->ReleaseActor();
}

void ovCreatureSystem::Reset()
{
    // Everything in play but the player leaves it, the first such creature from the head each time
    // (one leaving may take others with it); one still listed once uninitialised goes with its body.
    for (;;)
    {
        ovCreatureBase* creature = s_activeList;
        while (creature != nullptr && IsPlayerCreature(creature))
            creature = creature->GetNextActive();
        if (creature == nullptr)
            break;
        creature->Uninitialise();
        if (IsListed(creature))
            RemoveFromActiveList(creature, true);
    }
    // The reset and the spawning are separate loops, so no creature comes into play while another
    // still holds its old state.
    for (int i = 0; i < s_totalCreatures; ++i)
        if (!IsPlayerCreature(s_creatureArray[i]))
            s_creatureArray[i]->Reset();
    for (int i = 0; i < s_totalCreatures; ++i)
        if (!IsPlayerCreature(s_creatureArray[i]) && s_creatureArray[i]->GetGenerate())
            SpawnCreature(s_creatureArray[i], 0);
}

// Compares with the ID in the start data, which GetFreePickup may change: a pick-up handed out
// under another ID is found under that one afterwards.
ovCreatureBase* ovCreatureSystem::FindCreature(int placementId)
{
    for (int i = 0; i < s_totalCreatures; ++i)
    {
        // A creature without start data (a player made without placement) matches no ID, -1 included.
        const ovInitialCreatureData* data = s_creatureArray[i]->GetCreatureData();
        if (data != nullptr && data->GetPlacementId() == placementId)
            return s_creatureArray[i];
    }
    return nullptr;
}

// The first pick-up of the pool that is not alive, or null when all are in use. An ID of -1 leaves
// its own ID in place. Nothing marks it as taken, so it can be handed out again until it is
// spawned.
ovCreatureBase* ovCreatureSystem::GetFreePickup(ovCreatureBase** pool, int count, int placementId)
{
    // Before start-up and after shut-down there are no pools.
    if (pool == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i)
    {
        ovCreatureBase* pickup = pool[i];
        if (pickup == nullptr || pickup->IsAlive())
            continue;
        if (placementId != -1 && pickup->GetCreatureData() != nullptr)
            pickup->GetCreatureData()->SetPlacementId(placementId);
        return pickup;
    }
    return nullptr;
}

ovCreatureBase* ovCreatureSystem::GetFreeWeaponPickup(int placementId)
{
    return GetFreePickup(s_cachedWeaponPickupArray, c_weaponPickupCount, placementId);
}

ovCreatureBase* ovCreatureSystem::GetFreeHealthPickup(int placementId)
{
    return GetFreePickup(s_cachedHealthPickupArray, c_healthPickupCount, placementId);
}

// Asks for an attack token: a holder keeps its token, a free slot is taken next, and after that
// the creature may take over from one further from the player. The true result means that the
// token is now held, until it is taken over or ReleaseAttackToken is called.
bool ovCreatureSystem::CanAttackNow(ovCreatureBase* creature)
{
    if (s_attackList == nullptr)
        return false;
    // Looks through the whole list and not just the usable part, so with 4 slots and a present
    // limit of 2 a creature in slot 3 keeps its token.
    for (int i = 0; i < ovDifficultyData::s_maxAttackingCreatures; ++i)
        if (s_attackList[i] == creature)
            return true;
    int usable = ovDifficultyData::s_simAttackingCreatures;
    if (usable > ovDifficultyData::s_maxAttackingCreatures)
        usable = ovDifficultyData::s_maxAttackingCreatures;
    for (int i = 0; i < usable; ++i)
    {
        if (s_attackList[i] == nullptr)
        {
            s_attackList[i] = creature;
            return true;
        }
    }
    const float own = creature->GetDistanceToPlayerSquared();
    // No usable slot is null here, as the loop above would have taken it. At a squared distance of
    // 25 a creature displaces the first holder beyond that, say one at 36, but not one at exactly
    // 25.
    for (int i = 0; i < usable; ++i)
    {
        if (s_attackList[i]->GetDistanceToPlayerSquared() > own)
        {
            s_attackList[i] = creature;
            return true;
        }
    }
    return false;
}

void ovCreatureSystem::ReleaseAttackToken(ovCreatureBase* creature)
{
    if (s_attackList == nullptr)
        return;
    for (int i = 0; i < ovDifficultyData::s_maxAttackingCreatures; ++i)
    {
        if (s_attackList[i] == creature)
        {
            s_attackList[i] = nullptr;
            return;
        }
    }
}

int ovCreatureSystem::CompareSectorGenerators(const ovCreatureSectorGenerator* a, const ovCreatureSectorGenerator* b)
{
    for (const ovCreatureSectorGenerator* generator : {a, b})
        if (generator->GetSectorID() < 0)
            KSW_FATAL("[ovCreatureSystem::CompareSectorGenerators] Sector Generator (Marrow ID: %d) has an "
                      "invalid %s of %d\n",
                      static_cast<int>(generator->GetPlacementId()), ovCreatureDB::c_sectorGeneratorID.c_str(),
                      static_cast<int>(generator->GetSectorID()));
    // Negative IDs have ended in the fatal error above, so the subtraction can't overflow.
    return a->GetSectorID() - b->GetSectorID();
}

// Bubble sort into rising sector order: 3, 1, 2 becomes 1, 2, 3 in the first pass. Equal IDs are
// swapped as well, so the number of passes is fixed; a loop that ran until nothing moved would not
// end with them. A lone generator is never compared, and so its ID is not checked.
void ovCreatureSystem::SortSectorGenerators()
{
    for (int pass = 0; pass < s_totalSectorGenerators; ++pass)
    {
        for (int i = 0; i + 1 < s_totalSectorGenerators; ++i)
        {
            ovCreatureSectorGenerator*& first = s_sectorGeneratorList[i];
            ovCreatureSectorGenerator*& second = s_sectorGeneratorList[i + 1];
            if (CompareSectorGenerators(first, second) >= 0)
                std::swap(first, second);
        }
    }
}

// Makes a generator the active one and kills the one before. One that is not in the list, or is
// active already, changes nothing.
void ovCreatureSystem::SetActiveSectorGenerator(ovCreatureSectorGenerator* generator)
{
    if (generator == nullptr)
        return;
    int found = -1;
    for (int i = 0; i < s_totalSectorGenerators && found < 0; ++i)
        if (s_sectorGeneratorList[i] == generator)
            found = i;
    if (found < 0 || found == s_currentSectorGenerator)
        return;
    // This death comes back through ClearActiveSectorGenerator, which sets the index to -1, so the
    // new index must be stored afterwards. The place found above still holds, since the list never
    // closes its gaps.
    if (ovCreatureSectorGenerator* current = GetActiveSectorGenerator())
        current->SetStatus(ovCreatureBase::StatusDead, false);
    s_currentSectorGenerator = found;
}

void ovCreatureSystem::ClearActiveSectorGenerator(ovCreatureSectorGenerator* generator)
{
    // A generator that is not the active one keeps its entry when it dies, so users of the list
    // must also test IsAlive.
    if (s_currentSectorGenerator < 0 || s_sectorGeneratorList[s_currentSectorGenerator] != generator)
        return;
    s_sectorGeneratorList[s_currentSectorGenerator] = nullptr;
    s_currentSectorGenerator = -1;
}

ovCreatureSectorGenerator* ovCreatureSystem::GetActiveSectorGenerator()
{
    if (s_currentSectorGenerator < 0 || s_sectorGeneratorList == nullptr)
        return nullptr;
    return s_sectorGeneratorList[s_currentSectorGenerator];
}

// Goes to the first living generator that is not active; the list is sorted, so that is the lowest
// sector left. With sectors 0, 1 and 2 and sector 0 active, the first warp triggers 1 and kills 0,
// the second goes to 2, and the third raises the event for the next sub-level.
bool ovCreatureSystem::WarpToNextSectorGenerator()
{
    int next = -1;
    for (int i = 0; i < s_totalSectorGenerators && next < 0; ++i)
        if (i != s_currentSectorGenerator && s_sectorGeneratorList[i] != nullptr &&
            s_sectorGeneratorList[i]->IsAlive())
            next = i;
    if (next < 0)
    {
        ovEvent::TriggerEvent(ovGame::c_advanceSubLevelEvent, nullptr);
        return true;
    }
    ovCreatureSectorGenerator* generator = s_sectorGeneratorList[next];
    generator->Trigger();
    s_currentSectorGenerator = next;
    if (ovPlayerCreature* player = ovScriptRoutines::GetPlayer())
        player->TeleportPlayer(generator->GetStartPosition(), generator->GetStartOrientation());
    return true;
}

void ovCreatureSystem::UpdateSectorGenerators()
{
    static float s_warpIntervalTimer = 0.0f;
    if (shGameConfig::s_instance == nullptr || !shGameConfig::s_instance->m_enableQATestAids)
        return;
    // The timer spaces out the warps while the combination is held, one for each c_warpInterval.
    // Letting go of any command sets it to 0, so the next full press warps at once.
    s_warpIntervalTimer -= ovGame::GetStepTime();
    const ovInputManager* input = ovInputManager::GetInstance();
    // Without an input manager this is false, and the short circuit in the loop keeps the null
    // pointer from being used.
    bool allDown = input != nullptr;
    for (int32_t command : c_warpCommands)
        allDown = allDown && WarpCommandDown(*input, command);
    if (!allDown)
        s_warpIntervalTimer = 0.0f;
    if (s_warpIntervalTimer <= 0.0f && allDown)
    {
        s_warpIntervalTimer = c_warpInterval;
        WarpToNextSectorGenerator();
    }
}
