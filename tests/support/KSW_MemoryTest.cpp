/*
 * Tests the heap allocator on private heaps laid over a buffer, the main heap behind new and
 * delete, and the small helpers around them. The private-heap tests allocate and release, compare
 * sizes, free totals and hints with worked values, a model or a plain header walk, and let the
 * heap validate itself. Main-heap tests share one running heap, so they compare its free total
 * before and after instead of expecting a fixed figure. Tests that end in a fatal error or shut
 * the heap down do so in a gtest child process, out of reach of the other tests.
 */
#include "support/KSW_Memory.h"
#include "support/KSW_Trace.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{

void TraceToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

// Without the address sanitizer this answers true, so it can only back an EXPECT_TRUE; a check
// that memory is not poisoned would fail in such a build.
bool IsPoisoned(const void* address)
{
#if defined(ORV_ASAN)
    return __asan_address_is_poisoned(address) != 0;
#else
    (void)address;
    return true;
#endif
}

// A heap over a buffer of the main heap.
struct TestHeap
{
    // The 16 spare bytes keep a skewed start inside the buffer: with a skew of 4 the heap's range
    // ends at bytes + 4. The skew must therefore not exceed 16.
    explicit TestHeap(uint32_t bytes, uint32_t skew = 0) : memory(new uint8_t[bytes + 16])
    {
        heap = kswMemoryAllocator::Startup(memory + skew, bytes);
    }
    ~TestHeap() { delete[] memory; }

    // The heap object lies at the start of its own memory, so its address is the base that block,
    // hint and end marker offsets count from.
    uint8_t* Base() const { return reinterpret_cast<uint8_t*>(heap); }
    // Gives the offset of the block's header, which sits 16 bytes below the payload. Hints and the
    // top block are given as header offsets, so this is the value to compare them with.
    uint32_t Offset(const void* payload) const
    {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(payload) - Base()) - 16;
    }

    void ExpectValid() const
    {
        char problem[200] = {};
        EXPECT_TRUE(heap->Validate(problem, sizeof(problem))) << problem;
    }

    uint8_t* memory;
    kswMemoryAllocator* heap;
};

struct BlockInfo
{
    const uint8_t* payload;
    uint32_t size;
    bool isFree;
};

// Copies the walk into a vector, so a test can count blocks or go through them backwards. It is a
// snapshot: the next allocation or release makes it stale.
std::vector<BlockInfo> Blocks(const kswMemoryAllocator* heap)
{
    std::vector<BlockInfo> blocks;
    heap->WalkBlocks(
        [](const void* payload, uint32_t size, bool isFree, void* context)
        {
            static_cast<std::vector<BlockInfo>*>(context)->push_back(
                BlockInfo{static_cast<const uint8_t*>(payload), size, isFree});
        },
        &blocks);
    return blocks;
}

// A block taken from the bottom lets the request run 8 bytes into the header that follows, so only
// bytes - 8 is rounded up to 16: a request of 24 needs a 16-byte block, and 25 needs 32. Requests
// of 0 to 8 bytes would round to 0 and get the smallest block instead.
uint32_t LowBlockSize(size_t bytes)
{
    return bytes <= 8 ? 16u : static_cast<uint32_t>((bytes - 8 + 15) & ~size_t{15});
}

// A block taken from the top is sized for the whole request, without the 8 bytes borrowed from the
// next header: 24 bytes need a 32-byte block here against 16 from the bottom.
uint32_t HighBlockSize(size_t bytes)
{
    return bytes == 0 ? 16u : static_cast<uint32_t>((bytes + 15) & ~size_t{15});
}

} // namespace

TEST(kswMemoryAllocatorTest, StartupLaysOutOneFreeBlock)
{
    TestHeap test(16384);
    // 176 of the 16384 bytes go to the heap's own data and headers, which leaves 16208.
    EXPECT_EQ(test.heap->GetStartupFree(), 16208u);
    EXPECT_EQ(test.heap->GetPoolTotalFree(), 16208u);
    EXPECT_EQ(test.heap->GetPoolLargestFree(), 16208u);
    EXPECT_EQ(test.heap->GetTopBlockOffset(), kswMemoryAllocator::c_firstBlockOffset);
    for (int sizeClass = 1; sizeClass <= kswMemoryAllocator::c_classCount; ++sizeClass)
        EXPECT_EQ(test.heap->GetHintOffset(sizeClass), kswMemoryAllocator::c_firstBlockOffset);
    // The slots on either side of the size classes hold fixed values, the lowest and the highest
    // possible offset.
    EXPECT_EQ(test.heap->GetHintOffset(0), 0u);
    EXPECT_EQ(test.heap->GetHintOffset(29), 0xFFFFFFFFu);
    std::vector<BlockInfo> blocks = Blocks(test.heap);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0].isFree);
    EXPECT_EQ(blocks[0].size, 16208u);
    test.ExpectValid();
    // A heap started later must not replace the main heap as the shared pool.
    EXPECT_NE(kswMemoryAllocator::s_pool, test.heap) << "the main heap came first";

    // An unaligned start is raised to 16 and the count cut to match.
    TestHeap skewed(16384, 4);
    // The start moves up from 4 to 16, which costs 12 bytes. The 16372 left are cut to a multiple
    // of 16, giving 16368.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(skewed.heap) % 16, 0u);
    EXPECT_EQ(skewed.heap->GetTotalBytes(), 16368u);
    EXPECT_EQ(skewed.heap->GetPoolTotalFree(), 16368u - 176u);
    skewed.ExpectValid();
}

// The class is the position of the highest set bit less 3, and at least 1. So 64 to 127 (bit 6) is
// class 3, 128 (bit 7) is class 4, and everything below 32 falls into class 1.
TEST(kswMemoryAllocatorTest, SizeClasses)
{
    const struct
    {
        uint32_t bytes;
        int sizeClass;
    } cases[] = {{0, 1},   {16, 1},  {31, 1},         {32, 2},         {63, 2},         {64, 3},
                 {127, 3}, {128, 4}, {0x7FFFFFF, 23}, {0x8000000, 24}, {0xFFFFFFFF, 28}};
    for (const auto& c : cases)
        EXPECT_EQ(kswMemoryAllocator::GetSizeClass(c.bytes), c.sizeClass) << c.bytes;
}

