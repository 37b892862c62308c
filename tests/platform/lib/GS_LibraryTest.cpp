/*
 * Checks the calls that fill GS register packets and move images, by comparing the fields they set
 * with expected values and by running some packets through the fixture's synthesizer. The
 * environment tests fill a struct on the stack and read its bit fields or its raw 64-bit words.
 * The transfer tests send main-memory buffers to GS memory, then look at that memory or read it
 * back. Display defaults depend on the graph mode last set with sceGsResetGraph, so the fixture
 * puts that mode back after each test. Refused transfers show up in gsReportCount, which several
 * tests expect to stay at zero.
 */
#include "platform/lib/GS_Library.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <random>

namespace
{

using gsTest::ListBuffer;

class gsLibraryTest : public gsTest::HardwareFixture
{
protected:
    void TearDown() override
    {
        // One test switches to PAL frame mode; setting NTSC field mode again keeps that from
        // changing the display defaults a later test reads.
        sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_NTSC, SCE_GS_FIELD);
        HardwareFixture::TearDown();
    }

    // Main memory for image data, freed with the fixture.
    u_long128* Buffer(size_t bytes)
    {
        // The size is rounded up to whole quadwords: 100 bytes give (100 + 15) / 16 = 6 with a
        // remainder, one more than the 6 x 16 = 96 bytes that are full, so 7 in integer terms
        // after 115 / 16 = 7.
        m_buffers.push_back(std::make_unique<ListBuffer>((bytes + 15) / 16));
        return reinterpret_cast<u_long128*>(m_buffers.back()->Words());
    }

    // Held by pointer, so that growing the vector leaves the addresses handed out by earlier
    // Buffer calls valid.
    std::vector<std::unique_ptr<ListBuffer>> m_buffers;
};

TEST_F(gsLibraryTest, DrawEnvironmentDefaultsAndAddresses)
{
    sceGsDrawEnv1 env1;
    // The result, 8, is the number of register pairs in the environment, the same eight that are
    // walked below.
    EXPECT_EQ(sceGsSetDefDrawEnv(&env1, gs::PSMCT32, 640, 448, 2, gs::PSMZ24), 8);
    // The frame width is counted in units of 64 pixels: 640 / 64 = 10.
    EXPECT_EQ(env1.frame1.FBW, 10u);
    EXPECT_EQ(env1.frame1.PSM, static_cast<uint64_t>(gs::PSMCT32));
    // Scissor bounds are inclusive, so 640 x 448 ends at 639 and 447.
    EXPECT_EQ(env1.scissor1.SCAX1, 639u);
    EXPECT_EQ(env1.scissor1.SCAY1, 447u);
    EXPECT_EQ(env1.test1.ZTE, 1u);
    EXPECT_EQ(env1.test1.ZTST, 2u);
    EXPECT_EQ(env1.zbuf1.ZMSK, 0u);
    EXPECT_EQ(env1.zbuf1.PSM, 1u);
    EXPECT_EQ(env1.dthe.DTHE, 0u);
    EXPECT_EQ(env1.prmodecont.AC, 1u);
    EXPECT_EQ(env1.colclamp.CLAMP, 1u);
    // Each register is a data word followed by its address word, so the addresses sit at the odd
    // indices 1, 3, up to 15.
    const uint64_t* pairs = reinterpret_cast<const uint64_t*>(&env1);
    const uint64_t addresses1[8] = {0x4C, 0x4E, 0x18, 0x40, 0x1A, 0x46, 0x45, 0x47};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pairs[2 * i + 1], addresses1[i]);

    sceGsDrawEnv2 env2;
    sceGsSetDefDrawEnv2(&env2, gs::PSMCT16S, 512, 448, 0, gs::PSMZ16S);
    // A depth argument of 0 does not set ZTST to 0: the test becomes 1, which passes every pixel,
    // and depth writes are masked.
    EXPECT_EQ(env2.zbuf2.ZMSK, 1u);
    EXPECT_EQ(env2.test2.ZTST, 1u);
    // Dithering is on for the 16-bit frame and off for the 32-bit one above.
    EXPECT_EQ(env2.dthe.DTHE, 1u);
    pairs = reinterpret_cast<const uint64_t*>(&env2);
    // Context 2 addresses are one above those of context 1, as 0x4C and 0x4D; 0x1A, 0x46 and 0x45
    // serve both contexts and stay the same.
    const uint64_t addresses2[8] = {0x4D, 0x4F, 0x19, 0x41, 0x1A, 0x46, 0x45, 0x48};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pairs[2 * i + 1], addresses2[i]);
}

