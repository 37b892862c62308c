// library: orv_tools_level
// Writes a PNG picture as a native texture file: png_texture PICTURE.png OUTPUT.btf.

#include "tools/SP_BtfWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: png_texture PICTURE.png OUTPUT.btf\n");
        return 2;
    }
    std::string bytes;
    kswString error;
    if (!spBtfWriter::WriteFromPng(argv[1], bytes, error))
    {
        std::fprintf(stderr, "png_texture: %s\n", error.c_str());
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << bytes;
    if (!file)
    {
        std::fprintf(stderr, "png_texture: %s could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
