// library: orv_shell orv_files orv_support
// Arbitrary bytes as an ini page on the host: reading it, walking its sections and applying every
// section of it must never crash, hang or leave a heap block behind.

#include "fuzz/FUZZ_Harness.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The reports of unknown keys and long lines are expected: keep them out of the fuzzer's output.
void DropDebugOutput(const char*, size_t, void*) {}

void Setup()
{
    fuzz::HostFolder::Make("ini");
    host::SetDebugHook(DropDebugOutput, nullptr);
    // Everything made once on first use (the directories, the string pools) exists from here on.
    delete shGameConfigPage::ReadIniFile("none.ini");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("orv.ini", data, size);
    {
        fuzz::HeapCheck check;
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
    return 0;
}
