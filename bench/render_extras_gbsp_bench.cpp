// library: orv_render_extras
// Segment queries against a generated world tree of 20,000 squares (100 × 100 on two levels, under a
// balanced tree of axis planes), beside the reference in the same run: the same segments tested
// against every square's strip in turn (stopping at the first hit). Both walk the same 1,024 short
// segments, a few of which hit; "hits" counts those of one pass, and must be equal for the two.

#include "render/extras/gbsp/SP_GBSPTree.h"

#include "tests/render/extras/SP_GBSPTestTrees.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int c_segments = 1024;

struct Segment
{
    mlVector3D start;
    mlVector3D end;
};

struct World
{
    World() : grid(100, 2)
    {
        grid.BuildInto(tree);
        uint32_t seed = 2024;
        auto next = [&seed]()
        {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < c_segments; ++i)
        {
            const mlVector3D start(1000.0f * next(), 1000.0f * next(), -5.0f + 20.0f * next());
            const mlVector3D step(8.0f * next() - 4.0f, 8.0f * next() - 4.0f, 12.0f * next() - 6.0f);
            segments.push_back({start, start + step});
        }
    }

    spTest::GridWorld grid;
    spxGBSPTree tree;
    std::vector<Segment> segments;
};

World& TheWorld()
{
    static World* s_world = new World;
    return *s_world;
}

constexpr float c_tol = 0.05f;

void BM_GBSPSegmentQuery(benchmark::State& state)
{
    World& world = TheWorld();
    int hits = 0;
    int i = 0;
    for (auto _ : state)
    {
        const Segment& s = world.segments[static_cast<size_t>(i)];
        const spxGBSPIntersection found = world.tree.FindIntersection(s.start, s.end, c_tol);
        benchmark::DoNotOptimize(found.m_point);
        if (i == 0)
            hits = 0;
        hits += found.m_isHit ? 1 : 0;
        i = (i + 1) % c_segments;
    }
    state.counters["hits"] = hits;
    state.counters["polygons"] = world.tree.GetLeafCount();
}
BENCHMARK(BM_GBSPSegmentQuery)->Iterations(50 * c_segments);

void BM_GBSPSegmentEveryPolygon(benchmark::State& state)
{
    World& world = TheWorld();
    const int count = world.tree.GetLeafCount();
    int hits = 0;
    int i = 0;
    for (auto _ : state)
    {
        const Segment& s = world.segments[static_cast<size_t>(i)];
        bool hit = false;
        for (int leaf = 1; leaf <= count && !hit; ++leaf)
        {
            const spxGBSPIntersection found =
                world.tree.FindIntersection(*world.tree.GetConstLeaf(-leaf), s.start, s.end, c_tol);
            benchmark::DoNotOptimize(found.m_point);
            hit = found.m_isHit;
        }
        if (i == 0)
            hits = 0;
        hits += hit ? 1 : 0;
        i = (i + 1) % c_segments;
    }
    state.counters["hits"] = hits;
    state.counters["polygons"] = count;
}
BENCHMARK(BM_GBSPSegmentEveryPolygon)->Iterations(c_segments);

} // namespace