// Block sizes of requests, from the bottom and from the top, and the exact bytes left usable.
TEST(kswMemoryAllocatorTest, BlockSizeTable)
{
    const struct
    {
        size_t bytes;
        uint32_t low;
        uint32_t high;
    } cases[] = {{0, 16, 16},    {1, 16, 16},       {8, 16, 16},        {9, 16, 16},       {16, 16, 16},
                 {17, 16, 32},   {24, 16, 32},      {25, 32, 32},       {40, 32, 48},      {41, 48, 48},
                 {100, 96, 112}, {1000, 992, 1008}, {4096, 4096, 4096}, {4105, 4112, 4112}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        TestHeap test(16384);
        // Each case gets a fresh heap, so the low block comes from the bottom of one free block
        // and the high block from the top of what is left.
        uint32_t free = test.heap->GetPoolTotalFree();
        auto* low = static_cast<uint8_t*>(test.heap->Allocate(c.bytes));
        ASSERT_NE(low, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(low) % 16, 0u);
        EXPECT_EQ(test.heap->GetBlockSize(low), c.low);
        // The drop is the block plus 16 bytes, because splitting the free block costs a new
        // header.
        EXPECT_EQ(test.heap->GetPoolTotalFree(), free - c.low - 16);
        // Fills exactly the requested bytes. For 24 bytes in a 16-byte block the last 8 land in
        // the next header, and the heap must still validate afterwards.
        std::memset(low, 0xA5, c.bytes);
        EXPECT_TRUE(IsPoisoned(low + c.bytes));

        auto* high = static_cast<uint8_t*>(test.heap->AllocateHigh(c.bytes));
        ASSERT_NE(high, nullptr);
        EXPECT_EQ(test.heap->GetBlockSize(high), c.high);
        EXPECT_EQ(high + c.high, test.Base() + test.heap->GetEndMarkerOffset()) << "carved from the top";
        std::memset(high, 0x5A, c.bytes);
        EXPECT_TRUE(IsPoisoned(high + c.bytes));
        test.ExpectValid();

        test.heap->Deallocate(low);
        test.heap->Deallocate(high);
        // Releasing both blocks has to merge them with the free block between them, which gives
        // back the two split headers as well.
        EXPECT_EQ(test.heap->GetPoolTotalFree(), free);
        EXPECT_TRUE(IsPoisoned(low));
        test.ExpectValid();
    }
}

TEST(kswMemoryAllocatorTest, LargestRequestIsSearchedOneMoreIsRefused)
{
    // The largest request plus 2 MiB leaves room for the heap's own data. The range is mapped
    // without reserving memory, so pages that are not touched cost nothing.
    const size_t bytes = kswMemoryAllocator::c_largestRequest + (2u << 20);
    void* memory =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    {
        kswMemoryAllocator* heap = kswMemoryAllocator::Startup(memory, static_cast<uint32_t>(bytes));
        // One byte more is refused although the mapped heap has a free block that would hold it,
        // so the null comes from the limit and not from lack of space.
        EXPECT_EQ(heap->Allocate(kswMemoryAllocator::c_largestRequest + 1), nullptr);
        EXPECT_EQ(heap->AllocateHigh(kswMemoryAllocator::c_largestRequest + 1), nullptr);
        void* block = heap->Allocate(kswMemoryAllocator::c_largestRequest);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(heap->GetBlockSize(block), kswMemoryAllocator::c_largestRequest);
        heap->Deallocate(block);
        block = heap->AllocateHigh(kswMemoryAllocator::c_largestRequest);
        ASSERT_NE(block, nullptr);
        heap->Deallocate(block);
    }
    // The sanitizer's marks belong to the addresses and outlast the mapping. Left in place, they
    // would raise false reports when something else is mapped there later.
    kswInternal::UnpoisonMemory(memory, bytes);
    munmap(memory, bytes);
}

