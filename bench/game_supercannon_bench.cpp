// library: orv_game
// A level-1 super-cannon shot's show kept going: the muzzle effect's 32 beams drawn, the ground smoke's
// 500 particles rolling out, and a shell climbing in its large and bright smokes and diving in its glow
// trail, restarted as the shell ends; stepped and drawn on the console device: one step and one frame
// against the 33.3 ms frame (counter frameShare).

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_LiveParticles.h"
#include "bench/BENCH_SceneView.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"
#include "game/enemyweapons/OV_MechSuperCannonWeapon.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"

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

#include <memory>

namespace
{

// Sets up the managers, a scene with a camera, a gun and a shell, then runs one `frame` lambda for
// both the warm-up and the measured loop. Each frame first advances the muzzle show, the shell and
// the effect manager by the same fixed step, then records one display list in which the show, the
// shell and the world-space group draw themselves. `shoot` rearms show and shell together whenever
// the shell reports its end, so the load does not run dry. At the end the scene goes first, then
// the stems and the group, and only then the collision manager and the node factory.
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
// 120 steps of 1/30 s are four seconds of play before the clock starts.
constexpr int c_warmUpSteps = 120;

void BM_MechSuperCannonLevelOneShow(benchmark::State& state)
{
    shGameConfig config;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    auto random = std::make_unique<shRandom>();
    // The step time is shared by the whole process, so the old value is kept here and put back at
    // the end for benchmarks that run later.
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    plCollisionManager::Startup(1024, 16384, 16, 8);
    spxEffectManager::Startup();
    // `frame` advances the effects itself through spxEffectManager::Update, so the scene tree must
    // not drive them as well.
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    // The count of 3 given to the archive below has to follow the number of rows here.
    static const ovEmitterStemDistribution c_stems[] = {{500, 1, ovParticleEmitterType_SimpleShadow, nullptr},
                                                        {1000, 2, ovParticleEmitterType_Standard, nullptr},
                                                        {250, 2, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
    {
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        // The camera stays put, so one matrix taken here serves all frames.
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        // The gun 30 in front of the camera, 3 above its ground.
        spSceneNode muzzle;
        muzzle.SetParent(scene);
        muzzle.SetPosition(mlVector3D(30.0f, 0.0f, 3.0f));
        ovMechSuperCannonWeapon gun;
        gun.SetWeaponLevel(1);
        gun.SetWeaponNode(&muzzle);
        ovMuzzleEffectBase& show = *gun.GetMuzzleEffect();
        ovMechSuperCannonProjectile shell;
        shell.SetProjectileLevel(1);
        benchDisplayList list(c_listBytes);
        int shots = 0;
        // Cleanup comes before Setup so that a shell still holding its last flight lets go of it
        // first; the very first call cleans a shell that was never set up. `shots` therefore
        // starts at 1 and also counts restarts during the warm-up.
        auto shoot = [&]
        {
            show.Initialise(gun.GetFireRequestObject());
            shell.Cleanup();
            // Starts at the muzzle's own position and turns the x axis to z, so the shell leaves
            // upwards.
            shell.Setup(&gun, mlVector3D(30.0f, 0.0f, 3.0f), mlQuaternionFromVectorRotation(mlVectorX, mlVectorZ));
            ++shots;
        };
        shoot();
        auto frame = [&]
        {
            show.Update(c_step);
            // False means the shell has ended. Its successor is set up at once, so Render below
            // has a shell to draw in this frame too, but it takes its first step in the next one.
            if (!shell.Update(c_step))
                shoot();
            spxEffectManager::Update(c_step);
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            // Set once the list is open, so that they go into it. Giving both transforms the same
            // matrix makes model coordinates count as world coordinates.
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            // The beams show for the first fifth of a second of each shot.
            show.Render();
            shell.Render();
            group->Render();
            spPS2Internal_CloseDisplayList();
        };
        for (int i = 0; i < c_warmUpSteps; ++i)
            frame();
        for (auto _ : state)
        {
            frame();
            benchmark::ClobberMemory();
        }
        // Read before Cleanup, while the last frame's particles are still there to count.
        state.counters["particles"] = benchLiveParticles(*stems);
        state.counters["shots"] = shots;
        shell.Cleanup();
        // The muzzle lives on the stack but hangs under a heap scene. It is detached first so that
        // deleting the scene cannot reach it.
        muzzle.SetParent(nullptr);
        delete scene;
    }
    stems.reset();
    group.reset();
    spxEffectManager::Startup();
    plCollisionManager::Shutdown();
    ovGame::SetStepTime(savedStep);
    random.reset();
    spSceneNodeFactory::Shutdown();
    // The rate divides the frame time on offer by the time measured, and the inversion turns that
    // over. 1,000 iterations in 2 s give 33.3 / 2 = 16.7, inverted 0.06: six hundredths of a
    // frame.
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MechSuperCannonLevelOneShow)->Unit(benchmark::kMicrosecond);

} // namespace
