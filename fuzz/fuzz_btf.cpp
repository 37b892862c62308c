// library: orv_render_extras orv_files orv_support
// Arbitrary bytes as a publisher texture file: reading must end in a picture or a refusal, never in
// a crash, a hang, an exit or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "render/extras/textures/SP_BellwetherTextureFormat.h"

#include "files/HR_MemoryStream.h"

#include "support/KSW_Memory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    spxImageFileFormat::SetDamageIsFatal(false);
    {
        fuzz::HeapCheck check;
        hrBinaryMemoryInputStream stream(const_cast<uint8_t*>(data), static_cast<int>(size));
        spxBellwetherTextureFormat reader(stream);
        uint32_t sum = 0;
        if (reader.Read())
        {
            for (int y = 0; y < reader.GetHeight(); ++y)
                for (int x = 0; x < reader.GetWidth(); ++x)
                    sum += reader.GetPixel(x, y) + reader.GetPixelIndexed(x, y);
            const uint32_t* palette = reader.GetPaletteEntryArray();
            for (int i = 0; palette != nullptr && i < reader.GetPaletteEntryCount(); ++i)
                sum += palette[i];
        }
        else if (reader.GetImageData() != nullptr || reader.GetWidth() != 0)
            __builtin_trap();
        asm volatile("" : : "r"(sum));
    }
    return 0;
}
