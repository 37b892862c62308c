#pragma once
// A controller: named buttons and axes built by its platform class and bound to the game's part
// masks by a configuration. Each update folds the buttons into a 32-bit mask and keeps the previous
// one, so edges are two bit operations; axes are read on demand.

#include "shell/IL_Input.h"
#include "shell/IL_PeripheralConfig.h"

#include <cstdint>
#include <list>
#include <map>

class hrSerialiser;

class ilPeripheral : public ilNamedObject
{
public:
    ilPeripheral(ilPeripheralType type, const kswString& name) : ilNamedObject(name), m_type(type) {}
    // Deletes every button and axis.
    virtual ~ilPeripheral();
    ilPeripheral(const ilPeripheral&) = delete;
    ilPeripheral& operator=(const ilPeripheral&) = delete;

    // True when the configuration is for this peripheral's type.
    virtual bool AcceptsConfig(const ilPeripheralConfig* config) const;
    // Motor control: nothing on a peripheral without motors.
    virtual void Vibrate(float strength, float frequency, int32_t unused);
    virtual void VibrateSlowMotor(float value);
    virtual void VibrateQuickMotor(float value);
    virtual void StopVibration();
    virtual void ApplyForceFeedback(int32_t effect, void* data);
    virtual void StopForceFeedback();
    // Draws the peripheral; false when it cannot.
    virtual bool RenderToDisplay(void* display, bool flag);
    virtual bool GetAnalogState() const;
    virtual void SetAnalogState(bool analog, bool lock);
    virtual int32_t DebugKeyDownTransit(int32_t key);
    // The platform class reads its hardware here, once per Update.
    virtual void UpdateInternal();
    virtual hrSerialiser& SerialiseRawData(hrSerialiser& serialiser);

    ilPeripheralType Type() const { return m_type; }
    bool IsConfigured() const { return m_configured; }

    // Takes ownership; buttons keep the order added, axes get indices 0, 1, 2 ...
    void AddButton(ilButtonInput* button);
    void AddAxis(ilAxisInput* axis);

    // Binds the buttons and axes named by the configuration (unbinding all others first unless
    // keepExisting). False, and nothing changed, for a configuration of another type.
    bool Configure(const ilPeripheralConfig* config, bool keepExisting);

    // Reads the hardware and rebuilds the button masks; with tracking, notes the last button down.
    void Update(bool trackNewButtons);

    // Masks of the buttons down now, went down and went up since the update before.
    uint32_t ButtonCurrent() const { return m_currentButtons; }
    uint32_t ButtonDown() const { return m_currentButtons & ~m_previousButtons; }
    uint32_t ButtonUp() const { return m_previousButtons & ~m_currentButtons; }

    // Value of the axis configured under exactly this mask; 0.0 when none is.
    float AxisValue(uint32_t mask) const;

    // With tracking: the last button (in list order) found down by the last update, or null.
    ilButtonInput* LastNewButton() const { return m_lastNewButton; }

    const std::list<ilButtonInput*>& Buttons() const { return m_buttons; }
    const std::map<int32_t, ilAxisInput*>& Axes() const { return m_axes; }

private:
    ilPeripheralType m_type;
    bool m_configured = false;
    std::list<ilButtonInput*> m_buttons;
    ilButtonInput* m_lastNewButton = nullptr;
    std::map<ilButtonInput*, bool> m_seenButtons;
    uint32_t m_currentButtons = 0;
    uint32_t m_previousButtons = 0;
    std::map<int32_t, ilAxisInput*> m_axes;
    int32_t m_axisCount = 0;
    ilAxesByMask m_axesByMask;
};
