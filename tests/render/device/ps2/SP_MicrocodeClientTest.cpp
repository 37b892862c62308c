/*
 * Checks how microcode clients turn strip lists, fast-path vertices and immediate vertices into
 * DMA packets of VIF codes for VU1. The first fixture builds permanent clients over arrays it
 * owns, decodes the finished packets and compares raw words, so the expected values are VIF codes
 * and GIF tag words. The second drives temporary clients, whose packets land in the frame's
 * display list and are read back from there. Compile options and the allocator are globals that
 * the client code reads, so a test sets them before building a client and TearDown puts them back.
 */
#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using spTest::DecodeBatchPackets;
using spTest::DmaPacket;
using spTest::VifBatch;

uint32_t Bits(float f)
{
    // Packet words are compared as raw bits, so a float has to be turned into its pattern without
    // a numeric conversion.
    return __builtin_bit_cast(uint32_t, f);
}

// A strip list of strips with consecutive indices from 0.
std::vector<uint16_t> Strips(std::initializer_list<int> lengths)
{
    std::vector<uint16_t> list;
    // Runs on across strips, so Strips({3, 2}) gives 3, 0, 1, 2, 2, 3, 4: a length word, its
    // indices, then the next strip.
    uint16_t next = 0;
    for (int length : lengths)
    {
        list.push_back(static_cast<uint16_t>(length));
        for (int i = 0; i < length; ++i)
            list.push_back(next++);
    }
    return list;
}

// Vertex i has x = i, which lets a test tell from the decoded data which source vertex a batch
// starts with.
class spMicrocodeClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spMicrocodeClient::ms_DMAMemAllocator = &m_memory;
        // 512 vertices cover the highest index used by the tests, 389 in the list of 130
        // triangles.
        for (int i = 0; i < 512; ++i)
        {
            m_positions.emplace_back(static_cast<float>(i), static_cast<float>(i) * 2.0f, -1.0f);
            m_colours.emplace_back(0.5f, 0.25f, 1.0f, 1.0f);
            m_textureCoords.emplace_back(0.0f, 0.0f);
        }
    }
    void TearDown() override
    {
        // These are globals, so a value left behind would change the packets of the next test. The
        // allocator pointer must also not outlive m_memory, which dies with the fixture.
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
        g_ps2CompilingInstancedGeometry = false;
        g_ps2CompilingVertexTween = false;
        g_ps2CompilingMeshEnvelope = false;
        g_ps2CompileVertexAttributes = 0;
        g_ps2Use32BitVertexColour = false;
        // The clients are locals of the tests or of Pack and are gone by now, so a block still
        // counted was not given back.
        EXPECT_EQ(m_memory.m_blocks, 0);
    }

    // Packs with a permanent client and decodes the result.
    std::vector<DmaPacket> Pack(int row, const std::vector<uint16_t>& list, bool tex = false,
                                bool normals = false, bool colours = true, const float* intensities = nullptr,
                                int stages = 1)
    {
        // The position array also serves as the normals. With intensities the colour pointer is
        // null, so the client has only the intensities to take colours from.
        spMicrocodeClientPermanent client(row, tex, normals, colours, intensities != nullptr, list.data(),
                                          static_cast<int32_t>(list.size()), stages, m_positions.data(),
                                          intensities != nullptr ? nullptr : m_colours.data(),
                                          m_positions.data(), m_textureCoords.data(), intensities);
        // Copied to the fixture because the client is destroyed when Pack returns.
        m_maxVertices = client.GetMaxVerticesPerBatch();
        m_words = static_cast<size_t>(client.GetPacketSize() / 4);
        // The estimate is an upper bound: it may exceed the words really written but must not fall
        // below them.
        EXPECT_LE(static_cast<int32_t>(m_words),
                  client.GetDataPacketSizeEstimateWords(0, static_cast<int32_t>(list.size()), list.data()));
        EXPECT_EQ(g_lastMicrocodeClientPermanentMemorySize, client.GetPacketSize());
        return DecodeBatchPackets(client.GetDataPacket(), m_words);
    }

    static std::vector<VifBatch> AllBatches(const std::vector<DmaPacket>& packets)
    {
        std::vector<VifBatch> batches;
        for (const DmaPacket& p : packets)
            batches.insert(batches.end(), p.batches.begin(), p.batches.end());
        return batches;
    }

    // The position index of a batch's vertex, read back from its x.
    static int FirstIndex(const VifBatch& batch)
    {
        // A batch has its header at base, and each vertex then takes three quadwords: texture
        // coordinates, colour or normal, position. The first position is therefore at base + 3.
        const spTest::VifUnpack* positions = batch.Find(batch.base + 3);
        return positions != nullptr ? static_cast<int>(__builtin_bit_cast(float, positions->data[0])) : -1;
    }

    spTest::HeapDMAMemory m_memory;
    std::vector<mlVector3D> m_positions;
    std::vector<spColor> m_colours;
    std::vector<mlVector2D> m_textureCoords;
    int32_t m_maxVertices = 0;
    size_t m_words = 0;
};

