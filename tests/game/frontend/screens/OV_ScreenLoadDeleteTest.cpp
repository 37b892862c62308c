// The load-or-delete menu and the loading and deleting screens (tests/data/ui/loaddelete.tui) on the
// card stand-in: position A of the card in port 0 holds a save written by the meta-game with the
// difficulty 2, the opening cinematic watched and the save name "QUIN"; the options, game and scores
// in memory are the program's start values.

#include "tests/game/support/OV_CardScreensFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenLoadDelete.h"
#include "game/ui/OV_ItemMenu.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"
#include "platform/lib/MC_Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{

using UISound = ovSoundList::soundIDlist;

// Loads and deletes a real save through the title's and the pre-game's screens, with a folder
// standing in for the memory card. Setup writes the save from known values and then resets memory,
// so a load that works changes something that can be compared. A test enters a screen, steps until
// its card work is over, and then checks the texts, the sounds and the screen that follows. Card
// pulls and damaged files are arranged before the work starts. The options, game data, scores and
// save names are static state shared by the screens and the helpers.
constexpr int32_t c_loadDifficulty = 2;

class ovScreenLoadDeleteTest : public ovTest::CardScreens
{
protected:
    void SetUp() override
    {
        // The fixture has to be up before anything is written to the card. The sounds are emptied
        // last, so those of the setup are not counted.
        CardScreens::SetUp();
        WriteSavedA();
        UseData("loaddelete");
        Sounds();
    }
    void TearDown() override
    {
        // The hook's context is this fixture object, so the hook must be gone before the object
        // is. Clearing it is harmless for the tests that never set it.
        host::SetDebugHook(nullptr, nullptr);
        CardScreens::TearDown();
    }
    // Static because the hook takes a plain function; the fixture comes back through the context
    // pointer. The text is appended by its length, so it needs no terminator.
    static void Capture(const char* text, size_t length, void* context)
    {
        static_cast<ovScreenLoadDeleteTest*>(context)->m_output.append(text, length);
    }
    std::string m_output; // the debug output, once a test captures it

    // Position A from the saved values; the start values come back.
    static void WriteSavedA()
    {
        // The save is written from what is in memory, so the values are set first, written, and
        // only then reset. Without the reset a load would have nothing to change.
        Hold(c_loadDifficulty, true);
        WriteSave("QUIN");
        ovOptions::ResetToInitialValues();
        ovMetaGamePersistentData::ResetToInitialValues();
    }
    static ovScreenCardWork& Work(const char* name) { return Get<ovScreenCardWork>(name); }
    // Steps until the screen's work is over, at most 200 steps.
    void RunWork(const char* name)
    {
        // The loop also ends quietly when the 200 steps are used up, so callers assert success or
        // failure afterwards.
        for (int i = 0; i < 200 && Work(name).IsWorking(); ++i)
            Step();
    }
    // What the load replaces, as one comparable value.
    static std::string Loaded()
    {
        // The result is the difficulty, the cinematic flag and each score followed by its name.
        // After loading the test's save it begins with "2/1/"; the scores and names follow without
        // separators.
        std::string scores;
        for (int entry = 0; entry < ovMetaGameHighScores::c_entryCount; ++entry)
        {
            kswString name;
            ovMetaGameCharacter character{};
            scores +=
                std::to_string(ovMetaGameHighScores::GetHighScore(entry, name, character)) + name.c_str();
        }
        return std::to_string(ovOptions::GetOptionInt(OptionDifficulty)) + "/" +
               std::to_string(ovMetaGamePersistentData::GetOpeningCinematicWatched()) + "/" + scores;
    }
};

TEST_F(ovScreenLoadDeleteTest, TheMenuLoadsDeletesOrGoesBackToTheSelection)
{
    const struct
    {
        int choice; // -1: back
        const char* next;
        bool forwards;
        UISound sound;
    } cases[] = {
        {ovScreenLoadOrDelete::c_choiceLoad, "MemGameLoadingScreen", true, ovSoundList::UI_Select},
        {ovScreenLoadOrDelete::c_choiceDelete, "MemGameDeletingScreen", true, ovSoundList::UI_Select},
        {-1, "MemGameScreen", false, ovSoundList::UI_Cancel},
    };
    host::McPullCard(0); // the screens behind fail at once and touch nothing
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.next);
        Enter("MemGameLoadOrDeleteScreen");
        ovItemMenu& menu = *Get<ovScreenLoadOrDelete>("MemGameLoadOrDeleteScreen").GetMenu();
        Sounds();
        // -1 backs out instead of choosing a row. The row is expected to be 0 after every answer,
        // so the delete choice, too, leaves nothing behind for the next visit.
        Answer(menu, c.choice);
        EXPECT_EQ(Current(), c.next);
        EXPECT_EQ(Forwards(), c.forwards);
        EXPECT_EQ(Sounds(), std::vector<UISound>{c.sound});
        EXPECT_EQ(menu.GetCurrentChoice(), 0);
    }
}

