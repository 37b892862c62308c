/*
 * Answers game commands for two players by looking up the command's part in the command table and
 * reading it from the pad adopted for that player. Startup loads the symbol maps and opens the
 * ports, but pads are adopted only in Update, so queries find nothing before the first Update
 * after it. Update polls the ports, applies a pending command mode, turns the queued vibration
 * requests into one motor level per port and then notices exchanged pads. The port records in
 * m_ports are the state shared by queries, vibration and Update. Shutdown empties them again, and
 * a later Startup refills them.
 */
#include "shell/OV_InputManager.h"

#include "shell/SH_GameConfig.h"

#include "shell/IL_Peripheral.h"
#include "shell/IL_Port.h"
#include "shell/UT_DebugInputManager.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

// Points to the manager constructed last; the destructor clears it only if it still points to the
// one being destroyed.
ovInputManager* ovInputManager::s_instance = nullptr;
const ovInputSymbols g_inputSymbols;
ilPeripheralConfig g_inputSymbolConfig[ovInputManager::c_symbolMapCapacity];

namespace
{

// Player 0 or 1 -> port record; port record -> port identifier; port number -> port record and
// index of the player's peripheral in its port.
constexpr int32_t c_ovInputManager_PlayerPort[ovInputManager::c_portCount] = {0, 1};
constexpr ilPortID g_portID[ovInputManager::c_portCount] = {0, 1};
constexpr int32_t g_portMap[ovInputManager::c_portCount] = {0, 1};
constexpr int32_t g_periphMap[ovInputManager::c_portCount] = {0, 0};

// The third argument of a peripheral's Vibrate; nothing reads it.
constexpr int32_t c_vibrateTag = 666;
// The summed strength, capped at 1, is multiplied by this: a sum of 0.5 gives a frequency argument
// of 249.9995.
constexpr float c_vibrateFrequencyScale = 499.999f;

bool (*s_vibrationOption)() = nullptr;

bool VibrationSwitchedOn()
{
    // The null test comes first, so vibration works as switched on until an option reader is
    // installed.
    return s_vibrationOption == nullptr || s_vibrationOption();
}

// The configured primary controller; the key's default while no configuration exists.
int32_t DefaultController()
{
    // Without a configuration object, a temporary default-constructed setting supplies the value,
    // so Startup does not depend on one existing.
    return shGameConfig::s_instance != nullptr ? shGameConfig::s_instance->m_defaultPS2Controller
                                               : shGameConfigSetting().m_defaultPS2Controller;
}

// The peripheral of port number i as its port holds it now, or null.
ilPeripheral* PortPeripheral(const ovInputPortState& state, int32_t i)
{
    // This asks the port directly and may differ from the record's m_peripheral until Update has
    // compared the two. A port that failed to open counts as empty.
    return state.m_port == nullptr ? nullptr : state.m_port->Peripheral(g_periphMap[i]);
}

} // namespace

void ovInputManager::SetVibrationOption(bool (*option)())
{
    s_vibrationOption = option;
}

ovInputManager::ovInputManager()
{
    s_instance = this;
}

ovInputManager::~ovInputManager()
{
    // If another manager has registered since, its registration must stay.
    if (s_instance == this)
        s_instance = nullptr;
    delete m_debugInputManager;
    m_debugInputManager = nullptr;
}

int32_t ovInputManager::PlayerPort(ovPlayer player) const
{
    // The primary port is itself -1 before Startup and after Shutdown, so a valid player number
    // can still yield -1. Callers therefore test the result for being negative before they index
    // m_ports.
    if (player == -1)
        return m_primaryPort;
    if (player == 0 || player == 1)
        return c_ovInputManager_PlayerPort[player];
    return -1;
}

bool ovInputManager::IsCommandModeActive(ovInputCmd command) const
{
    // With no mode set even commands 1 to 12 are dead, so this test has to come before theirs.
    if (m_commandMode == ovInputCmdMode_None)
        return false;
    if (command >= 1 && command <= 12)
        return true;
    // Commands 40 to 68 are shared by the configuration menu and the game; the menu also takes 71.
    // For example, 71 is live in the menu and in cut scenes but not in the game, and 38 is live in
    // no mode.
    const bool inGame = command >= 40 && command <= 68;
    switch (m_commandMode)
    {
    case ovInputCmdMode_ConfigMenu:
        return inGame || command == 71;
    case ovInputCmdMode_FrontEnd:
        return command >= 15 && command <= 37;
    case ovInputCmdMode_InGame:
        return inGame;
    case ovInputCmdMode_CutScene:
        return command == 71;
    default:
        return false;
    }
}

