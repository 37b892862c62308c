// Mesh nodes listed in a display list and drawn through the console device and the whole hardware
// model: each node at the pixels its model-to-camera matrix gives, and a triangle across the near plane
// cut there once its clip code asks for clipping.

#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/scene/SP_PS2MeshDrawingFixture.h"

#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using spTest::c_height;
using spTest::c_width;

// Pixel of camera-space (x, y, z): the projection of the fixture, 32 pixels a unit across at depth 10
// and 22.4 down.
float PixelX(float x, float z)
{
    return 160.0f + x * 320.0f / z;
}
float PixelY(float y, float z)
{
    return 112.0f - y * 224.0f / z;
}

class spPS2SceneDrawingTest : public spTest::PS2MeshDrawingFixture
{
protected:
    static bool Covered(float px, float py) { return CoveredPixel(px, py); }

    // A compiled mesh of the triangles (model space, one list).
    static spMeshSurface* Mesh(const std::vector<mlVector3D>& positions)
    {
        const int n = static_cast<int>(positions.size());
        auto* set = new spTest::MemoryVertexSet(n, spVertexSet::Position | spVertexSet::Color);
        set->AddReference();
        set->InitialiseDefaultAttributes();
        {
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            for (int i = 0; i < n; ++i)
            {
                group.m_position[i] = positions[static_cast<size_t>(i)];
                group.m_color[i] = spColor(0.0f, 1.0f, 0.0f, 1.0f);
            }
        }
        set->Unlock();
        std::vector<uint16_t> list;
        for (int i = 0; i < n; ++i)
            list.push_back(static_cast<uint16_t>(i));
        auto* mesh = new spMeshSurface;
        mesh->SetVertexSet(set);
        mesh->CreateElement(
            new spFaceSet(spFaceSet::TriangleList, list.data(), static_cast<int>(list.size())),
            spMaterialDefault, nullptr);
        spSceneOptimiser::Optimise(mesh, 0x2);
        return mesh;
    }

    static mlMatrix3x4 Translation(float x, float y, float z)
    {
        return mlMatrix3x4(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1),
                           mlVector3D(x, y, z));
    }
};

TEST_F(spPS2SceneDrawingTest, TwoNodesDrawWhereTheirMatricesPutThem)
{
    // Two unit squares around the model origin.
    const std::vector<mlVector3D> unit = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0},
                                          {-0.5f, 0.5f, 0},  {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    spMeshSurface* square = Mesh(unit);
    spMeshSurface* other = Mesh(unit);
    spDisplayListPerNode list(4);
    list.Add(square, Translation(-2, 1, 10), 0);
    // Turned a quarter about z (x goes to y) and twice as far.
    const mlMatrix3x4 turned(mlVector3D(0, 2, 0), mlVector3D(-2, 0, 0), mlVector3D(0, 0, 2),
                             mlVector3D(3, -1, 20));
    list.Add(other, turned, 0);
    list.Render();
    Send();

    // The first square covers x -2.5 to -1.5, y 0.5 to 1.5 at depth 10.
    EXPECT_TRUE(Covered(PixelX(-2, 10), PixelY(1, 10)));
    EXPECT_TRUE(Covered(PixelX(-2.4f, 10), PixelY(1.4f, 10)));
    EXPECT_FALSE(Covered(PixelX(-2.6f, 10), PixelY(1, 10)));
    EXPECT_FALSE(Covered(PixelX(-2, 10), PixelY(1.6f, 10)));
    // The second: scaled by 2 at depth 20, the same size on screen, around (3, -1).
    EXPECT_TRUE(Covered(PixelX(3, 20), PixelY(-1, 20)));
    EXPECT_TRUE(Covered(PixelX(3.9f, 20), PixelY(-1.9f, 20)));
    EXPECT_FALSE(Covered(PixelX(4.1f, 20), PixelY(-1, 20)));
    // Nothing at the camera axis, where either would be without its matrix.
    EXPECT_FALSE(Covered(160, 112));
    delete square;
    delete other;
}

TEST_F(spPS2SceneDrawingTest, ATriangleAcrossTheNearPlaneIsCutThereWhenItsClipCodeAsks)
{
    // Two corners at depth 10, one behind the camera; near is 1.
    spMeshSurface* triangle = Mesh({{-2, -1, 10}, {2, -1, 10}, {0, -1, -4}});
    spDisplayListPerNode list(2);
    auto nearVertices = [this]
    {
        int onNear = 0;
        for (const gsPrimitive& p : m_hook.m_primitives)
            for (int v = 0; v < 3; ++v)
                onNear += p.vertices[v].z + 2 >= static_cast<uint32_t>(c_hardwareDepthMax) ? 1 : 0;
        return onNear;
    };

    // A clip code inside the frustum: no clipping, nothing cut at the near plane.
    list.Add(triangle, Translation(0, 0, 0), 0);
    list.Render();
    Send();
    EXPECT_EQ(g_clipStatus, 0);
    EXPECT_EQ(nearVertices(), 0);

    // The near bit: the triangle is clipped; its cut edge lies on the near plane, and the floor it
    // draws reaches the bottom of the picture but not above the far corners' row.
    m_hook.m_primitives.clear();
    ClearDepth();
    list.Clear();
    list.Add(triangle, Translation(0, 0, 0), 0x04);
    list.Render();
    Send();
    EXPECT_EQ(g_clipStatus, 1);
    EXPECT_GT(nearVertices(), 0);
    EXPECT_TRUE(Covered(160, PixelY(-1, 10) + 2));
    EXPECT_TRUE(Covered(160, c_height - 1));
    EXPECT_FALSE(Covered(160, PixelY(-1, 10) - 2));

    // A guard-band bit clips as well; an ordinary side bit does not.
    for (uint32_t code : {0x01000000u, 0x01u})
    {
        list.Clear();
        list.Add(triangle, Translation(0, 0, 0), code);
        list.Render();
        EXPECT_EQ(g_clipStatus, code == 0x01u ? 0 : 1) << code;
    }
    Send();
    delete triangle;
}

} // namespace
