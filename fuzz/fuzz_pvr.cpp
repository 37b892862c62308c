// library: orv_render_extras orv_files orv_support
// Arbitrary bytes as a PowerVR texture file on the host: loading must succeed with full level
// buffers or fail, never crash, hang or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "render/extras/textures/SP_PVRLoader.h"

#include "files/HR_File.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("pvr");
    // Everything made once on first use (the directories, the string pools, the twiddle table).
    spPVRLoader warmUp("none.pvr");
    warmUp.LoadFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("fuzz.pvr", data, size);
    {
        fuzz::HeapCheck check;
        spPVRLoader loader("fuzz.pvr");
        if (loader.LoadFile())
        {
            uint32_t sum = 0;
            const uint16_t* full = loader.PixelBufferList()[0];
            if (full == nullptr || loader.MipMapCount() < 1 ||
                loader.MipMapCount() > spPVRLoader::c_maxLevels)
                __builtin_trap();
            for (int i = 0; i < loader.Width() * loader.Height(); ++i)
                sum += full[i];
            // Lower levels halve each side down to 2.
            int w = loader.Width();
            int h = loader.Height();
            for (int level = 1; level < loader.MipMapCount(); ++level)
            {
                w /= 2;
                h /= 2;
                const uint16_t* buffer = loader.PixelBufferList()[level];
                for (int i = 0; buffer != nullptr && i < w * h; ++i)
                    sum += buffer[i];
            }
            asm volatile("" : : "r"(sum));
        }
    }
    return 0;
}
