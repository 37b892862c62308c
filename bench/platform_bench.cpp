// library: orv_platform
// Display-list throughput: DMA chain walking with VIF1 unpacking into VU1 data memory (large unpacks, the
// renderer's batches and the star field's one-star batches), beside a plain copy of the same bytes; the
// star field's kicks through the GIF's feed. Rasteriser throughput at 640 x 448: flat, Gouraud, textured and
// blended triangles and textured sprites, beside a plain fill of the same pixels.
#include "platform/host/EE_Memory.h"
#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gif/GIF_Feed.h"
#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "platform/lib/DMA_Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr size_t c_listBytes = 1u << 20;

// A 1 MiB list in main memory, written by a filler.
class List
{
public:
    List() : m_words(static_cast<uint32_t*>(ee::Malloc(c_listBytes + 64))) {}
    ~List() { ee::Free(m_words); }
    uint32_t* m_words;
    size_t m_size = 0; // words

    void Add(uint32_t w) { m_words[m_size++] = w; }
    void Align()
    {
        while (m_size % 4 != 0)
            Add(0);
    }
    bool Room(size_t words) const { return (m_size + words + 8) * 4 <= c_listBytes; }
    void End()
    {
        Align();
        Add(0x70000000);
        Add(0);
        Add(0);
        Add(0);
    }
};

void Kick(const List& list)
{
    ee::IoWrite32(dmaController::c_D_STAT, 2);
    ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(list.m_words));
    ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
}

// cnt packets of one V4-32 unpack of 255 quadwords each.
void FillLargeUnpacks(List& list)
{
    while (list.Room(4 + 255 * 4))
    {
        list.Align();
        list.Add(0x10000000 | 255);
        list.Add(0);
        list.Add(0x01000404);
        list.Add(0x6C000000u | 255u << 16 | 8);
        for (uint32_t i = 0; i < 255 * 4; ++i)
            list.Add(i);
    }
    list.End();
}

// A packet of batches: its tag (a count filled in by CloseBatchPacket), a NOP and STCYCL 1, 3; gives the
// tag's place.
size_t OpenBatchPacket(List& list)
{
    list.Align();
    const size_t tag = list.m_size;
    list.Add(0x10000000);
    list.Add(0);
    list.Add(0x01000103);
    return tag;
}

void CloseBatchPacket(List& list, size_t tag)
{
    list.Align();
    list.m_words[tag] |= static_cast<uint32_t>((list.m_size - tag - 4) / 4);
}

// A batch's ITOP, its header and its n positions (V3-32) into the next of the three cycled buffers; gives
// the buffer's base.
uint32_t AddBatchPositions(List& list, uint32_t& buffer, uint32_t n)
{
    const uint32_t base = 177 + 274 * buffer;
    buffer = (buffer + 1) % 3;
    list.Add(0x04000000 | base);
    list.Add(0x60010000 | base);
    list.Add(n | 0x8000);
    list.Add(0x68000000 | n << 16 | (base + 3));
    for (uint32_t i = 0; i < 3 * n; ++i)
        list.Add(0x3F800000 + i);
    return base;
}

// Batches shaped like the renderer's: per batch ITOP, the header, 43 positions (V3-32), colours
// (V4-5) and masked texture coordinates (V2-32) into the cycled vertex slots.
void FillBatches(List& list)
{
    const uint32_t n = 43;
    uint32_t buffer = 0;
    while (list.Room(8 + 8 * 260))
    {
        const size_t tag = OpenBatchPacket(list);
        list.Add(0x20000000);
        list.Add(0x10101010);
        list.Add(0x30000000);
        for (int i = 0; i < 4; ++i)
            list.Add(0x3F800000);
        for (int b = 0; b < 8; ++b)
        {
            const uint32_t base = AddBatchPositions(list, buffer, n);
            list.Add(0x6F000000 | n << 16 | (base + 2));
            for (uint32_t i = 0; i < (n + 1) / 2; ++i)
                list.Add(0x80008000 | i);
            list.Add(0x74000000 | n << 16 | (base + 1));
            for (uint32_t i = 0; i < 2 * n; ++i)
                list.Add(0x3F000000 + i);
        }
        CloseBatchPacket(list, tag);
    }
    list.End();
}

