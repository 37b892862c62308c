// The pictures of the test screen "items": the background "A" of twenty 128 x 128 tiles, the fade, the
// image "picture" (40, 300)-(104, 364), the fading image "fading" beside it showing the left half of
// its texture, the alpha-blended sliding image "sliding" at half opacity and the set "weapons" of three
// textures. The screen moves in over half a second; the recording device draws in display pixels.
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemImageTransitioning.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"

#include <gtest/gtest.h>

namespace
{

// A rectangle as the device got it (y down).
struct ImageDeviceRect
{
    // Corners stay in the order they were drawn, so y0 can be greater than y1: "picture" arrives
    // as 364 then 300, with v0 1 and v1 0 to match.
    float x0, y0, x1, y1;
    unsigned colour;
    float u0, v0, u1, v1;
};

// Renders one item at a time and turns the device's text log back into rectangles, so the tests
// compare numbers and not strings.
class ovItemImageTest : public ovTest::MenuItemFixture
{
protected:
    // Several tests flip the direction flag on the UI reached through MenuScreens; it goes back to
    // forwards here, even after a failed ASSERT, before the base class tears down.
    void TearDown() override
    {
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    // The device rectangles the item drew, each with the texture set before it.
    std::vector<std::pair<std::string, ImageDeviceRect>> DrawItem(qkItem& item)
    {
        // Throws away whatever was recorded before, so that the second Take holds this item's
        // lines alone.
        m_device.Take();
        item.Render();
        std::vector<std::pair<std::string, ImageDeviceRect>> rects;
        // A rectangle with no SetTexture line before it is paired with "null". The name carries
        // over from one rectangle to the next until another SetTexture line changes it.
        std::string texture = "null";
        for (const std::string& line : m_device.Take())
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; 11 is the length of "SetTexture " with its space.
            if (line.rfind("SetTexture ", 0) == 0)
                texture = line.substr(11);
            if (line.rfind("RenderRect ", 0) != 0)
                continue;
            ImageDeviceRect r{};
            // The colour is logged in hexadecimal. A field that cannot be parsed stays zero,
            // because r starts zeroed and the count from sscanf is not looked at.
            std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x %f %f %f %f", &r.x0, &r.y0, &r.x1, &r.y1,
                        &r.colour, &r.u0, &r.v0, &r.u1, &r.v1);
            rects.emplace_back(texture, r);
        }
        return rects;
    }
    static qkScreen& Items() { return ovTest::MenuScreens::Screen("items"); }
};

// Tile n stands in column n % 5 and row n / 5: tile 7 is column 2, row 1, so (256, 128). Five
// tiles fill the 640 width exactly, while four rows make 512 and run 64 past the 448 height.
TEST_F(ovItemImageTest, BackgroundTilesCoverTheScreenFiveToARow)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    auto& background = Get<ovItemBGImage>("items", "background");
    const auto rects = DrawItem(background);
    ASSERT_EQ(rects.size(), 20u);
    const struct
    {
        int tile;
        float x0, y0;
    } cases[] = {
        {0, 0.0f, 0.0f}, {4, 512.0f, 0.0f}, {7, 256.0f, 128.0f}, {15, 0.0f, 384.0f}, {19, 512.0f, 384.0f}};
    for (const auto& c : cases)
    {
        // The tile number doubles as the index, so this also checks that tiles are drawn in the
        // order of their numbers.
        const auto& [texture, r] = rects[static_cast<size_t>(c.tile)];
        char name[16];
        // Two digits with a leading zero: tile 7 needs the texture "A_07".
        std::snprintf(name, sizeof(name), "A_%02d", c.tile);
        EXPECT_EQ(texture, name);
        EXPECT_FLOAT_EQ(r.x0, c.x0) << c.tile;
        EXPECT_FLOAT_EQ(r.y0, c.y0) << c.tile;
        EXPECT_FLOAT_EQ(r.x1, c.x0 + 128.0f) << c.tile;
        EXPECT_FLOAT_EQ(r.y1, c.y0 + 128.0f) << c.tile;
        EXPECT_EQ(r.colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(r.u1, 1.0f);
    }
    // The tiles are let go when the screen is done with them.
    Items().SetTransition(qkTransition_Inactive);
    EXPECT_EQ(background.GetTile(0), nullptr);
}

