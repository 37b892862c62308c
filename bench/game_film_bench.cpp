// library: orv_game orv_shell orv_files orv_support orv_platform
// The film player: the disc's 640 x 528 PAL film played whole on the virtual clock (every picture
// decoded, both its fields converted and loaded, the sound sent), timed per picture against the 40 ms a
// picture shows at 50 Hz, with the allocations made while it plays counted; beside it the conversion of
// both fields of one picture alone.

#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "game/cutscene/movie/SP_Mpeg.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/IOP_SoundDriver.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace
{

void NoSkip(bool&) {}

void BM_FilmPlayPerPicture(benchmark::State& state)
{
    benchHostFolder folder("film");
    std::ifstream in(benchSourceDir() + "/disc/ORV2/FMV/PAL/BELLWETH.PSS", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    folder.Write("film.pss", bytes.str());
    hostClock::Reset(hostClockKind::Virtual);
    iopSoundDriver::GetInstance()->Reset();
    spmpeg::SetVideoMode(3);
    spmpeg::SetScreenDimensions({640, 528, 0, 8});
    spmpeg* player = nullptr;
    spmpeg::CreatePlayer(player);
    spmpeg::fmvFile("film.pss");
    uint64_t allocations = 0;
    int pictures = 0;
    for (auto _ : state)
    {
        player->play(NoSkip);
        allocations += player->GetRecord().allocations;
        pictures += player->GetRecord().shown;
    }
    spmpeg::DeletePlayer(player);
    iopSoundDriver::GetInstance()->Reset();
    // Seconds per picture (the target: under 8 ms of the 40 ms each shows for), allocations while playing.
    state.counters["s_per_picture"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["pictures"] = pictures;
}
BENCHMARK(BM_FilmPlayPerPicture)->Unit(benchmark::kMillisecond);

void BM_FilmConvertBothFields(benchmark::State& state)
{
    std::vector<uint8_t> frame(VoBuf::c_frameBytes);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i * 13 + 7);
    std::vector<uint32_t> field(640 * 264);
    for (auto _ : state)
    {
        cscConvertField(frame.data(), 640, 528, 2, 0, field.data());
        cscConvertField(frame.data(), 640, 528, 2, 1, field.data());
        benchmark::DoNotOptimize(field.data());
    }
}
BENCHMARK(BM_FilmConvertBothFields)->Unit(benchmark::kMillisecond);

} // namespace
