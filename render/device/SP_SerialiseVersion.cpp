#include "render/device/SP_SerialiseVersion.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"

int spSerialiseVersion(hrSerialiser& s, int codeVersion, spVersionCompatibility compatibility)
{
    int version = codeVersion;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    bool accepted = compatibility == spVersionCompatibility_AtMost  ? version <= codeVersion
                    : compatibility == spVersionCompatibility_Exact ? version == codeVersion
                                                                    : false;
    if (!accepted)
    {
        if (kswDamageIsFatal())
            KSW_FATAL(
                "spSerialiseVersion() -- code/data version mismatch during serialisation.\nData version "
                "(%08x) %s code version (%08x).\n",
                static_cast<unsigned>(version),
                compatibility == spVersionCompatibility_Exact ? "does not match" : "is more recent than",
                static_cast<unsigned>(codeVersion));
        s.SetGood(false);
    }
    return version;
}
