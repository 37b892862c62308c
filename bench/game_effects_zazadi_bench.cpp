// library: orv_game
// The Zazadi's big battery at its busiest and a spreading gloop, on the console device. The battery
// sequence is begun and stepped to half a second, when the mist has let go 30 particles and every
// emitter has fired; each iteration then takes one step of it (the mist with its forces and trails, its
// bolt pairs, the cylinders and coronas) and draws the archive, the sequence begun again (untimed)
// every 15 iterations so that it stays between half a second and a second. The gloop bench begins a spreading
// gloop each iteration over a fresh splatter set and steps it to the middle of its half second (11
// splats a step), then draws the set. Against a 33.3 ms frame each should stay under 1 ms.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_SoundBed.h"

#include "game/core/OV_DependancyManager.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_ZazadiBatteryChargeUp.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"

#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include <iterator>

namespace
{

void BM_BigBatteryBusiestStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 6.0f), true);
    spxEffectManager::Startup();
    const ovScheduledObjectDistribution table[] = {
        {&ovZazadiBigBatterySequence::CreationMethod, "ovZazadiBigBatterySequence", 1, nullptr},
        {&ovZazadiChargeGlowingCylinder::CreationMethod, "ovZazadiChargeGlowingCylinder", 5, nullptr},
        {&ovZazadiBatteryMist::CreationMethod, "ovZazadiBatteryMist", 1, nullptr},
        {&ovZazadiElectricityBolt::CreationMethod, "ovZazadiElectricityBolt", 30, nullptr},
        {&ovGlowingCylinderFlash::CreationMethod, "ovGlowingCylinderFlash", 10, nullptr},
        {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", 5, nullptr}};
    {
        ovScheduledObjectArchive archive(table, static_cast<int32_t>(std::size(table)));
        auto* battery = ovScheduledObjectArchive_FindFreeObject<ovZazadiBigBatterySequence>();
        // Begun again and brought to half a second whenever it has run on to a second.
        const auto busiest = [&]
        {
            archive.EndAll();
            view.GetRandom().Seed(17);
            battery->Begin();
            for (int step = 0; step < 15; ++step)
                archive.Update();
        };
        busiest();
        const bool running =
            battery->IsActive() && ovScheduledObjectArchive_FindFreeObject<ovZazadiBatteryMist>() == nullptr;
        const auto* mist = static_cast<const ovZazadiBatteryMist*>(
            archive.FindSet(&ovZazadiBatteryMist::CreationMethod)->m_objects[0]);
        int mistParticles = 0;
        int steps = 0;
        view.Run(state,
                 [&]
                 {
                     if (++steps == 15)
                     {
                         state.PauseTiming();
                         busiest();
                         steps = 0;
                         state.ResumeTiming();
                     }
                     archive.Update();
                     mistParticles = mist->GetActiveCount();
                     archive.Render();
                 });
        state.counters["mistParticles"] = mistParticles;
        if (!running)
            state.SkipWithError("the battery is not running with its mist");
        archive.EndAll();
    }
    spxEffectManager::Startup();
}
BENCHMARK(BM_BigBatteryBusiestStep)->Unit(benchmark::kMicrosecond);

void BM_SpreadingGloopStep(benchmark::State& state)
{
    shGameConfig config;
    benchSoundBed sound{"~SoundList\n{\n1\n~GoopSplat\n{\nMinDist:        \t1\nVolume:         \t1\n"
                        "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"GoopSplat\"\n}\n}\n",
                        "gloop"};
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 8.0f), true);
    const ovScheduledObjectDistribution table[] = {
        {&ovSpreadMuchoGloopiness::CreationMethod, "ovSpreadMuchoGloopiness", 2, nullptr}};
    {
        ovScheduledObjectArchive archive(table, 1);
        ovMaterialAttachmentArchive attachments;
        auto* splats = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>();
        int laid = 0;
        view.Run(state,
                 [&]
                 {
                     splats->Begin();
                     auto* gloop = ovScheduledObjectArchive_FindFreeObject<ovSpreadMuchoGloopiness>();
                     gloop->Begin(mlVector3D(0.0f, 0.0f, 1.0f), spColor(0.2f, 1.0f, 0.2f, 1.0f));
                     for (int step = 0; step < 8; ++step)
                         gloop->Update();
                     gloop->End();
                     laid = splats->GetUsedCount();
                     splats->Render();
                 });
        state.counters["splats"] = laid;
        if (laid != 88)
            state.SkipWithError("the gloop did not spread");
        archive.EndAll();
    }
}
BENCHMARK(BM_SpreadingGloopStep)->Unit(benchmark::kMicrosecond);

} // namespace
