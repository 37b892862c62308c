#pragma once
// The game layer's common value types through the serialiser, so every data class stores a vector, a
// colour or a transform the same way: an optional text label, the components in a fixed order
// (bracketed "( " ... ")" in text when there are several) and a line end. The same call loads and
// saves; in binary each value is only its components' raw values. A null label reads and writes none.

#include "files/HR_Serialiser.h"

class mlTransform;
class mlVector2D;
class mlVector3D;
class spBoundingBox;
class spColor;

// The bool, then a line end.
hrSerialiser& ovSerialise(hrSerialiser& s, bool& value, const char* label = nullptr);
// The int, then a line end.
hrSerialiser& ovSerialise(hrSerialiser& s, int& value, const char* label = nullptr);
// The float, then a line end.
hrSerialiser& ovSerialise(hrSerialiser& s, float& value, const char* label = nullptr);
// The string (StringData: quoted in text), then a line end.
hrSerialiser& ovSerialise(hrSerialiser& s, kswString& value, const char* label = nullptr);
// "( " x y ")" and a line end; binary 8 bytes.
hrSerialiser& ovSerialise(hrSerialiser& s, mlVector2D& value, const char* label = nullptr);
// "( " x y z ")" and a line end; binary 12 bytes.
hrSerialiser& ovSerialise(hrSerialiser& s, mlVector3D& value, const char* label = nullptr);
// "( " red green blue alpha ")" and a line end at precision (6, 4), the stream's precision restored
// afterwards; binary 16 bytes, red first.
hrSerialiser& ovSerialise(hrSerialiser& s, spColor& value, const char* label = nullptr);
// "BoundingBoxMin" and "BoundingBoxMax", each "( " x y z ")" and a line end; binary 24 bytes.
hrSerialiser& ovSerialise(hrSerialiser& s, spBoundingBox& box);
// "Translation" ( x y z ), "Rotation" ( x y z w ) with the scalar part last, and "Scale", each with a
// line end; binary 32 bytes. Reading sets the three parts through the setters, so the transform's
// matrix is out of date afterwards.
hrSerialiser& ovSerialise(hrSerialiser& s, mlTransform& transform);
