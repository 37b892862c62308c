// The restart menu under the debug controls display: walking sections and pages while directions are
// held, and Cross restarting the run under the chosen section.

#include "game/shell/UT_RestartMenu.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugText.h"

#include "tests/game/shell/UT_DebugFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// The menu is driven through real input: a test presses or holds pad buttons, each step runs
// Update(), and the result is read from the config, the game or the test device. A page's active
// section index is only the cursor, while the config's active section name is the one in force,
// which changes on a commit.
class utRestartMenuTest : public utTest::DebugFixture
{
protected:
    void SetUp() override
    {
        DebugFixture::SetUp();
        // Page 0 gets four sections and page 1 three. Alpha and Beta carry a value each, so a test
        // can tell from a config field which section was applied. Both files must exist before
        // Startup().
        Write("host/orv.ini", "[Common]\n[Alpha]\nm_numLives 7\n[Beta]\nm_multiplayer 1\n[Gamma]\n");
        Write("host/orvLevel.ini", "[Common]\n[Low]\n[High]\n");
        m_config->Startup();
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        m_text = std::make_unique<utDebugText>();
        m_display = std::make_unique<utDebugControlsDisplay>();
        m_menu = new utRestartMenu;
        m_menu->SetName("f3");
        // From here the menu hangs under the display. TearDown() resets the display alone, so
        // m_menu must not be used after that.
        m_menu->SetParent(m_display.get(), spSceneNode::c_first);
        StartInput(ovInputCmdMode_InGame);
        m_display->ShowPage(m_menu);
        m_manager->SetCommandMode(ovInputCmdMode_ConfigMenu);
        Step(8);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp(): the display and its menu go while the debug
        // text still exists.
        m_display.reset();
        m_text.reset();
        m_config->Shutdown();
        // The finish reason is static and outlives the fixture, so it is cleared at both ends to
        // keep one test's restart out of the next.
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        DebugFixture::TearDown();
    }

    void Update() { m_menu->Update(); }

    shGameConfigPage& Page(int index) const { return *m_config->GetPage(index); }

    std::unique_ptr<utDebugText> m_text;
    std::unique_ptr<utDebugControlsDisplay> m_display;
    utRestartMenu* m_menu = nullptr;
};

} // namespace

TEST_F(utRestartMenuTest, TwoHeldDirectionsStepTogetherEveryTenthOfASecond)
{
    struct State
    {
        int32_t page;
        int32_t section0;
        int32_t section1;
        bool operator==(const State&) const = default;
    };
    // Both pages' sections are watched because the page changes as well, and a section step may
    // land on either page.
    const auto state = [this]
    {
        return State{m_config->GetActivePageIndex(), Page(0).GetActiveSectionIndex(),
                     Page(1).GetActiveSectionIndex()};
    };
    std::vector<int> pageSteps;
    std::vector<int> sectionSteps;
    State last = state();
    Buttons({host::PadDown, host::PadRight}, true);
    for (int step = 0; step < 60; ++step)
    {
        Step(1, [this] { Update(); });
        const State now = state();
        if (now.page != last.page)
            pageSteps.push_back(step);
        if (now.section0 != last.section0 || now.section1 != last.section1)
            sectionSteps.push_back(step);
        last = now;
    }
    Buttons({host::PadDown, host::PadRight}, false);
    // One second held: both step on the same updates, each more than 0.1 s (six refreshes) after
    // the last.
    EXPECT_EQ(pageSteps, sectionSteps);
    // From a first step at 0, gaps of seven give 0, 7 ... 56, nine steps, and gaps of six give 0,
    // 6 ... 54, ten. A first step at 4 with gaps of seven leaves eight. Such counts also need both
    // walks to wrap round: stopping at the ends would allow one page change and five section
    // changes (3 + 2).
    ASSERT_GE(pageSteps.size(), 8u);
    ASSERT_LE(pageSteps.size(), 10u);
    for (size_t i = 1; i < pageSteps.size(); ++i)
    {
        EXPECT_GE(pageSteps[i] - pageSteps[i - 1], 6) << i;
        EXPECT_LE(pageSteps[i] - pageSteps[i - 1], 7) << i;
    }
}

