// library: orv_game
// The queen's and the Dezev's particles at play: a wall of fire of ten carpet fires of each kind along
// five lines, three tentacle strikes (their expel, centre glow and sparks) and a Dezev carona hit on a
// creature (its glow cloud and six arms); started again every 2 s of steps, stepped by the effect
// manager over flat ground and drawn by the world-space group on the console device (3 ms allowed of
// the 33.3 ms frame). The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"
#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"
#include "game/particles/behaviours/OV_QueenTentacleImpactBehaviours.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_fires = 10;
constexpr int c_strikes = 3;
constexpr int c_arms = 6;
// Steps between restarts: the wall has burnt out, the strikes and the hit have died down.
constexpr int c_cycle = 60;

struct BossFireScene
{
    BossFireScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        // Smallest first within a type, so that each request finds the smallest stem it fits.
        static const ovEmitterStemDistribution c_stems[] = {
            {50, c_fires + c_arms, ovParticleEmitterType_Standard, nullptr},
            {64, c_strikes, ovParticleEmitterType_Standard, nullptr},
            {100, c_fires + c_strikes, ovParticleEmitterType_Standard, nullptr},
            {25, 1, ovParticleEmitterType_Rotate, nullptr},
            {125, c_strikes, ovParticleEmitterType_GeminiTrail, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 5);
    }
    ~BossFireScene()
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
    // Every effect begun where its starter would; the number begun.
    int StartAll()
    {
        EndAll();
        int started = 0;
        for (int k = 0; k < c_fires; ++k)
        {
            // Five lines of the wall, each burnt by one fire of each kind.
            const float y = -4.0f + 2.0f * static_cast<float>(k / 2);
            const mlVector3D start(10.0f, y, 0.0f);
            const mlVector3D end(10.0f, y + 2.0f, 0.0f);
            started += Start(flames[k], start, end, 1.5f, 1.3f);
            started += Start(sparks[k], start, end, 1.5f, 1.3f);
        }
        for (int k = 0; k < c_strikes; ++k)
        {
            const mlVector3D strike(8.0f, -3.0f + 3.0f * static_cast<float>(k), 0.0f);
            started += Start(expels[k], strike);
            started += Start(centres[k], strike);
            started += Start(strikeSparks[k], strike + mlVector3D(0.0f, 0.0f, 0.25f), mlVector3D(0.3f, 0.3f, 0.9f));
        }
        const mlVector3D hit(7.0f, 2.0f, 1.0f);
        started += Start(cloud, hit);
        for (int k = 0; k < c_arms; ++k)
            started += Start(arms[k], hit, ovDezevArmLaunch(2.0f, 2.0f));
        return started;
    }
    void EndAll()
    {
        for (int k = 0; k < c_fires; ++k)
        {
            flames[k].End();
            sparks[k].End();
        }
        for (int k = 0; k < c_strikes; ++k)
        {
            expels[k].End();
            centres[k].End();
            strikeSparks[k].End();
        }
        cloud.End();
        for (auto& arm : arms)
            arm.End();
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
    ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2 flames[c_fires];
    ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3 sparks[c_fires];
    ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel expels[c_strikes];
    ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre centres[c_strikes];
    ovParticleEmitterBehaviour_QueenTentacleImpactSparks strikeSparks[c_strikes];
    ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact cloud;
    ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm arms[c_arms];
};

void BM_BossFireEffectsStep(benchmark::State& state)
{
    // The view's rendering info for the turning stem, the game's random sequence and flat ground.
    benchEffectView view{mlVector3D(0.0f, 0.0f, 1.0f), true};
    BossFireScene scene;
    const int started = scene.StartAll();
    // Half a second in: the wall spread along its lines, the strikes and the hit at their height.
    int step = 0;
    benchWarmUp(15,
                [&]
                {
                    ++step;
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
                         benchEffectsStep();
                         scene.group->Render();
                     });
    if (started != 2 * c_fires + 3 * c_strikes + 1 + c_arms)
        state.SkipWithError("not every effect started");
    benchFrameShare(state);
    state.counters["effects"] = started;
    state.counters["particles"] = live;
    state.counters["restarts"] = restarts;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_BossFireEffectsStep)->Unit(benchmark::kMicrosecond);

// The reference: copying as many bytes as the display list holds.
void BM_BossFireEffectsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, c_listBytes);
}
BENCHMARK(BM_BossFireEffectsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
