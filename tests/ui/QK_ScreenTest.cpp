/*
 * Takes single screens with a few items through their phases, input, settings and serialised text.
 * MenuFixture supplies the system, and the helpers Screen and Item make named objects for it,
 * while Answer sets the string that an item gives back for an input. SetTransition starts a phase
 * on the screen and its items, and Update carries a timed phase to its end. ProcessInput either
 * moves the focus and returns null or returns a command for the system. The results show in the
 * getters and in a log of calls; Take hands the log over and empties it, so it is also called to
 * drop earlier lines. The last two tests build their own system, because they need factories to
 * make items from text.
 */
#include "tests/ui/QK_TestMenu.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "files/DK_Object.h"

#include <gtest/gtest.h>

namespace
{

using namespace qkTest;

class qkScreenTest : public MenuFixture
{
};

// With the speeds left at zero the length is 0 and not the result of a division by zero. One
// SetTransition call then runs through two phases, and in each the screen is told before its item.
TEST_F(qkScreenTest, SpeedZeroMakesEachPhaseInstant)
{
    TestScreen* screen = Screen("s");
    Item(screen, "a");
    EXPECT_EQ(screen->GetMoveInLength(), 0.0f);
    EXPECT_EQ(screen->GetMoveOutLength(), 0.0f);
    screen->SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_Active);
    EXPECT_EQ(screen->GetTransitionFraction(), 1.0f);
    EXPECT_EQ(Take(), (Lines{"s MoveIn", "a MoveIn", "s Active", "a Active"}));
    screen->SetTransition(qkTransition_MoveOut);
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_Inactive);
    EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
    EXPECT_EQ(Take(), (Lines{"s MoveOut", "a MoveOut", "s Inactive", "a Inactive"}));
}

// A length is one divided by the speed: 2 gives 0.5 and 4 gives 0.25. The times are sums of powers
// of two, so the float comparisons are exact.
TEST_F(qkScreenTest, TimedMoveInEndsAtTheFirstUpdatePastItsLength)
{
    TestScreen* screen = Screen("s", 2.0f, 4.0f);
    Item(screen, "a");
    EXPECT_EQ(screen->GetMoveInLength(), 0.5f);
    EXPECT_EQ(screen->GetMoveOutLength(), 0.25f);
    screen->SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
    screen->Update(0.25f);
    screen->Update(0.25f);
    // The time now equals the length of 0.5. The fraction has reached 1 but the phase goes on, as
    // it ends only when the time is greater than the length; the next 0.125 does that.
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionFraction(), 1.0f);
    screen->Update(0.125f);
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_Active);
    EXPECT_EQ(screen->GetTransitionFraction(), 1.0f);
    screen->SetTransition(qkTransition_MoveOut);
    screen->Update(0.125f);
    // Moving out counts the fraction down from 1: 0.125 of 0.25 is half the way. The next update
    // brings the time to 0.375, past the length.
    EXPECT_EQ(screen->GetTransitionFraction(), 0.5f);
    screen->Update(0.25f);
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_Inactive);
    EXPECT_EQ(screen->GetTransitionFraction(), 0.0f);
}

