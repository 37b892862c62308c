/*
 * Feeds hand-built GIF packets to a gifUnit and checks what reaches the synthesiser behind it. The
 * fixture's helpers pack tags and data into words, Send pushes them through Process, and Kick
 * reads the same kind of words from a 1024-quadword data memory that wraps. Results are seen
 * through a recording draw hook, the synthesiser's registers and saved state, and local memory.
 * Two tests take path 2 as the reference and demand the same primitives from a kick, one of them
 * also the same state and recorded bytes. Recorded primitives pile up in the hook until a test
 * clears them.
 */
#include "platform/hw/gif/GIF_Unit.h"

#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Recording.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

class gifUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_gs->SetDrawHook(&m_hook);
        gsClearReports();
        gsSetReportsQuiet(true);
    }
    void TearDown() override { gsSetReportsQuiet(false); }

    void Send(const std::vector<uint32_t>& words, int path = gifUnit::c_path2)
    {
        // Process counts in quadwords, so 8 words go in as 2. A failed ASSERT returns from Send
        // alone; the calling test carries on.
        ASSERT_EQ(words.size() % 4, 0u);
        m_gif->Process(path, words.data(), words.size() / 4);
    }
    // Packs one GIF tag as four words, low word first. Fields are ORed in unmasked, so nloop must
    // stay below 0x8000 or it runs into EOP. FLG is 0 for packed, 1 for reglist and 2 for image
    // data; regs holds one descriptor per nibble, lowest first. Tag(4, true, 2, 0, 0) gives
    // 0x8004, 0x08000000, 0, 0.
    static std::vector<uint32_t> Tag(uint32_t nloop, bool eop, uint32_t flg, uint32_t nreg, uint64_t regs,
                                     uint32_t prim = 0, bool pre = false)
    {
        uint64_t low = nloop | (eop ? 0x8000ull : 0) | (pre ? 1ull << 46 : 0) |
                       static_cast<uint64_t>(prim) << 47 | static_cast<uint64_t>(flg) << 58 |
                       static_cast<uint64_t>(nreg) << 60;
        return {static_cast<uint32_t>(low), static_cast<uint32_t>(low >> 32), static_cast<uint32_t>(regs),
                static_cast<uint32_t>(regs >> 32)};
    }
    static std::vector<uint32_t> Cat(std::initializer_list<std::vector<uint32_t>> parts)
    {
        std::vector<uint32_t> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    static uint32_t F(float f) { return __builtin_bit_cast(uint32_t, f); }

    // Declaration order matters: the synthesiser is built from *m_memory and the GIF from *m_gs,
    // so each must exist before the next.
    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, nullptr);
    std::unique_ptr<gifUnit> m_gif = std::make_unique<gifUnit>(*m_gs);
    gsTest::RecordingHook m_hook;
};

TEST_F(gifUnitTest, PackedVerticesBuildAStripWithQFromSt)
{
    // PRE sets a Gouraud textured strip; each vertex is ST, RGBAQ, XYZF2; ADC on the third keeps the
    // triangle it closes from being drawn.
    std::vector<uint32_t> data;
    for (uint32_t v = 0; v < 4; ++v)
    {
        // ADC is bit 15 of the last XYZF2 word. It stops the drawing, not the queuing, so vertex 2
        // still takes part in the next triangle.
        uint32_t adc = v == 2 ? 0x8000 : 0;
        std::vector<uint32_t> vertex = {
            F(0.5f * v), F(0.25f), F(2.0f + v),  0,   10 + v,        20,
            30,          40,       100 * v + 16, 200, (5u + v) << 4, (7u << 4) | adc};
        data.insert(data.end(), vertex.begin(), vertex.end());
    }
    // The descriptors 0x412 are read from the low nibble up: 2 is ST, 1 is RGBAQ, 4 is XYZF2.
    // Three registers by four loops use up the 12 data quadwords.
    Send(Cat({Tag(4, true, 0, 3, 0x412, gs::TRIANGLE_STRIP | 0x18, true), data}));
    ASSERT_EQ(m_hook.m_primitives.size(), 1u); // v0 v1 v2 skipped by ADC, v1 v2 v3 drawn
    const gsPrimitive& p = m_hook.m_primitives[0];
    EXPECT_EQ(p.kind, gs::TRIANGLE);
    EXPECT_EQ(p.attributes & 0x18, 0x18u);
    // The drawn triangle starts at v1, so x is 100 + 16 = 116. Its last vertex is v3: x 316, red
    // 10 + 3 = 13, s 1.5, and z and fog come back as 8 and 7 once their 4-bit shift is undone. Q
    // is 2 + 3 = 5, taken from the third word of ST because packed RGBAQ carries none.
    EXPECT_EQ(p.vertices[0].x, 116);
    EXPECT_EQ(p.vertices[2].x, 316);
    EXPECT_EQ(p.vertices[2].z, 8u);
    EXPECT_EQ(p.vertices[2].fog, 7);
    EXPECT_EQ(p.vertices[2].r, 13);
    EXPECT_EQ(p.vertices[2].q, 5.0f);
    EXPECT_EQ(p.vertices[2].s, 1.5f);
    EXPECT_FALSE(m_gif->PacketOpen(gifUnit::c_path2));
}

