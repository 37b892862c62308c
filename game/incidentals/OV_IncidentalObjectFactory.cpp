/*
 * Keeps a registry of makers by class name and builds scenery objects through it. Startup
 * allocates the tables, RegisterClass fills them, and CreateInstance and ClassName read them until
 * Shutdown frees them. Registry entries hold bare pointers into the array of names beside them, so
 * both live and die together in one block.
 */
#include "game/incidentals/OV_IncidentalObjectFactory.h"

#include "support/KSW_Fatal.h"

struct ovIncidentalObjectFactory::Data
{
    ovClassRegistry<Maker, c_maxClasses> m_registry;
    // The names the entries point at; a replaced registration keeps its name's slot.
    kswString m_names[c_maxClasses];
    int m_nameCount = 0;
};

ovIncidentalObjectFactory::Data* ovIncidentalObjectFactory::s_data = nullptr;

void ovIncidentalObjectFactory::Startup()
{
    if (s_data != nullptr)
        KSW_FATAL("ovIncidentalObjectFactory::Startup -- already started\n");
    s_data = new Data;
}

void ovIncidentalObjectFactory::Shutdown()
{
    // Deleting null does nothing, so Shutdown may run without a Startup; the null set afterwards
    // lets Startup run again.
    delete s_data;
    s_data = nullptr;
}

void ovIncidentalObjectFactory::RegisterClass(const kswString& name, const ovTypeInfo* type, Maker maker)
{
    if (s_data == nullptr)
        KSW_FATAL("ovIncidentalObjectFactory::RegisterClass -- %s registered before Startup\n", name.c_str());
    auto& registry = s_data->m_registry;
    const char* stored = nullptr;
    if (const auto* entry = registry.FindName(name.c_str()))
    {
        // Re-entered at the end, so the class's latest name is the last entry that names it.
        stored = entry->m_name;
        // The name pointer is read before this, since the entry is not to be used once removed.
        registry.Remove(entry);
    }
    else
    {
        // Only a new name takes a slot, so a known name can still be registered again when the
        // array is full.
        if (s_data->m_nameCount == c_maxClasses)
            KSW_FATAL("ovIncidentalObjectFactory::RegisterClass -- no room for %s: all %d names in use\n",
                      name.c_str(), c_maxClasses);
        kswString& slot = s_data->m_names[s_data->m_nameCount++];
        slot = name;
        // The pointer stays good because the array never moves and a slot is written once.
        stored = slot.c_str();
    }
    registry.Register(stored, type, maker);
}

ovIncidentalObjectStreamlined* ovIncidentalObjectFactory::CreateInstance(const kswString& name,
                                                                         const dkObject* record,
                                                                         ovIncidentalScene& scene)
{
    if (s_data == nullptr || record == nullptr)
        return nullptr;
    const auto* entry = s_data->m_registry.FindName(name.c_str());
    if (entry == nullptr || entry->m_maker == nullptr)
        return nullptr;
    return entry->m_maker(record, scene);
}

const char* ovIncidentalObjectFactory::ClassName(const ovTypeInfo* type)
{
    if (s_data == nullptr || type == nullptr)
        return nullptr;
    const auto& registry = s_data->m_registry;
    // Searched from the end: a class registered as A and then as B gives B.
    for (int i = registry.GetCount() - 1; i >= 0; --i)
        if (registry.GetAt(i).m_type == type)
            return registry.GetAt(i).m_name;
    return nullptr;
}
