// Video: the conversion variant of a picture, the colours of the conversion, the field buffers of a PAL
// picture with its margin, and frames freed only after both their fields.

#include "tests/game/cutscene/movie/SP_FilmFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace spmpegTest;

class spmpegVideoTest : public Fixture
{
};

TEST_F(spmpegVideoTest, TheConversionVariantFollowsThePictureStructureAndProgressiveFlags)
{
    const struct
    {
        int structure;
        bool progressiveFrame, progressiveSequence;
        int mode;
    } cases[] = {
        {1, false, false, 1}, {2, true, true, 1}, {0, false, false, 1}, {3, false, false, 0},
        {3, true, false, 2},  {3, false, true, 2}, {3, true, true, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(videoDecCscMode(videoDecPictureFlags(c.structure, c.progressiveFrame, c.progressiveSequence)), c.mode)
            << c.structure << c.progressiveFrame << c.progressiveSequence;
}

// A 16 x 16 frame of one macroblock of one colour, converted in both passes of every variant.
TEST_F(spmpegVideoTest, FlatColoursConvertByTheEquations)
{
    const Colour colours[] = {{16, 128, 128}, {235, 128, 128}, {81, 90, 240}, {145, 54, 34}, {41, 240, 110},
                              {210, 16, 146}, {16, 16, 16},    {240, 240, 240}};
    std::vector<uint8_t> frame(VoBuf::c_macroblockBytes);
    std::vector<uint32_t> field(16 * 8);
    for (const Colour& c : colours)
    {
        std::fill(frame.begin(), frame.begin() + 256, static_cast<uint8_t>(c.y));
        std::fill(frame.begin() + 256, frame.begin() + 320, static_cast<uint8_t>(c.cb));
        std::fill(frame.begin() + 320, frame.end(), static_cast<uint8_t>(c.cr));
        for (int mode = 0; mode < 3; ++mode)
            for (int pass = 0; pass < 2; ++pass)
            {
                cscConvertField(frame.data(), 16, 16, mode, pass, field.data());
                for (uint32_t pixel : field)
                    ASSERT_TRUE(Near(pixel, c, 1)) << c.y << "," << c.cb << "," << c.cr << " " << std::hex << pixel;
            }
    }
    cscConvertField(frame.data(), 16, 16, 2, 0, field.data());
    std::fill(frame.begin(), frame.begin() + 256, 16);
    std::fill(frame.begin() + 256, frame.end(), 128);
    cscConvertField(frame.data(), 16, 16, 2, 0, field.data());
    EXPECT_EQ(field[0], 0x80000000u);
    std::fill(frame.begin(), frame.begin() + 256, 235);
    cscConvertField(frame.data(), 16, 16, 2, 1, field.data());
    EXPECT_EQ(field[0], 0x80FFFFFFu);
}

TEST_F(spmpegVideoTest, ChromaIsWeightedBetweenItsRowsByThePass)
{
    // Blue chroma 0 in the macroblock's upper half of rows, 200 in the lower: row 4 of chroma is the first
    // of 200. Progressive pass 0 weighs the row above by a quarter, pass 1 the row below.
    std::vector<uint8_t> frame(VoBuf::c_macroblockBytes, 128);
    std::fill(frame.begin(), frame.begin() + 256, 128);
    for (int row = 0; row < 8; ++row)
        std::fill(frame.begin() + 256 + row * 8, frame.begin() + 256 + row * 8 + 8, row < 4 ? 48 : 208);
    std::vector<uint32_t> field(16 * 8);
    auto blue = [&](int line) { return static_cast<int>((field[line * 16] >> 16) & 0xFF); };
    auto expectBlue = [](double cb) {
        return std::clamp(static_cast<int>(std::lround(1.164384 * 112 + 2.017415 * (cb - 128))), 0, 255);
    };
    cscConvertField(frame.data(), 16, 16, 2, 0, field.data());
    EXPECT_NEAR(blue(4), expectBlue(0.25 * 48 + 0.75 * 208), 1); // line 8: chroma rows 3 and 4
    EXPECT_NEAR(blue(3), expectBlue(48), 1);
    cscConvertField(frame.data(), 16, 16, 2, 1, field.data());
    EXPECT_NEAR(blue(3), expectBlue(0.75 * 48 + 0.25 * 208), 1); // line 7: chroma rows 3 and 4
}

TEST_F(spmpegVideoTest, APalPictureWithItsMarginHasFieldBuffersOf268LinesTheSecond288Below)
{
    WriteFilm("test.pss", Film(TestVideo(6), 0, 0.3));
    spmpeg::SetVideoMode(3);
    spmpeg::SetScreenDimensions({640, 528, 0, 8});
    spmpeg* player = nullptr;
    ASSERT_TRUE(spmpeg::CreatePlayer(player));
    ASSERT_TRUE(Play(player, "test.pss"));
    EXPECT_EQ(player->display.width, 640);
    EXPECT_EQ(player->display.height, 268);
    EXPECT_EQ(player->display.fbp[0], 0);
    EXPECT_EQ(player->display.fbp[1], 640 * 288 / 2048);
    // The last picture's second field lies 288 lines below the first in local memory.
    gsPicture* picture = new gsPicture;
    ASSERT_TRUE(gsReadDisplayedPicture(*picture));
    EXPECT_EQ(picture->width, 640);
    delete picture;
    const sceGsDispfb dispfb = gsRegisterImage<sceGsDispfb>(host::GsPrivilegedRegister(gsPrivileged::c_DISPFB2));
    EXPECT_EQ(dispfb.DBY, 8u);
    EXPECT_EQ(dispfb.FBW, 10u);
}

TEST_F(spmpegVideoTest, AFrameIsFreedOnlyAfterItsSecondField)
{
    WriteFilm("test.pss", Film(TestVideo(), 0, 1.0));
    spmpeg* player = MakePlayer();
    // Each shown frame was freed after two displayed fields from the two buffers.
    ASSERT_TRUE(Play(player, "test.pss"));
    EXPECT_EQ(player->GetRecord().shown, 12);
    for (int p = 0; p < 12; ++p)
    {
        std::vector<uint32_t> bases;
        for (const Shown& shown : m_shown)
            if (PictureOf(shown) == p)
                bases.push_back(shown.base);
        ASSERT_EQ(bases.size(), 2u) << p;
        EXPECT_NE(bases[0], bases[1]) << p;
    }
}

} // namespace
