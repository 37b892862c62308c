/*
 * Encodes small pictures as BTF files, loads them back through the native PS2 texture class and
 * compares sizes, options and texels with the input. Pictures reach the writer as packed 32-bit
 * texels or as PNG files, which come from the host image writer or are put together here chunk by
 * chunk. A loading check first puts the file at host/tex/a.btf, then sets the global flag that
 * turns non-native formats off, then builds the texture by name. The refusal tests damage pictures
 * in one way at a time and check both the message and that the output string keeps its old
 * contents.
 */
#include "tools/SP_BtfWriter.h"

#include "tests/files/HR_TestFolder.h"

#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "platform/host/HOST_Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <zlib.h>

namespace
{

class spBtfWriterTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        // The flag is global and the tests set it without clearing it. Clearing it here also
        // covers a test that left early through a failed ASSERT.
        g_disableBTFNonNativeTextureFormats = false;
        hrTest::Folder::TearDown();
    }

    // The texture the game makes of host/tex/a.btf with only native files allowed.
    void ExpectTexture(const std::string& file, int width, int height, const std::vector<uint32_t>& rgba,
                       bool opaque)
    {
        // The texture finds its file by name, so the file has to be in place before the
        // constructor runs. A second call in the same test writes to the same path.
        Write("host/tex/a.btf", file);
        g_disableBTFNonNativeTextureFormats = true;
        spTextureNative_Playstation2 texture("a", "tex/a");
        ASSERT_TRUE(texture.IsLoaded());
        EXPECT_EQ(texture.GetWidth(), width);
        EXPECT_EQ(texture.GetHeight(), height);
        EXPECT_EQ(texture.GetDepth(), 32);
        EXPECT_EQ((texture.GetOptions() & spTexture::Option_Opaque) != 0, opaque);
        const spPS2ConverterData& data = texture.GetConverterData();
        ASSERT_EQ(data.m_imageDataCount, 1);
        EXPECT_EQ(data.m_format, 0);
        const uint8_t* texels = reinterpret_cast<const uint8_t*>(data.m_imageData[0]->m_data);
        for (size_t i = 0; i < rgba.size(); ++i)
        {
            // Colour as given, alpha halved to the synthesiser's full 0x80.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(texels[4 * i + c], static_cast<uint8_t>(rgba[i] >> (8 * c))) << i;
            // Integer scaling from 0..255 to 0..128, rounded to nearest: 255 gives 32767 / 255 =
            // 128, 254 gives 127, 128 gives 64 and 1 gives 1. A plain halving would turn 1 into 0
            // and 255 into 127.
            EXPECT_EQ(texels[4 * i + 3], ((rgba[i] >> 24) * 128 + 127) / 255) << i;
        }
    }
};

TEST_F(spBtfWriterTest, PicturesComeBackAsNativeTextures)
{
    // Red is the lowest byte and alpha the highest, so 0xFF102030 is red 0x30, green 0x20, blue
    // 0x10. The alphas include both ends, their neighbours 1 and 254, and the middle pair 0x7F and
    // 0x80, where rounding matters.
    const std::vector<uint32_t> seeThrough = {0xFF102030u, 0x00405060u, 0x80708090u, 0xFFA0B0C0u,
                                              0x01FFFFFFu, 0xFE000000u, 0xFF123456u, 0x7F654321u};
    std::string file;
    kswString error;
    ASSERT_TRUE(spBtfWriter::Write(4, 2, seeThrough.data(), file, error));
    // Form, header chunk, texture chunk.
    EXPECT_EQ(file.size(), 12u + 8 + 32 + 8 + 32);
    EXPECT_EQ(file.compare(0, 4, "FORM"), 0);
    EXPECT_EQ(file.compare(8, 8, "BTF0HDR "), 0);
    ExpectTexture(file, 4, 2, seeThrough, false);

    // Full alpha in both texels has to set the opaque option. The picture is also one texel wide,
    // the smallest side allowed.
    const std::vector<uint32_t> opaque = {0xFF0000FFu, 0xFF00FF00u};
    ASSERT_TRUE(spBtfWriter::Write(1, 2, opaque.data(), file, error));
    ExpectTexture(file, 1, 2, opaque, true);
}

TEST_F(spBtfWriterTest, PngFilesGiveTheSameTexture)
{
    std::vector<uint32_t> picture(8 * 4);
    // Each texel gets its own colour and full alpha. The largest product is 31 * 0x030507 =
    // 0x5D9BD9, so no byte carries into the next and the alpha is left alone.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x030507);
    const std::string path = (m_top / "a.png").string();
    ASSERT_TRUE(host::WritePng(path.c_str(), 8, 4, picture.data()));
    std::string fromPng;
    std::string direct;
    kswString error;
    ASSERT_TRUE(spBtfWriter::WriteFromPng(path.c_str(), fromPng, error)) << error.c_str();
    ASSERT_TRUE(spBtfWriter::Write(8, 4, picture.data(), direct, error));
    EXPECT_EQ(fromPng, direct);
}

