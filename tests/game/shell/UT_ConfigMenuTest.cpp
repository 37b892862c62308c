/*
 * Drives the configuration menu over ini pages written to a test folder, and checks what it draws,
 * which section it commits and how it answers the pad. The fixture prepares the pad map, the
 * region file and a recording render device; a test then writes its pages, starts the config and
 * only after that creates a menu. Some tests run the whole menu through Execute, some call single
 * render methods, and others step ExecuteSimulations frame by frame while buttons or a script feed
 * the pad. The config's active section name stays empty until a section is committed, so it serves
 * as the evidence of a commit.
 */
#include "game/shell/UT_ConfigMenu.h"

#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_RegionCodeFile.h"
#include "shell/UT_ExecutionProfiler.h"

#include "game/shell/UT_DebugText.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/PAD_Pad.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_TestExecutorDevice.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

using Lines = std::vector<std::string>;

class utConfigMenuTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        // The pad ports are shared by the whole process, so they are reset before and after each
        // test.
        padPorts::Reset();
        ovInputConfigUtil::InitConfigMaps();
        std::ifstream disc(std::string(ORV_SOURCE_DIR "/disc/ORV2/INPUTMAP/PS2.TSM"), std::ios::binary);
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a config that was never made.
        ASSERT_TRUE(disc.good());
        std::stringstream map;
        map << disc.rdbuf();
        Write("host/inputmap/ps2.tsm", map.str());
        Write("host/region.trg", "~RegionCode\n{\n\t1\n}\n");
        utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
        // Startup comes after the region file and its reader are both in place.
        utRegionAndBroadcast::Startup();
        spRenderDeviceManager::SetDeviceMaker(&ovTest::ExecutorDevice::Make);
    }

    void TearDown() override
    {
        // The config is null when StartConfig was not reached, or when a test that loops over
        // cases has already released its own.
        if (m_config != nullptr && m_config->IsStarted())
            m_config->Shutdown();
        m_config.reset();
        spRenderDeviceManager::SetDeviceMaker(nullptr);
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        padPorts::Reset();
        hrTest::Folder::TearDown();
    }

    // Starts a config over the given text as orv.ini; an empty string writes no file, which gives
    // a config without that page. Other pages must be written before this call. A test that calls
    // it again shuts down and resets the previous config first.
    void StartConfig(const std::string& page)
    {
        if (!page.empty())
            Write("host/orv.ini", page);
        m_config = std::make_unique<shGameConfig>();
        m_config->Startup();
    }

    // Runs the menu as the shell does; returns the device log and the printed text.
    std::pair<Lines, Lines> RunMenu()
    {
        utConfigMenu* menu = new utConfigMenu;
        menu->Startup();
        spTest::ConsoleDevice* device = spTest::ConsoleDevice::s_current;
        // The log and text gathered during Startup are dropped, so the result holds only what
        // Execute draws.
        device->Take();
        device->m_text.clear();
        menu->Execute();
        m_state = menu->GetExecuteState();
        // Taken before Shutdown, so nothing the menu does while closing gets into the result.
        std::pair<Lines, Lines> drawn(device->Take(), device->m_text);
        menu->Shutdown();
        delete menu;
        return drawn;
    }

    // Matches a whole recorded line, written as column,row, then the colour as alpha, red, green
    // and blue in hex, then the text. A wrong position or colour therefore fails just as wrong
    // text does.
    static bool Printed(const Lines& text, const std::string& line)
    {
        return std::find(text.begin(), text.end(), line) != text.end();
    }

    utExecutionProfiler m_profiler;
    std::unique_ptr<shGameConfig> m_config;
    // Starts as Running, so a test that expects Ended relies on RunMenu having stored the menu's
    // state.
    ovExecutor::ExecuteState m_state = ovExecutor::ExecuteState_Running;
};

} // namespace

