// library: orv_game
// One weapon-system step and one drawn frame of 8 projectile managers with 300 projectiles in
// flight between them (the test classes of the weapon tests); the heap allocations of 100 steps and
// frames are counted and must be none. Then 1,000 kite bolts drawn on the console device in one
// frame against copying the display list's bytes, and 10,000 contacts through a projectile's
// collision handler against filling as many impact events by hand. Counter frameShare: the part of a
// 33.3 ms frame they take.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"

#include "game/materials/OV_RenderingInfo.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_ProjectileVisuals.h"

#include "tests/game/support/OV_TestWeaponClasses.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

using W = ovWeaponSystem;

constexpr int c_managers = 8;
constexpr int c_inFlight = 300;
constexpr float c_step = 1.0f / 30.0f;

const W::WeaponType c_types[c_managers] = {
    W::WeaponType_QuinBolt,       W::WeaponType_QuinSpread,    W::WeaponType_QuinHoming,
    W::WeaponType_QuinAreaEffect, W::WeaponType_QuinZidoder,   W::WeaponType_RuvazuvaLaser,
    W::WeaponType_RiduriLaser,    W::WeaponType_KelortianBomb,
};

// What the view's traversal does for each manager: the flying projectiles' visibility, then drawing.
void DrawFrame()
{
    for (W::WeaponType type : c_types)
    {
        auto* manager = static_cast<ovProjectileWeaponManagerBase*>(W::GetWeaponManager(type));
        const ovWeaponProjectileStore* store = manager->GetProjectileStore();
        for (ovProjectileBase* p = store->GetFirstActiveProjectile(); p != nullptr;
             p = store->GetNextActiveProjectile(p))
            p->SetVisible(p->Cull());
        manager->Render();
    }
}

void BM_WeaponSystemStepAndFrame(benchmark::State& state)
{
    benchHostFolder folder("weapons");
    shGameConfig config;
    const std::string text = ovTest::PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 1.0e9f, 1, 0.5f, 4.0f}});
    // The test makers go in before the weapon system's start-up registers the game's own.
    for (W::WeaponType type : c_types)
    {
        W::RemoveManagerMaker(W::GetManagerClassName(type));
        W::RegisterManagerMaker(W::GetManagerClassName(type), nullptr, &ovTest::TestProjectileManager::Make);
    }
    W::Startup();
    const int perManager = (c_inFlight + c_managers - 1) / c_managers;
    int launched = 0;
    for (W::WeaponType type : c_types)
    {
        const std::string name = W::GetWeaponName(type);
        std::filesystem::create_directories(folder.Path() + "/weapons/" + name);
        folder.Write("weapons/" + name + "/" + name + ".txt", text);
        const W::ManagerStartupDetails details{1, perManager};
        W::InitWeaponManager(type, &details);
        ovWeaponManagerBase* manager = W::GetWeaponManager(type);
        ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
        for (int i = 0; i < perManager && launched < c_inFlight; ++i, ++launched)
        {
            ovWeaponFireRequestBase* request = weapon->GetFireRequest();
            if (request == nullptr || !weapon->FireWeaponPrimary(request))
                state.SkipWithError("a shot failed");
        }
    }

    int allocations = 0;
    {
        kswTest::AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
        {
            W::Update(c_step);
            DrawFrame();
        }
        allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    for (auto _ : state)
    {
        W::Update(c_step);
        DrawFrame();
    }
    int flying = 0;
    for (W::WeaponType type : c_types)
        flying += static_cast<ovProjectileWeaponManagerBase*>(W::GetWeaponManager(type))
                      ->GetActiveProjectileCount();
    state.counters["allocations"] = allocations;
    state.counters["inFlight"] = flying;
    if (allocations != 0)
        state.SkipWithError("100 steps and frames allocated");
    if (flying != c_inFlight)
        state.SkipWithError("projectiles left flight");
    W::Shutdown();
    for (W::WeaponType type : c_types)
        W::RemoveManagerMaker(W::GetManagerClassName(type));
}
BENCHMARK(BM_WeaponSystemStepAndFrame)->Unit(benchmark::kMicrosecond);

constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_kites = 1000;
constexpr int c_contacts = 10000;

uint32_t NoiseDraw()
{
    static uint32_t s_state = 1;
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

void FrameShare(benchmark::State& state)
{
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 1,000 kites spread over the view of a camera at the origin looking along +x, flying across it.
void BM_KiteBoltsInAFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    utNoise::Startup(&NoiseDraw);
    {
        auto* scene = new spScene;
        auto* camera = new spCamera;
        camera->SetParent(scene);
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spSceneDisplay display;
        display.SetViewport(&viewport);
        display.SetCamera(camera);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        ovSpriteKiteVisualStaticData record;
        ovSpriteKiteBoltVisual kite;
        kite.SetStaticData(&record);
        const mlQuaternion across(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
        benchDisplayList list(c_listBytes);
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            for (int i = 0; i < c_kites; ++i)
            {
                const float f = static_cast<float>(i);
                kite.Render(mlVector3D(30.0f + 0.01f * f, static_cast<float>(i % 40) - 20.0f,
                                       static_cast<float>(i / 40) - 12.5f),
                            across);
            }
            benchmark::ClobberMemory();
        }
        spPS2Internal_CloseDisplayList();
        delete scene;
    }
    utNoise::Shutdown();
    spSceneNodeFactory::Shutdown();
    FrameShare(state);
}
BENCHMARK(BM_KiteBoltsInAFrame)->Unit(benchmark::kMicrosecond);

// Reference: copying as many bytes as the kites' display list holds.
void BM_KiteBoltsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, c_kites * 2 * 4 * 32);
}
BENCHMARK(BM_KiteBoltsListCopy)->Unit(benchmark::kMicrosecond);

// A projectile of the test classes in flight whose handler does not end it: world contacts and
// creature contacts in turn, each raising its event, sound and effect.
void BM_ContactsThroughTheHandler(benchmark::State& state)
{
    ovTest::g_weaponOptions = ovTest::TestWeaponOptions{};
    ovTest::TestProjectile projectile;
    ovProjectileCollisionHandler handler(&projectile, false);
    projectile.Setup(nullptr, mlVector3DZero, mlQuaternionIdentity);
    plxCollisionNode::WorldCollisionData world{};
    world.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
    plxCollisionNode::ObjectCollisionData object{};
    object.m_normal = mlVector3D(1.0f, 0.0f, 0.0f);
    object.m_otherType = 1;
    for (auto _ : state)
    {
        projectile.m_impacts.clear();
        for (int i = 0; i < c_contacts; i += 2)
        {
            world.m_position = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
            handler.HandleWorldCollision(&world);
            object.m_position = world.m_position;
            handler.HandleObjectCollision(&object);
        }
        benchmark::DoNotOptimize(projectile.m_lastEvent);
    }
    if (projectile.m_impacts.size() != 2u * c_contacts)
        state.SkipWithError("a contact raised no impact");
    FrameShare(state);
}
BENCHMARK(BM_ContactsThroughTheHandler)->Unit(benchmark::kMicrosecond);

// Reference: filling as many impact events by hand.
void BM_ContactsEventsByHand(benchmark::State& state)
{
    ovImpactEffectBase::ImpactEvent event;
    for (auto _ : state)
        for (int i = 0; i < c_contacts; ++i)
        {
            event.m_position = mlVector3D(static_cast<float>(i), 0.0f, 0.01f);
            event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
            event.m_level = i;
            benchmark::DoNotOptimize(event);
        }
}
BENCHMARK(BM_ContactsEventsByHand)->Unit(benchmark::kMicrosecond);

} // namespace
