// Program entry: brings the run-time and platform environments up, lets one game shell run the
// whole program and takes the environments down again in reverse order.

#include "game/shell/SH_GameShell.h"
#include "game/shell/SH_Startup.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Debug.h"
#include "platform/lib/PAD_Pad.h"

int main(int, char**)
{
    host::StartWatchdog();
    if (!padPorts::LoadFromSettings())
        KSW_FATAL("main() -- the pad scripts of ORV_PAD0/ORV_PAD1 cannot be read");

    SystemsStartup();
    shGameShell* shell = new shGameShellPS2;
    shell->ExecuteGame();
    delete shell;

    shPlatformPreShutdown();
    kswShutdownPlatformEnvironment();
    shPlatformPostShutdown();
    kswTraceOutput("main() -- platform shut down\n");
    kswShutdownRunTimeEnvironment();
    return 0;
}
