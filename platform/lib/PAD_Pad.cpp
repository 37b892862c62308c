/*
 * Emulates the two controller ports by replaying a time-ordered queue of events into one state
 * record per port, and builds the frames a game reads from those records. Script lines and the
 * direct setters both end in Insert, which keeps the queue sorted by vertical blank. Nothing runs
 * in the background: Latch applies the events that have fallen due, and the calls that depend on
 * current pad state run it first. scePadRead closes the loop by clearing the port's undelivered
 * mask, which lets Latch go on to events it had held back. A port must be opened after scePadInit
 * before it returns frames.
 */
#include "platform/lib/PAD_Pad.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
namespace
{

// The limit counts applied events still stored ahead of nextEvent as well as waiting ones, because
// consumed entries keep their place in the array.
constexpr int c_maxEvents = 8192;
constexpr int c_frameBytes = 32;
// These identifiers match the high nibble of frame byte 1: 4 in 0x41, 7 in 0x73 and 0x79.
constexpr int c_digitalId = 4;
constexpr int c_analogId = 7;

enum class EventKind : uint8_t
{
    Press,
    Release,
    Stick,
    Plug,
    Unplug,
    Digital,
    Analog,
};

// One queued change. The meaning of index and value depends on the kind: a button's bit and
// pressure, or a stick's place and position; the other kinds leave both at 0.
struct Event
{
    // The vertical blank count from which the event may be applied; Latch may apply it later,
    // never earlier.
    uint64_t refresh;
    uint8_t port;
    EventKind kind;
    uint8_t index;
    uint8_t value;
    // Set once Latch has carried the event out. It is needed because an event of one port can be
    // applied while an earlier one of the other port still waits, so nextEvent alone cannot tell
    // what is done.
    bool applied;
};

// The default values are the state after an unplug, since Apply assigns a fresh PadState there and
// then restores only open, model and actuatorSends. A new field that must outlive an unplug has to
// be saved there too.
struct PadState
{
    bool connected = false;
    bool analog = false;
    // Implies analog mode and a DualShock2 model: scePadEnterPressMode demands both, and each path
    // that takes either away clears this flag as well.
    bool pressureMode = false;
    bool locked = false;
    uint16_t buttons = 0; // 1 = pressed
    uint8_t pressure[PadButtonCount] = {};
    uint8_t sticks[4] = {128, 128, 128, 128};
    uint8_t actuators[6] = {};
    int actuatorSends = 0;
    // Remaining scePadGetReqState calls that answer busy. A new request overwrites it and an
    // unplug zeroes it.
    int requestPollsLeft = 0;
    bool open = false;
    padModel model = padModel::DualShock2;
    // Buttons (bits 0-15) and sticks (16-19) changed since the last scePadRead returned the frame.
    uint32_t undelivered = 0;
};

struct PadSystem
{
    // Checked only by scePadPortOpen.
    bool initialised = false;
    PadState pads[padPorts::c_ports];
    Event events[c_maxEvents];
    int eventCount = 0;
    // First event not yet applied. Everything before it is done; behind it, applied and waiting
    // events can be mixed.
    int nextEvent = 0;
    int requestDelay = 0;
};

// The single state behind both the game-facing calls and the test controls. No lock guards it, so
// callers must not use it from several threads at once.
PadSystem s_pads;

// The order must follow PadButton, because a name's position here becomes the button's bit number:
// CROSS is entry 14 and so bit 14.
const char* const c_buttonNames[PadButtonCount] = {
    "SELECT", "L3", "R3", "START", "UP",       "RIGHT",  "DOWN",  "LEFT",
    "L2",     "R2", "L1", "R1",    "TRIANGLE", "CIRCLE", "CROSS", "SQUARE",
};
// Same order as PadStick, and so as frame bytes 4 to 7.
const char* const c_stickNames[4] = {"RX", "RY", "LX", "LY"};

// Pressure bytes 8 to 19: right, left, up, down, triangle, circle, cross, square, L1, R1, L2, R2.
const int c_pressureOrder[12] = {PadRight, PadLeft,   PadUp, PadDown, PadTriangle, PadCircle,
                                 PadCross, PadSquare, PadL1, PadR1,   PadL2,       PadR2};

// Guards the indexing of the pads array; callers must test it before touching a port's state.
bool ValidPort(int port, int slot)
{
    return port >= 0 && port < padPorts::c_ports && slot == 0;
}

void Apply(const Event& e)
{
    PadState& pad = s_pads.pads[e.port];
    switch (e.kind)
    {
    case EventKind::Press:
        pad.buttons = static_cast<uint16_t>(pad.buttons | (1u << e.index));
        pad.pressure[e.index] = e.value;
        break;
    case EventKind::Release:
        // The pressure is zeroed along with the bit, so a released button cannot leave a stale
        // value in the pressure bytes.
        pad.buttons = static_cast<uint16_t>(pad.buttons & ~(1u << e.index));
        pad.pressure[e.index] = 0;
        break;
    case EventKind::Stick:
        pad.sticks[e.index] = e.value;
        break;
    case EventKind::Plug:
        pad.connected = true;
        break;
    case EventKind::Unplug:
    {
        // A pulled pad comes back in digital mode with its motors and pressure mode off.
        // What the game sent stays counted.
        bool open = pad.open;
        padModel model = pad.model;
        int sends = pad.actuatorSends;
        pad = PadState{};
        pad.open = open;
        pad.model = model;
        pad.actuatorSends = sends;
    }
    break;
    case EventKind::Digital:
        pad.analog = false;
        pad.pressureMode = false;
        break;
    case EventKind::Analog:
        // A digital pad ignores the switch and stays in digital mode.
        pad.analog = pad.model != padModel::Digital;
        break;
    }
}

// The frame bits an event changes: a button's bit or a stick's.
uint32_t ChangedBits(const Event& e)
{
    switch (e.kind)
    {
    case EventKind::Press:
    case EventKind::Release:
        return 1u << e.index;
    case EventKind::Stick:
        // Stick bits follow the 16 button bits: LX has index 2 and takes bit 18.
        return 1u << (PadButtonCount + e.index);
    default:
        return 0;
    }
}

// The frame bits whose undelivered change the event would overwrite: an unplug or a switch to
// digital mode clears buttons and sticks.
uint32_t OverwrittenBits(const Event& e)
{
    // With all bits set, one undelivered change of any button or stick is enough to hold the event
    // back.
    if (e.kind == EventKind::Unplug || e.kind == EventKind::Digital)
        return ~0u;
    return ChangedBits(e);
}

// Applies every event due by the current vertical blank: the frame is latched there. An event that
// would undo a change no scePadRead has returned yet waits, with the rest of its port's events, for
// the next read; so a slow reader still sees every press and release, in order.
void Latch()
{
    // Example: CROSS is pressed at blank 10 and released at 11, and the game first reads at 20.
    // The press is applied and sets bit 14 in undelivered, so the release waits. That read returns
    // the press and clears the mask; the next call that latches applies the release.
    const uint64_t refresh = hostClock::VBlanksAt(hostClock::Cycles());
    uint32_t waitingPorts = 0;
    // The loop can stop at the first event that is not due because the queue is sorted from
    // nextEvent on.
    for (int i = s_pads.nextEvent; i < s_pads.eventCount && s_pads.events[i].refresh <= refresh; ++i)
    {
        Event& e = s_pads.events[i];
        const uint32_t portBit = 1u << e.port;
        // Once one event of a port waits, its later ones are skipped too, even those that touch
        // other buttons, or they would overtake it. The other port carries on.
        if (e.applied || (waitingPorts & portBit) != 0)
            continue;
        PadState& pad = s_pads.pads[e.port];
        if ((pad.undelivered & OverwrittenBits(e)) != 0)
        {
            waitingPorts |= portBit;
            continue;
        }
        Apply(e);
        e.applied = true;
        // Only a pad that a read would return counts its changes as waiting for delivery.
        if (pad.open && pad.connected)
            pad.undelivered |= ChangedBits(e);
    }
    // Stops at the first waiting event; applied ones behind it are passed over by their flag until
    // it is done.
    while (s_pads.nextEvent < s_pads.eventCount && s_pads.events[s_pads.nextEvent].applied)
        ++s_pads.nextEvent;
}

bool Insert(const Event& e)
{
    if (s_pads.eventCount == c_maxEvents)
        return false;
    int i = s_pads.eventCount;
    // Shifts only strictly later events, so events for the same blank keep the order they were
    // added in. With 10, 20, 20 waiting, a new 20 goes last and a 15 goes between the 10 and the
    // first 20. Entries before nextEvent are not moved.
    while (i > s_pads.nextEvent && s_pads.events[i - 1].refresh > e.refresh)
    {
        s_pads.events[i] = s_pads.events[i - 1];
        --i;
    }
    s_pads.events[i] = e;
    ++s_pads.eventCount;
    return true;
}

void DirectEvent(int port, EventKind kind, int index, int value)
{
    if (port < 0 || port >= padPorts::c_ports)
        return;
    Latch();
    // Due one blank after the current one: a call during blank 100 queues for 101, behind any
    // event already queued for 101.
    Event e{hostClock::VBlanksAt(hostClock::Cycles()) + 1,
            static_cast<uint8_t>(port),
            kind,
            static_cast<uint8_t>(index),
            static_cast<uint8_t>(value),
            false};
    Insert(e);
}

int FindName(const char* const* names, int count, const char* word)
{
    for (int i = 0; i < count; ++i)
        if (strcasecmp(names[i], word) == 0)
            return i;
    return -1;
}

// Accepts a word only if it is a decimal number to its last character and within low to high. On
// failure out is untouched, so the caller's default stands.
bool ParseNumber(const char* word, long low, long high, long& out)
{
    if (word == nullptr || *word == '\0')
        return false;
    char* end = nullptr;
    long value = std::strtol(word, &end, 10);
    if (*end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Turns one script line into one queued event. The line is cut up in place by strtok, so it must
// be a writable copy. "120 P0 +CROSS 80" becomes a press of index 14 with value 80 on port 0 at
// blank 120.
bool ParseLine(char* line, int lineNumber, char* error, int errorBytes)
{
    if (char* comment = std::strchr(line, '#'))
        *comment = '\0';
    char* words[4] = {};
    int count = 0;
    for (char* word = std::strtok(line, " \t\r\n"); word != nullptr; word = std::strtok(nullptr, " \t\r\n"))
    {
        if (count == 4)
        {
            std::snprintf(error, static_cast<size_t>(errorBytes), "line %d: too many words", lineNumber);
            return false;
        }
        words[count++] = word;
    }
    // Blank lines and lines holding only a comment are valid and add nothing.
    if (count == 0)
        return true;
    long refresh = 0;
    long port = 0;
    // The word count is tested first because words[1] is null on a shorter line.
    if (count < 3 || !ParseNumber(words[0], 0, 0x7FFFFFFF, refresh) ||
        (words[1][0] != 'P' && words[1][0] != 'p') ||
        !ParseNumber(words[1] + 1, 0, padPorts::c_ports - 1, port))
    {
        std::snprintf(error, static_cast<size_t>(errorBytes),
                      "line %d: expected \"<refresh> P<0|1> <action>\"", lineNumber);
        return false;
    }
    Event e{static_cast<uint64_t>(refresh), static_cast<uint8_t>(port), EventKind::Plug, 0, 0, false};
    const char* action = words[2];
    // Full pressure, kept when a press names none.
    long value = 255;
    bool ok = true;
    if (action[0] == '+' || action[0] == '-')
    {
        int button = FindName(c_buttonNames, PadButtonCount, action + 1);
        // A fourth word is allowed only after a press, so "-CROSS 80" is refused. An unknown name
        // gives -1, which fails here before the narrowed index could reach the queue.
        ok = button >= 0 && (count == 3 || (action[0] == '+' && ParseNumber(words[3], 0, 255, value)));
        e.kind = action[0] == '+' ? EventKind::Press : EventKind::Release;
        e.index = static_cast<uint8_t>(button);
        e.value = static_cast<uint8_t>(value);
    }
    else if (int stick = FindName(c_stickNames, 4, action); stick >= 0)
    {
        ok = count == 4 && ParseNumber(words[3], 0, 255, value);
        e.kind = EventKind::Stick;
        e.index = static_cast<uint8_t>(stick);
        e.value = static_cast<uint8_t>(value);
    }
    else if (count == 3 && strcasecmp(action, "PLUG") == 0)
        e.kind = EventKind::Plug;
    else if (count == 3 && strcasecmp(action, "UNPLUG") == 0)
        e.kind = EventKind::Unplug;
    else if (count == 3 && strcasecmp(action, "DIGITAL") == 0)
        e.kind = EventKind::Digital;
    else if (count == 3 && strcasecmp(action, "ANALOG") == 0)
        e.kind = EventKind::Analog;
    else
        ok = false;
    if (!ok)
    {
        std::snprintf(error, static_cast<size_t>(errorBytes), "line %d: bad action \"%s\"", lineNumber,
                      action);
        return false;
    }
    if (!Insert(e))
    {
        std::snprintf(error, static_cast<size_t>(errorBytes), "line %d: more than %d events", lineNumber,
                      c_maxEvents);
        return false;
    }
    return true;
}

} // namespace

} // namespace host

using namespace host;

bool padPorts::LoadScript(const char* text, char* error, int errorBytes)
{
    // Cuts the queue back to the first unapplied event, dropping everything from there on for both
    // ports, direct events included. Pad state already reached is kept.
    s_pads.eventCount = s_pads.nextEvent;
    char line[256];
    int lineNumber = 0;
    while (*text != '\0')
    {
        ++lineNumber;
        size_t length = std::strcspn(text, "\n");
        // A line may hold 255 characters, which leaves one byte of the buffer for the terminator.
        if (length >= sizeof(line))
        {
            std::snprintf(error, static_cast<size_t>(errorBytes), "line %d: too long", lineNumber);
            return false;
        }
        std::memcpy(line, text, length);
        line[length] = '\0';
        // The last line may lack a newline; then nothing extra is skipped and the loop ends on the
        // terminator.
        text += length + (text[length] == '\n' ? 1 : 0);
        // Loading stops at the first bad line; events from the lines before it stay queued.
        if (!ParseLine(line, lineNumber, error, errorBytes))
            return false;
    }
    return true;
}

bool padPorts::LoadScriptFile(const char* path, char* error, int errorBytes)
{
    // Opened without waiting: a FIFO with no writer would otherwise hold the start until the watchdog.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        std::snprintf(error, static_cast<size_t>(errorBytes), "cannot open \"%s\"", path);
        return false;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        // Asks again only to word the message, since the first test fails both for a failed fstat
        // and for anything but a regular file.
        const bool folder = fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
        close(descriptor);
        std::snprintf(error, static_cast<size_t>(errorBytes), "\"%s\" is %s, not a script", path,
                      folder ? "a folder" : "not a regular file");
        return false;
    }
    FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr)
    {
        // fdopen takes over the descriptor only when it succeeds, so here it still has to be
        // closed by hand; later fclose closes both.
        close(descriptor);
        std::snprintf(error, static_cast<size_t>(errorBytes), "cannot open \"%s\"", path);
        return false;
    }
    // Scripts of up to 1 MiB are read whole; one more byte after that much makes the file too large.
    constexpr size_t c_maxBytes = 1 << 20;
    // Static to keep a megabyte off the stack, so calls must not overlap. The extra byte holds the
    // terminator when the file is exactly 1 MiB.
    static char text[c_maxBytes + 1];
    const size_t bytes = std::fread(text, 1, c_maxBytes, file);
    const bool larger = bytes == c_maxBytes && std::fgetc(file) != EOF;
    // Taken after the probing fgetc, so a read error there is reported as a failed read, and
    // before fclose, which ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
    {
        std::snprintf(error, static_cast<size_t>(errorBytes), "cannot read \"%s\"", path);
        return false;
    }
    if (larger)
    {
        std::snprintf(error, static_cast<size_t>(errorBytes), "\"%s\" is larger than 1 MiB", path);
        return false;
    }
    // LoadScript stops at the first NUL and would silently ignore the rest of the file, so one
    // inside the text is refused. The line number is one more than the newlines before it.
    if (const char* nul = static_cast<const char*>(std::memchr(text, '\0', bytes)))
    {
        const int line = 1 + static_cast<int>(std::count(static_cast<const char*>(text), nul, '\n'));
        std::snprintf(error, static_cast<size_t>(errorBytes), "line %d: NUL byte in \"%s\"", line, path);
        return false;
    }
    text[bytes] = '\0';
    return LoadScript(text, error, errorBytes);
}

