// The pause screen and the quit confirmation over a game executor that is not started.

#include "tests/game/support/OV_FrontEndFixture.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemOption.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::FrontEndFixture;

// Drives the pause screen and its quit question by feeding single inputs to the menu system and
// looking at the screen, sounds, options and finish reason that result. Setup opens the pause
// screen with vibration on, no finish reason and an emptied sound list, so a test sees just what
// its own inputs cause. An input is followed by one step. Tests that expect a screen change or the
// menus closing take another step before looking. The options and the finish reason are static
// state shared with other tests, so teardown puts them back.
class ovScreenInGPauseTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        ovOptions::SetOptionBool(OptionVibration, true);
        ovTransientOptions::SetOptionsNeedSaving(false);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        Show("PauseScreen");
        // Reading the sounds also empties the list, so the ones made while opening the screen
        // don't count in a test.
        Sounds();
    }
    void TearDown() override
    {
        ovOptions::SetOptionBool(OptionVibration, true);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        FrontEndFixture::TearDown();
    }
    static ovItemMenu& Menu(const char* screen, const char* menu)
    {
        // The item is looked up afresh on each call and dereferenced unchecked, so both names must
        // exist in the screen data.
        return *qkItemCast<ovItemMenu>(System().GetScreen(kswString(screen))->GetItem(menu));
    }
    static ovItemMenu& PauseMenu() { return Menu("PauseScreen", "PauseMenu"); }
    static ovItemMenu& QuitMenu() { return Menu("QuitConfirmScreen", "QuitConfirmMenu"); }
    static ovItemOptionToggle& Toggle()
    {
        // Row 1 is the vibration toggle; row 0 resumes and row 2 opens the quit question.
        return *qkItemCast<ovItemOptionToggle>(PauseMenu().GetOptionItem(1));
    }
    static const kswString& Current() { return System().GetCurrentScreen()->GetName(); }
    void Input(qkInput input)
    {
        System().ProcessInput(input, 0);
        Step();
    }
    void Select(ovItemMenu& menu, int row)
    {
        // Setting the row directly makes no navigation sound, so a test can expect the accept's
        // sound alone.
        menu.SetCurrentChoice(row);
        Input(qkInput_Accept);
    }
};

TEST_F(ovScreenInGPauseTest, BackOnThePauseScreenDoesNothing)
{
    Input(qkInput_Back);
    EXPECT_EQ(Current(), "PauseScreen");
    EXPECT_TRUE(ovUISystem::GetInstance()->IsActive());
    EXPECT_FALSE(PauseMenu().WasCancelPressed());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ovScreenInGPauseTest, TheVibrationRowChangesOnlyOnLeftOrRightAndLeavesTheOptionsUnmarked)
{
    EXPECT_EQ(Toggle().GetCurrentOption(), 1u);
    Select(PauseMenu(), 1);
    EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Select});
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_FALSE(PauseMenu().HasSelectionBeenMade());
    EXPECT_EQ(Current(), "PauseScreen");

    Input(qkInput_Left);
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_EQ(Toggle().GetCurrentOption(), 0u);
    // Reading empties the list, so the select sound compared earlier can't be the front one here.
    EXPECT_EQ(Sounds().front(), ovSoundList::UI_Navigate);
    Input(qkInput_Right);
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());
    // On another row left and right leave it.
    PauseMenu().SetCurrentChoice(0);
    Input(qkInput_Left);
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
}

TEST_F(ovScreenInGPauseTest, ResumeClosesTheMenus)
{
    Select(PauseMenu(), 0);
    Step();
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
    EXPECT_EQ(PauseMenu().GetCurrentChoice(), 0);
}

TEST_F(ovScreenInGPauseTest, QuitOpensOnStayAndBackOrStayReturnToThePause)
{
    // The second round starts from the pause screen the first came back to, so it also shows that
    // the question can be opened again.
    for (const bool back : {true, false})
    {
        Select(PauseMenu(), 2);
        Step();
        ASSERT_EQ(Current(), "QuitConfirmScreen");
        EXPECT_EQ(QuitMenu().GetCurrentChoice(), 1);
        // Drops the sounds of opening the question, leaving the answer's sound alone for the
        // comparison.
        Sounds();
        if (back)
            Input(qkInput_Back);
        else
            Select(QuitMenu(), 1);
        Step();
        EXPECT_EQ(Current(), "PauseScreen");
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{back ? ovSoundList::UI_Cancel
                                                                       : ovSoundList::UI_Select});
        EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_None);
    }
}

TEST_F(ovScreenInGPauseTest, QuitEndsTheRunWithReasonTwo)
{
    ovGame game;
    Select(PauseMenu(), 2);
    Step();
    Select(QuitMenu(), 0);
    Step();
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_Ended);
    EXPECT_EQ(game.GetExecuteState(), ovExecutor::ExecuteState_Ended);
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
    EXPECT_EQ(PauseMenu().GetCurrentChoice(), 0);
}

TEST_F(ovScreenInGPauseTest, StartClosesAllAndPutsThePauseMenuBackOnItsFirstRow)
{
    for (const char* from : {"PauseScreen", "QuitConfirmScreen"})
    {
        // The first round ends with the menus inactive, so the second has to open the pause screen
        // again.
        Show("PauseScreen");
        // Starting from row 2 makes the expected row 0 a real reset and lets the accept below open
        // the quit question.
        PauseMenu().SetCurrentChoice(2);
        if (std::string(from) == "QuitConfirmScreen")
        {
            Input(qkInput_Accept);
            Step();
            ASSERT_EQ(Current(), "QuitConfirmScreen");
        }
        PressStart();
        Step();
        EXPECT_FALSE(ovUISystem::GetInstance()->IsActive()) << from;
        EXPECT_EQ(PauseMenu().GetCurrentChoice(), 0) << from;
        EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_None);
    }
}

} // namespace
