// library: orv_game
// The flying enemies' curve: the parameter for an arc length on a curve of about 40 units (GetTime,
// up to five Newton steps over chords of 0.0005), beside its reference, one sum of the whole curve's
// length over the same chords. And one simulation step of 20 Drepps: a third flying between two
// points, a third charging and shooting from the air, a third stepping aside; each Drepp's clips,
// then its update. Beside it the reference of the same bodies' clips alone. Against a 33.3 ms frame
// the step should stay under 300 us; the heap allocations of the updates are counted (none are
// allowed; the test clips' own call log is left out).

#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_DreppModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/enemies/OV_ActorDrepp.h"
#include "game/enemies/OV_BezierCurve.h"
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

constexpr int c_drepps = 20;
constexpr float c_step = 1.0f / 30.0f;

// A curve of about 40 units with a gentle S-bend.
void FortyUnits(ovBezierCurve& curve)
{
    curve.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(13.0f, 6.0f, 0.0f),
                     mlVector3D(26.0f, -6.0f, 1.0f), mlVector3D(39.0f, 0.0f, 1.0f));
}

void BM_CurveGetTime40(benchmark::State& state)
{
    ovBezierCurve curve;
    FortyUnits(curve);
    const float length = curve.GetLength();
    int i = 0;
    for (auto _ : state)
    {
        const float distance = length * static_cast<float>(i++ % 97) / 97.0f;
        benchmark::DoNotOptimize(curve.GetTime(distance));
    }
    state.counters["length"] = length;
}
BENCHMARK(BM_CurveGetTime40)->Unit(benchmark::kMicrosecond);

void BM_CurveLength40(benchmark::State& state)
{
    ovBezierCurve curve;
    FortyUnits(curve);
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.GetCurveLength(1.0f, 0.0005f));
}
BENCHMARK(BM_CurveLength40)->Unit(benchmark::kMicrosecond);

const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Drepp_Fly\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"whirr\"\n}\n"
                           "1\n~Drepp_Attack\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"zap\"\n}\n}\n";

// A bazooka whose request is always granted and whose shot only takes the request.
class Bazooka : public ovWeaponBase
{
public:
    explicit Bazooka(ovWeaponSystem::WeaponType type) : ovWeaponBase(type)
    {
        m_fireRequest = new ovWeaponFireRequestBase(this);
    }
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override
    {
        return BaseFireWeaponInternal(request) != nullptr;
    }
};

class BazookaManager : public ovWeaponManagerBase
{
public:
    explicit BazookaManager(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new BazookaManager(type); }
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override
    {
        CreateWeapons(details->m_weaponCount);
    }
    void Shutdown() override { DeleteWeapons(); }
    ovWeaponBase* WeaponCreationMethod() override { return new Bazooka(m_weaponType); }

protected:
    void SetupPrototypes(hrSerialiser&) override {}
};

// The libraries, the sound system over a list of the Drepp's sounds, the bazookas and the model.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{c_soundList, "drepp"};
    std::unique_ptr<ovTest::DreppModel> model;
    ovWeaponSystem::ManagerStartupDetails details{c_drepps, 0};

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
        ovWeaponSystem::RemoveManagerMaker("ovDreppBazookaManager");
        ovWeaponSystem::RegisterManagerMaker("ovDreppBazookaManager", nullptr, &BazookaManager::Make);
        ovWeaponSystem::Startup();
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_DreppBazooka, &details);
        model = std::make_unique<ovTest::DreppModel>();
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

struct Drepp
{
    std::unique_ptr<ovActorDrepp> body = std::make_unique<ovActorDrepp>();
    ovTest::RecordingCreature creature{nullptr, "ovActorDrepp"};
    int role = 0; // 0 flies, 1 shoots from the air, 2 steps aside
    bool there = false;
    int attacks = 0;

    void StepClips() { ovTest::DreppModel::StepClips(*body->GetActor(), c_step); }
    void Update()
    {
        if (role == 0 && body->IsMoveReady() && !body->IsMoveActive())
        {
            there = !there;
            body->StartMove(body->GetPosition() + mlVector3D(there ? 12.0f : -12.0f, 3.0f, 0.0f));
        }
        else if (role == 1 && body->IsAttackReady(1))
        {
            body->StartAttack(1);
            attacks += body->IsAttackActive(1) ? 1 : 0;
        }
        else if (role == 2 && body->IsAmbushReady(there))
        {
            there = !there;
            body->StartAmbush(there);
        }
        body->Update(c_step);
    }
};

void Run(benchmark::State& state, bool update)
{
    TheWorld();
    std::vector<std::unique_ptr<Drepp>> drepps;
    for (int i = 0; i < c_drepps; ++i)
    {
        drepps.push_back(std::make_unique<Drepp>());
        Drepp& d = *drepps.back();
        d.role = i % 3;
        // High above a world without ground: they fly and shoot from the air.
        const mlVector3D at(4.0f * static_cast<float>(i), 0.0f, 6.0f);
        d.creature.PlaceAt(at);
        d.body->Initialise(at, mlQuaternionIdentity, &d.creature);
        d.body->GetActor()->GetController(ovActorDrepp::c_animName_FLY)->SetPlaying(true);
    }
    const auto step = [&drepps, update](int& allocations)
    {
        for (auto& d : drepps)
            d->StepClips();
        // The test clips' call log allocates; the Drepps' own updates must not.
        kswTest::AllocationCounter counter;
        if (update)
            for (auto& d : drepps)
                d->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    // The test clips log their calls: room for a step's lines, emptied before each step.
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(4096);
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    int attacks = 0;
    for (auto& d : drepps)
        attacks += d->attacks;
    state.counters["attacks"] = attacks;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    if (update && attacks == 0)
        state.SkipWithError("no Drepp shot");
    state.SetItemsProcessed(state.iterations() * c_drepps);
    for (auto& d : drepps)
        d->body->Uninitialise();
    drepps.clear();
}

void BM_DreppStep20(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_DreppStep20)->Unit(benchmark::kMicrosecond);

void BM_DreppClipsOnly20(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_DreppClipsOnly20)->Unit(benchmark::kMicrosecond);

} // namespace