// An 8-bit indexed PNG of the rows of indices, its palette (r, g, b each) and alphas (a tRNS chunk
// when given).
std::string IndexedPng(int width, const std::vector<uint8_t>& indices, const std::vector<uint8_t>& palette,
                       const std::vector<uint8_t>& alphas)
{
    // PNG stores its numbers with the highest byte first, whatever the order of the host.
    const auto be32 = [](std::string& out, uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            out += static_cast<char>(v >> (8 * i));
    };
    const auto chunk = [&](std::string& out, const char* type, const std::string& data)
    {
        // The length counts the data alone, while the CRC covers the type and the data. That is
        // why the two are joined before the CRC is taken.
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string typed = std::string(type) + data;
        out += typed;
        be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
    };
    // The number of indices must be a multiple of the width; a remainder would be dropped without
    // notice.
    const int height = static_cast<int>(indices.size()) / width;
    std::string header;
    be32(header, static_cast<uint32_t>(width));
    be32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 3 (indexed), then compression, filter and interlace methods 0. The
    // explicit length is needed because the string would otherwise end at the first zero byte.
    header += std::string("\x08\x03\x00\x00\x00", 5);
    std::string raw;
    for (int y = 0; y < height; ++y)
    {
        // Each row starts with its filter type; 0 means the bytes follow unfiltered.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(indices.data()) + y * width, static_cast<size_t>(width));
    }
    // compress takes the room available in packedSize and puts the bytes used back into it, so the
    // string starts at the worst case and is cut down afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    // The order matters: PNG wants the palette before tRNS, and both before the picture data.
    chunk(png, "PLTE", std::string(palette.begin(), palette.end()));
    if (!alphas.empty())
        chunk(png, "tRNS", std::string(alphas.begin(), alphas.end()));
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", std::string());
    return png;
}

TEST_F(spBtfWriterTest, IndexedPngsBecomeEightBitPalettisedTextures)
{
    // Four entries, the third half see-through, the fourth repeating the first's colour.
    const std::vector<uint8_t> palette = {0x80, 0x80, 0x80, 0xFF, 0x20, 0x10, 0x00, 0x40, 0xC0, 0x80, 0x80, 0x80};
    // Both rows use all four entries, the second in reverse. Entry 3 has no alpha of its own, and
    // PNG takes such entries as opaque, so it equals entry 0 in alpha as well as in colour.
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0};
    Write("indexed.png", IndexedPng(4, indices, palette, {0xFF, 0xFF, 0x80}));
    std::string file;
    kswString error;
    ASSERT_TRUE(spBtfWriter::WriteFromPng((m_top / "indexed.png").string().c_str(), file, error)) << error.c_str();
    // Form, header chunk, texture chunk of the palette and one byte a texel.
    EXPECT_EQ(file.size(), 12u + 8 + 32 + 8 + 1024 + 8);
    Write("host/tex/a.btf", file);
    g_disableBTFNonNativeTextureFormats = true;
    spTextureNative_Playstation2 texture("a", "tex/a");
    ASSERT_TRUE(texture.IsLoaded());
    EXPECT_EQ(texture.GetWidth(), 4);
    EXPECT_EQ(texture.GetHeight(), 2);
    EXPECT_EQ(texture.GetDepth(), 8);
    EXPECT_EQ(texture.GetPaletteCount(), 1);
    EXPECT_EQ(texture.GetOptions() & spTexture::Option_Opaque, 0u);
    // Entries come back packed (alpha, red, green, blue), alpha through the synthesiser's range (full
    // reads back as 254).
    uint32_t entries[256] = {};
    texture.GetPaletteEntryArray(entries);
    EXPECT_EQ(entries[0], 0xFE808080u);
    EXPECT_EQ(entries[1], 0xFEFF2010u);
    EXPECT_EQ(entries[2] & 0xFFFFFFu, 0x0040C0u);
    EXPECT_NEAR(static_cast<double>(entries[2] >> 24), 128.0, 2.0);
    // Each texel is the first entry of its colour: the fourth entry's texels take the first.
    const uint8_t* texels = reinterpret_cast<const uint8_t*>(texture.GetConverterData().m_imageData[1]->m_data);
    const uint8_t expected[8] = {0, 1, 2, 0, 0, 2, 1, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(texels[i], expected[i]) << i;
}

TEST_F(spBtfWriterTest, BadPicturesAreRefusedWithAMessage)
{
    // Large enough for the biggest case with positive sides, 2048 x 2.
    std::vector<uint32_t> picture(2048 * 2, 0xFFFFFFFFu);
    std::string file = "untouched";
    kswString error;
    // The first pair is spelled out so that the list has a type, which the braces after it take
    // on. The cases are a width and a height that are no power of two, a zero, a side above 1024
    // and a negative side.
    for (auto [width, height] : {std::pair{3, 4}, {4, 6}, {0, 4}, {2048, 2}, {4, -4}})
    {
        EXPECT_FALSE(spBtfWriter::Write(width, height, picture.data(), file, error))
            << width << " " << height;
        EXPECT_STREQ(error.c_str(), "texture sides must be powers of two from 1 to 1024");
    }
    EXPECT_EQ(file, "untouched");

    // The PNG itself is sound, so the refusal is about its size and carries the same message as a
    // direct Write, without the path in front.
    const std::string odd = (m_top / "odd.png").string();
    ASSERT_TRUE(host::WritePng(odd.c_str(), 3, 2, picture.data()));
    EXPECT_FALSE(spBtfWriter::WriteFromPng(odd.c_str(), file, error));
    EXPECT_STREQ(error.c_str(), "texture sides must be powers of two from 1 to 1024");
}

