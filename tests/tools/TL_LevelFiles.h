#pragma once
// Test support of the level tools' tests: the bytes of a file of the checkout or the disc.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

} // namespace tlTest
