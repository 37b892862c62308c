/*
 * Runs a complete ovInputManager over simulated pads and checks start-up, symbol maps, command
 * modes, button edges, analog values and vibration. Most tests call Start, change the pads
 * directly or by script, then call Step, which passes one vertical blank and one Update before the
 * results are read. Requests such as a new command mode or a vibration are stored first and take
 * effect in the next Update. Start-up errors are fatal, so they are tested in child processes
 * whose stderr is matched. The last two tests check the part tables and map symbols without a
 * manager.
 */
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"

#include "shell/IL_Peripheral.h"
#include "shell/IL_Port.h"
#include "shell/IL_PortPlaystation2.h"
#include "shell/UT_DebugInputManager.h"

#include "tests/files/HR_TestFolder.h"

#include "files/HR_MemoryStream.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/PAD_Pad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

// Seconds handed to Update for one refresh at 60 Hz; vibration times below are measured against
// it.
constexpr float c_step = 1.0f / 60.0f;

// Commands by their parts in configuration 0.
constexpr ovInputCmd c_debugStart = 3;
constexpr ovInputCmd c_frontStart = 15;
constexpr ovInputCmd c_frontCross = 20;
constexpr ovInputCmd c_gameStart = 40;
constexpr ovInputCmd c_gameLUpDown = 45;
constexpr ovInputCmd c_gameLLeftRight = 46;
constexpr ovInputCmd c_gameCross = 47;
constexpr ovInputCmd c_cutSceneStart = 71;

const fs::path c_discMap = fs::path(ORV_SOURCE_DIR) / "disc/ORV2/INPUTMAP/PS2.TSM";

// Kept at file scope because the vibration callback is a lambda without captures. SetUp sets it
// back to true, since a test may leave it false.
bool s_vibration = true;
fs::path s_mapPath;

// A manager over the stand-in pads, its symbol map copied from the disc into the host folder.
class ovInputManagerTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        // The base class goes first, because Write and m_top need its folder.
        hrTest::Folder::SetUp();
        hostClock::Reset(hostClockKind::Virtual);
        padPorts::Reset();
        ilPort::ClearRegistries();
        ovInputConfigUtil::InitConfigMaps();
        // Exists before any manager does, so a test can change m_defaultPS2Controller ahead of
        // Start.
        m_config = std::make_unique<shGameConfig>();
        s_vibration = true;
        ovInputManager::SetVibrationOption([] { return s_vibration; });
        std::ifstream disc(c_discMap, std::ios::binary);
        // A failed ASSERT leaves SetUp at once, so TearDown has to cope with a manager that was
        // never created.
        ASSERT_TRUE(disc.good()) << c_discMap;
        std::stringstream text;
        text << disc.rdbuf();
        Write("host/inputmap/ps2.tsm", text.str());
        s_mapPath = m_top / "host/inputmap/ps2.tsm";
    }

    void TearDown() override
    {
        // A test may have no manager or may have shut it down itself, so both are checked. The
        // manager is destroyed before the configuration.
        if (m_manager != nullptr && m_manager->IsStarted())
            m_manager->Shutdown();
        m_manager.reset();
        m_config.reset();
        ovInputManager::SetVibrationOption(nullptr);
        ilPort::ClearRegistries();
        padPorts::Reset();
        hrTest::Folder::TearDown();
    }

    void Start(ovInputCmdMode mode = ovInputCmdMode_InGame)
    {
        m_manager = std::make_unique<ovInputManager>();
        m_manager->Startup(ovInputManagerSymbolMapConversion_None);
        // Only requests the mode; it becomes live in the first Step.
        m_manager->SetCommandMode(mode);
    }

    // One vertical blank and one manager update per step.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ee::IdleWait();
            m_manager->Update(c_step);
        }
    }

    static void Script(const char* text)
    {
        char error[128] = {};
        // ASSERT returns from this helper only, so after a bad script line the calling test is
        // marked as failed but still runs on.
        ASSERT_TRUE(padPorts::LoadScript(text, error, sizeof(error))) << error;
    }

    // Plugs a pad into port 0 and lets it reach analog mode with its motors (and pressures) set up.
    void PlugSettled(padModel model = padModel::DualShock2)
    {
        padPorts::SetModel(0, model);
        padPorts::SetConnected(0, true);
        Step(8);
        ASSERT_TRUE(m_manager->IsControllerConnected(0));
    }

    ilPeripheral* Pad() const { return m_manager->GetPortState(0).m_peripheral; }

    // Called inside the EXPECT_DEATH blocks, so that the fatal message lands on stderr, where the
    // match is made.
    static void FatalToStderr() { hrTest::FatalToStderr(); }

    std::unique_ptr<ovInputManager> m_manager;
    std::unique_ptr<shGameConfig> m_config;
};

