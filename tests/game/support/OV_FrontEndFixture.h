#pragma once
// The front end's screens (tests/data/ui/frontend.tui) over the menu items' world (MenuItemFixture):
// the game's screen list, a UI system started on the file with resources loaded, and a pad in port 0
// read by an input manager in the front end's command mode, so that a test presses start and watches
// what the screens do. "LegalScreen" is a splash after 0.5 s to "TitleScreen"; "EndScreen" leaves
// after 2 s to "ShutdownQuokka" and is not skippable; the language screens hold 5 (Europe) and 3 (USA)
// entries; "PauseScreen" has resume, vibration (a toggle off/on) and quit; "QuitConfirmScreen" quit
// and stay; "ControllerMissingScreen" a text. Each screen moves in and out at once.

#include "tests/game/support/OV_MenuItemFixture.h"
#include "tests/game/support/OV_PluggedPad.h"

#include "game/frontend/OV_UIScreenList.h"

#include "platform/lib/PAD_Pad.h"
#include "shell/OV_InputManager.h"
#include "support/UT_RegionAndBroadcast.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace ovTest
{

class FrontEndFixture : public MenuItemFixture
{
protected:
    static constexpr float c_step = 1.0f / 50.0f;

    void SetUp() override
    {
        MenuItemFixture::SetUp();
        ovUISystem::Shutdown(false);
        Write("host/frontend.tui", ReadUIDataFile("frontend.tui"));
        {
            std::ifstream map(std::string(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM"), std::ios::binary);
            std::stringstream bytes;
            bytes << map.rdbuf();
            Write("host/inputmap/ps2.tsm", bytes.str());
        }
        m_pad = std::make_unique<PluggedPad>(c_step);
        m_input = &m_pad->Input();
        SetRegion(utRegion_Europe);
        ovUIScreenList::Install();
        ovUISystem::Startup("frontend", OVUISystemDataType_Text, "", true);
    }
    void TearDown() override
    {
        ovUISystem::Shutdown(true);
        SetRegion(m_regionBefore);
        m_input = nullptr;
        m_pad.reset();
        MenuItemFixture::TearDown();
    }

    // The UI system started again on another file of tests/data/ui ("nameentry" for nameentry.tui).
    void UseData(const char* name)
    {
        ovUISystem::Shutdown(false);
        Write(std::string("host/") + name + ".tui", ReadUIDataFile((std::string(name) + ".tui").c_str()));
        ovUISystem::Startup(name, OVUISystemDataType_Text, "", true);
    }

    void Read() { m_pad->Read(); }
    // Start goes down (seen pressed at the next read) or comes up.
    static void Start(bool down) { padPorts::SetButton(0, host::PadStart, down); }

    static qkSystem& System() { return *ovUISystem::GetInstance()->GetSystem(); }
    template <typename Screen>
    static Screen& Get(const char* name)
    {
        return *static_cast<Screen*>(System().GetScreen(kswString(name)));
    }
    // Goes to the screen and runs one update, so that it is active.
    static void Show(const char* name)
    {
        ovUISystem::GetInstance()->GoToScreen(kswString(name));
        System().Update(0.0f);
    }
    // Waits the seconds on the virtual clock, then reads the pad and updates the menus one step.
    void Step(float seconds = c_step)
    {
        hostClock::Advance(static_cast<uint64_t>(seconds * static_cast<double>(ee::c_cpuCyclesPerSecond)));
        Read();
        ovUISystem::GetInstance()->Update(seconds);
    }
    // A press of start: down for a step (the read of that step sees it go down), then up.
    void PressStart()
    {
        Start(true);
        Step(0.0f);
        Start(false);
        Read();
    }

    // The console's region as the region file gives it; the one before comes back at the end.
    static void SetRegion(int32_t region)
    {
        s_region = region;
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::ReadRegionCode();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }

    std::unique_ptr<PluggedPad> m_pad;
    ovInputManager* m_input = nullptr;

private:
    static utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
    {
        region = s_region;
        return utRegionAndBroadcast::ReadResult_Ok;
    }

    static inline int32_t s_region = utRegion_Europe;
    int32_t m_regionBefore = utRegionAndBroadcast::GetRegion();
};

} // namespace ovTest
