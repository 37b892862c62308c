/*
 * Checks the console's textures from file to graphics memory: the converters, the native and
 * generic publisher files, the order in which file formats are tried, and the palettes and slots
 * of created textures. Helpers build pictures and files in memory, Converted runs one through the
 * converter, and spTextureGSTest uploads the result over DMA and reads it back texel by texel.
 * Expected values are worked out apart from the converters, for example by GsColour. Several tests
 * change process-wide switches or the device link, so they or their fixtures put these back before
 * the next test starts.
 */
#include "SP_TextureTestFiles.h"

#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_GSFormat.h"
#include "render/extras/textures/SP_PS2Converter.h"
#include "render/extras/textures/SP_TextureFormats.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/ps2/SP_PS2NativePalette.h"
#include "render/device/ps2/SP_TextureNative_Playstation2_Notify.h"

#include "support/KSW_Fatal.h"
#include "tests/files/HR_TestFolder.h"
#include "tests/platform/hw/gs/GS_TestHelpers.h"
#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using namespace spTest;

namespace
{

std::string Word(uint32_t value)
{
    std::string out;
    Append32(out, value);
    return out;
}

std::string Words(const std::vector<uint32_t>& values)
{
    std::string out;
    for (uint32_t value : values)
        Append32(out, value);
    return out;
}

// A packed colour in GS order, worked out from the GS's own layout: red low, alpha on 0..128.
uint32_t GsColour(uint32_t colour)
{
    // Alpha 255 becomes 127 + 1 = 128, 128 becomes 64 + 1 = 65 and 127 becomes 63. Red and blue
    // change places, so 0x80445566 turns into 0x41665544.
    uint32_t a = colour >> 24;
    return ((a >> 1) + (a >> 7)) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// A decoded test picture: palette indices (or colours) by position.
struct Picture
{
    int width = 0;
    int height = 0;
    int depth = 32;
    // Stored row by row without padding, whatever the depth; At relies on this.
    std::vector<uint32_t> texels; // indices at 4 and 8 bits, colours at 32
    std::vector<uint32_t> palette;

    uint32_t At(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
};

Picture MakePicture(int width, int height, int depth, unsigned seed = 1)
{
    Picture picture{width, height, depth, {}, {}};
    uint32_t state = seed * 2654435761u;
    for (int i = 0; i < width * height; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // Indices are taken from the upper half of the state because the low bits of such a
        // generator repeat after a few steps.
        picture.texels.push_back(depth == 32 ? state : (state >> 16) & ((1u << depth) - 1));
    }
    if (depth < 32)
        for (int i = 0; i < (1 << depth); ++i)
            picture.palette.push_back(static_cast<uint32_t>(i) * 0x01030507u ^ static_cast<uint32_t>(i)
                                                                                   << 24);
    return picture;
}

// The picture as a generic publisher file: code 2 (32-bit), 11 (8-bit) or 10 (4-bit), palettes as stored.
std::string GenericBtf(const Picture& picture, uint32_t flags = 0)
{
    std::string texels;
    if (picture.depth == 32)
        texels = Words(picture.texels);
    else
    {
        texels = Words(picture.palette);
        if (picture.depth == 8)
            for (uint32_t index : picture.texels)
                texels += static_cast<char>(index);
        else
            for (size_t i = 0; i < picture.texels.size(); i += 2)
                texels += static_cast<char>(picture.texels[i] << 4 |
                                            (i + 1 < picture.texels.size() ? picture.texels[i + 1] : 0));
    }
    uint32_t code = picture.depth == 32 ? 2 : picture.depth == 8 ? 11 : 10;
    return Btf(code, flags, picture.width, picture.height, texels);
}

// A native publisher file holding the texture's converted palette and texels.
std::string NativeBtf(const spTextureNative_Playstation2& texture, uint32_t code)
{
    const spPS2ConverterData& data = texture.GetConverterData();
    std::string texels;
    int depth = texture.GetDepth();
    // A palette is 16 or 256 entries of 4 bytes, so 64 or 1024 bytes, and comes before the texels.
    if (data.m_paletteCount > 0)
        texels.append(reinterpret_cast<const char*>(data.m_imageData[0]->m_data), depth == 4 ? 64 : 1024);
    const spTextureNative_Playstation2_ImageData* image = data.m_imageData[data.m_paletteCount];
    texels.append(reinterpret_cast<const char*>(image->m_data),
                  (static_cast<size_t>(depth) * data.m_width * data.m_height + 7) / 8);
    return BtfForm({{"HDR ", BtfHeader(spxBellwetherTextureFormatPS2::NativeFormat(code), 1, data.m_width,
                                       data.m_height)},
                    {"TXTR", texels}});
}

// A texture with no file, converted from a decoded reader.
struct Converted
{
    explicit Converted(const std::string& file, int depth) : stream(file), reader(stream)
    {
        reader.Read();
        texture.ConvertImageFile(reader, depth);
        // NativeBtf and ReadPalette choose the palette layout by GetDepth, so the depth has to be
        // set on the texture as well.
        texture.SetDepth(depth);
    }

    struct Texture : spTextureNative_Playstation2
    {
        Texture() : spTextureNative_Playstation2("converted", "") {}
        // Opens up the protected depth, which the tests set by hand.
        void SetDepth(int depth) { m_depth = depth; }
    };

    // The order of these members matters: the reader is built on the stream, so the stream must be
    // constructed first and destroyed after it.
    MemoryStream stream;
    spxBellwetherTextureFormat reader;
    Texture texture;
};

// The console's graphics hardware, reached through DMA lists as the texture regions reach it, and a
// folder for texture files.
class spTextureGSTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        host::ResetIoDevices();
        host::ResetInterrupts();
        gsClearReports();
        gsSetReportsQuiet(true);
    }
    void TearDown() override
    {
        // Put back here too, so that a test that stops early cannot leave the optimisation off for
        // the others.
        g_disableTextureUploadOptimisation = false;
        host::ResetInterrupts();
        gsSetReportsQuiet(false);
        hrTest::Folder::TearDown();
    }

    static gsHardware& Hw() { return *gsHardware::GetInstance(); }

    // Starts channel 1 on the list as the render device does; the transfer runs to its end.
    static void Kick(uint32_t address)
    {
        ee::IoWrite32(dmaController::c_D_STAT, 2);
        ee::IoWrite32(dmaController::c_D1_QWC, 0);
        ee::IoWrite32(dmaController::c_D1_TADR, address);
        // This write starts the channel in chain mode and must come last. The upper half of a tag
        // is sent along with the data, because it holds the VIF code that passes the packet on to
        // the GS.
        ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
    }

    // Places the blocks one after another from the base block in slots that outlive the textures,
    // and uploads them.
    void Upload(spTextureNative_Playstation2& texture, int base = 0)
    {
        spTextureNative_Playstation2_ImageDataList list;
        texture.ImageDataListAll(list);
        // The uploads take GetDMASize bytes; the 8 extra quadwords leave room for the flush
        // packet, which is 3 long.
        gsTest::ListBuffer buffer(texture.GetDMASize() / 16 + 8);
        uint32_t* write = buffer.Words();
        int address = base;
        for (int i = 0; i < list.m_count; ++i)
        {
            m_slots.push_back({address, list.m_imageData[i]});
            // The block keeps a pointer to its slot, so the slot must not move when more are
            // added. A deque leaves its elements in place on push_back, where a vector could move
            // them.
            list.m_imageData[i]->AddedToGSMem(&m_slots.back());
            write = spTextureNative_Playstation2::QueueTextureDMA(write, list.m_imageData[i], address);
            address += list.m_imageData[i]->m_blocks;
        }
        // The flush packet ends in a ret tag. No call is open at this point, so the ret ends the
        // transfer.
        uint32_t* end = spTextureNative_Playstation2::QueueTextureFlush(write, true);
        // Word pointers, so the difference times 4 is in bytes. The textures must queue exactly
        // the size they report, since callers reserve list space by it.
        EXPECT_EQ((end - buffer.Words()) * 4,
                  texture.GetDMASize() + spTextureNative_Playstation2::GetTextureFlushSize());
        Kick(buffer.Address());
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    }

    // The texel as the GS reads the texture's first level.
    uint32_t Read(const spTextureNative_Playstation2& texture, int x, int y)
    {
        // Uses the format, address and buffer width the texture reports, so a wrong figure there
        // fails the test just as wrong texels would.
        return Hw().Memory().ReadPixel(texture.GSRenderFormat(), x, y, texture.MipMapGSMemAddr(0),
                                       texture.MipMapGSMemWidth(0));
    }

    // Palette entry i as the GS reads the look-up table: 16 x 16 (CSM1, bits 3 and 4 of the index
    // exchanged in storage) or 8 x 2 texels of 32 bits.
    uint32_t ReadPalette(const spTextureNative_Playstation2& texture, int palette, int i)
    {
        // At 8 bits entry 8 is stored in slot 16, column 0 of row 1, and entry 16 in slot 8.
        // Entries 0 to 7 and 24 to 31 keep their places. At 4 bits the slot is the index.
        int slot = texture.GetDepth() == 8 ? (i & ~24) | (i & 8) << 1 | (i & 16) >> 1 : i;
        int columns = texture.GetDepth() == 8 ? 16 : 8;
        return Hw().Memory().ReadPixel(0, slot % columns, slot / columns, texture.PaletteGSMemAddr(palette),
                                       1);
    }

    // Every texel and palette entry reads back from GS memory as the picture holds it.
    void ExpectPicture(spTextureNative_Playstation2& texture, const Picture& picture)
    {
        // Cleared first, so that texels left by an earlier case cannot pass for the ones uploaded
        // now.
        Hw().Memory().Clear();
        // Starts at block 64 and not at 0, so an address that is lost on the way is noticed. For a
        // 16 x 16 texture at 8 bits the palette takes blocks 64 to 67 and the image starts at 68.
        Upload(texture, 64);
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                uint32_t expected = picture.depth == 32 ? GsColour(picture.At(x, y)) : picture.At(x, y);
                if (Read(texture, x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "texel " << x << ", " << y << ": " << std::hex << Read(texture, x, y)
                                  << " not " << expected;
            }
        EXPECT_EQ(wrong, 0);
        for (size_t i = 0; i < picture.palette.size(); ++i)
            EXPECT_EQ(ReadPalette(texture, 0, static_cast<int>(i)), GsColour(picture.palette[i])) << i;
    }

    std::deque<spGSMemSlot> m_slots;
};

class spTextureNative_Playstation2Test : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        // The tests turn these switches off to reach one loader at a time. They are globals, so
        // each is put back here even after a failed assertion.
        g_enableBTFTextureLoading = true;
        g_enablePSDTextureLoading = true;
        g_enableBMPTextureLoading = true;
        g_enablePVRTextureLoading = true;
        g_disableBTFNonNativeTextureFormats = false;
        kswSetDamageIsFatal(true);
        hrTest::Folder::TearDown();
    }
};

