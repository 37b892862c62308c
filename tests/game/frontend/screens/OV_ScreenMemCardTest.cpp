// The memory-card screens of the four flows on the card stand-in: the card check, the format question,
// the space checks and the saved-game selection.

#include "tests/game/frontend/screens/OV_MemCardScreens.h"
#include "tests/game/support/OV_MenuPictureFixture.h"

#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_ItemText.h"

#include "support/UT_RegionAndBroadcast.h"

#include <gtest/gtest.h>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

// Walks the memory-card screens through the title, pre-game, in-game and post-game flows, with
// folders and small description files standing in for the two cards. A test describes the cards,
// sets the port where the screen needs one, starts a flow with a number of polls for the card
// requests, shows a screen and steps until a condition holds. The port, the position, the save
// names and the direction of the transition are shared state through which one screen hands over
// to the next. Tests often preset these to the opposite of what they expect, so that a value left
// untouched can be told from one that was written. The last fixture draws the card check and
// measures the pixels of its status text.
class ovScreenMemCardTest : public ovTest::MemCardScreens
{
protected:
    ovScreenMemCard& Check() { return Get<ovScreenMemCard>("MemCardScreen"); }
    // Steps until both ports are examined once.
    bool Examined()
    {
        // Status 0 means not examined yet. The limit of 80 keeps a check that never finishes from
        // hanging the test.
        return StepUntil([&] { return Check().GetPortStatus(0) != 0 && Check().GetPortStatus(1) != 0; }, 80);
    }
};

TEST_F(ovScreenMemCardTest, WithoutCardsNeitherPortCanBeChosenAndEachFlowLeavesItsOwnWay)
{
    struct Case
    {
        int flow;
        // The outcome must not depend on how long a request takes, so the title case runs with 0
        // polls and again with 3.
        int polls;
        const char* leadsTo; // null: the menus go inactive
        SoundList sounds;
    };
    const Case cases[] = {
        {ovMemCardFlow_Title, 0, nullptr, {ovSoundList::UI_Select}},
        {ovMemCardFlow_Title, 3, nullptr, {ovSoundList::UI_Select}},
        {ovMemCardFlow_PreGame, 1, "OptionsScreen", {ovSoundList::UI_Cancel}},
        {ovMemCardFlow_InGame, 2, "OptionsScreen", {ovSoundList::UI_Select}},
        {ovMemCardFlow_PostGame, 0, "SubLevelTimeScreen", {ovSoundList::UI_Select}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c_flowName[c.flow]) + ", " + std::to_string(c.polls) + " polls");
        Card(0, "present 0\n");
        Card(1, "present 0\n");
        // Starting from port and slot 0 shows at the end whether leaving wrote anything: the
        // title's way out turns both into -1, the others leave the 0s.
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        StartFlow(c.flow, c.polls);
        Show("MemCardScreen");
        ASSERT_TRUE(Examined());
        ovItemMenu& menu = *Check().GetMenu();
        for (int port = 0; port < 2; ++port)
        {
            EXPECT_EQ(Check().GetPortStatus(port), ovScreenMemCard::PortStatus_NoCard);
            EXPECT_FALSE(menu.IsChoiceAvailable(port));
        }
        // The highlighted port's status is the one shown.
        menu.SetCurrentChoice(1);
        // The shown status follows the highlighted row only on a step, so changing the row alone
        // is not enough.
        Step();
        EXPECT_EQ(Check().GetShownStatus(), ovScreenMemCard::PortStatus_NoCard);
        Sounds();
        // The pre-game menu has just the two port rows, so cancel is its way out. The other flows
        // leave by a third row, which has index 2.
        if (c.flow == ovMemCardFlow_PreGame)
        {
            EXPECT_EQ(menu.GetChoiceCount(), 2);
            Back();
        }
        else
            Choose(menu, 2);
        // A flow that ends the menus has no next screen to compare, so for it the wait is for the
        // menu system to go inactive.
        ASSERT_TRUE(StepUntil([&] { return c.leadsTo == nullptr ? !ovUISystem::GetInstance()->IsActive()
                                                                 : Current() == c.leadsTo; }));
        EXPECT_EQ(Sounds(), c.sounds);
        ovMemoryCardPort port = 0;
        ovMemoryCardSlot slot = 0;
        ovTransientOptions::GetMemoryCardPortSlot(port, slot);
        // Only the title's way out says no card.
        EXPECT_EQ(port, c.flow == ovMemCardFlow_Title ? -1 : 0);
        EXPECT_EQ(slot, c.flow == ovMemCardFlow_Title ? -1 : 0);
    }
}

