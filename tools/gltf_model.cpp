// library: orv_tools_model
// Makes an actor's animated model file from a glTF 2.0 model: gltf_model [--plain] [--sources NAME]
// [--detail-levels N] MODEL.gltf|MODEL.glb ACTOR OUTPUT.zip (the files the model names are read beside
// it); --plain makes a plain model of that name for the model archive instead; --sources names the clips'
// source set (by default "AnimSourceSet_<ACTOR>"); --detail-levels writes N detail levels, 0 to 7 (by
// default 1: the game draws the figure to 50 away; none: at any distance).

#include "tools/BK_GltfModel.h"

#include "support/KSW_Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

bool WriteFile(const char* path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file)
        std::fprintf(stderr, "gltf_model: %s could not be written\n", path);
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    g_kswUseFinalMedia = false;
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    if (plain)
    {
        --argc;
        ++argv;
    }
    std::string sources;
    if (argc > 2 && std::strcmp(argv[1], "--sources") == 0)
    {
        sources = argv[2];
        argc -= 2;
        argv += 2;
    }
    int detailLevels = 1;
    if (argc > 2 && std::strcmp(argv[1], "--detail-levels") == 0)
    {
        char* end = nullptr;
        const long levels = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || levels < 0 || levels > bkGltfModel::c_maxDetailLevels)
        {
            std::fprintf(stderr, "gltf_model: --detail-levels takes 0 to %d, not \"%s\"\n",
                         bkGltfModel::c_maxDetailLevels, argv[2]);
            return 2;
        }
        detailLevels = static_cast<int>(levels);
        argc -= 2;
        argv += 2;
    }
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: gltf_model [--plain] [--sources NAME] [--detail-levels N] MODEL.gltf|MODEL.glb "
                             "ACTOR OUTPUT.zip\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size < 0 || static_cast<uint64_t>(size) > bkGltfModel::c_maxFileBytes)
    {
        std::fprintf(stderr, "gltf_model: %s cannot be read or is larger than 256 MiB\n", argv[1]);
        return 1;
    }
    file.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), size);
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string zip;
    kswString error;
    if (!bkGltfModel::Convert(bytes, folder, argv[2], zip, error, plain, sources, detailLevels))
    {
        std::fprintf(stderr, "gltf_model: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return WriteFile(argv[3], zip) ? 0 : 1;
}
