/*
 * Checks the meshes that make collision geometry visible by reading their triangles back and
 * comparing them with corners worked out by hand. Collect walks a built tree and copies the
 * triangles out, for grid, quad tree and two-level faces alike. The device's memory vertex sets
 * have to be in place before a mesh is built, so the fixture installs them in SetUp. The last
 * fixture instead swaps the console device's vertex set maker, renders a mesh and tests single
 * pixels, then puts the old maker back.
 */
#include "physics/nodes/PL_CollisionSceneDisplay.h"

#include "tests/physics/PL_FaceDatabaseFixtures.h"
#include "tests/physics/PL_SceneFixtures.h"
#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/scene/SP_PS2MeshDrawingFixture.h"

#include "physics/PL_CollisionSceneFaceDataQT.h"
#include "physics/PL_CollisionSceneFaceDataTwo.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Holds copies of the corners, so it stays usable after the vertex set is unlocked and the mesh is
// deleted.
struct Triangle
{
    mlVector3D p[3];
    spColor c[3];
};

// The triangles of every mesh surface of the tree, in pre-order, and the triangle count of each.
void Collect(spSceneNode* node, std::vector<Triangle>& triangles, std::vector<int>* sizes = nullptr)
{
    // A node that is not a mesh surface adds neither triangles nor a size, but its children are
    // still visited.
    if (spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
    {
        spVertexSet* set = mesh->GetVertexSet();
        // Opens the set for reading and pairs with the Unlock below. Positions and colours have to
        // be copied out in between.
        spVertexIteratorGroup in(*set, spVertexSet::Read);
        const spFaceSet* faces = mesh->GetElement(0).GetFaceSet();
        const uint16_t* indices = faces->GetFaceGroup(0).m_indices;
        int n = 0;
        // Takes the indices three at a time as a plain triangle list. Testing t + 2 keeps an
        // incomplete group at the end from being read.
        for (int t = 0; t + 2 < faces->GetIndexCount(); t += 3, ++n)
        {
            Triangle triangle;
            for (int v = 0; v < 3; ++v)
            {
                triangle.p[v] = in.m_position[indices[t + v]];
                triangle.c[v] = in.m_color[indices[t + v]];
            }
            triangles.push_back(triangle);
        }
        set->Unlock();
        if (sizes != nullptr)
            sizes->push_back(n);
    }
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Collect(child, triangles, sizes);
}

std::vector<Triangle> TrianglesOf(spSceneNode* node)
{
    std::vector<Triangle> triangles;
    Collect(node, triangles);
    return triangles;
}

void ExpectPoint(const mlVector3D& a, const mlVector3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The started collision scene, the node factory and a device giving memory vertex sets.
class plxCollisionSceneDisplayTest : public plSceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        plSceneTest::SceneFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spTest::UseMemoryVertexSets(m_device);
    }
    void TearDown() override
    {
        spSceneNodeFactory::Shutdown();
        plSceneTest::SceneFixture::TearDown();
    }

    spTest::TestRenderDevice m_device;
};

TEST_F(plxCollisionSceneDisplayTest, TrianglesGoInSurfacesOfAThousand)
{
    std::vector<mlVector3D> vertices;
    // Each x is the vertex's own index, so a misplaced corner shows up at once: the last corner of
    // triangle 2499 has to be vertex 3 * 2499 + 2 = 7499.
    for (int i = 0; i < 3 * 2500; ++i)
        vertices.emplace_back(static_cast<float>(i), 0.0f, 1.0f);
    const spColor colour(0.25f, 0.5f, 0.75f, 1.0f);
    std::unique_ptr<spSceneNode> mesh(
        plxCollisionSceneDisplay::MakeTriangleLists(vertices.data(), 2500, colour, nullptr));
    ASSERT_NE(spMeshSurfaceUtil::DynamicCastToMeshSurface(mesh.get()), nullptr);
    std::vector<Triangle> triangles;
    std::vector<int> sizes;
    Collect(mesh.get(), triangles, &sizes);
    EXPECT_EQ(sizes, (std::vector<int>{1000, 1000, 500}));
    // Three surfaces but two children, because the first surface is the returned node itself and
    // the others hang below it.
    EXPECT_EQ(mesh->GetChildCount(), 2);
    ASSERT_EQ(triangles.size(), 2500u);
    ExpectPoint(triangles[2499].p[2], vertices[7499]);
    // The corners do not simply repeat the colour passed in. The first keeps its blue of 0.75 and
    // the third its green of 0.5, while the second has no red although the colour has 0.25.
    EXPECT_EQ(triangles[7].c[0].b, 0.75f);
    EXPECT_EQ(triangles[7].c[1].r, 0.0f);
    EXPECT_EQ(triangles[7].c[2].g, 0.5f);

    // No triangles still give a node, so the caller has something to own and attach. It is a plain
    // node without a name, not a mesh surface.
    std::unique_ptr<spSceneNode> empty(
        plxCollisionSceneDisplay::MakeTriangleLists(nullptr, 0, colour, nullptr));
    EXPECT_EQ(empty->GetChildCount(), 0);
    EXPECT_EQ(spMeshSurfaceUtil::DynamicCastToMeshSurface(empty.get()), nullptr);
    EXPECT_TRUE(empty->GetName() == nullptr || empty->GetName()[0] == '\0');
}

