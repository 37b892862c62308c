// The console's vertex sets, made and released through the console device, and the geometry sets the
// device builds from them while a mesh element is optimised.

#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"

#include "render/device/SP_Material.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include <gtest/gtest.h>

namespace
{

// Swaps in the real vertex set maker and geometry source reader along with a counting allocator.
// All of these are process-wide, so the earlier hooks are remembered and put back for the tests
// that follow.
class spVertexSet_Playstation2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both must be read before the install calls below replace them.
        m_previousMaker = spPS2GetVertexSetMaker();
        m_previousReader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        spMicrocodeClient::ms_DMAMemAllocator = &m_memory;
        m_device = new spRenderDevice_PlayStation2;
    }

    void TearDown() override
    {
        // The device goes first, while the allocator and hooks it worked with are still in place.
        delete m_device;
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
        spPS2SetVertexSetMaker(m_previousMaker);
        spPS2SetGeometrySourceReader(m_previousReader);
        // Tests here change these globals, so they are reset even when an assertion ends a test
        // early.
        g_normaliseTextureU = true;
        g_normaliseTextureV = true;
        g_spindleInternal_currentOptimisationMeshElement = nullptr;
    }

    spPS2VertexSetMaker m_previousMaker;
    spPS2GeometrySourceReader m_previousReader = nullptr;
    // Owned by the fixture, so it is still there when TearDown deletes the device.
    spTest::HeapDMAMemory m_memory;
    spRenderDevice_PlayStation2* m_device = nullptr;
};

TEST_F(spVertexSet_Playstation2Test, ArraysLocksAndDefaultsFollowTheAttributes)
{
    constexpr uint32_t c_twoStages = spVertexSet::TextureStages(2);
    spVertexSet* set = m_device->CreateVertexSet(5, spVertexSet::Position | spVertexSet::Normal |
                                                        spVertexSet::TextureCoords | c_twoStages);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetReferenceCount(), 1);
    // 16 each for position and normal, though a normal has three used components, plus two texture
    // pairs of 8 bytes: 48 in all.
    EXPECT_EQ(static_cast<spVertexSet_Playstation2*>(set)->GetBytesPerVertex(), 16 + 16 + 2 * 8);
    EXPECT_EQ(set->GetTextureStageCount(), 2);
    EXPECT_EQ(set->GetWeightCount(), 0);
    EXPECT_TRUE(set->IsAttributeSupported(spVertexSet::TextureCoords));
    EXPECT_FALSE(set->IsAttributeSupported(spVertexSet::Color));

    spVertexIterator<mlVector3D> positions;
    set->LockPosition(spVertexSet::Read, 0, 4, positions);
    EXPECT_TRUE(set->IsLocked());
    ASSERT_TRUE(positions.IsValid());
    EXPECT_EQ(positions.m_stride, 16);
    // A new position is (0, 0, 0, 1), so it acts as a point before anything is written.
    EXPECT_EQ(positions[4].w, 1.0f);
    EXPECT_EQ(positions[4].x, 0.0f);
    // Texture coordinates walk whole vertices: vertex 3 starts 3 x 2 pairs in.
    spVertexIterator<mlVector2D> coords, first;
    set->LockTextureCoords(spVertexSet::Read, 0, 4, first);
    // Locked from vertex 3, so index 0 of this iterator is vertex 3. Several locks may be open at
    // once, and the single Unlock below ends them together.
    set->LockTextureCoords(spVertexSet::Write, 3, 4, coords);
    // 3 vertices x 2 stages x 8 bytes = 48.
    EXPECT_EQ(reinterpret_cast<char*>(coords.m_pointer) - reinterpret_cast<char*>(first.m_pointer), 48);
    EXPECT_EQ(coords.m_stride, 16);
    // Absent arrays and weights give null iterators.
    spVertexIterator<spColor> colours(nullptr, 0);
    spVertexIterator<float> weights;
    // Asking for an array the set lacks is allowed; callers have to test IsValid before using the
    // iterator.
    set->LockColor(spVertexSet::Read, 0, 4, colours);
    set->LockWeights(spVertexSet::Read, 0, 4, weights);
    EXPECT_FALSE(colours.IsValid());
    EXPECT_FALSE(weights.IsValid());
    set->Unlock();
    EXPECT_FALSE(set->IsLocked());
    m_device->DeleteVertexSet(set);

    // Colours start white and intensities at 1.
    spVertexSet* lit =
        m_device->CreateVertexSet(2, spVertexSet::Position | spVertexSet::Color | spVertexSet::Intensity);
    ASSERT_NE(lit, nullptr);
    // An intensity is a single float, so it adds 4 bytes where a colour adds 16.
    EXPECT_EQ(static_cast<spVertexSet_Playstation2*>(lit)->GetBytesPerVertex(), 16 + 16 + 4);
    spVertexIterator<spColor> white;
    spVertexIterator<float> intensities;
    lit->LockColor(spVertexSet::Read, 0, 1, white);
    lit->LockIntensity(spVertexSet::Read, 1, 1, intensities);
    EXPECT_EQ(white[1].r, 1.0f);
    EXPECT_EQ(white[1].a, 1.0f);
    EXPECT_EQ(intensities.m_stride, 4);
    // Index 0 is vertex 1 here, because the lock started there.
    EXPECT_EQ(intensities[0], 1.0f);
    lit->Unlock();
    m_device->DeleteVertexSet(lit);
}

