// Console geometry sets: vertex formats, building from vertex and face arrays, the stored form read
// back to the same bytes, and damaged stored sets refused.

#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"

#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"

#include "tests/files/HR_TestFolder.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

TEST(spPS2VertexFormatTest, VertexFormatsFollowTheAttributes)
{
    struct Case
    {
        uint32_t attributes;
        int32_t format;
    };
    // Bit 0x4 selects base format 2 and wins over 0x8, as 0xD shows; 0x8 or 0x10 alone selects 3.
    // Adding 0x40 raises the format by 4, and 0x40040 raises it by 8, so 0x45 gives 6 and 0x40045
    // gives 10. Further stage bits change nothing: 0xC0045 is still 10.
    const Case cases[] = {
        {0x1, 1},  {0x41, 5}, {0x40041, 9},  {0x5, 2}, {0x45, 6},     {0x40045, 10}, {0x9, 3},
        {0x11, 3}, {0x49, 7}, {0x40049, 11}, {0xD, 2}, {0x10001, 13}, {0xC0045, 10}, {0x4001, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetVertexFormatFromAttributeGroup(c.attributes), c.format) << std::hex << c.attributes;
    // The two bits from bit 18 hold 3 here, which stands for four stages.
    EXPECT_EQ(spPS2GetTextureStageCount(0xC0000), 4);
}

class spPS2GeometrySetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The allocator is a global pointer to a fixture member, so TearDown must clear it before
        // the fixture is destroyed.
        spMicrocodeClient::ms_DMAMemAllocator = &m_memory;
        for (int i = 0; i < 8; ++i)
        {
            m_positions.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 1.0f);
            m_colours.emplace_back(0.25f * static_cast<float>(i % 4), 0.5f, 1.0f, 1.0f);
            m_uv.emplace_back(0.1f * static_cast<float>(i), 2.5f);
        }
    }
    void TearDown() override
    {
        // Every set has to be gone by now, which is why the tests delete what Read returns.
        EXPECT_EQ(m_memory.m_blocks, 0);
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
        // Restores the setting for later tests, as the damaged-set test turns it off.
        kswSetDamageIsFatal(true);
    }

    // Five separate triangles over the eight vertices, coloured and textured.
    spPS2GeometrySource Triangles()
    {
        // Static because the source holds only a pointer, which must stay valid after this
        // function returns.
        static const uint16_t c_faces[15] = {0, 1, 2, 2, 1, 3, 3, 4, 5, 5, 6, 7, 7, 0, 1};
        spPS2GeometrySource source;
        // 0x1 with colours (0x8) and texture coordinates (0x40), which makes vertex format 7.
        source.m_attributes = 0x49;
        source.m_positions = m_positions.data();
        source.m_colours = m_colours.data();
        source.m_textureCoords = m_uv.data();
        source.m_faceKind = 0;
        source.m_indices = c_faces;
        source.m_indexCount = 15;
        source.m_faceVertexCount = 15;
        return source;
    }

    static std::vector<char> Write(spPS2GeometrySet& set)
    {
        std::vector<char> buffer(64 * 1024);
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        hrSerialiser s(&stream);
        set.Serialise(s);
        EXPECT_TRUE(s.Good());
        // Trimmed to the bytes written, so comparing two results compares their lengths as well.
        buffer.resize(static_cast<size_t>(stream.Tell()));
        return buffer;
    }

    // The caller owns the returned set. The bytes die with this call, so the set must not depend
    // on them afterwards.
    static spGeometrySet* Read(std::vector<char> bytes)
    {
        hrBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
        hrSerialiser s(&stream);
        spGeometrySet* set = spPS2Internal_CreateGeometrySetFromSerialiser(s);
        // A null set and a failed stream must go together; either one alone fails the test.
        EXPECT_EQ(set != nullptr, s.Good());
        return set;
    }

    spTest::HeapDMAMemory m_memory;
    std::vector<mlVector3D> m_positions;
    std::vector<spColor> m_colours;
    std::vector<mlVector2D> m_uv;
};

TEST_F(spPS2GeometrySetTest, SeparateTrianglesBecomeOneStripEachInSoundPacket)
{
    spPS2GeometrySet set(Triangles());
    EXPECT_EQ(g_lastMicrocodeClientStripCount, 5);
    EXPECT_EQ(g_lastMicrocodeClientStripVertCount, 15);
    EXPECT_EQ(set.GetVertexFormat(), 7);
    EXPECT_EQ(set.GetVertexAttributeGroup(), 0x49u);
    spGeometryDescription description;
    set.GetDescription(description);
    // Counts references, not distinct vertices: 15 indices over 8 vertices.
    EXPECT_EQ(description.m_vertexReferenceCount, 15u);
    EXPECT_EQ(set.GetPacketSize() % 16, 0);
    EXPECT_TRUE(spPS2IsGeometryPacketSound(set.GetDataPacket(), set.GetPacketSize()));
    EXPECT_EQ(g_lastMicrocodeClientPermanentMemorySize, set.GetPacketSize());
}

