#pragma once
// The engine heap: one boundary-tag heap over nearly all free main memory, behind every global new
// and delete; the same algorithm runs the string manager's overflow heap and the scratchpad heap.
// Main thread only: nothing here takes a lock.

#include <cstddef>
#include <cstdint>

#if defined(ORV_ASAN)
#include <sanitizer/asan_interface.h>
#endif

// One heap living inside the memory it manages; the control block's address is the heap's handle.
// Every address in the control block and the block headers is a 32-bit offset from the heap's start.
//
//   offset        bytes  control block
//   0             4      free bytes at start-up (total minus 176)
//   4             4      free bytes now (sum of the free payloads)
//   8             4      total bytes (a multiple of 16)
//   12            4      0: stop mark below class 1
//   16            112    search hints of size classes 1 to 28
//   128           4      0xFFFFFFFF: stop mark above class 28
//   132           4      top block: the highest free block (the end marker when none)
//   136           8      not used (the first 8 bytes of the first header)
//   144           ...    blocks
//   total - 16    16     end marker: a header whose size is 0x7FFFFFFF
//
//   block header  bytes  (16-aligned, right in front of the payload)
//   0             8      the last 8 bytes of the payload of the block below
//   8             4      offset of the physically preceding header (the first block names the end marker)
//   12            4      payload size: positive when free, negated when allocated
//
// The free blocks also form a search tree ordered by address, kept in the first 24 bytes each free
// block owns (its payload and the first 8 bytes of the next header): offsets of the parent and of
// the lower and upper subtrees (0 for none), the largest free size in each subtree, and a priority
// hashed from the block's offset (a treap), so the tree needs no other bookkeeping. Its root lies in
// the control block's unused word at 136. The top block and the latest blocks released alone stay
// out of the tree; those are listed in an area at the end of the top block's free bytes, named by
// the word at 140. Every search for a block follows the tree and checks those few instead of walking
// the headers, and picks the same block as the walk would.
class kswMemoryAllocator
{
public:
    static constexpr uint32_t c_overheadBytes = 176;
    static constexpr uint32_t c_largestRequest = 0x8000000;
    static constexpr int c_classCount = 28;

    // Lays a new heap over the memory (start raised and size cut to multiples of 16) and returns its
    // handle; the first heap ever started becomes s_pool. Memory too small for one block is fatal.
    static kswMemoryAllocator* Startup(void* memory, uint32_t bytes);

    // Forgets the heap (clears s_pool when it is this heap); the memory is not released.
    void Shutdown();

    // Returns a 16-aligned block of at least the byte count from the bottom of the heap; null when
    // the count is above 134,217,728 or no free block is large enough.
    void* Allocate(size_t bytes);

    // The same from the top of the heap.
    void* AllocateHigh(size_t bytes);

    // Frees a block of this heap; null does nothing. An address that is not an allocated block of
    // this heap (double release, a pointer into a payload) is fatal.
    void Deallocate(void* payload);

    // Free bytes of this heap.
    uint32_t GetPoolTotalFree() const { return m_freeBytes; }

    // Free bytes of s_pool (0 without one).
    static uint32_t GetTotalFree();

    // Largest free payload of s_pool (0 without one). Walks every block: warns during real-time periods.
    static uint32_t GetLargestFree();

    // Largest free payload of this heap, without the warning.
    uint32_t GetPoolLargestFree() const;

    // True when the address lies in this heap's block area.
    bool Contains(const void* address) const;

    // Payload size of an allocated or free block of this heap.
    uint32_t GetBlockSize(const void* payload) const;

    uint32_t GetStartupFree() const { return m_startupFree; }
    uint32_t GetTotalBytes() const { return m_totalBytes; }

    // Offsets from the heap's start, for tests and tools.
    uint32_t GetTopBlockOffset() const { return m_topBlock; }
    uint32_t GetHintOffset(int sizeClass) const { return m_classes[sizeClass]; }
    static constexpr uint32_t c_firstBlockOffset = 144;
    uint32_t GetEndMarkerOffset() const { return m_totalBytes - 16; }

    // Size class of a payload byte count: 1 below 32 bytes, else c with 2^(c+3) <= bytes < 2^(c+4).
    static int GetSizeClass(uint32_t bytes);

    // Calls visit for every block below the end marker, in address order.
    using BlockVisitor = void (*)(const void* payload, uint32_t size, bool isFree, void* context);
    void WalkBlocks(BlockVisitor visit, void* context) const;