bool padPorts::LoadFromSettings()
{
    const hostSettings& settings = hostSettings::Current();
    bool ok = true;
    for (int port = 0; port < c_ports; ++port)
    {
        const char* source = settings.pad[port];
        // The 7 characters of the prefix are skipped below: "script:a.txt" loads "a.txt".
        if (std::strncmp(source, "script:", 7) == 0)
        {
            char error[256];
            // Plugged in directly rather than by an event, so a script needs no PLUG line. The pad
            // stays plugged in even if its script fails, and the loop still goes on to the next
            // port.
            s_pads.pads[port].connected = true;
            if (!LoadScriptFile(source + 7, error, sizeof(error)))
            {
                std::fprintf(stderr, "host: pad %d script: %s\n", port, error);
                ok = false;
            }
        }
        else if (std::strcmp(source, "none") != 0)
        {
            // Keyboard and gamepad sources need a window; until then the pad is plugged in and idle.
            s_pads.pads[port].connected = true;
            std::fprintf(stderr, "host: pad source \"%s\" is not available here; pad %d stays idle\n", source,
                         port);
        }
    }
    return ok;
}

void padPorts::SetConnected(int port, bool connected)
{
    DirectEvent(port, connected ? EventKind::Plug : EventKind::Unplug, 0, 0);
}

