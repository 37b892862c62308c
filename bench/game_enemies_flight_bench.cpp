// library: orv_game
// The Enthoran's curved flight over the demo level's collision scene (read from the checkout's disc):
// one plan, the curve to a goal with its 8 swept spheres tested against the level (a quarter of the
// goals lie behind the wall, so their plans are refused), beside its reference, one sphere swept once
// over the same span. And one simulation step of 20 Enthorans swooping to and fro over the floor:
// each one's clips, then its update (planning a new flight whenever the last has ended); beside it the
// reference of the same bodies' clips alone. Against a 33.3 ms frame the plan should stay under 100 us
// and the step under 300 us; the heap allocations of the updates are counted (none are allowed; the
// test clips' own call log is left out).

#include "bench/BENCH_SoundBed.h"
#include "bench/BENCH_SourceDir.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/enemies/OV_ActorEnthoran.h"
#include "game/enemies/OV_MoveEnthoran.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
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

constexpr int c_enthorans = 20;
constexpr float c_step = 1.0f / 30.0f;

const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Enthoran_Fly\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"whirr\"\n}\n}\n";

// A gun whose request is always granted; the bench never fires it.
class Gun : public ovWeaponBase
{
public:
    explicit Gun(ovWeaponSystem::WeaponType type) : ovWeaponBase(type)
    {
        m_fireRequest = new ovWeaponFireRequestBase(this);
    }
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override
    {
        return BaseFireWeaponInternal(request) != nullptr;
    }
};

class GunManager : public ovWeaponManagerBase
{
public:
    explicit GunManager(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new GunManager(type); }
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override
    {
        CreateWeapons(details->m_weaponCount);
    }
    void Shutdown() override { DeleteWeapons(); }
    ovWeaponBase* WeaponCreationMethod() override { return new Gun(m_weaponType); }

protected:
    void SetupPrototypes(hrSerialiser&) override {}
};

// The libraries, the sound system over the flight sound's list, the guns, the model and the demo
// level's collision scene.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{c_soundList, "enthoran"};
    std::unique_ptr<ovTest::EnemyTestModel> model;
    ovWeaponSystem::ManagerStartupDetails details{c_enthorans, 0};
    bool sceneRead = false;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        {
            const benchCheckoutDisc disc;
            hrDirectory::Push("levels/demo/");
            hrBinaryFileInputStream stream("demo.collisionScene");
            if (stream.Good())
            {
                hrSerialiser serialiser(&stream);
                sceneRead = plCollisionScene::Serialise(serialiser);
            }
            hrDirectory::Pop();
        }
        ovDifficultyData::Initialise();
        ovGame::SetStepTime(c_step);
        // The game's own maker, registered by an earlier start-up, gives way to the bench's.
        const char* manager = ovWeaponSystem::GetManagerClassName(ovWeaponSystem::WeaponType_EnthoranGun);
        ovWeaponSystem::RemoveManagerMaker(manager);
        ovWeaponSystem::RegisterManagerMaker(manager, nullptr, &GunManager::Make);
        ovWeaponSystem::Startup();
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_EnthoranGun, &details);
        model.reset(ovTest::NewEnthoranModel());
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

struct Enthoran
{
    std::unique_ptr<ovActorEnthoran> body = std::make_unique<ovActorEnthoran>();
    ovTest::RecordingCreature creature{nullptr, "ovActorEnthoran"};
    bool out = false;
    int flights = 0;

    void Place(const mlVector3D& at)
    {
        creature.PlaceAt(at);
        body->Initialise(at, mlQuaternionIdentity, &creature);
    }
    void StepClips() { ovTest::EnemyTestModel::StepClips(*body->GetActor(), c_step); }
    // To and fro across the floor, the far points short of the wall.
    void Update()
    {
        if (!body->IsMoveActive() && body->IsMoveReady())
        {
            out = !out;
            const mlVector3D at = body->GetPosition();
            body->StartMove(mlVector3D(out ? 16.0f : -16.0f, at.y + (out ? 3.0f : -3.0f), 3.0f));
            flights += body->IsMoveActive() ? 1 : 0;
        }
        body->Update(c_step);
    }
};

