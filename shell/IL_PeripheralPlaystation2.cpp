/*
 * Builds the inputs of PlayStation 2 controllers over a shared buffer of pad bytes and drives the
 * motors of those that have them. Constructors register inputs through the Add helpers, which pair
 * a byte offset into m_data with the name that configurations bind by. Inputs hold pointers into
 * that buffer, so it must outlive the peripheral and be refreshed in place. For the Dual Shock
 * classes, UpdateInternal also steps through the motor and pressure setup, one state per update,
 * and motor commands are sent only when MotorsReady allows.
 */
#include "shell/IL_PeripheralPlaystation2.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include "platform/lib/PAD_Pad.h"

// The offset is relative to the middle of a byte: 64 gives threshold 192 and -64 gives 64.
// Clamping the offset keeps the threshold within 0 to 255.
Playstation2DigitizedAxis::Playstation2DigitizedAxis(const kswString& name, const uint8_t* byte,
                                                     int32_t offset)
    : ilButtonInput(name), m_byte(byte), m_threshold(128 + mlClampT<int32_t>(offset, -128, 127))
{
}

// Maps the byte in two straight pieces that meet at the calibrated middle, so an off-centre stick
// still reaches both ends. With raw limits 0 and 255 and points 20, 100 and 220, a byte of 60
// gives 40 x 127 / 80 = 63, and 160 gives 127 + 60 x 128 / 120 = 191. Bytes beyond the outer
// points count as those points.
int32_t Playstation2CalibratedAxis::RawValue() const
{
    const int32_t value = mlClampT<int32_t>(*m_byte, m_low, m_high);
    const int32_t half = (RawMaxValue() - RawMinValue()) / 2;
    // Equal calibration points leave no span to divide by: the reading sits on that point.
    if (value < m_middle)
    {
        const int32_t span = m_middle - m_low;
        return span > 0 ? RawMinValue() + (value - m_low) * (half - RawMinValue()) / span : RawMinValue();
    }
    const int32_t span = m_high - m_middle;
    return span > 0 ? half + (value - m_middle) * (RawMaxValue() - half) / span : half;
}

// The points should ascend from low to high, as RawValue clamps and divides by them. Each is cut
// to a byte, so 256 would become 0.
void Playstation2CalibratedAxis::Calibrate(int32_t low, int32_t middle, int32_t high)
{
    m_low = static_cast<uint8_t>(low);
    m_middle = static_cast<uint8_t>(middle);
    m_high = static_cast<uint8_t>(high);
}

int32_t Playstation2AxisFromTwoPressureButtons::RawValue() const
{
    // The second button pulls the result positive and the first negative. Values 0.25 and 0.75
    // differ by 0.5 and give 127, while a difference of 0.04 under a dead zone of 0.05 gives 0.
    const float difference = m_second->Value() - m_first->Value();
    if (difference < m_deadZone && -difference < m_deadZone)
        return 0;
    return static_cast<int32_t>(255.0f * difference);
}

ilPeripheralPlaystation2::ilPeripheralPlaystation2(ilPeripheralType type, const kswString& name,
                                                   const uint8_t* data, int32_t port, int32_t slot)
    : ilPeripheral(type, name), m_port(port), m_slot(slot), m_data(data)
{
}

// Asks the pad directly instead of looking at m_data. No data counts as not analog, while a
// partial packet is treated as a fatal error.
bool ilPeripheralPlaystation2::GetAnalogState() const
{
    alignas(64) unsigned char data[32];
    const int bytes = scePadRead(m_port, m_slot, data);
    if (bytes == 0)
        return false;
    if (bytes != 32)
        KSW_FATAL("ilPeripheralPlaystation2::GetAnalogState() unexpectedly got %d bytes of data\n", bytes);
    // Only the low four bits decide: 0x41 gives 1 and so false, 0x73 gives 3 and so true.
    return (data[1] & 0x0F) >= 2;
}

// The peripheral owns the button; the returned pointer is only for building an axis from it.
ilButtonInput* ilPeripheralPlaystation2::AddPlaystation2Button(int byte, uint8_t mask, const char* name)
{
    auto* button = new Playstation2Button(name, m_data + byte, mask);
    AddButton(button);
    return button;
}

