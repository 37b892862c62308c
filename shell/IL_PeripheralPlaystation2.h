#pragma once
// The console's controllers as input-library peripherals. Every peripheral object of a port reads
// the port's one 32-byte pad buffer through small inputs that each look at one byte:
//
//   byte   content (buttons 1 = pressed, after the port's corrections)
//   1      low four bits: data length class; below 2 = digital data only
//   2      0x01 Select, 0x02 L3, 0x04 R3, 0x08 Start, 0x10 Up, 0x20 Right, 0x40 Down, 0x80 Left
//   3      0x01 L2, 0x02 R2, 0x04 L1, 0x08 R1, 0x10 Triangle, 0x20 Circle, 0x40 Cross, 0x80 Square
//   4-7    right X, right Y, left X, left Y (sticks); twist, I, II, L (NeGcon); X hi/lo, Y hi/lo (gun)
//   8-19   pressures: right, left, up, down, triangle, circle, cross, square, L1, R1, L2, R2

#include "shell/IL_Peripheral.h"

#include <cstdint>

// Down when the byte has the bit.
class Playstation2Button : public ilButtonInput
{
public:
    Playstation2Button(const kswString& name, const uint8_t* byte, uint8_t mask)
        : ilButtonInput(name), m_byte(byte), m_mask(mask)
    {
    }
    bool IsDown() const override { return (*m_byte & m_mask) != 0; }

private:
    const uint8_t* m_byte;
    uint8_t m_mask;
};

// Down when the pressure byte is above 128.
class Playstation2AnalogButton : public ilButtonInput
{
public:
    Playstation2AnalogButton(const kswString& name, const uint8_t* byte) : ilButtonInput(name), m_byte(byte)
    {
    }
    bool IsDown() const override { return *m_byte > 128; }

private:
    const uint8_t* m_byte;
};

// An analog byte as a button: a threshold above 128 is passed upwards, any other downwards.
class Playstation2DigitizedAxis : public ilButtonInput
{
public:
    // The threshold is 128 + offset, the offset clamped to [-128, 127].
    Playstation2DigitizedAxis(const kswString& name, const uint8_t* byte, int32_t offset);
    bool IsDown() const override { return m_threshold > 128 ? *m_byte > m_threshold : *m_byte < m_threshold; }
    int32_t Threshold() const { return m_threshold; }

private:
    const uint8_t* m_byte;
    int32_t m_threshold;
};

// A stick byte, 0 to 255, with the self-centring dead zone.
class Playstation2Axis : public ilAxisWithDeadZoneInput
{
public:
    Playstation2Axis(const kswString& name, const uint8_t* byte) : ilAxisWithDeadZoneInput(name), m_byte(byte)
    {
    }
    int32_t RawValue() const override { return *m_byte; }
    int32_t RawMinValue() const override { return 0; }
    int32_t RawMaxValue() const override { return 255; }

private:
    const uint8_t* m_byte;
};

// A pressure byte, 0 to 255.
class Playstation2PressureButton : public ilAxisInput
{
public:
    Playstation2PressureButton(const kswString& name, const uint8_t* byte) : ilAxisInput(name), m_byte(byte)
    {
    }
    int32_t RawValue() const override { return *m_byte; }
    int32_t RawMinValue() const override { return 0; }
    int32_t RawMaxValue() const override { return 255; }

private:
    const uint8_t* m_byte;
};

// A byte mapped through three calibration points (low, middle, high) onto 0 to 255.
class Playstation2CalibratedAxis : public ilAxisInput
{
public:
    Playstation2CalibratedAxis(const kswString& name, const uint8_t* byte) : ilAxisInput(name), m_byte(byte)
    {
    }
    int32_t RawValue() const override;
    int32_t UncalibratedRawValue() const override { return *m_byte; }
    void Calibrate(int32_t low, int32_t middle, int32_t high) override;
    int32_t RawMinValue() const override { return 0; }
    int32_t RawMaxValue() const override { return 255; }

private:
    const uint8_t* m_byte;
    uint8_t m_low = 0;
    uint8_t m_middle = 127;
    uint8_t m_high = 255;
};

// -1 while the first button is down, +1 added while the second is.
class Playstation2AxisFromTwoButtons : public ilAxisInput
{
public:
    Playstation2AxisFromTwoButtons(const kswString& name, const ilButtonInput* first,
                                   const ilButtonInput* second)
        : ilAxisInput(name), m_first(first), m_second(second)
    {
    }
    int32_t RawValue() const override { return (m_first->IsDown() ? -1 : 0) + (m_second->IsDown() ? 1 : 0); }
    int32_t RawMinValue() const override { return -1; }
    int32_t RawMaxValue() const override { return 1; }

private:
    const ilButtonInput* m_first;
    const ilButtonInput* m_second;
};

// The difference of two pressures (second - first), 0 inside the dead zone, in -255 to 255.
class Playstation2AxisFromTwoPressureButtons : public ilAxisWithDeadZoneInput
{
public:
    Playstation2AxisFromTwoPressureButtons(const kswString& name, ilAxisInput* first, ilAxisInput* second)
        : ilAxisWithDeadZoneInput(name), m_first(first), m_second(second)
    {
    }
    int32_t RawValue() const override;
    int32_t RawMinValue() const override { return -255; }
    int32_t RawMaxValue() const override { return 255; }

private:
    ilAxisInput* m_first;
    ilAxisInput* m_second;
};

