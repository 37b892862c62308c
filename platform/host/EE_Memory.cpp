#include "platform/host/EE_Memory.h"

#include "platform/host/HOST_Settings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#if defined(ORV_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define ORV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ORV_POISON(p, n) ((void)(p), (void)(n))
#define ORV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace ee
{
namespace
{

// Preferred place of the arena: above the program image, well below 2 GiB.
constexpr uintptr_t c_preferredBase = 0x20000000;
constexpr size_t c_reserveBytes = 4u << 20; // left over the heap ceiling for the C library's own blocks

// Block of the Malloc region: a 16-byte header in front of a 16-byte aligned payload.
struct BlockHeader
{
    uint32_t size;     // payload bytes
    uint32_t prevSize; // payload bytes of the block below; 0 for the first block
    uint32_t used;     // 0x600D600D when handed out, 0 when free
    uint32_t magic;    // c_magic for every live header
};
constexpr uint32_t c_used = 0x600D600D;
constexpr uint32_t c_magic = 0x4D454D45;

struct Arena
{
    uint8_t* base = nullptr;
    size_t bytes = 0;
    uint8_t* mallocStart = nullptr;
    uint8_t* mallocEnd = nullptr;
};

Arena s_arena;
uint64_t s_mallocCalls = 0; // under the lock
std::atomic_flag s_lock = ATOMIC_FLAG_INIT;

void HostDie(const char* message)
{
    const char* prefix = "HOST ERROR: ";
    (void)!write(2, prefix, std::strlen(prefix));
    (void)!write(2, message, std::strlen(message));
    (void)!write(2, "\n", 1);
    _exit(4);
}

BlockHeader* HeaderOf(void* payload)
{
    return reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(payload) - sizeof(BlockHeader));
}

BlockHeader* Next(BlockHeader* h)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(h + 1) + h->size);
}

BlockHeader* Prev(BlockHeader* h)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(h) - h->prevSize - sizeof(BlockHeader));
}

bool IsLast(BlockHeader* h)
{
    return reinterpret_cast<uint8_t*>(Next(h)) >= s_arena.mallocEnd;
}

#if defined(ORV_ASAN)
// Runs at exit before the leak check (registered after it): the check reads every page of its regions, and
// pages never touched hold no pointers, so only the resident runs of the arena stay registered.
void LeaveTouchedPagesToLeakCheck()
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t pages = s_arena.bytes / page;
    std::vector<unsigned char> resident(pages);
    if (mincore(s_arena.base, pages * page, resident.data()) != 0)
        return;
    __lsan_unregister_root_region(s_arena.base, s_arena.bytes);
    for (size_t first = 0; first < pages;)
    {
        if ((resident[first] & 1) == 0)
        {
            ++first;
            continue;
        }
        size_t end = first;
        while (end < pages && (resident[end] & 1) != 0)
            ++end;
        __lsan_register_root_region(s_arena.base + first * page, (end - first) * page);
        first = end;
    }
}

// Poisoning the arena writes its whole shadow: mapped in with one call, as a page fault costs far more
// than its share of one call (a kernel without the advice leaves the pages to fault one by one).
void PopulateShadow(const void* memory, size_t bytes)
{
    size_t scale = 0;
    size_t offset = 0;
    __asan_get_shadow_mapping(&scale, &offset);
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = ((reinterpret_cast<uintptr_t>(memory) >> scale) + offset) & ~(page - 1);
    const uintptr_t end = ((reinterpret_cast<uintptr_t>(memory) + bytes) >> scale) + offset;
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}
#endif

