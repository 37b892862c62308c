// library: orv_game
// One simulation step of 20 Zudureds: a third walking between two points, a third firing their
// sweeping six-shot volleys, a third firing single harpoon shots, each with its full command list;
// each Zudured's clips, then its update. Beside it the reference of the same bodies' clips alone.
// Against a 33.3 ms frame the step should stay under 300 us; the heap allocations of the updates are
// counted (none are allowed; the test clips' own call log is left out).

#include "bench/BENCH_GrantedGuns.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZuduredModel.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/enemies/OV_ActorZudured.h"
#include "game/frontend/saves/OV_TransientOptions.h"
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

constexpr int c_zudureds = 20;
constexpr float c_step = 1.0f / 30.0f;

const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Zudured_Harpoon_Volley\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"volley\"\n}\n"
                           "1\n~Zudured_Harpoon\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"harpoon\"\n}\n}\n";

// The libraries, the sound system over a list of the Zudured's sounds, the guns and the model.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{c_soundList, "zudured"};
    std::unique_ptr<ovTest::ZuduredModel> model;
    ovWeaponSystem::ManagerStartupDetails details{2 * c_zudureds, 0};

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovGame::SetStepTime(c_step);
        // The game's own maker, registered by an earlier start-up, gives way to the bench's.
        ovWeaponSystem::RemoveManagerMaker("ovZuduredGunManager");
        ovWeaponSystem::RegisterManagerMaker("ovZuduredGunManager", nullptr, &benchGrantedGunManager::Make);
        ovWeaponSystem::Startup();
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_ZuduredGun, &details);
        model = std::make_unique<ovTest::ZuduredModel>("AnimProto_Zudured", "AnimSourceSet_Zudured");
    }
    ~World()
    {
        ovWeaponSystem::Shutdown();
    }
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

struct Zudured
{
    std::unique_ptr<ovActorZudured> body = std::make_unique<ovActorZudured>();
    ovTest::RecordingCreature creature{nullptr, "ovActorZudured"};
    int role = 0; // 0 walks, 1 fires volleys, 2 fires single shots
    bool there = false;
    int attacks = 0;

    void StepClips() { ovTest::ZuduredModel::StepClips(*body->GetActor(), c_step); }
    void Update()
    {
        if (role == 0 && body->IsMoveReady() && !body->IsMoveActive())
        {
            there = !there;
            body->StartMove(body->GetPosition() + mlVector3D(there ? 12.0f : -12.0f, 3.0f, 0.0f));
        }
        else if (role != 0 && body->IsAttackReady(role - 1))
        {
            body->StartAttack(role - 1);
            attacks += body->IsAttackActive(role - 1) ? 1 : 0;
        }
        body->Update(c_step);
    }
};

void Run(benchmark::State& state, bool update)
{
    TheWorld();
    std::vector<std::unique_ptr<Zudured>> zudureds;
    for (int i = 0; i < c_zudureds; ++i)
    {
        zudureds.push_back(std::make_unique<Zudured>());
        Zudured& z = *zudureds.back();
        z.role = i % 3;
        const mlVector3D at(4.0f * static_cast<float>(i), 0.0f, 0.0f);
        z.creature.PlaceAt(at);
        z.body->Initialise(at, mlQuaternionIdentity, &z.creature);
        z.body->GetTargetControl(0)->SetInterest(at + mlVector3D(10.0f, 0.0f, 1.0f));
    }
    const auto step = [&zudureds, update](int& allocations)
    {
        for (auto& z : zudureds)
            z->StepClips();
        // The test clips' call log allocates; the Zudureds' own updates must not.
        kswTest::AllocationCounter counter;
        if (update)
            for (auto& z : zudureds)
                z->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    // The test clips log their calls: room for a step's lines, emptied before each step.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(8192);
    const int shotsBefore = benchGrantedGun::s_shots;
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    int attacks = 0;
    for (auto& z : zudureds)
        attacks += z->attacks;
    state.counters["attacks"] = attacks;
    state.counters["shots"] = benchGrantedGun::s_shots - shotsBefore;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    if (update && attacks == 0)
        state.SkipWithError("no Zudured attacked");
    state.SetItemsProcessed(state.iterations() * c_zudureds);
    for (auto& z : zudureds)
        z->body->Uninitialise();
    zudureds.clear();
}

void BM_ZuduredStep20(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_ZuduredStep20)->Unit(benchmark::kMicrosecond);

void BM_ZuduredClipsOnly20(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_ZuduredClipsOnly20)->Unit(benchmark::kMicrosecond);

} // namespace
