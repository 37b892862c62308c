// library: orv_game
// The Queen's wall of fire with one tentacle impact on the console device. The wall (four carpets of
// flame, four of sparks, four ground glows kept full at 50 squares) burns throughout; each iteration
// takes back the last impact's pieces, begins a new impact on the ground (rings, ten fake sparks, five
// spark sprays, the plaques and the electric flash, brought to its arms), then steps the archive and the
// particles once and draws them. Against a 33.3 ms frame it should stay under 2 ms.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_ElectricLightFlash.h"
#include "game/effects/OV_FlameJetHuggerQueenCarpetFireGroundGlow.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_QueenTentacleImpactSchedule.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include "render/extras/effects/SP_EffectManager.h"

#include <iterator>
#include <memory>
#include <set>

namespace
{

using E = ovGraphicsEventsManager;

// Ends every active object of T's pool.
template <typename T>
void EndAll(ovScheduledObjectArchive& archive)
{
    // The loop does not test IsActive, so End also reaches the idle objects of the pool. T needs a
    // row in the archive's table, because the result of FindSet is used unchecked.
    for (ovScheduledObject* object : archive.FindSet(&T::CreationMethod)->m_objects)
        object->End();
}

// The wall is set up and warmed before view.Run and is never ended inside it. Only the impact's
// pieces are taken back and begun again, so each iteration meets the same load.
void BM_WallOfFireWithAnImpactStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 8.0f), true);
    spxEffectManager::Startup();
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    // The emitters' step and the steps passed to spxEffectManager::Update below all come from
    // ovGame::GetStepTime, so the two agree.
    spxParticleEmitterBase::SetTimeStep(ovGame::GetStepTime());
    spxEffectBase::s_isRootLevel = true;
    ovDependancyManager::Startup();
    const struct
    {
        E::EventType id;
        int32_t count;
    } events[] = {{E::EventType_FlameJetHuggerQueenCarpetFire2, 4}, {E::EventType_FlameJetHuggerQueenCarpetFire3, 4},
                  {E::EventType_QueenTentacleImpactSparks, 5},      {E::EventType_QueenTentacleImpactSparksCentre, 1},
                  {E::EventType_QueenTentacleImpactSparks2, 10},    {E::EventType_QueenTentacleImpactInitialExpel, 1}};
    for (const auto& event : events)
        ovDependancyManager::Instance()->ReserveEventEffects(event.id, event.count);
    E::Startup();
    {
        // The inner braces destroy the archive, then the stems, then the group, before the
        // shutdowns that follow them.
        ovWorldSpaceEffectGroup group;
        // The rows use two stem types, and both scans further down walk exactly those two. A row
        // of a third type would need adding to each scan, or its stems would be missed.
        const ovEmitterStemDistribution stemTable[] = {{50, 4, ovParticleEmitterType_Standard, nullptr},
                                                       {64, 11, ovParticleEmitterType_Standard, nullptr},
                                                       {100, 5, ovParticleEmitterType_Standard, nullptr},
                                                       {125, 5, ovParticleEmitterType_GeminiTrail, nullptr}};
        ovParticleGroupArchive stems(stemTable, static_cast<int32_t>(std::size(stemTable)));
        // FindSet looks a pool up by its CreationMethod, so each class ended, counted or fetched
        // below needs its row here.
        const ovScheduledObjectDistribution table[] = {
            {&ovGlowingSphereFlash::CreationMethod, "ovGlowingSphereFlash", 20},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 50},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 5},
            {&ovFlameJetHuggerQueenCarpetFireGroundGlow::CreationMethod, "ovFlameJetHuggerQueenCarpetFireGroundGlow",
             30},
            {&ovQueenTentacleImpact::CreationMethod, "ovQueenTentacleImpact", 20},
            {&ovQueenTentacleImpactFakeSpark::CreationMethod, "ovQueenTentacleImpactFakeSpark", 20},
            {&ovElectricLightFlash::CreationMethod, "ovElectricLightFlash", 5},
            {&ovQueenTentacleImpactSchedule::CreationMethod, "ovQueenTentacleImpactSchedule", 5}};
        ovScheduledObjectArchive archive(table, static_cast<int32_t>(std::size(table)));

        // The call is given no archive or stems, so both pools must already exist when it runs.
        // The wall lies along x = 0 from y = -6 to y = 6, twelve units long.
        ovQueenStartWallOfFire(mlVector3D(0.0f, -6.0f, 0.0f), mlVector3D(0.0f, 6.0f, 0.0f), 120.0f);
        // No impact has begun yet, so every stem in use now belongs to the wall. Its owner is
        // remembered rather than the stem itself: a wall emitter that later holds other stems is
        // still recognised, and an owner with several stems is entered once.
        std::set<const ovParticleEmitterBehaviour*> wall;
        for (int type : {ovParticleEmitterType_Standard, ovParticleEmitterType_GeminiTrail})
            for (int i = 0; i < stems.GetStemCount(type); ++i)
                if (stems.GetStem(type, i)->InUse())
                    wall.insert(stems.GetStem(type, i)->GetOwner());
        // The glows full: three squares a step living 17 steps.
        for (int step = 0; step < 20; ++step)
        {
            // Archive first, then particles, in the same order as the measured step.
            archive.Update();
            spxEffectManager::Update(ovGame::GetStepTime());
        }
        // Fetched once and begun again in every iteration. It is not among the pools ended in the
        // loop, so Begin has to restart it even while its last run is unfinished.
        ovQueenTentacleImpactSchedule* schedule = ovScheduledObjectArchive_FindFreeObject<ovQueenTentacleImpactSchedule>();
        // Both counts live outside the lambda so that the last iteration's values reach the
        // counters and the check after the run.
        int sparks = 0;
        int particles = 0;
        view.Run(state,
                 [&]
                 {
                     for (int type : {ovParticleEmitterType_Standard, ovParticleEmitterType_GeminiTrail})
                         for (int i = 0; i < stems.GetStemCount(type); ++i)
                         {
                             ovParticleEmitterStem* stem = stems.GetStem(type, i);
                             // An owner outside the remembered set means the stem was taken by an
                             // impact, so it is cut off here and the wall's stems burn on.
                             if (stem->InUse() && wall.count(stem->GetOwner()) == 0)
                                 stem->Interrupt();
                         }
                     // The pools are emptied before Begin so the new impact finds free objects.
                     // With 20 fake sparks in the pool and ten used by each impact, a third impact
                     // would find none while two earlier ones were still alive. The ground glows
                     // are left out because they belong to the wall.
                     EndAll<ovGlowingSphereFlash>(archive);
                     EndAll<ovIndependentPlaquard>(archive);
                     EndAll<ovGenericStreakyCarona>(archive);
                     EndAll<ovQueenTentacleImpact>(archive);
                     EndAll<ovQueenTentacleImpactFakeSpark>(archive);
                     EndAll<ovElectricLightFlash>(archive);
                     // The impact lands two units in front of the wall's line, level with its
                     // middle.
                     schedule->Begin(mlVector3D(2.0f, 0.0f, 0.0f), ovQueenTentacleImpactSchedule::ImpactType_World);
                     // Past its full-screen flash: the arms this frame.
                     for (ovScheduledObject* flash : archive.FindSet(&ovElectricLightFlash::CreationMethod)->m_objects)
                         if (flash->IsActive())
                             flash->Update();
                     archive.Update();
                     spxEffectManager::Update(ovGame::GetStepTime());
                     // Counted after the step and before drawing, so the numbers describe what
                     // this frame draws.
                     sparks = archive.FindSet(&ovQueenTentacleImpactFakeSpark::CreationMethod)->m_activeCount;
                     particles = benchLiveParticles(stems);
                     archive.Render();
                     group.Render();
                 });
        state.counters["fakeSparks"] = sparks;
        state.counters["particles"] = particles;
        // A wall or impact that failed to start would give a flattering time, so the run is marked
        // as an error unless all four ground glows are active and the last impact had exactly ten
        // fake sparks.
        if (archive.FindSet(&ovFlameJetHuggerQueenCarpetFireGroundGlow::CreationMethod)->m_activeCount != 4 ||
            sparks != 10)
            state.SkipWithError("the wall or the impact did not start");
        // The objects are ended and the stems reset while the archive, stems and group are all
        // still alive.
        archive.EndAll();
        stems.Reset();
    }
    E::Shutdown();
    ovDependancyManager::Shutdown();
    spxEffectManager::Startup();
}
BENCHMARK(BM_WallOfFireWithAnImpactStep)->Unit(benchmark::kMicrosecond);

} // namespace
