#pragma once
// The debug tools' test bench: an input manager over the stand-in pad in port 0 (its symbol map from
// the project's disc), the recording console device for text and immediate drawing, the host link on
// its loopback, all on the virtual clock.

#include "shell/IL_Port.h"
#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_DebugInputManager.h"

#include "render/device/SP_Immediate.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/DECI2_Library.h"
#include "platform/lib/PAD_Pad.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/SP_TestConsoleDevice.h"

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>

namespace utTest
{

class DebugFixture : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        m_savedSettings = hostSettings::Current();
        hostSettings settings = m_savedSettings;
        settings.hostLink = hostLinkKind::Loopback;
        hostSettings::Set(settings);
        deci2Host::Reset();
        hostClock::Reset(hostClockKind::Virtual);
        padPorts::Reset();
        ilPort::ClearRegistries();
        ovInputConfigUtil::InitConfigMaps();
        m_config = std::make_unique<shGameConfig>();
        std::ifstream disc(std::string(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM"), std::ios::binary);
        ASSERT_TRUE(disc.good());
        std::stringstream map;
        map << disc.rdbuf();
        Write("host/inputmap/ps2.tsm", map.str());
        utDebugInputManager::ResetHostState();
        m_device = std::make_unique<spTest::ConsoleDevice>();
        spImmediate::SetDevice(m_device.get());
    }

    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        m_device.reset();
        if (m_manager != nullptr && m_manager->IsStarted())
            m_manager->Shutdown();
        m_manager.reset();
        m_config.reset();
        ilPort::ClearRegistries();
        padPorts::Reset();
        utDebugInputManager::ResetHostState();
        deci2Host::Reset();
        hostSettings::Set(m_savedSettings);
        hrTest::Folder::TearDown();
    }

    // The manager in the mode, a pad plugged into port 0 and settled.
    void StartInput(ovInputCmdMode mode)
    {
        m_manager = std::make_unique<ovInputManager>();
        m_manager->Startup(ovInputManagerSymbolMapConversion_None);
        m_manager->SetCommandMode(mode);
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
        Step(8);
        ASSERT_TRUE(m_manager->IsControllerConnected(0));
    }

    // One vertical blank and one manager update per step; then the work of the step.
    template <typename Work>
    void Step(int count, Work work)
    {
        for (int i = 0; i < count; ++i)
        {
            ee::IdleWait();
            m_manager->Update(1.0f / 60.0f);
            work();
        }
    }
    void Step(int count = 1)
    {
        Step(count, [] {});
    }

    static void Buttons(std::initializer_list<host::PadButton> buttons, bool down)
    {
        for (host::PadButton button : buttons)
            padPorts::SetButton(0, button, down);
    }

    // Presses the buttons for one step (the work sees them go down), releases them and lets the work
    // run for the rest steps after.
    template <typename Work>
    void Press(std::initializer_list<host::PadButton> buttons, Work work, int rest = 15)
    {
        Buttons(buttons, true);
        Step(1, work);
        Buttons(buttons, false);
        Step(rest, work);
    }

    // The host pointer placed so that MousePosition answers the point.
    static void PointerAt(float x, float y) { g_currentPoint = mlVector2D(x, 480.0f - 30.0f - y); }

    hostSettings m_savedSettings;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<ovInputManager> m_manager;
    std::unique_ptr<spTest::ConsoleDevice> m_device;
};

} // namespace utTest
