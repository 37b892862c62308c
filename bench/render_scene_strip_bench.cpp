// library: orv_render_scene orv_render_device orv_files orv_support orv_platform
// Strip generation for a mesh of 50,000 triangles (a band of 125 by 200 quads, the diagonals
// alternating in a checker so the strips have to turn), as the skinned mesh runs it (winding ignored,
// no degenerate joins) and with winding kept and degenerate joins allowed. The reference in the same
// run writes every triangle as a strip of its own. Items are triangles; the counter "strips/triangle"
// is the number of strips written per input triangle.

#include "render/scene/SP_GenTriStrip.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

constexpr int c_width = 125;
constexpr int c_height = 200;

std::vector<uint16_t> MakeGrid()
{
    std::vector<uint16_t> list;
    list.reserve(static_cast<size_t>(c_width) * c_height * 6);
    auto at = [](int x, int y) { return static_cast<uint16_t>(y * (c_width + 1) + x); };
    for (int y = 0; y < c_height; ++y)
        for (int x = 0; x < c_width; ++x)
        {
            uint16_t a = at(x, y), b = at(x + 1, y), c = at(x, y + 1), d = at(x + 1, y + 1);
            if (((x + y) & 1) != 0)
                list.insert(list.end(), {a, b, d, a, d, c});
            else
                list.insert(list.end(), {a, b, c, c, b, d});
        }
    return list;
}

int CountStrips(const uint16_t* strips, int count)
{
    int n = 0;
    for (int at = 0; at < count; at += strips[at] + 1)
        ++n;
    return n;
}

void RunGenerator(benchmark::State& state, bool keepWinding, bool allowDegenerates)
{
    std::vector<uint16_t> list = MakeGrid();
    const int triangles = static_cast<int>(list.size() / 3);
    int strips = 0;
    for (auto _ : state)
    {
        spFaceSet::PrimitiveType type = spFaceSet::TriangleList;
        int count = static_cast<int>(list.size());
        uint16_t* out =
            GenTriStrip_Optimise(&type, &count, list.data(), keepWinding, allowDegenerates, nullptr);
        strips = CountStrips(out, count);
        benchmark::DoNotOptimize(out);
        delete[] out;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * triangles);
    state.counters["strips/triangle"] = static_cast<double>(strips) / triangles;
}

void BM_GenTriStripWindingIgnored(benchmark::State& state)
{
    RunGenerator(state, false, false);
}
BENCHMARK(BM_GenTriStripWindingIgnored)->Unit(benchmark::kMillisecond);

void BM_GenTriStripWindingKeptWithJoins(benchmark::State& state)
{
    RunGenerator(state, true, true);
}
BENCHMARK(BM_GenTriStripWindingKeptWithJoins)->Unit(benchmark::kMillisecond);

// Every triangle as a strip of its own: length 3 and the corners.
void BM_ReferenceOneStripPerTriangle(benchmark::State& state)
{
    std::vector<uint16_t> list = MakeGrid();
    const int triangles = static_cast<int>(list.size() / 3);
    for (auto _ : state)
    {
        auto* out = new uint16_t[static_cast<size_t>(triangles) * 4];
        for (int t = 0; t < triangles; ++t)
        {
            out[4 * t] = 3;
            std::memcpy(out + 4 * t + 1, list.data() + 3 * t, 3 * sizeof(uint16_t));
        }
        benchmark::DoNotOptimize(out);
        delete[] out;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * triangles);
    state.counters["strips/triangle"] = 1.0;
}
BENCHMARK(BM_ReferenceOneStripPerTriangle)->Unit(benchmark::kMillisecond);

} // namespace
