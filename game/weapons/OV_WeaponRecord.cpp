#include "game/weapons/OV_WeaponRecord.h"

namespace ovWeaponRecord
{

bool Begin(hrSerialiser& s, const char* block)
{
    if (!s.Good())
        return false;
    s.BeginBlock(block);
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
