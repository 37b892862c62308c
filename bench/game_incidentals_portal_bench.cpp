// library: orv_game
// The teleport-in portal at play: four spark portals kept at 300 sparks on a 200-point surface and four
// band portals, each updated a step and drawn on the console device (1 ms allowed of a 33.3 ms frame).
// A spark portal that leaves its release phase is begun again and brought back to 300 sparks outside
// the timing; a band portal that ends is begun again inside it. The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"

#include "tests/game/support/OV_SurfacePoints.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_PortalTeleportIn.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 1024 * 1024;
constexpr int c_portals = 4;
constexpr int c_points = 200;
constexpr float c_step = 1.0f / 30.0f;

// Begun and stepped until it holds all its sparks.
void Restart(ovPortalTeleportIn& portal, spSceneNode* body)
{
    portal.End();
    portal.Begin(ovTest::SurfacePoints::c_object, body);
    while (portal.GetParticleCount() < ovPortalTeleportIn::c_maxParticles)
        portal.Update();
}

void BM_PortalsStep(benchmark::State& state)
{
    benchConsoleDevice();
    shRandom random;
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    ovTest::SurfacePoints surface;
    std::vector<mlVector3D> points;
    for (int i = 0; i < c_points; ++i)
        points.emplace_back(0.3f * static_cast<float>(i % 7) - 1.0f, 0.2f * static_cast<float>(i % 11) - 1.0f,
                            0.01f * static_cast<float>(i));
    surface.Start(points);
    spScene scene;
    auto* body = new spSceneNode;
    body->SetName("Riduri");
    body->SetParent(&scene);

    std::vector<ovPortalTeleportIn> sparks(c_portals);
    std::vector<ovPortalTeleportInBase> bands(c_portals);
    for (int i = 0; i < c_portals; ++i)
    {
        Restart(sparks[static_cast<size_t>(i)], body);
        bands[static_cast<size_t>(i)].Begin(mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
    }

    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         for (ovPortalTeleportIn& portal : sparks)
                         {
                             if (!(portal.GetTime() + c_step < portal.GetReleaseDuration()))
                             {
                                 state.PauseTiming();
                                 Restart(portal, body);
                                 state.ResumeTiming();
                             }
                         }
                         for (ovPortalTeleportIn& portal : sparks)
                         {
                             portal.Update();
                             portal.Render();
                         }
                         for (ovPortalTeleportInBase& portal : bands)
                         {
                             if (!portal.IsActive())
                                 portal.Begin(portal.GetPosition());
                             portal.Update();
                             portal.Render();
                         }
                     });
    for (ovPortalTeleportIn& portal : sparks)
        portal.End();
    ovGame::SetStepTime(savedStep);
    state.counters["sparks"] = c_portals * ovPortalTeleportIn::c_maxParticles;
}
BENCHMARK(BM_PortalsStep)->Unit(benchmark::kMicrosecond);

} // namespace