void padPorts::SetAnalog(int port, bool analog)
{
    DirectEvent(port, analog ? EventKind::Analog : EventKind::Digital, 0, 0);
}

void padPorts::SetModel(int port, padModel model)
{
    if (port < 0 || port >= c_ports)
        return;
    // Written at once, not queued. Modes the new model lacks are switched off here, so the frame
    // never shows a mode the pad does not offer.
    PadState& pad = s_pads.pads[port];
    pad.model = model;
    if (model != padModel::DualShock2)
        pad.pressureMode = false;
    if (model == padModel::Digital)
        pad.analog = false;
}

void padPorts::SetButton(int port, PadButton button, bool down, uint8_t pressure)
{
    if (button >= 0 && button < PadButtonCount)
        DirectEvent(port, down ? EventKind::Press : EventKind::Release, button, pressure);
}

void padPorts::SetStick(int port, PadStick stick, uint8_t value)
{
    DirectEvent(port, EventKind::Stick, stick, value);
}

void padPorts::SetRequestDelay(int polls)
{
    // Read when a request starts, so a request already running keeps its count.
    s_pads.requestDelay = polls;
}

const uint8_t* padPorts::Actuators(int port)
{
    // Never null: a port out of range gets port 0's bytes. The pointer refers to the live state,
    // so its contents change with later sends and unplugs.
    return s_pads.pads[port < 0 || port >= c_ports ? 0 : port].actuators;
}

