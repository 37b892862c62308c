// library: orv_game
// One simulation step of the Mutant's body on its test figure: the fight in stage two (zaps, spits,
// the crawl after a player standing in the tunnel), its eyes, the scrolling tunnel with its ten red
// lights and the health-coloured lighting; the figure's clips, then the body's update. Beside it the
// reference of the clips alone. Against a 33.3 ms frame one update should stay under 50 us; the heap
// allocations of a hundred steps are counted (none are allowed).

#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_MutantModel.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/bosses/mutant/OV_ActorMutant.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

constexpr float c_step = 1.0f / 30.0f;

// The libraries, the sound system over the Mutant's sounds, its figures and its tunnel's files.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{benchSoundListText({"Nuclear_Machine", "Door_Slam", "Mutant_Thump", "Spit_Fall"}), "mutant"};
    benchHostFolder folder{"mutant-tunnel"};
    std::unique_ptr<ovTest::MutantModel> model;
    std::unique_ptr<ovModelArchive> archive;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovEvent::Startup();
        model = std::make_unique<ovTest::MutantModel>();
        std::filesystem::create_directories(folder.Path() + "/animation/tunnel");
        model->WriteTunnel(
            [this](const std::string& name, const std::string& tree)
            {
                benchZipWriter zip;
                zip.Add(name + ".sbin", tree, 0, benchCrc(tree), tree.size());
                zip.WriteTo(folder.Path() + "/animation/tunnel/" + name + ".zip");
            });
        archive = std::make_unique<ovModelArchive>();
    }
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

void Run(benchmark::State& state, bool update)
{
    TheWorld();
    ovTest::RecordingCreature creature{nullptr, "ovActorMutant"};
    ovTest::RecordingCreature player;
    ovPlayerManager::GetInstance()->RegisterPlayer(player);
    player.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    auto body = std::make_unique<ovActorMutant>();
    body->Initialise(mlVector3D(30.0f, 0.0f, 0.0f), mlQuaternionIdentity, &creature);
    body->SetStage(&ovActorMutant::StageTwo);
    body->SetPlayerSpeed(10.0f);

    auto step = [&]()
    {
        ovTest::MutantModel::StepClips(*body->GetActor(), c_step);
        if (!update)
            return;
        // Kept in stage two, its get-him side trip left out.
        body->SetHealth(1000.0f);
        if (body->GetMode() == &ovActorMutant::GetHimMode)
            body->SetMode(nullptr);
        body->Update(c_step);
    };
    for (int warm = 0; warm < 60; ++warm)
        step();
    benchRunCountingAllocations(state, step);
    body->Uninitialise();
    body.reset();
    ovPlayerManager::Shutdown();
}

void BM_MutantUpdate(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_MutantUpdate)->Unit(benchmark::kMicrosecond);

void BM_MutantClipsOnly(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_MutantClipsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
