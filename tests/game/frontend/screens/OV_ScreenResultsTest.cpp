// The result screens and the restart-or-continue choice over tests/data/ui/results.tui (string table
// results.stt: "STR_Rank0" to "STR_Rank9" read "a" to "j").

#include "tests/game/support/OV_PreGameMenusFixture.h"

#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenResults.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_ItemTextTransitioning.h"

#include <gtest/gtest.h>

namespace
{

// The fixture swaps the pre-game layout for the result screens and starts each test with empty
// statistics and a completed sub-level. Statistics, score and finish reason are static data that
// outlive a test, so they are cleared on the way out too. The tests fill the statistics through
// references to the live records, then show a screen that reads them.
class ovScreenResultsTest : public ovTest::PreGameMenusFixture
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, and the results layout and its strings are then started on
        // top of it.
        PreGameMenusFixture::SetUp();
        Start("results", "results.stt");
        ResetStatistics();
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Completed);
    }
    void TearDown() override
    {
        ResetStatistics();
        ovMetaGameTransientData::SetScore(0, 0);
        // The reason goes back to none, not to the completed one that set-up chose, so nothing
        // carries over into tests outside this fixture.
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        PreGameMenusFixture::TearDown();
    }
    static void ResetStatistics()
    {
        for (const auto type : {ovMetaGameStatisticsType_SubLevel, ovMetaGameStatisticsType_Level})
            ovMetaGameTransientData::GetStatisticsInstance(type, 0).Reset();
    }
    static ovMetaGameStatistics& LevelTotals()
    {
        return ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_Level, 0);
    }
    // Gives the first line of the item's text, or an empty string while it has no lines, so a
    // value that was never set fails the comparison instead of reading past the end.
    static std::string Value(const char* item)
    {
        const auto& lines = Get<ovItemTextTransitioning>("LevelScoresScreen", item).GetLines();
        return lines.empty() ? std::string() : std::string(lines[0]->text.c_str());
    }
    static ovScreenPoGLevelScores& Scores() { return ScreenAs<ovScreenPoGLevelScores>("LevelScoresScreen"); }
    // The level scores shown, after a sub-level whose successor is current.
    void ShowScores(int current)
    {
        ovMetaGameTransientData::SetSubLevel(current);
        // Moved in afresh.
        Show("GameOverScreen");
        Show("LevelScoresScreen");
        Step();
    }
};

TEST_F(ovScreenResultsTest, TheTimeShowsAsHoursMinutesAndSecondsWithMoreHourDigitsPastNinetyNine)
{
    struct Case
    {
        float seconds;
        const char* text;
    };
    // Fractions of a second are cut off, not rounded: 59.9 gives 59. 5000 seconds are 1 hour, 23
    // minutes and 20 seconds. The hours are padded to two digits but may grow to three, and
    // 3599999 is still exact as a float.
    for (const Case& c : {Case{5000.0f, "01:23:20"}, Case{59.9f, "00:00:59"}, Case{0.0f, "00:00:00"},
                          Case{360000.0f, "100:00:00"}, Case{3599999.0f, "999:59:59"}})
        EXPECT_EQ(ovScreenPoGSubLevelTime::FormatTime(c.seconds), kswString(c.text)) << c.seconds;

    // This screen reads the record of the single sub-level, whereas the score screen works from
    // the level totals.
    ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0).SetSecondsTakenToComplete(5000.0f);
    Show("SubLevelTimeScreen");
    auto& text = Get<ovItemText>("SubLevelTimeScreen", "TimeDisplayText");
    EXPECT_EQ(*text.GetText(), kswString("01:23:20"));
    EXPECT_NE(text.GetFlags() & qkItem::c_flagVisible, 0);
}

TEST_F(ovScreenResultsTest, TheSubLevelTimeLeadsToTheScoresOnlyAfterACompletedSubLevel)
{
    for (const auto reason : {ovSubLevelFinishReason_Completed, ovSubLevelFinishReason_PlayerDied,
                              ovSubLevelFinishReason_Ended})
    {
        ovTransientOptions::SetSubLevelFinishReason(reason);
        ovMetaGameTransientData::SetSubLevel(8);
        Show("SubLevelTimeScreen");
        // Back must leave the screen in place, so the menu's choice is the way on.
        Input(qkInput_Back);
        EXPECT_EQ(Current(), "SubLevelTimeScreen");
        Select(Menu("SubLevelTimeScreen", "SubLevelTimeMenu"), 0);
        Step();
        // Dying and ending both skip the scores and go to the game-over screen.
        EXPECT_EQ(Current(), reason == ovSubLevelFinishReason_Completed ? "LevelScoresScreen" : "GameOverScreen");
        EXPECT_EQ(Sounds().back(), ovSoundList::UI_Invalid);
        Menu("SubLevelTimeScreen", "SubLevelTimeMenu").ResetCurrentChoice();
    }
}