TEST_F(ovScreenLoadDeleteTest, LoadingReadsTheThreeFilesShowsSuccessTwoSecondsAndEndsTheTitleFlow)
{
    const std::string before = Loaded();
    Enter("MemGameLoadingScreen");
    EXPECT_TRUE(Visible("MemGameLoadingScreen", "LoadingText"));
    EXPECT_TRUE(Visible("MemGameLoadingScreen", "DoNotRemoveCardText"));
    // Ports count from 0 in the code and from 1 in the texts, so port 0 gets the text for slot 1.
    EXPECT_EQ(Label("MemGameLoadingScreen", "DoNotRemoveCardText"), "STR_DoNotRemoveSlot1");
    RunWork("MemGameLoadingScreen");
    ASSERT_TRUE(Work("MemGameLoadingScreen").HasSucceeded());
    EXPECT_EQ(ovOptions::GetOptionInt(OptionDifficulty), c_loadDifficulty);
    EXPECT_TRUE(ovMetaGamePersistentData::GetOpeningCinematicWatched());
    EXPECT_NE(Loaded(), before);
    EXPECT_TRUE(Visible("MemGameLoadingScreen", "LoadSuccessText"));
    EXPECT_FALSE(Visible("MemGameLoadingScreen", "LoadingText"));

    // 1.9 seconds are just short of the two the success text stays, and 0.1 more completes them.
    // The step after that lets the change of screen take place.
    Step(1.9f);
    EXPECT_TRUE(ovUISystem::GetInstance()->IsActive());
    Step(0.1f);
    Step();
    EXPECT_TRUE(Forwards());
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
}

TEST_F(ovScreenLoadDeleteTest, ThePreGameLoadGoesBackToTheMainMenuAndSwapsItsHeadings)
{
    Enter("PreGameLoadingScreen");
    EXPECT_TRUE(Visible("PreGameLoadingScreen", "MemGameLoadingInHeading"));
    EXPECT_FALSE(Visible("PreGameLoadingScreen", "MemGameLoadingOutHeading"));
    RunWork("PreGameLoadingScreen");
    ASSERT_TRUE(Work("PreGameLoadingScreen").HasSucceeded());
    Step(2.0f);
    Step();
    // Unlike the title's load, which closes the menus going forwards, this one returns to a screen
    // and does so backwards.
    EXPECT_EQ(Current(), "MainMenuScreen");
    EXPECT_FALSE(Forwards());
    EXPECT_FALSE(Visible("PreGameLoadingScreen", "MemGameLoadingInHeading"));
    EXPECT_TRUE(Visible("PreGameLoadingScreen", "MemGameLoadingOutHeading"));
}

