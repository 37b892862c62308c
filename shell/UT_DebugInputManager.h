#pragma once
// The debug tools' view of the primary controller: parts rather than commands, live only while the
// input manager is in the configuration-menu mode. The input manager hands it the peripheral each step.

#include "shell/OV_InputConfig.h"

class ilPeripheral;

class utDebugInputManager
{
public:
    // Whether the part is held (an axis: pushed to 1.0 or more); false outside mode 0 or without a pad.
    bool IsDown(ovInputPart part) const;
    // Whether the part's button went down in the last update; never for an axis.
    bool WasPressed(ovInputPart part) const;

    void SetPeripheral(ilPeripheral* peripheral) { m_peripheral = peripheral; }
    ilPeripheral* GetPeripheral() const { return m_peripheral; }

private:
    ilPeripheral* m_peripheral = nullptr;
};
