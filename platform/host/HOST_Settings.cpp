#include "platform/host/HOST_Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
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

// Digits only, at most max: no sign, space or other character, and no value that wraps.
bool ParseNumber(const char* text, uint64_t max, uint64_t& out)
{
    if (text == nullptr || *text == '\0')
        return false;
    uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        const auto digit = static_cast<uint64_t>(*c - '0');
        if (value > (max - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

void Warn(const char* name, const char* value)
{
    std::fprintf(stderr, "host: ignoring %s=\"%s\"\n", name, value);
}

// The variable's number when it is set, digits only and from min to max; a value set but bad is
// reported and false returned, the default kept.
bool ReadNumber(const char* name, uint64_t min, uint64_t max, uint64_t& out)
{
    const char* text = std::getenv(name);
    if (text == nullptr)
        return false;
    uint64_t value = 0;
    if (ParseNumber(text, max, value) && value >= min)
    {
        out = value;
        return true;
    }
    std::fprintf(stderr, "host: ignoring %s=\"%s\": not a number from %llu to %llu\n", name, text,
                 static_cast<unsigned long long>(min), static_cast<unsigned long long>(max));
    return false;
}

// A folder setting must name a folder: false, reported, when the path is missing (unless it may be
// made later) or is something else.
bool IsFolder(const char* name, const char* path, bool mayBeMissing)
{
    struct stat info;
    if (stat(path, &info) != 0)
    {
        if (mayBeMissing)
            return true;
        std::fprintf(stderr, "host: ignoring %s=\"%s\": does not exist\n", name, path);
        return false;
    }
    if (!S_ISDIR(info.st_mode))
    {
        std::fprintf(stderr, "host: ignoring %s=\"%s\": not a folder\n", name, path);
        return false;
    }
    return true;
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
    if (hostDir == nullptr || *hostDir == '\0' || !CopyPath(s.hostDir, "ORV_HOST_DIR", hostDir) ||
        !IsFolder("ORV_HOST_DIR", s.hostDir, false))
    {
        if (getcwd(s.hostDir, sizeof(s.hostDir)) == nullptr)
            CopyPath(s.hostDir, "ORV_HOST_DIR", ".");
    }

    // A card folder that does not exist yet is made when a card is first written.
    const char* cardDir = std::getenv("ORV_CARD_DIR");
    if (cardDir == nullptr || *cardDir == '\0' || !CopyPath(s.cardDir, "ORV_CARD_DIR", cardDir) ||
        !IsFolder("ORV_CARD_DIR", s.cardDir, true))
    {
        // $XDG_DATA_HOME/orv/cards, else $HOME/.local/share/orv/cards, whichever is set and fits.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        const int size = hostSettings::c_pathBytes;
        if (xdg == nullptr || *xdg != '/' || std::snprintf(s.cardDir, size, "%s/orv/cards", xdg) >= size)
        {
            if (home == nullptr || *home == '\0' ||
                std::snprintf(s.cardDir, size, "%s/.local/share/orv/cards", home) >= size)
                std::snprintf(s.cardDir, size, "cards");
        }
    }

    // PORT:N, the port as on the console's front (1 or 2), N from 1.
    if (const char* pull = std::getenv("ORV_CARD_PULL"); pull != nullptr && *pull != '\0')
    {
        uint64_t request = 0;
        if ((pull[0] == '1' || pull[0] == '2') && pull[1] == ':' && ParseNumber(pull + 2, UINT32_MAX, request) &&
            request > 0)
        {
            s.cardPullPort = pull[0] - '1';
            s.cardPullRequest = static_cast<uint32_t>(request);
        }
        else
        {
            Warn("ORV_CARD_PULL", pull);
        }
    }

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
    {
        if (std::strcmp(headless, "0") == 0 || std::strcmp(headless, "1") == 0)
            s.headless = *headless == '1';
        else
            Warn("ORV_HEADLESS", headless);
    }

    if (const char* wav = std::getenv("ORV_AUDIO_WAV"); wav != nullptr)
        CopyPath(s.audioWav, "ORV_AUDIO_WAV", wav);
    // DIR or DIR:EVERY; a value with a colon must end in a count of 1 or more after a folder name.
    if (const char* capture = std::getenv("ORV_CAPTURE"); capture != nullptr && *capture != '\0')
    {
        s.hasCapture = CopyPath(s.captureDir, "ORV_CAPTURE", capture);
        if (char* colon = std::strrchr(s.captureDir, ':'); s.hasCapture && colon != nullptr)
        {
            uint64_t every = 0;
            if (colon != s.captureDir && ParseNumber(colon + 1, UINT32_MAX, every) && every > 0)
            {
                s.captureEvery = static_cast<uint32_t>(every);
                *colon = '\0';
            }
            else
            {
                std::fprintf(stderr, "host: ignoring ORV_CAPTURE=\"%s\": not DIR or DIR:EVERY (1 to %u)\n",
                             capture, UINT32_MAX);
                s.hasCapture = false;
                s.captureDir[0] = '\0';
            }
        }
    }

    uint64_t value = 0;
    if (ReadNumber("ORV_MAX_FRAMES", 0, UINT32_MAX, value))
        s.maxFrames = static_cast<uint32_t>(value);
    if (ReadNumber("ORV_WATCHDOG_S", 0, UINT32_MAX, value))
        s.watchdogSeconds = static_cast<uint32_t>(value);
    // The arena lies below 2 GiB together with the program.
    if (ReadNumber("ORV_HEAP_BYTES", 1u << 20, 1024u << 20, value))
        s.heapBytes = value;
    // The cores this process may run on, not those of the machine: drawing threads past them only spin
    // while they wait, taking the processor from the one they wait for.
    long cores = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        cores = CPU_COUNT(&allowed);
    if (cores < 1)
        cores = sysconf(_SC_NPROCESSORS_ONLN);
    s.gsThreads = static_cast<uint32_t>(cores < 1 ? 1 : (cores > 8 ? 8 : cores));
    if (ReadNumber("ORV_GS_THREADS", 1, 64, value))
        s.gsThreads = static_cast<uint32_t>(value);
    if (ReadNumber("ORV_GS_SSE2", 0, 1, value))
        s.gsSse2Only = value == 1;
    if (const char* record = std::getenv("ORV_GS_RECORD");
        record != nullptr && *record != '\0' && CopyPath(s.gsRecord, "ORV_GS_RECORD", record))
    {
        // FILE[:FROM[:FRAMES]]: the numbers are taken from the end while they are numbers.
        uint64_t numbers[2] = {};
        int found = 0;
        while (found < 2)
        {
            char* colon = std::strrchr(s.gsRecord, ':');
            if (colon == nullptr || !ParseNumber(colon + 1, UINT64_MAX, numbers[found]))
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
    // none, loopback or a TCP port from 1 to 65535 (listened on at 127.0.0.1 only).
    if (const char* link = std::getenv("ORV_HOST_LINK"); link != nullptr && *link != '\0')
    {
        uint64_t port = 0;
        if (std::strcmp(link, "none") == 0)
            s.hostLink = hostLinkKind::None;
        else if (std::strcmp(link, "loopback") == 0)
            s.hostLink = hostLinkKind::Loopback;
        else if (ParseNumber(link, 65535, port) && port > 0)
        {
            s.hostLink = hostLinkKind::Tcp;
            s.hostLinkPort = static_cast<uint16_t>(port);
        }
        else
            std::fprintf(
                stderr, "host: ignoring ORV_HOST_LINK=\"%s\": not none, loopback or a port from 1 to 65535\n",
                link);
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
