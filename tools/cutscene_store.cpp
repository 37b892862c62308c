// library: orv_tools_cutscene
// Writes a cut-scene script's stored form from its source: cutscene_store SOURCE.cs OUT [--binary] writes the
// stored form as text (the form a ".cst" name reads) or, with --binary, in the serialiser's binary form (any
// other extension); the compile errors, if any, are traced.

#include "tools/OV_CutSceneStore.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const bool binary = argc == 4 && std::strcmp(argv[3], "--binary") == 0;
    if (argc != 3 && !binary)
    {
        std::fprintf(stderr, "usage: cutscene_store SOURCE.cs OUT [--binary]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cutscene_store: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kswString error;
    const std::string stored = ovCutSceneStore::Store(source, binary, error);
    if (stored.empty())
    {
        std::fprintf(stderr, "cutscene_store: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    if (!out)
    {
        std::fprintf(stderr, "cutscene_store: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