TEST_F(ovItemImageTest, AnImageDrawsItsTextureCornersInWhiteOfItsAlpha)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    auto& picture = Get<ovItemImage>("items", "picture");
    auto rects = DrawItem(picture);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].first, "/userinterface/pictures/photo");
    const ImageDeviceRect& whole = rects[0].second;
    // The first corner is the bottom left and the second the top right, hence the larger y first;
    // v runs from 1 to 0 along with it, which keeps the picture upright.
    EXPECT_EQ((std::vector<float>{whole.x0, whole.y0, whole.x1, whole.y1}),
              (std::vector<float>{40.0f, 364.0f, 104.0f, 300.0f}));
    EXPECT_EQ((std::vector<float>{whole.u0, whole.v0, whole.u1, whole.v1}),
              (std::vector<float>{0.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(whole.colour, 0xFFFFFFFFu);
    EXPECT_EQ(m_device.GetRenderState(spRenderState_PixelBlendMode), spPixelBlendMode_Alpha);
    EXPECT_EQ(m_device.GetRenderState(spRenderState_TextureFilterMode), 1);

    picture.SetAlpha(0.5f);
    // Alpha is the top byte of the colour: 0.5 x 255 is 127.5, cut down to 127 (7F) and not
    // rounded up. The other three bytes stay full.
    EXPECT_EQ(DrawItem(picture)[0].second.colour, 0x7FFFFFFFu);
    // u2 0.5: the left half of the texture over the whole rectangle.
    rects = DrawItem(Get<ovItemImage>("items", "fading"));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].second.x1, 184.0f);
    EXPECT_FLOAT_EQ(rects[0].second.u1, 0.5f);
    // The game's image follows its screen: still active while the screen moves out.
    Items().SetTransition(qkTransition_MoveOut);
    // The texture has to outlast the move-out, since the image is still on display then; it is let
    // go at the change to inactive.
    EXPECT_EQ(picture.GetTransition(), qkTransition_MoveOut);
    EXPECT_NE(picture.GetTexture(), nullptr);
    Items().SetTransition(qkTransition_Inactive);
    EXPECT_EQ(picture.GetTexture(), nullptr);
}

// Grey climbs evenly to 204 at half the move and falls back the same way: 0.25 gives 408 x 0.25 =
// 102, and 0.75 gives 408 x (1 - 0.75) = 102.
TEST_F(ovItemImageTest, TheFadeAddsGreyOverTheMoveForwardsIn)
{
    const struct
    {
        float fraction;
        int grey;
    } cases[] = {{0.0f, 0}, {0.25f, 102}, {0.5f, 204}, {0.75f, 102}, {1.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ovItemFadeInOut::Grey(c.fraction), c.grey) << c.fraction;

    auto& fade = Get<ovItemFadeInOut>("items", "fade");
    ovTest::MenuScreens::Show("items");
    ovTest::MenuScreens::System().Update(0.125f);
    const auto rects = DrawItem(fade);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].first, "null");
    const ImageDeviceRect& r = rects[0].second;
    EXPECT_EQ((std::vector<float>{r.x0, r.y0, r.x1, r.y1}), (std::vector<float>{0.0f, 0.0f, 640.0f, 448.0f}));
    // 0.125 s of the half-second move is fraction 0.25, so grey 102, or 66 in hexadecimal in each
    // colour byte.
    EXPECT_EQ(r.colour, 0xFF666666u);
    EXPECT_EQ(m_device.GetRenderState(spRenderState_PixelBlendMode), spPixelBlendMode_Add);
    // Nothing moving in backwards, while active, or moving out forwards.
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    // No update comes between flipping the flag and drawing, so the fade must look up the
    // direction at draw time.
    EXPECT_TRUE(DrawItem(fade).empty());
    ovTest::MenuScreens::UI().SetTransitionForwards(true);
    // A full second is more than what remains of the move, so the screen becomes active.
    ovTest::MenuScreens::System().Update(1.0f);
    EXPECT_TRUE(DrawItem(fade).empty());
    Items().SetTransition(qkTransition_MoveOut);
    EXPECT_TRUE(DrawItem(fade).empty());
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    // The move-out has had no time yet, but a rectangle is still drawn: state and direction decide
    // whether the fade draws, not how strong its grey is.
    EXPECT_EQ(DrawItem(fade).size(), 1u);
}

