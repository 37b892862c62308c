#include "game/creatures/OV_InitialCreatureData.h"

bool ovInitialCreatureData::GetBool(DataElement element, bool defaultValue) const
{
    auto found = m_elements.find(element);
    return found != m_elements.end() ? found->second == 1 : defaultValue;
}

int ovInitialCreatureData::GetInteger(DataElement element, int defaultValue) const
{
    auto found = m_elements.find(element);
    return found != m_elements.end() ? found->second : defaultValue;
}
