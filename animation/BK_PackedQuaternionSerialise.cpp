/*
 * Passes each component through a local short, so that one loop serves both reading and writing
 * quaternions.
 */
#include "animation/BK_PackedQuaternionSerialise.h"

#include "animation/BK_PackedQuaternion.h"
#include "files/HR_Serialiser.h"

void spSerialise(hrSerialiser& s, bkPackedQuaternion& quaternion)
{
    for (int i = 0; i < 4; ++i)
    {
        short component = quaternion[i];
        s.Serialise(component);
        quaternion[i] = component;
    }
    s.TextNewLine();
}
