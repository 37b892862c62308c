/*
 * Drives a gsSynthesizer through its registers and checks what comes out: primitives at a
 * recording draw hook, colour table entries, pixels in local memory, a saved state and the
 * privileged status registers. The order of writes carries the meaning. Attribute registers hold
 * their values until rewritten, a write to XYZ2 or XYZ3 samples them into a vertex, and a write to
 * TEX0, TEX2 or TRXDIR acts at once on what was set up before it. Expected values are worked out
 * by hand from the bit fields of the values written.
 */
#include "platform/hw/gs/GS_Synthesizer.h"

#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/lib/EE_Kernel.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Holds one synthesizer with its own memory and privileged registers, built anew for each test, so
// register values never carry over. Interrupt handlers and reports live outside the fixture and
// have to be reset by hand.
class gsSynthesizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_gs->SetDrawHook(&m_hook);
        host::ResetInterrupts();
        gsClearReports();
        gsSetReportsQuiet(true);
    }
    void TearDown() override
    {
        host::ResetInterrupts();
        gsSetReportsQuiet(false);
    }

    // Puts x in the low 16 bits and leaves y and z zero, so x alone identifies a vertex. XYZ2
    // kicks with drawing; XYZ3 adds the vertex to the queue without drawing.
    void Vertex(uint16_t x, bool draw = true) { m_gs->WriteRegister(draw ? gs::XYZ2 : gs::XYZ3, x); }
    // Reduces each recorded primitive to the x values of its first vertexCount vertices, in
    // drawing order, so a whole run compares against nested lists.
    std::vector<std::vector<uint16_t>> Drawn() const
    {
        std::vector<std::vector<uint16_t>> out;
        for (const gsPrimitive& p : m_hook.m_primitives)
        {
            std::vector<uint16_t> xs;
            for (int i = 0; i < p.vertexCount; ++i)
                xs.push_back(p.vertices[i].x);
            out.push_back(xs);
        }
        return out;
    }
    // Leaves the texture's base, width and size at zero, since the table load depends just on the
    // format and the table fields.
    static uint64_t Tex0(uint32_t psm, uint32_t cbp, uint32_t csa, uint32_t cld, uint32_t cpsm = gs::PSMCT32)
    {
        sceGsTex0 t = {};
        t.PSM = psm;
        t.CBP = cbp;
        t.CSA = csa;
        t.CLD = cld;
        t.CPSM = cpsm;
        return gsRegisterValue(t);
    }

    // Declaration order matters here: the synthesizer is built from the memory and the privileged
    // registers, so both must come before it.
    std::unique_ptr<gsLocalMemory> m_memory = std::make_unique<gsLocalMemory>();
    std::unique_ptr<gsPrivileged> m_privileged = std::make_unique<gsPrivileged>();
    std::unique_ptr<gsSynthesizer> m_gs = std::make_unique<gsSynthesizer>(*m_memory, m_privileged.get());
    gsTest::RecordingHook m_hook;
};

struct StripCase
{
    uint8_t prim;
    std::vector<uint16_t> xs;
    // Empty means that all vertices draw. Otherwise it needs one entry per x, because the test
    // indexes it with the same i.
    std::vector<bool> draws;
    std::vector<std::vector<uint16_t>> expected;
};

TEST_F(gsSynthesizerTest, VerticesAssembleByPrimitiveType)
{
    const StripCase cases[] = {
        {gs::TRIANGLE_STRIP, {1, 2, 3, 4, 5}, {}, {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}}},
        {gs::TRIANGLE_FAN, {1, 2, 3, 4}, {}, {{1, 2, 3}, {1, 3, 4}}},
        {gs::TRIANGLE, {1, 2, 3, 4, 5, 6, 7}, {}, {{1, 2, 3}, {4, 5, 6}}},
        {gs::LINE_STRIP, {1, 2, 3}, {}, {{1, 2}, {2, 3}}},
        {gs::SPRITE, {1, 2, 3, 4}, {}, {{1, 2}, {3, 4}}},
        {gs::POINT, {1, 2}, {true, false}, {{1}}},
        // A non-drawing kick moves the strip on without drawing the triangle it closes.
        {gs::TRIANGLE_STRIP, {1, 2, 3, 4}, {true, true, false, true}, {{2, 3, 4}}},
    };
    for (const StripCase& c : cases)
    {
        m_hook.m_primitives.clear();
        // Writing PRIM also drops vertices still waiting. The TRIANGLE case leaves its seventh
        // vertex queued, and the LINE_STRIP case after it would otherwise begin with a line from 7
        // to 1.
        m_gs->WriteRegister(gs::PRIM, c.prim);
        for (size_t i = 0; i < c.xs.size(); ++i)
            Vertex(c.xs[i], c.draws.empty() || c.draws[i]);
        EXPECT_EQ(Drawn(), c.expected) << "PRIM " << int(c.prim);
    }
}

