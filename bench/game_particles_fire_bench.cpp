// library: orv_game
// Fire and steam at play: a tyre fire (flames, base smoke and column), 20 flame-jet huggers of 100
// particles along a breath and 5 boiler steams of 250, every stem full, stepped by the effect manager
// and drawn by the world-space group on the console device (2 ms allowed of the 33.3 ms frame). The
// step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"
#include "game/particles/behaviours/OV_SteamJetBehaviours.h"
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// Times one step plus one draw of a fixed set of fire and steam effects. The scene owns its
// behaviours directly and begins each on a stem found in its own archive, with no event pools
// between them. Fill then stretches the particle lives far past the run and moves the stems back
// in time, so one untimed step is enough to bring the load up before timing starts. The count Fill
// returns both proves that everything started and scales the reported throughput.
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_huggers = 20;
constexpr int c_steams = 5;

// The behaviours and a stem for each, at root level in the world-space group.
struct FireScene
{
    FireScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {
            {50, 1, ovParticleEmitterType_Standard, nullptr},        {90, 1, ovParticleEmitterType_Standard, nullptr},
            {100, c_huggers, ovParticleEmitterType_Standard, nullptr}, {120, 1, ovParticleEmitterType_Gemini, nullptr},
            {250, c_steams, ovParticleEmitterType_Standard, nullptr},
        };
        // The 5 is the number of rows above and must change with them. FindStem's result is
        // dereferenced directly below, so the rows have to cover every request: 1 + 1 + 20 + 1 + 5
        // = 28 stems for the three tyre-fire effects, 20 huggers and 5 steams.
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 5);
        const mlVector3D at(20.0f, 0.0f, -3.0f);
        fire.Begin(*stems->FindStem(fire.Request()), at, 120.0f);
        base.Begin(*stems->FindStem(base.Request()), at + mlVector3D(0.0f, 0.0f, 1.0f), 120.0f);
        smoke.Begin(*stems->FindStem(smoke.Request()), at + mlVector3D(0.0f, 0.0f, 3.0f), 120.0f);
        // Runs to c_huggers inclusive because hugger i is strung between flames[i] and flames[i +
        // 1], so 20 huggers need 21 flames. They lie 0.5 apart, from x = 10 to x = 20.
        for (int i = 0; i <= c_huggers; ++i)
        {
            flames[i].m_position = mlVector3D(10.0f + 0.5f * static_cast<float>(i), -5.0f, 0.0f);
            flames[i].m_velocity = mlVector3D(6.0f, 0.0f, 0.0f);
        }
        for (int i = 0; i < c_huggers; ++i)
            huggers[i].Begin(*stems->FindStem(huggers[i].Request()), &flames[i], &flames[i + 1], 0.5f, 1.0f, 1.0f);
        for (int i = 0; i < c_steams; ++i)
        {
            ovParticleEmitterStem* stem = stems->FindStem(steams[i].Request());
            steams[i].Begin(*stem, mlVector3D(15.0f, 5.0f + static_cast<float>(i), -2.0f), mlVector3D(0.0f, 1.0f, 0.0f));
        }
    }
    ~FireScene()
    {
        // Left to the implicit order, the behaviours would be destroyed before the archive, as
        // they are declared after it. Interrupting the stems and resetting the archive here does
        // both while the behaviours still exist.
        for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
            for (int i = 0; i < stems->GetStemCount(type); ++i)
                stems->GetStem(type, i)->Interrupt();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    // Every stem in use with all its particles alive and releasing on.
    int Fill()
    {
        int live = 0;
        for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
            for (int i = 0; i < stems->GetStemCount(type); ++i)
            {
                ovParticleEmitterStem* stem = stems->GetStem(type, i);
                // An idle stem adds nothing, so an effect that did not start shows up as a
                // shortfall in the total.
                if (!stem->InUse())
                    continue;
                stem->SetParticleLife(1.0e6f);
                stem->Backdate(10.0f);
                live += stem->GetEnabledParticleCount();
            }
        // The steams keep a time of their own beside the stem's particle life, so it is raised as
        // well.
        for (ovParticleEmitterBehaviour_BoilerExplosionSmallSteam& steam : steams)
            steam.m_steamTime = 1.0e6f;
        return live;
    }

    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterBehaviour_TyreFire fire;
    ovParticleEmitterBehaviour_TyreFireSmokeBase base;
    ovParticleEmitterBehaviour_TyreFireSmoke smoke;
    ovFlameBreathProjectile::Particle flames[c_huggers + 1];
    ovParticleEmitterBehaviour_FlameJetHugger huggers[c_huggers];
    ovParticleEmitterBehaviour_BoilerExplosionSmallSteam steams[c_steams];
};

void BM_FireAndSteamStep(benchmark::State& state)
{
    benchConsoleDevice();
    FireScene scene;
    const int live = scene.Fill();
    benchEffectsStep();
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         benchEffectsStep();
                         scene.group->Render();
                     });
    // The sum is 90 + 50 + 120 + 2000 + 1250 = 3510; with one steam missing, for example, live
    // would be 3260 and the run is reported as an error.
    if (live != 90 + 50 + 120 + c_huggers * 100 + c_steams * 250)
        state.SkipWithError("not every stem started");
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_FireAndSteamStep)->Unit(benchmark::kMicrosecond);

} // namespace
