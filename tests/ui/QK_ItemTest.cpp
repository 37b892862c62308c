/*
 * Checks the rules a menu item keeps: which flags may stand together, when it gives up the focus,
 * how loads nest, which steps a transition passes through and how its data is stored. Items are
 * mostly made on a screen of the fixture, and Take returns the lines their transitions logged
 * since the last call. Flags reach an item by three ways with different rules: SetFlags drops
 * combinations that are not allowed, MarrowToQuokka translates a dictionary value, and Serialise
 * stores what it reads.
 */
#include "tests/ui/QK_TestMenu.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "files/DK_Object.h"

#include <gtest/gtest.h>

namespace
{

using namespace qkTest;

class qkItemTest : public MenuFixture
{
};

TEST_F(qkItemTest, FlagsKeepActiveOnlyWhenVisibleAndEnabled)
{
    TestScreen* screen = Screen("s");
    TestItem* item = Item(screen, "a", qkItem::c_flagVisible);
    // Pairs of flags set and flags kept, with 1 visible, 2 active and 4 disabled. Active alone (2)
    // is dropped to 0 since the item is not visible, and 7 becomes 5 because disabled rules out
    // active.
    const int cases[][2] = {{2, 0}, {3, 3}, {7, 5}, {4, 4}, {1, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        item->SetFlags(c[0]);
        EXPECT_EQ(item->GetFlags(), c[1]) << c[0];
    }
}

TEST_F(qkItemTest, ItemThatCannotHoldTheFocusHandsItToTheDefault)
{
    TestScreen* screen = Screen("s");
    TestItem* first = Item(screen, "first");
    TestItem* second = Item(screen, "second");
    screen->SetDefaultFocus("first");
    screen->SetFocusedItem("second");
    ASSERT_TRUE(second->IsFocused());
    // Visible without active cannot hold the focus, so the screen passes it to the item named by
    // SetDefaultFocus.
    second->SetFlags(qkItem::c_flagVisible);
    EXPECT_FALSE(second->IsFocused());
    EXPECT_TRUE(first->IsFocused());
    EXPECT_EQ(screen->GetFocusedItem(), first);

    // Focusing makes an item visible and active and clears disabled; unfocusing changes only the focus.
    second->SetFlags(qkItem::c_flagDisabled);
    second->SetFocused(true);
    EXPECT_EQ(second->GetFlags(), 3);
    second->SetFocused(false);
    EXPECT_EQ(second->GetFlags(), 3);
}

TEST_F(qkItemTest, FlagsFromTheDataDictionary)
{
    // The dictionary value is a code, not a set of flag bits: 0 gives visible and active (3), 1
    // disabled (4), and both 2 and -1 only visible (1).
    const int cases[][2] = {{0, 3}, {1, 4}, {2, 1}, {-1, 1}};
    for (const auto& c : cases)
    {
        dkObject object;
        object.AddData("m_Flag", c[0]);
        TestItem item;
        item.SetDkObject(&object);
        EXPECT_EQ(item.GetDkObject(), &object);
        item.MarrowToQuokka();
        EXPECT_EQ(item.GetFlags(), c[1]) << c[0];
    }
    // With no dictionary object the flags stay 0, unlike an m_Flag of 0, which gives 3.
    TestItem bare;
    bare.MarrowToQuokka();
    EXPECT_EQ(bare.GetFlags(), 0);
}

TEST_F(qkItemTest, ResourcesNest)
{
    TestItem item;
    // Loads are counted: true comes back only from the first load and from the unload that matches
    // it, so the inner pair returns false.
    EXPECT_TRUE(item.LoadResources());
    EXPECT_FALSE(item.LoadResources());
    EXPECT_FALSE(item.UnloadResources());
    EXPECT_TRUE(item.UnloadResources());
}

TEST_F(qkItemTest, TransitionsWalkTheCycleForwards)
{
    TestScreen* screen = Screen("s");
    TestItem* item = Item(screen, "a");
    item->SetTransition(qkTransition_Active);
    EXPECT_EQ(Take(), (Lines{"a MoveIn", "a Active"}));
    item->SetTransition(qkTransition_MoveIn);
    // Going from active to move-in does not step back: the item runs on through MoveOut and
    // Inactive, and each state passed logs its line.
    EXPECT_EQ(Take(), (Lines{"a MoveOut", "a Inactive", "a MoveIn"}));
    item->SetTransition(qkTransition_MoveIn);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(item->GetTransition(), qkTransition_MoveIn);
    // A value outside the cycle is ignored: nothing is logged and the transition stays.
    item->SetTransition(static_cast<qkTransition>(9));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(item->GetTransition(), qkTransition_MoveIn);
}

TEST_F(qkItemTest, TextFlagsAreWordsFoundAnywhere)
{
    struct Case
    {
        const char* words;
        int flags;
    };
    // "inactive" gives 2 because it contains "active". SetFlags would turn that 2 into 0, as
    // visible is missing.
    const Case cases[] = {
        {"visible", 1}, {"inactive", 2}, {"", 0}, {"disabled visible", 5}, {"active visible", 3}};
    for (const Case& c : cases)
    {
        std::string text =
            std::string("~TestItem \"a\"\n{\nVersion = 1:2\n\"") + c.words + "\"\n\"\"\n0 0\n}\n";
        kswString name = "a";
        TestItem item;
        item.Initialise(nullptr, &name);
        EXPECT_TRUE(ReadText(text, [&](hrSerialiser& s) { item.Serialise(s); })) << c.words;
        // Stored as read, without the rules of SetFlags.
        EXPECT_EQ(item.GetFlags(), c.flags) << c.words;
    }
}

TEST_F(qkItemTest, PointsAreStoredWithTheVideoModeOffset)
{
    Factories factories;
    qkSystem system(&factories.items, &factories.screens);
    // The item finds this offset through its screen, so the system, the screen and the item are
    // initialised in that order.
    system.SetVideoModeOffset(mlVector2D(10.0f, -4.0f));
    qkScreen screen;
    kswString screenName = "s";
    screen.Initialise(&system, &screenName);
    TestItem item;
    kswString name = "a";
    item.Initialise(&screen, &name);
    float x = 100.0f;
    float y = 50.0f;
    std::string bytes = WriteBinary([&](hrSerialiser& s) { item.serialisePoint(s, x, y); });
    // Writing adds the offset to the stored values only; the caller's x and y, passed by
    // reference, must come back unchanged.
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 50.0f);
    float stored[2];
    // The point starts after the first four bytes: 100 + 10 = 110 and 50 - 4 = 46.
    std::memcpy(stored, bytes.data() + 4, sizeof(stored));
    EXPECT_EQ(stored[0], 110.0f);
    EXPECT_EQ(stored[1], 46.0f);

    system.SetVideoModeOffset(mlVector2D(1.0f, 2.0f));
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { item.serialisePoint(s, x, y); }));
    // Reading takes off the offset in force now, not the one used for writing: 110 - 1 = 109 and
    // 46 - 2 = 44.
    EXPECT_EQ(x, 109.0f);
    EXPECT_EQ(y, 44.0f);

    // Binary flags are one int32, written as they are.
    item.SetFlags(7);
    // The 5 comes from SetFlags, which already dropped active from 7; writing changes nothing
    // more.
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { item.serialiseData(s); }).substr(4, 4), hrTest::Int32(5));
}

} // namespace