    // Checks the whole heap: links, sizes, the free count, the hints (live headers, non-decreasing)
    // and the top block. Returns false with a description of the first fault in the buffer.
    bool Validate(char* problem = nullptr, size_t problemBytes = 0) const;

    // Blocks asked of any heap of this kind (Allocate and AllocateHigh, whether or not one was found)
    // since the program started: a loop that allocates nothing leaves it unchanged.
    static uint64_t GetRequestCount() { return s_requests; }

    // The same count for s_pool alone: the scratch pad's and other heaps' blocks are left out.
    static uint64_t GetPoolRequestCount() { return s_poolRequests; }

    static kswMemoryAllocator* s_pool;

private:
    static inline uint64_t s_requests = 0;
    static inline uint64_t s_poolRequests = 0;

    struct Header
    {
        uint32_t link;
        int32_t size;
    };

    kswMemoryAllocator() = default;

    uint8_t* Base() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Base() const { return reinterpret_cast<const uint8_t*>(this); }
    uint32_t HeaderWord(uint32_t block, int word) const;
    void SetHeaderWord(uint32_t block, int word, uint32_t value);
    Header Read(uint32_t block) const;
    void Write(uint32_t block, Header header);
    void SetLink(uint32_t block, uint32_t link);
    void SetSize(uint32_t block, int32_t size);
    void ReplaceHint(uint32_t from, uint32_t to);
    // The hints of the class and above rise to at least the header; of the class and below fall to
    // at most it.
    void RaiseHints(int sizeClass, uint32_t header);
    void LowerHints(int sizeClass, uint32_t header);
    bool IsBlock(uint32_t block) const;

    // Free-block tree node (offsets from the heap's start; 0 is no node), kept in the first 24 bytes
    // each free block owns; the words a search step reads come first, next to the header's size.
    struct Node
    {
        uint32_t lower;
        uint32_t upper;
        uint32_t lowerLargest; // the largest free size in the lower subtree (0 for none)
        uint32_t upperLargest;
        uint32_t priority;
        uint32_t parent;
    };
    static constexpr int c_lowerWord = 0;
    static constexpr int c_upperWord = 1;
    static constexpr int c_lowerLargestWord = 2;
    static constexpr int c_upperLargestWord = 3;
    static constexpr int c_priorityWord = 4;
    static constexpr int c_parentWord = 5;
    Node ReadNode(uint32_t block) const;
    uint32_t ReadWord(uint32_t block, int word) const;
    void WriteWord(uint32_t block, int word, uint32_t value);
    void SetParent(uint32_t block, uint32_t parent);
    void ReplaceChild(uint32_t parent, uint32_t from, uint32_t to);
    uint32_t FreeSize(uint32_t block) const;
    uint32_t SubtreeLargest(uint32_t block, const Node& node) const;
    void FixLargest(uint32_t from, uint32_t parent, uint32_t largest);
    void InsertFree(uint32_t block);
    void EraseFree(uint32_t block);
    // The free block 'to' of the given size takes the place of the free block 'from'; no free block
    // lies between them.
    void MoveFree(uint32_t from, uint32_t to, uint32_t size);
    // The block's size changed in place.
    void ResizeFree(uint32_t block, uint32_t size);
    // Lowest free block at or above from with a size of at least size; 0 for none.
    uint32_t LowestFit(uint32_t from, uint32_t size);
    // Highest free block of the tree with a size of at least size; 0 for none.
    uint32_t HighestFit(uint32_t size) const;
    void TakeNextTop();
    // Blocks released alone wait out of the tree, most of them to be taken again soon. They are listed
    // in the pending area at the end of the top block's bytes (m_pending): c_pendingSlots offsets (0
    // for an empty slot), then their sizes, then the slot to fill next, which holds the oldest. A
    // pending block carries c_pendingMark in its parent word and its slot in its first word.
    static constexpr uint32_t c_pendingSlots = 32;
    static constexpr uint32_t c_pendingHeadWord = 2 * c_pendingSlots;
    static constexpr uint32_t c_pendingAreaBytes = (c_pendingHeadWord * 4 + 4 + 15) & ~15u;
    static constexpr uint32_t c_pendingMark = 0xFFFFFFFF;
    static constexpr int c_slotWord = 0;
    bool IsPending(uint32_t block) const;
    uint32_t AreaWord(uint32_t word) const;
    void SetAreaWord(uint32_t word, uint32_t value);
    uint32_t TopEnd() const;
    bool HostPending();
    void AddPending(uint32_t block);
    void RemovePending(uint32_t block);
    void ReplacePending(uint32_t from, uint32_t to, uint32_t size);
    uint32_t LowestPending(uint32_t from, uint32_t size, uint32_t below) const;
    bool ListsPending(uint32_t block) const;
    void FlushPending();
    void MovePending(uint32_t newEnd);
    uint32_t FindLowest(uint32_t from, uint32_t size);
    const char* ValidateTree(uint32_t tree, uint32_t parent, uint32_t& walk, uint32_t& bad,
                             uint32_t& largest) const;