TEST_F(ovInputManagerTest, StartupOpensThePortsAndReadsTheMaps)
{
    Start();
    EXPECT_EQ(ovInputManager::GetInstance(), m_manager.get());
    EXPECT_EQ(m_manager->GetSymbolMapCount(), 3u);
    EXPECT_EQ(ilPort::OpenPorts().size(), 2u);
    EXPECT_EQ(m_manager->GetInputConfiguration(0), 0);
    // Player -1 stands for the primary player, which m_defaultPS2Controller selects.
    EXPECT_EQ(m_manager->GetInputConfiguration(-1), 0);
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_None) << "the live mode waits for Update";
    EXPECT_NE(m_manager->GetDebugInputManager(), nullptr);
    EXPECT_FALSE(m_manager->IsControllerConnected(-1));

    // A second start-up keeps the open ports.
    ilPort* port = m_manager->GetPortState(0).m_port;
    // Start-up is repeated here without a Shutdown in between; the same port pointer afterwards
    // shows that the port was not closed and reopened.
    m_manager->Startup(ovInputManagerSymbolMapConversion_TextToBinary);
    EXPECT_EQ(m_manager->GetPortState(0).m_port, port);

    m_manager->SetInputConfiguration(1, 1);
    EXPECT_EQ(m_manager->GetInputConfiguration(1), 0) << "only configuration 0 has a table";

    // Shutdown closes the ports, resets the live mode and drops the debug manager, but the object
    // stays the registered instance until it is destroyed.
    m_manager->Shutdown();
    EXPECT_TRUE(ilPort::OpenPorts().empty());
    EXPECT_EQ(ilPortPlaystation2::LivePorts(), 0);
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_None);
    EXPECT_EQ(m_manager->GetDebugInputManager(), nullptr);
    m_manager.reset();
    EXPECT_EQ(ovInputManager::GetInstance(), nullptr);
}

TEST_F(ovInputManagerTest, BinaryMapsComeFirst)
{
    Start();
    char buffer[4096];
    hrBinaryMemoryOutputStream out(buffer, sizeof(buffer));
    EXPECT_EQ(m_manager->SerialiseSymbolMaps(out), 3u);
    ASSERT_TRUE(out.Good());
    Write("host/inputmap/ps2.bsm", std::string(buffer, static_cast<size_t>(out.Tell())));
    // The good maps are now in the binary file alone and the text file is broken, so the next
    // Start can only succeed by reading the binary one.
    Write("host/inputmap/ps2.tsm", "~Broken\n");
    m_manager->Shutdown();
    m_manager.reset();
    ilPort::ClearRegistries();

    Start(ovInputCmdMode_InGame);
    EXPECT_EQ(m_manager->GetSymbolMapCount(), 3u);
    PlugSettled(padModel::DualShock);
    padPorts::SetButton(0, host::PadCross, true);
    Step();
    EXPECT_TRUE(m_manager->WasPressed(0, c_gameCross));
    // BinaryToText reads the binary file and finds the three maps again. TextToBinary has to read
    // the broken text, so it dies even though a good binary file lies beside it.
    m_manager->Startup(ovInputManagerSymbolMapConversion_BinaryToText);
    EXPECT_EQ(m_manager->GetSymbolMapCount(), 3u);
    EXPECT_DEATH(
        {
            FatalToStderr();
            m_manager->Startup(ovInputManagerSymbolMapConversion_TextToBinary);
        },
        "Error serialising symbol map #0");
}

