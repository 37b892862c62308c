// The save, overwrite and options-saving screens (tests/data/ui/save.tui) on the card stand-in, port 0,
// position A: "PostGameSaveScreen" (post-game), "InGameSaveScreen" (in-game), the two overwrite
// questions and the pre-game's options saving with and without a previous screen; the screens they
// lead to are splashes that stay.

#include "tests/game/support/OV_CardScreensFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/frontend/screens/OV_ScreenSave.h"
#include "game/ui/OV_ItemMenu.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/MC_Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{

using UISound = ovSoundList::soundIDlist;

// A new position's files in the order they are written (the directory first).
constexpr const char* c_saveFiles[] = {"",         "slime1.ico", "icon.sys", "options", "BESLES-99902-ORVC-A",
                                       "hiscores", "savename"};

class ovScreenSaveTest : public ovTest::CardScreens
{
protected:
    void SetUp() override
    {
        CardScreens::SetUp();
        UseData("save");
        Sounds();
    }

    // The card put back in port 0, and the swap that the card check would see taken.
    static void PutBack()
    {
        // The query is run to its end and its answer dropped on purpose: asking is what uses up
        // the insertion. Left pending, it would send the next save screen to "MemCardScreen"
        // instead of letting it write.
        host::McInsertCard(0);
        host::McReset();
        ovMemoryCard* card = ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0);
        bool inserted = false;
        card->HasNewCardBeenInserted();
        Finish([&] { return card->HasNewCardBeenInsertedResult(inserted); });
    }
    static ovScreenSaving& Screen(const char* name) { return Get<ovScreenSaving>(name); }
    // Steps until the screen's save is over or it left, at most 200 steps.
    void RunSave(const char* name)
    {
        ovScreenSaving& screen = Screen(name);
        // Leaving the screen also ends the loop, as happens with a swapped card or no chosen
        // position. Reaching the 200 steps is not reported, so callers must check the state they
        // expect afterwards.
        for (int i = 0; i < 200 && Current() == name && !screen.IsFinished() && !screen.IsNoCard() &&
                        !screen.HasFailed();
             ++i)
            Step();
    }
    void Choose(const char* name, int choice)
    {
        // The choice is set before the input because Accept acts on the menu's current entry.
        Screen(name).GetErrorMenu()->SetCurrentChoice(choice);
        System().ProcessInput(qkInput_Accept, 0);
        Step();
    }
    std::string Written() const { return CardScreens::Written(c_saveFiles); }
    // Loads the options, game and scores of position A: whether all three read whole.
    static bool LoadsWhole()
    {
        ovMetaGame& metaGame = *ovMetaGame::GetInstance();
        metaGame.LoadOptions(0);
        bool whole = Finish([&] { return metaGame.LoadOptionsResult(); }) == MemCardOk;
        metaGame.LoadGame(0);
        // "whole" stands after the call so that Finish runs even when an earlier load failed; put
        // first, it would short-circuit and leave this request unfinished when the next one
        // starts.
        whole = Finish([&] { return metaGame.LoadGameResult(); }) == MemCardOk && whole;
        metaGame.LoadHighScoreTable(0);
        return Finish([&] { return metaGame.LoadHighScoreTableResult(); }) == MemCardOk && whole;
    }
};

