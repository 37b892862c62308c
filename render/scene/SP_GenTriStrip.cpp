#include "render/scene/SP_GenTriStrip.h"

#include <cstdlib>
#include <cstring>

const char* const GenTriStrip_BuildVersion = "GenTriStrip $Revision: 21 $ $Date: 9/04/02 2:20p $ REL";

int GenTriStripVersion()
{
    static const int s_version = []
    {
        const char* colon = std::strchr(GenTriStrip_BuildVersion, ':');
        return colon != nullptr ? std::atoi(colon + 2) : 0;
    }();
    return s_version;
}
