#pragma once
// Typed reads of the level's sound objects: a missing field gives the default, a field of another
// type is the data library's fatal type mismatch.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class dkObject;

// An "Integer" or "Enum" field.
int ovSoundDataInteger(const dkObject& object, const char* label, int defaultValue);
bool ovSoundDataBool(const dkObject& object, const char* label, bool defaultValue);
mlVector3D ovSoundDataVector(const dkObject& object, const char* label, const mlVector3D& defaultValue);
mlQuaternion ovSoundDataQuaternion(const dkObject& object, const char* label,
                                   const mlQuaternion& defaultValue);
// The linked object; null when the field is missing or empty.
dkObject* ovSoundDataLink(const dkObject& object, const char* label);