TEST_F(ovInputManagerTest, CommandsAreLiveOnlyInTheirModes)
{
    Start(ovInputCmdMode_None);
    PlugSettled();
    // Four commands that all hang on the Start button, so one press shows which groups of commands
    // a mode lets through.
    const ovInputCmd commands[] = {c_debugStart, c_frontStart, c_gameStart, c_cutSceneStart};
    const struct
    {
        ovInputCmdMode mode;
        bool live[4];
    } cases[] = {
        {ovInputCmdMode_None, {false, false, false, false}},
        {ovInputCmdMode_ConfigMenu, {true, false, true, true}},
        {ovInputCmdMode_FrontEnd, {true, true, false, false}},
        {ovInputCmdMode_InGame, {true, false, true, false}},
        {ovInputCmdMode_CutScene, {true, false, false, true}},
        {ovInputCmdMode_Unused, {true, false, false, false}},
    };
    for (const auto& c : cases)
    {
        // The mode goes live in a Step of its own while Start is still up, so the press that
        // follows is a new one in that mode.
        m_manager->SetCommandMode(c.mode);
        Step();
        ASSERT_EQ(m_manager->GetCommandMode(), c.mode);
        padPorts::SetButton(0, host::PadStart, true);
        Step();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(m_manager->WasPressed(0, commands[i]), c.live[i]) << c.mode << " " << commands[i];
            EXPECT_EQ(m_manager->IsDown(-1, commands[i]), c.live[i]) << c.mode << " " << commands[i];
            // Start is a plain button even on a Dual Shock 2, so read as an axis it gives exactly
            // 0 or 1.
            EXPECT_EQ(m_manager->GetAxis(0, commands[i]), c.live[i] ? 1.0f : 0.0f) << c.mode;
        }
        EXPECT_FALSE(m_manager->IsDown(1, c_debugStart)) << "nothing in port 1";
        EXPECT_FALSE(m_manager->IsDown(0, 11)) << "a command without a part";
        padPorts::SetButton(0, host::PadStart, false);
        // The release needs its own update; without it the next case would see Start as held and
        // WasPressed would stay false.
        Step();
    }
}

TEST_F(ovInputManagerTest, AModeChangeWaitsForTheNextUpdate)
{
    Start(ovInputCmdMode_InGame);
    PlugSettled();
    padPorts::SetButton(0, host::PadCross, true);
    Step();
    EXPECT_TRUE(m_manager->IsDown(0, c_gameCross));
    // From here until Step both modes are known: the pending one is only reported by
    // IsCommandModeChangePending, while queries still follow the old one.
    m_manager->SetCommandMode(ovInputCmdMode_FrontEnd);
    EXPECT_TRUE(m_manager->IsCommandModeChangePending());
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_InGame);
    EXPECT_TRUE(m_manager->IsDown(0, c_gameCross)) << "the old mode is live until Update";
    EXPECT_FALSE(m_manager->IsDown(0, c_frontCross));
    Step();
    EXPECT_FALSE(m_manager->IsCommandModeChangePending());
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_FrontEnd);
    EXPECT_EQ(m_manager->GetPrevCommandMode(), ovInputCmdMode_InGame);
    EXPECT_FALSE(m_manager->IsDown(0, c_gameCross));
    EXPECT_TRUE(m_manager->IsDown(0, c_frontCross));
    // The press edge belongs to the button and not to the command: Cross went down under the old
    // mode, so the new command is down without having been pressed.
    EXPECT_FALSE(m_manager->WasPressed(0, c_frontCross)) << "held, not newly pressed";
}

TEST_F(ovInputManagerTest, EdgesAndRepeatedPressesFromAScript)
{
    Start(ovInputCmdMode_InGame);
    // Script lines start with a refresh number, and one Step is one refresh, so after ten steps
    // the line for refresh 10 has taken effect.
    Script("0 P0 PLUG\n"
           "10 P0 +CROSS\n"
           "13 P0 -CROSS\n"
           "14 P0 +CROSS\n"
           "15 P0 -CROSS\n"
           "20 P0 +CROSS\n"
           "20 P0 -CROSS\n"); // a press and release at one refresh: seen at two updates
    const struct
    {
        int refresh;
        bool pressed;
        bool down;
    } expected[] = {{9, false, false},  {10, true, true},   {11, false, true},
                    {12, false, true},  {13, false, false}, {14, true, true},
                    {15, false, false}, {20, true, true},   {21, false, false}};
    int refresh = 0;
    for (const auto& e : expected)
    {
        // Steps only the difference: nine steps to reach refresh 9, one to reach 10, and five from
        // 15 to 20. The list must therefore be in rising order.
        Step(e.refresh - refresh);
        refresh = e.refresh;
        EXPECT_EQ(m_manager->WasPressed(0, c_gameCross), e.pressed) << "refresh " << e.refresh;
        EXPECT_EQ(m_manager->IsDown(0, c_gameCross), e.down) << "refresh " << e.refresh;
    }
}

