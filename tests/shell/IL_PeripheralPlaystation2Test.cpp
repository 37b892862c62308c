/*
 * Exercises the PlayStation 2 controllers against simulated pads, in two layers. The first fixture
 * hands each peripheral a 32-byte buffer that its inputs keep looking at, so a test writes a byte
 * and then asks a button or axis for its state. The second adds a connected pad on port 0, steps
 * the DualShock through its actuator set-up and reads the outcome back from padPorts. That port
 * state is shared between tests and outlives a peripheral, which is why it is reset before and
 * after each test.
 */
#include "shell/IL_PeripheralPlaystation2.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/PAD_Pad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace
{

// Looks a button up by its raw name. A missing name fails the test without stopping it and gives
// null, so pass only names the peripheral has: callers use the result directly.
ilButtonInput* FindButton(const ilPeripheral& peripheral, const char* name)
{
    for (ilButtonInput* button : peripheral.Buttons())
        if (button->Name() == name)
            return button;
    ADD_FAILURE() << "no button " << name;
    return nullptr;
}

// Axes() holds pairs, and the search goes by the axis's own name rather than by the key of the
// pair. A missing name is handled as in FindButton.
ilAxisInput* FindAxis(const ilPeripheral& peripheral, const char* name)
{
    for (const auto& entry : peripheral.Axes())
        if (entry.second->Name() == name)
            return entry.second;
    ADD_FAILURE() << "no axis " << name;
    return nullptr;
}

// Merges button and axis names into one set, so comparisons ignore list order, and a name used
// twice would count once.
std::set<std::string> Names(const ilPeripheral& peripheral)
{
    std::set<std::string> names;
    for (ilButtonInput* button : peripheral.Buttons())
        names.insert(button->Name().c_str());
    for (const auto& entry : peripheral.Axes())
        names.insert(entry.second->Name().c_str());
    return names;
}

// Peripherals over a raw pad buffer (sticks at rest, nothing pressed); nothing plugged into the pads.
class ilPeripheralPlaystation2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        padPorts::Reset();
        std::memset(m_data, 0, sizeof(m_data));
        // Must follow the clearing above. Bytes 4 to 7 are the stick positions, and a 0 left there
        // would read as a stick pushed fully to one end, holding down buttons such as "AnalogL
        // Left".
        std::memset(m_data + 4, 128, 4);
    }
    void TearDown() override { padPorts::Reset(); }

    uint8_t m_data[32];
};

TEST_F(ilPeripheralPlaystation2Test, KindsCarryTheirRawNames)
{
    const std::set<std::string> digital = {"Up",       "Right",  "Down",  "Left",   "DPad X", "DPad Y",
                                           "Triangle", "Circle", "Cross", "Square", "L2",     "R2",
                                           "L1",       "R1",     "Start", "Select"};
    // Each richer kind is built from the simpler one, so a name added to the digital set is
    // expected of the DualShocks and the joystick too.
    std::set<std::string> dualShock = digital;
    dualShock.insert({"Right X", "Right Y", "Left X", "Left Y", "AnalogR Right", "AnalogR Left",
                      "AnalogR Down", "AnalogR Up", "AnalogL Right", "AnalogL Left", "AnalogL Down",
                      "AnalogL Up", "L3", "R3"});
    std::set<std::string> dualShock2 = dualShock;
    dualShock2.insert({"Pressure Right", "Pressure Left", "Pressure Up", "Pressure Down", "Pressure Triangle",
                       "Pressure Circle", "Pressure Cross", "Pressure Square", "Pressure L1", "Pressure R1",
                       "Pressure L2", "Pressure R2", "Pressure DPad X", "Pressure DPad Y"});
    // The joystick starts from the plain DualShock set, so it has the sticks but no pressure axes,
    // and then loses the two stick buttons.
    std::set<std::string> joystick = dualShock;
    joystick.erase("L3");
    joystick.erase("R3");

    ilDigitalControllerPlaystation2 digitalPad(m_data, 0, 0);
    ilDualShockPlaystation2 dualShockPad(ilPeripheralType_DualShock, "Dual Shock(R)", m_data, 0, 0);
    ilDualShockPlaystation2 dualShock2Pad(ilPeripheralType_DualShock2, "Dual Shock 2(R)", m_data, 0, 0);
    ilJoystickPlaystation2 joystickPad(m_data, 0, 0);
    ilNeGconPlaystation2 neGcon(m_data, 0, 0);
    ilNamcoGunPlaystation2 gun(m_data, 0, 0);
    EXPECT_EQ(Names(digitalPad), digital);
    EXPECT_EQ(Names(dualShockPad), dualShock);
    EXPECT_EQ(Names(dualShock2Pad), dualShock2);
    EXPECT_EQ(Names(joystickPad), joystick);
    EXPECT_EQ(Names(neGcon),
              (std::set<std::string>{
                  "Up",     "Right", "Down",      "Left",       "DPad X",      "DPad Y",     "Triangle",
                  "Circle", "Cross", "Square",    "Start",      "R1",          "I Button",   "II Button",
                  "L1",     "Wheel", "WheelLeft", "WheelRight", "Right Pedal", "Left Pedal", "Pressure L1"}));
    EXPECT_EQ(Names(gun), (std::set<std::string>{"Up", "Right", "Down", "Left", "DPad X", "DPad Y", "Trigger",
                                                 "B Button", "X Position", "Y Position"}));
    EXPECT_EQ(gun.Name(), "Namco/Konami GunCON(R)");
    EXPECT_EQ(neGcon.Type(), ilPeripheralType_NeGcon);
}

