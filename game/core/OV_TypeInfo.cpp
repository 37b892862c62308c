/*
 * Compares two type records, first by address, then by name text.
 */
#include "game/core/OV_TypeInfo.h"

#include <cstring>

bool ovTypeInfo::operator==(const ovTypeInfo& other) const
{
    return this == &other || std::strcmp(m_name, other.m_name) == 0;
}
