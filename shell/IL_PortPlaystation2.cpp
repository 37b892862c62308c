/*
 * Connects a console pad socket to the peripheral object that fits the controller in it. The
 * constructor opens the socket and builds six peripherals around one buffer, m_data; each update
 * then asks the pad library for state and identifier, swaps the adopted peripheral when the
 * identifier has changed, and refreshes the buffer. The peripherals keep a pointer to that buffer,
 * so a new frame reaches them without being passed on.
 */
#include "shell/IL_PortPlaystation2.h"

#include "shell/IL_PeripheralPlaystation2.h"

#include "support/KSW_Fatal.h"

#include "platform/lib/PAD_Pad.h"

#include <cstring>

int32_t ilPortPlaystation2::s_NumRefs = 0;
kswMemoryAlignedBlock ilPortPlaystation2::s_AlignedBlock[8];

namespace
{

ilPortCreator<ilPortPlaystation2> Port1Creator("Controller Port 1");
ilPortCreator<ilPortPlaystation2> Port2Creator("Controller Port 2");

// Controller identifiers of the pad library.
constexpr int32_t c_idNeGcon = 2;
constexpr int32_t c_idGun = 3;
constexpr int32_t c_idDigital = 4;
constexpr int32_t c_idJoystick = 5;
constexpr int32_t c_idGunAlternative = 6;
constexpr int32_t c_idDualShock = 7;

} // namespace

void ilPort::RegisterBuiltInPortCreators()
{
    RegisterCreator(0, &Port1Creator);
    RegisterCreator(1, &Port2Creator);
}

ilPortPlaystation2::ilPortPlaystation2(ilPortID id, const kswString& name, ilPeripheralType primaryType)
    : ilPort(name, id, primaryType), m_port(id == 1 ? 1 : 0)
{
    if (s_NumRefs == 0 && scePadInit(0) != 1)
        KSW_FATAL("ilPortPlaystation2::ilPortPlaystation2() - scePadInit() failed\n");
    ++s_NumRefs;
    // Port 1, slot 0 uses block 1 * 4 + 0 = 4. The pad library keeps using the block while the
    // socket is open, so it must stay allocated until then.
    m_dmaBuffer = s_AlignedBlock[m_port * 4 + m_slot].Allocate(256, 64);
    if (scePadPortOpen(m_port, m_slot, m_dmaBuffer) != 1)
        KSW_FATAL("ilPortPlaystation2::ilPortPlaystation2() - scePadPortOpen() failed, port %d slot %d\n",
                  m_port, m_slot);
    m_digital = new ilDigitalControllerPlaystation2(m_data, m_port, m_slot);
    m_dualShock =
        new ilDualShockPlaystation2(ilPeripheralType_DualShock, "Dual Shock(R)", m_data, m_port, m_slot);
    m_dualShock2 =
        new ilDualShockPlaystation2(ilPeripheralType_DualShock2, "Dual Shock 2(R)", m_data, m_port, m_slot);
    m_joystick = new ilJoystickPlaystation2(m_data, m_port, m_slot);
    m_neGcon = new ilNeGconPlaystation2(m_data, m_port, m_slot);
    m_gun = new ilNamcoGunPlaystation2(m_data, m_port, m_slot);
}

ilPortPlaystation2::~ilPortPlaystation2()
{
    scePadPortClose(m_port, m_slot);
    // Empties the list while this class's DeletePeripheralInternal() still applies. That override
    // leaves the objects alone, so the deletes below are the only ones.
    RemoveAllPeripherals();
    delete m_gun;
    delete m_neGcon;
    delete m_joystick;
    delete m_dualShock2;
    delete m_dualShock;
    delete m_digital;
    if (--s_NumRefs == 0)
    {
        scePadEnd();
        for (kswMemoryAlignedBlock& block : s_AlignedBlock)
            block.Deallocate();
    }
}

bool ilPortPlaystation2::SoftResetIsPressed() const
{
    return (m_data[2] & 0x09) == 0x09;
}

ilPeripheral* ilPortPlaystation2::CreatePeripheral(int32_t id)
{
    ilPeripheral* chosen = nullptr;
    switch (id)
    {
    case c_idGun:
    case c_idGunAlternative:
        chosen = m_gun;
        break;
    case c_idNeGcon:
        chosen = m_neGcon;
        break;
    case c_idJoystick:
        chosen = m_joystick;
        break;
    case c_idDigital:
        if (scePadInfoAct(m_port, m_slot, -1, 0) == 0)
        {
            chosen = m_digital;
            break;
        }
        // A DualShock in digital mode.
        [[fallthrough]];
    case c_idDualShock:
    {
        ilDualShockPlaystation2* dualShock =
            scePadInfoPressMode(m_port, m_slot) == 1 ? m_dualShock2 : m_dualShock;
        // The object is reused across connections, so its set-up state may be left from an earlier
        // one; the actuators have to be asked for again.
        dualShock->Reconnect();
        chosen = dualShock;
        break;
    }
    default:
        break;
    }
    // An unsupported identifier is not recorded. Nothing is adopted then, so the next update tries
    // again whatever m_currentId holds.
    if (chosen != nullptr)
        m_currentId = id;
    return chosen;
}

void ilPortPlaystation2::Adopt(int32_t id)
{
    if (ilPeripheral* peripheral = CreatePeripheral(id))
    {
        AddPeripheral(peripheral);
        // AddPeripheral() picks a primary only if the type matches; setting it here lets any
        // supported controller answer for the port.
        SetPrimaryPeripheral(peripheral);
    }
}

void ilPortPlaystation2::UpdateInternal(bool)
{
    if (m_slot != 0)
        return;
    const int state = scePadGetState(m_port, m_slot);
    if (state == scePadStateFindCTP1 || state == scePadStateStable)
    {
        int32_t id = scePadInfoMode(m_port, m_slot, 1, 0);
        // No case in CreatePeripheral() matches -1, so a pad that reports no identifier loses its
        // adopted peripheral and gets none.
        if (id == 0)
            id = -1;
        else
        {
            const int32_t extended = scePadInfoMode(m_port, m_slot, 2, 0);
            if (extended > 0)
                id = extended;
        }
        if (PrimaryPeripheral() == nullptr)
            Adopt(id);
        else if (id != m_currentId)
        {
            // Exchanged, or switched between digital and analog mode.
            RemoveAllPeripherals();
            Adopt(id);
        }
        // Read beside the buffer: a read without data keeps the last frame.
        alignas(64) uint8_t frame[32];
        if (scePadRead(m_port, m_slot, frame) > 0)
        {
            std::memcpy(m_data, frame, sizeof(m_data));
            // The pad sends 0 for a pressed button. A raw 0xF6 becomes 0x09, Select and Start,
            // which is the pair SoftResetIsPressed() tests.
            m_data[2] = static_cast<uint8_t>(~m_data[2]);
            m_data[3] = static_cast<uint8_t>(~m_data[3]);
            // A digital frame carries no stick data, so the four bytes are set to the middle and
            // the sticks read as centred.
            if ((m_data[1] & 0x0F) < 2)
                std::memset(m_data + 4, 127, 4);
        }
    }
    else if (state == scePadStateDiscon)
        RemoveAllPeripherals();
}
