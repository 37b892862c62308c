// library: orv_tools_incidentals
// Writes a level's incidental prototype file: incidental_converter PROTOTYPES.stxt OUTPUT
// [NODE=MESH.obj:TEXTURE ...] reads the prototype chunk's text form (a path under the current
// folder), hangs each OBJ mesh under its node with the texture named, gathers the standins "D_<name>"
// and "D<digit>_<name>" into prototypes and writes the prototype set to OUTPUT.

#include "tools/OV_IncidentalConverter.h"

#include "support/KSW_Platform.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: incidental_converter PROTOTYPES.stxt OUTPUT [NODE=MESH.obj:TEXTURE ...]\n");
        return 2;
    }
    // Files are read from the host folder, not the disc.
    g_kswUseFinalMedia = false;
    std::vector<spSceneChunkWriter::Mesh> meshes;
    for (int i = 3; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        const size_t colon = argument.rfind(':');
        if (equals == std::string::npos || colon == std::string::npos || colon < equals || equals == 0 ||
            colon == equals + 1 || colon + 1 == argument.size())
        {
            std::fprintf(stderr, "incidental_converter: \"%s\" is not NODE=MESH.obj:TEXTURE\n", argv[i]);
            return 2;
        }
        meshes.push_back({argument.substr(0, equals).c_str(), argument.substr(equals + 1, colon - equals - 1).c_str(),
                          argument.substr(colon + 1).c_str()});
    }
    std::string prototypes;
    kswString error;
    if (!ovIncidentalConverter::ConvertPrototypes(argv[1], meshes, nullptr, prototypes, error))
    {
        std::fprintf(stderr, "incidental_converter: %s\n", error.c_str());
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << prototypes;
    if (!file)
    {
        std::fprintf(stderr, "incidental_converter: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
