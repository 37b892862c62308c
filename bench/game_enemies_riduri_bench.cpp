// library: orv_game
// One simulation step of 40 enemy bodies, 10 each of the HoverDroid, the Shnoova, the BlueRiduri and
// the SharkGuy, each with its full command list: half of each kind moving between two points, half
// attacking whenever ready (the HoverDroid with its shield and lights, the Shnoova its flame throwers,
// the BlueRiduri its shots and bursts, the SharkGuy its sweeping volley); each body's clips, then its
// update. Beside it the reference of the same bodies' clips alone. Against a 33.3 ms frame the step
// should stay well under a millisecond; the heap allocations of the updates are counted and shown.

#include "bench/BENCH_GrantedGuns.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/kinds/OV_RuvazuvaShield.h"
#include "game/enemies/OV_ActorBlueRiduri.h"
#include "game/enemies/OV_ActorHoverDroid.h"
#include "game/enemies/OV_ActorSharkGuy.h"
#include "game/enemies/OV_ActorShnoova.h"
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
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Times the same 40 bodies with and without their updates, both benchmarks going through Run and
// differing by one flag. Run makes sure the shared World exists, builds a fresh set of bodies with
// MakeEnemies, warms them up, then times one step per iteration. World is built once per process
// and outlives every Run, while the bodies last for a single Run and are uninitialised before it
// ends. Attack counts gather in the Enemy objects and shots in a static count of the guns, and Run
// turns both into reported counters.
constexpr int c_eachKind = 10;
constexpr float c_step = 1.0f / 30.0f;

// The adjacent literals join into one text. The last one closes both its own entry and the whole
// list, so a new sound goes in before that final brace.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~HoverDroid_Hover\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"hover\"\n}\n"
                           "1\n~HoverDroid_Gun\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"gun\"\n}\n"
                           "1\n~SharkGuy_Gun_Volley\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"volley\"\n}\n}\n";

// World walks this list twice, once to swap the makers and once to initialise the managers, so a
// gun added here gets both steps.
const ovWeaponSystem::WeaponType c_guns[] = {
    ovWeaponSystem::WeaponType_HoverDroidLaser, ovWeaponSystem::WeaponType_SchnoovaBlaster,
    ovWeaponSystem::WeaponType_BlueRiduriLaser, ovWeaponSystem::WeaponType_SharkGuyAreaEffect};

// Returns a new model that the caller must own; World puts it straight into a unique_ptr. The
// three kinds share this one clip list, so a clip added for one is given to all.
ovTest::EnemyTestModel* BipedModel(const char* kind)
{
    return new ovTest::EnemyTestModel(
        kind, {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)}, {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
        {{"SHOOT", 0.5f},         {"MACHINEGUN", 0.5f},     {"MACHGUN", 0.7f},     {"SHOOTLOOPA", 0.5f},
         {"SHOOTLOOPB", 0.5f},    {"SHOOTLOOPC", 0.5f},     {"HIT", 0.5f},         {"DIE", 1.0f},
         {"RUN", 1.0f},           {"PATROL", 1.0f},         {"PATROLWALK", 1.0f},  {"TURN90LR", 1.0f},
         {"WAIT", 1.0f},          {"BATTLEWAIT", 1.0f},     {"PATROLWAITA", 1.0f}, {"PATROLWAITB", 1.0f},
         {"PATROLWAITC", 1.0f},   {"PATROLNEUTRAL", 1.0f},  {"BATTLETOPATROL", 0.5f}, {"POPUP", 1.0f},
         {"AMBUSH", 1.0f},        {"LSIDESTEP", 1.0f},      {"RSIDESTEP", 1.0f},   {"LSIDELEAP", 1.0f},
         {"RSIDELEAP", 1.0f},     {"TUMBLEL", 1.0f},        {"TUMBLER", 1.0f},     {"SURPRISE", 0.5f},
         {"RELOAD", 0.5f}});
}

// The libraries, the sound system over a list of a few of the bodies' sounds, the guns and the models.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{c_soundList, "riduri"};
    std::vector<std::unique_ptr<ovTest::EnemyTestModel>> models;
    // One set of details, 2 * 10 = 20, is passed to each of the four managers in turn.
    ovWeaponSystem::ManagerStartupDetails details{2 * c_eachKind, 0};

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The same step that StepClips and Update pass by hand, so the game's global step time
        // agrees with them.
        ovGame::SetStepTime(c_step);
        for (ovWeaponSystem::WeaponType type : c_guns)
        {
            // The game's own maker, registered by an earlier start-up, gives way to the bench's.
            ovWeaponSystem::RemoveManagerMaker(ovWeaponSystem::GetManagerClassName(type));
            ovWeaponSystem::RegisterManagerMaker(ovWeaponSystem::GetManagerClassName(type), nullptr, &benchGrantedGunManager::Make);
        }
        // Comes after the loop above, so the bench's makers are in place for all four types before
        // the managers are initialised.
        ovWeaponSystem::Startup();
        for (ovWeaponSystem::WeaponType type : c_guns)
            ovWeaponSystem::InitWeaponManager(type, &details);
        models.emplace_back(new ovTest::EnemyTestModel(
            "HoverDroid",
            {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.5f)},
             {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.0f)},
             {"Lights_geo", "Fulcrum", mlVector3D(0.0f, 0.0f, 0.3f)}},
            {{"HOVER", 1.0f}, {"SHOOT", 1.0f}, {"WAIT", 1.0f}}));
        for (const char* kind : {"Shnoova", "BlueRiduri", "SharkGuy"})
            models.emplace_back(BipedModel(kind));
    }
    // Runs before the members are destroyed, so the weapon system shuts down while the models, the
    // sound bed and the config still exist.
    ~World()
    {
        ovWeaponSystem::Shutdown();
    }
};