TEST_F(ilPeripheralPlaystation2Test, WhoAcceptsWhichConfiguration)
{
    ilDigitalControllerPlaystation2 digitalPad(m_data, 0, 0);
    ilDualShockPlaystation2 dualShockPad(ilPeripheralType_DualShock, "Dual Shock(R)", m_data, 0, 0);
    ilJoystickPlaystation2 joystickPad(m_data, 0, 0);
    ilNamcoGunPlaystation2 gun(m_data, 0, 0);
    // The range runs past the accepted types at both ends. Types 0 to 2 are interchangeable
    // between the digital pad and the DualShock, while the joystick and the gun each take just
    // their own type.
    for (int type = -1; type <= 9; ++type)
    {
        ilPeripheralConfig config(static_cast<ilPeripheralType>(type));
        const bool padType = type >= 0 && type <= 2;
        EXPECT_EQ(digitalPad.AcceptsConfig(&config), padType) << type;
        EXPECT_EQ(dualShockPad.AcceptsConfig(&config), padType) << type;
        EXPECT_EQ(joystickPad.AcceptsConfig(&config), type == 3) << type;
        EXPECT_EQ(gun.AcceptsConfig(&config), type == 5) << type;
    }
}

TEST_F(ilPeripheralPlaystation2Test, ButtonsAndStickButtonsReadTheirBytes)
{
    ilDualShockPlaystation2 pad(ilPeripheralType_DualShock, "Dual Shock(R)", m_data, 0, 0);
    // The pad was built before these writes, so the buttons must read the buffer when asked. A set
    // bit means pressed.
    m_data[2] = 0x80 | 0x02; // Left, L3
    m_data[3] = 0x40;        // Cross
    EXPECT_TRUE(FindButton(pad, "Left")->IsDown());
    EXPECT_TRUE(FindButton(pad, "L3")->IsDown());
    EXPECT_TRUE(FindButton(pad, "Cross")->IsDown());
    EXPECT_FALSE(FindButton(pad, "Square")->IsDown());
    EXPECT_FALSE(FindButton(pad, "Start")->IsDown());

    // Both limits are exclusive: 200 is beyond 192 and counts as right, 63 is below 64 and counts
    // as left, and 192 and 64 themselves press neither.
    const struct
    {
        uint8_t leftX;
        bool right;
        bool left;
    } cases[] = {
        {200, true, false}, {192, false, false}, {64, false, false}, {63, false, true}, {128, false, false}};
    for (const auto& c : cases)
    {
        m_data[6] = c.leftX;
        EXPECT_EQ(FindButton(pad, "AnalogL Right")->IsDown(), c.right) << int(c.leftX);
        EXPECT_EQ(FindButton(pad, "AnalogL Left")->IsDown(), c.left) << int(c.leftX);
    }
    // Threshold() belongs to the digitized axis type and not to the general button, hence the
    // cast. The two directions of one stick axis have separate thresholds, 192 and 64.
    EXPECT_EQ(static_cast<Playstation2DigitizedAxis*>(FindButton(pad, "AnalogR Down"))->Threshold(), 192);
    EXPECT_EQ(static_cast<Playstation2DigitizedAxis*>(FindButton(pad, "AnalogR Up"))->Threshold(), 64);
    // Thresholds outside the byte range are pulled to its nearest end.
    EXPECT_EQ(Playstation2DigitizedAxis("clamped", m_data, 500).Threshold(), 255);
    EXPECT_EQ(Playstation2DigitizedAxis("clamped", m_data, -500).Threshold(), 0);
}

