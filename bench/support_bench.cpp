// library: orv_support
// The engine heap against the C library's malloc on the same mix of block sizes: mostly names and
// nodes (16 to 64 bytes), some buffers (100 bytes to 4 KiB), a few large blocks.

#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{

constexpr uint32_t c_slots = 2048;
constexpr uint32_t c_operations = 16384;

struct Operation
{
    uint32_t slot;
    uint32_t bytes;
};

// Out of 1000 draws about 800 give 16 to 64 bytes, 190 give 100 to 4096 and 10 give 16384 to
// 540671.
uint32_t GameSize(std::mt19937& random)
{
    uint32_t kind = random() % 1000;
    if (kind < 800)
        return 16 + random() % 49;
    if (kind < 990)
        return 100 + random() % 3997;
    return 16384 + random() % (512 * 1024);
}

// Each operation releases what a slot holds and puts a new block there.
const std::vector<Operation>& Operations()
{
    // Built on first use and then shared, so both allocators replay the same slots and sizes and
    // the random generator stays out of the timed loop.
    static const std::vector<Operation> operations = []
    {
        std::mt19937 random(1701);
        std::vector<Operation> list(c_operations);
        for (Operation& operation : list)
            operation = Operation{static_cast<uint32_t>(random() % c_slots), GameSize(random)};
        return list;
    }();
    return operations;
}

// Carries the heap's result from BM_kswHeapMix to BM_GlibcMallocMix, which therefore has to run
// second. It stays 0 if the first was filtered out.
double s_kswSecondsPerOperation = 0;

// Slots keep their blocks from one iteration to the next. They start as null, so release must
// accept a null pointer.
template <typename Allocate, typename Release>
double RunMix(benchmark::State& state, Allocate allocate, Release release)
{
    std::vector<void*> slots(c_slots, nullptr);
    const std::vector<Operation>& operations = Operations();
    // A clock of its own, because the caller needs the seconds as a number to form the ratio.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (const Operation& operation : operations)
        {
            void*& slot = slots[operation.slot];
            release(slot);
            slot = allocate(operation.bytes);
            benchmark::DoNotOptimize(slot);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Frees the surviving blocks after the clock has been read, so this cleanup is not in the
    // returned time.
    for (void*& slot : slots)
    {
        release(slot);
        slot = nullptr;
    }
    auto count = static_cast<int64_t>(state.iterations()) * c_operations;
    state.SetItemsProcessed(count);
    return count > 0 ? seconds / static_cast<double>(count) : 0;
}

void BM_kswHeapMix(benchmark::State& state)
{
    s_kswSecondsPerOperation = RunMix(state, kswInternal_LowLevelMalloc, kswInternal_LowLevelFree);
}
BENCHMARK(BM_kswHeapMix);

void BM_GlibcMallocMix(benchmark::State& state)
{
    double seconds = RunMix(
        state, [](size_t bytes) { return ::malloc(bytes); }, [](void* block) { ::free(block); });
    // A ratio of 2 means that the engine heap took twice as long per operation.
    if (s_kswSecondsPerOperation > 0 && seconds > 0)
        state.counters["ksw_per_glibc"] = s_kswSecondsPerOperation / seconds;
}
BENCHMARK(BM_GlibcMallocMix);

} // namespace