TEST_F(spMicrocodeClientTest, StripsSplitIntoBatchesThatRepeatTheirOverlap)
{
    // The field sizes holds the vertex count of each expected batch, and firsts the source index
    // each one starts with.
    struct Case
    {
        const char* what;
        int row;
        std::vector<uint16_t> list;
        bool instanced, tween;
        int maxVertices;
        std::vector<int> sizes, firsts;
    };
    // A strip steps by M - 2, so 100 vertices with M = 43 give 0 to 42, 41 to 83 and 82 to 99. A
    // line strip repeats one vertex and steps by 42. Sprites repeat none, but the odd limit of 27
    // drops to 26 so that no pair is split.
    const std::vector<Case> cases = {
        {"strip of 100", 4, Strips({100}), false, false, 43, {43, 43, 18}, {0, 41, 82}},
        {"strip of exactly M", 4, Strips({43}), false, false, 43, {43}, {0}},
        {"strip of M + 1", 4, Strips({44}), false, false, 43, {43, 3}, {0, 41}},
        {"triangle list", 3, Strips({3, 3, 3, 3}), false, false, 43, {3, 3, 3, 3}, {0, 3, 6, 9}},
        {"line strip", 2, Strips({50}), false, false, 43, {43, 8}, {0, 42}},
        {"fan", 5, Strips({45, 5}), false, false, 43, {43, 4, 5}, {0, 41, 45}},
        {"sprites keep their pairs", 6, Strips({60}), false, false, 27, {26, 26, 8}, {0, 26, 52}},
        {"instanced", 4, Strips({60}), true, false, 29, {29, 29, 6}, {0, 27, 54}},
        {"vertex tween", 4, Strips({20}), false, true, 20, {20}, {0}},
        {"empty strips are skipped", 4, Strips({0, 5, 0}), false, false, 43, {5}, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both flags are written for every case, since TearDown runs only after the whole loop.
        g_ps2CompilingInstancedGeometry = c.instanced;
        g_ps2CompilingVertexTween = c.tween;
        const std::vector<VifBatch> batches = AllBatches(Pack(c.row, c.list));
        EXPECT_EQ(m_maxVertices, c.maxVertices);
        ASSERT_EQ(batches.size(), c.sizes.size());
        int total = 0;
        for (size_t i = 0; i < batches.size(); ++i)
        {
            EXPECT_EQ(batches[i].vertices, static_cast<uint32_t>(c.sizes[i])) << i;
            EXPECT_EQ(FirstIndex(batches[i]), c.firsts[i]) << i;
            total += c.sizes[i];
        }
        // Repeated vertices count again: the strip of 100 totals 43 + 43 + 18 = 104.
        EXPECT_EQ(g_lastMicrocodeClientStripVertCount, total);
        // Counts batches, not strips of the list: the single strip of 100 counts as 3.
        EXPECT_EQ(g_lastMicrocodeClientStripCount, static_cast<int32_t>(batches.size()));
    }
}

// 130 triangles make 130 batches, more than the 127 that the first packet takes.
TEST_F(spMicrocodeClientTest, BuffersRotateAcrossStripsAndPackets)
{
    std::vector<uint16_t> list;
    for (int i = 0; i < 130; ++i)
    {
        list.push_back(3);
        for (int k = 0; k < 3; ++k)
            list.push_back(static_cast<uint16_t>(i * 3 + k));
    }
    const std::vector<DmaPacket> packets = Pack(3, list, true);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].batches.size(), 127u);
    EXPECT_EQ(packets[1].batches.size(), 3u);
    EXPECT_EQ(packets[0].id, 1u); // cnt
    EXPECT_EQ(packets[1].id, 6u); // ret: the permanent packet returns to the frame's list
    // The three buffers lie 274 quadwords apart.
    const uint32_t bases[3] = {177, 451, 725};
    // Not reset between packets: the second one starts with batch 127, and 127 % 3 = 1, so its
    // first base is 451.
    int k = 0;
    for (const DmaPacket& p : packets)
    {
        // Each packet sets the cycle, waits, loads both templates and the texture row and mask again.
        ASSERT_EQ(p.setup.size(), 1u);
        // UNPACK V4-32 of two quadwords to address 0x3FE, the last two of VU1's 1,024 quadwords of
        // data memory.
        EXPECT_EQ(p.setup[0].code, 0x6C0203FEu);
        const uint32_t prim = 3 | 0x58;
        // Here the second words of both templates come out equal: 0xC000 adds bit 15 to 0x4000,
        // but the lowest bit of prim, shifted by 15, has set it already.
        const uint32_t templates[8] = {0x8005, prim << 15 | 0x3000C000u, 0x412, 0,
                                       0x8000, prim << 15 | 0x30004000u, 0x412, 0};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p.setup[0].data[static_cast<size_t>(i)], templates[i]) << i;
        // The second STCYCL (CL 3, WL 1) writes one quadword in every three, which interleaves the
        // attributes. The mask takes z from the row register, so two-component texture coordinates
        // arrive with z = 1.0.
        const std::vector<uint32_t> codes = {0x01000101u, 0x11000000u, 0x01000103u, 0x30000000u,
                                             Bits(1.0f),  Bits(1.0f),  Bits(1.0f),  Bits(1.0f),
                                             0x20000000u, 0x10101010u, 0x11000000u};
        EXPECT_EQ(p.codes, codes);
        for (const VifBatch& b : p.batches)
            EXPECT_EQ(b.base, bases[k++ % 3]);
    }
}

