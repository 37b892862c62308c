/*
 * Builds a box and a cube and reads their vertices back through read locks. The lock's last index
 * is inclusive, so 0 to 7 covers eight corners. Each iterator is checked for validity before it is
 * read, and the set is unlocked while the mesh that holds it still lives.
 */
#include "render/extras/mesh/SP_MeshPrimitives.h"

#include "tests/render/scene/SP_MeshTestFixture.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"

#include <cmath>
#include <memory>

namespace
{

using spxMeshPrimitivesTest = spTest::MeshFixture;

TEST_F(spxMeshPrimitivesTest, BoxCornersNormalsAndCoordinates)
{
    std::unique_ptr<spMeshSurface> box(spxMeshPrimitives::CreateBox(1, 2, 3));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetName(), "box");
    ASSERT_EQ(box->GetElementCount(), 1);
    EXPECT_EQ(box->GetElement(0).GetFaceSet()->GetIndexCount(), 36);
    spVertexSet* set = box->GetVertexSet();
    ASSERT_EQ(set->GetVertexCount(), 8);
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    spVertexIterator<mlVector2D> coords;
    set->LockPosition(spVertexSet::Read, 0, 7, positions);
    set->LockNormal(spVertexSet::Read, 0, 7, normals);
    set->LockTextureCoords(spVertexSet::Read, 0, 7, coords);
    ASSERT_TRUE(positions.IsValid() && normals.IsValid() && coords.IsValid());
    // The sizes are half extents, so a box of 1, 2, 3 runs from -1 to 1, -2 to 2 and -3 to 3.
    EXPECT_EQ(positions[5].x, 1.0f);
    EXPECT_EQ(positions[5].y, -2.0f);
    EXPECT_EQ(positions[5].z, 3.0f);
    EXPECT_EQ(positions[0].x, -1.0f);
    // A corner's normal is its position made unit length: (1, -2, 3) has length sqrt(1 + 4 + 9).
    EXPECT_NEAR(normals[5].y, -2.0f / std::sqrt(14.0f), 1e-5f);
    EXPECT_EQ(coords[5].x, 1.0f);
    EXPECT_EQ(coords[5].y, 0.0f);
    set->Unlock();
}

TEST_F(spxMeshPrimitivesTest, CubeWithoutNormalsFillsPositionsAndCoordinates)
{
    std::unique_ptr<spMeshSurface> cube(
        spxMeshPrimitives::CreateCube(0.5f, spVertexSet::Position | spVertexSet::TextureCoords));
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "cube");
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    spVertexSet* set = cube->GetVertexSet();
    set->LockPosition(spVertexSet::Read, 0, 7, positions);
    set->LockNormal(spVertexSet::Read, 0, 7, normals);
    // Normals were not asked for at creation, so their lock leaves the iterator invalid while
    // positions stay readable.
    EXPECT_FALSE(normals.IsValid());
    ASSERT_TRUE(positions.IsValid());
    EXPECT_EQ(positions[7].x, 0.5f);
    EXPECT_EQ(positions[7].z, 0.5f);
    set->Unlock();
}

} // namespace
