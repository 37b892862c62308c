// library: orv_game
// One simulation step of the whole Zivuvod brothers' fight: the short brother (started as "Fight" does)
// and the tall one (woken) running their modes and logic zones round the reactor core's decks, the fat
// one standing by, and twelve volleys of the short gun in flight, each group moving its three shots with
// their trail rings. Against a 33.3 ms frame a step should take under 1 ms, with no heap allocation.

#include "bench/BENCH_SoundBed.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/bosses/zivuvod/OV_ActorZivuvodFat.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvod.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvodTall.h"
#include "game/bosses/zivuvod/OV_ReactorCore.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortGun.h"
#include "game/enemyweapons/zivuvod/OV_ZivuvodShortProjectile.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationManager.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "platform/host/HOST_Settings.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

// Runs three creatures with their bodies against a standing player while an extra gun keeps the
// short gun's volley groups full. World writes the gun's data file, starts the weapon system and
// builds the trail-ring archive once for all calls. Each step advances the clips, refills free
// groups, updates the creatures, then the weapon manager, then the archive, counting allocations
// from the refill on. After 120 warm-up steps the timed ones run, and the result is rejected if a
// group is not flying or the allocations exceed the allowance for the call log.
constexpr float c_step = 1.0f / 30.0f;

// Laid out as the gun's text file, with the tabs and block names as part of the data; World writes
// it to disk before the weapon manager is set up.
const char c_shortGunFile[] =
    "~WeaponAttributesBlock\n{\n\tWeaponAttributeCount: \t0\n}\n~ProjectileBlock\n{\n\tProjectileCount: \t1\n"
    "\t~StaticWeaponBlock\n\t{\n\t\tStaticWeaponRange: \t100\n\t\tStaticWeaponMaxAge: \t3.0\n\t}\n"
    "\t~ConstantDamageBlock\n\t{\n\t\tConstantDamage: \t4\n\t}\n}\n";

// Used for all three brothers, with only kind differing, so they share one node tree and one clip
// list.
std::unique_ptr<ovTest::EnemyTestModel> Model(const char* kind)
{
    return std::make_unique<ovTest::EnemyTestModel>(
        kind,
        std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                            {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
        std::initializer_list<ovTest::EnemyTestModel::Clip>{
            {"RUN", 0.6f},         {"TURN90LR", 0.5f},      {"SKIDSTOP", 0.8f},   {"SHOOTA", 0.5f},
            {"SHOOTB", 0.6f},      {"SHOOTC", 0.5f},        {"SHOOTLOOPA", 0.4f}, {"SHOOTLOOPB", 0.4f},
            {"SHOOTLOOPC", 0.4f},  {"DIE", 1.0f},           {"POPUP", 0.6f},      {"LSIDELEAP", 0.8f},
            {"RSIDELEAP", 0.8f},   {"TUMBLEL", 1.0f},       {"TUMBLER", 1.0f},    {"SURPRISE", 0.5f},
            {"BATTLEWAIT", 1.5f},  {"PATROLWAIT", 2.0f},    {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f}});
}

// The constructor's order carries dependencies: libraries first, then the gun's file, then the
// weapon system, and the archive at the end. The destructor undoes the last three in reverse.
struct World
{
    shGameConfig config;
    shRandom random;
    // The footsteps only: a shot's sounds are started by the sound layer, whose voices are its own cost.
    benchSoundBed sound{benchSoundListText({"Alien_Spongey_Step", "Alien_Shoe_Step"}), "zivuvodfight"};
    std::unique_ptr<ovTest::EnemyTestModel> models[3];
    std::unique_ptr<ovScheduledObjectArchive> archive;
    // The brothers' four guns and the bench's own; twelve volleys and the brothers' own shots.
    ovWeaponSystem::ManagerStartupDetails details{5, 60};

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 1024, 64, 16);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        ovGame::SetStepTime(c_step);
        models[0] = Model("ZivuvodShort");
        models[1] = Model("ZivuvodTall");
        models[2] = Model("ZivuvodFat");
        const std::filesystem::path weapons =
            std::filesystem::path(hostSettings::Current().hostDir) / "weapons" / "ZivuvodShortGun";
        std::filesystem::create_directories(weapons);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the weapon system starts.
        std::ofstream(weapons / "ZivuvodShortGun.txt") << c_shortGunFile;
        ovWeaponSystem::Startup();
        // Passes the address of a member, so the details stay valid for as long as the world does.
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_ZivuvodShortGun, &details);
        // The same 60 as in details: twelve volleys of three shots make 36, which leaves 24 for
        // the brothers' own shots.
        const ovScheduledObjectDistribution table[] = {
            {&ovZivuvodTrailRings::CreationMethod, "ovZivuvodTrailRings", 60}};
        archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    // The archive goes before the weapon system is shut down. The host folder is looked up again
    // here, so it must be unchanged since construction for the files to be found; the whole
    // weapons folder is removed, not just the gun's subfolder.
    ~World()
    {
        archive.reset();
        ovWeaponSystem::Shutdown();
        std::filesystem::remove_all(std::filesystem::path(hostSettings::Current().hostDir) / "weapons");
    }
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

