// The new-game screens (tests/data/ui/newgame.tui) on the card stand-in: the title's, one whose screen
// list has an empty previous screen, the pre-game's (next "LevelScreen") and one whose list holds a
// single name.

#include "tests/game/support/OV_CardScreensFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenNewGame.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/MC_Library.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using UISound = ovSoundList::soundIDlist;

// The four files of a save in the order they are written.
constexpr const char* c_files[] = {"options", "BESLES-99902-ORVC-A", "hiscores", "savename"};

// Runs the new-game save against a card kept as a folder under the test's top directory, then
// checks the files, texts, sounds and screen changes that result. A run ends in one of three
// states, finished, no card or failed, and RunSave steps until it sees one. The host card calls
// pull or insert the card, or pull it at a chosen request, so that a save can be cut short at a
// known point. Choose answers the error menu and so belongs after a run that did not finish.
class ovScreenNewGameTest : public ovTest::CardScreens
{
protected:
    void SetUp() override
    {
        CardScreens::SetUp();
        UseData("newgame");
        Sounds();
    }

    static ovScreenNewGame& Screen(const char* name) { return Get<ovScreenNewGame>(name); }
    static std::string Label(const char* item) { return CardScreens::Label("MemGameNewGameScreen", item); }
    // Steps until the screen's save is over (success, no card or failure), at most 200 steps.
    void RunSave(const char* name)
    {
        ovScreenNewGame& screen = Screen(name);
        // The limit of 200 keeps a stuck save from hanging the test. The loop can therefore end
        // with none of the three states reached, which is why callers check the state afterwards.
        for (int i = 0; i < 200 && !screen.IsFinished() && !screen.IsNoCard() && !screen.HasFailed(); ++i)
            Step();
    }
    void Choose(const char* name, int choice)
    {
        // The accept goes to whatever has the focus, which is the error menu once a run has ended
        // without a card or in failure.
        Screen(name).GetErrorMenu()->SetCurrentChoice(choice);
        System().ProcessInput(qkInput_Accept, 0);
        Step();
    }
    // Gives one digit per entry of c_files in that order, 1 for a file on the card and 0 for a
    // missing one: "1000" means that only the options were written.
    std::string Written() const { return CardScreens::Written(c_files); }
};

TEST_F(ovScreenNewGameTest, ASaveWritesItsFilesInOrderAndItsNameLast)
{
    Enter("MemGameNewGameScreen");
    EXPECT_TRUE(Visible("MemGameNewGameScreen", "NewGameText"));
    EXPECT_TRUE(Visible("MemGameNewGameScreen", "DoNotRemoveCardText"));
    RunSave("MemGameNewGameScreen");
    ASSERT_TRUE(Screen("MemGameNewGameScreen").IsFinished());
    EXPECT_EQ(Written(), "1111");
    EXPECT_TRUE(OnCard(std::string(c_saveA) + "icon.sys"));
    EXPECT_TRUE(OnCard(std::string(c_saveA) + "slime1.ico"));
    EXPECT_TRUE(Visible("MemGameNewGameScreen", "SaveSuccessText"));
    EXPECT_FALSE(Visible("MemGameNewGameScreen", "NewGameText"));

    // The card pulled at each request in turn: what is on the card is always a prefix of the order.
    for (uint32_t request = 1;; ++request)
    {
        SCOPED_TRACE(request);
        // Files left from the round before would count as written by this one, so each round
        // starts without the save's directory.
        std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
        host::McInsertCard(0);
        // The pull is set for an absolute request number, so the count so far is added: with 40
        // requests made, round 3 pulls at request 43.
        host::McPullAtRequest(0, host::McRequestCount(0) + request);
        Enter("MemGameNewGameScreen");
        RunSave("MemGameNewGameScreen");
        // Zero disarms the pull. In the last round it was not reached and would otherwise strike
        // during later requests.
        host::McPullAtRequest(0, 0);
        const std::string written = Written();
        // "01" would mean a file present after a missing one. Without it only 0000, 1000, 1100,
        // 1110 and 1111 remain, the prefixes of the order.
        EXPECT_EQ(written.find("01"), std::string::npos) << written;
        // A finished save means the pull lay beyond its last request, so every earlier point has
        // been tried and the endless loop can stop.
        if (Screen("MemGameNewGameScreen").IsFinished())
            break;
        EXPECT_TRUE(Screen("MemGameNewGameScreen").HasFailed() || Screen("MemGameNewGameScreen").IsNoCard());
        // An interrupted save must not look complete, which holds because the name file is written
        // last.
        EXPECT_NE(written, "1111");
        // Bounds the loop in case no round ever finishes.
        ASSERT_LT(request, 100u);
    }
}