// A free block whose remainder would be below 16 bytes goes out whole.
TEST(kswMemoryAllocatorTest, SmallRemainderTakesTheWholeBlock)
{
    // A split needs 32 bytes, 16 for the new header and 16 for the smallest block. A request of 56
    // needs 48 of the 64, and the 16 left over go out with it, so the free total drops by 64. A
    // request of 40 needs 32, so the hole splits and the total drops by 32 plus the 16-byte
    // header.
    const struct
    {
        size_t bytes;
        uint32_t blockSize;
        uint32_t freeDrop;
    } cases[] = {{56, 64, 64}, {48, 64, 64}, {40, 32, 48}, {24, 16, 32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        TestHeap test(4096);
        void* hole = test.heap->Allocate(72); // a 64-byte block
        // The guard keeps the hole from merging with the rest of the heap when it is released.
        void* guard = test.heap->Allocate(8);
        test.heap->Deallocate(hole);
        uint32_t free = test.heap->GetPoolTotalFree();
        void* block = test.heap->Allocate(c.bytes);
        // The hole has to be chosen although the large free block behind it would fit as well.
        EXPECT_EQ(block, hole);
        EXPECT_EQ(test.heap->GetBlockSize(block), c.blockSize);
        EXPECT_EQ(free - test.heap->GetPoolTotalFree(), c.freeDrop);
        test.ExpectValid();
        test.heap->Deallocate(block);
        test.heap->Deallocate(guard);
        test.ExpectValid();
    }
}

TEST(kswMemoryAllocatorTest, ReleaseBetweenTwoFreeBlocksMergesAllThree)
{
    TestHeap test(8192);
    void* a = test.heap->Allocate(100);
    void* b = test.heap->Allocate(200);
    void* c = test.heap->Allocate(300);
    void* guard = test.heap->Allocate(8);
    // The sizes are 96, 192 and 304. They are read while the blocks are live, since merging does
    // away with the headers of b and c.
    uint32_t sizeA = test.heap->GetBlockSize(a);
    uint32_t sizeB = test.heap->GetBlockSize(b);
    uint32_t sizeC = test.heap->GetBlockSize(c);
    test.heap->Deallocate(a);
    test.heap->Deallocate(c);
    test.ExpectValid();

    uint32_t free = test.heap->GetPoolTotalFree();
    test.heap->Deallocate(b);
    // Releasing b frees its 192 bytes and also the headers of b and c, which are now plain space:
    // 192 + 32 = 224.
    EXPECT_EQ(test.heap->GetPoolTotalFree(), free + sizeB + 32);
    EXPECT_EQ(test.heap->GetBlockSize(a), sizeA + sizeB + sizeC + 32);
    std::vector<BlockInfo> blocks = Blocks(test.heap);
    // The merged block, the guard and the rest of the heap are left.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks[0].isFree);
    EXPECT_EQ(blocks[0].payload, a);
    EXPECT_FALSE(blocks[1].isFree);
    EXPECT_EQ(test.heap->GetHintOffset(1), test.Offset(a));
    test.ExpectValid();

    // The merged block serves a request as large as the three.
    void* big = test.heap->Allocate(sizeA + sizeB + sizeC + 32 + 8);
    EXPECT_EQ(big, a);
    test.heap->Deallocate(big);
    test.heap->Deallocate(guard);
    EXPECT_EQ(test.heap->GetPoolTotalFree(), test.heap->GetStartupFree());
    test.ExpectValid();
}

// A merge that swallows a hinted header moves the hint down; a later top-end allocation of the
// merged block must not leave a hint inside its payload.
TEST(kswMemoryAllocatorTest, HintsFollowMergedBlocks)
{
    TestHeap test(4096);
    void* a = test.heap->Allocate(8);
    void* b = test.heap->Allocate(8);
    // Both blocks are 16 bytes with a 16-byte header, so the rest of the heap begins 32 bytes
    // after the header of b. The class 5 hint points there because neither small hole could serve
    // that class.
    uint32_t rest = test.Offset(b) + 32;
    EXPECT_EQ(test.heap->GetHintOffset(5), rest);
    test.heap->Deallocate(a);
    test.heap->Deallocate(b);
    for (int sizeClass = 1; sizeClass <= kswMemoryAllocator::c_classCount; ++sizeClass)
        EXPECT_EQ(test.heap->GetHintOffset(sizeClass), kswMemoryAllocator::c_firstBlockOffset) << sizeClass;
    test.ExpectValid();

    // The carved block's payload covers the header the rest of the heap had before the merges.
    void* high = test.heap->AllocateHigh(test.heap->GetPoolTotalFree() - 32);
    ASSERT_LE(static_cast<uint8_t*>(high), test.Base() + rest);
    ASSERT_NE(high, nullptr);
    test.ExpectValid();
    // Overwrites the place where that header was. A hint still pointing there would make the next
    // search read 0xEE bytes as a header.
    std::memset(high, 0xEE, test.heap->GetBlockSize(high));
    // A request of 16 fits the small block left at the bottom, while 2000 must find nothing
    // instead of running into the filled payload.
    EXPECT_NE(test.heap->Allocate(16), nullptr);
    EXPECT_EQ(test.heap->Allocate(2000), nullptr);
    test.ExpectValid();
}

TEST(kswMemoryAllocatorTest, AllocateHighDescendsAndKeepsTheTopBlock)
{
    TestHeap test(4096);
    uint8_t* last = test.Base() + test.heap->GetTotalBytes();
    for (int i = 0; i < 10; ++i)
    {
        auto* block = static_cast<uint8_t*>(test.heap->AllocateHigh(40));
        ASSERT_NE(block, nullptr);
        // A request of 40 takes a 48-byte block and a 16-byte header, so each block starts 64
        // bytes below the one before. The first is measured from the end of the heap, where the
        // end marker takes the place of a header.
        EXPECT_EQ(block + 48 + 16, last) << "directly below the previous block";
        last = block;
    }
    // The blocks are cut from the top of the one free block, whose header stays where it was, so
    // the top block does not move.
    EXPECT_EQ(test.heap->GetTopBlockOffset(), kswMemoryAllocator::c_firstBlockOffset);
    test.ExpectValid();

    // Taking the top block whole moves the top down to the next free block, or the end marker.
    uint32_t whole = test.heap->GetPoolTotalFree();
    void* everything = test.heap->AllocateHigh(whole);
    ASSERT_NE(everything, nullptr);
    EXPECT_EQ(test.heap->GetTopBlockOffset(), test.heap->GetEndMarkerOffset());
    // On a full heap even a request of 0 bytes is refused, since it needs a 16-byte block.
    EXPECT_EQ(test.heap->AllocateHigh(0), nullptr);
    EXPECT_EQ(test.heap->Allocate(0), nullptr);
    test.ExpectValid();
    // This is the lowest of the ten blocks. Its neighbours are both allocated, so it stays on its
    // own and becomes the highest free block.
    test.heap->Deallocate(last);
    EXPECT_EQ(test.heap->GetTopBlockOffset(), test.Offset(last));
    test.ExpectValid();
}

// Allocations and releases in a seeded random order, checked after every step against a model of
// the live blocks and by the heap's own walker.
TEST(kswMemoryAllocatorTest, RandomSequenceMatchesTheModel)
{
    struct Live
    {
        size_t bytes;
        uint32_t blockSize;
        uint8_t fill;
    };
    TestHeap test(256 * 1024);
    // The model holds what each live block should look like, and the vector holds the same
    // payloads so that one can be drawn by index. Both have to be updated together.
    std::map<const uint8_t*, Live> model;
    std::vector<const uint8_t*> order;
    std::mt19937 random(20240611);

    auto checkFill = [](const uint8_t* payload, const Live& live)
    {
        for (size_t i = 0; i < live.bytes; ++i)
        {
            if (payload[i] != live.fill)
                return false;
        }
        return true;
    };
    auto randomSize = [&random]() -> size_t
    {
        // Of the requests, 60 in 100 are 0 to 64 bytes, 35 are 65 to 2064 and 5 are 2048 to 32047,
        // so small holes and large blocks mix.
        uint32_t kind = random() % 100;
        if (kind < 60)
            return random() % 65;
        if (kind < 95)
            return 65 + random() % 2000;
        return 2048 + random() % 30000;
    };

    for (int step = 0; step < 12000; ++step)
    {
        // Filling and draining phases, so that the heap also runs full.
        uint32_t allocateShare = (step / 1000) % 2 == 0 ? 70 : 35;
        uint32_t action = random() % 100;
        if (action < allocateShare || model.empty())
        {
            // The number that chose the action also chooses the end of the heap, so about a third
            // of the allocations come from the top.
            bool high = action % 3 == 0;
            size_t bytes = randomSize();
            uint32_t size = high ? HighBlockSize(bytes) : LowBlockSize(bytes);
            uint32_t freeBefore = test.heap->GetPoolTotalFree();
            auto* block =
                static_cast<uint8_t*>(high ? test.heap->AllocateHigh(bytes) : test.heap->Allocate(bytes));
            if (block == nullptr)
            {
                // A refusal is right only when even the largest free block is too small for the
                // rounded size.
                ASSERT_LT(test.heap->GetPoolLargestFree(), size)
                    << "refused although a block fits, step " << step;
                continue;
            }
            uint32_t blockSize = test.heap->GetBlockSize(block);
            // The block is 16 bytes larger than needed when the remainder was too small to split
            // off.
            ASSERT_TRUE(blockSize == size || blockSize == size + 16) << "step " << step;
            uint32_t drop = freeBefore - test.heap->GetPoolTotalFree();
            // After a split the free total drops by the block and a new header; when the free
            // block went out whole it drops by the block alone. For a needed size of 48 that is 64
            // after a split, and 48 or 64 without one.
            ASSERT_TRUE((blockSize == size && drop == size + 16) || drop == blockSize) << "step " << step;
            ASSERT_EQ(model.count(block), 0u);
            if (high)
            {
                // An allocation from the top has to use the highest free block that fits, so no
                // free block above it may still be large enough.
                for (const BlockInfo& info : Blocks(test.heap))
                    ASSERT_FALSE(info.isFree && info.payload > block && info.size >= size)
                        << "a higher free block fits, step " << step;
            }
            auto fill = static_cast<uint8_t>(random());
            // Only the requested bytes are filled, and these are the bytes checkFill reads back.
            // An overlap with another block or a header written into the payload would change
            // them.
            std::memset(block, fill, bytes);
            model[block] = Live{bytes, blockSize, fill};
            order.push_back(block);
        }
        else
        {
            size_t index = random() % order.size();
            const uint8_t* block = order[index];
            // Moves the last entry into the gap, so removal needs no shifting; the order of the
            // vector carries no meaning.
            order[index] = order.back();
            order.pop_back();
            ASSERT_TRUE(checkFill(block, model[block])) << "step " << step;
            model.erase(block);
            test.heap->Deallocate(const_cast<uint8_t*>(block));
        }

        char problem[200] = {};
        ASSERT_TRUE(test.heap->Validate(problem, sizeof(problem))) << "step " << step << ": " << problem;
        size_t allocated = 0;
        for (const BlockInfo& info : Blocks(test.heap))
        {
            if (info.isFree)
                continue;
            ++allocated;
            // Each allocated block of the walk must be in the model with the same size. Together
            // with the equal counts this proves that no live block was lost and none was made up.
            auto live = model.find(info.payload);
            ASSERT_NE(live, model.end()) << "step " << step;
            ASSERT_EQ(info.size, live->second.blockSize) << "step " << step;
        }
        ASSERT_EQ(allocated, model.size()) << "step " << step;
        // Reading all payloads back is left to every 97th step. A block being released has its
        // fill checked on any step.
        if (step % 97 == 0)
        {
            for (const auto& [payload, live] : model)
                ASSERT_TRUE(checkFill(payload, live)) << "step " << step;
        }
    }
    for (const auto& [payload, live] : model)
        test.heap->Deallocate(const_cast<uint8_t*>(payload));
    // With everything released, the heap must have merged back to its first free total, whatever
    // the order of the releases.
    EXPECT_EQ(test.heap->GetPoolTotalFree(), test.heap->GetStartupFree());
    test.ExpectValid();
}

// The block every allocation takes, found the plain way: walking the headers from the class's hint
// (then from the class-1 hint), or down from the top block for allocate-high. The heap searches its
// free-block tree instead and must pick the same address every time. Each mix is a seed, a heap
// size, the shares of small and of allocate-high requests and the share of releases of one of the
// latest blocks: small blocks leave 16-byte holes, a small heap runs full, many high requests carve
// tree blocks from their top, recent blocks released and taken again pass through the blocks that
// wait out of the tree. A tiny heap checked after every step keeps a small top block, so the list of
// waiting blocks at its end moves with it, is given up and comes back.
struct WalkMix
{
    uint32_t seed;
    uint32_t heapBytes;
    uint32_t smallShare;
    uint32_t highShare;
    uint32_t recentShare;
    // Steps between two validations of the heap. It divides the step number, so it must not be 0;
    // a value of 1 checks after each step.
    int checkEvery;
};

class kswMemoryAllocatorWalkTest : public ::testing::TestWithParam<WalkMix>
{
};

TEST_P(kswMemoryAllocatorWalkTest, ChoosesTheBlockAHeaderWalkChooses)
{
    const WalkMix mix = GetParam();
    TestHeap test(mix.heapBytes);
    kswMemoryAllocator* heap = test.heap;
    const uint8_t* base = test.Base();
    auto offsetOf = [&](const BlockInfo& info) { return static_cast<uint32_t>(info.payload - base) - 16; };
    // Returns the first free block of at least the given size whose header lies in [from, to). The
    // walk runs in address order, so the first match is the lowest one. The result points into the
    // caller's vector and is valid only as long as that is.
    auto lowest = [&](const std::vector<BlockInfo>& blocks, uint32_t from, uint32_t to,
                      uint32_t size) -> const BlockInfo*
    {
        for (const BlockInfo& info : blocks)
        {
            uint32_t offset = offsetOf(info);
            if (offset >= from && offset < to && info.isFree && info.size >= size)
                return &info;
        }
        return nullptr;
    };
    // Where the payload of an allocation will be, or null when the walk finds nothing.
    auto expected = [&](size_t bytes, bool high) -> const uint8_t*
    {
        std::vector<BlockInfo> blocks = Blocks(heap);
        if (high)
        {
            uint32_t size = HighBlockSize(bytes);
            for (auto info = blocks.rbegin(); info != blocks.rend(); ++info)
            {
                // Goes down from the top block: blocks with a header above it are passed over,
                // then those that are allocated or too small.
                if (offsetOf(*info) > heap->GetTopBlockOffset() || !info->isFree || info->size < size)
                    continue;
                // The new block is cut from the upper end, so its payload starts rest bytes
                // higher. With 96 bytes free and 48 needed, rest is 48: the payload moves up by
                // 48, and 16 bytes of header and a 32-byte free block stay below. Under 32 bytes
                // there is no room for both, and the block goes out whole.
                uint32_t rest = info->size - size;
                return rest < 32 ? info->payload : info->payload + rest;
            }
            return nullptr;
        }
        uint32_t size = LowBlockSize(bytes);
        // The class is taken from the rounded block size, not from the request. The hint is only
        // where the search begins, so blocks below it may fit too.
        uint32_t hint = heap->GetHintOffset(kswMemoryAllocator::GetSizeClass(size));
        const BlockInfo* found = lowest(blocks, hint, UINT32_MAX, size);
        // The second pass covers only the part below the hint, from the class-1 hint up, because
        // everything from the hint onwards was just searched.
        if (found == nullptr && heap->GetPoolTotalFree() >= size)
            found = lowest(blocks, heap->GetHintOffset(1), hint, size);
        return found != nullptr ? found->payload : nullptr;
    };

    std::mt19937 random(mix.seed);
    std::vector<void*> live;
    for (int step = 0; step < 20000; ++step)
    {
        // Phases that fill the heap and phases that drain it.
        uint32_t allocateShare = (step / 1500) % 2 == 0 ? 65 : 35;
        if (random() % 100 < allocateShare || live.empty())
        {
            uint32_t kind = random() % 100;
            // Below the small share a request is 0 to 79 bytes, then up to 97 in 100 it is 80 to
            // 3079, and the last 3 in 100 are 4096 to 64095.
            size_t bytes = kind < mix.smallShare ? random() % 80
                           : kind < 97           ? 80 + random() % 3000
                                                 : 4096 + random() % 60000;
            bool high = random() % 100 < mix.highShare;
            // The prediction has to come first, because the allocation changes the blocks and
            // hints it is worked out from.
            const uint8_t* want = expected(bytes, high);
            void* got = high ? heap->AllocateHigh(bytes) : heap->Allocate(bytes);
            // Null has to match as well: the heap may refuse only when the walk finds no block.
            ASSERT_EQ(got, want) << "step " << step << (high ? ": high " : ": low ") << bytes << " bytes";
            if (got != nullptr)
                live.push_back(got);
        }
        else
        {
            size_t recent = live.size() < 8 ? live.size() : 8;
            // A mix with a recent share of 0 draws no random number here, so changing the share
            // from 0 also changes the sequence of steps that follows.
            bool latest = mix.recentShare > 0 && random() % 100 < mix.recentShare;
            // A recent release picks one of the last eight entries. Since removal moves the last
            // entry into the gap, these are only roughly the newest blocks.
            size_t index = latest ? live.size() - 1 - random() % recent : random() % live.size();
            heap->Deallocate(live[index]);
            live[index] = live.back();
            live.pop_back();
        }
        if (step % mix.checkEvery == 0)
        {
            char problem[200] = {};
            ASSERT_TRUE(heap->Validate(problem, sizeof(problem))) << "step " << step << ": " << problem;
            uint32_t largest = 0;
            for (const BlockInfo& info : Blocks(heap))
                largest = info.isFree && info.size > largest ? info.size : largest;
            // The largest free block the heap reports must equal the one found by looking at each
            // block.
            ASSERT_EQ(heap->GetPoolLargestFree(), largest) << "step " << step;
        }
    }
    for (void* block : live)
        heap->Deallocate(block);
    EXPECT_EQ(heap->GetPoolTotalFree(), heap->GetStartupFree());
    test.ExpectValid();
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, kswMemoryAllocatorWalkTest,
    ::testing::Values(WalkMix{5150, 1024 * 1024, 70, 25, 0, 64}, WalkMix{1701, 1024 * 1024, 90, 5, 0, 64},
                      WalkMix{42, 256 * 1024, 60, 50, 0, 64}, WalkMix{9001, 4096 * 1024, 80, 0, 0, 64},
                      WalkMix{777, 1024 * 1024, 85, 0, 70, 64}, WalkMix{31337, 512 * 1024, 60, 30, 50, 64},
                      WalkMix{2718, 48 * 1024, 70, 20, 60, 1}));

TEST(kswMemoryAllocatorTest, LargestFreeWarnsDuringRealTimePeriods)
{
    struct Capture
    {
        std::string text;
        static void Hook(const char* text, size_t length, void* context)
        {
            static_cast<Capture*>(context)->text.append(text, length);
        }
    } capture;
    host::SetDebugHook(&Capture::Hook, &capture);
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    uint32_t largest = kswMemoryAllocator::GetLargestFree();
    // Outside real-time periods the call is silent; the text compared at the end comes from the
    // second call alone.
    EXPECT_EQ(capture.text, "");
    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    kswMemoryAllocator::GetLargestFree();
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    // The hook has to go before the function ends, as it holds the address of a local variable.
    host::SetDebugHook(nullptr, nullptr);
    EXPECT_EQ(capture.text,
              "[Perform] kswMemoryAllocator::GetLargestFree() should never be called during real-time "
              "periods - it's very very slow!\n");
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, kswMemoryAllocator::GetTotalFree());
}