TEST_F(plxCollisionSceneDisplayTest, FaceMeshesDrawEachFaceOnceAndParallelogramsTwice)
{
    using plSceneTest::V;
    // The last argument of Face marks a parallelogram, so these give 1 + 2 + 1 = 4 triangles.
    // Triangle 2 is the parallelogram's second half and ends in its fourth corner, b + c - a = (3,
    // 1, 0).
    const std::vector<plCollisionFace> grid = {
        plSceneTest::Face(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), false),
        plSceneTest::Face(V(2, 0, 0), V(3, 0, 0), V(2, 1, 0), true),
        plSceneTest::Face(V(0, 2, 1), V(1, 2, 1), V(0, 3, 1), false),
    };
    std::unique_ptr<spSceneNode> gridMesh(plxCollisionSceneDisplay::BuildFaceMesh(grid.data(), 3));
    std::vector<Triangle> drawn = TrianglesOf(gridMesh.get());
    ASSERT_EQ(drawn.size(), 4u);
    ExpectPoint(drawn[2].p[2], V(3, 1, 0));

    // Quad tree: a face of neither shape draws nothing.
    std::vector<plCollisionFaceQT> tree = {
        plFaceTest::QTFace(plFaceTest::Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), 0u),
        plFaceTest::QTQuad(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)),
        plFaceTest::QTFace(plFaceTest::Tri(V(5, 0, 0), V(6, 0, 0), V(5, 1, 0))),
    };
    std::unique_ptr<spSceneNode> treeMesh(plxCollisionSceneDisplay::BuildFaceMesh(tree.data(), 3));
    drawn = TrianglesOf(treeMesh.get());
    // The counts are 0 + 2 + 1: the first face draws nothing, so the quad's halves come first. One
    // ends in its fourth corner (2, 2, 0), the other in c.
    ASSERT_EQ(drawn.size(), 3u);
    ExpectPoint(drawn[0].p[2], V(2, 2, 0));
    ExpectPoint(drawn[1].p[2], V(0, 2, 0));
    ExpectPoint(drawn[2].p[0], V(5, 0, 0));

    // Two-level: a parallelogram has no corners and draws nothing; the colour turns red when the last
    // face is one.
    std::vector<plCollisionFaceTwo> two = {
        plFaceTest::TwoFace(plFaceTest::Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0))),
        plFaceTest::TwoFace(plFaceTest::Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), 0x09000000u),
    };
    std::unique_ptr<spSceneNode> twoMesh(plxCollisionSceneDisplay::BuildFaceMesh(two.data(), 2));
    drawn = TrianglesOf(twoMesh.get());
    ASSERT_EQ(drawn.size(), 1u);
    // The red shows on the plain triangle although the parallelogram comes after it, so a later
    // face decides the colour of what is drawn. Passing a count of 1 leaves that face out, and the
    // same triangle has full blue.
    EXPECT_EQ(drawn[0].c[0].r, 1.0f);
    std::unique_ptr<spSceneNode> blue(plxCollisionSceneDisplay::BuildFaceMesh(two.data(), 1));
    EXPECT_EQ(TrianglesOf(blue.get())[0].c[0].b, 1.0f);
}

TEST_F(plxCollisionSceneDisplayTest, NormalMarkersRiseOneNormalAboveTheirBase)
{
    using plSceneTest::V;
    plSceneTest::BuildFaces(*Faces(),
                            {plSceneTest::Face(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), false),
                             plSceneTest::Face(V(4, 0, 1), V(6, 0, 1), V(4, 2, 3), true)},
                            -1, -1, 8, 8, 4);
    std::unique_ptr<spSceneNode> markers(plxCollisionSceneDisplay::CreateSceneDisplayFaceNormals());
    std::vector<Triangle> drawn = TrianglesOf(markers.get());
    ASSERT_EQ(drawn.size(), 2u);
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        const plCollisionFace& face = Faces()->GetFaces()[i];
        // The plane's x, y and z are the face normal. The markers come in the order of the faces,
        // so marker i is measured against face i.
        const mlVector3D normal(face.m_plane.x, face.m_plane.y, face.m_plane.z);
        ExpectPoint(drawn[i].p[2], (drawn[i].p[0] + drawn[i].p[1]) * 0.5f + normal);
    }
    // The triangle's base runs from a to the middle of b and c, the parallelogram's across to d.
    ExpectPoint(drawn[0].p[1], V(1, 1, 0));
    // Here d is b + c - a = (6, 0, 1) + (4, 2, 3) - (4, 0, 1) = (6, 2, 3).
    ExpectPoint(drawn[1].p[1], V(6, 2, 3));
    EXPECT_EQ(drawn[0].c[0].r, 0.9f);

    // This database is local to the test and passed as an argument, whereas
    // CreateSceneDisplayFaceNormals above takes its faces from the scene.
    plCollisionSceneFaceDataTwo two(nullptr);
    ASSERT_TRUE(plFaceTest::BuildTwo(
        two, {plFaceTest::TwoFace(plFaceTest::Tri(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)))}, -1, -1, 8, 8, 4));
    std::unique_ptr<spSceneNode> twoMarkers(plxCollisionSceneDisplay::CreateDisplayFaceNormals(two));
    drawn = TrianglesOf(twoMarkers.get());
    ASSERT_EQ(drawn.size(), 1u);
    ExpectPoint(drawn[0].p[2], (drawn[0].p[0] + drawn[0].p[1]) * 0.5f + two.GetFaces()[0].GetNormal());
}