// Vertices waiting for their primitive keep the attributes and fog of their own kicks, drawn or not,
// through a saved state restored elsewhere.
TEST_F(gsSynthesizerTest, WaitingVerticesKeepTheirKicksAttributesThroughASavedState)
{
    m_gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP);
    // The low word holds R, G, B and A from the lowest byte up, and the high word holds Q as a
    // float. The first entry is thus R 0x14, G 0x13, B 0x12, A 0x11 and Q 1.0; the others have Q
    // 2.0, 3.0 and 4.0.
    const uint64_t colours[] = {0x3F80000011121314ull, 0x4000000021222324ull, 0x4040000031323334ull,
                                0x4080000041424344ull};
    m_gs->WriteRegister(gs::RGBAQ, colours[0]);
    m_gs->WriteRegister(gs::XYZF3, 0xAA00000500000001ull); // fog 0xAA, z 5 (24 bits), x 1
    m_gs->WriteRegister(gs::RGBAQ, colours[1]);
    // S is the low word, 0.25, and T the high word, 0.5. The write follows the first kick, so
    // vertex 1 must keep S 0 while the later ones take 0.25.
    m_gs->WriteRegister(gs::ST, 0x3F0000003E800000ull);
    Vertex(2, false);
    m_gs->WriteRegister(gs::RGBAQ, colours[2]);
    Vertex(3); // draws 1, 2, 3
    m_gs->WriteRegister(gs::RGBAQ, colours[3]);
    Vertex(5, false); // the strip keeps 3 and 5
    gsSynthesizerState state;
    m_gs->SaveState(state);
    // A strip needs its last two vertices for the next triangle, and the state lists them oldest
    // first: 3, then 5.
    EXPECT_EQ(state.queued, 2);
    EXPECT_EQ(state.queue[0].x, 3);
    EXPECT_EQ(state.queue[0].r, 0x34);
    EXPECT_EQ(state.queue[0].s, 0.25f);
    EXPECT_EQ(state.queue[0].t, 0.5f);
    EXPECT_EQ(state.queue[1].x, 5);
    EXPECT_EQ(state.queue[1].r, 0x44);
    EXPECT_EQ(state.queue[1].q, 4.0f);
    // XYZ3 carries no fog, so vertex 5 takes the 0xAA that the earlier XYZF3 write left behind.
    EXPECT_EQ(state.queue[1].fog, 0xAA);

    gsTest::RecordingHook hook;
    gsSynthesizer other(*m_memory, m_privileged.get());
    other.SetDrawHook(&hook);
    // PRIM is never written on the second synthesizer, so the strip type has to come from the
    // state along with the two queued vertices. A single kick then completes the triangle 3, 5, 6.
    other.RestoreState(state);
    other.WriteRegister(gs::RGBAQ, colours[0]);
    other.WriteRegister(gs::XYZ2, 6);
    // The triangle closed by vertex 6 must reach the second hook alone; the first still holds just
    // 1, 2, 3.
    ASSERT_EQ(m_hook.m_primitives.size(), 1u);
    ASSERT_EQ(hook.m_primitives.size(), 1u);
    const gsVertex* first = m_hook.m_primitives[0].vertices;
    EXPECT_EQ(first[0].z, 5u);
    EXPECT_EQ(first[0].fog, 0xAA);
    EXPECT_EQ(first[0].g, 0x13);
    EXPECT_EQ(first[0].s, 0.0f);
    EXPECT_EQ(first[1].b, 0x22);
    EXPECT_EQ(first[1].q, 2.0f);
    EXPECT_EQ(first[1].t, 0.5f);
    EXPECT_EQ(first[2].a, 0x31);
    const gsVertex* second = hook.m_primitives[0].vertices;
    EXPECT_EQ(second[0].x, 3);
    EXPECT_EQ(second[0].r, 0x34);
    EXPECT_EQ(second[1].x, 5);
    EXPECT_EQ(second[1].r, 0x44);
    EXPECT_EQ(second[2].x, 6);
    EXPECT_EQ(second[2].r, 0x14);
    EXPECT_EQ(second[2].q, 1.0f);
}

