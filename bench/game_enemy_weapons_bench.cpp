// library: orv_game
// The enemy weapons' heavier looks against the 33.3 ms frame (counter frameShare), on the console
// device: five Ruvazuva bolts, each with its star, spinning flare and a full trail of twenty points;
// a Queen flame jet stepped, its chain, lights and burn positions; three crack sets of sixteen cracks
// each drawn on a pane in front of the camera.

#include "bench/BENCH_EffectView.h"

#include "game/enemyweapons/OV_FlameBreathProjectile.h"
#include "game/enemyweapons/OV_RuvazuvaLaserProjectile.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_SecondaryCrackSet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Each benchmark here builds its objects once, then hands benchEffectView::Run a lambda holding
// just the work to be measured. The bolt and crack benchmarks pass lambdas that draw without
// stepping, so trails and cracks are brought to their full state during set-up and stay as they
// are. The flame jet passes its step alone and draws nothing in its lambda. The visuals and trails
// are owned by unique pointers, while the crack sets are reached through raw pointers and the
// archive must outlive their use.
constexpr int c_bolts = 5;
// Sizes both the archive's pool and the loop that calls Occur, so the two stay equal when it is
// changed.
constexpr int c_crackSets = 3;

void BM_FiveRuvazuvaBoltsWithFullTrails(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), false);
    ovRuvazuvaLaserStaticData record;
    std::vector<std::unique_ptr<ovRuvazuvaLaserVisual>> visuals;
    std::vector<std::unique_ptr<ovRuvazuvaBoltTrail>> trails;
    for (int b = 0; b < c_bolts; ++b)
    {
        visuals.push_back(std::make_unique<ovRuvazuvaLaserVisual>());
        visuals.back()->SetStaticData(&record);
        trails.push_back(std::make_unique<ovRuvazuvaBoltTrail>());
        ovRuvazuvaBoltTrail& trail = *trails.back();
        trail.Setup(nullptr);
        // Stops one short of c_capacity. Each point is followed by a 0.02 update, so the points
        // differ in age along the trail. Bolt 0 lies at y = -2 and bolt 4 at y = 2, with z
        // climbing from -3 in steps of 0.3.
        for (int i = 0; i < ovRuvazuvaBoltTrail::c_capacity - 1; ++i)
        {
            trail.AddPoint(mlVector3D(0.0f, static_cast<float>(b) - 2.0f, 0.3f * static_cast<float>(i) - 3.0f));
            (void)trail.Update(0.02f);
        }
    }
    view.Run(state,
             [&]
             {
                 for (int b = 0; b < c_bolts; ++b)
                 {
                     visuals[static_cast<size_t>(b)]->Render(mlVector3D(0.0f, static_cast<float>(b) - 2.0f, 3.0f),
                                                             mlQuaternionIdentity);
                     trails[static_cast<size_t>(b)]->Render();
                     trails[static_cast<size_t>(b)]->PostRender();
                 }
             });
}
BENCHMARK(BM_FiveRuvazuvaBoltsWithFullTrails);

void BM_QueenFlameJetStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), true);
    ovFlameBreathProjectile jet;
    ovWeaponFlameBreathProjectileStaticData data;
    data.m_type = ovFlameBreathProjectile::Type_RottermiteQueen;
    jet.ConstructFromStaticData(&data);
    ovProjectileLogicStaticStaticData life;
    // An age limit far beyond the run: at 1/30 a step it would take about 3e10 steps to reach, so
    // the jet does not expire by age while it is measured.
    life.m_maxAge = 1.0e9f;
    jet.GetLogic()->SetStaticData(&life);
    jet.Setup(nullptr, mlVector3D(0.0f, 0.0f, 10.0f), mlQuaternionIdentity);
    view.Run(state, [&] { benchmark::DoNotOptimize(jet.Update(1.0f / 30.0f)); });
    // Ends the jet while data and life still exist; both were declared after it and so are
    // destroyed before it.
    jet.Cleanup();
}
BENCHMARK(BM_QueenFlameJetStep);

void BM_ThreeSixteenCrackSetsDrawn(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-8.0f, 0.0f, 0.0f), false);
    const ovScheduledObjectDistribution table[] = {
        {&ovSecondaryCrackSet::CreationMethod, "ovSecondaryCrackSet", c_crackSets, nullptr, true}};
    ovScheduledObjectArchive archive(table, 1);
    ovRealTimeProcessingPoly pane;
    const float corners[4][2] = {{-6.0f, -6.0f}, {6.0f, -6.0f}, {6.0f, 6.0f}, {-6.0f, 6.0f}};
    for (const auto& corner : corners)
    {
        spPrimitiveVertex vertex;
        // Only y and z are set from the corner pair, which gives a 12 by 12 pane across the view.
        // The centres below, at y = -2, 0 and 2, fall inside it.
        vertex.y = corner[0];
        vertex.z = corner[1];
        pane += vertex;
    }
    const ovPolyBoundary boundary(pane);
    std::vector<ovSecondaryCrackSet*> sets;
    for (int s = 0; s < c_crackSets; ++s)
    {
        const mlVector3D centre(0.0f, 2.0f * static_cast<float>(s) - 2.0f, 0.0f);
        sets.push_back(ovSecondaryCrackSet::Occur(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), centre, boundary,
                                                  centre + mlVector3D(0.0f, 0.05f, 0.05f)));
        // Grown until no crack grows.
        for (int i = 0; i < 200 && !sets.back()->IsFinished(); ++i)
            sets.back()->Update();
    }
    // Summed once growth is over. Three sets of sixteen give 48, so a lower counter means that
    // less was drawn than the benchmark's name says.
    int cracks = 0;
    for (const ovSecondaryCrackSet* set : sets)
        cracks += set->GetCrackCount();
    view.Run(state,
             [&]
             {
                 for (ovSecondaryCrackSet* set : sets)
                     set->Render();
             });
    state.counters["cracks"] = static_cast<double>(cracks);
}
BENCHMARK(BM_ThreeSixteenCrackSetsDrawn);

} // namespace
