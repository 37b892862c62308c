// library: orv_game
// Rubble at play, against a 33.3 ms frame (counter frameShare). BM_RubbleStepAgainstPlane: one step of
// the scheduled-object archive with 40 tiles, 40 rocks and 40 lift tiles flying and settling against
// their plane (1 ms allowed). BM_RubbleTilesFullCollisions: one step of 40 tiles colliding with a grid
// face database of a bumpy terrain of 2 · 181² triangles (65,522 faces) (3 ms allowed). Both throw their
// rubble again every two seconds of steps, outside the timing.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_Terrain.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_AccurateRubble.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int c_pool = 40;
constexpr int c_restartSteps = 60;

// Ends everything, throws 40 tiles and 40 rocks from five points and lifts 40 tiles round a sixth.
void ThrowRubble(ovScheduledObjectArchive& archive)
{
    archive.EndAll();
    for (int n = 0; n < 5; ++n)
        ovUpwardsRubbleExplosion(mlVector3D(3.0f * static_cast<float>(n), 0.0f, 0.0f));
    for (int n = 0; n < c_pool; ++n)
    {
        auto* lift = ovScheduledObjectArchive_FindFreeObject<ovAccurateRubbleLiftTile>();
        if (lift == nullptr)
            break;
        const float x = 0.6f * static_cast<float>(n % 8), y = 5.0f + 0.6f * static_cast<float>(n / 8);
        lift->Begin(mlVector3D(x, y, 0.0f), mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f), mlVector3D(2.1f, 6.2f, 0.0f));
        // Half of them already past their hold, flying.
        if (n % 2 == 1)
            lift->SetTime(4.4f);
    }
}

void BM_RubbleStepAgainstPlane(benchmark::State& state)
{
    shRandom random;
    ovGame::SetStepTime(1.0f / 30.0f);
    const ovScheduledObjectDistribution table[] = {
        {&ovAccurateRubbleTile::CreationMethod, "ovAccurateRubbleTile", c_pool},
        {&ovAccurateRubbleRock::CreationMethod, "ovAccurateRubbleRock", c_pool},
        {&ovAccurateRubbleLiftTile::CreationMethod, "ovAccurateRubbleLiftTile", c_pool}};
    ovScheduledObjectArchive archive(table, 3);
    int steps = 0;
    ThrowRubble(archive);
    for (auto _ : state)
    {
        if (++steps == c_restartSteps)
        {
            state.PauseTiming();
            ThrowRubble(archive);
            steps = 0;
            state.ResumeTiming();
        }
        archive.Update();
    }
    state.counters["active"] = archive.GetSet(0).m_activeCount + archive.GetSet(1).m_activeCount +
                               archive.GetSet(2).m_activeCount;
    benchFrameShare(state);
}
BENCHMARK(BM_RubbleStepAgainstPlane);

void BM_RubbleTilesFullCollisions(benchmark::State& state)
{
    shRandom random;
    ovGame::SetStepTime(1.0f / 30.0f);
    plCollisionManager::Startup(64, 256, 64, 16);
    plCollisionScene::Startup();
    benchBuildTerrain();
    {
        std::vector<std::unique_ptr<ovAccurateRubbleTile>> tiles;
        for (int n = 0; n < c_pool; ++n)
            tiles.push_back(std::make_unique<ovAccurateRubbleTile>());
        const auto start = [&]
        {
            for (int n = 0; n < c_pool; ++n)
            {
                ovDynamicFigureSimulation& figure = tiles[static_cast<size_t>(n)]->GetFigure();
                figure.Initialise();
                figure.SetPosition(mlVector3D(80.0f + 0.7f * static_cast<float>(n % 8),
                                              80.0f + 0.7f * static_cast<float>(n / 8), 1.5f));
                figure.SetOrientation(mlQuaternion(mlVector3D(0.6f, 0.8f, 0.0f), 0.05f * static_cast<float>(n)));
                figure.SetAirResistance(0.5f);
                figure.SetAngularAirResistance(0.01f);
                figure.SetCollisionPlane(mlVector4D(0.0f, 0.0f, 1.0f, -1.0f));
                figure.SetFullCollisions(true);
                figure.GetBody().SetVelocity(mlVector3D(0.5f, -0.5f, 3.0f));
            }
        };
        start();
        int steps = 0;
        for (auto _ : state)
        {
            if (++steps == c_restartSteps)
            {
                state.PauseTiming();
                start();
                steps = 0;
                state.ResumeTiming();
            }
            for (auto& tile : tiles)
                tile->GetFigure().Update();
        }
        state.counters["faces"] = static_cast<plCollisionSceneFaceData*>(plCollisionScene::GetFaceData())->GetFaceCount();
    }
    benchFrameShare(state);
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_RubbleTilesFullCollisions);

} // namespace
