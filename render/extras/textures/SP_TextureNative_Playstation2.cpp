/*
 * Builds the image and palette blocks of a texture in DMA memory, from a picture file or as an
 * empty or plain bitmap, and writes the packets that send those blocks to GS memory. Every path
 * ends in one block list, m_converterData.m_imageData, with the palettes first and the images
 * behind them, so m_paletteCount is also the index of the first image. Load tries the picture
 * formats in turn until one sets m_loaded; the decoding ones hand their reader to
 * ConvertImageFile. Residence is kept per block through its slot, and Unload detaches the blocks
 * from the slots before it frees them. An upload is one or more QueueTextureDMA calls closed by
 * QueueTextureFlush.
 */
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/extras/images/SP_AlphaBitmapFileFormat.h"
#include "render/extras/images/SP_PhotoshopFileFormat.h"
#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_GSFormat.h"
#include "render/extras/textures/SP_PS2Converter.h"
#include "render/extras/textures/SP_PVRLoader.h"
#include "render/extras/textures/SP_TextureFormats.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2NativePalette.h"
#include "render/device/ps2/SP_TextureNative_Playstation2_Notify.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "support/KSW_Fatal.h"

#include "platform/hw/gs/GS_Registers.h"
#include "platform/lib/DMA_Library.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

bool g_enableBTFTextureLoading = true;
bool g_enablePSDTextureLoading = true;
bool g_enableBMPTextureLoading = true;
bool g_enablePVRTextureLoading = true;
// When set, ConvertImageFile stores indexed texels in plain rows and uploads them in their own 4-
// or 8-bit format, whatever the size of the image.
bool g_disableTextureUploadOptimisation = false;
// When off, CreateBitmap makes its image block without a main-memory copy: m_data stays null, the
// block still counts its GS memory, and QueueTextureDMA writes nothing for it.
bool g_spPS2_enableTextureSystemMemoryAllocation = true;

// A reference, so this member and g_spPS2TextureNotify are one pointer. Both the allocation and
// the release of DMA memory look at it at the time of the call, so it must not change between null
// and non-null while blocks are alive.
spTextureNative_Playstation2_Notify*& spTextureNative_Playstation2::ms_notify = g_spPS2TextureNotify;

namespace
{

constexpr int c_fileNameBytes = 256;

// Byte offsets inside a tile of the pre-arranged 4-bit layout (uploaded as 16-bit texels).
constexpr uint8_t c_twiddle4[8][32] = {
    {0,  2,  4,  6,  8,  10, 12, 14, 1,  3,  5,  7,  9,  11, 13, 15,
     16, 18, 20, 22, 24, 26, 28, 30, 17, 19, 21, 23, 25, 27, 29, 31},
    {32, 34, 36, 38, 40, 42, 44, 46, 33, 35, 37, 39, 41, 43, 45, 47,
     48, 50, 52, 54, 56, 58, 60, 62, 49, 51, 53, 55, 57, 59, 61, 63},
    {8,  10, 12, 14, 0,  2,  4,  6,  9,  11, 13, 15, 1,  3,  5,  7,
     24, 26, 28, 30, 16, 18, 20, 22, 25, 27, 29, 31, 17, 19, 21, 23},
    {40, 42, 44, 46, 32, 34, 36, 38, 41, 43, 45, 47, 33, 35, 37, 39,
     56, 58, 60, 62, 48, 50, 52, 54, 57, 59, 61, 63, 49, 51, 53, 55},
    {8,  10, 12, 14, 0,  2,  4,  6,  9,  11, 13, 15, 1,  3,  5,  7,
     24, 26, 28, 30, 16, 18, 20, 22, 25, 27, 29, 31, 17, 19, 21, 23},
    {40, 42, 44, 46, 32, 34, 36, 38, 41, 43, 45, 47, 33, 35, 37, 39,
     56, 58, 60, 62, 48, 50, 52, 54, 57, 59, 61, 63, 49, 51, 53, 55},
    {0,  2,  4,  6,  8,  10, 12, 14, 1,  3,  5,  7,  9,  11, 13, 15,
     16, 18, 20, 22, 24, 26, 28, 30, 17, 19, 21, 23, 25, 27, 29, 31},
    {32, 34, 36, 38, 40, 42, 44, 46, 33, 35, 37, 39, 41, 43, 45, 47,
     48, 50, 52, 54, 56, 58, 60, 62, 49, 51, 53, 55, 57, 59, 61, 63},
};

// Byte offsets inside a tile of the pre-arranged 8-bit layout (uploaded as 32-bit texels).
constexpr uint8_t c_twiddle8[8][16] = {
    {0, 4, 8, 12, 16, 20, 24, 28, 2, 6, 10, 14, 18, 22, 26, 30},
    {32, 36, 40, 44, 48, 52, 56, 60, 34, 38, 42, 46, 50, 54, 58, 62},
    {17, 21, 25, 29, 1, 5, 9, 13, 19, 23, 27, 31, 3, 7, 11, 15},
    {49, 53, 57, 61, 33, 37, 41, 45, 51, 55, 59, 63, 35, 39, 43, 47},
    {16, 20, 24, 28, 0, 4, 8, 12, 18, 22, 26, 30, 2, 6, 10, 14},
    {48, 52, 56, 60, 32, 36, 40, 44, 50, 54, 58, 62, 34, 38, 42, 46},
    {1, 5, 9, 13, 17, 21, 25, 29, 3, 7, 11, 15, 19, 23, 27, 31},
    {33, 37, 41, 45, 49, 53, 57, 61, 35, 39, 43, 47, 51, 55, 59, 63},
};

// Rounds up for values from 0 and a positive divisor: 130 over 128 gives 257 / 128 = 2, and 0
// gives 0.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// The length test comes first, as a text shorter than the ending would put the compare before the
// start of the string.
bool EndsWithNoCase(const char* text, const char* ending)
{
    size_t length = std::strlen(text);
    size_t endingLength = std::strlen(ending);
    return length >= endingLength && strcasecmp(text + length - endingLength, ending) == 0;
}

// A packed colour in the GS's order and alpha range.
uint32_t NativeColour(uint32_t colour)
{
    // Goes through the palette writer with a one-entry palette, so that true-colour texels get the
    // same conversion as palette entries.
    uint32_t palette[1];
    spPS2_SetNativePaletteEntry(palette, 32, 0, colour);
    return palette[0];
}

// A palette entry of a detail texture: dark values darken, bright ones brighten, mid grey is clear.
uint32_t DetailEntry(uint32_t entry)
{
    // Takes the low byte as the grey level and turns its distance from the middle into alpha, over
    // black or white. Level 0 gives d = 127 and alpha 255 on black, 127 and 128 give alpha 0, and
    // 255 gives alpha 255 on white. The extra 1 from d = 64 on is what lets the far ends reach 255
    // instead of 254.
    uint32_t v = entry & 0xFF;
    if (v < 128)
    {
        uint32_t d = 127 - v;
        return (2 * d + (d >= 64 ? 1 : 0)) << 24;
    }
    uint32_t d = v - 128;
    return (2 * d + (d >= 64 ? 1 : 0)) << 24 | 0xFFFFFF;
}

// Position of palette entry i in the GS look-up table of a 256-entry palette.
int PaletteSlot(int depth, int index)
{
    // Exchanges bits 3 and 4 of the index for 256-entry palettes: entry 8 sits in word 16, entry
    // 16 in word 8, and entry 24 stays. The exchange is its own inverse. 16-entry palettes are
    // stored in plain order.
    return depth == 8 ? (index & ~24) | (index & 8) << 1 | (index & 16) >> 1 : index;
}

// Writes one quadword, low word first, and returns the place behind it, so that packet code can
// chain the calls.
uint32_t* WriteWords(uint32_t* write, uint64_t low, uint64_t high)
{
    write[0] = static_cast<uint32_t>(low);
    write[1] = static_cast<uint32_t>(low >> 32);
    write[2] = static_cast<uint32_t>(high);
    write[3] = static_cast<uint32_t>(high >> 32);
    return write + 4;
}

// DMA tag ids and VIF codes of the upload packets.
constexpr uint64_t c_dmaCnt = 1;
// A cnt tag sends the quadwords behind it and goes on after them; a ref tag sends data from the
// address it holds and goes on with the next tag; a ret tag sends the quadwords behind it and
// returns to the calling chain.
constexpr uint64_t c_dmaRef = 3;
constexpr uint64_t c_dmaRet = 6;
constexpr uint64_t c_vifDirect = 0x50;
// In this GIF mode each quadword holds a register's value in its low half and the register's
// number in its high half, hence the argument order of the WriteWords calls below.
constexpr uint64_t c_gifAD = 0xE;

// The quadword count leaves out the tag itself. The address matters for ref tags; the others pass
// 0.
uint64_t DmaTag(uint64_t id, uint32_t quadwords, uint32_t address)
{
    return id << 28 | quadwords | static_cast<uint64_t>(address) << 32;
}

// Words 2 and 3 of a DMA tag: NOP, then DIRECT of the quadwords.
uint64_t DirectCodes(uint32_t quadwords)
{
    // The low word stays 0, which is the VIF NOP; DIRECT lands in the high word, right before the
    // data it passes on to the GIF.
    return (c_vifDirect << 24 | quadwords) << 32;
}

// The loop count has 15 bits and sits directly below the end-of-packet bit, so a count above 32767
// would spill into that bit. RowsPerPacket keeps image transfers within this.
uint64_t GifTagLow(uint32_t loops, bool end, uint32_t flag, uint32_t registers)
{
    return loops | (end ? 1ull << 15 : 0) | static_cast<uint64_t>(flag) << 58 |
           static_cast<uint64_t>(registers) << 60;
}

} // namespace

