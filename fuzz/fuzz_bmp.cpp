// library: orv_render_extras orv_files orv_support
// Arbitrary bytes as a paletted bitmap: reading must end in a picture or an invalid reader, never in
// a crash, a hang or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "render/extras/images/SP_AlphaBitmapFileFormat.h"

#include "files/HR_MemoryStream.h"

#include "support/KSW_Memory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        fuzz::HeapCheck check;
        hrBinaryMemoryInputStream stream(const_cast<uint8_t*>(data), static_cast<int>(size));
        spxAlphaBitmapFileFormat reader(stream);
        uint32_t sum = 0;
        const uint32_t* pixels = reader.GetImageData();
        if (reader.IsValid() != (pixels != nullptr))
            __builtin_trap();
        for (int i = 0; pixels != nullptr && i < reader.GetWidth() * reader.GetHeight(); ++i)
            sum += pixels[i];
        for (int y = 0; y < reader.GetHeight(); ++y)
            for (int x = 0; x < reader.GetWidth(); ++x)
                sum += reader.GetPixelIndexed(x, y);
        asm volatile("" : : "r"(sum));
    }
    return 0;
}
