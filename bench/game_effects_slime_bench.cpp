// library: orv_game
// Slime strands and stupid rings on the console device, each pool kept full and stepped and drawn once
// per iteration through the scheduled-object archive into a display list of its own: the 200 strands
// (at most 4,000 sprites) with their ground tests over flat ground (3 ms allowed), and 200 stupid rings
// (1 ms), each against copying as many bytes as its display list holds. Counter frameShare: the part
// of a 33.3 ms frame they take.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectView.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/effects/OV_StupidRing.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{

constexpr int c_strands = 200;
constexpr int c_rings = 200;

// A camera at (-8, 0, 1) looking along +x at the origin over flat ground, an archive of the given
// pools and the class blocks.
struct SlimeView
{
    SlimeView(const ovScheduledObjectDistribution* table, int rows) : archive(table, rows) {}

    // Refills, steps and draws the pools once per iteration; the display list's bytes of the last
    // frame are counted.
    uint32_t Run(benchmark::State& state, const std::function<void()>& refill)
    {
        return view.Run(state,
                        [&]
                        {
                            refill();
                            archive.Update();
                            archive.Render();
                        });
    }

    benchEffectView view{mlVector3D(-8.0f, 0.0f, 1.0f), true};
    ovScheduledObjectArchive archive;
    ovRenderStateBlockArchive blocks;
};

uint32_t g_strandBytes = 0;
uint32_t g_ringBytes = 0;

void BM_SlimeStrandsStep(benchmark::State& state)
{
    const ovScheduledObjectDistribution table[] = {
        {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", c_strands, nullptr},
        {&ovCheapSlimeCurveObject::CreationMethod, "ovCheapSlimeCurveObject", 20, nullptr}};
    SlimeView view(table, 2);
    const ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    shRandom& random = view.view.GetRandom();
    // Strands thrown up and out from a burst a unit above the ground, as a creature's death throws
    // them; every free strand of the pool is thrown again before each step.
    const auto refill = [&]
    {
        while (ovSlimeCurveSimulation::s_activeCount < c_strands)
        {
            const mlVector3D from(random.GetFloat(-1.0f, 1.0f), random.GetFloat(-1.0f, 1.0f), 1.0f);
            const mlVector3D out(random.GetFloat(-3.0f, 3.0f), random.GetFloat(-3.0f, 3.0f), random.GetFloat(2.0f, 6.0f));
            const mlVector3D tangentA = out * 0.5f;
            const mlVector3D tangentB = out * -0.5f;
            const utHermiteCurveSegment segment({from, out}, {from + out * 0.2f, out * 1.2f});
            if (ovSlimeCurveSimulation::Occur(segment, true, 0, 0.5f, &tangentA, &tangentB, 0.0f, 0.0f, traits) ==
                nullptr)
                break;
        }
    };
    const int before = g_ovTotalGloopSpritesDrawn;
    g_strandBytes = view.Run(state, refill);
    state.counters["sprites"] = benchmark::Counter(static_cast<double>(g_ovTotalGloopSpritesDrawn - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SlimeStrandsStep)->Unit(benchmark::kMicrosecond);

void BM_SlimeStrandsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_strandBytes);
}
BENCHMARK(BM_SlimeStrandsListCopy)->Unit(benchmark::kMicrosecond);

void BM_StupidRingsStep(benchmark::State& state)
{
    const ovScheduledObjectDistribution table[] = {{&ovStupidRing::CreationMethod, "ovStupidRing", c_rings, nullptr,
                                                    false, &ovStupidRing::PreClassRender,
                                                    &ovStupidRing::PostClassRender}};
    SlimeView view(table, 1);
    shRandom& random = view.view.GetRandom();
    // Rings scattered over a body-sized box; every free ring is started again before each step.
    const auto refill = [&]
    {
        while (ovStupidRing* ring = ovScheduledObjectArchive_FindFreeObject<ovStupidRing>())
            ring->Begin(mlVector3D(random.GetFloat(-0.5f, 0.5f), random.GetFloat(-0.5f, 0.5f),
                                   random.GetFloat(0.0f, 2.0f)));
    };
    g_ringBytes = view.Run(state, refill);
    state.counters["rings"] = c_rings;
}
BENCHMARK(BM_StupidRingsStep)->Unit(benchmark::kMicrosecond);

void BM_StupidRingsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_ringBytes);
}
BENCHMARK(BM_StupidRingsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