int padPorts::ActuatorSends(int port)
{
    return port < 0 || port >= c_ports ? 0 : s_pads.pads[port].actuatorSends;
}

bool padPorts::IsPressureMode(int port)
{
    Latch();
    return port >= 0 && port < c_ports && s_pads.pads[port].pressureMode;
}

bool padPorts::IsModeLocked(int port)
{
    return port >= 0 && port < c_ports && s_pads.pads[port].locked;
}

void padPorts::Reset()
{
    // Also empties the event queue, closes both ports and clears the request delay.
    s_pads = PadSystem{};
}

int scePadInit(int)
{
    s_pads.initialised = true;
    return 1;
}

int scePadEnd()
{
    s_pads.initialised = false;
    return 1;
}

int scePadPortOpen(int port, int slot, void* dmaBuffer)
{
    // The buffer must start on a 64-byte boundary: 0x1040 is accepted, 0x1020 refused. It is only
    // checked here, not kept; scePadRead builds its frame from the pad state.
    if (!s_pads.initialised || !host::ValidPort(port, slot) || dmaBuffer == nullptr ||
        (reinterpret_cast<uintptr_t>(dmaBuffer) & 63) != 0)
        return 0;
    s_pads.pads[port].open = true;
    // Opening starts with nothing owed to the reader, so no event is held back for an earlier
    // change.
    s_pads.pads[port].undelivered = 0;
    return 1;
}