TEST_F(ovScreenLoadDeleteTest, ALoadThatFailsAtAnyFileLeavesWhatWasInMemoryAndGoesBackToTheSelection)
{
    // The save's path begins with the card's folder and ends so that a file name can be appended
    // directly.
    const std::string game = std::string(c_saveA) + "BESLES-99902-ORVC-A";
    const struct
    {
        const char* what;
        std::string file; // damaged on the card (empty: none)
        uint32_t pullAt;  // the card pulled at this request of the load (0: never)
        bool back;        // leaves with back, else with the menu's choice
    } cases[] = {
        {"damaged options", std::string(c_saveA) + "options", 0, false},
        {"damaged game", game, 0, true},
        {"damaged hiscores", std::string(c_saveA) + "hiscores", 0, false},
        {"pulled at the first request", "", 1, false},
        {"pulled mid-load", "", 7, true},
    };
    const std::string before = Loaded();
    host::SetDebugHook(&Capture, this);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        host::McReset();
        std::filesystem::remove_all(m_top / "cards" / c_saveA);
        host::McInsertCard(0);
        WriteSavedA();
        if (!c.file.empty())
            Write("cards/" + c.file, "KELP damaged");
        if (c.pullAt != 0)
            host::McPullAtRequest(0, host::McRequestCount(0) + c.pullAt);
        m_output.clear();
        Enter("MemGameLoadingScreen");
        RunWork("MemGameLoadingScreen");
        // Takes back a pull that the load didn't reach, so that it can't strike a later request.
        host::McPullAtRequest(0, 0);
        ovScreenCardWork& screen = Work("MemGameLoadingScreen");
        ASSERT_TRUE(screen.HasFailed());
        // A load is all or nothing: one bad file must leave the options, the game and the scores
        // alike as they were, even when the other two can be read.
        EXPECT_EQ(Loaded(), before);
        if (!c.file.empty())
        {
            // The message names the path on the card, so the leading "card0/" of the test folder
            // is cut off and a slash put in its place. "card0/X/options" is looked for as
            // "/X/options: ".
            EXPECT_NE(m_output.find("ovMetaGame: memory card port 0, position A: /" +
                                    c.file.substr(std::string("card0/").size()) + ": "),
                      std::string::npos)
                << m_output;
        }
        EXPECT_TRUE(Visible("MemGameLoadingScreen", "LoadFailedText"));
        EXPECT_FALSE(Visible("MemGameLoadingScreen", "LoadingText"));
        EXPECT_EQ(Label("MemGameLoadingScreen", "LoadFailedText"), "STR_LoadFailedSlot1");
        EXPECT_EQ(screen.GetFocusedItem(), screen.GetFailedMenu());
        Sounds();
        // Cancel and the menu's own choice lead to the same screen and differ only in their sound.
        Answer(*screen.GetFailedMenu(), c.back ? -1 : ovScreenCardWork::c_choiceBack);
        EXPECT_EQ(Current(), "MemGameScreen");
        EXPECT_FALSE(Forwards());
        EXPECT_EQ(Sounds(), std::vector<UISound>{c.back ? ovSoundList::UI_Cancel : ovSoundList::UI_Select});
        host::McInsertCard(0);
    }
}

TEST_F(ovScreenLoadDeleteTest, DeletingEmptiesThePositionAndItsNameEvenWhenTheDeletionFails)
{
    // Pulled at once: the name is empty all the same, the files stay.
    host::McPullCard(0);
    Enter("MemGameDeletingScreen");
    // The name is dropped on entering, before the work has run, which is why it is gone even
    // though this deletion fails.
    EXPECT_TRUE(ovTransientOptions::GetSaveGameName(0).empty());
    RunWork("MemGameDeletingScreen");
    ASSERT_TRUE(Work("MemGameDeletingScreen").HasFailed());
    EXPECT_EQ(Label("MemGameDeletingScreen", "DeleteFailedText"), "STR_DeleteFailedSlot1");
    EXPECT_TRUE(OnCard(std::string(c_saveA) + "savename"));
    host::McInsertCard(0);
    host::McReset();

    // The failed deletion cleared the name in memory but left the files, so the name is put back
    // to match the card.
    ovTransientOptions::SetSaveGameName(0, kswString("QUIN"));
    Enter("MemGameDeletingScreen");
    EXPECT_TRUE(ovTransientOptions::GetSaveGameName(0).empty());
    RunWork("MemGameDeletingScreen");
    ASSERT_TRUE(Work("MemGameDeletingScreen").HasSucceeded());
    EXPECT_FALSE(OnCard(c_saveA));
    EXPECT_TRUE(Visible("MemGameDeletingScreen", "DeleteSuccessText"));
    Step(1.9f);
    EXPECT_EQ(Current(), "MemGameDeletingScreen");
    Step(0.1f);
    Step();
    EXPECT_EQ(Current(), "MemGameScreen");
    EXPECT_FALSE(Forwards());
}

TEST_F(ovScreenLoadDeleteTest, APortOtherThanOneOrTwoIsFatal)
{
    // A death test matches the child process's standard error, so the fatal message has to be sent
    // there.
    ovTest::FatalToStderr();
    // Valid ports are 0 and 1, which makes 2 the first one out of range.
    ovTransientOptions::SetMemoryCardPortSlot(2, 0);
    EXPECT_DEATH(Enter("MemGameLoadingScreen"),
                 "ovScreenTitMemGameLoading::ExecTransition_MoveIn\\(\\) -- Invalid memory card port");
}

} // namespace
