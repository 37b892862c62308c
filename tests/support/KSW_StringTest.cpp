/*
 * Exercises the string memory manager, the allocator built on it and the string helpers. Short
 * requests move from the small store to the medium one, then the overflow heap and at last the
 * general heap g_kswMemoryPool as each fills up, and a release has to reach the store that owns
 * the block. Two tests record the general heap's free count first and compare it at the end, so
 * all that they take must be given back before that check. The allocator's counters and the shared
 * manager outlive a test, so allocation counts are compared with values read at its start.
 */
#include "support/KSW_String.h"

#include "support/KSW_Memory.h"
#include "platform/host/HOST_Containers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Store = kswStringManager::Store;

// Takes blocks of a size until one comes from another store; returns them all, that one last.
std::vector<void*> TakeWhile(kswStringManager& manager, size_t bytes, Store store)
{
    std::vector<void*> blocks;
    for (;;)
    {
        void* block = manager.Allocate(bytes);
        blocks.push_back(block);
        // Null is tested first, so GetStore is not asked about a failed allocation. The vector
        // therefore has at least one element, and its last one is the block that does not belong
        // to the store.
        if (block == nullptr || manager.GetStore(block) != store)
            return blocks;
    }
}

} // namespace

TEST(kswStringManagerTest, StoresFillInOrderSmallMediumOverflowGeneral)
{
    uint32_t heapFree = g_kswMemoryPool->GetPoolTotalFree();
    auto* manager = new kswStringManager;
    ASSERT_TRUE(manager->IsStarted());
    const kswStringManager::Pool& overflow = manager->GetOverflowPool();
    EXPECT_EQ(overflow.m_size, 0x10000);
    // The heap's own bookkeeping takes 65536 - 65360 = 176 bytes before the first block is handed
    // out.
    EXPECT_EQ(overflow.m_heap->GetPoolTotalFree(), 65360u);

    std::vector<void*> small = TakeWhile(*manager, 16, kswStringManager::Store_Small);
    // 25000 small blocks and the one medium block that ended the run.
    EXPECT_EQ(small.size(), 25001u);
    EXPECT_EQ(manager->GetStore(small.back()), kswStringManager::Store_Medium);

    std::vector<void*> medium = TakeWhile(*manager, 16, kswStringManager::Store_Medium);
    // small.back() already holds a medium block, so this run gets 2499 more and then one overflow
    // block: the medium store has 2500 in total.
    EXPECT_EQ(medium.size(), 2500u);
    EXPECT_EQ(manager->GetStore(medium.back()), kswStringManager::Store_Overflow);

    std::vector<void*> spilled = TakeWhile(*manager, 16, kswStringManager::Store_Overflow);
    void* general = spilled.back();
    spilled.pop_back();
    // medium.back() is the first overflow block. Moving it makes spilled hold exactly the overflow
    // blocks, which the m_blocksInUse checks count, and leaves medium with medium blocks only.
    spilled.push_back(medium.back());
    medium.pop_back();
    EXPECT_EQ(manager->GetStore(general), kswStringManager::Store_General);
    EXPECT_TRUE(g_kswMemoryPool->Contains(general));
    EXPECT_LT(overflow.m_heap->GetPoolTotalFree(), 32u);
    EXPECT_EQ(overflow.m_blocksInUse, static_cast<int32_t>(spilled.size()));
    // The peak is measured as pool size less free bytes, so it includes the 176 bytes of
    // bookkeeping.
    EXPECT_EQ(overflow.m_peakBytes, 0x10000 - static_cast<int32_t>(overflow.m_heap->GetPoolTotalFree()));

    // Releases go back to the store that owns the block.
    uint32_t generalFree = g_kswMemoryPool->GetPoolTotalFree();
    manager->Deallocate(general);
    EXPECT_GT(g_kswMemoryPool->GetPoolTotalFree(), generalFree);
    manager->Deallocate(spilled.back());
    spilled.pop_back();
    EXPECT_EQ(overflow.m_blocksInUse, static_cast<int32_t>(spilled.size()));
    void* reused = small[100];
    manager->Deallocate(reused);
    // The small store was full, so the block just released is its only free one. Taking it fills
    // the store again, which the medium check below depends on.
    EXPECT_EQ(manager->Allocate(8), reused);
    void* mediumBlock = medium[7];
    manager->Deallocate(mediumBlock);
    EXPECT_EQ(manager->Allocate(16), mediumBlock)
        << "an exhausted small pool sends short strings to the medium one";

    // Releasing blocks must lower the count in use but leave the peak where it was.
    int32_t peak = overflow.m_peakBytes;
    for (void* block : spilled)
        manager->Deallocate(block);
    EXPECT_EQ(overflow.m_blocksInUse, 0);
    EXPECT_EQ(overflow.m_heap->GetPoolTotalFree(), 65360u);
    EXPECT_EQ(overflow.m_peakBytes, peak);
    for (void* block : small)
        manager->Deallocate(block);
    for (void* block : medium)
        manager->Deallocate(block);
    delete manager;
    for (std::vector<void*>* blocks : {&small, &medium, &spilled})
    {
        // clear() keeps the capacity, so each vector also has to give up its buffer; one drawn
        // from the general heap would otherwise look like a leak in the last check.
        blocks->clear();
        hostShrinkToFit(*blocks);
    }
    EXPECT_EQ(g_kswMemoryPool->GetPoolTotalFree(), heapFree);
}

