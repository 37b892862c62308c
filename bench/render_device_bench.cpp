// library: orv_render_device
// The console render device's empty frame on the host: BeginFrame and EndFrame with nothing drawn,
// the list closed, kicked and walked by the DMA model through VIF1 and the GIF. Reports the display-
// list bytes of one frame; the reference copies the same bytes of register packets into a buffer, so
// the ratio shows what the frame bracket costs beyond writing its list. Vertical-blank pacing is
// switched off, so the time is the device's own work.

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "bench/BENCH_ConsoleDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

// Bytes of the list built between one frame start and the next.
uint32_t ListBytesOfOneFrame(spRenderDevice_PlayStation2& device)
{
    device.BeginFrame();
    device.EndFrame();
    return static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - startVU1Task) + c_ps2DisplayListEndPacketBytes;
}

void BM_EmptyFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    const uint32_t bytes = ListBytesOfOneFrame(device);
    for (auto _ : state)
    {
        device.BeginFrame();
        device.EndFrame();
    }
    state.counters["listBytes/frame"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_EmptyFrame);

void BM_CopyListBytes(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    const uint32_t bytes = ListBytesOfOneFrame(device);
    std::vector<uint8_t> packets(bytes, 0x5A);
    std::vector<uint8_t> list(bytes);
    for (auto _ : state)
    {
        std::memcpy(list.data(), packets.data(), bytes);
        benchmark::DoNotOptimize(list.data());
        benchmark::ClobberMemory();
    }
    state.counters["listBytes/frame"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_CopyListBytes);

} // namespace