void ilPeripheralPlaystation2::AddPlaystation2AnalogButton(int byte, const char* name)
{
    AddButton(new Playstation2AnalogButton(name, m_data + byte));
}

// Lets a stick direction be bound like a button. The two thresholds, 192 and 64, leave a band
// around the middle for the stick's rest position.
void ilPeripheralPlaystation2::AddDigitizedButtons(int byte, const char* highName, const char* lowName)
{
    AddButton(new Playstation2DigitizedAxis(highName, m_data + byte, 64));
    AddButton(new Playstation2DigitizedAxis(lowName, m_data + byte, -64));
}

void ilPeripheralPlaystation2::AddDirectionPadButtons()
{
    ilButtonInput* up = AddPlaystation2Button(2, 0x10, "Up");
    ilButtonInput* right = AddPlaystation2Button(2, 0x20, "Right");
    ilButtonInput* down = AddPlaystation2Button(2, 0x40, "Down");
    ilButtonInput* left = AddPlaystation2Button(2, 0x80, "Left");
    // The buttons must exist first because the axis reads through them. They stay owned by the
    // button list.
    auto* x = new Playstation2AxisFromTwoButtons("DPad X", left, right);
    x->SetRange(-1.0f, 1.0f);
    AddAxis(x);
    auto* y = new Playstation2AxisFromTwoButtons("DPad Y", up, down);
    y->SetRange(-1.0f, 1.0f);
    AddAxis(y);
}

void ilPeripheralPlaystation2::AddSymbolButtons()
{
    AddPlaystation2Button(3, 0x10, "Triangle");
    AddPlaystation2Button(3, 0x20, "Circle");
    AddPlaystation2Button(3, 0x40, "Cross");
    AddPlaystation2Button(3, 0x80, "Square");
}

void ilPeripheralPlaystation2::AddTriggerButtons()
{
    AddPlaystation2Button(3, 0x01, "L2");
    AddPlaystation2Button(3, 0x02, "R2");
    AddPlaystation2Button(3, 0x04, "L1");
    AddPlaystation2Button(3, 0x08, "R1");
}

void ilPeripheralPlaystation2::AddStartButton()
{
    AddPlaystation2Button(2, 0x08, "Start");
}

void ilPeripheralPlaystation2::AddSelectButton()
{
    AddPlaystation2Button(2, 0x01, "Select");
}

void ilPeripheralPlaystation2::AddDigitalControllerInputs()
{
    AddDirectionPadButtons();
    AddSymbolButtons();
    AddTriggerButtons();
    AddStartButton();
    AddSelectButton();
}

// Each row feeds one self-centring axis and two buttons from the same byte, so a configuration can
// bind a stick as a range, as directions or as both. The high name belongs to the larger byte
// values, which for the Y axes means down.
void ilPeripheralPlaystation2::AddLeftRightStickAxes()
{
    static const struct
    {
        int byte;
        const char* axis;
        const char* high;
        const char* low;
    } c_sticks[] = {
        {4, "Right X", "AnalogR Right", "AnalogR Left"},
        {5, "Right Y", "AnalogR Down", "AnalogR Up"},
        {6, "Left X", "AnalogL Right", "AnalogL Left"},
        {7, "Left Y", "AnalogL Down", "AnalogL Up"},
    };
    for (const auto& stick : c_sticks)
    {
        auto* axis = new Playstation2Axis(stick.axis, m_data + stick.byte);
        axis->SetRangeWithDeadZone(-1.0f, 1.0f, 0.2f);
        AddAxis(axis);
        AddDigitizedButtons(stick.byte, stick.high, stick.low);
    }
}

