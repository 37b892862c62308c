/*
 * Feeds OBJ text to the mesh reader and checks the triangles, positions and texture points it
 * yields, or the exact message it refuses with. A refused read has to leave the mesh empty even
 * when it held a good one before, so the error table loads a good mesh ahead of each bad text.
 */
#include "tools/UT_ObjMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

bool Read(utObjMesh& mesh, const std::string& text, kswString& error)
{
    return mesh.Read(text.data(), text.size(), error);
}

TEST(utObjMeshTest, FacesBecomeFansOfTriangles)
{
    // Positions count from 1 in the text and from 0 in the mesh, and negative numbers count back
    // from the latest: with four positions, -1 is index 3. The quad 1 2 3 4 gives 0 1 2 and 0 2 3,
    // both starting at its first corner.
    const std::string text = "# a quad and a triangle\r\n"
                             "mtllib demo.mtl\n"
                             "o quad\n"
                             "v 0 0 0\n"
                             "v 1 0 0\n"
                             "v 1 1 0 1\n"
                             "\tv   0 1 0.5\n"
                             "vt 0 0\nvt 1 0.25\nvn 0 0 1\n"
                             "g g1\ns off\nusemtl stone\n"
                             "f 1/1/1 2/2/1 3//1 4\n"
                             "f -1 -2/-1 -3/1\n";
    utObjMesh mesh;
    kswString error;
    ASSERT_TRUE(Read(mesh, text, error)) << error.c_str();
    ASSERT_EQ(mesh.GetTriangleCount(), 3);
    const int positions[9] = {0, 1, 2, 0, 2, 3, 3, 2, 1};
    // Here -1 marks a corner that names no texture point, as 3//1 and 4 do. With two points read,
    // -2/-1 takes index 1 and -3/1 index 0.
    const int textures[9] = {0, 1, -1, 0, -1, -1, -1, 1, 0};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(mesh.GetCorners()[static_cast<size_t>(i)].m_position, positions[i]) << i;
        EXPECT_EQ(mesh.GetCorners()[static_cast<size_t>(i)].m_texture, textures[i]) << i;
    }
    EXPECT_EQ(mesh.Position(mesh.GetCorners()[5]).z, 0.5f);
    EXPECT_EQ(mesh.TexturePoint(mesh.GetCorners()[1]).y, 0.25f);
    // Corner 2 has texture -1, for which x reads as 0.
    EXPECT_EQ(mesh.TexturePoint(mesh.GetCorners()[2]).x, 0.0f);
}

TEST(utObjMeshTest, BadTextIsRefusedWithItsLineAndLeavesNoMesh)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
    // The range limit is 3e38, below the largest float: -3.1e38 would fit a float and is still
    // refused. The NUL case gives its length of 9, since a string made from the bare literal would
    // end at the NUL.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {"v 0 0\n", "OBJ line 1: a position takes three numbers"},
        {"v 0 0 0 1 2\n", "OBJ line 1: a position takes three numbers"},
        {"vt 0\n", "OBJ line 1: a texture point takes two numbers"},
        {"v 0 0 x\n", "OBJ line 1: not a number"},
        {"v 0 0 1e40\n", "OBJ line 1: a number beyond +-3e38"},
        {"v 0 0 -3.1e38\n", "OBJ line 1: a number beyond +-3e38"},
        {"v 0 inf 0\n", "OBJ line 1: a number beyond +-3e38"},
        {"vt 0 1e39\n", "OBJ line 1: a number beyond +-3e38"},
        {"v 0 nan 0\n", "OBJ line 1: not a number"},
        {"v 0 0 0.5z\n", "OBJ line 1: not a number"},
        {square + "f 1 2\n", "OBJ line 4: a face takes three corners or more"},
        {square + "f 1 2 4\n", "OBJ line 4: a corner names no position"},
        {square + "f 0 1 2\n", "OBJ line 4: a corner names no position"},
        {square + "f 1 2 -4\n", "OBJ line 4: a corner names no position"},
        {square + "f a 2 3\n", "OBJ line 4: a corner names no position"},
        {square + "f 1 2 99999999999\n", "OBJ line 4: a corner names no position"},
        {square + "vt 0 0\nf 1/1 2/2 3/1\n", "OBJ line 5: a corner names no texture point"},
        {square + "vt 0 0\nf 1/1 2/1 3/\n", "OBJ line 5: a corner names no texture point"},
        {square + "vn 0 0 1\nf 1//zz 2//1 3//1\n", "OBJ line 5: a corner names no normal"},
        {square + "vn 0 0 1\nf 1//1 2//2 3//1\n", "OBJ line 5: a corner names no normal"},
        {square + "f 1//1 2//1 3//1\n", "OBJ line 4: a corner names no normal"},
        {square + "vn 0 0 1\nf 1//1 2//1 3//\n", "OBJ line 5: a corner names no normal"},
        {square + "vn 0 0 1\nf 1//1/1 2//1 3//1\n", "OBJ line 5: a corner names no normal"},
        {"p 1\n", "OBJ line 1: unknown statement"},
        {std::string("v 0 0 0\0\n", 9), "OBJ line 1: holds a NUL byte"},
        {"# " + std::string(5000, 'x') + "\n", "OBJ line 1: longer than 4096 bytes"},
        {square, "OBJ: no faces"},
        {"", "OBJ: no faces"},
    };
    for (const auto& c : cases)
    {
        utObjMesh mesh;
        kswString error;
        ASSERT_TRUE(Read(mesh, square + "f 1 2 3\n", error));
        EXPECT_FALSE(Read(mesh, c.text, error)) << c.message;
        EXPECT_STREQ(error.c_str(), c.message);
        EXPECT_EQ(mesh.GetTriangleCount(), 0);
        EXPECT_TRUE(mesh.GetPositions().empty());
    }
}

TEST(utObjMeshTest, SubnormalAndLargestCoordinatesAreTaken)
{
    utObjMesh mesh;
    kswString error;
    // 1e-40 lies below the smallest normal float, about 1.18e-38, so it has to survive as a
    // subnormal and not become 0.
    ASSERT_TRUE(Read(mesh, "v 1e-40 -1e-45 0\nv 3e38 0 0\nv 0 -3e38 0\nf 1 2 3\n", error)) << error.c_str();
    EXPECT_GT(mesh.GetPositions()[0].x, 0.0f);
    EXPECT_LT(mesh.GetPositions()[0].x, 1.2e-38f);
    EXPECT_EQ(mesh.GetPositions()[1].x, 3e38f);
}

TEST(utObjMeshTest, TooManyPositionsAreRefused)
{
    std::string text;
    for (int i = 0; i <= utObjMesh::c_maxVertices; ++i)
        text += "v 0 0 0\n";
    utObjMesh mesh;
    kswString error;
    EXPECT_FALSE(Read(mesh, text, error));
    EXPECT_STREQ(error.c_str(), "OBJ line 65536: too many vertices");
}

TEST(utObjMeshTest, AMissingFileIsRefused)
{
    utObjMesh mesh;
    kswString error;
    EXPECT_FALSE(mesh.ReadFile("/nonexistent/mesh.obj", error));
    EXPECT_STREQ(error.c_str(), "/nonexistent/mesh.obj: cannot be read");
}

} // namespace
