/*
 * Checks how video memory is divided in a tree of partitions and objects, each with a range of
 * byte addresses. Children are created with new and belong to their parent, which deletes those
 * still attached when it goes. A placement request finds an anchor among the children, or takes a
 * given one, and computes an aligned range next to it or inside it. That range must fit in the
 * partition or the program stops. A layout handler set on the root hears of changes made by its
 * children.
 */
#include "render/device/SP_VideoMemory.h"

#include "support/KSW_Fatal.h"
#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Keeps the events in order of arrival. The object pointers are there for comparison and are not
// owned.
struct RecordingHandler final : spVideoMemoryLayoutHandler
{
    void HandleAllocation(spVideoMemoryObject* object) override { events.push_back({'A', object}); }
    void HandleResize(spVideoMemoryObject* object) override { events.push_back({'R', object}); }

    struct Event
    {
        char kind;
        spVideoMemoryObject* object;
    };
    std::vector<Event> events;
};

spVideoMemoryRange Range(int32_t start, int32_t end)
{
    return {start, end};
}

void ExpectRange(const spVideoMemoryRange& range, int32_t start, int32_t end)
{
    EXPECT_EQ(range.m_start, start);
    EXPECT_EQ(range.m_end, end);
}

} // namespace

TEST(spVideoMemoryPartitionTest, TreeNamesDepthsAndRanges)
{
    spVideoMemoryPartition root(nullptr);
    EXPECT_EQ(root.GetName(), "root");
    EXPECT_EQ(root.GetDepth(), 0);
    ExpectRange(root.GetMemoryRange(), 0, 0x400000);
    EXPECT_STREQ(root.GetTypeName(), "Partition");

    // A new partition starts with its parent's whole range, whereas a new object starts empty at 0
    // to 0.
    auto* user = new spVideoMemoryPartition(&root);
    auto* object = new spVideoMemoryObject(user);
    EXPECT_EQ(user->GetName(), "<untitled>");
    EXPECT_EQ(object->GetDepth(), 2);
    ExpectRange(user->GetMemoryRange(), 0, 0x400000);
    ExpectRange(object->GetMemoryRange(), 0, 0);
    EXPECT_STREQ(object->GetTypeName(), "Object");
    ASSERT_EQ(user->GetChildren().size(), 1u);

    // An object leaves its parent; a partition deletes what is left of its children.
    delete object;
    EXPECT_TRUE(user->GetChildren().empty());
    new spVideoMemoryObject(user);
    new spVideoMemoryObject(user);
    EXPECT_EQ(root.GetChildren().size(), 1u);
    // Two objects are still attached here; the partition deletes them and then leaves the root's
    // list itself.
    delete user;
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(spVideoMemoryPartitionTest, PlacementModesAndAlignment)
{
    // An anchor range ending at 0 means that the case runs in an empty partition.
    struct Case
    {
        const char* what;
        spVideoMemoryRange anchorRange;
        int32_t mode;
        int32_t flags;
        int32_t size;
        spVideoMemoryRange expected;
    };
    // Sizes round up to 256-byte blocks, or to 8192-byte pages if flag bit 0 or 1 is set: 300
    // becomes 512, 8193 becomes 16384. Modes 0 and 3 round the anchor's start or end up, so an end
    // of 1000 gives 1024. Modes 1 and 2 round its end or start down and subtract the size: an end
    // of 0x20FF becomes 0x2000, and a 256-byte block then starts at 0x1F00.
    const Case cases[] = {
        {"empty partition, mode 0", {0, 0}, 0, 0, 300, {0, 512}},
        {"empty partition, page flag bit 1", {0, 0}, 0, 2, 300, {0, 8192}},
        {"empty partition, page flag bit 0", {0, 0}, 0, 1, 8193, {0, 16384}},
        {"other flag bits keep block alignment", {0, 0}, 0, 16, 1, {0, 256}},
        {"empty partition ignores the mode", {0, 0}, 3, 0, 256, {0, 256}},
        {"above an anchor ending at 1000", {0, 1000}, 3, 0, 256, {1024, 1280}},
        {"at the anchor's start", {0x1010, 0x2000}, 0, 0, 100, {0x1100, 0x1200}},
        {"at the anchor's end", {0x1000, 0x20FF}, 1, 0, 100, {0x1F00, 0x2000}},
        {"below the anchor", {0x3000, 0x4000}, 2, 1, 0x2000, {0x0000, 0x2000}},
        {"above, page aligned", {0x0, 0x2100}, 3, 2, 10, {0x4000, 0x6000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        spVideoMemoryPartition root(nullptr);
        if (c.anchorRange.m_end != 0)
        {
            auto* anchor = new spVideoMemoryObject(&root);
            anchor->SetMemoryRange(c.anchorRange);
        }
        spVideoObjectAllocationContext context;
        context.m_mode = c.mode;
        context.m_flags = c.flags;
        ExpectRange(root.AllocateRange(c.size, context), c.expected.m_start, c.expected.m_end);
    }
}

TEST(spVideoMemoryPartitionTest, AutomaticAnchorSkipsEmptyAndNotAnAnchorChildren)
{
    // Of the three children just the first may serve as automatic anchor: the second is flagged
    // and the third has no extent. Placing above it therefore starts at 0x2000 and not at 0x9000.
    spVideoMemoryPartition root(nullptr);
    auto* first = new spVideoMemoryObject(&root);
    first->SetMemoryRange(Range(0x1000, 0x2000));
    auto* skipped = new spVideoMemoryObject(&root);
    skipped->SetMemoryRange(Range(0x8000, 0x9000));
    skipped->SetNotAnAnchor(true);
    new spVideoMemoryObject(&root); // empty
    spVideoObjectAllocationContext above{nullptr, spVideoObjectAllocationContext::c_above, 0};
    ExpectRange(root.AllocateRange(256, above), 0x2000, 0x2100);

    // An explicit anchor is taken even when it is flagged.
    spVideoObjectAllocationContext explicitAnchor{skipped, spVideoObjectAllocationContext::c_above, 0};
    ExpectRange(root.AllocateRange(256, explicitAnchor), 0x9000, 0x9100);

    // Objects stack upward one after the other.
    auto* a = new spVideoMemoryObject(&root);
    // The earlier AllocateRange calls returned ranges without reserving them, so this object still
    // gets 0x2000. It is itself an empty child during the search and is passed over. Once it has
    // its range, it becomes the anchor for the next object.
    a->Allocate(0x800, above);
    auto* b = new spVideoMemoryObject(&root);
    b->Allocate(0x800, above);
    ExpectRange(a->GetMemoryRange(), 0x2000, 0x2800);
    ExpectRange(b->GetMemoryRange(), 0x2800, 0x3000);
}

TEST(spVideoMemoryPartitionTest, RangeUsedAndShrinkToFit)
{
    spVideoMemoryPartition root(nullptr);
    auto* part = new spVideoMemoryPartition(&root);
    part->SetMemoryRange(Range(0x800, 0x8000));
    // Without children the used range is empty and sits at the partition's own start, not at 0.
    ExpectRange(part->GetMemoryRangeUsed(), 0x800, 0x800);
    (new spVideoMemoryObject(part))->SetMemoryRange(Range(0x5000, 0x6000));
    (new spVideoMemoryObject(part))->SetMemoryRange(Range(0x1000, 0x3000));
    // The used range runs from the lowest start to the highest end. It includes the gap from
    // 0x3000 to 0x5000 and does not depend on the order in which the children were made.
    ExpectRange(part->GetMemoryRangeUsed(), 0x1000, 0x6000);
    part->ShrinkToFit();
    ExpectRange(part->GetMemoryRange(), 0x1000, 0x6000);
}

TEST(spVideoMemoryPartitionTest, LayoutHandlerHearsOfResizesThenAllocations)
{
    spVideoMemoryPartition root(nullptr);
    RecordingHandler handler;
    root.SetLayoutHandler(&handler);
    auto* object = new spVideoMemoryObject(&root);
    // Creating the object sent no event; both come from this call. The resize comes first, so the
    // range is already set when the allocation is announced.
    object->Allocate(1000, {});
    ASSERT_EQ(handler.events.size(), 2u);
    EXPECT_EQ(handler.events[0].kind, 'R');
    EXPECT_EQ(handler.events[1].kind, 'A');
    EXPECT_EQ(handler.events[1].object, object);
    ExpectRange(object->GetMemoryRange(), 0, 1024);
    // A sub-partition takes its parent's range as it is made: one resize.
    new spVideoMemoryPartition(&root);
    EXPECT_EQ(handler.events.size(), 3u);
    // The handler is declared after the root and is destroyed before it, so it is detached while
    // both still exist.
    root.SetLayoutHandler(nullptr);
}

TEST(spVideoMemoryPartitionTest, TraceLines)
{
    spVideoMemoryPartition root(nullptr);
    root.SetName("Video Memory (4MB)");
    auto* later = new spVideoMemoryObject(&root);
    later->SetMemoryRange(Range(0x3000, 0x3100));
    // An empty name leaves the name column blank, without quotes, unlike the default name.
    later->SetName("");
    auto* earlier = new spVideoMemoryObject(&root);
    // Sizes are shown in K and rounded up, so a single byte prints as 1K, just as 256 bytes do.
    earlier->SetMemoryRange(Range(0x1000, 0x1001));
    EXPECT_EQ(root.FormatTraceLine(),
              "Partition       \"Video Memory (4MB)\"        4096K 00000000 00400000\n");
    EXPECT_EQ(later->FormatTraceLine(),
              "  Object                                       1K 00003000 00003100\n");
    EXPECT_EQ(earlier->FormatTraceLine(),
              "  Object          \"<untitled>\"                 1K 00001000 00001001\n");
    // This child lives on the stack. It is declared after the root, so it leaves the tree before
    // the root deletes what remains. From column 42 on, its line has a blank size field in place
    // of 0K.
    spVideoMemoryObject empty(&root);
    EXPECT_EQ(empty.FormatTraceLine().substr(42), "        00000000 00000000\n");
}

TEST(spVideoMemoryPartitionDeathTest, RangeThatDoesNotFitIsFatal)
{
    // 8193 bytes round up to 0x2100, which from 0x2000 ends at 0x4100, past the partition's end at
    // 0x4000. The message gives the rounded range but the size as requested. The block runs in a
    // child process, so the fatal setting and the undeleted objects do not reach other tests.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spVideoMemoryPartition root(nullptr);
            auto* part = new spVideoMemoryPartition(&root);
            part->SetMemoryRange(Range(0x2000, 0x4000));
            part->AllocateRange(0x2001, {});
        },
        "Video memory range 00002000 00004100 \\(8193 bytes\\) does not fit in partition \"<untitled>\"");
    // Going 0x200 below a start of 0x100 would begin at a negative address, so the lower bound is
    // checked too.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spVideoMemoryPartition root(nullptr);
            auto* low = new spVideoMemoryObject(&root);
            low->SetMemoryRange(Range(0x100, 0x200));
            root.AllocateRange(0x200, {low, spVideoObjectAllocationContext::c_below, 0});
        },
        "does not fit in partition \"root\"");
}
