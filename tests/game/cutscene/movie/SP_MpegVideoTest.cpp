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

// A frame of 3 x 2 macroblocks, each pixel's luma its own and each macroblock's chroma its own: every
// pixel of a line whose chroma rows lie within one macroblock row converts its own luma with its
// macroblock's chroma, in both passes of every variant.
TEST_F(spmpegVideoTest, EachPixelTakesItsLumaAndItsMacroblocksChroma)
{
    constexpr int c_width = 48, c_height = 32, c_columns = c_width / 16;
    std::vector<uint8_t> frame(static_cast<size_t>(c_columns) * (c_height / 16) * VoBuf::c_macroblockBytes);
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (size_t mb = 0; mb < frame.size() / VoBuf::c_macroblockBytes; ++mb)
    {
        uint8_t* block = frame.data() + mb * VoBuf::c_macroblockBytes;
        for (int i = 0; i < 256; ++i)
            block[i] = static_cast<uint8_t>(16 + next() % 220);
        std::fill(block + 256, block + 320, static_cast<uint8_t>(16 + next() % 225));
        std::fill(block + 320, block + 384, static_cast<uint8_t>(16 + next() % 225));
    }
    std::vector<uint32_t> field(c_width * c_height / 2);
    for (int mode = 0; mode < 3; ++mode)
        for (int pass = 0; pass < 2; ++pass)
        {
            cscConvertField(frame.data(), c_width, c_height, mode, pass, field.data());
            for (int y = 0; y < c_height / 2; ++y)
            {
                // The chroma rows round field line y lie within y - 3 to y + 3.
                if (std::max(y - 3, 0) / 8 != std::min(y + 3, c_height / 2 - 1) / 8)
                    continue;
                const int r = 2 * y + pass;
                for (int x = 0; x < c_width; ++x)
                {
                    const uint8_t* block = frame.data() + static_cast<size_t>((r / 16) * c_columns + x / 16) *
                                                              VoBuf::c_macroblockBytes;
                    const Colour c = {block[(r % 16) * 16 + x % 16], block[256], block[320]};
                    ASSERT_TRUE(Near(field[y * c_width + x], c, 1))
                        << "mode " << mode << " pass " << pass << " line " << y << " x " << x << std::hex
                        << " " << field[y * c_width + x];
                }
            }
        }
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