TEST_F(gifUnitTest, KickedVerticesDrawAsPathTwosWhereverTheyLieAndWhereverThePacketEnds)
{
    // A strip of ST, RGBAQ and XYZF2 vertices, every third closing without drawing, kicked from VU1 data
    // memory at places that wrap its end before a vertex, within one, and not at all. Each draws what
    // path 2 draws from the same words.
    for (const uint32_t vertices : {5u, 6u})
    {
        std::vector<uint32_t> data;
        for (uint32_t v = 0; v < vertices; ++v)
        {
            // ADC falls on vertices 2 and 5. Five vertices end on one that draws and six on one
            // that does not, yet both strips draw two triangles, closed by vertices 3 and 4.
            const uint32_t adc = v % 3 == 2 ? 0x8000 : 0;
            const std::vector<uint32_t> vertex = {
                F(0.5f * v),  F(0.25f),      F(2.0f + v),    0, 10 + v, 20 + 3 * v, 30, 40 + v, 100 * v + 16,
                200 + 16 * v, (5u + v) << 4, (7u << 4) | adc};
            data.insert(data.end(), vertex.begin(), vertex.end());
        }
        const std::vector<uint32_t> packet =
            Cat({Tag(vertices, true, 0, 3, 0x412, gs::TRIANGLE_STRIP | 0x18, true), data});
        // Each from the synthesiser's power-on state: no vertex queued from the last.
        m_gs->Reset();
        Send(packet);
        // A copy, since the hook's own list is cleared and refilled for every kick below.
        const std::vector<gsPrimitive> drawn = m_hook.m_primitives;
        ASSERT_FALSE(drawn.empty());
        // The packet is 16 or 19 quadwords long, so from 1000 it ends before 1024. From 1021 the
        // first vertex lies at 1022, 1023 and 0, and from 1022 at 1023, 0 and 1, both split by the
        // wrap. From 1020 it ends exactly at 1023 and the second vertex starts at 0.
        for (const uint32_t at : {1000u, 1021u, 1022u, 1020u})
        {
            SCOPED_TRACE(testing::Message() << vertices << " vertices at quadword " << at);
            std::vector<uint32_t> vuMemory(1024 * 4, 0xFFFFFFFFu);
            // The mask wraps word indices at 4096, which is 1024 quadwords: at quadword 1021, word
            // 12 of the packet lands at index 0.
            for (size_t i = 0; i < packet.size(); ++i)
                vuMemory[((at * 4 + i) & 4095)] = packet[i];
            m_hook.m_primitives.clear();
            m_gs->Reset();
            m_gif->Kick(vuMemory.data(), at);
            ASSERT_EQ(m_hook.m_primitives.size(), drawn.size());
            for (size_t p = 0; p < drawn.size(); ++p)
            {
                EXPECT_EQ(m_hook.m_primitives[p].kind, drawn[p].kind);
                EXPECT_EQ(m_hook.m_primitives[p].attributes, drawn[p].attributes);
                for (int v = 0; v < 3; ++v)
                {
                    const gsVertex& a = m_hook.m_primitives[p].vertices[v];
                    const gsVertex& b = drawn[p].vertices[v];
                    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.fog == b.fog && a.r == b.r &&
                                a.g == b.g && a.b == b.b && a.a == b.a && a.q == b.q && a.s == b.s &&
                                a.t == b.t)
                        << "primitive " << p << " vertex " << v;
                }
            }
            EXPECT_FALSE(m_gif->PacketOpen(gifUnit::c_path1));
        }
        m_hook.m_primitives.clear();
    }
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(gifUnitTest, ReglistValuesArePaddedToAQuadword)
{
    // NREG 3 with NLOOP 1: three values, one 64-bit pad, then the next tag is read correctly.
    Send(Cat({Tag(1, false, 1, 3, 0x510),
              {gs::SPRITE, 0, 0x80808080u, F(1.0f), 0x00200010, 5, 0xFFFFFFFF, 0xFFFFFFFF},
              Tag(1, true, 1, 1, 0x5),
              {0x00400030, 6, 0, 0}}));
    // The first tag's descriptors 0x510 are PRIM, RGBAQ and XYZ2, so 0x00200010 is x 0x10, y 0x20.
    // Were the all-ones pad not skipped, the second tag would be read 64 bits out of step and its
    // vertex, which closes the sprite, would be lost. That vertex takes its red from the RGBAQ
    // still in force.
    ASSERT_EQ(m_hook.m_primitives.size(), 1u);
    EXPECT_EQ(m_hook.m_primitives[0].kind, gs::SPRITE);
    EXPECT_EQ(m_hook.m_primitives[0].vertices[0].y, 0x20);
    EXPECT_EQ(m_hook.m_primitives[0].vertices[1].x, 0x30);
    EXPECT_EQ(m_hook.m_primitives[0].vertices[1].r, 0x80);
    EXPECT_EQ(m_hook.m_primitives[0].vertices[1].z, 6u);
}