TEST_F(ovInputManagerTest, PullingOutAndPluggingBackIn)
{
    Start(ovInputCmdMode_ConfigMenu);
    Script("0 P0 PLUG\n"
           "10 P0 +CROSS\n"
           "15 P0 -CROSS\n"
           "20 P0 UNPLUG\n"
           "30 P0 PLUG\n"
           "30 P0 +CROSS\n");
    Step(10);
    utDebugInputManager* debug = m_manager->GetDebugInputManager();
    ASSERT_TRUE(m_manager->IsControllerConnected(-1));
    EXPECT_EQ(debug->GetPeripheral(), Pad());
    EXPECT_TRUE(debug->WasPressed(ovInputPart_Cross));
    EXPECT_TRUE(padPorts::IsModeLocked(0)) << "adopted pads are locked in analog mode";
    // A hundred seconds is far longer than the test runs, so the request is still active when the
    // pad is pulled out and can only vanish by being dropped.
    m_manager->Vibrate(0, 1.0f, 100.0f);
    Step(9);
    // Taken at refresh 19, the last one with the pad in; the later checks compare against it to
    // show that nothing more was sent.
    const int sends = padPorts::ActuatorSends(0);
    EXPECT_GT(sends, 0);

    Step(); // refresh 20: pulled out
    EXPECT_FALSE(m_manager->IsControllerConnected(-1));
    EXPECT_FALSE(m_manager->IsDown(0, c_gameCross));
    EXPECT_EQ(debug->GetPeripheral(), nullptr);
    EXPECT_FALSE(debug->IsDown(ovInputPart_Cross));
    EXPECT_EQ(padPorts::ActuatorSends(0), sends) << "no stop command to a pulled pad";
    EXPECT_EQ(m_manager->GetPortState(0).m_vibration[0].m_strength, 0.0f) << "requests are dropped";
    // Vibrate is called with no pad present, to show that this request does not start the motors
    // once a pad is back.
    m_manager->Vibrate(0, 1.0f, 100.0f);
    Step(9);
    EXPECT_FALSE(padPorts::IsModeLocked(0));

    Step(); // refresh 30: back in
    EXPECT_TRUE(m_manager->IsControllerConnected(0));
    EXPECT_TRUE(padPorts::IsModeLocked(0));
    // Cross is already down when the pad returns, and that counts as a new press, since the old
    // pad's state does not carry over.
    EXPECT_TRUE(m_manager->WasPressed(0, c_gameCross));
    EXPECT_EQ(debug->GetPeripheral(), Pad());
    EXPECT_EQ(m_manager->GetPortState(0).m_vibration[0].m_strength, 0.0f) << "stored while out, dropped";
    EXPECT_EQ(padPorts::ActuatorSends(0), sends)
        << "a new pad starts at actuator state 0: the stop sends nothing";
}

