// The test screens drawn by the console device into the graphics model at 640 x 448 and checked at
// pixels. The placeholder textures are solid colours (the slider's spine dim grey, its fill green, the
// static fills blue and red, the brackets a white outer edge over clear texels), so each part shows by
// its colour. With ORV_WRITE_GOLDEN set (a folder), each picture is written there for a person to see.
#include "tests/game/support/OV_MenuPictureFixture.h"

#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemMenuStatic.h"
#include "game/ui/OV_ItemOption.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Image.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "support/KSW_Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace
{

// Red, green, blue and alpha of a placeholder, and whether only its outer edge (the first four columns)
// is opaque.
struct Look
{
    const char* name;
    uint32_t r, g, b;
    bool edgeOnly;
};

constexpr Look c_looks[] = {
    {"/userinterface/slider/bluslider_spine_end", 48, 48, 48, false},
    {"/userinterface/slider/bluslider_spine_cross", 48, 48, 48, false},
    {"/userinterface/slider/bluslider", 0, 200, 0, false},
    {"/userinterface/menus/brack_big", 255, 255, 255, true},
    {"/userinterface/menus/brack_big_blu_fill", 0, 0, 160, false},
    {"/userinterface/menus/brack_big_red_fill", 160, 0, 0, false},
    {"/userinterface/menus/brack_sml", 255, 255, 255, true},
    {"/userinterface/menus/brack_sml_fill_blu", 0, 0, 96, false},
    {"/userinterface/menus/but_line_sml_fill_blu", 0, 0, 96, false},
    {"A_00", 40, 0, 0, false},
    {"A_07", 0, 80, 0, false},
    {"A_19", 0, 0, 60, false},
};

spTexture* PlaceholderPicture(const ovTest::MenuTexture& texture)
{
    Look look{texture.name, 255, 255, 255, false};
    for (const Look& known : c_looks)
        if (std::strcmp(known.name, texture.name) == 0)
            look = known;
    auto* made = new spTextureNative_Playstation2(texture.width, texture.height, 32);
    uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x)
        {
            const bool opaque = !look.edgeOnly || x < 4;
            // Alpha halved in the console's range, then blue, green, red from the top down.
            texels[y * texture.width + x] = (opaque ? 0x80000000u : 0u) | look.b << 16 | look.g << 8 | look.r;
        }
    return made;
}

class ovMenuScreenPictureTest : public ovTest::MenuPictureFixture
{
protected:
    ovMenuScreenPictureTest() : MenuPictureFixture(&PlaceholderPicture) {}

    // The whole screen, or only the named items of it.
    std::unique_ptr<gsPicture> Draw(const char* screen, std::initializer_list<const char*> only = {})
    {
        m_device->BeginFrame();
        if (only.size() == 0)
            ovTest::MenuScreens::Screen(screen).Render();
        for (const char* item : only)
            ovTest::MenuScreens::Screen(screen).GetItem(item)->Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
        {
            const std::string path = std::string(folder) + "/" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + screen +
                                     std::to_string(++m_pictures) + ".png";
            EXPECT_TRUE(host::WritePng(path.c_str(), picture->width, picture->height, picture->pixels));
        }
        return picture;
    }
    int m_pictures = 0;
};

TEST_F(ovMenuScreenPictureTest, SimpleMenuShowsTheCurrentLineBlueAndTheSliderFill)
{
    ASSERT_EQ(m_device->GetDisplayModeInfo(-1).m_width, 640);
    ASSERT_EQ(m_device->GetDisplayModeInfo(-1).m_height, 448);
    ovTest::MenuScreens::Show("options");
    auto& menu = ovTest::MenuScreens::Get<ovItemMenuSimple>("options", "menu");
    static_cast<ovItemOptionSlider*>(menu.GetOptionItem(1))->SetCurrentValue(0.5f);
    const auto picture = Draw("options");
    // The current line "i" (150 to 240, y 284 to 300) blue; the next line "h" (y 268 to 284) white.
    EXPECT_GT(At(*picture, 195.0f, 292.0f, 2), 200);
    EXPECT_LT(At(*picture, 195.0f, 292.0f, 0), 40);
    EXPECT_GT(At(*picture, 190.0f, 276.0f, 0), 200);
    EXPECT_GT(At(*picture, 190.0f, 276.0f, 2), 200);
    // The slider in its own line "h" (290 to 490, y 270 to 278) filled green to its middle, the spine
    // grey beyond; nothing of it in the line above or below.
    EXPECT_GT(At(*picture, 340.0f, 274.0f, 1), 200);
    const int spine = At(*picture, 440.0f, 274.0f, 1);
    EXPECT_GT(spine, 30);
    EXPECT_LT(spine, 80);
    for (float y : {290.0f, 264.0f})
        EXPECT_LT(At(*picture, 440.0f, y, 1), 10) << y;
}

