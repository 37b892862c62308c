// The static menu of the test screen "main": x 300, y 400, three choices "66", "8" and "0" (120, 80 and
// 100 pixels at scale 1.3) with help texts "j", "g" and "e", a line gap of 20, fills 128 x 32, a
// 16-pixel highlight and icons "locked" (unavailable), "play" (24 x 16), "load" and "extras". The
// screen moves in over half a second beside its status bar.
#include "game/ui/OV_ItemMenuStatic.h"

#include "tests/game/support/OV_MenuItemFixture.h"

#include "game/ui/OV_ItemStatusBar.h"

#include "ui/OV_UITextEffect.h"

#include <gtest/gtest.h>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

constexpr float c_step = 20.0f + 1.3f * 16.0f / 0.63f;

class ovItemMenuStaticTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        kswSetDamageIsFatal(true);
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    static ovItemMenuStatic& Menu() { return Get<ovItemMenuStatic>("main", "icons"); }
    static ovItemStatusBar& Bar() { return Get<ovItemStatusBar>("main", "StatusBar"); }

    // The centre line of the brackets as drawn: the right edge of the first fill.
    float Centre()
    {
        const auto fills = Rects(Draw("main"), "/userinterface/menus/brack_big_blu_fill");
        return fills.empty() ? -1.0f : fills[0].x1;
    }
};

TEST_F(ovItemMenuStaticTest, BracketsSlideInWithTheScreen)
{
    ovTest::MenuScreens::Show("main");
    EXPECT_NEAR(Centre(), 316.0f + 640.0f, 1e-3f);
    ovTest::MenuScreens::System().Update(0.25f);
    EXPECT_NEAR(Centre(), 636.0f, 1e-3f);
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    EXPECT_NEAR(Centre(), 316.0f - 320.0f, 1e-3f);
    ovTest::MenuScreens::System().Update(0.5f);
    EXPECT_NEAR(Centre(), 316.0f, 1e-3f);
    // Moving out forwards it leaves to the left.
    ovTest::MenuScreens::UI().SetTransitionForwards(true);
    ovTest::MenuScreens::Screen("main").SetSpeeds(2.0f, 2.0f);
    ovTest::MenuScreens::Screen("main").SetTransition(qkTransition_MoveOut);
    ovTest::MenuScreens::System().Update(0.25f);
    EXPECT_NEAR(Centre(), 316.0f - 320.0f, 1e-3f);
}

TEST_F(ovItemMenuStaticTest, ChoicesAreBracketedIconedAndCentredOnOneColumn)
{
    ovTest::MenuScreens::Show("main", 1.0f);
    const std::vector<std::string> log = Draw("main");
    const auto glyphs = Glyphs(log);
    // The status bar's "j", then "66", "8", "0": every text centred on 316 - 16 - 60 = 240.
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_NEAR(glyphs[1].left, 180.0f, 1e-3f);
    EXPECT_NEAR(glyphs[2].right, 300.0f, 1e-3f);
    EXPECT_NEAR(glyphs[3].left, 200.0f, 1e-3f);
    EXPECT_NEAR(glyphs[4].left, 190.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Menu().GetMaxHalfWidth(), 60.0f);

    const auto fills = Rects(log, "/userinterface/menus/brack_big_blu_fill");
    ASSERT_EQ(fills.size(), 6u);
    // A line is 1.3 x 16 / 0.63 pixels high, 20 more apart.
    for (int line = 0; line < 3; ++line)
    {
        const float y = 400.0f - c_step * static_cast<float>(line);
        EXPECT_NEAR(fills[2 * line].y0, y + 15.0f, 1e-3f) << line;
        EXPECT_NEAR(fills[2 * line].y1, y - 17.0f, 1e-3f) << line;
        EXPECT_FLOAT_EQ(fills[2 * line].x0, 188.0f);
        EXPECT_FLOAT_EQ(fills[2 * line + 1].x0, 444.0f);
    }
    // The current choice's icon, its own size, right of the centre line; its wings in lime.
    const auto icon = Rects(log, "/userinterface/icons/play");
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_FLOAT_EQ(icon[0].x0, 332.0f);
    EXPECT_FLOAT_EQ(icon[0].x1, 356.0f);
    EXPECT_FLOAT_EQ(icon[0].y0, 407.0f);
    EXPECT_FLOAT_EQ(icon[0].y1, 391.0f);
    const auto wings = Rects(log, "/userinterface/menus/bighilite");
    ASSERT_EQ(wings.size(), 2u);
    EXPECT_FLOAT_EQ(wings[0].x0, 172.0f);
    EXPECT_FLOAT_EQ(wings[1].x0, 460.0f);
    EXPECT_EQ(wings[0].colour, ovUISystem::PackColour(g_colourLime));
    // The other lines' brackets pale blue.
    const auto brackets = Rects(log, "/userinterface/menus/brack_big");
    ASSERT_EQ(brackets.size(), 6u);
    EXPECT_EQ(brackets[2].colour, ovUISystem::PackColour(g_colourPaleBlue));
}

