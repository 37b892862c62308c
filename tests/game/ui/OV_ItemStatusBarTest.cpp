// The status bar of the test screen "main": a field from (200, 60) to (600, 40), a 32 x 24 logo, a
// 10-pixel bracket, a 4-pixel line and a font whose "j" is 100 pixels wide and whose line is 16 high.
// The screen moves in over half a second.
#include "game/ui/OV_ItemStatusBar.h"

#include "tests/game/support/OV_MenuItemFixture.h"

#include "game/frontend/saves/OV_TransientOptions.h"

#include "ui/OV_UITextEffect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class ovItemStatusBarTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        ovTransientOptions::SetCheatEnabled(ovCheat_AllWeaponLevels, false);
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    static ovItemStatusBar& Bar() { return Get<ovItemStatusBar>("main", "StatusBar"); }
};

TEST_F(ovItemStatusBarTest, TextLogoAndBracketAreLaidOutFromTheField)
{
    ovItemStatusBar& bar = Bar();
    bar.SetText("j");
    EXPECT_FLOAT_EQ(bar.GetTextPosition().x, 0.0f);
    bar.SetTransition(qkTransition_MoveIn);
    EXPECT_NEAR(bar.GetTextPosition().x, 350.0f, 1e-3f);
    EXPECT_NEAR(bar.GetTextPosition().y, 42.0f, 1e-3f);
    float logo[4];
    bar.GetLogoRect(logo);
    const float c_logo[4] = {153.0f, 62.0f, 185.0f, 38.0f};
    float bracket[4];
    bar.GetBracketRect(bracket);
    const float c_bracket[4] = {136.0f, 60.0f, 146.0f, 40.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(logo[i], c_logo[i]) << i;
        EXPECT_FLOAT_EQ(bracket[i], c_bracket[i]) << i;
    }
    // A text set while moving is placed at once: "e" is 50 wide.
    bar.SetText("e");
    EXPECT_NEAR(bar.GetTextPosition().x, 375.0f, 1e-3f);
    bar.SetText(nullptr);
    EXPECT_STREQ(bar.GetTextShown(), "");
    EXPECT_FLOAT_EQ(bar.GetTextPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(bar.GetTextPosition().y, 0.0f);
}

TEST_F(ovItemStatusBarTest, ALongTextKeepsFortyNineCharacters)
{
    const std::string text(60, 'a');
    Bar().SetText(text.c_str());
    EXPECT_EQ(std::strlen(Bar().GetTextShown()), 49u);
    Bar().SetText("abc");
    EXPECT_STREQ(Bar().GetTextShown(), "abc");
}

TEST_F(ovItemStatusBarTest, TheBarSlidesWithTheScreenAndItsTextIsDrawnBesideTheLogo)
{
    // At the start of a forward move-in the whole bar is 640 x 1.75 to the right.
    ovTest::MenuScreens::Show("main");
    auto fills = Rects(Draw("main"), "/userinterface/menus/brack_sml_fill_blu");
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_NEAR(fills[0].x0, 136.0f + 1120.0f, 1e-3f);
    EXPECT_NEAR(fills[2].x1, 600.0f + 1120.0f, 1e-3f);
    // Backwards the other way, halfway in half as far.
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    ovTest::MenuScreens::System().Update(0.25f);
    fills = Rects(Draw("main"), "/userinterface/menus/brack_sml_fill_blu");
    EXPECT_NEAR(fills[0].x0, 136.0f - 560.0f, 1e-3f);

    ovTest::MenuScreens::System().Update(0.3f);
    const std::vector<std::string> log = Draw("main");
    fills = Rects(log, "/userinterface/menus/brack_sml_fill_blu");
    ASSERT_EQ(fills.size(), 3u);
    // Left bracket, mirrored right bracket and the stretched middle, white at alpha 127.
    const float c_fills[3][2] = {{136.0f, 146.0f}, {610.0f, 600.0f}, {146.0f, 600.0f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(fills[i].x0, c_fills[i][0]) << i;
        EXPECT_FLOAT_EQ(fills[i].x1, c_fills[i][1]) << i;
        EXPECT_EQ(fills[i].colour, 0x7FFFFFFFu) << i;
    }
    EXPECT_FLOAT_EQ(fills[2].u0, 0.75f);
    spColor pale = g_colourPaleBlue;
    pale.a = 0.5f;
    const auto brackets = Rects(log, "/userinterface/menus/brack_sml");
    ASSERT_EQ(brackets.size(), 2u);
    EXPECT_EQ(brackets[0].colour, ovUISystem::PackColour(pale));
    // The lines: two stretched spans and the separator between logo and text.
    const auto lines = Rects(log, "/userinterface/statusbar/but_line_sml_vline");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].x1, 198.0f);
    EXPECT_FLOAT_EQ(lines[1].x0, 202.0f);
    EXPECT_FLOAT_EQ(lines[2].x0, 198.0f);
    EXPECT_FLOAT_EQ(lines[2].x1, 202.0f);
    const auto logo = Rects(log, "/userinterface/statusbar/orv_logo");
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(logo[0].x0, 153.0f);
    // The static menu's first help text, "j", 5 pixels right of its place.
    const auto glyphs = Glyphs(log);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_NEAR(glyphs[0].left, 355.0f, 1e-3f);

    ovTransientOptions::SetCheatEnabled(ovCheat_AllWeaponLevels, true);
    const auto red = Rects(Draw("main"), "/userinterface/statusbar/orv_logo");
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].colour, ovUISystem::PackColour(g_colourRed));
}

TEST_F(ovItemStatusBarTest, ExposingRunsHalfASecondAndAMoveInStopsIt)
{
    ovTest::MenuScreens::Show("main", 1.0f);
    ovItemStatusBar& bar = Bar();
    bar.StartExposing();
    EXPECT_TRUE(bar.GetTextEffect().IsRunning());
    EXPECT_FLOAT_EQ(bar.GetTextEffect().PercentCompleted(), 0.0f);
    bar.Update(0.25f);
    EXPECT_NEAR(bar.GetTextEffect().PercentCompleted(), 0.5f, 1e-6f);
    bar.Update(0.5f);
    EXPECT_FLOAT_EQ(bar.GetTextEffect().PercentCompleted(), 1.0f);
    ovTest::MenuScreens::Screen("main").SetTransition(qkTransition_Inactive);
    bar.SetTransition(qkTransition_MoveIn);
    EXPECT_FALSE(bar.GetTextEffect().IsRunning());
}

} // namespace
