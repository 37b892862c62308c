#pragma once
// Enumeration values named by word in data files: the value whose name, as the enumeration's
// to-string function gives it, equals the word without regard to case.

#include "support/KSW_String.h"

// The largest value tried before a to-string function that never ends is taken for a fault.
constexpr int c_utEnumFromStringLastValue = 101;

// True when the name is null or empty: the end of an enumeration's names.
bool utEnumNameEnds(const char* name);
// True when the text equals the name without regard to case.
bool utEnumNameMatches(const kswString& text, const char* name);
// Fatal: "utEnumFromString -- suspiciously large enum value (%i)".
[[noreturn]] void utEnumFromStringTooLarge(int value);

// The first value 0, 1, 2, ... whose name matches the text; the default once the names end (a
// null or empty name). Fatal when value 101 was tried without a match.
template <typename E>
E utEnumFromString(const kswString& text, const char* (*toString)(E), E defaultValue)
{
    for (int value = 0; value <= c_utEnumFromStringLastValue; ++value)
    {
        const char* name = toString(static_cast<E>(value));
        if (utEnumNameEnds(name))
            return defaultValue;
        if (utEnumNameMatches(text, name))
            return static_cast<E>(value);
    }
    utEnumFromStringTooLarge(c_utEnumFromStringLastValue);
}
