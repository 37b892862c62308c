/*
 * Turns 16-bit PowerVR texels into one image block in DMA memory that the GS can take.
 * ForPixelType picks the texel writer, and DoConversion pads the sides to powers of two, looks up
 * the storage area in the writer's chunk table, allocates and clears the block, and writes texel
 * by texel. When the area has the writer's own format the texels go in row by row. When a 16-bit
 * image lies in a 32-bit area, each texel is moved through the page and block numbering of both
 * formats.
 */
#include "render/extras/textures/SP_PS2Converter.h"

#include "render/extras/textures/SP_GSFormat.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "support/KSW_Fatal.h"

#include <cstring>

namespace
{

constexpr int c_maxLog2Size = 10;

// Sizes higher than wide keep the zeroed record with its null format. A width of 1 is stored as 2,
// so a 1 x 1 image takes 8 bytes.
constexpr spChunkTable MakeChunkArrange32()
{
    spChunkTable table{};
    for (int lw = 0; lw <= c_maxLog2Size; ++lw)
        for (int lh = 0; lh <= lw; ++lh)
        {
            int w = 1 << lw;
            table.m_records[lw][lh] = {&format32, w < 2 ? 2 : w, 1 << lh, false, {}};
        }
    return table;
}

// A 16-bit image is kept in a 32-bit area of the same bytes wherever that is whole blocks.
constexpr spChunkTable MakeChunkArrange16()
{
    spChunkTable table{};
    for (int lw = 0; lw <= c_maxLog2Size; ++lw)
        for (int lh = 0; lh <= lw; ++lh)
        {
            int w = 1 << lw;
            int h = 1 << lh;
            // The 32-bit areas hold exactly the bytes of the 16-bit image. A 64 x 64 image becomes
            // 64 x 32, both 8192 bytes. A 128 x 64 image becomes 64 x 64 with the column flag,
            // because its two 16-bit pages are stacked instead of side by side. Widths of 4 and 8,
            // and wide images less than 8 high, stay 16-bit.
            spChunkArrangement& record = table.m_records[lw][lh];
            if (w <= 2 && h == 1)
                record = {&format16, 4, 1, false, {}};
            else if (w == 2)
                record = {&format16, 4, 2, false, {}};
            else if (w == 16)
                record = h <= 8 ? spChunkArrangement{&format32, 8, h, false, {}}
                                : spChunkArrangement{&format32, 16, 8, false, {}};
            else if (w >= 32 && h >= 8)
                record = h == w || (w >= 512 && h >= 128)
                             ? spChunkArrangement{&format32, w, h / 2, false, {}}
                             : spChunkArrangement{&format32, h, w / 2, w >= 128, {}};
            else
                record = {&format16, w, h, false, {}};
        }
    return table;
}

int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// The least power of two at or above the size, as its exponent; -1 above 1024.
int PaddedLog2(int size)
{
    // A size of 100 gives 7, for 128. Zero and negative sizes give 0 and not -1, so the caller has
    // to reject them itself.
    for (int k = 0; k <= c_maxLog2Size; ++k)
        if ((1 << k) >= size)
            return k;
    return -1;
}

uint16_t Source16(const uint8_t* source)
{
    return static_cast<uint16_t>(source[0] | source[1] << 8);
}

// Bits above the low 16 are dropped, and writing by bytes needs no alignment of the destination.
void Write16(uint8_t* destination, uint32_t value)
{
    destination[0] = static_cast<uint8_t>(value);
    destination[1] = static_cast<uint8_t>(value >> 8);
}

// Red and blue fields of a 5-5-5 texel exchanged.
uint32_t SwapRedBlue555(uint32_t texel)
{
    return (texel >> 10 & 31) | (texel & 0x3E0) | (texel & 31) << 10;
}

} // namespace

const spChunkTable chunkArrange32 = MakeChunkArrange32();
const spChunkTable chunkArrange16 = MakeChunkArrange16();

const spFormat& spPS2Converter_TO_PS2_32::Format() const
{
    return format32;
}

const spFormat& spPS2Converter_TO_PS2_16::Format() const
{
    return format16;
}