TEST_F(ovScreenMemCardTest, ACardInsertedIsSeenAndBothPortsAreExaminedAgainPortOneFirst)
{
    for (int polls : {0, 2})
    {
        SCOPED_TRACE(polls);
        // The round before ended with a card in the first port, so both cards are described anew.
        Card(0, "present 0\n");
        Card(1, "present 0\n");
        StartFlow(ovMemCardFlow_Title, polls);
        Show("MemCardScreen");
        ASSERT_TRUE(Examined());
        Card(0, "present 1\n");
        // Waits for the moment the old result is dropped. Waiting for the new status directly
        // would miss that the other port is forgotten as well.
        ASSERT_TRUE(StepUntil([&] { return Check().GetPortStatus(0) == ovScreenMemCard::PortStatus_NotExamined; }));
        // Both ports forgotten at once; port 1 examined first.
        EXPECT_EQ(Check().GetPortStatus(1), ovScreenMemCard::PortStatus_NotExamined);
        EXPECT_EQ(Check().GetCheckPort(), 0);
        ASSERT_TRUE(StepUntil([&] { return Check().GetPortStatus(0) != 0; }));
        EXPECT_EQ(Check().GetPortStatus(0), ovScreenMemCard::PortStatus_NoSave);
        EXPECT_EQ(Check().GetPortStatus(1), ovScreenMemCard::PortStatus_NotExamined);
        // A port can be chosen as soon as its own examination is done, while the other is still
        // open.
        EXPECT_TRUE(Check().GetMenu()->IsChoiceAvailable(0));
        ASSERT_TRUE(StepUntil([&] { return Check().GetPortStatus(1) != 0; }));
        EXPECT_EQ(Check().GetPortStatus(1), ovScreenMemCard::PortStatus_NoCard);
    }
}

TEST_F(ovScreenMemCardTest, ACardSwappedForOneOfTheSameTypeIsNotNoticed)
{
    Card(0, "serial 1\n");
    Card(1, "present 0\n");
    // Gives the card a save, so that its status is one the unformatted card put in later could not
    // produce if it were examined.
    Save(0, 1, "KEEP");
    StartFlow(ovMemCardFlow_InGame, 1);
    Show("MemCardScreen");
    ASSERT_TRUE(Examined());
    EXPECT_EQ(Check().GetPortStatus(0), ovScreenMemCard::PortStatus_SaveFound);
    // Another card, unformatted, of the same type.
    std::filesystem::remove_all(m_top / "cards" / "card0");
    Card(0, "serial 2\nformatted 0\n");
    // 30 steps leave time for the check to look at the card again. It still reports the save, so a
    // port's result stands as long as the card's type doesn't change.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(Check().GetPortStatus(0), ovScreenMemCard::PortStatus_SaveFound);
}

TEST_F(ovScreenMemCardTest, APortChosenMidExaminationWaitsForTheRequestAndUsesTheRecord)
{
    struct Case
    {
        const char* card;
        const char* next;
    };
    // Chosen before its format is known: the record says not formatted.
    const Case cases[] = {{"formatted 1\n", "MemCardFormatScreen"}, {"formatted 0\n", "MemCardFormatScreen"}};
    for (const Case& c : cases)
    {
        Card(0, c.card);
        Card(1, "present 0\n");
        StartFlow(ovMemCardFlow_PostGame, 3);
        Show("MemCardScreen");
        // A port not examined yet can't normally be chosen, so the row is opened by hand to get at
        // the choice in the middle of a request.
        Check().GetMenu()->SetChoiceAvailable(0, true);
        // Preset to backwards, so that forwards at the end must come from the choice.
        ovUISystem::GetInstance()->SetTransitionForwards(false);
        Choose(*Check().GetMenu(), 0);
        // The type request is still in flight.
        EXPECT_EQ(Current(), "MemCardScreen");
        // The choice is taken but the screen stays until the running request is answered; it must
        // not leave with one outstanding. The state is back to none once the next screen is up.
        EXPECT_NE(Check().GetCheckState(), ovScreenMemCard::Check_None);
        ASSERT_TRUE(StepUntil([&] { return Current() == c.next; }, 10));
        EXPECT_EQ(Check().GetCheckState(), ovScreenMemCard::Check_None);
        EXPECT_TRUE(ovUISystem::GetInstance()->GetTransitionForwards());
        // -1 is neither a valid port nor slot, so the zeros below can only come from the recorded
        // choice.
        ovMemoryCardPort port = -1;
        ovMemoryCardSlot slot = -1;
        ovTransientOptions::GetMemoryCardPortSlot(port, slot);
        EXPECT_EQ(port, 0);
        EXPECT_EQ(slot, 0);
    }
    // Examined first: a formatted card leads to the selection.
    Card(0, "formatted 1\n");
    StartFlow(ovMemCardFlow_Title, 0);
    Show("MemCardScreen");
    ASSERT_TRUE(Examined());
    Choose(*Check().GetMenu(), 0);
    EXPECT_TRUE(StepUntilScreen("MemGameScreen"));
}

TEST_F(ovScreenMemCardTest, CancelIsRefusedOnTheTitleAndIgnoredInGameAndPostGame)
{
    struct Case
    {
        int flow;
        SoundList sounds;
    };
    // An empty sound list means that cancel is ignored in silence; only the title answers with the
    // invalid sound.
    const Case cases[] = {{ovMemCardFlow_Title, {ovSoundList::UI_Invalid}},
                          {ovMemCardFlow_InGame, {}},
                          {ovMemCardFlow_PostGame, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c_flowName[c.flow]);
        StartFlow(c.flow, 1);
        Show("MemCardScreen");
        Sounds();
        Back();
        Step();
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(Current(), "MemCardScreen");
        // The menu must not keep the cancel, or a later step could still act on it.
        EXPECT_FALSE(Check().GetMenu()->WasCancelPressed());
        if (c.flow != ovMemCardFlow_Title)
        {
            EXPECT_NE(Check().GetMenu()->GetFlags() & qkItem::c_flagVisible, 0);
        }
    }
}

