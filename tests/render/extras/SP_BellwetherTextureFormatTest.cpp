/*
 * Feeds texture files built in memory to spxBellwetherTextureFormat and compares the decoded
 * picture with tables of expected values. Decode does the reading for the tests: it runs the
 * reader once and copies its properties, pixels and indices into a Decoded, which outlives the
 * stream and the reader. The tests cover the texel formats, the header flags, the choice of
 * chunks, damaged files and format words the reader does not handle. Whether an unknown format is
 * fatal is a global setting, which the fixture puts back after each test.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/textures/SP_BellwetherTextureFormat.h"

#include "support/KSW_Fatal.h"
#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

using namespace spTest;

namespace
{

std::string Words(const std::vector<uint32_t>& words)
{
    std::string out;
    for (uint32_t word : words)
        Append32(out, word);
    return out;
}

struct Decoded
{
    bool read;
    int depth;
    int paletteEntries;
    std::vector<uint32_t> pixels;
    std::vector<int> indices;
    bool opaque;
    bool threshold;
};

// Also used for files that must fail: the loops then rely on the size the reader reports, and a
// size of zero leaves pixels and indices empty.
Decoded Decode(const std::string& file)
{
    MemoryStream stream(file);
    spxBellwetherTextureFormat reader(stream);
    // The order of the members matters: a braced list is evaluated from left to right, so Read
    // runs before the getters that depend on it.
    Decoded result{reader.Read(),     reader.GetDepth(),        reader.GetPaletteEntryCount(), {}, {},
                   reader.IsOpaque(), reader.IsAlphaThreshold()};
    EXPECT_EQ(reader.IsValid(), result.read);
    for (int y = 0; y < reader.GetHeight(); ++y)
        for (int x = 0; x < reader.GetWidth(); ++x)
        {
            result.pixels.push_back(reader.GetPixel(x, y));
            // Direct-colour pictures leave indices empty, which is what the tables expect for
            // them.
            if (reader.IsIndexed())
                result.indices.push_back(reader.GetPixelIndexed(x, y));
        }
    return result;
}

class spxBellwetherTextureFormatTest : public testing::Test
{
protected:
    // The setting is global, so without this a test that clears it would change how later tests in
    // the same process treat damage.
    void TearDown() override { kswSetDamageIsFatal(true); }
};

} // namespace

TEST_F(spxBellwetherTextureFormatTest, GenericFormatsDecodeToPixelWords)
{
    // Only entries 0 to 3, 11 and 15 are not zero. The indexed cases use 0, 1, 11 and 15, so a
    // wrong index shows up as a wrong colour.
    std::string palette16 = Words({0x00112233, 0x80445566, 0x7F000000, 0x01020304, 0, 0, 0, 0, 0, 0, 0,
                                   0xAABBCCDD, 0, 0, 0, 0x12345678});
    std::string palette256 = palette16 + std::string(240 * 4, '\0');
    struct Case
    {
        uint32_t code;
        std::string texels;
        int depth;
        int entries;
        std::vector<uint32_t> pixels; // a 2 x 2 picture
        std::vector<int> indices;
    };
    // Codes 1, 8, 9 and 12 give full alpha whatever is stored, while 2, 10 and 11 keep the stored
    // alpha; the pairs share their texels to show just that difference. In the 16-bit formats a
    // five-bit field moves up by three bits, so 31 becomes 0xF8 and not 0xFF, and the single alpha
    // bit becomes 0 or 0xFF.
    const Case cases[] = {
        {1,
         Words({0x00102030, 0x80FFFFFF, 0x7F000001, 0x12345678}),
         32,
         0,
         {0xFF102030, 0xFFFFFFFF, 0xFF000001, 0xFF345678},
         {}},
        {2,
         Words({0x00102030, 0x80FFFFFF, 0x7F000001, 0x12345678}),
         32,
         0,
         {0x00102030, 0x80FFFFFF, 0x7F000001, 0x12345678},
         {}},
        // A1R5G5B5: 0x7C00 red, 0x83E0 green with alpha, 0x001F blue, 0xFFFF white with alpha.
        {6,
         std::string("\x00\x7C\xE0\x83\x1F\x00\xFF\xFF", 8),
         32,
         0,
         {0x00F80000, 0xFF00F800, 0x000000F8, 0xFFF8F8F8},
         {}},
        {7,
         std::string("\x00\x7C\xE0\x83\x1F\x00\xFF\xFF", 8),
         32,
         0,
         {0x00F80000, 0xFF00F800, 0x000000F8, 0xFFF8F8F8},
         {}},
        // Blue, green, red bytes: 10 20 30 is 0xFF302010.
        {12,
         std::string("\x10\x20\x30\x01\x02\x03\xFF\x00\x00\x00\x00\xFF", 12),
         32,
         0,
         {0xFF302010, 0xFF030201, 0xFF0000FF, 0xFFFF0000},
         {}},
        {9,
         palette256 + std::string("\x00\x01\x0B\x0F", 4),
         8,
         256,
         {0xFF112233, 0xFF445566, 0xFFBBCCDD, 0xFF345678},
         {0, 1, 11, 15}},
        {11,
         palette256 + std::string("\x00\x01\x0B\x0F", 4),
         8,
         256,
         {0x00112233, 0x80445566, 0xAABBCCDD, 0x12345678},
         {0, 1, 11, 15}},
        // Two texels a byte, the first in the high nibble.
        {8,
         palette16 + std::string("\x01\xBF", 2),
         4,
         16,
         {0xFF112233, 0xFF445566, 0xFFBBCCDD, 0xFF345678},
         {0, 1, 11, 15}},
        {10,
         palette16 + std::string("\x01\xBF", 2),
         4,
         16,
         {0x00112233, 0x80445566, 0xAABBCCDD, 0x12345678},
         {0, 1, 11, 15}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        Decoded decoded = Decode(Btf(c.code, 0, 2, 2, c.texels));
        ASSERT_TRUE(decoded.read);
        EXPECT_EQ(decoded.depth, c.depth);
        EXPECT_EQ(decoded.paletteEntries, c.entries);
        EXPECT_EQ(decoded.pixels, c.pixels);
        EXPECT_EQ(decoded.indices, c.indices);
    }
}

TEST_F(spxBellwetherTextureFormatTest, FourBitTexelsPairAcrossRowEnds)
{
    // 0xAB gives index 10 to the even texel and 11 to the odd one; in a 3-wide picture the
    // second row starts in the low nibble of the second byte.
    std::string palette = Words(std::vector<uint32_t>(16, 0));
    // Six texels fill three bytes with nothing between the rows. A reader that began each row on a
    // new byte would give 3 instead of 2 as the first index of the second row.
    Decoded decoded = Decode(Btf(10, 0, 3, 2, palette + std::string("\xAB\x12\x34", 3)));
    ASSERT_TRUE(decoded.read);
    EXPECT_EQ(decoded.indices, (std::vector<int>{10, 11, 1, 2, 3, 4}));
}

TEST_F(spxBellwetherTextureFormatTest, HeaderFlagsGiveTheAlphaProperties)
{
    struct Case
    {
        uint32_t flags;
        bool opaque;
        bool threshold;
    };
    // Bit 0 means opaque and bit 1 means threshold, and bit 1 wins when both are set. The only
    // texel has alpha 0, so the opaque result for flags 1 must come from the header.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        Decoded decoded = Decode(Btf(2, c.flags, 1, 1, Words({0})));
        ASSERT_TRUE(decoded.read);
        EXPECT_EQ(decoded.opaque, c.opaque);
        EXPECT_EQ(decoded.threshold, c.threshold);
    }
}

TEST_F(spxBellwetherTextureFormatTest, FormAndHeaderChunksAreRecognised)
{
    std::string header = BtfHeader(2u << 24, 0, 1, 1);
    std::string texel = Words({0x11223344});
    struct Case
    {
        const char* what;
        std::string file;
        bool read;
    };
    // Either the FORM tag or the BTF0 type is enough; a file is refused for its start only when
    // both are wrong. The header must come before the texture chunk, which cannot be sized without
    // it.
    const Case cases[] = {
        {"FORM with another type", BtfForm({{"HDR ", header}, {"TXTR", texel}}, "FORM", "XXXX"), true},
        {"BTF0 without FORM", BtfForm({{"HDR ", header}, {"TXTR", texel}}, "MROF", "BTF0"), true},
        {"neither", BtfForm({{"HDR ", header}, {"TXTR", texel}}, "MROF", "XXXX"), false},
        {"HDR1", BtfForm({{"HDR1", header}, {"TXTR", texel}}), true},
        {"HDR 0x02", BtfForm({{std::string("HDR\x02", 4), header}, {"TXTR", texel}}), true},
        {"unknown chunks are skipped",
         BtfForm({{"NAME", "abcde"}, {"HDR ", header}, {"INFO", ""}, {"TXTR", texel}}), true},
        // HDR2 is not a header: the texture chunk then has no size or format.
        {"HDR2", BtfForm({{"HDR2", header}, {"TXTR", texel}}), false},
        {"no texture chunk", BtfForm({{"HDR ", header}}), false},
        {"texture before header", BtfForm({{"TXTR", texel}, {"HDR ", header}}), false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Decoded decoded = Decode(c.file);
        EXPECT_EQ(decoded.read, c.read);
        // A refused file must also report an empty size, or Decode would have collected pixels.
        EXPECT_EQ(decoded.pixels, c.read ? std::vector<uint32_t>{0x11223344} : std::vector<uint32_t>{});
    }
}

TEST_F(spxBellwetherTextureFormatTest, HostileFilesAreRefused)
{
    std::string texels = Words({1, 2, 3, 4});
    std::string shortHeader = BtfHeader(2u << 24, 0, 2, 2).substr(0, 16);
    std::string oversized = BtfForm({{"HDR ", BtfHeader(2u << 24, 0, 2, 2)}, {"TXTR", texels}});
    // The offset passes the 12 bytes of the form's start, the 40 of the whole header chunk and the
    // 4 of the texture chunk's tag.
    hrTest::Put32(oversized, 12 + 40 + 4, 0x7FFFFFF0); // texture chunk size past the end
    struct Case
    {
        const char* what;
        std::string file;
    };
    // The short cases miss by little: 15 of 16 texel bytes, or 4 bytes where nine 4-bit texels
    // need 5. In the case with PADS, more bytes follow the 12 in the texture chunk, so the reader
    // has to stop at the end of the chunk and not at the end of the file.
    const Case cases[] = {
        {"width above 1024", Btf(2, 0, 1025, 1, texels)},
        {"height above 1024", Btf(2, 0, 1, 0x80000000, texels)},
        {"zero width", Btf(2, 0, 0, 1, texels)},
        {"texels missing", Btf(2, 0, 2, 2, texels.substr(0, 15))},
        {"palette missing", Btf(9, 0, 1, 1, std::string(100, '\0'))},
        {"4-bit texels missing", Btf(8, 0, 3, 3, std::string(64 + 4, '\0'))},
        {"header chunk shorter than a header", BtfForm({{"HDR ", shortHeader}, {"TXTR", texels}})},
        {"texture chunk shorter than its texels",
         BtfForm({{"HDR ", BtfHeader(2u << 24, 0, 2, 2)}, {"TXTR", texels.substr(0, 12)}, {"PADS", "xxxx"}})},
        {"truncated form", Btf(2, 0, 2, 2, texels).substr(0, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Decode(c.file).read);
    }
    // A chunk size past the end still reads what is there.
    EXPECT_TRUE(Decode(oversized).read);
}

TEST_F(spxBellwetherTextureFormatTest, NativeFormatsAreLeftToTheNativeReader)
{
    // The top byte is the same 2 as in the generic format below, so the lower three bytes must
    // decide that the format is native.
    uint32_t native = 'P' | 'S' << 8 | '2' << 16 | 0x02u << 24;
    EXPECT_TRUE(spxBellwetherTextureFormat::IsNativeFormat(native));
    EXPECT_FALSE(spxBellwetherTextureFormat::IsNativeFormat(2u << 24));
    Decoded decoded = Decode(BtfForm({{"HDR ", BtfHeader(native, 0, 1, 1)}, {"TXTR", Words({0})}}));
    EXPECT_FALSE(decoded.read);
}

TEST_F(spxBellwetherTextureFormatTest, UnknownFormatIsFatalUnlessDamageIsNot)
{
    std::string file = BtfForm({{"HDR ", BtfHeader(5u << 24, 0, 1, 1)}, {"TXTR", Words({0})}});
    // The statement runs in a child process, so the fatal error does not end the test.
    // FatalToStderr comes first because the message is matched against the child's stderr; the
    // pattern is a regular expression, hence the escaped brackets and stars.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Decode(file);
        },
        "spxBellwetherTextureFormat::ReadTexture\\(\\)\nunknown format 05000000 for \\*\\*\\*MEMORY "
        "STREAM\\*\\*\\*\\.");
    // Must follow the death test, whose child would otherwise inherit the setting and not die.
    kswSetDamageIsFatal(false);
    EXPECT_FALSE(Decode(file).read);
    EXPECT_FALSE(Decode(BtfForm({{"HDR ", BtfHeader(0x00000102, 0, 1, 1)}, {"TXTR", Words({0})}})).read);
}