TEST_F(gifUnitTest, ImageDataContinuesAcrossPieces)
{
    uint64_t bitblt = static_cast<uint64_t>(0x100) << 32 | static_cast<uint64_t>(1) << 48; // DBP 0x100, DBW 1
    uint64_t trxreg = 8 | static_cast<uint64_t>(2) << 32;                                  // 8 x 2 pixels
    // Descriptor 0xE writes the register whose address is in the third word. TRXDIR comes last
    // because writing it starts the transfer, with the other three registers already set.
    Send(Cat({Tag(4, false, 0, 1, 0xE),
              {static_cast<uint32_t>(bitblt), static_cast<uint32_t>(bitblt >> 32), gs::BITBLTBUF, 0, 0, 0,
               gs::TRXPOS, 0, static_cast<uint32_t>(trxreg), static_cast<uint32_t>(trxreg >> 32), gs::TRXREG,
               0, 0, 0, gs::TRXDIR, 0},
              Tag(4, true, 2, 0, 0),
              {0, 1, 2, 3, 4, 5, 6, 7}}));
    // 8 x 2 pixels of 32 bits are 4 quadwords, and this piece brought 2. Despite EOP in the tag,
    // the packet stays open until the other 2 arrive; word 15 then lands at pixel (7, 1).
    EXPECT_TRUE(m_gif->PacketOpen(gifUnit::c_path2));
    EXPECT_TRUE(m_gs->HostToLocalActive());
    Send({8, 9, 10, 11, 12, 13, 14, 15});
    EXPECT_FALSE(m_gs->HostToLocalActive());
    EXPECT_FALSE(m_gif->PacketOpen(gifUnit::c_path2));
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, 7, 1, 0x100, 1), 15u);
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, 3, 0, 0x100, 1), 3u);
}

TEST_F(gifUnitTest, AnEmptyTagWithPreResendsPrimAndEndsThePacket)
{
    // NLOOP 0 without EOP brings no data but leaves the packet open for another tag. The next one
    // has no data either, yet PRE still writes PRIM and EOP closes the packet.
    Send(Tag(0, false, 0, 1, 0xE));
    EXPECT_TRUE(m_gif->PacketOpen(gifUnit::c_path2));
    Send(Tag(0, true, 0, 3, 0x412, gs::TRIANGLE_FAN, true));
    EXPECT_FALSE(m_gif->PacketOpen(gifUnit::c_path2));
    EXPECT_EQ(m_gs->Register(gs::PRIM), static_cast<uint64_t>(gs::TRIANGLE_FAN));
    EXPECT_EQ(m_gif->Tags(), 2u);
}