ilPeripheral* ovInputManager::CommandPeripheral(ovPlayer player, ovInputCmd command, ovInputPart& part) const
{
    // This test also bounds the table index below: the commands it lets through lie between 1 and
    // 71, inside the 73 columns. Widening the ranges in IsCommandModeActive must keep to that
    // limit.
    if (!IsCommandModeActive(command))
        return nullptr;
    const int32_t record = PlayerPort(player);
    if (record < 0)
        return nullptr;
    const ovInputPortState& state = m_ports[record];
    // The configuration is -1 until Startup or SetInputConfiguration sets it, and would index
    // outside the table. The caller's part is left untouched on these early returns.
    if (state.m_peripheral == nullptr || state.m_config < 0 || state.m_config >= c_ovInputConfigCount)
        return nullptr;
    part = g_inputConfig[state.m_config][command];
    return state.m_peripheral;
}

float ovInputManager::GetAxis(ovPlayer player, ovInputCmd command) const
{
    ovInputPart part = ovInputPart_None;
    ilPeripheral* peripheral = CommandPeripheral(player, command, part);
    if (peripheral == nullptr)
        return 0.0f;
    // The part's number is the bit position: ovInputPart_DPadUp is 3, so its mask is 8.
    const uint32_t mask = ovInputPartMask(part);
    const ilPeripheralType type = peripheral->Type();
    // Pressure is tested before the binary case, so a part marked as both reports how hard it is
    // pressed and not just 1 or 0.
    if (ovInputPartInfo::IsAxis(type, part) || ovInputPartInfo::IsPressureButton(type, part))
        return peripheral->AxisValue(mask);
    if (ovInputPartInfo::IsBinaryButton(type, part))
        return (peripheral->ButtonCurrent() & mask) != 0 ? 1.0f : 0.0f;
    return 0.0f;
}

bool ovInputManager::IsDown(ovPlayer player, ovInputCmd command) const
{
    ovInputPart part = ovInputPart_None;
    ilPeripheral* peripheral = CommandPeripheral(player, command, part);
    if (peripheral == nullptr)
        return false;
    const uint32_t mask = ovInputPartMask(part);
    const ilPeripheralType type = peripheral->Type();
    if (ovInputPartInfo::IsBinaryButton(type, part) || ovInputPartInfo::IsPressureButton(type, part))
        return (peripheral->ButtonCurrent() & mask) != 0;
    // An axis counts as down only at its positive limit: 0.9 is not down, and neither is -1.0.
    if (ovInputPartInfo::IsAxis(type, part))
        return peripheral->AxisValue(mask) >= 1.0f;
    return false;
}

bool ovInputManager::WasPressed(ovPlayer player, ovInputCmd command) const
{
    ovInputPart part = ovInputPart_None;
    ilPeripheral* peripheral = CommandPeripheral(player, command, part);
    if (peripheral == nullptr)
        return false;
    const ilPeripheralType type = peripheral->Type();
    // There is no branch for axes, since no earlier axis value is kept to compare with.
    if (ovInputPartInfo::IsBinaryButton(type, part) || ovInputPartInfo::IsPressureButton(type, part))
        return (peripheral->ButtonDown() & ovInputPartMask(part)) != 0;
    return false;
}

bool ovInputManager::IsControllerConnected(ovPlayer player) const
{
    const int32_t record = PlayerPort(player);
    // The record's peripheral is set by Update, so a pad already plugged in at Startup shows as
    // connected only after the next Update.
    return record >= 0 && m_ports[record].m_peripheral != nullptr;
}

void ovInputManager::SetInputConfiguration(ovPlayer player, ovInputConfig config)
{
    const int32_t record = PlayerPort(player);
    // Only configuration 0 has a command table behind it.
    if (record < 0 || config < 0 || config >= c_ovInputConfigCount)
        return;
    m_ports[record].m_config = config;
}

ovInputConfig ovInputManager::GetInputConfiguration(ovPlayer player) const
{
    const int32_t record = PlayerPort(player);
    // A result of -1 means either that the player has no port or that no configuration was set
    // yet.
    return record < 0 ? -1 : m_ports[record].m_config;
}