// An answer without a command sign names the next item. If that item is disabled, it is asked for
// its own answer to the same input, so Down goes from "top" over "middle" to "bottom". Null means
// that nothing is left for the system to do.
TEST_F(qkScreenTest, NavigationSkipsDisabledItems)
{
    TestScreen* screen = Screen("s");
    TestItem* top = Item(screen, "top");
    TestItem* middle = Item(screen, "middle", qkItem::c_flagDisabled);
    TestItem* bottom = Item(screen, "bottom");
    screen->SetFocusedItem("top");
    top->Answer(qkInput_Down, "middle");
    middle->Answer(qkInput_Down, "bottom");
    EXPECT_EQ(screen->ProcessInput(qkInput_Down, 0), nullptr);
    EXPECT_EQ(screen->GetFocusedItem(), bottom);

    // An unknown name, a disabled item answering nothing, and a loop of disabled items keep the focus.
    bottom->Answer(qkInput_Up, "nowhere");
    EXPECT_EQ(screen->ProcessInput(qkInput_Up, 0), nullptr);
    EXPECT_EQ(screen->GetFocusedItem(), bottom);
    TestItem* left = Item(screen, "left", qkItem::c_flagDisabled);
    TestItem* right = Item(screen, "right", qkItem::c_flagDisabled);
    // The search goes from "left" to "right" and back to "left", all disabled, so it must notice
    // the loop to come to an end.
    bottom->Answer(qkInput_Left, "left");
    left->Answer(qkInput_Left, "right");
    right->Answer(qkInput_Left, "left");
    EXPECT_EQ(screen->ProcessInput(qkInput_Left, 0), nullptr);
    EXPECT_EQ(screen->GetFocusedItem(), bottom);
    EXPECT_EQ(screen->FindNextValidNavigation(qkInput_Left, 0, "left"), nullptr);
    // A command given by a disabled item is not carried out: the search stops there with null.
    right->Answer(qkInput_Left, "$elsewhere");
    EXPECT_EQ(screen->FindNextValidNavigation(qkInput_Left, 0, "left"), nullptr);
    // The search starts with the name it is given, so an enabled item is its own result and its
    // answer is not asked for.
    EXPECT_STREQ(screen->FindNextValidNavigation(qkInput_Left, 0, "top"), "top");
}

// Answers that begin with '%', '$' or '@' are commands and leave the focus alone. For "@push;" the
// screen pushes a state itself and returns the rest of the string; the others come back whole, as
// "@pop and more" shows.
TEST_F(qkScreenTest, CommandsGoToTheSystem)
{
    TestScreen* screen = Screen("s");
    TestItem* item = Item(screen, "a");
    screen->SetFocusedItem("a");
    struct Case
    {
        const char* answer;
        const char* command;
        int pushedFlags; // -1: nothing pushed
    };
    const Case cases[] = {
        {"%next", "%next", -1},
        {"$next", "$next", -1},
        {"@push;%next", "%next", 1},
        {"@push;$next", "$next", 0},
        {"@pop", "@pop", -1},
        {"@exit", "@exit", -1},
        {"@pop and more", "@pop and more", -1},
    };
    for (const Case& c : cases)
    {
        item->Answer(qkInput_Accept, c.answer);
        // Counted anew for each case, since the states pushed by earlier cases stay on the stack.
        int before = m_system->GetStateCount();
        const char* command = screen->ProcessInput(qkInput_Accept, 0);
        ASSERT_NE(command, nullptr) << c.answer;
        EXPECT_STREQ(command, c.command);
        // Flags of 0 or more expect one more state, and -1 expects the same count as before.
        EXPECT_EQ(m_system->GetStateCount(), before + (c.pushedFlags >= 0 ? 1 : 0)) << c.answer;
        EXPECT_EQ(screen->GetFocusedItem(), item);
    }
    // The pushed states remember the screen and its focus, with the wait flag for '%'.
    m_system->DeleteAllScreens();
    // Deleting the screens clears the stack too, so no state is left that names a screen which is
    // gone.
    EXPECT_EQ(m_system->GetStateCount(), 0);
}

// Follows a push from the answer to the way back. The default focus has to be set before
// GoToScreen, because the system passes input to the focused item of the current screen.
TEST_F(qkScreenTest, PushedStateHoldsScreenFocusAndWait)
{
    TestScreen* screen = Screen("s");
    TestScreen* next = Screen("next");
    Item(next, "n");
    TestItem* item = Item(screen, "a");
    screen->SetDefaultFocus("a");
    m_system->GoToScreen("s", false);
    item->Answer(qkInput_Accept, "@push;%next");
    m_system->ProcessInput(qkInput_Accept, 0);
    qkState state = screen->GetState();
    EXPECT_STREQ(state.GetReturnScreenName().c_str(), "s");
    EXPECT_STREQ(state.GetFocusedItemName().c_str(), "a");
    // A state asked for directly carries no flags; the wait flag comes in when '%' follows the
    // push.
    EXPECT_EQ(state.GetFlags(), 0);
    // The wait flag makes the way back wait too: "next" moves out before "s" moves in.
    m_system->Update(0.0f);
    ASSERT_EQ(m_system->GetCurrentScreen(), next);
    Take();
    m_system->PopState();
    EXPECT_EQ(m_system->GetStateCount(), 0);
    // All eight lines come from the one PopState call. Both phases of moving out take no time, so
    // the wait is over at once, but the order still shows that "next" was finished first.
    EXPECT_EQ(Take(), (Lines{"next MoveOut", "n MoveOut", "next Inactive", "n Inactive", "s MoveIn",
                             "a MoveIn", "s Active", "a Active"}));
}