TEST(kswMemoryAllocatorDeathTest, ReleasingWhatIsNotAnAllocatedBlockIsFatal)
{
    // Used as a regular expression, hence the escaped parentheses. The address differs from run to
    // run, so any hexadecimal number is accepted.
    const char* c_message =
        "kswMemoryAllocator::Deallocate\\(\\) -- 0x[0-9a-f]+ is not an allocated block of the heap";
    const struct
    {
        const char* name;
        void (*release)(kswMemoryAllocator* heap);
    } cases[] = {
        {"twice",
         [](kswMemoryAllocator* heap)
         {
             void* block = heap->Allocate(32);
             // Keeps the first block from merging into the rest of the heap, so its header is
             // still in place, marked free, when it is released again.
             heap->Allocate(32);
             heap->Deallocate(block);
             heap->Deallocate(block);
         }},
        {"twice after a merge",
         [](kswMemoryAllocator* heap)
         {
             void* a = heap->Allocate(32);
             void* b = heap->Allocate(32);
             heap->Deallocate(a);
             // Here b merges into the free space around it, so the second release names an address
             // whose header is no longer one of the heap's blocks.
             heap->Deallocate(b);
             heap->Deallocate(b);
         }},
        {"inside a payload",
         [](kswMemoryAllocator* heap) { heap->Deallocate(static_cast<uint8_t*>(heap->Allocate(100)) + 32); }},
        {"the control block", [](kswMemoryAllocator* heap) { heap->Deallocate(heap); }},
        {"the end marker", [](kswMemoryAllocator* heap)
         { heap->Deallocate(reinterpret_cast<uint8_t*>(heap) + heap->GetEndMarkerOffset() + 16); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                TraceToStderr();
                TestHeap test(4096);
                c.release(test.heap);
            },
            testing::ExitedWithCode(1), c_message);
    }

    // The same message is expected when the double release comes through operator delete on the
    // main heap. The volatile pointer is read anew for each delete, so the compiler cannot tell
    // that both get the same block.
    EXPECT_EXIT(
        {
            TraceToStderr();
            void* volatile block = ::operator new(48);
            ::operator delete(block);
            ::operator delete(block);
        },
        testing::ExitedWithCode(1), c_message);
}