// Rounds down: 48 gives 5. Values of 1 or less give 0.
int spLog2(int value)
{
    int log = 0;
    while (value > 1)
    {
        value >>= 1;
        ++log;
    }
    return log;
}

// The numbers pair up as bit offset and bit count of each channel. The indexed formats 19 and 20
// take the 32-bit layout, since their colours come from a 32-bit palette. A format not listed
// leaves f as it was.
void ConvertPixelFormat(int gsFormat, spPixelFormat& f)
{
    if (gsFormat == 2)
        f = {0, 5, 5, 5, 10, 5, 15, 1};
    else if (gsFormat == 1)
        f = {0, 8, 8, 8, 16, 8, 0, 0};
    else if (gsFormat == 0 || gsFormat == 19 || gsFormat == 20)
        f = {0, 8, 8, 8, 16, 8, 24, 8};
}

// ---- DMA memory and blocks

uint32_t* spTextureNative_Playstation2::AllocDMAMemWords(int words)
{
    // Sizes go up to whole quadwords, 5 words becoming 8, because DMA moves nothing smaller; a
    // negative size counts as 0.
    words = (words < 0 ? 0 : words + 3) & ~3;
    if (ms_notify != nullptr)
        return ms_notify->AllocDMAMemWords(words, spPS2_DMAMemAlign_Quadword);
    // The device's layout: 16 bytes past a 128-byte boundary, the pad in words just before.
    uint32_t* raw = new uint32_t[words + 32];
    // The pad is in bytes. A raw address on a boundary gives 16 bytes, 4 words, which leaves room
    // for the count at block[-1]; one 16 bytes past a boundary gives 112 + 16 = 128 bytes, the
    // full 32 spare words.
    uint32_t pad = ((128 - ee::DmaAddress(raw) % 128) % 128) + 16;
    uint32_t* block = raw + pad / 4;
    block[-1] = pad / 4;
    return block;
}

// Takes blocks from AllocDMAMemWords and accepts null. Without a notify object, the word before
// the block says how far to step back to the address that new returned, so that word must stay
// intact.
void spTextureNative_Playstation2::FreeDMAMem(uint32_t* block)
{
    if (block == nullptr)
        return;
    if (ms_notify != nullptr)
    {
        ms_notify->FreeDMAMem(block, spPS2_DMAMemAlign_Quadword);
        return;
    }
    delete[](block - block[-1]);
}

// The caller owns the block and sets its data and sizes. Statistics are attached when there is a
// notify object, and Unload deletes them with the block.
spTextureNative_Playstation2_ImageData* spTextureNative_Playstation2::NewImageData()
{
    auto* imageData = new spTextureNative_Playstation2_ImageData;
    if (ms_notify != nullptr)
        imageData->m_stats = ms_notify->CreateTextureStats();
    return imageData;
}

