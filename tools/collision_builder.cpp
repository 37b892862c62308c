// library: orv_tools_level
// Writes a level's collision scene: collision_builder MESH.obj OUTPUT.collisionScene.

#include "tools/PL_CollisionSceneBuilder.h"
#include "tools/UT_ObjMesh.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 for a failure, 0 when the scene is written.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: collision_builder MESH.obj OUTPUT.collisionScene\n");
        return 2;
    }
    utObjMesh mesh;
    kswString error;
    std::string bytes;
    if (!mesh.ReadFile(argv[1], error) || !plCollisionSceneBuilder::Write(mesh, bytes, error))
    {
        std::fprintf(stderr, "collision_builder: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Opened only after the mesh is read and the scene built, so a refused mesh leaves an existing
    // output file as it was.
    std::ofstream file(argv[2], std::ios::binary);
    file << bytes;
    if (!file)
    {
        std::fprintf(stderr, "collision_builder: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
