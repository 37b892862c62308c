#pragma once
// For benchmarks that read the checkout's files (the disc, test data): its folder, found from the
// benchmark's own. ORV_SOURCE_DIR is the checkout's path relative to the folder the benchmark is built
// in, so a checkout in another folder compiles to the same bytes (and hits the compiler cache).

#include <filesystem>
#include <string>
#include <system_error>

inline std::string benchSourceDir()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return ORV_SOURCE_DIR;
    std::string folder = (program.parent_path() / ORV_SOURCE_DIR).lexically_normal().string();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
