// The three name-entry screens (tests/data/ui/nameentry.tui): the title's and the pre-game's save name
// and the post-game's high-score name, each over a 2 x 3 grid ("abc", "d f") with a one-choice menu.

#include "tests/game/support/OV_FrontEndFixture.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenNameEntry.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemNameEntry.h"
#include "game/ui/OV_ItemTextTransitioning.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::FrontEndFixture;
using UISound = ovSoundList::soundIDlist;

// Drives the name-entry screens with inputs and steps, then checks what they leave behind: the
// current screen, the transition direction, the sounds and the stored save names. The transient
// options live outside the fixture, so set-up gives the three positions the name "before" and
// selects position 1, and tear-down clears them again. Sounds() hands over what has played since
// it was last called, so tests call it once to discard earlier sounds and again to compare. Typed
// characters go to the grid only while it has the focus, and Accept confirms the name only once
// the menu has it.
class ovScreenNameEntryTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        UseData("nameentry");
        // Port and slot -1 stand for no card in use, the state in which the high-score screen
        // refuses to cancel.
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        for (int pos = 0; pos < 3; ++pos)
            ovTransientOptions::SetSaveGameName(pos, kswString("before"));
        ovTransientOptions::SetSaveGamePosition(1);
        Sounds();
    }
    void TearDown() override
    {
        for (int pos = 0; pos < 3; ++pos)
            ovTransientOptions::EmptySaveGameName(pos);
        ovTransientOptions::SetSaveGamePosition(-1);
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        FrontEndFixture::TearDown();
    }

    static ovScreenNameEntry& Screen(const char* name) { return Get<ovScreenNameEntry>(name); }
    static const kswString& Current() { return System().GetCurrentScreen()->GetName(); }
    static bool Forwards() { return ovUISystem::GetInstance()->GetTransitionForwards(); }
    // The step after the input lets the screen act on it, so a test can read the new screen or
    // name straight after the call.
    void Input(qkInput input)
    {
        System().ProcessInput(input, 0);
        Step();
    }
    // Accept on the grid types the character under the cursor.
    void Type() { Input(qkInput_Accept); }
    // Sets the focus directly instead of moving the cursor there; without it Accept would type
    // another character.
    void FocusMenu(const char* screen) { Screen(screen).SetFocusedItem(Screen(screen).GetMenu()); }
    // The name text's wrapped lines, joined.
    static std::string Shown(const ovScreenNameEntry& screen)
    {
        std::string text;
        for (const ovUITextBlockControlLineData* line : screen.GetNameText()->GetLines())
            text += line->text.c_str();
        return text;
    }
};

TEST_F(ovScreenNameEntryTest, TheAcceptChoiceFollowsWhetherTheNameIsEmpty)
{
    Show("MemGameNameEntryScreen");
    ovScreenNameEntry& screen = Screen("MemGameNameEntryScreen");
    EXPECT_STREQ(screen.GetNameEntry()->GetNameString(), "");
    EXPECT_EQ(screen.GetFocusedItem(), screen.GetNameEntry());
    // The menu is read after a step, which gives the screen the chance to bring the choice in line
    // with the name.
    Step();
    EXPECT_FALSE(screen.GetMenu()->IsChoiceAvailable(0));

    // Accepting the empty name does nothing.
    FocusMenu("MemGameNameEntryScreen");
    Input(qkInput_Accept);
    EXPECT_EQ(Current(), "MemGameNameEntryScreen");

    // Focus was left on the menu above, so it has to return to the grid before a character can be
    // typed.
    screen.SetFocusedItem(screen.GetNameEntry());
    Type();
    EXPECT_STREQ(screen.GetNameEntry()->GetNameString(), "a");
    Step();
    EXPECT_TRUE(screen.GetMenu()->IsChoiceAvailable(0));
    EXPECT_EQ(Shown(screen), "a");

    // Emptying the string directly, with no key pressed, shows that the choice follows the name
    // itself and can become unavailable again.
    screen.GetNameEntry()->SetNameString(kswString());
    Step();
    EXPECT_FALSE(screen.GetMenu()->IsChoiceAvailable(0));
    EXPECT_EQ(Shown(screen), "");
}