TEST_F(ovInputManagerTest, DigitalAndAnalogModes)
{
    Start(ovInputCmdMode_InGame);
    Script("0 P0 PLUG\n"
           "0 P0 LX 255\n"
           "0 P0 LY 0\n"
           "20 P0 DIGITAL\n");
    padPorts::SetModel(0, padModel::DualShock);
    Step(1);
    // Adopted in digital mode: the sticks read at rest until the manager's switch to analog lands.
    ASSERT_NE(Pad(), nullptr);
    EXPECT_EQ(Pad()->Type(), ilPeripheralType_DualShock);
    EXPECT_EQ(m_manager->GetAxis(0, c_gameLLeftRight), 0.0f);
    Step(1);
    // LX 255 is the right end of the stick and gives 1.0; LY 0 below is the other end of its range
    // and gives -1.0.
    EXPECT_FLOAT_EQ(m_manager->GetAxis(0, c_gameLLeftRight), 1.0f);
    EXPECT_TRUE(m_manager->IsDown(0, c_gameLLeftRight));
    EXPECT_FALSE(m_manager->WasPressed(0, c_gameLLeftRight)) << "an axis is never pressed";
    EXPECT_FLOAT_EQ(m_manager->GetAxis(0, c_gameLUpDown), -1.0f);
    EXPECT_FALSE(m_manager->IsDown(0, c_gameLUpDown)) << "only the positive end counts";

    // Switched back to digital: the same peripheral is re-adopted with its sticks at rest.
    ilPeripheral* pad = Pad();
    // Two steps are done, so this reaches refresh 21, one past the scripted switch to digital at
    // 20.
    Step(19);
    EXPECT_EQ(Pad(), pad);
    EXPECT_FALSE(Pad()->GetAnalogState());
    EXPECT_EQ(m_manager->GetAxis(0, c_gameLLeftRight), 0.0f);
}

TEST_F(ovInputManagerTest, PressureButtonsOnADualShock2)
{
    Start(ovInputCmdMode_InGame);
    PlugSettled(padModel::DualShock2);
    EXPECT_EQ(Pad()->Type(), ilPeripheralType_DualShock2);
    EXPECT_TRUE(padPorts::IsPressureMode(0));
    // A pressure of 51 out of 255 is 0.2, and that is enough to count as down and as pressed.
    padPorts::SetButton(0, host::PadCross, true, 51);
    Step();
    EXPECT_NEAR(m_manager->GetAxis(0, c_gameCross), 0.2f, 1e-6f);
    EXPECT_TRUE(m_manager->IsDown(0, c_gameCross));
    EXPECT_TRUE(m_manager->WasPressed(0, c_gameCross));
}

TEST_F(ovInputManagerTest, BinaryButtonsOnADualShock)
{
    Start(ovInputCmdMode_InGame);
    PlugSettled(padModel::DualShock);
    EXPECT_EQ(Pad()->Type(), ilPeripheralType_DualShock);
    // The same light press as on the Dual Shock 2, but this pad has no pressure values, so the
    // axis reads the full 1.0.
    padPorts::SetButton(0, host::PadCross, true, 51);
    Step();
    EXPECT_EQ(m_manager->GetAxis(0, c_gameCross), 1.0f);
    EXPECT_TRUE(m_manager->WasPressed(0, c_gameCross));
}

TEST_F(ovInputManagerTest, VibrationRequestsReachTheMotors)
{
    Start(ovInputCmdMode_InGame);
    PlugSettled();
    // Byte 0 switches the quick motor on or off, and byte 1 is the speed of the slow one.
    const uint8_t* motors = padPorts::Actuators(0);

    // Two requests of 0.6 sum to 1.2, capped to 1.0: the quick motor alone.
    m_manager->Vibrate(0, 0.6f, 0.001f);
    m_manager->Vibrate(-1, 0.6f, 0.001f);
    EXPECT_EQ(padPorts::ActuatorSends(0), 0) << "nothing before the next Update";
    Step();
    EXPECT_EQ(motors[0], 1);
    EXPECT_EQ(motors[1], 0);
    Step();
    EXPECT_EQ(motors[0], 0) << "time ran out: stopped";
    EXPECT_EQ(motors[1], 0);

    // One request halves each step: frequencies 500, 250, 125, 62.5, 31.25, 15.6, then it ends.
    m_manager->Vibrate(0, 1.0f, 5.5f * c_step);
    const struct
    {
        uint8_t quick;
        // The slow value is five times the frequency, cut to a whole number: 31.25 gives 156 and
        // 15.625 gives 78. At 62.5 the result would be 312, too much for a byte, and the quick
        // motor runs instead.
        uint8_t slow;
    } steps[] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 156}, {0, 78}, {0, 0}};
    for (const auto& s : steps)
    {
        Step();
        EXPECT_EQ(motors[0], s.quick);
        EXPECT_EQ(motors[1], s.slow);
    }

    // The options' vibration switch stops the motors.
    m_manager->Vibrate(0, 1.0f, 10.0f);
    Step();
    EXPECT_EQ(motors[0], 1);
    // The request still has nearly ten seconds to run, so only the option can stop the motors
    // here. The stop is sent once, and the following update sends nothing.
    s_vibration = false;
    Step();
    EXPECT_EQ(motors[0], 0);
    const int sends = padPorts::ActuatorSends(0);
    Step();
    EXPECT_EQ(padPorts::ActuatorSends(0), sends) << "stopped once";
    s_vibration = true;
    m_manager->StopAllVibrating();
    EXPECT_EQ(m_manager->GetPortState(0).m_vibration[0].m_strength, 0.0f);
}

