// library: orv_game
// Glows on the console device, each stepped and drawn once per iteration into a display list of its
// own: a volumetric sphere glow's noise update and 42 strips of bands (0.5 ms allowed), the streak
// ball's 600 streaks (1 ms), ten generic streaky glows of 50 streaks (0.5 ms), each against copying as
// many bytes as its display list holds. Counter frameShare: the part of a 33.3 ms frame they take.

#include "bench/BENCH_EffectView.h"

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

// Three step benchmarks each set up a view and their glows, run update and draw through view.Run,
// and store the byte count it returns. The copy benchmark registered right after each one reads
// that count, so the pairs rely on running in registration order; run alone, a copy benchmark
// finds a count of zero. The streak ball is held at a fixed size and the generic glows are begun
// again when they end, so their load does not fade over a long run.
constexpr int c_genericGlows = 10;


// Written when view.Run returns, so after repeated calls of a step benchmark the last call's count
// stands.
uint32_t g_volumetricBytes = 0;
uint32_t g_streakBallBytes = 0;
uint32_t g_genericBytes = 0;

void BM_VolumetricGlowStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    ovVolumetricSphereGlow glow;
    glow.SetRadius(2.0f);
    g_volumetricBytes = view.Run(state,
                                 [&]
                                 {
                                     // The update comes first so that the bands drawn belong to
                                     // this iteration's noise.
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

// The ball is begun once, and then its explosion is kept from running its course: size and streak
// length are set by hand before each update.
void BM_StreakBallStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    ovVolumetricSphereGlowExplosion glow;
    glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    g_streakBallBytes = view.Run(state,
                                 [&]
                                 {
                                     // Held at 1 s, its streaks long and reaching out from radius 3.
                                     glow.SetInnerRadius(3.0f);
                                     glow.SetStreakLength(11.0f);
                                     // Naming the base class bypasses virtual dispatch, so the
                                     // explosion's own Update does not run. A plain glow.Update()
                                     // could move the ball on from the values just set.
                                     glow.ovVolumetricSphereGlow2::Update();
                                     glow.Render();
                                 });
    // Taken from the class, so the counter follows the real number of streaks.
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
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    // The glows are held by pointer, so they stay where they are while the vector grows. Declared
    // after the view, they are also destroyed before it.
    std::vector<std::unique_ptr<ovGenericStreakyGlow>> glows;
    // Serves both the first start and every restart, so a glow comes back in its own place with
    // the same settings. Glow i sits at y = i - 4.5: glow 0 at -4.5, glow 9 at 4.5.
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
                                      // Tested ahead of the update, so all ten glows go into it
                                      // active even if some ended in the iteration before.
                                      if (!glow.IsActive())
                                          begin(glow, i);
                                      glow.Update();
                                      glow.Render();
                                  }
                              });
    // 10 glows of 50 streaks give 500. The 50 is written out here and must be kept equal to the
    // glow's own streak count.
    state.counters["streaks"] = c_genericGlows * 50;
}
BENCHMARK(BM_GenericStreakyGlowsStep)->Unit(benchmark::kMicrosecond);

void BM_GenericStreakyGlowsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_genericBytes);
}
BENCHMARK(BM_GenericStreakyGlowsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
