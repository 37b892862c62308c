/*
 * Owns a controller's inputs and runs the update cycle shared by the platform classes. AddButton
 * and AddAxis fill the containers, Configure then binds names to masks, and Update samples the
 * buttons, while AxisValue reads an axis on demand. The empty virtual methods let a platform class
 * override just what its hardware supports.
 */
#include "shell/IL_Peripheral.h"

ilPeripheral::~ilPeripheral()
{
    for (ilButtonInput* button : m_buttons)
        delete button;
    m_buttons.clear();
    // m_axesByMask only borrows pointers from m_axes, so the axes are freed here alone.
    kswClearMapOfPointers(m_axes);
}

bool ilPeripheral::AcceptsConfig(const ilPeripheralConfig* config) const
{
    return config->Type() == m_type;
}

void ilPeripheral::Vibrate(float, float, int32_t) {}

void ilPeripheral::VibrateSlowMotor(float) {}

void ilPeripheral::VibrateQuickMotor(float) {}

void ilPeripheral::StopVibration() {}

void ilPeripheral::ApplyForceFeedback(int32_t, void*) {}

void ilPeripheral::StopForceFeedback() {}

bool ilPeripheral::RenderToDisplay(void*, bool)
{
    return false;
}

bool ilPeripheral::GetAnalogState() const
{
    return true;
}

void ilPeripheral::SetAnalogState(bool, bool) {}

int32_t ilPeripheral::DebugKeyDownTransit(int32_t)
{
    return 0;
}

void ilPeripheral::UpdateInternal() {}

hrSerialiser& ilPeripheral::SerialiseRawData(hrSerialiser& serialiser)
{
    return serialiser;
}

void ilPeripheral::AddButton(ilButtonInput* button)
{
    m_buttons.push_back(button);
}

void ilPeripheral::AddAxis(ilAxisInput* axis)
{
    m_axes[m_axisCount] = axis;
    ++m_axisCount;
}

bool ilPeripheral::Configure(const ilPeripheralConfig* config, bool keepExisting)
{
    // The type is checked before anything is unbound, so a refused configuration leaves the old
    // bindings working.
    if (!AcceptsConfig(config))
        return false;
    if (!keepExisting)
    {
        for (ilButtonInput* button : m_buttons)
            button->SetMask(0);
        m_axesByMask.clear();
    }
    // The name maps are rebuilt per call; if two inputs share a name, the one added last is bound.
    ilAxesByName axes;
    for (const auto& entry : m_axes)
        axes[entry.second->Name()] = entry.second;
    ilButtonsByName buttons;
    for (ilButtonInput* button : m_buttons)
        buttons[button->Name()] = button;
    config->ApplyFlags(buttons, axes, m_axesByMask);
    m_configured = true;
    return true;
}

void ilPeripheral::Update(bool trackNewButtons)
{
    m_lastNewButton = nullptr;
    // The old mask must be saved before the reset, since ButtonDown and ButtonUp compare the two.
    m_previousButtons = m_currentButtons;
    m_currentButtons = 0;
    UpdateInternal();
    // Buttons sharing a mask are ORed together, so the bit stays set while either is held.
    for (ilButtonInput* button : m_buttons)
        if (button->Mask() != 0 && button->IsDown())
            m_currentButtons |= button->Mask();
    if (trackNewButtons)
    {
        for (ilButtonInput* button : m_buttons)
        {
            if (!button->IsDown())
                continue;
            auto seen = m_seenButtons.emplace(button, false).first;
            if (!seen->second)
                m_lastNewButton = button;
        }
    }
    else if (!m_seenButtons.empty())
        m_seenButtons.clear();
}

float ilPeripheral::AxisValue(uint32_t mask) const
{
    // The whole mask is the key, so a mask combining two axes finds neither.
    auto axis = m_axesByMask.find(mask);
    return axis == m_axesByMask.end() ? 0.0f : axis->second->Value();
}
