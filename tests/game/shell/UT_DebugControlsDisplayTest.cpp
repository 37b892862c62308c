// The debug-page switchboard: the menu and its group filter, paging, repeat and the command modes.

#include "game/shell/UT_DebugControlsDisplay.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "shell/UT_HostCommunication.h"

#include "tests/game/shell/UT_DebugFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class NamedPage : public utDebugControlPage
{
public:
    NamedPage(const char* name, Group group)
    {
        SetName(name);
        SetGroup(group);
    }
    void OnFocusGained() override { ++m_gained; }
    void OnFocusLost() override { ++m_lost; }
    int m_gained = 0;
    int m_lost = 0;
};

// Pages of the groups All, Coders, Designers, Coders, All.
class utDebugControlsDisplayTest : public utTest::DebugFixture
{
protected:
    void SetUp() override
    {
        DebugFixture::SetUp();
        ovCutSceneSystem::SetCutSceneActive(false);
        m_display = std::make_unique<utDebugControlsDisplay>();
        const utDebugControlPage::Group groups[] = {
            utDebugControlPage::Group_All, utDebugControlPage::Group_Coders,
            utDebugControlPage::Group_Designers, utDebugControlPage::Group_Coders,
            utDebugControlPage::Group_All};
        const char* names[] = {"p0", "p1", "p2", "p3", "p4"};
        for (int i = 0; i < 5; ++i)
        {
            m_pages[i] = new NamedPage(names[i], groups[i]);
            utDebugScreenCreationHelper layout(m_pages[i]);
        }
    }

    void TearDown() override
    {
        m_display.reset();
        ovCutSceneSystem::SetCutSceneActive(false);
        DebugFixture::TearDown();
    }

    void Act(std::initializer_list<host::PadButton> buttons, int rest = 7)
    {
        Press(
            buttons, [this] { m_display->Update(); }, rest);
    }

    int Index(const utDebugControlPage* page) const
    {
        for (int i = 0; i < 5; ++i)
            if (m_pages[i] == page)
                return i;
        return -1;
    }

    std::unique_ptr<utDebugControlsDisplay> m_display;
    NamedPage* m_pages[5] = {};
};

} // namespace

TEST_F(utDebugControlsDisplayTest, TheLinkStartsWithTheDisplayAndTheLayoutAttachesPages)
{
    EXPECT_EQ(utDebugControlsDisplay::GetInstance(), m_display.get());
    EXPECT_NE(utHostCommunication::GetInstance(), nullptr);
    EXPECT_STREQ(m_display->GetName(), "Debug Controls Display");
    EXPECT_EQ(m_display->GetChildCount(), 5);
    EXPECT_EQ(m_display->GetShownPage(), nullptr);
    m_display.reset();
    EXPECT_EQ(utHostCommunication::GetInstance(), nullptr);
    EXPECT_EQ(utDebugControlsDisplay::GetInstance(), nullptr);
}

TEST_F(utDebugControlsDisplayTest, TheCodersFilterSkipsOtherGroupsWhilePagingVisitsEveryPage)
{
    StartInput(ovInputCmdMode_InGame);
    Act({host::PadSquare, host::PadUp});
    ASSERT_TRUE(m_display->IsMenuOpen());
    // Next group: "Coders", and the selection moves to its first page.
    Act({host::PadRight});
    EXPECT_EQ(m_display->GetGroupFilter(), 1);
    EXPECT_EQ(Index(m_display->GetSelectedPage()), 1);
    Act({host::PadDown});
    EXPECT_EQ(Index(m_display->GetSelectedPage()), 3);
    Act({host::PadDown});
    EXPECT_EQ(Index(m_display->GetSelectedPage()), 3) << "no Coders page after the last";
    Act({host::PadUp});
    EXPECT_EQ(Index(m_display->GetSelectedPage()), 1);
    // Previous group twice: back to "Designers" then "Coders"; the selection stays.
    Act({host::PadLeft});
    Act({host::PadLeft});
    EXPECT_EQ(m_display->GetGroupFilter(), 2);
    EXPECT_EQ(Index(m_display->GetSelectedPage()), 1);

    // The menu lists the class names, the selection in its own colour.
    Act({host::PadCross});
    EXPECT_EQ(m_display->GetShownPage(), m_pages[1]);
    EXPECT_FALSE(m_display->IsMenuOpen());
    EXPECT_EQ(m_pages[1]->m_gained, 1);

    // With the menu closed, next and previous page visit every page whatever the filter.
    std::vector<int> visited;
    for (int i = 0; i < 5; ++i)
    {
        Act({host::PadSquare, host::PadRight}, 0);
        Buttons({host::PadSquare}, false);
        Step(7, [this] { m_display->Update(); });
        visited.push_back(Index(m_display->GetShownPage()));
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 0, 1}));
    Act({host::PadSquare, host::PadLeft}, 0);
    Buttons({host::PadSquare}, false);
    Step(7, [this] { m_display->Update(); });
    EXPECT_EQ(Index(m_display->GetShownPage()), 0);
    // Each page shown lost the focus when the next came.
    EXPECT_EQ(m_pages[1]->m_lost, 2);
    EXPECT_EQ(m_pages[2]->m_lost, 1);
}

