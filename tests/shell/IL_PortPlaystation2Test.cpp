/*
 * Drives PlayStation 2 ports over the simulated pads of padPorts and checks which peripheral a
 * port adopts, what its frame bytes look like and how two ports share one pad library. A test
 * changes pad state through padPorts, calls Step, then reads the port or its primary peripheral.
 * Open ports and default configurations are static state of ilPort, so the fixture clears them
 * before a test and deletes leftover ports after it.
 */
#include "shell/IL_PortPlaystation2.h"

#include "shell/IL_PeripheralPlaystation2.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/PAD_Pad.h"

#include <gtest/gtest.h>

namespace
{

class ilPortPlaystation2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        padPorts::Reset();
        ilPort::ClearRegistries();
        // Registered while still empty: the flags set just below still reach the pads, so the
        // configuration has to live until TearDown clears the registries.
        ilPort::SetDefaultConfig(&m_digitalConfig);
        m_digitalConfig.SetButtonFlag("Cross", 1);
        m_digitalConfig.SetAxisFlag("Left X", 2);
        m_port = ilPort::Open(0, ilPeripheralType_DualShock);
        ASSERT_NE(m_port, nullptr);
    }
    void TearDown() override
    {
        // Deleting a port takes it out of OpenPorts, so the loop takes the first entry afresh each
        // time instead of iterating over a map that changes under it.
        while (!ilPort::OpenPorts().empty())
            delete ilPort::OpenPorts().begin()->second;
        ilPort::ClearRegistries();
        padPorts::Reset();
    }

    // One vertical blank, then one port update.
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ee::IdleWait();
            ilPort::UpdateAll(false);
        }
    }

    // An empty port reports ilPeripheralType_None, so a wrong result shows up as a type mismatch
    // and not as a null dereference.
    ilPeripheralType PrimaryType() const
    {
        ilPeripheral* primary = m_port->PrimaryPeripheral();
        return primary == nullptr ? ilPeripheralType_None : primary->Type();
    }

    ilPeripheralConfig m_digitalConfig{ilPeripheralType_DigitalController};
    ilPort* m_port = nullptr;
};

TEST_F(ilPortPlaystation2Test, ThePeripheralFollowsTheIdentifier)
{
    EXPECT_EQ(m_port->Name(), "Controller Port 1");
    EXPECT_EQ(ilPortPlaystation2::LivePorts(), 1);
    const struct
    {
        padModel model;
        bool analog;
        ilPeripheralType type;
    } cases[] = {
        {padModel::DualShock2, true, ilPeripheralType_DualShock2},
        {padModel::DualShock2, false, ilPeripheralType_DualShock2},
        {padModel::DualShock, true, ilPeripheralType_DualShock},
        {padModel::DualShock, false, ilPeripheralType_DualShock},
        {padModel::Digital, false, ilPeripheralType_DigitalController},
    };
    // Unplugging at the end of each case makes the next model arrive at an empty port, so a type
    // left from the case before cannot pass for a new adoption.
    for (const auto& c : cases)
    {
        padPorts::SetModel(0, c.model);
        padPorts::SetConnected(0, true);
        padPorts::SetAnalog(0, c.analog);
        Step();
        EXPECT_EQ(PrimaryType(), c.type) << int(c.model) << " analog " << c.analog;
        EXPECT_EQ(m_port->PeripheralCount(), 1);
        // Only a digital controller configuration is registered, so both Dual Shock types have to
        // accept it as well.
        EXPECT_TRUE(m_port->PrimaryPeripheral()->IsConfigured()) << "through the digital configuration";
        padPorts::SetConnected(0, false);
        Step();
        EXPECT_EQ(m_port->PrimaryPeripheral(), nullptr);
        EXPECT_EQ(m_port->PeripheralCount(), 0);
    }
}

TEST_F(ilPortPlaystation2Test, FramesAreCorrectedForThePeripherals)
{
    padPorts::SetConnected(0, true);
    padPorts::SetButton(0, host::PadCross, true);
    padPorts::SetButton(0, host::PadStart, true);
    padPorts::SetStick(0, host::PadLX, 255);
    Step();
    auto* port = static_cast<ilPortPlaystation2*>(m_port);
    // Start is bit 0x08 of byte 2 and Cross is bit 0x40 of byte 3.
    EXPECT_EQ(port->Data()[2], 0x08) << "1 = pressed";
    EXPECT_EQ(port->Data()[3], 0x40);
    EXPECT_EQ(port->Data()[6], 127) << "digital mode: sticks at rest";
    EXPECT_FALSE(port->SoftResetIsPressed());
    ilPeripheral* pad = m_port->PrimaryPeripheral();
    ASSERT_NE(pad, nullptr);
    Step();
    // Cross carries flag 1 and Start has none, so holding both still gives 1.
    EXPECT_EQ(pad->ButtonCurrent(), 1u);
    EXPECT_EQ(pad->AxisValue(2), 0.0f);

    // Switching to analog mode re-adopts the same object in one update; the stick reads through.
    padPorts::SetAnalog(0, true);
    padPorts::SetButton(0, host::PadSelect, true);
    Step();
    EXPECT_EQ(m_port->PrimaryPeripheral(), pad);
    EXPECT_EQ(port->Data()[6], 255);
    // Cross and Start alone did not count as a soft reset; adding Select to them does.
    EXPECT_TRUE(port->SoftResetIsPressed());
    EXPECT_FLOAT_EQ(pad->AxisValue(2), 1.0f);
    EXPECT_TRUE(pad->GetAnalogState());
}

TEST_F(ilPortPlaystation2Test, PortsShareThePadLibrary)
{
    ilPort* second = ilPort::Open(1, ilPeripheralType_DualShock);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Controller Port 2");
    EXPECT_EQ(static_cast<ilPortPlaystation2*>(second)->ConsolePort(), 1);
    EXPECT_EQ(ilPortPlaystation2::LivePorts(), 2);
    padPorts::SetConnected(1, true);
    padPorts::SetButton(1, host::PadCross, true);
    Step();
    EXPECT_EQ(m_port->PrimaryPeripheral(), nullptr);
    ASSERT_NE(second->PrimaryPeripheral(), nullptr);
    EXPECT_EQ(second->PrimaryPeripheral()->ButtonCurrent(), 1u);

    delete second;
    // The count falls from 2 to 1 and the remaining port still updates. The library ends with the
    // last port, after which scePadPortOpen returns 0, its failure value.
    EXPECT_EQ(ilPortPlaystation2::LivePorts(), 1);
    Step();
    delete m_port;
    EXPECT_EQ(ilPortPlaystation2::LivePorts(), 0);
    alignas(64) unsigned char dma[256];
    EXPECT_EQ(scePadPortOpen(0, 0, dma), 0) << "the pad library was ended";
    m_port = ilPort::Open(0, ilPeripheralType_DualShock);
    EXPECT_NE(m_port, nullptr) << "and starts again with the next port";
}

} // namespace
