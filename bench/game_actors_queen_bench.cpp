// library: orv_game
// One simulation step of the Queen's body on her test figure: her fight running through stage one
// (looks, turns after a player circling the arena, tentacle attacks, roars, the summoning), her
// three tentacles and the helicopter with its engine sound; the figures' clips, then the body's
// update. Beside it the reference of the same clips alone. Against a 33.3 ms frame one update should
// stay under 50 us; the heap allocations of the steps are counted (none are allowed).

#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_QueenModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/kinds/OV_ActorQueen.h"
#include "game/actors/kinds/OV_ActorQueenHelicopter.h"
#include "game/actors/kinds/OV_ActorQueenTentacle.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

constexpr float c_step = 1.0f / 30.0f;

std::string QueenSoundList()
{
    std::string text = "~SoundList\n{\n";
    for (const char* name :
         {"Helicopter", "Queen_Howl", "Queen_Bark", "Queen_FlameBreath", "Queen_GroanShort"})
    {
        text += "1\n~";
        text += name;
        text += "\n{\nMinDist:        \t1\nVolume:         \t1\nMinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"";
        text += name;
        text += "\"\n}\n";
    }
    return text + "}\n";
}

// The libraries, the sound system over the Queen's sounds, the event board and her figures.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{QueenSoundList(), "queen"};
    std::unique_ptr<ovTest::QueenModel> model;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovEvent::Startup();
        model = std::make_unique<ovTest::QueenModel>();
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
    spSceneNode root;
    ovTest::RecordingCreature creature{nullptr, "ovActorQueen"};
    ovTest::RecordingCreature player;
    ovPlayerManager::GetInstance()->RegisterPlayer(player);
    auto body = std::make_unique<ovActorQueen>();
    body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &creature);
    body->GetActor()->SetParent(&root);
    body->GetHelicopter()->GetActor()->SetParent(&root);

    int steps = 0;
    auto step = [&]()
    {
        ++steps;
        ovTest::QueenModel::StepClips(*body->GetActor(), c_step);
        ovTest::QueenModel::StepClips(*body->GetHelicopter()->GetActor(), c_step);
        for (int i = 0; i < ovActorQueen::c_tentacleCount; ++i)
            ovTest::QueenModel::StepClips(*body->GetTentacle(i)->GetActor(), c_step);
        if (!update)
            return;
        // The player walks round the arena, a degree a step.
        const float a = static_cast<float>(steps) * c_mlDegreesToRadians;
        player.PlaceAt(mlVector3D(60.0f * std::cos(a), 60.0f * std::sin(a), 0.0f));
        body->Update(c_step);
    };
    for (int warm = 0; warm < 60; ++warm)
        step();
    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        step();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    body->Uninitialise();
    body.reset();
    ovPlayerManager::Shutdown();
}

void BM_QueenUpdate(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_QueenUpdate)->Unit(benchmark::kMicrosecond);

void BM_QueenClipsOnly(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_QueenClipsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
