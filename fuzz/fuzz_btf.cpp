// library: orv_render_extras orv_files orv_support
// Arbitrary bytes as a publisher texture file, read by the native texture's reader: native data must
// end in blocks that hold what their sizes say, generic data in a picture that converts into GS
// layouts, anything else in a refusal; never a crash, a hang, an exit or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "files/HR_MemoryStream.h"

#include "support/KSW_Memory.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Touches every byte the blocks claim to hold, as an upload would read them.
uint32_t SumBlocks(const spPS2ConverterData& data)
{
    uint32_t sum = 0;
    for (int i = 0; i < data.m_imageDataCount; ++i)
    {
        const spTextureNative_Playstation2_ImageData* imageData = data.m_imageData[i];
        if (imageData == nullptr || imageData->m_data == nullptr)
            __builtin_trap();
        size_t bytes =
            (static_cast<size_t>(imageData->m_width) * imageData->m_height * imageData->m_bitsPerPixel + 7) /
            8;
        const uint8_t* texels = reinterpret_cast<const uint8_t*>(imageData->m_data);
        for (size_t b = 0; b < bytes; ++b)
            sum += texels[b];
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        fuzz::HeapCheck check;
        hrBinaryMemoryInputStream stream(const_cast<uint8_t*>(data), static_cast<int>(size));
        spTextureNative_Playstation2 texture("fuzz", "");
        spxBellwetherTextureFormatPS2 reader(stream, &texture.GetConverterData());
        uint32_t sum = 0;
        if (reader.Read())
        {
            if (!reader.IsNative())
            {
                for (int y = 0; y < reader.GetHeight(); ++y)
                    for (int x = 0; x < reader.GetWidth(); ++x)
                        sum += reader.GetPixel(x, y) + reader.GetPixelIndexed(x, y);
                texture.ConvertImageFile(reader, reader.GetDepth());
            }
            sum += SumBlocks(texture.GetConverterData()) + static_cast<uint32_t>(texture.GetDMASize());
        }
        else if (reader.GetImageData() != nullptr || reader.GetWidth() != 0 || reader.IsNative() ||
                 texture.GetConverterData().m_imageDataCount != 0)
            __builtin_trap();
        asm volatile("" : : "r"(sum));
    }
    return 0;
}
