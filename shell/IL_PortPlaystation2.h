#pragma once
// The console's controller sockets. A port opens its socket through the pad library, builds one
// peripheral object of every supported kind up front, reads the socket once per update and adopts
// the object that matches the controller's reported identifier.

#include "shell/IL_Port.h"

#include "support/KSW_Memory.h"

#include <cstdint>

class ilDualShockPlaystation2;
class ilDigitalControllerPlaystation2;
class ilJoystickPlaystation2;
class ilNeGconPlaystation2;
class ilNamcoGunPlaystation2;

class ilPortPlaystation2 : public ilPort
{
public:
    // Identifier 1 is console port 1, any other port 0; slot 0. The first live port starts the pad
    // library. Failing to start it or to open the socket is fatal.
    ilPortPlaystation2(ilPortID id, const kswString& name, ilPeripheralType primaryType);
    // Closes the socket and deletes the six peripherals; the last live port ends the pad library.
    ~ilPortPlaystation2() override;

    // Select and Start held together.
    bool SoftResetIsPressed() const override;

    int32_t ConsolePort() const { return m_port; }
    const uint8_t* Data() const { return m_data; }

    static int32_t LivePorts() { return s_NumRefs; }

protected:
    void UpdateInternal(bool firstPort) override;
    // The port keeps its six objects for its whole life.
    void DeletePeripheralInternal(ilPeripheral*) override {}

private:
    // The object for a controller identifier (recorded as current), or null.
    ilPeripheral* CreatePeripheral(int32_t id);
    void Adopt(int32_t id);

    int32_t m_port;
    int32_t m_slot = 0;
    int32_t m_currentId = 0;
    uint8_t m_data[32] = {};
    ilDualShockPlaystation2* m_dualShock = nullptr;
    ilDualShockPlaystation2* m_dualShock2 = nullptr;
    ilDigitalControllerPlaystation2* m_digital = nullptr;
    ilJoystickPlaystation2* m_joystick = nullptr;
    ilNeGconPlaystation2* m_neGcon = nullptr;
    ilNamcoGunPlaystation2* m_gun = nullptr;
    void* m_dmaBuffer = nullptr;

    static int32_t s_NumRefs;
    // One 64-byte aligned pad-library buffer per port and slot: index port x 4 + slot.
    static kswMemoryAlignedBlock s_AlignedBlock[8];
};
