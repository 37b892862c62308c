// The main menus of the test screen "items": "mainmenu" centred (x -1, right -1) at y 300 with the
// choices "c" and "e" (30 and 50 pixels at scale 0.63, lines 16 high, 10 apart) and the edge responses
// "@top", "@bottom", "@left", "@right"; and the name-entry menu from x 100 to 500 at y 60. Brackets are
// 10 x 20, highlights 8 x 16. The screen moves in over half a second.
#include "game/ui/OV_ItemMenuMain.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"

#include <gtest/gtest.h>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

constexpr const char* c_mainMenuLine = "/userinterface/statusbar/but_line_sml_vline";

class ovItemMenuMainTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    static ovItemMenuMain& Menu() { return Get<ovItemMenuMain>("items", "mainmenu"); }
    std::vector<std::string> DrawItem(qkItem& item)
    {
        m_device.Take();
        item.Render();
        return m_device.Take();
    }
};

TEST_F(ovItemMenuMainTest, DecisionsWaitForTheScreen)
{
    EXPECT_EQ(Menu().GetDecision(), -1);
    EXPECT_EQ(Menu().ProcessInput(qkInput_Accept, 0), nullptr);
    ovTest::MenuScreens::Show("items", 1.0f);
    Sounds();
    // Up at the top answers its response silently and leaves the cursor and the pulse.
    Menu().Update(0.1f);
    const float flash = Menu().GetFlashValue();
    EXPECT_STREQ(Menu().ProcessInput(qkInput_Up, 0), "@top");
    EXPECT_STREQ(Menu().ProcessInput(qkInput_Left, 0), "@left");
    EXPECT_STREQ(Menu().ProcessInput(qkInput_Right, 0), "@right");
    EXPECT_EQ(Menu().GetCurrentChoice(), 0);
    EXPECT_FLOAT_EQ(Menu().GetFlashValue(), flash);
    EXPECT_EQ(Sounds(), SoundList{});
    // Down moves with a sound and restarts the pulse; at the bottom it answers.
    EXPECT_EQ(Menu().ProcessInput(qkInput_Down, 0), nullptr);
    EXPECT_EQ(Menu().GetCurrentChoice(), 1);
    EXPECT_FLOAT_EQ(Menu().GetFlashValue(), 0.0f);
    EXPECT_STREQ(Menu().ProcessInput(qkInput_Down, 0), "@bottom");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});

    // Accept on an unavailable choice is refused; on an available one it is decided and input waits.
    Menu().SetChoiceAvailable(1, false);
    EXPECT_EQ(Menu().ProcessInput(qkInput_Accept, 0), nullptr);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    EXPECT_EQ(Menu().GetDecision(), 0);
    Menu().SetChoiceAvailable(1, true);
    Menu().ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(Menu().GetDecision(), 1);
    EXPECT_EQ(Menu().ProcessInput(qkInput_Up, 0), nullptr);
    EXPECT_EQ(Menu().GetCurrentChoice(), 1);
    EXPECT_TRUE(Menu().HasSelectionBeenMade());
    EXPECT_FALSE(Menu().HasSelectionBeenMade());
    // Back decides 2 silently; only UndoCancel takes it back.
    Menu().ProcessInput(qkInput_Back, 0);
    EXPECT_TRUE(Menu().WasCancelPressed());
    Menu().UndoSelection();
    EXPECT_TRUE(Menu().WasCancelPressed());
    EXPECT_EQ(Menu().ProcessInput(qkInput_Up, 0), nullptr);
    Menu().UndoCancel();
    EXPECT_FALSE(Menu().WasCancelPressed());
    EXPECT_EQ(Sounds(), SoundList{});
    EXPECT_EQ(Menu().ProcessInput(qkInput_Up, 0), nullptr);
    EXPECT_EQ(Menu().GetCurrentChoice(), 0);

    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_Inactive);
    EXPECT_EQ(Menu().GetDecision(), -1);
    EXPECT_EQ(Menu().ProcessInput(qkInput_Back, 0), nullptr);
    EXPECT_FALSE(Menu().WasCancelPressed());
}

TEST_F(ovItemMenuMainTest, BarsAreCentredOrRunBetweenTheirEdges)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    auto lines = Rects(DrawItem(Menu()), c_mainMenuLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(Menu().GetCommonWidth(), 100.0f);
    // Line y 300: middle 308, brackets 20 high.
    EXPECT_EQ((std::vector<float>{lines[0].x0, lines[0].y0, lines[0].x1, lines[0].y1}),
              (std::vector<float>{270.0f, 318.0f, 370.0f, 298.0f}));
    EXPECT_FLOAT_EQ(lines[1].y0, 318.0f - 26.0f);
    // The texts centred on 320.
    const auto glyphs = Glyphs(DrawItem(Menu()));
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(glyphs[0].left, 305.0f);
    EXPECT_FLOAT_EQ(glyphs[1].left, 295.0f);

    auto& names = Get<ovItemMenuMain>("items", "NameEntryMenuItem");
    const auto positions = names.GetPositions();
    EXPECT_EQ((std::vector<float>{positions.m_left, positions.m_centre, positions.m_right}),
              (std::vector<float>{100.0f, 300.0f, 500.0f}));
    lines = Rects(DrawItem(names), c_mainMenuLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].x0, 100.0f);
    EXPECT_FLOAT_EQ(lines[0].x1, 500.0f);
}