TEST_F(gifUnitTest, XgkickReadsDataMemoryWrappingAtItsEnd)
{
    std::vector<uint32_t> vuMemory(1024 * 4, 0);
    auto put = [&](uint32_t quadword, std::vector<uint32_t> words)
    {
        for (size_t i = 0; i < 4; ++i)
            vuMemory[quadword * 4 + i] = words[i];
    };
    // The tag fills the last quadword, so its two register writes must be fetched from quadwords 0
    // and 1.
    put(1023, Tag(2, true, 0, 1, 0xE));
    put(0, {gs::POINT, 0, gs::PRIM, 0});
    put(1, {0x77, 0, gs::XYZ2, 0});
    m_gif->Kick(vuMemory.data(), 1023);
    ASSERT_EQ(m_hook.m_primitives.size(), 1u);
    EXPECT_EQ(m_hook.m_primitives[0].vertices[0].x, 0x77);

    // A kick that never meets EOP stops after one pass over data memory.
    std::fill(vuMemory.begin(), vuMemory.end(), 0);
    // Each zero quadword reads as a tag with NLOOP 0 and no EOP, so nothing in memory can end the
    // packet. The count covers the whole test, so the first kick must have reported nothing.
    m_gif->Kick(vuMemory.data(), 5);
    EXPECT_EQ(gsReportCount(), 1u);
    EXPECT_FALSE(m_gif->PacketOpen(gifUnit::c_path1));
}

// A synthesiser of its own fed through a GIF, recording what reaches it when asked.
struct Fed
{
    Fed() { gs.SetDrawHook(&hook); }

    // The members below are built from the ones above them, so this order must hold.
    std::unique_ptr<gsLocalMemory> memory = std::make_unique<gsLocalMemory>();
    gsSynthesizer gs{*memory, nullptr};
    gsPrivileged privileged{&gs};
    gifUnit gif{gs};
    gsTest::RecordingHook hook;
};

// Floats are compared by their bits: random words can form NaNs, which differ from themselves
// under ==, and zeros of opposite sign, which compare equal.
bool SameVertex(const gsVertex& a, const gsVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.fog == b.fog && a.r == b.r && a.g == b.g &&
           a.b == b.b && a.a == b.a &&
           __builtin_bit_cast(uint32_t, a.q) == __builtin_bit_cast(uint32_t, b.q) &&
           __builtin_bit_cast(uint32_t, a.s) == __builtin_bit_cast(uint32_t, b.s) &&
           __builtin_bit_cast(uint32_t, a.t) == __builtin_bit_cast(uint32_t, b.t) && a.u == b.u && a.v == b.v;
}