void EnsureArena()
{
    if (s_arena.base != nullptr)
        return;
    const hostSettings& settings = hostSettings::Current();
    size_t bytes = static_cast<size_t>(settings.heapBytes) + c_reserveBytes + c_scratchPadBytes;
    bytes = (bytes + 0xFFFF) & ~static_cast<size_t>(0xFFFF);
    void* memory = mmap(reinterpret_cast<void*>(c_preferredBase), bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED || reinterpret_cast<uintptr_t>(memory) != c_preferredBase)
    {
        if (memory != MAP_FAILED)
            munmap(memory, bytes);
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
    }
    if (memory == MAP_FAILED || reinterpret_cast<uintptr_t>(memory) + bytes > 0x80000000u)
        HostDie("cannot reserve the console's main memory below 2 GiB");

    // Touched a megabyte at a time as the heap grows: huge pages spare a fault per 4 KiB.
    (void)madvise(memory, bytes, MADV_HUGEPAGE);
    s_arena.base = static_cast<uint8_t*>(memory);
    s_arena.bytes = bytes;
    s_arena.mallocStart = s_arena.base + c_scratchPadBytes;
    s_arena.mallocEnd = s_arena.base + bytes;

    auto* first = reinterpret_cast<BlockHeader*>(s_arena.mallocStart);
    first->size = static_cast<uint32_t>(s_arena.mallocEnd - s_arena.mallocStart - sizeof(BlockHeader));
    first->prevSize = 0;
    first->used = 0;
    first->magic = c_magic;
#if defined(ORV_ASAN)
    // Blocks of the C library may be referenced only from heap objects kept here.
    __lsan_register_root_region(memory, bytes);
    std::atexit(LeaveTouchedPagesToLeakCheck);
    PopulateShadow(memory, bytes);
#endif
    ORV_POISON(first + 1, first->size);
}

struct Lock
{
    Lock()
    {
        while (s_lock.test_and_set(std::memory_order_acquire))
        {
        }
    }
    ~Lock() { s_lock.clear(std::memory_order_release); }
};

} // namespace

uint32_t Address(const void* pointer)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    if (value > UINT32_MAX)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "ee::Address() -- %p does not fit 32 bits", pointer);
        HostDie(text);
    }
    return static_cast<uint32_t>(value);
}

void* Malloc(size_t bytes)
{
    Lock lock;
    ++s_mallocCalls;
    EnsureArena();
    if (bytes > s_arena.bytes)
        return nullptr;
    uint32_t want = static_cast<uint32_t>((bytes + 15) & ~static_cast<size_t>(15));
    if (want == 0)
        want = 16;
    for (auto* h = reinterpret_cast<BlockHeader*>(s_arena.mallocStart);
         reinterpret_cast<uint8_t*>(h) < s_arena.mallocEnd; h = Next(h))
    {
        if (h->used != 0 || h->size < want)
            continue;
        uint32_t rest = h->size - want;
        if (rest >= 2 * sizeof(BlockHeader))
        {
            h->size = want;
            BlockHeader* split = Next(h);
            ORV_UNPOISON(split, sizeof(BlockHeader));
            split->size = rest - sizeof(BlockHeader);
            split->prevSize = want;
            split->used = 0;
            split->magic = c_magic;
            if (!IsLast(split))
                Next(split)->prevSize = split->size;
        }
        h->used = c_used;
        ORV_UNPOISON(h + 1, bytes);
        return h + 1;
    }
    return nullptr;
}

void Free(void* pointer)
{
    if (pointer == nullptr)
        return;
    Lock lock;
    if (!IsMallocBlock(pointer))
        HostDie("ee::Free() -- pointer outside main memory");
    BlockHeader* h = HeaderOf(pointer);
    if (h->magic != c_magic || h->used != c_used)
        HostDie("ee::Free() -- not an allocated block (double free?)");
    h->used = 0;
    if (!IsLast(h) && Next(h)->used == 0)
    {
        BlockHeader* next = Next(h);
        h->size += next->size + sizeof(BlockHeader);
        next->magic = 0;
    }
    if (reinterpret_cast<uint8_t*>(h) > s_arena.mallocStart && Prev(h)->used == 0)
    {
        BlockHeader* prev = Prev(h);
        prev->size += h->size + sizeof(BlockHeader);
        h->magic = 0;
        h = prev;
    }
    if (!IsLast(h))
        Next(h)->prevSize = h->size;
    ORV_POISON(h + 1, h->size);
}

uint64_t MallocCount()
{
    Lock lock;
    return s_mallocCalls;
}

bool IsMallocBlock(const void* pointer)
{
    auto* p = static_cast<const uint8_t*>(pointer);
    return s_arena.base != nullptr && p > s_arena.mallocStart && p < s_arena.mallocEnd;
}

uint8_t* ScratchPad()
{
    Lock lock;
    EnsureArena();
    return s_arena.base;
}

uintptr_t ArenaStart()
{
    Lock lock;
    EnsureArena();
    return reinterpret_cast<uintptr_t>(s_arena.base);
}

uintptr_t ArenaEnd()
{
    Lock lock;
    EnsureArena();
    return reinterpret_cast<uintptr_t>(s_arena.base + s_arena.bytes);
}

} // namespace ee
