// library: orv_game
// Graphics events at play. Building every pool at start-up with every row of the table built, at ten
// times the demo level's counts (5 ms allowed). Asking a pool of 80 busy behaviours for an idle one
// (1 us allowed). One step of 60 live generic effects, stepped and drawn on the console device (2 ms
// of the 33.3 ms frame allowed). Neither the asking nor the step may allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

class Burst : public ovParticleEmitterBehaviour_Simple
{
public:
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
};

class Trail : public ovParticleEmitterBehaviour_GenericSmokeTrailSimple
{
public:
    ovParticleEmitterRequest Request() const override { return {150, 150, ovParticleEmitterType_Standard}; }
};

// The demo level's counts (the defaults and the player's weapons), each then raised to ten times itself.
void TenTimesTheDemosCounts()
{
    ovDependancyManager::Startup();
    ovDependancyManager& counts = *ovDependancyManager::Instance();
    for (ovWeaponSystem::WeaponType type :
         {ovWeaponSystem::WeaponType_QuinBolt, ovWeaponSystem::WeaponType_QuinSpread,
          ovWeaponSystem::WeaponType_QuinAreaEffect, ovWeaponSystem::WeaponType_QuinZidoder,
          ovWeaponSystem::WeaponType_QuinSmartBomb})
        counts.ReserveWeaponDependancies(type, 1);
    for (int id = 0; id < E::c_eventTypeCount; ++id)
    {
        const auto type = static_cast<E::EventType>(id);
        counts.ReserveEventEffects(type, 10 * counts.GetEventEffectCount(type));
    }
}

void BM_GraphicsEventsStartupEveryRowBuilt(benchmark::State& state)
{
    TenTimesTheDemosCounts();
    // Every row but 16 built with a generic class of its own size and constructor.
    static E::TableRow table[E::c_eventTypeCount];
    for (int id = 0; id < E::c_eventTypeCount; ++id)
        table[id] = E::TableRow{"ovParticleEmitterBehaviour_CircleSmoke",
                                id == 16 ? nullptr : &ovBuildBehaviourPool<ovParticleEmitterBehaviour_CircleSmoke>};
    int64_t behaviours = 0;
    for (auto _ : state)
    {
        E::Startup(table);
        state.PauseTiming();
        behaviours = 0;
        for (int id = 0; id < E::c_eventTypeCount; ++id)
            behaviours += E::GetPoolSize(static_cast<E::EventType>(id));
        E::Shutdown();
        state.ResumeTiming();
    }
    ovDependancyManager::Shutdown();
    state.counters["behaviours"] = static_cast<double>(behaviours);
}
BENCHMARK(BM_GraphicsEventsStartupEveryRowBuilt)->Unit(benchmark::kMillisecond);

void BM_GetBehaviourOfABusyPoolOf80(benchmark::State& state)
{
    spxEffectManager::Startup();
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_CircleSmoke, 80);
    E::Startup();
    static const ovEmitterStemDistribution c_stems[] = {{50, 80, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    while (auto* smoke = static_cast<ovParticleEmitterBehaviour_CircleSmoke*>(E::GetBehaviour(E::EventType_CircleSmoke)))
        smoke->Begin(*stems->FindStem(smoke->Request()), mlVector3D(0, 0, 0), mlVector3D(0, 0, 1));
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    ovParticleEmitterBehaviour* found = nullptr;
    for (auto _ : state)
    {
        found = E::GetBehaviour(E::EventType_CircleSmoke);
        benchmark::DoNotOptimize(found);
    }
    if (found != nullptr || kswMemoryAllocator::GetTotalFree() != free)
        state.SkipWithError("an idle behaviour, or an allocation");
    E::Shutdown();
    stems.reset();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
}
BENCHMARK(BM_GetBehaviourOfABusyPoolOf80)->Unit(benchmark::kNanosecond);

// 60 generic effects, all releasing: 20 tornado swirls (250 particles), 20 bursts (100, with air
// resistance) and 20 trails (150, following a moving point), ahead of the camera.
void BM_SixtyGenericEffectsStep(benchmark::State& state)
{
    benchConsoleDevice();
    shGameConfig config;
    shRandom random;
    spxEffectManager::Startup();
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    static const ovEmitterStemDistribution c_stems[] = {{250, 20, ovParticleEmitterType_Standard, nullptr},
                                                        {150, 20, ovParticleEmitterType_Standard, nullptr},
                                                        {100, 20, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
    std::vector<std::unique_ptr<ovParticleEmitterBehaviour_TornadoSwirl>> tornados;
    std::vector<std::unique_ptr<Burst>> bursts;
    std::vector<std::unique_ptr<Trail>> trails;
    // The biggest first: a request takes the first idle stem that holds it.
    auto place = [](int i)
    { return mlVector3D(10.0f, static_cast<float>(i % 5) * 2.0f - 4.0f, static_cast<float>(i / 5) * 2.0f - 3.0f); };
    for (int i = 0; i < 20; ++i)
    {
        tornados.push_back(std::make_unique<ovParticleEmitterBehaviour_TornadoSwirl>());
        tornados.back()->Begin(*stems->FindStem(tornados.back()->Request()), place(i), 0.5f);
        tornados.back()->m_duration = 1.0e6f;
    }
    for (int i = 0; i < 20; ++i)
    {
        trails.push_back(std::make_unique<Trail>());
        trails.back()->m_velocityFactor = 0.5f;
        trails.back()->Begin(*stems->FindStem(trails.back()->Request()), place(i));
        trails.back()->GetStem()->SetRadius(0.1f);
    }
    for (int i = 0; i < 20; ++i)
    {
        bursts.push_back(std::make_unique<Burst>());
        bursts.back()->m_speedMax = 1.0f;
        bursts.back()->m_airResistance = 0.05f;
        bursts.back()->m_duration = 1.0e6f;
        bursts.back()->Begin(*stems->FindStem(bursts.back()->Request()));
        bursts.back()->GetStem()->SetPosition(place(i));
        bursts.back()->GetStem()->SetRadius(0.1f);
    }
    // Long enough for every stem to fill.
    benchWarmUp(60, benchEffectsStep);
    int live = 0;
    for (int type = 0; type < 1; ++type)
        for (int i = 0; i < stems->GetStemCount(type); ++i)
        {
            const ovParticleEmitterStem* stem = stems->GetStem(type, i);
            for (int k = 0; k < stem->GetEnabledParticleCount(); ++k)
                live += stem->GetParticleArray()[k].m_age < 1.0f ? 1 : 0;
        }
    float x = 0.0f;
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         x += 0.01f;
                         for (auto& trail : trails)
                             trail->SetAttachedObjectPosition(mlVector3D(10.0f, x, 0.0f));
                         benchEffectsStep();
                         group->Render();
                     });
    state.counters["particles"] = live;
    tornados.clear();
    bursts.clear();
    trails.clear();
    stems.reset();
    group.reset();
    spxEffectManager::Startup();
}
BENCHMARK(BM_SixtyGenericEffectsStep)->Unit(benchmark::kMicrosecond);

} // namespace