// Makes a zeroed 32-bit palette, 8 by 2 texels for 16 entries or 16 by 16 for 256. The large one
// is 1024 bytes, 4 GS blocks of 256; the small one needs 64 bytes but still takes a whole block.
// Zeroing matters because a picture may supply fewer entries than the palette holds.
spTextureNative_Playstation2_ImageData* spTextureNative_Playstation2::NewPaletteBlock(int depth)
{
    spTextureNative_Playstation2_ImageData* palette = NewImageData();
    bool small = depth == 4;
    palette->m_data = AllocDMAMemWords(small ? 16 : 256);
    std::memset(palette->m_data, 0, small ? 64 : 1024);
    palette->m_transferFormat = 0;
    palette->m_renderFormat = 0;
    palette->m_width = small ? 8 : 16;
    palette->m_height = small ? 2 : 16;
    palette->m_bitsPerPixel = 32;
    palette->m_bufferWidth = 1;
    palette->m_blocks = small ? 1 : 4;
    return palette;
}

// ---- construction

spTextureNative_Playstation2::spTextureNative_Playstation2(const char* name, const char* fileName)
    : spTexture(name, fileName)
{
    // Mode 1 loads during construction; any other mode leaves the texture unloaded and puts it on
    // the deferred list.
    if (GetLoadingMode() == 1)
        Load();
    else
        AddToDeferredList(this);
}

// Makes an 8 by 8 texture of one colour. 0xFF112233 becomes 0x7F332211: alpha 255 halves to 127,
// and the outer colour bytes change places.
spTextureNative_Playstation2::spTextureNative_Playstation2(uint32_t colour) : spTexture("", "")
{
    CreateBitmap(8, 8, 32);
    // Red and blue exchanged; alpha halved.
    uint32_t native =
        (colour >> 1 & 0x7F000000) | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    // Depth 32 has no palette, so the image is block 0. Its data is null when system memory
    // allocation is switched off, and the fill is then skipped.
    uint32_t* texels = m_converterData.m_imageData[0]->m_data;
    if (texels != nullptr)
        for (int i = 0; i < 64; ++i)
            texels[i] = native;
    StoreMemorySize();
}

spTextureNative_Playstation2::spTextureNative_Playstation2(int width, int height, int depth)
    : spTexture("", "")
{
    CreateBitmap(width, height, depth);
    StoreMemorySize();
}

spTextureNative_Playstation2::~spTextureNative_Playstation2()
{
    Unload();
}

// Sets the fields of level 0 alone; further levels keep what they have. The logarithms round down,
// so a width of 48 is recorded as 5.
void spTextureNative_Playstation2::SetSizes(int width, int height)
{
    spPS2ConverterData& data = m_converterData;
    data.m_width = width;
    data.m_height = height;
    data.m_paddedWidth = width;
    data.m_paddedHeight = height;
    data.m_log2Width = spLog2(width);
    data.m_log2Height = spLog2(height);
    data.m_higherThanWide = false;
    data.m_levelOffset[0] = 0;
}

void spTextureNative_Playstation2::SetPixelFormatOf(int gsFormat)
{
    ConvertPixelFormat(gsFormat, m_pixelFormat);
}

void spTextureNative_Playstation2::CreateBitmap(int width, int height, int depth)
{
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    // From here the list entries are overwritten without being released, so the texture must hold
    // no blocks when this is called.
    m_loaded = false;
    m_detail = false;
    spPS2ConverterData& data = m_converterData;
    data.m_mipLevelCount = 1;
    SetSizes(width, height);
    const spFormat& format = spFormatForDepth(depth);
    data.m_format = format.m_gsFormat;
    // Indexed bitmaps put an empty palette in entry 0 and the image in entry 1; the others have
    // the image in entry 0.
    int image = 0;
    if (depth < 9)
    {
        SetOption(Option_Indexed, true);
        data.m_paletteCount = 1;
        data.m_imageDataCount = 2;
        SetPixelFormatOf(0);
        data.m_imageData[0] = NewPaletteBlock(depth == 4 ? 4 : 8);
        image = 1;
    }
    else
    {
        data.m_paletteCount = 0;
        data.m_imageDataCount = 1;
        SetPixelFormatOf(format.m_gsFormat);
    }
    m_depth = depth;
    // Buffer width counts units of 64 texels. Pages of the 4- and 8-bit formats are 128 texels
    // wide, so theirs must be even: an 8-bit width of 130 gives 4, while a 32-bit one gives 3.
    data.m_levelBufferWidth[0] = depth < 9 ? 2 * CeilDiv(width, 128) : CeilDiv(width, 64);

    spTextureNative_Playstation2_ImageData* block = NewImageData();
    if (g_spPS2_enableTextureSystemMemoryAllocation)
    {
        // Counted in 64 bits, so that large sizes do not overflow before the division. An 8-bit 10
        // by 10 image is 800 bits, 25 words, which AllocDMAMemWords raises to 28.
        int64_t bits = static_cast<int64_t>(width) * height * format.m_depth;
        block->m_data = AllocDMAMemWords(static_cast<int>((bits + 31) / 32));
    }
    block->m_transferFormat = format.m_gsFormat;
    block->m_renderFormat = format.m_gsFormat;
    block->m_width = width;
    block->m_height = height;
    block->m_bitsPerPixel = format.m_depth;
    block->m_bufferWidth = data.m_levelBufferWidth[0];
    block->m_blocks = GetGSMemBlocks(format, width, height);
    data.m_imageData[image] = block;
    m_loaded = true;
}

// ---- load chain

