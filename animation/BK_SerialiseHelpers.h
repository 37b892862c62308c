#pragma once
// The value types of animation data through the serialiser, read or written by the same call and
// without labels: the forms every spline array entry takes.

class bkPackedQuaternion;
class hrSerialiser;
class mlVector3D;
class mlVector4D;

// The float and a line end; binary 4 bytes.
void bkSerialise(hrSerialiser& s, float& value);
// "( " x y z ")" and a line end; binary 12 bytes.
void bkSerialise(hrSerialiser& s, mlVector3D& value);
// "( " and the four floats in order, ")" and a line end; binary 16 bytes.
void bkSerialise(hrSerialiser& s, mlVector4D& value);
// The four components in order as 16-bit integers and a line end; binary 8 bytes. Values read are
// limited to the packed range.
void bkSerialise(hrSerialiser& s, bkPackedQuaternion& value);
