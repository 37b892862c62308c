// library: orv_game
// One weapon-system step and one drawn frame of 8 projectile managers with 300 projectiles in
// flight between them (the test classes of the weapon tests); the heap allocations of 100 steps and
// frames are counted and must be none.

#include "bench/BENCH_HostFolder.h"

#include "tests/game/support/OV_TestWeaponClasses.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "shell/SH_GameConfig.h"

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
    W::Startup();
    const int perManager = (c_inFlight + c_managers - 1) / c_managers;
    int launched = 0;
    for (W::WeaponType type : c_types)
    {
        const char* className = W::GetManagerClassName(type);
        W::RegisterManagerMaker(className, nullptr, &ovTest::TestProjectileManager::Make);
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

} // namespace
