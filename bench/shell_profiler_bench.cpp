// library: orv_shell
// BeginExecution/EndExecution pairs of the execution profiler, which bracket every stage of the
// frame, against the least any timing of a block costs: two readings of the same clock. Items per
// second are block pairs per second.

#include "shell/UT_ExecutionProfiler.h"

#include "support/KSW_Processor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// Two clock readings and their difference, as a block timed by hand would take.
void BM_ClockReadPair(benchmark::State& state)
{
    uint32_t total = 0;
    for (auto _ : state)
    {
        const uint32_t start = kswProcessor::GetClock();
        const uint32_t end = kswProcessor::GetClock();
        total += end - start;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClockReadPair);

// One block inside the frame, or nested under `depth - 1` open blocks.
void BM_ExecutionPair(benchmark::State& state)
{
    auto profiler = std::make_unique<utExecutionProfiler>();
    profiler->BeginFrame();
    const int outer = static_cast<int>(state.range(0)) - 1;
    for (int i = 0; i < outer; ++i)
        profiler->BeginExecution(static_cast<utExecution>(utExecution_InGameSimulation + i));
    for (auto _ : state)
    {
        const utExecutionProfiler::LogKey log = profiler->BeginExecution(utExecution_WeaponSystemUpdate);
        benchmark::DoNotOptimize(log);
        profiler->EndExecution(log);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecutionPair)->Arg(1)->Arg(8);

// A switched-off key: the caller's whole cost of skipping a gated block.
void BM_ExecutionPairSwitchedOff(benchmark::State& state)
{
    auto profiler = std::make_unique<utExecutionProfiler>();
    profiler->SetKeyState(utExecution_WeaponSystemUpdate, utExecutionProfiler::KeyState_Off);
    profiler->BeginFrame();
    for (auto _ : state)
    {
        const utExecutionProfiler::LogKey log = profiler->BeginExecution(utExecution_WeaponSystemUpdate);
        benchmark::DoNotOptimize(log);
        profiler->EndExecution(log);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecutionPairSwitchedOff);

// A whole frame's bookkeeping with no block inside: clearing the frame table and filing the history.
void BM_ExecutionFrame(benchmark::State& state)
{
    auto profiler = std::make_unique<utExecutionProfiler>();
    for (auto _ : state)
    {
        profiler->BeginFrame();
        profiler->EndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecutionFrame);

} // namespace