void spTextureNative_Playstation2::Load()
{
    // Textures made from a colour or a size have an empty file name and so have nothing to load.
    if (m_loaded || m_fileName.empty())
        return;
    // The working name, bounded; a name that does not fit is never cut short into another file's.
    char name[c_fileNameBytes];
    // snprintf returns the length it wanted to write, so 256 or more means the name was cut. The
    // flag matters to the PowerVR step; the other formats build their names from m_fileName.
    bool fits = std::snprintf(name, sizeof(name), "%s", m_fileName.c_str()) < c_fileNameBytes;
    // Detail textures are known by their directory and come from Photoshop files alone: the other
    // three formats are skipped for them.
    m_detail = kswStringContainsNoCase(m_fileName, g_spindleDetailTextureDirectory);

    const char* fault = nullptr;
    if (g_enableBTFTextureLoading && !m_loaded && !m_detail)
        LoadPublisher(fault);
    // Called even when the publisher's format has loaded; each format then steps aside and the
    // call still stores the memory size.
    LoadOtherFormats(name, c_fileNameBytes, fits);
    // A damaged picture, or a missing one that no other format replaced, is said once.
    if (fault != nullptr && !m_faultReported && (!m_loaded || std::strcmp(fault, "damaged") == 0))
    {
        // Set before the report and not cleared here, so a later Load of the same texture does not
        // report again.
        m_faultReported = true;
        kswReportFileFallback("texture", "picture", hrDirectory::FilePath(m_fileName + ".btf").c_str(), fault,
                              m_loaded ? "another picture format loaded" : "the texture stays blank");
    }
}

void spTextureNative_Playstation2::LoadOtherFormats(char* name, int nameBytes, bool fits)
{
    // The order is the priority: each success sets m_loaded, which shuts out the formats after it.
    if (g_enablePSDTextureLoading && !m_loaded)
        LoadPhotoshop();
    if (g_enableBMPTextureLoading && !m_loaded && !m_detail)
        LoadBitmap();
    if (g_enablePVRTextureLoading && !m_loaded && !m_detail && fits)
    {
        // A name that ends in another picture format's extension tries no PowerVR file.
        if (EndsWithNoCase(name, ".tga") || EndsWithNoCase(name, ".bmp"))
            return;
        // Built from m_fileName, not from name, because name is the destination and snprintf must
        // not read what it overwrites. A base name of 251 characters still fits with its extension
        // and terminator; one of 252 is given up.
        if (!EndsWithNoCase(name, ".pvr") &&
            std::snprintf(name, static_cast<size_t>(nameBytes), "%s.pvr", m_fileName.c_str()) >= nameBytes)
            return;
        if (!LoadPowerVR(name))
            return;
    }
    StoreMemorySize();
}

// On failure, fault points to a literal whose text Load compares, so the word "damaged" here and
// there must stay the same.
bool spTextureNative_Playstation2::LoadPublisher(const char*& fault)
{
    hrBinaryFileInputStream stream(m_fileName + ".btf");
    if (!stream.Good())
    {
        fault = "missing or unreadable";
        return false;
    }
    spxBellwetherTextureFormatPS2 reader(stream, &m_converterData);
    // A damaged file leaves the texture unloaded, so the other formats are tried.
    if (!reader.Read() || !reader.IsValid())
    {
        // The reader was given m_converterData and may have put blocks in it before failing. They
        // are released first; resetting the structure first would lose the pointers to them.
        Unload();
        m_converterData = spPS2ConverterData{};
        fault = "damaged";
        return false;
    }
    SetOption(Option_AlphaStated, true);
    SetOption(Option_Indexed, reader.IsIndexed());
    SetOption(Option_Opaque, reader.IsOpaque());
    SetOption(Option_AlphaThreshold, reader.IsAlphaThreshold());
    m_depth = reader.GetDepth();
    // A native file has its blocks in m_converterData already and needs just the pixel format.
    // Otherwise the decoded pixels go through ConvertImageFile, and the result is described as
    // 32-bit.
    if (reader.IsNative())
    {
        SetPixelFormatOf(m_converterData.m_format);
    }
    else
    {
        SetPixelFormatOf(0);
        ConvertImageFile(reader, m_depth);
    }
    m_loaded = true;
    return true;
}

bool spTextureNative_Playstation2::LoadPhotoshop()
{
    hrBinaryFileInputStream stream(m_fileName + ".psd");
    if (!stream.Good())
        return false;
    spxPhotoshopFileFormat reader(stream);
    if (!reader.IsValid())
        return false;
    int entries = reader.GetPaletteEntryCount();
    int depth = 32;
    // Up to 16 entries make a 4-bit texture and 17 or more an 8-bit one; without a palette the
    // depth stays 32.
    if (entries > 0)
    {
        SetOption(Option_Indexed, true);
        depth = entries <= 16 ? 4 : 8;
    }
    SetOption(Option_AlphaStated, true);
    if (reader.IsOpaque())
        SetOption(Option_Opaque, true);
    if (reader.IsAlphaThreshold())
        SetOption(Option_AlphaThreshold, true);
    m_converterData.m_mipLevelCount = 1;
    // Detail palettes carry their effect in alpha (see DetailEntry), so whatever the reader said
    // about opacity is overruled.
    if (m_detail)
    {
        SetOption(Option_Opaque, false);
        SetOption(Option_Detail | Option_DetailSecond, true);
    }
    ConvertImageFile(reader, depth);
    m_loaded = true;
    // Describes the colours to users of m_pixelFormat. A picture without a palette is described as
    // having no alpha bits, though ConvertImageFile stores its texels in 32-bit format.
    SetPixelFormatOf(entries > 0 ? 0 : 1);
    m_depth = depth;
    return true;
}

bool spTextureNative_Playstation2::LoadBitmap()
{
    hrBinaryFileInputStream stream(m_fileName + ".bmp");
    if (!stream.Good())
        return false;
    spxAlphaBitmapFileFormat reader(stream);
    // Bitmaps are taken with exactly 16 or 256 palette entries; any other count leaves the texture
    // unloaded for the next format.
    int entries = reader.GetPaletteEntryCount();
    if (!reader.IsValid() || (entries != 16 && entries != 256))
        return false;
    int depth = entries == 16 ? 4 : 8;
    SetOption(Option_AlphaStated, true);
    if (reader.IsOpaque())
        SetOption(Option_Opaque, true);
    if (reader.IsAlphaThreshold())
        SetOption(Option_AlphaThreshold, true);
    m_converterData.m_mipLevelCount = 1;
    ConvertImageFile(reader, depth);
    m_loaded = true;
    SetPixelFormatOf(0);
    m_depth = depth;
    return true;
}