TEST(kswMemoryManagerTest, MainHeapRunsFromStaticInitialisation)
{
    EXPECT_TRUE(kswMemoryHeap_IsRunning);
    ASSERT_NE(g_kswMemoryPool, nullptr);
    EXPECT_EQ(kswMemoryAllocator::s_pool, g_kswMemoryPool);
    // The total is the configured heap size cut down to whole KiB, and the heap itself is 0x20000
    // bytes (128 KiB) smaller.
    EXPECT_EQ(static_cast<uint64_t>(kswPS2TotalMemory), hostSettings::Current().heapBytes & ~uint64_t{1023});
    EXPECT_EQ(kswMemoryHeap_HeapSize, kswPS2TotalMemory - 0x20000);
    EXPECT_EQ(static_cast<uint8_t*>(kswMemoryHeap_EndAddress) -
                  static_cast<uint8_t*>(kswMemoryHeap_StartAddress),
              static_cast<ptrdiff_t>(kswMemoryHeap_HeapSize));
    EXPECT_TRUE(ee::IsMallocBlock(kswMemoryHeap_StartAddress));
    EXPECT_EQ(kswMemoryAllocator::GetTotalFree(), g_kswMemoryPool->GetPoolTotalFree());

    // An ordinary new must land in this heap, which shows that the replaced operators are in use.
    int* object = new int(7);
    EXPECT_TRUE(g_kswMemoryPool->Contains(object));
    delete object;

    EXPECT_EQ(kswMemoryManager::GetPartitionSize(kswMemoryManager::MemoryType_Main), 0);
    EXPECT_EQ(kswMemoryManager::GetPartitionSize(kswMemoryManager::MemoryType_RenderDMA), 0x300000);
    EXPECT_EQ(kswMemoryManager::GetPartitionSize(kswMemoryManager::MemoryType_Spare), 0x300000);
    EXPECT_EQ(kswMemoryManager::GetCurrentID(), 1);
    EXPECT_FALSE(kswMemoryManager::GetAllocateHigh());

    const char* prefixes[][2] = {{"SP", "Spindle Graphics Library"},
                                 {"HR", "Kelp File Library"},
                                 {"CT", "Cantor Sound Library"},
                                 {"KSW", "KSW Support Library"},
                                 {"ML", "Maths Library"},
                                 {"QK", "Quokka User Interface Library"}};
    ASSERT_EQ(g_packagePrefixCount, 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(g_packagePrefixArray[i].prefix, prefixes[i][0]);
        EXPECT_STREQ(g_packagePrefixArray[i].libraryName, prefixes[i][1]);
    }
}

