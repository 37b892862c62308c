// library: orv_shell orv_files orv_support
// Arbitrary bytes as an ini page on the host: reading it, walking its sections and applying every
// section of it must never crash, hang or leave a heap block behind.

#include "shell/SH_GameConfig.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/HOST_Debug.h"
#include "platform/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

char s_folder[] = "/tmp/orv-fuzz-ini-XXXXXX";
char s_path[sizeof(s_folder) + 16];

void RemoveFolder()
{
    unlink(s_path);
    rmdir(s_folder);
}

// The reports of unknown keys and long lines are expected: keep them out of the fuzzer's output.
void DropDebugOutput(const char*, size_t, void*) {}

void Setup()
{
    if (mkdtemp(s_folder) == nullptr)
        std::abort();
    std::atexit(RemoveFolder);
    std::snprintf(s_path, sizeof(s_path), "%s/orv.ini", s_folder);
    host::Settings settings = host::Settings::Current();
    std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", s_folder);
    host::Settings::Set(settings);
    host::SetDebugHook(DropDebugOutput, nullptr);
    g_kswUseFinalMedia = false;
    // Everything made once on first use (the directories, the string pools) exists from here on.
    delete shGameConfigPage::ReadIniFile("none.ini");
}

void WritePage(const uint8_t* data, size_t size)
{
    int fd = open(s_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    WritePage(data, size);
    uint32_t freeBefore = kswMemoryAllocator::GetTotalFree();
    {
        shGameConfig config;
        config.Startup();
        shGameConfigPage* page = config.GetPage(0);
        if (page != nullptr)
        {
            for (int32_t i = 0; i < page->GetNumberOfSections() && i < 64; ++i)
            {
                const char* start = page->GetActiveSectionStartBuffer();
                const char* end = page->GetActiveSectionEndBuffer();
                if (start == nullptr || end == nullptr || start > end)
                    __builtin_trap();
                config.CommitToSection();
                page->NextSection();
            }
        }
        config.Shutdown();
    }
    if (kswMemoryAllocator::GetTotalFree() != freeBefore)
        __builtin_trap();
    return 0;
}