TEST_F(ovScreenNewGameTest, NoCardOrACardOfAnotherTypeShowsThePortsNotInsertedTextUntilTriedAgain)
{
    const struct
    {
        const char* what;
        int port;
        const char* cardFile; // the .card state of the port's card
        const char* text;
    } cases[] = {
        {"pulled", 0, "present 0\n", "STR_NotInsertedSlot1"},
        {"a PlayStation card", 0, "type 1\n", "STR_NotInsertedSlot1"},
        {"pulled from port 2", 1, "present 0\n", "STR_NotInsertedSlot2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string card = "cards/card" + std::to_string(c.port);
        // Each case builds its card from nothing, so neither the files nor the state of the
        // previous case carry over.
        std::filesystem::remove_all(m_top / card);
        host::McReset();
        Write(card + "/.card", c.cardFile);
        // The screen saves to the port set here, and its text counts from one: port 0 gives Slot1,
        // port 1 gives Slot2.
        ovTransientOptions::SetMemoryCardPortSlot(c.port, 0);
        Enter("MemGameNewGameScreen");
        RunSave("MemGameNewGameScreen");
        ovScreenNewGame& screen = Screen("MemGameNewGameScreen");
        ASSERT_TRUE(screen.IsNoCard());
        EXPECT_FALSE(screen.HasFailed());
        EXPECT_TRUE(Visible("MemGameNewGameScreen", "NoMemoryCardText"));
        EXPECT_FALSE(Visible("MemGameNewGameScreen", "SaveFailedText"));
        EXPECT_EQ(screen.GetFocusedItem(), screen.GetErrorMenu());
        EXPECT_EQ(Label("NoMemoryCardText"), c.text);

        // The card becomes present and of type 2, the type with which the retry succeeds, before
        // the choice is made.
        Write(card + "/.card", "present 1\ntype 2\n");
        host::McReset();
        Sounds();
        Choose("MemGameNewGameScreen", ovScreenNewGame::c_choiceTryAgain);
        EXPECT_EQ(Sounds(), (std::vector<UISound>{ovSoundList::UI_Select}));
        // RunSave returns at once while the no-card state is still set, so reaching the finished
        // state also proves that trying again cleared it.
        RunSave("MemGameNewGameScreen");
        EXPECT_TRUE(screen.IsFinished());
    }
}

TEST_F(ovScreenNewGameTest, TryingAgainAfterAFailurePastTheDirectoryClearsThePositionAndSaves)
{
    // Pulled at the game file's open: the directory and the options stay, the name never comes.
    Enter("MemGameNewGameScreen");
    RunSave("MemGameNewGameScreen");
    // One complete save gives an upper limit for the search below, which looks for the request
    // that leaves just the options behind.
    const uint32_t perSave = host::McRequestCount(0);
    std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
    for (uint32_t request = 1; request < perSave; ++request)
    {
        host::McPullAtRequest(0, host::McRequestCount(0) + request);
        Enter("MemGameNewGameScreen");
        RunSave("MemGameNewGameScreen");
        host::McPullAtRequest(0, 0);
        // The card goes back in whatever the outcome, as both the next round and the retry need
        // it.
        host::McInsertCard(0);
        if (Written() == "1000")
            break;
        // Wiped only when the round missed; on a match the loop has already left, keeping the
        // half-written save for the retry.
        std::filesystem::remove_all(m_top / "cards" / "card0" / "BESLES-99902-ORVC-A");
    }
    // Also catches a search that ran out without finding the wanted state.
    ASSERT_EQ(Written(), "1000");
    ovScreenNewGame& screen = Screen("MemGameNewGameScreen");
    // A card lost in the middle of writing counts as a failure, unlike one that is missing from
    // the start.
    ASSERT_TRUE(screen.HasFailed());
    EXPECT_TRUE(Visible("MemGameNewGameScreen", "SaveFailedText"));
    EXPECT_EQ(Label("SaveFailedText"), "STR_SaveFailedSlot1");

    Choose("MemGameNewGameScreen", ovScreenNewGame::c_choiceTryAgain);
    RunSave("MemGameNewGameScreen");
    EXPECT_TRUE(screen.IsFinished());
    // The retry began with the directory and the options already on the card and still had to
    // write the full set.
    EXPECT_EQ(Written(), "1111");
}

TEST_F(ovScreenNewGameTest, TheErrorMenusCancelGoesToThePreviousScreenOnlyWhenThereIsOne)
{
    for (const char* name : {"NoWayBackScreen", "MemGameNewGameScreen"})
    {
        SCOPED_TRACE(name);
        // A missing card is the quickest way to the error menu, whose cancel is under test.
        host::McPullCard(0);
        Enter(name);
        RunSave(name);
        ASSERT_TRUE(Screen(name).IsNoCard());
        Sounds();
        System().ProcessInput(qkInput_Back, 0);
        Step();
        const bool wayBack = std::string(name) == "MemGameNewGameScreen";
        EXPECT_EQ(Current(), wayBack ? "MemGameScreen" : name);
        // With an empty previous screen the cancel is silent as well as without effect.
        EXPECT_EQ(Sounds(), wayBack ? std::vector<UISound>{ovSoundList::UI_Cancel} : std::vector<UISound>{});
        // Where the cancel leads nowhere, its pressed mark has to be cleared again; otherwise the
        // old press would linger in the menu.
        if (wayBack)
            EXPECT_FALSE(Forwards());
        else
            EXPECT_FALSE(Screen(name).GetErrorMenu()->WasCancelPressed());
        host::McInsertCard(0);
    }
}

TEST_F(ovScreenNewGameTest, TheTitleFlowEndsTwoSecondsAfterSuccessForwardsOrAtOnceBackwardsWithoutTheSave)
{
    Enter("MemGameNewGameScreen");
    RunSave("MemGameNewGameScreen");
    ASSERT_TRUE(Screen("MemGameNewGameScreen").IsFinished());
    // Stops just short of the two seconds; the next 0.1 completes them and the step after that
    // lets the flow end.
    Step(1.9f);
    EXPECT_EQ(Current(), "MemGameNewGameScreen");
    EXPECT_TRUE(ovUISystem::GetInstance()->IsActive());
    Step(0.1f);
    Step();
    EXPECT_TRUE(Forwards());
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());

    host::McPullCard(0);
    Enter("MemGameNewGameScreen");
    RunSave("MemGameNewGameScreen");
    // Leaving needs no waiting time: two plain steps are enough, and the direction is backwards.
    Choose("MemGameNewGameScreen", ovScreenNewGame::c_choiceLeave);
    Step();
    EXPECT_FALSE(Forwards());
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
}