TEST_F(ilPeripheralPlaystation2Test, DirectionAxes)
{
    ilDualShockPlaystation2 pad(ilPeripheralType_DualShock2, "Dual Shock 2(R)", m_data, 0, 0);
    ilAxisInput* dpadX = FindAxis(pad, "DPad X");
    m_data[2] = 0x80;
    EXPECT_FLOAT_EQ(dpadX->Value(), -1.0f);
    // The two direction bits act as +1 and -1 and are added, so pressing both cancels out.
    m_data[2] = 0x80 | 0x20;
    EXPECT_FLOAT_EQ(dpadX->Value(), 0.0f) << "Left and Right together";
    m_data[2] = 0x20;
    EXPECT_FLOAT_EQ(dpadX->Value(), 1.0f);

    // Pressure DPad X: right pressure (byte 8) minus left (byte 9), 0 below 0.05.
    ilAxisInput* pressureX = FindAxis(pad, "Pressure DPad X");
    // The cut-off applies to the difference, not to either pressure: 13/255 is about 0.051 and
    // passes, 12/255 is about 0.047 and gives 0, and 100 against 90 leaves 10/255, about 0.039,
    // also 0.
    const struct
    {
        uint8_t right;
        uint8_t left;
        int32_t raw;
    } cases[] = {{12, 0, 0}, {0, 12, 0}, {13, 0, 13}, {255, 0, 255}, {0, 255, -255}, {100, 90, 0}};
    for (const auto& c : cases)
    {
        m_data[8] = c.right;
        m_data[9] = c.left;
        EXPECT_EQ(pressureX->RawValue(), c.raw) << int(c.right) << " " << int(c.left);
    }
    m_data[8] = 255;
    m_data[9] = 0;
    EXPECT_FLOAT_EQ(pressureX->Value(), 1.0f);
    m_data[10] = 128; // Pressure Up
    EXPECT_NEAR(FindAxis(pad, "Pressure Up")->Value(), 128.0f / 255.0f, 1e-6f);
}

// The middle is raw 127, which leaves 127 steps below it and 128 above. Each half is scaled on its
// own; one straight line from 0 to 255 would put 127 slightly below zero.
TEST_F(ilPeripheralPlaystation2Test, SticksRestAtTheMiddle)
{
    ilDualShockPlaystation2 pad(ilPeripheralType_DualShock, "Dual Shock(R)", m_data, 0, 0);
    ilAxisInput* leftX = FindAxis(pad, "Left X");
    m_data[6] = 127;
    EXPECT_FLOAT_EQ(leftX->Value(), 0.0f);
    m_data[6] = 255;
    EXPECT_FLOAT_EQ(leftX->Value(), 1.0f);
    m_data[6] = 0;
    EXPECT_FLOAT_EQ(leftX->Value(), -1.0f);
}

TEST_F(ilPeripheralPlaystation2Test, CalibratedAxesAndGunPositions)
{
    // The axis is given the address of one byte, so changing m_data[4] is enough to move it.
    Playstation2CalibratedAxis axis("Wheel", m_data + 4);
    axis.SetRange(-1.0f, 1.0f);
    for (int value : {0, 1, 64, 126, 127, 128, 200, 255})
    {
        m_data[4] = static_cast<uint8_t>(value);
        EXPECT_EQ(axis.RawValue(), value) << "the default calibration is the identity";
    }
    // Low, middle and high are mapped to 0, 127 and 255, with a straight line in each half and
    // clamping outside. Byte 60 is halfway from 20 to 100 and gives 63 (63.5 cut down); byte 150
    // is halfway from 100 to 200 and gives 127 + 64 = 191.
    axis.Calibrate(20, 100, 200);
    const struct
    {
        uint8_t byte;
        int32_t raw;
    } calibrated[] = {{0, 0}, {20, 0}, {60, 63}, {100, 127}, {150, 191}, {200, 255}, {255, 255}};
    for (const auto& c : calibrated)
    {
        m_data[4] = c.byte;
        EXPECT_EQ(axis.RawValue(), c.raw) << int(c.byte);
        EXPECT_EQ(axis.UncalibratedRawValue(), c.byte);
    }
    // Equal calibration points must not divide by zero.
    const struct
    {
        int32_t low, middle, high;
        uint8_t byte;
        int32_t raw;
    } degenerate[] = {{50, 50, 50, 0, 127},
                      {50, 50, 50, 255, 127},
                      {0, 255, 255, 255, 127},
                      {0, 0, 255, 0, 127},
                      {0, 0, 0, 10, 127}};
    // The answer is the middle value 127 throughout. With all three points at 50, byte 0 gives 127
    // and not the 0 that clamping to the low end would give.
    for (const auto& c : degenerate)
    {
        axis.Calibrate(c.low, c.middle, c.high);
        m_data[4] = c.byte;
        EXPECT_EQ(axis.RawValue(), c.raw) << c.low << " " << c.middle << " " << c.high << " " << int(c.byte);
    }

    ilNamcoGunPlaystation2 gun(m_data, 0, 0);
    // Positions are two bytes with the high one first, so X is 1 * 256 + 2 = 258. They come out as
    // plain positions, not scaled to -1..1 like the sticks.
    m_data[4] = 1; // X high byte
    m_data[5] = 2; // X low byte
    m_data[6] = 0;
    m_data[7] = 200;
    EXPECT_FLOAT_EQ(FindAxis(gun, "X Position")->Value(), 258.0f);
    EXPECT_FLOAT_EQ(FindAxis(gun, "Y Position")->Value(), 200.0f);
}