// The probe finds the largest block, to 1 KiB, that the C library still has.
TEST(kswMemoryManagerTest, ProbeFindsTheLargestMallocBlock)
{
    // The size is pinned from both sides: a block of this size can be had, and one of 1 KiB more
    // cannot.
    uint32_t size = kswInternal_FindHeapSizeInBytes();
    ASSERT_GT(size, 0u);
    EXPECT_EQ(size % 1024, 0u);
    void* block = ee::Malloc(size);
    EXPECT_NE(block, nullptr);
    // The block has to go back before the second try, which would otherwise fail for want of the
    // space held here and prove nothing.
    ee::Free(block);
    block = ee::Malloc(size + 1024);
    EXPECT_EQ(block, nullptr);
    ee::Free(block);
}

TEST(kswMemoryManagerTest, NewOfZeroBytesGivesDistinctBlocks)
{
    // C++ asks for a distinct non-null pointer even for zero bytes. The heap gives one because its
    // smallest block is 16 bytes.
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    char* c = new char[0];
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    EXPECT_TRUE(g_kswMemoryPool->Contains(a));
    ::operator delete(a);
    ::operator delete(b);
    delete[] c;
}

TEST(kswMemoryManagerTest, AllocateHighSwitchTakesDescendingBlocksFromTheTop)
{
    constexpr int c_count = 8;
    char* blocks[c_count];
    char* low = new char[100];
    // The switch applies to all allocations through new. It is set back before the checks, so that
    // whatever gtest allocates comes from the usual end again.
    bool saved = kswMemoryManager::GetAllocateHigh();
    kswMemoryManager::SetAllocateHigh(true);
    for (char*& block : blocks)
        block = new char[100];
    kswMemoryManager::SetAllocateHigh(saved);

    for (int i = 1; i < c_count; ++i)
        EXPECT_LT(blocks[i], blocks[i - 1]);
    EXPECT_GT(blocks[c_count - 1], low);
    // The 1 MiB of slack allows for other blocks that already lie at the top of the heap.
    EXPECT_GT(blocks[0], static_cast<char*>(kswMemoryHeap_EndAddress) - (1 << 20));
    for (char* block : blocks)
        delete[] block;
    delete[] low;
}