// The object must be set before MarrowToQuokka reads from it. The stored values are speeds, so 4
// gives a length of 0.25 and 0.5 gives a length of 2.
TEST_F(qkScreenTest, SettingsFromTheDataDictionary)
{
    dkObject object;
    object.AddData("m_DefaultFocus", kswString("b"));
    object.AddData("m_TransInSpeed", 4.0f);
    object.AddData("m_TransOutSpeed", 0.5f);
    TestScreen* screen = Screen("s");
    screen->SetDkobject(&object);
    screen->MarrowToQuokka();
    EXPECT_STREQ(screen->GetDefaultFocusedItemName().c_str(), "b");
    EXPECT_EQ(screen->GetMoveInLength(), 0.25f);
    EXPECT_EQ(screen->GetMoveOutLength(), 2.0f);
}

// The name leads to the first item, yet the count includes both, so the second can be reached only
// by walking the items.
TEST_F(qkScreenTest, RepeatedNameKeepsTheFirstItemInTheMap)
{
    TestScreen* screen = Screen("s");
    TestItem* first = Item(screen, "a");
    TestItem* second = Item(screen, "a");
    EXPECT_EQ(screen->GetItem("a"), first);
    EXPECT_EQ(screen->GetItemCount(), 2);
    // Both are moved and drawn; the screen deletes both.
    screen->SetTransition(qkTransition_Active);
    EXPECT_EQ(second->GetTransition(), qkTransition_Active);
}

// Without a focused item the state still names its screen, with an empty item name, and input
// gives null instead of asking an item that is not there.
TEST_F(qkScreenTest, StateOfAScreenWithoutFocus)
{
    TestScreen* screen = Screen("s");
    qkState state = screen->GetState();
    EXPECT_STREQ(state.GetReturnScreenName().c_str(), "s");
    EXPECT_TRUE(state.GetFocusedItemName().empty());
    EXPECT_EQ(screen->ProcessInput(qkInput_Accept, 0), nullptr);
}

// The state is the screen's own phase, while the mode also depends on its items. With no items the
// mode follows a running timer and is Inactive otherwise, even when the state is Active.
TEST_F(qkScreenTest, ScreenWithoutItemsIsInactiveOutsideItsTimer)
{
    TestScreen* screen = Screen("s", 1.0f, 1.0f);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_Inactive);
    screen->SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_MoveIn);
    screen->Update(2.0f);
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_Active);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_Inactive);
    screen->SetTransition(qkTransition_MoveOut);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_MoveOut);
    // There is no item to call the function for, so a null function will do here, and the result
    // is false.
    EXPECT_FALSE(screen->ForEachItem(nullptr, nullptr));
}

// One item still moving in is enough to turn the mode back to MoveIn, while the state stays
// Active. Asking twice shows that the question itself does not change the answer.
TEST_F(qkScreenTest, ItemBackInMoveInHoldsTheScreenThere)
{
    TestScreen* screen = Screen("s");
    TestItem* first = Item(screen, "first");
    Item(screen, "second");
    screen->SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_Active);
    first->SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionState(), qkTransition_Active);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_MoveIn);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_MoveIn);
    first->SetTransition(qkTransition_Active);
    EXPECT_EQ(screen->GetTransitionMode(), qkTransition_Active);
}