TEST_F(ovScreenSaveTest, ANewPositionGetsEveryFileInOrderItsNameLastAndTheSuccessForTwoSeconds)
{
    Enter("PostGameSaveScreen");
    EXPECT_TRUE(Visible("PostGameSaveScreen", "NewGameText"));
    EXPECT_EQ(Label("PostGameSaveScreen", "DoNotRemoveCardText"), "STR_DoNotRemoveSlot1");
    RunSave("PostGameSaveScreen");
    ASSERT_TRUE(Screen("PostGameSaveScreen").IsFinished());
    // One digit for each entry of c_saveFiles, 1 when it is on the card, so seven ones are the
    // directory and its six files.
    EXPECT_EQ(Written(), "1111111");
    EXPECT_NE(Bytes("savename").find("QUIN"), std::string::npos);
    EXPECT_TRUE(Visible("PostGameSaveScreen", "SaveSuccessText"));
    // At 1.9 s the success text still holds the screen, 0.1 s more makes the two seconds, and one
    // further step lets the next screen come up.
    Step(1.9f);
    EXPECT_EQ(Current(), "PostGameSaveScreen");
    Step(0.1f);
    Step();
    EXPECT_EQ(Current(), "SubLevelTimeScreen");
    EXPECT_TRUE(Forwards());

    // The card pulled at each request in turn: what is on the card is always a prefix of the order.
    for (uint32_t request = 1;; ++request)
    {
        SCOPED_TRACE(request);
        std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
        PutBack();
        // The pull is set by absolute request number, so the count is read after PutBack, whose
        // own query must not shift it. With 40 requests made so far, pass 3 pulls the card at
        // request 43.
        host::McPullAtRequest(0, host::McRequestCount(0) + request);
        Enter("PostGameSaveScreen");
        RunSave("PostGameSaveScreen");
        // Disarms the pull. On the last pass it was never reached and would otherwise strike a
        // later request.
        host::McPullAtRequest(0, 0);
        const std::string written = Written();
        // A 0 followed by a 1 is a file written after a missing one: "1110000" is a proper prefix,
        // "1101000" is not.
        EXPECT_EQ(written.find("01"), std::string::npos) << written;
        // The loop ends at the first pass whose pull lies beyond the last request of a full save.
        if (Screen("PostGameSaveScreen").IsFinished())
            break;
        // An interrupted save must lack at least the last file, the save name, without which a
        // directory does not count as a save.
        EXPECT_NE(written, "1111111");
        ASSERT_LT(request, 100u);
    }
}

