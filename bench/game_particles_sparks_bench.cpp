// library: orv_game
// Sparks at play: five matrix bursts of 400, five super-cannon bursts of 500 and ten 50 mm shell
// bursts, every particle alive, stepped by the effect manager and drawn by the world-space group on
// the console device (3 ms allowed of the 33.3 ms frame). The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"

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
// Times one step plus one draw of spark bursts that have been kept from burning out. Behaviours
// come from the event pools and stems from the scene's archive, and StartAll pairs them, begins
// each burst and then overwrites its timers. One untimed step releases the backdated particles,
// after which they are counted once; that count stands for every timed iteration because the lives
// far outlast the run.
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
// 2^30, about 1.07 thousand million, still fits in an int32_t. Counted down once per step at 30
// steps a second it would last more than a year.
constexpr int32_t c_long = 1 << 30;

// The three pools and a stem for each burst, at root level in the world-space group.
struct Sparks
{
    Sparks()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {{50, 10, ovParticleEmitterType_Standard, nullptr},
                                                            {400, 5, ovParticleEmitterType_Standard, nullptr},
                                                            {500, 5, ovParticleEmitterType_Standard, nullptr}};
        // The 3 is the number of rows in the table. Their counts, 10 + 5 + 5, match the 20 bursts,
        // so each burst has a stem to itself.
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        ovDependancyManager::Startup();
        // The counts are reserved before E::Startup so that they are in place when the pools are
        // started. They must agree with the loops in StartAll, which ask for 5, 5 and 10.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MatrixSparks, 5);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_MechSuperCannonSparks, 5);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_Projectile50mmSparks, 10);
        E::Startup();
    }
    ~Sparks()
    {
        // Undoes the constructor in reverse: the pools go first, while the stems their behaviours
        // were begun on still exist, then the archive and last the group.
        E::Shutdown();
        ovDependancyManager::Shutdown();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    // Starts every burst over a floor, kept releasing with every particle living on; the count started.
    int StartAll()
    {
        const mlVector4D floor(0.0f, 0.0f, 1.0f, -2.0f);
        int started = 0;
        for (int n = 0; n < 5; ++n)
        {
            // The matrix bursts sit at y = -4, -2, 0, 2 and 4. The cannon bursts are shifted by 1
            // to y = -3, -1, 1, 3 and 5, so the two kinds alternate along the line.
            const mlVector3D at(10.0f, static_cast<float>(2 * n) - 4.0f, 1.0f);
            auto* matrix = static_cast<ovParticleEmitterBehaviour_MatrixSparks*>(E::GetBehaviour(E::EventType_MatrixSparks));
            // Either the pool or the archive may come up empty. The burst is then skipped and not
            // counted, which the benchmark later sees as a total below 20.
            ovParticleEmitterStem* stem = matrix != nullptr ? stems->FindStem(matrix->Request()) : nullptr;
            if (stem != nullptr)
            {
                matrix->Begin(*stem, at, mlVector3D(0.0f, 0.0f, -4.0f), floor);
                // Written after Begin, so that it replaces whatever countdown Begin has left
                // there. The same holds for the life and backdating in KeepAll.
                matrix->m_framesLeft = c_long;
                KeepAll(*stem);
                ++started;
            }
            auto* cannon = static_cast<ovParticleEmitterBehaviour_MechSuperCannonSparks*>(
                E::GetBehaviour(E::EventType_MechSuperCannonSparks));
            stem = cannon != nullptr ? stems->FindStem(cannon->Request()) : nullptr;
            if (stem != nullptr)
            {
                cannon->Begin(*stem, at + mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f), floor);
                cannon->m_framesLeft = c_long;
                KeepAll(*stem);
                ++started;
            }
        }
        for (int n = 0; n < 10; ++n)
        {
            auto* shell = static_cast<ovParticleEmitterBehaviour_Projectile50mmSparks*>(
                E::GetBehaviour(E::EventType_Projectile50mmSparks));
            ovParticleEmitterStem* stem = shell != nullptr ? stems->FindStem(shell->Request()) : nullptr;
            if (stem == nullptr)
                continue;
            shell->Begin(*stem, mlVector3D(8.0f, static_cast<float>(n) - 5.0f, -1.0f), mlVector3D(-0.6f, 0.0f, 0.8f));
            // This behaviour is held by an elapsed clock instead of a frame countdown, so the
            // clock is put far below zero rather than a counter set high.
            shell->m_elapsed = -1.0e6f;
            KeepAll(*stem);
            ++started;
        }
        return started;
    }
    // Every record released at the first step and none dying.
    static void KeepAll(ovParticleEmitterStem& stem)
    {
        // The life has to exceed the backdating by far: a particle moved back 1 s must not already
        // be past its end, and 1.0e6 s leaves room for any number of steps the benchmark picks.
        stem.SetParticleLife(1.0e6f);
        stem.Backdate(1.0f);
    }

    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
};

void BM_SparkBurstsStepAndDraw(benchmark::State& state)
{
    benchConsoleDevice();
    Sparks scene;
    const int started = scene.StartAll();
    // Untimed, and needed before the count below, since the backdated particles come out in a step
    // and not in StartAll.
    benchEffectsStep();
    const int live = benchLiveParticles(*scene.stems);
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         benchEffectsStep();
                         scene.group->Render();
                     });
    // 5 matrix, 5 cannon and 10 shell bursts. Only the number of bursts is checked; the particle
    // count is reported as it was found.
    if (started != 20)
        state.SkipWithError("not every burst started");
    state.counters["bursts"] = started;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_SparkBurstsStepAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