// A vertex takes 14 bits of each of UV's coordinates, whatever the register's other bits hold, drawn or
// waiting in a saved state.
TEST_F(gsSynthesizerTest, KickedVerticesKeepFourteenBitsOfEachUvCoordinate)
{
    m_gs->WriteRegister(gs::PRIM, gs::LINE);
    m_gs->WriteRegister(gs::ST, 0x4040000040000000ull); // S 2, T 3
    // U is the low half-word and V the next. Masked with 0x3FFF, 0xFABC gives 0x3ABC and 0xD234
    // gives 0x1234; the ones in the upper word must have no effect.
    m_gs->WriteRegister(gs::UV, 0xFFFFFFFFull << 32 | 0xD234ull << 16 | 0xFABCu);
    Vertex(1);
    Vertex(2);
    m_gs->WriteRegister(gs::UV, 0x8001ull << 16 | 0x4002u);
    // Starts a second line that stays incomplete, so this vertex can be seen in the saved queue.
    // Its U is 0x4002 & 0x3FFF = 2 and its V 0x8001 & 0x3FFF = 1.
    Vertex(3, false);
    ASSERT_EQ(m_hook.m_primitives.size(), 1u);
    const gsVertex& drawn = m_hook.m_primitives[0].vertices[1];
    EXPECT_EQ(drawn.u, 0x3ABC);
    EXPECT_EQ(drawn.v, 0x1234);
    EXPECT_EQ(drawn.s, 2.0f);
    EXPECT_EQ(drawn.t, 3.0f);
    gsSynthesizerState state;
    m_gs->SaveState(state);
    EXPECT_EQ(state.queued, 1);
    EXPECT_EQ(state.queue[0].u, 0x0002);
    EXPECT_EQ(state.queue[0].v, 0x0001);
    EXPECT_EQ(state.queue[0].t, 3.0f);
}

TEST_F(gsSynthesizerTest, AttributesComeFromPrmodeWhenPrmodecontSaysSo)
{
    m_gs->WriteRegister(gs::PRMODE, 0x48); // IIP, ABE
    // Bit 0x10 is texture mapping, which PRMODE's 0x48 lacks, so the recorded attributes tell
    // which register they came from. At power-on they come from PRIM.
    m_gs->WriteRegister(gs::PRIM, gs::SPRITE | 0x10);
    m_gs->WriteRegister(gs::RGBAQ, 0x3F80000001020304ull);
    Vertex(1);
    Vertex(2);
    m_gs->WriteRegister(gs::PRMODECONT, 0);
    // The type still comes from PRIM while its attribute bits are now ignored: the result is
    // SPRITE | 0x48, without 0x10. The earlier PRMODE value has survived both PRIM writes.
    m_gs->WriteRegister(gs::PRIM, gs::SPRITE | 0x10);
    Vertex(1);
    Vertex(2);
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    EXPECT_EQ(m_hook.m_primitives[0].attributes, static_cast<uint64_t>(gs::SPRITE | 0x10));
    EXPECT_EQ(m_hook.m_primitives[1].attributes, static_cast<uint64_t>(gs::SPRITE | 0x48));
    EXPECT_EQ(m_hook.m_primitives[1].vertices[1].r, 4);
    EXPECT_EQ(m_hook.m_primitives[1].vertices[1].a, 1);
    EXPECT_EQ(m_hook.m_primitives[1].vertices[1].q, 1.0f);
}

TEST_F(gsSynthesizerTest, EightBitTablesLoadWithBitsThreeAndFourExchanged)
{
    // A 16 x 16 table at block 0x3000 holding entry i at position i.
    for (uint32_t p = 0; p < 256; ++p)
        m_memory->WritePixel(gs::PSMCT32, p & 15, p >> 4, 0x3000, 1, 0xAB000000u | p);
    m_gs->WriteRegister(gs::TEX0_1, Tex0(gs::PSMT8, 0x3000, 0, 1));
    EXPECT_EQ(m_gs->ClutLoads(), 1u);
    EXPECT_EQ(m_gs->ClutEntry(0), 0xAB000000u);
    // Entry 8 is binary 01000; with bits 3 and 4 exchanged it becomes 10000, so it is read from
    // position 16 (0x10). Entry 16 goes the other way, and 0x1F, with both bits set, maps to
    // itself.
    EXPECT_EQ(m_gs->ClutEntry(8), 0xAB000010u);
    EXPECT_EQ(m_gs->ClutEntry(16), 0xAB000008u);
    EXPECT_EQ(m_gs->ClutEntry(0x1F), 0xAB00001Fu);
    // A non-indexed texture or CLD 0 loads nothing.
    m_gs->WriteRegister(gs::TEX0_1, Tex0(gs::PSMCT32, 0x3000, 0, 1));
    m_gs->WriteRegister(gs::TEX0_2, Tex0(gs::PSMT8, 0x3000, 0, 0));
    EXPECT_EQ(m_gs->ClutLoads(), 1u);
}