// Covers the question whether to format an unformatted card, the formatting itself and its two
// outcomes. The port comes from the shared options, so each test sets it before showing the
// screen.
class ovScreenMemCardFormatTest : public ovTest::MemCardScreens
{
protected:
    ovScreenMemCardFormat& Format() { return Get<ovScreenMemCardFormat>("MemCardFormatScreen"); }
    kswString TextOf(const char* item)
    {
        return *System().GetScreen(kswString("MemCardFormatScreen"))->GetItem(item)->GetText();
    }
};

TEST_F(ovScreenMemCardFormatTest, ACardFormattedMeanwhileGoesBackWithoutTheQuestion)
{
    Card(0, "formatted 1\n");
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    StartFlow(ovMemCardFlow_Title, 2);
    Show("MemCardFormatScreen");
    // The question could be up for a few steps and be gone by the time the screen changes. Looking
    // at every step and remembering it catches that, where one check at the end would not.
    bool asked = false;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            asked = asked || Visible("MemCardFormatScreen", "FormatQuestion");
            return Current() == "MemCardScreen";
        }));
    EXPECT_FALSE(asked);
}

TEST_F(ovScreenMemCardFormatTest, FormattingShowsTheSuccessForTwoSecondsThenTheSelection)
{
    for (int flow = 0; flow < ovMemCardFlow_Count; ++flow)
    {
        SCOPED_TRACE(c_flowName[flow]);
        // Each round formats the card, so the next one needs it described as unformatted again.
        Card(1, "formatted 0\n");
        ovTransientOptions::SetMemoryCardPortSlot(1, 0);
        StartFlow(flow, 2);
        Show("MemCardFormatScreen");
        ASSERT_TRUE(StepUntil([&] { return Visible("MemCardFormatScreen", "FormatQuestion"); }));
        ovItemMenu& menu = *Format().GetMenu();
        // The question opens on "no".
        EXPECT_EQ(menu.GetCurrentChoice(), 1);
        EXPECT_TRUE(menu.IsChoiceAvailable(0) && menu.IsChoiceAvailable(1));
        EXPECT_EQ(TextOf("FormatQuestion"), "STR_FormatSlot2");
        EXPECT_EQ(TextOf("DoNotRemoveCardText"), "STR_DoNotRemoveSlot2");
        if (flow == ovMemCardFlow_PreGame)
        {
            EXPECT_TRUE(Visible("MemCardFormatScreen", "MemCardFormattingInHeading"));
        }
        // Preset to forwards, so the direction checked at the end tells the flows that turn it
        // backwards from the in-game one, which leaves it alone.
        ovUISystem::GetInstance()->SetTransitionForwards(true);
        Choose(menu, 0);
        EXPECT_TRUE(Format().IsFormatting());
        EXPECT_TRUE(Visible("MemCardFormatScreen", "DoNotRemoveCardText"));
        // Cancel while formatting does nothing.
        Back();
        ASSERT_TRUE(StepUntil([&] { return Format().IsSuccessShown(); }));
        EXPECT_TRUE(Visible("MemCardFormatScreen", "FormatSuccessText"));
        EXPECT_FALSE(Visible("MemCardFormatScreen", "DoNotRemoveCardText"));
        // 1.9 and 0.1 seconds add up to the two the success text stays; the extra step then lets
        // the screen change.
        Step(1.9f);
        EXPECT_EQ(Current(), "MemCardFormatScreen");
        Step(0.1f);
        Step();
        EXPECT_EQ(Current(), "MemGameScreen");
        // The in-game menus never set the direction; the others go back even on to the selection.
        EXPECT_EQ(ovUISystem::GetInstance()->GetTransitionForwards(), flow == ovMemCardFlow_InGame);
        EXPECT_NE(std::filesystem::file_size(m_top / "cards" / "card1" / ".card"), 0u);
        if (flow == ovMemCardFlow_PreGame)
        {
            EXPECT_TRUE(Visible("MemCardFormatScreen", "MemCardFormattingOutHeading"));
        }
    }
}

TEST_F(ovScreenMemCardFormatTest, ACardPulledWhileFormattingShowsThePortsFailureAndItsMenu)
{
    for (int port : {0, 1})
    {
        SCOPED_TRACE(port);
        Card(port, "formatted 0\n");
        ovTransientOptions::SetMemoryCardPortSlot(port, 0);
        StartFlow(ovMemCardFlow_PostGame, 3);
        Show("MemCardFormatScreen");
        ASSERT_TRUE(StepUntil([&] { return Visible("MemCardFormatScreen", "FormatQuestion"); }));
        // The format is the port's next request.
        host::McPullAtRequest(port, host::McRequestCount(port) + 1);
        Choose(*Format().GetMenu(), 0);
        ASSERT_TRUE(StepUntil([&] { return Format().HasFailed(); }));
        EXPECT_EQ(TextOf("FormatFailedText"), port == 0 ? "STR_FormatFailedSlot1" : "STR_FormatFailedSlot2");
        EXPECT_TRUE(Visible("MemCardFormatScreen", "FormatFailedText"));
        EXPECT_TRUE(Visible("MemCardFormatScreen", "FormatFailedMenu"));
        Sounds();
        Choose(*Format().GetFailedMenu(), 0);
        EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
        EXPECT_EQ(Current(), "MemCardScreen");
        // Clears the pulled state and removes the folders, so the second port starts as the first
        // did.
        host::McReset();
        std::filesystem::remove_all(m_top / "cards");
    }
}

