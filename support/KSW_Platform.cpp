/*
 * Brings the console up in two stages, heap first and then the IOP, and loads IOP modules from
 * disc or host. Platform start-up reboots the IOP with an image from the medium g_kswUseFinalMedia
 * selects beforehand, then checks the drive and sets that flag anew for the module loads that
 * follow. The reboot needs a disc folder, so start-up supplies a default when none was given.
 * platformStarted pairs start-up with shutdown, and a call out of turn is fatal.
 */
#include "support/KSW_Platform.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Processor.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/CD_Drive.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_Sif.h"

#include <cctype>
#include <cstdio>
#include <cstring>

bool g_kswUseFinalMedia = true;
char* g_kswFinalMediaIOPPath = nullptr;
bool g_kswProcessorCountersEnabled = false;
bool g_kswReserveDevelopmentIOPMemory = false;

namespace
{

constexpr int c_loadAttempts = 8;
constexpr int c_pathBytes = 512;
constexpr unsigned c_developmentIOPBytes = 0x600000;
// The IOP needs well under a second to reboot; a reboot that never ends must not hang the program.
constexpr uint64_t c_rebootBoundCycles = 10 * ee::c_cpuCyclesPerSecond;
const char c_defaultHostModuleFolder[] = "/usr/local/sce/iop/modules";
const char c_iopImage[] = "IOPRP243.IMG";

bool platformStarted = false;
void* reservedIOPMemory = nullptr;

enum MediaMode
{
    c_mediaCD = 1,
    c_mediaDVD = 2,
};

// Zero counts as success too. A negative result is retried at once, without a wait in between.
bool LoadIrxModule(const char* path)
{
    for (int attempt = 0; attempt < c_loadAttempts; ++attempt)
        if (sceSifLoadModule(path, 0, nullptr) >= 0)
            return true;
    return false;
}

// Needs a size of at least 1, since the terminator is written even for an empty name. Longer input
// is cut: with size 4, "sio2" becomes "SIO".
void Uppercase(char* out, size_t size, const char* in)
{
    size_t i = 0;
    for (; in[i] != '\0' && i + 1 < size; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(in[i])));
    out[i] = '\0';
}

// The disc branch formats g_kswFinalMediaIOPPath without a null check, so start-up must have set
// it first. With the default folder the image is "cdrom0:\IOP\IOPRP243.IMG;1".
void RebootIop()
{
    char image[c_pathBytes];
    if (g_kswUseFinalMedia)
        std::snprintf(image, sizeof(image), "cdrom0:%s%s;1", g_kswFinalMediaIOPPath, c_iopImage);
    else
        std::snprintf(image, sizeof(image), "host0:./IOP/%s", c_iopImage);

    uint64_t start = hostClock::Cycles();
    while (sceSifRebootIop(image) == 0)
    {
        if (hostClock::Cycles() - start > c_rebootBoundCycles)
            KSW_FATAL("kswStartupPlatformEnvironment() -- IOP refused to reboot with \"%s\"", image);
        ee::IdleWait();
    }
    // The clock restarts here, so the synchronisation gets its own ten seconds instead of what the
    // reboot request left over.
    start = hostClock::Cycles();
    while (sceSifSyncIop() == 0)
    {
        if (hostClock::Cycles() - start > c_rebootBoundCycles)
            KSW_FATAL("kswStartupPlatformEnvironment() -- IOP reboot with \"%s\" did not finish", image);
        ee::IdleWait();
    }
}

} // namespace

bool kswStartupRunTimeEnvironment()
{
    // The heap starts on the first allocation, which on the host comes from static constructors
    // before main; only build it here when nothing has allocated yet.
    if (!kswMemoryHeap_IsRunning)
    {
        kswPS2TotalMemory = kswInternal_FindHeapSizeInBytes();
        kswMemoryManager_Startup();
    }
    sceVpu0Reset();
    return true;
}

void kswShutdownRunTimeEnvironment()
{
    // Static destructors run after main on the host; their releases find the heap shut down and are ignored.
    kswMemoryManager_Shutdown();
}

void kswSetFinalMediaIOPPath(const char* path)
{
    if (g_kswFinalMediaIOPPath != nullptr)
        KSW_FATAL(
            "kswSetFinalMediaIOPPath() -- Path has already been set: you're not calling me twice or calling "
            "me after kswStartupPlatformEnvironment() are you?");
    // Null is folded into length 0, so it meets the same fatal error as an empty string and does
    // not reach strlen.
    size_t length = path != nullptr ? std::strlen(path) : 0;
    if (length == 0)
        KSW_FATAL("kswSetFinalMediaIOPPath() -- Empty path not valid: did you mean \"\\\"?");
    if (path[0] != '\\')
        KSW_FATAL("kswSetFinalMediaIOPPath() -- Absolute path must begin with \"\\\"");
    // File names are appended directly to the folder; without the closing backslash, "\IOP" and
    // "SIO2MAN.IRX" would run together as "\IOPSIO2MAN.IRX". A lone backslash passes both tests
    // and means the root of the disc.
    if (path[length - 1] != '\\')
        KSW_FATAL("kswSetFinalMediaIOPPath() -- Path must end with \"\\\"");
    g_kswFinalMediaIOPPath = new char[length + 1];
    std::memcpy(g_kswFinalMediaIOPPath, path, length + 1);
}

