// library: orv_game
// The Zazadi fight's area-effect visuals on the console device: ten lightning bolts, the charge-up at
// full intensity (kept between 1.25 and 1.55 s: its star, core and flares, no new arcs) and a
// four-explosion impact sequence with all its pieces, stepped and drawn through the archive each
// iteration; what has ended is begun again untimed. The heap allocations of 100 steps are counted and
// must be none. Against a 33.3 ms frame the whole should stay under 2 ms.

#include "bench/BENCH_EffectView.h"

#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "tests/support/KSW_AllocationCounter.h"

#include <iterator>

namespace
{

// Runs the same pool of effects twice: first 100 bare steps under an allocation counter, then the
// timed loop of step and draw. Two lambdas keep the load up: fullCharge brings the charge-up to
// its bright stage, and refill begins bolts, charge-up and impact again when they have ended.
// EndAll separates the two passes, so the timed one starts from freshly begun effects. The archive
// sits in an inner block and is destroyed before the table and the view.
void BM_ZazadiAreaEffectsStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 6.0f), true);
    const ovScheduledObjectDistribution table[] = {
        {&ovZazadiElectricityBolt::CreationMethod, "ovZazadiElectricityBolt", 30, nullptr},
        {&ovZazadiAreaEffectChargeUpSequence::CreationMethod, "ovZazadiAreaEffectChargeUpSequence", 1,
         nullptr},
        {&ovZazadiAreaEffectFlashFrame::CreationMethod, "ovZazadiAreaEffectFlashFrame", 1, nullptr},
        {&ovZazadiAreaEffectPowerDown::CreationMethod, "ovZazadiAreaEffectPowerDown", 5, nullptr},
        {&ovZazadiAreaEffectImpactExplosionSequence::CreationMethod,
         "ovZazadiAreaEffectImpactExplosionSequence", 1, nullptr},
        {&ovZazadiAreaEffectImpactFlashFrame::CreationMethod, "ovZazadiAreaEffectImpactFlashFrame", 5,
         nullptr},
        {&ovZazadiAreaEffectImpactEscapingLight::CreationMethod, "ovZazadiAreaEffectImpactEscapingLight", 5,
         nullptr},
        {&ovZazadiAreaEffectConcentricRings::CreationMethod, "ovZazadiAreaEffectConcentricRings", 5, nullptr},
        {&ovZazadiAreaEffectImpactStreakyGlow::CreationMethod, "ovZazadiAreaEffectImpactStreakyGlow", 5,
         nullptr},
        {&ovSimpleIndependentLightingStreamSegment::CreationMethod,
         "ovSimpleIndependentLightingStreamSegment", 50, nullptr},
        {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 100, nullptr}};
    {
        // Must exist before the finder calls below, which are not given an archive and so depend
        // on the current one.
        ovScheduledObjectArchive archive(table, static_cast<int32_t>(std::size(table)));
        // Borrowed from the archive and fetched once. The table has a single slot for each of
        // these two types, so the same objects are begun again throughout.
        auto* chargeUp = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectChargeUpSequence>();
        auto* impact = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectImpactExplosionSequence>();
        const auto fullCharge = [&]
        {
            chargeUp->Begin(mlVector3D(0.0f, 0.0f, 4.0f), mlQuaternionIdentity, 1.0f);
            // Steps the charge-up alone while the other effects stand still. The loop ends only
            // because Update moves GetTime forward.
            while (chargeUp->GetTime() < 1.25f)
                chargeUp->Update();
        };
        const auto refill = [&]
        {
            while (auto* bolt = ovScheduledObjectArchive_FindFreeObject<ovZazadiElectricityBolt>())
            {
                // Slot 9 is the tenth bolt. If the finder hands out slots in order, an empty pool
                // gets ten bolts and the eleventh find stops here, leaving 20 of the 30 slots
                // unused. While slot 9 is active no bolt is begun, even if a lower slot has come
                // free.
                if (archive.FindSet(&ovZazadiElectricityBolt::CreationMethod)->m_objects[9]->IsActive())
                    break;
                bolt->Begin(mlVector3D(0.0f, -6.0f, 0.0f), mlVector3D(0.0f, -6.0f, 0.0f),
                            mlVector3D(0.0f, 6.0f, 8.0f), mlVector3D(0.0f, 6.0f, 8.0f),
                            ovZazadiElectricityBoltTraits(spColor(0.75f, 0.65f, 1.0f, 0.5f), 0.35f,
                                                          0.7853982f, 0.1f,
                                                          spColor(0.454902f, 0.454902f, 0.756863f, 1.0f)));
            }
            // A charge-up past 1.55 is taken back to the start and stepped up to 1.25 again, which
            // keeps the timed steps within that window.
            if (chargeUp->GetTime() > 1.55f || !chargeUp->IsActive())
                fullCharge();
            if (!impact->IsActive())
                impact->Begin(mlVector3D(4.0f, 0.0f, 0.0f), 1.0f, 2.0f, 4);
        };
        // Done before the counter exists, so these first begins are not counted. It also leaves
        // refill nothing to do for the charge-up.
        fullCharge();
        refill();
        int allocations = 0;
        {
            kswTest::AllocationCounter counter;
            for (int i = 0; i < 100; ++i)
            {
                archive.Update();
                // Begins from time zero without the quick run to 1.25, so the counted steps also
                // cover the early part of the charge. Bolts and impact are not begun again in this
                // pass.
                if (chargeUp->GetTime() > 1.55f)
                    chargeUp->Begin(mlVector3D(0.0f, 0.0f, 4.0f), mlQuaternionIdentity, 1.0f);
            }
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        archive.EndAll();
        fullCharge();
        refill();
        view.Run(state,
                 [&]
                 {
                     // One refill can hold a whole run of charge-up updates, which would swamp the
                     // single step being timed.
                     state.PauseTiming();
                     refill();
                     state.ResumeTiming();
                     archive.Update();
                     archive.Render();
                 });
        state.counters["allocations"] = allocations;
        // Checked after the timed loop; SkipWithError makes the benchmark report an error instead
        // of a normal result.
        if (allocations != 0)
            state.SkipWithError("100 steps allocated");
        archive.EndAll();
    }
}
BENCHMARK(BM_ZazadiAreaEffectsStep)->Unit(benchmark::kMicrosecond);

} // namespace
