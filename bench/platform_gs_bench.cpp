// library: orv_platform
// The graphics model on a frame shaped like the game's (tools/GS_GameFrame.h), whole and by pieces:
// the clear, the textured triangles, the depth-to-alpha move, the fog pass and a fade (a sprite of one
// colour blended over the frame). Each runs with 1, 2, 4 and 8 drawing threads and reports the time of a
// frame and its part of the game's 33.3 ms; the reference writes as many 16-bit pixels as the frame
// draws, in a straight line. Beside them, the frames the program itself drew in its configuration menu,
// replayed from their recording (tests/data/gs_menu.gsrec, made with ORV_GS_RECORD), and a frame of the
// demo level (tests/data/gs_ingame.gsrec), at 1, 4 and 8 threads; a pre-game frame with the globe and the
// agents (tests/data/gs_pregame.gsrec) and the globe behind the main menu (tests/data/gs_globemenu.gsrec)
// at 1 and 4, against the front end's 20 ms frame as well (of20ms).

#include "bench/BENCH_SourceDir.h"

#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_Recording.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "tools/GS_GameFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double c_gameFrameSeconds = 1.0 / 30.0;
constexpr double c_frontEndFrameSeconds = 1.0 / 50.0;

class GameFrame
{
public:
    explicit GameFrame(int threads)
    {
        m_raster.SetThreadCount(threads);
        m_gs->SetDrawHook(&m_raster);
        gsGameFrame::LoadTextures(*m_memory);
    }

    // Draws the writes; returns the pixels that reached the pipeline. The local memory is read back
    // (one word), which waits for the drawing threads.
    uint64_t Draw(const gsGameFrame::Writes& writes)
    {
        m_raster.ResetCounters();
        gsGameFrame::Play(*m_gs, writes);
        benchmark::DoNotOptimize(m_memory->ReadPixel(gs::PSMCT16, 0, 0, 0, 10));
        return m_raster.Pixels();
    }

private:
    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, nullptr);
    gsRasterizer m_raster;
};