TEST_F(utDebugControlsDisplayTest, AHeldDirectionStepsTheSelectionEveryTenthOfASecond)
{
    StartInput(ovInputCmdMode_InGame);
    Act({host::PadSquare, host::PadUp}, 0);
    // Held down from the frame after the menu opened: the timer set then lets the first step wait.
    Buttons({host::PadDown}, true);
    std::vector<int> selected;
    std::vector<uint64_t> at;
    int last = -2;
    Step(40,
         [&]
         {
             m_display->Update();
             const int now = Index(m_display->GetSelectedPage());
             if (now != last)
             {
                 selected.push_back(now);
                 at.push_back(hostClock::Cycles());
                 last = now;
             }
         });
    Buttons({host::PadDown}, false);
    // Nothing selected, then 1, 2, 3, 4 (p0 is where the menu starts drawing from, not selected).
    ASSERT_EQ(selected, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    for (size_t i = 2; i < at.size(); ++i)
    {
        const double seconds = static_cast<double>(at[i] - at[i - 1]) / ee::c_cpuCyclesPerSecond;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 0.1 + 1.0 / 50);
    }
}

TEST_F(utDebugControlsDisplayTest, TheMenuAndPagesReadInModeZeroAndGiveTheGamesModeBack)
{
    StartInput(ovInputCmdMode_InGame);
    Step();
    ASSERT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_InGame);
    Act({host::PadSquare, host::PadUp});
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_ConfigMenu);
    EXPECT_EQ(m_display->GetSavedCommandMode(), ovInputCmdMode_InGame);
    Act({host::PadDown});
    Act({host::PadCross});
    ASSERT_NE(m_display->GetShownPage(), nullptr);
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_ConfigMenu);
    EXPECT_EQ(m_display->GetSavedCommandMode(), ovInputCmdMode_InGame);
    // Hide-all closes the page: the game's mode is back.
    Act({host::PadSquare, host::PadDown});
    EXPECT_EQ(m_display->GetShownPage(), nullptr);
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_InGame);
    EXPECT_EQ(m_display->GetSavedCommandMode(), ovInputCmdMode_None);
    // Hide-all from hidden shows the last page again.
    const utDebugControlPage* last = m_display->GetLastPage();
    Act({host::PadSquare, host::PadDown});
    EXPECT_EQ(m_display->GetShownPage(), last);
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_ConfigMenu);
}

TEST_F(utDebugControlsDisplayTest, AModeSavedDuringACutSceneComesBackAsInGameOnceItEnded)
{
    StartInput(ovInputCmdMode_CutScene);
    ovCutSceneSystem::SetCutSceneActive(true);
    // The host keyboard: "7" toggles the menu.
    g_hostKeyWentDown = true;
    g_lastKey = '7';
    Step(1, [this] { m_display->Update(); });
    ASSERT_TRUE(m_display->IsMenuOpen());
    EXPECT_EQ(m_display->GetSavedCommandMode(), ovInputCmdMode_CutScene);
    Step(7, [this] { m_display->Update(); });
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_ConfigMenu);
    ovCutSceneSystem::SetCutSceneActive(false);
    g_hostKeyWentDown = true;
    g_lastKey = '7';
    Step(1, [this] { m_display->Update(); });
    EXPECT_FALSE(m_display->IsMenuOpen());
    Step();
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_InGame);

    // While the cut-scene still runs, its mode comes back.
    m_manager->SetCommandMode(ovInputCmdMode_CutScene);
    ovCutSceneSystem::SetCutSceneActive(true);
    Step(7, [this] { m_display->Update(); });
    Act({host::PadSquare, host::PadUp});
    Act({host::PadSquare, host::PadUp});
    Step();
    EXPECT_EQ(m_manager->GetCommandMode(), ovInputCmdMode_CutScene);
}

TEST_F(utDebugControlsDisplayTest, TheMenuShowsTheGroupTabsAndTheFilteredPages)
{
    StartInput(ovInputCmdMode_InGame);
    m_device->Take();
    m_display->Render();
    EXPECT_TRUE(m_device->Take().empty()) << "nothing while the menu is closed";
    Act({host::PadSquare, host::PadUp});
    m_device->Take();
    m_display->Render();
    const std::vector<std::string> log = m_device->Take();
    const auto has = [&](const std::string& start)
    {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    // The backdrop and the "All" tab in the backdrop's colour, reaching it; the other tabs darker, a row
    // short (the device counts rows down from the top).
    EXPECT_TRUE(has("RenderRect 10 140 390 370 d8000019"));
    EXPECT_TRUE(has("RenderRect 10 120 131.67 140 d8000019"));
    EXPECT_TRUE(has("RenderRect 136.67 120 258.34 139 bf0c0c19"));
    EXPECT_TRUE(has("RenderRect 263.34 120 385.01 139 bf0c0c19"));
    // Nothing was selected: the first page becomes the selection.
    EXPECT_EQ(m_display->GetSelectedPage(), m_pages[0]);
}
