#include "support/KSW_Memory.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The heap's word accessors sit on every search path.
#define ORV_HEAP_INLINE [[gnu::always_inline]] inline

// A loop over many words also gets a copy for wider vectors, taken where the processor has them.
#if defined(__x86_64__)
#define ORV_HEAP_WIDE_VECTORS [[gnu::target_clones("avx2", "default")]]
#else
#define ORV_HEAP_WIDE_VECTORS
#endif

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
// Headers an allocation looks at from its class's hint before it searches the free-block tree.
constexpr int c_shortWalk = 1;

// Free when size + 1 is not negative: rejects allocated blocks and the end marker.
bool IsFreeSize(int32_t size)
{
    return static_cast<uint32_t>(size) + 1u < 0x80000000u;
}

uint32_t Magnitude(int32_t size)
{
    return size < 0 ? 0u - static_cast<uint32_t>(size) : static_cast<uint32_t>(size);
}

// Tree priority given to a block when it joins the tree: a mix of its offset.
uint32_t NewPriority(uint32_t block)
{
    uint32_t x = block >> 4;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

uint32_t Max(uint32_t a, uint32_t b)
{
    return a > b ? a : b;
}

// A choice without a branch, for choices that follow no pattern.
[[gnu::always_inline]] inline uint32_t Select(bool condition, uint32_t whenTrue, uint32_t whenFalse)
{
#if defined(__x86_64__)
    asm("test %1, %1\n\tcmovnz %2, %0" : "+r"(whenFalse) : "r"(condition), "r"(whenTrue) : "cc");
    return whenFalse;
#else
    uint32_t mask = 0u - static_cast<uint32_t>(condition);
    return (whenTrue & mask) | (whenFalse & ~mask);
#endif
}

uint32_t Min(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// Slots of the pending area (kswMemoryAllocator::c_pendingSlots), known here so the scan unrolls.
constexpr size_t c_slotCount = 32;

// The lowest offset in [low, high) among the slots of a pending area whose size is at least fit;
// INT32_MAX for none. Offsets and sizes are below 2^31: signed comparisons, which the vector unit
// has; wider vectors where the processor has them.
ORV_HEAP_WIDE_VECTORS int32_t LowestSlot(const uint8_t* area, int32_t low, int32_t high, int32_t fit)
{
    int32_t best = INT32_MAX;
    for (size_t slot = 0; slot < c_slotCount; ++slot)
    {
        int32_t block;
        int32_t blockSize;
        std::memcpy(&block, area + 4 * slot, 4);
        std::memcpy(&blockSize, area + 4 * (c_slotCount + slot), 4);
        int32_t use = -static_cast<int32_t>((block >= low) & (block < high) & (blockSize >= fit));
        int32_t candidate = (block & use) | (INT32_MAX & ~use);
        best = candidate < best ? candidate : best;
    }
    return best;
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

// Header and node words are read and written one 32-bit word at a time: a wider access over words
// stored separately just before cannot take them from the store buffer and waits for the cache.
ORV_HEAP_INLINE uint32_t kswMemoryAllocator::HeaderWord(uint32_t block, int word) const
{
    const uint8_t* words = Base() + block + 8;
    UnpoisonMemory(words, 8);
    uint32_t value;
    std::memcpy(&value, words + 4 * word, 4);
    PoisonMemory(words, 8);
    return value;
}

ORV_HEAP_INLINE void kswMemoryAllocator::SetHeaderWord(uint32_t block, int word, uint32_t value)
{
    uint8_t* words = Base() + block + 8;
    UnpoisonMemory(words, 8);
    std::memcpy(words + 4 * word, &value, 4);
    PoisonMemory(words, 8);
}

ORV_HEAP_INLINE kswMemoryAllocator::Header kswMemoryAllocator::Read(uint32_t block) const
{
    return Header{HeaderWord(block, 0), static_cast<int32_t>(HeaderWord(block, 1))};
}

ORV_HEAP_INLINE void kswMemoryAllocator::Write(uint32_t block, Header header)
{
    SetHeaderWord(block, 0, header.link);
    SetHeaderWord(block, 1, static_cast<uint32_t>(header.size));
}

ORV_HEAP_INLINE void kswMemoryAllocator::SetLink(uint32_t block, uint32_t link)
{
    SetHeaderWord(block, 0, link);
}

ORV_HEAP_INLINE void kswMemoryAllocator::SetSize(uint32_t block, int32_t size)
{
    SetHeaderWord(block, 1, static_cast<uint32_t>(size));
}

namespace
{

// Without branches: below 32 bytes the or-ed bit gives class 1.
ORV_HEAP_INLINE int SizeClassOf(uint32_t bytes)
{
    int sizeClass = (31 - __builtin_clz(bytes | 16)) - 3;
    return sizeClass < kswMemoryAllocator::c_classCount ? sizeClass : kswMemoryAllocator::c_classCount;
}

} // namespace

int kswMemoryAllocator::GetSizeClass(uint32_t bytes)
{
    return SizeClassOf(bytes);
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
    heap->m_freeTree = 0;
    heap->m_pending = 0;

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

// A node is the first 24 bytes a free block owns: its payload (at least 16 bytes) and the first 8
// bytes of the next header.
ORV_HEAP_INLINE kswMemoryAllocator::Node kswMemoryAllocator::ReadNode(uint32_t block) const
{
    return Node{ReadWord(block, c_lowerWord),        ReadWord(block, c_upperWord),
                ReadWord(block, c_lowerLargestWord), ReadWord(block, c_upperLargestWord),
                ReadWord(block, c_priorityWord),     ReadWord(block, c_parentWord)};
}

ORV_HEAP_INLINE uint32_t kswMemoryAllocator::ReadWord(uint32_t block, int word) const
{
    const uint8_t* bytes = Base() + block + c_headerBytes + 4 * word;
    UnpoisonMemory(bytes, 4);
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    PoisonMemory(bytes, 4);
    return value;
}

ORV_HEAP_INLINE void kswMemoryAllocator::WriteWord(uint32_t block, int word, uint32_t value)
{
    uint8_t* bytes = Base() + block + c_headerBytes + 4 * word;
    UnpoisonMemory(bytes, 4);
    std::memcpy(bytes, &value, 4);
    PoisonMemory(bytes, 4);
}

ORV_HEAP_INLINE void kswMemoryAllocator::SetParent(uint32_t block, uint32_t parent)
{
    WriteWord(block, c_parentWord, parent);
}

// The tree is ordered by address, so the offsets tell which link of the parent names the child.
ORV_HEAP_INLINE void kswMemoryAllocator::ReplaceChild(uint32_t parent, uint32_t from, uint32_t to)
{
    if (parent == 0)
        m_freeTree = to;
    else
        WriteWord(parent, from < parent ? c_lowerWord : c_upperWord, to);
}

ORV_HEAP_INLINE uint32_t kswMemoryAllocator::FreeSize(uint32_t block) const
{
    return static_cast<uint32_t>(Read(block).size);
}

ORV_HEAP_INLINE uint32_t kswMemoryAllocator::SubtreeLargest(uint32_t block, const Node& node) const
{
    return Max(FreeSize(block), Max(node.lowerLargest, node.upperLargest));
}

// The subtree hanging from parent on from's side (from itself, or what took its place) now has
// largest as its largest size: the sizes above are set upwards while they change.
ORV_HEAP_INLINE void kswMemoryAllocator::FixLargest(uint32_t from, uint32_t parent, uint32_t largest)
{
    while (parent != 0)
    {
        int side = static_cast<int>(from > parent);
        if (ReadWord(parent, c_lowerLargestWord + side) == largest)
            return;
        WriteWord(parent, c_lowerLargestWord + side, largest);
        largest = Max(FreeSize(parent), Max(largest, ReadWord(parent, c_upperLargestWord - side)));
        from = parent;
        parent = ReadWord(parent, c_parentWord);
    }
}

// Down from the root, raising the largest sizes on the way, to the first node the new block
// outranks; that subtree is split by the block's address into the block's two subtrees.
void kswMemoryAllocator::InsertFree(uint32_t block)
{
    uint32_t size = FreeSize(block);
    uint32_t priority = NewPriority(block);
    uint32_t parent = 0;
    uint32_t tree = m_freeTree;
    while (tree != 0 && priority <= ReadWord(tree, c_priorityWord))
    {
        int side = static_cast<int>(block > tree);
        WriteWord(tree, c_lowerLargestWord + side, Max(ReadWord(tree, c_lowerLargestWord + side), size));
        parent = tree;
        tree = ReadWord(tree, c_lowerWord + side);
    }
    WriteWord(block, c_priorityWord, priority);
    WriteWord(block, c_parentWord, parent);
    ReplaceChild(parent, block, block);

    // Side 1 holds the nodes below the block, chained from its lower link along upper links; side 0
    // those above, chained from its upper link along lower links. Each node's link on its side is
    // written when the next node of that side turns up.
    uint32_t last[2] = {block, block};
    int linkWord[2] = {c_upperWord, c_lowerWord};
    for (uint32_t at = tree; at != 0;)
    {
        int side = static_cast<int>(at < block);
        WriteWord(last[side], linkWord[side], at);
        SetParent(at, last[side]);
        last[side] = at;
        linkWord[side] = c_lowerWord + side;
        at = ReadWord(at, c_lowerWord + side);
    }
    WriteWord(last[1], linkWord[1], 0);
    WriteWord(last[0], linkWord[0], 0);

    // The chains lost their inner subtrees: their sizes are counted again from the bottom.
    uint32_t largest = 0;
    for (uint32_t at = last[1]; at != block; at = ReadWord(at, c_parentWord))
    {
        WriteWord(at, c_upperLargestWord, largest);
        largest = Max(FreeSize(at), Max(ReadWord(at, c_lowerLargestWord), largest));
    }
    WriteWord(block, c_lowerLargestWord, largest);
    largest = 0;
    for (uint32_t at = last[0]; at != block; at = ReadWord(at, c_parentWord))
    {
        WriteWord(at, c_lowerLargestWord, largest);
        largest = Max(FreeSize(at), Max(ReadWord(at, c_upperLargestWord), largest));
    }
    WriteWord(block, c_upperLargestWord, largest);
}

// The block's two subtrees are joined along the lower one's upper edge and the upper one's lower
// edge, the higher priority first. A node taken from one side gains the rest of the other side
// below it, so its inner size is the larger of the two.
void kswMemoryAllocator::EraseFree(uint32_t block)
{
    uint32_t parent = ReadWord(block, c_parentWord);
    uint32_t lowerLargest = ReadWord(block, c_lowerLargestWord);
    uint32_t upperLargest = ReadWord(block, c_upperLargestWord);
    // Side 1: what is left of the lower subtree; side 0: of the upper one.
    uint32_t piece[2] = {ReadWord(block, c_upperWord), ReadWord(block, c_lowerWord)};
    uint32_t pieceLargest[2] = {upperLargest, lowerLargest};
    uint32_t above = parent;
    int aboveWord = -1;
    while ((piece[0] != 0) & (piece[1] != 0))
    {
        int side = static_cast<int>(ReadWord(piece[1], c_priorityWord) >= ReadWord(piece[0], c_priorityWord));
        uint32_t next = piece[side];
        if (aboveWord < 0)
            ReplaceChild(above, block, next);
        else
            WriteWord(above, aboveWord, next);
        SetParent(next, above);
        // The node's inner side (upper for side 1, lower for side 0) takes the other piece too.
        int innerWord = c_lowerWord + side;
        uint32_t inner = ReadWord(next, c_lowerLargestWord + side);
        WriteWord(next, c_lowerLargestWord + side, Max(inner, pieceLargest[side ^ 1]));
        pieceLargest[side] = inner;
        piece[side] = ReadWord(next, innerWord);
        above = next;
        aboveWord = innerWord;
    }
    uint32_t rest = piece[0] | piece[1];
    if (aboveWord < 0)
        ReplaceChild(above, block, rest);
    else
        WriteWord(above, aboveWord, rest);
    // A missing rest links the block itself, which is no longer read.
    SetParent(rest != 0 ? rest : block, above);
    FixLargest(block, parent, Max(lowerLargest, upperLargest));
}

void kswMemoryAllocator::MoveFree(uint32_t from, uint32_t to, uint32_t size)
{
    // The block keeps the priority and the place; its new size is counted up from there.
    // A missing child's link goes to the block itself, which is written over next: no branches.
    uint32_t lower = ReadWord(from, c_lowerWord);
    uint32_t upper = ReadWord(from, c_upperWord);
    uint32_t lowerLargest = ReadWord(from, c_lowerLargestWord);
    uint32_t upperLargest = ReadWord(from, c_upperLargestWord);
    uint32_t parent = ReadWord(from, c_parentWord);
    SetParent(lower != 0 ? lower : to, to);
    SetParent(upper != 0 ? upper : to, to);
    WriteWord(to, c_lowerWord, lower);
    WriteWord(to, c_upperWord, upper);
    WriteWord(to, c_lowerLargestWord, lowerLargest);
    WriteWord(to, c_upperLargestWord, upperLargest);
    WriteWord(to, c_priorityWord, ReadWord(from, c_priorityWord));
    WriteWord(to, c_parentWord, parent);
    ReplaceChild(parent, from, to);
    FixLargest(to, parent, Max(size, Max(lowerLargest, upperLargest)));
}

// The block's size changed in place.
void kswMemoryAllocator::ResizeFree(uint32_t block, uint32_t size)
{
    FixLargest(block, ReadWord(block, c_parentWord),
               Max(size, Max(ReadWord(block, c_lowerLargestWord), ReadWord(block, c_upperLargestWord))));
}

// Lowest fitting block of the tree or the pending blocks at or above from; 0 for none. The walk
// towards from passes the nodes at or above it, each followed by its lower link; the deepest of them
// below the pending choice whose own block or upper subtree fits holds the answer. When only its
// upper subtree fits, the walk goes on there, where every block lies above from.
uint32_t kswMemoryAllocator::LowestFit(uint32_t from, uint32_t size)
{
    // The lowest pending block that fits bounds the search: only tree blocks below it can win.
    uint32_t pending = LowestPending(from, size, 0);
    uint32_t limit = pending != 0 ? pending : 0xFFFFFFFF;
    uint32_t tree = m_freeTree;
    if (tree == 0)
        return pending;
    uint32_t best = 0;
    for (;;)
    {
        uint32_t own = FreeSize(tree);
        uint32_t lowerLargest = ReadWord(tree, c_lowerLargestWord);
        uint32_t upperLargest = ReadWord(tree, c_upperLargestWord);
        uint32_t lower = ReadWord(tree, c_lowerWord);
        uint32_t upper = ReadWord(tree, c_upperWord);
        // Directions and choices are selects, not branches: they are unpredictable.
        bool above = tree >= from;
        best = Select(above & (tree < limit) & (Max(own, upperLargest) >= size), tree, best);
        // A side that fits is never empty: an empty side's largest size is 0.
        if (Select(above, lowerLargest, upperLargest) < size)
            break;
        tree = Select(above, lower, upper);
    }
    if (best == 0)
        return pending;
    // Best itself when it fits, else the lowest fit of its upper subtree: lower while the lower side
    // fits. Best's lower side is left out: what fits there lies below from. One exit test a step.
    tree = best;
    uint32_t lowerSide = 0;
    for (;;)
    {
        uint32_t lower = lowerSide & static_cast<uint32_t>(ReadWord(tree, c_lowerLargestWord) >= size);
        if (((FreeSize(tree) - size) >> 31 | lower) == 0)
            return Min(tree, limit);
        tree = Select(lower != 0, ReadWord(tree, c_lowerWord), ReadWord(tree, c_upperWord));
        lowerSide = 1;
    }
}

// Highest fitting block of the tree; 0 for none.
uint32_t kswMemoryAllocator::HighestFit(uint32_t size) const
{
    uint32_t tree = m_freeTree;
    if (tree == 0 || SubtreeLargest(tree, ReadNode(tree)) < size)
        return 0;
    for (;;)
    {
        if (ReadWord(tree, c_upperLargestWord) >= size)
            tree = ReadWord(tree, c_upperWord);
        else if (FreeSize(tree) >= size)
            return tree;
        else
            tree = ReadWord(tree, c_lowerWord);
    }
}

// The highest free block after the top block was taken whole becomes the top block and leaves the
// tree (no block is pending then). None: the end marker.
void kswMemoryAllocator::TakeNextTop()
{
    uint32_t tree = m_freeTree;
    if (tree == 0)
    {
        m_topBlock = GetEndMarkerOffset();
        return;
    }
    for (uint32_t upper = ReadWord(tree, c_upperWord); upper != 0; upper = ReadWord(tree, c_upperWord))
        tree = upper;
    m_topBlock = tree;
    EraseFree(tree);
}

ORV_HEAP_INLINE bool kswMemoryAllocator::IsPending(uint32_t block) const
{
    return ReadWord(block, c_parentWord) == c_pendingMark;
}

ORV_HEAP_INLINE uint32_t kswMemoryAllocator::AreaWord(uint32_t word) const
{
    const uint8_t* bytes = Base() + m_pending + 4 * word;
    UnpoisonMemory(bytes, 4);
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    PoisonMemory(bytes, 4);
    return value;
}

ORV_HEAP_INLINE void kswMemoryAllocator::SetAreaWord(uint32_t word, uint32_t value)
{
    uint8_t* bytes = Base() + m_pending + 4 * word;
    UnpoisonMemory(bytes, 4);
    std::memcpy(bytes, &value, 4);
    PoisonMemory(bytes, 4);
}

// End of the bytes the top block owns: its payload and the first 8 bytes of the next header.
ORV_HEAP_INLINE uint32_t kswMemoryAllocator::TopEnd() const
{
    return m_topBlock + c_headerBytes + FreeSize(m_topBlock) + 8;
}

// The pending area lies at the end of the top block; it is set up when the top block has room.
bool kswMemoryAllocator::HostPending()
{
    if (m_pending != 0)
        return true;
    if (m_topBlock == GetEndMarkerOffset() || FreeSize(m_topBlock) + 8 < c_pendingAreaBytes)
        return false;
    m_pending = TopEnd() - c_pendingAreaBytes;
    for (uint32_t word = 0; word <= c_pendingHeadWord; ++word)
        SetAreaWord(word, 0);
    return true;
}

// The block becomes pending in the next slot; the block held there before joins the tree.
void kswMemoryAllocator::AddPending(uint32_t block)
{
    if (!HostPending())
    {
        InsertFree(block);
        return;
    }
    uint32_t slot = AreaWord(c_pendingHeadWord);
    uint32_t oldest = AreaWord(slot);
    SetAreaWord(slot, block);
    SetAreaWord(c_pendingSlots + slot, FreeSize(block));
    SetAreaWord(c_pendingHeadWord, (slot + 1) % c_pendingSlots);
    WriteWord(block, c_slotWord, slot);
    WriteWord(block, c_parentWord, c_pendingMark);
    if (oldest != 0)
        InsertFree(oldest);
}

void kswMemoryAllocator::RemovePending(uint32_t block)
{
    uint32_t slot = ReadWord(block, c_slotWord);
    SetAreaWord(slot, 0);
    SetAreaWord(c_pendingSlots + slot, 0);
}

// The pending block 'to' of the given size takes the slot of the pending block 'from'.
void kswMemoryAllocator::ReplacePending(uint32_t from, uint32_t to, uint32_t size)
{
    uint32_t slot = ReadWord(from, c_slotWord);
    SetAreaWord(slot, to);
    SetAreaWord(c_pendingSlots + slot, size);
    WriteWord(to, c_slotWord, slot);
    WriteWord(to, c_parentWord, c_pendingMark);
}

// The lowest pending block at or above from that fits and lies below 'below' (0: no limit); else
// below. The slots are scanned without branches; an empty slot holds offset 0, below every from.
ORV_HEAP_INLINE uint32_t kswMemoryAllocator::LowestPending(uint32_t from, uint32_t size, uint32_t below) const
{
    if (m_pending == 0)
        return below;
    const uint8_t* area = Base() + m_pending;
    UnpoisonMemory(area, c_pendingAreaBytes);
    static_assert(c_pendingSlots == c_slotCount, "the slot scan covers every slot");
    int32_t best =
        LowestSlot(area, static_cast<int32_t>(from), below != 0 ? static_cast<int32_t>(below) : INT32_MAX,
                   static_cast<int32_t>(size));
    PoisonMemory(area, c_pendingAreaBytes);
    return best != INT32_MAX ? static_cast<uint32_t>(best) : below;
}

// True when the block is listed in a slot (for checks).
bool kswMemoryAllocator::ListsPending(uint32_t block) const
{
    if (m_pending == 0 || block == 0)
        return false;
    for (uint32_t slot = 0; slot < c_pendingSlots; ++slot)
    {
        if (AreaWord(slot) == block)
            return true;
    }
    return false;
}

// Every pending block joins the tree and the area is given up.
void kswMemoryAllocator::FlushPending()
{
    if (m_pending == 0)
        return;
    uint32_t blocks[c_pendingSlots];
    for (uint32_t slot = 0; slot < c_pendingSlots; ++slot)
        blocks[slot] = AreaWord(slot);
    m_pending = 0;
    for (uint32_t block : blocks)
    {
        if (block != 0)
            InsertFree(block);
    }
}

// The top block's end moved to newEnd (or the area moves to a new top block ending there).
void kswMemoryAllocator::MovePending(uint32_t newEnd)
{
    uint32_t to = newEnd - c_pendingAreaBytes;
    uint8_t* area = Base() + m_pending;
    UnpoisonMemory(area, c_pendingAreaBytes);
    UnpoisonMemory(Base() + to, c_pendingAreaBytes);
    std::memmove(Base() + to, area, c_pendingAreaBytes);
    PoisonMemory(area, c_pendingAreaBytes);
    PoisonMemory(Base() + to, c_pendingAreaBytes);
    m_pending = to;
}

// The hints never decrease from class to class, so raising them from a class upwards while they lie
// below a header is raising each to at least the header. The first few are set without branches
// (almost every run is that short); the stop mark above class 28 is never below a header.
ORV_HEAP_INLINE void kswMemoryAllocator::RaiseHints(int sizeClass, uint32_t header)
{
    m_classes[sizeClass] = header;
    m_classes[sizeClass + 1] = Max(m_classes[sizeClass + 1], header);
    int third = sizeClass + 2 < c_classCount + 1 ? sizeClass + 2 : c_classCount + 1;
    m_classes[third] = Max(m_classes[third], header);
    for (int up = sizeClass + 3; up <= c_classCount && m_classes[up] < header; ++up)
        m_classes[up] = header;
}

// Likewise lowering them from a class downwards to at most the header; the stop mark below class 1
// is never above one.
ORV_HEAP_INLINE void kswMemoryAllocator::LowerHints(int sizeClass, uint32_t header)
{
    m_classes[sizeClass] = Min(m_classes[sizeClass], header);
    m_classes[sizeClass - 1] = Min(m_classes[sizeClass - 1], header);
    for (int down = sizeClass - 2; down >= 1 && m_classes[down] > header; --down)
        m_classes[down] = header;
}

// Every hint naming the header names the other one; one pass over all hints, in vectors.
void kswMemoryAllocator::ReplaceHint(uint32_t from, uint32_t to)
{
    for (int sizeClass = 1; sizeClass <= c_classCount; ++sizeClass)
        m_classes[sizeClass] = m_classes[sizeClass] == from ? to : m_classes[sizeClass];
}

void* kswMemoryAllocator::Allocate(size_t bytes)
{
    ++s_requests;
    if (this == s_pool)
        ++s_poolRequests;
    if (bytes > c_largestRequest)
        return nullptr;
    // The caller's last 8 bytes may lie in the first 8 bytes of the next header.
    uint32_t size = bytes <= 8 ? 16u : ((static_cast<uint32_t>(bytes) - 8 + 15) & ~15u);
    int sizeClass = SizeClassOf(size);

    // The lowest fitting block at or above the class's hint, as a walk from the hint finds it: a few
    // headers from the hint first, then the tree, then the top block (above every other free block).
    uint32_t block = 0;
    uint32_t end = GetEndMarkerOffset();
    uint32_t at = m_classes[sizeClass];
    for (int step = 0; step < c_shortWalk && at != end; ++step)
    {
        Header header = Read(at);
        if (header.size >= static_cast<int32_t>(size))
        {
            block = at;
            break;
        }
        at += c_headerBytes + Magnitude(header.size);
    }
    if (block == 0 && at != end)
        block = FindLowest(at, size);
    // Raising a class's hint past a taken block can leave smaller fitting blocks below it: look
    // there before reporting the heap full.
    if (block == 0 && m_freeBytes >= size)
        block = FindLowest(m_classes[1], size);
    if (block == 0)
        return nullptr;

    Header header = Read(block);
    uint32_t blockSize = static_cast<uint32_t>(header.size);
    // The pending area at the top block's end goes when the top block is taken or left too small.
    if (block == m_topBlock && blockSize - size < c_pendingAreaBytes + c_headerBytes - 8)
        FlushPending();
    uint32_t next;
    if (blockSize - size < 2 * c_headerBytes)
    {
        if (block != m_topBlock)
        {
            if (IsPending(block))
                RemovePending(block);
            else
                EraseFree(block);
        }
        m_freeBytes -= blockSize;
        SetSize(block, -header.size);
        next = block + c_headerBytes + blockSize;
        if (block == m_topBlock)
            TakeNextTop();
    }
    else
    {
        uint32_t rest = blockSize - size - c_headerBytes;
        next = block + c_headerBytes + size;
        Write(next, Header{block, static_cast<int32_t>(rest)});
        SetLink(block + c_headerBytes + blockSize, next);
        SetSize(block, -static_cast<int32_t>(size));
        m_freeBytes -= size + c_headerBytes;
        // The rest takes the block's place: as top block, pending block or tree node.
        if (block == m_topBlock)
            m_topBlock = next;
        else if (IsPending(block))
            ReplacePending(block, next, rest);
        else
            MoveFree(block, next, rest);
    }
    RaiseHints(sizeClass, next);

    void* payload = Base() + block + c_headerBytes;
    UnpoisonMemory(payload, bytes);
    return payload;
}

uint32_t kswMemoryAllocator::FindLowest(uint32_t from, uint32_t size)
{
    uint32_t block = LowestFit(from, size);
    if (block != 0)
        return block;
    uint32_t top = m_topBlock;
    if (top != GetEndMarkerOffset() && top >= from && static_cast<uint32_t>(Read(top).size) >= size)
        return top;
    return 0;
}

void* kswMemoryAllocator::AllocateHigh(size_t bytes)
{
    ++s_requests;
    if (this == s_pool)
        ++s_poolRequests;
    if (bytes > c_largestRequest)
        return nullptr;
    uint32_t size = bytes == 0 ? 16u : ((static_cast<uint32_t>(bytes) + 15) & ~15u);

    // A walk down from the top block stops at the highest block that fits: the top block itself,
    // else the tree's highest. The top block's end moves: the pending blocks join the tree first.
    FlushPending();
    uint32_t block = 0;
    if (m_topBlock != GetEndMarkerOffset() && static_cast<uint32_t>(Read(m_topBlock).size) >= size)
        block = m_topBlock;
    else
        block = HighestFit(size);
    if (block == 0)
        return nullptr;

    Header header = Read(block);
    uint32_t blockSize = static_cast<uint32_t>(header.size);
    uint32_t taken;
    if (blockSize - size < 2 * c_headerBytes)
    {
        if (block != m_topBlock)
            EraseFree(block);
        m_freeBytes -= blockSize;
        SetSize(block, -header.size);
        taken = block;
        if (block == m_topBlock)
            TakeNextTop();
    }
    else
    {
        uint32_t rest = blockSize - size - c_headerBytes;
        taken = block + c_headerBytes + rest;
        Write(taken, Header{block, -static_cast<int32_t>(size)});
        SetLink(block + c_headerBytes + blockSize, taken);
        SetSize(block, static_cast<int32_t>(rest));
        m_freeBytes -= size + c_headerBytes;
        if (block != m_topBlock)
            ResizeFree(block, rest);
    }

    void* payload = Base() + taken + c_headerBytes;
    UnpoisonMemory(payload, bytes);
    return payload;
}

ORV_HEAP_INLINE bool kswMemoryAllocator::IsBlock(uint32_t block) const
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

    // Free blocks are the top block, pending blocks or tree nodes.
    uint32_t next = block + c_headerBytes + size;
    Header nextHeader = Read(next);
    bool nextFree = IsFreeSize(nextHeader.size);
    uint32_t previous = header.link;
    bool previousFree = previous != end && IsFreeSize(Read(previous).size);
    // A pending neighbour joins the tree first, while every header still holds its size.
    if (nextFree && next != m_topBlock && IsPending(next))
    {
        RemovePending(next);
        InsertFree(next);
    }
    if (previousFree && previous != m_topBlock && IsPending(previous))
    {
        RemovePending(previous);
        InsertFree(previous);
    }
    if (nextFree && previousFree)
    {
        // One block from the predecessor over the next block: it is the top block when either was.
        if (next == m_topBlock)
        {
            if (previous != m_topBlock)
                EraseFree(previous);
        }
        else
            EraseFree(next);
    }

    if (nextFree)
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
    // Over the next block only: the released block takes its place.
    if (nextFree && !previousFree && m_topBlock != block)
        MoveFree(next, block, size);

    if (previousFree)
    {
        Header previousHeader = Read(previous);
        if (m_topBlock == block)
            m_topBlock = previous;
        else if (m_topBlock == previous && m_pending != 0)
            MovePending(block + c_headerBytes + size + 8);
        SetLink(block + c_headerBytes + size, previous);
        size += static_cast<uint32_t>(previousHeader.size) + c_headerBytes;
        SetSize(previous, static_cast<int32_t>(size));
        m_freeBytes += c_headerBytes;
        ReplaceHint(block, previous);
        block = previous;
        if (block != m_topBlock)
            ResizeFree(block, size);
    }

    LowerHints(SizeClassOf(size), block);

    if (!nextFree && !previousFree)
    {
        // A block above the top block becomes the top block and the old one joins the tree;
        // otherwise it waits out of the tree among the latest blocks released alone.
        if (block > m_topBlock || m_topBlock == end)
        {
            // The pending area moves to the new top block when it has room.
            if (m_pending != 0 && size + 8 >= c_pendingAreaBytes)
                MovePending(block + c_headerBytes + size + 8);
            else
                FlushPending();
            if (m_topBlock != end)
                InsertFree(m_topBlock);
            m_topBlock = block;
        }
        else
        {
            AddPending(block);
        }
    }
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
    uint32_t pending = 0;
    if (m_pending != 0)
    {
        for (uint32_t slot = 0; slot < c_pendingSlots; ++slot)
            pending = Max(pending, AreaWord(c_pendingSlots + slot));
    }
    uint32_t top = m_topBlock != GetEndMarkerOffset() ? static_cast<uint32_t>(Read(m_topBlock).size) : 0;
    uint32_t tree = m_freeTree != 0 ? SubtreeLargest(m_freeTree, ReadNode(m_freeTree)) : 0;
    return Max(tree, Max(pending, top));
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

    // The pending blocks: distinct free blocks other than the top block, listed in the area at the
    // top block's end with their sizes and slots.
    if (m_pending != 0)
    {
        if (m_topBlock == end || m_pending != TopEnd() - c_pendingAreaBytes ||
            m_pending < m_topBlock + c_headerBytes)
            return fail("pending area %08x is not at the end of the top block %08x", m_pending, m_topBlock);
        if (AreaWord(c_pendingHeadWord) >= c_pendingSlots)
            return fail("pending area %08x names slot %u next", m_pending, AreaWord(c_pendingHeadWord));
        for (uint32_t slot = 0; slot < c_pendingSlots; ++slot)
        {
            uint32_t block = AreaWord(slot);
            if (block == 0)
            {
                if (AreaWord(c_pendingSlots + slot) != 0)
                    return fail("empty pending slot %u holds size %u", slot, AreaWord(c_pendingSlots + slot));
                continue;
            }
            if (block < c_firstBlockOffset || block >= end || (block & 15) != 0 ||
                !IsFreeSize(Read(block).size) || block == m_topBlock)
                return fail("pending free block %08x is no free block (top %08x)", block, m_topBlock);
            if (AreaWord(c_pendingSlots + slot) != FreeSize(block) || ReadWord(block, c_slotWord) != slot)
                return fail("pending free block %08x has a wrong size or slot (%u)", block, slot);
            if (ReadWord(block, c_parentWord) != c_pendingMark)
                return fail("pending free block %08x is not marked (area %08x)", block, m_pending);
            for (uint32_t other = slot + 1; other < c_pendingSlots; ++other)
            {
                if (AreaWord(other) == block)
                    return fail("pending free block %08x is listed twice (area %08x)", block, m_pending);
            }
        }
    }
    // The tree holds every free block but the top block and the pending blocks.
    uint32_t walk = c_firstBlockOffset;
    while (walk != end && (!IsFreeSize(Read(walk).size) || walk == m_topBlock || ListsPending(walk)))
        walk += c_headerBytes + Magnitude(Read(walk).size);
    uint32_t bad = 0;
    uint32_t largest = 0;
    if (const char* fault = ValidateTree(m_freeTree, 0, walk, bad, largest))
        return fail(fault, bad, walk);
    if (walk != end)
        return fail("free block %08x is missing from the free-block tree (end %08x)", walk, end);
    return true;
}

// In address order, every node must be the next free block of the walk. A node holds the largest
// free size of each of its subtrees.
const char* kswMemoryAllocator::ValidateTree(uint32_t tree, uint32_t parent, uint32_t& walk, uint32_t& bad,
                                             uint32_t& largest) const
{
    largest = 0;
    if (tree == 0)
        return nullptr;
    bad = tree;
    if (tree < c_firstBlockOffset || tree >= GetEndMarkerOffset() || (tree & 15) != 0)
        return "free-block tree names %08x, no block (walk at %08x)";
    Node node = ReadNode(tree);
    if (node.parent != parent)
        return "free-block tree node %08x has a wrong parent link (walk at %08x)";
    if (parent != 0 && node.priority > ReadNode(parent).priority)
        return "free-block tree node %08x outranks its parent (walk at %08x)";
    uint32_t lowerLargest = 0;
    if (const char* fault = ValidateTree(node.lower, tree, walk, bad, lowerLargest))
        return fault;
    bad = tree;
    if (tree != walk)
        return "free-block tree holds %08x where the next free block is %08x";
    uint32_t end = GetEndMarkerOffset();
    do
        walk += c_headerBytes + Magnitude(Read(walk).size);
    while (walk != end && (!IsFreeSize(Read(walk).size) || walk == m_topBlock || ListsPending(walk)));
    uint32_t upperLargest = 0;
    if (const char* fault = ValidateTree(node.upper, tree, walk, bad, upperLargest))
        return fault;
    bad = tree;
    if (node.lowerLargest != lowerLargest || node.upperLargest != upperLargest)
        return "free-block tree node %08x holds largest sizes other than its subtrees' (walk at %08x)";
    largest = Max(FreeSize(tree), Max(lowerLargest, upperLargest));
    return nullptr;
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