std::string PhotoshopRgb()
{
    Psd psd;
    psd.width = 2;
    psd.height = 1;
    psd.planes = {"\x10\x11", "\x20\x21", "\x30\x31"};
    return MakePsd(psd);
}

// A 3 x 1 indexed picture of palette entries 0, 1 and 2: the greys 0, 128 and 255.
std::string PhotoshopGreys()
{
    Psd psd;
    psd.width = 3;
    psd.height = 1;
    psd.mode = 2;
    // The length is given because the plane starts with a zero byte, at which a plain literal
    // would end.
    psd.planes = {std::string("\x00\x01\x02", 3)};
    psd.colorData = std::string(768, '\0');
    for (int channel = 0; channel < 3; ++channel)
    {
        // The colour table holds 256 reds, then 256 greens, then 256 blues, so entry 1 has its
        // parts at 1, 257 and 513.
        psd.colorData[256 * channel + 1] = '\x80';
        psd.colorData[256 * channel + 2] = '\xFF';
    }
    return MakePsd(psd);
}

std::vector<uint32_t> BitmapPalette(int entries)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(0x7F000000 | static_cast<uint32_t>(i));
    return palette;
}

// A 1555 picture in plain rows (layout 0x09) and the 16-bit texels the GS should hold for it.
std::string Pvr1555(int width, int height, std::vector<uint32_t>& expected)
{
    std::string texels;
    uint32_t state = 7;
    for (int i = 0; i < width * height; ++i)
    {
        state = state * 1664525u + 1013904223u;
        uint32_t texel = state >> 16;
        Append16(texels, texel);
        // Red and blue swap places while the mask 0x83E0 keeps alpha (bit 15) and green (bits 5 to
        // 9): pure red, 0x7C00, becomes 0x001F.
        expected.push_back((texel >> 10 & 31) | (texel & 0x83E0) | (texel & 31) << 10);
    }
    return PvrChunk(0, 0x09, width, height, texels);
}

} // namespace

// ---- GS memory figures and the palette entry layout

