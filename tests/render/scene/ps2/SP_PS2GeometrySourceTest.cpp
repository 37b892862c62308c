// A vertex set and a face set read into the console device's geometry source and compiled.

#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"

#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"

#include <gtest/gtest.h>

namespace
{

// Takes one strip of four vertices through both steps: reading the two sets into a plain source
// structure, then compiling that into a packet. The packet's memory comes from the allocator
// installed here, so the allocator must be in place before the geometry set is built.
TEST(spPS2GeometrySourceTest, ArraysAndStripsOfTheSetsBecomeAGeometrySet)
{
    spTest::HeapDMAMemory memory;
    spMicrocodeClient::ms_DMAMemAllocator = &memory;
    spTest::MemoryVertexSet vertices(4, spVertexSet::Position | spVertexSet::Color |
                                            spVertexSet::TextureCoords | spVertexSet::TextureStages(2));
    spVertexIterator<mlVector2D> coords;
    vertices.LockTextureCoords(spVertexSet::Write, 0, 3, coords);
    for (int i = 0; i < 4; ++i)
    {
        (&coords[i])[0] = mlVector2D(static_cast<float>(i), 0.0f);
        (&coords[i])[1] = mlVector2D(0.0f, static_cast<float>(i));
    }
    vertices.Unlock();
    const uint16_t strip[4] = {0, 1, 2, 3};
    spFaceSet faces(spFaceSet::TriangleStrip);
    faces.Add(spFaceSet::TriangleStrip, strip, 4);
    // Works out the vertex range from the strips added so far, so it has to follow the last Add.
    faces.CalculateFirstAndLastVertex();

    spPS2GeometrySource source;
    spGeometrySetInfo info;
    info.m_flags = 0x20;
    ASSERT_TRUE(spPS2ReadGeometrySource(vertices, faces, info, source));
    EXPECT_EQ(source.m_faceKind, 1);
    EXPECT_EQ(source.m_infoFlags, 0x20u);
    EXPECT_EQ(source.m_indexCount, 5);
    // The vertex set has no normals, which the source shows as a null pointer.
    EXPECT_EQ(source.m_normals, nullptr);
    // Stages lie side by side per vertex, so the index is vertex x 2 + stage: 2 x 2 + 1 = 5.
    ASSERT_NE(source.m_textureCoords, nullptr);
    EXPECT_EQ(source.m_textureCoords[5].y, 2.0f); // vertex 2, stage 1
    {
        spPS2GeometrySet set(source);
        EXPECT_EQ(set.GetVertexFormat(), 11);
        EXPECT_EQ(set.GetVertexCount(), 4);
        EXPECT_TRUE(spPS2IsGeometryPacketSound(set.GetDataPacket(), set.GetPacketSize()));
    }
    // The inner block has destroyed the geometry set by now, so a block still counted would be a
    // leak.
    EXPECT_EQ(memory.m_blocks, 0);
    // The allocator is a local variable, so the static pointer to it must not outlive the test.
    spMicrocodeClient::ms_DMAMemAllocator = nullptr;
}

} // namespace
