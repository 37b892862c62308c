// library: orv_render_extras orv_files orv_support
// Arbitrary bytes as a Photoshop document: reading must end in a picture or an invalid reader, never
// in a crash, a hang, an exit or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "render/extras/images/SP_PhotoshopFileFormat.h"

#include "files/HR_MemoryStream.h"

#include "support/KSW_Memory.h"
#include "support/KSW_String.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The string manager behind long resource names is made on first use.
    static bool s_warm = kswString(64, 'x').size() > 0;
    (void)s_warm;
    {
        fuzz::HeapCheck check;
        hrBinaryMemoryInputStream stream(const_cast<uint8_t*>(data), static_cast<int>(size));
        spxPhotoshopFileFormat reader(stream);
        uint32_t sum = 0;
        if (reader.IsValid())
        {
            for (int y = 0; y < reader.GetHeight(); ++y)
                for (int x = 0; x < reader.GetWidth(); ++x)
                    sum += reader.GetPixel(x, y) + reader.GetPixelIndexed(x, y);
            const uint32_t* palette = reader.GetPaletteEntryArray();
            if (reader.GetPaletteEntryCount() > 256 ||
                (reader.GetPaletteEntryCount() > 0 && palette == nullptr))
                __builtin_trap();
            for (int i = 0; i < reader.GetPaletteEntryCount(); ++i)
                sum += palette[i];
        }
        else if (reader.GetImageData() != nullptr)
            __builtin_trap();
        asm volatile("" : : "r"(sum));
    }
    return 0;
}
