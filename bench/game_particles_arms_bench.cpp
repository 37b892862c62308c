// library: orv_game
// Explosion arms at play: a boiler explosion (its steam, eight smoke arms and eight rubble arms), ten
// gloop arms and a smokey explosion of five arms, started again every 1.5 s of steps, stepped by the
// effect manager and drawn by the world-space group on the console device (2 ms allowed of the
// 33.3 ms frame). The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"
#include "game/particles/behaviours/OV_GloopArmBehaviours.h"
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"
#include "support/ML_Scalar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

// Keeps 32 explosion effects alive from a pool with one stem for each, and times an effect step
// plus the group's draw. Each effect asks the pool for a stem by its request, holds it while it
// runs and must give it back before the next round can start. After ten untimed steps the live
// particles are counted once, and that count stands for the whole run. Restarts happen inside the
// timed step, so their cost is part of the result.
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
// These counts size the behaviour arrays, the stem table and the final check together, so a change
// here carries through to all three.
constexpr int c_boilerArms = 8;
constexpr int c_gloopArms = 10;
constexpr int c_smokeyArms = 5;
// Steps between restarts: every arm has flown and most particles have died.
constexpr int c_cycle = 45;

// Spreads n launch velocities evenly round the z axis, with the same rise for each. For k = 2 of 8
// at speed 8 and rise 6 the angle is a quarter turn, giving about (0, 8, 6). n must not be zero.
mlVector3D Around(int k, int n, float speed, float rise)
{
    const float a = c_mlTwoPi * static_cast<float>(k) / static_cast<float>(n);
    return mlVector3D(speed * std::cos(a), speed * std::sin(a), rise);
}

struct ArmsScene
{
    ArmsScene()
    {
        spxEffectManager::Startup();
        // The stepping is done by the explicit benchEffectsStep calls instead.
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        // 9 stems of 250, 8 of 25 and 15 of 100: 32 stems and 3950 particles, with no spare stem.
        // The row count passed to the archive below must match this table.
        static const ovEmitterStemDistribution c_stems[] = {
            {250, 1 + c_boilerArms, ovParticleEmitterType_Gemini, nullptr},
            {25, c_boilerArms, ovParticleEmitterType_MultipleGeometry, nullptr},
            {100, c_gloopArms + c_smokeyArms, ovParticleEmitterType_Standard, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
    }
    ~ArmsScene()
    {
        // The behaviours hold stems that belong to the archive, so they let go before it is
        // destroyed.
        EndAll();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    // Returns 1 or 0 so that callers can add up what began; with no fitting stem the behaviour is
    // left unbegun.
    template <typename T, typename... Args>
    int Start(T& behaviour, Args&&... args)
    {
        ovParticleEmitterStem* stem = stems->FindStem(behaviour.Request());
        if (stem == nullptr)
            return 0;
        behaviour.Begin(*stem, args...);
        return 1;
    }
    // Every effect begun where its starter would; the number begun.
    int StartAll()
    {
        // With no spare stems, a restart finds enough only if the last round's are given back
        // first.
        EndAll();
        const mlVector3D boiler(12.0f, -4.0f, 0.0f);
        int started = Start(steam, boiler);
        for (int k = 0; k < c_boilerArms; ++k)
        {
            // Smoke and rubble with the same k leave in the same direction, the rubble slower
            // outwards (5 against 8) but faster upwards (8 against 6).
            started += Start(arms[k], boiler, Around(k, c_boilerArms, 8.0f, 6.0f));
            started += Start(rubble[k], boiler, Around(k, c_boilerArms, 5.0f, 8.0f));
        }
        const spColor gloop(0.3f, 0.9f, 0.2f, 1.0f);
        for (int k = 0; k < c_gloopArms; ++k)
            started += Start(gloopArms[k], mlVector3D(12.0f, 4.0f, 0.0f), Around(k, c_gloopArms, 18.0f, 3.0f), gloop);
        for (int k = 0; k < c_smokeyArms; ++k)
            started += Start(smokeyArms[k], mlVector3D(12.0f, 0.0f, -2.0f), Around(k, c_smokeyArms, 14.0f, 7.0f),
                             static_cast<spTexture*>(nullptr));
        return started;
    }
    // Also runs before the first start and after a partial one, so End has to accept a behaviour
    // that holds no stem.
    void EndAll()
    {
        steam.End();
        for (auto& arm : arms)
            arm.End();
        for (auto& arm : rubble)
            arm.End();
        for (auto& arm : gloopArms)
            arm.End();
        for (auto& arm : smokeyArms)
            arm.End();
    }
    int Live() const
    {
        return benchLiveParticles(*stems, ovParticleEmitterType_Gemini) + benchLiveParticles(*stems) +
               benchLiveParticles(*stems, ovParticleEmitterType_MultipleGeometry);
    }

    // Declared first, so these two are built before the constructor's body runs and outlive the
    // effects.
    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterBehaviour_BoilerSteamExplosion steam;
    ovParticleEmitterBehaviour_BoilerExplosionArm arms[c_boilerArms];
    ovParticleEmitterBehaviour_BoilerExplosionRubbleArm rubble[c_boilerArms];
    ovParticleEmitterBehaviour_MediumGloopExplosionArm gloopArms[c_gloopArms];
    ovParticleEmitterBehaviour_SmokeyExplosionArm smokeyArms[c_smokeyArms];
};

void BM_ExplosionArmsStep(benchmark::State& state)
{
    benchConsoleDevice();
    ArmsScene scene;
    const int started = scene.StartAll();
    // A third of a second in: the arms flying and trailing, the steam spreading.
    benchWarmUp(10, benchEffectsStep);
    const int live = scene.Live();
    // Counts from the end of the warm-up, so the first round gets 10 + 44 = 54 steps before it is
    // restarted and later rounds get 45.
    int step = 0;
    int restarts = 0;
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         if (++step == c_cycle)
                         {
                             step = 0;
                             // Counts just the restarts that began as many effects as the first
                             // start; 450 iterations should show 10, and fewer means that stems
                             // were missing.
                             restarts += scene.StartAll() == started ? 1 : 0;
                         }
                         // Comes after the restart, so new effects are stepped and drawn in the
                         // same iteration.
                         benchEffectsStep();
                         scene.group->Render();
                     });
    // 1 + 16 + 10 + 5 = 32; fewer would time a lighter scene than intended.
    if (started != 1 + 2 * c_boilerArms + c_gloopArms + c_smokeyArms)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = started;
    state.counters["particles"] = live;
    state.counters["restarts"] = restarts;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_ExplosionArmsStep)->Unit(benchmark::kMicrosecond);

} // namespace
