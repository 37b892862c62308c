/*
 * Builds small BMP files in memory and checks the picture, the palette and the opacity that
 * spxAlphaBitmapFileFormat reports for them. Palette and Colour use the same formula, so the
 * expected colour of a pixel follows from its index alone. The tests go from the order of rows and
 * nibbles, through the change made to the palette's alpha, to files that must be refused.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/images/SP_AlphaBitmapFileFormat.h"

#include <gtest/gtest.h>

using namespace spTest;

namespace
{

// Entry i has i as red, 0x80 as green and 255 - i as blue, so no two entries share a colour: entry
// 3 with alpha 0x7F is 0x7F0380FC.
std::vector<uint32_t> Palette(int entries, uint32_t alphaByte)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(alphaByte << 24 | static_cast<uint32_t>(i) << 16 | 0x80u << 8 | (255u - i));
    return palette;
}

// The colour of Palette's entry i with alpha 0; the two formulas must change together.
uint32_t Colour(int i)
{
    return static_cast<uint32_t>(i) << 16 | 0x80u << 8 | (255u - i);
}

std::vector<int> Indices(spxAlphaBitmapFileFormat& reader)
{
    std::vector<int> indices;
    for (int y = 0; y < reader.GetHeight(); ++y)
        for (int x = 0; x < reader.GetWidth(); ++x)
            indices.push_back(reader.GetPixelIndexed(x, y));
    return indices;
}

} // namespace

TEST(spxAlphaBitmapFileFormatTest, FourAndEightBitRowsReadBottomUp)
{
    // 2 x 2 at 4 bits: stored bytes 0x12, 0x34 are the bottom row 1, 2 and the top row 3, 4.
    MemoryStream four(MakeBmp(2, 2, 4, Palette(16, 0x7F), "\x12\x34"));
    spxAlphaBitmapFileFormat reader4(four);
    ASSERT_TRUE(reader4.IsValid());
    EXPECT_EQ(reader4.GetPaletteEntryCount(), 16);
    EXPECT_EQ(Indices(reader4), (std::vector<int>{3, 4, 1, 2}));
    const uint32_t* pixels4 = reader4.GetImageData();
    ASSERT_NE(pixels4, nullptr);
    EXPECT_EQ(pixels4[0], 0xFF000000 | Colour(3));
    EXPECT_EQ(pixels4[3], 0xFF000000 | Colour(2));
    EXPECT_EQ(reader4.GetPixel(1, 0), 0xFF000000 | Colour(4));

    // 3 x 2 at 8 bits, no row padding.
    MemoryStream eight(MakeBmp(3, 2, 8, Palette(256, 0x7F), std::string("\x00\x01\x02\xFD\xFE\xFF", 6)));
    // The length is given to std::string because the first pixel byte is zero and would otherwise
    // end the literal.
    spxAlphaBitmapFileFormat reader8(eight);
    ASSERT_TRUE(reader8.IsValid());
    EXPECT_EQ(reader8.GetPaletteEntryCount(), 256);
    EXPECT_EQ(Indices(reader8), (std::vector<int>{253, 254, 255, 0, 1, 2}));
    EXPECT_EQ(reader8.GetImageData()[2], 0xFF000000 | Colour(255));
    // The indexed data keeps the stored order, bottom row first, unlike GetImageData: element 3 is
    // the first pixel of the top row.
    EXPECT_EQ(reader8.GetImageDataIndexed()[3], 253);

    // An odd width at 4 bits ends each row on its own byte.
    MemoryStream odd(MakeBmp(3, 2, 4, Palette(16, 0x7F), std::string("\x12\x30\x45\x60", 4)));
    // The low nibble of 0x30 and of 0x60 is filler; taken as a pixel, it would shift the row after
    // it.
    spxAlphaBitmapFileFormat readerOdd(odd);
    ASSERT_TRUE(readerOdd.IsValid());
    EXPECT_EQ(Indices(readerOdd), (std::vector<int>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(readerOdd.GetImageData()[5], 0xFF000000 | Colour(3));
}

TEST(spxAlphaBitmapFileFormatTest, PaletteAlphaIsStretchedAndClamped)
{
    struct Case
    {
        uint32_t stored;
        uint32_t alpha;
        bool opaque;
    };
    // The stretch is 2a + 1, so 0x40 gives 129 or 0x81, but a stored 0 stays 0 and does not become
    // 1.
    const Case cases[] = {
        {0x00, 0x00, false}, // fully transparent
        {0x7F, 0xFF, true},  // 2a + 1 = 255
        {0x01, 0x03, false}, {0x40, 0x81, false},
        {0x80, 0xFF, true}, // past 127 the stretch would wrap; it stays full
        {0xFF, 0xFF, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        MemoryStream stream(MakeBmp(4, 1, 8, Palette(256, c.stored), std::string("\x05\x06\x07\x08", 4)));
        spxAlphaBitmapFileFormat reader(stream);
        ASSERT_TRUE(reader.IsValid());
        // The pixels use entries 5 to 8, so entry 9 shows that the stretch covers the palette and
        // not just the colours in use.
        EXPECT_EQ(reader.GetPaletteEntryArray()[9] >> 24, c.alpha);
        EXPECT_EQ(reader.GetPixel(0, 0), c.alpha << 24 | Colour(5));
        EXPECT_EQ(reader.IsOpaque(), c.opaque);
        EXPECT_FALSE(reader.IsAlphaThreshold());
    }
    // One transparent entry among full ones is enough.
    std::vector<uint32_t> palette = Palette(16, 0x7F);
    palette[7] &= 0x00FFFFFF;
    MemoryStream stream(MakeBmp(2, 1, 4, palette, "\x17"));
    spxAlphaBitmapFileFormat reader(stream);
    EXPECT_FALSE(reader.IsOpaque());
    EXPECT_EQ(reader.GetPixel(1, 0), Colour(7));
}

TEST(spxAlphaBitmapFileFormatTest, UnreadableBitmapsAreInvalid)
{
    struct Case
    {
        const char* what;
        std::string file;
    };
    std::string good = MakeBmp(4, 2, 8, Palette(256, 0x7F), std::string(8, '\x01'));
    // The cuts fall in different parts: byte 40 is inside the 54 bytes of headers, 54 + 100 is
    // inside the 1024-byte palette, and the last one drops a single pixel.
    const Case cases[] = {
        {"24 bits", MakeBmp(1, 1, 24, {}, "\x01\x02\x03")},
        {"1 bit", MakeBmp(8, 1, 1, {0, 0xFFFFFF}, "\x55")},
        {"truncated header", good.substr(0, 40)},
        {"truncated palette", good.substr(0, 54 + 100)},
        {"truncated pixels", good.substr(0, good.size() - 1)},
        {"top-down", MakeBmp(4, -2, 8, Palette(256, 0x7F), std::string(8, '\x01'))},
        {"zero width", MakeBmp(0, 2, 8, Palette(256, 0x7F), "")},
        {"width above 1024", MakeBmp(1025, 1, 8, Palette(256, 0x7F), std::string(1025, '\0'))},
        {"height above 1024", MakeBmp(1, 0x7FFFFFFF, 4, Palette(16, 0x7F), "")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MemoryStream stream(c.file);
        spxAlphaBitmapFileFormat reader(stream);
        EXPECT_FALSE(reader.IsValid());
        // The getters must also answer on a refused file, with null or zero.
        EXPECT_EQ(reader.GetImageData(), nullptr);
        EXPECT_EQ(reader.GetImageDataIndexed(), nullptr);
        EXPECT_EQ(reader.GetPaletteEntryCount(), 0);
        EXPECT_EQ(reader.GetPixelIndexed(0, 0), 0);
    }
}
