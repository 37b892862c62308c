// library: orv_game
// One simulation step of 80 creature bodies, 20 each of the Riduri, the Rottermite, the Vovudedo and the
// Mulkoran, each with its full command list: half of each kind moving between two points, half busy
// (the Riduri shooting, the Rottermite howling, the Mulkoran swinging its club whenever ready, the
// Vovudedo idling); each body's clips, then its update. Beside it the reference of the same bodies'
// clips alone. Against a 33.3 ms frame the step should stay well under a millisecond; the heap
// allocations of the updates are counted and shown.

#include "bench/BENCH_GrantedGuns.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/kinds/OV_ActorMulkoran.h"
#include "game/actors/kinds/OV_ActorRiduri2.h"
#include "game/actors/kinds/OV_ActorRottermite.h"
#include "game/actors/kinds/OV_ActorVovudedo.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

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

constexpr int c_eachKind = 20;
constexpr float c_step = 1.0f / 30.0f;

// Three entries of the same shape, each with one sample. The last line ends with two closing
// braces, one for its own entry and one for the whole list, so an added entry must go before the
// very last brace.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Riduri_Walk\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"step\"\n}\n"
                           "1\n~Mulkoran_Bat\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"bat\"\n}\n"
                           "1\n~Rottermite_FlameBreath\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"breath\"\n}\n}\n";

const ovWeaponSystem::WeaponType c_guns[] = {ovWeaponSystem::WeaponType_RiduriLaser,
                                             ovWeaponSystem::WeaponType_RottermiteHowl,
                                             ovWeaponSystem::WeaponType_MulkoranClub};

// The libraries, the sound system over a list of a few of the bodies' sounds, the guns and the models.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{c_soundList, "kinds"};
    std::vector<std::unique_ptr<ovTest::EnemyTestModel>> models;
    ovWeaponSystem::ManagerStartupDetails details{c_eachKind, 0};

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The game's step time is set to the same value that Body::Update passes on, so code that
        // reads either works with one step length.
        ovGame::SetStepTime(c_step);
        for (ovWeaponSystem::WeaponType type : c_guns)
        {
            // The game's own maker, registered by an earlier start-up, gives way to the bench's.
            ovWeaponSystem::RemoveManagerMaker(ovWeaponSystem::GetManagerClassName(type));
            ovWeaponSystem::RegisterManagerMaker(ovWeaponSystem::GetManagerClassName(type), nullptr, &benchGrantedGunManager::Make);
        }
        ovWeaponSystem::Startup();
        for (ovWeaponSystem::WeaponType type : c_guns)
            ovWeaponSystem::InitWeaponManager(type, &details);
        // A named list so that two models can share it; its elements live until the constructor
        // returns, long enough for both uses. FIRE hangs under Fulcrum, so the two offsets add up
        // to (0.5, 0, 1.2).
        const std::initializer_list<ovTest::EnemyTestModel::Node> gunNodes = {
            {"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)}, {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}};
        models.emplace_back(new ovTest::EnemyTestModel(
            "Riduri", gunNodes,
            {{"SHOOTLOOPA", 0.5f}, {"SHOOTLOOPB", 0.5f}, {"SHOOTLOOPC", 0.5f}, {"DIE", 1.0f}, {"RUN", 1.0f},
             {"TURN90LR", 1.0f}, {"PATROLWALK", 1.0f}, {"BATTLEWAIT", 1.0f}, {"PATROLWAITA", 1.0f},
             {"PATROLWAITB", 1.0f}, {"PATROLWAITC", 1.0f}, {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f},
             {"POPUP", 1.0f}, {"LSIDELEAP", 0.7f}, {"RSIDELEAP", 0.7f}, {"SURPRISE", 0.5f}, {"RELOAD", 0.5f}}));
        models.emplace_back(new ovTest::EnemyTestModel(
            "Rottermite", gunNodes,
            {{"HOWL", 1.0f}, {"HIT", 0.5f}, {"DIE", 1.0f}, {"RUN", 0.6f}, {"LEAP", 0.8f}, {"DROP", 0.7f}}));
        models.emplace_back(new ovTest::EnemyTestModel(
            "Vovudedo", {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 0.5f)}},
            {{"RUN", 0.7f}, {"HIT", 0.5f}, {"ANGER", 0.6f}, {"SMOKE", 1.0f}, {"DRINK", 1.0f}}));
        models.emplace_back(new ovTest::EnemyTestModel(
            "Mulkoran", {{"CollGeo_MeleeWeapon", nullptr, mlVector3D(0.8f, 0.0f, 1.2f)}},
            {{"WALK", 1.0f}, {"DIE", 1.0f}, {"WAITCLUB", 1.0f}, {"ATTACK", 0.8f}}));
    }
    ~World()
    {
        ovWeaponSystem::Shutdown();
    }
};

// The static is made at the first call, once for the process, so later runs find the libraries
// started and the makers in place.
World& TheWorld()
{
    static World s_world;
    return s_world;
}

struct Body
{
    std::unique_ptr<ovConcreteActorRules> body;
    ovTest::RecordingCreature creature;
    bool mover = false;
    // Set for every Vovudedo, movers included; it has an effect only when mover is false.
    bool idler = false;
    bool there = false;
    int attacks = 0;