TEST_F(ovScreenMemCardFormatTest, DecliningGoesBackToTheCheck)
{
    Card(0, "formatted 0\n");
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    StartFlow(ovMemCardFlow_InGame, 0);
    Show("MemCardFormatScreen");
    ASSERT_TRUE(StepUntil([&] { return Visible("MemCardFormatScreen", "FormatQuestion"); }));
    // The in-game flow leaves the direction alone, so the preset forwards is still there after
    // declining.
    ovUISystem::GetInstance()->SetTransitionForwards(true);
    Choose(*Format().GetMenu(), 1);
    EXPECT_EQ(Current(), "MemCardScreen");
    EXPECT_TRUE(ovUISystem::GetInstance()->GetTransitionForwards());
}

TEST_F(ovScreenMemCardFormatTest, ThePreGameQuestionUpWhenTheMenusShutDownIsNotFatal)
{
    Card(0, "formatted 0\n");
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    StartFlow(ovMemCardFlow_PreGame, 0);
    Show("MemCardFormatScreen");
    ASSERT_TRUE(StepUntil([&] { return Visible("MemCardFormatScreen", "FormatQuestion"); }));
    // Moving out without a next screen.
    ovUISystem::Shutdown(true);
    EXPECT_EQ(ovUISystem::GetInstance(), nullptr);
}

// Covers the check for room on a chosen card and the start-up check over both ports. Both screens
// end either on a message or on a further screen, so the tests wait for one or the other.
class ovScreenMemCardSpaceCheckTest : public ovTest::MemCardScreens
{
protected:
    kswString TextOf(const char* screen, const char* item)
    {
        return *System().GetScreen(kswString(screen))->GetItem(item)->GetText();
    }
};

TEST_F(ovScreenMemCardSpaceCheckTest, NinetyEightKilobytesPassAndNinetySevenFail)
{
    // Indexed by the flow number, so the order must match the flow constants, and a further flow
    // would need its own entry. The first two flows go on to the name entry.
    const char* rooms[] = {"MemGameNameEntryScreen", "MemGameNameEntryScreen", "OptionsSavingScreen",
                           "PostLevelSaveScreen"};
    for (int flow = 0; flow < ovMemCardFlow_Count; ++flow)
        for (int port : {0, 1})
            for (int capacity : {98, 97})
            {
                SCOPED_TRACE(std::string(c_flowName[flow]) + ", port " + std::to_string(port) + ", " +
                             std::to_string(capacity) + " KB");
                std::filesystem::remove_all(m_top / "cards");
                Card(port, "capacity " + std::to_string(capacity) + "\n");
                ovTransientOptions::SetMemoryCardPortSlot(port, 0);
                // The flow number serves as the number of polls too, so several request lengths
                // are covered without another loop.
                StartFlow(flow, flow);
                // With 98 KB the direction must still be forwards at the end. With 97 KB every
                // flow but the in-game one has to turn it backwards.
                ovUISystem::GetInstance()->SetTransitionForwards(true);
                Show("MemCardSpaceCheckScreen");
                // Only the first '#' becomes the size.
                EXPECT_EQ(TextOf("MemCardSpaceCheckScreen", "SpaceRequiredText"), "Needs 98 KB, # left");
                if (capacity == 98)
                {
                    EXPECT_TRUE(StepUntilScreen(rooms[flow]));
                    EXPECT_TRUE(ovUISystem::GetInstance()->GetTransitionForwards());
                    continue;
                }
                auto& screen = Get<ovScreenMemCardSpaceCheck>("MemCardSpaceCheckScreen");
                ASSERT_TRUE(StepUntil([&] { return screen.GetSpaceState() == ovScreenMemCardSpaceCheck::State_Message; }));
                EXPECT_TRUE(Visible("MemCardSpaceCheckScreen", "InsufficientSpaceText"));
                EXPECT_TRUE(Visible("MemCardSpaceCheckScreen", "SpaceRequiredText"));
                EXPECT_FALSE(Visible("MemCardSpaceCheckScreen", "CardErrorText"));
                // Both texts are set for the port whichever of them is shown, so the hidden one is
                // compared as well.
                EXPECT_EQ(TextOf("MemCardSpaceCheckScreen", "InsufficientSpaceText"),
                          port == 0 ? "STR_NoSpaceSlot1" : "STR_NoSpaceSlot2");
                EXPECT_EQ(TextOf("MemCardSpaceCheckScreen", "CardErrorText"),
                          port == 0 ? "STR_ErrorSlot1" : "STR_ErrorSlot2");
                Sounds();
                Choose(*screen.GetMenu(), 0);
                EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
                EXPECT_EQ(Current(), "MemGameScreen");
                // The text is hidden again on leaving, so it can't show up when the screen is next
                // entered.
                EXPECT_FALSE(Visible("MemCardSpaceCheckScreen", "InsufficientSpaceText"));
                EXPECT_EQ(ovUISystem::GetInstance()->GetTransitionForwards(), flow == ovMemCardFlow_InGame);
            }
}

