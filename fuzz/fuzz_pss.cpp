// library: orv_game orv_shell orv_files orv_support orv_platform
// Arbitrary bytes as a film file played by the film player as the start-up films phase makes it (PAL,
// 640 x 528 with an 8-line margin) on the virtual clock: the film must end, shown or refused, within 300
// fields, never crash, hang or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "game/cutscene/movie/SP_Mpeg.h"

#include "platform/host/HOST_Clock.h"

#include <cstdint>

namespace
{

constexpr int c_maxFields = 300;

spmpeg* s_player = nullptr;

void CallBack(bool& skip)
{
    if (s_player->GetRecord().fields >= c_maxFields)
        skip = true;
}

void Setup()
{
    fuzz::HostFolder::Make("pss");
    hostClock::Reset(hostClockKind::Virtual);
    spmpeg::SetVideoMode(3);
    spmpeg::SetScreenDimensions({640, 528, 0, 8});
    spmpeg::CreatePlayer(s_player);
    // Everything made once on first use (the file repositories, the trace's strings) exists from here on.
    static const uint8_t c_warmUp[] = {0x00, 0x00, 0x01, 0xB9};
    fuzz::HostFolder::Write("film.pss", c_warmUp, sizeof(c_warmUp));
    spmpeg::fmvFile("film.pss");
    s_player->play(CallBack);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("film.pss", data, size);
    fuzz::HeapCheck check;
    spmpeg::fmvFile("film.pss");
    s_player->play(CallBack);
    return 0;
}