TEST_F(utConfigMenuTest, ASingleSectionIsCommittedInTheFirstFrameWithOnlyTheSelectionDrawn)
{
    StartConfig("[Common]\nm_skipFMV 1\n");
    EXPECT_STREQ(m_config->GetActiveSectionName(), "");
    const auto [device, text] = RunMenu();
    EXPECT_EQ(m_state, ovExecutor::ExecuteState_Ended);
    EXPECT_STREQ(m_config->GetActivePageName(), "orv.ini");
    EXPECT_STREQ(m_config->GetActiveSectionName(), "Common");
    EXPECT_TRUE(m_config->m_skipFMV);
    // One frame: the selection frame drawn inside the input pass; the ending frame is not rendered.
    EXPECT_EQ(std::count(device.begin(), device.end(), "BeginFrame"), 1);
    EXPECT_EQ(std::count(device.begin(), device.end(), "EndFrame"), 1);
    // The scene display clears the screen to black before the text.
    EXPECT_EQ(std::count_if(device.begin(), device.end(),
                            [](const std::string& line) {
                                // rfind with position 0 is a prefix test; ff000000 is opaque
                                // black.
                                return line.rfind("ClearViewport", 0) == 0 &&
                                       line.find(" ff000000 ") != line.npos;
                            }),
              1);
    EXPECT_TRUE(Printed(text, "5,9 ffd9ba3f Selected: Common"));
    EXPECT_TRUE(Printed(text, "19,2 ffd9ba3f -ooO()  Orvane Corps  ()Ooo-"));
    // The milestone line pulses from nothing at the first frame.
    EXPECT_TRUE(Printed(text, "22,3 00000000 Milestone 6 (05th Apr)"));
    // With a single section there is nothing to choose, so the options list is never drawn.
    EXPECT_FALSE(Printed(text, "5,10 ffd9ba3f Please select:"));
    // The section's text, from the character after its "[" line's start.
    EXPECT_TRUE(Printed(text, "28,10 ff11560d Common]"));
    EXPECT_TRUE(Printed(text, "28,11 ff11560d m_skipFMV 1"));
}

TEST_F(utConfigMenuTest, WithoutAPageTheMenuEndsAtOnceAndCommitsNothing)
{
    StartConfig("");
    const auto [device, text] = RunMenu();
    EXPECT_EQ(m_state, ovExecutor::ExecuteState_Ended);
    EXPECT_STREQ(m_config->GetActiveSectionName(), "");
    // Not even one frame is begun when there is no page to show.
    EXPECT_EQ(std::count(device.begin(), device.end(), "BeginFrame"), 0);
    EXPECT_TRUE(text.empty());
}

TEST_F(utConfigMenuTest, TheOptionsListShowsThreeSectionsBeforeTheActiveOneAndTenAfter)
{
    std::string page = "[Common]\nm_skipFMV 1\n";
    // Twelve levels are two more than the list shows after the active section, so Level11 and
    // Level12 must be left out.
    for (int i = 1; i <= 12; ++i)
        page += "[Level" + std::to_string(i) + "]\nm_numLives " + std::to_string(i) + "\n";
    StartConfig(page);
    utConfigMenu menu;
    menu.Startup();
    spTest::ConsoleDevice* device = spTest::ConsoleDevice::s_current;
    device->m_text.clear();
    menu.RenderOptions();
    menu.RenderPageName();
    // The first section is active: rows 11 to 13 stay empty, rows 15 to 24 hold the next ten.
    EXPECT_EQ(device->m_text.front(), "5,10 ffd9ba3f Please select:");
    EXPECT_TRUE(Printed(device->m_text, "6,14 ff404040 ->Common"));
    EXPECT_TRUE(Printed(device->m_text, "6,15 ff257421 Level1"));
    EXPECT_TRUE(Printed(device->m_text, "6,24 ff257421 Level10"));
    EXPECT_TRUE(Printed(device->m_text, "5,8 ffc0dcc0 >orv.ini<"));
    // The prompt, Common, ten levels and the page name make 13 lines.
    EXPECT_EQ(device->m_text.size(), 13u);

    m_config->GetPage(0)->NextSection();
    m_config->GetPage(0)->NextSection();
    device->m_text.clear();
    menu.RenderOptions();
    // The active section keeps row 14 and the list moves around it: with Level2 active at index 2,
    // Common stands two rows higher, at 14 - 2 = 12.
    EXPECT_TRUE(Printed(device->m_text, "6,12 ff404040 Common"));
    EXPECT_TRUE(Printed(device->m_text, "6,14 ff57b03f ->Level2"));
    menu.Shutdown();
}

TEST_F(utConfigMenuTest, DebugTextSwitchesColourAtItsEscapes)
{
    StartConfig("");
    utConfigMenu menu;
    menu.Startup();
    spTest::ConsoleDevice* device = spTest::ConsoleDevice::s_current;
    device->m_text.clear();
    // Escapes take up no columns: "ab" starts at column 2, so "cd" starts at 4 and "ef" at 6. The
    // red value 300 is clamped to ff and does not wrap, 7 becomes 07, and "^c-" returns to the
    // colour passed in. "^cx" is not a valid escape, so it is printed as it stands, as a run of
    // its own.
    utDebugText::GetInstance()->Print(2, 3, spColor(1.0f, 0.0f, 0.0f, 1.0f), "ab^c0,300,7,cd^c-ef^cx");
    EXPECT_EQ(device->m_text,
              (Lines{"2,3 ffff0000 ab", "4,3 ff00ff07 cd", "6,3 ffff0000 ef", "8,3 ffff0000 ^cx"}));
    menu.Shutdown();
}

