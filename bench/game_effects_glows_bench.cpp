// library: orv_game
// Glows on the console device, each stepped and drawn once per iteration into a display list of its
// own: a volumetric sphere glow's noise update and 42 strips of bands (0.5 ms allowed), the streak
// ball's 600 streaks (1 ms), ten generic streaky glows of 50 streaks (0.5 ms), each against copying as
// many bytes as its display list holds. Counter frameShare: the part of a 33.3 ms frame they take.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_VolumetricSphereGlow.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr float c_step = 1.0f / 30.0f;
constexpr int c_genericGlows = 10;

uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

void FrameShare(benchmark::State& state)
{
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A camera at (-20, 0, 0) looking along +x at the origin, its rendering info current, the random
// sequence and the noise started, the step at 1/30 s.
class GlowView
{
public:
    GlowView() : m_device(benchConsoleDevice())
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        utNoise::Startup(&NoiseDraw);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_scene = new spScene;
        auto* camera = new spCamera;
        camera->SetParent(m_scene);
        camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_display.SetViewport(&m_viewport);
        m_display.SetCamera(camera);
        m_info = std::make_unique<ovRenderingInfo>(m_display, nullptr, 1);
        m_worldToCamera = mlMatrix4x4(m_info->GetWorldToCameraMatrix());
    }
    ~GlowView()
    {
        m_info.reset();
        delete m_scene;
        ovGame::SetStepTime(m_savedStep);
        utNoise::Shutdown();
        spSceneNodeFactory::Shutdown();
    }
    GlowView(const GlowView&) = delete;
    GlowView& operator=(const GlowView&) = delete;

    // Steps and draws the glows once per iteration; the display list's bytes of the last frame are
    // counted.
    uint32_t Run(benchmark::State& state, const std::function<void()>& frame)
    {
        benchDisplayList list(c_listBytes);
        uint32_t used = 0;
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            m_device.SetTransform(spRenderTransform_WorldToCamera, m_worldToCamera);
            m_device.SetTransform(spRenderTransform_ModelToCamera, m_worldToCamera);
            frame();
            used = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - list.bytes);
            spPS2Internal_CloseDisplayList();
            benchmark::ClobberMemory();
        }
        FrameShare(state);
        state.counters["listBytes"] = static_cast<double>(used);
        return used;
    }

private:
    spRenderDevice_PlayStation2& m_device;
    shRandom m_random;
    float m_savedStep = 0.0f;
    spScene* m_scene = nullptr;
    spViewport m_viewport;
    spSceneDisplay m_display;
    std::unique_ptr<ovRenderingInfo> m_info;
    mlMatrix4x4 m_worldToCamera;
};

uint32_t g_volumetricBytes = 0;
uint32_t g_streakBallBytes = 0;
uint32_t g_genericBytes = 0;

void BM_VolumetricGlowStep(benchmark::State& state)
{
    GlowView view;
    ovVolumetricSphereGlow glow;
    glow.SetRadius(2.0f);
    g_volumetricBytes = view.Run(state,
                                 [&]
                                 {
                                     glow.Update();
                                     glow.Render();
                                 });
}
BENCHMARK(BM_VolumetricGlowStep)->Unit(benchmark::kMicrosecond);

void BM_VolumetricGlowListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_volumetricBytes);
}
BENCHMARK(BM_VolumetricGlowListCopy)->Unit(benchmark::kMicrosecond);

void BM_StreakBallStep(benchmark::State& state)
{
    GlowView view;
    ovVolumetricSphereGlowExplosion glow;
    glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    g_streakBallBytes = view.Run(state,
                                 [&]
                                 {
                                     // Held at 1 s, its streaks long and reaching out from radius 3.
                                     glow.SetInnerRadius(3.0f);
                                     glow.SetStreakLength(11.0f);
                                     glow.ovVolumetricSphereGlow2::Update();
                                     glow.Render();
                                 });
    state.counters["streaks"] = ovVolumetricSphereGlow2::c_directionCount;
}
BENCHMARK(BM_StreakBallStep)->Unit(benchmark::kMicrosecond);

void BM_StreakBallListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_streakBallBytes);
}
BENCHMARK(BM_StreakBallListCopy)->Unit(benchmark::kMicrosecond);

void BM_GenericStreakyGlowsStep(benchmark::State& state)
{
    GlowView view;
    std::vector<std::unique_ptr<ovGenericStreakyGlow>> glows;
    const auto begin = [](ovGenericStreakyGlow& glow, int i)
    {
        glow.Begin(mlVector3D(0.0f, static_cast<float>(i) - 4.5f, 0.0f), spColor(1.0f, 1.0f, 1.0f, 1.0f),
                   spColor(0.2f, 0.4f, 1.0f, 0.0f), 1.0f, 1.0f, 4.0f, 0.1f, 0.3f);
    };
    for (int i = 0; i < c_genericGlows; ++i)
    {
        glows.push_back(std::make_unique<ovGenericStreakyGlow>());
        begin(*glows.back(), i);
    }
    g_genericBytes = view.Run(state,
                              [&]
                              {
                                  for (int i = 0; i < c_genericGlows; ++i)
                                  {
                                      ovGenericStreakyGlow& glow = *glows[static_cast<size_t>(i)];
                                      if (!glow.IsActive())
                                          begin(glow, i);
                                      glow.Update();
                                      glow.Render();
                                  }
                              });
    state.counters["streaks"] = c_genericGlows * 50;
}
BENCHMARK(BM_GenericStreakyGlowsStep)->Unit(benchmark::kMicrosecond);

void BM_GenericStreakyGlowsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_genericBytes);
}
BENCHMARK(BM_GenericStreakyGlowsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
