// library: orv_tools_incidentals
// Writes a level's incidental files:
//   incidental_converter PROTOTYPES.stxt OUTPUT [options] [NODE[/SURFACE]=MESH.obj:TEXTURE ...]
// reads the prototype chunk's text form (a path under the current folder), hangs each OBJ mesh under
// its node with the texture named (as a mesh surface named SURFACE when given), gathers the standins "D_<name>" and "D<digit>_<name>" into
// prototypes and writes the prototype set to OUTPUT. Options:
//   --parameters PARAMETERS.tdb   the "IncidentalParameters" records describing prototypes
//   --level LEVEL.stxt DATABASE   the level chunk whose standins place the objects: their database is
//                                 written to DATABASE and OUTPUT holds only the prototypes they use
//   --dictionary NAME             the dictionary the database names (default "incidental.tmd")
//   --textures FOLDER ZIP         with --level: the textures the used prototypes name, each read as
//                                 FOLDER/<name>.btf, are written into the zip
//   --model NODE=ACTOR.zip        an animated prototype: the scene of the model archive gltf_model
//                                 made for ACTOR hangs under the node

#include "tools/OV_IncidentalConverter.h"

#include "animation/BK_AnimationManager.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "support/KSW_Platform.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: incidental_converter PROTOTYPES.stxt OUTPUT [--parameters PARAMETERS.tdb] "
                         "[--level LEVEL.stxt DATABASE] [--dictionary NAME] [--textures FOLDER ZIP] "
                         "[--model NODE=ACTOR.zip] [NODE[/SURFACE]=MESH.obj:TEXTURE ...]\n");
    return 2;
}

bool Save(const char* path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (file)
        return true;
    std::fprintf(stderr, "incidental_converter: %s could not be written\n", path);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    // Files are read from the host folder, not the disc.
    g_kswUseFinalMedia = false;
    const char* parametersPath = nullptr;
    const char* levelPath = nullptr;
    const char* databasePath = nullptr;
    const char* dictionary = "incidental.tmd";
    const char* textureFolder = nullptr;
    const char* texturesPath = nullptr;
    std::vector<spSceneChunkWriter::Mesh> meshes;
    std::vector<ovIncidentalConverter::Model> models;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--parameters") == 0 && i + 1 < argc)
        {
            parametersPath = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--level") == 0 && i + 2 < argc)
        {
            levelPath = argv[++i];
            databasePath = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--textures") == 0 && i + 2 < argc)
        {
            textureFolder = argv[++i];
            texturesPath = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--dictionary") == 0 && i + 1 < argc)
        {
            dictionary = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc)
        {
            const std::string model = argv[++i];
            const size_t equals = model.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == model.size())
            {
                std::fprintf(stderr, "incidental_converter: \"%s\" is not NODE=ACTOR.zip\n", argv[i]);
                return Usage();
            }
            models.push_back({model.substr(0, equals).c_str(), model.substr(equals + 1).c_str()});
            continue;
        }
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        const size_t colon = argument.rfind(':');
        if (equals == std::string::npos || colon == std::string::npos || colon < equals || equals == 0 ||
            colon == equals + 1 || colon + 1 == argument.size())
        {
            std::fprintf(stderr, "incidental_converter: \"%s\" is not NODE=MESH.obj:TEXTURE\n", argv[i]);
            return Usage();
        }
        std::string node = argument.substr(0, equals);
        const std::string surface = spSceneChunkWriter::SplitSurface(node);
        meshes.push_back({node.c_str(), argument.substr(equals + 1, colon - equals - 1).c_str(),
                          argument.substr(colon + 1).c_str(), surface.c_str()});
    }
    if (texturesPath != nullptr && levelPath == nullptr)
        return Usage();

    dkDictionaryManager::Startup();
    bkAnimationManager::Startup();
    dkDatabase parameters;
    if (parametersPath != nullptr && !parameters.Open(parametersPath, true, true))
    {
        std::fprintf(stderr, "incidental_converter: %s does not read as a database\n", parametersPath);
        return 1;
    }
    kswString error;
    bool converted = false;
    ovIncidentalConverter::LevelFiles files;
    if (levelPath != nullptr)
        converted = ovIncidentalConverter::ConvertLevel(argv[1], meshes, levelPath, {}, &parameters, dictionary, files,
                                                        error, textureFolder, models);
    else
        converted =
            ovIncidentalConverter::ConvertPrototypes(argv[1], meshes, &parameters, files.m_prototypes, error, models);
    bkAnimationManager::Shutdown();
    dkDictionaryManager::Shutdown();
    if (!converted)
    {
        std::fprintf(stderr, "incidental_converter: %s\n", error.c_str());
        return 1;
    }
    if (!Save(argv[2], files.m_prototypes))
        return 1;
    if (databasePath != nullptr && !Save(databasePath, files.m_database))
        return 1;
    if (texturesPath != nullptr && levelPath != nullptr && !Save(texturesPath, files.m_textures))
        return 1;
    return 0;
}