TEST_F(ovItemImageTest, AFadingImageShowsOverTheSecondHalfOfAForwardMoveIn)
{
    auto& fading = Get<ovItemImageFading>("items", "fading");
    ovTest::MenuScreens::Show("items");
    // Steps add up. After 0.2 s the fraction is 0.4, still in the first half, so alpha is 0; after
    // 0.375 s it is 0.75 and alpha is (0.75 - 0.5) x 2 = 0.5; the last step passes the end.
    const struct
    {
        float step;
        float alpha;
    } forwards[] = {{0.2f, 0.0f}, {0.175f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& c : forwards)
    {
        ovTest::MenuScreens::System().Update(c.step);
        EXPECT_NEAR(fading.GetAlpha(), c.alpha, 1e-5f) << c.step;
    }
    // Moving in backwards it stays whole; moving out backwards it fades over the first half.
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    // Going through inactive first makes the next move-in start from the beginning.
    Items().SetTransition(qkTransition_Inactive);
    Items().SetTransition(qkTransition_MoveIn);
    // Fraction 0.2, where a forward move-in would still have alpha 0.
    ovTest::MenuScreens::System().Update(0.1f);
    EXPECT_FLOAT_EQ(fading.GetAlpha(), 1.0f);
    ovTest::MenuScreens::System().Update(1.0f);
    Items().SetTransition(qkTransition_MoveOut);
    // Fraction 0.25 of the move-out leaves 1 - 2 x 0.25 = 0.5. The further 0.15 s brings it to
    // 0.55, past the half, where alpha stays at 0.
    ovTest::MenuScreens::System().Update(0.125f);
    EXPECT_NEAR(fading.GetAlpha(), 0.5f, 1e-5f);
    ovTest::MenuScreens::System().Update(0.15f);
    EXPECT_FLOAT_EQ(fading.GetAlpha(), 0.0f);
}

TEST_F(ovItemImageTest, ASlidingImageEntersAWidthFromTheRight)
{
    auto& sliding = Get<ovItemImageTransitioning>("items", "sliding");
    EXPECT_EQ(sliding.GetBlendMode(), spPixelBlendMode_Alpha);
    EXPECT_FLOAT_EQ(sliding.GetOpacity(), 0.5f);
    ovTest::MenuScreens::Show("items");
    // No time has passed since the move-in began, so the whole offset of 640 applies; after 0.25 s
    // half of it, 320, is left.
    auto rects = DrawItem(sliding);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].second.x0, 200.0f + 640.0f);
    EXPECT_FLOAT_EQ(rects[0].second.x1, 264.0f + 640.0f);
    EXPECT_EQ(rects[0].second.colour, 0x7FFFFFFFu);
    EXPECT_EQ(m_device.GetRenderState(spRenderState_PixelBlendMode), spPixelBlendMode_Alpha);
    ovTest::MenuScreens::System().Update(0.25f);
    EXPECT_FLOAT_EQ(DrawItem(sliding)[0].second.x0, 200.0f + 320.0f);
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    // The same moment of the move with the direction flipped: the offset changes sign without an
    // update.
    EXPECT_FLOAT_EQ(DrawItem(sliding)[0].second.x0, 200.0f - 320.0f);
    ovTest::MenuScreens::UI().SetTransitionForwards(true);
    ovTest::MenuScreens::System().Update(1.0f);
    EXPECT_FLOAT_EQ(DrawItem(sliding)[0].second.x0, 200.0f);
    // At the end of a forward move-out, one width to the left.
    Items().SetTransition(qkTransition_MoveOut);
    // Stops just short of the half second so that the move-out is still running: the offset is
    // 0.9998 x 640, about 0.13 from the full width and inside the 0.2 allowed.
    ovTest::MenuScreens::System().Update(0.4999f);
    EXPECT_NEAR(DrawItem(sliding)[0].second.x0, 200.0f - 640.0f, 0.2f);
    Items().SetTransition(qkTransition_Inactive);
    // EXPECT_DEATH runs its block in a child process, so the fatal error does not end the test
    // run. The message is matched as a regular expression, hence the escaped brackets.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            sliding.Render();
        },
        "ovItemImageTransitioning::Render\\(\\) -- Invalid transition state");
}