TEST_F(gsSynthesizerTest, FourBitTablesLoadAtTheirOffsetAndCld4ComparesTheBase)
{
    for (uint32_t p = 0; p < 16; ++p)
        m_memory->WritePixel(gs::PSMCT32, p & 7, p >> 3, 0x3100, 1, 0x100 + p);
    // CSA counts in steps of 16 entries, so offset 3 fills entries 3 * 16 = 48 to 63 and leaves 47
    // untouched. CLD 4 loads here because the table base differs from the one remembered.
    m_gs->WriteRegister(gs::TEX0_1, Tex0(gs::PSMT4, 0x3100, 3, 4));
    EXPECT_EQ(m_gs->ClutEntry(48), 0x100u);
    EXPECT_EQ(m_gs->ClutEntry(63), 0x10Fu);
    EXPECT_EQ(m_gs->ClutEntry(47), 0u);
    m_gs->WriteRegister(gs::TEX0_1, Tex0(gs::PSMT4, 0x3100, 0, 4)); // same base: no load
    EXPECT_EQ(m_gs->ClutLoads(), 1u);
    // CLD 1 loads without comparing, so the same base is read again, this time into entries 0 to
    // 15 because CSA is 0.
    m_gs->WriteRegister(gs::TEX0_1, Tex0(gs::PSMT4HL, 0x3100, 0, 1));
    EXPECT_EQ(m_gs->ClutEntry(0), 0x100u);
    EXPECT_EQ(m_gs->ClutLoads(), 2u);
}

TEST_F(gsSynthesizerTest, Tex2ReplacesTheFormatAndTableFieldsOfItsContextsTex0ThenLoads)
{
    for (uint32_t p = 0; p < 16; ++p)
        m_memory->WritePixel(gs::PSMCT32, p & 7, p >> 3, 0x3100, 1, 0x200 + p);
    // Context 2's TEX0: a 32-bit texture at block 0x40, 256 x 128, decal.
    sceGsTex0 tex0 = {};
    tex0.TBP0 = 0x40;
    tex0.TBW = 4;
    tex0.PSM = gs::PSMCT32;
    tex0.TW = 8;
    tex0.TH = 7;
    tex0.TCC = 1;
    tex0.TFX = 1;
    m_gs->WriteRegister(gs::TEX0_2, gsRegisterValue(tex0));
    // Clears the other context's register, so a TEX2_2 write that landed in context 1 would show
    // up in the later check.
    m_gs->WriteRegister(gs::TEX0_1, 0);
    sceGsTex2 tex2 = {};
    tex2.PSM = gs::PSMT4;
    tex2.CBP = 0x3100;
    tex2.CPSM = gs::PSMCT32;
    tex2.CSA = 2;
    tex2.CLD = 1;
    // TEX2 has no texture base, size or function fields of its own, so those must survive from the
    // TEX0 write. The load that follows uses the merged value: CSA 2 puts the 16 entries at 32 to
    // 47.
    m_gs->WriteRegister(gs::TEX2_2, gsRegisterValue(tex2));

    sceGsTex0 now = gsRegisterImage<sceGsTex0>(m_gs->Register(gs::TEX0_2));
    EXPECT_EQ(now.PSM, gs::PSMT4);
    EXPECT_EQ(now.CBP, 0x3100u);
    EXPECT_EQ(now.CSA, 2u);
    EXPECT_EQ(now.CLD, 1u);
    EXPECT_EQ(now.TBP0, 0x40u);
    EXPECT_EQ(now.TBW, 4u);
    EXPECT_EQ(now.TW, 8u);
    EXPECT_EQ(now.TH, 7u);
    EXPECT_EQ(now.TFX, 1u);
    EXPECT_EQ(m_gs->Register(gs::TEX0_1), 0u);
    EXPECT_EQ(m_gs->ClutLoads(), 1u);
    EXPECT_EQ(m_gs->ClutEntry(32), 0x200u);
    EXPECT_EQ(m_gs->ClutEntry(47), 0x20Fu);
}

