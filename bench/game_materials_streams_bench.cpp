// library: orv_game
// One frame of effects through the streams on the console device: 10,000 point sprites in a sprite
// stream and 2,000 quads in a quad stream, against the same items drawn one RenderPrimitive call each
// (a one-vertex sprite list, a four-vertex strip). Reports the time, the display-list bytes a frame
// takes and the ratio of the two.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/ps2/SP_PS2DisplayList.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_sprites = 10000;
constexpr int c_quads = 2000;

mlVector3D SpritePosition(int i)
{
    const float f = static_cast<float>(i);
    return {f * 0.01f, f * -0.02f, 5.0f};
}

void StreamFrame()
{
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites;
        for (int i = 0; i < c_sprites; ++i)
            sprites.AddNativeColor(SpritePosition(i), 0.5f, 0x60204080u);
    }
    ovPrimitiveDevicePS2_QuadStream quads(nullptr, true);
    const mlVector3D a(0.2f, 0.0f, 0.0f);
    const mlVector3D b(0.0f, 0.2f, 0.0f);
    for (int i = 0; i < c_quads; ++i)
        quads.AddNativeColor(SpritePosition(i), a, b, ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                             0x40404040u);
}

void PrimitiveFrame(spRenderDeviceBase& device)
{
    for (int i = 0; i < c_sprites; ++i)
    {
        const mlVector3D p = SpritePosition(i);
        const spPrimitiveVertex sprite = {p.x, p.y, p.z, 0xC0804020u, 0.5f, 0.0f};
        device.RenderPrimitive(spRenderPrimitive_SpriteList, &sprite, 1);
    }
    for (int i = 0; i < c_quads; ++i)
    {
        const mlVector3D p = SpritePosition(i);
        const spPrimitiveVertex quad[4] = {{p.x - 0.2f, p.y - 0.2f, p.z, 0x80808080u, 0.0f, 0.0f},
                                           {p.x + 0.2f, p.y - 0.2f, p.z, 0x80808080u, 1.0f, 0.0f},
                                           {p.x - 0.2f, p.y + 0.2f, p.z, 0x80808080u, 0.0f, 1.0f},
                                           {p.x + 0.2f, p.y + 0.2f, p.z, 0x80808080u, 1.0f, 1.0f}};
        device.RenderPrimitive(spRenderPrimitive_TriangleStrip, quad, 4);
    }
}

template <typename F>
void RunFrames(benchmark::State& state, F frame)
{
    benchConsoleDevice();
    benchDisplayList list(c_listBytes);
    size_t used = 0;
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        frame();
        used = static_cast<size_t>(spPS2_GetCurrentVU1Task() - list.bytes);
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    state.counters["listBytes"] = static_cast<double>(used);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (c_sprites + c_quads));
}

void BM_StreamsFrame(benchmark::State& state)
{
    RunFrames(state, StreamFrame);
}
BENCHMARK(BM_StreamsFrame)->Unit(benchmark::kMicrosecond);

// Reference: every item its own RenderPrimitive call.
void BM_StreamsFrameReference(benchmark::State& state)
{
    RunFrames(state, [] { PrimitiveFrame(benchConsoleDevice()); });
}
BENCHMARK(BM_StreamsFrameReference)->Unit(benchmark::kMicrosecond);

} // namespace