TEST(spGSFormatTest, BlockCountsOfRectangles)
{
    struct Case
    {
        const spFormat& format;
        int width;
        int height;
        int blocks;
    };
    // The figure is the highest block touched plus one, not the area. Eight texels wide, a 32-bit
    // picture of 64 rows covers 8 blocks, but they are numbers 0, 2, 8 and 10 of two pages; the
    // last is 32 + 10 = 42, which gives 43. An empty side gives 0.
    const Case cases[] = {
        {format32, 1, 1, 1},     {format32, 8, 8, 1},    {format32, 16, 16, 4},  {format32, 9, 1, 2},
        {format32, 64, 32, 32},  {format32, 64, 64, 64}, {format32, 8, 64, 43},  {format32, 640, 448, 4480},
        {format16, 16, 8, 1},    {format16, 32, 16, 4},  {format16, 64, 64, 32}, {format16, 4, 1, 1},
        {format8, 16, 16, 1},    {format8, 32, 32, 4},   {format8, 128, 64, 32}, {format4, 32, 16, 1},
        {format4, 128, 128, 32}, {format4, 64, 32, 4},   {format32, 0, 5, 0},    {format24, 64, 32, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGSMemBlocks(c.format, c.width, c.height), c.blocks)
            << c.format.m_gsFormat << " " << c.width << " x " << c.height;
    EXPECT_EQ(&spFormatForDepth(8), &format8);
    // A depth with no format of its own, such as 3, gets the 4-bit format.
    EXPECT_EQ(&spFormatForDepth(3), &format4);
    for (int n = 0; n < 32; ++n)
        EXPECT_EQ(format16.m_arrangement[format16.m_reverse[n]], n);
}

TEST(spPS2NativePaletteTest, EntriesTakeTheGSOrderAndAlphaRange)
{
    uint32_t palette[256] = {};
    // Entry 8 lands in slot 16 and entry 16 in slot 8, while 24 has both bits set and stays. At
    // depth 4 the index is used unchanged, as the last call shows.
    spPS2_SetNativePaletteEntry(palette, 8, 8, 0xFF112233);
    spPS2_SetNativePaletteEntry(palette, 8, 16, 0x80445566);
    spPS2_SetNativePaletteEntry(palette, 8, 24, 0x7F000000);
    EXPECT_EQ(palette[16], 0x80332211u);
    EXPECT_EQ(palette[8], 0x41665544u);
    EXPECT_EQ(palette[24], 0x3F000000u);
    spPS2_SetNativePaletteEntry(palette, 4, 8, 0x00ABCDEF);
    EXPECT_EQ(palette[8], 0x00EFCDABu);
}

// ---- conversion

TEST(spTextureConversionTest, EightBitTexturesUploadAsHalfSize32BitBlocksWhereTheyFit)
{
    struct Case
    {
        int width;
        int height;
        int transferFormat;
        int uploadWidth;
        int uploadHeight;
        int bits;
        int bufferWidth;
        int blocks;
    };
    // The rearranged upload is half as wide and half as high at four times the bits, so 16 x 16
    // bytes become 8 x 8 words. The texture is still read as 8-bit, which is why the render format
    // stays 19 in all five cases.
    const Case cases[] = {
        {16, 16, 0, 8, 8, 32, 1, 1}, // the pre-arranged layout
        {8, 8, 19, 8, 8, 8, 2, 1},   // too small: plain
        {20, 8, 19, 20, 8, 8, 2, 2}, // width not a multiple of 16: plain
        {16, 6, 19, 16, 6, 8, 2, 1}, // height not a multiple of 4: plain
        {256, 256, 0, 128, 128, 32, 2, 256},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Converted converted(GenericBtf(MakePicture(c.width, c.height, 8)), 8);
        const spPS2ConverterData& data = converted.texture.GetConverterData();
        ASSERT_EQ(data.m_imageDataCount, 2);
        EXPECT_EQ(data.m_paletteCount, 1);
        EXPECT_EQ(data.m_format, 19);
        // The buffer width for reading counts 64 texels a unit and is kept even at 8 bits: 20
        // texels give 2 and 256 give 4. The upload of the 256 case has width 2, because it is 128
        // words wide.
        EXPECT_EQ(data.m_levelBufferWidth[0], 2 * ((c.width + 127) / 128));
        const spTextureNative_Playstation2_ImageData& palette = *data.m_imageData[0];
        EXPECT_EQ(palette.m_width, 16);
        EXPECT_EQ(palette.m_height, 16);
        EXPECT_EQ(palette.m_blocks, 4);
        const spTextureNative_Playstation2_ImageData& image = *data.m_imageData[1];
        EXPECT_EQ(image.m_transferFormat, c.transferFormat);
        EXPECT_EQ(image.m_renderFormat, 19);
        EXPECT_EQ(image.m_width, c.uploadWidth);
        EXPECT_EQ(image.m_height, c.uploadHeight);
        EXPECT_EQ(image.m_bitsPerPixel, c.bits);
        EXPECT_EQ(image.m_bufferWidth, c.bufferWidth);
        EXPECT_EQ(image.m_blocks, c.blocks);
        EXPECT_TRUE(converted.texture.HasOption(spTexture::Option_Indexed));
    }
    // Switched off, the plain layout is used at every size.
    g_disableTextureUploadOptimisation = true;
    Converted plain(GenericBtf(MakePicture(16, 16, 8)), 8);
    EXPECT_EQ(plain.texture.GetConverterData().m_imageData[1]->m_transferFormat, 19);
    g_disableTextureUploadOptimisation = false;
}

TEST(spTextureConversionTest, UploadPacketsAndTheirSizes)
{
    // 1024 x 1024 at 32 bits: 256 quadwords a row, 127 rows a packet, 9 packets of 128 bytes.
    spTextureNative_Playstation2 big(1024, 1024, 32);
    EXPECT_EQ(big.GetDMASize(), 9 * 128);
    EXPECT_EQ(big.GetMemorySize(), 1024 * 1024 * 4);
    // A 16 x 16 8-bit texture: one packet for the palette and one for the 8 x 8 image.
    Converted converted(GenericBtf(MakePicture(16, 16, 8)), 8);
    EXPECT_EQ(converted.texture.GetDMASize(), 256);
    EXPECT_EQ(converted.texture.GetMemorySize(), 5 * 256);
    // Rows of 1001 texels are not whole quadwords: packets keep to rows that end on one.
    spTextureNative_Playstation2_ImageData odd;
    odd.m_width = 1001;
    odd.m_height = 300;
    odd.m_bitsPerPixel = 32;
    // A GIF tag can count 32767 quadwords. A row of 4004 bytes touches 251 of them, which allows
    // 130 rows, but only multiples of 4 rows end on a quadword: 4 rows are 16016 bytes, exactly
    // 1001 quadwords.
    int rows = spTextureNative_Playstation2::RowsPerPacket(odd);
    EXPECT_LE(rows, 32767 / 251);
    EXPECT_EQ(rows * 1001 * 4 % 16, 0);

    uint32_t packet[12] = {};
    // Twelve words: the DMA tag with its VIF code, the GIF tag, and one register write with the
    // value in words 8 and 9 and the register number in word 10.
    EXPECT_EQ(spTextureNative_Playstation2::QueueTextureFlush(packet, false) - packet, 12);
    EXPECT_EQ(packet[0], 0x10000002u); // cnt, 2 quadwords
    EXPECT_EQ(packet[3], 0x50000002u); // DIRECT 2
    EXPECT_EQ(packet[4], 0x00008001u); // GIF tag: one loop, end of packet
    EXPECT_EQ(packet[10], 0x3Fu);      // TEXFLUSH
    spTextureNative_Playstation2::QueueTextureFlush(packet, true);
    EXPECT_EQ(packet[0], 0x60000002u); // ret
}

TEST(spTextureConversionTest, PaletteAlphaAndDetailEntries)
{
    // Palette entries stored in the GS range read back as (s < 64 ? 2s : 2(s - 1)).
    Converted converted(GenericBtf(MakePicture(2, 2, 4)), 4);
    spTextureNative_Playstation2& texture = converted.texture;
    std::vector<uint32_t> entries(16);
    for (int i = 0; i < 16; ++i)
        entries[i] = static_cast<uint32_t>(i * 17) << 24 | 0x102030;
    // Alpha 255 is stored as 128 and read back as 2 * 127 = 254, so a round trip loses the lowest
    // bit.
    entries[15] = 0xFF102030;
    texture.SetPaletteEntryArray(entries.data());
    EXPECT_EQ(texture.PaletteImageData(0)[15], 0x80302010u);
    std::vector<uint32_t> back(16);
    texture.GetPaletteEntryArray(back.data());
    EXPECT_EQ(back[15], 0xFE102030u);
    EXPECT_EQ(back[0], 0x00102030u);
    EXPECT_EQ(back[7], 0x76102030u); // 119 stored as 59, read as 118

    // The red, green and blue of each entry become alpha over white, once.
    texture.CreateRGBInAlphaCLUTSet();
    // One palette becomes three, for red, green and blue in that order, and the image moves behind
    // them to make four blocks. From 0x102030 the three alphas are 0x10, 0x20 and 0x30.
    EXPECT_EQ(texture.GetPaletteCount(), 3);
    EXPECT_EQ(texture.ImageDataCount(), 4);
    EXPECT_EQ(texture.PaletteImageData(0)[15], 0x10FFFFFFu);
    EXPECT_EQ(texture.PaletteImageData(1)[15], 0x20FFFFFFu);
    EXPECT_EQ(texture.PaletteImageData(2)[15], 0x30FFFFFFu);
    std::vector<uint32_t> before(texture.PaletteImageData(0), texture.PaletteImageData(0) + 16);
    // A second call must change nothing. Run again over the white entries it would turn 255 into
    // alpha and lose the colours.
    texture.CreateRGBInAlphaCLUTSet();
    EXPECT_EQ(texture.GetPaletteCount(), 3);
    EXPECT_EQ(std::vector<uint32_t>(texture.PaletteImageData(0), texture.PaletteImageData(0) + 16), before);
    texture.SetActivePalette(2);
    texture.GetPaletteEntryArray(back.data());
    // The stored 0x30 is 48, below 64, so the reader doubles it to 0x60.
    EXPECT_EQ(back[15] >> 24, 0x60u); // stored 0x30: the colour-in-alpha values are not GS alpha
}

TEST(spTextureConversionTest, PowerVRPixelWriters)
{
    uint8_t out[4] = {};
    // Source texels are little-endian, so the second byte holds alpha and red: these two bytes are
    // the texel 0xF000.
    uint8_t source[2] = {0x00, 0xF0}; // alpha 15, colour 0
    spARGB_4444_TO_PS2_32().WritePixels(out, source);
    EXPECT_EQ(out[3], 128);
    source[0] = 0xFF; // blue and green 15
    source[1] = 0x8F; // alpha 8, red 15
    spARGB_4444_TO_PS2_32().WritePixels(out, source);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 255);
    // Alpha 8 comes out as 73. The palette rule would make 69 of the matching 8-bit alpha, 136, so
    // the two conversions are not interchangeable.
    EXPECT_EQ(out[3], 8 + 64 + 1);
    source[0] = 0x1F; // 565: blue 31
    source[1] = 0xF8; // red 31
    spRGB_565_TO_PS2_16().WritePixels(out, source);
    // Red ends up in the low five bits and blue in bits 10 to 14. The source has no alpha, so bit
    // 15 is set to make the texel opaque.
    EXPECT_EQ(out[0] | out[1] << 8, 0x801F | 31 << 10);
    source[0] = 0x1F;
    source[1] = 0x00;
    spRGB_555_TO_PS2_16().WritePixels(out, source);
    EXPECT_EQ(out[0] | out[1] << 8, 0x8000 | 31 << 10);
    // The same source bytes as for 555, but here bit 15 is alpha and is clear, so the result lacks
    // 0x8000.
    spARGB_1555_TO_PS2_16().WritePixels(out, source);
    EXPECT_EQ(out[0] | out[1] << 8, 31 << 10);
    EXPECT_EQ(spPS2Converter::ForPixelType(3), nullptr);

    // A 1 x 1 4444 picture is kept in a 2 x 1 area; 1 x 1 1555 in a 4 x 1 16-bit one.
    uint16_t texel = 0xF0F0;
    uint16_t* buffers[1] = {&texel};
    spPS2ConverterData data;
    spARGB_4444_TO_PS2_32 to32;
    // Both padded areas come to 8 bytes: two texels of 32 bits or four of 16.
    ASSERT_TRUE(to32.DoConversion("one", 1, 1, 1, buffers, data));
    EXPECT_EQ(data.m_imageData[0]->m_width, 2);
    EXPECT_EQ(data.m_imageData[0]->m_height, 1);
    EXPECT_EQ(data.m_imageData[0]->m_data[0], 0x8000FF00u);
    // No texture owns this converter data, so the test frees it: the texels first, through the
    // block that names them, then the block.
    spTextureNative_Playstation2::FreeDMAMem(data.m_imageData[0]->m_data);
    delete data.m_imageData[0];
    spPS2ConverterData data16;
    ASSERT_TRUE(spARGB_1555_TO_PS2_16().DoConversion("one", 1, 1, 1, buffers, data16));
    EXPECT_EQ(data16.m_imageData[0]->m_width, 4);
    EXPECT_EQ(data16.m_imageData[0]->m_transferFormat, 2);
    spTextureNative_Playstation2::FreeDMAMem(data16.m_imageData[0]->m_data);
    delete data16.m_imageData[0];
    // Sides above 1024 fail; a padded height above the width is fatal.
    spPS2ConverterData wide;
    EXPECT_FALSE(to32.DoConversion("wide", 1025, 1, 1, buffers, wide));
    EXPECT_EQ(wide.m_imageDataCount, 0);
    // The statement runs in a child process, so sending fatal errors to stderr there leaves this
    // process as it was.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spPS2ConverterData high;
            to32.DoConversion("tall", 2, 4, 1, buffers, high);
        },
        "Texture native, texture with h > w not implemented!, tex: tall");
}

