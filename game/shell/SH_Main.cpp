// Program entry: brings the run-time and platform environments up, lets one game shell run the
// whole program and takes the environments down again in reverse order.

#include "game/shell/SH_GameShell.h"
#include "game/shell/SH_Startup.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/hw/gs/GS_VerticalBlank.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "platform/lib/PAD_Pad.h"

#include <chrono>

int main(int, char**)
{
    const auto wallStart = std::chrono::steady_clock::now();
    host::StartWatchdog();
    host::ReportFatalSignals();
    // The sound driver mixes the program's time, on the virtual clock or the real one.
    iopSoundDriver::GetInstance()->FollowClock(true);
    if (!padPorts::LoadFromSettings())
        KSW_FATAL("main() -- the pad scripts of ORV_PAD0/ORV_PAD1 cannot be read");

    SystemsStartup();
    shGameShell* shell = new shGameShellPS2;
    shell->ExecuteGame();
    delete shell;

    // How fast the run went: its displayed frames at the display rate against the wall time.
    const uint64_t frames = gsDisplayedFrames();
    const double shown = static_cast<double>(hostClock::VBlankCycle(frames)) / ee::c_cpuCyclesPerSecond;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    kswTraceOutput(
        "main() -- %llu displayed frames, %.2f s at the display rate in %.2f s wall: %.1f times real time\n",
        static_cast<unsigned long long>(frames), shown, wall, wall > 0.0 ? shown / wall : 0.0);

    shPlatformPreShutdown();
    kswShutdownPlatformEnvironment();
    shPlatformPostShutdown();
    kswTraceOutput("main() -- platform shut down\n");
    kswShutdownRunTimeEnvironment();
    return 0;
}