TEST_F(ovScreenResultsTest, TheBonusFactorsFollowAccuracyParTimeAndCollection)
{
    // 30 hits from 40 shots are 0.75, and a factor of 1 is worth 50000, so the bonus is 37500.
    EXPECT_EQ(ovScreenPoGLevelScores::Bonus(ovScreenPoGLevelScores::AccuracyFactor(40, 30)), 37500u);
    // No shots give 0 instead of a division by zero; more hits than shots, as in the next check,
    // are held at 1.
    EXPECT_EQ(ovScreenPoGLevelScores::AccuracyFactor(0, 0), 0.0f);
    EXPECT_EQ(ovScreenPoGLevelScores::AccuracyFactor(10, 30), 1.0f);
    struct TimeCase
    {
        float ratio;
        uint32_t low;
        uint32_t high;
    };
    // The ratio is time taken over par. Up to par the bonus is full, halfway to 1.1 it is about
    // half, and from 1.1 on it is nothing. The band of 100 either way at 1.05 allows for float
    // rounding.
    for (const TimeCase& c : {TimeCase{0.5f, 50000, 50000}, TimeCase{1.0f, 50000, 50000}, TimeCase{1.05f, 24900, 25100},
                              TimeCase{1.1f, 0, 0}, TimeCase{3.0f, 0, 0}})
    {
        const uint32_t bonus = ovScreenPoGLevelScores::Bonus(ovScreenPoGLevelScores::TimeFactor(c.ratio * 200.0f, 200.0f));
        EXPECT_GE(bonus, c.low) << c.ratio;
        EXPECT_LE(bonus, c.high) << c.ratio;
    }
    // No par time counts nothing.
    EXPECT_EQ(ovScreenPoGLevelScores::TimeFactor(10.0f, 0.0f), 0.0f);
    EXPECT_EQ(ovScreenPoGLevelScores::TimeFactor(10.0f, -1.0f), 0.0f);
    // The first argument is the number spawned: none spawned counts nothing, whatever was
    // collected, and 1 of 4 gives 0.25.
    EXPECT_EQ(ovScreenPoGLevelScores::CollectionFactor(0, 3), 0.0f);
    EXPECT_EQ(ovScreenPoGLevelScores::CollectionFactor(4, 1), 0.25f);
}

TEST_F(ovScreenResultsTest, TheLevelScoresAddTheBonusesToTheScoreAndShowThemWithTheRank)
{
    LevelTotals().SetProjectilesFired(40);
    LevelTotals().SetProjectilesAccurate(30);
    // Par of sub-level 7, because 8 is shown as the current one below. Taking exactly par still
    // earns the full time bonus.
    LevelTotals().SetSecondsTakenToComplete(ovMetaGameTransientData::GetSubLevelParTime(7));
    LevelTotals().SetVovudedoSpawned(4);
    LevelTotals().SetVovudedoCollected(2);
    // Sixteen below the 32-bit limit, so adding 112500 crosses it and a sum kept in 32 bits would
    // wrap.
    ovMetaGameTransientData::SetScore(0, 0xFFFFFFF0ull);
    ShowScores(8);
    EXPECT_EQ(Scores().GetAccuracyBonus(), 37500u);
    EXPECT_EQ(Scores().GetTimeBonus(), 50000u);
    EXPECT_EQ(Scores().GetCollectionBonus(), 25000u);
    // (0.75 + 1 + 0.5) / 3 = 0.75: rating 2.
    EXPECT_EQ(Scores().GetRating(), 2);
    EXPECT_EQ(ovMetaGameTransientData::GetScore(0), 0xFFFFFFF0ull + 112500u);
    EXPECT_EQ(Value("AccuracyValueText"), "37500");
    EXPECT_EQ(Value("TimeValueText"), "50000");
    EXPECT_EQ(Value("VovudedoValueText"), "25000");
    // Rating 2 picks STR_Rank2, which reads "c".
    EXPECT_EQ(Value("RankValueText"), "c");

    // Before the first sub-level there is no par: no time bonus.
    ResetStatistics();
    // One second would beat a par time easily, so a zero bonus can be put down to the missing par:
    // sub-level 0 has none before it.
    LevelTotals().SetSecondsTakenToComplete(1.0f);
    ShowScores(0);
    EXPECT_EQ(Scores().GetTimeBonus(), 0u);
    // Values are padded with zeros to five digits.
    EXPECT_EQ(Value("AccuracyValueText"), "00000");
}

