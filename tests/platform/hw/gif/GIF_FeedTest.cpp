#include "platform/hw/gif/GIF_Feed.h"

#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "platform/lib/EE_Kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Words = std::vector<uint32_t>;

Words Tag(uint32_t nloop, bool eop, uint32_t flg, uint32_t nreg, uint64_t regs, uint32_t prim = 0,
          bool pre = false)
{
    const uint64_t low = nloop | (eop ? 0x8000ull : 0) | (pre ? 1ull << 46 : 0) |
                         static_cast<uint64_t>(prim) << 47 | static_cast<uint64_t>(flg) << 58 |
                         static_cast<uint64_t>(nreg) << 60;
    return {static_cast<uint32_t>(low), static_cast<uint32_t>(low >> 32), static_cast<uint32_t>(regs),
            static_cast<uint32_t>(regs >> 32)};
}

Words AddressData(uint32_t address, uint64_t value)
{
    return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32), address, 0};
}

Words Cat(std::initializer_list<Words> parts)
{
    Words all;
    for (const Words& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A PACKED vertex: RGBAQ, then XYZ2 (ADC: a kick that draws nothing).
Words Vertex(uint32_t x, uint32_t y, uint32_t colour, bool adc = false)
{
    return {colour & 0xFF,     colour >> 8 & 0xFF, colour >> 16 & 0xFF, 0x80, x << 4, y << 4, 5,
            adc ? 0x8000u : 0u};
}

// A batch's PACKED vertices of ST, RGBAQ and XYZF2, each word carrying bits the formats drop (the colours'
// high bits, ST's fourth word, the fractions of X, Y, Z and F); every third vertex's kick draws nothing
// (ADC) when clipped.
Words Batch(uint32_t vertices, uint32_t seed, bool clipped)
{
    Words batch = Tag(vertices, true, 0, 3, 0x412, gs::TRIANGLE, true);
    for (uint32_t k = 0; k < vertices; ++k)
    {
        const uint32_t i = seed * 97 + k;
        const float s = 0.25f * static_cast<float>(i), t = 1.0f / static_cast<float>(i + 1),
                    q = 1.0f + 0.5f * static_cast<float>(k);
        const bool adc = clipped && k % 3 == 2;
        batch.insert(batch.end(),
                     {std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(t), std::bit_cast<uint32_t>(q),
                      0xDEAD0000u + i, 0x100u | (i & 0xFF), 0xA00u + (i * 7 & 0xFF), i * 13 & 0xFF,
                      0xFFFF0080u, 0x12340000u | ((100 + i % 50) << 4) | 5, ((80 + i % 40) << 4) | 0x9,
                      0xA0000000u | ((i * 4099u) & 0xFFFFFF) << 4 | 0x7,
                      (i & 0xFF) << 4 | 0xF | (adc ? 0x8000u : 0u) | 0x70000u});
    }
    return batch;
}

// Records each primitive as text, with whether it reached the hook on the thread that made the hook.
class TextHook final : public gsDrawHook
{
public:
    void Draw(gsSynthesizer&, const gsPrimitive& p) override
    {
        char line[160];
        std::snprintf(line, sizeof(line), "%d/%d %llx", p.kind, p.vertexCount,
                      static_cast<unsigned long long>(p.attributes));
        m_text += line;
        for (int i = 0; i < p.vertexCount; ++i)
        {
            const gsVertex& v = p.vertices[i];
            std::snprintf(line, sizeof(line), " (%u %u %u %u %u %u %u %u %a %a %a)", v.x, v.y, v.z, v.fog,
                          v.r, v.g, v.b, v.a, v.s, v.t, v.q);
            m_text += line;
        }
        m_text += '\n';
        m_onOwnThread = m_onOwnThread && pthread_equal(pthread_self(), m_owner) != 0;
    }
    std::string m_text;
    pthread_t m_owner = pthread_self();
    bool m_onOwnThread = true;
};

// What a test does to the GIF: a kick from data memory or quadwords for a path.
struct Step
{
    int path = gifUnit::c_path2;   // c_path1: a kick
    Words words;                   // the quadwords, or the whole of data memory for a kick
    uint32_t address = 0;          // a kick's first quadword
    const Words* shared = nullptr; // words kept by the test instead, for many steps alike
};

// The ring of the feeds here: 1 MiB, which the longest transfer below overruns.
constexpr uint32_t c_ringQuadwords = 1u << 16;

// A GIF and its synthesiser, with a feed when fed.
struct Side
{
    explicit Side(bool fed)
    {
        gs.SetDrawHook(&hook);
        if (fed)
        {
            feed = std::make_unique<gifFeed>(gif, gs, &hook, c_ringQuadwords);
            EXPECT_TRUE(feed->SetEnabled(true));
            gif.SetFeed(feed.get());
        }
    }
    ~Side() { gif.SetFeed(nullptr); }
    void Run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps)
        {
            const Words& words = s.shared != nullptr ? *s.shared : s.words;
            if (s.path == gifUnit::c_path1)
                gif.Kick(words.data(), s.address);
            else
                gif.Process(s.path, words.data(), words.size() / 4);
        }
        gif.Drain();
    }

    std::unique_ptr<gsLocalMemory> memory = std::make_unique<gsLocalMemory>();
    gsSynthesizer gs{*memory, nullptr};
    gifUnit gif{gs};
    TextHook hook;
    std::unique_ptr<gifFeed> feed;
};