TEST_F(ovInputManagerTest, AFullSetOfRequestsReplacesTheWeakest)
{
    Start(ovInputCmdMode_InGame);
    // Points into the live port state. No Step runs in this test, so the strengths stay as they
    // were requested.
    const ovVibrationRequest* slots = m_manager->GetPortState(0).m_vibration;
    const float strengths[5] = {0.5f, 0.2f, 0.9f, 0.2f, 0.8f};
    for (float strength : strengths)
        m_manager->Vibrate(0, strength, 1.0f);
    m_manager->Vibrate(0, 0.7f, 2.0f);
    EXPECT_EQ(slots[1].m_strength, 0.7f) << "the earliest of the two weakest";
    EXPECT_EQ(slots[1].m_seconds, 2.0f);
    EXPECT_EQ(slots[3].m_strength, 0.2f);
    // A new request is stored even if it is weaker than all the others: 0.1 pushes out the
    // remaining 0.2 in slot 3.
    m_manager->Vibrate(0, 0.1f, 0.1f);
    EXPECT_EQ(slots[3].m_strength, 0.1f);

    // Values of 666 or more are never below the running best: slot 0 is taken.
    for (int i = 0; i < 5; ++i)
        m_manager->GetPortState(0).m_vibration[i] = {700.0f, 700.0f};
    m_manager->Vibrate(0, 0.3f, 1.0f);
    EXPECT_EQ(slots[0].m_strength, 0.3f);
    m_manager->Vibrate(5, 1.0f, 1.0f); // no such player: nothing
}

TEST_F(ovInputManagerTest, ThePrimaryPlayerFollowsTheSetting)
{
    // Has to be set before Start, because Startup validates the setting.
    m_config->m_defaultPS2Controller = 1;
    Start(ovInputCmdMode_InGame);
    padPorts::SetConnected(1, true);
    padPorts::SetButton(1, host::PadCross, true);
    Step(2);
    EXPECT_TRUE(m_manager->IsControllerConnected(-1));
    // Asked by number, port 0 is still empty; only -1 is redirected to port 1. Player 2 does not
    // exist and reads as not down.
    EXPECT_FALSE(m_manager->IsControllerConnected(0));
    EXPECT_TRUE(m_manager->IsDown(-1, c_gameCross));
    EXPECT_TRUE(m_manager->IsDown(1, c_gameCross));
    EXPECT_FALSE(m_manager->IsDown(0, c_gameCross));
    EXPECT_FALSE(m_manager->IsDown(2, c_gameCross));
}

