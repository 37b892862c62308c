#pragma once
// The one way every weapon record reads and writes itself through the serialiser: a named block,
// then per value its key, a tab, the value and a line end. The stream is checked before each value
// and after the block; on a failure the reader skips to the block's end and the record answers
// false, so that its owner applies the record's defaults.

#include "files/HR_Serialiser.h"

#include "support/SP_Color.h"

namespace ovWeaponRecord
{

// Opens the block; false when the stream is not good (nothing is read then).
bool Begin(hrSerialiser& s, const char* block);

// One value under its key; false, after skipping to the block's end, when the stream is not good
// before it.
template <typename T>
bool Value(hrSerialiser& s, const char* key, T& value)
{
    if (!s.Good())
    {
        s.SeekBlockEnd();
        return false;
    }
    s.TextLabel(key);
    s.TextFormatting("\t");
    s.Serialise(value);
    s.TextNewLine();
    return true;
}

// A string value, quoted.
inline bool Value(hrSerialiser& s, const char* key, kswString& value)
{
    if (!s.Good())
    {
        s.SeekBlockEnd();
        return false;
    }
    s.TextLabel(key);
    s.TextFormatting("\t");
    s.StringData(value);
    s.TextNewLine();
    return true;
}

// A colour on one line: red, green, blue, then alpha. A number read takes the space after it, so the
// separators are only written.
bool Colour(hrSerialiser& s, const char* key, spColor& colour);

// Closes the block; false, after skipping to the block's end, when the stream is not good before or
// after closing it.
bool End(hrSerialiser& s);

} // namespace ovWeaponRecord