// Copies an item through the binary form with a blend that has no name in text, then shows that
// the number reaches the device unchanged.
TEST_F(ovItemImageTest, ABinaryBlendIsUsedAsItIs)
{
    auto& sliding = Get<ovItemImageTransitioning>("items", "sliding");
    sliding.SetBlendMode(5);
    const std::string bytes = hrTest::WriteBinaryBytes([&](hrSerialiser& s) { sliding.Serialise(s); });
    ovItemImageTransitioning read;
    read.Initialise(&Items(), &sliding.GetName());
    ASSERT_TRUE(hrTest::ReadBinaryBytes(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_EQ(read.GetBlendMode(), 5);
    // The source item is at half opacity but the one read back is at 1: the binary round trip does
    // not carry the opacity over.
    EXPECT_FLOAT_EQ(read.GetOpacity(), 1.0f);
    // Drawing this kind of item while inactive is fatal, so it is made active by hand; active also
    // means no slide offset.
    read.SetTransition(qkTransition_Active);
    ASSERT_EQ(DrawItem(read).size(), 1u);
    EXPECT_EQ(m_device.GetRenderState(spRenderState_PixelBlendMode), 5);
    EXPECT_EQ(DrawItem(read)[0].second.colour, 0xFFFFFFFFu);
    read.SetTransition(qkTransition_Inactive);
    // As text only the two named blends exist.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            char buffer[512];
            hrTextMemoryOutputStream out(buffer, sizeof(buffer));
            hrSerialiser s(&out);
            sliding.Serialise(s);
        },
        "ovItemImageTransitioning::serialiseData\\(\\) -- Wrote unknown blend mode");
}

TEST_F(ovItemImageTest, ASetShowsTextureZeroAfterEveryMoveIn)
{
    auto& weapons = Get<ovItemImageTransitioningSet>("items", "weapons");
    ASSERT_EQ(weapons.GetTextureCount(), 3);
    ovTest::MenuScreens::Show("items", 1.0f);
    auto rects = DrawItem(weapons);
    // Three textures are loaded but one rectangle is drawn, the one for the image now shown.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].first, "/userinterface/pictures/weapon0");
    EXPECT_EQ(rects[0].second.colour, ovUISystem::PackColour(g_colourPaleBlue));
    EXPECT_EQ(
        (std::vector<float>{rects[0].second.x0, rects[0].second.y0, rects[0].second.x1, rects[0].second.y1}),
        (std::vector<float>{480.0f, 300.0f, 544.0f, 364.0f}));
    EXPECT_EQ(m_device.GetRenderState(spRenderState_PixelBlendMode), spPixelBlendMode_Add);
    weapons.ShowImageNumber(2);
    EXPECT_EQ(DrawItem(weapons)[0].first, "/userinterface/pictures/weapon2");
    // Image 2 is still chosen here; leaving and entering again must bring back image 0, drawn a
    // full width to the right as the move has only begun.
    Items().SetTransition(qkTransition_Inactive);
    Items().SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(weapons.GetShownImage(), 0u);
    EXPECT_FLOAT_EQ(DrawItem(weapons)[0].second.x0, 480.0f + 640.0f);

    // Images count from 0, so with three textures 3 is the first number out of range.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            weapons.ShowImageNumber(3);
        },
        "ovItemImageTransitioningSet::ShowImageNumber - image 3 outside the 3 of \"weapons\"");
}

TEST_F(ovItemImageTest, ASetWithoutTexturesIsDamage)
{
    // The block ~Textures is present but empty, and the values after it are still given, so the
    // lack of file names is what the reader reports.
    Write("host/set.tui",
          "~OVItemImageTransitioningSet \"s\"\n{\n\tVersion = 1:1\n\t\"visible \"\n\t~Textures\n\t{\n"
          "\t}\n\t0\t0\t10\t10\n}\n");
    auto read = [](ovItemImageTransitioningSet& set)
    {
        hrTextFileInputStream stream("set.tui");
        hrSerialiser ser(&stream);
        set.Serialise(ser);
    };
    // With damage fatal, reading stops with the message; the child process keeps the set and the
    // error away from the rest of the test.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovItemImageTransitioningSet set;
            read(set);
        },
        "ovItemImageTransitioningSet::serialiseData\\(\\) -- No filenames found in ~Textures block");
    // With damage not fatal the same file is read to the end in this process. The switch goes back
    // right after the read, before any check.
    kswSetDamageIsFatal(false);
    ovItemImageTransitioningSet set;
    read(set);
    kswSetDamageIsFatal(true);
    // The set that results is empty but usable: it can be made active, and rendering it draws
    // nothing instead of reaching for image 0.
    EXPECT_EQ(set.GetTextureCount(), 0);
    set.SetTransition(qkTransition_Active);
    EXPECT_TRUE(DrawItem(set).empty());
    set.SetTransition(qkTransition_Inactive);
}

} // namespace