// ---- round trips through the GS model

TEST_F(spTextureGSTest, IndexedAndTrueColourTexturesReadBackAsTheirPictures)
{
    struct Case
    {
        int width;
        int height;
        int depth;
        bool arranged;
    };
    // The last field says whether the upload is rearranged. At 4 bits 32 x 4 qualifies while 33 x
    // 5 and 31 x 8 do not, and 32-bit textures are uploaded as they are.
    const Case cases[] = {
        {16, 16, 8, true},   {32, 4, 8, true},  {128, 64, 8, true},   {48, 36, 8, true},
        {256, 128, 8, true}, {8, 8, 8, false},  {20, 6, 8, false},    {15, 7, 8, false},
        {1, 1, 8, false},    {32, 4, 4, true},  {64, 64, 4, true},    {96, 20, 4, true},
        {256, 256, 4, true}, {33, 5, 4, false}, {3, 3, 4, false},     {31, 8, 4, false},
        {64, 32, 32, false}, {7, 5, 32, false}, {128, 72, 32, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.depth);
        Picture picture =
            MakePicture(c.width, c.height, c.depth, static_cast<unsigned>(c.width * 31 + c.height));
        Converted converted(GenericBtf(picture), c.depth);
        const spPS2ConverterData& data = converted.texture.GetConverterData();
        EXPECT_EQ(data.m_imageData[data.m_paletteCount]->m_transferFormat != data.m_format, c.arranged);
        ExpectPicture(converted.texture, picture);
    }
}

