// library: orv_game
// The car and the turret against a 33.3 ms frame: one step of ten cars rocking on their springs
// (0.2 ms allowed), and one step of four turrets scanning with their light discs drawn on the console
// device (0.5 ms allowed). The heap allocations of both are counted.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_SoundBed.h"
#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_Car.h"
#include "game/incidentals/OV_IncidentalObject_Turret.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_TurretTorchTerminator.h"

#include "physics/PL_CollisionScene.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Both benchmarks stand streamlined objects, built from records, on a flat ground and step them by
// calling Update on each one directly rather than through the scene. The prototypes are added to
// the scene before the objects that name them are built. The objects sit in vectors declared after
// Ground, so they are gone before the scene and the collision manager they use.
constexpr int c_cars = 10;
constexpr int c_turrets = 4;

// Two entries, Suspension_bounce and Car_Explode, each with one sample and with equal lowest and
// highest pitch bend.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Suspension_bounce\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"creak\"\n}\n"
                           "1\n~Car_Explode\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"boom\"\n}\n}\n";

// A null parent leaves the node as a root. The returned node can serve as the parent of the next
// call, which is how the turret's chain is built.
spSceneNode* Named(const char* name, spSceneNode* parent, const mlVector3D& at)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    if (parent != nullptr)
        node->SetParent(parent);
    return node;
}

// The collision manager over flat ground facing up, and an incidental scene.
struct Ground
{
    // As a member, m_scene is constructed before this body runs, so the collision manager starts
    // after the scene exists but before any object is put into it.
    Ground()
    {
        ovCollisionManager::Startup();
        plCollisionScene::RegisterDatabase(new benchFlatGround(plCollisionManager::CreateMaterial("ground")));
    }
    ~Ground()
    {
        // The objects have to go while the collision manager still runs; m_scene itself is
        // destroyed only after this body, when the manager is already shut down.
        m_scene.DestroyAllObjects();
        ovCollisionManager::Shutdown();
    }
    ovIncidentalScene m_scene{false};
};

void BM_CarsRocking10(benchmark::State& state)
{
    shGameConfig config;
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 5.0f), false);
    benchSoundBed sound{c_soundList, "car"};
    Ground ground;
    ovIncidentalPrototype prototype;
    prototype.SetName("Car");
    prototype.m_boundingBox = spBoundingBox(mlVector3D(-2, -1, 0), mlVector3D(2, 1, 1.5f));
    prototype.m_scene = Named("D_Car", nullptr, mlVector3D(0, 0, 0));
    // The order fits the position formula below: the first two are in front at x = 1.3 and even
    // indices are on the right at y = -0.95, so Wheel_RL, index 3, goes to (-1.3, 0.95, 0.35).
    const char* wheels[4] = {"Wheel_FR", "Wheel_FL", "Wheel_RR", "Wheel_RL"};
    for (int i = 0; i < 4; ++i)
        Named(wheels[i], prototype.m_scene, mlVector3D(i < 2 ? 1.3f : -1.3f, i % 2 == 0 ? -0.95f : 0.95f, 0.35f));
    ground.m_scene.Prototypes().Add(prototype);
    std::vector<std::unique_ptr<ovIncidentalObjectStreamlined_Car>> cars;
    for (int i = 0; i < c_cars; ++i)
    {
        // The record lives only until the end of this pass, while the car stays in the vector.
        // Cars stand 6 apart and are 4 long, which leaves a gap of 2 between them.
        std::unique_ptr<dkObject> record(
            ovTest::StreamlinedRecord("Car", "car", mlVector3D(static_cast<float>(i) * 6.0f, 0.0f, 0.0f)));
        cars.push_back(std::make_unique<ovIncidentalObjectStreamlined_Car>(*record, ground.m_scene));
    }
    // Each one kept rocking: woken again before it would settle, tipped now and then.
    int32_t step = 0;
    const auto frame = [&]
    {
        for (auto& car : cars)
        {
            // The step number goes up after the loop, so all ten cars are woken and tipped in the
            // same frame: frames 0, 60, 120 and so on.
            if (step % 60 == 0)
            {
                car->m_awake = true;
                car->m_awakeTime = 0.0f;
                car->m_body.ApplyTorque(mlVector3D(20000.0f, 5000.0f, 0.0f));
            }
            car->Update();
        }
        ++step;
    };
    // This untimed frame is step 0, so it takes the first torque and any first-step work out of
    // the measurement.
    frame();
    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        frame();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    benchFrameShare(state);
    state.counters["cars"] = c_cars;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
}
BENCHMARK(BM_CarsRocking10)->Unit(benchmark::kMicrosecond);

void BM_TurretsScanning4WithDiscs(benchmark::State& state)
{
    shGameConfig config;
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 5.0f), false);
    Ground ground;
    ovTest::RecordingWeapons guns;
    guns.Start({ovWeaponSystem::WeaponType_Minigun}, 1, 1, c_turrets);
    ovIncidentalPrototype prototype;
    prototype.SetName("Turret");
    prototype.m_boundingBox = spBoundingBox(mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1));
    prototype.m_scene = Named("D_Turret", nullptr, mlVector3D(0, 0, 0));
    // The nodes form a chain: the bearing sits 8 above the root, the pitch node hangs under it,
    // and the fire point and barrel hang under the pitch. Turning the bearing therefore carries
    // everything below it.
    spSceneNode* bearing = Named("turret_bearing_1", prototype.m_scene, mlVector3D(0, 0, 8));
    spSceneNode* pitch = Named("turret_pitch_5", bearing, mlVector3D(0, 0, 0));
    Named("turret_firepoint_6", pitch, mlVector3D(0, 0, 0));
    Named("turret_barrel_1", pitch, mlVector3D(0.5f, 0, 0));
    ground.m_scene.Prototypes().Add(prototype);
    std::vector<std::unique_ptr<ovIncidentalObjectStreamlined_Turret>> turrets;
    for (int i = 0; i < c_turrets; ++i)
    {
        std::unique_ptr<dkObject> record(
            ovTest::StreamlinedRecord("Turret", "turret", mlVector3D(0.0f, static_cast<float>(i) * 10.0f, 0.0f)));
        turrets.push_back(std::make_unique<ovIncidentalObjectStreamlined_Turret>(*record, ground.m_scene));
        // The first step takes the gun.
        turrets.back()->Update();
    }
    int allocations = 0;
    view.Run(state,
             [&]
             {
                 kswTest::AllocationCounter counter;
                 for (auto& turret : turrets)
                 {
                     turret->Update();
                     // Drawing the disc is part of the measured and counted work, and each turret
                     // must have its m_torch by now.
                     turret->m_torch->Render();
                 }
                 allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
             });
    // Read after the last run and before the turrets are cleared. It is reported but not enforced;
    // 4 means that all of them were still scanning.
    int scanning = 0;
    for (auto& turret : turrets)
        scanning += turret->m_mode == ovIncidentalObjectStreamlined_Turret::Mode_Scanning ? 1 : 0;
    // The turrets have taken guns, so they are destroyed before the weapons are stopped.
    turrets.clear();
    guns.Stop();
    state.counters["scanning"] = scanning;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
}
BENCHMARK(BM_TurretsScanning4WithDiscs)->Unit(benchmark::kMicrosecond);

} // namespace
