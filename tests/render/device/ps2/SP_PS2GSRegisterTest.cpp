/*
 * Drives GS register writes and primitive vertices into a display list and checks the words that
 * arrive. The fixture opens a list over its own buffer, so a packet's first word is word 0 and the
 * write pointer's distance from the start is the bytes emitted. A single register write also lands
 * in the shadow array that is read back, while a pair write leaves the shadow as it was. The
 * packet maker test works on separate storage and checks the tags and primitive values alone.
 */
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// A list buffer of its own, opened as the device opens one.
class spPS2GSRegisterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 1024 words match the 4096 bytes given to the list. The non-zero fill keeps an expected
        // zero from passing on memory that was not written.
        m_buffer.assign(1024, 0xBEEFF00Du);
        spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(m_buffer.data()), 4096);
        // The shadow is global, so values from an earlier test would otherwise show up in the
        // read-backs.
        std::memset(g_ps2GSRegisterArray, 0, sizeof(g_ps2GSRegisterArray));
    }
    void TearDown() override { spPS2Internal_CloseDisplayList(); }

    uint64_t Doubleword(int index) const
    {
        // Index counts 8-byte units with the low word first: Doubleword(2) covers Word(4) and
        // Word(5).
        uint64_t value;
        std::memcpy(&value, reinterpret_cast<const uint8_t*>(m_buffer.data()) + index * 8, 8);
        return value;
    }
    uint32_t Word(int index) const { return m_buffer[static_cast<size_t>(index)]; }
    long Written() const { return spPS2_GetCurrentVU1Task() - startVU1Task; }

    std::vector<uint32_t> m_buffer;
};

} // namespace

TEST_F(spPS2GSRegisterTest, OneRegisterIsA48BytePacketAndGoesIntoTheShadow)
{
    SetGSRegister(gs::TEST_1, 0x50003);
    // One quadword each for the DMA tag, the GIF tag and the register data; QWC 2 leaves out the
    // DMA tag itself.
    EXPECT_EQ(Written(), 48);
    EXPECT_EQ(Doubleword(0), 0x0000000010000002ull); // cnt, QWC 2
    EXPECT_EQ(Word(2), 0x13000000u);                 // wait for the VU program and the GIF
    EXPECT_EQ(Word(3), 0x50000002u);                 // DIRECT 2
    EXPECT_EQ(Doubleword(2), 0x1000000000008001ull); // NLOOP 1, EOP, PACKED, NREG 1
    EXPECT_EQ(Doubleword(3), 0xEull);                // A+D
    EXPECT_EQ(Doubleword(4), 0x50003ull);
    EXPECT_EQ(Doubleword(5), static_cast<uint64_t>(gs::TEST_1));
    // Read back before the list ran.
    EXPECT_EQ(GetGSRegister(gs::TEST_1), 0x50003ull);
    EXPECT_EQ(spPS2_GSRegisterPacketMaker::s_dmaTag, reinterpret_cast<uint64_t*>(m_buffer.data()));
}

TEST_F(spPS2GSRegisterTest, ARegisterPairIsA64BytePacketAndLeavesTheShadow)
{
    // Changes the shadow without emitting anything, since the 64 bytes counted below are the
    // pair's packet alone.
    ReportGSRegisterChange(gs::FRAME_1, 0x1111);
    SetGSRegisterPair(gs::FRAME_1, 0x2222);
    EXPECT_EQ(Written(), 64);
    EXPECT_EQ(Doubleword(0), 0x0000000010000003ull);
    EXPECT_EQ(Word(3), 0x50000003u);
    EXPECT_EQ(Doubleword(2), 0x1000000000008002ull);
    EXPECT_EQ(Doubleword(4), 0x2222ull);
    EXPECT_EQ(Doubleword(5), static_cast<uint64_t>(gs::FRAME_1));
    EXPECT_EQ(Doubleword(6), 0x2222ull);
    EXPECT_EQ(Doubleword(7), static_cast<uint64_t>(gs::FRAME_2));
    EXPECT_EQ(GetGSRegister(gs::FRAME_1), 0x1111ull);
    EXPECT_EQ(GetGSRegister(gs::FRAME_2), 0ull);
}

