#include "support/KSW_Memory.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

using kswInternal::PoisonMemory;
using kswInternal::UnpoisonMemory;

namespace
{

constexpr int32_t c_endMarkerSize = 0x7FFFFFFF;
constexpr uint32_t c_headerBytes = 16;
constexpr uint32_t c_libraryReserveBytes = 0x20000;
constexpr uint32_t c_probeCoarseStep = 0x100000;
constexpr uint32_t c_probeFineStep = 1024;
// Heap sizes are signed 32-bit payload sizes.
constexpr uint64_t c_largestHeapBytes = 0x7FFF0000;

// Free when size + 1 is not negative: rejects allocated blocks and the end marker.
bool IsFreeSize(int32_t size)
{
    return static_cast<uint32_t>(size) + 1u < 0x80000000u;
}

uint32_t Magnitude(int32_t size)
{
    return size < 0 ? 0u - static_cast<uint32_t>(size) : static_cast<uint32_t>(size);
}

bool s_mainHeapStarted = false;
uintptr_t s_oldHeapStart = 0;
uintptr_t s_oldHeapEnd = 0;
int32_t s_traceType = 0;
int32_t s_allocationCounter = 0;

void RegisterPackagePrefix(const char* prefix, const char* libraryName)
{
    if (g_packagePrefixCount >= c_kswMaxPackagePrefixes)
        return;
    g_packagePrefixArray[g_packagePrefixCount].prefix = prefix;
    g_packagePrefixArray[g_packagePrefixCount].libraryName = libraryName;
    ++g_packagePrefixCount;
}

// Static constructors allocate before main: the first allocation brings the main heap up.
void EnsureMainHeap()
{
    if (s_mainHeapStarted)
        return;
    kswPS2TotalMemory = kswInternal_FindHeapSizeInBytes();
    kswMemoryManager_Startup();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// kswMemoryAllocator

kswMemoryAllocator* kswMemoryAllocator::s_pool = nullptr;

static_assert(sizeof(kswMemoryAllocator) == kswMemoryAllocator::c_firstBlockOffset, "control block layout");

kswMemoryAllocator::Header kswMemoryAllocator::Read(uint32_t block) const
{
    const uint8_t* words = Base() + block + 8;
    Header header;
    UnpoisonMemory(words, 8);
    std::memcpy(&header, words, sizeof(header));
    PoisonMemory(words, 8);
    return header;
}

void kswMemoryAllocator::Write(uint32_t block, Header header)
{
    uint8_t* words = Base() + block + 8;
    UnpoisonMemory(words, 8);
    std::memcpy(words, &header, sizeof(header));
    PoisonMemory(words, 8);
}

void kswMemoryAllocator::SetLink(uint32_t block, uint32_t link)
{
    Header header = Read(block);
    header.link = link;
    Write(block, header);
}

void kswMemoryAllocator::SetSize(uint32_t block, int32_t size)
{
    Header header = Read(block);
    header.size = size;
    Write(block, header);
}

int kswMemoryAllocator::GetSizeClass(uint32_t bytes)
{
    if (bytes < 32)
        return 1;
    int sizeClass = (31 - __builtin_clz(bytes)) - 3;
    return sizeClass > c_classCount ? c_classCount : sizeClass;
}

kswMemoryAllocator* kswMemoryAllocator::Startup(void* memory, uint32_t bytes)
{
    uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    uintptr_t aligned = (start + 15) & ~static_cast<uintptr_t>(15);
    uint32_t skipped = static_cast<uint32_t>(aligned - start);
    if (memory == nullptr || bytes < skipped + c_overheadBytes + 16)
        KSW_FATAL("kswMemoryAllocator::Startup() -- %u bytes at %p are too few for a heap", bytes, memory);
    uint64_t count = (bytes - skipped) & ~15u;
    if (count > c_largestHeapBytes)
        count = c_largestHeapBytes;
    uint32_t total = static_cast<uint32_t>(count);

    auto* heap = ::new (reinterpret_cast<void*>(aligned)) kswMemoryAllocator;
    if (s_pool == nullptr)
        s_pool = heap;

    heap->m_startupFree = total - c_overheadBytes;
    heap->m_freeBytes = total - c_overheadBytes;
    heap->m_totalBytes = total;
    heap->m_classes[0] = 0;
    for (int sizeClass = 1; sizeClass <= c_classCount; ++sizeClass)
        heap->m_classes[sizeClass] = c_firstBlockOffset;
    heap->m_classes[c_classCount + 1] = 0xFFFFFFFF;
    heap->m_topBlock = c_firstBlockOffset;
    heap->m_unused[0] = 0;
    heap->m_unused[1] = 0;

    // Everything after the first header's own bytes 0..7 (the control block's tail) is off limits.
    PoisonMemory(heap->Base() + c_firstBlockOffset + 8, total - c_firstBlockOffset - 8);
    uint32_t end = heap->GetEndMarkerOffset();
    heap->Write(c_firstBlockOffset, Header{end, static_cast<int32_t>(total - c_overheadBytes)});
    heap->Write(end, Header{c_firstBlockOffset, c_endMarkerSize});
    return heap;
}

void kswMemoryAllocator::Shutdown()
{
    if (s_pool == this)
        s_pool = nullptr;
}

uint32_t kswMemoryAllocator::FindFree(uint32_t from, uint32_t to, uint32_t size) const
{
    uint32_t end = GetEndMarkerOffset();
    for (uint32_t block = from; block != to && block != end;)
    {
        Header header = Read(block);
        if (header.size >= static_cast<int32_t>(size))
            return block;
        block += c_headerBytes + Magnitude(header.size);
    }
    return 0;
}

void kswMemoryAllocator::MoveTopDown(uint32_t from)
{
    uint32_t end = GetEndMarkerOffset();
    uint32_t block = Read(from).link;
    while (block != end)
    {
        Header header = Read(block);
        if (IsFreeSize(header.size))
            break;
        block = header.link;
    }
    m_topBlock = block;
}

void kswMemoryAllocator::ReplaceHint(uint32_t from, uint32_t to)
{
    for (int sizeClass = 1; sizeClass <= c_classCount; ++sizeClass)
    {
        if (m_classes[sizeClass] == from)
            m_classes[sizeClass] = to;
    }
}

void* kswMemoryAllocator::Allocate(size_t bytes)
{
    if (bytes > c_largestRequest)
        return nullptr;
    // The caller's last 8 bytes may lie in the first 8 bytes of the next header.
    uint32_t size = bytes <= 8 ? 16u : ((static_cast<uint32_t>(bytes) - 8 + 15) & ~15u);
    int sizeClass = GetSizeClass(size);

    uint32_t block = FindFree(m_classes[sizeClass], GetEndMarkerOffset(), size);
    // Raising a class's hint past a taken block can leave smaller fitting blocks below it: look
    // there before reporting the heap full.
    if (block == 0 && m_freeBytes >= size)
        block = FindFree(m_classes[1], m_classes[sizeClass], size);
    if (block == 0)
        return nullptr;

    Header header = Read(block);
    uint32_t blockSize = static_cast<uint32_t>(header.size);
    bool wasTop = block == m_topBlock;
    uint32_t next;
    if (blockSize - size < 2 * c_headerBytes)
    {
        m_freeBytes -= blockSize;
        SetSize(block, -header.size);
        next = block + c_headerBytes + blockSize;
        if (wasTop)
            MoveTopDown(block);
    }
    else
    {
        uint32_t rest = blockSize - size - c_headerBytes;
        next = block + c_headerBytes + size;
        Write(next, Header{block, static_cast<int32_t>(rest)});
        SetLink(block + c_headerBytes + blockSize, next);
        if (wasTop)
            m_topBlock = next;
        SetSize(block, -static_cast<int32_t>(size));
        m_freeBytes -= size + c_headerBytes;
    }
    // The stop mark above class 28 ends the climb.
    for (int up = sizeClass; m_classes[up] < next; ++up)
        m_classes[up] = next;

    void* payload = Base() + block + c_headerBytes;
    UnpoisonMemory(payload, bytes);
    return payload;
}

void* kswMemoryAllocator::AllocateHigh(size_t bytes)
{
    if (bytes > c_largestRequest)
        return nullptr;
    uint32_t size = bytes == 0 ? 16u : ((static_cast<uint32_t>(bytes) + 15) & ~15u);
    uint32_t end = GetEndMarkerOffset();

    uint32_t block = m_topBlock;
    Header header{};
    while (block != end)
    {
        header = Read(block);
        if (header.size >= static_cast<int32_t>(size))
            break;
        block = header.link;
    }
    if (block == end)
        return nullptr;

    uint32_t blockSize = static_cast<uint32_t>(header.size);
    uint32_t taken;
    if (blockSize - size < 2 * c_headerBytes)
    {
        m_freeBytes -= blockSize;
        SetSize(block, -header.size);
        taken = block;
        if (block == m_topBlock)
            MoveTopDown(block);
    }
    else
    {
        uint32_t rest = blockSize - size - c_headerBytes;
        taken = block + c_headerBytes + rest;
        Write(taken, Header{block, -static_cast<int32_t>(size)});
        SetLink(block + c_headerBytes + blockSize, taken);
        SetSize(block, static_cast<int32_t>(rest));
        m_freeBytes -= size + c_headerBytes;
    }

    void* payload = Base() + taken + c_headerBytes;
    UnpoisonMemory(payload, bytes);
    return payload;
}

bool kswMemoryAllocator::IsBlock(uint32_t block) const
{
    // A live allocated header: negative size, and both neighbours' links agree with it.
    uint32_t end = GetEndMarkerOffset();
    Header header = Read(block);
    if (header.size >= 0 || header.size == INT32_MIN)
        return false;
    uint32_t size = Magnitude(header.size);
    if (size % 16 != 0 || size > end - block - c_headerBytes)
        return false;
    if (Read(block + c_headerBytes + size).link != block)
        return false;
    if (header.link == end)
        return block == c_firstBlockOffset;
    if (header.link < c_firstBlockOffset || header.link >= block || (header.link & 15) != 0)
        return false;
    Header previous = Read(header.link);
    return previous.size != c_endMarkerSize &&
           header.link + c_headerBytes + Magnitude(previous.size) == block;
}

void kswMemoryAllocator::Deallocate(void* payload)
{
    if (payload == nullptr)
        return;
    uintptr_t address = reinterpret_cast<uintptr_t>(payload);
    uintptr_t base = reinterpret_cast<uintptr_t>(this);
    uint32_t end = GetEndMarkerOffset();
    if (address < base + c_firstBlockOffset + c_headerBytes || address >= base + end ||
        (address - base) % 16 != 0 || !IsBlock(static_cast<uint32_t>(address - base) - c_headerBytes))
    {
        KSW_FATAL(
            "kswMemoryAllocator::Deallocate() -- %p is not an allocated block of the heap at %p (released "
            "twice?)",
            payload, static_cast<void*>(this));
    }

    uint32_t block = static_cast<uint32_t>(address - base) - c_headerBytes;
    Header header = Read(block);
    uint32_t size = Magnitude(header.size);
    // The payload runs into the first 8 bytes of the next header.
    PoisonMemory(payload, size + 8);
    m_freeBytes += size;

    uint32_t next = block + c_headerBytes + size;
    Header nextHeader = Read(next);
    if (IsFreeSize(nextHeader.size))
    {
        SetLink(next + c_headerBytes + static_cast<uint32_t>(nextHeader.size), block);
        if (m_topBlock == next)
            m_topBlock = block;
        size += static_cast<uint32_t>(nextHeader.size) + c_headerBytes;
        m_freeBytes += c_headerBytes;
        ReplaceHint(next, block);
    }
    // A positive size stays in an absorbed header too: releasing it again is caught.
    Write(block, Header{header.link, static_cast<int32_t>(size)});

    if (header.link != end)
    {
        uint32_t previous = header.link;
        Header previousHeader = Read(previous);
        if (IsFreeSize(previousHeader.size))
        {
            if (m_topBlock == block)
                m_topBlock = previous;
            SetLink(block + c_headerBytes + size, previous);
            size += static_cast<uint32_t>(previousHeader.size) + c_headerBytes;
            SetSize(previous, static_cast<int32_t>(size));
            m_freeBytes += c_headerBytes;
            ReplaceHint(block, previous);
            block = previous;
        }
    }

    // The stop mark below class 1 ends the descent.
    for (int down = GetSizeClass(size); m_classes[down] > block; --down)
        m_classes[down] = block;

    if (block > m_topBlock || m_topBlock == end)
        m_topBlock = block;
}

uint32_t kswMemoryAllocator::GetTotalFree()
{
    return s_pool != nullptr ? s_pool->m_freeBytes : 0;
}

uint32_t kswMemoryAllocator::GetLargestFree()
{
    kswPerformanceManagerWarning("kswMemoryAllocator::GetLargestFree() should never be called during "
                                 "real-time periods - it's very very slow!\n");
    return s_pool != nullptr ? s_pool->GetPoolLargestFree() : 0;
}

uint32_t kswMemoryAllocator::GetPoolLargestFree() const
{
    uint32_t end = GetEndMarkerOffset();
    uint32_t largest = 0;
    for (uint32_t block = m_classes[1]; block != end;)
    {
        Header header = Read(block);
        if (header.size > static_cast<int32_t>(largest))
            largest = static_cast<uint32_t>(header.size);
        block += c_headerBytes + Magnitude(header.size);
    }
    return largest;
}

bool kswMemoryAllocator::Contains(const void* address) const
{
    auto* p = static_cast<const uint8_t*>(address);
    return p >= Base() && p < Base() + m_totalBytes;
}

uint32_t kswMemoryAllocator::GetBlockSize(const void* payload) const
{
    auto offset = static_cast<uint32_t>(static_cast<const uint8_t*>(payload) - Base());
    return Magnitude(Read(offset - c_headerBytes).size);
}

void kswMemoryAllocator::WalkBlocks(BlockVisitor visit, void* context) const
{
    uint32_t end = GetEndMarkerOffset();
    for (uint32_t block = c_firstBlockOffset; block < end;)
    {
        Header header = Read(block);
        uint32_t size = Magnitude(header.size);
        visit(Base() + block + c_headerBytes, size, IsFreeSize(header.size), context);
        block += c_headerBytes + size;
    }
}

bool kswMemoryAllocator::Validate(char* problem, size_t problemBytes) const
{
    auto fail = [&](const char* format, uint32_t a, uint32_t b)
    {
        if (problem != nullptr && problemBytes > 0)
            std::snprintf(problem, problemBytes, format, a, b);
        return false;
    };

    uint32_t end = GetEndMarkerOffset();
    if (m_classes[0] != 0 || m_classes[c_classCount + 1] != 0xFFFFFFFF)
        return fail("stop marks changed: %08x %08x", m_classes[0], m_classes[c_classCount + 1]);
    if (m_totalBytes % 16 != 0 || m_startupFree != m_totalBytes - c_overheadBytes)
        return fail("total %u does not match the free bytes at start-up %u", m_totalBytes, m_startupFree);
    for (int sizeClass = 1; sizeClass < c_classCount; ++sizeClass)
    {
        if (m_classes[sizeClass] > m_classes[sizeClass + 1])
            return fail("hint of class %u lies above the next class's (%08x)",
                        static_cast<uint32_t>(sizeClass), m_classes[sizeClass]);
    }
    Header marker = Read(end);
    if (marker.size != c_endMarkerSize)
        return fail("end marker at %08x has size %08x", end, static_cast<uint32_t>(marker.size));

    uint32_t previous = end;
    bool previousFree = false;
    uint32_t freeBytes = 0;
    uint32_t highestFree = end;
    int hint = 1;
    for (uint32_t block = c_firstBlockOffset; block != end;)
    {
        if (block > end - c_headerBytes)
            return fail("block %08x runs past the end marker %08x", block, end);
        if (m_classes[hint] < block)
            return fail("hint %08x names no block header (next header %08x)", m_classes[hint], block);
        while (hint <= c_classCount && m_classes[hint] == block)
            ++hint;
        Header header = Read(block);
        if (header.link != previous)
            return fail("block %08x links to %08x", block, header.link);
        if (header.size == c_endMarkerSize)
            return fail("end marker inside the heap at %08x (%08x)", block, end);
        uint32_t size = Magnitude(header.size);
        if (size < 16 || size % 16 != 0 || size > end - block - c_headerBytes)
            return fail("block %08x has a bad size %08x", block, static_cast<uint32_t>(header.size));
        bool isFree = IsFreeSize(header.size);
        if (isFree && block < m_classes[1])
            return fail("free block %08x lies below the hint of class 1 (%08x)", block, m_classes[1]);
        if (isFree && previousFree)
            return fail("free blocks %08x and %08x are neighbours", previous, block);
        if (isFree)
        {
            freeBytes += size;
            highestFree = block;
        }
        previousFree = isFree;
        previous = block;
        block += c_headerBytes + size;
    }
    if (marker.link != previous)
        return fail("end marker links to %08x, last block is %08x", marker.link, previous);
    for (; hint <= c_classCount; ++hint)
    {
        if (m_classes[hint] != end)
            return fail("hint of class %u (%08x) names no block header", static_cast<uint32_t>(hint),
                        m_classes[hint]);
    }
    if (freeBytes != m_freeBytes)
        return fail("free blocks hold %u bytes, the count says %u", freeBytes, m_freeBytes);
    if (m_topBlock != highestFree)
        return fail("top block %08x is not the highest free block %08x", m_topBlock, highestFree);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Memory manager

kswMemoryAllocator* g_kswMemoryPool = nullptr;
bool g_allocateHigh = false;
void* (*kswMemoryAllocateCallback)(size_t bytes) = kswInternal_LowLevelMalloc;
void (*kswMemoryDeallocateCallback)(void* address) = kswInternal_LowLevelFree;
void (*g_memoryNewHandler)() = nullptr;
uint32_t kswPS2TotalMemory = 0;
uint32_t kswMemoryHeap_HeapSize = 0;
void* kswMemoryHeap_StartAddress = nullptr;
void* kswMemoryHeap_EndAddress = nullptr;
bool kswMemoryHeap_IsRunning = false;
uint32_t g_platformMemoryLayout[kswMemoryManager::MemoryType_Count] = {};
kswPackagePrefix g_packagePrefixArray[c_kswMaxPackagePrefixes] = {};
int g_packagePrefixCount = 0;

uint32_t kswInternal_FindHeapSizeInBytes()
{
    uint64_t setting = hostSettings::Current().heapBytes;
    uint32_t ceiling = static_cast<uint32_t>(setting < c_largestHeapBytes ? setting : c_largestHeapBytes);
    ceiling &= ~(c_probeFineStep - 1);

    uint32_t success = 0;
    for (uint32_t trial = ceiling; trial > 0;
         trial = trial > c_probeCoarseStep ? trial - c_probeCoarseStep : 0)
    {
        if (void* block = ee::Malloc(trial))
        {
            ee::Free(block);
            success = trial;
            break;
        }
    }
    if (success == 0)
        return 0;

    uint32_t trial = success + c_probeCoarseStep < ceiling ? success + c_probeCoarseStep : ceiling;
    for (; trial >= success; trial -= c_probeFineStep)
    {
        if (void* block = ee::Malloc(trial))
        {
            ee::Free(block);
            return trial;
        }
    }
    return success;
}

kswMemoryAllocator* kswInternal_StartupMemoryAllocatorHeap(uint32_t bytes)
{
    void* memory = nullptr;
    if (g_kswMemoryPool != nullptr)
        memory = g_allocateHigh ? g_kswMemoryPool->AllocateHigh(bytes) : g_kswMemoryPool->Allocate(bytes);
    else
        memory = ee::Malloc(bytes);
    if (memory == nullptr)
        kswInternal_HandleOutOfMemoryError(bytes);

    kswMemoryAllocator* heap = kswMemoryAllocator::Startup(memory, bytes);
    g_kswMemoryPool = heap;
    kswMemoryHeap_StartAddress = memory;
    kswMemoryHeap_EndAddress = static_cast<uint8_t*>(memory) + bytes;
    kswMemoryHeap_HeapSize = bytes;
    return heap;
}

void kswMemoryManager_Startup()
{
    if (kswMemoryHeap_IsRunning)
        KSW_FATAL("kswMemoryManager_Startup() -- Startup/Shutdown mismatch");
    s_mainHeapStarted = true;
    if (kswPS2TotalMemory == 0)
        kswPS2TotalMemory = kswInternal_FindHeapSizeInBytes();
    if (kswPS2TotalMemory < c_libraryReserveBytes + kswMemoryAllocator::c_overheadBytes + 16)
        KSW_FATAL("kswMemoryManager_Startup() -- %u bytes of free memory are too few for the heap",
                  kswPS2TotalMemory);

    kswInternal_StartupMemoryAllocatorHeap(kswPS2TotalMemory - c_libraryReserveBytes);

    g_platformMemoryLayout[kswMemoryManager::MemoryType_Main] = 0;
    g_platformMemoryLayout[kswMemoryManager::MemoryType_RenderDMA] = 0x300000;
    g_platformMemoryLayout[kswMemoryManager::MemoryType_Spare] = 0x300000;
    g_allocateHigh = false;
    g_memoryNewHandler = nullptr;
    s_allocationCounter = 0;
    s_traceType = 0;
    g_packagePrefixCount = 0;
    RegisterPackagePrefix("SP", "Spindle Graphics Library");
    RegisterPackagePrefix("HR", "Kelp File Library");
    RegisterPackagePrefix("CT", "Cantor Sound Library");
    RegisterPackagePrefix("KSW", "KSW Support Library");
    RegisterPackagePrefix("ML", "Maths Library");
    RegisterPackagePrefix("QK", "Quokka User Interface Library");
    kswMemoryHeap_IsRunning = true;
}

void kswMemoryManager_Shutdown()
{
    if (g_kswMemoryPool != nullptr)
    {
        s_oldHeapStart = reinterpret_cast<uintptr_t>(kswMemoryHeap_StartAddress);
        s_oldHeapEnd = reinterpret_cast<uintptr_t>(kswMemoryHeap_EndAddress);
        g_kswMemoryPool->Shutdown();
    }
    g_kswMemoryPool = nullptr;
    kswMemoryHeap_IsRunning = false;
}

void* kswInternal_LowLevelMalloc(size_t bytes)
{
    if (g_kswMemoryPool == nullptr)
    {
        EnsureMainHeap();
        if (g_kswMemoryPool == nullptr)
            return ee::Malloc(bytes);
    }
    return g_allocateHigh ? g_kswMemoryPool->AllocateHigh(bytes) : g_kswMemoryPool->Allocate(bytes);
}

void kswInternal_LowLevelFree(void* address)
{
    if (address == nullptr)
        return;
    if (g_kswMemoryPool != nullptr && g_kswMemoryPool->Contains(address))
    {
        g_kswMemoryPool->Deallocate(address);
        return;
    }
    auto value = reinterpret_cast<uintptr_t>(address);
    // Static destructors run after the heap has gone.
    if (value >= s_oldHeapStart && value < s_oldHeapEnd)
        return;
    if (ee::IsMallocBlock(address))
        ee::Free(address);
    else
        std::free(address);
}

void kswInternal_TraceAllocationSummary(uint32_t* freeBytes, uint32_t* largestFree)
{
    *freeBytes = kswMemoryAllocator::GetTotalFree();
    *largestFree = kswMemoryAllocator::GetLargestFree();
}

void kswInternal_HandleOutOfMemoryError(size_t bytes)
{
    uint32_t freeBytes = 0;
    uint32_t largestFree = 0;
    kswInternal_TraceAllocationSummary(&freeBytes, &largestFree);
    if (g_memoryNewHandler != nullptr)
        g_memoryNewHandler();
    KSW_FATAL(
        "kswInternal_HandleOutOfMemoryError() -- out of memory: %zu bytes requested, %u bytes free, largest "
        "free block %u bytes",
        bytes, freeBytes, largestFree);
}

void* kswMallocRelease(size_t bytes)
{
    return kswMemoryAllocateCallback(bytes);
}

void kswFreeRelease(void* address)
{
    kswMemoryDeallocateCallback(address);
}

void kswMemoryManager::SetAllocateHigh(bool allocateHigh)
{
    g_allocateHigh = allocateHigh;
}

bool kswMemoryManager::GetAllocateHigh()
{
    return g_allocateHigh;
}

int kswMemoryManager::GetPartitionSize(MemoryType type)
{
    if (type < 0 || type >= MemoryType_Count)
        return 0;
    return static_cast<int>(g_platformMemoryLayout[type]);
}

int32_t kswMemoryManager::GetCurrentID()
{
    return s_allocationCounter + 1;
}

void kswMemoryManager::TraceDetailsForRange(int32_t, int32_t, const char*, int32_t traceType)
{
    if (g_kswMemoryPool != nullptr)
        s_traceType = traceType;
}

void kswMemoryManager::TraceDetailsForBlock(const void*) {}

void kswMemoryManager::TraceSummary() {}

// ---------------------------------------------------------------------------------------------------
// Aligned blocks

void* kswMemoryAlignedBlock::Allocate(uint32_t bytes, uint32_t alignment)
{
    Deallocate();
    if (alignment == 0)
        alignment = 1;
    if ((alignment & (alignment - 1)) != 0)
        KSW_FATAL("kswMemoryAlignedBlock::Allocate() -- alignment %u is not a power of two", alignment);
    if (bytes == 0)
        bytes = 1;
    size_t total = static_cast<size_t>(bytes) + alignment - 1;
    void* raw = m_allocateHigh && g_kswMemoryPool != nullptr ? g_kswMemoryPool->AllocateHigh(total)
                                                             : kswMemoryAllocateCallback(total);
    if (raw == nullptr)
        kswInternal_HandleOutOfMemoryError(total);
    m_block = raw;
    uintptr_t address =
        (reinterpret_cast<uintptr_t>(raw) + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    return reinterpret_cast<void*>(address);
}

void kswMemoryAlignedBlock::Deallocate()
{
    if (m_block == nullptr)
        return;
    if (m_allocateHigh && g_kswMemoryPool != nullptr)
        g_kswMemoryPool->Deallocate(m_block);
    else
        kswMemoryDeallocateCallback(m_block);
    m_block = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Scratchpad heap

kswMemoryAllocator* kswScratchPad::s_alloc = nullptr;
uint8_t* g_kswScratchPadDataEnd = nullptr;

namespace
{

struct ScratchPadHeapStartup
{
    ScratchPadHeapStartup()
    {
        // The main heap must be the first heap (s_pool).
        EnsureMainHeap();
        g_kswScratchPadDataEnd = ee::ScratchPad() + c_kswScratchPadDataBytes;
        kswScratchPad::s_alloc = kswMemoryAllocator::Startup(
            g_kswScratchPadDataEnd, ee::c_scratchPadBytes - c_kswScratchPadDataBytes);
    }
};

ScratchPadHeapStartup s_scratchPadHeapStartup;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Global new and delete

namespace
{

constexpr size_t c_defaultAlignment = 16;

void* NewBlock(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    void* block = kswMemoryAllocateCallback(bytes);
    if (block == nullptr)
        kswInternal_HandleOutOfMemoryError(bytes);
    return block;
}

void* NewBlockNoThrow(size_t bytes) noexcept
{
    return kswMemoryAllocateCallback(bytes == 0 ? 1 : bytes);
}

// The raw block's address sits in the 8 bytes below the aligned one: blocks are 16-aligned, so
// there are always at least 16 bytes in front.
void* NewAligned(size_t bytes, std::align_val_t alignment, bool fatalOnFailure)
{
    auto align = static_cast<size_t>(alignment);
    if (align <= c_defaultAlignment)
        return fatalOnFailure ? NewBlock(bytes) : NewBlockNoThrow(bytes);
    if (bytes == 0)
        bytes = 1;
    size_t total = bytes + align;
    void* raw = total > bytes ? kswMemoryAllocateCallback(total) : nullptr;
    if (raw == nullptr)
    {
        if (fatalOnFailure)
            kswInternal_HandleOutOfMemoryError(total);
        return nullptr;
    }
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + c_defaultAlignment + align - 1) & ~(align - 1);
    std::memcpy(reinterpret_cast<void*>(aligned - sizeof(void*)), &raw, sizeof(void*));
    return reinterpret_cast<void*>(aligned);
}

void DeleteAligned(void* address, std::align_val_t alignment) noexcept
{
    if (address == nullptr)
        return;
    if (static_cast<size_t>(alignment) <= c_defaultAlignment)
    {
        kswMemoryDeallocateCallback(address);
        return;
    }
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<uint8_t*>(address) - sizeof(void*), sizeof(void*));
    kswMemoryDeallocateCallback(raw);
}

} // namespace

void* operator new(size_t bytes)
{
    return NewBlock(bytes);
}

void* operator new[](size_t bytes)
{
    return NewBlock(bytes);
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept
{
    return NewBlockNoThrow(bytes);
}

void* operator new[](size_t bytes, const std::nothrow_t&) noexcept
{
    return NewBlockNoThrow(bytes);
}

void* operator new(size_t bytes, std::align_val_t alignment)
{
    return NewAligned(bytes, alignment, true);
}

void* operator new[](size_t bytes, std::align_val_t alignment)
{
    return NewAligned(bytes, alignment, true);
}

void* operator new(size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewAligned(bytes, alignment, false);
}

void* operator new[](size_t bytes, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewAligned(bytes, alignment, false);
}

void operator delete(void* address) noexcept
{
    kswMemoryDeallocateCallback(address);
}

void operator delete[](void* address) noexcept
{
    kswMemoryDeallocateCallback(address);
}

void operator delete(void* address, const std::nothrow_t&) noexcept
{
    kswMemoryDeallocateCallback(address);
}

void operator delete[](void* address, const std::nothrow_t&) noexcept
{
    kswMemoryDeallocateCallback(address);
}

void operator delete(void* address, size_t) noexcept
{
    kswMemoryDeallocateCallback(address);
}

void operator delete[](void* address, size_t) noexcept
{
    kswMemoryDeallocateCallback(address);
}

void operator delete(void* address, std::align_val_t alignment) noexcept
{
    DeleteAligned(address, alignment);
}

void operator delete[](void* address, std::align_val_t alignment) noexcept
{
    DeleteAligned(address, alignment);
}

void operator delete(void* address, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    DeleteAligned(address, alignment);
}

void operator delete[](void* address, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    DeleteAligned(address, alignment);
}

void operator delete(void* address, size_t, std::align_val_t alignment) noexcept
{
    DeleteAligned(address, alignment);
}

void operator delete[](void* address, size_t, std::align_val_t alignment) noexcept
{
    DeleteAligned(address, alignment);
}
