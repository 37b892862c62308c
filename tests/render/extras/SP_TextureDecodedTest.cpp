/*
 * Loads small pictures in four file formats through spTextureDecoded and checks the source, depth,
 * options, palette and pixels that result. Constructing a texture already loads it, so each test
 * writes its files and sets the format switches first. The file name is given without an extension
 * in most tests, and the loader tries BTF, PSD, BMP and PVR in that order until one succeeds.
 * Pixels are compared as 32-bit values with alpha in the top byte.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/textures/SP_TextureDecoded.h"
#include "render/extras/textures/SP_TextureFormats.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

using namespace spTest;

namespace
{

class spTextureDecodedTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        // The switches are global, and the test of the format order ends with all four off.
        g_enableBTFTextureLoading = true;
        g_enablePSDTextureLoading = true;
        g_enableBMPTextureLoading = true;
        g_enablePVRTextureLoading = true;
        hrTest::Folder::TearDown();
    }

    // Copies the decoded pixels, or returns an empty vector for a texture without an image, so a
    // failed load shows up as a mismatch instead of a null access.
    std::vector<uint32_t> Pixels(const spTextureDecoded& texture)
    {
        const uint32_t* pixels = texture.GetImageData();
        if (pixels == nullptr)
            return {};
        return std::vector<uint32_t>(pixels, pixels + texture.GetWidth() * texture.GetHeight());
    }
};

std::string Word(uint32_t value)
{
    std::string out;
    Append32(out, value);
    return out;
}

// 1 x 2 files of each format.
std::string PublisherFile(uint32_t top, uint32_t bottom, uint32_t flags = 1)
{
    return Btf(2, flags, 1, 2, Word(top) + Word(bottom));
}

std::string PhotoshopRgb()
{
    Psd psd;
    psd.width = 2;
    psd.height = 1;
    // Each string is one colour plane, not one pixel: the first bytes give 0x102030 and the second
    // ones 0x112131.
    psd.planes = {"\x10\x11", "\x20\x21", "\x30\x31"};
    return MakePsd(psd);
}

std::string PhotoshopIndexed()
{
    Psd psd;
    psd.width = 2;
    psd.height = 1;
    psd.mode = 2;
    // The length is needed because index 0 is a NUL byte, which would end the string at once.
    psd.planes = {std::string("\x00\x03", 2)};
    psd.colorData = std::string(768, '\x40');
    // The colour table is planar, with 256 reds before the greens and blues, so byte 3 is the red
    // of entry 3: index 3 becomes 0x504040 and index 0 stays 0x404040.
    psd.colorData[3] = '\x50';
    return MakePsd(psd);
}

std::vector<uint32_t> BitmapPalette(int entries)
{
    std::vector<uint32_t> palette;
    // Entry i is a blue of value i, so a pixel shows which index it came from. The top byte 0x7F
    // must not survive loading: the tests expect alpha 0xFF.
    for (int i = 0; i < entries; ++i)
        palette.push_back(0x7F000000 | static_cast<uint32_t>(i));
    return palette;
}

} // namespace

TEST_F(spTextureDecodedTest, EachFormatLoadsWithItsOptionsAndPixels)
{
    std::string pvrTexels;
    // Five-bit channels are shifted up without filling the low bits, so blue 31 becomes 0xF8 and
    // not 0xFF.
    Append16(pvrTexels, 0x801F); // ARGB 1555: blue, alpha set
    Append16(pvrTexels, 0x7C00); // red, no alpha
    std::string pvr4444;
    // Four-bit channels are doubled: the digits F, 0, A, 5 become FF, 00, AA, 55.
    Append16(pvr4444, 0xF0A5);
    Append16(pvr4444, 0x0F00);
    struct Case
    {
        const char* file;
        std::string bytes;
        spTextureDecoded::Source source;
        int depth;
        uint32_t options;
        uint8_t alphaBits;
        std::vector<uint32_t> pixels;
    };
    // For BTF the flag in the file picks the option: 1 gives 128 and 2 gives 256. Option 16 marks
    // the indexed pictures. In the 4-bit bitmap the high half of the byte is the left pixel, so
    // 0x5F gives indices 5 and 15.
    const Case cases[] = {
        {"a.btf",
         PublisherFile(0x80112233, 0x00445566),
         spTextureDecoded::Source_BTF,
         32,
         64 | 128,
         8,
         {0x80112233, 0x00445566}},
        {"a.btf",
         PublisherFile(0x80112233, 0x00445566, 2),
         spTextureDecoded::Source_BTF,
         32,
         64 | 256,
         8,
         {0x80112233, 0x00445566}},
        {"a.psd", PhotoshopRgb(), spTextureDecoded::Source_PSD, 32, 64 | 128, 0, {0xFF102030, 0xFF112131}},
        {"a.psd",
         PhotoshopIndexed(),
         spTextureDecoded::Source_PSD,
         4,
         16 | 64 | 128,
         8,
         {0xFF404040, 0xFF504040}},
        {"a.bmp",
         MakeBmp(2, 1, 8, BitmapPalette(256), "\x05\x09"),
         spTextureDecoded::Source_BMP,
         8,
         16 | 64 | 128,
         8,
         {0xFF000005, 0xFF000009}},
        {"a.bmp",
         MakeBmp(2, 1, 4, BitmapPalette(16), "\x5F"),
         spTextureDecoded::Source_BMP,
         4,
         16 | 64 | 128,
         8,
         {0xFF000005, 0xFF00000F}},
        {"a.pvr",
         PvrChunk(0, 0x09, 2, 1, pvrTexels),
         spTextureDecoded::Source_PVR,
         -1,
         0,
         1,
         {0xFF0000F8, 0x00F80000}},
        {"a.pvr",
         PvrChunk(2, 0x09, 2, 1, pvr4444),
         spTextureDecoded::Source_PVR,
         -1,
         0,
         8,
         {0xFF00AA55, 0x00FF0000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.file << " source " << c.source);
        Write(std::string("host/tex/") + c.file, c.bytes);
        // The picture is found through the second argument; the first is only the texture's name
        // and differs here on purpose.
        spTextureDecoded* texture = new spTextureDecoded("A", "tex/a");
        ASSERT_TRUE(texture->IsLoaded());
        EXPECT_EQ(texture->GetSource(), c.source);
        EXPECT_EQ(texture->GetDepth(), c.depth);
        EXPECT_EQ(texture->GetOptions(), c.options);
        EXPECT_EQ(texture->GetPixelFormat().m_alphaBits, c.alphaBits);
        EXPECT_EQ(Pixels(*texture), c.pixels);
        EXPECT_EQ(texture->GetPaletteCount(), (c.options & 16) != 0 ? 1 : 0);
        delete texture;
        // Has to go before the next case: a file left over from a format tried earlier would be
        // loaded in place of the one under test.
        std::filesystem::remove(m_top / "host/tex" / c.file);
    }
}

TEST_F(spTextureDecodedTest, FormatsAreTriedInOrderBehindTheirSwitches)
{
    // All four files exist at the same time, so the switches alone decide which one is taken.
    Write("host/tex/a.btf", PublisherFile(1, 2));
    Write("host/tex/a.psd", PhotoshopRgb());
    Write("host/tex/a.bmp", MakeBmp(2, 1, 8, BitmapPalette(256), "\x05\x09"));
    Write("host/tex/a.pvr", PvrChunk(0, 0x09, 1, 1, std::string(2, '\0')));
    struct Case
    {
        bool btf;
        bool psd;
        bool bmp;
        bool pvr;
        spTextureDecoded::Source source;
    };
    // Each row turns off one more format from the front, which exposes the next in line; the last
    // row leaves nothing to load.
    const Case cases[] = {
        {true, true, true, true, spTextureDecoded::Source_BTF},
        {false, true, true, true, spTextureDecoded::Source_PSD},
        {false, false, true, true, spTextureDecoded::Source_BMP},
        {false, false, false, true, spTextureDecoded::Source_PVR},
        {false, false, false, false, spTextureDecoded::Source_None},
    };
    for (const Case& c : cases)
    {
        g_enableBTFTextureLoading = c.btf;
        g_enablePSDTextureLoading = c.psd;
        g_enableBMPTextureLoading = c.bmp;
        g_enablePVRTextureLoading = c.pvr;
        spTextureDecoded* texture = new spTextureDecoded("a", "tex/a");
        EXPECT_EQ(texture->GetSource(), c.source);
        EXPECT_EQ(texture->IsLoaded(), c.source != spTextureDecoded::Source_None);
        delete texture;
    }
}

TEST_F(spTextureDecodedTest, DetailTexturesLoadOnlyFromPhotoshop)
{
    Write("host/Detail/rock.btf", PublisherFile(1, 2));
    Write("host/Detail/rock.bmp", MakeBmp(2, 1, 8, BitmapPalette(256), "\x05\x09"));
    Write("host/Detail/rock.pvr", PvrChunk(0, 0x09, 1, 1, std::string(2, '\0')));
    // The folder on disk is spelled Detail, and the texture still counts as a detail texture when
    // asked for as DETAIL.
    spTextureDecoded* none = new spTextureDecoded("rock", "DETAIL/rock");
    EXPECT_TRUE(none->IsDetail());
    EXPECT_FALSE(none->IsLoaded());
    delete none;

    // Nothing but this file is added, so the second attempt succeeds because of the PSD while the
    // other three are still passed over.
    Write("host/Detail/rock.psd", PhotoshopRgb());
    spTextureDecoded* rock = new spTextureDecoded("rock", "DETAIL/rock");
    ASSERT_TRUE(rock->IsLoaded());
    EXPECT_EQ(rock->GetSource(), spTextureDecoded::Source_PSD);
    EXPECT_EQ(rock->GetOptions(), 2u | 32u | 64u); // opaque, but never option 128
    delete rock;
}

TEST_F(spTextureDecodedTest, FilesThatAreNotTexturesDoNotLoad)
{
    // A damaged publisher file is a failed load: the next format is tried.
    Write("host/tex/a.btf", "not a texture at all");
    Write("host/tex/a.psd", PhotoshopRgb());
    spTextureDecoded* texture = new spTextureDecoded("a", "tex/a");
    EXPECT_EQ(texture->GetSource(), spTextureDecoded::Source_PSD);
    delete texture;

    // A 24-bit bitmap and a broken PowerVR file leave the texture unloaded.
    Write("host/tex/b.btf", BtfForm({{"HDR ", BtfHeader(2u << 24, 0, 1, 1)}}));
    Write("host/tex/b.bmp", MakeBmp(1, 1, 24, {}, "\x01\x02\x03"));
    // Just a four-byte tag, with no size, header or texels after it.
    Write("host/tex/b.pvr", "PVRT");
    spTextureDecoded* broken = new spTextureDecoded("b", "tex/b");
    EXPECT_FALSE(broken->IsLoaded());
    // After every format has failed, the getters answer with zeros and null, not with leftovers of
    // a partial load.
    EXPECT_EQ(broken->GetWidth(), 0);
    EXPECT_EQ(broken->GetHeight(), 0);
    EXPECT_EQ(broken->GetImageData(), nullptr);
    EXPECT_EQ(broken->GetMemorySize(), 0);
    delete broken;
}

TEST_F(spTextureDecodedTest, PictureExtensionsInTheName)
{
    // A name ending in ".tga" or ".bmp" tries no PowerVR file; one ending in ".pvr" is loaded as it is.
    Write("host/tex/c.tga.pvr", PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    Write("host/tex/c.bmp.pvr", PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    Write("host/tex/d.PVR", PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    // Each name has a file that would be found if .pvr were appended, so staying unloaded proves
    // that it is not tried. The upper-case BMP shows that the extension is compared without regard
    // to case.
    for (const char* name : {"tex/c.tga", "tex/c.BMP"})
    {
        spTextureDecoded* texture = new spTextureDecoded(name, name);
        EXPECT_FALSE(texture->IsLoaded()) << name;
        EXPECT_EQ(texture->GetMemorySize(), 0);
        delete texture;
    }
    // Here .pvr is not appended a second time, and the lower-case name still reaches the file
    // d.PVR.
    spTextureDecoded* direct = new spTextureDecoded("d", "tex/d.pvr");
    EXPECT_TRUE(direct->IsLoaded());
    EXPECT_EQ(direct->GetSource(), spTextureDecoded::Source_PVR);
    delete direct;
}

TEST_F(spTextureDecodedTest, PaletteOfAnIndexedTexture)
{
    Write("host/tex/p.bmp", MakeBmp(2, 2, 4, BitmapPalette(16), "\x01\x23"));
    spTextureDecoded* texture = new spTextureDecoded("p", "tex/p");
    ASSERT_TRUE(texture->IsLoaded());
    EXPECT_EQ(texture->GetPaletteEntryCount(), 16);
    // The call fills the caller's buffer, which must have room for all 16 entries.
    std::vector<uint32_t> palette(16);
    texture->GetPaletteEntryArray(palette.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(palette[i], 0xFF000000 | static_cast<uint32_t>(i));
    const uint8_t* indices = texture->GetIndexData();
    ASSERT_NE(indices, nullptr);
    // Bitmap rows are stored from the bottom up: the bytes 0x01 and 0x23 hold the bottom row 0, 1
    // and then the top row 2, 3, so the picture reads 2, 3, 0, 1.
    EXPECT_EQ(std::vector<int>(indices, indices + 4), (std::vector<int>{2, 3, 0, 1}));

    // Turns red from 0 to 0xFF in each entry and leaves the blue that identifies the index.
    for (uint32_t& entry : palette)
        entry ^= 0x00FF0000;
    texture->SetPaletteEntryArray(palette.data());
    // Setting the palette also renews the decoded pixels; index 2 now reads 0xFFFF0002.
    EXPECT_EQ(Pixels(*texture), (std::vector<uint32_t>{0xFFFF0002, 0xFFFF0003, 0xFFFF0000, 0xFFFF0001}));
    // Four pixels of 4 bytes, four one-byte indices and 16 palette entries of 4 bytes: 16 + 4 + 64
    // = 84.
    EXPECT_EQ(texture->GetMemorySize(), 4 * 4 + 4 + 16 * 4);

    texture->Unload();
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_EQ(texture->GetImageData(), nullptr);
    EXPECT_EQ(texture->GetMemorySize(), 0);
    // The texture keeps its file name through Unload, so it can be read from disk again.
    texture->Load();
    EXPECT_TRUE(texture->IsLoaded());
    delete texture;
}