// A light-gun coordinate from a high and a low byte.
class GunPositionAxis : public ilAxisInput
{
public:
    GunPositionAxis(const kswString& name, const uint8_t* bytes) : ilAxisInput(name), m_bytes(bytes) {}
    int32_t RawValue() const override { return m_bytes[0] * 256 + m_bytes[1]; }
    int32_t RawMinValue() const override { return 0; }

private:
    const uint8_t* m_bytes;
};

class GunPositionXAxis : public GunPositionAxis
{
public:
    using GunPositionAxis::GunPositionAxis;
    int32_t RawMaxValue() const override { return 320; }
};

class GunPositionYAxis : public GunPositionAxis
{
public:
    using GunPositionAxis::GunPositionAxis;
    int32_t RawMaxValue() const override { return 200; }
};

// A controller on a console port: reads the port's pad buffer.
class ilPeripheralPlaystation2 : public ilPeripheral
{
public:
    ilPeripheralPlaystation2(ilPeripheralType type, const kswString& name, const uint8_t* data, int32_t port,
                             int32_t slot);

    // Reads the pad: false without data, true when it sends analog data; a read of neither 0 nor 32
    // bytes is fatal.
    bool GetAnalogState() const override;

    int32_t Port() const { return m_port; }
    int32_t Slot() const { return m_slot; }

protected:
    void AddDirectionPadButtons();
    void AddSymbolButtons();
    void AddTriggerButtons();
    void AddStartButton();
    void AddSelectButton();
    void AddLeftRightStickAxes();
    void AddPlaystation2CalibratedAxisWithButtons(int byte, float min, float max, const char* axisName,
                                                  const char* highName, const char* lowName);
    void AddPlaystation2Axis(int byte, float min, float max, const char* name);
    Playstation2PressureButton* AddPlaystation2PressureButton(int byte, float min, float max,
                                                              const char* name);
    void AddPlaystation2PressureDPadAxes(Playstation2PressureButton* left, Playstation2PressureButton* right,
                                         Playstation2PressureButton* up, Playstation2PressureButton* down);
    void AddPlaystation2AnalogButton(int byte, const char* name);
    ilButtonInput* AddPlaystation2Button(int byte, uint8_t mask, const char* name);
    void AddDigitizedButtons(int byte, const char* highName, const char* lowName);
    // Direction pad, symbol and trigger buttons, Start and Select.
    void AddDigitalControllerInputs();

    int32_t m_port;
    int32_t m_slot;
    const uint8_t* m_data;
};

class ilDigitalControllerPlaystation2 : public ilPeripheralPlaystation2
{
public:
    ilDigitalControllerPlaystation2(const uint8_t* data, int32_t port, int32_t slot)
        : ilDigitalControllerPlaystation2(ilPeripheralType_DigitalController, "Digital Controller", data,
                                          port, slot)
    {
    }

    // Digital, DualShock and DualShock 2 configurations.
    bool AcceptsConfig(const ilPeripheralConfig* config) const override;
    // Switches the pad between analog and digital mode, optionally locking the mode button.
    void SetAnalogState(bool analog, bool lock) override;

protected:
    ilDigitalControllerPlaystation2(ilPeripheralType type, const char* name, const uint8_t* data,
                                    int32_t port, int32_t slot);
};

// DualShock (type 0) and DualShock 2 (type 1, with pressure buttons): runs the pad's actuator and
// pressure-mode set-up and drives its two motors.
class ilDualShockPlaystation2 : public ilDigitalControllerPlaystation2
{
public:
    ilDualShockPlaystation2(ilPeripheralType type, const char* name, const uint8_t* data, int32_t port,
                            int32_t slot);
    // Stops the motors once they could run, and leaves pressure mode once it was entered.
    ~ilDualShockPlaystation2() override;

    // Frequency below 60 runs the slow motor at 5 x frequency; 50 to 500 the quick motor. Only sent
    // once the actuators are set up.
    void Vibrate(float strength, float frequency, int32_t unused) override;
    void VibrateSlowMotor(float value) override;
    void VibrateQuickMotor(float value) override;
    void StopVibration() override;
    // One step of the actuator and pressure-mode set-up.
    void UpdateInternal() override;

    // The set-up starts again (the pad was plugged in or changed mode).
    void Reconnect() { m_actState = 0; }
    int32_t ActState() const { return m_actState; }
    const uint8_t* ActDirect() const { return m_actDirect; }

    // Set-up states: 0 ask for actuators, 1 align them, 2 wait, 3 enter pressure mode (final without
    // it), 4 wait, 5 done; -1 no usable motors. Motors run from state 3 on.
    enum : int32_t
    {
        ActState_NoMotors = -1,
        ActState_Query = 0,
        ActState_Align = 1,
        ActState_WaitAlign = 2,
        ActState_Pressure = 3,
        ActState_WaitPressure = 4,
        ActState_Ready = 5,
    };

private:
    bool MotorsReady() const { return m_actState >= ActState_Pressure; }
    void SendMotors();

    int32_t m_actState = ActState_Query;
    uint8_t m_actDirect[6] = {};
    uint8_t m_actAlign[6] = {0, 1, 255, 255, 255, 255};
    bool m_pressureMode;
};

class ilJoystickPlaystation2 : public ilPeripheralPlaystation2
{
public:
    ilJoystickPlaystation2(const uint8_t* data, int32_t port, int32_t slot);
};

class ilNeGconPlaystation2 : public ilPeripheralPlaystation2
{
public:
    ilNeGconPlaystation2(const uint8_t* data, int32_t port, int32_t slot);
};

class ilNamcoGunPlaystation2 : public ilPeripheralPlaystation2
{
public:
    ilNamcoGunPlaystation2(const uint8_t* data, int32_t port, int32_t slot);
};