TEST_F(ovScreenNameEntryTest, CancelInTheGridOrTheMenuGoesBackToTheSavedGamesAndKeepsTheName)
{
    for (const bool inMenu : {false, true})
    {
        SCOPED_TRACE(inMenu ? "menu" : "grid");
        Show("MemGameNameEntryScreen");
        Type();
        if (inMenu)
            FocusMenu("MemGameNameEntryScreen");
        // Drops the sounds of showing and typing, so that the comparison below covers the cancel
        // alone.
        Sounds();
        Input(qkInput_Back);
        EXPECT_EQ(Current(), "MemGameScreen");
        EXPECT_FALSE(Forwards());
        // The grid plays its own cancel before the screen's.
        const std::vector<UISound> played =
            inMenu ? std::vector<UISound>{ovSoundList::UI_Cancel}
                   : std::vector<UISound>{ovSoundList::UI_Cancel, ovSoundList::UI_Cancel};
        EXPECT_EQ(Sounds(), played);
        // The typed "a" stayed in the grid; the stored name changes on accept only.
        EXPECT_EQ(ovTransientOptions::GetSaveGameName(1), "before");
    }
}

TEST_F(ovScreenNameEntryTest, AcceptingTheSaveNameWritesItForThePositionAndGoesToTheNewGame)
{
    for (const char* name : {"MemGameNameEntryScreen", "PreGameNameEntryScreen"})
    {
        SCOPED_TRACE(name);
        // The previous pass stored "ab" at position 1, so the old name is put back; otherwise the
        // second screen could pass without writing anything.
        ovTransientOptions::SetSaveGameName(1, kswString("before"));
        Show(name);
        Type();
        // The cursor starts on "a" and one step right is "b", so the two accepts give "ab".
        Input(qkInput_Right);
        Type();
        FocusMenu(name);
        Sounds();
        Input(qkInput_Accept);
        EXPECT_EQ(Current(), "MemGameNewGameScreen");
        EXPECT_TRUE(Forwards());
        EXPECT_EQ(Sounds(), (std::vector<UISound>{ovSoundList::UI_Select}));
        EXPECT_EQ(ovTransientOptions::GetSaveGameName(1), "ab");
        // Position 1 is the selected one; its neighbour keeping "before" shows that the write went
        // to that position alone.
        EXPECT_EQ(ovTransientOptions::GetSaveGameName(0), "before");
    }
}

TEST_F(ovScreenNameEntryTest, TheHighScoreNameCancelsOnlyWithACardInUseAndIsNeverKept)
{
    Show("HighScoreNameEntryScreen");
    ovScreenNameEntry& screen = Screen("HighScoreNameEntryScreen");
    // With no card in use the grid still plays its cancel, then the screen answers with the
    // invalid sound and stays.
    Input(qkInput_Back);
    EXPECT_EQ(Current(), "HighScoreNameEntryScreen");
    EXPECT_EQ(Sounds(), (std::vector<UISound>{ovSoundList::UI_Cancel, ovSoundList::UI_Invalid}));
    EXPECT_FALSE(screen.GetNameEntry()->WasCancelPressed());

    // The cancel undone, the grid types again.
    Type();
    EXPECT_STREQ(screen.GetNameEntry()->GetNameString(), "a");
    FocusMenu("HighScoreNameEntryScreen");
    Sounds();
    Input(qkInput_Accept);
    EXPECT_EQ(Current(), "GameOverScreen");
    EXPECT_EQ(Sounds(), (std::vector<UISound>{ovSoundList::UI_Select}));
    // Checking the three positions, not just the selected one, shows that the high-score name was
    // not stored as a save name.
    for (int pos = 0; pos < 3; ++pos)
        EXPECT_EQ(ovTransientOptions::GetSaveGameName(pos), "before");

    // Port 1, slot 0 counts as a card in use, so the same Back that was refused above now leaves
    // the screen.
    ovTransientOptions::SetMemoryCardPortSlot(1, 0);
    Show("HighScoreNameEntryScreen");
    Input(qkInput_Back);
    EXPECT_EQ(Current(), "MemGameScreen");
    EXPECT_FALSE(Forwards());
}

TEST_F(ovScreenNameEntryTest, ThePreGameSwapsItsHeadingsWhenItMovesOut)
{
    Show("PreGameNameEntryScreen");
    qkScreen& screen = Screen("PreGameNameEntryScreen");
    // The flags are read afresh on each call, so the same lambda serves before and after the move.
    const auto visible = [&](const char* item)
    { return (screen.GetItem(item)->GetFlags() & qkItem::c_flagVisible) != 0; };
    EXPECT_TRUE(visible("MemGameNameEntryHeadingIn"));
    EXPECT_FALSE(visible("MemGameNameEntryHeadingOut"));
    Input(qkInput_Back);
    EXPECT_FALSE(visible("MemGameNameEntryHeadingIn"));
    EXPECT_TRUE(visible("MemGameNameEntryHeadingOut"));
    // Showing the screen again has to undo the swap, or a second visit would open with the
    // outgoing heading.
    Show("PreGameNameEntryScreen");
    EXPECT_TRUE(visible("MemGameNameEntryHeadingIn"));
    EXPECT_FALSE(visible("MemGameNameEntryHeadingOut"));
}

} // namespace
