/*
 * Checks the platform-neutral part of ilPort: opening through registered creators, the update
 * order, ownership of peripherals, the choice of the primary one and how an adopted peripheral
 * finds its configuration. Logging ports and peripherals append to one shared string, so a single
 * comparison proves the order of a whole UpdateAll pass. The fixture registers two working
 * creators and a failing one, and TearDown deletes the open ports before it clears the registries.
 */
#include "shell/IL_Port.h"

#include "shell/IL_PeripheralPlaystation2.h"

#include "tests/shell/IL_TestInputs.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string s_log;

// Records its reads in s_log; its peripherals record theirs.
class LoggingPort : public ilPort
{
public:
    // ilPortCreator<LoggingPort> builds the port with this argument order, while the ilPort base
    // takes the name before the identifier.
    LoggingPort(ilPortID id, const kswString& name, ilPeripheralType primaryType)
        : ilPort(name, id, primaryType)
    {
    }

protected:
    void UpdateInternal(bool firstPort) override
    {
        s_log += "port" + std::to_string(Id()) + (firstPort ? "(first) " : " ");
    }
};

class LoggingPeripheral : public ilTest::Peripheral
{
public:
    LoggingPeripheral(ilPeripheralType type, const char* name, int* deleted = nullptr)
        : ilTest::Peripheral(type, name, deleted)
    {
    }
    // Each entry ends in a space, so the expected logs end in one too.
    void UpdateInternal() override { s_log += std::string(Name().c_str()) + " "; }
};

// Lets a test see that Open passes a creator's null on and adds no entry to OpenPorts.
class FailingCreator : public ilPortCreatorBase
{
public:
    ilPort* Create(ilPortID, ilPeripheralType) override { return nullptr; }
};

class ilPortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_log.clear();
        ilPort::ClearRegistries();
        ilPort::RegisterCreator(0, &m_creator0);
        ilPort::RegisterCreator(1, &m_creator1);
        ilPort::RegisterCreator(2, &m_failing);
    }
    void TearDown() override
    {
        // The port's destructor removes its entry, which is what ends this loop.
        while (!ilPort::OpenPorts().empty())
            delete ilPort::OpenPorts().begin()->second;
        ilPort::ClearRegistries();
    }

    // The creators are registered by address, so they are fixture members and outlive the
    // registrations that TearDown clears.
    ilPortCreator<LoggingPort> m_creator0{"Port A"};
    ilPortCreator<LoggingPort> m_creator1{"Port B"};
    FailingCreator m_failing;
    uint8_t m_data[32] = {};
};

TEST_F(ilPortTest, OpenAndUpdateInIdentifierOrder)
{
    // Opened in reverse, so that the log can only match if UpdateAll goes by identifier and not by
    // order of opening.
    ilPort* second = ilPort::Open(1, ilPeripheralType_DualShock);
    ilPort* first = ilPort::Open(0, ilPeripheralType_DualShock);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Name(), "Port A");
    first->AddPeripheral(new LoggingPeripheral(ilPeripheralType_DualShock, "a1"));
    first->AddPeripheral(new LoggingPeripheral(ilPeripheralType_DualShock, "a2"));
    second->AddPeripheral(new LoggingPeripheral(ilPeripheralType_DualShock, "b1"));
    ilPort::UpdateAll(false);
    // A port logs before its own peripherals, and these follow in the order they were added.
    EXPECT_EQ(s_log, "port0(first) a1 a2 port1 b1 ");

    EXPECT_EQ(ilPort::Open(2, ilPeripheralType_DualShock), nullptr) << "the creator failed";
    EXPECT_EQ(ilPort::Open(7, ilPeripheralType_DualShock), nullptr) << "no creator";
    EXPECT_EQ(ilPort::OpenPorts().size(), 2u);

    delete second;
    EXPECT_EQ(ilPort::OpenPorts().count(1), 0u);
    first->RemoveAllPeripherals();
}

