// library: orv_render_device
// The batch-packet writer: AddStripVerts over a set of 100,000 vertices in strips of 1,000, with
// positions, float colours and one texture stage, as a permanent geometry set packs them. Reports
// vertices per second, the bytes written and the writer's own size estimate (a run whose packets
// outgrow the estimate stops with an error). The reference writes the same bytes of the same
// per-vertex attributes into a buffer without batching, so the ratio shows what batching and the
// colour and texture conversions cost.

#include "render/device/ps2/SP_MicrocodeClient.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

constexpr int c_vertices = 100000;
constexpr int c_stripLength = 1000;

struct StripSet
{
    StripSet()
    {
        for (int i = 0; i < c_vertices; ++i)
        {
            const float f = static_cast<float>(i);
            positions.emplace_back(f * 0.01f, f * -0.02f, 5.0f);
            colours.emplace_back(0.5f, 0.75f, 1.0f, 1.0f);
            coords.emplace_back(f * 0.1f, 1.0f - f * 0.05f);
        }
        for (int s = 0; s < c_vertices / c_stripLength; ++s)
        {
            list.push_back(static_cast<uint16_t>(c_stripLength));
            for (int i = 0; i < c_stripLength; ++i)
                list.push_back(static_cast<uint16_t>(i));
        }
    }
    std::vector<mlVector3D> positions;
    std::vector<spColor> colours;
    std::vector<mlVector2D> coords;
    std::vector<uint16_t> list;
};

const StripSet& Set()
{
    static const StripSet s_set;
    return s_set;
}

void BM_AddStripVerts(benchmark::State& state)
{
    const StripSet& set = Set();
    spMicrocodeClient client(4, true, false, true, false);
    const int32_t length = static_cast<int32_t>(set.list.size());
    const int32_t estimate = client.GetDataPacketSizeEstimateWords(0, length, set.list.data());
    std::vector<uint32_t> out(static_cast<size_t>(estimate));
    int32_t written = 0;
    for (auto _ : state)
    {
        // The strips index the first 1,000 vertices each; the set's other attributes are read as well.
        written = client.AddStripVerts(out.data(), set.list.data(), length, 1, nullptr, set.positions.data(),
                                       set.colours.data(), nullptr, set.coords.data(), nullptr, true);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (written > estimate)
        state.SkipWithError("the packets outgrew the estimate");
    state.counters["bytesWritten"] = static_cast<double>(written) * 4;
    state.counters["bytesEstimate"] = static_cast<double>(estimate) * 4;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_vertices);
}
BENCHMARK(BM_AddStripVerts)->Unit(benchmark::kMicrosecond);

// Reference: position, a packed colour and the coordinates of every vertex in the strips, written
// back to back into the same number of bytes.
void BM_WriteVertexAttributes(benchmark::State& state)
{
    const StripSet& set = Set();
    spMicrocodeClient client(4, true, false, true, false);
    const int32_t length = static_cast<int32_t>(set.list.size());
    std::vector<uint32_t> out(
        static_cast<size_t>(client.GetDataPacketSizeEstimateWords(0, length, set.list.data())));
    for (auto _ : state)
    {
        uint32_t* w = out.data();
        for (int32_t at = 0; at < length;)
        {
            const int32_t count = set.list[static_cast<size_t>(at++)];
            for (int32_t k = 0; k < count; ++k)
            {
                const uint16_t i = set.list[static_cast<size_t>(at + k)];
                std::memcpy(w, &set.positions[i], 12);
                const spColor& c = set.colours[i];
                w[3] = static_cast<uint32_t>(c.r * 128.0f) | static_cast<uint32_t>(c.g * 128.0f) << 8 |
                       static_cast<uint32_t>(c.b * 128.0f) << 16 | static_cast<uint32_t>(c.a * 128.0f) << 24;
                std::memcpy(w + 4, &set.coords[i], 8);
                w += 6;
            }
            at += count;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_vertices);
}
BENCHMARK(BM_WriteVertexAttributes)->Unit(benchmark::kMicrosecond);

} // namespace
