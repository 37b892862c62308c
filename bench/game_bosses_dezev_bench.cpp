// library: orv_game
// One simulation step of the Dezev's body on its test figure outside cut-scenes: the hover move and the
// tracking turn running, the four tentacles aiming and shooting (eight held-trigger guns and tazers on
// recording weapons), the four 60-segment tentacles laid along their curves and the hover's lag with
// one sample a step shifting its three 200-entry histories. Beside it the reference of the figure's
// clips alone. Against a 33.3 ms frame one step should stay under 100 us; the heap allocations of a
// hundred steps are counted (none are allowed).

#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_DezevModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

// A little over a thirtieth: every step takes one sample.
constexpr float c_step = 0.034f;

// The libraries, the sound system, the event board, the Dezev's weapons and its figure.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{"~SoundList\n{\n1\n~Dezev_Glob_01\n{\nMinDist:        \t1\nVolume:         \t1\n"
                        "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"Dezev_Glob_01\"\n}\n}\n",
                        "dezev"};
    ovTest::RecordingWeapons weapons;
    std::unique_ptr<ovTest::DezevModel> model;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovEvent::Startup();
        weapons.Start({ovWeaponSystem::WeaponType_DezevCaronaProjectile, ovWeaponSystem::WeaponType_DezevGreenProjectile,
                       ovWeaponSystem::WeaponType_DezevFireyProjectile, ovWeaponSystem::WeaponType_QueenMelee},
                      3, 1000000, 12);
        model = std::make_unique<ovTest::DezevModel>();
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
    ovTest::RecordingCreature creature{nullptr, "ovActorDezev"};
    auto body = std::make_unique<ovActorDezev>();
    body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &creature);
    body->GetActor()->SetParent(&root);
    const mlVector3D aim(30.0f, 10.0f, 2.0f);
    for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
        body->AimTentacleAt(i, &aim, i % 2 != 0);

    int steps = 0;
    auto step = [&]()
    {
        ++steps;
        ovTest::DezevModel::StepClips(*body->GetActor(), c_step);
        if (!update)
            return;
        if (!body->IsMoveActive())
        {
            const float a = static_cast<float>(steps) * c_mlDegreesToRadians;
            body->StartMove(mlVector3D(40.0f * std::cos(a), 40.0f * std::sin(a), 0.0f));
            body->StartTurnOnSpot(true);
        }
        if (steps % 5 == 0)
            for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
                body->ShootTentacle(i);
        body->Update(c_step);
        for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
            body->GetTentacle(i)->Update();
    };
    for (int warm = 0; warm < 60; ++warm)
        step();
    benchRunCountingAllocations(state, step);
    body->Uninitialise();
    body.reset();
}

void BM_DezevUpdate(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_DezevUpdate)->Unit(benchmark::kMicrosecond);

void BM_DezevClipsOnly(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_DezevClipsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
