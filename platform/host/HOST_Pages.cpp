#include "platform/host/HOST_Pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace host
{

namespace
{

constexpr size_t c_hugePageBytes = size_t{2} << 20;

} // namespace

void* MapPages(size_t bytes)
{
    // Over-map by one huge page and trim both ends, so the kept part starts on a huge-page boundary.
    const size_t mapped = bytes + c_hugePageBytes;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + c_hugePageBytes - 1) & ~(c_hugePageBytes - 1);
    const size_t head = aligned - start;
    if (head != 0)
        munmap(raw, head);
    munmap(reinterpret_cast<void*>(aligned + bytes), mapped - head - bytes);
    // Advice only: without huge pages the mapping works page by page.
    (void)madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void UnmapPages(void* pages, size_t bytes)
{
    if (pages != nullptr)
        munmap(pages, bytes);
}

} // namespace host
