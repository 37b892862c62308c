#pragma once
// The game's one door to the controllers: opens the two console ports, takes the first peripheral of
// each as that player's controller, answers game commands through the command table within the live
// command mode, and runs the players' vibration requests. Created by whichever phase needs input.

#include "shell/OV_InputConfig.h"

#include "support/KSW_String.h"

#include <cstdint>

class hrStream;
class ilPeripheral;
class ilPort;
class utDebugInputManager;

// -1 = the primary player (the configured default controller), 0 = first, 1 = second player.
using ovPlayer = int32_t;
using ovInputPort = int32_t;

enum ovInputCmdMode : int32_t
{
    ovInputCmdMode_None = -1,
    ovInputCmdMode_ConfigMenu = 0,
    ovInputCmdMode_FrontEnd = 1,
    ovInputCmdMode_InGame = 2,
    ovInputCmdMode_CutScene = 3,
    ovInputCmdMode_Unused = 4,
};

enum ovInputManagerSymbolMapConversion : int32_t
{
    ovInputManagerSymbolMapConversion_None = 0,
    ovInputManagerSymbolMapConversion_TextToBinary = 1,
    ovInputManagerSymbolMapConversion_BinaryToText = 2,
};

enum ovInputManagerSymbolMapType : int32_t
{
    ovInputManagerSymbolMapType_Text = 0,
    ovInputManagerSymbolMapType_Binary = 1,
    ovInputManagerSymbolMapType_BinaryElseText = 2,
};

// A slot is free while its strength is 0 or less.
struct ovVibrationRequest
{
    float m_strength;
    float m_seconds;
};

struct ovInputPortState
{
    static constexpr int c_vibrationSlots = 5;

    ovInputConfig m_config = -1;
    ilPort* m_port = nullptr;             // owned
    ilPeripheral* m_peripheral = nullptr; // plugged in and configured, as last seen by Update
    bool m_vibrating = false;
    ovVibrationRequest* m_vibration = nullptr; // owned, c_vibrationSlots
};

class ovInputManager
{
public:
    static constexpr int c_portCount = 2;
    static constexpr int c_symbolMapCapacity = 8;

    // Registers the instance.
    ovInputManager();
    // Clears the registration and deletes the debug input manager; ports are closed by Shutdown.
    ~ovInputManager();
    ovInputManager(const ovInputManager&) = delete;
    ovInputManager& operator=(const ovInputManager&) = delete;

    static ovInputManager* GetInstance() { return s_instance; }

    // Reads the symbol maps (conversion 0: binary else text; 1: text only; 2: binary only), opens
    // the ports not yet open and sets the primary player. Unreadable maps, a bad default controller
    // or a bad conversion are fatal. The live mode is not changed.
    void Startup(ovInputManagerSymbolMapConversion conversion);
    // Stops vibration, closes the ports; the live mode becomes -1.
    void Shutdown();

    // Once per simulation step, before any query: reads the ports, applies a pending mode change,
    // drives the motors and follows pads being plugged in or pulled out.
    void Update(float seconds);

    // Whether the command's button went down between the last two updates; axes are never pressed.
    bool WasPressed(ovPlayer player, ovInputCmd command) const;
    // Whether the command's button is held, or its axis pushed fully towards the positive end.
    bool IsDown(ovPlayer player, ovInputCmd command) const;
    // The command's axis value, a pressure button's pressure, or 1.0/0.0 for a binary button.
    float GetAxis(ovPlayer player, ovInputCmd command) const;

    // Whether the player's port holds a usable controller.
    bool IsControllerConnected(ovPlayer player) const;

    // Applied at the next Update.
    void SetCommandMode(ovInputCmdMode mode) { m_pendingCommandMode = mode; }
    ovInputCmdMode GetCommandMode() const { return m_commandMode; }
    ovInputCmdMode GetPrevCommandMode() const { return m_prevCommandMode; }
    bool IsCommandModeChangePending() const { return m_pendingCommandMode != ovInputCmdMode_None; }
    // Whether the live mode makes the command live (1 to 12 in every mode but -1).
    bool IsCommandModeActive(ovInputCmd command) const;

    // The player's column set of the command table; a configuration without a table is refused.
    void SetInputConfiguration(ovPlayer player, ovInputConfig config);
    ovInputConfig GetInputConfiguration(ovPlayer player) const;

    // Adds a request; it reaches the controller at the next Update, halving each step until its
    // time runs out. With all slots busy it replaces the weakest.
    void Vibrate(ovPlayer player, float strength, float seconds) const;
    // Stops the port's motors and drops its requests.
    void StopVibrating(ovInputPort port);
    void StopAllVibrating();

    utDebugInputManager* GetDebugInputManager() const { return m_debugInputManager; }
    const ovInputPortState& GetPortState(ovInputPort port) const { return m_ports[port]; }
    bool IsStarted() const { return m_started; }
    uint32_t GetSymbolMapCount() const { return m_symbolMapCount; }

    // Reads (or writes) the symbol maps through a serialiser over the stream; reading registers each
    // as its type's default configuration. Returns the number of maps.
    uint32_t SerialiseSymbolMaps(hrStream& stream) const;

    // Where the vibration switch (boolean option 3 of the options) is read; the options service
    // installs it. Null reads as on.
    static void SetVibrationOption(bool (*option)());

    static constexpr const char* c_ovInputManager_SymbolMapFileName = "/inputmap/ps2";

private:
    // The port record of the player, or -1.
    int32_t PlayerPort(ovPlayer player) const;
    // The configured peripheral of the player and the part of the command, when the command is live.
    ilPeripheral* CommandPeripheral(ovPlayer player, ovInputCmd command, ovInputPart& part) const;
    void ReadSymbolMapFile(ovInputManagerSymbolMapType type);
    void ClearRequests(ovInputPortState& state);

    bool m_started = false;
    ovInputCmdMode m_commandMode = ovInputCmdMode_None;
    ovInputCmdMode m_pendingCommandMode = ovInputCmdMode_None;
    ovInputCmdMode m_prevCommandMode = ovInputCmdMode_None;
    ovInputPortState m_ports[c_portCount];
    int32_t m_primaryPort = -1;
    utDebugInputManager* m_debugInputManager = nullptr;
    uint32_t m_symbolMapCount = 0;

    static ovInputManager* s_instance;
};

// The symbolic mapping of the symbol map files and the maps read at start-up.
extern const ovInputSymbols g_inputSymbols;
extern ilPeripheralConfig g_inputSymbolConfig[ovInputManager::c_symbolMapCapacity];
