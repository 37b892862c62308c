#include "platform/host/HOST_Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
namespace
{

hostSettings s_settings;
bool s_loaded = false;

// Copies a value into a path buffer; false, with a message naming the variable and the buffer left
// as it was, when the value does not fit.
bool CopyPath(char* out, const char* name, const char* in)
{
    if (std::strlen(in) >= static_cast<size_t>(hostSettings::c_pathBytes))
    {
        std::fprintf(stderr, "host: ignoring %s: longer than %d bytes\n", name,
                     hostSettings::c_pathBytes - 1);
        return false;
    }
    std::snprintf(out, hostSettings::c_pathBytes, "%s", in);
    return true;
}

// The disc folder must exist and be a folder; otherwise there is no disc.
bool IsDiscFolder(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
    {
        std::fprintf(stderr, "host: ORV_DISC_DIR \"%s\" does not exist; no disc\n", path);
        return false;
    }
    if (!S_ISDIR(info.st_mode))
    {
        std::fprintf(stderr, "host: ORV_DISC_DIR \"%s\" is not a folder; no disc\n", path);
        return false;
    }
    return true;
}

bool ParseUnsigned(const char* text, uint64_t& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0')
        return false;
    out = value;
    return true;
}

void Warn(const char* name, const char* value)
{
    std::fprintf(stderr, "host: ignoring %s=\"%s\"\n", name, value);
}

} // namespace

} // namespace host

using namespace host;

hostSettings& hostSettings::Current()
{
    if (!s_loaded)
    {
        s_settings = FromEnvironment();
        s_loaded = true;
    }
    return s_settings;
}

void hostSettings::Set(const hostSettings& settings)
{
    s_settings = settings;
    s_loaded = true;
}

