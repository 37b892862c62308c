#pragma once
// The controller ports: a DualShock 2 stand-in per port fed by a script, a keyboard or nothing.
// Each port presents a 32-byte frame latched at each vertical blank (buttons active low). Only
// scePadRead delivers a change: a scripted change waits while it would undo one not yet read.

#include <cstdint>

// Pad states of scePadGetState.
enum : int
{
    scePadStateDiscon = 0,
    scePadStateFindPad = 1,
    scePadStateFindCTP1 = 2,
    scePadStateExecCmd = 5,
    scePadStateStable = 6,
    scePadStateError = 7,
};

// Request states of scePadGetReqState.
enum : int
{
    scePadReqStateComplete = 0,
    scePadReqStateFaild = 1,
    scePadReqStateBusy = 2,
};

int scePadInit(int mode);
int scePadEnd();
int scePadPortOpen(int port, int slot, void* dmaBuffer);
int scePadPortClose(int port, int slot);
int scePadGetState(int port, int slot);
// term 1: current identifier (4 digital, 7 analog); term 2: extended identifier (0 = none).
int scePadInfoMode(int port, int slot, int term, int offset);
// offset -1: number of actuators.
int scePadInfoAct(int port, int slot, int actuator, int term);
int scePadInfoPressMode(int port, int slot);
// Copies the latched 32-byte frame, delivering every change latched so far; returns 32, or 0 when
// nothing is connected.
int scePadRead(int port, int slot, unsigned char* data);
int scePadSetMainMode(int port, int slot, int analog, int lock);
int scePadSetActAlign(int port, int slot, const unsigned char* align);
int scePadGetReqState(int port, int slot);
int scePadEnterPressMode(int port, int slot);
int scePadExitPressMode(int port, int slot);
int scePadSetActDirect(int port, int slot, const unsigned char* direct);

namespace host
{

// Buttons in frame order: bit n of the 16-bit word (byte 2 low, byte 3 high).
enum PadButton : int
{
    PadSelect = 0,
    PadL3,
    PadR3,
    PadStart,
    PadUp,
    PadRight,
    PadDown,
    PadLeft,
    PadL2,
    PadR2,
    PadL1,
    PadR1,
    PadTriangle,
    PadCircle,
    PadCross,
    PadSquare,
    PadButtonCount,
};

// Sticks in frame order (bytes 4 to 7).
enum PadStick : int
{
    PadRX = 0,
    PadRY,
    PadLX,
    PadLY,
};

} // namespace host

// The kind of pad in a port: a DualShock 2 offers pressure mode, a DualShock has motors but no
// pressures, a digital pad has neither motors nor analog mode.
enum class padModel : uint8_t
{
    DualShock2,
    DualShock,
    Digital,
};

class padPorts
{
public:
    static constexpr int c_ports = 2;

    // Loads the pad sources of the settings (ORV_PAD0/ORV_PAD1). Returns false when a script fails to
    // load (a message names the file and line).
    static bool LoadFromSettings();

    // Reads a script: lines "<refresh> P<port> <action>", actions +BUTTON [pressure], -BUTTON,
    // LX|LY|RX|RY <0..255>, PLUG, UNPLUG, DIGITAL, ANALOG; '#' starts a comment. Replaces earlier
    // script events. Returns false with a message in error on a bad line.
    static bool LoadScript(const char* text, char* error, int errorBytes);
    // Reads a script file of up to 1 MiB. Returns false with a message in error when the file cannot
    // be opened or read, is a folder, is larger, holds a NUL byte or has a bad line.
    static bool LoadScriptFile(const char* path, char* error, int errorBytes);

    // Direct control (tests): takes effect at the next vertical blank.
    static void SetConnected(int port, bool connected);
    static void SetAnalog(int port, bool analog);
    // The kind of pad plugged into the port from now on (kept across unplugging; DualShock2 at reset).
    static void SetModel(int port, padModel model);
    static void SetButton(int port, host::PadButton button, bool down, uint8_t pressure = 255);
    static void SetStick(int port, host::PadStick stick, uint8_t value);
    // Requests of scePadGetReqState stay busy for this many polls.
    static void SetRequestDelay(int polls);

    // Motor bytes last sent with scePadSetActDirect (6 bytes; zero again after unplugging) and how many
    // were sent to the port since reset.
    static const uint8_t* Actuators(int port);
    static int ActuatorSends(int port);
    static bool IsPressureMode(int port);
    static bool IsModeLocked(int port);

    // Everything back to power-on: nothing plugged in, no script.
    static void Reset();
};
