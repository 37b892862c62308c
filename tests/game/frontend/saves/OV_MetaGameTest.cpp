/*
 * Takes save positions through their whole life: creating the directory, writing the name, game,
 * options and scores, loading them back and deleting everything. The helpers start a request on
 * the single ovMetaGame instance and poll the matching result call, so tests read as a row of
 * finished steps. Loads change static progress, options and score data, which is why tests take a
 * snapshot and compare it afterwards. The harder cases damage files, pull the card between
 * requests or fill it up, and look at the files on the card as well as at the results.
 */
#include "tests/game/frontend/saves/OV_SavesFixture.h"

#include <functional>

namespace
{

class ovMetaGameSavesTest : public ovTest::Saves
{
protected:
    static ovMetaGame& Game() { return *ovMetaGame::GetInstance(); }

    static ovMemoryCardResult SaveName(int pos, const char* name)
    {
        Game().SaveSaveGameName(pos, name);
        return Poll([] { return Game().SaveSaveGameNameResult(); });
    }
    static ovMemoryCardResult LoadName(int pos, bool& valid, kswString& name)
    {
        // The outputs are filled in by the result call and not by the start, so they are handed
        // only to the poll.
        Game().LoadSaveGameName(pos);
        return Poll([&] { return Game().LoadSaveGameNameResult(valid, name); });
    }
    static ovMemoryCardResult Create(int pos)
    {
        Game().CreateSaveGameDir(pos);
        return Poll([] { return Game().CreateSaveGameDirResult(); });
    }
    static ovMemoryCardResult SaveAll(int pos, const char* name)
    {
        // Entries of a braced list are evaluated left to right, so each save is finished before
        // the next one starts. The comma expressions start a request and yield its polled result.
        // All four run even if an early one fails, and the first failure is returned. The
        // directory has to exist already, so tests call Create first.
        const ovMemoryCardResult results[] = {
            SaveName(pos, name),
            (Game().SaveGame(pos), Poll([] { return Game().SaveGameResult(); })),
            (Game().SaveOptions(pos), Poll([] { return Game().SaveOptionsResult(); })),
            (Game().SaveHighScoreTable(pos), Poll([] { return Game().SaveHighScoreTableResult(); })),
        };
        for (ovMemoryCardResult result : results)
        {
            if (result != MemCardOk)
                return result;
        }
        return MemCardOk;
    }
    static ovMemoryCardResult LoadGame(int pos)
    {
        Game().LoadGame(pos);
        return Poll([] { return Game().LoadGameResult(); });
    }
    static ovMemoryCardResult LoadOptions(int pos)
    {
        Game().LoadOptions(pos);
        return Poll([] { return Game().LoadOptionsResult(); });
    }
    static ovMemoryCardResult LoadScores(int pos)
    {
        Game().LoadHighScoreTable(pos);
        return Poll([] { return Game().LoadHighScoreTableResult(); });
    }
    static ovMemoryCardResult Delete(int pos)
    {
        Game().DeleteDirAndFiles(pos);
        return Poll([] { return Game().DeleteDirAndFilesResult(); });
    }

    // The progress, options and scores a test changes and compares.
    struct State
    {
        bool watched;
        bool subLevel20;
        bool stereo;
        float music;
        uint64_t score0;
        kswString name9;
        // The defaulted comparison covers each field, so one added here is compared as soon as Now
        // fills it in.
        bool operator==(const State&) const = default;
    };
    static State Now()
    {
        // Shared by both lookups: the first is wanted for its score, and the second overwrites the
        // name with entry 9's.
        kswString name;
        ovMetaGameCharacter character = ovMetaGameCharacter_None;
        const uint64_t score0 = ovMetaGameHighScores::GetHighScore(0, name, character);
        ovMetaGameHighScores::GetHighScore(9, name, character);
        return {ovMetaGamePersistentData::GetOpeningCinematicWatched(), ovMetaGamePersistentData::IsSubLevelAvailable(20),
                ovOptions::GetOptionBool(OptionStereo), ovOptions::GetOptionFloat(OptionMusicVolume), score0, name};
    }

