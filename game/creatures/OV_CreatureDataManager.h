#pragma once
// The creatures' start data of one sub-level: a record per placement object, made on first request
// and kept until shutdown, and per creature class the species data of the data dictionary
// "creature" (clip size, score points), keyed by the class's type record. Up from the creature
// system's Startup to its Shutdown; main thread only.

#include "game/creatures/OV_CreatureType.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include <cstdint>
#include <map>

class dkObject;
class ovCreatureBase;

class ovCreatureDataManager
{
public:
    using ElementMap = std::map<ovInitialCreatureData::DataElement, int32_t>;

    // Fatal when up already.
    static void Startup();
    // Deletes every record and species map. Fatal when down.
    static void Shutdown();
    static bool IsUp() { return s_instance != nullptr; }
    // Reads the species data while the dictionaries are loaded.
    static void Initialise();
    // For every object of the dictionary "creature" (none without it) whose "ScriptClassName" is the
    // first name of a registered class: its "ClipSize" and "ScorePoints"; a class's first entry stays.
    static void InitialiseSpeciesData();
    // The object's record, made on first request; null for a null object.
    static ovInitialCreatureData* GetData(const dkObject* object);
    // The element from the creature's own record, else from its class's species data, else the default.
    static int GetInteger(const ovCreatureBase* creature, ovInitialCreatureData::DataElement element,
                          int defaultValue);
    // The species data of the class; null when it has none (or the manager is down).
    static const ElementMap* GetSpeciesData(const ovTypeInfo& type);

private:
    ovCreatureDataManager() = default;
    ~ovCreatureDataManager();

    std::map<int32_t, ovInitialCreatureData*> m_instanceData;
    std::map<ovTypeInfoRef, ElementMap*> m_speciesData;

    static ovCreatureDataManager* s_instance;
};
