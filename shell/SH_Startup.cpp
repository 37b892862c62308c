#include "shell/SH_Startup.h"

#include "shell/SH_TraceMask.h"

#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

void shPlatformPreStartup() {}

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
    shAssignTraceMaskNames();
    shPlatformPreStartup();
    kswStartupPlatformEnvironment();
    shPlatformPostStartup();
}
