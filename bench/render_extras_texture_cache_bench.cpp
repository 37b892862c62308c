// library: orv_render_extras
// The round-robin texture region under a working set of 150 % of its size: every frame draws each
// texture of the set once, so a flush comes whenever the rest of the region is too small and the
// textures are uploaded again. The reference draws the same number of textures from a set of 75 %,
// which stays resident after the first frame. One iteration is 100 frames; the counters give the
// flushes and bytes uploaded per frame and the time per frame.

#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2DisplayList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int c_regionBytes = 1024 * 1024;
constexpr int c_textureBytes = 64 * 128 * 4; // 32 KiB: 4 pages
constexpr int c_drawsPerFrame = c_regionBytes * 3 / 2 / c_textureBytes;
constexpr int c_frames = 100;

void RunFrames(benchmark::State& state, int workingSetPercent)
{
    spVideoMemoryPartition root(nullptr);
    g_videoMemoryUserPartition = &root;
    auto* region = new spRoundRobinTextureRegion({0, c_regionBytes});
    int textureCount = c_regionBytes / 100 * workingSetPercent / c_textureBytes;
    std::vector<std::unique_ptr<spTextureNative_Playstation2>> textures;
    for (int i = 0; i < textureCount; ++i)
        textures.push_back(std::make_unique<spTextureNative_Playstation2>(64, 128, 32));
    // Room for one frame's uploads.
    const uint32_t listBytes =
        static_cast<uint32_t>(c_drawsPerFrame) * (textures[0]->GetDMASize() + 64) + 4096;
    std::vector<uint64_t> list(listBytes / 8 + 2);

    double flushes = 0;
    double bytes = 0;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_frames; ++frame)
        {
            spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(list.data()), listBytes);
            spTextureRegion::s_cachingStats.Reset();
            for (int draw = 0; draw < c_drawsPerFrame; ++draw)
                region->LoadTexture(textures[static_cast<size_t>(draw % textureCount)].get());
            flushes += spTextureRegion::s_cachingStats.m_flushes;
            bytes += spTextureRegion::s_cachingStats.m_bytesLoaded;
            spPS2Internal_CloseDisplayList();
        }
    }
    double frames = static_cast<double>(state.iterations()) * c_frames;
    state.counters["flushes/frame"] = flushes / frames;
    state.counters["bytesUploaded/frame"] = bytes / frames;
    state.counters["time/frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete region;
    textures.clear();
    g_videoMemoryUserPartition = nullptr;
}

void BM_TextureCacheWorkingSet150(benchmark::State& state)
{
    RunFrames(state, 150);
}
BENCHMARK(BM_TextureCacheWorkingSet150)->Unit(benchmark::kMillisecond);

void BM_TextureCacheWorkingSet75(benchmark::State& state)
{
    RunFrames(state, 75);
}
BENCHMARK(BM_TextureCacheWorkingSet75)->Unit(benchmark::kMillisecond);

} // namespace