bool kswStartupPlatformEnvironment()
{
    if (platformStarted)
        KSW_FATAL("kswStartupPlatformEnvironment() called, but platform already started\n");
    if (g_kswFinalMediaIOPPath == nullptr)
        kswSetFinalMediaIOPPath("\\IOP\\");

    sceSifInitRpc(0);
    sceCdInit(0);
    sceCdMmode(c_mediaCD);
    if (g_kswReserveDevelopmentIOPMemory)
    {
        sceSifInitIopHeap();
        reservedIOPMemory = sceSifAllocIopHeap(c_developmentIOPBytes);
    }
    sceSifInitRpc(0);

    RebootIop();

    // The reboot lost the IOP side of both services.
    sceSifInitRpc(0);
    sceCdInit(0);

    // A result other than 2 sends module loading to the host, even when the reboot image was taken
    // from the disc.
    if (sceCdDiskReady(1) != 2)
    {
        g_kswUseFinalMedia = false;
    }
    else
    {
        switch (sceCdGetDiskType())
        {
        case cdDrive::c_dvd:
            g_kswUseFinalMedia = true;
            sceCdMmode(c_mediaDVD);
            sceFsReset();
            break;
        case cdDrive::c_noDisc:
            g_kswUseFinalMedia = false;
            break;
        // Disc types without a case of their own are handled as CD.
        default:
            g_kswUseFinalMedia = true;
            sceCdMmode(c_mediaCD);
            sceFsReset();
            break;
        }
    }

    sceSifInitRpc(0);
    // Loading has to follow the media choice above, because the loader builds its paths from
    // g_kswUseFinalMedia.
    kswLoadIrxModule_PlayStation2("sio2man.irx", nullptr);

    platformStarted = true;
    if (g_kswProcessorCountersEnabled)
    {
        kswProcessor::ResetCounters();
        // SetCounterMode restarts both counters itself, so the counts begin at zero after the
        // second of these calls.
        kswProcessor::SetCounterMode(0, kswProcessorCounterMode_InstructionCacheMiss);
        kswProcessor::SetCounterMode(1, kswProcessorCounterMode_DataCacheMiss);
    }
    return true;
}

void kswShutdownPlatformEnvironment()
{
    if (!platformStarted)
        KSW_FATAL("kswShutdownPlatformEnvironment() called, but platform NOT started\n");
    if (g_kswReserveDevelopmentIOPMemory && reservedIOPMemory != nullptr)
    {
        sceSifFreeIopHeap(reservedIOPMemory);
        reservedIOPMemory = nullptr;
    }
    // Going back to null lets a new folder be stored before another start-up. g_kswUseFinalMedia
    // keeps its last value, which then decides where the next reboot image comes from.
    delete[] g_kswFinalMediaIOPPath;
    g_kswFinalMediaIOPPath = nullptr;
    platformStarted = false;
}

// With the default folder, "sio2man.irx" is tried on disc as "cdrom0:\IOP\SIO2MAN.IRX;1" and then
// "cdrom0:SIO2MAN.IRX;1". On the host the name keeps its case and the order is
// "host0:./IOP/sio2man.irx", "host0:sio2man.irx", then the module folder. Each place gets up to
// eight attempts, so a missing module fails after 16 tries on disc or 24 on the host.
void kswLoadIrxModule_PlayStation2(const char* name, const char* hostFolder)
{
    char upper[c_pathBytes];
    Uppercase(upper, sizeof(upper), name);
    // Room for a device, a folder and the longest name.
    char path[2 * c_pathBytes + 64];

    if (g_kswUseFinalMedia)
        std::snprintf(path, sizeof(path), "cdrom0:%s%s;1",
                      g_kswFinalMediaIOPPath != nullptr ? g_kswFinalMediaIOPPath : "\\", upper);
    else
        std::snprintf(path, sizeof(path), "host0:./IOP/%s", name);
    bool loaded = LoadIrxModule(path);

    if (!loaded)
    {
        if (g_kswUseFinalMedia)
            std::snprintf(path, sizeof(path), "cdrom0:%s;1", upper);
        else
            std::snprintf(path, sizeof(path), "host0:%s", name);
        loaded = LoadIrxModule(path);
    }
    if (!loaded && !g_kswUseFinalMedia)
    {
        std::snprintf(path, sizeof(path), "host0:%s/%s",
                      hostFolder != nullptr ? hostFolder : c_defaultHostModuleFolder, name);
        loaded = LoadIrxModule(path);
    }
    if (!loaded)
    {
        g_kswFatalErrorBorderColor = 0xFF00FFFF;
        KSW_FATAL("IRX loader: Couldn't load \"%s\" - refer to above trace messages\n", name);
    }
    ee::IoWrite64(ee::c_GS_BGCOLOR, 0);
}