    uint32_t m_startupFree;
    uint32_t m_freeBytes;
    uint32_t m_totalBytes;
    uint32_t m_classes[c_classCount + 2]; // stop mark 0, hints of classes 1 to 28, stop mark 0xFFFFFFFF
    uint32_t m_topBlock;
    uint32_t m_freeTree; // root of the free-block tree
    uint32_t m_pending;  // the pending area at the top block's end (0 for none)
    // The tree holds every free block except the top block and the pending blocks.
};

// The memory manager: a static interface over the main heap.
class kswMemoryManager
{
public:
    enum MemoryType
    {
        MemoryType_Main = 0,
        MemoryType_RenderDMA = 1, // the render device's display-list buffers
        MemoryType_Spare = 2,
        MemoryType_Count = 3,
    };

    // The allocate-high switch of the low-level allocation; callers save, set and restore it.
    static void SetAllocateHigh(bool allocateHigh);
    static bool GetAllocateHigh();

    // Byte size of a platform memory partition (0 for an unknown type).
    static int GetPartitionSize(MemoryType type);

    // Allocation counter plus one; nothing counts allocations, so this is 1.
    static int32_t GetCurrentID();

    // Records the trace type when a main heap exists; prints nothing.
    static void TraceDetailsForRange(int32_t firstID, int32_t lastID, const char* label, int32_t traceType);
    static void TraceDetailsForBlock(const void* address);
    static void TraceSummary();
};

enum kswMemoryTraceType
{
    kswMemoryTraceType_Summary = 0,
    kswMemoryTraceType_Blocks = 1,
};

struct kswPackagePrefix
{
    const char* prefix;
    const char* libraryName;
};

constexpr int c_kswMaxPackagePrefixes = 30;

extern kswMemoryAllocator* g_kswMemoryPool;
extern bool g_allocateHigh;
extern void* (*kswMemoryAllocateCallback)(size_t bytes);
extern void (*kswMemoryDeallocateCallback)(void* address);
extern void (*g_memoryNewHandler)();
extern uint32_t kswPS2TotalMemory;
extern uint32_t kswMemoryHeap_HeapSize;
extern void* kswMemoryHeap_StartAddress;
extern void* kswMemoryHeap_EndAddress;
extern bool kswMemoryHeap_IsRunning;
extern uint32_t g_platformMemoryLayout[kswMemoryManager::MemoryType_Count];
extern kswPackagePrefix g_packagePrefixArray[c_kswMaxPackagePrefixes];
extern int g_packagePrefixCount;

// Largest size, to 1 KiB, that the C library's allocator can give (the ceiling is ORV_HEAP_BYTES).
uint32_t kswInternal_FindHeapSizeInBytes();

// Builds the main heap of kswPS2TotalMemory - 128 KiB and resets the manager. Starting twice is fatal.
void kswMemoryManager_Startup();

// Shuts the main heap down; its memory stays taken and releases into it are ignored from then on.
void kswMemoryManager_Shutdown();

// Starts a heap over memory taken from the main heap (or the C library when there is none) and
// records it as the main heap. Not enough memory is fatal.
kswMemoryAllocator* kswInternal_StartupMemoryAllocatorHeap(uint32_t bytes);

// The allocation behind new: the main heap (started on first use), the C library after shut-down.
// May return null.
void* kswInternal_LowLevelMalloc(size_t bytes);

// The release behind delete: the main heap; blocks of a shut-down heap are ignored, other blocks go
// back to the allocator that made them.
void kswInternal_LowLevelFree(void* address);

// Measures the free bytes and the largest free block of s_pool; prints nothing.
void kswInternal_TraceAllocationSummary(uint32_t* freeBytes, uint32_t* largestFree);