bool spTextureNative_Playstation2::LoadPowerVR(const char* fileName)
{
    spPVRLoader loader{kswString(fileName)};
    if (!loader.LoadFile())
        return false;
    // The converter belongs to this method and is deleted on success and failure alike. No
    // converter for the pixel type means the file is refused.
    spPS2Converter* converter = spPS2Converter::ForPixelType(loader.Type());
    if (converter == nullptr)
        return false;
    bool converted = converter->DoConversion(fileName, loader.Width(), loader.Height(), loader.MipMapCount(),
                                             loader.PixelBufferList(), m_converterData);
    delete converter;
    if (!converted)
    {
        // A conversion that stopped midway may have left blocks in the list; they go before
        // failure is returned.
        Unload();
        return false;
    }
    m_loaded = true;
    SetPixelFormatOf(m_converterData.m_format);
    return true;
}

// ---- conversion of decoded images

void spTextureNative_Playstation2::ConvertImageFile(spxImageFileFormat& reader, int depth)
{
    // Turns a decoded image into level 0 and, for indexed ones, a palette block. Like
    // CreateBitmap, it fills the list without releasing what was there. Negative sizes count as 0.
    int w = reader.GetWidth() > 0 ? reader.GetWidth() : 0;
    int h = reader.GetHeight() > 0 ? reader.GetHeight() : 0;
    const uint32_t* palette = reader.GetPaletteEntryArray();
    int entries = reader.GetPaletteEntryCount();
    // An indexed depth without a usable palette falls back to 32-bit texels, so the caller's depth
    // is a request, not a promise.
    bool indexed = (depth == 4 || depth == 8) && palette != nullptr && entries > 0;
    if (!indexed)
        depth = 32;
    // The pre-arranged layouts fill whole tiles: only sizes made of them take it.
    bool optimised = !g_disableTextureUploadOptimisation &&
                     ((depth == 4 && w >= 32 && h >= 4 && w % 32 == 0 && h % 4 == 0) ||
                      (depth == 8 && w >= 16 && h >= 4 && w % 16 == 0 && h % 4 == 0));

    spPS2ConverterData& data = m_converterData;
    SetSizes(w, h);
    data.m_format = depth == 4 ? 20 : depth == 8 ? 19 : 0;
    data.m_levelBufferWidth[0] = depth < 32 ? 2 * CeilDiv(w, 128) : CeilDiv(w, 64);
    data.m_imageDataCount = 1;
    data.m_paletteCount = 0;

    // 4-bit texels may end in the middle of a byte: 5 by 5 is 100 bits, 13 bytes, 4 words. Both
    // roundings go up.
    int64_t bytes = (static_cast<int64_t>(depth) * w * h + 7) / 8;
    uint32_t* texels = AllocDMAMemWords(static_cast<int>((bytes + 3) / 4));
    std::memset(texels, 0, static_cast<size_t>(bytes));
    uint8_t* texelBytes = reinterpret_cast<uint8_t*>(texels);

    if (!indexed)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texels[static_cast<size_t>(y) * w + x] = NativeColour(reader.GetPixel(x, y));
    }
    else
    {
        SetOption(Option_Indexed, true);
        // Cuts an index to the texture's depth, so that a value above 15 in a 4-bit image cannot
        // spill into the neighbouring texel.
        uint32_t mask = (1u << depth) - 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint32_t index = reader.GetPixelIndexed(x, y) & mask;
                if (depth == 8)
                {
                    // A 16 by 4 tile of indices becomes 8 by 2 texels of 32 bits, so a stored row
                    // is 2 * w bytes. The table counts a tile's second stored row from 32; adding
                    // 2 * w - 32 moves it to the real next row. With w = 32, texel (17, 1) lands
                    // at 32 + 36 + 32 = 100, which is 36 bytes into the row that starts at 64.
                    size_t at = optimised ? 2 * (x & ~15) + c_twiddle8[y & 7][x & 15] +
                                                (2 * w - 32) * (y & 1) + static_cast<size_t>(w) * (y & ~3)
                                          : static_cast<size_t>(y) * w + x;
                    texelBytes[at] = static_cast<uint8_t>(index);
                    continue;
                }
                size_t at;
                bool high;
                if (optimised)
                {
                    // A 32 by 4 tile becomes 16 by 2 texels of 16 bits, so a stored row is w bytes
                    // and four rows of indices fill two of them. Rows 2 and 3 of a tile go to the
                    // high nibbles. With w = 64, texel (33, 3) lands at 32 + 42 + 32 = 106, high
                    // nibble.
                    at = (x & ~31) + c_twiddle4[y & 7][x & 31] + (y & 1) * ((w >> 5) - 1) * 32 +
                         static_cast<size_t>(y >> 2) * 2 * (w & ~31);
                    high = (y & 2) != 0;
                }
                else
                {
                    // Texels pair up across row ends: the nibble follows the texel's place.
                    size_t linear = static_cast<size_t>(y) * w + x;
                    at = linear >> 1;
                    high = (linear & 1) != 0;
                }
                // Two texels share the byte, so the other nibble is kept.
                texelBytes[at] = static_cast<uint8_t>(high ? (texelBytes[at] & 0x0F) | index << 4
                                                           : (texelBytes[at] & 0xF0) | index);
            }

        spTextureNative_Playstation2_ImageData* paletteBlock = NewPaletteBlock(depth);
        // Entries past the palette's size are dropped, and missing ones stay zero from
        // NewPaletteBlock.
        int count = entries < (1 << depth) ? entries : 1 << depth;
        for (int i = 0; i < count; ++i)
            spPS2_SetNativePaletteEntry(paletteBlock->m_data, depth, i,
                                        m_detail ? DetailEntry(palette[i]) : palette[i]);
        data.m_imageData[0] = paletteBlock;
        data.m_imageDataCount = 2;
        data.m_paletteCount = 1;
    }

    spTextureNative_Playstation2_ImageData* image = NewImageData();
    image->m_data = texels;
    image->m_renderFormat = data.m_format;
    image->m_transferFormat = data.m_format;
    image->m_width = w;
    image->m_height = h;
    image->m_bitsPerPixel = depth;
    image->m_bufferWidth = data.m_levelBufferWidth[0];
    if (optimised)
    {
        // Uploaded as 16- or 32-bit texels of half the width and half the height.
        image->m_transferFormat = depth == 4 ? 2 : 0;
        // The byte count does not change: 64 by 64 texels of 4 bits and 32 by 32 of 16 bits are
        // both 2048 bytes. The render format stays the indexed one, so the GS reads the uploaded
        // data as indices.
        image->m_bitsPerPixel = depth == 4 ? 16 : 32;
        image->m_width = w / 2;
        image->m_height = h / 2;
        image->m_bufferWidth = CeilDiv(w / 2, 64);
    }
    // Worked out from the transfer shape set above, so it must follow the optimised case.
    image->m_blocks =
        GetGSMemBlocks(spFormatForDepth(image->m_bitsPerPixel), image->m_width, image->m_height);
    data.m_imageData[data.m_paletteCount] = image;
}

