/*
 * Builds Photoshop documents in memory from a Psd description, reads them through
 * spxPhotoshopFileFormat and checks size, pixels, palette and opacity. Pixels are compared as
 * 32-bit values with alpha in the top byte, then red, green and blue. Valid RGB and indexed
 * documents come first, then the PackBits decoder on its own, then documents damaged one field at
 * a time by patching bytes at fixed offsets. Whether damage is fatal is a setting that outlives a
 * reader, so the fixture puts it back after each test.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/images/SP_PhotoshopFileFormat.h"

#include "support/KSW_Fatal.h"
#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

using namespace spTest;

namespace
{

class spxPhotoshopFileFormatTest : public testing::Test
{
protected:
    // Runs even when an assertion ended the test early, so a test that turned fatal damage off
    // cannot change the outcome of the next one.
    void TearDown() override { kswSetDamageIsFatal(true); }
};

// Reads row by row from the top, the order in which the planes are written. A reader that refused
// its document has no size and gives an empty vector.
std::vector<uint32_t> Pixels(spxImageFileFormat& reader)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < reader.GetHeight(); ++y)
        for (int x = 0; x < reader.GetWidth(); ++x)
            pixels.push_back(reader.GetPixel(x, y));
    return pixels;
}

// A 3 x 2 picture's planes: red, green, blue, alpha.
const std::vector<std::string> c_planes = {
    std::string("\x10\x11\x12\x13\x14\x15", 6),
    std::string("\x20\x21\x22\x23\x24\x25", 6),
    std::string("\x30\x31\x32\x33\x34\x35", 6),
    std::string("\x00\x40\x80\xC0\xFF\xFF", 6),
};

// 256 entries: entry i is red i, green 2i, blue 255 - i.
std::string ColorTable()
{
    // The table is three planes of 256 bytes, reds, greens and blues, not triples. Green wraps at
    // 256: entry 200 stores 400 - 256 = 144.
    std::string table(768, '\0');
    for (int i = 0; i < 256; ++i)
    {
        table[i] = static_cast<char>(i);
        table[256 + i] = static_cast<char>(2 * i);
        table[512 + i] = static_cast<char>(255 - i);
    }
    return table;
}

// The opaque pixel that entry i of ColorTable must decode to. The mask repeats the wrap of green
// and keeps it out of red: entry 200 is 0xFFC89037.
uint32_t Entry(int i)
{
    return 0xFF000000 | i << 16 | (2 * i & 0xFF) << 8 | (255 - i);
}

// The indices must hold width x height bytes, one for each pixel.
Psd Indexed(const std::string& indices, int width, int height)
{
    Psd psd;
    psd.width = width;
    psd.height = height;
    psd.mode = 2;
    psd.planes = {indices};
    psd.colorData = ColorTable();
    return psd;
}

} // namespace

TEST_F(spxPhotoshopFileFormatTest, RgbAndRgbaDocumentsRawAndPackBits)
{
    for (bool packBits : {false, true})
    {
        for (int channels : {3, 4, 5})
        {
            SCOPED_TRACE(testing::Message() << "PackBits " << packBits << ", channels " << channels);
            Psd psd;
            psd.width = 3;
            psd.height = 2;
            psd.packBits = packBits;
            psd.planes.assign(c_planes.begin(), c_planes.begin() + std::min(channels, 4));
            if (channels == 5)
                psd.planes.push_back(std::string(6, '\x77')); // extra channels are not used
            // Neither the resource nor the layer bytes may change the result; they are there so
            // that the reader has to step over both sections by their lengths.
            psd.resources = PsdResource(0x3ED, "resolution", "name");
            psd.layers = std::string(10, '\x55');
            MemoryStream stream(MakePsd(psd));
            spxPhotoshopFileFormat reader(stream);
            ASSERT_TRUE(reader.IsValid());
            EXPECT_EQ(reader.GetWidth(), 3);
            EXPECT_EQ(reader.GetHeight(), 2);
            EXPECT_EQ(reader.GetPaletteEntryCount(), 0);
            EXPECT_EQ(reader.GetPaletteEntryArray(), nullptr);
            EXPECT_EQ(reader.GetImageDataIndexed(), nullptr);
            EXPECT_EQ(reader.IsOpaque(), channels == 3);
            EXPECT_FALSE(reader.IsAlphaThreshold());
            std::vector<uint32_t> expected;
            for (int i = 0; i < 6; ++i)
            {
                uint32_t alpha = channels == 3 ? 0xFF : static_cast<uint8_t>(c_planes[3][i]);
                // Pixel 2 with alpha is 0x80122232. Pixel 0 has alpha 0 and still keeps its
                // colour, 0x00102030, so colour is not multiplied by alpha.
                expected.push_back(alpha << 24 | (0x10 + i) << 16 | (0x20 + i) << 8 | (0x30 + i));
            }
            EXPECT_EQ(Pixels(reader), expected);
        }
    }
}

TEST_F(spxPhotoshopFileFormatTest, IndexedDocumentsDecodeThroughTheirPalette)
{
    // Indices 0 to 9 make 10 entries, whatever the colour-count resource said.
    std::string indices;
    // The indices run backwards so that position and index differ: pixel 2 holds index 7 and must
    // be Entry(7), not Entry(2).
    for (int i = 0; i < 10; ++i)
        indices += static_cast<char>(9 - i);
    for (bool packBits : {false, true})
    {
        SCOPED_TRACE(packBits);
        Psd psd = Indexed(indices, 5, 2);
        psd.packBits = packBits;
        std::string count;
        Append16BE(count, 200);
        psd.resources = PsdResource(0x416, count);
        MemoryStream stream(MakePsd(psd));
        spxPhotoshopFileFormat reader(stream);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(reader.GetPaletteEntryCount(), 10);
        EXPECT_TRUE(reader.IsOpaque());
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ(reader.GetPixelIndexed(i % 5, i / 5), 9 - i);
            EXPECT_EQ(reader.GetPixel(i % 5, i / 5), Entry(9 - i));
            EXPECT_EQ(reader.GetPaletteEntryArray()[i], Entry(i));
        }
    }
}

TEST_F(spxPhotoshopFileFormatTest, TransparentIndexTakesTheAverageColour)
{
    std::string indices("\x00\x01\x02\x03\x04\x05", 6);
    std::string count;
    Append16BE(count, 6);
    std::string transparent;
    Append16BE(transparent, 5);
    // Index 5 becomes transparent with the average of the other five entries. Counting entry 5 as
    // well would make green 30 / 6 = 5 instead of 4.
    Psd psd = Indexed(indices, 6, 1);
    // An odd-length name and a resource of odd size exercise both pads.
    psd.resources =
        PsdResource(0x3F3, "odd", "ab") + PsdResource(0x416, count) + PsdResource(0x417, transparent);
    MemoryStream stream(MakePsd(psd));
    spxPhotoshopFileFormat reader(stream);
    ASSERT_TRUE(reader.IsValid());
    // The others are entries 0 to 4: red 0..4, green 0..8, blue 255..251.
    EXPECT_EQ(reader.GetPaletteEntryArray()[5], 2u << 16 | 4u << 8 | 253u);
    EXPECT_EQ(reader.GetPixel(5, 0), 2u << 16 | 4u << 8 | 253u);
    EXPECT_FALSE(reader.IsOpaque());
    EXPECT_TRUE(reader.IsAlphaThreshold());
}

TEST_F(spxPhotoshopFileFormatTest, PaletteResourcesOutsideThePaletteAreIgnored)
{
    std::string value;
    Append16BE(value, 0);
    std::string far;
    Append16BE(far, 300);
    std::string none;
    Append16BE(none, 0xFFFF);

    // A colour-table resource in an RGB document: no palette is made up.
    Psd rgb;
    rgb.width = 3;
    rgb.height = 2;
    rgb.planes.assign(c_planes.begin(), c_planes.begin() + 3);
    rgb.resources = PsdResource(0x416, value) + PsdResource(0x417, value);
    MemoryStream rgbStream(MakePsd(rgb));
    spxPhotoshopFileFormat rgbReader(rgbStream);
    ASSERT_TRUE(rgbReader.IsValid());
    EXPECT_EQ(rgbReader.GetPaletteEntryCount(), 0);
    EXPECT_TRUE(rgbReader.IsOpaque());
    EXPECT_EQ(rgbReader.GetPixel(0, 0), 0xFF102030u);

    // Transparent indices past the palette, 0xFFFF, and a one-entry palette's only entry.
    std::string one;
    Append16BE(one, 1);
    // Indices 300 and 65535 lie outside the palette and leave it opaque. In the last case index 0
    // is the whole palette, so there is no other entry to average and the pixel must be 0.
    const std::string cases[] = {PsdResource(0x417, far), PsdResource(0x417, none),
                                 PsdResource(0x416, one) + PsdResource(0x417, value)};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // The length is given because a plain "\x00\x00" literal would make an empty string.
        Psd psd = Indexed(std::string("\x00\x00", 2), 2, 1);
        psd.resources = cases[i];
        MemoryStream stream(MakePsd(psd));
        spxPhotoshopFileFormat reader(stream);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(reader.IsOpaque(), i != 2);
        EXPECT_EQ(reader.GetPixel(0, 0), i != 2 ? Entry(0) : 0u);
    }
}

TEST_F(spxPhotoshopFileFormatTest, PackBitsRows)
{
    // A header byte n up to 127 copies the next n + 1 bytes; from 129 on it repeats the next byte
    // 257 - n times, so 0xFD gives 4 copies and 0xFC gives 5, one too many for a row of 4. A row
    // must be filled exactly.
    struct Case
    {
        const char* what;
        std::string input;
        int rowLength;
        bool ok;
        std::string output;
    };
    const Case cases[] = {
        {"literal",
         std::string("\x02"
                     "abc",
                     4),
         3, true, "abc"},
        {"repeat",
         std::string("\xFD"
                     "z",
                     2),
         4, true, "zzzz"},
        {"-128 is skipped",
         std::string("\x80\x00"
                     "a\xFF"
                     "b",
                     5),
         3, true, "abb"},
        {"literal past the row",
         std::string("\x03"
                     "abcd",
                     5),
         3, false, ""},
        {"repeat past the row",
         std::string("\xFC"
                     "z",
                     2),
         4, false, ""},
        {"input ends in a literal",
         std::string("\x04"
                     "ab",
                     3),
         5, false, ""},
        {"input ends before the row",
         std::string("\x00"
                     "a",
                     2),
         2, false, ""},
        {"input ends after a repeat header", std::string("\xFF", 1), 2, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string output(static_cast<size_t>(c.rowLength), '\0');
        bool ok = DecompressRLEData(reinterpret_cast<uint8_t*>(output.data()),
                                    reinterpret_cast<const uint8_t*>(c.input.data()), c.rowLength,
                                    static_cast<int64_t>(c.input.size()));
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
        {
            EXPECT_EQ(output, c.output);
        }
    }
    // A row size in the table past the input.
    std::string channel = std::string("\x00\x09", 2) + std::string("\x01"
                                                                   "ab",
                                                                   3);
    // The three bytes after the table are a valid literal for a row of 2, so only the stated row
    // size of 9 can make this fail.
    uint8_t out[2];
    EXPECT_FALSE(DecompressChannelData(out, 2, 1, reinterpret_cast<const uint8_t*>(channel.data()),
                                       static_cast<int64_t>(channel.size()), 2, 1, 1, false));
    // Expects a little-endian host, where the conversion reverses the bytes.
    EXPECT_EQ(ConvertBigEndian32ToNative(0x11223344), 0x44332211u);
}

TEST_F(spxPhotoshopFileFormatTest, TruncatedAndHostileDocumentsAreInvalid)
{
    Psd good;
    good.width = 3;
    good.height = 2;
    good.planes.assign(c_planes.begin(), c_planes.begin() + 3);
    std::string file = MakePsd(good);
    // Returns a copy of the good file with one field overwritten, high byte first: 1025 in 4 bytes
    // at offset 18 becomes 00 00 04 01.
    auto withHeaderField = [&file](size_t at, uint32_t value, int bytes)
    {
        std::string copy = file;
        for (int i = 0; i < bytes; ++i)
            copy[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
        return copy;
    };
    Psd packed = good;
    packed.packBits = true;
    std::string packedFile = MakePsd(packed);
    std::string longRow = packedFile;
    // 26 bytes of header, three empty sections of 4 length bytes each and 2 bytes of compression
    // come first; the extra 1 picks the low byte of the row size.
    longRow[26 + 12 + 2 + 1] = 9; // first row's size past the data

    Psd shortTable = Indexed("\x01", 1, 1);
    shortTable.colorData.resize(700);

    struct Case
    {
        const char* what;
        std::string file;
    };
    // A height of 0x80000000 is negative as a signed number, so a signed test against 1024 alone
    // would let it through. The last case leaves one of the two compression bytes.
    const Case cases[] = {
        {"truncated header", file.substr(0, 20)},
        {"truncated raw data", file.substr(0, file.size() - 1)},
        {"truncated PackBits data", packedFile.substr(0, packedFile.size() - 1)},
        {"row size past the data", longRow},
        {"more channels named than stored", withHeaderField(12, 7, 2)},
        {"width above 1024", withHeaderField(18, 1025, 4)},
        {"height above 1024", withHeaderField(14, 0x80000000, 4)},
        {"zero height", withHeaderField(14, 0, 4)},
        {"no channels", withHeaderField(12, 0, 2)},
        {"16 bits per channel", withHeaderField(22, 16, 2)},
        {"colour data past the end", withHeaderField(26, 0x10000, 4)},
        {"resources past the end", withHeaderField(30, 0x7FFFFFFF, 4)},
        {"indexed colour table too short", MakePsd(shortTable)},
        {"one byte of image data", file.substr(0, 26 + 12 + 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MemoryStream stream(c.file);
        spxPhotoshopFileFormat reader(stream);
        EXPECT_FALSE(reader.IsValid());
        // A refused document must leave no partial picture behind, neither data nor size.
        EXPECT_EQ(reader.GetImageData(), nullptr);
        EXPECT_EQ(reader.GetWidth(), 0);
    }

    // A resource whose size passes its section.
    Psd badResource = good;
    badResource.resources = PsdResource(0x3ED, "abcd");
    std::string bad = MakePsd(badResource);
    // Resource data starts at 34, after the header and two section lengths. Signature, id and an
    // empty padded name take 4 + 2 + 2 bytes, and 3 more reach the low byte of the size, which was
    // 4.
    bad[34 + 4 + 2 + 2 + 3] = 100; // low byte of the data size
    MemoryStream stream(bad);
    EXPECT_FALSE(spxPhotoshopFileFormat(stream).IsValid());
}

TEST_F(spxPhotoshopFileFormatTest, DocumentEndingBeforeItsImageDataIsFatal)
{
    Psd psd;
    psd.width = 1;
    psd.height = 1;
    psd.planes = {"\x01"};
    std::string file = MakePsd(psd);
    // The file now ends right after the layer section, at byte 38. One byte more, as in the test
    // above, and the document is merely invalid.
    file.resize(file.size() - 3); // compression and data gone
    // The statement runs in a child process, and the message is matched against its stderr, so
    // FatalToStderr has to come before the reader.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            MemoryStream stream(file);
            spxPhotoshopFileFormat reader(stream);
        },
        "unexpected end of file -- IllegalFormat");
    // With fatal damage off, the same bytes give an invalid reader and the process goes on.
    kswSetDamageIsFatal(false);
    MemoryStream stream(file);
    EXPECT_FALSE(spxPhotoshopFileFormat(stream).IsValid());
}