TEST_F(ovScreenSaveTest, AnExistingSaveGetsItsGameAndScoresTheInGameAlsoItsOptions)
{
    const struct
    {
        const char* screen;
        bool options; // the options are written too
    } cases[] = {{"PostGameSaveScreen", false}, {"InGameSaveScreen", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
        // Hold sets the values in memory: the difficulty, which goes into the options, and whether
        // the opening cinematic was watched. Writing 2/false and then holding 3/true makes a
        // rewritten file differ from the old one.
        Hold(2, false);
        WriteSave("OLD");
        const std::string options = Bytes("options");
        const std::string game = Bytes("BESLES-99902-ORVC-A");
        const std::string icon = Bytes("icon.sys");
        Hold(3, true);
        ovTransientOptions::SetOptionsNeedSaving(true);
        Enter(c.screen);
        RunSave(c.screen);
        ASSERT_TRUE(Screen(c.screen).IsFinished());
        EXPECT_EQ(Bytes("options") != options, c.options);
        // The flag follows the options file: cleared by the screen that writes it, still set after
        // the one that leaves it alone.
        EXPECT_EQ(ovTransientOptions::GetOptionsNeedSaving(), !c.options);
        EXPECT_NE(Bytes("BESLES-99902-ORVC-A"), game);
        // The icon and the old name stay, which tells an overwrite from a save written in full.
        EXPECT_EQ(Bytes("icon.sys"), icon);
        EXPECT_NE(Bytes("savename").find("OLD"), std::string::npos);
    }

    // A directory without its save name is no save: written in full under the position's name.
    std::filesystem::remove(m_top / "cards" / (std::string(c_saveA) + "savename"));
    // The loop's last pass left a complete save on the card, so the save name is all that is
    // missing here.
    Enter("InGameSaveScreen");
    RunSave("InGameSaveScreen");
    ASSERT_TRUE(Screen("InGameSaveScreen").IsFinished());
    EXPECT_EQ(Written(), "1111111");
    EXPECT_NE(Bytes("savename").find("QUIN"), std::string::npos);
    Step(2.0f);
    Step();
    EXPECT_EQ(Current(), "PauseScreen");
}

TEST_F(ovScreenSaveTest, TheCardPulledAtEachRequestOfAnOverwriteLeavesASaveThatLoadsEachFileOldOrNew)
{
    for (uint32_t request = 1;; ++request)
    {
        SCOPED_TRACE(request);
        std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
        PutBack();
        // The old values must reach the card before the new ones are held, or both generations
        // would be alike.
        Hold(2, false);
        WriteSave("OLD");
        Hold(3, true);
        host::McPullAtRequest(0, host::McRequestCount(0) + request);
        Enter("InGameSaveScreen");
        RunSave("InGameSaveScreen");
        host::McPullAtRequest(0, 0);
        host::McInsertCard(0);
        const bool finished = Screen("InGameSaveScreen").IsFinished();
        // An early pull may already have taken the screen elsewhere; if it is still up, it has to
        // report either a failure or a missing card.
        if (!finished && Current() == "InGameSaveScreen")
        {
            EXPECT_TRUE(Screen("InGameSaveScreen").HasFailed() || Screen("InGameSaveScreen").IsNoCard());
        }
        host::McReset();
        // Wipes the held 3/true from memory, so that what is checked below can only have come from
        // the card. A difficulty of 0 would mean that the load brought nothing.
        Hold(0, false);
        ASSERT_TRUE(LoadsWhole());
        const int32_t difficulty = ovOptions::GetOptionInt(OptionDifficulty);
        EXPECT_TRUE(difficulty == 2 || difficulty == 3) << difficulty;
        EXPECT_NE(Bytes("savename").find("OLD"), std::string::npos);
        // Once the pull comes too late to interrupt, old values no longer pass: both the options
        // and the game must be the new ones.
        if (finished)
        {
            EXPECT_EQ(difficulty, 3);
            EXPECT_TRUE(ovMetaGamePersistentData::GetOpeningCinematicWatched());
            break;
        }
        ASSERT_LT(request, 100u);
    }
}

TEST_F(ovScreenSaveTest, TryingAgainWithoutTheCardShowsTheNotInsertedTextAndASwappedCardGoesBackToTheCheck)
{
    // Pulled at the third request: past the new-card check and the card type.
    host::McPullAtRequest(0, host::McRequestCount(0) + 3);
    Enter("PostGameSaveScreen");
    RunSave("PostGameSaveScreen");
    host::McPullAtRequest(0, 0);
    ovScreenSaving& screen = Screen("PostGameSaveScreen");
    ASSERT_TRUE(screen.HasFailed());
    EXPECT_TRUE(Visible("PostGameSaveScreen", "SaveFailedText"));
    EXPECT_EQ(Label("PostGameSaveScreen", "SaveFailedText"), "STR_SaveFailedSlot1");
    Sounds();
    // Disarming the pull did not put the card back, so this second attempt finds the port empty
    // and ends in the no-card state rather than the failed one.
    Choose("PostGameSaveScreen", ovScreenSaving::c_choiceTryAgain);
    EXPECT_EQ(Sounds(), std::vector<UISound>{ovSoundList::UI_Select});
    RunSave("PostGameSaveScreen");
    ASSERT_TRUE(screen.IsNoCard());
    EXPECT_TRUE(Visible("PostGameSaveScreen", "NoMemoryCardText"));
    EXPECT_EQ(Label("PostGameSaveScreen", "NoMemoryCardText"), "STR_NotInsertedSlot1");
    // Back is undone; going on without the save leaves backwards.
    System().ProcessInput(qkInput_Back, 0);
    Step();
    EXPECT_EQ(Current(), "PostGameSaveScreen");
    Choose("PostGameSaveScreen", ovScreenSaving::c_choiceLeave);
    Step();
    EXPECT_EQ(Current(), "SubLevelTimeScreen");
    EXPECT_FALSE(Forwards());

    PutBack();
    std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
    // PutBack has already used up the insertion, so it is the changed serial that makes this a
    // different card to the screen's check.
    Write("cards/card0/.card", "serial 9\n");
    Enter("InGameSaveScreen");
    RunSave("InGameSaveScreen");
    EXPECT_EQ(Current(), "MemCardScreen");
    // The check comes before the first write: nothing was put on the swapped card.
    EXPECT_FALSE(OnCard(c_saveA));
}

TEST_F(ovScreenSaveTest, TheOverwriteQuestionOpensOnNoAndGoesBackOnNoAndCancel)
{
    const struct
    {
        const char* screen;
        int choice; // -1: back
        const char* next;
        UISound sound;
        bool backwards;
    } cases[] = {
        {"MemGameOverwriteConfirmScreen", -1, "MemGameScreen", ovSoundList::UI_Cancel, true},
        {"MemGameOverwriteConfirmScreen", ovScreenOverwriteConfirm::c_choiceNo, "MemGameScreen",
         ovSoundList::UI_Select, true},
        {"MemGameOverwriteConfirmScreen", ovScreenOverwriteConfirm::c_choiceYes, "PostLevelSaveScreen",
         ovSoundList::UI_Select, false},
        {"InGameOverwriteScreen", -1, "MemGameScreen", ovSoundList::UI_Cancel, false},
        {"InGameOverwriteScreen", ovScreenOverwriteConfirm::c_choiceYes, "OptionsSavingScreen",
         ovSoundList::UI_Select, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.screen) + " -> " + c.next);
        // Set anew for each row, because the rows that go back leave the direction backwards and
        // the next row would start with it.
        ovScreenActs::SetForwards(true);
        Enter(c.screen);
        ovItemMenu& menu = *Get<ovScreenOverwriteConfirm>(c.screen).GetMenu();
        EXPECT_EQ(menu.GetCurrentChoice(), ovScreenOverwriteConfirm::c_choiceNo);
        EXPECT_TRUE(Visible(c.screen, "OverwriteQuestion"));
        // Sounds() also empties the record, so the comparison below sees just the sound of the
        // answer.
        Sounds();
        Answer(menu, c.choice);
        EXPECT_EQ(Current(), c.next);
        EXPECT_EQ(Sounds(), std::vector<UISound>{c.sound});
        EXPECT_EQ(Forwards(), !c.backwards);
    }
}

