// library: orv_game
// One simulation step of the Mech's body on its test model: walking back and forth between two points
// on its leg gait (lifts, carried feet, the sag of the body), its turret tracking a node across its
// path, its pods spinning behind open doors, its knees wobbling, its attacks checked and the swivel
// sound following it; the model's clips, then the body's update. Beside it the reference of the same
// clips alone. Against a 33.3 ms frame one update should stay under 50 us; the heap allocations of
// the steps are counted (none are allowed).

#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_MechModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/kinds/OV_ActorMech.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

constexpr float c_step = 1.0f / 30.0f;

std::string MechSoundList()
{
    std::string text = "~SoundList\n{\n";
    for (const char* name : {"Mech_SwivelLoop", "Mech_LegLift", "Mech_Walk", "Mech_Walk2", "Mech_Jerk"})
    {
        text += "1\n~";
        text += name;
        text += "\n{\nMinDist:        \t1\nVolume:         \t1\nMinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"";
        text += name;
        text += "\"\n}\n";
    }
    return text + "}\n";
}

// The libraries, the sound system over the Mech's sounds and the Mech's model with quiet clips.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{MechSoundList(), "mech"};
    std::unique_ptr<ovTest::MechModel> model;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovGame::SetStepTime(c_step);
        model = std::make_unique<ovTest::MechModel>(true, std::string(), true);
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
    spSceneNode aim;
    aim.SetParent(&root);
    ovInitialCreatureData data;
    data.SetHealth(2000.0f);
    ovTest::RecordingCreature creature{nullptr, "ovActorMech"};
    creature.SetCreatureData(&data);
    auto body = std::make_unique<ovActorMech>();
    body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &creature);
    body->GetActor()->SetParent(&root);
    body->SetTurretInterest(&aim);
    body->OpenVivizoreDoor();
    body->SetWobbleKnees(0.1f, 1.5f);

    int steps = 0;
    auto step = [&]() {
        ovTest::MechModel::StepClips(*body->GetActor(), c_step);
        if (!update)
            return;
        ++steps;
        aim.SetPosition(mlVector3D(10.0f, static_cast<float>(steps % 40) - 20.0f, 2.0f));
        if (!body->IsMoving())
            body->MoveCommand(mlVector3D((steps / 200) % 2 == 0 ? 15.0f : -15.0f, 0.0f, 0.0f), 1.0f, 1.0f);
        body->FireWeapon(steps % 6, mlVector3D(10.0f, 0.0f, 2.0f));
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
    aim.SetParent(nullptr);
}

void BM_MechUpdate(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_MechUpdate)->Unit(benchmark::kMicrosecond);

void BM_MechClipsOnly(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_MechClipsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
