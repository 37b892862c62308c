#pragma once
// The value helpers of the library's file blocks: a version entry and a vector, read or written by
// the same call.

class hrSerialiser;
class mlVector3D;

enum plSerialiseVersionRule
{
    plSerialiseVersionRule_NotNewer = 0, // a stored version above the code's is fatal
    plSerialiseVersionRule_Exact = 1,    // any other version is fatal
};

// "Version\t", the version (the code's when writing) and a line break; returns the version read or
// written. A version the rule refuses is fatal.
int plSerialiseVersion(hrSerialiser& serialiser, int codeVersion, plSerialiseVersionRule rule);

// Binary: x, y, z as 12 bytes. Text: "( " x y z ")" and a line break.
void plSerialise(hrSerialiser& serialiser, mlVector3D& vector);