// Data memory holding words from quadword at on, wrapping at its end.
Words DataMemory(uint32_t at, const Words& words)
{
    Words memory(1024 * 4, 0);
    for (size_t i = 0; i < words.size(); ++i)
        memory[(at * 4 + i) % memory.size()] = words[i];
    return memory;
}

class gifFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gsClearReports();
        gsSetReportsQuiet(true);
    }
    void TearDown() override { gsSetReportsQuiet(false); }
};

TEST_F(gifFeedTest, PacketsRunOnTheFeedsThreadAsTheCallerWouldHaveRunThem)
{
    const Words star = Cat({Tag(3, true, 0, 2, 0x51, gs::TRIANGLE, true), Vertex(10, 10, 0x0000FF),
                            Vertex(20, 10, 0x00FF00), Vertex(15, 20, 0xFF0000)});
    const Words clipped = Cat({Tag(3, true, 0, 2, 0x51, gs::TRIANGLE, true), Vertex(1, 1, 1, true),
                               Vertex(2, 1, 2, true), Vertex(1, 2, 3, true)});
    // REGLIST with an odd count: the last quadword's high half is padding.
    const Words reglist =
        Cat({Tag(1, true, 1, 3, 0x510), {gs::SPRITE, 0, 0x80808080u, 0, 0x00200010, 5, 0, 0}});
    // An empty tag without EOP, then the packet's data.
    const Words twoTags = Cat({Tag(0, false, 0, 1, 0xE), Tag(2, true, 0, 1, 0xE),
                               AddressData(gs::PRIM, gs::POINT), AddressData(gs::XYZ2, 0x00300040)});
    // 1,023 NOPs after the tag fill data memory exactly: no report.
    const Words whole = Cat({Tag(1023, true, 0, 1, 0xF)});
    // A host-to-local transfer longer than the feed's ring, sent in one piece (path 3), then drawn over.
    const uint32_t width = 512, height = 560, quadwords = width * height / 4;
    static_assert(quadwords > c_ringQuadwords);
    Words image(quadwords * 4);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint32_t>(i * 2654435761u);
    const Words transfer =
        Cat({Tag(4, true, 0, 1, 0xE), AddressData(gs::BITBLTBUF, uint64_t{width / 64} << 48),
             AddressData(gs::TRXPOS, 0), AddressData(gs::TRXREG, uint64_t{height} << 32 | width),
             AddressData(gs::TRXDIR, 0), Tag(quadwords, true, 2, 0, 0), image});

    // Kicks of points, 2 to 9 quadwords, the same descriptors each: all but the first copied as plain ones.
    std::vector<Step> points;
    for (uint32_t n = 1; n <= 8; ++n)
    {
        Words kick = Tag(n, true, 0, 1, 0x5, gs::POINT, true);
        for (uint32_t i = 0; i < n; ++i)
            kick.insert(kick.end(), {(10 + i * n) << 4, (20 + i) << 4, i, 0});
        points.push_back({gifUnit::c_path1, DataMemory(100 + n, kick), 100 + n});
    }
    // Batches of ST, RGBAQ and XYZF2 vertices (the form the GIF runs without its dispatch): each size
    // twice (the first of a form goes whole, the second as a plain kick), drawn and clipped, one ending at
    // data memory's end, one wrapping round it, then more than the ring holds.
    std::vector<Step> batches;
    for (uint32_t n : {1u, 3u, 31u, 32u, 33u, 3u})
        for (bool clipped : {false, true})
            batches.push_back({gifUnit::c_path1, DataMemory(10 * n, Batch(n, n + clipped, clipped)), 10 * n});
    batches.push_back({gifUnit::c_path1, DataMemory(1014, Batch(3, 7, false)), 1014});
    batches.push_back({gifUnit::c_path1, DataMemory(1016, Batch(3, 8, true)), 1016});
    batches.push_back({gifUnit::c_path1, DataMemory(0, Batch(3, 9, false)), 0});
    // (Data memory holding 100 batches, each drawn or clipped by its place.)
    Words manyBatches(1024 * 4, 0);
    for (uint32_t b = 0; b < 100; ++b)
    {
        const Words batch = Batch(3, b, b % 2 == 1);
        std::copy(batch.begin(), batch.end(), manyBatches.begin() + b * 40);
    }
    for (uint32_t k = 0; k < c_ringQuadwords / 5; ++k)
        batches.push_back({gifUnit::c_path1, {}, k * 7 % 100 * 10, &manyBatches});
    // More kicks than the ring holds: the ring's end passed, the thread waited for.
    std::vector<Step> manyKicks;
    for (uint32_t k = 0; k < 2 * c_ringQuadwords / 11; ++k)
        manyKicks.push_back({gifUnit::c_path1, DataMemory(k % 997, k % 3 == 0 ? star : clipped), k % 997});

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"plain kicks ending at data memory's end and wrapping round it",
         {{gifUnit::c_path1, DataMemory(0, clipped), 0},
          {gifUnit::c_path1, DataMemory(1017, star), 1017},
          {gifUnit::c_path1, DataMemory(1018, star), 1018},
          {gifUnit::c_path1, DataMemory(1023, clipped), 1023 + 1024}}},
        {"plain kicks of 2 to 9 quadwords", points},
        {"kicks passing the ring's end", manyKicks},
        {"batches of ST, RGBAQ and XYZF2, whole and wrapping", batches},
        {"star batches, drawn and clipped",
         {{gifUnit::c_path1, DataMemory(40, star), 40},
          {gifUnit::c_path1, DataMemory(40, clipped), 40},
          {gifUnit::c_path1, DataMemory(900, star), 900}}},
        {"a kick wrapping at the end of data memory", {{gifUnit::c_path1, DataMemory(1020, star), 1020}}},
        {"REGLIST and two tags in one kick",
         {{gifUnit::c_path1, DataMemory(7, reglist), 7}, {gifUnit::c_path1, DataMemory(3, twoTags), 3}}},
        {"a kick without an end of packet", {{gifUnit::c_path1, Words(1024 * 4, 0), 77}}},
        {"a kick filling data memory exactly", {{gifUnit::c_path1, DataMemory(512, whole), 512}}},
        {"a packet split between two DIRECTs, then a kick",
         {{gifUnit::c_path2, Words(star.begin(), star.begin() + 12)},
          {gifUnit::c_path2, Words(star.begin() + 12, star.end())},
          {gifUnit::c_path1, DataMemory(0, clipped), 0}}},
        {"image data longer than the ring, between kicks",
         {{gifUnit::c_path1, DataMemory(0, star), 0},
          {gifUnit::c_path3, transfer},
          {gifUnit::c_path1, DataMemory(0, star), 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gsClearReports();
        Side direct(false);
        direct.Run(c.steps);
        const uint32_t directReports = gsReportCount();
        const std::string directReport = gsLastReport();
        gsClearReports();
        Side fed(true);
        fed.Run(c.steps);
        EXPECT_GT(fed.feed->Blocks(), 0u);
        EXPECT_TRUE(fed.hook.m_text.empty() || !fed.hook.m_onOwnThread);
        EXPECT_EQ(fed.hook.m_text, direct.hook.m_text);
        EXPECT_EQ(gsReportCount(), directReports);
        EXPECT_EQ(gsLastReport(), directReport);
        EXPECT_EQ(fed.gif.Tags(), direct.gif.Tags());
        EXPECT_EQ(fed.gif.Stat(), direct.gif.Stat());
        for (uint32_t r = 0; r < 128; ++r)
            EXPECT_EQ(fed.gs.Register(r), direct.gs.Register(r)) << "register " << r;
        EXPECT_EQ(std::memcmp(fed.memory->Bytes(), direct.memory->Bytes(), gsLocalMemory::c_bytes), 0);
    }
}

TEST_F(gifFeedTest, KicksThatWriteAnEventAmongPlainOnesLeaveItPending)
{
    const Words star = Cat({Tag(3, true, 0, 2, 0x51, gs::TRIANGLE, true), Vertex(10, 10, 0x0000FF),
                            Vertex(20, 10, 0x00FF00), Vertex(15, 20, 0xFF0000)});
    const Words finish = Cat({Tag(1, true, 0, 1, 0xE), AddressData(gs::FINISH, 0)});
    // The star's tag without EOP, then a FINISH.
    const Words starThenFinish = Cat({Tag(3, false, 0, 2, 0x51, gs::TRIANGLE, true), Vertex(10, 10, 1),
                                      Vertex(20, 10, 2), Vertex(15, 20, 3), finish});
    // A+D among a tag's first descriptors or past them, where it is not read.
    const Words signalSecond = Cat({Tag(1, true, 0, 2, 0xE1), {0x80, 0, 0, 0}, AddressData(gs::SIGNAL, 0)});
    const Words pastNreg = Cat({Tag(1, true, 0, 2, 0xE51), Vertex(1, 1, 1)});
    const Words withinNreg = Cat({Tag(1, true, 0, 3, 0xE51), Vertex(1, 1, 1), AddressData(gs::FINISH, 0)});
    struct Case
    {
        const char* name;
        std::vector<Words> kicks;
        bool pending;
    };
    const Case cases[] = {
        {"plain kicks", {star, star, pastNreg, star}, false},
        {"a FINISH after plain kicks", {star, star, finish}, true},
        {"a FINISH behind a plain tag seen before", {star, starThenFinish}, true},
        {"a SIGNAL in a tag's second descriptor", {pastNreg, signalSecond}, true},
        {"the same descriptors with the A+D one read", {pastNreg, withinNreg}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Side fed(true);
        for (const Words& kick : c.kicks)
            fed.gif.Kick(DataMemory(40, kick).data(), 40);
        EXPECT_EQ(fed.feed->EventsPending(), c.pending);
        fed.gif.Drain();
        EXPECT_FALSE(fed.feed->EventsPending());
    }
}

int s_finishes = 0;
pthread_t s_finishThread{};
int OnFinish(int)
{
    ++s_finishes;
    s_finishThread = pthread_self();
    return 0;
}

// The caller, waiting for the thread, asks the hook to draw meanwhile, on its own thread; the thread's work
// goes on in order whatever the caller drew.
TEST_F(gifFeedTest, TheCallerDrawsThroughTheHookWhileItWaits)
{
    class SlowHook final : public gsDrawHook
    {
    public:
        // The first primitive is held until the caller has asked (or two seconds have passed), so that the
        // caller is still waiting however the machine schedules the two threads.
        void Draw(gsSynthesizer&, const gsPrimitive&) override
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (m_drawn.load() == 0 && m_asked.load() == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            m_drawn.fetch_add(1);
        }
        bool DrawWhileWaiting() override
        {
            m_asked.fetch_add(1);
            m_onCaller = m_onCaller && pthread_equal(pthread_self(), m_owner) != 0;
            return m_asked.load() % 2 == 0;
        }
        std::atomic<int> m_drawn{0}, m_asked{0};
        pthread_t m_owner = pthread_self();
        bool m_onCaller = true;
    };
    const Words point =
        Cat({Tag(2, true, 0, 1, 0xE), AddressData(gs::PRIM, gs::POINT), AddressData(gs::XYZ2, 0x10)});
    std::unique_ptr<gsLocalMemory> memory = std::make_unique<gsLocalMemory>();
    gsSynthesizer gs(*memory, nullptr);
    gifUnit gif(gs);
    SlowHook hook;
    gs.SetDrawHook(&hook);
    gifFeed feed(gif, gs, &hook, c_ringQuadwords);
    ASSERT_TRUE(feed.SetEnabled(true));
    gif.SetFeed(&feed);
    for (int i = 0; i < 20; ++i)
        gif.Process(gifUnit::c_path2, point.data(), point.size() / 4);
    gif.Drain();
    EXPECT_EQ(hook.m_drawn.load(), 20);
    EXPECT_GT(hook.m_asked.load(), 0);
    EXPECT_TRUE(hook.m_onCaller);
    gif.SetFeed(nullptr);
}

TEST_F(gifFeedTest, WhatAHandlerOrAnotherHookWouldSeeStaysOnTheCallersThread)
{
    const Words finish = Cat({Tag(1, true, 0, 1, 0xE), AddressData(gs::FINISH, 0)});
    const Words point =
        Cat({Tag(2, true, 0, 1, 0xE), AddressData(gs::PRIM, gs::POINT), AddressData(gs::XYZ2, 0x10)});
    std::unique_ptr<gsLocalMemory> memory = std::make_unique<gsLocalMemory>();
    gsPrivileged privileged;
    gsSynthesizer gs(*memory, &privileged);
    gifUnit gif(gs);
    TextHook hook;
    gs.SetDrawHook(&hook);
    gifFeed feed(gif, gs, &hook);
    ASSERT_TRUE(feed.SetEnabled(true));
    gif.SetFeed(&feed);
    privileged.SetFeed(&feed);
    host::ResetInterrupts();
    s_finishes = 0;
    AddIntcHandler(INTC_GS, &OnFinish, 0);
    EnableIntc(INTC_GS);

    // Masked: the feed runs it; reading CSR waits for it.
    gif.Process(gifUnit::c_path2, finish.data(), finish.size() / 4);
    gif.Process(gifUnit::c_path2, point.data(), point.size() / 4);
    EXPECT_NE(privileged.Read(gsPrivileged::c_CSR, 8) & gsPrivileged::c_csrFinish, 0u);
    EXPECT_FALSE(hook.m_text.empty());
    EXPECT_FALSE(hook.m_onOwnThread);
    EXPECT_EQ(s_finishes, 0);

    // Unmasked with the interrupt enabled: the handler runs before Process returns, on this thread.
    privileged.Write(gsPrivileged::c_IMR, 0x7F00 & ~(gsPrivileged::c_csrFinish << 8), 8);
    const uint64_t blocks = feed.Blocks();
    gif.Process(gifUnit::c_path2, finish.data(), finish.size() / 4);
    EXPECT_EQ(s_finishes, 1);
    EXPECT_NE(pthread_equal(s_finishThread, pthread_self()), 0);
    EXPECT_EQ(feed.Blocks(), blocks);

    // With the interrupt disabled the feed takes packets again, and no handler runs.
    DisableIntc(INTC_GS);
    gif.Process(gifUnit::c_path2, finish.data(), finish.size() / 4);
    gif.Flush();
    EXPECT_GT(feed.Blocks(), blocks);
    gif.Drain();
    EXPECT_EQ(s_finishes, 1);

    // Another hook than the feed's sees its primitives at once, on this thread.
    TextHook other;
    gs.SetDrawHook(&other);
    gif.Process(gifUnit::c_path2, point.data(), point.size() / 4);
    EXPECT_FALSE(other.m_text.empty());
    EXPECT_TRUE(other.m_onOwnThread);

    gif.SetFeed(nullptr);
    privileged.SetFeed(nullptr);
    host::ResetInterrupts();
}

} // namespace