TEST_F(plxCollisionSceneDisplayTest, TheWholeSceneHasThreeNamedChildren)
{
    using plSceneTest::V;
    plSceneTest::BuildFaces(*Faces(), {plSceneTest::Face(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0), false)}, -1, -1,
                            8, 8, 4);
    std::unique_ptr<spSceneNode> scene(plxCollisionSceneDisplay::CreateSceneDisplay());
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> names;
    for (spSceneNode* child = scene->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        names.emplace_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"plCollisionSceneEdgeData", "plCollisionSceneFaceData",
                                               "plCollisionSceneHeightMapData"}));
    // The single face gives the only triangle; the edge and height map children are present
    // without adding any.
    EXPECT_EQ(TrianglesOf(scene.get()).size(), 1u);

    // A database the scene lacks adds no child.
    plCollisionSceneFaces* faces = plCollisionScene::s_data->m_faceData;
    // Taken away only for the one call and put back before the check, so the fixture's shutdown
    // finds the scene as it was.
    plCollisionScene::s_data->m_faceData = nullptr;
    std::unique_ptr<spSceneNode> partial(plxCollisionSceneDisplay::CreateSceneDisplay());
    plCollisionScene::s_data->m_faceData = faces;
    EXPECT_EQ(partial->GetChildCount(), 2);
}

// The console device draws a small scene's display where its triangles are.
class plxCollisionSceneDisplayDrawingTest : public spTest::PS2MeshDrawingFixture
{
protected:
    void SetUp() override
    {
        spTest::PS2MeshDrawingFixture::SetUp();
        spPS2VertexSetMaker maker;
        // The two functions form a pair: what create makes in memory has to go back through the
        // matching release.
        maker.create = [](int count, unsigned attributes, spRenderDeviceBase&)
        { return spTest::MakeMemoryVertexSet(count, attributes); };
        maker.release = &spTest::DropMemoryVertexSet;
        // The call returns the maker it replaces. TearDown needs that one, or later tests would go
        // on getting memory vertex sets from the console device.
        m_maker = spPS2SetVertexSetMaker(maker);
    }
    void TearDown() override
    {
        spPS2SetVertexSetMaker(m_maker);
        spTest::PS2MeshDrawingFixture::TearDown();
    }

    spPS2VertexSetMaker m_maker;
};

TEST_F(plxCollisionSceneDisplayDrawingTest, FacesDrawWhereTheyLie)
{
    using plSceneTest::V;
    // A triangle left of the axis and a parallelogram right of it, at depth 10.
    const std::vector<plCollisionFace> faces = {
        plSceneTest::Face(V(-3, -1, 10), V(-1, -1, 10), V(-3, 1, 10), false),
        plSceneTest::Face(V(1, -1, 10), V(3, -1, 10), V(1, 1, 10), true),
    };
    std::unique_ptr<spSceneNode> mesh(plxCollisionSceneDisplay::BuildFaceMesh(faces.data(), 2));
    spDisplayListPerNode list(2);
    list.Add(mesh.get(), mlMatrix3x4Identity, 0);
    list.Render();
    Send();
    // At depth 10 one unit spans 32 pixels across and 22.4 down, measured from the centre (160,
    // 112). The minus sign is there because rows count downwards: the point (-2.5, -0.5) lands at
    // (80, 123.2).
    auto px = [](float x) { return 160.0f + x * 32.0f; };
    auto py = [](float y) { return 112.0f - y * 22.4f; };
    // The triangle's long side is the line x + y = -2. This point sums to -3 and lies inside; the
    // next sums to -1 and lies outside.
    EXPECT_TRUE(CoveredPixel(px(-2.5f), py(-0.5f)));
    EXPECT_FALSE(CoveredPixel(px(-1.5f), py(0.5f))); // beyond the triangle's long side
    EXPECT_TRUE(CoveredPixel(px(2.5f), py(0.5f)));   // the parallelogram's second triangle
    EXPECT_TRUE(CoveredPixel(px(1.5f), py(-0.5f)));
    // Falls in the gap between the shapes, which end at x = -1 and x = 1.
    EXPECT_FALSE(CoveredPixel(px(0.0f), py(0.0f)));
    EXPECT_FALSE(CoveredPixel(px(3.5f), py(0.0f)));
}

} // namespace
