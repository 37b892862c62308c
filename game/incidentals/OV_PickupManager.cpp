#include "game/incidentals/OV_PickupManager.h"

#include "support/ML_Scalar.h"

ovSinLookupTable* ovPickupManager::s_lookupTable = nullptr;
int ovPickupManager::s_activeResourceCounter[Prototype_Count] = {};

ovSinLookupTable::ovSinLookupTable() : m_step(2.0f * c_mlPi / c_count), m_halfStep(c_mlPi / c_count)
{
    for (int i = 0; i < c_count; ++i)
        m_entries[i] = mlSinFast(mlAngleNormalise(m_step * static_cast<float>(i)));
}

float ovSinLookupTable::Sin(float angle) const
{
    const float a = mlAngleNormalise(angle + m_halfStep);
    int index = static_cast<int>((a + c_mlPi) / m_step);
    index = index < 0 ? 0 : (index >= c_count ? c_count - 1 : index);
    return m_entries[index];
}

float ovSinLookupTable::Cos(float angle) const
{
    return Sin(angle + 0.5f * c_mlPi);
}

void ovPickupManager::Startup(dkDatabase*)
{
    if (s_lookupTable != nullptr)
        return;
    s_lookupTable = new ovSinLookupTable;
    for (int& count : s_activeResourceCounter)
        count = 0;
}

void ovPickupManager::Shutdown()
{
    delete s_lookupTable;
    s_lookupTable = nullptr;
}

spSceneNode* ovPickupManager::GetPrototypeModel(Prototype)
{
    return nullptr;
}

spSceneNode* ovPickupManager::GetPickupRings()
{
    return nullptr;
}

int ovPickupManager::IncrementActiveResource(Prototype prototype)
{
    return ++s_activeResourceCounter[prototype];
}

int ovPickupManager::DecrementActiveResource(Prototype prototype)
{
    return --s_activeResourceCounter[prototype];
}