TEST_F(utRestartMenuTest, CrossRestartsUnderTheChosenSectionAlsoWhenItIsInForce)
{
    // The menu is never handed this object, yet Cross must end it, so it has to exist before the
    // press.
    ovGame game;
    // Down twice from "Common": "Beta".
    Press({host::PadDown}, [this] { Update(); });
    Press({host::PadDown}, [this] { Update(); });
    ASSERT_STREQ(Page(0).GetSectionName(Page(0).GetActiveSectionIndex()), "Beta");
    // Both records are emptied here so that the checks below see only what the press of Cross
    // draws.
    m_device->Take();
    m_device->m_text.clear();
    Press({host::PadCross}, [this] { Update(); });
    EXPECT_STREQ(m_config->GetActiveSectionName(), "Beta");
    // Set by Beta's own line in orv.ini, which shows that the section's values were applied and
    // not just its name.
    EXPECT_TRUE(m_config->m_multiplayer);
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_Ended);
    EXPECT_EQ(game.GetExecuteState(), ovExecutor::ExecuteState_Ended);
    // One frame drawn at once, holding the word.
    const Lines log = m_device->Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "BeginFrame"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "EndFrame"), 1);
    EXPECT_EQ(m_device->m_text, Lines{"20,15 ffffff7f RESTARTING"});

    // Again on the section in force.
    game.SetExecuteState(ovExecutor::ExecuteState_Running);
    // Reset together with the execute state. Left as they were, the first press would already
    // satisfy the checks below.
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
    Press({host::PadCross}, [this] { Update(); });
    EXPECT_STREQ(m_config->GetActiveSectionName(), "Beta");
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_Ended);
    EXPECT_EQ(game.GetExecuteState(), ovExecutor::ExecuteState_Ended);
}

TEST_F(utRestartMenuTest, SectionsShowWhichIsChosenAndWhichIsInForce)
{
    // "Alpha" in force, "Gamma" chosen.
    Press({host::PadDown}, [this] { Update(); });
    // Puts Alpha in force without a restart. The two presses that follow move only the cursor,
    // which separates the two markings.
    m_config->CommitToSection();
    Press({host::PadDown}, [this] { Update(); });
    Press({host::PadDown}, [this] { Update(); });
    m_device->Take();
    m_device->m_text.clear();
    m_menu->Render();
    // A section's row is 5 plus its index. Alpha, in force, and Gamma, chosen, each differ in
    // colour from the plain Common and Beta. The page not shown has spaces where the other has >
    // and <, so names keep their width: 3 + 9 characters + 1 puts the second at column 13.
    const Lines expected = {
        "10,5 ff257421 Common",   "10,6 ff257485 Alpha",          "10,7 ff257421 Beta", "10,8 ff57b03f Gamma",
        "3,2 ff257485 >orv.ini<", "13,2 ff257421  orvLevel.ini ", "1,29 ff7f7f7f f3",
    };
    EXPECT_EQ(m_device->m_text, expected);
    const Lines log = m_device->Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 8 0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 4 2"), log.end());
}

TEST_F(utRestartMenuTest, WithoutSectionsTheMenuIsInert)
{
    ovGame game;
    m_config->Shutdown();
    shGameConfig::s_instance = nullptr;
    Press({host::PadCross, host::PadDown}, [this] { Update(); });
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_None);
    EXPECT_EQ(game.GetExecuteState(), ovExecutor::ExecuteState_Running);
    // The pointer goes back before Startup(), so that TearDown() shuts down a config that is
    // started and registered again.
    shGameConfig::s_instance = m_config.get();
    m_config->Startup();
}
