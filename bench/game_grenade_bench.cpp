// library: orv_game
// The player's grenades: one weapon-system step and one drawn frame on the console device of 10
// grenades in flight (their capsules) and 10 splashes running (corona, centre, waves), from the
// area-effect manager with the disc's prototype file, against the 33.3 ms frame (counter frameShare).
// The heap allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SceneView.h"
#include "bench/BENCH_SourceDir.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_ProjectileLogicBase.h"
#include "game/weapons/OV_QuinGrenadeProjectile.h"
#include "game/weapons/OV_WeaponPlayerAreaEffect.h"
#include "game/weapons/OV_WeaponSystem.h"


#include "physics/PL_CollisionManager.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using W = ovWeaponSystem;

// Grenades and splashes share one loop: indexes below c_grenades fly, the next c_splashes are set
// off. Their sum, 20, also goes to the weapon manager's start-up, so the pool and the loop change
// together.
constexpr int c_grenades = 10;
constexpr int c_splashes = 10;
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
// Used both to size the list's buffer and as the length given at each opening; the two must stay
// equal.
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// Written out as soundlst.txt before the sound system starts. It holds the single entry
// AreaEffect_Explode, with one sample.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~AreaEffect_Explode\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"boom\"\n}\n}\n";

// A congruential draw kept to 16 bits: from 1 it gives 17008, then 24155. The largest product,
// 65535 * 3141 + 13867, still fits 32 bits. The state is static, so a further run of the benchmark
// goes on with the sequence instead of starting it again.
uint32_t NoiseDraw()
{
    static uint32_t s_state = 1;
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

// The path is relative to the source directory. A file that does not open gives an empty string,
// not an error.
std::string DiscFile(const char* path)
{
    std::ifstream file(benchSourceDir() + "/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Starts the systems, places twenty projectiles once, then measures a frame that puts each of them
// back to the same moment before stepping, so every iteration does like work. The inner block ends
// before the shutdowns, so the display and the list are gone by then.
void BM_GrenadesAndSplashesStepAndFrame(benchmark::State& state)
{
    benchHostFolder folder("grenades");
    shGameConfig config;
    shRandom random;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    utNoise::Startup(&NoiseDraw);
    folder.Write("soundlst.txt", c_soundList);
    kswSetTraceMask(0);
    iopSoundDriver::GetInstance()->Reset();
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    ovSoundSystem3::Startup(60.0f);
    ovSoundSystem3::PostStartup();
    iopSoundDriver::GetInstance()->SetTracing(false);
    std::filesystem::create_directories(folder.Path() + "/weapons/QuinAreaEffect");
    folder.Write("weapons/QuinAreaEffect/QuinAreaEffect.txt",
                 DiscFile("tools/weapons/quinareaeffect/QuinAreaEffect.txt"));
    plCollisionManager::Startup(64, 1024, 16, 8);
    W::Startup();
    const W::ManagerStartupDetails details{1, c_grenades + c_splashes};
    W::InitWeaponManager(W::WeaponType_QuinAreaEffect, &details);
    auto* manager =
        static_cast<ovWeaponPlayerAreaEffectManager*>(W::GetWeaponManager(W::WeaponType_QuinAreaEffect));
    {
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        // Taken once, as the camera stays still while the benchmark runs; every frame sends this
        // same matrix to the device.
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        // Grenades of every level across the view, and splashes of every level beyond them.
        ovQuinGrenadeProjectile* flying[c_grenades] = {};
        mlVector3D flyingAt[c_grenades];
        for (int i = 0; i < c_grenades + c_splashes; ++i)
        {
            // The level cycles through 0 to 5. The ten grenades cover all six, and so do the
            // splashes, which start at 10 % 6 = 4.
            auto* grenade = static_cast<ovQuinGrenadeProjectile*>(manager->FindProjectile(i % 6));
            if (grenade == nullptr)
            {
                state.SkipWithError("no grenade free");
                break;
            }
            // The division is between integers, so it is 0 for grenades and 1 for splashes: x is
            // 30 or 40. y runs from -10 to 8 in steps of 2; index 13 stands at (40, -4, 0).
            const mlVector3D at(30.0f + static_cast<float>(i / c_grenades) * 10.0f,
                                2.0f * static_cast<float>(i % c_grenades) - 10.0f, 0.0f);
            grenade->Setup(nullptr, at, mlQuaternionIdentity);
            grenade->SetInitialData(mlVector3D(0.0f, 0.0f, 1.0f),
                                    mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.1f));
            if (i < c_grenades)
            {
                flying[i] = grenade;
                // Kept because the frame needs the starting place again, after the step has moved
                // the grenade.
                flyingAt[i] = at;
            }
            else
            {
                grenade->TriggerAreaEffect(at);
            }
        }
        benchDisplayList list(c_listBytes);
        auto frame = [&]
        {
            // The flights start again from their places, so they never end or fall.
            for (int i = 0; i < c_grenades; ++i)
                flying[i]->GetLogic()->Setup(flyingAt[i], flying[i]->GetOrientation());
            // The splashes run at their mid-life for ever.
            const ovWeaponProjectileStore* store = manager->GetProjectileStore();
            for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
                 p = store->GetNextActiveProjectile(p))
            {
                auto* grenade = static_cast<ovQuinGrenadeProjectile*>(p);
                // The store hands out flying grenades too; only those already gone off have a
                // running splash to rewind.
                if (grenade->GetAreaEffectState() != ovAreaEffectProjectileBase::AreaEffectState_GoneOff)
                    continue;
                ovAreaEffectLogicBase* logic = grenade->GetAreaEffect()->GetLogic();
                // Setup comes first so that the 0.5 counts from the start of the effect; without
                // it the updates would add up from frame to frame.
                logic->Setup();
                logic->Update(0.5f);
            }
            // The step comes after both rewinds, so it works on grenades at their starting places
            // and splashes at mid-life.
            W::Update(c_step);
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            // Model space is set equal to world space.
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            // Cull's result is passed on directly as the visible flag, so it must be settled
            // before the manager renders.
            for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
                 p = store->GetNextActiveProjectile(p))
                p->SetVisible(p->Cull());
            manager->Render();
            spPS2Internal_CloseDisplayList();
        };
        benchRunCountingAllocations(state, frame);
        state.counters["grenades"] = manager->GetActiveProjectileCount();
        // Had any projectile ended, the time would cover less than the full load, so the result is
        // refused.
        if (manager->GetActiveProjectileCount() != c_grenades + c_splashes)
            state.SkipWithError("grenades or splashes ended");
        delete scene;
    }
    W::Shutdown();
    plCollisionManager::Shutdown();
    ovSoundSystem3::Shutdown();
    iopSoundDriver::GetInstance()->Reset();
    utNoise::Shutdown();
    spSceneNodeFactory::Shutdown();
    // An inverted rate is time divided by the count: 1000 iterations in 2 s give 2 / (1000 / 30) =
    // 0.06 of a frame.
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GrenadesAndSplashesStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