// The loop's wall time is taken here as well, for the part of the game's frame time.
class FrameTimer
{
public:
    FrameTimer() : m_start(std::chrono::steady_clock::now()) {}
    void SetCounters(benchmark::State& state, uint64_t pixels) const
    {
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
        double perFrame =
            elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["pixels/frame"] = static_cast<double>(pixels);
        state.counters["of33ms"] = perFrame / c_gameFrameSeconds;
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

void Run(benchmark::State& state, const gsGameFrame::Writes& writes, const gsGameFrame::Writes& before)
{
    GameFrame frame(static_cast<int>(state.range(0)));
    frame.Draw(before);
    uint64_t pixels = 0;
    FrameTimer timer;
    for (auto _ : state)
        pixels = frame.Draw(writes);
    timer.SetCounters(state, pixels);
}

// The scene before the fog passes, so that the depth they read is the frame's.
gsGameFrame::Writes SceneWrites()
{
    gsGameFrame::Writes w;
    gsGameFrame::Clear(w);
    gsGameFrame::Triangles(w);
    return w;
}

void BM_GsGameFrame(benchmark::State& state)
{
    Run(state, gsGameFrame::Frame(), {});
}

void BM_GsGameFrameClear(benchmark::State& state)
{
    gsGameFrame::Writes w;
    gsGameFrame::Clear(w);
    Run(state, w, {});
}

void BM_GsGameFrameTriangles(benchmark::State& state)
{
    gsGameFrame::Writes w;
    gsGameFrame::Triangles(w);
    Run(state, w, SceneWrites());
}

void BM_GsGameFrameDepthToAlpha(benchmark::State& state)
{
    gsGameFrame::Writes w;
    gsGameFrame::DepthToAlpha(w);
    Run(state, w, SceneWrites());
}

void BM_GsGameFrameFog(benchmark::State& state)
{
    gsGameFrame::Writes w;
    gsGameFrame::Fog(w);
    Run(state, w, SceneWrites());
}

// A fade over the frame: one sprite of one colour at half alpha blended over what the clear left.
void BM_GsGameFrameFade(benchmark::State& state)
{
    gsGameFrame::Writes w;
    gsGameFrame::Environment(w);
    w.push_back({gs::ZBUF_1, gsGameFrame::DepthRegister(true)});
    w.push_back({gs::TEST_1, gsGameFrame::Test(false, 0, 0, 1)});
    w.push_back({gs::ALPHA_1, 0x44}); // (Cs - Cd) As + Cd
    w.push_back({gs::PRIM, gs::SPRITE | 0x40});
    w.push_back({gs::RGBAQ, 0x3F80000040102030ull});
    w.push_back({gs::XYZ2, gsGameFrame::Xyz(0, 0, 0)});
    w.push_back({gs::XYZ2, gsGameFrame::Xyz(gsGameFrame::c_width, gsGameFrame::c_height, 0)});
    gsGameFrame::Writes clear;
    gsGameFrame::Clear(clear);
    Run(state, w, clear);
}

// Reference: as many 16-bit pixels as the frame draws, written in a straight line.
void BM_GsGameFrameFillReference(benchmark::State& state)
{
    GameFrame frame(1);
    uint64_t pixels = frame.Draw(gsGameFrame::Frame());
    std::vector<uint16_t> buffer(gsGameFrame::c_width * gsGameFrame::c_height);
    FrameTimer timer;
    for (auto _ : state)
    {
        uint64_t left = pixels;
        while (left > 0)
        {
            size_t n = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
            std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n),
                      static_cast<uint16_t>(left));
            left -= n;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    timer.SetCounters(state, pixels);
}

// A recorded frame, replayed each time from the synthesiser's state before it (the memory as the
// frames before it left it): the time from its first register write until its pixels are drawn.
void ReplayFrame(benchmark::State& state, const char* name, int frame, int threads)
{
    const std::string path = benchSourceDir() + "/tests/data/" + name;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto recording = std::make_unique<gsRecording>();
    if (!recording->Open(bytes.data(), bytes.size()) || frame >= recording->Frames())
    {
        state.SkipWithError((path + ": " + recording->Error()).c_str());
        return;
    }
    auto memory = std::make_unique<gsLocalMemory>();
    auto gs = std::make_unique<gsSynthesizer>(*memory, nullptr);
    gsPrivileged privileged(gs.get());
    gsRasterizer raster;
    raster.SetThreadCount(threads);
    gs->SetDrawHook(&raster);
    if (!recording->Start(*memory, *gs))
    {
        state.SkipWithError("the recording's memory image is damaged");
        return;
    }
    for (int i = 0; i < frame; ++i)
        recording->PlayFrame(i, *gs, &privileged);
    gsSynthesizerState before;
    gs->SaveState(before);
    // Replayed once untimed: the drawing threads and their queue start with the program, not each frame.
    recording->PlayFrame(frame, *gs, &privileged);
    raster.FinishDrawing();
    uint64_t pixels = 0;
    FrameTimer timer;
    for (auto _ : state)
    {
        gs->RestoreState(before);
        raster.ResetCounters();
        recording->PlayFrame(frame, *gs, &privileged);
        benchmark::DoNotOptimize(memory->ReadPixel(gs::PSMCT16, 0, 0, 0, 10));
        pixels = raster.Pixels();
    }
    timer.SetCounters(state, pixels);
}

// The configuration menu's two frames.
void BM_GsMenuFrame(benchmark::State& state)
{
    ReplayFrame(state, "gs_menu.gsrec", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// A frame of the demo level (tests/data/gs_ingame.gsrec): its floor and walls in bilinear 32-bit texels.
void BM_GsInGameFrame(benchmark::State& state)
{
    ReplayFrame(state, "gs_ingame.gsrec", 0, static_cast<int>(state.range(0)));
}

// The busiest frame of the demo fight (tests/data/gs_fight.gsrec): bolts bursting on a Skrag, the muzzle
// flare, the tyre fire and the HUD over the arena.
void BM_GsFightFrame(benchmark::State& state)
{
    ReplayFrame(state, "gs_fight.gsrec", 0, static_cast<int>(state.range(0)));
}

// The pre-game's agents screen as the FrontEnd run drew it (tests/data/gs_pregame.gsrec): the star sphere,
// the globe and its panels, both agents on their platform and the menu; target under 5 ms on 4 threads.
void BM_GsPreGameFrame(benchmark::State& state)
{
    ReplayFrame(state, "gs_pregame.gsrec", 0, static_cast<int>(state.range(0)));
    state.counters["of20ms"] = state.counters["of33ms"].value * c_gameFrameSeconds / c_frontEndFrameSeconds;
}

// The front end's busiest screen as ./run draws it (tests/data/gs_globemenu.gsrec): the star sphere, the
// globe, its panels and the main menu over them; target under 2 ms on 4 threads.
void BM_GsGlobeMenuFrame(benchmark::State& state)
{
    ReplayFrame(state, "gs_globemenu.gsrec", 0, static_cast<int>(state.range(0)));
    state.counters["of20ms"] = state.counters["of33ms"].value * c_gameFrameSeconds / c_frontEndFrameSeconds;
}

// A picture of the start-up film (tests/data/gs_film.gsrec): a field loaded into the frame buffer and shown.
void BM_GsFilmFrame(benchmark::State& state)
{
    ReplayFrame(state, "gs_film.gsrec", 0, static_cast<int>(state.range(0)));
}

void ThreadCounts(benchmark::internal::Benchmark* b)
{
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GsGameFrame)->Apply(ThreadCounts);
BENCHMARK(BM_GsGameFrameClear)->Apply(ThreadCounts);
BENCHMARK(BM_GsGameFrameTriangles)->Apply(ThreadCounts);
BENCHMARK(BM_GsGameFrameDepthToAlpha)->Apply(ThreadCounts);
BENCHMARK(BM_GsGameFrameFog)->Apply(ThreadCounts);
BENCHMARK(BM_GsGameFrameFade)->Apply(ThreadCounts);
BENCHMARK(BM_GsMenuFrame)
    ->ArgNames({"frame", "threads"})
    ->ArgsProduct({{0, 1}, {1, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GsInGameFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GsFightFrame)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GsPreGameFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GsGlobeMenuFrame)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GsFilmFrame)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GsGameFrameFillReference)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
