/*
 * Brings the run-time environment up, then the platform environment, with one hook just before and
 * one just after the platform step. The trace mask is zeroed and its game bits named before either
 * hook runs.
 */
#include "shell/SH_Startup.h"

#include "shell/SH_TraceMask.h"

#include "render/device/SP_RenderDevicePS2.h"

#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

void shPlatformPreStartup()
{
    g_useLargeConsoleFont = true;
    // The render device the executors create is the console's.
    spRenderDevice_PlayStation2::InstallDeviceMaker();
}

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
    // Must precede the module loads in shPlatformPostStartup, which come last.
    if (g_kswUseFinalMedia)
        kswSetFinalMediaIOPPath("\\ORV2\\IOP\\");
    kswSetTraceMask(0);
    shAssignTraceMaskNames();
    shPlatformPreStartup();
    kswStartupPlatformEnvironment();
    shPlatformPostStartup();
}