TEST_F(gsLibraryTest, ARenderEnvironmentPacketSetsBothContexts)
{
    // GIF tag NLOOP 16, EOP, A+D, then the two environments, sent with one DIRECT.
    ListBuffer list;
    sceGsDrawEnv1 env1;
    sceGsDrawEnv2 env2;
    sceGsSetDefDrawEnv(&env1, gs::PSMCT32, 640, 448, 2, gs::PSMZ24);
    sceGsSetDefDrawEnv2(&env2, gs::PSMCT32, 640, 448, 2, gs::PSMZ24);
    // A recognisable frame base: reading 70 back from FRAME_2 shows that the second environment
    // reached its own context's register.
    env2.frame2.FBP = 70;
    // The low part of the last word, 0x11 = 17, counts quadwords: one GIF tag and 16 register
    // pairs.
    size_t tag = list.Tag(1, 0, 0, 0, 0x50000011);
    list.AddGifTag(16, true, 0, 1, 0xE);
    size_t data = list.Size();
    // Room is added before the copies. An environment is 8 pairs of 16 bytes, 128 bytes or 32
    // words, so two need 64 words and the second starts at data + 32.
    for (int i = 0; i < 64; ++i)
        list.Add({0});
    std::memcpy(list.At(data), &env1, sizeof(env1));
    std::memcpy(list.At(data + 32), &env2, sizeof(env2));
    list.Close(tag);
    list.Tag(7, 0, 0);
    Kick(list.Address());
    gsSynthesizer& gs = Hw().Synthesizer();
    EXPECT_EQ(gs.Register(gs::FRAME_1), gsRegisterValue(env1.frame1));
    EXPECT_EQ(gsRegisterImage<sceGsFrame>(gs.Register(gs::FRAME_2)).FBP, 70u);
    EXPECT_EQ(gs.Register(gs::TEST_2), gsRegisterValue(env2.test2));
    EXPECT_EQ(gs.Register(gs::SCISSOR_1), gsRegisterValue(env1.scissor1));
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(gsLibraryTest, DisplayEnvironmentTimingFollowsTheMode)
{
    sceGsDispEnv d;
    sceGsSetDefDispEnv(&d, gs::PSMCT32, 640, 448, 0, 0);
    EXPECT_EQ(d.display.MAGH, 3u);
    // The width is in video clocks, less one: 640 pixels x (MAGH 3 + 1) = 2,560, giving 2,559. At
    // 512 pixels MAGH is 4 and 512 x 5 comes to the same 2,560.
    EXPECT_EQ(d.display.DW, 2559u);
    EXPECT_EQ(d.display.DH, 447u);
    EXPECT_EQ(d.display.DX, 636u);
    EXPECT_EQ(d.display.DY, 50u);
    EXPECT_EQ(d.dispfb.FBW, 10u);
    EXPECT_EQ(d.smode2.INT, 1u);
    EXPECT_EQ(d.pmode.EN2, 1u);
    sceGsSetDefDispEnv(&d, gs::PSMCT32, 512, 448, 4, 2);
    EXPECT_EQ(d.display.MAGH, 4u);
    EXPECT_EQ(d.display.DW, 2559u);
    // The horizontal offset is scaled like the width, 4 pixels x 5 clocks = 20, while the vertical
    // offset of 2 lines is added as it is, 50 + 2.
    EXPECT_EQ(d.display.DX, 636u + 20u);
    EXPECT_EQ(d.display.DY, 52u);
    // The mode has to change before the defaults are asked for, since they are worked out from the
    // current mode.
    sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_PAL, SCE_GS_FRAME);
    sceGsSetDefDispEnv(&d, gs::PSMCT32, 640, 512, 0, 0);
    EXPECT_EQ(d.display.DX, 656u);
    EXPECT_EQ(d.display.DY, 72u);
    // Interlaced frame mode doubles the lines, 512 x 2 - 1 = 1,023; field mode above kept 448 - 1
    // = 447.
    EXPECT_EQ(d.display.DH, 1023u);
    EXPECT_EQ(d.smode2.FFMD, 1u);
    d.bgcolor.R = 9;
    sceGsPutDispEnv(&d);
    // The default environment enables circuit 2 (EN2), so its values land in DISPLAY2.
    EXPECT_EQ(host::GsPrivilegedRegister(gsPrivileged::c_DISPLAY2), gsRegisterValue(d.display));
    EXPECT_EQ(host::GsPrivilegedRegister(gsPrivileged::c_BGCOLOR), 9u);
}