    // Position 0 on port 0, as a path below the cards folder and with its closing slash, so that a
    // file name can be appended.
    static constexpr const char* c_dir = "card0/BESLES-99902-ORVC-A/";
};

using ovMetaGameSavesDeathTest = ovMetaGameSavesTest;

} // namespace

TEST_F(ovMetaGameSavesTest, PositionsAreNamedByTheRegionsProductCode)
{
    // The position becomes the last letter: 0 is A, 1 is B and 2 is C.
    EXPECT_EQ(Game().GetSaveDirectory(0), kswString("/BESLES-99902-ORVC-A"));
    EXPECT_EQ(Game().GetSaveDirectory(2), kswString("/BESLES-99902-ORVC-C"));
    // The game goes down before the region and comes up after it, so that the new instance takes
    // its product code from the new region.
    ovMetaGame::Shutdown();
    utRegionAndBroadcast::Shutdown();
    s_region = utRegion_NorthAmerica;
    utRegionAndBroadcast::Startup();
    ovMetaGame::Startup();
    EXPECT_EQ(Game().GetProductCode(), kswString("BASLUS-99901"));
    EXPECT_EQ(Game().GetSaveDirectory(1), kswString("/BASLUS-99901-ORVC-B"));

    EXPECT_TRUE(ovMetaGame::UsingSaveGame());
    // A port and slot of -1 mean that no card is in use.
    ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
    EXPECT_FALSE(ovMetaGame::UsingSaveGame());
    ovTransientOptions::SetMemoryCardPortSlot(1, 0);
    EXPECT_TRUE(ovMetaGame::UsingSaveGame());
    // The stored fields are one byte longer for the closing zero: 11 bytes for a save's name and 6
    // for a name in the score table.
    EXPECT_EQ(ovMetaGame::GetSaveGameNameMaxLength(), 10);
    EXPECT_EQ(ovMetaGame::GetHighScoreNameMaxLength(), 5);
    EXPECT_EQ(ovMetaGame::GetSaveFileSizeInKB(), 98);
}

TEST_F(ovMetaGameSavesTest, ANewPositionHoldsItsSixFilesAndLoadsBack)
{
    bool exists = true;
    Game().AnySaveExists(0, 0);
    EXPECT_EQ(Poll([&] { return Game().AnySaveExistsResult(exists); }), MemCardOk);
    EXPECT_FALSE(exists);
    // Creating the position writes two of its six files, the icon and its description; SaveAll
    // adds the other four.
    ASSERT_EQ(Create(0), MemCardOk);
    EXPECT_EQ(ReadCard(std::string(c_dir) + "slime1.ico"), c_icon);
    EXPECT_EQ(ReadCard(std::string(c_dir) + "icon.sys").size(), 964u);
    // Values away from the defaults, so that the reset below has something to lose and the loads
    // something to bring back.
    ovOptions::SetOptionFloat(OptionMusicVolume, 0.5f);
    ovMetaGamePersistentData::SetOpeningCinematicWatched(true);
    ovMetaGamePersistentData::MakeSubLevelAvailable(20);
    ASSERT_EQ(SaveAll(0, "Quinn"), MemCardOk);
    const State saved = Now();

    ovMetaGamePersistentData::ResetToInitialValues();
    ovOptions::ResetToInitialValues();
    // Without this the comparison after the loads could pass with nothing loaded.
    ASSERT_NE(Now(), saved);
    EXPECT_EQ(LoadGame(0), MemCardOk);
    EXPECT_EQ(LoadOptions(0), MemCardOk);
    EXPECT_EQ(LoadScores(0), MemCardOk);
    EXPECT_EQ(Now(), saved);
    bool valid = false;
    kswString name;
    EXPECT_EQ(LoadName(0, valid, name), MemCardOk);
    EXPECT_TRUE(valid);
    EXPECT_EQ(name, kswString("Quinn"));

    Game().SaveExistsInPos(0);
    EXPECT_EQ(Poll([&] { return Game().SaveExistsInPosResult(exists); }), MemCardOk);
    EXPECT_TRUE(exists);
    Game().AnySaveExists(0, 0);
    EXPECT_EQ(Poll([&] { return Game().AnySaveExistsResult(exists); }), MemCardOk);
    EXPECT_TRUE(exists);
    // A position that exists is not made again and nothing in it is written.
    WriteCard(std::string(c_dir) + "icon.sys", "kept");
    // The second Create stops as soon as it finds the directory. The idle checks below show that
    // this early end leaves no request open in the game or in the card manager.
    EXPECT_EQ(Create(0), MemCardExists);
    EXPECT_EQ(ReadCard(std::string(c_dir) + "icon.sys"), "kept");
    EXPECT_FALSE(Game().OperationInProgress());
    EXPECT_FALSE(ovMemoryCardManager::GetInstance()->OperationInProgress());

    EXPECT_EQ(Delete(0), MemCardOk);
    EXPECT_FALSE(OnCard("card0/BESLES-99902-ORVC-A"));
}

