#pragma once
// Test support of the level tools' tests: the bytes of a file of the checkout or the disc, and the check that
// a level's textures take no figure's name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace tlTest
{

// The file's bytes; a file that does not open fails the test and reads as empty.
inline std::string Contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Textures are shared by name across every model: a texture of the level's folder (".BTF") may not stand
// in a figures' folder too, or the one loaded first would draw for both. Fails the test for each that does;
// returns how many textures the level has.
inline int LevelTexturesApartFromFigures(const std::filesystem::path& level,
                                         std::initializer_list<std::filesystem::path> figureFolders)
{
    int textures = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(level))
    {
        if (entry.path().extension() != ".BTF")
            continue;
        ++textures;
        for (const std::filesystem::path& folder : figureFolders)
            EXPECT_FALSE(std::filesystem::exists(folder / entry.path().filename()))
                << entry.path().filename();
    }
    return textures;
}

} // namespace tlTest