TEST_F(spPS2GSRegisterTest, StructWrappersCopyTheRegisterImage)
{
    sceGsZbuf zbuf = {};
    zbuf.ZBP = 70;
    zbuf.PSM = 1;
    zbuf.ZMSK = 1;
    SetGSRegisterFromStruct(zbuf, gs::ZBUF_1);
    sceGsZbuf back = {};
    GetGSRegisterIntoStruct(back, gs::ZBUF_1);
    EXPECT_EQ(back.ZBP, 70u);
    EXPECT_EQ(back.PSM, 1u);
    EXPECT_EQ(back.ZMSK, 1u);
    EXPECT_EQ(Doubleword(4), spPS2ConvertRegister_StructToInteger(zbuf));
}

TEST(spPacketMakerPath2BigTest, PrimValuesAndTags)
{
    alignas(16) u_long128 storage[8] = {};
    sceVif1Packet packet;
    sceVif1PkInit(&packet, storage);
    spPacketMakerPath2Big textured(&packet, 4, true);
    // 0x5C is strip 4 plus shading 0x08, texture 0x10 and blending 0x40; the untextured line gives
    // 1 + 0x08 + 0x40 = 0x49.
    EXPECT_EQ(textured.GetPrimValue(), 0x5Cull);
    // The top digit is the register count, 3 here and 2 without texture. NLOOP is still 0 because
    // no vertices have been added.
    EXPECT_EQ(static_cast<uint64_t>(textured.GetVertexTag()), 0x3400000000008000ull);
    // Registers are listed from the lowest digit: ST (2), RGBAQ (1), then XYZ2 (5).
    EXPECT_EQ(static_cast<uint64_t>(textured.GetVertexTag() >> 64), 0x512ull);
    spPacketMakerPath2Big plain(&packet, 1, false);
    EXPECT_EQ(plain.GetPrimValue(), 0x49ull);
    EXPECT_EQ(static_cast<uint64_t>(plain.GetVertexTag()), 0x2400000000008000ull);
    EXPECT_EQ(static_cast<uint64_t>(plain.GetPrimTag()), 0x1400000000008000ull);
    plain.StartPrimitive();
    plain.EndPacketCnt();
    EXPECT_GT(packet.pCurrent - reinterpret_cast<uint32_t*>(storage), 0);
}

TEST_F(spPS2GSRegisterTest, VerticesBecomeRegisterValuesAtTheWritePointer)
{
    // Near 786432 a float steps by exactly 1/16, so these sums keep the four fraction bits of a
    // 12.4 coordinate.
    g_renderPrimitiveOffsetX_snap = 786432.0f + 2047.4375f - 320.0f;
    g_renderPrimitiveOffsetY_snap = 786432.0f + 2047.4375f - 224.0f;
    const spPrimitiveVertex vertices[2] = {{10.0f, 20.0f, 5000.0f, 0xFF804020u, 0.25f, 0.5f},
                                           {0.0f, 0.0f, 1.0f, 0x80FFFFFFu, 0.0f, 0.0f}};
    spPS2Internal_CopyPrimitiveVertexArrayToDMA_NonTextured(vertices, 2);
    EXPECT_EQ(Written(), 32);
    // Red, green, blue unchanged; alpha 255 becomes 128; Q 1.0.
    EXPECT_EQ(Word(0), 0x80204080u);
    EXPECT_EQ(Word(1), 0x3F800000u);
    // 12.4 fixed point at the centre of 4096 minus half the display, less half a sixteenth.
    const uint32_t x = static_cast<uint32_t>((2047.4375 - 320 + 10) * 16) & 0xFFFF;
    // For the first vertex x is 1737.4375 * 16 = 27799 and y is 1843.4375 * 16 = 29495.
    const uint32_t y = static_cast<uint32_t>((2047.4375 - 224 + 20) * 16) & 0xFFFF;
    EXPECT_EQ(Word(2), x | (y << 16));
    EXPECT_EQ(Word(3), 5000u);
    EXPECT_EQ(Word(4) >> 24, 0x41u); // alpha 128 -> 64 + 1
    spPS2Internal_CopyPrimitiveVertexArrayToDMA_Textured(vertices, 1);
    // A textured vertex takes 24 bytes, 8 more than an untextured one, so 32 + 24 = 56 and its S
    // is word 8.
    EXPECT_EQ(Written(), 56);
    float s;
    std::memcpy(&s, &m_buffer[8], 4);
    EXPECT_FLOAT_EQ(s, 0.25f);
    // Every channel halved: 0x20 -> 0x10, 0x40 -> 0x20, 0x80 -> 0x41, 0xFF -> 0x80.
    EXPECT_EQ(Word(10), 0x80102041u);
}