TEST_F(spMicrocodeClientTest, BatchLayoutPutsEachAttributeInItsSlot)
{
    for (int i = 0; i < 5; ++i)
        m_textureCoords[static_cast<size_t>(i)] = mlVector2D(10.2f + 0.375f * static_cast<float>(i), -0.5f);
    m_colours[2] = spColor(2.5f, -1.0f, 0.0f, 0.5f); // overbright and negative channels saturate
    const std::vector<VifBatch> batches = AllBatches(Pack(4, Strips({5}), true));
    ASSERT_EQ(batches.size(), 1u);
    const VifBatch& b = batches[0];
    ASSERT_EQ(b.unpacks.size(), 4u);
    // The low bits of an UNPACK code are the address: 0xB1 is 177, the first buffer's base. The
    // next byte but one up is the count.
    EXPECT_EQ(b.unpacks[0].code, 0x600100B1u);
    EXPECT_EQ(b.unpacks[0].data[0], 0x8005u);
    // V3-32 for five vertices at 180. With three words a vertex, data[3] is the x of vertex 1.
    EXPECT_EQ(b.unpacks[1].code, 0x680500B4u);
    EXPECT_EQ(b.unpacks[1].data[3], Bits(1.0f)); // x of vertex 1
    // 16-bit colours: red 0.5 x 128 = 64 >> 3, green 32 >> 3, blue 128 >> 3, alpha 255 >> 7.
    EXPECT_EQ(b.unpacks[2].code, 0x6F0500B3u);
    // Five 16-bit colours take 10 bytes, which are padded to 12 because VIF data is word-aligned.
    ASSERT_EQ(b.unpacks[2].data.size(), 3u);
    const uint32_t c = 8 | 4 << 5 | 16 << 10 | 1 << 15;
    EXPECT_EQ(b.unpacks[2].data[0], c | c << 16);
    EXPECT_EQ(b.unpacks[2].data[1] & 0xFFFF, 31u); // alpha 127 keeps bit 15 clear
    EXPECT_EQ(b.unpacks[2].data[2] >> 16, 0u);     // padding
    // Texture coordinates 10.2 to 11.7: midpoint 10.95, offset -10; v -0.5 keeps offset 0.
    EXPECT_EQ(b.unpacks[3].code, 0x740500B2u);
    // The offset is the midpoint truncated towards zero, 10.95 to 10 and -0.5 to 0. A whole number
    // leaves a repeating texture looking the same.
    EXPECT_FLOAT_EQ(__builtin_bit_cast(float, b.unpacks[3].data[0]), 10.2f - 10.0f);
    EXPECT_FLOAT_EQ(__builtin_bit_cast(float, b.unpacks[3].data[8]), 11.7f - 10.0f);
    EXPECT_FLOAT_EQ(__builtin_bit_cast(float, b.unpacks[3].data[1]), -0.5f);

    // Two stages: V4-32 with both pairs; 32-bit colours halve into bytes.
    g_ps2Use32BitVertexColour = true;
    const std::vector<VifBatch> two = AllBatches(Pack(4, Strips({2}), true, false, true, nullptr, 2));
    ASSERT_EQ(two[0].unpacks.size(), 4u);
    // Bit 14 of the code makes the unpack unsigned; without it, a byte of 128 would be extended to
    // a negative number.
    EXPECT_EQ(two[0].unpacks[2].code, 0x6E0240B3u);
    EXPECT_EQ(two[0].unpacks[2].data[0], 64u | 32u << 8 | 128u << 16 | 128u << 24);
    // Two coordinate pairs fill all four components, so this unpack needs no mask.
    EXPECT_EQ(two[0].unpacks[3].code, 0x6C0200B2u);
    EXPECT_EQ(two[0].unpacks[3].data.size(), 8u);
}