TEST_F(ovMetaGameSavesTest, SaveNamesFillElevenBytes)
{
    ASSERT_EQ(Create(1), MemCardOk);
    const struct
    {
        // Ten characters and one zero fill the field; "Wyk" needs eight zeros to reach the same 11
        // bytes.
        const char* name;
        std::string bytes;
    } cases[] = {{"ABCDEFGHIJ", std::string("ABCDEFGHIJ") + '\0'}, {"Wyk", std::string("Wyk") + std::string(8, '\0')}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(SaveName(1, c.name), MemCardOk);
        const std::string file = ReadCard("card0/BESLES-99902-ORVC-B/savename");
        EXPECT_EQ(file.substr(0, 5), std::string("KELP~"));
        // The size is unsigned, so on a shorter file the subtraction below would wrap round.
        ASSERT_GE(file.size(), 11u);
        // The name is the last thing in the file, behind the block's header.
        EXPECT_EQ(file.substr(file.size() - 11), c.bytes);
        bool valid = false;
        kswString name;
        EXPECT_EQ(LoadName(1, valid, name), MemCardOk);
        EXPECT_EQ(name, kswString(c.name));
    }
}

TEST_F(ovMetaGameSavesTest, MissingFilesAndFilesNamedLikeASave)
{
    // Stale values that the failed load has to clear, so a caller cannot show an old name for an
    // empty position.
    bool valid = true;
    kswString name = "old";
    EXPECT_EQ(LoadName(0, valid, name), MemCardNotFound);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(name.empty());

    // A plain file with the directory's name. The card layer calls this MemCardExists, but both
    // existence checks here settle it as MemCardOk with false.
    WriteCard("card0/BESLES-99902-ORVC-A", "a file");
    bool exists = true;
    Game().AnySaveExists(0, 0);
    EXPECT_EQ(Poll([&] { return Game().AnySaveExistsResult(exists); }), MemCardOk);
    EXPECT_FALSE(exists);
    Game().SaveExistsInPos(0);
    EXPECT_EQ(Poll([&] { return Game().SaveExistsInPosResult(exists); }), MemCardOk);
    EXPECT_FALSE(exists);
    WriteCard("card1/.card", "present 0\n");
    // The port is looked up per request, so the same instance now talks to the empty port 1
    // without a restart.
    ovTransientOptions::SetMemoryCardPortSlot(1, 0);
    Game().SaveExistsInPos(0);
    EXPECT_EQ(Poll([&] { return Game().SaveExistsInPosResult(exists); }), MemCardNoCard);
    ovMemoryCardType type = 0;
    Game().CardType();
    EXPECT_EQ(Poll([&] { return Game().CardTypeResult(type); }), MemCardNoCard);
}