// A chunk's CRC made right again after its bytes were changed.
void FixCrc(std::string& png, size_t chunk)
{
    // The offset given is that of the chunk's length field, followed by type, data and CRC. For
    // the header chunk at 8 the length is 13, so the CRC covers 17 bytes from 12 and is stored at
    // 29. The casts keep bytes above 0x7F from being sign-extended.
    const uint32_t length = static_cast<uint32_t>(
        static_cast<uint8_t>(png[chunk]) << 24 | static_cast<uint8_t>(png[chunk + 1]) << 16 |
        static_cast<uint8_t>(png[chunk + 2]) << 8 | static_cast<uint8_t>(png[chunk + 3]));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + chunk + 4), length + 4);
    for (int i = 0; i < 4; ++i)
        png[chunk + 8 + length + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
}

TEST_F(spBtfWriterTest, PngFaultsAreNamed)
{
    // Sized for the large picture: 2048 x 513 is 1050624 texels, just over the 1048576 of 1024 x
    // 1024, so it exceeds the limit by area as well as by width.
    std::vector<uint32_t> picture(2048 * 513, 0xFF336699u);
    const std::string goodPath = (m_top / "good.png").string();
    ASSERT_TRUE(host::WritePng(goodPath.c_str(), 4, 4, picture.data()));
    std::ifstream in(goodPath, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(host::WritePng((m_top / "large.png").string().c_str(), 2048, 513, picture.data()));
    // Steps back from the type to the chunk's length field. If the type were not found, the result
    // would be a huge offset, which the check below catches.
    const size_t idat = good.find("IDAT") - 4;
    ASSERT_LT(idat, good.size());

    std::string badCrc = good;
    badCrc[idat + 9] ^= 0x01; // the first data byte after the zlib header's first byte
    std::string badIendCrc = good;
    badIendCrc[badIendCrc.size() - 1] ^= 0x80;
    std::string damaged = good;
    // Starts after the two-byte zlib header. With the CRC put right again, the damage is left for
    // the unpacking to find.
    for (size_t i = idat + 10; i < idat + 16; ++i)
        damaged[i] = '\x55';
    FixCrc(damaged, idat);
    std::string hugeHeader = good;
    // Byte 16 is the highest byte of the width, after 8 bytes of signature, 4 of length and 4 of
    // type.
    hugeHeader[16] = '\x10'; // width 0x10000004
    FixCrc(hugeHeader, 8);
    std::string noHeader = good;
    // The new type is as long as the old one, so only the type and the CRC differ from the good
    // file.
    noHeader.replace(12, 4, "ABCD");
    FixCrc(noHeader, 8);
    // The "no IEND" case cuts 12 bytes, which is all of that chunk: length, type and CRC with no
    // data.
    const struct
    {
        const char* what;
        std::string bytes; // empty: the file named by what
        const char* fault;
    } cases[] = {
        {"not a PNG", "GIF89a and then some", "not a PNG"},
        {"empty", std::string(), "not a PNG"},
        {"signature only", good.substr(0, 8), "truncated"},
        {"cut in half", good.substr(0, good.size() / 2), "truncated"},
        {"no IEND", good.substr(0, good.size() - 12), "truncated"},
        {"data byte flipped", badCrc, "bad CRC"},
        {"CRC byte flipped", badIendCrc, "bad CRC"},
        {"data damaged under a right CRC", damaged, "damaged picture data"},
        {"header not first", noHeader, "damaged picture data"},
        {"too wide in the header", hugeHeader, "too large (more than 1024 x 1024)"},
        {"large.png", std::string(), "too large (more than 1024 x 1024)"},
        {"missing.png", std::string(), "cannot be read"},
        {"folder", std::string(), "cannot be read"},
    };
    std::filesystem::create_directories(m_top / "folder");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string path = (m_top / c.what).string();
        // Empty bytes normally mean that the path is used as it is. The "empty" case is the
        // exception, since it needs a real file of no length.
        if (!c.bytes.empty() || std::strcmp(c.what, "empty") == 0)
        {
            path = (m_top / "case.png").string();
            Write("case.png", c.bytes);
        }
        std::string file = "untouched";
        kswString error;
        EXPECT_FALSE(spBtfWriter::WriteFromPng(path.c_str(), file, error));
        EXPECT_EQ(std::string(error.c_str()), path + ": " + c.fault);
        EXPECT_EQ(file, "untouched");
    }
}

} // namespace
