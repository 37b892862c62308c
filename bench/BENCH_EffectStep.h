#pragma once
// The effect benchmarks' step loop: a warm-up of steps, then one step and draw per iteration into a
// display list of its own, the allocator's free total unchanged over every step.

#include "bench/BENCH_DisplayList.h"

#include "game/core/OV_Game.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// One step of the effect manager at the game's step time.
inline void benchEffectsStep()
{
    spxEffectManager::Update(ovGame::GetStepTime());
}

template <typename Step>
void benchWarmUp(int steps, Step&& step)
{
    for (int i = 0; i < steps; ++i)
        step();
}

// Runs the step (which draws) once per iteration with the display list open; the run ends with the
// error "the step allocated" when any step took from or gave back to the allocator.
template <typename Step>
void benchStepAndDraw(benchmark::State& state, uint32_t listBytes, Step&& step)
{
    benchDisplayList list(listBytes);
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, listBytes);
        step();
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    if (allocated)
        state.SkipWithError("the step allocated");
}
