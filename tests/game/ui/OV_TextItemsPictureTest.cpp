// The text items, score table and drum menu of the test screen "texts" drawn by the console device into
// the graphics model at 640 x 448 and checked at pixels. Every placeholder texture is opaque white, so a
// drawn part shows in its colour. With ORV_WRITE_GOLDEN set (a folder), each picture is written there
// for a person to see.
#include "tests/game/support/OV_MenuPictureFixture.h"

#include "game/ui/OV_ItemMenuScrolling.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Image.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "support/KSW_Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

class ovTextItemsPictureTest : public ovTest::MenuPictureFixture
{
protected:
    std::unique_ptr<gsPicture> Draw(const char* item)
    {
        m_device->BeginFrame();
        ovTest::MenuScreens::Screen("texts").GetItem(item)->Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
        {
            const std::string path = std::string(folder) + "/" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + item + ".png";
            EXPECT_TRUE(host::WritePng(path.c_str(), picture->width, picture->height, picture->pixels));
        }
        return picture;
    }
};

TEST_F(ovTextItemsPictureTest, ATypedBlockShowsItsFirstLetterAndTheCursorAfterIt)
{
    ovTest::MenuScreens::Show("texts", 0.25f);
    ovTest::MenuScreens::System().Update(0.25f);
    ovTest::MenuScreens::System().Update(0.15f);
    const auto picture = Draw("typing");
    // "a" (100 to 110) and "_" (110 to 120) hang 16 rows below the pen at y 448 - 266 = 182.
    EXPECT_GT(At(*picture, 105.0f, 175.0f, 0), 200);
    EXPECT_GT(At(*picture, 115.0f, 175.0f, 0), 200);
    EXPECT_LT(At(*picture, 125.0f, 175.0f, 0), 10);
    EXPECT_LT(At(*picture, 105.0f, 190.0f, 0), 10);
}

TEST_F(ovTextItemsPictureTest, TheScoreRowsShowTheAgentsIconsAndTheLimeHeading)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    const auto picture = Draw("scores");
    // The first agent's icon on row 0 (230 to 246, y 280 to 296), white; beside it nothing.
    EXPECT_GT(At(*picture, 238.0f, 288.0f, 0), 200);
    EXPECT_LT(At(*picture, 260.0f, 288.0f, 0), 10);
    // The heading's "a" lime (green, little blue) 1.5 rows above row 0, hanging from there.
    const float h = 16.0f * 0.6f / 0.63f;
    const float y = 280.0f + 1.5f * h - 4.0f;
    EXPECT_GT(At(*picture, 63.0f, y, 1), 200);
    EXPECT_LT(At(*picture, 63.0f, y, 2), 60);
}

TEST_F(ovTextItemsPictureTest, TheDrumIsClippedToItsWindow)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    const auto picture = Draw("drum");
    // The window runs from y 260 down to 156. The bar of slot 1 (y 250 to 270) shows only below 260,
    // the bar of slot 5 (y 146 to 166) only above 156; the current bar (198 to 218) whole.
    EXPECT_GT(At(*picture, 280.0f, 255.0f, 2), 40);
    EXPECT_LT(At(*picture, 280.0f, 265.0f, 2), 10);
    EXPECT_GT(At(*picture, 280.0f, 160.0f, 2), 40);
    EXPECT_LT(At(*picture, 280.0f, 150.0f, 2), 10);
    EXPECT_GT(At(*picture, 280.0f, 210.0f, 2), 200);
    // The arrows, outside the window, are not clipped: the upper one over 260 to 267.
    EXPECT_GT(At(*picture, 247.0f, 264.0f, 1), 200);
}

} // namespace