// A DualShock on port 0 with a pad plugged in, taken through its actuator set-up.
class ilDualShockPlaystation2Test : public ilPeripheralPlaystation2Test
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it resets the ports and would undo the
        // connection made below.
        ilPeripheralPlaystation2Test::SetUp();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a port
        // that did not open.
        ASSERT_EQ(scePadInit(0), 1);
        ASSERT_EQ(scePadPortOpen(0, 0, m_dma), 1);
        padPorts::SetConnected(0, true);
        padPorts::SetAnalog(0, true);
        // Lets the simulated pad take up the new connection before a peripheral is built, since
        // the DualShock asks about its actuators in the constructor.
        ee::IdleWait();
    }

    // Returns a unique_ptr so that a test can destroy the pad midway and watch what its destructor
    // sends. Pads made here share the same buffer and port.
    std::unique_ptr<ilDualShockPlaystation2> Make(ilPeripheralType type)
    {
        return std::make_unique<ilDualShockPlaystation2>(type, "pad", m_data, 0, 0);
    }

    // Calls the update by hand. One call moves the set-up on by at most one state, so a test can
    // look at the state between steps.
    static void Steps(ilDualShockPlaystation2& pad, int count)
    {
        for (int i = 0; i < count; ++i)
            pad.UpdateInternal();
    }

    // The pad library wants a 64-byte aligned DMA area of 256 bytes. As a member it stays alive
    // until TearDown has reset the ports.
    alignas(64) unsigned char m_dma[256] = {};
};

TEST_F(ilDualShockPlaystation2Test, ActuatorSetUpRunsThroughItsStates)
{
    auto pad = Make(ilPeripheralType_DualShock2);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_Align) << "asked at construction";
    // Requests now report busy for two polls and finish on the third, which makes the waiting
    // states visible.
    padPorts::SetRequestDelay(2);
    Steps(*pad, 1);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_WaitAlign);
    Steps(*pad, 2);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_WaitAlign) << "busy twice";
    Steps(*pad, 1);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_Pressure);
    Steps(*pad, 1);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_WaitPressure);
    // Two busy polls and one that finds the request done.
    Steps(*pad, 3);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_Ready);
    EXPECT_TRUE(padPorts::IsPressureMode(0));

    // Without pressure mode the set-up ends in state 3.
    auto plain = Make(ilPeripheralType_DualShock);
    padPorts::SetRequestDelay(0);
    // Two updates would do to reach this state with no delay; the extra three show that a plain
    // DualShock stays there.
    Steps(*plain, 5);
    EXPECT_EQ(plain->ActState(), ilDualShockPlaystation2::ActState_Pressure);

    // The destructor stops the motors and leaves pressure mode.
    const int sends = padPorts::ActuatorSends(0);
    // One send is enough for both motors, as their bytes travel together.
    pad.reset();
    EXPECT_EQ(padPorts::ActuatorSends(0), sends + 1);
    EXPECT_FALSE(padPorts::IsPressureMode(0));
}