TEST_F(ovMetaGameSavesTest, APositionMissingAFileIsDeletedWhole)
{
    ASSERT_EQ(Create(0), MemCardOk);
    ASSERT_EQ(SaveAll(0, "A"), MemCardOk);
    // A position can lack a file, for instance if saving stopped half way. Deletion passes over
    // the gap and still removes the rest and the directory.
    std::filesystem::remove(m_top / "cards" / c_dir / "hiscores");
    EXPECT_EQ(Delete(0), MemCardOk);
    EXPECT_FALSE(OnCard("card0/BESLES-99902-ORVC-A"));
    // A stranger's file keeps the directory.
    ASSERT_EQ(Create(0), MemCardOk);
    // Deletion takes only the files it knows and then tries the directory. The foreign file makes
    // that last step fail, by which time the position's own files are already gone.
    WriteCard(std::string(c_dir) + "other", "x");
    EXPECT_EQ(Delete(0), MemCardNotEmpty);
    EXPECT_TRUE(OnCard(std::string(c_dir) + "other"));
    EXPECT_FALSE(OnCard(std::string(c_dir) + "icon.sys"));
}

TEST_F(ovMetaGameSavesTest, ADamagedOrForeignFileIsNeverLoadedInPart)
{
    ASSERT_EQ(Create(0), MemCardOk);
    // Saved values differ from the defaults, so that even a partly applied load would alter the
    // snapshot taken below.
    ovOptions::SetOptionBool(OptionStereo, false);
    ovMetaGamePersistentData::SetOpeningCinematicWatched(true);
    ASSERT_EQ(SaveAll(0, "Good"), MemCardOk);
    // These contents, the file names and the version messages share one index, which the switch
    // below also uses to pick the load.
    const std::string good[] = {ReadCard(std::string(c_dir) + "BESLES-99902-ORVC-A"), ReadCard(std::string(c_dir) + "options"),
                                ReadCard(std::string(c_dir) + "hiscores"), ReadCard(std::string(c_dir) + "savename")};
    const char* files[] = {"BESLES-99902-ORVC-A", "options", "hiscores", "savename"};
    const char* versions[] = {"version 5 where 4 is read", "version 4 where 5 is read", "version 5 where 4 is read",
                              "version 2 where 1 is read"};
    // Back to the defaults: a load that changed anything shows.
    ovMetaGamePersistentData::ResetToInitialValues();
    ovOptions::ResetToInitialValues();
    const State before = Now();
    for (int file = 0; file < 4; ++file)
    {
        const std::string& bytes = good[file];
        // The block's version follows its header: "KELP", '~', the type and its NUL, the name flag and the length.
        const size_t versionAt = bytes.find('\0', 5) + 6;
        // The search starts behind the five bytes of "KELP~" and stops at the NUL that ends the
        // type. Six more bytes pass that NUL, one flag byte and four length bytes.
        std::string otherVersion = bytes;
        // The options version goes down from 5 to 4 and the others go up by one, so both older and
        // newer files are tried.
        otherVersion[versionAt] = static_cast<char>(otherVersion[versionAt] + (file == 1 ? -1 : 1));
        // A well-formed block of the wrong type: each file gets the next one's content, and the
        // last wraps round to the game's.
        std::string otherBlock = good[(file + 1) % 4];
        const struct
        {
            const char* what;
            std::string bytes;
            std::string fault;
        } cases[] = {
            {"empty", "", "empty"},
            {"cut short", bytes.substr(0, bytes.size() - 1), "cut short: "},
            {"garbage", std::string(300, '\x5A'), "not a save file"},
            {"text", "KELP", "no block"},
            {"another block", otherBlock, "block \""},
            {"another version", otherVersion, versions[file]},
            {"bytes after", bytes + "xy", "2 bytes after the block"},
            {"too large", bytes + std::string(100000, '\0'), "over 100000 bytes"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << files[file] << ": " << c.what);
            WriteCard(std::string(c_dir) + files[file], c.bytes);
            // Emptied for each case, so the message looked for below has to come from this load
            // and not from an earlier one.
            m_output.clear();
            ovMemoryCardResult result = MemCardBusy;
            bool valid = true;
            kswString name = "x";
            switch (file)
            {
            case 0:
                result = LoadGame(0);
                break;
            case 1:
                result = LoadOptions(0);
                break;
            case 2:
                result = LoadScores(0);
                break;
            default:
                result = LoadName(0, valid, name);
                // The name load has outputs of its own, and these have to be cleared on a damaged
                // file too.
                EXPECT_FALSE(valid);
                EXPECT_TRUE(name.empty());
                break;
            }
            // All the kinds of damage give the same result; the printed line tells them apart,
            // with the port, position, path and fault.
            EXPECT_EQ(result, MemCardBadFile);
            EXPECT_NE(m_output.find("ovMetaGame: memory card port 0, position A: /BESLES-99902-ORVC-A/" +
                                    std::string(file == 0 ? "BESLES-99902-ORVC-A" : files[file]) + ": " + c.fault),
                      std::string::npos)
                << m_output;
            EXPECT_EQ(Now(), before);
            EXPECT_FALSE(Game().OperationInProgress());
        }
        // The good content goes back before the next file is tried, so only one file is damaged at
        // a time.
        WriteCard(std::string(c_dir) + files[file], bytes);
    }
}