// Having no file system is told apart from having no room: the error texts appear and the required
// size stays hidden.
TEST_F(ovScreenMemCardSpaceCheckTest, AnUnformattedCardIsACardError)
{
    Card(0, "formatted 0\n");
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    StartFlow(ovMemCardFlow_PreGame, 1);
    Show("MemCardSpaceCheckScreen");
    auto& screen = Get<ovScreenMemCardSpaceCheck>("MemCardSpaceCheckScreen");
    ASSERT_TRUE(StepUntil([&] { return screen.GetSpaceState() == ovScreenMemCardSpaceCheck::State_Message; }));
    EXPECT_TRUE(Visible("MemCardSpaceCheckScreen", "CardErrorText"));
    EXPECT_TRUE(Visible("MemCardSpaceCheckScreen", "PleaseCheckCardText"));
    EXPECT_FALSE(Visible("MemCardSpaceCheckScreen", "SpaceRequiredText"));
    Sounds();
    // Cancel on the message leads to the selection just as the menu's choice does, but with the
    // cancel sound.
    Back();
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    EXPECT_EQ(Current(), "MemGameScreen");
}

TEST_F(ovScreenMemCardSpaceCheckTest, TheStartUpCheckLooksAtBothPortsBeforeAskingForACard)
{
    struct Case
    {
        const char* port1;
        const char* port2;
        bool message;
    };
    // One suitable card in either port is enough. An unformatted card in port 1 passes, and so
    // does a card with 98 KB in port 2 when port 1 is empty. With 10 KB in port 1 and a card of
    // type 1 in port 2, neither will do and the message comes up.
    const Case cases[] = {
        {"formatted 0\n", "present 0\n", false},
        {"capacity 10\n", "", false},
        {"present 0\n", "capacity 98\n", false},
        {"present 0\n", "present 0\n", true},
        {"capacity 10\n", "type 1\n", true},
    };
    for (const Case& c : cases)
        for (int polls : {0, 3})
        {
            SCOPED_TRACE(std::string(c.port1) + " / " + c.port2 + ", " + std::to_string(polls) + " polls");
            std::filesystem::remove_all(m_top / "cards");
            Card(0, c.port1);
            Card(1, c.port2);
            StartFlow(ovMemCardFlow_Title, polls);
            Show("MemCardBootSpaceCheckScreen");
            EXPECT_EQ(TextOf("MemCardBootSpaceCheckScreen", "InsertCardWithSpaceText"), "Insert a card with 98 KB");
            auto& screen = Get<ovScreenTitMemCardBootSpaceCheck>("MemCardBootSpaceCheckScreen");
            // The wait ends on either outcome, so a wrong one shows up in the comparisons below
            // instead of as a timeout.
            ASSERT_TRUE(StepUntil(
                [&]
                {
                    return Current() == "EuropeLegalInfoScreen" ||
                           screen.GetSpaceState() == ovScreenTitMemCardBootSpaceCheck::State_Message;
                }));
            EXPECT_EQ(Current() == "MemCardBootSpaceCheckScreen", c.message);
            EXPECT_EQ(Visible("MemCardBootSpaceCheckScreen", "InsertCardWithSpaceText"), c.message);
        }
}

TEST_F(ovScreenMemCardSpaceCheckTest, WithoutACardCheckingAgainStartsAtPortOneAndGoingOnLeadsToTheLegalScreen)
{
    Card(0, "present 0\n");
    Card(1, "present 0\n");
    StartFlow(ovMemCardFlow_Title, 1);
    Show("MemCardBootSpaceCheckScreen");
    auto& screen = Get<ovScreenTitMemCardBootSpaceCheck>("MemCardBootSpaceCheckScreen");
    auto message = [&] { return screen.GetSpaceState() == ovScreenTitMemCardBootSpaceCheck::State_Message; };
    ASSERT_TRUE(StepUntil(message));
    Sounds();
    // This message has no cancel: no sound is made and it stays up.
    Back();
    Step();
    EXPECT_TRUE(message());
    EXPECT_TRUE(Sounds().empty());
    Choose(*screen.GetMenu(), 0);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
    // The comparison relies on the order of the state constants. It accepts the first port's type
    // request or a state before it, because the step that takes the choice may or may not have
    // started the request.
    EXPECT_LE(screen.GetSpaceState(), ovScreenTitMemCardBootSpaceCheck::State_Port1Type);
    EXPECT_FALSE(Visible("MemCardBootSpaceCheckScreen", "InsufficientSpaceText"));
    // Still without a card the check ends on the message again, which waits for the next answer.
    ASSERT_TRUE(StepUntil(message));
    // The first answer must not be used a second time: with no new input, ten steps leave the
    // message standing.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_TRUE(message());
    EXPECT_TRUE(Sounds().empty());
    Choose(*screen.GetMenu(), 0);
    // A card put in meanwhile is found.
    Card(0, "");
    EXPECT_TRUE(StepUntilScreen("EuropeLegalInfoScreen"));
    // Again without a card, going on.
    Card(0, "present 0\n");
    // The region decides which legal screen follows, the European one above and the American one
    // here, so it is set before the check runs again.
    SetRegion(utRegion_NorthAmerica);
    Show("MemCardBootSpaceCheckScreen");
    ASSERT_TRUE(StepUntil(message));
    // Row 0 checks again and row 1 goes on without a card.
    Choose(*screen.GetMenu(), 1);
    EXPECT_TRUE(StepUntilScreen("USALegalInfoScreen"));
}

