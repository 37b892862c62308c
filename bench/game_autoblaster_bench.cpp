// library: orv_game
// The mech auto-blaster firing a level-0 shot every step for ten seconds of play before it is measured:
// its seven barrels in turn, its three 250-particle barrel smokes kept releasing, its muzzle flares and
// lights, its spent shells bouncing away and its shots in flight, stepped and drawn on the console device:
// one step and one frame against the 33.3 ms frame (counter frameShare). The heap allocations of 100 steps
// and frames are counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_LiveParticles.h"
#include "bench/BENCH_SceneView.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "tests/game/support/OV_TestWeaponClasses.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using W = ovWeaponSystem;

constexpr float c_step = 1.0f / 30.0f;
// The frame length again in double precision, used for the frameShare counter alone.
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
// 300 steps of 1/30 second make the ten seconds of play.
constexpr int c_warmUpSteps = 300;

// Two levels of unlimited traits; shots of speed 30 over a range of 60.
std::string AutoBlasterText()
{
    // The count written here must match the number of blocks the loop below appends; the
    // projectile section pairs its own count and loop in the same way.
    std::string text = "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "2");
    for (int i = 0; i < 2; ++i)
        text += "\t~WeaponFiringTraitsBlock\n\t{\n" + ovTest::ValueLine(2, "ClipSize:", "-1") +
                ovTest::ValueLine(2, "ClipReloadTime:", "0") +
                ovTest::ValueLine(2, "ProjectileReloadTime:", "0") + "\t}\n";
    text += "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "2");
    // At speed 30 a shot covers one unit per step, so a range of 60 lasts at most 60 steps, and
    // the warm-up is five times as long as that.
    for (int i = 0; i < 2; ++i)
        text += "\t~StraightWeaponBlock\n\t{\n" + ovTest::ValueLine(2, "StraightWeaponSpeed:", "30") +
                ovTest::ValueLine(2, "StraightWeaponAcceleration:", "0") +
                ovTest::ValueLine(2, "StraightWeaponRange:", "60") + "\t}\n\t~ConstantDamageBlock\n\t{\n" +
                ovTest::ValueLine(2, "ConstantDamage:", "5") + "\t}\n";
    return text + "}\n";
}

