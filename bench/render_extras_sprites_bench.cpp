// library: orv_render_extras
// Sprites on the console device: 1,000 sprites of each kind drawn in one frame, the time of their
// Render calls alone (the frame bracket is not timed) and the display-list bytes they write, against a
// copy of as many bytes.

#include "render/extras/effects/SP_Sprite.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "bench/BENCH_ConsoleDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int c_sprites = 1000;

// The camera at the origin looking along +x.
const mlMatrix3x4 c_camera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1),
                           mlVector3D(0, 0, 0));

// 1,000 sprites of the kind (0 plain, 1 cylinder, 2 ellipse) spread over a wall 20 units ahead.
std::vector<std::unique_ptr<spxSprite>> MakeSprites(int kind)
{
    std::vector<std::unique_ptr<spxSprite>> sprites;
    for (int i = 0; i < c_sprites; ++i)
    {
        std::unique_ptr<spxSprite> sprite;
        if (kind == 1)
        {
            auto cylinder = std::make_unique<spxSpriteCylinder>();
            cylinder->SetAxis(mlVector3D(0.0f, 0.1f, 0.4f));
            sprite = std::move(cylinder);
        }
        else if (kind == 2)
        {
            auto ellipse = std::make_unique<spxSpriteEllipse>();
            ellipse->SetScale(mlVector3D(0.2f, 0.4f, 0.1f));
            sprite = std::move(ellipse);
        }
        else
            sprite = std::make_unique<spxSprite>();
        sprite->SetPosition(mlVector3D(20.0f, static_cast<float>(i % 40) * 0.5f - 10.0f,
                                       static_cast<float>(i / 40) * 0.5f - 6.0f));
        sprite->SetRadius(0.2f);
        sprite->SetDepthBias(i % 2 == 0 ? 0.0f : 0.5f);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

void RenderAll(const std::vector<std::unique_ptr<spxSprite>>& sprites)
{
    for (const auto& sprite : sprites)
        sprite->Render(c_camera);
}

// Display-list bytes one frame of the sprites writes.
uint32_t ListBytesOfOneFrame(const std::vector<std::unique_ptr<spxSprite>>& sprites)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    device.BeginFrame();
    const uint8_t* start = spPS2_GetCurrentVU1Task();
    RenderAll(sprites);
    const auto bytes = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - start);
    device.EndFrame();
    return bytes;
}

void BM_SpriteKind(benchmark::State& state)
{
    const auto sprites = MakeSprites(static_cast<int>(state.range(0)));
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    const uint32_t bytes = ListBytesOfOneFrame(sprites);
    for (auto _ : state)
    {
        state.PauseTiming();
        device.BeginFrame();
        state.ResumeTiming();
        RenderAll(sprites);
        state.PauseTiming();
        device.EndFrame();
        state.ResumeTiming();
    }
    state.counters["listBytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_sprites);
}
BENCHMARK(BM_SpriteKind)->DenseRange(0, 2)->ArgName("kind");

// The reference: copying as many bytes as the kind's frame writes.
void BM_CopySpriteBytes(benchmark::State& state)
{
    const uint32_t bytes = ListBytesOfOneFrame(MakeSprites(static_cast<int>(state.range(0))));
    benchCopyListBytes(state, bytes);
}
BENCHMARK(BM_CopySpriteBytes)->DenseRange(0, 2)->ArgName("kind");

} // namespace
