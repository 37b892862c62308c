// library: orv_game
// The agent's weapon effects at play. Every pool of the demo's bolt effects busy at once (smoke puffs,
// bolt dust, world and both creature impacts: 100 effects, each on its own stem, every particle alive)
// stepped by the effect manager and drawn by the world-space group on the console device (1.5 ms
// allowed of the 33.3 ms frame). 100 impacts started in one step the way projectiles start them (the
// behaviour from its pool, a stem for its request, its Begin; 0.2 ms allowed), given back untimed.
// Neither may allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// The five pools of 20 and a stem for each effect, at root level in the world-space group.
struct BoltEffects
{
    explicit BoltEffects(const int32_t (&counts)[5])
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {{10, 40, ovParticleEmitterType_Standard, nullptr},
                                                            {20, 100, ovParticleEmitterType_Standard, nullptr},
                                                            {30, 60, ovParticleEmitterType_Standard, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        ovDependancyManager::Startup();
        for (int k = 0; k < 5; ++k)
            ovDependancyManager::Instance()->ReserveEventEffects(c_ids[k], counts[k]);
        E::Startup();
    }
    ~BoltEffects()
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    // Starts the id's next idle behaviour on a stem, as its projectile does; false when either is
    // missing.
    bool Start(E::EventType id, const mlVector3D& at)
    {
        ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(id);
        if (behaviour == nullptr)
            return false;
        ovParticleEmitterStem* stem = stems->FindStem(behaviour->Request());
        if (stem == nullptr)
            return false;
        const mlVector3D flight(-30.0f, 0.0f, 0.0f);
        switch (id)
        {
        case E::EventType_SmokePuff:
            static_cast<ovParticleEmitterBehaviour_SmokePuff*>(behaviour)->Begin(*stem, at);
            break;
        case E::EventType_QuinBoltDust:
            static_cast<ovParticleEmitterBehaviour_QuinBoltDust*>(behaviour)->Begin(*stem, at, flight, 0.5f, 6);
            break;
        case E::EventType_QuinBoltWorldImpact:
            static_cast<ovParticleEmitterBehaviour_QuinBoltWorldImpact*>(behaviour)->Begin(*stem, at, flight);
            break;
        case E::EventType_QuinBoltCreatureImpact:
            static_cast<ovParticleEmitterBehaviour_QuinBoltCreatureImpact*>(behaviour)->Begin(*stem, at, 1.5f);
            break;
        default:
            static_cast<ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo*>(behaviour)->Begin(*stem, at, 1.5f);
            break;
        }
        return true;
    }
    // Gives every stem back.
    void EndAll()
    {
        for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
            for (int i = 0; i < stems->GetStemCount(type); ++i)
                stems->GetStem(type, i)->Interrupt();
    }
    // A countdown long enough to keep the started effect releasing.
    static void KeepReleasing(E::EventType id, ovParticleEmitterBehaviour& behaviour)
    {
        constexpr int32_t c_long = 1 << 30;
        switch (id)
        {
        case E::EventType_SmokePuff:
            static_cast<ovParticleEmitterBehaviour_SmokePuff&>(behaviour).m_framesLeft = c_long;
            break;
        case E::EventType_QuinBoltDust:
            static_cast<ovParticleEmitterBehaviour_QuinBoltDust&>(behaviour).m_framesLeft = c_long;
            break;
        case E::EventType_QuinBoltWorldImpact:
            static_cast<ovParticleEmitterBehaviour_QuinBoltWorldImpact&>(behaviour).m_framesLeft = c_long;
            break;
        case E::EventType_QuinBoltCreatureImpact:
            static_cast<ovParticleEmitterBehaviour_QuinBoltCreatureImpact&>(behaviour).m_framesLeft = c_long;
            break;
        default:
            static_cast<ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo&>(behaviour).m_framesLeft = c_long;
            break;
        }
    }
    static mlVector3D Place(int n)
    {
        return mlVector3D(10.0f, static_cast<float>(n % 10) - 5.0f, static_cast<float>(n / 10) - 5.0f);
    }

    static constexpr E::EventType c_ids[5] = {E::EventType_SmokePuff, E::EventType_QuinBoltDust,
                                              E::EventType_QuinBoltWorldImpact, E::EventType_QuinBoltCreatureImpact,
                                              E::EventType_QuinBoltCreatureImpactTwo};
    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
};

void BM_BusyBoltEffectsStep(benchmark::State& state)
{
    benchConsoleDevice();
    BoltEffects scene({20, 20, 20, 20, 20});
    // Kept busy and full: every countdown long, every particle living on.
    int started = 0;
    for (E::EventType id : BoltEffects::c_ids)
        for (int i = 0; i < E::GetPoolSize(id); ++i)
        {
            ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(id);
            if (behaviour == nullptr || !scene.Start(id, BoltEffects::Place(started)))
                continue;
            ++started;
            BoltEffects::KeepReleasing(id, *behaviour);
            behaviour->GetStem()->SetParticleLife(1.0e6f);
            behaviour->GetStem()->Backdate(1.0f);
        }
    benchEffectsStep();
    const int live = benchLiveParticles(*scene.stems);
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         benchEffectsStep();
                         scene.group->Render();
                     });
    if (started != 100)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = started;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_BusyBoltEffectsStep)->Unit(benchmark::kMicrosecond);

void BM_StartOneHundredImpacts(benchmark::State& state)
{
    BoltEffects scene({0, 0, 40, 30, 30});
    const E::EventType impacts[3] = {E::EventType_QuinBoltWorldImpact, E::EventType_QuinBoltCreatureImpact,
                                     E::EventType_QuinBoltCreatureImpactTwo};
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    int started = 0;
    for (auto _ : state)
    {
        started = 0;
        for (int n = 0; n < 100; ++n)
            started += scene.Start(impacts[n < 40 ? 0 : n < 70 ? 1 : 2], BoltEffects::Place(n)) ? 1 : 0;
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
        benchmark::ClobberMemory();
        state.PauseTiming();
        scene.EndAll();
        state.ResumeTiming();
    }
    if (allocated)
        state.SkipWithError("starting allocated");
    if (started != 100)
        state.SkipWithError("not every impact started");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
}
BENCHMARK(BM_StartOneHundredImpacts)->Unit(benchmark::kMicrosecond);

} // namespace
