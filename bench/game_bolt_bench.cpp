// library: orv_game
// The player's bolts: one weapon-system step and one drawn frame on the console device of 30 bolts in
// flight (the bolt manager with its own classes) and 30 live sprite trails of 19 points, against the
// 33.3 ms frame (counter frameShare); the heap allocations of 100 steps and frames are counted and must
// be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SceneView.h"

#include "game/materials/OV_RenderingInfo.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponPlayerLaser.h"
#include "game/weapons/OV_WeaponSystem.h"
#include "game/weapons/OV_WeaponTrailManager.h"

#include "tests/game/support/OV_TestWeaponClasses.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{

using W = ovWeaponSystem;

// Five bolts for each of the six prototypes, within the limit of 10 active projectiles that
// BoltText writes into each trait record.
constexpr int c_bolts = 30;
constexpr int c_trails = 30;
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// A linear congruential generator kept to 16 bits, so results lie in 0 to 65535 and the product
// fits in 32 bits. From the start value 1 it gives 3141 + 13867 = 17008, then 24155. The state is
// static and carries on between calls.
uint32_t NoiseDraw()
{
    static uint32_t s_state = 1;
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

// Six trait records and six bolt records that fly slowly for ever.
std::string BoltText()
{
    // The counts of 6 here and below must match their loops, and the benchmark relies on six
    // prototypes when it picks one with i % 6.
    std::string text = "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "6");
    for (int i = 0; i < 6; ++i)
        text += "\t~WeaponFiringTraitsBlock\n\t{\n" + ovTest::ValueLine(2, "MaxActiveProjectiles:", "10") +
                ovTest::ValueLine(2, "ProjectileReloadTime:", "0.15") + "\t}\n";
    text += "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "6");
    for (int i = 0; i < 6; ++i)
        text += "\t~StraightWeaponBlock\n\t{\n" + ovTest::ValueLine(2, "StraightWeaponSpeed:", "0.01") +
                ovTest::ValueLine(2, "StraightWeaponAcceleration:", "0") +
                ovTest::ValueLine(2, "StraightWeaponRange:", "1000000") + "\t}\n\t~KiteVisualBlock\n\t{\n" +
                ovTest::ValueLine(2, "KiteRadius:", "0.3") + ovTest::ValueLine(2, "KiteTailLength:", "3.5") +
                "\t}\n\t~ConstantDamageBlock\n\t{\n" + ovTest::ValueLine(2, "ConstantDamage:", "10") + "\t}\n";
    return text + "}\n";
}

void BM_BoltsAndTrailsStepAndFrame(benchmark::State& state)
{
    benchHostFolder folder("bolts");
    shGameConfig config;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    utNoise::Startup(&NoiseDraw);
    std::filesystem::create_directories(folder.Path() + "/weapons/QuinBolt");
    folder.Write("weapons/QuinBolt/QuinBolt.txt", BoltText());
    // An earlier start-up may have left the game's own maker registered.
    ovWeaponTrailManager::RemoveTrailMaker("ovRuvazuvaBoltTrail");
    // The test trail takes over this class name, and it must be registered before
    // InitialiseTrailStore below creates the trails.
    ovWeaponTrailManager::RegisterTrailMaker("ovRuvazuvaBoltTrail", nullptr, &ovTest::TestTrail::Make);
    plCollisionManager::Startup(64, 1024, 16, 8);
    W::Startup();
    const W::ManagerStartupDetails details{1, c_bolts};
    W::InitWeaponManager(W::WeaponType_QuinBolt, &details);
    // Unchecked cast: it holds only while the QuinBolt type is served by the player laser manager.
    auto* manager = static_cast<ovWeaponPlayerLaserManager*>(W::GetWeaponManager(W::WeaponType_QuinBolt));
    ovWeaponTrailManager* trails = ovWeaponTrailManager::Instance();
    // The store is sized to exactly the number of trails taken from it below.
    trails->InitialiseTrailStore(ovWeaponTrailManager::TrailType_RuvazuvaBolt, c_trails);
    {
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        // Bolts of every prototype flying across the view; trails along a bolt's path each.
        const mlQuaternion across(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
        // The bolts sit side by side one unit apart, with y running from -15 to 14 at x = 30.
        for (int i = 0; i < c_bolts; ++i)
        {
            ovProjectileBase* bolt = manager->FindProjectile(i % 6);
            // An error set before the timed loop makes that loop run no iterations. The break
            // leaves only this set-up loop, so the code below still runs with fewer bolts.
            if (bolt == nullptr)
            {
                state.SkipWithError("no bolt free");
                break;
            }
            bolt->Setup(nullptr, mlVector3D(30.0f, static_cast<float>(i) - 15.0f, 0.0f), across);
        }
        ovWeaponProjectileTrailBase* trailOf[c_trails] = {};
        for (int i = 0; i < c_trails; ++i)
        {
            trailOf[i] = trails->GetTrail(ovWeaponTrailManager::TrailType_RuvazuvaBolt);
            trailOf[i]->Setup(nullptr);
            // The 19 points step by 0.2 along z, from 0 to 3.6, so the trails have their full
            // length before the first frame.
            for (int k = 0; k < 19; ++k)
                trailOf[i]->AddPoint(mlVector3D(30.0f, static_cast<float>(i) - 15.0f, 0.2f * static_cast<float>(k)));
        }
        benchDisplayList list(c_listBytes);
        int step = 0;
        // Advances the weapon system, feeds the trails and then draws. The warm count and the
        // timed loop share this one lambda and its step counter, so the trail positions continue
        // from one to the other.
        auto frame = [&]
        {
            W::Update(c_step);
            // Each trail gets one new point per step, so it does fresh work in every frame. Its z
            // climbs by 0.01 from 0 to 4.99 and jumps back to 0 after 500 steps.
            for (int i = 0; i < c_trails; ++i)
                trailOf[i]->AddPoint(
                    mlVector3D(30.0f, static_cast<float>(i) - 15.0f, 0.01f * static_cast<float>(step % 500)));
            ++step;
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            // Model-to-camera is set to the same matrix as world-to-camera, so positions already
            // in world space need no model transform of their own.
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            const ovWeaponProjectileStore* store = manager->GetProjectileStore();
            // Culling comes before Render() so that the visibility flags belong to this frame.
            for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
                 p = store->GetNextActiveProjectile(p))
                p->SetVisible(p->Cull());
            manager->Render();
            trails->Render();
            spPS2Internal_CloseDisplayList();
        };
        // No frame has run before this count, so allocations made on first use are caught as well
        // as repeated ones.
        int allocations = 0;
        {
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                frame();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        for (auto _ : state)
        {
            frame();
            // Makes the compiler treat memory as read at this point, so the writes into the
            // display list cannot be dropped as unused.
            benchmark::ClobberMemory();
        }
        // Counted after the timed loop, to show that the trails lasted through all of it.
        int live = 0;
        for (int i = 0; i < c_trails; ++i)
            live += trailOf[i]->IsActive() ? 1 : 0;
        state.counters["allocations"] = allocations;
        state.counters["bolts"] = manager->GetActiveProjectileCount();
        state.counters["trails"] = live;
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        // If a bolt or trail had ended, later frames would have carried less work than the
        // benchmark claims, so the result is marked as an error instead of looking fast.
        if (manager->GetActiveProjectileCount() != c_bolts || live != c_trails)
            state.SkipWithError("bolts or trails ended");
        // Deleted inside the block, while the viewport and display still exist and before the node
        // factory shuts down.
        delete scene;
    }
    W::Shutdown();
    plCollisionManager::Shutdown();
    // Takes the test trail out of the registry, so a later benchmark in the same process does not
    // pick it up.
    ovWeaponTrailManager::RemoveTrailMaker("ovRuvazuvaBoltTrail");
    utNoise::Shutdown();
    spSceneNodeFactory::Shutdown();
    // The inverted rate is the share of a frame used: 600 iterations in 0.3 s against 20 s of
    // frames give 0.015.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoltsAndTrailsStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