TEST_F(ovScreenMemCardSpaceCheckTest, ASizeTextWithoutAHashIsFatal)
{
    // The table is emptied first, so the text without a hash is the only one left. The size has
    // nowhere to go in it, which ends the program.
    Strings().Clear();
    Strings().Insert("STR_InsertCardWithSpace", "No room");
    StartFlow(ovMemCardFlow_Title, 0);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Show("MemCardBootSpaceCheckScreen");
        },
        "ovScreenTitMemCardBootSpaceCheck::ExecTransition_Active\\(\\) -- Hash character not found in save game "
        "space string \\(STR_InsertCardWithSpace in ");
}

// Covers the list of the three save positions, which are read from the card one after another and
// then read again for as long as the screen is up. A choice or a cancel made during a read takes
// effect when that read is over.
class ovScreenMemGameTest : public ovTest::MemCardScreens
{
protected:
    ovScreenMemGame& Game() { return Get<ovScreenMemGame>("MemGameScreen"); }
    ovItemMenu& Menu() { return *Game().GetMenu(); }
    bool AllRead()
    {
        // A position counts as read once its state is above zero, and all three have to be.
        return StepUntil(
            [&]
            {
                return Game().GetPositionState(0) > 0 && Game().GetPositionState(1) > 0 &&
                       Game().GetPositionState(2) > 0;
            },
            120);
    }
};

TEST_F(ovScreenMemGameTest, PositionsAreSearchedInTurnAndShowTheirNamesOrEmpty)
{
    for (int flow = 0; flow < ovMemCardFlow_Count; ++flow)
        for (bool cheat : {false, true})
        {
            SCOPED_TRACE(std::string(c_flowName[flow]) + (cheat ? ", cheat on" : ""));
            std::filesystem::remove_all(m_top / "cards");
            // The first and last positions get saves and the middle one stays empty, so a name put
            // in the wrong row would show.
            Save(0, 0, "ALPHA");
            Save(0, 2, "GAMMA");
            ovTransientOptions::SetMemoryCardPortSlot(0, 0);
            ovTransientOptions::SetCheatEnabled(ovCheat_AllSubLevels, cheat);
            StartFlow(flow, 2);
            Show("MemGameScreen");
            for (int pos = 0; pos < 3; ++pos)
            {
                // A row can't be chosen before its position is read, because its state decides
                // which screen follows.
                EXPECT_EQ(Menu().GetChoiceText(pos), "STR_Searching");
                EXPECT_FALSE(Menu().IsChoiceAvailable(pos));
            }
            // A first, then B, then C.
            ASSERT_TRUE(StepUntil([&] { return Game().GetPositionState(0) != 0; }));
            EXPECT_EQ(Game().GetPositionState(1), ovScreenMemGame::Position_Searching);
            ASSERT_TRUE(StepUntil([&] { return Game().GetPositionState(1) != 0; }));
            EXPECT_EQ(Game().GetPositionState(2), ovScreenMemGame::Position_Searching);
            ASSERT_TRUE(AllRead());
            EXPECT_EQ(Menu().GetChoiceText(0), "ALPHA");
            EXPECT_EQ(Menu().GetChoiceText(1), "STR_Empty");
            EXPECT_EQ(Menu().GetChoiceText(2), "GAMMA");
            EXPECT_TRUE(Menu().IsChoiceAvailable(0));
            EXPECT_TRUE(Menu().IsChoiceAvailable(2));
            const bool starts = flow == ovMemCardFlow_Title || flow == ovMemCardFlow_PreGame;
            // Only the empty row depends on the cheat, and only where a new game would start from
            // it: blocked with the cheat on in the title and pre-game flows, open in the in-game
            // and post-game flows. Rows with saves stay open.
            EXPECT_EQ(Menu().IsChoiceAvailable(1), !(cheat && starts));
            // Reading a position also puts its name into the shared options, where the other
            // screens find it. An empty position leaves an empty name.
            EXPECT_EQ(ovTransientOptions::GetSaveGameName(0), "ALPHA");
            EXPECT_TRUE(ovTransientOptions::GetSaveGameName(1).empty());
            if (starts)
            {
                auto* bar = static_cast<ovItemStatusBar*>(Game().GetStatusBar());
                Menu().SetCurrentChoice(0);
                // The status bar follows the highlighted row on the next step, so each change of
                // row needs one.
                Step();
                EXPECT_STREQ(bar->GetTextShown(), "STR_LoadOrDeleteGame");
                Menu().SetCurrentChoice(1);
                Step();
                EXPECT_STREQ(bar->GetTextShown(), "STR_CreateNewGame");
            }
        }
}

