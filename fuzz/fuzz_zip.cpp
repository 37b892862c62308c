// library: orv_files
// Arbitrary bytes as a zip archive on the host: opening it and decompressing every entry it names
// must end in errors, never in a crash, a hang or a heap block left behind.

#include "fuzz/FUZZ_Harness.h"

#include "files/HR_File.h"
#include "files/HR_ZipArchive.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

void Setup()
{
    fuzz::HostFolder::Make("zip");
    // Everything made once on first use (the directories, the string pools) exists from here on.
    hrZipArchive warmUp("none.zip", "");
}

struct Visit
{
    hrZipArchive* archive;
    int entries;
};

void OpenEntry(const char* name, hrZipArchive* archive, int offset, void* context)
{
    Visit& visit = *static_cast<Visit*>(context);
    if (archive != visit.archive || ++visit.entries > 64)
        return;
    int size = 0;
    delete[] archive->Open(offset, size);
    hrFile file(name, "rb");
    char buffer[512];
    while (file.Read(buffer, 1, sizeof(buffer)) == static_cast<int>(sizeof(buffer)))
    {
    }
    file.Gets();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HostFolder::Write("fuzz.zip", data, size);
    {
        fuzz::HeapCheck check;
        hrZipArchive archive("fuzz.zip", "");
        if (archive.IsArchiveOpen())
        {
            Visit visit{&archive, 0};
            hrZipFileDirectory::GetInstance()->Walk(OpenEntry, &visit);
        }
    }
    if (hrZipFileDirectory::GetInstance()->CountRecords() != 0)
        __builtin_trap();
    return 0;
}
