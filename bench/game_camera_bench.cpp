// library: orv_game
// The camera of an in-game view, its third-person camera clipping against a grid face database of a
// bumpy terrain of 2 · 181² triangles (65,522 faces), the player walking across it.
// BM_ViewUpdateScriptsClipping runs one UpdateScripts per iteration; counter items_per_second: camera
// steps per second.

#include "game/core/OV_View.h"
#include "game/player/OV_PlayerCreature.h"

#include "bench/BENCH_Terrain.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

void BM_ViewUpdateScriptsClipping(benchmark::State& state)
{
    plCollisionManager::Startup(64, 256, 64, 16);
    plCollisionScene::Startup();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    benchBuildTerrain();
    {
        spScene scene;
        ovPlayerCreature player(nullptr);
        ovView view(&scene, &player);
        view.SetTarget(&player);
        view.SetThirdPersonTestCamera();
        float t = 0.0f;
        for (auto _ : state)
        {
            // Round a circle in the middle of the terrain, facing along it.
            t += 0.01f;
            const float x = 90.0f + 40.0f * std::cos(t);
            const float y = 90.0f + 40.0f * std::sin(t);
            player.SetPosition(mlVector3D(x, y, benchTerrainHeight(x, y)));
            player.SetFacingAngle(t + 1.5707964f);
            view.GetCamera()->UpdateScripts(1.0f / 30.0f);
            benchmark::DoNotOptimize(view.GetCamera()->GetComposedPosition());
        }
        state.SetItemsProcessed(state.iterations());
    }
    spSceneNodeFactory::Shutdown();
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_ViewUpdateScriptsClipping);

} // namespace