// The items are visited in the order they were added, "b" before "a", and not by name. While they
// are inactive neither call reaches them. Once active, "a", made with the disabled flag alone, is
// updated but not drawn.
TEST_F(qkScreenTest, UpdateAndRenderReachMovingVisibleItemsInOrder)
{
    TestScreen* screen = Screen("s");
    Item(screen, "b");
    Item(screen, "a", qkItem::c_flagDisabled);
    screen->Update(0.5f);
    screen->Render();
    EXPECT_EQ(Take(), (Lines{"s Update", "s Render"}));
    screen->SetTransition(qkTransition_Active);
    Take();
    screen->Update(0.5f);
    screen->Render();
    EXPECT_EQ(Take(), (Lines{"s Update", "b Update 0.500000", "a Update 0.500000", "s Render", "b Render"}));
}

// The second block named "b" has another type and other data, so a skipped block must be passed
// over as a whole for "c" after it to be read properly.
TEST_F(qkScreenTest, RepeatedItemNameIsSkipped)
{
    Factories factories;
    qkSystem system(&factories.items, &factories.screens);
    const std::string text =
        "~TestScreen \"s\"\n{\n\tVersion = 2:3\n\t5\n\t\"b\" 0.5 0\n"
        "\t~TestItem \"b\"\n\t{\n\t\tVersion = 1:2\n\t\t\"visible\"\n\t\t\"first\"\n\t\t1 2\n\t}\n"
        "\t~OtherItem \"b\"\n\t{\n\t\tVersion = 1:5\n\t\t\"active\"\n\t\t\"second\"\n\t\t3 4\n\t}\n"
        "\t~OtherItem \"c\"\n\t{\n\t\tVersion = 1:5\n\t\t\"active\"\n\t\t\"\"\n\t\t3 4\n\t}\n}\n";
    kswString name = "s";
    TestScreen screen;
    // Must come before Serialise, which makes the items with the factory of this system.
    screen.Initialise(&system, &name);
    ASSERT_TRUE(ReadText(text, [&](hrSerialiser& s) { screen.Serialise(s); }));
    EXPECT_EQ(screen.m_level, 5);
    EXPECT_STREQ(screen.GetDefaultFocusedItemName().c_str(), "b");
    EXPECT_EQ(screen.GetMoveInLength(), 2.0f);
    ASSERT_EQ(screen.GetItemCount(), 2);
    EXPECT_EQ(screen.GetItem("b")->GetType(), TestItem::s_type);
    EXPECT_STREQ(screen.GetItem("b")->ProcessInput(qkInput_Accept, 0), "first");
    EXPECT_EQ(screen.GetItem("c")->GetType(), OtherItem::s_type);
    // An empty answer in the text is read as no answer, so the result is null and not "".
    EXPECT_EQ(screen.GetItem("c")->ProcessInput(qkInput_Accept, 0), nullptr);
    EXPECT_EQ(screen.GetItem("c")->GetParentScreen(), &screen);
    EXPECT_EQ(screen.GetItem("d"), nullptr);
    // A name too long to be an item's name is simply not found.
    EXPECT_EQ(screen.GetItem("a name longer than thirty-one characters"), nullptr);
}

// The death test runs its block in a child process, so this screen is still unread afterwards and
// can be used for the second half. The pattern is a regular expression, hence the escaped
// brackets.
TEST_F(qkScreenTest, UnknownItemTypeIsFatal)
{
    Factories factories;
    qkSystem system(&factories.items, &factories.screens);
    const std::string text = "~TestScreen \"s\"\n{\nVersion = 2:3\n5\n\"b\" 0.5 0\n"
                             "~Mystery \"b\"\n{\n}\n}\n";
    kswString name = "s";
    TestScreen screen;
    screen.Initialise(&system, &name);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ReadText(text, [&](hrSerialiser& s) { screen.Serialise(s); });
        },
        "qkScreen::Serialise - item type \\[Mystery\\] not found in factory or out of memory, item not "
        "created");
    // Has to follow the death test, since the child would not die with this setting. The same text
    // now fails the read and adds no item.
    kswSetDamageIsFatal(false);
    EXPECT_FALSE(ReadText(text, [&](hrSerialiser& s) { screen.Serialise(s); }));
    EXPECT_EQ(screen.GetItemCount(), 0);
}

} // namespace
