// library: orv_game
// Loading a level: its start-up over a test-made level whose one chunk fills the six detail levels'
// static groups with 200 nodes each (32 chunk probes, one found), a placement database without
// creatures and details; then a level reset, which keeps the geometry and rebuilds the live objects.

#include "tests/game/support/OV_TestLevelFiles.h"

#include "bench/BENCH_HostFolder.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "files/DK_Dictionary.h"
#include "render/device/SP_NameRegistry.h"
#include "render/device/SP_VideoMemory.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

constexpr int c_nodesPerLevel = 200;

void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The game services a level load needs, over a temporary host folder holding the level.
struct Game
{
    shGameConfig config;
    spSceneNode scene;
    spVideoMemoryPartition* partition = nullptr;
    ovSceneTreeManager* tree = nullptr;
    ovDynamicLightingControl* lighting = nullptr;
    ovModelArchive* models = nullptr;
    ovScheduledObjectArchive* scheduled = nullptr;

    Game()
    {
        // The game stays to the end of the process; its folder goes then.
        static const benchHostFolder s_folder("level");
        const std::string level = s_folder.Path() + "/levels";
        std::filesystem::create_directories(level + "/bench");
        kswSetTraceMask(0);
        WriteLevel(level + "/bench/");

        config.m_sceneDirectory = "levels/bench";
        config.m_defaultScene = "bench";
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovCollisionManager::Startup();
        partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = partition;
        tree = new ovSceneTreeManager(scene, false, true);
        lighting = new ovDynamicLightingControl;
        models = new ovModelArchive;
        scheduled = new ovScheduledObjectArchive;
    }

    static void WriteLevel(const std::string& directory)
    {
        WriteFile(directory + "creature.tmd", ovTest::CreatureDictionaryText());
        WriteFile(directory + "creature_Demo.tdb", ovTest::CreatureDatabaseText({{1, "", false}}));
        WriteFile(directory + "LevelDetails.stxt", ovTest::LevelDetailsText({{"L", 80.0f}}, "Background"));
        spSceneNode* chunk = ovTest::MakeNode("chunk");
        for (const char* name : {"L0", "L1", "L2", "L3", "L4", "Floor"})
        {
            // The static group, its translucent holder and 198 pieces: 200 nodes.
            spSceneNode* level = ovTest::MakeNode(name, chunk);
            for (int i = 0; i < c_nodesPerLevel - 2; ++i)
                ovTest::MakeNode("piece", level);
        }
        WriteFile(directory + "bench00.sbin", ovTest::SceneFileBytes(*chunk));
        delete chunk;
    }

    // Starts a level, its effects objects too.
    ovLevelManager* Start()
    {
        // A level loads outside the real-time periods.
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
        auto* manager = new ovLevelManager;
        manager->Startup(&scene);
        manager->Startup_EffectsObjectsScene();
        return manager;
    }

    // Stops the level and drops its scene nodes.
    static void Stop(ovLevelManager* manager)
    {
        spSceneNode* background = manager->GetBackgroundSceneNode();
        manager->Shutdown();
        delete manager;
        delete background;
        spNameRegistry::Shutdown();
    }
};

Game& TheGame()
{
    static Game* s_game = new Game;
    return *s_game;
}

void BM_LevelLoad(benchmark::State& state)
{
    Game& game = TheGame();
    for (auto _ : state)
    {
        ovLevelManager* manager = game.Start();
        state.PauseTiming();
        Game::Stop(manager);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

void BM_LevelReset(benchmark::State& state)
{
    Game& game = TheGame();
    ovLevelManager* manager = game.Start();
    for (auto _ : state)
        manager->Reset();
    Game::Stop(manager);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelReset)->Unit(benchmark::kMicrosecond);

} // namespace
