#pragma once
// The field functions through which every scene-node class reads and writes its fields, in both
// forms of a scene file: text (".stxt", labels, literal texts and line breaks) and binary (".sbin",
// raw values; vectors and colours as raw blocks). Quaternions are written scalar last and colours
// red, green, blue, alpha, although memory keeps them scalar first and alpha first.

#include "render/device/SP_SerialiseVersion.h"

#include "support/KSW_String.h"

#include <cstdint>

class hrSerialiser;
class hrStream;
class mlQuaternion;
class mlTransform;
class mlVector3D;
class mlVector4D;
class spBoundingVolume;
class spColor;

enum spSceneFileFormat : int
{
    spSceneFileFormat_Binary = 0, // ".sbin"
    spSceneFileFormat_Text = 1,   // ".stxt"
    spSceneFileFormat_Ninja = 2,  // refused
};

// ".sbin", ".stxt", or "" for any other format.
kswString spInternal_GetSpindleExtensionForFileFormat(spSceneFileFormat format);
// An input stream over base name + extension (binary or text by format); null for another format or
// without the input flag. The caller owns the stream and tests Good().
hrStream* spInternal_CreateSpindleFileStream(const kswString& baseName, spSceneFileFormat format, bool input);

// Label (when given), "( x y z )" and a line break.
void spSerialise(hrSerialiser& s, mlVector3D& v, const char* label);
// "( x y z )" without label or line break.
void spSerialise(hrSerialiser& s, mlVector3D& v);
// "( x y z w )".
void spSerialise(hrSerialiser& s, mlVector4D& v);
// Label, "( x y z w )" scalar last, at text precision (10, 6).
void spSerialise(hrSerialiser& s, mlQuaternion& q, const char* label);
// As ovSerialise: label, "( r g b a )" at text precision (6, 4); binary 16 bytes in that order.
void spSerialise(hrSerialiser& s, spColor& colour, const char* label);
// Label, "( r g b a )" as four bytes of the packed word.
void spSerialiseColorPacked(hrSerialiser& s, uint32_t& packed, const char* label);
// Label, value, line break.
void spSerialise(hrSerialiser& s, bool& value, const char* label);
void spSerialise(hrSerialiser& s, int& value, const char* label);
void spSerialise(hrSerialiser& s, float& value, const char* label);
void spSerialiseUnsignedInt(hrSerialiser& s, unsigned& value, const char* label);
// Label = name, then the unlabelled form (a float ends with a line break).
void spSerialiseNamedType(hrSerialiser& s, const char* name, float& value);
void spSerialiseNamedType(hrSerialiser& s, const char* name, mlQuaternion& value);
void spSerialiseNamedType(hrSerialiser& s, const char* name, mlVector3D& value);

// Text: position, rotation and scale at precision (10, 6). Binary: a flags byte (1 translation
// zero, 2 rotation identity, 4 scale 1) and the parts not flagged; omitted parts read as identity.
void spSerialiseTransform(hrSerialiser& s, mlTransform& transform);
// The "BoundingVolume" block. A block without a volume, or of another version than 1, leaves the
// volume unchanged.
void spSerialiseBoundingVolume(hrSerialiser& s, spBoundingVolume& volume);