void ilPeripheralPlaystation2::AddPlaystation2CalibratedAxisWithButtons(int byte, float min, float max,
                                                                        const char* axisName,
                                                                        const char* highName,
                                                                        const char* lowName)
{
    auto* axis = new Playstation2CalibratedAxis(axisName, m_data + byte);
    // Neutral starting points: with raw limits 0 and 255 they return every byte unchanged, until
    // Calibrate is called again with other points.
    axis->Calibrate(0, 127, 255);
    // SetRange asks the axis for its raw limits through virtual methods, so it has to run on the
    // finished object, not in the base constructor.
    axis->SetRange(min, max);
    AddAxis(axis);
    AddDigitizedButtons(byte, highName, lowName);
}

void ilPeripheralPlaystation2::AddPlaystation2Axis(int byte, float min, float max, const char* name)
{
    auto* axis = new Playstation2Axis(name, m_data + byte);
    axis->SetRange(min, max);
    AddAxis(axis);
}

// Despite its name this is registered as an axis, so it adds nothing to the button masks of Update
// and is read through AxisValue.
Playstation2PressureButton*
ilPeripheralPlaystation2::AddPlaystation2PressureButton(int byte, float min, float max, const char* name)
{
    auto* button = new Playstation2PressureButton(name, m_data + byte);
    button->SetRange(min, max);
    AddAxis(button);
    return button;
}

void ilPeripheralPlaystation2::AddPlaystation2PressureDPadAxes(Playstation2PressureButton* left,
                                                               Playstation2PressureButton* right,
                                                               Playstation2PressureButton* up,
                                                               Playstation2PressureButton* down)
{
    // The order of the arguments sets the sign: the second button is positive, so right and down
    // give positive values, as on the sticks.
    auto* x = new Playstation2AxisFromTwoPressureButtons("Pressure DPad X", left, right);
    x->SetRangeWithDeadZone(-1.0f, 1.0f, 0.05f);
    AddAxis(x);
    auto* y = new Playstation2AxisFromTwoPressureButtons("Pressure DPad Y", up, down);
    y->SetRangeWithDeadZone(-1.0f, 1.0f, 0.05f);
    AddAxis(y);
}

ilDigitalControllerPlaystation2::ilDigitalControllerPlaystation2(ilPeripheralType type, const char* name,
                                                                 const uint8_t* data, int32_t port,
                                                                 int32_t slot)
    : ilPeripheralPlaystation2(type, name, data, port, slot)
{
    AddDigitalControllerInputs();
}

// A Dual Shock configuration can be applied to a plain digital pad too: ApplyFlags ignores names
// the pad lacks, such as the sticks, and binds the rest.
bool ilDigitalControllerPlaystation2::AcceptsConfig(const ilPeripheralConfig* config) const
{
    const ilPeripheralType type = config->Type();
    return type == ilPeripheralType_DigitalController || type == ilPeripheralType_DualShock ||
           type == ilPeripheralType_DualShock2;
}

void ilDigitalControllerPlaystation2::SetAnalogState(bool analog, bool lock)
{
    scePadSetMainMode(m_port, m_slot, analog ? 1 : 0, lock ? 3 : 1);
}

// The base constructor has already added the digital inputs, so the sticks and stick buttons
// follow them in the lists. Pressure inputs exist only for the Dual Shock 2 type.
ilDualShockPlaystation2::ilDualShockPlaystation2(ilPeripheralType type, const char* name, const uint8_t* data,
                                                 int32_t port, int32_t slot)
    : ilDigitalControllerPlaystation2(type, name, data, port, slot),
      m_pressureMode(type == ilPeripheralType_DualShock2)
{
    AddLeftRightStickAxes();
    AddPlaystation2Button(2, 0x02, "L3");
    AddPlaystation2Button(2, 0x04, "R3");
    if (type == ilPeripheralType_DualShock2)
    {
        // The order is that of the pad bytes: entry i reads byte 8 + i, from "Pressure Right" at 8
        // to "Pressure R2" at 19. Reordering the names would attach them to the wrong bytes.
        static const char* const c_pressureNames[12] = {
            "Pressure Right",    "Pressure Left",   "Pressure Up",    "Pressure Down",
            "Pressure Triangle", "Pressure Circle", "Pressure Cross", "Pressure Square",
            "Pressure L1",       "Pressure R1",     "Pressure L2",    "Pressure R2",
        };
        Playstation2PressureButton* pressure[12];
        for (int i = 0; i < 12; ++i)
            pressure[i] = AddPlaystation2PressureButton(8 + i, 0.0f, 1.0f, c_pressureNames[i]);
        // Left is entry 1 and right entry 0, hence the swapped indices.
        AddPlaystation2PressureDPadAxes(pressure[1], pressure[0], pressure[2], pressure[3]);
    }
    // Takes the first setup step without waiting for an Update. Called from a constructor, this
    // runs the version of this class even if a derived class overrides it.
    UpdateInternal();
}

