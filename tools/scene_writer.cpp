// library: orv_tools_level
// Writes a level chunk: scene_writer CHUNK.stxt OUTPUT [NODE[/SURFACE]=MESH.obj:TEXTURE[:material] ...]
// reads the chunk's text form (a path under the current folder), hangs each OBJ mesh under its node with
// the texture named (as a mesh surface named SURFACE when given; with ":material" without vertex colours,
// so that its material colours it), and writes the binary scene file to OUTPUT, or, when OUTPUT ends in ".zip", a zip archive
// holding it as "<CHUNK>.sbin".

#include "tools/SP_SceneChunkWriter.h"

#include "support/KSW_Platform.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <strings.h>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr,
                     "usage: scene_writer CHUNK.stxt OUTPUT [NODE[/SURFACE]=MESH.obj:TEXTURE[:material] ...]\n");
        return 2;
    }
    // Files are read from the host folder, not the disc.
    g_kswUseFinalMedia = false;
    std::vector<spSceneChunkWriter::Mesh> meshes;
    for (int i = 3; i < argc; ++i)
    {
        std::string argument = argv[i];
        static const std::string c_material = ":material";
        const size_t equals = argument.find('=');
        bool materialColour = false;
        if (argument.size() > c_material.size() &&
            argument.compare(argument.size() - c_material.size(), c_material.size(), c_material) == 0 &&
            argument.find(':', equals) < argument.size() - c_material.size())
        {
            materialColour = true;
            argument.resize(argument.size() - c_material.size());
        }
        const size_t colon = argument.rfind(':');
        if (equals == std::string::npos || colon == std::string::npos || colon < equals || equals == 0 ||
            colon == equals + 1 || colon + 1 == argument.size())
        {
            std::fprintf(stderr, "scene_writer: \"%s\" is not NODE=MESH.obj:TEXTURE\n", argv[i]);
            return 2;
        }
        std::string node = argument.substr(0, equals);
        const std::string surface = spSceneChunkWriter::SplitSurface(node);
        meshes.push_back({node.c_str(), argument.substr(equals + 1, colon - equals - 1).c_str(),
                          argument.substr(colon + 1).c_str(), surface.c_str(), materialColour});
    }
    std::string scene;
    kswString error;
    if (!spSceneChunkWriter::Write(argv[1], meshes, scene, error))
    {
        std::fprintf(stderr, "scene_writer: %s\n", error.c_str());
        return 1;
    }
    const std::string output = argv[2];
    if (output.size() > 4 && strcasecmp(output.c_str() + output.size() - 4, ".zip") == 0)
    {
        std::string chunk = argv[1];
        chunk = chunk.substr(chunk.find_last_of('/') + 1);
        chunk = chunk.substr(0, chunk.find('.')) + ".sbin";
        scene = spSceneChunkWriter::Zip({{chunk, scene}});
    }
    std::ofstream file(output, std::ios::binary);
    file << scene;
    if (!file)
    {
        std::fprintf(stderr, "scene_writer: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