void ovInputManager::Vibrate(ovPlayer player, float strength, float seconds) const
{
    const int32_t record = PlayerPort(player);
    // The slots exist only between Startup and Shutdown; outside that time the request is dropped.
    // The method can be const because it writes through the slot pointer and not to the record.
    if (record < 0 || m_ports[record].m_vibration == nullptr)
        return;
    ovVibrationRequest* slots = m_ports[record].m_vibration;
    for (int i = 0; i < ovInputPortState::c_vibrationSlots; ++i)
    {
        if (slots[i].m_strength <= 0.0f)
        {
            slots[i] = {strength, seconds};
            return;
        }
    }
    // All slots are busy. A slot's worth is the mean of its remaining strength and seconds: 0.2
    // for 1.0 s scores 0.6 and outlasts 0.5 for 0.1 s, which scores 0.3. On a tie the lower slot
    // is replaced, because the comparison is strict.
    int weakest = 0;
    // A slot must score below this start value to be chosen; if none does, slot 0 is replaced.
    float best = 666.0f;
    for (int i = 0; i < ovInputPortState::c_vibrationSlots; ++i)
    {
        const float value = (slots[i].m_strength + slots[i].m_seconds) / 2.0f;
        if (value < best)
        {
            best = value;
            weakest = i;
        }
    }
    // The new request is not compared with the old ones, so it gets the slot even when it is the
    // weakest itself.
    slots[weakest] = {strength, seconds};
}

void ovInputManager::ClearRequests(ovInputPortState& state)
{
    if (state.m_vibration != nullptr)
        for (int i = 0; i < ovInputPortState::c_vibrationSlots; ++i)
            state.m_vibration[i] = {0.0f, 0.0f};
    // This only resets the bookkeeping. The motor has to be stopped by the caller, because Update
    // sends no stop to a pad that is not marked as vibrating.
    state.m_vibrating = false;
}

void ovInputManager::StopVibrating(ovInputPort port)
{
    // This takes a port number, not a player: -1 does not mean the primary player here and is
    // ignored.
    if (port < 0 || port >= c_portCount)
        return;
    ovInputPortState& state = m_ports[g_portMap[port]];
    if (state.m_peripheral != nullptr)
        state.m_peripheral->StopVibration();
    ClearRequests(state);
}

void ovInputManager::StopAllVibrating()
{
    for (ovInputPort port = 0; port < c_portCount; ++port)
        StopVibrating(port);
}

void ovInputManager::Update(float seconds)
{
    // Polling comes first so that the peripheral checks below and the queries after this call work
    // on the new state.
    ilPort::UpdateAll(false);
    // Changing the mode only here keeps it constant for all queries between two updates. None
    // marks that nothing is pending, so requesting None cancels a waiting change and leaves the
    // live mode as it is.
    if (m_pendingCommandMode != ovInputCmdMode_None)
    {
        m_prevCommandMode = m_commandMode;
        m_commandMode = m_pendingCommandMode;
        m_pendingCommandMode = ovInputCmdMode_None;
    }
    for (int32_t i = 0; i < c_portCount; ++i)
    {
        ovInputPortState& state = m_ports[g_portMap[i]];
        ilPeripheral* peripheral = PortPeripheral(state, i);
        if (peripheral != nullptr && peripheral->IsConfigured() && state.m_vibration != nullptr)
        {
            // Each request counts at its strength before this step, which then halves until its time is up.
            float sum = 0.0f;
            // With steps of 0.02 s, a request of 0.8 for 0.05 s adds 0.8, then 0.4, then 0.2, and
            // is cleared in that third step as its time drops below zero. Since the strength is
            // added before the time is taken off, even a request for 0 seconds counts once.
            for (int slot = 0; slot < ovInputPortState::c_vibrationSlots; ++slot)
            {
                ovVibrationRequest& request = state.m_vibration[slot];
                sum += request.m_strength;
                request.m_seconds -= seconds;
                if (request.m_seconds < 0.0f)
                    request = {0.0f, 0.0f};
                else
                    request.m_strength *= 0.5f;
            }
            // The requests have aged above even with vibration switched off, so switching it on
            // does not replay old ones. The stop is sent once, when the motor was running, and not
            // in each idle step.
            if (!VibrationSwitchedOn() || sum <= 0.0f)
            {
                if (state.m_vibrating)
                    peripheral->StopVibration();
                state.m_vibrating = false;
            }
            else
            {
                // Requests add up but are capped: 0.8 and 0.6 together drive the motor as 1.0.
                peripheral->Vibrate(1.0f, c_vibrateFrequencyScale * (sum > 1.0f ? 1.0f : sum), c_vibrateTag);
                state.m_vibrating = true;
            }
        }
        // A pad that is present but not yet configured leaves m_peripheral null, so this branch
        // runs again on later updates and adopts the pad once it is configured. The previous pad's
        // pointer is dropped without a call on it.
        if (peripheral != state.m_peripheral)
        {
            // Plugged in, pulled out or exchanged: a new pad goes to locked analog mode, requests are
            // dropped.
            if (peripheral != nullptr && peripheral->IsConfigured())
            {
                state.m_peripheral = peripheral;
                peripheral->SetAnalogState(true, true);
            }
            else
                state.m_peripheral = nullptr;
            if (state.m_peripheral != nullptr)
                state.m_peripheral->StopVibration();
            ClearRequests(state);
        }
    }
    // The debug input manager is handed the primary pad afresh in each update, or null when it is
    // absent or unconfigured, so that it does not keep the pointer of an exchanged pad.
    if (m_debugInputManager != nullptr)
    {
        ilPeripheral* primary = nullptr;
        if (m_primaryPort >= 0 && m_primaryPort < c_portCount)
        {
            primary = PortPeripheral(m_ports[g_portMap[m_primaryPort]], m_primaryPort);
            if (primary != nullptr && !primary->IsConfigured())
                primary = nullptr;
        }
        m_debugInputManager->SetPeripheral(primary);
    }
}