ilDualShockPlaystation2::~ilDualShockPlaystation2()
{
    // The motors are zeroed before pressure mode is left, so that they do not keep running once
    // the object is gone.
    if (MotorsReady())
    {
        m_actDirect[0] = 0;
        m_actDirect[1] = 0;
        SendMotors();
    }
    if (m_actState >= ActState_Ready)
        scePadExitPressMode(m_port, m_slot);
}

void ilDualShockPlaystation2::SendMotors()
{
    scePadSetActDirect(m_port, m_slot, m_actDirect);
}

// Never waits: each call makes at most one transition, normally Query, Align, WaitAlign, Pressure,
// WaitPressure, Ready. A failed request goes back one state and is sent again at the next update,
// and a request still in progress leaves the state alone. NoMotors and Ready fall to the default
// case and stay put.
void ilDualShockPlaystation2::UpdateInternal()
{
    switch (m_actState)
    {
    case ActState_Query:
    {
        const int actuators = scePadInfoAct(m_port, m_slot, -1, 0);
        // The setup goes on only with exactly two actuators, matching the two bytes of m_actDirect
        // that the motor methods fill.
        if (actuators == 2)
            m_actState = ActState_Align;
        else if (actuators != 0)
            m_actState = ActState_NoMotors;
        else
        {
            // No actuators reported: final once the pad answers, else asked again next update.
            const int state = scePadGetState(m_port, m_slot);
            if (state == scePadStateFindCTP1 || state == scePadStateStable)
                m_actState = ActState_NoMotors;
        }
        break;
    }
    case ActState_Align:
        // A result of 0 means the request was not taken, so the state stays and the call is
        // repeated next update.
        if (scePadSetActAlign(m_port, m_slot, m_actAlign) != 0)
            m_actState = ActState_WaitAlign;
        break;
    case ActState_WaitAlign:
    {
        const int request = scePadGetReqState(m_port, m_slot);
        if (request == scePadReqStateFaild)
            m_actState = ActState_Align;
        else if (request == scePadReqStateComplete)
            m_actState = ActState_Pressure;
        break;
    }
    case ActState_Pressure:
        // Without m_pressureMode no request is made and the state remains ActState_Pressure.
        if (m_pressureMode && scePadEnterPressMode(m_port, m_slot) == 1)
            m_actState = ActState_WaitPressure;
        break;
    case ActState_WaitPressure:
    {
        const int request = scePadGetReqState(m_port, m_slot);
        if (request == scePadReqStateFaild)
            m_actState = ActState_Pressure;
        else if (request == scePadReqStateComplete)
            m_actState = ActState_Ready;
        break;
    }
    default:
        break;
    }
}

// Picks motors by frequency; strength only has to be above 0. The slow motor covers frequencies
// below 60 at five times the value, and the quick one those between 50 and 500. So 40 gives slow
// 200 alone, 55 gives quick plus slow 275 clamped to 255, and 100 gives quick alone. Outside the
// bands, or without strength, zeros are sent and both motors stop.
void ilDualShockPlaystation2::Vibrate(float strength, float frequency, int32_t)
{
    uint8_t quick = 0;
    uint8_t slow = 0;
    if (frequency > 1.0f && strength > 0.0f)
    {
        if (frequency < 60.0f)
            slow = static_cast<uint8_t>(mlClampT<int32_t>(static_cast<int32_t>(5.0f * frequency), 0, 255));
        if (frequency > 50.0f && frequency < 500.0f)
            quick = 1;
    }
    if (!MotorsReady())
        return;
    m_actDirect[0] = quick;
    m_actDirect[1] = slow;
    SendMotors();
}

