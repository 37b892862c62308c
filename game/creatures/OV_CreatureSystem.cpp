#include "game/creatures/OV_CreatureSystem.h"

#include "game/core/OV_DifficultyData.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDataManager.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_ScriptRoutines.h"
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

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"

#include <cstring>

ovCreatureSystem* ovCreatureSystem::s_instance = nullptr;
std::vector<ovCreatureFactory*>* ovCreatureSystem::s_factoryMachines = nullptr;
int32_t ovCreatureSystem::s_totalCreatures = 0;
ovCreatureBase** ovCreatureSystem::s_creatureArray = nullptr;
int32_t ovCreatureSystem::s_totalActive = 0;
ovCreatureBase* ovCreatureSystem::s_activeList = nullptr;
std::vector<ovCreatureBase*>* ovCreatureSystem::s_toSpawnList = nullptr;
int32_t ovCreatureSystem::s_frameCount = 0;
ovCreatureBase** ovCreatureSystem::s_cachedWeaponPickupArray = nullptr;
ovCreatureBase** ovCreatureSystem::s_cachedHealthPickupArray = nullptr;
int32_t ovCreatureSystem::s_nextUID = 0;
bool ovCreatureSystem::s_updatesEnabled = true;

namespace
{

const kswString c_generate = "Generate";
const kswString c_scriptClassName = "ScriptClassName";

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

} // namespace

void ovCreatureSystem::Startup(const kswString& databaseName)
{
    ovDifficultyData::Initialise();
    ovCreatureDataManager::Startup();
    ovCreatureSpawner::InitialiseStaticData();
    if (s_instance != nullptr)
        KSW_FATAL("ovCreatureSystem::Startup ovCreatureSystem is already up.\n");
    s_instance = new ovCreatureSystem(databaseName);
}

void ovCreatureSystem::Shutdown()
{
    if (s_instance == nullptr)
    {
        ovCreatureSpawner::DeinitialiseStaticData();
        ovCreatureDataManager::Shutdown();
        ovDifficultyData::Deinitialise();
        KSW_FATAL("ovCreatureSystem::Shutdown ovCreatureSystem isnt up.\n");
    }
    delete s_instance;
    s_instance = nullptr;
    ovCreatureSpawner::DeinitialiseStaticData();
    ovCreatureDataManager::Shutdown();
    ovDifficultyData::Deinitialise();
}

void ovCreatureSystem::RegisterFactories()
{
    // The rows of the script class names whose classes exist, in table order.
    std::vector<ovCreatureFactory*>& m = *s_factoryMachines;
    Register<ovPlayerCreature>(m, "ovPlayerCreature");
    Register<ovPickupHealth>(m, "ovPickupHealthImpl");
    Register<ovPickupWeapon>(m, "ovPickupWeaponImpl");
    Register<ovPickupPlaced>(m, "ovPickupHealth");
    Register<ovPickupPlaced>(m, "ovPickupWeapon");
    Register<ovDifficultyChanger>(m, "ovDifficultyChanger");
    Register<ovCreatureRiduri2>(m, "ovCreatureRiduri");
    Register<ovCreatureZoror2>(m, "ovCreatureZoror");
    Register<ovCreatureRedZoror>(m, "ovCreatureRedZoror");
    Register<ovCreatureVivizore2>(m, "ovCreatureVivizore");
    Register<ovCreatureMulkoran>(m, "ovCreatureMulkoran");
    Register<ovCreatureRuvazuva2>(m, "ovCreatureRuvazuva");
    Register<ovCreatureKelortian2>(m, "ovCreatureKelortian");
    Register<ovCreatureZevodivivu>(m, "ovCreatureZevodivivu");
    Register<ovCreatureRottermite2>(m, "ovCreatureRottermite");
    Register<ovCreatureRottermiteBlack2>(m, "ovCreatureRottermiteBlack");
    Register<ovCreatureDezuzuz2>(m, "ovCreatureDezuzuz");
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
}

