#pragma once
// The console render device for benchmarks: started once on the virtual clock, so start-up's waits for
// the display take no time, with vertical-blank pacing switched off, so frames take the device's own
// work only.

#include "render/device/SP_PerformanceManager.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

inline spRenderDevice_PlayStation2& benchConsoleDevice()
{
    static spRenderDevice_PlayStation2* s_device = []
    {
        hostSettings settings = hostSettings::Current();
        settings.clock = hostClockKind::Virtual;
        hostSettings::Set(settings);
        hostClock::Reset(hostClockKind::Virtual);
        auto* device = new spRenderDevice_PlayStation2;
        device->Startup();
        spPerformanceManager::SetSwitch(spPerformanceSwitch_WaitForVerticalBlank, false);
        return device;
    }();
    return *s_device;
}

// The reference of a drawing benchmark: copying as many bytes as its display list holds.
inline void benchCopyListBytes(benchmark::State& state, uint32_t bytes)
{
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["listBytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
