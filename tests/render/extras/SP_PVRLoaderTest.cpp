/*
 * Builds PVR files in memory, has spPVRLoader read them from a test folder and compares the
 * decoded 16-bit levels with the pictures they were made from. The helpers make a numbered
 * picture, lay it out as plain rows or through a codebook, and Load writes the file before the
 * loader opens it. Layouts that decode come first, then refused types, damaged sizes and the
 * smallest sides. A loader is built on its path first, and its results are asked for only after
 * Load.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/textures/SP_PVRLoader.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

using namespace spTest;

namespace
{

class spPVRLoaderTest : public hrTest::Folder
{
protected:
    // Writes the file and loads it.
    bool Load(spPVRLoader& loader, const std::string& bytes)
    {
        // The loaders are given "tex/test.pvr", without the "host/" used for writing; one built on
        // another name would miss this file. Each call replaces the file of the call before.
        Write("host/tex/test.pvr", bytes);
        return loader.LoadFile();
    }
};

std::vector<uint16_t> Picture(int w, int h, uint16_t seed = 0)
{
    // Texel i is seed + 7i + 1 in 16 bits. As 7 is odd, no value repeats within 65536 texels, so a
    // misplaced texel shows: 16 x 8 runs from 1 to 890.
    std::vector<uint16_t> picture;
    for (int i = 0; i < w * h; ++i)
        picture.push_back(static_cast<uint16_t>(seed + i * 7 + 1));
    return picture;
}

std::vector<uint16_t> Level(const spPVRLoader& loader, int level, int w, int h)
{
    const uint16_t* buffer = loader.PixelBufferList()[level];
    // A level without a buffer gives an empty vector, so the comparison fails instead of reading
    // through null. The buffer comes without a size: w x h must not exceed the level's own, or the
    // copy runs past its end.
    if (buffer == nullptr)
        return {};
    return std::vector<uint16_t>(buffer, buffer + static_cast<size_t>(w) * h);
}

std::string Plain(const std::vector<uint16_t>& picture)
{
    std::string out;
    for (uint16_t texel : picture)
        Append16(out, texel);
    return out;
}

// A codebook of the entry count whose entry i holds the texels 4i + 1 to 4i + 4.
std::string Codebook(int entries)
{
    std::string out;
    for (int i = 0; i < entries; ++i)
        for (int k = 1; k <= 4; ++k)
            Append16(out, static_cast<uint32_t>(4 * i + k));
    return out;
}

// Quantised w x h level whose block (bx, by) uses entry (bx + 3 by) % entries: its twiddled index map
// and the picture it decodes to.
std::string QuantisedLevel(int w, int h, int entries, std::vector<uint16_t>& picture)
{
    // One index stands for 2 x 2 texels, so both sides must be even.
    int bw = w / 2;
    int bh = h / 2;
    std::string indices(static_cast<size_t>(bw) * bh, '\0');
    picture.assign(static_cast<size_t>(w) * h, 0);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
        {
            // Block (1, 2) of an 8 x 8 level uses entry 1 + 6 = 7, whose texels 29 to 32 land at
            // (2, 4), (2, 5), (3, 4) and (3, 5). The remainder keeps the index inside a small
            // codebook: with 32 entries, block (15, 15) takes 60 % 32 = 28.
            int entry = (bx + 3 * by) % entries;
            indices[Twiddle(bx, by, bw, bh)] = static_cast<char>(entry);
            // Entry texels: top-left, bottom-left, top-right, bottom-right.
            picture[(2 * by) * w + 2 * bx] = static_cast<uint16_t>(4 * entry + 1);
            picture[(2 * by + 1) * w + 2 * bx] = static_cast<uint16_t>(4 * entry + 2);
            picture[(2 * by) * w + 2 * bx + 1] = static_cast<uint16_t>(4 * entry + 3);
            picture[(2 * by + 1) * w + 2 * bx + 1] = static_cast<uint16_t>(4 * entry + 4);
        }
    return indices;
}

} // namespace

// Twiddling spreads the bits of a coordinate apart, so 5 = 101b becomes 10001b = 17; y fills the
// even places and x the odd ones. Past the shorter side, whole squares follow each other: x = 9
// lies in the second 8 x 8 square, which starts at index 64.
TEST_F(spPVRLoaderTest, TwiddledTextureAfterAGlobalIndex)
{
    // A 16 x 8 map: texel (9, 3) comes from index T(3) | T(1) << 1 | 8 << 3 = 71.
    EXPECT_EQ(spPVRLoader::GetTwiddleValue(5), 17u);
    EXPECT_EQ(spPVRLoader::GetTwiddleValue(1023), 0x55555u);
    EXPECT_EQ(spPVRLoader::TwiddledIndex(9, 3, 8), 71u);

    std::vector<uint16_t> picture = Picture(16, 8);
    spPVRLoader loader("tex/test.pvr");
    ASSERT_TRUE(Load(loader, GbixChunk(0xABCD) + PvrChunk(1, 0x01, 16, 8, TwiddleTexels(picture, 16, 8))));
    EXPECT_EQ(loader.GlobalIndex(), 0xABCDu);
    EXPECT_EQ(loader.Type(), spPVRLoader::PixelType_RGB565);
    EXPECT_EQ(loader.Width(), 16);
    EXPECT_EQ(loader.Height(), 8);
    EXPECT_EQ(loader.MipMapCount(), 1);
    EXPECT_EQ(Level(loader, 0, 16, 8), picture);
    EXPECT_EQ(loader.PixelBufferList()[1], nullptr);
}

TEST_F(spPVRLoaderTest, LayoutsWithoutQuantisation)
{
    std::vector<uint16_t> picture = Picture(8, 16);
    std::string twiddled = TwiddleTexels(picture, 8, 16);
    // Mip-maps from 4 x 8 down to the first side of 1 (4 x 8, 2 x 4, 1 x 2) are passed over, and 2
    // bytes more when twiddled.
    std::string smaller((32 + 8 + 2) * 2, '\x5A');
    // As a texel the filler is 0x5A5A = 23130, while the picture ends at 890, so starting inside
    // the filler cannot give the right picture. Layout 0x02 has 84 + 2 = 86 bytes to pass over.
    struct Case
    {
        int layout;
        std::string data;
    };
    const Case cases[] = {
        {0x01, twiddled},       {0x0D, twiddled},       {0x02, smaller + "\x5A\x5A" + twiddled},
        {0x09, Plain(picture)}, {0x0B, Plain(picture)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        spPVRLoader loader("tex/test.pvr");
        ASSERT_TRUE(Load(loader, PvrChunk(0, c.layout, 8, 16, c.data)));
        EXPECT_EQ(loader.MipMapCount(), 1);
        EXPECT_EQ(Level(loader, 0, 8, 16), picture);
    }
    // Plain rows need no power-of-two sides.
    std::vector<uint16_t> odd = Picture(3, 5);
    spPVRLoader loader("tex/test.pvr");
    ASSERT_TRUE(Load(loader, PvrChunk(5, 0x09, 3, 5, Plain(odd))));
    EXPECT_EQ(Level(loader, 0, 3, 5), odd);
}

TEST_F(spPVRLoaderTest, QuantisedLayoutsWithAndWithoutMipMaps)
{
    std::vector<uint16_t> full;
    std::string fullIndices = QuantisedLevel(8, 8, 256, full);
    {
        spPVRLoader loader("tex/test.pvr");
        ASSERT_TRUE(Load(loader, PvrChunk(2, 0x03, 8, 8, Codebook(256) + fullIndices)));
        EXPECT_EQ(loader.MipMapCount(), 1);
        EXPECT_EQ(Level(loader, 0, 8, 8), full);
    }
    // Levels from the smallest: a byte for 1 x 1, then 2 x 2, 4 x 4 and the full 8 x 8.
    std::vector<uint16_t> level2;
    std::vector<uint16_t> level1;
    std::string indices2 = QuantisedLevel(2, 2, 256, level2);
    std::string indices1 = QuantisedLevel(4, 4, 256, level1);
    // The file stores the smallest level first, but the loader lists the largest first, so level n
    // has sides 8 >> n. The 1 x 1 byte is not counted, which leaves 3 levels.
    spPVRLoader loader("tex/test.pvr");
    ASSERT_TRUE(
        Load(loader, PvrChunk(2, 0x04, 8, 8, Codebook(256) + "\x07" + indices2 + indices1 + fullIndices)));
    EXPECT_EQ(loader.MipMapCount(), 3);
    EXPECT_EQ(Level(loader, 0, 8, 8), full);
    EXPECT_EQ(Level(loader, 1, 4, 4), level1);
    EXPECT_EQ(Level(loader, 2, 2, 2), level2);
}

TEST_F(spPVRLoaderTest, SmallCodebooksDependOnWidthAndMipMaps)
{
    // Width 32: 32 entries (256 bytes) without mip-maps, 64 (512 bytes) with them.
    std::vector<uint16_t> full;
    std::string indices = QuantisedLevel(32, 32, 32, full);
    spPVRLoader plain("tex/test.pvr");
    ASSERT_TRUE(Load(plain, PvrChunk(0, 0x10, 32, 32, Codebook(32) + indices)));
    EXPECT_EQ(Level(plain, 0, 32, 32), full);

    // The 1 x 1 byte, made by count because a "\0" literal would append nothing. The loop adds 1,
    // 4, 16 and 64 indices.
    std::string mips(1, '\0');
    for (int side = 2; side < 32; side *= 2)
    {
        std::vector<uint16_t> ignored;
        mips += QuantisedLevel(side, side, 64, ignored);
    }
    spPVRLoader mipMapped("tex/test.pvr");
    // The indices made for 32 entries fit here too, because entries 0 to 31 are the same in both
    // codebooks. Reading only 32 entries would take the rest of the codebook for mip-map indices.
    ASSERT_TRUE(Load(mipMapped, PvrChunk(0, 0x11, 32, 32, Codebook(64) + mips + indices)));
    EXPECT_EQ(mipMapped.MipMapCount(), 5);
    EXPECT_EQ(Level(mipMapped, 0, 32, 32), full);
}

TEST_F(spPVRLoaderTest, PixelTypesAndLayoutsOutsideTheTablesFail)
{
    std::string texels = Plain(Picture(2, 2));
    for (int type : {0, 1, 2, 5})
    {
        spPVRLoader loader("tex/test.pvr");
        EXPECT_TRUE(Load(loader, PvrChunk(type, 0x09, 2, 2, texels))) << type;
        EXPECT_EQ(loader.Type(), type);
    }
    for (int type : {3, 4, 6, 255})
    {
        spPVRLoader loader("tex/test.pvr");
        EXPECT_FALSE(Load(loader, PvrChunk(type, 0x09, 2, 2, texels))) << type;
    }
    for (int layout : {0x00, 0x05, 0x06, 0x07, 0x08, 0x0A, 0x0C, 0x0E, 0x12})
    {
        spPVRLoader loader("tex/test.pvr");
        EXPECT_FALSE(Load(loader, PvrChunk(0, layout, 2, 2, texels + texels + Codebook(256)))) << layout;
    }
}

TEST_F(spPVRLoaderTest, HostileFilesFailCleanly)
{
    std::string texels = Plain(Picture(4, 4));
    std::string good = PvrChunk(0, 0x01, 4, 4, texels);
    // Byte 4 is the low byte of the chunk size, after the four-character tag. For 4 x 4 the size
    // is 8 + 32 = 40, so the 0x40 = 64 below reaches past the end.
    std::string shortChunk = good;
    shortChunk[4] = 7; // PVRT size below its 8-byte header
    std::string shortGbix = GbixChunk(1);
    shortGbix[4] = 2;
    std::string tooLong = good;
    tooLong[4] = static_cast<char>(0x40);                               // claims more than the file holds
    std::string outOfCodebook = Codebook(16) + std::string(16, '\x10'); // index 16 of 16 entries
    struct Case
    {
        const char* what;
        std::string file;
    };
    // Texels stop at 31 of their 32 bytes, one short. The 2048 x 1 case brings its full 4096
    // bytes, so it is the width and not missing data that must refuse it.
    const Case cases[] = {
        {"no texture chunk", GbixChunk(3)},
        {"empty", ""},
        {"texture chunk shorter than its header", shortChunk},
        {"global index chunk shorter than its index", shortGbix + good},
        {"texture chunk past the end", tooLong},
        {"texels missing", PvrChunk(0, 0x01, 4, 4, texels.substr(0, 31))},
        {"plain texels missing", PvrChunk(0, 0x09, 4, 4, texels.substr(0, 31))},
        {"codebook missing", PvrChunk(0, 0x03, 4, 4, Codebook(100))},
        {"indices missing", PvrChunk(0, 0x03, 4, 4, Codebook(256) + "\x01")},
        {"mip-maps missing", PvrChunk(0, 0x02, 4, 4, texels)},
        {"index past a small codebook", PvrChunk(0, 0x10, 16, 4, outOfCodebook)},
        {"zero width", PvrChunk(0, 0x09, 0, 4, texels)},
        {"width above 1024", PvrChunk(0, 0x09, 2048, 1, std::string(4096, '\0'))},
        {"twiddled side not a power of two", PvrChunk(0, 0x01, 3, 4, texels)},
        {"quantised side of 1", PvrChunk(0, 0x03, 1, 4, Codebook(256) + texels)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        spPVRLoader loader("tex/test.pvr");
        EXPECT_FALSE(Load(loader, c.file));
    }
    spPVRLoader missing("tex/missing.pvr");
    EXPECT_FALSE(missing.LoadFile());
}

TEST_F(spPVRLoaderTest, MipCountsEndForEverySize)
{
    // Sides of 1 and 2 end the level walk instead of halving 0 forever.
    struct Case
    {
        int layout;
        int w;
        int h;
        std::string data;
        int levels;
    };
    // The zero bytes stand for the smaller levels. For 8 x 4 in layout 0x04 they are 1 byte for 2
    // x 1 and 2 for 4 x 2, then 8 indices for the full size; the level with a side of 1 is not
    // counted, which leaves 2.
    const Case cases[] = {
        {0x02, 1, 8, std::string(2, '\0') + TwiddleTexels(Picture(1, 8), 1, 8), 1},
        {0x02, 8, 1, std::string(2, '\0') + TwiddleTexels(Picture(8, 1), 8, 1), 1},
        {0x02, 2, 2, std::string(4, '\0') + TwiddleTexels(Picture(2, 2), 2, 2), 1},
        {0x04, 2, 2, Codebook(256) + std::string(2, '\0'), 1},
        {0x04, 2, 8, Codebook(256) + std::string(1 + 4, '\0'), 1},
        {0x04, 8, 4, Codebook(256) + std::string(1 + 2 + 8, '\0'), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.w << " x " << c.h);
        spPVRLoader loader("tex/test.pvr");
        ASSERT_TRUE(Load(loader, PvrChunk(0, c.layout, c.w, c.h, c.data)));
        EXPECT_EQ(loader.MipMapCount(), c.levels);
    }
}
