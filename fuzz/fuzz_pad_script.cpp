// library: orv_platform orv_support
// Arbitrary bytes as a pad script file: loading must end in the events or a message naming the
// fault, and the pads must then play the events, never crash, hang or read outside the text.

#include "fuzz/FUZZ_Harness.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/PAD_Pad.h"

#include <cstdint>
#include <cstring>

namespace
{

alignas(64) unsigned char s_dma[2][256];

void Setup()
{
    fuzz::HostFolder::Make("pad-script");
    hostClock::Reset(hostClockKind::Virtual);
    scePadInit(0);
    scePadPortOpen(0, 0, s_dma[0]);
    scePadPortOpen(1, 0, s_dma[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("pad.txt", data, size);
    char path[2 * fuzz::HostFolder::c_pathBytes];
    fuzz::HostFolder::PathOf("pad.txt", path, sizeof(path));
    char error[256] = {};
    if (!padPorts::LoadScriptFile(path, error, sizeof(error)) && error[0] == '\0')
        __builtin_trap();
    // A few refreshes play the first events; the frames must stay readable.
    uint8_t frame[32];
    for (int i = 0; i < 4; ++i)
    {
        ee::IdleWait();
        scePadRead(0, 0, frame);
        scePadRead(1, 0, frame);
    }
    return 0;
}