// Starts the libraries, builds the weapon and a scene, then runs the same frame() for the warm-up,
// the allocation count and the timed loop. The library may call the function more than once, so
// each call sets up its own state and takes it down again.
void BM_MechAutoBlasterFiringEveryStep(benchmark::State& state)
{
    benchHostFolder folder("autoblaster");
    shGameConfig config;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    auto random = std::make_unique<shRandom>();
    // The step time is shared by the whole game library, so the old value is kept and put back at
    // the end for whatever runs next.
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    const std::string name = W::GetWeaponName(W::WeaponType_MechAutoBlaster);
    std::filesystem::create_directories(folder.Path() + "/weapons/" + name);
    // Written before the weapon manager is initialised, since that is when the weapon's text has
    // to be in place.
    folder.Write("weapons/" + name + "/" + name + ".txt", AutoBlasterText());
    plCollisionManager::Startup(1024, 16384, 16, 8);
    spxEffectManager::Startup();
    // frame() updates the effects itself, so updating through the scene tree is turned off to keep
    // them from advancing by a second route.
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    static const ovEmitterStemDistribution c_stems[] = {{250, 3, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    auto sprites = std::make_unique<ovSpriteArchive>(8);
    // Makers are registered by class name and can remain from an earlier run in the same process,
    // so this one is taken out before the weapon system starts.
    W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_MechAutoBlaster));
    W::Startup();
    const ovScheduledObjectDistribution table[] = {
        {&ovBouncingMechAutoBlasterProjectile::CreationMethod, "ovBouncingMechAutoBlasterProjectile", 40}};
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    const W::ManagerStartupDetails details{1, 40};
    W::InitWeaponManager(W::WeaponType_MechAutoBlaster, &details);
    // The cast is unchecked and relies on this weapon type having a projectile manager. The
    // pointer is not used after W::Shutdown.
    auto* manager =
        static_cast<ovProjectileWeaponManagerBase*>(W::GetWeaponManager(W::WeaponType_MechAutoBlaster));
    {
        // The inner block ends before the libraries shut down, so the viewport, display, muzzle
        // and display list are gone by then.
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        // The gun 30 in front of the camera, firing across the view to the left.
        spSceneNode muzzle;
        muzzle.SetParent(scene);
        muzzle.SetPosition(mlVector3D(30.0f, 10.0f, -2.0f));
        muzzle.SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f));
        // frame() tests the gun for null; without a gun nothing is fired, and the check for 100
        // shots after the loop reports it.
        ovWeaponBase* gun = manager->GetWeapon(nullptr, 0, &muzzle);
        const ovWeaponProjectileStore* store = manager->GetProjectileStore();
        benchDisplayList list(c_listBytes);
        int fired = 0;
        // Fires first, then advances weapons, effects and shells, then draws, so each frame shows
        // the state its own step produced. All locals are captured by reference, so fired keeps
        // growing from call to call.
        auto frame = [&]
        {
            if (ovWeaponFireRequestBase* request = gun != nullptr ? gun->GetFireRequest() : nullptr)
                fired += gun->FireWeaponPrimary(request) ? 1 : 0;
            W::Update(c_step);
            spxEffectManager::Update(c_step);
            archive->Update();
            // Each frame opens its list over the same buffer and so overwrites the last one;
            // c_listBytes has to hold a single frame, not the whole run.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            // Visibility is refreshed for each active shot before manager->Render(), which would
            // otherwise draw with the flags of the previous frame.
            for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
                 p = store->GetNextActiveProjectile(p))
                p->SetVisible(p->Cull());
            manager->Render();
            group->Render();
            archive->Render();
            spPS2Internal_CloseDisplayList();
        };
        // Ten seconds of play: the smokes full, the shells and shots at their steady counts.
        for (int i = 0; i < c_warmUpSteps; ++i)
            frame();
        // Drops the warm-up shots, so that the count after the next 100 frames can be compared
        // with exactly 100.
        fired = 0;
        int allocations = 0;
        {
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
                frame();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        // Copied now because the timed frames go on adding to fired.
        const int firedIn100 = fired;
        for (auto _ : state)
        {
            frame();
            benchmark::ClobberMemory();
        }
        state.counters["allocations"] = allocations;
        state.counters["shotsPerStep"] = static_cast<double>(firedIn100) / 100.0;
        state.counters["particles"] = benchLiveParticles(*stems);
        state.counters["shells"] = archive->GetSet(0).m_activeCount;
        state.counters["shotsInFlight"] = store->GetActiveCount();
        if (allocations != 0)
            state.SkipWithError("100 steps and frames allocated");
        if (firedIn100 != 100)
            state.SkipWithError("the gun missed a shot");
        // The muzzle is a local object, so it leaves the tree before the scene is deleted.
        muzzle.SetParent(nullptr);
        delete scene;
    }
    W::Shutdown();
    // The effect objects go in the reverse of the order they were made, after the weapon system
    // that used them has shut down.
    archive.reset();
    sprites.reset();
    stems.reset();
    group.reset();
    spxEffectManager::Startup();
    plCollisionManager::Shutdown();
    ovGame::SetStepTime(savedStep);
    random.reset();
    spSceneNodeFactory::Shutdown();
    // Rate and invert together give measured time divided by iterations times 1/30 second. For
    // example, 300 iterations taking 0.3 s against 10 s of frames give 0.03, or 3 percent of a
    // frame.
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MechAutoBlasterFiringEveryStep)->Unit(benchmark::kMicrosecond);

} // namespace