// Batches shaped like the pre-game star field's, a star each: ITOP, the header, three positions (V3-32) and
// three colours (V4-8), sixteen thousand of them a frame.
void FillStarBatches(List& list)
{
    const uint32_t n = 3;
    uint32_t buffer = 0;
    while (list.Room(8 + 8 * 24))
    {
        const size_t tag = OpenBatchPacket(list);
        list.Add(0x11000000);
        for (int b = 0; b < 8; ++b)
        {
            const uint32_t base = AddBatchPositions(list, buffer, n);
            list.Add(0x6E000000 | n << 16 | (base + 2));
            for (uint32_t i = 0; i < n; ++i)
                list.Add(0x80336699u + i);
        }
        CloseBatchPacket(list, tag);
    }
    list.End();
}

void RunList(benchmark::State& state, void (*fill)(List&))
{
    host::ResetIoDevices();
    List list;
    fill(list);
    for (auto _ : state)
    {
        Kick(list);
        benchmark::DoNotOptimize(gsHardware::GetInstance()->Vu1().Data()[0]);
    }
    if (gsHardware::GetInstance()->Dma().Vif1Walker().LastError() != dmaWalker::c_noError)
        state.SkipWithError("the list did not run");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.m_size * 4));
}

void BM_DmaUnpackV4(benchmark::State& state)
{
    RunList(state, &FillLargeUnpacks);
}
BENCHMARK(BM_DmaUnpackV4);

void BM_DmaUnpackBatches(benchmark::State& state)
{
    RunList(state, &FillBatches);
}
BENCHMARK(BM_DmaUnpackBatches);

void BM_DmaUnpackStarBatches(benchmark::State& state)
{
    RunList(state, &FillStarBatches);
}
BENCHMARK(BM_DmaUnpackStarBatches);

// A frame of the pre-game's star field as the GIF's feed takes it: 16,000 kicks of a star's batch (a PACKED
// packet of three ST, RGBAQ and XYZF2 vertices) from VU1 data memory into the feed's ring, its thread
// writing them to a synthesiser that draws nothing. kickTime: the caller's time a kick, without the wait
// for the thread at the frame's end.
void BM_GifFeedStarKicks(benchmark::State& state)
{
    constexpr uint32_t c_kicks = 16000;
    auto memory = std::make_unique<gsLocalMemory>();
    gsSynthesizer gs(*memory, nullptr);
    gifUnit gif(gs);
    gifFeed feed(gif, gs, nullptr);
    if (!feed.SetEnabled(true))
    {
        state.SkipWithError("the feed's thread did not start");
        return;
    }
    gif.SetFeed(&feed);
    // Data memory holding 100 batches, a star's vertices each, as VU1's transform leaves them.
    std::vector<uint32_t> data(1024 * 4, 0);
    for (uint32_t b = 0; b < 100; ++b)
    {
        uint32_t* q = data.data() + b * 40;
        const uint64_t tag = 3 | 1ull << 15 | 1ull << 46 | uint64_t{gs::TRIANGLE} << 47 | 3ull << 60;
        q[0] = static_cast<uint32_t>(tag);
        q[1] = static_cast<uint32_t>(tag >> 32);
        q[2] = 0x412;
        for (uint32_t v = 0; v < 3; ++v)
        {
            uint32_t* w = q + 4 + v * 12;
            const float st[3] = {0.5f, 0.5f, 1.0f};
            std::memcpy(w, st, sizeof(st));
            w[4] = w[5] = w[6] = 51;
            w[7] = 128;
            w[8] = (2000 + b * 3 + v) << 4;
            w[9] = (2000 + b * 2 + v) << 4;
            w[10] = (280000 + b) << 4;
        }
    }
    double kickSeconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t k = 0; k < c_kicks; ++k)
            gif.Kick(data.data(), k * 7 % 100 * 10);
        kickSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gif.Drain();
    }
    gif.SetFeed(nullptr);
    state.counters["kickTime"] =
        benchmark::Counter(kickSeconds / (static_cast<double>(state.iterations()) * c_kicks) * 1e9,
                           benchmark::Counter::kDefaults);
}
BENCHMARK(BM_GifFeedStarKicks)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reference: copying the same megabyte.
void BM_Memcpy1MiB(benchmark::State& state)
{
    std::vector<uint8_t> from(c_listBytes, 1), to(c_listBytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), c_listBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c_listBytes));
}
BENCHMARK(BM_Memcpy1MiB);

