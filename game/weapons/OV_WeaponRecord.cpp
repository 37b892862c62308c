/*
 * Brackets a record with Begin and End and moves a colour's four channels between them, each call
 * answering false on a bad stream so that a caller can stop at the first failure.
 */
#include "game/weapons/OV_WeaponRecord.h"

namespace ovWeaponRecord
{

bool Begin(hrSerialiser& s, const char* block)
{
    // No seek here, since no block has been opened yet.
    if (!s.Good())
        return false;
    s.BeginBlock(block);
    return true;
}

bool Colour(hrSerialiser& s, const char* key, spColor& colour)
{
    if (!s.Good())
    {
        s.SeekBlockEnd();
        return false;
    }
    // True for text output alone.
    const bool writing = !s.Binary() && !s.Input();
    s.TextLabel(key);
    s.TextFormatting("\t");
    float* channels[4] = {&colour.r, &colour.g, &colour.b, &colour.a};
    for (int i = 0; i < 4; ++i)
    {
        if (i != 0 && writing)
            s.TextFormatting("\t");
        s.Serialise(*channels[i]);
    }
    s.TextNewLine();
    return true;
}

bool End(hrSerialiser& s)
{
    if (!s.Good())
    {
        s.SeekBlockEnd();
        return false;
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    if (!s.Good())
    {
        s.SeekBlockEnd();
        return false;
    }
    return true;
}

} // namespace ovWeaponRecord