// The file has no alpha here, so bit 15 is set to make every texel opaque: 0x7C00, full red in the
// file, becomes 0x801F.
void spRGB_555_TO_PS2_16::WritePixels(uint8_t* destination, const uint8_t* source) const
{
    Write16(destination, SwapRedBlue555(Source16(source)) | 0x8000);
}

// Green loses its lowest bit to fit five bits, so 0x07E0 becomes 0x83E0.
void spRGB_565_TO_PS2_16::WritePixels(uint8_t* destination, const uint8_t* source) const
{
    uint32_t texel = Source16(source);
    Write16(destination, (texel >> 11 & 31) | (texel >> 6 & 31) << 5 | (texel & 31) << 10 | 0x8000);
}

// The alpha bit is in the same place in both layouts and is carried over unchanged.
void spARGB_1555_TO_PS2_16::WritePixels(uint8_t* destination, const uint8_t* source) const
{
    uint32_t texel = Source16(source);
    Write16(destination, SwapRedBlue555(texel) | (texel & 0x8000));
}

// Multiplying by 17 spreads a colour nibble over 0 to 255. Alpha is scaled to 0 to 128 instead,
// since 128 is full opacity on the GS: 15 gives 15 + 112 + 1 = 128, and 8 gives 8 + 64 + 1 = 73.
void spARGB_4444_TO_PS2_32::WritePixels(uint8_t* destination, const uint8_t* source) const
{
    uint32_t texel = Source16(source);
    uint32_t a = texel >> 12 & 15;
    destination[0] = static_cast<uint8_t>((texel >> 8 & 15) * 17);
    destination[1] = static_cast<uint8_t>((texel >> 4 & 15) * 17);
    destination[2] = static_cast<uint8_t>((texel & 15) * 17);
    destination[3] = static_cast<uint8_t>(a + 16 * (a >> 1) + (a >> 3));
}

// The caller owns the returned converter, and must check for null on pixel types without a case.
spPS2Converter* spPS2Converter::ForPixelType(int type)
{
    switch (type)
    {
    case 0:
        return new spARGB_1555_TO_PS2_16;
    case 1:
        return new spRGB_565_TO_PS2_16;
    case 2:
        return new spARGB_4444_TO_PS2_32;
    case 5:
        return new spRGB_555_TO_PS2_16;
    default:
        return nullptr;
    }
}