TEST_F(ovScreenSaveTest, OptionsSavingWritesTheOptionsOnlyAndNoLongerNeedsTo)
{
    Hold(2, false);
    WriteSave("OLD");
    const std::string game = Bytes("BESLES-99902-ORVC-A");
    const std::string options = Bytes("options");
    Hold(3, true);
    ovTransientOptions::SetOptionsNeedSaving(true);
    Enter("PreGameOptionsSavingScreen");
    // The heading depends on the direction: the "In" one shows on the way in, the "Out" one once
    // the screen has gone back to the main menu.
    EXPECT_TRUE(Visible("PreGameOptionsSavingScreen", "MemGameSavingInHeading"));
    RunSave("PreGameOptionsSavingScreen");
    ASSERT_TRUE(Screen("PreGameOptionsSavingScreen").IsFinished());
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());
    EXPECT_NE(Bytes("options"), options);
    // The game in memory changed as well, so equal bytes show that this screen leaves the game
    // file alone.
    EXPECT_EQ(Bytes("BESLES-99902-ORVC-A"), game);
    Step(2.0f);
    Step();
    EXPECT_EQ(Current(), "MainMenuScreen");
    EXPECT_FALSE(Forwards());
    EXPECT_TRUE(Visible("PreGameOptionsSavingScreen", "MemGameSavingOutHeading"));

    // No position chosen: nothing written, the flag stays, on as without saving.
    ovTransientOptions::SetSaveGamePosition(-1);
    ovTransientOptions::SetOptionsNeedSaving(true);
    Enter("PreGameOptionsSavingScreen");
    // Ends at once or after a few steps because the screen leaves by itself; it never reports a
    // finished save here.
    RunSave("PreGameOptionsSavingScreen");
    EXPECT_EQ(Current(), "MainMenuScreen");
    EXPECT_TRUE(ovTransientOptions::GetOptionsNeedSaving());
}

TEST_F(ovScreenSaveTest, OptionsSavingWithoutACardTriesAgainSilentlyAndCancelsOnlyWithAPreviousScreen)
{
    for (const char* name : {"NoWayBackOptionsSavingScreen", "PreGameOptionsSavingScreen"})
    {
        SCOPED_TRACE(name);
        // Pulled before the screen is entered, so the very first attempt already finds no card.
        host::McPullCard(0);
        ovTransientOptions::SetOptionsNeedSaving(true);
        Enter(name);
        RunSave(name);
        ASSERT_TRUE(Screen(name).IsNoCard());
        EXPECT_TRUE(ovTransientOptions::GetOptionsNeedSaving());
        Sounds();
        Choose(name, ovScreenSaving::c_choiceTryAgain);
        // No sound for trying again, unlike the post-game screen, which plays UI_Select for the
        // same choice.
        EXPECT_EQ(Sounds(), std::vector<UISound>{});
        RunSave(name);
        ASSERT_TRUE(Screen(name).IsNoCard());
        System().ProcessInput(qkInput_Back, 0);
        Step();
        // Back leads to "MemGameScreen" where a previous screen is set; on the other screen it is
        // undone and the screen stays.
        const bool wayBack = std::string(name) == "PreGameOptionsSavingScreen";
        EXPECT_EQ(Current(), wayBack ? "MemGameScreen" : name);
        // A plain insertion is enough here: the next pass pulls the card again before its screen
        // can look at it.
        host::McInsertCard(0);
    }
}

} // namespace