TEST_F(spTextureGSTest, PowerVRTexturesReadBackAs16BitTexels)
{
    struct Case
    {
        int width;
        int height;
        int areaFormat;
    };
    // The last field is the format of the area as uploaded: 2 for the small pictures, sent as
    // 16-bit texels, and 0 for the larger ones, sent as 32-bit words.
    const Case cases[] = {
        {1, 1, 2},    {2, 2, 2},     {8, 4, 2},    {5, 3, 2},    {16, 4, 0},   {16, 16, 0},
        {32, 8, 0},   {32, 32, 0},   {64, 8, 0},   {64, 32, 0},  {128, 8, 0},  {128, 64, 0},
        {256, 16, 0}, {512, 128, 0}, {512, 64, 0}, {100, 60, 0}, {1024, 8, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint32_t> expected;
        Write("host/p.pvr", Pvr1555(c.width, c.height, expected));
        spTextureNative_Playstation2 texture("p", "p");
        ASSERT_TRUE(texture.IsLoaded());
        EXPECT_EQ(texture.GSRenderFormat(), c.areaFormat);
        EXPECT_EQ(texture.GetConverterData().m_format, 2);
        EXPECT_EQ(texture.GetPixelFormat().m_alphaBits, 1);
        Hw().Memory().Clear();
        Upload(texture, 32);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                uint32_t read =
                    Hw().Memory().ReadPixel(2, x, y, texture.MipMapGSMemAddr(0), texture.MipMapGSMemWidth(0));
                if (read != expected[static_cast<size_t>(y) * c.width + x] && ++wrong <= 3)
                    ADD_FAILURE() << "texel " << x << ", " << y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(spTextureGSTest, NativePublisherFilesLoadToTheBlocksOfTheirConversion)
{
    struct Case
    {
        int width;
        int height;
        int depth;
        uint32_t code;
    };
    // Codes with 0x80 set go with sizes that the converter rearranges (32 x 16 at 8 bits, 64 x 8
    // at 4 bits), and the plain codes with sizes it leaves alone. Code and size must agree, or the
    // texel layout would be misread.
    const Case cases[] = {
        {32, 16, 8, 0x8B}, {8, 8, 8, 0x0B}, {64, 8, 4, 0x8A}, {5, 3, 4, 0x0A}, {24, 10, 32, 0x02},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        Picture picture = MakePicture(c.width, c.height, c.depth);
        Converted converted(GenericBtf(picture), c.depth);
        Converted::Texture native;
        MemoryStream stream(NativeBtf(converted.texture, c.code));
        spxBellwetherTextureFormatPS2 reader(stream, &native.GetConverterData());
        ASSERT_TRUE(reader.Read());
        ASSERT_TRUE(reader.IsNative());
        EXPECT_EQ(reader.GetDepth(), c.depth);
        EXPECT_EQ(reader.IsIndexed(), c.depth < 32);
        // The reader fills the converter data but is not given the texture, so depth and indexed
        // option are copied over by hand before ExpectPicture needs them.
        native.SetDepth(c.depth);
        native.SetOption(spTexture::Option_Indexed, c.depth < 32);

        const spPS2ConverterData& want = converted.texture.GetConverterData();
        const spPS2ConverterData& got = native.GetConverterData();
        EXPECT_EQ(got.m_format, want.m_format);
        EXPECT_EQ(got.m_width, want.m_width);
        EXPECT_EQ(got.m_log2Width, want.m_log2Width);
        EXPECT_EQ(got.m_levelBufferWidth[0], want.m_levelBufferWidth[0]);
        EXPECT_EQ(got.m_paletteCount, want.m_paletteCount);
        ASSERT_EQ(got.m_imageDataCount, want.m_imageDataCount);
        for (int i = 0; i < got.m_imageDataCount; ++i)
        {
            const spTextureNative_Playstation2_ImageData& a = *got.m_imageData[i];
            const spTextureNative_Playstation2_ImageData& b = *want.m_imageData[i];
            EXPECT_EQ(a.m_transferFormat, b.m_transferFormat) << i;
            EXPECT_EQ(a.m_renderFormat, b.m_renderFormat) << i;
            EXPECT_EQ(a.m_width, b.m_width) << i;
            EXPECT_EQ(a.m_height, b.m_height) << i;
            EXPECT_EQ(a.m_bitsPerPixel, b.m_bitsPerPixel) << i;
            EXPECT_EQ(a.m_bufferWidth, b.m_bufferWidth) << i;
            EXPECT_EQ(a.m_blocks, b.m_blocks) << i;
            // The size of the upload in bytes, rounded up. Any memory behind it is left out, as
            // its content is not part of the picture.
            size_t bytes = (static_cast<size_t>(a.m_width) * a.m_height * a.m_bitsPerPixel + 7) / 8;
            EXPECT_EQ(std::memcmp(a.m_data, b.m_data, bytes), 0) << i;
        }
        ExpectPicture(native, picture);
    }
}

TEST_F(spTextureGSTest, Native16And24BitFilesReadBackInTheirFormats)
{
    std::string texels16;
    std::string texels24;
    for (int i = 0; i < 12 * 5; ++i)
    {
        Append16(texels16, static_cast<uint32_t>(i * 1093));
        // The braces build a string of exactly three characters, so the zero bytes of the first
        // texel are kept.
        texels24 += std::string{static_cast<char>(i), static_cast<char>(i * 3), static_cast<char>(i * 7)};
    }
    for (uint32_t code : {0x07u, 0x0Cu})
    {
        bool half = code == 0x07;
        Converted::Texture texture;
        MemoryStream stream(
            BtfForm({{"HDR1", BtfHeader(spxBellwetherTextureFormatPS2::NativeFormat(code), 0, 12, 5)},
                     {"TXTR", half ? texels16 : texels24}}));
        spxBellwetherTextureFormatPS2 reader(stream, &texture.GetConverterData());
        ASSERT_TRUE(reader.Read());
        EXPECT_EQ(reader.GetDepth(), half ? 16 : 24);
        EXPECT_EQ(texture.GSRenderFormat(), half ? 2 : 1);
        EXPECT_EQ(texture.MipMapGSMemWidth(0), 1);
        Upload(texture, 0);
        for (int i = 0; i < 12 * 5; ++i)
        {
            uint32_t expected =
                half ? static_cast<uint16_t>(i * 1093)
                     : static_cast<uint32_t>(static_cast<uint8_t>(i) | static_cast<uint8_t>(i * 3) << 8 |
                                             static_cast<uint8_t>(i * 7) << 16);
            EXPECT_EQ(Read(texture, i % 12, i / 12), expected) << i;
        }
        texture.Flush();
    }
}

TEST(spBellwetherTextureFormatPS2Test, DamagedNativeFilesReadNothing)
{
    // Turned off so that damage is reported through the result of Read and does not end the
    // program; set back at the end because the setting is process-wide.
    kswSetDamageIsFatal(false);
    uint32_t native8 = spxBellwetherTextureFormatPS2::NativeFormat(0x8B);
    const std::string cases[] = {
        // Texels short of the size.
        BtfForm({{"HDR ", BtfHeader(native8, 0, 16, 4)}, {"TXTR", std::string(1024 + 63, '\0')}}),
        // A pre-arranged layout at a size it cannot hold.
        BtfForm({{"HDR ", BtfHeader(native8, 0, 20, 4)}, {"TXTR", std::string(1024 + 80, '\0')}}),
        // Sides of zero or above 1024.
        BtfForm({{"HDR ", BtfHeader(spxBellwetherTextureFormatPS2::NativeFormat(2), 0, 0, 4)}, {"TXTR", ""}}),
        BtfForm({{"HDR ", BtfHeader(spxBellwetherTextureFormatPS2::NativeFormat(2), 0, 2048, 1)},
                 {"TXTR", std::string(8192, '\0')}}),
        // An unknown native code.
        BtfForm({{"HDR ", BtfHeader(spxBellwetherTextureFormatPS2::NativeFormat(5), 0, 1, 1)},
                 {"TXTR", Word(0)}}),
    };
    for (const std::string& file : cases)
    {
        spPS2ConverterData data;
        MemoryStream stream(file);
        spxBellwetherTextureFormatPS2 reader(stream, &data);
        EXPECT_FALSE(reader.Read());
        EXPECT_FALSE(reader.IsNative());
        // A failed read leaves the converter data empty, so nothing is left for the caller to
        // free.
        EXPECT_EQ(data.m_imageDataCount, 0);
        EXPECT_EQ(data.m_imageData[0], nullptr);
    }
    kswSetDamageIsFatal(true);
}

TEST(spBellwetherTextureFormatPS2Test, NonNativeFormatsAreFatalWhenSwitchedOff)
{
    std::string generic = Btf(2, 0, 1, 1, Word(0x11223344));
    spPS2ConverterData data;
    {
        MemoryStream stream(generic);
        spxBellwetherTextureFormatPS2 reader(stream, &data);
        ASSERT_TRUE(reader.Read());
        EXPECT_FALSE(reader.IsNative());
        EXPECT_EQ(reader.GetPixel(0, 0), 0x11223344u);
    }
    // The switch is set inside the death test, hence in the child process, and stays off here. The
    // expected text is a regular expression, so its brackets, stars and final dot are escaped.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            g_disableBTFNonNativeTextureFormats = true;
            MemoryStream stream(generic);
            spxBellwetherTextureFormatPS2 reader(stream, &data);
            reader.Read();
        },
        "spxBellwetherTextureFormatPS2::ReadTexture\\(\\)\nunknown format 02000000 for \\*\\*\\*MEMORY "
        "STREAM\\*\\*\\*\\.");
}

// ---- the load chain

TEST_F(spTextureNative_Playstation2Test, FormatsAreTriedInOrderBehindTheirSwitches)
{
    // Each file gives the texture a different width.
    Write("host/tex/a.btf", Btf(2, 1, 1, 1, Word(0xFF000000)));
    Write("host/tex/a.psd", PhotoshopRgb());
    // The rows of a bitmap are padded to 4 bytes, so three indices are followed by a zero.
    Write("host/tex/a.bmp", MakeBmp(3, 1, 8, BitmapPalette(256), std::string("\x05\x09\x01\x00", 4)));
    Write("host/tex/a.pvr", PvrChunk(0, 0x09, 4, 1, std::string(8, '\0')));
    struct Case
    {
        bool btf;
        bool psd;
        bool bmp;
        bool pvr;
        int width;
        int depth;
    };
    // Each row turns off one more loader, so the width names the format that won: publisher file,
    // Photoshop, bitmap, PowerVR. A depth of -1 does not mean failure, since a PowerVR texture
    // that did load has it too.
    const Case cases[] = {
        {true, true, true, true, 1, 32},     {false, true, true, true, 2, 32},
        {false, false, true, true, 3, 8},    {false, false, false, true, 4, -1},
        {false, false, false, false, 0, -1},
    };
    for (const Case& c : cases)
    {
        g_enableBTFTextureLoading = c.btf;
        g_enablePSDTextureLoading = c.psd;
        g_enableBMPTextureLoading = c.bmp;
        g_enablePVRTextureLoading = c.pvr;
        spTextureNative_Playstation2 texture("a", "tex/a");
        EXPECT_EQ(texture.GetWidth(), c.width);
        EXPECT_EQ(texture.GetDepth(), c.depth);
        EXPECT_EQ(texture.IsLoaded(), c.width != 0);
        EXPECT_EQ(texture.GetMemorySize() > 0, c.width != 0);
    }
}

TEST_F(spTextureNative_Playstation2Test, OptionsAndPixelFormatsOfEachFormat)
{
    struct Case
    {
        const char* file;
        std::string bytes;
        int depth;
        uint32_t options;
        uint8_t alphaBits;
        int gsFormat;
    };
    const Case cases[] = {
        {"a.btf", Btf(2, 1, 1, 2, Words({1, 2})), 32, 64 | 128, 8, 0},
        {"a.btf", Btf(2, 3, 1, 2, Words({1, 2})), 32, 64 | 256, 8, 0},
        {"a.btf", GenericBtf(MakePicture(2, 2, 4)), 4, 16 | 64, 8, 20},
        {"a.psd", PhotoshopRgb(), 32, 64 | 128, 0, 0},
        {"a.psd", PhotoshopGreys(), 4, 16 | 64 | 128, 8, 20},
        {"a.bmp", MakeBmp(2, 1, 8, BitmapPalette(256), std::string("\x05\x09\x00\x00", 4)), 8, 16 | 64 | 128,
         8, 19},
        {"a.bmp", MakeBmp(2, 1, 4, BitmapPalette(16), std::string("\x5F\x00\x00\x00", 4)), 4, 16 | 64 | 128,
         8, 20},
        {"a.pvr", PvrChunk(2, 0x09, 2, 1, std::string(4, '\0')), -1, 0, 8, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Write(std::string("host/tex/") + c.file, c.bytes);
        spTextureNative_Playstation2 texture("A", "tex/a");
        ASSERT_TRUE(texture.IsLoaded());
        EXPECT_EQ(texture.GetDepth(), c.depth);
        EXPECT_EQ(texture.GetOptions(), c.options);
        EXPECT_EQ(texture.GetPixelFormat().m_alphaBits, c.alphaBits);
        EXPECT_EQ(texture.GetConverterData().m_format, c.gsFormat);
        EXPECT_EQ(texture.GetPaletteCount(), (c.options & 16) != 0 ? 1 : 0);
        // Without this an earlier file would win again: the publisher file is tried first and
        // would hide the Photoshop case, and so on down the table.
        std::filesystem::remove(m_top / "host/tex" / c.file);
    }
}

TEST_F(spTextureNative_Playstation2Test, PublisherFilesWinButADamagedOneLetsTheChainGoOn)
{
    Write("host/tex/a.btf", Btf(2, 0, 3, 1, Words({1, 2, 3})));
    Write("host/tex/a.psd", PhotoshopRgb());
    spTextureNative_Playstation2 first("a", "tex/a");
    // The two files differ in width, 3 against 2, which shows which of them was read.
    EXPECT_EQ(first.GetWidth(), 3);

    // A file that opens but is no publisher texture leaves the texture unloaded: the bitmap loads.
    Write("host/tex/b.btf", "not a texture at all");
    Write("host/tex/b.bmp", MakeBmp(2, 1, 8, BitmapPalette(256), std::string("\x05\x09\x00\x00", 4)));
    spTextureNative_Playstation2 damaged("b", "tex/b");
    ASSERT_TRUE(damaged.IsLoaded());
    EXPECT_EQ(damaged.GetWidth(), 2);
    EXPECT_EQ(damaged.GetHeight(), 1);
    EXPECT_EQ(damaged.GetDepth(), 8);
    EXPECT_GT(damaged.GetMemorySize(), 0);

    // With nothing else to read, it stays unloaded.
    Write("host/tex/c.btf", "not a texture at all");
    spTextureNative_Playstation2 alone("c", "tex/c");
    EXPECT_FALSE(alone.IsLoaded());
    EXPECT_EQ(alone.GetMemorySize(), 0);
}

TEST_F(spTextureNative_Playstation2Test, DetailTexturesLoadOnlyFromPhotoshop)
{
    Write("host/Detail/rock.btf", Btf(2, 1, 1, 1, Word(0)));
    Write("host/Detail/rock.bmp", MakeBmp(2, 1, 8, BitmapPalette(256), std::string("\x05\x09\x00\x00", 4)));
    Write("host/Detail/rock.pvr", PvrChunk(0, 0x09, 1, 1, std::string(2, '\0')));
    {
        // The folder is recognised in any mix of upper and lower case. Three files of the right
        // name exist, yet none is tried for a detail texture.
        spTextureNative_Playstation2 none("rock", "DETAIL/rock");
        EXPECT_TRUE(none.IsDetail());
        EXPECT_FALSE(none.IsLoaded());
    }
    Write("host/Detail/rock.psd", PhotoshopRgb());
    spTextureNative_Playstation2 rock("rock", "DETAIL/rock");
    ASSERT_TRUE(rock.IsLoaded());
    EXPECT_EQ(rock.GetWidth(), 2);
    EXPECT_EQ(rock.GetOptions(), 2u | 32u | 64u); // opaque, but never option 128
}

TEST_F(spTextureNative_Playstation2Test, DetailTexturePalettesTurnGreyIntoDarkenAndBrighten)
{
    Write("host/detail/grey.psd", PhotoshopGreys());
    spTextureNative_Playstation2 texture("grey", "detail/grey");
    ASSERT_TRUE(texture.IsLoaded());
    EXPECT_TRUE(texture.IsDetail());
    const uint32_t* palette = texture.PaletteImageData(0);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette[0], 0x80000000u); // black, alpha 255
    // Middle grey is the neutral point and becomes clear, leaving the surface as it is. Darker
    // greys turn to black and lighter ones to white, more opaque the further they are from the
    // middle.
    EXPECT_EQ(palette[1], 0x00FFFFFFu); // white, clear
    EXPECT_EQ(palette[2], 0x80FFFFFFu); // white, alpha 255
}

TEST_F(spTextureNative_Playstation2Test, FilesThatDoNotLoad)
{
    // A 24-bit bitmap and a broken PowerVR file leave the texture unloaded.
    Write("host/tex/b.bmp", MakeBmp(1, 1, 24, {}, std::string("\x01\x02\x03\x00", 4)));
    Write("host/tex/b.pvr", "PVRT");
    spTextureNative_Playstation2 broken("b", "tex/b");
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_EQ(broken.GetWidth(), 0);
    EXPECT_EQ(broken.ImageDataCount(), 0);

    // A name ending in ".tga" or ".bmp" tries no PowerVR file; one ending in ".pvr" is loaded as it is.
    Write("host/tex/c.tga.pvr", PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    Write("host/tex/c.bmp.pvr", PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    Write("host/tex/d.PVR", PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    // The matching .pvr files do exist, so a load here would mean that the extension had been
    // added after all. The upper-case name shows that the ending is compared without regard to
    // case.
    for (const char* name : {"tex/c.tga", "tex/c.BMP"})
    {
        spTextureNative_Playstation2 texture(name, name);
        EXPECT_FALSE(texture.IsLoaded()) << name;
        EXPECT_EQ(texture.GetMemorySize(), 0);
    }
    spTextureNative_Playstation2 direct("d", "tex/d.pvr");
    EXPECT_TRUE(direct.IsLoaded());

    // A name too long for the working buffer is never cut short into another file's name.
    std::string longName = "tex/" + std::string(250, 'n');
    Write("host/" + longName.substr(0, 255), PvrChunk(0, 0x09, 1, 1, "\x01\x80"));
    spTextureNative_Playstation2 cut("n", longName.c_str());
    EXPECT_FALSE(cut.IsLoaded());
}

// ---- created textures, palettes and GS residence

namespace
{

// A device link that counts what it is asked.
class CountingNotify final : public spTextureNative_Playstation2_Notify
{
public:
    uint32_t* AllocDMAMemWords(int words, spPS2_DMAMemAlignType align) override
    {
        ++m_allocations;
        EXPECT_EQ(align, spPS2_DMAMemAlign_Quadword);
        // Requests come in whole quadwords, the unit of a DMA transfer.
        EXPECT_EQ(words % 4, 0);
        // Zeroed, with 4 spare words at the end. It comes from new[], so FreeDMAMem has to use
        // delete[].
        return new uint32_t[words + 4]();
    }
    void FreeDMAMem(uint32_t* block, spPS2_DMAMemAlignType) override
    {
        ++m_frees;
        delete[] block;
    }
    void TextureDeleted(spTextureNative_Playstation2*) override { ++m_deleted; }
    spTextureNative_Playstation2_Stats* CreateTextureStats() override
    {
        ++m_stats;
        return new spTextureNative_Playstation2_Stats;
    }

    int m_allocations = 0;
    int m_frees = 0;
    int m_deleted = 0;
    int m_stats = 0;
};

} // namespace

TEST(spTextureNativeCreatedTest, ColourAndSizeConstructors)
{
    spTextureNative_Playstation2 colour(0xFF336699u);
    EXPECT_TRUE(colour.IsLoaded());
    EXPECT_EQ(colour.GetWidth(), 8);
    EXPECT_EQ(colour.ImageDataCount(), 1);
    // Without a palette, block 0 is the image, so entry 63 is the last of its 8 x 8 texels. Full
    // alpha becomes 127 here, not the 128 that palette entries get.
    EXPECT_EQ(colour.PaletteImageData(0)[63], 0x7F996633u);
    EXPECT_EQ(colour.GetMemorySize(), 256);

    spTextureNative_Playstation2 indexed(64, 32, 8);
    EXPECT_EQ(indexed.GetPaletteCount(), 1);
    EXPECT_EQ(indexed.ImageDataCount(), 2);
    EXPECT_EQ(indexed.MipMapGSMemWidth(0), 2);
    EXPECT_EQ(indexed.GSRenderFormat(), 19);
    // The palette takes 4 blocks; the image takes 4 x 2 blocks of 16 x 16 texels.
    EXPECT_EQ(indexed.GetMemorySize(), (4 + 8) * 256);

    // With the switch off the constructor allocates no texel memory, as suits a target the GS
    // draws into. The memory size still counts the blocks needed in the GS: 10 x 14 pages of 32,
    // or 4480.
    g_spPS2_enableTextureSystemMemoryAllocation = false;
    spTextureNative_Playstation2 target(640, 448, 24);
    g_spPS2_enableTextureSystemMemoryAllocation = true;
    EXPECT_EQ(target.PaletteImageData(0), nullptr);
    EXPECT_EQ(target.GetPixelFormat().m_alphaBits, 0);
    EXPECT_EQ(target.GetMemorySize(), 4480 * 256);
    EXPECT_EQ(target.MipMapGSMemWidth(0), 10);
}

TEST(spTextureNativeCreatedTest, TheDeviceLinkSuppliesMemoryAndHearsOfUnloads)
{
    CountingNotify notify;
    spTextureNative_Playstation2::ms_notify = &notify;
    {
        spTextureNative_Playstation2 texture(16, 16, 4);
        EXPECT_EQ(notify.m_allocations, 2);
        EXPECT_EQ(notify.m_stats, 2);
        texture.SetPaletteCount(2);
        EXPECT_EQ(notify.m_allocations, 3);
        EXPECT_EQ(texture.ImageDataCount(), 3);
        // At 4 bits a palette of 8 x 2 entries fits in one block, and so does the 16 x 16 image,
        // so two palettes and the image make three.
        EXPECT_EQ(texture.GetMemorySize(), 3 * 256);
    }
    spTextureNative_Playstation2::ms_notify = nullptr;
    EXPECT_EQ(notify.m_frees, 3);
    EXPECT_EQ(notify.m_deleted, 1);
}

TEST(spTextureNativeCreatedTest, ChangingThePaletteSetsTheStagesThatShowTheTextureAgain)
{
    spTest::TestRenderDevice device;
    spTextureNative_Playstation2 shown(16, 16, 8);
    spTextureNative_Playstation2 other(16, 16, 8);
    shown.SetPaletteCount(2);
    device.SetTexture(0, &other);
    device.SetTexture(1, &shown);
    // Empties the log, so that what follows shows just the calls made by the palette change.
    device.Take();
    shown.SetActivePalette(1);
    EXPECT_EQ(shown.GetActivePalette(), 1);
    // Stage 1 is cleared and then set again, which makes the device take up the new palette. Stage
    // 0 shows another texture and must not appear in the log.
    EXPECT_EQ(device.Take(), (std::vector<std::string>{"SetTexture 1 null", "SetTexture 1 texture"}));
    EXPECT_EQ(device.GetTexture(1), &shown);
    EXPECT_EQ(device.GetTexture(0), &other);
}

TEST(spTextureNativeCreatedTest, ResidenceAndSlots)
{
    spTextureNative_Playstation2 texture(32, 32, 8);
    spTextureNative_Playstation2_ImageDataList list;
    texture.ImageDataListAll(list);
    ASSERT_EQ(list.m_count, 2);
    // The slots are declared after the texture and so are destroyed before it. Unload cuts the
    // links at the end, before a block could point to a dead slot.
    spGSMemSlot palette{100, list.m_imageData[0]};
    spGSMemSlot image{104, list.m_imageData[1]};
    list.m_imageData[0]->AddedToGSMem(&palette);
    list.m_imageData[1]->AddedToGSMem(&image);
    EXPECT_EQ(texture.PaletteGSMemAddr(0), 100);
    EXPECT_EQ(texture.MipMapGSMemAddr(0), 104);
    EXPECT_EQ(texture.MipMapGSMemAddr(3), 104); // a level past the last block uses the last block

    texture.Flush();
    // Flush clears the resident flag alone: the slot goes on naming the block, and the block can
    // be placed again.
    EXPECT_FALSE(list.m_imageData[1]->m_resident);
    EXPECT_EQ(image.m_imageData, list.m_imageData[1]); // the region frees its own slots
    list.m_imageData[1]->AddedToGSMem(&image);
    // Delete frees the slots of resident blocks. The image was placed again and gives up its slot;
    // the palette was not, so its slot still names it. The blocks themselves stay with the texture
    // and are used again below.
    texture.Delete();
    EXPECT_EQ(image.m_imageData, nullptr);
    EXPECT_EQ(palette.m_imageData, list.m_imageData[0]); // was no longer resident

    // Unloading frees the slots that still name the blocks.
    list.m_imageData[0]->AddedToGSMem(&palette);
    texture.Unload();
    EXPECT_EQ(palette.m_imageData, nullptr);
    EXPECT_EQ(texture.ImageDataCount(), 0);
    EXPECT_EQ(texture.GetPaletteCount(), 0);
    // With no blocks left the address falls back to 0. The pointers in the list must not be used
    // from here on, as the texture has given up its blocks.
    EXPECT_EQ(texture.PaletteGSMemAddr(0), 0);
}