World& TheWorld()
{
    // Built on the first call and kept until the process exits, so repeated runs don't start the
    // libraries again.
    static World s_world;
    return s_world;
}

struct Enemy
{
    std::unique_ptr<ovConcreteActorRules> body;
    ovTest::RecordingCreature creature;
    ovRuvazuvaShield* shield = nullptr; // the HoverDroid's, stepped as the scene tree would
    bool mover = false;
    bool there = false;
    int attack = 0;
    int attacks = 0;

    // Takes ownership of the body passed in.
    Enemy(ovConcreteActorRules* made, const char* name, int attackNumber) : body(made), creature(nullptr, name), attack(attackNumber) {}

    void StepClips() { ovTest::EnemyTestModel::StepClips(*body->GetActor(), c_step); }
    void Update()
    {
        // A mover still under way falls through both branches and just updates. Each new goal is
        // taken from the present position: x swings by +12, then -12, while y gains 3 each time.
        if (mover && body->IsMoveReady() && !body->IsMoveActive())
        {
            there = !there;
            body->StartMove(body->GetPosition() + mlVector3D(there ? 12.0f : -12.0f, 3.0f, 0.0f));
        }
        else if (!mover && body->IsAttackReady(attack))
        {
            body->StartAttack(attack);
            // Counts an attack if it is active straight after the start, so a refused start adds
            // nothing.
            attacks += body->IsAttackActive(attack) ? 1 : 0;
        }
        body->Update(c_step);
        if (shield != nullptr)
            shield->Update();
    }
};

std::vector<std::unique_ptr<Enemy>> MakeEnemies()
{
    std::vector<std::unique_ptr<Enemy>> enemies;
    for (int i = 0; i < c_eachKind; ++i)
    {
        auto* droid = new ovActorHoverDroid;
        enemies.push_back(std::make_unique<Enemy>(droid, "ovActorHoverDroid", 0));
        // Borrowed from the droid, which the Enemy owns, so the pointer is good as long as that
        // Enemy lives.
        enemies.back()->shield = droid->GetShield();
        enemies.push_back(std::make_unique<Enemy>(new ovActorShnoova, "ovActorShnoova", i % 3));
        enemies.push_back(std::make_unique<Enemy>(new ovActorBlueRiduri, "ovActorBlueRiduri", i % 4));
        enemies.push_back(std::make_unique<Enemy>(new ovActorSharkGuy, "ovActorSharkGuy", i % 2));
    }
    for (size_t i = 0; i < enemies.size(); ++i)
    {
        Enemy& e = *enemies[i];
        // Four bodies are added per round, so i / 4 is the round: even rounds move, odd ones
        // attack, five of each kind. Body 6 is in round 1 and attacks. As attackers come from odd
        // rounds, the SharkGuys among them all use attack 1.
        e.mover = (i / 4) % 2 == 0;
        // Ten to a row, 4 units apart: body 23 stands at (12, 8, 0).
        const mlVector3D at(4.0f * static_cast<float>(i % 10), 4.0f * static_cast<float>(i / 10), 0.0f);
        e.creature.PlaceAt(at);
        e.body->Initialise(at, mlQuaternionIdentity, &e.creature);
        e.body->TeleportIn(static_cast<ovTeleportInType>(0));
        // The point is fixed from the starting place and does not follow a body that moves.
        e.body->GetTargetControl(0)->SetInterest(at + mlVector3D(10.0f, 0.0f, 1.0f));
        e.body->GetTargetControl(1)->SetInterest(at + mlVector3D(10.0f, 0.0f, 1.0f));
    }
    return enemies;
}

void Run(benchmark::State& state, bool update)
{
    // Called for its side effect: the models and guns must exist before the bodies are made.
    TheWorld();
    std::vector<std::unique_ptr<Enemy>> enemies = MakeEnemies();
    const auto step = [&enemies, update](int& allocations)
    {
        for (auto& e : enemies)
            e->StepClips();
        // Created after the clips have stepped, to keep their allocations out of the count.
        kswTest::AllocationCounter counter;
        if (update)
            for (auto& e : enemies)
                e->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    // Sixty steps are two simulated seconds; what they allocate is dropped.
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    // The test clips log their calls: room for a step's lines, emptied before each step.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(16384);
    // The count is static and carries over from earlier runs and the warm-up, so the difference is
    // taken.
    const int shotsBefore = benchGrantedGun::s_shots;
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    int attacks = 0;
    for (auto& e : enemies)
        attacks += e->attacks;
    // Includes attacks started in the warm-up, unlike the shots. The allocations are a total over
    // all timed steps, not a figure per step.
    state.counters["attacks"] = attacks;
    state.counters["shots"] = benchGrantedGun::s_shots - shotsBefore;
    state.counters["allocations"] = allocations;
    // Without updates no attack can start, so zero is an error just for the full step.
    if (update && attacks == 0)
        state.SkipWithError("no body attacked");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(enemies.size()));
    // Must come before the clear: an Enemy's creature is declared after its body and so is
    // destroyed first, and the body was initialised with its address.
    for (auto& e : enemies)
        e->body->Uninitialise();
    enemies.clear();
}

void BM_RiduriFamilyStep40(benchmark::State& state)
{
    Run(state, true);
}
// The reported time is for a step of all 40 bodies, not for one.
BENCHMARK(BM_RiduriFamilyStep40)->Unit(benchmark::kMicrosecond);

void BM_RiduriFamilyClipsOnly40(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_RiduriFamilyClipsOnly40)->Unit(benchmark::kMicrosecond);

} // namespace