TEST_F(utConfigMenuTest, ASectionLongerThanTheScreenIsDrawnToTheScreensLastRow)
{
    std::string page = "[Common]\nm_skipFMV 1\n[Long]\n";
    for (int i = 0; i < 3000; ++i)
        page += "m_line" + std::to_string(i) + " 1\n";
    StartConfig(page);
    // Makes the long section the active one, whose content is drawn.
    m_config->GetPage(0)->NextSection();
    utConfigMenu menu;
    menu.Startup();
    spTest::ConsoleDevice* device = spTest::ConsoleDevice::s_current;
    device->m_text.clear();
    menu.RenderOptionContent();
    // 448 lines of 8-pixel cells: rows 10 to 55, the section's name and its first 45 lines.
    ASSERT_EQ(device->m_text.size(), 46u);
    EXPECT_EQ(device->m_text.front(), "28,10 ff11560d Long]");
    EXPECT_EQ(device->m_text.back(), "28,55 ff11560d m_line44 1");
    menu.Shutdown();
}

// The program's own pad script picks "Developer" whatever the frame rate: each frame moves the clock a
// fixed amount, the second case puts a read 1 ms after the first press begins.
TEST_F(utConfigMenuTest, TheRunScriptCommitsTheSecondSectionAtAnyFrameTime)
{
    const struct
    {
        int frameMs;
        int firstPressReadMs; // a frame falls this long after the refresh of the first press
    } cases[] = {{20, 0}, {31, 1}, {200, 0}};
    constexpr uint64_t c_cyclesPerMs = ee::c_cpuCyclesPerSecond / 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frameMs << " ms a frame");
        // Each case starts again from a reset virtual clock, so the script's timing and the frame
        // times below count from the same origin.
        hostClock::Reset(hostClockKind::Virtual);
        hostClock::SetVBlankRate(50, 1);
        padPorts::Reset();
        char error[256] = {};
        ASSERT_TRUE(padPorts::LoadScriptFile((std::string(ORV_SOURCE_DIR "/tools/developer.pad")).c_str(), error,
                                             sizeof(error)))
            << error;
        padPorts::SetConnected(0, true);
        StartConfig("[Common]\nm_skipFMV 1\n[Developer]\nm_skipFMV 0\n");
        utConfigMenu* menu = new utConfigMenu;
        menu->Startup();
        const uint64_t frame = c.frameMs * c_cyclesPerMs;
        // Picks the first frame time so that a later frame lands exactly on the wanted moment.
        // Taking refresh 120 at 2400 ms, the second case wants 2401 ms: 2401 % 31 = 14, and 14 +
        // 77 * 31 = 2401.
        uint64_t at = (hostClock::VBlankCycle(120) + c.firstPressReadMs * c_cyclesPerMs) % frame;
        bool ended = false;
        // The limit of 1000 frames turns a menu that never ends into a failed expectation instead
        // of a hang.
        for (int i = 0; i < 1000 && !ended; ++i, at += frame)
        {
            // The clock may already be past this frame's time; the subtraction is unsigned and
            // would wrap to a huge step without the check.
            if (at > hostClock::Cycles())
                hostClock::Advance(at - hostClock::Cycles());
            menu->ExecuteSimulations();
            ended = menu->GetExecuteState() != ovExecutor::ExecuteState_Running;
        }
        EXPECT_TRUE(ended);
        EXPECT_STREQ(m_config->GetActiveSectionName(), "Developer");
        menu->Shutdown();
        delete menu;
        // Released per case, so the next StartConfig begins with nothing committed.
        m_config->Shutdown();
        m_config.reset();
    }
}

// A lone Common section is committed at once, but beside another section it cannot be chosen. The
// second spelling shows that the name is compared without regard to case.
TEST_F(utConfigMenuTest, CrossOnCommonCommitsNothingAndTheMenuStays)
{
    for (const char* common : {"Common", "cOMMON"})
    {
        SCOPED_TRACE(common);
        padPorts::Reset();
        padPorts::SetConnected(0, true);
        StartConfig(std::string("[") + common + "]\nm_skipFMV 1\n[Developer]\nm_skipFMV 0\n");
        utConfigMenu* menu = new utConfigMenu;
        menu->Startup();
        const auto frame = [&]
        {
            ee::IdleWait();
            menu->ExecuteSimulations();
        };
        // Idle frames come first, then the press and the release are each held for three frames,
        // so a commit on either edge would be noticed.
        for (int i = 0; i < 10; ++i)
            frame();
        padPorts::SetButton(0, host::PadCross, true);
        for (int i = 0; i < 3; ++i)
            frame();
        padPorts::SetButton(0, host::PadCross, false);
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(menu->GetExecuteState(), ovExecutor::ExecuteState_Running);
        EXPECT_STREQ(m_config->GetActiveSectionName(), "");
        EXPECT_EQ(m_config->GetPage(0)->GetActiveSectionIndex(), 0);
        menu->Shutdown();
        delete menu;
        m_config->Shutdown();
        m_config.reset();
    }
}

