/*
 * Turns a script class name back into the class's type record.
 */
#include "game/creatures/OV_CreatureFactory.h"

const dkObject* g_placementData = nullptr;

const ovTypeInfo* ovCreatureFactory::GetTypeFromCreatureName(const kswString& name)
{
    if (s_pRegistry == nullptr)
        return nullptr;
    const Registry::Entry* entry = s_pRegistry->FindName(name.c_str());
    // A later name for an already named class gives null.
    if (entry == nullptr || s_pRegistry->FindType(entry->m_type) != entry)
        return nullptr;
    return entry->m_type;
}