// Goals round a body at (0, 0, 3): ahead, aside, behind and, every fourth, beyond the wall at x = 24.
mlVector3D PlanGoal(int i)
{
    const float side = static_cast<float>(i % 7) * 3.0f - 9.0f;
    switch (i % 4)
    {
    case 0:
        return mlVector3D(14.0f, side, 3.0f);
    case 1:
        return mlVector3D(side, 15.0f, 2.0f);
    case 2:
        return mlVector3D(-15.0f, side, 4.0f);
    default:
        return mlVector3D(30.0f, side * 0.5f, 2.0f);
    }
}

void BM_EnthoranPlanDemo(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.sceneRead)
    {
        state.SkipWithError("the demo's collision scene was not read");
        return;
    }
    Enthoran e;
    const mlVector3D start(0.0f, 0.0f, 3.0f);
    e.Place(start);
    e.body->SetGlobalSpeedScale(1.0f);
    ovMoveEnthoran& move = *e.body->GetMove();
    int i = 0;
    int refused = 0;
    for (auto _ : state)
    {
        e.body->GetNode()->SetPosition(start);
        e.body->GetNode()->SetOrientation(mlQuaternionIdentity);
        refused += move.Start(PlanGoal(i++), 1.0f, 1.0f) ? 0 : 1;
    }
    state.counters["refused"] = benchmark::Counter(static_cast<double>(refused) / static_cast<double>(i));
    e.body->Uninitialise();
}
BENCHMARK(BM_EnthoranPlanDemo)->Unit(benchmark::kMicrosecond);

// The reference: one sphere of the plan's radius swept over a chord of the same span.
void BM_DemoSweepOne(benchmark::State& state)
{
    if (!TheWorld().sceneRead)
    {
        state.SkipWithError("the demo's collision scene was not read");
        return;
    }
    int i = 0;
    for (auto _ : state)
    {
        plSceneIntersectionResult result;
        benchmark::DoNotOptimize(plCollisionScene::GetIntersection(result, mlVector3D(0.0f, 0.0f, 3.0f), PlanGoal(i++),
                                                                   ovBezierCurve::c_collisionRadius,
                                                                   ovMoveEnthoran::c_sceneTypes));
    }
}
BENCHMARK(BM_DemoSweepOne)->Unit(benchmark::kMicrosecond);

void Run(benchmark::State& state, bool update)
{
    World& world = TheWorld();
    std::vector<std::unique_ptr<Enthoran>> enthorans;
    for (int i = 0; i < c_enthorans; ++i)
    {
        enthorans.push_back(std::make_unique<Enthoran>());
        enthorans.back()->Place(mlVector3D(-10.0f + static_cast<float>(i), -12.0f + static_cast<float>(i), 3.0f));
    }
    const auto step = [&enthorans, update](int& allocations)
    {
        for (auto& e : enthorans)
            e->StepClips();
        // The test clips' call log allocates; the Enthorans' own updates must not.
        kswTest::AllocationCounter counter;
        if (update)
            for (auto& e : enthorans)
                e->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    };
    int warmAllocations = 0;
    for (int warm = 0; warm < 60; ++warm)
        step(warmAllocations);
    bkTest::CallLog().clear();
    bkTest::CallLog().reserve(4096);
    int allocations = 0;
    for (auto _ : state)
    {
        bkTest::CallLog().clear();
        step(allocations);
    }
    int flights = 0;
    for (auto& e : enthorans)
        flights += e->flights;
    state.counters["flights"] = flights;
    state.counters["allocations"] = allocations;
    state.counters["scene"] = world.sceneRead ? 1 : 0;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    if (update && flights == 0)
        state.SkipWithError("no Enthoran flew");
    state.SetItemsProcessed(state.iterations() * c_enthorans);
    for (auto& e : enthorans)
        e->body->Uninitialise();
    enthorans.clear();
}

void BM_EnthoranStep20(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_EnthoranStep20)->Unit(benchmark::kMicrosecond);

void BM_EnthoranClipsOnly20(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_EnthoranClipsOnly20)->Unit(benchmark::kMicrosecond);

} // namespace