TEST(kswMemoryManagerTest, EveryNewAndDeleteFormUsesTheHeap)
{
    // An alignment of 256 is above what plain new provides, so new and delete of this type use the
    // forms that take an alignment. Its size is rounded up from 300 to 512.
    struct alignas(256) Wide
    {
        char bytes[300];
    };
    // Each form below has a matching release, and the free total at the end must equal this one. A
    // form that did not reach the heap's release would leave a difference.
    uint32_t free = g_kswMemoryPool->GetPoolTotalFree();

    Wide* wide = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    EXPECT_TRUE(g_kswMemoryPool->Contains(wide));
    std::memset(wide, 1, sizeof(Wide));
    Wide* wides = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wides) % 256, 0u);
    std::memset(wides, 2, 3 * sizeof(Wide));
    void* aligned = ::operator new (10, std::align_val_t{64}, std::nothrow);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    int* plain = new (std::nothrow) int[4];
    EXPECT_TRUE(g_kswMemoryPool->Contains(plain));
    // The non-throwing form and kswMallocRelease return null for a request over the limit, where
    // plain new ends the program with an out-of-memory error.
    EXPECT_EQ(::operator new(kswMemoryAllocator::c_largestRequest + 1, std::nothrow), nullptr);
    EXPECT_EQ(kswMallocRelease(kswMemoryAllocator::c_largestRequest + 1), nullptr);

    delete wide;
    delete[] wides;
    ::operator delete (aligned, std::align_val_t{64}, std::nothrow);
    ::operator delete[](plain, std::nothrow);
    auto* sized = new uint64_t(5);
    delete sized; // the sized form where the compiler uses it
    void* release = kswMallocRelease(24);
    kswFreeRelease(release);
    EXPECT_EQ(g_kswMemoryPool->GetPoolTotalFree(), free);
}

TEST(kswMemoryManagerTest, ForeignBlocksGoBackToTheirAllocator)
{
    // This block comes from the C library and not from the heap, so operator delete has to
    // recognise it and hand it back there. The volatile pointer hides the mixed pair from the
    // compiler.
    void* volatile fromLibrary = std::malloc(40);
    ::operator delete(fromLibrary);
    void* fromArena = ee::Malloc(40);
    ASSERT_TRUE(ee::IsMallocBlock(fromArena));
    ::operator delete(fromArena);
    // The arena's first fit hands the same block out again once it was freed.
    void* again = ee::Malloc(40);
    // Getting the same address again shows that operator delete really returned the block to the
    // arena and did not just ignore it.
    EXPECT_EQ(again, fromArena);
    ee::Free(again);
}