void ovInputManager::Startup(ovInputManagerSymbolMapConversion conversion)
{
    m_started = true;
    const int32_t defaultController = DefaultController();
    if (defaultController < -1 || defaultController > 1)
        KSW_FATAL("ovInputManager::Startup() -- Invalid value for orv.ini m_defaultPS2Controller: %d",
                  defaultController);
    // The maps are read before the ports are opened, so the default configurations are registered
    // by then. The conversion only selects which file is read; this method writes none.
    switch (conversion)
    {
    case ovInputManagerSymbolMapConversion_None:
        ReadSymbolMapFile(ovInputManagerSymbolMapType_BinaryElseText);
        break;
    case ovInputManagerSymbolMapConversion_TextToBinary:
        ReadSymbolMapFile(ovInputManagerSymbolMapType_Text);
        break;
    case ovInputManagerSymbolMapConversion_BinaryToText:
        ReadSymbolMapFile(ovInputManagerSymbolMapType_Binary);
        break;
    default:
        KSW_FATAL("ovInputManager::Startup() -- Invalid symbol map conversion");
    }
    for (int32_t i = 0; i < c_portCount; ++i)
    {
        ovInputPortState& state = m_ports[g_portMap[i]];
        // A repeated Startup keeps an open port together with its peripheral and requests.
        if (state.m_port != nullptr)
            continue;
        // A port that cannot be opened leaves its record without one: it never has a peripheral.
        state.m_port = ilPort::Open(g_portID[i], ilPeripheralType_DualShock);
        state.m_peripheral = nullptr;
        state.m_vibrating = false;
        if (state.m_vibration == nullptr)
            state.m_vibration = new ovVibrationRequest[ovInputPortState::c_vibrationSlots];
        // The new array's floats are uninitialised, so this clearing is what makes the slots free.
        ClearRequests(state);
    }
    m_ports[c_ovInputManager_PlayerPort[0]].m_config = 0;
    m_ports[c_ovInputManager_PlayerPort[1]].m_config = 0;
    m_primaryPort = defaultController;
    // The primary port indexes the port tables just below, so it must be 0 or 1 here; -1 passes
    // the first range check but ends at this one.
    if (m_primaryPort != 0 && m_primaryPort != 1)
        KSW_FATAL("ovInputManager::Startup() -- Invalid m_defaultPS2Controller: %d", m_primaryPort);
    delete m_debugInputManager;
    m_debugInputManager = new utDebugInputManager;
    // A missing primary pad is accepted, while one that is present but unconfigured is fatal.
    if (ilPeripheral* primary = PortPeripheral(m_ports[g_portMap[m_primaryPort]], m_primaryPort))
    {
        if (!primary->IsConfigured())
            KSW_FATAL("ovInputManager::Startup() -- Debug input peripheral #%d not configured.",
                      m_primaryPort);
        m_debugInputManager->SetPeripheral(primary);
    }
    // A mode requested before Startup is discarded; callers have to set the mode afterwards.
    m_pendingCommandMode = ovInputCmdMode_None;
}

void ovInputManager::Shutdown()
{
    // The motors are stopped while the ports still exist, because the stop goes through
    // peripherals obtained from them.
    StopVibrating(0);
    StopVibrating(1);
    delete m_debugInputManager;
    m_debugInputManager = nullptr;
    for (int32_t i = 0; i < c_portCount; ++i)
    {
        ovInputPortState& state = m_ports[g_portMap[i]];
        delete[] state.m_vibration;
        state.m_vibration = nullptr;
        delete state.m_port;
        state.m_port = nullptr;
        state.m_peripheral = nullptr;
    }
    m_started = false;
    m_commandMode = ovInputCmdMode_None;
    m_primaryPort = -1;
}