TEST_F(spMicrocodeClientTest, NormalsTravelTransposedInGroupsOfFourAndReplaceColours)
{
    // Positions double as normals, so normal 0 is (1, 0, 0.5) and x tells the vertices apart.
    for (int i = 0; i < 5; ++i)
        m_positions[static_cast<size_t>(i)] = mlVector3D(static_cast<float>(i + 1), 0.0f, 0.5f);
    // The list is a temporary that dies at the end of this declaration, so the client can read it
    // only while it is being constructed. Its 6 words are the length and five indices.
    spMicrocodeClientPermanent client(4, false, true, true, false, Strips({5}).data(), 6, 0,
                                      m_positions.data(), m_colours.data(), m_positions.data(), nullptr,
                                      nullptr);
    EXPECT_FALSE(client.HasColours());
    const std::vector<VifBatch> batches = AllBatches(
        DecodeBatchPackets(client.GetDataPacket(), static_cast<size_t>(client.GetPacketSize() / 4)));
    ASSERT_EQ(batches[0].unpacks.size(), 3u);
    const spTest::VifUnpack& normals = batches[0].unpacks[2];
    // Five normals round up to two groups of four. A group takes four quadwords, the x, y and z
    // rows and a row of 1.0, hence a count of 8 and 32 words.
    EXPECT_EQ(normals.code, 0x6C0800B3u);
    ASSERT_EQ(normals.data.size(), 32u);
    // Second group: x of vertex 4, then three copies of normal 0; the fourth row is 1.0.
    EXPECT_EQ(normals.data[16], Bits(5.0f));
    EXPECT_EQ(normals.data[17], Bits(1.0f));
    EXPECT_EQ(normals.data[19], Bits(1.0f));
    EXPECT_EQ(normals.data[28], Bits(1.0f));
    EXPECT_EQ(normals.data[8], Bits(0.5f));

    g_ps2CompileVertexAttributes = c_ps2VertexAttributeUntransposedNormals;
    const std::vector<VifBatch> plain = AllBatches(Pack(4, Strips({5}), false, true));
    // Untransposed, there is one V3-32 element per vertex and no padding: a count of 5 instead of
    // 8.
    EXPECT_EQ(plain[0].unpacks[2].code, 0x680500B3u);
}

TEST_F(spMicrocodeClientTest, IntensitiesStandInForMissingColours)
{
    const float intensities[3] = {1.0f, 0.5f, 0.0f};
    g_ps2Use32BitVertexColour = true;
    const std::vector<VifBatch> batches = AllBatches(Pack(4, Strips({3}), false, false, true, intensities));
    ASSERT_EQ(batches[0].unpacks.size(), 3u);
    const spTest::VifUnpack& colours = batches[0].unpacks[2];
    // The mask drops the count byte and leaves the format, the unsigned bit and the address to
    // compare.
    EXPECT_EQ(colours.code & 0xFF00FFFFu, 0x6E0040B3u);
    EXPECT_EQ(colours.data[0], 128u | 128u << 8 | 128u << 16 | 128u << 24);
    // An intensity fills red, green and blue alike, 0.5 x 128 = 64, while alpha stays at 128
    // whatever the intensity.
    EXPECT_EQ(colours.data[1], 64u | 64u << 8 | 64u << 16 | 128u << 24);
    EXPECT_EQ(colours.data[2], 128u << 24);
}

// Takes its setup from VU1Fixture, including the display list that ListWords and ListWordCount
// read back.
class spMicrocodeClientTempTest : public spTest::VU1Fixture
{
};

