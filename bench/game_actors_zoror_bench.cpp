// library: orv_game
// One simulation step of 50 blue Zorors: a third running after a moving point, a third idling, a
// third in the beeping countdown glow over their bombs' edge sets; each Zoror's clips, then its
// update. Beside it the reference of the same bodies' clips alone. Against a 33.3 ms frame the step
// should stay under 500 us; the heap allocations of the steps are counted (none are allowed).

#include "bench/BENCH_SoundBed.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZororModel.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/kinds/OV_ActorZoror2.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int c_zorors = 50;
constexpr float c_step = 1.0f / 30.0f;

const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Zoror_Giggle\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"giggle\"\n}\n"
                           "1\n~Zoror_BombBeep\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"beep\"\n}\n"
                           "1\n~Footstep_Water\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"splash\"\n}\n}\n";

// The libraries, the sound system over a list of the Zoror's sounds, the bomb's edge set and the
// Zoror's model.
struct World
{
    shGameConfig config;
    shRandom random;
    spTest::TestRenderDevice device;
    std::unique_ptr<ovModelArchive> archive;
    std::unique_ptr<ovDeferredRenderControl> control;
    std::unique_ptr<ovTest::ZororModel> model;
    benchSoundBed sound{c_soundList, "zoror"};

    World()
    {
        spTest::UseMemoryVertexSets(device);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovGame::SetStepTime(c_step);
        control = std::make_unique<ovDeferredRenderControl>();
        archive = std::make_unique<ovModelArchive>();
        spMeshSurface* bomb = ovTest::Cube(mlVector3D(0.0f, 0.0f, 0.0f), 0.1f);
        archive->CreateEdgeSet(*bomb, ovModelDescription("Bomb_geo", "blueotasi", ovModelDescription::Flag_Optimised,
                                                         ovManagedNodeType_None),
                               false);
        model = std::make_unique<ovTest::ZororModel>(bomb);
    }
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

struct Zoror
{
    std::unique_ptr<ovActorZoror2> body = std::make_unique<ovActorZoror2>();
    ovTest::RecordingCreature creature{nullptr, "ovActorZoror"};
    int role = 0; // 0 runs, 1 idles, 2 glows
    int steps = 0;

    void Step(bool update)
    {
        ovTest::ZororModel::StepClips(*body->GetActor(), c_step);
        if (!update)
            return;
        ++steps;
        if (role == 0)
            body->StartMove(mlVector3D(20.0f * static_cast<float>(steps % 7), static_cast<float>(steps % 5), 0.0f));
        else if (role == 1 && !body->IsIdleActive())
            body->StartIdle(ActorIdle_Alert);
        body->Update(c_step);
    }
};

void Run(benchmark::State& state, bool update)
{
    TheWorld();
    std::vector<std::unique_ptr<Zoror>> zorors;
    for (int i = 0; i < c_zorors; ++i)
    {
        zorors.push_back(std::make_unique<Zoror>());
        Zoror& z = *zorors.back();
        z.role = i % 3;
        z.creature.PlaceAt(mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
        z.body->Initialise(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlQuaternionIdentity, &z.creature);
        if (z.role == 2)
            z.body->StartSpecific(0);
    }
    for (int warm = 0; warm < 30; ++warm)
        for (auto& z : zorors)
            z->Step(update);
    // The test clips log their calls: room for a step's lines, emptied before each step.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(4096);
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        kswTest::AllocationCounter counter;
        for (auto& z : zorors)
            z->Step(update);
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    state.SetItemsProcessed(state.iterations() * c_zorors);
    zorors.clear();
}

void BM_ZororStep50(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_ZororStep50)->Unit(benchmark::kMicrosecond);

void BM_ZororClipsOnly50(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_ZororClipsOnly50)->Unit(benchmark::kMicrosecond);

} // namespace
