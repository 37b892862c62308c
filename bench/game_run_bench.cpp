// library: orv_game
// One pass of the in-game frame loop over the test-made level (a floor of the BSP world seen from a
// fixed camera above it, a collision scene, a placement database without creatures): the rendered
// frame through the console device and the graphics model, then one simulation step with its long
// tick, timed on the wall clock (the graphics model draws on threads of its own). The frame budget of
// the default pacing is two refreshes, 33.3 ms: "budget" is the share of it a pass takes.

#include "tests/game/support/OV_TestLevelFiles.h"
#include "tests/physics/PL_SceneFixtures.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"
#include "tests/game/support/OV_MaterialDatabases.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/shell/SH_Startup.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/OV_InputConfig.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_RegionCodeFile.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

constexpr double c_frameBudgetSeconds = 2.0 / 60.0;

std::string RepositoryDiscFile(const char* path)
{
    std::ifstream file(benchSourceDir() + "/disc/ORV2/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The host folder with the input map, the strings, the sound list, the region and the level.
void WriteFiles(const benchHostFolder& folder)
{
    ovTest::WriteEmptyMaterialDatabases(folder.Path());
    std::filesystem::create_directories(folder.Path() + "/inputmap");
    std::filesystem::create_directories(folder.Path() + "/strings");
    std::filesystem::create_directories(folder.Path() + "/levels/bench");
    std::filesystem::create_directories(folder.Path() + "/weapons/quinbolt");
    folder.Write("inputmap/ps2.tsm", RepositoryDiscFile("INPUTMAP/PS2.TSM"));
    folder.Write("strings/eng_usa.stt", RepositoryDiscFile("STRINGS/ENG_USA.STT"));
    folder.Write("soundlst.txt", RepositoryDiscFile("SOUNDLST.TXT"));
    folder.Write("region.trg", "~RegionCode\n{\n\t0\n}\n");
    // The player's bolt starts with every level.
    for (const char* file : ovTest::c_boltFiles)
        folder.Write(std::string("weapons/quinbolt/") + file, RepositoryDiscFile((std::string("WEAPONS/QUINBOLT/") + file).c_str()));
    std::filesystem::create_directories(folder.Path() + "/weapons/QUINSPREAD");
    std::filesystem::create_directories(folder.Path() + "/weapons/QUINZIDODER");
    for (const char* file : ovTest::c_quinWeaponFiles)
        folder.Write(std::string("weapons/") + file, RepositoryDiscFile((std::string("WEAPONS/") + file).c_str()));
    // So do the player's grenades and smart bomb.
    for (const char* file : ovTest::c_grenadeAndBombFiles)
    {
        std::string path = std::string("weapons/") + file;
        for (char& c : path)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::create_directories(folder.Path() + "/" + path.substr(0, path.rfind('/')));
        folder.Write(path, RepositoryDiscFile((std::string("WEAPONS/") + file).c_str()));
    }
    folder.Write("levels/bench/AnimManagerConfig.stxt", "Version:        \t2\n\n");
    folder.Write("levels/bench/Creature.pol", "~PoolData\n{\n\t0\n}\n");
    folder.Write("levels/bench/creature.tmd", ovTest::CreatureDictionaryText());
    folder.Write("levels/bench/creature_Demo.tdb", ovTest::CreatureDatabaseText({{1, "", false}}));
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spxRegisterGBSPTree();
    spSceneNode* bsp = ovTest::MakeNode("bsp");
    auto* tree = ovTest::MakeNode<spxGBSPTree>("world", bsp);
    const spxGBSPLeaf floor = spTest::Floor(-2.0f, -2.0f, 2.0f, 2.0f, 0.0f, 0, 0);
    if (!tree->Build(nullptr, 0, &floor, 1, -1, 1))
        std::abort();
    tree->SetFarClipScale(1.0f);
    folder.Write("levels/bench/bench_GBSP.sbin", ovTest::SceneFileBytes(*bsp));
    delete bsp;
    spSceneNodeFactory::Shutdown();
    folder.Write("levels/bench/bench.collisionScene",
                 plSceneTest::WriteSceneFile(plSceneTest::SmallScene(), false));
}

void BM_InGamePass(benchmark::State& state)
{
    hostSettings settings = hostSettings::Current();
    settings.clock = hostClockKind::Virtual;
    hostSettings::Set(settings);
    hostClock::Reset(hostClockKind::Virtual);
    kswSetTraceMask(0);
    benchHostFolder folder("game-run");
    WriteFiles(folder);

    shPlatformPreStartup();
    ovInputConfigUtil::InitConfigMaps();
    utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
    utRegionAndBroadcast::Startup();
    auto* config = new shGameConfig;
    config->m_sceneDirectory = "levels/bench";
    config->m_defaultScene = "bench";
    config->m_enableCantor = false;
    config->m_syncMethod = 3;
    // The frames take the device's own work, not the wait for the display.
    config->m_disablePS2VSync = true;
    auto* profiler = new utExecutionProfiler;
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    ovMetaGameTransientData::Startup();
    ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);

    auto* game = new ovGame;
    game->Startup();
    ovView& view = *game->GetView(0);
    view.HeadToFixedCamera(mlVector3D(0.0f, 0.0f, 10.0f),
                           CalcCameraOrientation(mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(1.0f, 0.0f, 0.0f)),
                           90.0f, 0.0f);
    const float step = game->GetSimulationStepTime();
    for (auto _ : state)
    {
        profiler->BeginFrame();
        game->RenderFrame();
        game->PreExecuteSimulationsLongTick(step);
        game->ExecuteSimulations();
        game->PostExecuteSimulationsLongTick(step);
        profiler->EndFrame();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["budget"] = benchmark::Counter(
        c_frameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    game->Shutdown();
    delete game;
    ovMetaGameTransientData::Shutdown();
    ovTransientOptions::SetGameContext(ovGameContext_None);
    delete profiler;
    delete config;
    utRegionAndBroadcast::Shutdown();
}
BENCHMARK(BM_InGamePass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