TEST_F(ovItemMenuStaticTest, MovingDownRestartsThePulsePlaysAndShowsTheNextHelp)
{
    ovTest::MenuScreens::Show("main", 1.0f);
    Sounds();
    EXPECT_STREQ(Bar().GetTextShown(), "j");
    Menu().Update(0.1f);
    EXPECT_EQ(Menu().ProcessInput(qkInput_Down, 0), nullptr);
    EXPECT_EQ(Menu().GetCurrentChoice(), 1);
    EXPECT_FLOAT_EQ(Menu().GetFlashValue(), 0.0f);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});
    EXPECT_STREQ(Bar().GetTextShown(), "g");
    EXPECT_TRUE(Bar().GetTextEffect().IsRunning());
    EXPECT_FLOAT_EQ(Bar().GetTextEffect().PercentCompleted(), 0.0f);
    // The new current line pale blue until the next update.
    const auto brackets = Rects(Draw("main"), "/userinterface/menus/brack_big");
    EXPECT_EQ(brackets[2].colour, ovUISystem::PackColour(g_colourPaleBlue));
    // Moving onto the last choice already answers the down response (none here), and the end stops.
    Menu().ProcessInput(qkInput_Down, 0);
    Menu().ProcessInput(qkInput_Down, 0);
    EXPECT_EQ(Menu().GetCurrentChoice(), 2);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});
}

TEST_F(ovItemMenuStaticTest, AnUnavailableChoiceIsRedClassifiedAndRefused)
{
    ovTest::MenuScreens::Show("main", 1.0f);
    Menu().SetChoiceAvailable(1, false);
    Menu().ProcessInput(qkInput_Down, 0);
    Sounds();
    EXPECT_STREQ(Bar().GetTextShown(), "bb");
    Menu().ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    EXPECT_FALSE(Menu().HasSelectionBeenMade());

    const std::vector<std::string> log = Draw("main");
    const auto red = Rects(log, "/userinterface/menus/brack_big_red_fill");
    ASSERT_EQ(red.size(), 2u);
    EXPECT_NEAR(red[0].y0, 400.0f - c_step + 15.0f, 1e-3f);
    EXPECT_EQ(Rects(log, "/userinterface/menus/brack_big")[2].colour, ovUISystem::PackColour(g_colourRed));
    // The shared icon, at the size of the choice's own ("load", 32 x 32).
    const auto locked = Rects(log, "/userinterface/icons/locked");
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_FLOAT_EQ(locked[0].x1 - locked[0].x0, 32.0f);
    EXPECT_EQ(locked[0].colour, ovUISystem::PackColour(g_colourRed));
    EXPECT_TRUE(Rects(log, "/userinterface/icons/load").empty());
}

TEST_F(ovItemMenuStaticTest, ASelectionIsReportedOnceAndBackCancels)
{
    ovTest::MenuScreens::Show("main");
    // Input is taken while the menu still moves in.
    Menu().ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
    EXPECT_TRUE(Menu().HasSelectionBeenMade());
    EXPECT_FALSE(Menu().HasSelectionBeenMade());
    Menu().ProcessInput(qkInput_Back, 0);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    EXPECT_TRUE(Menu().WasCancelPressed());
    EXPECT_TRUE(Menu().WasCancelPressed());
    Menu().ProcessInput(qkInput_Up, 0);
    EXPECT_EQ(Sounds(), SoundList{});
    Menu().UndoCancel();
    EXPECT_EQ(Menu().GetState(), ovItemMenuStatic::State_Waiting);
    ovTest::MenuScreens::Screen("main").SetTransition(qkTransition_Inactive);
    EXPECT_EQ(Menu().GetState(), ovItemMenuStatic::State_Inactive);
    Menu().ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(Sounds(), SoundList{});
}

TEST_F(ovItemMenuStaticTest, ALayoutTextureThatCannotBeHadIsFatal)
{
    m_screens->m_archive.Forget("/userinterface/icons/load");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovTest::MenuScreens::Show("main");
        },
        "OVItemMenuStatic \"icons\": texture \"/userinterface/icons/load\" cannot be had");
    // Under damage that is not fatal the menu draws without it.
    kswSetDamageIsFatal(false);
    ovTest::MenuScreens::Show("main", 1.0f);
    Menu().ProcessInput(qkInput_Down, 0);
    EXPECT_EQ(Rects(Draw("main"), "/userinterface/menus/brack_big_blu_fill").size(), 6u);
}

TEST_F(ovItemMenuStaticTest, ExtraIconNamesAreDamageAndAScreenWithoutStatusBarShowsNoHelp)
{
    const std::string file =
        "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"m\"\t0\t0\n"
        "\t\t~OVItemMenuStatic \"m\"\n\t\t{\n\t\t\tVersion = 1:4:1\n\t\t\t\"active visible \"\n"
        "\t\t\t\"\"\t\"\"\t\"\"\t\"\"\n\t\t\t300\t400\t0\t0\n\t\t\t1\n\t\t\t\"KEY_Load\"\t\"HELP_Load\"\n"
        "\t\t\t0\n\t\t\t~Icons\n\t\t\t{\n\t\t\t\t\"/userinterface/icons/locked\"\n"
        "\t\t\t\t\"/userinterface/icons/load\"\n\t\t\t\t\"/userinterface/icons/play\"\n\t\t\t}\n\t\t}\n\t}\n}\n";
    Write("host/s.tui", file);
    auto read = [](qkSystem& system)
    {
        hrTextFileInputStream stream("s.tui");
        hrSerialiser ser(&stream);
        return system.LoadFromSerialiser(ser);
    };
    qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            read(system);
        },
        "ovItemMenuStatic \"m\": more than 2 icon names is damaged data");
    kswSetDamageIsFatal(false);
    ASSERT_TRUE(read(system));
    qkScreen& screen = *system.GetScreen("s");
    auto& menu = *static_cast<ovItemMenuStatic*>(screen.GetItem("m"));
    EXPECT_EQ(menu.GetIconName(1), kswString("/userinterface/icons/load"));
    screen.SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(menu.GetStatusBar(), nullptr);
    menu.ProcessInput(qkInput_Accept, 0);
    EXPECT_TRUE(menu.HasSelectionBeenMade());
    screen.SetTransition(qkTransition_Inactive);
}

} // namespace
