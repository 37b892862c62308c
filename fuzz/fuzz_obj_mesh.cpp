// library: orv_tools_level
// Arbitrary bytes as the text of an OBJ mesh: reading must end in a mesh whose every corner names a
// position (and a texture point or none) of the mesh, or in a message; the collision scene built from
// a mesh read must write; never a crash, a hang or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/UT_ObjMesh.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    utObjMesh mesh;
    kswString error;
    if (!mesh.Read(reinterpret_cast<const char*>(data), size, error))
    {
        if (error.empty() || mesh.GetTriangleCount() != 0)
            __builtin_trap();
        return 0;
    }
    const int positions = static_cast<int>(mesh.GetPositions().size());
    const int textures = static_cast<int>(mesh.GetTexturePoints().size());
    if (mesh.GetCorners().size() % 3 != 0 || mesh.GetTriangleCount() == 0)
        __builtin_trap();
    for (const utObjMesh::Corner& corner : mesh.GetCorners())
    {
        if (corner.m_position < 0 || corner.m_position >= positions || corner.m_texture < -1 ||
            corner.m_texture >= textures || !std::isfinite(mesh.Position(corner).x))
            __builtin_trap();
    }
    // Small meshes only: the grids of a large one take long to build.
    if (mesh.GetTriangleCount() <= 64)
    {
        std::string bytes;
        if (!plCollisionSceneBuilder::Write(mesh, bytes, error) && error.empty())
            __builtin_trap();
    }
    return 0;
}