TEST_F(ovInputManagerTest, StartupFailures)
{
    const struct
    {
        int32_t defaultController;
        // The conversion decides which file is needed: 0 takes either one, 1 needs the text, 2
        // needs the binary, and other values are refused.
        int conversion;
        // The file is removed in the test process itself and is not put back, so the cases that
        // need it gone have to come last.
        bool removeText;
        // Matched as a regular expression, hence the escaped parentheses.
        const char* message;
    } cases[] = {
        {2, 0, false, "Invalid value for orv.ini m_defaultPS2Controller: 2"},
        {-2, 0, false, "Invalid value for orv.ini m_defaultPS2Controller: -2"},
        {-1, 0, false, "ovInputManager::Startup\\(\\) -- Invalid m_defaultPS2Controller: -1"},
        {0, 3, false, "ovInputManager::Startup\\(\\) -- Invalid symbol map conversion"},
        {0, -1, false, "ovInputManager::Startup\\(\\) -- Invalid symbol map conversion"},
        {0, 2, false, "ovInputManager::ReadSymbolMapFile\\(\\) -- Unable to open '/inputmap/ps2.bsm'\n"},
        {0, 1, true, "ovInputManager::ReadSymbolMapFile\\(\\) -- Unable to open '/inputmap/ps2.tsm'\n"},
        {0, 0, true, "Unable to open '/inputmap/ps2.bsm' or '/inputmap/ps2.tsm'"},
    };
    for (const auto& c : cases)
    {
        if (c.removeText)
            fs::remove(s_mapPath);
        m_config->m_defaultPS2Controller = c.defaultController;
        // The manager is built inside the child process, so a start-up that dies halfway leaves no
        // ports or instance behind for the next case.
        EXPECT_DEATH(
            {
                FatalToStderr();
                ovInputManager manager;
                manager.Startup(static_cast<ovInputManagerSymbolMapConversion>(c.conversion));
            },
            c.message);
    }
}

TEST_F(ovInputManagerTest, BrokenSymbolMapsAreFatal)
{
    // Builds the text of one map with the given number of Cross mappings and no axes, so that a
    // case can vary the type name or the count alone.
    auto block = [](const char* type, int buttons)
    {
        std::string text = std::string("\t~PeripheralConfigPlaystation2 \"") + type + "\"\n\t{\n\t\t" +
                           std::to_string(buttons) + " // Number of button mappings\n";
        for (int i = 0; i < buttons; ++i)
            text += "\t\t\"Cross\" CROSS\n";
        return text + "\t\t0 // Number of axis mappings\n\t}\n";
    };
    // Nine valid maps, one more than the eight that are accepted.
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += block("Dual Shock(R)", 1);
    const struct
    {
        // The truncated case cuts its block after 60 characters, just behind the count of 3, so
        // the reader is promised three mappings and finds none.
        std::string text;
        const char* message;
    } cases[] = {
        {"~PeripheralSymbolMaps\n{\n" + block("Dual Shock(R)", 3).substr(0, 60),
         "Error serialising symbol map #0|'}' expected"},
        {"~Elsewhere\n{\n}\n", "Error serialising symbol map #0"},
        {"~PeripheralSymbolMaps\n{\n\t~PeripheralConfigXbox \"Pad\"\n\t{\n\t}\n}\n",
         "Symbol map #0 is for wrong platform"},
        {"~PeripheralSymbolMaps\n{\n" + block("Dual Shock(R)", 1) + block("Pad of Elsewhere", 1) + "}\n",
         "Symbol map #1 is for wrong platform"},
        {"~PeripheralSymbolMaps\n{\n}\n", "No controller symbol maps found for this platform."},
        {"~PeripheralSymbolMaps\n{\n" + nine + "}\n", "More than 8 symbol maps"},
    };
    for (const auto& c : cases)
    {
        // Each case overwrites the text file. No binary file may exist yet, since it would be read
        // first and hide the broken text.
        Write("host/inputmap/ps2.tsm", c.text);
        EXPECT_DEATH(
            {
                FatalToStderr();
                ovInputManager manager;
                manager.Startup(ovInputManagerSymbolMapConversion_None);
            },
            c.message)
            << c.text;
    }
    // With a binary file present, bad content is fatal at once; start-up does not fall back to the
    // text.
    Write("host/inputmap/ps2.bsm", "not a serialiser stream");
    EXPECT_DEATH(
        {
            FatalToStderr();
            ovInputManager manager;
            manager.Startup(ovInputManagerSymbolMapConversion_None);
        },
        "is not a binary file");
}
TEST_F(ovInputManagerTest, DebugInputIsLiveInTheConfigurationMenuOnly)
{
    Start(ovInputCmdMode_InGame);
    PlugSettled();
    utDebugInputManager* debug = m_manager->GetDebugInputManager();
    // Pressed while the game mode is live, so the switch to the configuration menu finds the
    // button already held: down, but not pressed.
    padPorts::SetButton(0, host::PadUp, true);
    padPorts::SetStick(0, host::PadRX, 255);
    Step();
    EXPECT_FALSE(debug->IsDown(ovInputPart_DPadUp));
    m_manager->SetCommandMode(ovInputCmdMode_ConfigMenu);
    Step();
    EXPECT_TRUE(debug->IsDown(ovInputPart_DPadUp));
    EXPECT_FALSE(debug->WasPressed(ovInputPart_DPadUp));
    EXPECT_TRUE(debug->IsDown(ovInputPart_RLeftRight));
    EXPECT_FALSE(debug->WasPressed(ovInputPart_RLeftRight));
    padPorts::SetButton(0, host::PadUp, false);
    // The release has to be seen by an update of its own before the second press can count as an
    // edge.
    Step();
    padPorts::SetButton(0, host::PadUp, true);
    Step();
    EXPECT_TRUE(debug->WasPressed(ovInputPart_DPadUp));
}