hostSettings hostSettings::FromEnvironment()
{
    hostSettings s;
    if (const char* disc = std::getenv("ORV_DISC_DIR"); disc != nullptr && *disc != '\0')
    {
        s.hasDisc = CopyPath(s.discDir, "ORV_DISC_DIR", disc) && IsDiscFolder(s.discDir);
    }
    const char* hostDir = std::getenv("ORV_HOST_DIR");
    if (hostDir == nullptr || *hostDir == '\0' || !CopyPath(s.hostDir, "ORV_HOST_DIR", hostDir))
    {
        if (getcwd(s.hostDir, sizeof(s.hostDir)) == nullptr)
            CopyPath(s.hostDir, "ORV_HOST_DIR", ".");
    }

    char cards[2 * hostSettings::c_pathBytes] = "cards";
    if (const char* dir = std::getenv("ORV_CARD_DIR"); dir != nullptr && *dir != '\0')
        std::snprintf(cards, sizeof(cards), "%s", dir);
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        std::snprintf(cards, sizeof(cards), "%s/orv/cards", xdg);
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        std::snprintf(cards, sizeof(cards), "%s/.local/share/orv/cards", home);
    if (!CopyPath(s.cardDir, "ORV_CARD_DIR", cards))
        CopyPath(s.cardDir, "ORV_CARD_DIR", "cards");

    if (const char* clock = std::getenv("ORV_CLOCK"); clock != nullptr)
    {
        if (std::strcmp(clock, "real") == 0)
            s.clock = hostClockKind::Real;
        else if (std::strcmp(clock, "virtual") == 0)
            s.clock = hostClockKind::Virtual;
        else
            Warn("ORV_CLOCK", clock);
    }

    for (int port = 0; port < 2; ++port)
    {
        const char* name = port == 0 ? "ORV_PAD0" : "ORV_PAD1";
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0' || !CopyPath(s.pad[port], name, value))
            CopyPath(s.pad[port], name, "none");
    }

    if (const char* headless = std::getenv("ORV_HEADLESS"); headless != nullptr)
        s.headless = std::strcmp(headless, "0") != 0;

    if (const char* wav = std::getenv("ORV_AUDIO_WAV"); wav != nullptr)
        CopyPath(s.audioWav, "ORV_AUDIO_WAV", wav);
    if (const char* capture = std::getenv("ORV_CAPTURE"); capture != nullptr && *capture != '\0')
    {
        s.hasCapture = CopyPath(s.captureDir, "ORV_CAPTURE", capture);
        if (char* colon = std::strrchr(s.captureDir, ':'); colon != nullptr)
        {
            uint64_t every = 0;
            if (ParseUnsigned(colon + 1, every) && every > 0 && every <= UINT32_MAX)
            {
                s.captureEvery = static_cast<uint32_t>(every);
                *colon = '\0';
            }
        }
    }

    uint64_t value = 0;
    if (const char* text = std::getenv("ORV_MAX_FRAMES"); text != nullptr)
    {
        if (ParseUnsigned(text, value) && value <= UINT32_MAX)
            s.maxFrames = static_cast<uint32_t>(value);
        else
            Warn("ORV_MAX_FRAMES", text);
    }
    if (const char* text = std::getenv("ORV_WATCHDOG_S"); text != nullptr)
    {
        if (ParseUnsigned(text, value) && value <= UINT32_MAX)
            s.watchdogSeconds = static_cast<uint32_t>(value);
        else
            Warn("ORV_WATCHDOG_S", text);
    }
    if (const char* text = std::getenv("ORV_HEAP_BYTES"); text != nullptr)
    {
        // The arena lies below 2 GiB together with the program.
        if (ParseUnsigned(text, value) && value >= (1u << 20) && value <= (1024u << 20))
            s.heapBytes = value;
        else
            Warn("ORV_HEAP_BYTES", text);
    }
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    s.gsThreads = static_cast<uint32_t>(cores < 1 ? 1 : (cores > 8 ? 8 : cores));
    if (const char* text = std::getenv("ORV_GS_THREADS"); text != nullptr)
    {
        if (ParseUnsigned(text, value) && value >= 1 && value <= 64)
            s.gsThreads = static_cast<uint32_t>(value);
        else
            Warn("ORV_GS_THREADS", text);
    }
    if (const char* text = std::getenv("ORV_GS_SSE2"); text != nullptr)
    {
        if (ParseUnsigned(text, value) && value <= 1)
            s.gsSse2Only = value == 1;
        else
            Warn("ORV_GS_SSE2", text);
    }
    if (const char* record = std::getenv("ORV_GS_RECORD");
        record != nullptr && *record != '\0' && CopyPath(s.gsRecord, "ORV_GS_RECORD", record))
    {
        // FILE[:FROM[:FRAMES]]: the numbers are taken from the end while they are numbers.
        uint64_t numbers[2] = {};
        int found = 0;
        while (found < 2)
        {
            char* colon = std::strrchr(s.gsRecord, ':');
            if (colon == nullptr || !ParseUnsigned(colon + 1, numbers[found]))
                break;
            *colon = '\0';
            ++found;
        }
        if (found == 1)
            s.gsRecordFrom = numbers[0];
        else if (found == 2 && numbers[0] >= 1 && numbers[0] <= UINT32_MAX)
        {
            s.gsRecordFrom = numbers[1];
            s.gsRecordFrames = static_cast<uint32_t>(numbers[0]);
        }
        else if (found == 2)
        {
            Warn("ORV_GS_RECORD", record);
            s.gsRecord[0] = '\0';
        }
    }
    if (const char* trace = std::getenv("ORV_TRACE"); trace != nullptr && *trace != '\0')
    {
        if (std::strcmp(trace, "stdout") == 0)
            s.trace = hostTraceTarget::Stdout;
        else if (std::strcmp(trace, "stderr") == 0)
            s.trace = hostTraceTarget::Stderr;
        else if (CopyPath(s.traceFile, "ORV_TRACE", trace))
            s.trace = hostTraceTarget::File;
    }
    return s;
}