void BM_ZivuvodFightStep(benchmark::State& state)
{
    World& world = TheWorld();
    // Declared before the brothers, so the player outlives them. He stands at the upper deck's
    // height, one segment on from where the short brother is put.
    ovCommandTest::Player player(ovReactorCore::RingPoint(4.0f, 12.0f, ovReactorCore::DeckHeight[1]));
    auto shortBrother = std::make_unique<ovCreatureZivuvodShort>(nullptr);
    auto tallBrother = std::make_unique<ovCreatureZivuvodTall>(nullptr);
    auto fatBrother = std::make_unique<ovCreatureZivuvodFat>(nullptr);
    auto shortBody = std::make_unique<ovActorZivuvodShort>();
    auto tallBody = std::make_unique<ovActorZivuvodTall>();
    auto fatBody = std::make_unique<ovActorZivuvodFat>();
    // Each creature receives a plain pointer while the unique_ptr here keeps ownership, so a body
    // must outlive its creature.
    shortBrother->Initialise(shortBody.get());
    tallBrother->Initialise(tallBody.get());
    fatBrother->Initialise(fatBody.get());
    // Moved after Initialise and before the fight starts, so that the short brother begins from
    // this place.
    shortBody->GetNode()->SetPosition(ovReactorCore::RingPoint(3.0f, 18.0f, ovReactorCore::DeckHeight[1]));
    shortBrother->EndCutSceneStartFight();
    tallBrother->Trigger();

    // Instance may give null; later uses are guarded, and a missing manager ends as a missing gun,
    // which fails the run.
    ovZivuvodShortGunManager* manager = ovZivuvodShortGunManager::Instance();
    spSceneNode muzzle;
    muzzle.SetPosition(ovReactorCore::RingPoint(6.0f, 18.0f, ovReactorCore::DeckHeight[1] + 1.0f));
    // The bench's gun is registered to the fat brother, who is neither triggered nor sent into the
    // fight here. Both he and the muzzle node must outlive the gun.
    ovCreatureBase* firer = fatBrother.get();
    ovWeaponBase* gun = manager != nullptr ? manager->GetWeapon(firer, 0, &muzzle) : nullptr;
    int volleys = 0;
    int logged = 0;
    const auto step = [&](int& allocations)
    {
        for (ovActorBase* body : {static_cast<ovActorBase*>(shortBody.get()), static_cast<ovActorBase*>(tallBody.get()),
                                  static_cast<ovActorBase*>(fatBody.get())})
            ovTest::EnemyTestModel::StepClips(*body->GetActor(), c_step);
        kswTest::AllocationCounter counter;
        // Twelve volleys always in flight.
        while (gun != nullptr && manager->FindFreeGroup() != nullptr)
        {
            // Without this break a refused shot would loop for ever, since the free group that
            // keeps the loop going would stay free.
            ovWeaponFireRequestBase* request = gun->GetFireRequest();
            if (request == nullptr || !gun->FireWeaponPrimary(request))
                break;
            ++volleys;
        }
        // The weapons are updated after the refill and the creatures, so a volley fired in this
        // step is also moved in it.
        shortBrother->Update(c_step);
        tallBrother->Update(c_step);
        fatBrother->Update(c_step);
        if (manager != nullptr)
            manager->UpdateWeapons(c_step);
        world.archive->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        // The test model logs its clips' calls as strings; a name too long for the string's own room
        // costs the log (not the fight) up to three allocations.
        for (const std::string& call : bkTest::CallLog())
            logged += call.size() > 15 ? 3 : 0;
        // Emptied only after the long names have been tallied; otherwise a call would be tallied
        // again in the next step.
        bkTest::CallLog().clear();
    };
    int warmAllocations = 0;
    for (int warm = 0; warm < 120; ++warm)
        step(warmAllocations);
    bkTest::CallLog().clear();
    // Reserved once, after the warm-up, so that the log's entry array need not grow during the
    // timed steps.
    bkTest::CallLog().reserve(4096);
    int allocations = 0;
    // The step also adds to this during the warm-up, so it is reset to cover the same steps as
    // allocations. The volleys are not reset and include the warm-up.
    logged = 0;
    for (auto _ : state)
        step(allocations);
    int flying = 0;
    // The manager is tested in the loop condition, so without one the count stays 0.
    for (int32_t g = 0; manager != nullptr && g < ovZivuvodShortGunManager::c_groupCount; ++g)
        flying += manager->GetGroup(g).m_state == ovProjectileGroup::State_Flying ? 1 : 0;
    state.counters["groups"] = flying;
    state.counters["volleys"] = volleys;
    state.counters["allocations"] = allocations;
    state.counters["logAllocations"] = logged;
    // With fewer groups in flight the step would do less work, and its time could not be held
    // against the budget.
    if (gun == nullptr || flying != ovZivuvodShortGunManager::c_groupCount)
        state.SkipWithError("twelve volleys were not in flight");
    // The allowance is an upper bound: two logged names of 20 characters allow 6 allocations, so a
    // count of 6 passes and 7 fails.
    if (allocations > logged)
        state.SkipWithError("a step allocated");
    // Given back while its firer and muzzle still exist.
    if (manager != nullptr && gun != nullptr)
        manager->ReleaseWeapon(gun);
    // The bodies were declared after the creatures and would be destroyed first at the end of the
    // scope; these resets make each creature go before the body it points to.
    shortBrother.reset();
    tallBrother.reset();
    fatBrother.reset();
}
BENCHMARK(BM_ZivuvodFightStep)->Unit(benchmark::kMicrosecond);

} // namespace
