// The toggle and slider options of the test screen "options" (a toggle "d"/"e" of 40 and 50 pixels with
// a 16-pixel arrow, a slider 200 x 8) placed by hand and drawn on the recording device.
#include "game/ui/OV_ItemOption.h"

#include "tests/game/support/OV_MenuItemFixture.h"

#include "game/ui/OV_ItemMenu.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::DrawnRect;

class ovItemOptionTest : public ovTest::MenuItemFixture
{
protected:
    void SetUp() override
    {
        MenuItemFixture::SetUp();
        ovTest::MenuScreens::Show("options");
    }

    static ovItemMenuSimple& Menu() { return Get<ovItemMenuSimple>("options", "menu"); }
    static ovItemOptionToggle& Toggle() { return *static_cast<ovItemOptionToggle*>(Menu().GetOptionItem(0)); }
    static ovItemOptionSlider& Slider() { return *static_cast<ovItemOptionSlider*>(Menu().GetOptionItem(1)); }

    std::vector<std::string> DrawOption(ovItemOption& option)
    {
        // Emptying the log first keeps the drawing of earlier cases out of the result.
        m_device.Take();
        option.Render();
        return m_device.Take();
    }
};

TEST_F(ovItemOptionTest, ToggleWidthTextAndArrowsFollowTheColumn)
{
    ovItemOptionToggle& toggle = Toggle();
    ASSERT_EQ(toggle.GetType(), kswString("OVItemOptionToggle"));
    ASSERT_EQ(toggle.GetOptionCount(), 2u);
    // The width follows the widest setting and not the current one: 50 for "e", two arrows of 16
    // and 6 of spacing make 88. The column therefore keeps its size while the player changes the
    // setting.
    EXPECT_NEAR(toggle.GetMaxWidth(), 50.0f + 32.0f + 6.0f, 1e-3f);

    // The column runs from 500 - 88 = 412 to 500, with its middle at 456. "d" is 40 wide and spans
    // 436 to 476; "e" is 50 wide and spans 431 to 481, which leaves 3 pixels to the arrow on
    // either side.
    toggle.SetMaxWidthAllMenuOptions(88.0f);
    toggle.SetPosBottomRightCorner(500.0f, 200.0f);
    toggle.SetColour(g_colourLime);
    // Each setting's text is centred in the column: 500 - 44 - w / 2.
    const struct
    {
        uint32_t option;
        float left;
        float right;
    } c_cases[] = {{0, 436.0f, 476.0f}, {1, 431.0f, 481.0f}};
    for (const auto& c : c_cases)
    {
        toggle.SetCurrentOption(c.option);
        const std::vector<std::string> log = DrawOption(toggle);
        const auto glyphs = Glyphs(log);
        ASSERT_EQ(glyphs.size(), 1u) << c.option;
        EXPECT_NEAR(glyphs[0].left, c.left, 1e-3f) << c.option;
        EXPECT_NEAR(glyphs[0].right, c.right, 1e-3f) << c.option;
        EXPECT_EQ(glyphs[0].colour, ovUISystem::PackColour(g_colourLime)) << c.option;
        const auto arrows = Rects(log, "/userinterface/menus/arrow");
        ASSERT_EQ(arrows.size(), 2u);
        // The arrows keep to the column's edges and do not follow the text, so these numbers are
        // the same for both settings.
        EXPECT_FLOAT_EQ(arrows[0].x0, 412.0f);
        EXPECT_FLOAT_EQ(arrows[0].x1, 428.0f);
        // The text hangs its 16-pixel line below the corner; the arrows stand on that line's bottom.
        EXPECT_FLOAT_EQ(arrows[0].y0, 200.0f);
        EXPECT_FLOAT_EQ(arrows[0].y1, 184.0f);
        // The same band on the 448-pixel display, whose y runs down.
        EXPECT_FLOAT_EQ(448.0f - arrows[0].y0, glyphs[0].top);
        EXPECT_FLOAT_EQ(448.0f - arrows[0].y1, glyphs[0].bottom);
        // The right one mirrored.
        EXPECT_FLOAT_EQ(arrows[1].x0, 500.0f);
        EXPECT_FLOAT_EQ(arrows[1].x1, 484.0f);
        EXPECT_FLOAT_EQ(arrows[1].u0, 0.0f);
        EXPECT_FLOAT_EQ(arrows[1].u1, 1.0f);
    }
}