TEST_F(ovMetaGameSavesTest, AnOverwriteCutByAPulledCardLeavesEachFileWhole)
{
    ASSERT_EQ(Create(0), MemCardOk);
    ASSERT_EQ(SaveAll(0, "Old"), MemCardOk);
    const std::string oldGame = ReadCard(std::string(c_dir) + "BESLES-99902-ORVC-A");
    const std::string oldScores = ReadCard(std::string(c_dir) + "hiscores");
    ovMetaGamePersistentData::SetOpeningCinematicWatched(true);
    ovMetaGamePersistentData::MakeSubLevelAvailable(25);
    // Open, write and close: the card goes at each in turn.
    for (uint32_t request = 1; request <= 3; ++request)
    {
        SCOPED_TRACE(request);
        // Both files start each round with known content, whatever the round before did to them.
        WriteCard(std::string(c_dir) + "BESLES-99902-ORVC-A", oldGame);
        WriteCard(std::string(c_dir) + "hiscores", oldScores);
        // The pull is set by absolute request number, so the number wanted is added to the count
        // so far. With 10 requests made, a value of 2 pulls the card at request 12, the write.
        host::McPullAtRequest(0, host::McRequestCount(0) + request);
        Game().SaveGame(0);
        EXPECT_EQ(Poll([] { return Game().SaveGameResult(); }), MemCardNoCard);
        host::McInsertCard(0);
        // Counted afresh, because the game's save has used up requests since the first pull was
        // set.
        host::McPullAtRequest(0, host::McRequestCount(0) + request);
        Game().SaveHighScoreTable(0);
        EXPECT_EQ(Poll([] { return Game().SaveHighScoreTableResult(); }), MemCardNoCard);
        host::McInsertCard(0);
        host::McPullAtRequest(0, 0);
        // Even a pull at the close leaves the old bytes, so new content replaces the old file only
        // once the close has succeeded.
        EXPECT_EQ(ReadCard(std::string(c_dir) + "BESLES-99902-ORVC-A"), oldGame);
        EXPECT_EQ(ReadCard(std::string(c_dir) + "hiscores"), oldScores);
        // The old file is still a complete save and not just equal bytes. Loading it also puts the
        // old progress back in memory.
        EXPECT_EQ(LoadGame(0), MemCardOk);
        EXPECT_EQ(LoadScores(0), MemCardOk);
    }
    // Undisturbed, the new content replaces the old.
    ovMetaGamePersistentData::SetOpeningCinematicWatched(true);
    // The loads in the loop restored the old progress, so the flag had to be set again above;
    // otherwise this save would write the same bytes as before.
    Game().SaveGame(0);
    EXPECT_EQ(Poll([] { return Game().SaveGameResult(); }), MemCardOk);
    EXPECT_NE(ReadCard(std::string(c_dir) + "BESLES-99902-ORVC-A"), oldGame);
    // Clears the flag in memory, so that the true checked below can come only from the file.
    ovMetaGamePersistentData::ResetToInitialValues();
    EXPECT_EQ(LoadGame(0), MemCardOk);
    EXPECT_TRUE(ovMetaGamePersistentData::GetOpeningCinematicWatched());
}