TEST_F(ovScreenNewGameTest, ThePreGameGoesBackToItsNextScreenAndSwapsItsHeadingsWhenFinished)
{
    Enter("PreGameNewGameScreen");
    EXPECT_TRUE(Visible("PreGameNewGameScreen", "MemGameSavingInHeading"));
    EXPECT_FALSE(Visible("PreGameNewGameScreen", "MemGameSavingOutHeading"));
    RunSave("PreGameNewGameScreen");
    Step(2.0f);
    Step();
    EXPECT_EQ(Current(), "LevelScreen");
    // The screen reached is the next one in the list, yet the direction is backwards, since the
    // pre-game flow returns to the level screen.
    EXPECT_FALSE(Forwards());
    EXPECT_FALSE(Visible("PreGameNewGameScreen", "MemGameSavingInHeading"));
    EXPECT_TRUE(Visible("PreGameNewGameScreen", "MemGameSavingOutHeading"));
}

TEST_F(ovScreenNewGameTest, AScreenListWithoutThePreviousScreenIsFatalNamingTheScreenAndTheFile)
{
    // A death test runs its statement in a child process and matches the pattern against what that
    // writes to stderr, so the fatal message has to be sent there.
    ovTest::FatalToStderr();
    EXPECT_DEATH(
        Show("OneScreenListScreen"),
        "\"MemGameSavingNextAndPrevScreens\" of screen \"OneScreenListScreen\" needs the next and the "
        "previous screen's names.*newgame");
}

} // namespace