// A 640 x 448 frame (32-bit colour, 24-bit depth) with a 64 x 64 texture, drawn through the registers.
class RasterScene
{
public:
    static constexpr int c_width = 640;
    static constexpr int c_height = 448;
    static constexpr int c_triangles = 4000;

    RasterScene()
    {
        m_gs->SetDrawHook(&m_raster);
        sceGsFrame frame = {};
        frame.FBW = c_width / 64;
        m_gs->WriteRegister(gs::FRAME_1, gsRegisterValue(frame));
        sceGsZbuf zbuf = {};
        zbuf.ZBP = 140; // after the 140 pages of the frame
        zbuf.PSM = gs::PSMZ24 & 15;
        m_gs->WriteRegister(gs::ZBUF_1, gsRegisterValue(zbuf));
        m_gs->WriteRegister(gs::XYOFFSET_1, 0);
        m_gs->WriteRegister(gs::SCISSOR_1, (c_width - 1ull) << 16 | (c_height - 1ull) << 48);
        m_gs->WriteRegister(gs::COLCLAMP, 1);
        m_gs->WriteRegister(gs::PRMODECONT, 1);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                m_memory->WritePixel(gs::PSMCT32, x, y, 280 * 32, 1, (x * 4) | (y * 4) << 8 | 0x60u << 24);
        sceGsTex0 tex0 = {};
        tex0.TBP0 = 280 * 32;
        tex0.TBW = 1;
        tex0.TW = 6;
        tex0.TH = 6;
        tex0.TCC = 1;
        m_gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
        m_gs->WriteRegister(gs::TEX1_1, 1u << 5 | 1u << 6);
        m_gs->WriteRegister(gs::ALPHA_1, 0x44);

        // Triangles of about 20 x 20 pixels (200 covered) over the frame.
        std::mt19937 random(1);
        std::uniform_int_distribution<int> x(0, (c_width - 24) * 16);
        std::uniform_int_distribution<int> y(0, (c_height - 24) * 16);
        std::uniform_int_distribution<int> jitter(-48, 48);
        for (int i = 0; i < c_triangles; ++i)
        {
            int x0 = x(random), y0 = y(random);
            m_vertices.push_back(
                {x0, y0, static_cast<uint32_t>(random() & 0xFFFFFF), static_cast<uint32_t>(random())});
            m_vertices.push_back({x0 + 320 + jitter(random), y0 + jitter(random),
                                  static_cast<uint32_t>(random() & 0xFFFFFF),
                                  static_cast<uint32_t>(random())});
            m_vertices.push_back({x0 + jitter(random), y0 + 320 + jitter(random),
                                  static_cast<uint32_t>(random() & 0xFFFFFF),
                                  static_cast<uint32_t>(random())});
        }
    }

    // Draws every triangle with the PRIM attributes and the depth test; returns the pixels drawn.
    uint64_t DrawTriangles(uint32_t attributes, uint32_t ztst)
    {
        m_gs->WriteRegister(gs::TEST_1, 1u << 16 | ztst << 17);
        m_raster.ResetCounters();
        for (size_t i = 0; i < m_vertices.size(); i += 3)
        {
            m_gs->WriteRegister(gs::PRIM, gs::TRIANGLE | attributes);
            for (size_t j = i; j < i + 3; ++j)
            {
                const Vertex& v = m_vertices[j];
                m_gs->WriteRegister(gs::RGBAQ, (v.colour & 0x7FFFFFFF) | 0x3F800000ull << 32);
                m_gs->WriteRegister(gs::ST, static_cast<uint64_t>(Bits(v.x / 4096.0f)) |
                                                static_cast<uint64_t>(Bits(v.y / 4096.0f)) << 32);
                m_gs->WriteRegister(gs::XYZ2, static_cast<uint64_t>(v.x) | static_cast<uint64_t>(v.y) << 16 |
                                                  static_cast<uint64_t>(v.z) << 32);
            }
        }
        return m_raster.Pixels();
    }