// ---- unloading and GS residence

void spTextureNative_Playstation2::Unload()
{
    // The notify object is told first, while the blocks still exist. This happens at every Unload,
    // not just at destruction.
    if (ms_notify != nullptr)
        ms_notify->TextureDeleted(this);
    // Slots that still name the blocks are freed first, so no region keeps a pointer to them.
    Delete();
    spPS2ConverterData& data = m_converterData;
    // Walks the whole list, not just m_imageDataCount entries, so blocks left by a load that
    // failed before setting its counts are freed too.
    for (spTextureNative_Playstation2_ImageData*& imageData : data.m_imageData)
    {
        if (imageData == nullptr)
            continue;
        // The round-robin region must drop the block before it is deleted, or it could keep a
        // dangling pointer.
        spRoundRobinTextureRegion::ForgetBlock(imageData);
        FreeDMAMem(imageData->m_data);
        delete imageData->m_stats;
        delete imageData;
        imageData = nullptr;
    }
    data.m_imageDataCount = 0;
    data.m_paletteCount = 0;
    m_loaded = false;
}

int spTextureNative_Playstation2::GetMemorySize() const
{
    // GS memory is counted in blocks of 256 bytes, so a 256-entry palette adds 1024.
    int size = 0;
    for (int i = 0; i < m_converterData.m_imageDataCount; ++i)
        if (m_converterData.m_imageData[i] != nullptr)
            size += m_converterData.m_imageData[i]->m_blocks * 256;
    return size;
}

// Takes the blocks out of GS memory and empties the slots that hold them. Flush marks the blocks
// as removed too, but leaves the slots' pointers alone.
void spTextureNative_Playstation2::Delete()
{
    for (spTextureNative_Playstation2_ImageData* imageData : m_converterData.m_imageData)
    {
        if (imageData == nullptr || !imageData->m_resident)
            continue;
        // The slot may have been given to another block in the meantime; it is cleared just when
        // it still names this one.
        if (imageData->m_slot != nullptr && imageData->m_slot->m_imageData == imageData)
            imageData->m_slot->m_imageData = nullptr;
        imageData->RemovedFromGSMem();
    }
}

void spTextureNative_Playstation2::Flush()
{
    for (spTextureNative_Playstation2_ImageData* imageData : m_converterData.m_imageData)
        if (imageData != nullptr && imageData->m_resident)
            imageData->RemovedFromGSMem();
}

// Appends behind what the list already holds. Blocks beyond its capacity are left out without
// notice.
void spTextureNative_Playstation2::ImageDataListAll(spTextureNative_Playstation2_ImageDataList& list) const
{
    for (int i = 0; i < m_converterData.m_imageDataCount; ++i)
        if (list.m_count < spTextureNative_Playstation2_ImageDataList::c_capacity)
            list.m_imageData[list.m_count++] = m_converterData.m_imageData[i];
}

// The index runs over the whole block list, so one at or above m_paletteCount yields image texels.
// Callers that mean a palette check the palette count first.
uint32_t* spTextureNative_Playstation2::PaletteImageData(int index) const
{
    if (index < 0 || index >= m_converterData.m_imageDataCount ||
        m_converterData.m_imageData[index] == nullptr)
        return nullptr;
    return m_converterData.m_imageData[index]->m_data;
}

int spTextureNative_Playstation2::PaletteGSMemAddr(int palette) const
{
    // The result is 0 when the texture has no such palette or the palette has no slot.
    if (!HasOption(Option_Indexed) || palette < 0 || palette >= m_converterData.m_paletteCount)
        return 0;
    const spGSMemSlot* slot = m_converterData.m_imageData[palette]->m_slot;
    return slot != nullptr ? slot->m_address : 0;
}

int spTextureNative_Playstation2::GSRenderFormat() const
{
    // The first block behind the palettes decides; without one, the format of the converter data
    // stands in.
    int first = m_converterData.m_paletteCount;
    if (first >= m_converterData.m_imageDataCount || m_converterData.m_imageData[first] == nullptr)
        return m_converterData.m_format;
    return m_converterData.m_imageData[first]->ReadFormat();
}

int spTextureNative_Playstation2::MipMapGSMemWidth(int level) const
{
    if (level < 0 || level >= spPS2ConverterData::c_maxLevels)
        return 0;
    return m_converterData.m_levelBufferWidth[level];
}

int spTextureNative_Playstation2::MipMapGSMemAddr(int level) const
{
    if (level < 0 || level >= spPS2ConverterData::c_maxLevels || m_converterData.m_imageDataCount == 0)
        return 0;
    // Levels without a block of their own lie inside the last block and are found by their offset.
    // With one palette and one image, level 2 asks for block 3, is held to block 1 and adds
    // m_levelOffset[2].
    int block = m_converterData.m_paletteCount + level;
    if (block >= m_converterData.m_imageDataCount)
        block = m_converterData.m_imageDataCount - 1;
    const spGSMemSlot* slot = m_converterData.m_imageData[block]->m_slot;
    return (slot != nullptr ? slot->m_address : 0) + m_converterData.m_levelOffset[level];
}

// ---- palettes

