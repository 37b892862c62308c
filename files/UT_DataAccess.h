#pragma once
// Typed reads of data objects with a fallback, writes into objects the game builds, and database
// loading from either file form. A default stands in only for a missing field: a field of the label
// with another type is the field's fatal type mismatch.

#include "support/KSW_String.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class dkDatabase;
class dkObject;

// Loads baseName + ".bdb", or when that fails baseName + ".tdb". False for a null database or when
// neither loads.
bool utLoadDatabase(dkDatabase* database, const kswString& baseName);

// The "Integer" field of the label (with the parent chain), or the default.
int utGather(const dkObject& object, const kswString& label, int defaultValue);
// The "Float" field of the label, or the default.
float utGather(const dkObject& object, const kswString& label, float defaultValue);
// The "String" field of the label, or the default.
const kswString& utGather(const dkObject& object, const kswString& label, const kswString& defaultValue);
// Up to three numbers (x, y, z; missing ones 0) of the "String" field's text, separated by blanks or
// commas; the default when there is no field.
mlVector3D utGather(const dkObject& object, const kswString& label, const mlVector3D& defaultValue);
// Up to four numbers (red, green, blue, alpha; missing ones 0, 0, 0, 1) of the "String" field's text;
// the default when there is no field.
spColor utGather(const dkObject& object, const kswString& label, const spColor& defaultValue);

// Adds an "Enum" field (not an "Integer" one) holding the value; false when the label is taken.
bool utWrite(dkObject& object, const kswString& label, int value);
// Adds a "String" field holding the value; false when the label is taken.
bool utWrite(dkObject& object, const kswString& label, const kswString& value);

// Adds "Position" (Point), "Rotation" (Quaternion) and "Scale" (Float); labels the object already
// holds keep their old fields.
void utWriteLocalToWorld(dkObject& object, const mlTransform& transform);
// The transform of "Position", "Rotation" and "Scale"; the identity (its matrix out of date) unless
// all three exist.
mlTransform utGatherLocalToWorld(const dkObject& object);