    Body(ovConcreteActorRules* made, const char* name) : body(made), creature(nullptr, name) {}

    void StepClips() { ovTest::EnemyTestModel::StepClips(*body->GetActor(), c_step); }
    // At most one of the three roles acts in a step, and mover is tested first: a mover that is
    // not ready starts nothing, since both other branches ask for !mover. The body's Update runs
    // in every case, so commands under way go on.
    void Update()
    {
        if (mover && body->IsMoveReady() && !body->IsMoveActive())
        {
            there = !there;
            // The offset is added to the present position: x alternates between +12 and -12, and y
            // gains 3 each time. A body at (20, 8) aims first for (32, 11) and, once there, for
            // (20, 14).
            body->StartMove(body->GetPosition() + mlVector3D(there ? 12.0f : -12.0f, 3.0f, 0.0f));
        }
        else if (!mover && idler && body->IsIdleReady())
        {
            body->StartIdle(ActorIdle_Alert);
            // An idle that took hold is counted along with the attacks, so the attacks counter
            // covers both; one that is not active after the call adds nothing.
            attacks += body->IsIdleActive() ? 1 : 0;
        }
        else if (!mover && !idler && body->IsAttackReady(0))
        {
            body->StartAttack(0);
            attacks += body->IsAttackActive(0) ? 1 : 0;
        }
        body->Update(c_step);
    }
};

std::vector<std::unique_ptr<Body>> MakeBodies()
{
    std::vector<std::unique_ptr<Body>> bodies;
    for (int i = 0; i < c_eachKind; ++i)
    {
        bodies.push_back(std::make_unique<Body>(new ovActorRiduri2, "ovActorRiduri2"));
        bodies.push_back(std::make_unique<Body>(new ovActorRottermite, "ovActorRottermite"));
        bodies.push_back(std::make_unique<Body>(new ovActorVovudedo, "ovActorVovudedo"));
        // Marks the body just added, so this line has to stay directly after the Vovudedo's
        // push_back.
        bodies.back()->idler = true;
        bodies.push_back(std::make_unique<Body>(new ovActorMulkoran, "ovActorMulkoran"));
    }
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        Body& b = *bodies[i];
        // The kinds were added in turn, so i / 4 is the round and the even rounds move: bodies 0
        // to 3 move, 4 to 7 are busy, and so on, ten of each kind either way.
        b.mover = (i / 4) % 2 == 0;
        // A grid of ten columns and eight rows, 4 units apart: body 25 starts at (20, 8, 0).
        const mlVector3D at(4.0f * static_cast<float>(i % 10), 4.0f * static_cast<float>(i / 10), 0.0f);
        b.creature.PlaceAt(at);
        b.body->Initialise(at, mlQuaternionIdentity, &b.creature);
        b.body->TeleportIn(static_cast<ovTeleportInType>(0));
        // The Vovudedo has no target; the Mulkoran's club needs none.
        if (ovActorInterestPointInfo2Wrapper* target = b.idler ? nullptr : b.body->GetTargetControl(0))
            target->SetInterest(at + mlVector3D(10.0f, 0.0f, 1.0f));
    }
    return bodies;
}

// Each call makes its own 80 bodies in the shared world and clears them at the end, so the moves
// and attacks of one run do not carry into the next. With update false the bodies are still made,
// but only their clips advance.
void Run(benchmark::State& state, bool update)
{
    TheWorld();
    std::vector<std::unique_ptr<Body>> bodies = MakeBodies();
    // The step adds to the caller's total, so warm-up and measured steps use the same code with
    // separate totals. The counter is made after the clips have advanced and sees the bodies'
    // updates alone.
    const auto step = [&bodies, update](int& allocations)
    {
        for (auto& b : bodies)
            b->StepClips();
        kswTest::AllocationCounter counter;
        if (update)
            for (auto& b : bodies)
                b->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    // The test clips log their calls: room for a step's lines, emptied before each step.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(16384);
    const int shotsBefore = benchGrantedGun::s_shots;
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    int attacks = 0;
    for (auto& b : bodies)
        attacks += b->attacks;
    state.counters["attacks"] = attacks;
    state.counters["shots"] = benchGrantedGun::s_shots - shotsBefore;
    state.counters["allocations"] = allocations;
    // A full run without a single attack or idle would time bodies that do too little, so it is
    // reported as an error and not as a time.
    if (update && attacks == 0)
        state.SkipWithError("no body attacked");
    if (update && allocations != 0)
        state.SkipWithError("a step allocated");
    // Counts bodies, 80 per iteration, so the reported rate is body steps per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
    // Within a Body the creature is destroyed before the body that was initialised with it, so
    // each body is uninitialised while its creature still exists.
    for (auto& b : bodies)
        b->body->Uninitialise();
    bodies.clear();
}

void BM_CreatureKindsStep80(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_CreatureKindsStep80)->Unit(benchmark::kMicrosecond);

void BM_CreatureKindsClipsOnly80(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_CreatureKindsClipsOnly80)->Unit(benchmark::kMicrosecond);

} // namespace