TEST_F(ovItemMenuMainTest, TheCurrentChoiceHasLimeMarksWhileActive)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    ASSERT_TRUE(Menu().IsFocused());
    Menu().SetChoiceAvailable(0, false);
    const auto log = DrawItem(Menu());
    const auto marks = Rects(log, "/userinterface/menus/smlhilite");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ((std::vector<float>{marks[0].x0, marks[0].y0, marks[0].x1, marks[0].y1}),
              (std::vector<float>{242.0f, 315.0f, 250.0f, 299.0f}));
    EXPECT_EQ((std::vector<float>{marks[1].x0, marks[1].y0, marks[1].x1, marks[1].y1}),
              (std::vector<float>{398.0f, 299.0f, 390.0f, 315.0f}));
    EXPECT_EQ(marks[0].colour, ovUISystem::PackColour(g_colourLime));
    // The unavailable current choice red with red fills, the other pale blue with blue ones.
    const auto brackets = Rects(log, "/userinterface/menus/brack_sml");
    ASSERT_EQ(brackets.size(), 4u);
    EXPECT_EQ(brackets[0].colour, ovUISystem::PackColour(g_colourRed));
    EXPECT_EQ(brackets[2].colour, ovUISystem::PackColour(g_colourPaleBlue));
    EXPECT_EQ(Rects(log, "/userinterface/menus/brack_sml_fill_red").size(), 2u);
    EXPECT_EQ(Rects(log, "/userinterface/menus/but_line_sml_fill_red").size(), 1u);
    EXPECT_EQ(Rects(log, "/userinterface/menus/but_line_sml_fill_blu").size(), 1u);
    // The right bracket mirrored.
    EXPECT_FLOAT_EQ(brackets[1].u0, 1.0f);
    EXPECT_FLOAT_EQ(brackets[1].u1, 0.01f);

    // No marks while the screen moves.
    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_MoveOut);
    EXPECT_TRUE(Rects(DrawItem(Menu()), "/userinterface/menus/smlhilite").empty());
}

TEST_F(ovItemMenuMainTest, TheListSlidesAWholeScreenWidth)
{
    ovTest::MenuScreens::Show("items");
    ovTest::MenuScreens::System().Update(0.125f);
    EXPECT_FLOAT_EQ(Menu().GetSlide(), 0.75f);
    EXPECT_FLOAT_EQ(Rects(DrawItem(Menu()), c_mainMenuLine)[0].x0, 270.0f + 480.0f);
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    ovTest::MenuScreens::System().Update(0.0f);
    EXPECT_FLOAT_EQ(Rects(DrawItem(Menu()), c_mainMenuLine)[0].x0, 270.0f - 480.0f);
    ovTest::MenuScreens::System().Update(1.0f);
    EXPECT_FLOAT_EQ(Menu().GetSlide(), 0.0f);
    // Moving out backwards it leaves to the right.
    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_MoveOut);
    ovTest::MenuScreens::System().Update(0.25f);
    EXPECT_FLOAT_EQ(Menu().GetSlide(), 0.5f);
}

// Every item of the screen writes text that reads back to the same data.
TEST_F(ovItemMenuMainTest, TheItemsScreenWritesTextThatReadsBack)
{
    qkScreen& screen = ovTest::MenuScreens::Screen("items");
    std::string text(16384, '\0');
    hrTextMemoryOutputStream out(text.data(), static_cast<int>(text.size()));
    {
        hrSerialiser s(&out);
        screen.Serialise(s);
        ASSERT_TRUE(s.Good());
    }
    text.resize(static_cast<size_t>(out.Tell()));
    Write("host/items.tui", text);
    const kswString name = "items";
    qkScreen copy;
    copy.Initialise(&ovTest::MenuScreens::System(), &name);
    {
        hrTextFileInputStream in("items.tui");
        hrSerialiser s(&in);
        copy.Serialise(s);
        EXPECT_TRUE(s.Good());
    }
    EXPECT_EQ(copy.GetItemCount(), screen.GetItemCount());
    EXPECT_EQ(hrTest::WriteBinaryBytes([&](hrSerialiser& s) { copy.Serialise(s); }),
              hrTest::WriteBinaryBytes([&](hrSerialiser& s) { screen.Serialise(s); }));
}

} // namespace