TEST_F(gifUnitTest, KickedVerticesLeaveWhatEachDescriptorWrittenInTurnLeaves)
{
    // Packets of ST, RGBAQ and XYZF2 vertices of random words (every bit the formats keep or drop), ADC
    // set at random, kicked from VU1 data memory and sent through path 2, which writes each descriptor in
    // turn: the same primitives, the same state after each, and, recorded, the same recording. One packet
    // per kick where it fits before the end of data memory or wraps it, or after another in the kick.
    struct Packet
    {
        uint32_t vertices;
        uint32_t prim; // with PRE
        uint32_t at;   // quadword of data memory
        bool afterAnother;
    };
    // Some of these cross the end of memory. Six vertices from 1015 split the third one over 1022,
    // 1023 and 0. At 1020 the two leading quadwords push the tag to 1022 and split the first
    // vertex. At 1023 the tag stands alone and its data starts at 0.
    const Packet packets[] = {
        {3, gs::TRIANGLE_FAN | 0x18, 100, false},
        {3, gs::TRIANGLE_FAN | 0x18, 200, false},
        {7, gs::TRIANGLE_STRIP | 0x58, 10, false},
        {6, gs::TRIANGLE | 0x10, 1015, false},
        {4, gs::LINE_STRIP, 1020, true},
        {5, gs::TRIANGLE_FAN | 0x18, 300, true},
        {2, gs::SPRITE, 0, false},
        {1, gs::POINT, 1023, false},
    };
    for (const bool recording : {false, true})
    {
        SCOPED_TRACE(recording ? "recorded" : "not recorded");
        // Seeded afresh for each pass, so the recorded and unrecorded runs see the same words.
        std::mt19937 random(11);
        Fed kicked, sent;
        gsRecorder kickedRecorder, sentRecorder;
        // mkstemp writes the chosen name over the X's, so these must be writable arrays. It also
        // creates the file, and its descriptor is closed at once because the recorder is given the
        // path.
        char kickedPath[] = "/tmp/orv-gifrec-XXXXXX", sentPath[] = "/tmp/orv-gifrec-XXXXXX";
        if (recording)
        {
            close(mkstemp(kickedPath));
            close(mkstemp(sentPath));
            kickedRecorder.Arm(kickedPath, 0, 1, kicked.gs, kicked.privileged);
            sentRecorder.Arm(sentPath, 0, 1, sent.gs, sent.privileged);
            kickedRecorder.VerticalBlank(0);
            sentRecorder.VerticalBlank(0);
        }
        for (const Packet& packet : packets)
        {
            SCOPED_TRACE(testing::Message() << packet.vertices << " vertices at quadword " << packet.at);
            std::vector<uint32_t> words = Tag(packet.vertices, true, 0, 3, 0x412, packet.prim, true);
            for (uint32_t i = 0; i < packet.vertices * 12; ++i)
                words.push_back(static_cast<uint32_t>(random()));
            // Sets only bit 15 anew, on about one vertex in three. Index 4 + v * 12 + 11 skips the
            // tag and picks the last XYZF2 word, 27 for vertex 1. The offsets assume the tag comes
            // first, so this must precede the prefix below.
            for (uint32_t v = 0; v < packet.vertices; ++v)
                words[4 + v * 12 + 11] =
                    (words[4 + v * 12 + 11] & ~0x8000u) | (random() % 3 == 0 ? 0x8000u : 0);
            // This tag has no EOP, so the kick reads on into the vertex tag behind it.
            if (packet.afterAnother)
                words = Cat({Tag(1, false, 0, 1, 0xE), {1, 0, gs::UV, 0}, words});
            std::vector<uint32_t> vuMemory(1024 * 4, 0xFFFFFFFFu);
            for (size_t i = 0; i < words.size(); ++i)
                vuMemory[(packet.at * 4 + i) & 4095] = words[i];
            kicked.gif.Kick(vuMemory.data(), packet.at);
            sent.gif.Process(gifUnit::c_path2, words.data(), words.size() / 4);

            // Neither hook is cleared between packets, so both lists grow and earlier primitives
            // are compared again.
            ASSERT_EQ(kicked.hook.m_primitives.size(), sent.hook.m_primitives.size());
            for (size_t p = 0; p < sent.hook.m_primitives.size(); ++p)
            {
                const gsPrimitive& a = kicked.hook.m_primitives[p];
                const gsPrimitive& b = sent.hook.m_primitives[p];
                EXPECT_TRUE(a.kind == b.kind && a.vertexCount == b.vertexCount &&
                            a.attributes == b.attributes)
                    << "primitive " << p;
                for (int v = 0; v < b.vertexCount; ++v)
                    EXPECT_TRUE(SameVertex(a.vertices[v], b.vertices[v]))
                        << "primitive " << p << " vertex " << v;
            }
            auto a = std::make_unique<gsSynthesizerState>();
            auto b = std::make_unique<gsSynthesizerState>();
            kicked.gs.SaveState(*a);
            sent.gs.SaveState(*b);
            EXPECT_EQ(std::memcmp(a->registers, b->registers, sizeof(a->registers)), 0);
            EXPECT_EQ(__builtin_bit_cast(uint32_t, a->packedQ), __builtin_bit_cast(uint32_t, b->packedQ));
            EXPECT_TRUE(a->rgbaq == b->rgbaq && a->st == b->st && a->uv == b->uv && a->fog == b->fog);
            EXPECT_TRUE(a->primType == b->primType && a->queued == b->queued);
            // All three slots are compared, not just the queued ones, so leftovers of used
            // vertices must match too.
            for (int v = 0; v < 3; ++v)
                EXPECT_TRUE(SameVertex(a->queue[v], b->queue[v])) << "queued vertex " << v;
            EXPECT_FALSE(kicked.gif.PacketOpen(gifUnit::c_path1));
            EXPECT_EQ(kicked.gif.Tags(), sent.gif.Tags());
        }
        if (recording)
        {
            kickedRecorder.VerticalBlank(1);
            sentRecorder.VerticalBlank(1);
            const auto read = [](const char* path)
            {
                std::ifstream in(path, std::ios::binary);
                return std::vector<char>(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
            };
            const std::vector<char> kickedBytes = read(kickedPath);
            // Guards the next check, which two empty files would also pass.
            EXPECT_GT(kickedBytes.size(), 1000u);
            EXPECT_TRUE(kickedBytes == read(sentPath));
            unlink(kickedPath);
            unlink(sentPath);
        }
    }
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

} // namespace
