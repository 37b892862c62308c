// Test entry: tests run on the virtual clock unless a test says otherwise.
#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#if defined(ORV_ASAN)
#include <algorithm>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace
{

int PopulateWritableSegments(dl_phdr_info* info, size_t, void*)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The part made read-only after relocation is left out: the advice refuses a range that holds it.
    uintptr_t readOnlyEnd = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_GNU_RELRO)
            readOnlyEnd =
                (info->dlpi_addr + info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz + page - 1) &
                ~(page - 1);
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) == 0)
            continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        const uintptr_t begin = std::max(start & ~(page - 1), readOnlyEnd);
        const uintptr_t fileEnd = std::max((start + segment.p_filesz + page - 1) & ~(page - 1), begin);
        const uintptr_t end = (start + segment.p_memsz + page - 1) & ~(page - 1);
        // The initialised part is only read (by the leak check): mapped as the file's pages, since a
        // write would copy each page and flush it one by one. The zeroed part holds the runtime's tables.
        if (begin < fileEnd)
            (void)madvise(reinterpret_cast<void*>(begin), fileEnd - begin, MADV_POPULATE_READ);
        if (fileEnd < end)
            (void)madvise(reinterpret_cast<void*>(fileEnd), end - fileEnd, MADV_POPULATE_WRITE);
    }
    return 0;
}

// Before the tests register: the sanitiser runtime writes its tables here and there from the first
// allocation, and its leak check at exit reads every writable segment word by word, megabytes never
// touched. A page fault costs far more than its share of one call, so the segments are mapped in at once
// (a kernel without the advice leaves them to fault).
__attribute__((constructor(101))) void PopulateWritableSegmentsAtStart()
{
    dl_iterate_phdr(PopulateWritableSegments, nullptr);
}

} // namespace
#endif

int main(int argc, char** argv)
{
    hostSettings settings = hostSettings::FromEnvironment();
    settings.clock = hostClockKind::Virtual;
    hostSettings::Set(settings);
    hostClock::Reset(hostClockKind::Virtual);
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests fork without starting the program again; a test whose statement needs other threads
    // sets the threadsafe style itself.
    ::testing::FLAGS_gtest_death_test_style = "fast";
    return RUN_ALL_TESTS();
}
