#pragma once
// The version record of versioned scene-file records: every record class of the rendering library
// writes its code version and reads back the version the data was written with.

class hrSerialiser;

enum spVersionCompatibility : int
{
    spVersionCompatibility_AtMost = 0, // data not newer than the code
    spVersionCompatibility_Exact = 1,  // data equal to the code
};

// "Version\t", the version (the code's when writing) and a line break; returns the data version. A
// version the compatibility does not accept is fatal ("... is more recent than ..." or "... does not
// match ..."); with the serialiser's damage switched to non-fatal it makes the stream bad instead.
int spSerialiseVersion(hrSerialiser& s, int codeVersion, spVersionCompatibility compatibility);
