// library: orv_game
// The camera of an in-game view, its third-person camera clipping against a grid face database of a
// bumpy terrain of 2 · 181² triangles (65,522 faces), the player walking across it.
// BM_ViewUpdateScriptsClipping runs one UpdateScripts per iteration; counter items_per_second: camera
// steps per second.

#include "game/core/OV_View.h"
#include "game/player/OV_PlayerCreature.h"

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

constexpr int c_terrainSize = 181;

float TerrainHeight(float x, float y)
{
    return 0.5f * std::sin(x * 0.7f) * std::cos(y * 0.9f);
}

// Fills the collision scene's face database with the terrain.
void BuildTerrain()
{
    const int k = c_terrainSize;
    plCollisionSceneGridBuilder cells(mlVector3DZero, 1.0f, k / 8 + 1, k / 8 + 1, 8);
    std::vector<plCollisionFace> faces;
    faces.reserve(static_cast<size_t>(2 * k * k));
    const auto at = [](int x, int y)
    {
        return mlVector3D(static_cast<float>(x), static_cast<float>(y),
                          TerrainHeight(static_cast<float>(x), static_cast<float>(y)));
    };
    for (int j = 0; j < k; ++j)
    {
        for (int i = 0; i < k; ++i)
        {
            const mlVector3D triangles[2][3] = {{at(i, j), at(i + 1, j), at(i, j + 1)},
                                                {at(i + 1, j + 1), at(i, j + 1), at(i + 1, j)}};
            for (const auto& t : triangles)
            {
                plCollisionFace face;
                face.SetCorners(t[0], t[1], t[2], false, 0);
                cells.AddElement(static_cast<int>(faces.size()), static_cast<float>(i), static_cast<float>(j),
                                 static_cast<float>(i) + 0.999f, static_cast<float>(j) + 0.999f);
                faces.push_back(face);
            }
        }
    }
    plCollisionSceneGrid grid;
    cells.Build(grid);
    static_cast<plCollisionSceneFaceData*>(plCollisionScene::GetFaceData())
        ->Build(faces.data(), static_cast<int>(faces.size()), grid);
}

void BM_ViewUpdateScriptsClipping(benchmark::State& state)
{
    plCollisionManager::Startup(64, 256, 64, 16);
    plCollisionScene::Startup();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    BuildTerrain();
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
            player.SetPosition(mlVector3D(x, y, TerrainHeight(x, y)));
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