void ovInputManager::ReadSymbolMapFile(ovInputManagerSymbolMapType type)
{
    kswString binaryName = c_ovInputManager_SymbolMapFileName;
    binaryName += ".bsm";
    kswString textName = c_ovInputManager_SymbolMapFileName;
    textName += ".tsm";
    bool read = false;
    // The text file is a fallback only for a binary file that cannot be opened. One that opens but
    // holds damaged maps is fatal in SerialiseSymbolMaps.
    if (type != ovInputManagerSymbolMapType_Text)
    {
        hrBinaryFileInputStream stream;
        if (stream.Open(binaryName))
        {
            m_symbolMapCount = SerialiseSymbolMaps(stream);
            read = true;
        }
        else if (type == ovInputManagerSymbolMapType_Binary)
            KSW_FATAL("ovInputManager::ReadSymbolMapFile() -- Unable to open '%s'", binaryName.c_str());
    }
    if (type != ovInputManagerSymbolMapType_Binary && !read)
    {
        hrTextFileInputStream stream;
        if (stream.Open(textName))
        {
            m_symbolMapCount = SerialiseSymbolMaps(stream);
            read = true;
        }
        else if (type == ovInputManagerSymbolMapType_Text)
            KSW_FATAL("ovInputManager::ReadSymbolMapFile() -- Unable to open '%s'", textName.c_str());
    }
    // Only the binary-else-text type gets here without a map, as the other two have already failed
    // on their own file.
    if (!read)
        KSW_FATAL("ovInputManager::ReadSymbolMapFile() -- Unable to open '%s' or '%s'", binaryName.c_str(),
                  textName.c_str());
}

// The direction follows the stream. Reading fills g_inputSymbolConfig from the start and returns
// the count, which the caller stores; writing relies on that stored count, so a read must have
// come first.
uint32_t ovInputManager::SerialiseSymbolMaps(hrStream& stream) const
{
    hrSerialiser serialiser(&stream);
    serialiser.BeginBlock("PeripheralSymbolMaps", nullptr);
    uint32_t count = 0;
    if (stream.Input())
    {
        // A stream gone bad (a damaged header) must not be taken for an endless block.
        while (serialiser.Good() && !serialiser.BlockEnded())
        {
            // The test precedes the array access: eight maps fit, and a ninth is fatal.
            if (count == c_symbolMapCapacity)
                KSW_FATAL("ovInputManager::SerialiseSymbolMapBlock() -- More than %d symbol maps",
                          c_symbolMapCapacity);
            ilPeripheralConfig& config = g_inputSymbolConfig[count];
            config.Serialise(serialiser, &g_inputSymbols);
            if (!serialiser.Good())
                KSW_FATAL("ovInputManager::SerialiseSymbolMapBlock() -- Error serialising symbol map #%d\n",
                          static_cast<int>(count));
            if (config.Type() == ilPeripheralType_None)
                KSW_FATAL("ovInputManager::SerialiseSymbolMapBlock() -- Symbol map #%d is for wrong platform",
                          static_cast<int>(count));
            // The address passed on lies in a file-scope array, so it stays valid after this
            // manager is gone.
            ilPort::SetDefaultConfig(&config);
            ++count;
        }
        // The loop also ends on a bad stream, so this tells damage between maps from a proper end
        // of the block.
        if (!serialiser.Good())
            KSW_FATAL("ovInputManager::SerialiseSymbolMapBlock() -- Error serialising symbol map #%d\n",
                      static_cast<int>(count));
        if (count == 0)
            KSW_FATAL("No controller symbol maps found for this platform.\n");
    }
    else
    {
        for (; count < m_symbolMapCount; ++count)
        {
            g_inputSymbolConfig[count].Serialise(serialiser, &g_inputSymbols);
            if (!serialiser.Good())
                KSW_FATAL("ovInputManager::SerialiseSymbolMapBlock() -- Error serialising symbol map #%d\n",
                          static_cast<int>(count));
            if (g_inputSymbolConfig[count].Type() == ilPeripheralType_None)
                KSW_FATAL("ovInputManager::SerialiseSymbolMapBlock() -- Symbol map #%d is for wrong platform",
                          static_cast<int>(count));
        }
    }
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
    return count;
}
