#include "animation/BK_SerialiseHelpers.h"

#include "animation/BK_PackedQuaternion.h"
#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "support/ML_Vector.h"

#include <cstdint>

void bkSerialise(hrSerialiser& s, float& value)
{
    ovSerialise(s, value);
}

void bkSerialise(hrSerialiser& s, mlVector3D& value)
{
    ovSerialise(s, value);
}

void bkSerialise(hrSerialiser& s, mlVector4D& value)
{
    s.TextFormatting("( ");
    s.Serialise(value.x).Serialise(value.y).Serialise(value.z).Serialise(value.w);
    s.TextFormatting(")").TextNewLine();
}

void bkSerialise(hrSerialiser& s, bkPackedQuaternion& value)
{
    // Stored values outside the packed range are limited like computed ones; text numbers are read
    // whole so that they saturate rather than wrap at 16 bits.
    for (int i = 0; i < 4; ++i)
    {
        int32_t component = value[i];
        if (s.Binary())
        {
            short stored = value[i];
            s.Serialise(stored);
            component = stored;
        }
        else
            s.Serialise(component);
        if (s.Input())
            value[i] = bkPackedQuaternion::Limit(component);
    }
    s.TextNewLine();
}