// Gives vertex 2 the values (2, 4, 6), green 0.5 and stage 1 (2, -2), clones the set, then
// overwrites the original's position. The copy must still show 6, which it would not if the two
// sets shared an array.
TEST_F(spVertexSet_Playstation2Test, AClonedSetHasItsOwnCopyOfEveryArray)
{
    constexpr uint32_t c_attributes = spVertexSet::Position | spVertexSet::Color |
                                      spVertexSet::TextureCoords | spVertexSet::TextureStages(2);
    spVertexSet* set = m_device->CreateVertexSet(3, c_attributes);
    ASSERT_NE(set, nullptr);
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<spColor> colours;
    spVertexIterator<mlVector2D> coords;
    set->LockPosition(spVertexSet::Write, 0, 2, positions);
    set->LockColor(spVertexSet::Write, 0, 2, colours);
    set->LockTextureCoords(spVertexSet::Write, 0, 2, coords);
    for (int i = 0; i < 3; ++i)
    {
        const auto f = static_cast<float>(i);
        positions[i] = mlVector3D(f, 2 * f, 3 * f);
        colours[i] = spColor(0.5f, f / 4, 0.0f, 1.0f);
        (&coords[i])[1] = mlVector2D(f, -f);
    }
    set->Unlock();

    spVertexSet* copy = set->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, set);
    // The copy starts with a count of its own and is deleted separately from the original.
    EXPECT_EQ(copy->GetReferenceCount(), 1);
    EXPECT_EQ(copy->GetVertexCount(), 3);
    EXPECT_EQ(copy->GetAttributes(), c_attributes);
    // Changing the original afterwards leaves the copy alone.
    set->LockPosition(spVertexSet::Write, 0, 2, positions);
    positions[2] = mlVector3D(9, 9, 9);
    set->Unlock();
    // The iterators are reused: each lock points them at the copy's arrays, and the old pointers
    // into the original are dropped.
    copy->LockPosition(spVertexSet::Read, 0, 2, positions);
    copy->LockColor(spVertexSet::Read, 0, 2, colours);
    copy->LockTextureCoords(spVertexSet::Read, 0, 2, coords);
    EXPECT_EQ(positions[2].z, 6.0f);
    EXPECT_EQ(colours[2].g, 0.5f);
    // Stage 1 is checked because a copy sized for one pair per vertex would lose the later pairs.
    EXPECT_EQ((&coords[2])[1].y, -2.0f);
    copy->Unlock();
    m_device->DeleteVertexSet(copy);
    m_device->DeleteVertexSet(set);
}

// CreateGeometrySet takes no clamp argument; the mode reaches it through the global that names the
// element being optimised. Each row sets that global, builds a geometry set and looks at the two
// flags left behind.
TEST_F(spVertexSet_Playstation2Test, TheOptimisedElementsClampModeDecidesWhichCoordinatesAreRecentred)
{
    spVertexSet* vertices = m_device->CreateVertexSet(4, spVertexSet::Position | spVertexSet::TextureCoords);
    ASSERT_NE(vertices, nullptr);
    const uint16_t strip[4] = {0, 1, 2, 3};
    spFaceSet faces(spFaceSet::TriangleStrip);
    faces.Add(spFaceSet::TriangleStrip, strip, 4);
    faces.CalculateFirstAndLastVertex();
    spGeometrySetInfo info;

    // Clamp mode: 0 wraps both ways, 1 clamps vertically, 2 horizontally, 3 both; no surface
    // properties count as 0.
    const struct
    {
        int clamp;
        bool properties;
        bool u, v;
    } cases[] = {{0, true, true, true},
                 {1, true, true, false},
                 {2, true, false, true},
                 {3, true, false, false},
                 {3, false, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.clamp);
        auto* element = new spMeshElement(spMaterial(), nullptr);
        // The last row drops the properties, so its clamp value of 3 is never stored and the
        // result is that of mode 0.
        if (!c.properties)
            element->DeleteSurfaceProperties();
        else
            element->GetSurfaceProperties()->GetRenderStateGroup().SetTextureClamp(c.clamp);
        g_spindleInternal_currentOptimisationMeshElement = element;
        // Both flags start at the opposite of what is expected, so a build that leaves them
        // untouched fails the row.
        g_normaliseTextureU = !c.u;
        g_normaliseTextureV = !c.v;
        spGeometrySet* set = m_device->CreateGeometrySet(*vertices, faces, info);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(g_normaliseTextureU, c.u);
        EXPECT_EQ(g_normaliseTextureV, c.v);
        // The vertex set global must be null again once the build returns, or it would point at a
        // set the caller may delete.
        EXPECT_EQ(g_spindleInternal_currentOptimisationVertexSet, nullptr);
        m_device->DeleteGeometrySet(set);
        // A deleted element is no longer the one being optimised.
        delete element;
        EXPECT_EQ(g_spindleInternal_currentOptimisationMeshElement, nullptr);
    }
    // Outside an optimisation both keep their values.
    g_normaliseTextureU = false;
    // The flags are given different values, so forcing both to the same setting would be noticed.
    g_normaliseTextureV = true;
    spGeometrySet* set = m_device->CreateGeometrySet(*vertices, faces, info);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(g_normaliseTextureU, false);
    EXPECT_EQ(g_normaliseTextureV, true);
    m_device->DeleteGeometrySet(set);
    m_device->DeleteVertexSet(vertices);
    // Each geometry set has been deleted, so the allocator must have all its blocks back.
    EXPECT_EQ(m_memory.m_blocks, 0);
}

} // namespace
