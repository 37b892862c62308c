#pragma once
// The weapon benchmarks' timed loop: a hundred runs of the step and frame under the allocation counter,
// then one per iteration; the count goes in the "allocations" counter, and any allocation ends the run
// with the error "100 steps and frames allocated".

#include "tests/support/KSW_AllocationCounter.h"

#include <benchmark/benchmark.h>

template <typename Frame>
void benchRunCountingAllocations(benchmark::State& state, Frame&& frame)
{
    int allocations = 0;
    {
        kswTest::AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
            frame();
        allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    for (auto _ : state)
    {
        frame();
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("100 steps and frames allocated");
}