TEST_F(ilPortTest, OpeningAnOpenPortIsFatal)
{
    ASSERT_NE(ilPort::Open(0, ilPeripheralType_DualShock), nullptr);
    // The statement runs in a child process, so the changed settings do not reach later tests. The
    // trace goes to stderr because that is where EXPECT_DEATH looks for the message.
    EXPECT_DEATH(
        {
            hostSettings settings = hostSettings::Current();
            settings.trace = hostTraceTarget::Stderr;
            hostSettings::Set(settings);
            ilPort::Open(0, ilPeripheralType_DualShock);
        },
        "ilPort::Open: Port named 'Port A' is already open");
}

TEST_F(ilPortTest, PeripheralsByIndexAndPrimary)
{
    ilPort* port = ilPort::Open(0, ilPeripheralType_DualShock2);
    int deleted = 0;
    auto* other = new LoggingPeripheral(ilPeripheralType_Joystick, "joy", &deleted);
    auto* pad = new LoggingPeripheral(ilPeripheralType_DualShock2, "pad", &deleted);
    port->AddPeripheral(other);
    EXPECT_EQ(port->PrimaryPeripheral(), nullptr) << "not of the primary type";
    port->AddPeripheral(pad);
    EXPECT_EQ(port->PrimaryPeripheral(), pad);
    EXPECT_EQ(port->Peripheral(0), other);
    EXPECT_EQ(port->Peripheral(1), pad);
    // Indices below zero and past the end give null, so a caller can probe without checking
    // PeripheralCount first.
    EXPECT_EQ(port->Peripheral(-1), nullptr);
    EXPECT_EQ(port->Peripheral(2), nullptr);
    EXPECT_FALSE(other->IsConfigured()) << "no configuration registered";

    // This changes the primary type as well as the current primary: after the removal below, a new
    // joystick becomes primary though the port was opened for a Dual Shock 2.
    port->SetPrimaryPeripheral(other);
    EXPECT_EQ(port->PrimaryPeripheral(), other);
    port->RemoveAllPeripherals();
    // The port owns its peripherals, so removing them runs both destructors.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(port->PrimaryPeripheral(), nullptr);
    EXPECT_EQ(port->Peripheral(0), nullptr);

    // The primary type is now the joystick's.
    auto* joystick = new LoggingPeripheral(ilPeripheralType_Joystick, "joy2");
    port->AddPeripheral(joystick);
    EXPECT_EQ(port->PrimaryPeripheral(), joystick);
    port->RemoveAllPeripherals();
}

TEST_F(ilPortTest, AdoptedPeripheralsAreConfigured)
{
    // The three configurations give Cross the different flags 1, 2 and 4, so the resulting value
    // tells which one was applied.
    ilPeripheralConfig dualShock(ilPeripheralType_DualShock);
    dualShock.SetButtonFlag("Cross", 1);
    ilPeripheralConfig dualShock2(ilPeripheralType_DualShock2);
    dualShock2.SetButtonFlag("Cross", 2);
    ilPeripheralConfig replacement(ilPeripheralType_DualShock2);
    replacement.SetButtonFlag("Cross", 4);
    // Registered in the opposite of type order: if registration order counted, the digital
    // controller would get flag 2 and not 1.
    ilPort::SetDefaultConfig(&dualShock2);
    ilPort::SetDefaultConfig(&dualShock);
    ilPort* port = ilPort::Open(0, ilPeripheralType_DualShock);

    // A digital controller has no configuration of its own: the first it accepts, in type order.
    auto* digital = new ilDigitalControllerPlaystation2(m_data, 0, 0);
    port->AddPeripheral(digital);
    EXPECT_TRUE(digital->IsConfigured());
    m_data[3] = 0x40;
    digital->Update(false);
    EXPECT_EQ(digital->ButtonCurrent(), 1u);

    // Its own type's configuration wins; a second registration replaces the first.
    ilPort::SetDefaultConfig(&replacement);
    auto* pad2 = new LoggingPeripheral(ilPeripheralType_DualShock2, "pad2");
    ilTest::Button* cross = pad2->AddTestButton("Cross");
    port->AddPeripheral(pad2);
    EXPECT_EQ(cross->Mask(), 4u);

    // No registered configuration accepts the gun, and it is still added, just unconfigured.
    auto* gun = new LoggingPeripheral(ilPeripheralType_NamcoGun, "gun");
    port->AddPeripheral(gun);
    EXPECT_FALSE(gun->IsConfigured());
    port->RemoveAllPeripherals();
}

} // namespace