void ilDualShockPlaystation2::VibrateQuickMotor(float value)
{
    // The quick motor is either on or off. The value is stored even when the motors are not ready,
    // and the slow motor's byte is sent again unchanged.
    m_actDirect[0] = value > 0.01f ? 1 : 0;
    if (MotorsReady())
        SendMotors();
}

void ilDualShockPlaystation2::VibrateSlowMotor(float value)
{
    // Clamping before the conversion keeps the result in a byte: 0.5 gives 127 and anything above
    // 1 gives 255.
    m_actDirect[1] = static_cast<uint8_t>(255.0f * mlClamp(value, 0.0f, 1.0f));
    if (MotorsReady())
        SendMotors();
}

void ilDualShockPlaystation2::StopVibration()
{
    if (!MotorsReady())
        return;
    m_actDirect[0] = 0;
    m_actDirect[1] = 0;
    SendMotors();
}

ilJoystickPlaystation2::ilJoystickPlaystation2(const uint8_t* data, int32_t port, int32_t slot)
    : ilPeripheralPlaystation2(ilPeripheralType_Joystick, "Joystick", data, port, slot)
{
    AddDigitalControllerInputs();
    // The same bytes and names as the Dual Shock sticks, but on calibrated axes without a dead
    // zone.
    AddPlaystation2CalibratedAxisWithButtons(4, -1.0f, 1.0f, "Right X", "AnalogR Right", "AnalogR Left");
    AddPlaystation2CalibratedAxisWithButtons(5, -1.0f, 1.0f, "Right Y", "AnalogR Down", "AnalogR Up");
    AddPlaystation2CalibratedAxisWithButtons(6, -1.0f, 1.0f, "Left X", "AnalogL Right", "AnalogL Left");
    AddPlaystation2CalibratedAxisWithButtons(7, -1.0f, 1.0f, "Left Y", "AnalogL Down", "AnalogL Up");
}

ilNeGconPlaystation2::ilNeGconPlaystation2(const uint8_t* data, int32_t port, int32_t slot)
    : ilPeripheralPlaystation2(ilPeripheralType_NeGcon, "NeGcon(R)", data, port, slot)
{
    AddDirectionPadButtons();
    AddSymbolButtons();
    AddStartButton();
    AddPlaystation2Button(3, 0x08, "R1");
    // Bytes 5 to 7 are each registered twice, here as a button and below as an axis from 0 to 1,
    // so either form can be bound.
    AddPlaystation2AnalogButton(5, "I Button");
    AddPlaystation2AnalogButton(6, "II Button");
    AddPlaystation2AnalogButton(7, "L1");
    AddPlaystation2CalibratedAxisWithButtons(4, -1.0f, 1.0f, "Wheel", "WheelLeft", "WheelRight");
    AddPlaystation2Axis(5, 0.0f, 1.0f, "Right Pedal");
    AddPlaystation2Axis(6, 0.0f, 1.0f, "Left Pedal");
    AddPlaystation2Axis(7, 0.0f, 1.0f, "Pressure L1");
}

ilNamcoGunPlaystation2::ilNamcoGunPlaystation2(const uint8_t* data, int32_t port, int32_t slot)
    : ilPeripheralPlaystation2(ilPeripheralType_NamcoGun, "Namco/Konami GunCON(R)", data, port, slot)
{
    AddDirectionPadButtons();
    AddPlaystation2Button(3, 0x20, "Trigger");
    AddPlaystation2Button(3, 0x40, "B Button");
    auto* x = new GunPositionXAxis("X Position", m_data + 4);
    // The range is a linear mapping without a clamp: a raw position outside the axis limits gives
    // a value outside 0 to 320.
    x->SetRange(0.0f, 320.0f);
    AddAxis(x);
    auto* y = new GunPositionYAxis("Y Position", m_data + 6);
    y->SetRange(0.0f, 200.0f);
    AddAxis(y);
}