    // 32 x 32 textured sprites at the triangles' first corners.
    uint64_t DrawSprites(uint32_t attributes)
    {
        m_gs->WriteRegister(gs::TEST_1, 1u << 16 | 1u << 17);
        m_raster.ResetCounters();
        m_gs->WriteRegister(gs::PRIM, gs::SPRITE | attributes);
        for (size_t i = 0; i < m_vertices.size(); i += 3)
        {
            const Vertex& v = m_vertices[i];
            m_gs->WriteRegister(gs::RGBAQ, 0x3F80000080808080ull);
            m_gs->WriteRegister(gs::UV, 0);
            m_gs->WriteRegister(gs::XYZ2, static_cast<uint64_t>(v.x) | static_cast<uint64_t>(v.y) << 16);
            m_gs->WriteRegister(gs::UV, 64 * 16 | (64ull * 16) << 16);
            m_gs->WriteRegister(gs::XYZ2, static_cast<uint64_t>(v.x + 32 * 16) |
                                              static_cast<uint64_t>(v.y + 32 * 16) << 16);
        }
        return m_raster.Pixels();
    }

private:
    struct Vertex
    {
        int x, y;
        uint32_t z, colour;
    };
    static uint32_t Bits(float f) { return __builtin_bit_cast(uint32_t, f); }

    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, nullptr);
    gsRasterizer m_raster;
    std::vector<Vertex> m_vertices;
};

void SetRasterCounters(benchmark::State& state, uint64_t pixelsPerFrame)
{
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixelsPerFrame) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pixels/frame"] = static_cast<double>(pixelsPerFrame);
}

void RunTriangles(benchmark::State& state, uint32_t attributes, uint32_t ztst)
{
    RasterScene scene;
    uint64_t pixels = 0;
    for (auto _ : state)
        pixels = scene.DrawTriangles(attributes, ztst);
    SetRasterCounters(state, pixels);
}

void BM_RasterFlatTriangles(benchmark::State& state)
{
    RunTriangles(state, 0, 1);
}
BENCHMARK(BM_RasterFlatTriangles)->Unit(benchmark::kMillisecond);

void BM_RasterGouraudTriangles(benchmark::State& state)
{
    RunTriangles(state, 0x08, 1);
}
BENCHMARK(BM_RasterGouraudTriangles)->Unit(benchmark::kMillisecond);

// Perspective (STQ), bilinear, modulated by Gouraud colour.
void BM_RasterTexturedTriangles(benchmark::State& state)
{
    RunTriangles(state, 0x08 | 0x10, 1);
}
BENCHMARK(BM_RasterTexturedTriangles)->Unit(benchmark::kMillisecond);

// Textured as above, alpha-blended and depth-tested (greater or equal) with depth writes.
void BM_RasterBlendedTriangles(benchmark::State& state)
{
    RunTriangles(state, 0x08 | 0x10 | 0x40, 2);
}
BENCHMARK(BM_RasterBlendedTriangles)->Unit(benchmark::kMillisecond);

void BM_RasterTexturedSprites(benchmark::State& state)
{
    RasterScene scene;
    uint64_t pixels = 0;
    for (auto _ : state)
        pixels = scene.DrawSprites(0x10 | 0x100 | 0x40);
    SetRasterCounters(state, pixels);
}
BENCHMARK(BM_RasterTexturedSprites)->Unit(benchmark::kMillisecond);

// Reference: filling as many 32-bit pixels as the flat triangles cover, in a straight line.
void BM_RasterFillReference(benchmark::State& state)
{
    RasterScene scene;
    uint64_t pixels = scene.DrawTriangles(0, 1);
    std::vector<uint32_t> frame(RasterScene::c_width * RasterScene::c_height);
    for (auto _ : state)
    {
        uint64_t left = pixels;
        while (left > 0)
        {
            size_t n = static_cast<size_t>(std::min<uint64_t>(left, frame.size()));
            std::fill(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(n),
                      static_cast<uint32_t>(left));
            left -= n;
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    SetRasterCounters(state, pixels);
}
BENCHMARK(BM_RasterFillReference)->Unit(benchmark::kMillisecond);

} // namespace