ovCreatureBase* ovCreatureSystem::MakeCreature(const dkObject& object)
{
    g_placementData = &object;
    dkData* name = object.GetData(c_scriptClassName);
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
    s_toSpawnList->reserve(50);
    s_updatesEnabled = true;
    s_nextUID = 0;
    s_totalCreatures = 0;
    s_totalActive = 0;
    s_activeList = nullptr;
    s_frameCount = 0;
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

    dkObject* weaponClones[c_weaponPickupCount];
    dkObject* healthClones[c_healthPickupCount];
    AddPickupClones(database, "WeaponPickupImpl", weaponClones, c_weaponPickupCount);
    AddPickupClones(database, "HealthPickupImpl", healthClones, c_healthPickupCount);
    ovPickupManager::Startup(&database);
    ovCommandNodeSystem::Startup(database);

    int count = 0;
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
        if (object->GetData(c_generate) != nullptr)
            ++count;
    ovCreatureDataManager::Initialise();
    s_creatureArray = new ovCreatureBase*[static_cast<size_t>(count > 0 ? count : 1)];
    s_cachedWeaponPickupArray = new ovCreatureBase*[c_weaponPickupCount];
    s_cachedHealthPickupArray = new ovCreatureBase*[c_healthPickupCount];

    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
        if (object->GetData(c_generate) != nullptr)
            s_creatureArray[s_totalCreatures++] = MakeCreature(*object);
    for (int i = 0; i < c_weaponPickupCount; ++i)
        s_cachedWeaponPickupArray[i] = FindCreature(weaponClones[i]->GetId());
    for (int i = 0; i < c_healthPickupCount; ++i)
        s_cachedHealthPickupArray[i] = FindCreature(healthClones[i]->GetId());
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        if (object->GetData(c_generate) == nullptr)
            continue;
        g_placementData = object;
        if (ovCreatureBase* creature = FindCreature(object->GetId()))
            creature->PostStartup(object);
    }
    g_placementData = nullptr;
    for (int i = 0; i < s_totalCreatures; ++i)
        if (s_creatureArray[i]->GetGenerate())
            SpawnCreature(s_creatureArray[i], 0);
    // No creature may keep a pointer into the placement data from here on.
    database.Close();
    dkDictionaryManager::RemoveAllDictionaries();
}

ovCreatureSystem::~ovCreatureSystem()
{
    for (int i = 0; i < s_totalCreatures; ++i)
        s_creatureArray[i]->ReleaseActor();
    for (int i = 0; i < s_totalCreatures; ++i)
        s_creatureArray[i]->Uninitialise();
    for (int i = 0; i < s_totalCreatures; ++i)
    {
        delete s_creatureArray[i];
        s_creatureArray[i] = nullptr;
    }
    delete[] s_creatureArray;
    delete[] s_cachedWeaponPickupArray;
    delete[] s_cachedHealthPickupArray;
    s_creatureArray = nullptr;
    s_cachedWeaponPickupArray = nullptr;
    s_cachedHealthPickupArray = nullptr;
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

void ovCreatureSystem::Update(float dt)
{
    ++s_frameCount;
    if (!s_updatesEnabled)
    {
        if (ovPlayerManager* players = ovPlayerManager::GetInstance())
            if (ovCreatureBase* player = players->GetFirstPlayer())
                player->Update(dt);
        return;
    }
    if (s_activeList == nullptr)
        return;
    ovCreatureBase* creature = s_activeList;
    while (creature != nullptr)
    {
        if (creature->IsAlive())
        {
            creature->Update(dt);
            // A creature that left the list in its own update has no successor any more.
            creature = creature->GetNextActive();
        }
        else
        {
            creature = RemoveFromActiveList(creature, true);
        }
    }
    for (creature = s_activeList; creature != nullptr; creature = creature->GetNextActive())
        if (creature->IsAlive())
            creature->PostUpdate();
    if (!s_toSpawnList->empty())
    {
        ovCreatureBase* next = s_toSpawnList->back();
        s_toSpawnList->pop_back();
        SpawnCreature(next, 0);
    }
}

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

ovCreatureBase* ovCreatureSystem::SpawnCreature(ovCreatureBase* creature, int teleportInType)
{
    (void)teleportInType;
    if (creature == nullptr)
        KSW_FATAL("ovCreatureSystem::SpawnCreature creature is NULL.\n");
    // The actor pool lends no bodies yet: a creature that needs one stays out of play.
    if (!creature->GetActorName().empty())
        return nullptr;
    LinkActive(creature);
    creature->Initialise(nullptr);
    return creature;
}

ovCreatureBase* ovCreatureSystem::SpawnCreatureDelayed(ovCreatureBase* creature)
{
    if (creature != nullptr && !creature->GetActorName().empty())
    {
        s_toSpawnList->push_back(creature);
        return creature;
    }
    return SpawnCreature(creature, 0);
}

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

ovCreatureBase* ovCreatureSystem::RemoveFromActiveList(ovCreatureBase* creature, bool returnActor)
{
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
    if (returnActor && creature->GetActor() != nullptr)
        creature->ReleaseActor();
    return next;
}

ovCreatureBase* ovCreatureSystem::FindCreature(int placementId)
{
    for (int i = 0; i < s_totalCreatures; ++i)
        if (s_creatureArray[i] != nullptr && s_creatureArray[i]->GetPlacementId() == placementId)
            return s_creatureArray[i];
    return nullptr;
}

ovCreatureBase* ovCreatureSystem::GetFreePickup(ovCreatureBase** pool, int count, int placementId)
{
    for (int i = 0; i < count; ++i)
    {
        ovCreatureBase* pickup = pool[i];
        if (pickup == nullptr || pickup->IsAlive())
            continue;
        if (placementId != -1)
            pickup->SetPlacementId(placementId);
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
