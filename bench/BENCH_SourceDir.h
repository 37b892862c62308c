#pragma once
// For benchmarks that read the checkout's files (the disc, test data): its folder, found from the
// benchmark's own. ORV_SOURCE_DIR is the checkout's path relative to the folder the benchmark is built
// in, so a checkout in another folder compiles to the same bytes (and hits the compiler cache).

#include "files/HR_Directory.h"
#include "platform/host/HOST_Settings.h"
#include "support/KSW_Platform.h"

#include <cstdio>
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

// While it lives, the checkout's disc/ stands for the disc, read as final media from "\\ORV2\\"; the
// host settings, the media flag and the root it found come back after.
class benchCheckoutDisc
{
public:
    benchCheckoutDisc() : m_saved(hostSettings::Current()), m_finalMedia(g_kswUseFinalMedia)
    {
        hostSettings settings = m_saved;
        std::snprintf(settings.discDir, sizeof(settings.discDir), "%s/disc", benchSourceDir().c_str());
        settings.hasDisc = true;
        hostSettings::Set(settings);
        g_kswUseFinalMedia = true;
        hrDirectory::SetRoot("\\ORV2\\");
    }
    ~benchCheckoutDisc()
    {
        hrDirectory::SetRoot("");
        g_kswUseFinalMedia = m_finalMedia;
        hostSettings::Set(m_saved);
    }
    benchCheckoutDisc(const benchCheckoutDisc&) = delete;
    benchCheckoutDisc& operator=(const benchCheckoutDisc&) = delete;

private:
    hostSettings m_saved;
    bool m_finalMedia;
};