TEST_F(gsLibraryTest, TextureEnvironmentsAreAdQuadwordsForTheirContext)
{
    sceGsTexEnv t;
    // Four quadwords: the GIF tag and the three register pairs that NLOOP counts.
    EXPECT_EQ(sceGsSetDefTexEnv(&t, 0, 0, 2, gs::PSMT8, 7, 6, 1, 0x3000, 0, 1, 1), 4);
    EXPECT_EQ(t.giftag.NLOOP, 3u);
    EXPECT_EQ(t.giftag.EOP, 1u);
    EXPECT_EQ(t.giftag.REGS, 0xEu);
    EXPECT_EQ(t.tex1addr, 0x14u);
    EXPECT_EQ(t.tex1.MMAG, 1u);
    EXPECT_EQ(t.tex0addr, 0x06u);
    EXPECT_EQ(t.tex0.TW, 7u);
    EXPECT_EQ(t.tex0.CBP, 0x3000u);
    EXPECT_EQ(t.tex0.CLD, 1u);
    EXPECT_EQ(t.tex0.TCC, 1u);
    EXPECT_EQ(t.clampaddr, 0x08u);
    sceGsSetDefTexEnv2(&t, 0, 0, 2, gs::PSMCT32, 7, 6, 0, 0, 0, 0, 0);
    EXPECT_EQ(t.tex1addr, 0x15u);
    EXPECT_EQ(t.tex0addr, 0x07u);
    EXPECT_EQ(t.clampaddr, 0x09u);
}

TEST_F(gsLibraryTest, ImagesLoadAndStoreInStripsAsTheCaptureReadsThem)
{
    // 640 x 256 32-bit: more than one IMAGE tag of data, read back in two strips of 128 rows whose
    // block address advances by the strip's bytes.
    const int w = 640, h = 256;
    auto* image = reinterpret_cast<uint32_t*>(Buffer(w * h * 4));
    std::mt19937 random(3);
    for (int i = 0; i < w * h; ++i)
        image[i] = random();
    sceGsLoadImage load;
    sceGsSetDefLoadImage(&load, 0, w / 64, gs::PSMCT32, 0, 0, w, h);
    // The image is 640 x 256 x 4 = 655,360 bytes, or 40,960 quadwords, while the 15-bit NLOOP of
    // one tag stops at 32,767.
    ASSERT_EQ(sceGsExecLoadImage(&load, reinterpret_cast<u_long128*>(image)), 0);
    EXPECT_EQ(sceGsSyncPath(0, 0), 0);
    auto* back = reinterpret_cast<uint8_t*>(Buffer(w * h * 4));
    int block = 0;
    for (int strip = 0; strip < 2; ++strip)
    {
        sceGsStoreImage store;
        sceGsSetDefStoreImage(&store, block, w / 64, gs::PSMCT32, 0, 0, w, h / 2);
        ASSERT_EQ(sceGsExecStoreImage(&store, reinterpret_cast<u_long128*>(back + strip * w * h * 2)), 0);
        // Block addresses count 256 bytes. A strip is 640 x 128 x 4 = 327,680 bytes, so the second
        // one starts at block 1,280.
        block += w * h * 2 / 256;
    }
    EXPECT_EQ(std::memcmp(back, image, w * h * 4), 0);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(gsLibraryTest, ClearingOneBlockLeavesItsNeighbours)
{
    // The start-up clear: an 8 x 8 32-bit image at each block with buffer width 1.
    for (uint32_t i = 0; i < 3 * 64; ++i)
        Hw().Memory().Words()[i] = 0xFFFFFFFF;
    auto* zeros = Buffer(256);
    sceGsLoadImage load;
    sceGsSetDefLoadImage(&load, 1, 1, gs::PSMCT32, 0, 0, 8, 8);
    ASSERT_EQ(sceGsExecLoadImage(&load, zeros), 0);
    // A block is 256 bytes, or 64 words, so block 1 covers words 64 to 127; words 63 and 128 are
    // its nearest neighbours.
    EXPECT_EQ(Hw().Memory().Words()[63], 0xFFFFFFFFu);
    for (uint32_t i = 64; i < 128; ++i)
        ASSERT_EQ(Hw().Memory().Words()[i], 0u);
    EXPECT_EQ(Hw().Memory().Words()[128], 0xFFFFFFFFu);
}

TEST_F(gsLibraryTest, TransfersRefuseMemoryOutsideMainMemory)
{
    // Aligned to 16 bytes, so that only its place on the stack can be the reason for the refusal.
    alignas(16) uint32_t local[64] = {};
    sceGsLoadImage load;
    sceGsSetDefLoadImage(&load, 0, 1, gs::PSMCT32, 0, 0, 8, 8);
    EXPECT_EQ(sceGsExecLoadImage(&load, reinterpret_cast<u_long128*>(local)), -1);
    EXPECT_EQ(gsReportCount(), 1u);
    sceGsStoreImage store;
    sceGsSetDefStoreImage(&store, 0, 1, gs::PSMCT32, 0, 0, 8, 8);
    // Inside main memory but 4 bytes off a quadword boundary, which tests alignment alone; 512
    // bytes leave ample room for the 256 of the image.
    auto* misaligned = reinterpret_cast<u_long128*>(reinterpret_cast<uint8_t*>(Buffer(512)) + 4);
    EXPECT_EQ(sceGsExecStoreImage(&store, misaligned), -1);
    EXPECT_EQ(gsReportCount(), 2u);
}

} // namespace