TEST(kswStringManagerTest, RequestsAboveSixtyFourBytesUseTheOverflowHeap)
{
    kswStringManager manager;
    void* block = manager.Allocate(65);
    // The small and medium stores are still empty here, so it is the size alone that sends 65
    // bytes past them.
    EXPECT_EQ(manager.GetStore(block), kswStringManager::Store_Overflow);
    void* large = manager.Allocate(70000);
    // 70000 bytes exceed the whole 65536-byte overflow pool, so the request falls through to the
    // general heap.
    EXPECT_EQ(manager.GetStore(large), kswStringManager::Store_General);
    manager.Deallocate(block);
    manager.Deallocate(large);
    manager.Deallocate(nullptr);
    EXPECT_EQ(manager.GetOverflowPool().m_blocksInUse, 0);
}

// Static strings destroyed after the manager's exit-time shutdown still release into it.
TEST(kswStringManagerTest, ShutDownManagerIgnoresItsOldBlocks)
{
    uint32_t heapFree = g_kswMemoryPool->GetPoolTotalFree();
    auto* manager = new kswStringManager;
    void* small = manager->Allocate(10);
    void* medium = manager->Allocate(40);
    void* spilled = manager->Allocate(1000);
    manager->Shutdown();
    EXPECT_FALSE(manager->IsStarted());
    // These pointers are stale after Shutdown. Their release must change nothing, or the final
    // free count would differ from heapFree.
    manager->Deallocate(small);
    manager->Deallocate(medium);
    manager->Deallocate(spilled);

    // A stopped manager still serves requests, but from the general heap, and still has to take
    // such a block back.
    void* late = manager->Allocate(10);
    EXPECT_EQ(manager->GetStore(late), kswStringManager::Store_General);
    EXPECT_TRUE(g_kswMemoryPool->Contains(late));
    manager->Deallocate(late);
    delete manager;
    EXPECT_EQ(g_kswMemoryPool->GetPoolTotalFree(), heapFree);
}

