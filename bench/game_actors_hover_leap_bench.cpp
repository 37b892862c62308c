// library: orv_game
// One simulation step of 80 creature bodies, 20 each of the Kelortian, the Ruvazuva, the Vivizore and
// the Dezuzuz, each with its full command list and its looping sounds (the hover hums, the walking
// sound, the bursts' rattle): half of each kind moving between two points, half attacking whenever
// ready (the bomb throw, both lasers, the leap, a burst); each body's clips, then its update. Beside it
// the reference of the same bodies' clips alone. Against a 33.3 ms frame the step should stay well
// under a millisecond; the heap allocations of the updates are counted and shown.

#include "bench/BENCH_GrantedGuns.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/kinds/OV_ActorDezuzuz.h"
#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/actors/kinds/OV_ActorRuvazuva.h"
#include "game/actors/kinds/OV_ActorVivizore2.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int c_eachKind = 20;
constexpr float c_step = 1.0f / 30.0f;

// Builds the sound list's text in memory: each name becomes one entry with the same distance,
// volume and pitch values and the same single sample, so the sounds differ in name alone.
std::string SoundList()
{
    std::string text = "~SoundList\n{\n";
    for (const char* name : {"Kelortian_Hover", "Ruvazuva_Patrol", "Ruvazuva_Fire2", "Vivizore_Walk",
                             "Vivizore_Scream1", "Dezuzuz_Attack", "Dezuzuz_AttackEnd", "Dezuzuz_AttackBoth",
                             "Dezuzuz_AttackEndBoth", "Dezuzuz_Walk"})
        text += std::string("1\n~") + name +
                "\n{\nMinDist:        \t1\nVolume:         \t1\n"
                "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"s\"\n}\n";
    return text + "}\n";
}

const ovWeaponSystem::WeaponType c_guns[] = {
    ovWeaponSystem::WeaponType_KelortianBomb, ovWeaponSystem::WeaponType_RuvazuvaLaser,
    ovWeaponSystem::WeaponType_Vivizore, ovWeaponSystem::WeaponType_DezuzuzGunfire};

// The libraries, the sound system over the bodies' sounds, the guns and the models.
struct World
{
    // Members are built in this order before the constructor's body runs and destroyed in reverse
    // after the destructor's body, so the config, the random sequence and the sound system are
    // there for all of the start-up and for the weapon system's shutdown.
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{SoundList(), "hoverleap"};
    std::vector<std::unique_ptr<ovTest::EnemyTestModel>> models;
    // Two guns a body at most.
    ovWeaponSystem::ManagerStartupDetails details{2 * c_eachKind, 0};

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovGame::SetStepTime(c_step);
        // The makers are registered before Startup and the managers made after it, which is why
        // the same table is walked twice.
        for (ovWeaponSystem::WeaponType type : c_guns)
        {
            // The game's own maker, registered by an earlier start-up, gives way to the bench's.
            ovWeaponSystem::RemoveManagerMaker(ovWeaponSystem::GetManagerClassName(type));
            ovWeaponSystem::RegisterManagerMaker(ovWeaponSystem::GetManagerClassName(type), nullptr,
                                                 &benchGrantedGunManager::Make);
        }
        ovWeaponSystem::Startup();
        for (ovWeaponSystem::WeaponType type : c_guns)
            ovWeaponSystem::InitWeaponManager(type, &details);
        models.emplace_back(ovTest::NewKelortianModel());
        // The first list gives each node's name, parent and offset, with a null parent for a top
        // node and parents named before their children; the second gives each clip's name and
        // length. RFIRE and LFIRE mirror each other across y, at -0.4 and 0.4.
        models.emplace_back(new ovTest::EnemyTestModel("Ruvazuva",
                                                       {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.5f)},
                                                        {"RFIRE", "Fulcrum", mlVector3D(0.4f, -0.4f, 0.0f)},
                                                        {"LFIRE", "Fulcrum", mlVector3D(0.4f, 0.4f, 0.0f)}},
                                                       {{"HOVER", 1.0f},
                                                        {"BOTHSHOOTLOOP", 0.5f},
                                                        {"DRAWR", 0.5f},
                                                        {"SHOOTLOOPR", 0.5f},
                                                        {"SHOOTLOOPL", 0.5f},
                                                        {"SHOOTSWITCHRL", 0.5f},
                                                        {"WAIT", 1.0f},
                                                        {"DIE", 1.0f}}));
        models.emplace_back(new ovTest::EnemyTestModel("Vivizore",
                                                       {{"ROTCXN", nullptr, mlVector3D(0.0f, 0.0f, 0.0f)}},
                                                       {{"WALK", 0.5f},
                                                        {"SPAWN", 1.0f},
                                                        {"LEAP", 1.0f},
                                                        {"SPINOUT", 0.4f},
                                                        {"BOUNCE", 0.3f},
                                                        {"LAND", 0.4f}}));
        models.emplace_back(new ovTest::EnemyTestModel("Dezuzuz",
                                                       {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                        {"LFIRE", "Fulcrum", mlVector3D(0.4f, 0.3f, 0.0f)},
                                                        {"RFIRE", "Fulcrum", mlVector3D(0.4f, -0.3f, 0.0f)},
                                                        {"HatCXN", "Fulcrum", mlVector3D(0.0f, 0.0f, 0.5f)}},
                                                       {{"LSHOOTLOOP", 0.8f},
                                                        {"RSHOOTLOOP", 0.8f},
                                                        {"BOTHSHOOTLOOP", 0.8f},
                                                        {"DIE", 1.0f},
                                                        {"SCUTTLE", 0.6f},
                                                        {"PATROL", 1.2f},
                                                        {"PATROLNEUTRAL", 1.0f},
                                                        {"AMBUSH", 0.8f},
                                                        {"LSIDESTEP", 0.7f},
                                                        {"RSIDESTEP", 0.7f},
                                                        {"SURPRISE", 0.5f},
                                                        {"EYESOUT", 0.3f}}));
    }
    ~World() { ovWeaponSystem::Shutdown(); }
};

