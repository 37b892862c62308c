/*
 * Builds VIF1 DMA lists with the packet calls, compares the words written with the expected tags
 * and codes, then sends the lists through the emulated hardware. The hook of the fixture collects
 * the primitives that come out at the far end. A packet's tag counts are known only when its
 * sections close, so each test terminates the packet before it reads the words or starts the
 * transfer.
 */
#include "platform/lib/VIF_Packet.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"

namespace
{

using gsTest::ListBuffer;

class vifPacketTest : public gsTest::HardwareFixture
{
protected:
    // The low half of a GIF tag holds the loop count, flags and register count, the high half the
    // register list, four bits each from the lowest up.
    static u_long128 Tag128(uint64_t low, uint64_t regs) { return static_cast<u_long128>(regs) << 64 | low; }

    ListBuffer m_list;
    sceVif1Packet m_packet = {};
};

TEST_F(vifPacketTest, AScreenLineIsOneCountedDirectPacket)
{
    // Tag, DIRECT, REGLIST GIF tag of PRIM and two (RGBAQ, XYZ2) pairs, the five values and a pad.
    sceVif1PkInit(&m_packet, reinterpret_cast<u_long128*>(m_list.Words()));
    sceVif1PkReset(&m_packet);
    sceVif1PkCnt(&m_packet, 0);
    sceVif1PkOpenDirectCode(&m_packet, 0);
    // Five registers in REGLIST format with the end-of-packet bit set. The list 0x51510 reads from
    // the right as PRIM, RGBAQ, XYZ2, RGBAQ, XYZ2. The loop count starts at 0 and is filled in on
    // closing.
    sceVif1PkOpenGifTag(&m_packet, Tag128(0x5000000000008000ull | 1ull << 58, 0x51510));
    sceVif1PkAddGsData(&m_packet, 0x49);
    sceVif1PkAddGsData(&m_packet, 0x3F800000FF0000FFull);
    sceVif1PkAddGsData(&m_packet, 0x0000000080008000ull);
    sceVif1PkAddGsData(&m_packet, 0x3F80000080FFFFFFull);
    sceVif1PkAddGsData(&m_packet, 0x0000000081008100ull);
    sceVif1PkCloseGifTag(&m_packet);
    sceVif1PkCloseDirectCode(&m_packet);
    sceVif1PkTerminate(&m_packet);
    const uint32_t* w = m_list.Words();
    // REGLIST packs two values in a quadword, so five values take three with the pad. The GIF tag
    // makes four, the count in both cnt and DIRECT, and the DMA tag five.
    ASSERT_EQ(m_packet.pCurrent - w, 5 * 4);
    EXPECT_EQ(w[0], 0x10000004u); // cnt, 4 quadwords
    EXPECT_EQ(w[2], 0u);          // NOP before the DIRECT code
    EXPECT_EQ(w[3], 0x50000004u);
    EXPECT_EQ(w[4] & 0x7FFF, 1u); // NLOOP 1
    EXPECT_EQ(w[18], 0u);         // the pad after five values
    // End the list and send it.
    auto* end = m_packet.pCurrent;
    // An end tag with no data, written by hand where the packet stopped; without it the DMA would
    // run on past the list.
    end[0] = 0x70000000;
    end[1] = end[2] = end[3] = 0;
    Kick(m_list.Address());
    ASSERT_EQ(m_hook.m_primitives.size(), 1u);
    const gsPrimitive& p = m_hook.m_primitives[0];
    EXPECT_EQ(p.kind, gs::LINE);
    EXPECT_EQ(p.attributes, 0x49u);
    EXPECT_EQ(p.vertices[0].x, 0x8000);
    EXPECT_EQ(p.vertices[1].y, 0x8100);
    EXPECT_EQ(p.vertices[1].a, 0x80);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(vifPacketTest, ClosingTheDirectSectionClosesAnOpenVertexTag)
{
    // The shape of a big path-2 primitive: a PRIM tag, then a vertex tag left open.
    sceVif1PkInit(&m_packet, reinterpret_cast<u_long128*>(m_list.Words()));
    sceVif1PkCnt(&m_packet, 0);
    sceVif1PkOpenDirectCode(&m_packet, 0);
    sceVif1PkOpenGifTag(&m_packet, Tag128(0x1400000000008000ull, 0));
    sceVif1PkAddGsData(&m_packet, gs::TRIANGLE_STRIP | 0x48);
    sceVif1PkCloseGifTag(&m_packet);
    sceVif1PkOpenGifTag(&m_packet, Tag128(0x2400000000008000ull, 0x51));
    // Eight values at two registers a loop make the loop count 4.
    for (uint32_t v = 0; v < 4; ++v)
    {
        sceVif1PkAddGsData(&m_packet, 0x3F80000080808080ull);
        sceVif1PkAddGsData(&m_packet, 0x100 * v);
    }
    sceVif1PkCloseDirectCode(&m_packet);
    sceVif1PkTerminate(&m_packet);
    const uint32_t* w = m_list.Words();
    // The vertex tag starts at word 12, after the DMA tag, the PRIM tag and the padded PRIM value,
    // four words each.
    EXPECT_EQ(w[12] & 0x7FFF, 4u); // vertex tag NLOOP
    sceVif1PkEnd(&m_packet, 0);
    sceVif1PkTerminate(&m_packet);
    Kick(m_list.Address());
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    // Four strip vertices make two triangles. The second uses vertices 1 to 3, so its last x is
    // 0x100 * 3.
    EXPECT_EQ(m_hook.m_primitives[1].vertices[2].x, 0x300);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(vifPacketTest, CallRefAndRetTagsCarryTheirAddresses)
{
    ListBuffer block;
    sceVif1Packet b = {};
    sceVif1PkInit(&b, reinterpret_cast<u_long128*>(block.Words()));
    sceVif1PkRef(&b, block.At(16), 2, 0);
    sceVif1PkRet(&b, 0);
    sceVif1PkTerminate(&b);
    EXPECT_EQ(block.Words()[0], 0x30000002u);
    EXPECT_EQ(block.Words()[1], block.Address(16));
    EXPECT_EQ(block.Words()[4], 0x60000000u);

    sceVif1PkInit(&m_packet, reinterpret_cast<u_long128*>(m_list.Words()));
    sceVif1PkCall(&m_packet, block.Words(), 0);
    sceVif1PkEnd(&m_packet, 1);
    sceVif1PkTerminate(&m_packet);
    EXPECT_EQ(m_list.Words()[0], 0x50000000u);
    EXPECT_EQ(m_list.Words()[1], block.Address());
    // The end tag 0x70000000 with the interrupt bit 31 set.
    EXPECT_EQ(m_list.Words()[4], 0xF0000000u);
    Kick(m_list.Address());
    // The walk is call, ref, ret, end: ret goes back to the tag after the call.
    EXPECT_EQ(Hw().Dma().Vif1Walker().Tags(), 4u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

} // namespace