// Out of memory: measures, calls the handler when one is installed and stops with a fatal error.
[[noreturn]] void kswInternal_HandleOutOfMemoryError(size_t bytes);

// The two callbacks without the failure check; a null result is returned.
void* kswMallocRelease(size_t bytes);
void kswFreeRelease(void* address);

// An owned block at an alignment; the owner keeps it as a member and the destructor frees it.
class kswMemoryAlignedBlock
{
public:
    kswMemoryAlignedBlock() = default;
    ~kswMemoryAlignedBlock() { Deallocate(); }
    kswMemoryAlignedBlock(const kswMemoryAlignedBlock&) = delete;
    kswMemoryAlignedBlock& operator=(const kswMemoryAlignedBlock&) = delete;

    // Returns the first address at the alignment (a power of two) inside a block of count + alignment
    // - 1 bytes; a block held before is freed first. Out of memory is fatal.
    void* Allocate(uint32_t bytes, uint32_t alignment);

    // Frees the block; an empty block does nothing.
    void Deallocate();

    // Takes the next block from the top of the main heap; set it before Allocate.
    void SetAllocateHigh(bool allocateHigh) { m_allocateHigh = allocateHigh; }

    void Validate() const {}

    void* GetBlock() const { return m_block; }

private:
    void* m_block = nullptr;
    bool m_allocateHigh = false;
};

// A pool of blockCount blocks of blockSize bytes; freed blocks are chained through their first word.
template <uint32_t blockSize, uint32_t blockCount>
class kswFixedStorageAllocator
{
public:
    static_assert(blockSize >= sizeof(void*) && blockSize % 8 == 0, "blocks hold the free-list link");
    static constexpr uint32_t c_storageBytes = blockSize * blockCount;

    kswFixedStorageAllocator() = default;
    kswFixedStorageAllocator(const kswFixedStorageAllocator&) = delete;
    kswFixedStorageAllocator& operator=(const kswFixedStorageAllocator&) = delete;

    // Returns a block, or null when all blocks are held.
    void* Allocate();

    // Pushes a block of this pool on the free list.
    void Deallocate(void* block);

    // True when the address lies inside the pool's array.
    bool Contains(const void* address) const
    {
        auto* p = static_cast<const uint8_t*>(address);
        return p >= m_storage && p < m_storage + c_storageBytes;
    }

    // Blocks handed out from the array so far (freed blocks are reused first).
    uint32_t GetHandedOutCount() const { return m_handedOut; }

private:
    alignas(16) uint8_t m_storage[c_storageBytes];
    void* m_freeList = nullptr;
    uint32_t m_handedOut = 0;
};

// The heap over the scratchpad RAM, after the data the render device keeps at its start.
class kswScratchPad
{
public:
    static kswMemoryAllocator* s_alloc;
};

constexpr uint32_t c_kswScratchPadDataBytes = 16;
extern uint8_t* g_kswScratchPadDataEnd;

// Deletes the value of every entry (owned pointers) in key order, then clears the map.
template <typename Map>
void kswClearMapOfPointers(Map& map)
{
    for (auto& entry : map)
        delete entry.second;
    map.clear();
}

namespace kswInternal
{

// Marks memory unusable (or usable again) for AddressSanitizer; nothing in other builds.
inline void PoisonMemory(const void* address, size_t bytes)
{
#if defined(ORV_ASAN)
    ASAN_POISON_MEMORY_REGION(address, bytes);
#else
    (void)address;
    (void)bytes;
#endif
}

inline void UnpoisonMemory(const void* address, size_t bytes)
{
#if defined(ORV_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(address, bytes);
#else
    (void)address;
    (void)bytes;
#endif
}

} // namespace kswInternal

template <uint32_t blockSize, uint32_t blockCount>
void* kswFixedStorageAllocator<blockSize, blockCount>::Allocate()
{
    if (m_freeList != nullptr)
    {
        void* block = m_freeList;
        kswInternal::UnpoisonMemory(block, blockSize);
        m_freeList = *static_cast<void**>(block);
        return block;
    }
    if (m_handedOut < blockCount)
        return m_storage + blockSize * m_handedOut++;
    return nullptr;
}

template <uint32_t blockSize, uint32_t blockCount>
void kswFixedStorageAllocator<blockSize, blockCount>::Deallocate(void* block)
{
    *static_cast<void**>(block) = m_freeList;
    m_freeList = block;
    kswInternal::PoisonMemory(block, blockSize);
}