TEST(ovInputPartInfoTest, PartKindsPerPadType)
{
    EXPECT_TRUE(ovInputPartInfo::IsPressureButton(ilPeripheralType_DualShock2, ovInputPart_Cross));
    EXPECT_TRUE(ovInputPartInfo::IsBinaryButton(ilPeripheralType_DualShock, ovInputPart_Cross));
    EXPECT_TRUE(ovInputPartInfo::IsBinaryButton(ilPeripheralType_DualShock2, ovInputPart_Start));
    EXPECT_TRUE(ovInputPartInfo::IsAxis(ilPeripheralType_DualShock2, ovInputPart_LLeftRight));
    EXPECT_FALSE(ovInputPartInfo::IsAxis(ilPeripheralType_DigitalController, ovInputPart_LLeftRight));
    EXPECT_TRUE(ovInputPartInfo::IsAxis(ilPeripheralType_DigitalController, ovInputPart_DPadUpDown));
    for (ilPeripheralType type :
         {ilPeripheralType_DualShock, ilPeripheralType_DualShock2, ilPeripheralType_DigitalController})
    {
        for (int part = 0; part < ovInputPart_Count; ++part)
        {
            const auto p = static_cast<ovInputPart>(part);
            // The three answers are added as numbers, so a sum of 2 would mean a part with two
            // kinds. Zero is allowed: a digital controller has no sticks, so their parts are not
            // axes there.
            const int kinds = ovInputPartInfo::IsAxis(type, p) + ovInputPartInfo::IsBinaryButton(type, p) +
                              ovInputPartInfo::IsPressureButton(type, p);
            EXPECT_LE(kinds, 1) << type << " " << part;
        }
    }
    // An unsupported pad type is fatal and does not answer false, so callers must ask for the
    // three types in the loop above only.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovInputPartInfo::IsAxis(ilPeripheralType_Joystick, ovInputPart_Cross);
        },
        "ovInputPartInfo::IsAxis\\(\\) -- Invalid peripheral type");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovInputPartInfo::IsPressureButton(ilPeripheralType_NamcoGun, ovInputPart_Cross);
        },
        "ovInputPartInfo::IsPressureButton\\(\\) -- Invalid peripheral type");
}

TEST(ovInputSymbolsTest, TheVocabularyOfTheMaps)
{
    const ovInputSymbols symbols;
    EXPECT_EQ(symbols.AxisSymbols().size(), 18u);
    EXPECT_EQ(symbols.ButtonSymbols().size(), 16u);
    // Symbols map to single-bit masks, bit 14 for LLEFTRIGHT and bit 21 for CROSS.
    EXPECT_EQ(symbols.AxisSymbols().at("LLEFTRIGHT"), 1u << 14);
    EXPECT_EQ(symbols.ButtonSymbols().at("CROSS"), 1u << 21);
    // CROSS is in both tables with the same bit, so it can be mapped as a button or as an axis,
    // while LLEFTRIGHT is an axis only and START a button only.
    EXPECT_EQ(symbols.AxisSymbols().at("CROSS"), 1u << 21);
    EXPECT_EQ(symbols.ButtonSymbols().count("LLEFTRIGHT"), 0u);
    EXPECT_EQ(symbols.AxisSymbols().count("START"), 0u);
}

} // namespace
