/*
 * Runs the scene optimiser on small surfaces, mostly with one or two option bits at a time, and
 * checks what each does to elements, vertices, bounding volume and compiled data. Surface builds
 * six vertices on the x axis and one element per face list, with the diffuse red telling the
 * materials apart. Entries and Us copy indices and texture coordinates out for comparison.
 * Surfaces are made on the current device, so tests that need another one replace it before
 * building, and the device's log shows which calls compiling made.
 */
#include "SP_MeshTestFixture.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using spTest::MeshFixture;

// The recording device whose state blocks never repeat each other, as the console's.
class KeepingDevice : public spTest::TestRenderDevice
{
public:
    // Answering true keeps a state block next to its predecessor. With the plain recording device
    // later blocks are pruned, which would hide other reasons for a missing block.
    bool OptimiseStateBlock(void*, void*) override { return true; }
};

class spMeshOptimiseTest : public MeshFixture
{
protected:
    // A vertex set of the positions, with normals and one texture stage at (0, 0).
    static spVertexSet* Vertices(const std::vector<mlVector3D>& positions)
    {
        int n = static_cast<int>(positions.size());
        spVertexSet* set =
            NewSet(n, spVertexSet::Position | spVertexSet::Normal | spVertexSet::TextureCoords);
        set->InitialiseDefaultAttributes();
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < n; ++i)
            group.m_position[i] = positions[static_cast<size_t>(i)];
        set->Unlock();
        return set;
    }

    static spFaceSet* List(std::vector<uint16_t> entries)
    {
        return new spFaceSet(spFaceSet::TriangleList, entries.data(), static_cast<int>(entries.size()));
    }

    // A surface of six vertices whose elements have the face sets and the materials' diffuse red.
    static spMeshSurface* Surface(const std::vector<std::vector<uint16_t>>& faces,
                                  const std::vector<float>& reds)
    {
        // Vertex i lies at x = i, from 0 to 5, so face lists may use indices up to 5.
        std::vector<mlVector3D> positions;
        for (int i = 0; i < 6; ++i)
            positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        auto* mesh = new spMeshSurface;
        spVertexSet* set = Vertices(positions);
        // The creation's reference goes with the mesh: its Release deletes the set.
        mesh->SetVertexSet(set);
        for (size_t i = 0; i < faces.size(); ++i)
        {
            spMaterial material = spMaterialDefault;
            // The red is the only difference between the materials, so elements with equal reds
            // count as equal when merging. There must be a red for each face list.
            material.m_diffuse.r = reds[i];
            mesh->CreateElement(List(faces[i]), material, nullptr);
        }
        return mesh;
    }

    // Copies the indices, so the result can be compared even after the mesh is changed. The
    // element must still have its face set.
    static std::vector<uint16_t> Entries(const spMeshElement& element)
    {
        const spFaceSet* faces = element.GetFaceSet();
        return std::vector<uint16_t>(faces->GetIndexArray(), faces->GetIndexArray() + faces->GetIndexCount());
    }

    // Unlocks the vertex set before returning, so the caller can open it again at once.
    static std::vector<float> Us(spMeshSurface& mesh)
    {
        std::vector<float> us;
        spVertexIteratorGroup group(*mesh.GetVertexSet(), spVertexSet::Read);
        for (int i = 0; i < mesh.GetVertexSet()->GetVertexCount(); ++i)
            us.push_back(group.m_textureCoords[i].x);
        mesh.GetVertexSet()->Unlock();
        return us;
    }

    // Gives every listed vertex its own u but all of them the same v, so one call tests the two
    // directions with different ranges. The list must not be longer than the vertex set.
    static void SetUs(spMeshSurface& mesh, const std::vector<float>& us, float v)
    {
        spVertexIteratorGroup group(*mesh.GetVertexSet(), spVertexSet::Write);
        for (size_t i = 0; i < us.size(); ++i)
            group.m_textureCoords[static_cast<int>(i)] = mlVector2D(us[i], v);
        mesh.GetVertexSet()->Unlock();
    }
};