int scePadPortClose(int port, int slot)
{
    if (!host::ValidPort(port, slot))
        return 0;
    s_pads.pads[port].open = false;
    // A closed port is not read, so a leftover mask would hold its events back.
    s_pads.pads[port].undelivered = 0;
    return 1;
}

int scePadGetState(int port, int slot)
{
    // A port that is not open reports the same state as one with no pad.
    if (!host::ValidPort(port, slot) || !s_pads.pads[port].open)
        return scePadStateDiscon;
    host::Latch();
    return s_pads.pads[port].connected ? scePadStateStable : scePadStateDiscon;
}

int scePadInfoMode(int port, int slot, int term, int)
{
    if (!host::ValidPort(port, slot))
        return 0;
    host::Latch();
    const host::PadState& pad = s_pads.pads[port];
    if (!pad.connected)
        return 0;
    // Terms other than 1 answer 0.
    if (term == 1)
        return pad.analog ? host::c_analogId : host::c_digitalId;
    return 0;
}

int scePadInfoAct(int port, int slot, int actuator, int)
{
    host::Latch();
    if (!host::ValidPort(port, slot) || !s_pads.pads[port].connected ||
        s_pads.pads[port].model == padModel::Digital)
        return 0;
    return actuator == -1 ? 2 : 1;
}