TEST_F(spPS2GeometrySetTest, AStoredSetReadsBackToTheSameBytes)
{
    spPS2GeometrySet set(Triangles());
    // A distinctive value, so losing it on the way through the stored form would show.
    set.SetShaderBlock(0x12);
    const std::vector<char> first = Write(set);
    spGeometrySet* read = Read(first);
    ASSERT_NE(read, nullptr);
    auto& copy = static_cast<spPS2GeometrySet&>(*read);
    EXPECT_EQ(copy.GetReferenceCount(), 1);
    EXPECT_EQ(copy.GetShaderBlock(), 0x12u);
    EXPECT_EQ(copy.GetVertexFormat(), 7);
    EXPECT_EQ(copy.GetVertexCount(), 15);
    ASSERT_EQ(copy.GetPacketSize(), set.GetPacketSize());
    EXPECT_EQ(
        std::memcmp(copy.GetDataPacket(), set.GetDataPacket(), static_cast<size_t>(set.GetPacketSize())), 0);
    // The copy must have a packet of its own, because both sets are alive and each is destroyed
    // separately.
    EXPECT_NE(copy.GetDataPacket(), set.GetDataPacket());
    // The two packets lie at different addresses, so an address left in the state would make the
    // states differ.
    int32_t a[8], b[8];
    set.GetClient()->GetState(a);
    copy.GetClient()->GetState(b);
    EXPECT_EQ(std::memcmp(a, b, sizeof(a)), 0);
    EXPECT_EQ(a[0], 4); // the row, not its address
    EXPECT_EQ(a[7], 0); // no packet address
    // Writing the copy again also covers stored fields that are not compared one by one above.
    EXPECT_EQ(Write(copy), first);
    delete read;
}

TEST_F(spPS2GeometrySetTest, DamagedStoredSetsAreLoadFailures)
{
    // Damage must come back as a null set here instead of ending the test program.
    kswSetDamageIsFatal(false);
    spPS2GeometrySet set(Triangles());
    const std::vector<char> good = Write(set);
    // The packet size is the sixth word after the version record; find it by its value.
    const int32_t size = set.GetPacketSize();
    size_t at = 0;
    // Tries every byte offset, as the field need not be aligned, and takes the first match. This
    // relies on no earlier field holding the same value; if nothing matches, at stays 0 and the
    // assertion below stops the test.
    for (size_t i = 0; i + 4 <= good.size(); ++i)
        if (std::memcmp(&good[i], &size, 4) == 0)
        {
            at = i;
            break;
        }
    ASSERT_NE(at, 0u);
    // Starts from the good bytes each time, so a case carries only its own damage.
    auto withWord = [&](size_t offset, int32_t value)
    {
        std::vector<char> bytes = good;
        std::memcpy(&bytes[offset], &value, 4);
        return bytes;
    };
    // The packet follows its size word directly, and the client's state words follow the packet.
    const size_t packet = at + 4;
    const size_t state = packet + static_cast<size_t>(size);
    // Each entry breaks one rule. Word 6 of the state, 24 bytes in, repeats the packet size, so
    // raising it by 16 contradicts the size stored in front of the packet.
    const std::vector<std::vector<char>> damaged = {
        withWord(at, size - 4),                          // not whole quadwords
        withWord(at, -16),                               // negative
        withWord(at, size + 16),                         // larger than the data and misplacing the rest
        withWord(at, 0x7FFFFFF0),                        // beyond any bound
        withWord(packet, 0x10000000 | 0xFFFF),           // first chunk reaching past the packet
        withWord(packet, 0x20000000 | 1),                // a tag kind the packet never holds
        withWord(state, 9),                              // primitive row out of range
        withWord(state + 6 * 4, size + 16),              // client's size disagrees
        std::vector<char>(good.begin(), good.end() - 8), // cut short
    };
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        spGeometrySet* read = Read(damaged[i]);
        EXPECT_EQ(read, nullptr) << i;
        // Does nothing for the expected null, but frees a set that was wrongly accepted.
        delete read;
    }
}

TEST(spPS2GeometryPacketTest, OnlyChainsOfCountChunksEndedByOneReturnAreSound)
{
    alignas(16) uint32_t words[12] = {};
    // All zero words form neither a count tag nor a return tag, so the chain is refused at its
    // first quadword.
    EXPECT_FALSE(spPS2IsGeometryPacketSound(words, 48));
    words[0] = 0x10000000u | 1; // cnt over one quadword
    // The count tag and its one data quadword fill words 0 to 7, so the next tag starts at word 8
    // and ends the packet at byte 48.
    words[8] = 0x60000000u;     // ret, the last quadword
    EXPECT_TRUE(spPS2IsGeometryPacketSound(words, 48));
    EXPECT_FALSE(spPS2IsGeometryPacketSound(words, 64)) << "ret before the end";
    EXPECT_FALSE(spPS2IsGeometryPacketSound(words, 40)) << "not whole quadwords";
    words[9] = 1;
    EXPECT_FALSE(spPS2IsGeometryPacketSound(words, 48)) << "address word set";
    // Cleared again so that the next refusal can come only from the stray bit.
    words[9] = 0;
    // Bit 26 lies between the 16-bit quadword count and the tag kind in the top digit.
    words[0] |= 0x04000000u;
    EXPECT_FALSE(spPS2IsGeometryPacketSound(words, 48)) << "stray tag bits";
    // An empty packet is not sound either, since it has no return tag.
    EXPECT_FALSE(spPS2IsGeometryPacketSound(nullptr, 0));
}

using spPS2GeometrySetDeathTest = spPS2GeometrySetTest;

TEST_F(spPS2GeometrySetDeathTest, TextureCoordinatesWithoutTheirAttributeAndUnknownFacesAreFatal)
{
    // EXPECT_DEATH matches its text against the standard error of the child process, so the fatal
    // message has to go there.
    hrTest::FatalToStderr();
    spPS2GeometrySource source = Triangles();
    // Drops 0x40 from 0x49 while the texture coordinate pointer stays set.
    source.m_attributes = 0x9;
    EXPECT_DEATH(spPS2GeometrySet{source}, "Looks like it has texture coords!");
    // Starts afresh so the attribute mismatch above cannot be what stops this case.
    source = Triangles();
    source.m_faceKind = 2;
    EXPECT_DEATH(spPS2GeometrySet{source}, "Unknown Primitive Type!");
}

} // namespace
