// Display-list throughput: DMA chain walking with VIF1 unpacking into VU1 data memory, beside a plain
// copy of the same bytes.
#include "platform/DMA_Controller.h"
#include "platform/DMA_Library.h"
#include "platform/EE_Io.h"
#include "platform/EE_Memory.h"
#include "platform/GS_Hardware.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

constexpr size_t c_listBytes = 1u << 20;

// A 1 MiB list in main memory, written by a filler.
class List
{
public:
    List() : m_words(static_cast<uint32_t*>(ee::Malloc(c_listBytes + 64))) {}
    ~List() { ee::Free(m_words); }
    uint32_t* m_words;
    size_t m_size = 0; // words

    void Add(uint32_t w) { m_words[m_size++] = w; }
    void Align()
    {
        while (m_size % 4 != 0)
            Add(0);
    }
    bool Room(size_t words) const { return (m_size + words + 8) * 4 <= c_listBytes; }
    void End()
    {
        Align();
        Add(0x70000000);
        Add(0);
        Add(0);
        Add(0);
    }
};

void Kick(const List& list)
{
    ee::IoWrite32(dmaController::c_D_STAT, 2);
    ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(list.m_words));
    ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
}

// cnt packets of one V4-32 unpack of 255 quadwords each.
void FillLargeUnpacks(List& list)
{
    while (list.Room(4 + 255 * 4))
    {
        list.Align();
        list.Add(0x10000000 | 255);
        list.Add(0);
        list.Add(0x01000404);
        list.Add(0x6C000000u | 255u << 16 | 8);
        for (uint32_t i = 0; i < 255 * 4; ++i)
            list.Add(i);
    }
    list.End();
}

// Batches shaped like the renderer's: per batch ITOP, the header, 43 positions (V3-32), colours
// (V4-5) and masked texture coordinates (V2-32) into the cycled vertex slots.
void FillBatches(List& list)
{
    const uint32_t n = 43;
    uint32_t buffer = 0;
    while (list.Room(8 + 8 * 260))
    {
        list.Align();
        size_t tag = list.m_size;
        list.Add(0x10000000);
        list.Add(0);
        list.Add(0x01000103);
        list.Add(0x20000000);
        list.Add(0x10101010);
        list.Add(0x30000000);
        for (int i = 0; i < 4; ++i)
            list.Add(0x3F800000);
        for (int b = 0; b < 8; ++b)
        {
            uint32_t base = 177 + 274 * buffer;
            buffer = (buffer + 1) % 3;
            list.Add(0x04000000 | base);
            list.Add(0x60010000 | base);
            list.Add(n | 0x8000);
            list.Add(0x68000000 | n << 16 | (base + 3));
            for (uint32_t i = 0; i < 3 * n; ++i)
                list.Add(0x3F800000 + i);
            list.Add(0x6F000000 | n << 16 | (base + 2));
            for (uint32_t i = 0; i < (n + 1) / 2; ++i)
                list.Add(0x80008000 | i);
            list.Add(0x74000000 | n << 16 | (base + 1));
            for (uint32_t i = 0; i < 2 * n; ++i)
                list.Add(0x3F000000 + i);
        }
        list.Align();
        list.m_words[tag] |= static_cast<uint32_t>((list.m_size - tag - 4) / 4);
    }
    list.End();
}

void RunList(benchmark::State& state, void (*fill)(List&))
{
    host::ResetIoDevices();
    List list;
    fill(list);
    for (auto _ : state)
    {
        Kick(list);
        benchmark::DoNotOptimize(gsHardware::Instance().Vu1().Data()[0]);
    }
    if (gsHardware::Instance().Dma().Vif1Walker().LastError() != dmaWalker::c_noError)
        state.SkipWithError("the list did not run");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.m_size * 4));
}

void BM_DmaUnpackV4(benchmark::State& state)
{
    RunList(state, &FillLargeUnpacks);
}
BENCHMARK(BM_DmaUnpackV4);

void BM_DmaUnpackBatches(benchmark::State& state)
{
    RunList(state, &FillBatches);
}
BENCHMARK(BM_DmaUnpackBatches);

// Reference: copying the same megabyte.
void BM_Memcpy1MiB(benchmark::State& state)
{
    std::vector<uint8_t> from(c_listBytes, 1), to(c_listBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), c_listBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c_listBytes));
}
BENCHMARK(BM_Memcpy1MiB);

} // namespace
