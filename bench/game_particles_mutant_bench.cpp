// library: orv_game
// The mutant boss's effects at play: a gloopy spit's seven (its orb, glow and three trails following
// it, and the two puffs of its burst), five eye-ray impacts (sparks and rings) and a spit explosion
// (the glow, column and tornado of its fire, the swords' sparks and orb, five embers' trails and their
// sucks), started again every 2 s of steps, stepped by the effect manager and drawn by the world-space
// group on the console device (2 ms allowed of the 33.3 ms frame). The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/behaviours/OV_EyeBeamImpactBehaviours.h"
#include "game/particles/behaviours/OV_FireTowerBehaviours.h"
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Memory.h"
#include "support/ML_Scalar.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_impacts = 5;
constexpr int c_embers = 5;
// Steps between restarts: the spit has flown and burst, the fire has burnt out.
constexpr int c_cycle = 60;

struct MutantScene
{
    MutantScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        // Smallest first within a type, so that each request finds the smallest stem it fits.
        static const ovEmitterStemDistribution c_stems[] = {
            {100, c_embers, ovParticleEmitterType_Standard, nullptr},
            {125, c_embers, ovParticleEmitterType_Standard, nullptr},
            {250, 1, ovParticleEmitterType_Standard, nullptr},
            {500, 4, ovParticleEmitterType_Standard, nullptr},
            {250, 3, ovParticleEmitterType_Rotate, nullptr},
            {500, c_impacts, ovParticleEmitterType_GeminiTrail, nullptr},
            {20, 1, ovParticleEmitterType_Fixed2, nullptr},
            {25, 1, ovParticleEmitterType_Fixed2, nullptr},
            {30, c_impacts, ovParticleEmitterType_Fixed2, nullptr},
            {100, 2, ovParticleEmitterType_Fixed2, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 10);
    }
    ~MutantScene()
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
    // The orb bases' starts, as their starters run them.
    int StartOrb(ovParticleEmitterBehaviour_Orb& orb, const mlVector3D& centre, float radius, int count)
    {
        ovParticleEmitterStem* stem = stems->FindStem(orb.Request());
        if (stem == nullptr)
            return 0;
        orb.ovParticleEmitterBehaviour_Orb::Begin(*stem, centre, radius, count);
        return 1;
    }
    mlVector3D SpitAt(int step) const
    {
        const float t = static_cast<float>(step) * ovGame::GetStepTime();
        return mlVector3D(8.0f, -4.0f + 6.0f * t, 1.0f + 2.0f * t - 2.0f * t * t);
    }
    // Every effect begun where its starter would; the number begun.
    int StartAll()
    {
        EndAll();
        const mlVector3D spit = SpitAt(0);
        int started = StartOrb(spitOrb, spit, 0.3f, 100);
        started += Start(spitGlow, spit);
        started += Start(trail, spit);
        started += Start(trail2, spit);
        started += Start(trail3, spit);
        const mlVector3D burst(8.0f, 2.0f, 0.0f);
        started += Start(puff, burst);
        started += Start(puff2, burst, true);
        for (int k = 0; k < c_impacts; ++k)
        {
            const mlVector3D hit(10.0f, -3.0f + 1.5f * static_cast<float>(k), 0.0f);
            started += Start(sparks[k], hit, mlVector3D(-0.6f, 0.0f, 0.8f));
            started += Start(rings[k], hit, mlVector3D(-1.0f, 0.0f, 0.0f));
        }
        const mlVector3D ground(12.0f, 0.0f, -1.0f);
        started += Start(fireGlow, ground);
        if (ovParticleEmitterStem* stem = stems->FindStem(tower.Request()))
        {
            tower.ovParticleEmitterBehaviour_Simple::Begin(*stem);
            stem->SetParticleLife(2.0f);
            stem->SetReleaseRate(250.0f);
            stem->SetRadius(0.05f);
            stem->SetRadiusDelta(-0.05f);
            stem->SetPosition(ground + mlVector3D(0.0f, 0.0f, -0.2f));
            stem->SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 5.0f));
            stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
            ++started;
        }
        started += Start(tornado, ground, 0.75f);
        started += Start(swords, ground);
        if (StartOrb(swordsOrb, ground, 0.25f, 20) != 0)
        {
            swordsOrb.m_color = spColor(1.0f, 0.5f, 0.1f, 1.0f);
            ++started;
        }
        for (int k = 0; k < c_embers; ++k)
        {
            started += Start(emberTrails[k], ground);
            started += Start(sucks[k], ground + mlVector3D(0.0f, static_cast<float>(k - 2), 2.0f));
        }
        return started;
    }
    // What the projectiles do each step: the spit carries its orb and glow and leads its trails, the
    // embers fly out and lead theirs.
    void Follow(int step)
    {
        const mlVector3D spit = SpitAt(step);
        const mlVector3D d = spit - spitOrb.m_orbCentre;
        if (ovParticleEmitterStem* stem = spitOrb.GetStem())
            for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
                stem->GetParticleArray()[i].m_position =
                    mlVector3DPacked(mlVector3D(stem->GetParticleArray()[i].m_position) + d);
        spitOrb.m_orbCentre = spit;
        trail.SetAttachedObjectPosition(spit);
        trail2.SetAttachedObjectPosition(spit);
        trail3.SetAttachedObjectPosition(spit);
        const float t = static_cast<float>(step) * ovGame::GetStepTime();
        for (int k = 0; k < c_embers; ++k)
        {
            const float a = c_mlTwoPi * static_cast<float>(k) / static_cast<float>(c_embers);
            emberTrails[k].SetAttachedObjectPosition(mlVector3D(
                12.0f + 4.0f * t * std::cos(a), 4.0f * t * std::sin(a), -1.0f + 6.0f * t - 4.9f * t * t));
        }
    }
    void EndAll()
    {
        ovParticleEmitterBehaviour* all[] = {&spitOrb, &spitGlow, &trail, &trail2,  &trail3, &puff,
                                             &puff2,   &fireGlow, &tower, &tornado, &swords, &swordsOrb};
        for (ovParticleEmitterBehaviour* behaviour : all)
            behaviour->End();
        for (int k = 0; k < c_impacts; ++k)
        {
            sparks[k].End();
            rings[k].End();
        }
        for (int k = 0; k < c_embers; ++k)
        {
            emberTrails[k].End();
            sucks[k].End();
        }
    }
    int Live() const
    {
        int live = 0;
        for (int type : {0, 3, 9, 10})
            live += benchLiveParticles(*stems, type);
        return live;
    }

    shGameConfig config;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterBehaviour_GloopySpitOrb spitOrb;
    ovParticleEmitterBehaviour_GloopySpitOrbGlow spitGlow;
    ovParticleEmitterBehaviour_GloopySpitTrail trail;
    ovParticleEmitterBehaviour_GloopySpitTrail2 trail2;
    ovParticleEmitterBehaviour_GloopySpitTrail3 trail3;
    ovParticleEmitterBehaviour_GloopSpitTrailDisapate puff;
    ovParticleEmitterBehaviour_GloopSpitTrailDisapate2 puff2;
    ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks sparks[c_impacts];
    ovParticleEmitterBehaviour_MutantEyeBeamImpactRings rings[c_impacts];
    ovParticleEmitterBehaviour_FireyCylinderGlow fireGlow;
    ovParticleEmitterBehaviour_FireTower tower;
    ovParticleEmitterBehaviour_FireTowerTornado tornado;
    ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks swords;
    ovParticleEmitterBehaviour_MutantSpitExplosionOrb swordsOrb;
    ovParticleEmitterBehaviour_SubProjectileTrail emberTrails[c_embers];
    ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck sucks[c_embers];
};

void BM_MutantEffectsStep(benchmark::State& state)
{
    // The view's rendering info for the spinning stems, and the game's random sequence.
    benchEffectView view{mlVector3D(0.0f, 0.0f, 1.0f), false};
    MutantScene scene;
    const int started = scene.StartAll();
    // A second in: the spit flying with full trails, the sparks' fountains full, the fire burning.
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
    if (started != 7 + 2 * c_impacts + 5 + 2 * c_embers)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = started;
    state.counters["particles"] = live;
    state.counters["restarts"] = restarts;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_MutantEffectsStep)->Unit(benchmark::kMicrosecond);

// The reference: copying as many bytes as the display list holds.
void BM_MutantEffectsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, c_listBytes);
}
BENCHMARK(BM_MutantEffectsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
