// library: orv_game
// The render-state manager's frame under a full load of block changes: 512 blend and 512 colour
// changes queued for 512 console state blocks, then the next frame's BeginFrame writing what is due
// (the colour changes of this frame and the blend changes of the last). The reference writes the same
// 1,024 changes straight into the blocks. The budget is 1 % of a 30 Hz frame (333 us).
// The texture source's cached lookup of a name against scanning every kept name without regard to
// case, over 512 names as effects ask for them.

#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2RenderState.h"

#include "shell/SH_GameConfig.h"

#include "tests/game/materials/OV_TestTextureArchive.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int c_blocks = ovRenderStateManager::c_capacity;
constexpr int c_names = 512;

spColor Shade(int i)
{
    const float f = static_cast<float>(i & 255) / 255.0f;
    return spColor(f, 1.0f - f, 0.5f, f);
}

void BM_RenderStateChangeFrame(benchmark::State& state)
{
    shGameConfig config;
    spRenderDeviceBase device;
    ovRenderStateManager manager;
    std::vector<spPS2StateBlock> blocks(c_blocks);
    int frame = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < c_blocks; ++i)
        {
            ovRenderStateBlock_SetPixelBlend(&blocks[static_cast<size_t>(i)], (i + frame) % 2 != 0
                                                                                  ? spPixelBlendMode_AddAlpha
                                                                                  : spPixelBlendMode_Alpha);
            ovRenderStateBlock_SetMaterialDiffuseAndOpacity(&blocks[static_cast<size_t>(i)],
                                                            Shade(i + frame));
        }
        manager.BeginFrame();
        manager.EndFrame();
        ++frame;
    }
    benchmark::DoNotOptimize(blocks.data());
    state.counters["budget_us"] = 333.0;
}
BENCHMARK(BM_RenderStateChangeFrame)->Unit(benchmark::kMicrosecond);

void BM_ReferenceWriteChangesAtOnce(benchmark::State& state)
{
    shGameConfig config;
    spRenderDeviceBase device;
    std::vector<spPS2StateBlock> blocks(c_blocks);
    int frame = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < c_blocks; ++i)
        {
            void* block = &blocks[static_cast<size_t>(i)];
            spRenderStateBlockUtility::SetPixelBlend(block, (i + frame) % 2 != 0 ? spPixelBlendMode_AddAlpha
                                                                                 : spPixelBlendMode_Alpha);
            const spColor c = Shade(i + frame);
            const float colour[4] = {c.a, c.r, c.g, c.b};
            spRenderStateBlockUtility::SetDiffuseAndOpacity(block, colour);
        }
        ++frame;
    }
    benchmark::DoNotOptimize(blocks.data());
}
BENCHMARK(BM_ReferenceWriteChangesAtOnce)->Unit(benchmark::kMicrosecond);

// Effect texture names of 6 to 13 letters and digits.
std::vector<kswString> Names()
{
    std::vector<kswString> names;
    uint32_t seed = 12345;
    for (int i = 0; i < c_names; ++i)
    {
        kswString name;
        seed = seed * 1664525u + 1013904223u;
        const int length = 6 + static_cast<int>(seed >> 29);
        for (int k = 0; k < length; ++k)
        {
            seed = seed * 1664525u + 1013904223u;
            name += static_cast<char>('a' + (seed >> 24) % 26);
        }
        name += kswFormatString("%d", i % 10);
        names.push_back(name);
    }
    return names;
}

void BM_TextureSourceCachedGetTexture(benchmark::State& state)
{
    ovTest::TestTextureArchive archive;
    ovTextureSource source;
    const std::vector<kswString> names = Names();
    for (const kswString& name : names)
        source.GetTexture(name);
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(source.GetTexture(names[next]));
        next = (next + 7) % names.size();
    }
}
BENCHMARK(BM_TextureSourceCachedGetTexture);

void BM_ReferenceScanEveryName(benchmark::State& state)
{
    ovTest::TestTextureArchive archive;
    struct Record
    {
        kswString name;
        spTexture* texture;
    };
    std::vector<Record> records;
    for (const kswString& name : Names())
        records.push_back({name, archive.GetTexture(name.c_str())});
    size_t next = 0;
    for (auto _ : state)
    {
        const kswString& name = records[next].name;
        spTexture* found = nullptr;
        for (const Record& record : records)
            if (kswStringCompareNoCase(record.name, name) == 0)
            {
                found = record.texture;
                break;
            }
        benchmark::DoNotOptimize(found);
        next = (next + 7) % records.size();
    }
}
BENCHMARK(BM_ReferenceScanEveryName);

} // namespace
