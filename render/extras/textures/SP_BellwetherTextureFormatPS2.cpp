/*
 * Loads texture data already in GS layouts straight into the converter's image blocks, without
 * decoding it to pixel words. The base class's Read walks the file and calls ReadTexture here,
 * which looks the format up in c_layouts and falls back to the base decoder if it finds no match.
 * On success the picture lives only in the converter data: a palette block first, if there is one,
 * then the image block.
 */
#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"

#include "render/extras/textures/SP_GSFormat.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "files/HR_Stream.h"

#include "support/KSW_Fatal.h"

// When set, a texture that cannot be loaded natively is refused instead of being passed to the
// generic decoder.
bool g_disableBTFNonNativeTextureFormats = false;

namespace
{

struct NativeLayout
{
    // Compared with the top byte of the header's format word.
    uint32_t m_code;
    int m_gsFormat;
    int m_depth;
    int m_paletteEntries;
    bool m_arranged; // uploaded at half size as 32- (8-bit) or 16-bit (4-bit) texels
};

constexpr NativeLayout c_layouts[] = {
    {0x02, 0, 32, 0, false},  {0x0C, 1, 24, 0, false},  {0x07, 2, 16, 0, false}, {0x0B, 19, 8, 256, false},
    {0x8B, 19, 8, 256, true}, {0x0A, 20, 4, 16, false}, {0x8A, 20, 4, 16, true},
};

int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// Also copes with a partly filled record: empty slots are passed over and freed ones set to null,
// so a repeated call frees nothing twice.
void FreeBlocks(spPS2ConverterData& data)
{
    for (spTextureNative_Playstation2_ImageData*& imageData : data.m_imageData)
    {
        if (imageData == nullptr)
            continue;
        spTextureNative_Playstation2::FreeDMAMem(imageData->m_data);
        delete imageData->m_stats;
        delete imageData;
        imageData = nullptr;
    }
    data.m_imageDataCount = 0;
    data.m_paletteCount = 0;
}

} // namespace

spxBellwetherTextureFormatPS2::spxBellwetherTextureFormatPS2(hrBinaryInputStream& stream,
                                                             spPS2ConverterData* converterData)
    : spxBellwetherTextureFormat(stream), m_converterData(converterData)
{
}

bool spxBellwetherTextureFormatPS2::ReadTexture(const Header& header, int dataBytes)
{
    const NativeLayout* layout = nullptr;
    if (IsNativeFormat(header.m_format))
        for (const NativeLayout& candidate : c_layouts)
            if (candidate.m_code == header.m_format >> 24)
                layout = &candidate;
    // A native format without converter data also comes this way; the base decoder turns it down
    // with false, not a fatal error.
    if (layout == nullptr || m_converterData == nullptr)
    {
        if (g_disableBTFNonNativeTextureFormats)
        {
            if (kswDamageIsFatal())
                KSW_FATAL("spxBellwetherTextureFormatPS2::ReadTexture()\nunknown format %08x for %s.",
                          header.m_format, m_stream.FileName().c_str());
            return false;
        }
        return spxBellwetherTextureFormat::ReadTexture(header, dataBytes);
    }

    if (header.m_width == 0 || header.m_height == 0 || header.m_width > c_spxMaxImageSize ||
        header.m_height > c_spxMaxImageSize)
        return false;
    int w = static_cast<int>(header.m_width);
    int h = static_cast<int>(header.m_height);
    // Pre-arranged texels fill whole tiles of 16 (8-bit) or 32 (4-bit) texels by 4 rows.
    if (layout->m_arranged && (w % (layout->m_depth == 8 ? 16 : 32) != 0 || h % 4 != 0))
        return false;
    int paletteBytes = layout->m_paletteEntries * 4;
    // Bits rounded up to whole bytes: 5 x 5 texels at 4 bits are 100 bits, so 13 bytes. The
    // product is formed in 64 bits to keep it from overflowing.
    int texelBytes = static_cast<int>((static_cast<int64_t>(layout->m_depth) * w * h + 7) / 8);
    if (static_cast<int64_t>(paletteBytes) + texelBytes > dataBytes)
        return false;

    spPS2ConverterData& data = *m_converterData;
    // Comes after the size checks, so a header or length rejected above leaves the converter's
    // earlier blocks in place.
    FreeBlocks(data);
    int slot = 0;
    if (layout->m_paletteEntries > 0)
    {
        spTextureNative_Playstation2_ImageData* palette =
            spTextureNative_Playstation2::NewPaletteBlock(layout->m_depth);
        m_stream.SerialiseData(palette->m_data, paletteBytes);
        data.m_imageData[slot++] = palette;
    }
    spTextureNative_Playstation2_ImageData* image = spTextureNative_Playstation2::NewImageData();
    // Allocation is in 4-byte words, rounded up: 13 bytes take 4 words.
    image->m_data = spTextureNative_Playstation2::AllocDMAMemWords((texelBytes + 3) / 4);
    m_stream.SerialiseData(image->m_data, texelBytes);
    data.m_imageData[slot] = image;
    data.m_imageDataCount = slot + 1;
    // The image's slot equals the number of palettes before it: 1 with a palette, 0 without.
    data.m_paletteCount = slot;
    if (!m_stream.Good())
    {
        // Both blocks are already entered in the record, so this releases them after a short read.
        FreeBlocks(data);
        return false;
    }

    data.m_format = layout->m_gsFormat;
    data.m_width = w;
    data.m_height = h;
    data.m_paddedWidth = w;
    data.m_paddedHeight = h;
    data.m_log2Width = spLog2(w);
    data.m_log2Height = spLog2(h);
    data.m_higherThanWide = false;
    data.m_levelOffset[0] = 0;
    // Counted in units of 64 texels, and kept even for 8 and 4 bits: a width of 64 gives 1 at 32
    // bits but 2 at 8 bits.
    data.m_levelBufferWidth[0] = layout->m_depth > 8 ? CeilDiv(w, 64) : 2 * CeilDiv(w, 128);

    image->m_renderFormat = layout->m_gsFormat;
    image->m_transferFormat = layout->m_gsFormat;
    image->m_width = w;
    image->m_height = h;
    image->m_bitsPerPixel = layout->m_depth;
    image->m_bufferWidth = data.m_levelBufferWidth[0];
    if (layout->m_arranged)
    {
        // The byte count stays the same: 128 x 64 texels at 8 bits and 64 x 32 at 32 bits are both
        // 8192 bytes. Only the transfer fields change; m_renderFormat keeps the indexed format.
        image->m_transferFormat = layout->m_depth == 8 ? 0 : 2;
        image->m_bitsPerPixel = layout->m_depth == 8 ? 32 : 16;
        image->m_width = w / 2;
        image->m_height = h / 2;
        image->m_bufferWidth = CeilDiv(w / 2, 64);
    }
    // Must follow the branch above, as it counts blocks for the size and depth used in the upload.
    image->m_blocks =
        GetGSMemBlocks(spFormatForDepth(image->m_bitsPerPixel), image->m_width, image->m_height);

    m_width = w;
    m_height = h;
    m_depth = layout->m_depth;
    m_paletteEntryCount = layout->m_paletteEntries;
    m_imageData.clear();
    m_indexedData.clear();
    m_native = true;
    return true;
}
