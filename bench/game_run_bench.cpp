// library: orv_game
// One pass of the in-game frame loop over the test-made level (a floor of the BSP world seen from a
// fixed camera above it, a collision scene, a placement database without creatures), and over the
// demo arena in its fight: the rendered
// frame through the console device and the graphics model, then one simulation step with its long
// tick, timed on the wall clock (the graphics model draws on threads of its own). The frame budget of
// the default pacing is two refreshes, 33.3 ms: "budget" is the share of it a pass takes.

#include "tests/game/support/OV_TestLevelFiles.h"
#include "tests/support/KSW_AllocationCounter.h"
#include "tests/physics/PL_SceneFixtures.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"
#include "tests/game/support/OV_MaterialDatabases.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/shell/SH_Startup.h"
#include "game/ui/OV_UIItemList.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/PAD_Pad.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/OV_InputConfig.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "shell/SH_RegionCodeFile.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <memory>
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
    // The in-game menus every level loads.
    std::filesystem::create_directories(folder.Path() + "/userinterface/uidata/ingame");
    std::filesystem::create_directories(folder.Path() + "/userinterface/menus");
    folder.Write("userinterface/uidata/ingame/00ingame.tui", RepositoryDiscFile("USERINTERFACE/UIDATA/INGAME/00INGAME.TUI"));
    folder.Write("userinterface/menus/arrow.btf", RepositoryDiscFile("USERINTERFACE/MENUS/ARROW.BTF"));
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

// The game as the shell starts it for a level (virtual clock, no sound driver, no wait for the display),
// one pass of the frame loop at a time; stopped again when it goes.
class InGameRun
{
public:
    // plugIn runs once the platform is up, before the game opens its ports.
    InGameRun(const char* sceneDirectory, const char* scene, void (*plugIn)() = nullptr)
    {
        hostSettings settings = hostSettings::Current();
        settings.clock = hostClockKind::Virtual;
        hostSettings::Set(settings);
        hostClock::Reset(hostClockKind::Virtual);
        kswSetTraceMask(0);
        shPlatformPreStartup();
        if (plugIn != nullptr)
            plugIn();
        ovInputConfigUtil::InitConfigMaps();
        ovUIScreenList::Install();
        ovUIItemList::Install();
        utRegionAndBroadcast::SetCodeFileReader(&shReadRegionCodeFile);
        utRegionAndBroadcast::Startup();
        m_config = std::make_unique<shGameConfig>();
        m_config->m_sceneDirectory = sceneDirectory;
        m_config->m_defaultScene = scene;
        m_config->m_enableCantor = false;
        m_config->m_syncMethod = 3;
        // The frames take the device's own work, not the wait for the display.
        m_config->m_disablePS2VSync = true;
        m_profiler = std::make_unique<utExecutionProfiler>();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        m_game = std::make_unique<ovGame>();
        m_game->Startup();
    }
    ~InGameRun()
    {
        m_game->Shutdown();
        m_game.reset();
        ovMetaGameTransientData::Shutdown();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        m_profiler.reset();
        m_config.reset();
        utRegionAndBroadcast::Shutdown();
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
    }
    InGameRun(const InGameRun&) = delete;
    InGameRun& operator=(const InGameRun&) = delete;

    ovGame& Game() { return *m_game; }
    // The rendered frame, then one simulation step with its long tick.
    void Pass()
    {
        const float step = m_game->GetSimulationStepTime();
        m_profiler->BeginFrame();
        m_game->RenderFrame();
        m_game->PreExecuteSimulationsLongTick(step);
        m_game->ExecuteSimulations();
        m_game->PostExecuteSimulationsLongTick(step);
        m_profiler->EndFrame();
    }

private:
    // The game's random sequence, which the creatures and effects draw from.
    shRandom m_random;
    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<utExecutionProfiler> m_profiler;
    std::unique_ptr<ovGame> m_game;
};