TEST_F(ovMenuScreenPictureTest, StaticMenuAndStatusBarShowBracketsFillsLogoAndText)
{
    ovTest::MenuScreens::Show("main", 1.0f);
    ovTest::MenuScreens::Get<ovItemMenuStatic>("main", "icons").SetChoiceAvailable(1, false);
    const auto picture = Draw("main");
    // The first line's blue fill (188 to 444, y 383 to 415) right of its text and icon, its bracket's
    // outer edges bright; the unavailable second line's fill red.
    EXPECT_GT(At(*picture, 400.0f, 400.0f, 2), 120);
    EXPECT_LT(At(*picture, 400.0f, 400.0f, 0), 20);
    EXPECT_GT(At(*picture, 190.0f, 410.0f, 0), 100);
    EXPECT_GT(At(*picture, 442.0f, 410.0f, 0), 100);
    EXPECT_GT(At(*picture, 400.0f, 340.0f, 0), 120);
    EXPECT_LT(At(*picture, 400.0f, 340.0f, 2), 20);
    // The status bar: the logo (153 to 185, y 38 to 62) white, its text "j" (355 to 455, hanging from
    // y 42) white, the fill (y 40 to 60) beside the logo blue only.
    EXPECT_GT(At(*picture, 169.0f, 50.0f, 0), 200);
    EXPECT_GT(At(*picture, 405.0f, 35.0f, 0), 200);
    EXPECT_LT(At(*picture, 550.0f, 50.0f, 0), 40);
    EXPECT_GT(At(*picture, 550.0f, 50.0f, 2), 60);
}

TEST_F(ovMenuScreenPictureTest, ItemsScreenShowsTilesFadeHeadingBarsAndGrid)
{
    // Halfway through a forward move-in the fade adds grey 204 everywhere.
    ovTest::MenuScreens::Show("items");
    ovTest::MenuScreens::System().Update(0.25f);
    auto picture = Draw("items", {"fade"});
    for (const auto& [x, y] : {std::pair{5.0f, 5.0f}, {320.0f, 224.0f}, {635.0f, 443.0f}})
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(At(*picture, x, y, channel), 204, 2) << x << " " << y;

    ovTest::MenuScreens::System().Update(1.0f);
    // The tiles: A_00 at the top-left corner, A_07 over x 256 to 384 and y 128 to 256 from the top,
    // A_19 at the bottom-right corner (its lower part below the display).
    picture = Draw("items", {"background"});
    EXPECT_GT(At(*picture, 60.0f, 448.0f - 60.0f, 0), 30);
    EXPECT_GT(At(*picture, 260.0f, 448.0f - 190.0f, 1), 60);
    EXPECT_LT(At(*picture, 260.0f, 448.0f - 190.0f, 0), 10);
    EXPECT_GT(At(*picture, 250.0f, 448.0f - 190.0f, 0), 200);
    EXPECT_GT(At(*picture, 600.0f, 448.0f - 420.0f, 2), 40);

    // The heading at y 400: "K" lime from x 70, "I" white from x 190.
    picture = Draw("items", {"heading"});
    EXPECT_GT(At(*picture, 120.0f, 395.0f, 1), 200);
    EXPECT_LT(At(*picture, 120.0f, 395.0f, 2), 80);
    EXPECT_GT(At(*picture, 230.0f, 395.0f, 2), 200);
    EXPECT_LT(At(*picture, 120.0f, 380.0f, 1), 10);

    // The main menu's bars from 270 to 370: the second (y 272 to 292) its pale blue line over the blue
    // fill; nothing beyond the brackets.
    picture = Draw("items", {"mainmenu"});
    EXPECT_GT(At(*picture, 350.0f, 286.0f, 2), 150);
    EXPECT_LT(At(*picture, 350.0f, 286.0f, 0), 60);
    EXPECT_LT(At(*picture, 400.0f, 286.0f, 2), 10);

    // The grid: the cursor cell (220 to 260, y 165 to 195) filled blue, 'b' pale blue round x 280.
    ovTest::MenuScreens::Screen("items").SetFocusedItem("NameEntryItem");
    picture = Draw("items", {"NameEntryItem"});
    EXPECT_GT(At(*picture, 225.0f, 190.0f, 2), 60);
    EXPECT_GT(At(*picture, 280.0f, 160.0f, 2), 80);
    EXPECT_LT(At(*picture, 280.0f, 160.0f, 0), 60);
    EXPECT_LT(At(*picture, 320.0f, 190.0f, 2), 10);
}

} // namespace