void spTextureNative_Playstation2::SetPaletteCount(int count)
{
    spPS2ConverterData& data = m_converterData;
    int old = data.m_paletteCount;
    // Lowering the count is not offered; the block list has room for 16 blocks in all.
    if (!HasOption(Option_Indexed) || old < 1 || count <= old ||
        data.m_imageDataCount + count - old > spPS2ConverterData::c_maxImageData)
        return;
    int grow = count - old;
    // Moves the images up to make room behind the old palettes, from the back so that none is
    // overwritten before it has moved. Going from 1 palette to 3, the image in entry 1 goes to
    // entry 3.
    for (int i = data.m_imageDataCount - 1; i >= old; --i)
        data.m_imageData[i + grow] = data.m_imageData[i];
    // New palettes start as copies of the active one, or of palette 0 when the active index is out
    // of range.
    int active = m_activePalette < old ? m_activePalette : 0;
    int depth = GetDepth() == 4 ? 4 : 8;
    int words = depth == 4 ? 16 : 256;
    for (int i = old; i < count; ++i)
    {
        data.m_imageData[i] = NewPaletteBlock(depth);
        std::memcpy(data.m_imageData[i]->m_data, data.m_imageData[active]->m_data, words * 4);
    }
    data.m_paletteCount = count;
    data.m_imageDataCount += grow;
    StoreMemorySize();
    if (m_activePalette >= count)
        m_activePalette = 0;
}

void spTextureNative_Playstation2::SetActivePalette(int index)
{
    // Stored unchecked; the entry accessors compare it with the palette count before they use it.
    m_activePalette = index;
    // Stages that show this texture are set again, so that the palette register is rewritten.
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    for (int stage = 0; stage < 2; ++stage)
        if (device->GetTexture(stage) == this)
        {
            device->SetTexture(stage, nullptr);
            device->SetTexture(stage, this);
        }
}

void spTextureNative_Playstation2::SetPaletteEntryArray(const uint32_t* entries)
{
    // Changes the main-memory copy. A palette already in GS memory keeps its old colours until it
    // is sent again, for instance by ResendPalette. The array must hold GetPaletteEntryCount
    // colours.
    uint32_t* palette =
        m_activePalette < m_converterData.m_paletteCount ? PaletteImageData(m_activePalette) : nullptr;
    int count = GetPaletteEntryCount();
    if (palette == nullptr || count == 0)
        return;
    for (int i = 0; i < count; ++i)
        spPS2_SetNativePaletteEntry(palette, GetDepth(), i, entries[i]);
}

void spTextureNative_Playstation2::GetPaletteEntryArray(uint32_t* entries) const
{
    const uint32_t* palette =
        m_activePalette < m_converterData.m_paletteCount ? PaletteImageData(m_activePalette) : nullptr;
    if (palette == nullptr)
    {
        spTexture::GetPaletteEntryArray(entries);
        return;
    }
    int count = GetPaletteEntryCount();
    for (int i = 0; i < count; ++i)
    {
        // The stored palette is in look-up table order, so the entry is read through PaletteSlot.
        uint32_t stored = palette[PaletteSlot(GetDepth(), i)];
        uint32_t s = stored >> 24;
        // Widens the GS alpha range again, with one step taken out in the middle: 63 and 64 both
        // give 126, and 128 gives 254.
        uint32_t alpha = s < 64 ? 2 * s : 2 * (s - 1);
        // Alpha above the GS's 128 (the colour-in-alpha palettes) stays a byte.
        alpha = alpha > 255 ? 255 : alpha;
        entries[i] = alpha << 24 | (stored & 0xFF) << 16 | (stored & 0xFF00) | (stored >> 16 & 0xFF);
    }
}

void spTextureNative_Playstation2::CreateRGBInAlphaCLUTSet()
{
    if (!HasOption(Option_Indexed) || HasOption(Option_RGBInAlphaCLUTs) || m_converterData.m_paletteCount < 1)
        return;
    // SetPaletteCount can refuse without saying so, for instance when the block list is full,
    // hence the check of the count after it.
    SetPaletteCount(3);
    if (m_converterData.m_paletteCount < 3)
        return;
    uint32_t* red = PaletteImageData(0);
    uint32_t* green = PaletteImageData(1);
    uint32_t* blue = PaletteImageData(2);
    int words = GetDepth() == 4 ? 16 : 256;
    for (int i = 0; i < words; ++i)
    {
        // The entry is read before palette 0 is overwritten, as all three palettes are made from
        // it. 0x80332211 gives alphas 0x11, 0x22 and 0x33 over white; its own alpha is lost.
        uint32_t e = red[i];
        red[i] = e << 24 | 0xFFFFFF;
        green[i] = (e & 0xFF00) << 16 | 0xFFFFFF;
        blue[i] = (e & 0xFF0000) << 8 | 0xFFFFFF;
    }
    // Stops a second call, which would take the white written here for colours.
    SetOption(Option_RGBInAlphaCLUTs, true);
}

void spTextureNative_Playstation2::Download(int) {}

// ---- upload packets

int spTextureNative_Playstation2::RowsPerPacket(const spTextureNative_Playstation2_ImageData& imageData)
{
    int64_t rowBits = static_cast<int64_t>(imageData.m_width) * imageData.m_bitsPerPixel;
    int64_t quadwordsPerRow = (rowBits + 127) / 128;
    // 32767 quadwords is the largest loop count of a GIF tag. A 32-bit row of 512 texels is 128
    // quadwords, so 255 rows fit. An empty row counts as one quadword to avoid dividing by 0.
    int rows = static_cast<int>(32767 / (quadwordsPerRow > 0 ? quadwordsPerRow : 1));
    // Every packet but the last must end on a quadword, so that the next one starts on one.
    while (rows > 1 && (rows * rowBits) % 128 != 0)
        --rows;
    return rows;
}

int spTextureNative_Playstation2::GetDMASize() const
{
    // Each packet takes 8 quadwords, 128 bytes: the DMA tag, the GIF tag, four registers, the
    // image GIF tag and the ref tag. The texels are not counted, since ref tags leave them in
    // place. A 512 by 512 image of 32 bits needs 3 packets, 384 bytes.
    int size = 0;
    for (int i = 0; i < m_converterData.m_imageDataCount; ++i)
    {
        const spTextureNative_Playstation2_ImageData* imageData = m_converterData.m_imageData[i];
        if (imageData != nullptr && imageData->m_height > 0)
            size += CeilDiv(imageData->m_height, RowsPerPacket(*imageData)) * 128;
    }
    return size;
}