TEST_F(spMicrocodeClientTempTest, ImmediateVerticesGoIntoTheFramesList)
{
    spMicrocodeClientTemp client(4, true, true);
    client.StartPrimitive();
    spPrimitiveVertex v;
    // Immediate colours are packed as ARGB: alpha 0x80, red 0xFF.
    v.colour = 0x80FF0000u;
    v.u = 12.5f;
    client.AddVertex(v);
    v.colour = 0xFF00FF00u;
    client.AddVertex(v);
    client.AddVertex(v);
    client.EndPrimitive();
    // The static index array uses the strip list format, so word 0 is the strip's length.
    EXPECT_EQ(staticIndex[0], 3u);
    EXPECT_EQ(staticColor[2].r, 1.0f); // flat shading: the first vertex's colour
    EXPECT_FLOAT_EQ(staticColor[2].a, 128.0f / 255.0f);
    client.RenderPrimitive();
    // An empty cnt tag whose upper two words carry VIF codes: MSCAL to start the renderer's
    // program, then FLUSH. That is one quadword, so decoding starts at word 4.
    EXPECT_EQ(ListWords()[0], 0x10000000u);
    EXPECT_EQ(ListWords()[2], 0x14000000u | rendererMicrocode);
    EXPECT_EQ(ListWords()[3], 0x11000000u);
    const std::vector<DmaPacket> packets = DecodeBatchPackets(ListWords() + 4, ListWordCount() - 4);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].id, 1u); // cnt: the list goes on
    ASSERT_EQ(packets[0].batches.size(), 1u);
    // Coordinates from immediate vertices are not moved.
    EXPECT_EQ(packets[0].batches[0].Find(packets[0].batches[0].base + 1)->data[0], Bits(12.5f));
}

TEST_F(spMicrocodeClientTempTest, TheFastPathDescribesOneStripAndRestoresItsEnd)
{
    std::vector<spPrimitiveVertex> vertices(50);
    for (int i = 0; i < 50; ++i)
        vertices[static_cast<size_t>(i)].x = static_cast<float>(i);
    spMicrocodeClientTemp first(4, false, false);
    first.SetFastPath(vertices.data(), 50);
    first.PostRender();
    EXPECT_EQ(g_fastPathStripIndexArray[0], 50u);
    // The array holds a length, then indices 0, 1, 2 and so on, so entry k normally contains k -
    // 1. A zero ends the list behind the strip and stays there after rendering.
    EXPECT_EQ(g_fastPathStripIndexArray[51], 0u);
    spMicrocodeClientTemp second(4, false, false);
    second.SetFastPath(vertices.data(), 10);
    second.PostRender();
    // The next use puts back the 50 that the earlier zero had replaced, then ends its own strip at
    // entry 11. Without that, a later longer strip would read a stale zero as an index.
    EXPECT_EQ(g_fastPathStripIndexArray[51], 50u);
    EXPECT_EQ(g_fastPathStripIndexArray[11], 0u);
    const std::vector<DmaPacket> packets = DecodeBatchPackets(ListWords(), ListWordCount());
    ASSERT_EQ(packets.size(), 2u);
    ASSERT_EQ(packets[0].batches.size(), 2u);
    // Vertices 0 to 42 fill the first batch; the second repeats 41 and 42 and runs to 49, which
    // makes 9.
    EXPECT_EQ(packets[0].batches[1].vertices, 9u);
    EXPECT_EQ(packets[1].batches[0].vertices, 10u);
}

TEST_F(spMicrocodeClientTempTest, TheStaticArraysAreCheckedBeforeEveryWrite)
{
    // A death test matches its pattern against the child process's stderr, so the fatal message
    // has to be sent there.
    hrTest::FatalToStderr();
    // The statement runs in a child process, so the filled static arrays do not reach the other
    // tests. The length word takes one of the 4,096 entries, so 4,097 vertices are certain to
    // overrun.
    EXPECT_DEATH(
        {
            spMicrocodeClientTemp client(3, false, false);
            client.StartPrimitive();
            spPrimitiveVertex v;
            for (int i = 0; i < 4097; ++i)
                client.AddVertex(v);
        },
        "Early Error! index count exceeds max");
    EXPECT_DEATH(
        {
            // Length words count too: 2,048 strips of one vertex fill the array with 4,096 words.
            spMicrocodeClientTemp client(4, false, false);
            spPrimitiveVertex v;
            for (int i = 0; i < 2048; ++i)
            {
                // One length word and one index per round; the StartPrimitive after the loop needs
                // word 4,097 and is the call expected to die.
                client.StartPrimitive();
                client.AddVertex(v);
                client.EndPrimitive();
            }
            client.StartPrimitive();
        },
        "Early Error! index count exceeds max");
    // Only one vertex exists behind the pointer, so the count has to be rejected before the
    // vertices are read.
    EXPECT_DEATH(
        {
            spMicrocodeClientTemp client(4, false, false);
            spPrimitiveVertex v;
            client.SetFastPath(&v, 4097);
            client.PostRender();
        },
        "Early Error! index count exceeds max");
}

} // namespace