void SetBudget(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["budget"] = benchmark::Counter(
        c_frameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_InGamePass(benchmark::State& state)
{
    benchHostFolder folder("game-run");
    WriteFiles(folder);
    // A pad in port 0: without one the in-game menus hold the game for the missing controller.
    InGameRun run("levels/bench", "bench",
                  []
                  {
                      padPorts::SetModel(0, padModel::DualShock2);
                      padPorts::SetConnected(0, true);
                  });
    run.Game().GetView(0)->HeadToFixedCamera(
        mlVector3D(0.0f, 0.0f, 10.0f),
        CalcCameraOrientation(mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(1.0f, 0.0f, 0.0f)), 90.0f, 0.0f);
    // The pad is seen before the timed passes.
    for (int i = 0; i < 8; ++i)
        run.Pass();
    for (auto _ : state)
        run.Pass();
    SetBudget(state);
}
BENCHMARK(BM_InGamePass)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level of the checkout's disc played by the level part of a pad script (from its "P0 ANALOG" line;
// step s at refresh 2s + `offset` of the script when the program plays it): untimed up to step `from`,
// and on until at least `crowd` creatures with the actor name are in play, then timed one pass a step.
// Those creatures go in the "creatures" counter, the allocations of the timed passes in the
// "allocations" counter.
void PlayLevelFromStep(benchmark::State& state, const char* sceneDirectory, const char* scene, const char* pad,
                       long offset, int32_t from, const char* actor = nullptr, int crowd = 0)
{
    const benchCheckoutDisc disc;
    // Pad 0 plugged in as the program's settings plug it, before the game opens its port; the level
    // part of the script follows once the level is up.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("orv-bench-plug-" + std::to_string(getpid()) + ".pad")).string();
    std::ofstream(path) << "0 P0 DIGITAL\n";
    static const std::string plug = "script:" + path;
    InGameRun run(sceneDirectory, scene,
                  []
                  {
                      hostSettings settings = hostSettings::Current();
                      std::snprintf(settings.pad[0], sizeof(settings.pad[0]), "%s", plug.c_str());
                      hostSettings::Set(settings);
                      padPorts::LoadFromSettings();
                  });
    std::filesystem::remove(path);
    const int64_t start = static_cast<int64_t>(hostClock::VBlanksAt(hostClock::Cycles()));
    std::ifstream in(benchSourceDir() + "/" + pad);
    std::ostringstream script;
    bool inLevel = false;
    for (std::string line; std::getline(in, line);)
    {
        inLevel = inLevel || line.find("P0 ANALOG") != std::string::npos;
        long refresh = 0;
        char rest[64] = {};
        if (inLevel && std::sscanf(line.c_str(), "%ld %63[^\n]", &refresh, rest) == 2 && refresh >= offset)
            script << start + refresh - offset << " " << rest << "\n";
    }
    char error[256];
    if (!padPorts::LoadScript(script.str().c_str(), error, sizeof(error)))
    {
        state.SkipWithError(error);
        return;
    }
    const uint64_t twoRefreshes = hostClock::VBlankCycle(2) - hostClock::VBlankCycle(0);
    auto pass = [&]
    {
        run.Pass();
        hostClock::Advance(twoRefreshes);
    };
    // Untimed up to the step, then on until at least `crowd` creatures of the actor are in play.
    auto inPlay = [&]
    {
        int count = 0;
        for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
             creature = creature->GetNextActive())
            count += actor == nullptr || creature->GetActorName() == actor ? 1 : 0;
        return count;
    };
    while (ovGame::GetSimulationFrameCounter() < from || inPlay() < crowd)
    {
        if (ovGame::GetSimulationFrameCounter() > from + 10000)
        {
            state.SkipWithError("the creatures never came");
            return;
        }
        pass();
    }
    state.counters["creatures"] = inPlay();
    kswTest::AllocationCounter counter;
    for (auto _ : state)
        pass();
    state.counters["allocations"] = counter.GetHeapCount() + static_cast<double>(counter.GetStringCount());
    SetBudget(state);
}

// The demo arena, played by tools/developer.pad as ./run plays it (step s at refresh 2s + 332 there), timed
// over the 200 steps from step 300 in which the player fights both Skrags, its bolts, their impacts and
// the creatures' bodies in play.
void BM_InGamePassArena(benchmark::State& state)
{
    PlayLevelFromStep(state, "levels/demo/", "demo", "tools/developer.pad", 332, 300);
}
BENCHMARK(BM_InGamePassArena)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The gallery's busiest station, played by tools/arenas/gallery.pad (step s at refresh 2s + 580 there):
// the three Riduri that come together after the Dog Poop, their lasers and the player's bolts, timed
// over 200 steps from when all three are in play.
void BM_InGamePassGalleryBusiestStation(benchmark::State& state)
{
    PlayLevelFromStep(state, "levels/gallery/", "gallery", "tools/arenas/gallery.pad", 580, 0, "ovActorRiduri2", 3);
}
BENCHMARK(BM_InGamePassGalleryBusiestStation)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();


} // namespace
