#pragma once
// Routines every creature shares: typed reads of placement fields with defaults.

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class dkObject;

class ovScriptRoutines
{
public:
    ovScriptRoutines() = delete;

    // The placement field of the key, or the default when the object has no such field. A field of
    // another type is the field's own fatal type mismatch (an int reads "Integer" and "Enum" fields).
    static const char* ovGetMarrowData(const dkObject& object, const char* key, const char* defaultValue);
    static const kswString& ovGetMarrowData(const dkObject& object, const char* key,
                                            const kswString& defaultValue);
    static bool ovGetMarrowData(const dkObject& object, const char* key, bool defaultValue);
    static int ovGetMarrowData(const dkObject& object, const char* key, int defaultValue);
    static float ovGetMarrowData(const dkObject& object, const char* key, float defaultValue);
    static const mlVector3D& ovGetMarrowData(const dkObject& object, const char* key,
                                             const mlVector3D& defaultValue);
    static const mlQuaternion& ovGetMarrowData(const dkObject& object, const char* key,
                                               const mlQuaternion& defaultValue);

    // (a.x - b.x)^2 + (a.y - b.y)^2.
    static float DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b);
};