// Held directions step at once, then sections every 0.15 s and pages every 0.3 s.
TEST_F(utConfigMenuTest, HeldDirectionsRepeatSectionsEveryFifteenHundredthsAndPagesEveryThreeTenths)
{
    std::string page = "[Common]\nm_skipFMV 1\n";
    // Thirty sections are more than the hold can step through: 1.2 s at 0.15 s a step gives about
    // nine changes, so the end of the list does not disturb the timing.
    for (int i = 1; i <= 30; ++i)
        page += "[S" + std::to_string(i) + "]\nm_numLives 1\n";
    for (const char* other : {"orvLevel.ini", "orvArt.ini", "orvVideo.ini"})
        Write(std::string("host/") + other, page);
    hostClock::Reset(hostClockKind::Virtual);
    hostClock::SetVBlankRate(50, 1);
    padPorts::SetConnected(0, true);
    StartConfig(page);
    ASSERT_EQ(m_config->GetPageCount(), 4);
    utConfigMenu* menu = new utConfigMenu;
    menu->Startup();
    for (int i = 0; i < 30; ++i)
    {
        ee::IdleWait();
        menu->ExecuteSimulations();
    }
    // Seconds between the changes of what the probe reads while the button is held for 1.2 seconds.
    const auto hold = [&](host::PadButton button, const std::function<int()>& probe)
    {
        std::vector<double> changes;
        int last = probe();
        padPorts::SetButton(0, button, true);
        const uint64_t start = hostClock::Cycles();
        while (hostClock::Cycles() - start < ee::c_cpuCyclesPerSecond * 12 / 10)
        {
            ee::IdleWait();
            menu->ExecuteSimulations();
            if (probe() != last)
            {
                last = probe();
                changes.push_back(static_cast<double>(hostClock::Cycles() - start) / ee::c_cpuCyclesPerSecond);
            }
        }
        padPorts::SetButton(0, button, false);
        // Frames with the button up separate the holds, so the next one counts as a fresh press.
        for (int i = 0; i < 30; ++i)
        {
            ee::IdleWait();
            menu->ExecuteSimulations();
        }
        return changes;
    };
    const double frame = 1.0 / 50.0;
    const std::vector<double> sections =
        hold(host::PadDown, [&] { return m_config->GetPage(m_config->GetActivePageIndex())->GetActiveSectionIndex(); });
    // Even at the slowest allowed pace seven changes fit: the first by 0.04 s, then six gaps of
    // 0.17 s, which ends at 1.06 s of the 1.2 s.
    ASSERT_GE(sections.size(), 7u);
    EXPECT_LT(sections[0], 2 * frame) << "a fresh press acts at once";
    for (size_t i = 1; i < sections.size(); ++i)
    {
        EXPECT_GE(sections[i] - sections[i - 1], 0.15 - 1e-6) << i;
        // A repeat can only take effect in a frame, so it may come up to one frame late but never
        // early; 1e-6 absorbs rounding.
        EXPECT_LE(sections[i] - sections[i - 1], 0.15 + frame + 1e-6) << i;
    }
    const std::vector<double> pages = hold(host::PadRight, [&] { return m_config->GetActivePageIndex(); });
    // The slowest pace gives 0.04 + 3 * 0.32 = 1.0 s for four changes. Four pages allow only three
    // moves in one direction, so paging must also come round to an earlier page.
    ASSERT_GE(pages.size(), 4u);
    EXPECT_LT(pages[0], 2 * frame);
    for (size_t i = 1; i < pages.size(); ++i)
    {
        EXPECT_GE(pages[i] - pages[i - 1], 0.3 - 1e-6) << i;
        EXPECT_LE(pages[i] - pages[i - 1], 0.3 + frame + 1e-6) << i;
    }
    // Moving through sections and pages commits nothing, so the menu is still running.
    EXPECT_EQ(menu->GetExecuteState(), ovExecutor::ExecuteState_Running);
    menu->Shutdown();
    delete menu;
}
