// library: orv_shell orv_files orv_support
// Arbitrary bytes as the region file on the host: reading must end in a region code or a refusal,
// never in a crash, a hang, an exit or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "shell/SH_RegionCodeFile.h"

#include <cstdint>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("region-file");
    // Everything made once on first use (the string pools, the file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "~RegionCode\n{\n\t1\n}\n";
    fuzz::HostFolder::Write("region.trg", c_warmUp, sizeof(c_warmUp) - 1);
    int32_t region = 0;
    shReadRegionCodeFile("region.trg", region);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("region.trg", data, size);
    fuzz::HeapCheck check;
    int32_t region = 0;
    shReadRegionCodeFile("region.trg", region);
    return 0;
}