TEST_F(spMeshOptimiseTest, MergingFoldsLaterElementsIntoTheEarliestEqualOne)
{
    // Three equal elements become one holding their entries in order.
    spMeshSurface* three = Surface({{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}, {1.0f, 1.0f, 1.0f});
    // 0x8000000 is the option for merging. No other is set, so vertices and compiled data are not
    // part of these checks.
    spSceneOptimiser::Optimise(three, 0x8000000);
    ASSERT_EQ(three->GetElementCount(), 1);
    EXPECT_EQ(Entries(three->GetElement(0)), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
    delete three;

    // Elements 0 and 2 equal: 2 joins 0, 1 stays and becomes the last.
    spMeshSurface* split = Surface({{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}, {1.0f, 0.5f, 1.0f});
    spSceneOptimiser::Optimise(split, 0x8000000);
    ASSERT_EQ(split->GetElementCount(), 2);
    EXPECT_EQ(Entries(split->GetElement(0)), (std::vector<uint16_t>{0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(Entries(split->GetElement(1)), (std::vector<uint16_t>{1, 2, 3}));
    // The red of 0.5 proves that the remaining second element is the old middle one, with its own
    // material.
    EXPECT_FLOAT_EQ(split->GetElement(1).GetSurfaceProperties()->GetMaterial().m_diffuse.r, 0.5f);
    delete split;

    // Without surface properties an element never merges.
    spMeshSurface* bare = Surface({{0, 1, 2}, {1, 2, 3}}, {1.0f, 1.0f});
    // The materials were equal and would have allowed a merge, so only the missing properties keep
    // the two apart.
    bare->GetElement(0).DeleteSurfaceProperties();
    bare->GetElement(1).DeleteSurfaceProperties();
    spSceneOptimiser::Optimise(bare, 0x8000000);
    EXPECT_EQ(bare->GetElementCount(), 2);
    delete bare;
}

TEST_F(spMeshOptimiseTest, TextureCoordinatesMoveByEvenIntegersTowardTheOrigin)
{
    struct Case
    {
        float low, high, expectedLow, expectedHigh;
    };
    // The shift is the middle of the range, halved, cut to a whole number and doubled. For 1.2 to
    // 2.9 the middle is 2.05 and its half 1.025, cut to 1, so u falls by 2 to -0.8 and 0.9. For
    // -4.9 to -3.2 the half is -2.025, cut to -2, so u rises by 4. An even shift leaves a repeated
    // or mirrored texture looking the same.
    const Case cases[] = {
        {3.2f, 4.9f, -0.8f, 0.9f},   // 0.5 × (0.5 × 8.1) = 2.025, cut to 2: du = 4
        {1.2f, 2.9f, -0.8f, 0.9f},   // du = 2
        {-0.5f, 0.3f, -0.5f, 0.3f},  // du = 0
        {-4.9f, -3.2f, -0.9f, 0.8f}, // cut toward zero: du = -4
    };
    for (const Case& c : cases)
    {
        spMeshSurface* mesh = Surface({{0, 1, 2}}, {1.0f});
        SetUs(*mesh, {c.low, c.high, c.low, c.high, c.low, c.high}, 7.5f);
        spSceneOptimiser::Optimise(mesh, 0x40000);
        std::vector<float> us = Us(*mesh);
        EXPECT_NEAR(us[0], c.expectedLow, 1e-5f) << c.low;
        EXPECT_NEAR(us[1], c.expectedHigh, 1e-5f) << c.high;
        spVertexIteratorGroup group(*mesh->GetVertexSet(), spVertexSet::Read);
        // All v are 7.5, whose half 3.75 is cut to 3, so v falls by 6 to 1.5.
        EXPECT_FLOAT_EQ(group.m_textureCoords[0].y, 1.5f);
        mesh->GetVertexSet()->Unlock();
        delete mesh;
    }
}

TEST_F(spMeshOptimiseTest, ClampingForbidsRecentringInItsDirection)
{
    // Clamp 2 keeps u, still moves v; clamp 3 on any element stops both.
    spMeshSurface* mesh = Surface({{0, 1, 2}, {1, 2, 3}}, {1.0f, 0.5f});
    SetUs(*mesh, {3.2f, 4.9f, 3.2f, 4.9f, 3.2f, 4.9f}, 7.5f);
    // Only the second element clamps, yet u stays for the whole mesh, because the elements share
    // one vertex set and a vertex cannot move for one of them alone.
    mesh->GetElement(1).GetSurfaceProperties()->GetRenderStateGroup().SetTextureClamp(2);
    spSceneOptimiser::Optimise(mesh, 0x40000);
    EXPECT_FLOAT_EQ(Us(*mesh)[0], 3.2f);
    spVertexIteratorGroup group(*mesh->GetVertexSet(), spVertexSet::Read);
    EXPECT_FLOAT_EQ(group.m_textureCoords[0].y, 1.5f);
    mesh->GetVertexSet()->Unlock();

    // The clamp moves to the first element and the second is freed, which shows that the position
    // of the clamping element does not matter.
    mesh->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().SetTextureClamp(3);
    mesh->GetElement(1).GetSurfaceProperties()->GetRenderStateGroup().SetTextureClamp(0);
    // The first pass has already moved v to 1.5, so the starting values are put back before the
    // second.
    SetUs(*mesh, {3.2f, 4.9f, 3.2f, 4.9f, 3.2f, 4.9f}, 7.5f);
    spSceneOptimiser::Optimise(mesh, 0x40000);
    EXPECT_FLOAT_EQ(Us(*mesh)[0], 3.2f);
    spVertexIteratorGroup again(*mesh->GetVertexSet(), spVertexSet::Read);
    EXPECT_FLOAT_EQ(again.m_textureCoords[0].y, 7.5f);
    mesh->GetVertexSet()->Unlock();
    delete mesh;
}

TEST_F(spMeshOptimiseTest, WeldingJoinsOnlyVerticesEqualInEveryAttribute)
{
    // Vertices 0, 2 and 3 share a place; 3's normal points elsewhere, so only 2 joins 0.
    spVertexSet* set = Vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        group.m_normal[3] = mlVector3D(1.0f, 0.0f, 0.0f);
        set->Unlock();
    }
    auto* mesh = new spMeshSurface;
    mesh->SetVertexSet(set);
    mesh->CreateElement(List({0, 1, 2, 2, 3, 4}), spMaterialDefault, nullptr);
    // Receives one entry per old vertex: the index it has after welding.
    int map[5];
    mesh->ReduceVertexSet(map);
    // Vertex 2 maps to 0, and the vertices behind it close the gap: 3 becomes 2 and 4 becomes 3.
    EXPECT_EQ(std::vector<int>(map, map + 5), (std::vector<int>{0, 1, 0, 2, 3}));
    EXPECT_EQ(mesh->GetVertexSet()->GetVertexCount(), 4);
    // The old list 0 1 2, 2 3 4 is rewritten through the map. The first triangle becomes 0 1 0,
    // without area, and is still kept.
    EXPECT_EQ(Entries(mesh->GetElement(0)), (std::vector<uint16_t>{0, 1, 0, 0, 2, 3}));
    spVertexIteratorGroup group(*mesh->GetVertexSet(), spVertexSet::Read);
    // New vertex 2 is the old 3 with its own normal, and new vertex 3 is the old 4 at y = 1, so
    // the attributes moved along with the indices.
    EXPECT_FLOAT_EQ(group.m_normal[2].x, 1.0f);
    EXPECT_FLOAT_EQ(group.m_position[3].y, 1.0f);
    mesh->GetVertexSet()->Unlock();
    delete mesh;
}

TEST_F(spMeshOptimiseTest, VolumeIsRefittedWhenAskedOrWhenItIsNoSphere)
{
    spMeshSurface* mesh = Surface({{0, 1, 2}}, {1.0f});
    // Lies far from the vertices, which run from x = 0 to 5, so a refit could not give the same
    // sphere by chance.
    spBoundingVolume sphere(mlVector3D(9.0f, 9.0f, 9.0f), 1.0f);
    mesh->SetBoundingVolume(sphere);
    // Option 0x80000 refits only a volume that is not a sphere, so this one stays although it fits
    // badly.
    spSceneOptimiser::Optimise(mesh, 0x80000);
    EXPECT_EQ(mesh->GetBoundingVolume(), sphere);

    mesh->SetBoundingVolume(spSharedBoundingVolumeInfinite);
    spSceneOptimiser::Optimise(mesh, 0x80000);
    spBoundingVolume fitted = mesh->GetBoundingVolume();
    ASSERT_EQ(fitted.GetType(), spBoundingVolumeType_Sphere);
    // Checks both ends of the vertex set. The element uses only vertices 0 to 2, so the fit covers
    // all vertices and not just those drawn.
    for (float x : {0.0f, 5.0f})
        EXPECT_TRUE(fitted.Contains(mlVector3D(x, 0.0f, 0.0f)));

    mesh->SetBoundingVolume(sphere);
    // Option 0x8 refits even an existing sphere and must give the same result as the earlier fit.
    spSceneOptimiser::Optimise(mesh, 0x8);
    EXPECT_EQ(mesh->GetBoundingVolume(), fitted);
    delete mesh;
}

TEST_F(spMeshOptimiseTest, FullCompilationLeavesGeometrySetsAndStateBlocksOnly)
{
    m_device.reset();
    // With this device the second element's block is not pruned, so both elements can be expected
    // to have one.
    m_device = std::make_unique<KeepingDevice>();
    spTest::UseMemoryVertexSets(*m_device);
    spMeshSurface* mesh = Surface({{0, 1, 2}, {3, 4, 5}}, {1.0f, 0.5f});
    // Asks for the second element's face set to survive, while the first one's is dropped.
    mesh->GetElement(1).SetAttribute(spMeshElementAttribute_KeepFaceSet, true);
    // Empties the log of the calls made while building, so what is read later begins with the
    // optimiser's own.
    m_device->Take();

    spGeometryDescription description;
    // 0x2 makes geometry sets and 0x200 state blocks; 0x80, 0x100 and 0x20000 together drop the
    // face sets, vertex set and surface properties they were made from.
    spSceneOptimiser::Optimise(mesh, 0x2 | 0x200 | 0x80 | 0x100 | 0x20000, &description);
    for (int i = 0; i < 2; ++i)
    {
        const spMeshElement& element = mesh->GetElement(i);
        EXPECT_NE(element.GetGeometrySet(), nullptr);
        EXPECT_NE(element.GetStateBlock(), nullptr);
        EXPECT_EQ(element.GetSurfaceProperties(), nullptr);
    }
    EXPECT_EQ(mesh->GetElement(0).GetFaceSet(), nullptr);
    EXPECT_NE(mesh->GetElement(1).GetFaceSet(), nullptr);
    EXPECT_EQ(mesh->GetVertexSet(), nullptr);
    // The optimiser's globals still name the last element it handled, so after the mesh is deleted
    // this pointer must not be followed.
    EXPECT_EQ(g_spindleInternal_currentOptimisationMeshElement, &mesh->GetElement(1));
    EXPECT_EQ(g_spindleInternal_currentOptimisationMeshElementIndex, 1);

    // The element's state goes to the device in a fixed order before the block captures it.
    std::vector<std::string> log = m_device->Take();
    // Only the opening nine calls are compared in order; GetStateBlock is looked for anywhere in
    // the log.
    std::vector<std::string> first(log.begin(), log.begin() + 9);
    EXPECT_EQ(first,
              (std::vector<std::string>{"SetMaterial", "CreateGeometrySet", "CreateStateBlock",
                                        "SetTexture 0 null", "SetRenderState 16 1", "SetTexture 1 null",
                                        "SetRenderState 8 2", "SetRenderState 4 2", "SetRenderState 16 0"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "GetStateBlock"), log.end());
    delete mesh;
}

TEST_F(spMeshOptimiseTest, RepeatedStateBlocksArePrunedAndRefusedElementsKeepTheirProperties)
{
    // The plain device reports every later block as repeating its predecessor.
    spMeshSurface* mesh = Surface({{0, 1, 2}, {3, 4, 5}, {1, 2, 3}}, {1.0f, 0.5f, 0.25f});
    // The three materials differ, so the pruning follows the device's answer and not a comparison
    // of the materials.
    spSceneOptimiser::Optimise(mesh, 0x200);
    EXPECT_NE(mesh->GetElement(0).GetStateBlock(), nullptr);
    EXPECT_EQ(mesh->GetElement(1).GetStateBlock(), nullptr);
    EXPECT_EQ(mesh->GetElement(2).GetStateBlock(), nullptr);
    delete mesh;

    // A default behaviour refusing element 1: no block, and its properties stay.
    class Refuse : public spMeshElementBehaviour
    {
    public:
        bool Optimise(spMeshSurface*, spMeshElement*, spSceneOptimiserInfo&) override
        {
            // The optimiser sets this global before it asks the behaviour about an element. False
            // refuses the element, here the second one.
            return g_spindleInternal_currentOptimisationMeshElementIndex != 1;
        }
    } refuse;
    m_device.reset();
    // Since this device prunes nothing, a missing block on element 1 can only come from the
    // refusal.
    m_device = std::make_unique<KeepingDevice>();
    spTest::UseMemoryVertexSets(*m_device);
    spMeshElementBehaviour::s_defaultBehaviour = &refuse;
    mesh = Surface({{0, 1, 2}, {3, 4, 5}}, {1.0f, 0.5f});
    spSceneOptimiser::Optimise(mesh, 0x200 | 0x20000);
    // The static pointer refers to a local object, so it is cleared before anything else runs;
    // left set, it would dangle in later tests.
    spMeshElementBehaviour::s_defaultBehaviour = nullptr;
    EXPECT_NE(mesh->GetElement(0).GetStateBlock(), nullptr);
    EXPECT_EQ(mesh->GetElement(0).GetSurfaceProperties(), nullptr);
    EXPECT_EQ(mesh->GetElement(1).GetStateBlock(), nullptr);
    // Option 0x20000 drops properties only where a state block has taken their place.
    EXPECT_NE(mesh->GetElement(1).GetSurfaceProperties(), nullptr);
    delete mesh;
}

TEST_F(spMeshOptimiseTest, ReleasingTakesBackWhatCompilingMade)
{
    spMeshSurface* mesh = Surface({{0, 1, 2}}, {1.0f});
    spSceneOptimiser::Optimise(mesh, 0x2 | 0x200);
    ASSERT_NE(mesh->GetElement(0).GetGeometrySet(), nullptr);
    spGeometryDescription description;
    // 0x800 releases geometry sets and 0x1000 state blocks, the counterparts of 0x2 and 0x200.
    spSceneOptimiser::Optimise(mesh, 0x800 | 0x1000, &description);
    EXPECT_EQ(mesh->GetElement(0).GetGeometrySet(), nullptr);
    EXPECT_EQ(mesh->GetElement(0).GetStateBlock(), nullptr);
    EXPECT_EQ(description.m_vertexReferenceCount, 0u);

    // A fixed geometry set stays.
    spSceneOptimiser::Optimise(mesh, 0x2);
    // Set after compiling, so the geometry set exists and only its release is prevented.
    mesh->GetElement(0).SetAttribute(spMeshElementAttribute_FixedGeometrySet, true);
    spSceneOptimiser::Optimise(mesh, 0x800);
    EXPECT_NE(mesh->GetElement(0).GetGeometrySet(), nullptr);
    delete mesh;
}

} // namespace
