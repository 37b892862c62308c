#include "game/creatures/OV_CreatureFactory.h"

const dkObject* g_placementData = nullptr;

const ovTypeInfo* ovCreatureFactory::GetTypeFromCreatureName(const kswString& name)
{
    if (s_pNameRegistry == nullptr)
        return nullptr;
    for (const auto& entry : *s_pNameRegistry)
    {
        if (entry.second == name)
            return &entry.first.Get();
    }
    return nullptr;
}
