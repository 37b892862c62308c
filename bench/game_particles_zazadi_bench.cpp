// library: orv_game
// The Zazadi fight's particles at play: a big battery charging (its tornado, sparks, halo and the two
// mists), an area-effect impact (its sparks, halo particles, mist and impact halo, and the creature
// burst), eight electricity projectiles with their three trails each and six bolts with their two,
// flying across the arena; started again every 3 s of steps, stepped by the effect manager over flat
// ground and drawn by the world-space group on the console device (3 ms allowed of the 33.3 ms frame).
// The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_projectiles = 8;
constexpr int c_bolts = 6;
// Steps between restarts: the battery's mist has fallen, the impact has died down.
constexpr int c_cycle = 90;

struct ZazadiScene
{
    ZazadiScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        // Smallest first within a type, so that each request finds the smallest stem it fits.
        static const ovEmitterStemDistribution c_stems[] = {
            {100, 2 + c_bolts, ovParticleEmitterType_Standard, nullptr},
            {135, 1, ovParticleEmitterType_Standard, nullptr},
            {250, 3 + 3 * c_projectiles + c_bolts, ovParticleEmitterType_Standard, nullptr},
            {1000, 1, ovParticleEmitterType_Standard, nullptr},
            {25, 1, ovParticleEmitterType_Rotate, nullptr},
            {100, 1, ovParticleEmitterType_GeminiTrail, nullptr},
            {500, 1, ovParticleEmitterType_GeminiTrail, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 7);
    }
    ~ZazadiScene()
    {
        EndAll();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    template <typename T, typename... Args>
    int Start(T& behaviour, Args&&... args)
    {
        ovParticleEmitterStem* stem = stems->FindStem(behaviour.Request());
        if (stem == nullptr)
            return 0;
        behaviour.Begin(*stem, args...);
        return 1;
    }
    mlVector3D ProjectileAt(int k, int step) const
    {
        const float t = static_cast<float>(step) * ovGame::GetStepTime();
        return mlVector3D(6.0f + 0.5f * static_cast<float>(k), -6.0f + 8.0f * t, 1.0f + 0.2f * static_cast<float>(k));
    }
    mlVector3D BoltAt(int k, int step) const
    {
        const float t = static_cast<float>(step) * ovGame::GetStepTime();
        return mlVector3D(12.0f, 6.0f - 10.0f * t, 0.5f + 0.4f * static_cast<float>(k));
    }
    // Every effect begun where its starter would; the number begun.
    int StartAll()
    {
        EndAll();
        const mlVector3D battery(10.0f, 3.0f, 0.5f);
        int started = Start(tornado, battery, 0.6f);
        started += Start(sparks, battery, 1.0f);
        started += Start(halo, battery);
        started += Start(mist, battery + mlVector3D(0.0f, 0.0f, 3.0f), 2.5f);
        started += Start(mistBase);
        const mlVector3D impact(9.0f, -3.0f, 0.0f);
        started += Start(impactMist, impact + mlVector3D(0.0f, 0.0f, 0.5f), 1.0f);
        started += Start(impactHalo, impact + mlVector3D(0.0f, 0.0f, 0.5f), 1.0f);
        started += Start(impactSparks, impact);
        started += Start(impactHaloParticles, impact);
        started += Start(creature, impact + mlVector3D(0.0f, 1.0f, 1.0f));
        for (int k = 0; k < c_projectiles; ++k)
        {
            const mlVector3D at = ProjectileAt(k, 0);
            started += Start(trails[k], at);
            started += Start(trails2[k], at);
            started += Start(trails3[k], at);
        }
        for (int k = 0; k < c_bolts; ++k)
        {
            const mlVector3D at = BoltAt(k, 0);
            started += Start(boltTrails2[k], at, nullptr);
            started += Start(boltTrails3[k], at);
        }
        return started;
    }
    // What the projectiles do each step: report their positions to their trails.
    void Follow(int step)
    {
        for (int k = 0; k < c_projectiles; ++k)
        {
            const mlVector3D at = ProjectileAt(k, step);
            trails[k].SetAttachedObjectPosition(at);
            trails2[k].SetAttachedObjectPosition(at);
            trails3[k].SetAttachedObjectPosition(at);
        }
        for (int k = 0; k < c_bolts; ++k)
        {
            const mlVector3D at = BoltAt(k, step);
            boltTrails2[k].SetAttachedObjectPosition(at);
            boltTrails3[k].SetAttachedObjectPosition(at);
        }
    }
    void EndAll()
    {
        ovParticleEmitterBehaviour* all[] = {&tornado,      &sparks,       &halo,
                                             &mist,         &mistBase,     &impactMist,
                                             &impactHalo,   &impactSparks, &impactHaloParticles,
                                             &creature};
        for (ovParticleEmitterBehaviour* behaviour : all)
            behaviour->End();
        for (int k = 0; k < c_projectiles; ++k)
        {
            trails[k].End();
            trails2[k].End();
            trails3[k].End();
        }
        for (int k = 0; k < c_bolts; ++k)
        {
            boltTrails2[k].End();
            boltTrails3[k].End();
        }
    }
    int Live() const
    {
        int live = 0;
        for (int type : {0, 9, 10})
            live += benchLiveParticles(*stems, type);
        return live;
    }

    shGameConfig config;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterBehaviour_ZazadiChargeTornado tornado;
    ovParticleEmitterBehaviour_ZazadiChargeUpSparks sparks;
    ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow halo;
    ovParticleEmitterBehaviour_ZazadiBatteryMistFall mist;
    ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase mistBase;
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist impactMist;
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles impactHalo;
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks impactSparks;
    ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles impactHaloParticles;
    ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact creature;
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail trails[c_projectiles];
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2 trails2[c_projectiles];
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3 trails3[c_projectiles];
    ovParticleEmitterBehaviour_ZazadiBoltTrail2 boltTrails2[c_bolts];
    ovParticleEmitterBehaviour_ZazadiBoltTrail3 boltTrails3[c_bolts];
};

void BM_ZazadiEffectsStep(benchmark::State& state)
{
    // The view's rendering info for the turning stems, the game's random sequence and flat ground.
    benchEffectView view{mlVector3D(0.0f, 0.0f, 1.0f), true};
    ZazadiScene scene;
    const int started = scene.StartAll();
    // A second in: the battery charging, the impact at its height, the trails full.
    int step = 0;
    benchWarmUp(30,
                [&]
                {
                    scene.Follow(++step);
                    benchEffectsStep();
                });
    const int live = scene.Live();
    int restarts = 0;
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         if (++step == c_cycle)
                         {
                             step = 0;
                             restarts += scene.StartAll() == started ? 1 : 0;
                         }
                         scene.Follow(step);
                         benchEffectsStep();
                         scene.group->Render();
                     });
    if (started != 10 + 3 * c_projectiles + 2 * c_bolts)
        state.SkipWithError("not every effect started");
    benchFrameShare(state);
    state.counters["effects"] = started;
    state.counters["particles"] = live;
    state.counters["restarts"] = restarts;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_ZazadiEffectsStep)->Unit(benchmark::kMicrosecond);

// The reference: copying as many bytes as the display list holds.
void BM_ZazadiEffectsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, c_listBytes);
}
BENCHMARK(BM_ZazadiEffectsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