TEST_F(gsSynthesizerTest, LocalToLocalAndLocalToHostTransfersFollowTheRegisters)
{
    // Each pixel holds y * 4 + x, so a value names the place it came from; 15 is pixel (3, 3).
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            m_memory->WritePixel(gs::PSMCT32, x, y, 0, 1, y * 4 + x);
    sceGsBitbltbuf buf = {};
    buf.SBW = 1;
    buf.DBP = 0x200;
    buf.DBW = 1;
    sceGsTrxpos pos = {};
    pos.SSAX = 1;
    pos.DSAX = 10;
    pos.DSAY = 20;
    sceGsTrxreg reg = {};
    reg.RRW = 3;
    reg.RRH = 4;
    m_gs->WriteRegister(gs::BITBLTBUF, gsRegisterValue(buf));
    m_gs->WriteRegister(gs::TRXPOS, gsRegisterValue(pos));
    m_gs->WriteRegister(gs::TRXREG, gsRegisterValue(reg));
    // Writing TRXDIR starts the transfer, so the other three registers must be set by then. The 3
    // x 4 area from (1, 0) lands at (10, 20): its first pixel is 1 and its last, at (12, 23), is
    // 15.
    m_gs->WriteRegister(gs::TRXDIR, 2);
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, 10, 20, 0x200, 1), 1u);
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, 12, 23, 0x200, 1), 15u);

    buf.SBP = 0x200;
    pos.SSAX = 10;
    pos.SSAY = 20;
    m_gs->WriteRegister(gs::BITBLTBUF, gsRegisterValue(buf));
    m_gs->WriteRegister(gs::TRXPOS, gsRegisterValue(pos));
    // Reads the copy back. TRXREG still holds 3 x 4, which makes 12 pixels of four bytes, exactly
    // the size of out; the transfer ends by itself once the last one is read.
    m_gs->WriteRegister(gs::TRXDIR, 1);
    uint32_t out[12] = {};
    EXPECT_EQ(m_gs->ReadImage(reinterpret_cast<uint8_t*>(out), sizeof(out)), sizeof(out));
    EXPECT_EQ(out[0], 1u);
    EXPECT_EQ(out[11], 15u);
    EXPECT_FALSE(m_gs->LocalToHostActive());
}

TEST_F(gsSynthesizerTest, ImageDataWithoutATransferIsDiscarded)
{
    uint8_t data[16] = {};
    m_gs->WriteImage(data, sizeof(data));
    EXPECT_EQ(m_gs->DiscardedImageBytes(), 16u);
}

// The handler is a plain function without a context, so its count has to live outside the fixture
// and be zeroed by the test.
int s_gsInterrupts = 0;
int GsHandler(int)
{
    ++s_gsInterrupts;
    return 0;
}

TEST_F(gsSynthesizerTest, SignalAndFinishSetCsrAndInterruptWhenUnmasked)
{
    s_gsInterrupts = 0;
    AddIntcHandler(INTC_GS, &GsHandler, 0);
    EnableIntc(INTC_GS);
    // The low word is the ID and the high word its mask, so the low 16 bits of SIGLBLID become
    // 0x1234.
    m_gs->WriteRegister(gs::SIGNAL, 0x0000FFFF00001234ull);
    EXPECT_NE(m_privileged->Register(gsPrivileged::c_CSR) & gsPrivileged::c_csrSignal, 0u);
    EXPECT_EQ(m_privileged->Register(gsPrivileged::c_SIGLBLID) & 0xFFFFFFFF, 0x1234u);
    EXPECT_EQ(s_gsInterrupts, 0); // IMR masks everything at power-on
    // IMR's mask bits sit eight places above the matching CSR flags. Clearing FINISH's bit alone
    // leaves SIGNAL masked, so the signal already pending adds no interrupt to the one FINISH
    // raises.
    m_privileged->Write(gsPrivileged::c_IMR, 0x7F00 & ~(gsPrivileged::c_csrFinish << 8), 8);
    m_gs->WriteRegister(gs::FINISH, 0);
    EXPECT_EQ(s_gsInterrupts, 1);
    // CSR flags are cleared by writing a one to them. SIGNAL's bit is written as zero and must
    // therefore stay set.
    m_privileged->Write(gsPrivileged::c_CSR, gsPrivileged::c_csrFinish, 8);
    EXPECT_EQ(m_privileged->Register(gsPrivileged::c_CSR) & gsPrivileged::c_csrFinish, 0u);
    EXPECT_NE(m_privileged->Register(gsPrivileged::c_CSR) & gsPrivileged::c_csrSignal, 0u);
}

} // namespace
