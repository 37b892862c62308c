// Program entry: brings the run-time and platform environments up, runs the program and takes
// them down again in reverse order.

#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Debug.h"

namespace
{

void shPlatformPreStartup() {}

// Loads the pad and memory-card modules; a module that cannot be loaded is fatal there.
void shPlatformPostStartup()
{
    kswLoadIrxModule_PlayStation2("padman.irx", nullptr);
    kswLoadIrxModule_PlayStation2("mcman.irx", nullptr);
    kswLoadIrxModule_PlayStation2("mcserv.irx", nullptr);
}

void shPlatformPreShutdown() {}

void shPlatformPostShutdown() {}

void SystemsStartup()
{
    kswStartupRunTimeEnvironment();
    if (g_kswUseFinalMedia)
        kswSetFinalMediaIOPPath("\\ORV2\\IOP\\");
    kswSetTraceMask(0);
    shPlatformPreStartup();
    kswStartupPlatformEnvironment();
    shPlatformPostStartup();
}

} // namespace

int main(int, char**)
{
    host::StartWatchdog();
    SystemsStartup();

    shPlatformPreShutdown();
    kswShutdownPlatformEnvironment();
    shPlatformPostShutdown();
    kswShutdownRunTimeEnvironment();
    return 0;
}
