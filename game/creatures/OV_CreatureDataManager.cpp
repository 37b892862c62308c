/*
 * Answers integer lookups for creatures in three steps: the creature's own start record, then the
 * species values of its class, then the caller's default. Startup must come first, then Initialise
 * while the "creature" dictionary is loaded; records are added later as placement objects ask for
 * them. One instance owns all records and species maps, and Shutdown frees them together, so
 * pointers handed out by GetData and GetSpeciesData end there.
 */
#include "game/creatures/OV_CreatureDataManager.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Data.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"

#include "support/KSW_Fatal.h"

ovCreatureDataManager* ovCreatureDataManager::s_instance = nullptr;

ovCreatureDataManager::~ovCreatureDataManager()
{
    // Both maps hold raw owning pointers. Creatures keep the same record pointers without owning
    // them, so none may read its record after this.
    for (auto& entry : m_instanceData)
        delete entry.second;
    for (auto& entry : m_speciesData)
        delete entry.second;
}

void ovCreatureDataManager::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("ovCreatureDataManager::Startup ovCreatureDataManager is already up.\n");
    s_instance = new ovCreatureDataManager;
}

void ovCreatureDataManager::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovCreatureDataManager::Shutdown ovCreatureDataManager isnt up.\n");
    delete s_instance;
    s_instance = nullptr;
}

void ovCreatureDataManager::Initialise()
{
    InitialiseSpeciesData();
}

void ovCreatureDataManager::InitialiseSpeciesData()
{
    dkDictionary* dictionary = dkDictionaryManager::GetDictionary("creature");
    if (s_instance == nullptr || dictionary == nullptr)
        return;
    for (dkObject* object = dictionary->GetFirstObject(); object != nullptr; object = dictionary->GetNextObject())
    {
        dkData* name = object->GetData(ovCreatureDB::c_scriptClassName);
        if (name == nullptr)
            continue;
        const ovTypeInfo* type = ovCreatureFactory::GetTypeFromCreatureName(name->GetDataString());
        if (type == nullptr)
            continue;
        const ovTypeInfoRef key(*type);
        // Tested before the map is allocated, so a second entry for the same class neither
        // replaces the first nor leaks.
        if (s_instance->m_speciesData.count(key) != 0)
            continue;
        auto* elements = new ElementMap;
        if (object->GetData(ovCreatureDB::c_clipSizeName) != nullptr)
            (*elements)[ovInitialCreatureData::DataElementClipSize] =
                ovScriptRoutines::ovGetMarrowData(*object, ovCreatureDB::c_clipSizeName.c_str(), 0);
        if (object->GetData(ovCreatureDB::c_scorePointsName) != nullptr)
            (*elements)[ovInitialCreatureData::DataElementScorePoints] =
                ovScriptRoutines::ovGetMarrowData(*object, ovCreatureDB::c_scorePointsName.c_str(), 0);
        // Stored even when neither field was present; GetSpeciesData then returns an empty map,
        // not null.
        s_instance->m_speciesData.emplace(key, elements);
    }
}

ovInitialCreatureData* ovCreatureDataManager::GetData(const dkObject* object)
{
    if (object == nullptr)
        return nullptr;
    // Tests build creatures without a running manager: each gets a record of its own then.
    if (s_instance == nullptr)
        return nullptr;
    // The reference is to the map's slot, which operator[] creates as null on first request, so
    // the assignment below fills the map itself. Objects with equal IDs share one record.
    ovInitialCreatureData*& record = s_instance->m_instanceData[object->GetId()];
    if (record == nullptr)
        record = new ovInitialCreatureData(object);
    return record;
}

const ovCreatureDataManager::ElementMap* ovCreatureDataManager::GetSpeciesData(const ovTypeInfo& type)
{
    if (s_instance == nullptr)
        return nullptr;
    auto found = s_instance->m_speciesData.find(ovTypeInfoRef(type));
    return found != s_instance->m_speciesData.end() ? found->second : nullptr;
}

int ovCreatureDataManager::GetInteger(const ovCreatureBase* creature, ovInitialCreatureData::DataElement element,
                                      int defaultValue)
{
    // With a species clip size of 30 and a default of 10, a creature whose record holds 12 gets
    // 12, one without the element gets 30, and one of a class without species data gets 10.
    if (const ovInitialCreatureData* data = creature->GetCreatureData())
        if (data->HasElement(element))
            return data->GetInteger(element, defaultValue);
    if (const ElementMap* species = GetSpeciesData(*creature->GetTypeInfo()))
    {
        auto found = species->find(element);
        if (found != species->end())
            return found->second;
    }
    return defaultValue;
}
