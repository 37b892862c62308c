/*
 * Holds the parts of utEnumFromString that do not depend on the enumeration's type.
 */
#include "game/materials/UT_EnumFromString.h"

#include "support/KSW_Fatal.h"

#include <strings.h>

bool utEnumNameEnds(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

bool utEnumNameMatches(const kswString& text, const char* name)
{
    // The name must not be null; the template tests for the end first.
    return strcasecmp(text.c_str(), name) == 0;
}

void utEnumFromStringTooLarge(int value)
{
    KSW_FATAL("utEnumFromString -- suspiciously large enum value (%i)", value);
}