TEST_F(ovItemOptionTest, SliderDrawsSpineCapsAndAFillToTheValue)
{
    ovItemOptionSlider& slider = Slider();
    // The width counts the bar alone. The end caps stand outside it, from 292 to 300 and from 500
    // to 508, so a slider draws 8 pixels beyond its column on both sides.
    EXPECT_FLOAT_EQ(slider.GetMaxWidth(), 200.0f);
    slider.SetPosBottomRightCorner(500.0f, 100.0f);
    // The bar spans 300 to 500, its middle at 400; the cross 16 and the end caps 8 wide.
    const struct
    {
        float value;
        int fills;
        float fillRight;
    } c_cases[] = {{0.0f, 0, 0.0f}, {0.5f, 1, 400.0f}, {1.0f, 1, 500.0f}};
    // The fill's right edge is 300 + value * 200, so 0.5 ends at 400. At 0 no rectangle is drawn
    // at all, rather than one without width.
    for (const auto& c : c_cases)
    {
        slider.SetCurrentValue(c.value);
        const std::vector<std::string> log = DrawOption(slider);
        const auto spine = Rects(log, "/userinterface/slider/bluslider_spine_cross");
        ASSERT_EQ(spine.size(), 3u) << c.value;
        // The order is that of drawing: the cross in the middle first, then the stretches left and
        // right of it, which meet it at 392 and 408 without a gap.
        const float spineEdges[3][2] = {{392.0f, 408.0f}, {300.0f, 392.0f}, {408.0f, 500.0f}};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(spine[i].x0, spineEdges[i][0]) << i;
            EXPECT_FLOAT_EQ(spine[i].x1, spineEdges[i][1]) << i;
            // Two above the bottom of the line hanging below the corner.
            EXPECT_FLOAT_EQ(spine[i].y0, 94.0f);
            EXPECT_FLOAT_EQ(spine[i].y1, 86.0f);
            EXPECT_EQ(spine[i].colour, 0xFFFFFFFFu);
        }
        const auto caps = Rects(log, "/userinterface/slider/bluslider_spine_end");
        ASSERT_EQ(caps.size(), 2u);
        EXPECT_FLOAT_EQ(caps[0].x0, 292.0f);
        // The left cap begins at the texture's far edge, which turns the same picture round for
        // the other end.
        EXPECT_FLOAT_EQ(caps[0].u0, 1.0f);
        EXPECT_FLOAT_EQ(caps[1].x1, 508.0f);
        EXPECT_FLOAT_EQ(caps[1].u1, 0.96f);
        // This texture's name is the beginning of the spine and cap names. The count of 0 for an
        // empty slider holds only because Rects compares whole names.
        const auto fill = Rects(log, "/userinterface/slider/bluslider");
        ASSERT_EQ(static_cast<int>(fill.size()), c.fills) << c.value;
        if (c.fills == 1)
        {
            EXPECT_FLOAT_EQ(fill[0].x0, 300.0f);
            EXPECT_FLOAT_EQ(fill[0].x1, c.fillRight);
        }
        // The dither matrix is the UI's while the bar draws and the default after.
        EXPECT_EQ(m_device.GetRenderState(spRenderState_DitherMatrixType), 0);
    }
}

TEST_F(ovItemOptionTest, ColourIsMagentaUntilTheMenuSetsIt)
{
    for (ovItemOption* option : {Menu().GetOptionItem(0), Menu().GetOptionItem(1)})
    {
        // Magenta is what an option carries before any menu has drawn it, so an option left out of
        // the colouring stands out on the screen.
        const spColor& colour = option->GetColour();
        EXPECT_EQ(ovUISystem::PackColour(colour), ovUISystem::PackColour(spColorMagenta));
    }
    // Drawing the screen is what hands the colours out: the menu sets them on its options as it
    // renders, so a colour read before the first draw is not yet the menu's.
    Draw("options");
    // The focused menu's current line (the toggle's) is blue, the slider's line white.
    EXPECT_EQ(ovUISystem::PackColour(Toggle().GetColour()), ovUISystem::PackColour(g_colourTrueBlue));
    EXPECT_EQ(ovUISystem::PackColour(Slider().GetColour()), ovUISystem::PackColour(g_colourWhite));
}

TEST_F(ovItemOptionTest, ValuesOutsideTheirRangeAreHeldOrFatal)
{
    // The two kinds treat a bad value differently. The slider pulls it to the nearer end, so -0.25
    // becomes 0 and 1.5 becomes 1, while the toggle takes an index past its last setting as a
    // fatal error: with two settings only 0 and 1 are valid.
    const struct
    {
        float value;
        float held;
    } c_cases[] = {{-0.25f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}};
    for (const auto& c : c_cases)
    {
        Slider().SetCurrentValue(c.value);
        EXPECT_FLOAT_EQ(Slider().GetCurrentValue(), c.held) << c.value;
    }
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Toggle().SetCurrentOption(2);
        },
        "ovItemOptionToggle::SetCurrentOption - setting 2 outside the 2 of \"sound\"");
}

TEST_F(ovItemOptionTest, ASettingCountPastTheLimitIsDamage)
{
    // The toggle claims 300 settings and the file ends its block right after the count, so the
    // count has to be refused before any setting is read.
    Write("host/t.tui", "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"m\"\t0\t0\n"
                        "\t\t~OVItemMenuSimple \"m\"\n\t\t{\n\t\t\tVersion = 1:4:1\n\t\t\t\"active visible \"\n"
                        "\t\t\t\"\"\t\"\"\t\"\"\t\"\"\n\t\t\t0\t0\t0\t0\n\t\t\t1\n"
                        "\t\t\t\"KEY_Sound\"\t\"HELP_Sound\"\n\t\t\t~OVItemOptionToggle \"t\"\n\t\t\t{\n"
                        "\t\t\t\tVersion = 1:1:1\n\t\t\t\t\"active visible \"\n\t\t\t\t300\n\t\t\t}\n\t\t}\n\t}\n}\n");
    auto read = [](qkSystem& system)
    {
        hrTextFileInputStream stream("t.tui");
        hrSerialiser ser(&stream);
        return system.LoadFromSerialiser(ser);
    };
    // The system borrows the shared UI's factories, which know the item and screen types named in
    // the file, but keeps its own screens apart from those of the other tests.
    qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    // The fatal load happens in the child process, so the system here is still empty when the
    // second read fills it.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            read(system);
        },
        "ovItemOptionToggle \"t\": 300 settings is damaged data");
    kswSetDamageIsFatal(false);
    // The load reports failure, yet the screen, its menu and the toggle have been created by then.
    // The toggle is left with no settings instead of a count that nothing backs.
    EXPECT_FALSE(read(system));
    // Restored before the assertions below, since a failing ASSERT leaves the test at once.
    kswSetDamageIsFatal(true);
    auto* menu = static_cast<ovItemMenuSimple*>(system.GetScreen("s")->GetItem("m"));
    ASSERT_NE(menu, nullptr);
    auto* toggle = static_cast<ovItemOptionToggle*>(menu->GetOptionItem(0));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetOptionCount(), 0u);
}

} // namespace