// A block allocated before the shutdown has no heap to return to, so its release must do nothing.
// Later allocations come from the C library arena instead. The child gathers its results in one
// flag and reports them by exit status, and _exit keeps static destructors from running after the
// shutdown.
TEST(kswMemoryManagerDeathTest, ShutDownHeapIgnoresReleases)
{
    EXPECT_EXIT(
        {
            char* old = new char[64];
            kswMemoryManager_Shutdown();
            bool ok = !kswMemoryHeap_IsRunning && g_kswMemoryPool == nullptr &&
                      kswMemoryAllocator::s_pool == nullptr;
            delete[] old;
            char* late = new char[64];
            ok = ok && ee::IsMallocBlock(late) && kswMemoryAllocator::GetTotalFree() == 0;
            delete[] late;
            _exit(ok ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// The heap already runs from static initialisation, so a single call here is the second start.
TEST(kswMemoryManagerDeathTest, StartingTwiceIsFatal)
{
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswMemoryManager_Startup();
        },
        testing::ExitedWithCode(1), "kswMemoryManager_Startup\\(\\) -- Startup/Shutdown mismatch");
}

TEST(kswMemoryManagerDeathTest, OutOfMemoryIsFatalAndNamesTheRequest)
{
    // The request is exactly the largest one allowed, so the heap searches for it and fails for
    // lack of space. The new handler must run before the report is printed.
    EXPECT_EXIT(
        {
            TraceToStderr();
            g_memoryNewHandler = [] { host::DebugWrite("new handler called\n"); };
            void* volatile block = ::operator new(kswMemoryAllocator::c_largestRequest);
            (void)block;
        },
        testing::ExitedWithCode(1),
        "new handler called.*kswInternal_HandleOutOfMemoryError\\(\\) -- out of memory: 134217728 bytes "
        "requested, "
        "[0-9]+ bytes free, largest free block [0-9]+ bytes");

    // The aligned block asks for alignment - 1 extra bytes, so that an aligned address is sure to
    // lie inside: 134217728 + 63 = 134217791. The message names this padded size.
    EXPECT_EXIT(
        {
            TraceToStderr();
            kswMemoryAlignedBlock block;
            block.SetAllocateHigh(true);
            block.Allocate(kswMemoryAllocator::c_largestRequest, 64);
        },
        testing::ExitedWithCode(1), "out of memory: 134217791 bytes requested");
}

TEST(kswMemoryAlignedBlockTest, AlignsAndReleases)
{
    const uint32_t alignments[] = {0, 1, 16, 64, 4096};
    for (uint32_t alignment : alignments)
    {
        SCOPED_TRACE(alignment);
        uint32_t free = g_kswMemoryPool->GetPoolTotalFree();
        kswMemoryAlignedBlock block;
        auto* aligned = static_cast<uint8_t*>(block.Allocate(1000, alignment));
        ASSERT_NE(block.GetBlock(), nullptr);
        // Alignments 0 and 1 both mean no demand, and the choice of 1 as divisor avoids dividing
        // by zero.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % (alignment > 1 ? alignment : 1), 0u);
        EXPECT_GE(aligned, block.GetBlock());
        std::memset(aligned, 0x3C, 1000);
        block.Deallocate();
        EXPECT_EQ(block.GetBlock(), nullptr);
        // A second release must do nothing, since the first one cleared the pointer.
        block.Deallocate();
        EXPECT_EQ(g_kswMemoryPool->GetPoolTotalFree(), free);
    }

    uint32_t free = g_kswMemoryPool->GetPoolTotalFree();
    {
        kswMemoryAlignedBlock high;
        high.SetAllocateHigh(true);
        void* aligned = high.Allocate(0, 128);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);
        EXPECT_GT(high.GetBlock(), static_cast<char*>(kswMemoryHeap_EndAddress) - (1 << 20));
        // A second block replaces the first.
        high.Allocate(64, 16);
    }
    // The total is back where it was only if the second Allocate released the first block and the
    // destructor released the second.
    EXPECT_EQ(g_kswMemoryPool->GetPoolTotalFree(), free);
}

TEST(kswFixedStorageAllocatorTest, HandsOutEveryBlockThenReusesReleasedOnes)
{
    auto* pool = new kswFixedStorageAllocator<16, 4>;
    void* blocks[4];
    for (int i = 0; i < 4; ++i)
    {
        blocks[i] = pool->Allocate();
        ASSERT_NE(blocks[i], nullptr);
        EXPECT_TRUE(pool->Contains(blocks[i]));
        EXPECT_EQ(static_cast<uint8_t*>(blocks[i]) - static_cast<uint8_t*>(blocks[0]), 16 * i);
    }
    // With all four blocks out the pool returns null and does not fall back on the heap.
    EXPECT_EQ(pool->Allocate(), nullptr);
    EXPECT_EQ(pool->GetHandedOutCount(), 4u);
    pool->Deallocate(blocks[1]);
    pool->Deallocate(blocks[3]);
    EXPECT_TRUE(IsPoisoned(blocks[1]));
    // Released blocks come back last in, first out: block 3 was released after block 1, so it is
    // handed out first.
    EXPECT_EQ(pool->Allocate(), blocks[3]);
    EXPECT_EQ(pool->Allocate(), blocks[1]);
    EXPECT_EQ(pool->Allocate(), nullptr);
    // The address just past the last block is outside the pool, so the upper bound is exclusive.
    EXPECT_FALSE(pool->Contains(static_cast<uint8_t*>(blocks[3]) + 16));
    delete pool;
}

TEST(kswClearMapOfPointersTest, DeletesValuesInKeyOrderAndClears)
{
    struct Owned
    {
        int key;
        std::vector<int>* deleted;
        ~Owned() { deleted->push_back(key); }
    };
    std::vector<int> deleted;
    std::map<int, Owned*> map;
    // The keys go in out of order, but the map iterates in key order, so the deletions are
    // recorded as 1, 3, 5.
    for (int key : {5, 1, 3})
        map[key] = new Owned{key, &deleted};
    kswClearMapOfPointers(map);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(deleted, (std::vector<int>{1, 3, 5}));
}

TEST(kswScratchPadTest, HeapCoversTheScratchpadAfterItsData)
{
    ASSERT_NE(kswScratchPad::s_alloc, nullptr);
    uint8_t* pad = ee::ScratchPad();
    // The first 16 bytes of the pad hold fixed data. The heap begins right after them and takes
    // the rest of the 16 KiB, less the same 176 bytes of overhead as any other heap.
    EXPECT_EQ(g_kswScratchPadDataEnd, pad + 16);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(kswScratchPad::s_alloc), pad + 16);
    EXPECT_EQ(kswScratchPad::s_alloc->GetTotalBytes(), 16384u - 16u);
    uint32_t free = kswScratchPad::s_alloc->GetPoolTotalFree();
    EXPECT_EQ(free, 16384u - 16u - 176u);
    // A scratch pad block is a request of its kind of heap but not of the game heap.
    const uint64_t requests = kswMemoryAllocator::GetRequestCount();
    const uint64_t poolRequests = kswMemoryAllocator::GetPoolRequestCount();
    auto* block = static_cast<uint8_t*>(kswScratchPad::s_alloc->Allocate(1536));
    EXPECT_EQ(kswMemoryAllocator::GetRequestCount(), requests + 1);
    EXPECT_EQ(kswMemoryAllocator::GetPoolRequestCount(), poolRequests);
    // The volatile pointer keeps the compiler from dropping the new and delete as a pair without
    // effect. The new counts as one request to the game heap and the delete as none.
    int* volatile held = new int(1);
    delete held;
    EXPECT_EQ(kswMemoryAllocator::GetPoolRequestCount(), poolRequests + 1);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(block, pad + 16);
    EXPECT_LE(block + 1536, pad + ee::c_scratchPadBytes);
    std::memset(block, 0, 1536);
    kswScratchPad::s_alloc->Deallocate(block);
    EXPECT_EQ(kswScratchPad::s_alloc->GetPoolTotalFree(), free);
    EXPECT_NE(kswMemoryAllocator::s_pool, kswScratchPad::s_alloc);
}
