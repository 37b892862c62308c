// library: orv_game
// Arbitrary bytes as the pre-game globe's data file, in either form (the first byte picks the binary
// "globedata.bgd" or the text "globedata.tgd"): the globe text is made from it without resources, each
// location is shown and its panels opened and typed for a while. A damaged file leaves the damaged
// locations without panels. Nothing may crash, hang, read outside the data or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "game/ui/OV_UIGlobeText.h"

#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include <cstdint>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("globe-data");
    kswSetTraceMask(0);
    static shRandom s_random;
    // The first reading of each form makes what the file library keeps for good.
    for (const uint8_t form : {0, 1})
    {
        const uint8_t warmUp[] = {form, '0'};
        fuzz::HostFolder::WriteEitherForm(warmUp, sizeof(warmUp), "globedata.bgd", "globedata.tgd");
        ovUIGlobeText text("globedata", true, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    if (size == 0)
        return 0;
    fuzz::HeapCheck check;
    fuzz::HostFolder::WriteEitherForm(data, size, "globedata.bgd", "globedata.tgd");
    {
        ovUIGlobeText text("globedata", true, false);
        for (int location = 0; location < ovUIGlobeTextLocation_Count; ++location)
        {
            text.Show(static_cast<ovUIGlobeTextLocation>(location));
            for (int frame = 0; frame < 40; ++frame)
                text.Update(0.05f);
            text.Render();
        }
    }
    return 0;
}