TEST_F(ovScreenResultsTest, TheLastSubLevelOrADeathLeadsToTheHighScoreTestOtherwiseThePostGameEnds)
{
    kswString name;
    ovMetaGameCharacter character = ovMetaGameCharacter_Quin;
    // The score in the table's last row is the one to beat, so one point more qualifies. The name
    // and agent just complete the call.
    const uint64_t lowest = ovMetaGameHighScores::GetHighScore(ovMetaGameHighScores::c_entryCount - 1, name, character);
    struct Case
    {
        ovSubLevelFinishReason reason;
        int subLevel;
        uint64_t score;
        const char* next; // null: the post-game ends
    };
    // The score is tested after completing with 29 current or after dying at any point, as at 12;
    // it then leads to the name entry or, if too low, to the game-over screen. Completing an
    // earlier sub-level ends the post-game even with a qualifying score, and so does an ended one
    // at 29.
    for (const Case& c : {Case{ovSubLevelFinishReason_Completed, 29, lowest + 1, "HighScoreNameEntryScreen"},
                          Case{ovSubLevelFinishReason_Completed, 29, 0, "GameOverScreen"},
                          Case{ovSubLevelFinishReason_PlayerDied, 12, lowest + 1, "HighScoreNameEntryScreen"},
                          Case{ovSubLevelFinishReason_Completed, 12, lowest + 1, nullptr},
                          Case{ovSubLevelFinishReason_Ended, 29, lowest + 1, nullptr}})
    {
        ovTransientOptions::SetSubLevelFinishReason(c.reason);
        ovMetaGameTransientData::SetScore(0, c.score);
        ShowScores(c.subLevel);
        // Bonuses of nothing.
        ovMetaGameTransientData::SetScore(0, c.score);
        Select(Menu("LevelScoresScreen", "LevelScoresMenu"), 0);
        Step();
        if (c.next != nullptr)
            EXPECT_EQ(Current(), c.next) << c.reason << " " << c.subLevel;
        else
            EXPECT_FALSE(Running()) << c.reason << " " << c.subLevel;
        Menu("LevelScoresScreen", "LevelScoresMenu").ResetCurrentChoice();
    }
    Show("GameOverScreen");
    Select(Menu("GameOverScreen", "GameOverMenu"), 0);
    Step();
    EXPECT_FALSE(Running());
}

TEST_F(ovScreenResultsTest, RestartPutsTheLevelsFirstSubLevelBackAndContinueKeepsTheSubLevel)
{
    for (const int choice : {0, 1})
    {
        // Set anew in each round, since a restart overwrites both values.
        ovMetaGamePersistentData::SetLastAvailableSubLevel(16);
        ovMetaGameTransientData::SetSubLevel(16);
        Show("LevelRestartOrContinueScreen");
        Select(Menu("LevelRestartOrContinueScreen", "LevelRestartOrContinueMenu"), choice);
        Step();
        EXPECT_FALSE(Running());
        EXPECT_TRUE(UI().GetTransitionForwards());
        // Sub-level 16 belongs to the level that starts at 14. Restarting moves both the current
        // and the last available sub-level back to 14, giving up the progress within the level;
        // continuing leaves both at 16.
        EXPECT_EQ(ovMetaGameTransientData::GetSubLevel(), choice == 0 ? 14 : 16);
        EXPECT_EQ(ovMetaGamePersistentData::GetLastAvailableSubLevel(), choice == 0 ? 14 : 16);
        EXPECT_EQ(Sounds().back(), ovSoundList::UI_Select);
        Menu("LevelRestartOrContinueScreen", "LevelRestartOrContinueMenu").ResetCurrentChoice();
    }
    Show("LevelRestartOrContinueScreen");
    Input(qkInput_Back);
    Step();
    // Back returns to the map of missions, the screen from which this choice is offered.
    EXPECT_EQ(Current(), "LevelScreen");
    EXPECT_FALSE(UI().GetTransitionForwards());
}

} // namespace