TEST_F(ovMetaGameSavesTest, AWriteThatDoesNotFitFailsAndClosesItsFile)
{
    ASSERT_EQ(Create(0), MemCardOk);
    ASSERT_EQ(SaveAll(0, "Old"), MemCardOk);
    const std::string old = ReadCard(std::string(c_dir) + "hiscores");
    // The folder and its six files take seven clusters: a card of six is over-full.
    WriteCard("card0/.card", "capacity 6\n");
    // More attempts than the card can hold files open: each closes its own.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        Game().SaveHighScoreTable(0);
        EXPECT_EQ(Poll([] { return Game().SaveHighScoreTableResult(); }), MemCardFull);
        // Checked after each attempt: a write that fails for lack of space must not cost the
        // player the table already saved.
        EXPECT_EQ(ReadCard(std::string(c_dir) + "hiscores"), old);
    }
    // One cluster more and the same overwrite goes through, although the seven clusters are all
    // taken by the files already there.
    WriteCard("card0/.card", "capacity 7\n");
    Game().SaveHighScoreTable(0);
    EXPECT_EQ(Poll([] { return Game().SaveHighScoreTableResult(); }), MemCardOk);
}

TEST_F(ovMetaGameSavesTest, OptionsLoadedAreAppliedAndMonoGivesWayToAStereoSave)
{
    ASSERT_EQ(Create(0), MemCardOk);
    ASSERT_EQ(SaveAll(0, "S"), MemCardOk);
    // With mono configured, starting the options turns stereo off.
    m_config.m_monoSounds = true;
    ovOptions::Startup();
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_EQ(LoadOptions(0), MemCardOk);
    // The save was made with stereo on, and the loaded value wins over the one the configuration
    // set at startup.
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionStereo));
    ovOptions::Shutdown();
}

TEST_F(ovMetaGameSavesDeathTest, PairingAndRegionFaultsAreFatal)
{
    const struct
    {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { ovMetaGame::Startup(); }, "ovMetaGame::Startup\\(\\) -- Startup\\(\\) has already been called"},
        {[] {
             ovMetaGame::Shutdown();
             ovMetaGame::GetInstance();
         },
         "ovMetaGame::GetInstance\\(\\) -- No instance exists"},
        {[] {
             ovMetaGame::Shutdown();
             ovMetaGame::Shutdown();
         },
         "ovMetaGame::Shutdown\\(\\) -- Startup\\(\\) has not been called"},
        {[] {
             // The region can change only across a restart of both, and the fault is raised by the
             // game's own Startup once the region is Japan.
             ovMetaGame::Shutdown();
             utRegionAndBroadcast::Shutdown();
             s_region = utRegion_Japan;
             utRegionAndBroadcast::Startup();
             ovMetaGame::Startup();
         },
         "Japanese region not handled yet"},
        {[] {
             // SaveGame does not turn a missing choice of card into a result; the card manager
             // ends the program instead. Callers need to ask UsingSaveGame first.
             ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
             ovMetaGame::GetInstance()->SaveGame(0);
         },
         "ovMemoryCardManager::GetMemoryCard\\(\\) -- No card at port -1, slot -1"},
    };
    for (const auto& c : cases)
    {
        // Each row shuts down or alters shared state in a child process, so the next row again
        // finds the game started and the region unchanged.
        EXPECT_DEATH(
            {
                host::SetDebugHook(nullptr, nullptr);
                hrTest::FatalToStderr();
                c.call();
            },
            c.message);
    }
}