TEST_F(ovScreenMemGameTest, AChosenPositionLeadsOnByItsStateBeforeTheChoice)
{
    struct Case
    {
        int flow;
        int pos;
        const char* next;
    };
    // Position 0 holds a save and position 1 is empty. An empty one leads to the space check, and
    // a saved one to load-or-delete on the title or to the overwrite question in the game.
    const Case cases[] = {
        {ovMemCardFlow_Title, 0, "MemGameLoadOrDeleteScreen"},
        {ovMemCardFlow_PreGame, 1, "MemCardSpaceCheckScreen"},
        {ovMemCardFlow_InGame, 0, "MemGameOverwriteConfirmScreen"},
        {ovMemCardFlow_PostGame, 1, "MemCardSpaceCheckScreen"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c_flowName[c.flow]);
        std::filesystem::remove_all(m_top / "cards");
        Save(0, 0, "ALPHA");
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        StartFlow(c.flow, 3);
        Show("MemGameScreen");
        ASSERT_TRUE(AllRead());
        // Preset to backwards: the in-game flow leaves it so, the others turn it forwards.
        ovUISystem::GetInstance()->SetTransitionForwards(false);
        Sounds();
        Choose(Menu(), c.pos);
        // The position is recorded at the choice itself, while the screen still waits for its read
        // to finish.
        EXPECT_EQ(ovTransientOptions::GetSaveGamePosition(), c.pos);
        EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
        // A read is in flight: the screen waits for it.
        EXPECT_EQ(Current(), "MemGameScreen");
        EXPECT_TRUE(StepUntilScreen(c.next, 40));
        EXPECT_EQ(ovUISystem::GetInstance()->GetTransitionForwards(), c.flow != ovMemCardFlow_InGame);
    }
}

TEST_F(ovScreenMemGameTest, CancelWaitsForTheReadAndRecordsNothing)
{
    Save(0, 0, "ALPHA");
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    StartFlow(ovMemCardFlow_Title, 3);
    Show("MemGameScreen");
    Sounds();
    // Cancelled straight after showing, while the first read is still in flight. The sound comes
    // at once, but the screen changes only when the read is over.
    Back();
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    EXPECT_EQ(Current(), "MemGameScreen");
    ASSERT_TRUE(StepUntil([&] { return Current() == "MemCardScreen"; }, 10));
    // The card does hold a name at this position. The read that finished after the cancel must not
    // store it.
    EXPECT_TRUE(ovTransientOptions::GetSaveGameName(0).empty());
    EXPECT_EQ(Game().GetPositionState(0), ovScreenMemGame::Position_None);
    EXPECT_FALSE(ovUISystem::GetInstance()->GetTransitionForwards());
}

TEST_F(ovScreenMemGameTest, APulledCardGoesBackToTheCheck)
{
    for (int flow = 0; flow < ovMemCardFlow_Count; ++flow)
    {
        SCOPED_TRACE(c_flowName[flow]);
        std::filesystem::remove_all(m_top / "cards");
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        StartFlow(flow, 1);
        Show("MemGameScreen");
        ASSERT_TRUE(AllRead());
        ovUISystem::GetInstance()->SetTransitionForwards(true);
        // All positions have been read by now, so it is the repeated reading that notices the
        // missing card.
        host::McPullCard(0);
        EXPECT_TRUE(StepUntil([&] { return Current() == "MemCardScreen"; }, 20));
        EXPECT_EQ(ovUISystem::GetInstance()->GetTransitionForwards(), flow == ovMemCardFlow_InGame);
        // The pulled state would otherwise carry over into the next flow's round.
        host::McInsertCard(0);
    }
}

TEST_F(ovScreenMemGameTest, ADamagedSaveNameIsShownAndChosenLikeASave)
{
    for (int flow : {ovMemCardFlow_Title, ovMemCardFlow_PostGame})
    {
        SCOPED_TRACE(c_flowName[flow]);
        std::filesystem::remove_all(m_top / "cards");
        Save(0, 1, "BETA");
        // The directory is joined to the card's folder without a separator, so it brings its own
        // leading slash.
        const std::string directory = ovMetaGame::GetInstance()->GetSaveDirectory(1).c_str();
        // Written over the good file after saving, so the position still has a save and only its
        // name can't be read.
        Write("cards/card0" + directory + "/savename", "not a save name");
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        StartFlow(flow, 0);
        Show("MemGameScreen");
        ASSERT_TRUE(AllRead());
        EXPECT_EQ(Menu().GetChoiceText(1), "STR_DamagedSave");
        EXPECT_TRUE(Menu().IsChoiceAvailable(1));
        // Read over and over, it stays.
        for (int i = 0; i < 10; ++i)
            Step();
        EXPECT_EQ(Current(), "MemGameScreen");
        // The state alone decides: a damaged name leads to the same screens as a good save, so it
        // can still be deleted or overwritten.
        Choose(Menu(), 1);
        EXPECT_TRUE(StepUntilScreen(flow == ovMemCardFlow_Title ? "MemGameLoadOrDeleteScreen"
                                                                : "MemGameOverwriteConfirmScreen"));
    }
}

} // namespace