// Only buffers[0] is read, and the level count is ignored. Width, height, level count and format
// are stored before the sizes are checked, so a false result does not mean the data is untouched;
// after a failed write it also holds the new image block.
bool spPS2Converter::DoConversion(const char* name, int width, int height, int, uint16_t* const* buffers,
                                  spPS2ConverterData& data) const
{
    const spFormat& format = Format();
    data.m_width = width;
    data.m_height = height;
    data.m_mipLevelCount = 1;
    data.m_format = format.m_gsFormat;
    int lw = PaddedLog2(width);
    int lh = PaddedLog2(height);
    if (width < 1 || height < 1 || lw < 0 || lh < 0 || buffers == nullptr || buffers[0] == nullptr)
        return false;
    int paddedWidth = 1 << lw;
    data.m_paddedWidth = paddedWidth;
    data.m_paddedHeight = 1 << lh;
    data.m_log2Width = lw;
    data.m_log2Height = lh;
    // The padded sides are compared, not the real ones: 40 x 60 pads to 64 x 64 and passes. The
    // check has to come before the record is used, because records for these sizes have a null
    // format.
    if (lh > lw)
    {
        data.m_higherThanWide = true;
        KSW_FATAL("Texture native, texture with h > w not implemented!, tex: %s\n", name);
    }

    const spChunkArrangement& record = ChunkArrange().m_records[lw][lh];
    const spFormat& area = *record.m_format;
    // Bits are rounded up to whole 32-bit words; a 4 x 1 area of 16-bit texels takes 2 words.
    int64_t words = (static_cast<int64_t>(area.m_depth) * record.m_width * record.m_height + 31) / 32;
    spTextureNative_Playstation2_ImageData* block = spTextureNative_Playstation2::NewImageData();
    block->m_data = spTextureNative_Playstation2::AllocDMAMemWords(static_cast<int>(words));
    // Texels of the padded area that the source does not cover stay zero, because the loops below
    // write only the real width and height.
    std::memset(block->m_data, 0, static_cast<size_t>(words) * 4);
    block->m_transferFormat = area.m_gsFormat;
    block->m_renderFormat = area.m_gsFormat;
    block->m_width = record.m_width;
    block->m_height = record.m_height;
    block->m_bitsPerPixel = area.m_depth;
    // Buffer width counts units of 64 texels. Formats below 9 bits have pages 128 texels wide, so
    // each of those counts as two units.
    block->m_bufferWidth = area.m_depth < 9 ? 2 * CeilDiv(record.m_width, 128) : CeilDiv(record.m_width, 64);
    block->m_blocks = GetGSMemBlocks(area, record.m_width, record.m_height);
    data.m_imageData[0] = block;
    data.m_paletteCount = 0;
    data.m_imageDataCount = 1;
    data.m_levelOffset[0] = record.m_levelOffset[0];
    // This width is for reading the texture in its own format, so it comes from the padded width
    // and not from the upload area. A 128 x 64 16-bit image is uploaded with a buffer width of 1
    // but read with 2.
    data.m_levelBufferWidth[0] = CeilDiv(paddedWidth, 64);

    uint8_t* out = reinterpret_cast<uint8_t*>(block->m_data);
    const uint8_t* source = reinterpret_cast<const uint8_t*>(buffers[0]);
    int64_t outBytes = words * 4;
    int sourceBytes = SourceBytesPerWrite();
    // The descriptors are single global objects, so comparing addresses is enough to tell the
    // formats apart.
    if (&area == &format)
    {
        int bytesPerPixel = format.m_storageBits / 8;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Rows in the block are as long as the area, while source rows are as long as the
                // unpadded image, so the two offsets differ whenever padding is added.
                int64_t at = (static_cast<int64_t>(y) * record.m_width + x) * bytesPerPixel;
                if (x >= record.m_width || at + bytesPerPixel > outBytes)
                    return false;
                WritePixels(out + at, source + (static_cast<size_t>(y) * width + x) * sourceBytes);
            }
        return true;
    }

    // A 16-bit image in a 32-bit area: each texel goes to its 16-bit page and block, found again in
    // the 32-bit numbering.
    int pagesAcross16 = CeilDiv(paddedWidth, 64);
    int pagesAcross32 = CeilDiv(record.m_width, 64);
    for (int y = 0; y < height; ++y)
        for (int run = 0; run < width; run += 16)
            for (int x = run; x < width && x < run + 16; ++x)
            {
                // Pages of 16-bit texels are 64 x 64 and are counted row by row across the padded
                // width.
                int page = x / 64 + (y / 64) * pagesAcross16;
                int block16 =
                    format16.m_arrangement[((y % 64) / 8) * format16.m_blocksPerRow + (x % 64) / 16];
                int c = x % 16;
                int r = y % 8;
                // Example for a 128 x 64 image in a 64 x 64 area: texel (70, 9) is in page 1,
                // block 1, at column 6, row 1 of the block. Block 1 is at position 1 in the 32-bit
                // order, which gives x32 = 8 + 6 = 14 and y32 = 32 + 1 = 33.
                int p = format32.m_reverse[block16];
                int x32 = 64 * (page % pagesAcross32) + 8 * (p % 8) + c % 8;
                int y32 = 32 * (page / pagesAcross32) + 8 * (p / 8) + r;
                // A 16 x 8 block of 16-bit texels fills an 8 x 8 block of 32-bit ones: the left
                // eight columns take the low halves of the words, the right eight the high halves.
                // Texel (70, 9) of the example goes to byte 8504, and texel (78, 9) to 8506 in the
                // same word.
                int64_t at = (static_cast<int64_t>(y32) * record.m_width + x32) * 4 + (c < 8 ? 0 : 2);
                if (x32 >= record.m_width || at + 2 > outBytes)
                    return false;
                WritePixels(out + at, source + (static_cast<size_t>(y) * width + x) * sourceBytes);
            }
    return true;
}