TEST_F(ilDualShockPlaystation2Test, APadWithoutActuatorsNeverVibrates)
{
    // The model must be set before Make, because the question about actuators is asked during
    // construction.
    padPorts::SetModel(0, padModel::Digital);
    auto pad = Make(ilPeripheralType_DualShock);
    EXPECT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_NoMotors);
    // Neither call may reach the port: without motors, vibration requests are dropped silently.
    pad->Vibrate(1.0f, 55.0f, 666);
    pad->StopVibration();
    EXPECT_EQ(padPorts::ActuatorSends(0), 0);

    // Nothing plugged in: asked again at the next update.
    padPorts::SetConnected(0, false);
    ee::IdleWait();
    auto unplugged = Make(ilPeripheralType_DualShock);
    // With no pad to answer, the state stays at Query through several updates, so a pad plugged in
    // later can still be set up.
    Steps(*unplugged, 3);
    EXPECT_EQ(unplugged->ActState(), ilDualShockPlaystation2::ActState_Query);
}

TEST_F(ilDualShockPlaystation2Test, VibrationDrivesTheMotorBytes)
{
    auto pad = Make(ilPeripheralType_DualShock);
    pad->Vibrate(1.0f, 55.0f, 666);
    EXPECT_EQ(padPorts::ActuatorSends(0), 0) << "nothing is sent before the actuators are aligned";
    pad->StopVibration();
    EXPECT_EQ(padPorts::ActuatorSends(0), 0);
    // One update requests the alignment and the next finds it done, as no request delay is set
    // here. From then on vibration is sent.
    Steps(*pad, 2);
    ASSERT_EQ(pad->ActState(), ilDualShockPlaystation2::ActState_Pressure);

    // In these rows the slow byte follows the frequency and not the strength: 10 gives 50, 30
    // gives 150 even at strength 0.5, and 55 would give 275 but is capped at 255. From 60 up it is
    // 0. The quick byte is only on or off: off at 50, on from 55 to 499.9, off again at 500.
    // Strength 0 turns both off.
    const struct
    {
        float strength;
        float frequency;
        uint8_t quick;
        uint8_t slow;
    } cases[] = {
        {1.0f, 55.0f, 1, 255}, {1.0f, 1.0f, 0, 0},    {0.0f, 55.0f, 0, 0}, {1.0f, 10.0f, 0, 50},
        {1.0f, 50.0f, 0, 250}, {1.0f, 59.9f, 1, 255}, {1.0f, 60.0f, 1, 0}, {1.0f, 499.9f, 1, 0},
        {1.0f, 500.0f, 0, 0},  {0.5f, 30.0f, 0, 150},
    };
    for (const auto& c : cases)
    {
        const int sends = padPorts::ActuatorSends(0);
        pad->Vibrate(c.strength, c.frequency, 666);
        // Each call sends once, even when both motor bytes are 0.
        EXPECT_EQ(padPorts::ActuatorSends(0), sends + 1);
        const uint8_t* motors = padPorts::Actuators(0);
        EXPECT_EQ(motors[0], c.quick) << c.frequency;
        EXPECT_EQ(motors[1], c.slow) << c.frequency;
    }
    pad->VibrateSlowMotor(2.0f);
    EXPECT_EQ(padPorts::Actuators(0)[1], 255);
    // Here the strength does scale the byte: 0.5 * 255 is 127.5, cut down to 127, and the 2.0
    // above is capped at 255.
    pad->VibrateSlowMotor(0.5f);
    EXPECT_EQ(padPorts::Actuators(0)[1], 127);
    // The quick motor has no levels, so the strength only decides between on and off, with the cut
    // between 0.01 and 0.02.
    pad->VibrateQuickMotor(0.02f);
    EXPECT_EQ(padPorts::Actuators(0)[0], 1);
    pad->VibrateQuickMotor(0.01f);
    EXPECT_EQ(padPorts::Actuators(0)[0], 0);
    pad->StopVibration();
    EXPECT_EQ(padPorts::Actuators(0)[0], 0);
    EXPECT_EQ(padPorts::Actuators(0)[1], 0);
}

TEST_F(ilDualShockPlaystation2Test, AnalogStateAndMode)
{
    auto pad = Make(ilPeripheralType_DualShock);
    EXPECT_TRUE(pad->GetAnalogState());
    pad->SetAnalogState(false, false);
    EXPECT_FALSE(pad->GetAnalogState());
    EXPECT_FALSE(padPorts::IsModeLocked(0));
    // The second argument locks the mode on the pad, separately from the mode chosen by the first.
    pad->SetAnalogState(true, true);
    EXPECT_TRUE(pad->GetAnalogState());
    EXPECT_TRUE(padPorts::IsModeLocked(0));
    padPorts::SetConnected(0, false);
    ee::IdleWait();
    // The state comes from the pad and is not remembered: analog was set last, yet an unplugged
    // pad answers false.
    EXPECT_FALSE(pad->GetAnalogState()) << "no data";
}

} // namespace