// Built on the first call and kept until the program ends, so both benchmarks and their repeated
// runs share one world and its start-up is not repeated.
World& TheWorld()
{
    static World s_world;
    return s_world;
}

// Pairs a body with its creature and its role in the bench. The creature is declared after the
// body, so it is destroyed first; Run uninitialises each body before that happens.
struct Body
{
    std::unique_ptr<ovConcreteActorRules> body;
    ovTest::RecordingCreature creature;
    bool mover = false;
    bool there = false;
    int attack = 0;
    int attacks = 0;

    Body(ovConcreteActorRules* made, const char* name, int number)
        : body(made), creature(nullptr, name), attack(number)
    {
    }

    void StepClips() { ovTest::EnemyTestModel::StepClips(*body->GetActor(), c_step); }
    void Update()
    {
        // A mover waits until it is ready and its last move has ended, an attacker until its
        // attack is ready. The body's own Update follows in either case, so a command started here
        // is updated in this same step.
        if (mover && body->IsMoveReady() && !body->IsMoveActive())
        {
            there = !there;
            // The target is taken from where the body now stands: x swings by 12 forth and back
            // while y grows by 3 each time. From (0, 0) the first two targets are (12, 3) and, if
            // that was reached, (0, 6).
            body->StartMove(body->GetPosition() + mlVector3D(there ? 12.0f : -12.0f, 3.0f, 0.0f));
        }
        else if (!mover && body->IsAttackReady(attack))
        {
            body->StartAttack(attack);
            attacks += body->IsAttackActive(attack) ? 1 : 0;
        }
        body->Update(c_step);
    }
};

std::vector<std::unique_ptr<Body>> MakeBodies()
{
    std::vector<std::unique_ptr<Body>> bodies;
    // Each round adds one body of each kind in a fixed order; the loop below relies on that when
    // it divides the index by 4 to get the round.
    for (int i = 0; i < c_eachKind; ++i)
    {
        bodies.push_back(std::make_unique<Body>(new ovActorKelortian, "ovActorKelortian", 0));
        bodies.push_back(std::make_unique<Body>(new ovActorRuvazuva, "ovActorRuvazuva", i % 2));
        bodies.push_back(std::make_unique<Body>(new ovActorVivizore2, "ovActorVivizore", 0));
        bodies.push_back(std::make_unique<Body>(new ovActorDezuzuz, "ovActorDezuzuz", i % 3));
    }
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        Body& b = *bodies[i];
        // Even rounds move and odd rounds attack, which gives ten movers and ten attackers of each
        // kind. The attack numbers come from the same rounds: an attacking Ruvazuva has attack 1,
        // while the attacking Dezuzuz go through 1, 0, 2 in rounds 1, 3, 5 and so on.
        b.mover = (i / 4) % 2 == 0;
        // Ten bodies to a row, 4 units apart: body 37 stands at (28, 12, 0). The integer division
        // picks the row before the conversion to float.
        const mlVector3D at(4.0f * static_cast<float>(i % 10), 4.0f * static_cast<float>(i / 10), 0.0f);
        b.creature.PlaceAt(at);
        b.body->Initialise(at, mlQuaternionIdentity, &b.creature);
        b.body->TeleportIn(static_cast<ovTeleportInType>(0));
        b.body->SetGlobalSpeedScale(1.0f);
        // The control is used without a null check, so each kind made here must have a target
        // control 0.
        b.body->GetTargetControl(0)->SetInterest(at + mlVector3D(10.0f, 0.0f, 1.0f));
    }
    return bodies;
}

// With update false no body's Update runs, and so no move or attack is started, which leaves the
// cost of the clips alone. Set-up, warm-up and loop are the same in both cases, so the two times
// can be compared.
void Run(benchmark::State& state, bool update)
{
    TheWorld();
    std::vector<std::unique_ptr<Body>> bodies = MakeBodies();
    const auto step = [&bodies, update](int& allocations)
    {
        for (auto& b : bodies)
            b->StepClips();
        // Starts after the clips have moved, so whatever they allocate is left out of the count.
        kswTest::AllocationCounter counter;
        if (update)
            for (auto& b : bodies)
                b->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    // The warm-up's count is thrown away: 60 steps, 2 s of simulated time, let first-use
    // allocations happen before the measuring.
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    // The test clips log their calls: room for a step's lines, emptied before each step.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(16384);
    // The shot count is static and carries on from run to run, so the shots of this loop are the
    // difference from here.
    const int shotsBefore = benchGrantedGun::s_shots;
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    // Unlike the shots, this total includes the warm-up, so a run with few iterations can still
    // show attacks.
    int attacks = 0;
    for (auto& b : bodies)
        attacks += b->attacks;
    state.counters["attacks"] = attacks;
    state.counters["shots"] = benchGrantedGun::s_shots - shotsBefore;
    state.counters["allocations"] = allocations;
    if (update && attacks == 0)
        state.SkipWithError("no body attacked");
    if (update && allocations != 0)
        state.SkipWithError("a step allocated");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
    for (auto& b : bodies)
        b->body->Uninitialise();
    bodies.clear();
}

void BM_HoverAndLeapKindsStep80(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_HoverAndLeapKindsStep80)->Unit(benchmark::kMicrosecond);

void BM_HoverAndLeapKindsClipsOnly80(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_HoverAndLeapKindsClipsOnly80)->Unit(benchmark::kMicrosecond);

} // namespace