namespace
{

// Answers with Europe whatever file is asked for, so the region needs no file of its own.
utRegionAndBroadcast::ReadResult ReadEurope(const kswString&, int32_t& region)
{
    region = utRegion_Europe;
    return utRegionAndBroadcast::ReadResult_Ok;
}

// The title's card check over the console device: the cards of the test folder, a string table whose
// status texts are "a" (no save) and "jjjj" (no card).
class ovScreenMemCardPictureTest : public ovTest::MenuPictureFixture
{
protected:
    void SetUp() override
    {
        MenuPictureFixture::SetUp();
        // The menus are started again at the end with the memory-card data. Any from the base
        // setup go down first, and the strings, cards and managers they use are brought up in
        // between.
        ovUISystem::Shutdown(false);
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_top.c_str());
        // No port has the number -1, so the settings pull no card.
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        // Only the second port is described as empty. The first one's card is found without a
        // save.
        Write("cards/card1/.card", "present 0\n");
        utRegionAndBroadcast::SetCodeFileReader(&ReadEurope);
        utRegionAndBroadcast::Startup();
        m_strings = std::make_unique<ovTest::MemCardStrings>();
        m_strings->Table().Insert("STR_Dummy", "");
        m_strings->Table().Insert("STR_NoSaveGameFound", "a");
        m_strings->Table().Insert("STR_NoPS2MemCard", "jjjj");
        ovMetaGame::Startup();
        ovMemoryCardManager::Startup();
        Write("host/memcard.tui", ovTest::MemCardFlowData(ovMemCardFlow_Title));
        ovUIScreenList::Install();
        ovUISystem::Startup("memcard", OVUISystemDataType_Text, "", true);
    }
    void TearDown() override
    {
        // Goes down in the reverse order of the setup: the menus before the managers they use, and
        // the string table after all of those.
        ovUISystem::Shutdown(true);
        ovMemoryCardManager::Shutdown();
        ovMetaGame::Shutdown();
        host::McReset();
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        m_strings.reset();
        MenuPictureFixture::TearDown();
    }

    std::unique_ptr<gsPicture> Frame()
    {
        m_device->BeginFrame();
        ovUISystem::GetInstance()->Render();
        ShowFrame();
        // The picture has to be taken after the frame is shown and before it is ended.
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }
    // The columns lit in the status text's rows (380 to 420 from the top), and whether any lies outside
    // its item (100 to 540).
    static int LitColumns(const gsPicture& picture, bool& outside)
    {
        int columns = 0;
        outside = false;
        // Positions are given for a screen of 640 by 448 and scaled to the picture. At a width of
        // 512 the item's 100 to 540 become 80 to 432.
        for (int x = 0; x < picture.width; ++x)
        {
            // The mask keeps the upper four bits of each colour component, so a column is lit once
            // some component in it reaches 16. Fainter traces are ignored, and the first lit pixel
            // ends the search.
            bool lit = false;
            for (int y = 380 * picture.height / 448; y < 420 * picture.height / 448 && !lit; ++y)
                lit = (picture.At(x, y) & 0xF0F0F0u) != 0;
            if (!lit)
                continue;
            ++columns;
            outside = outside || x < 100 * picture.width / 640 || x >= 540 * picture.width / 640;
        }
        return columns;
    }

    std::unique_ptr<ovTest::MemCardStrings> m_strings;
};

TEST_F(ovScreenMemCardPictureTest, TheHighlightedPortsStatusIsDrawnAtTheStatusText)
{
    qkSystem& system = *ovUISystem::GetInstance()->GetSystem();
    ovUISystem::GetInstance()->GoToScreen(kswString("MemCardScreen"));
    auto& check = *static_cast<ovScreenMemCard*>(system.GetScreen(kswString("MemCardScreen")));
    bool outside = false;
    system.Update(0.0f);
    // A blank start shows that nothing else is drawn in these rows, so the columns counted later
    // belong to the status text.
    EXPECT_EQ(LitColumns(*Frame(), outside), 0);
    // The first port is examined before the second, so a result for the second means both are
    // known. The limit is 40 updates of 0.02 seconds, 0.8 seconds in all.
    for (int i = 0; i < 40 && check.GetPortStatus(1) == 0; ++i)
        system.Update(0.02f);
    ASSERT_EQ(check.GetPortStatus(0), ovScreenMemCard::PortStatus_NoSave);
    ASSERT_EQ(check.GetPortStatus(1), ovScreenMemCard::PortStatus_NoCard);
    check.GetMenu()->SetCurrentChoice(0);
    // The text follows the highlighted row on an update, so the frame must not be drawn before it.
    system.Update(0.02f);
    const int one = LitColumns(*Frame(), outside);
    EXPECT_FALSE(outside);
    check.GetMenu()->SetCurrentChoice(1);
    system.Update(0.02f);
    const int four = LitColumns(*Frame(), outside);
    EXPECT_FALSE(outside);
    // 'a' is 10 pixels wide at the font's scale, 'j' 100.
    EXPECT_GT(one, 0);
    // Four letters of 100 pixels make up to 400 against 10 for the single one, and still fit the
    // item's 440. Asking for only three times as many leaves room for gaps within and between the
    // letters.
    EXPECT_GT(four, 3 * one) << one << " then " << four;
}

} // namespace