uint32_t*
spTextureNative_Playstation2::QueueTextureDMA(uint32_t* write,
                                              const spTextureNative_Playstation2_ImageData* imageData,
                                              int gsAddress, int transferFormat, bool copyData)
{
    // A block without a main-memory copy (a render target) has nothing to send.
    if (imageData->m_data == nullptr)
        return write;
    int64_t rowBits = static_cast<int64_t>(imageData->m_width) * imageData->m_bitsPerPixel;
    int rowsPerPacket = RowsPerPacket(*imageData);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(imageData->m_data);
    for (int row = 0; row < imageData->m_height; row += rowsPerPacket)
    {
        int rows = imageData->m_height - row < rowsPerPacket ? imageData->m_height - row : rowsPerPacket;
        uint32_t quadwords = static_cast<uint32_t>((rows * rowBits + 127) / 128);

        // The 6 quadwords are the register GIF tag, its four registers and the image GIF tag; the
        // texels follow under a DMA tag of their own. A change to the registers must change this
        // count, the loop count below and GetDMASize.
        write = WriteWords(write, DmaTag(c_dmaCnt, 6, 0), DirectCodes(6));
        write = WriteWords(write, GifTagLow(4, false, 0, 1), c_gifAD);
        sceGsBitbltbuf bitbltbuf{};
        bitbltbuf.DBP = static_cast<uint32_t>(gsAddress) & 0x3FFF;
        bitbltbuf.DBW = static_cast<uint32_t>(imageData->m_bufferWidth) & 0x3F;
        // A negative format means the block's own transfer format.
        bitbltbuf.DPSM =
            static_cast<uint32_t>(transferFormat >= 0 ? transferFormat : imageData->m_transferFormat) & 0x3F;
        write = WriteWords(write, gsRegisterValue(bitbltbuf), gs::BITBLTBUF);
        sceGsTrxpos trxpos{};
        // Each packet writes its rows below those of the packets before it, at the same base
        // address.
        trxpos.DSAY = static_cast<uint32_t>(row);
        write = WriteWords(write, gsRegisterValue(trxpos), gs::TRXPOS);
        sceGsTrxreg trxreg{};
        trxreg.RRW = static_cast<uint32_t>(imageData->m_width);
        trxreg.RRH = static_cast<uint32_t>(rows);
        write = WriteWords(write, gsRegisterValue(trxreg), gs::TRXREG);
        // Writing TRXDIR starts the transfer from host to GS memory, so it must come after the
        // three registers that describe it.
        write = WriteWords(write, 0, gs::TRXDIR);
        // Neither GIF tag here ends the GIF packet; the one in QueueTextureFlush does. A run of
        // uploads must therefore be followed by that call.
        write = WriteWords(write, GifTagLow(quadwords, false, 2, 0), 0);

        const uint8_t* rowData = data + row * rowBits / 8;
        if (copyData)
        {
            write = WriteWords(write, DmaTag(c_dmaCnt, quadwords, 0), DirectCodes(quadwords));
            // The last packet may end inside a quadword, and the rest is zeroed: 800 bits take 7
            // quadwords, 100 bytes of texels and 12 of padding. Without copying, the texels must
            // stay in place until the DMA has read them.
            const auto bytes = static_cast<size_t>(rows * rowBits / 8);
            std::memcpy(write, rowData, bytes);
            std::memset(reinterpret_cast<uint8_t*>(write) + bytes, 0, quadwords * 16 - bytes);
            write += quadwords * 4;
        }
        else
            write = WriteWords(write, DmaTag(c_dmaRef, quadwords, ee::DmaAddress(rowData)),
                               DirectCodes(quadwords));
    }
    return write;
}

void spTextureNative_Playstation2::ResendPalette(int palette) const
{
    // Queues the palette again at the address it already has, through the current display list. It
    // does nothing when the palette is not resident, has no data or no display list is open.
    if (palette < 0 || palette >= m_converterData.m_paletteCount)
        return;
    const spTextureNative_Playstation2_ImageData* imageData = m_converterData.m_imageData[palette];
    if (imageData == nullptr || !imageData->m_resident || imageData->m_slot == nullptr ||
        imageData->m_data == nullptr || imageData->m_height <= 0 || spPS2_GetCurrentVU1Task() == nullptr)
        return;
    // The tags of each packet, its data rounded up to quadwords, and the flush.
    const int packets = CeilDiv(imageData->m_height, RowsPerPacket(*imageData));
    const int64_t dataBytes =
        (static_cast<int64_t>(imageData->m_width) * imageData->m_bitsPerPixel * imageData->m_height + 127) /
        128 * 16;
    // Each packet is allowed its 128 bytes of tags and 16 more for rounding its data up. A
    // 256-entry palette asks for 144 + 1024 bytes plus the flush.
    const auto bytes = static_cast<uint32_t>(packets * (128 + 16) + dataBytes + GetTextureFlushSize());
    auto* write = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList(bytes));
    // The colours are copied into the display list, so later changes to the palette do not reach
    // this upload. The resident format is passed on, as it may differ from the block's own
    // transfer format.
    write =
        QueueTextureDMA(write, imageData, imageData->m_slot->m_address, imageData->m_residentFormat, true);
    write = QueueTextureFlush(write, false);
    // Moves the display list's write position behind the packets, so that what is written next
    // follows them.
    spPS2_SetCurrentVU1Task(write);
}

// Closes a run of uploads with a TEXFLUSH, which makes the GS drop texels and palette data it had
// buffered. With last set, the ret tag ends a called chain; otherwise the chain goes on behind it.
// It takes 3 quadwords.
uint32_t* spTextureNative_Playstation2::QueueTextureFlush(uint32_t* write, bool last)
{
    write = WriteWords(write, DmaTag(last ? c_dmaRet : c_dmaCnt, 2, 0), DirectCodes(2));
    // The end bit here closes the GIF packet that the upload tags left open.
    write = WriteWords(write, GifTagLow(1, true, 0, 1), c_gifAD);
    return WriteWords(write, 0, gs::TEXFLUSH);
}
