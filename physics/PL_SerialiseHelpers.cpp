/*
 * Reads or writes a version entry and a vector through one call each, the version being checked as
 * soon as it is known.
 */
#include "physics/PL_SerialiseHelpers.h"

#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Vector.h"

int plSerialiseVersion(hrSerialiser& serialiser, int codeVersion, plSerialiseVersionRule rule)
{
    // Starting from the code's version makes one call serve both ways: writing stores it, reading
    // replaces it.
    int version = codeVersion;
    serialiser.TextFormatting("Version\t");
    serialiser.Serialise(version);
    serialiser.TextNewLine();
    // With code version 2, a stored 1 passes NotNewer but not Exact.
    const bool refused =
        rule == plSerialiseVersionRule_NotNewer ? version > codeVersion : version != codeVersion;
    if (refused)
    {
        KSW_FATAL("spSerialiseVersion() -- code/data version mismatch during serialisation.\nData version "
                  "(%08x) %s "
                  "code version (%08x).\n",
                  static_cast<unsigned>(version),
                  rule == plSerialiseVersionRule_NotNewer ? "is more recent than" : "does not match",
                  static_cast<unsigned>(codeVersion));
    }
    return version;
}

void plSerialise(hrSerialiser& serialiser, mlVector3D& vector)
{
    ovSerialise(serialiser, vector);
}
