// library: orv_render_device
// The immediate primitive renderer over one frame's worth of effects: 10,000 sprites in one set and
// 1,000 strips of 10 vertices in another, streamed into a display list of the device's 1,536 KiB.
// Reports vertices per second and the list bytes one frame takes (a frame that would not fit stops
// the run). The reference copies the same per-vertex attributes back to back into a buffer, so the
// ratio shows what the batch layout costs.

#include "bench/BENCH_DisplayList.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 1536 * 1024;
constexpr int c_sprites = 10000;
constexpr int c_strips = 1000;
constexpr int c_stripLength = 10;

// The streaming alone: shader selection is the device's and is left out.
class Streamer final : public spMicrocodePrimitive
{
public:
    Streamer() : spMicrocodePrimitive(nullptr) {}
    void PrimitiveStartSpriteSet() override { Start(6); }
    void PrimitiveStartTriStripSet() override { Start(4); }

private:
    void Start(int row)
    {
        SetPrimitiveRow(row);
        PrimitiveStart();
    }
};

void Frame(spMicrocodePrimitive& renderer)
{
    renderer.PrimitiveStartSpriteSet();
    for (int i = 0; i < c_sprites; ++i)
    {
        const float f = static_cast<float>(i);
        renderer.PrimitiveAddSpriteVertex(f * 0.01f, f * -0.02f, 5.0f, 0xFF8040C0u, 0.5f);
    }
    renderer.PrimitiveEndSpriteSet();
    renderer.PrimitiveStartTriStripSet();
    for (int s = 0; s < c_strips; ++s)
    {
        renderer.PrimitiveStartTriStrip();
        for (int i = 0; i < c_stripLength; ++i)
        {
            const float f = static_cast<float>(i);
            renderer.PrimitiveAddTriStripVertex(f, static_cast<float>(s) * 0.1f, 5.0f, 0xFFFFFFFFu, f * 0.1f,
                                                static_cast<float>(i & 1));
        }
    }
    renderer.PrimitiveEndTriStripSet();
}

void BM_ImmediateFrame(benchmark::State& state)
{
    benchDisplayList list(c_listBytes);
    Streamer renderer;
    size_t used = 0;
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        Frame(renderer);
        used = static_cast<size_t>(spPS2_GetCurrentVU1Task() - list.bytes);
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    state.counters["listBytes"] = static_cast<double>(used);
    state.counters["listBytesLimit"] = static_cast<double>(c_listBytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            (c_sprites + c_strips * c_stripLength));
}
BENCHMARK(BM_ImmediateFrame)->Unit(benchmark::kMicrosecond);

// Reference: every vertex's position, colour and size or texture coordinates written back to back.
void BM_ImmediateFrameReference(benchmark::State& state)
{
    std::vector<uint32_t> out(static_cast<size_t>(c_sprites) * 5 +
                              static_cast<size_t>(c_strips) * c_stripLength * 6);
    for (auto _ : state)
    {
        uint32_t* w = out.data();
        for (int i = 0; i < c_sprites; ++i)
        {
            const float f = static_cast<float>(i);
            const float v[5] = {f * 0.01f, f * -0.02f, 5.0f, 0.0f, 0.5f};
            std::memcpy(w, v, sizeof(v));
            w[3] = spMicrocodePrimitive::ColourWord(0xFF8040C0u);
            w += 5;
        }
        for (int s = 0; s < c_strips; ++s)
            for (int i = 0; i < c_stripLength; ++i)
            {
                const float f = static_cast<float>(i);
                const float v[6] = {f,        static_cast<float>(s) * 0.1f, 5.0f, 0.0f,
                                    f * 0.1f, static_cast<float>(i & 1)};
                std::memcpy(w, v, sizeof(v));
                w[3] = spMicrocodePrimitive::ColourWord(0xFFFFFFFFu);
                w += 6;
            }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(out.size() * 4);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            (c_sprites + c_strips * c_stripLength));
}
BENCHMARK(BM_ImmediateFrameReference)->Unit(benchmark::kMicrosecond);

} // namespace