int scePadInfoPressMode(int port, int slot)
{
    host::Latch();
    return host::ValidPort(port, slot) && s_pads.pads[port].connected &&
                   s_pads.pads[port].model == padModel::DualShock2
               ? 1
               : 0;
}

int scePadRead(int port, int slot, unsigned char* data)
{
    if (!host::ValidPort(port, slot) || data == nullptr)
        return 0;
    // Latching must come before the mask is cleared. In the other order, changes applied by this
    // call would remain marked as undelivered although the frame already holds them.
    host::Latch();
    host::PadState& pad = s_pads.pads[port];
    // This read returns every change applied so far.
    pad.undelivered = 0;
    // The caller's buffer must hold 32 bytes. It is cleared even when the result is 0, and bytes
    // the current mode does not fill stay 0.
    std::memset(data, 0, host::c_frameBytes);
    if (!pad.open || !pad.connected)
        return 0;
    // Byte 1: identifier in the high nibble, data length in halfwords in the low nibble.
    data[1] = pad.pressureMode ? 0x79 : pad.analog ? 0x73 : 0x41;
    // Pressed buttons read as 0. With only CROSS down, buttons is 0x4000 and released 0xBFFF, so
    // byte 2 is 0xFF and byte 3 is 0xBF.
    uint16_t released = static_cast<uint16_t>(~pad.buttons);
    data[2] = static_cast<uint8_t>(released & 0xFF);
    data[3] = static_cast<uint8_t>(released >> 8);
    if (pad.analog)
        for (int i = 0; i < 4; ++i)
            data[4 + i] = pad.sticks[i];
    if (pad.pressureMode)
        for (int i = 0; i < 12; ++i)
            data[8 + i] = pad.pressure[host::c_pressureOrder[i]];
    return host::c_frameBytes;
}

int scePadSetMainMode(int port, int slot, int analog, int lock)
{
    host::Latch();
    if (!host::ValidPort(port, slot) || !s_pads.pads[port].connected ||
        s_pads.pads[port].model == padModel::Digital)
        return 0;
    host::PadState& pad = s_pads.pads[port];
    // The mode changes at once, even while scePadGetReqState still reports the request busy.
    pad.analog = analog != 0;
    if (!pad.analog)
        pad.pressureMode = false;
    // Only the value 3 sets the lock; any other value clears it.
    pad.locked = lock == 3;
    pad.requestPollsLeft = s_pads.requestDelay;
    return 1;
}

int scePadSetActAlign(int port, int slot, const unsigned char*)
{
    host::Latch();
    if (!host::ValidPort(port, slot) || !s_pads.pads[port].connected)
        return 0;
    // The alignment bytes are not looked at; the call only starts a request for scePadGetReqState
    // to report.
    s_pads.pads[port].requestPollsLeft = s_pads.requestDelay;
    return 1;
}

int scePadGetReqState(int port, int slot)
{
    host::Latch();
    if (!host::ValidPort(port, slot))
        return scePadReqStateFaild;
    host::PadState& pad = s_pads.pads[port];
    if (!pad.connected)
        return scePadReqStateFaild;
    // Each call uses up one poll: with a delay of 2 the answers are busy, busy, complete. With no
    // request made the answer is complete as well.
    if (pad.requestPollsLeft > 0)
    {
        --pad.requestPollsLeft;
        return scePadReqStateBusy;
    }
    return scePadReqStateComplete;
}

int scePadEnterPressMode(int port, int slot)
{
    host::Latch();
    // The pad must already be in analog mode, so a game has to switch with scePadSetMainMode first
    // if it is digital.
    if (!host::ValidPort(port, slot) || !s_pads.pads[port].connected || !s_pads.pads[port].analog ||
        s_pads.pads[port].model != padModel::DualShock2)
        return 0;
    s_pads.pads[port].pressureMode = true;
    s_pads.pads[port].requestPollsLeft = s_pads.requestDelay;
    return 1;
}

int scePadExitPressMode(int port, int slot)
{
    host::Latch();
    if (!host::ValidPort(port, slot) || !s_pads.pads[port].connected)
        return 0;
    s_pads.pads[port].pressureMode = false;
    return 1;
}

int scePadSetActDirect(int port, int slot, const unsigned char* direct)
{
    host::Latch();
    if (!host::ValidPort(port, slot) || direct == nullptr || !s_pads.pads[port].connected)
        return 0;
    // Exactly 6 bytes are read from direct. Each accepted send counts, even one that repeats the
    // same values.
    std::memcpy(s_pads.pads[port].actuators, direct, 6);
    ++s_pads.pads[port].actuatorSends;
    return 1;
}