TEST(kswCharAllocatorTest, StringBlocksComeFromTheManager)
{
    kswStringManager& manager = *kswStringManager::GetInstance();
    EXPECT_EQ(&manager, kswStringManager::GetInstance());
    uint32_t total = kswCharAllocator<char>::s_allocationTotal;
    uint32_t count = kswCharAllocator<char>::s_allocationCount;
    {
        // Fifteen characters stay inside the host string object.
        kswString fifteen("abcdefghijklmno");
        EXPECT_EQ(kswCharAllocator<char>::s_allocationTotal, total);

        kswString sixteen("abcdefghijklmnop");
        // Sixteen characters and the terminator need 17 bytes, one more than the 16-byte requests
        // that the small store takes.
        EXPECT_EQ(manager.GetStore(sixteen.data()), kswStringManager::Store_Medium);
        kswString longer(100, 'x');
        EXPECT_EQ(manager.GetStore(longer.data()), kswStringManager::Store_Overflow);
        // The total only grows while the count drops again on release, so both rise by 2 here but
        // only the count returns to its old value after the scope.
        EXPECT_EQ(kswCharAllocator<char>::s_allocationTotal, total + 2);
        EXPECT_EQ(kswCharAllocator<char>::s_allocationCount, count + 2);
        kswString copy = sixteen + longer;
        EXPECT_EQ(copy.size(), 116u);
    }
    EXPECT_EQ(kswCharAllocator<char>::s_allocationCount, count);
    EXPECT_EQ(kswCharAllocator<char>::s_constructionCount, 0u);
    EXPECT_EQ(kswCharAllocator<char>().max_size(), 0xFFFFFFFFu);
    // Allocators that compare equal may free each other's memory, even across element types.
    EXPECT_TRUE(kswCharAllocator<char>() == kswCharAllocator<int>());
}

TEST(kswStringTest, GlobalStrings)
{
    EXPECT_TRUE(kswEmptyString.empty());
    EXPECT_EQ(g_Host0, "host0:");
}

TEST(kswStringTest, CompareAndSearch)
{
    const struct
    {
        const char* a;
        const char* b;
        int compare;       // sign
        int compareNoCase; // sign
        bool contains;     // b in a, any case
    } cases[] = {
        {"abc", "abc", 0, 0, true},  {"abc", "abd", -1, -1, false},          {"b", "a", 1, 1, false},
        {"ABC", "abc", -1, 0, true}, {"Hello World", "wORLD", -1, -1, true}, {"Hello", "", 1, 1, true},
        {"", "", 0, 0, true},        {"ab", "abc", -1, -1, false},           {"x-Ray_9", "RAY_", 1, 1, true},
    };
    // Only the sign of a comparison is checked, so its magnitude is free to vary.
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        kswString a(c.a);
        kswString b(c.b);
        EXPECT_EQ(sign(kswStringCompare(a, b)), c.compare);
        EXPECT_EQ(sign(kswStringCompareNoCase(a, b)), c.compareNoCase);
        EXPECT_EQ(kswStringContainsNoCase(a, b), c.contains);
    }
    EXPECT_TRUE(CharEqualsCaseInsensitive('q', 'Q'));
    EXPECT_FALSE(CharEqualsCaseInsensitive('q', 'r'));
    // This character lies outside ASCII and is negative where char is signed; it must still equal
    // itself.
    EXPECT_TRUE(CharEqualsCaseInsensitive('\xE9', '\xE9'));
}

TEST(kswStringTest, UppercaseAndFormat)
{
    EXPECT_EQ(kswStringToUppercase("Mixed-Case 123_z!"), "MIXED-CASE 123_Z!");
    EXPECT_EQ(kswStringToUppercase(""), "");

    EXPECT_EQ(kswFormatString("%s=%d", "speed", 12), "speed=12");
    kswString longText(5000, 'a');
    // Longer output is cut, not rejected: 4095 characters and the terminator make 4096 bytes.
    EXPECT_EQ(kswFormatString("%s", longText.c_str()).size(), 4095u);

    char* first = utForceUppercase("cdrom0:\\data\\file.txt;1");
    EXPECT_STREQ(first, "CDROM0:\\DATA\\FILE.TXT;1");
    std::string longName(2000, 'n');
    char* second = utForceUppercase(longName.c_str());
    // The second call overwrites the first result, so the text of first has to be checked before
    // it. A caller that keeps the result must copy it.
    EXPECT_EQ(second, first) << "one static buffer";
    EXPECT_EQ(std::strlen(second), 1023u);
    EXPECT_EQ(std::string(second), std::string(1023, 'N'));
}
