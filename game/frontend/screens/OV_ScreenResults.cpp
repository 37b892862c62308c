/*
 * Runs the screens that follow a sub-level and the choice to restart or continue a level. The
 * screens share a pattern: ExecTransition_MoveIn fetches the items, Update polls the menu once the
 * screen is active, and the answer either names the next screen or lets this one move out. Figures
 * come from the statistics in the transient data; the level scores turn them into bonuses and add
 * these to player 0's score on entry, before Update compares that score with the high-score table.
 * How the sub-level finished, kept in the transient options, picks the way on.
 */
#include "game/frontend/screens/OV_ScreenResults.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_ItemTextTransitioning.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

using namespace ovScreenActs;

const kswString ovScreenPoGSubLevelTime::s_type = "OVScreenPoGSubLevelTime";
const kswString ovScreenPoGLevelScores::s_type = "OVScreenPoGLevelScores";
const kswString ovScreenPoGGameOver::s_type = "OVScreenPoGGameOver";
const kswString ovScreenPrGLevelRestartOrContinue::s_type = "OVScreenPrGLevelRestartOrContinue";

// Text keys of the ranks, indexed by the rating, so there must be one entry for each value from 0
// to c_rankCount - 1.
const char* const ovScreenPoGLevelScores::c_ovScreenPoGLevelScoresRatingDescriptionKey[c_rankCount] = {
    "STR_Rank0", "STR_Rank1", "STR_Rank2", "STR_Rank3", "STR_Rank4",
    "STR_Rank5", "STR_Rank6", "STR_Rank7", "STR_Rank8", "STR_Rank9",
};

namespace
{

const ovScreenItemNeed c_timeItems[] = {{ovScreenPoGSubLevelTime::c_textName, &ovItemText::s_type},
                                        {ovScreenPoGSubLevelTime::c_menuName, &ovItemMenu::s_type}};
// Name and type of each item the screen needs. ExecTransition_MoveIn fetches these same names with
// these same types, so a new fetch there wants an entry here and a higher count in c_items.
const ovScreenItemNeed c_scoresItems[] = {
    {ovScreenPoGLevelScores::c_accuracyName, &ovItemTextTransitioning::s_type},
    {ovScreenPoGLevelScores::c_timeName, &ovItemTextTransitioning::s_type},
    {ovScreenPoGLevelScores::c_collectionName, &ovItemTextTransitioning::s_type},
    {ovScreenPoGLevelScores::c_rankName, &ovItemTextTransitioning::s_type},
    {ovScreenPoGLevelScores::c_menuName, &ovItemMenu::s_type},
};
const ovScreenItemNeed c_gameOverItems[] = {{ovScreenPoGGameOver::c_menuName, &ovItemMenu::s_type}};
const ovScreenItemNeed c_restartItems[] = {{ovScreenPrGLevelRestartOrContinue::c_menuName, &ovItemMenu::s_type}};

// Cancel is undone; true for a selection of choice 0 (with the sound), fatal for any other choice.
bool ChoseTheOnlyChoice(ovItemMenu* menu, const char* fatal)
{
    switch (Poll(menu))
    {
    case MenuEvent_None:
        return false;
    case MenuEvent_Back:
        menu->UndoCancel();
        return false;
    case MenuEvent_Selection:
        break;
    }
    Sound(ovSoundList::UI_Invalid);
    if (menu->GetCurrentChoice() != 0)
        KSW_FATAL("%s", fatal);
    return true;
}

// Pads to five digits so that the bonuses line up: 0 gives "00000" and 37500 stays "37500". The
// largest bonus, 50000, just fills the width.
kswString Digits(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05" PRIu32, value);
    return kswString(text);
}

} // namespace

// The counts are written by hand and must equal the lengths of the arrays above.
const ovScreenItemNeeds ovScreenPoGSubLevelTime::c_items = {c_timeItems, 2};
const ovScreenItemNeeds ovScreenPoGLevelScores::c_items = {c_scoresItems, 5};
const ovScreenItemNeeds ovScreenPoGGameOver::c_items = {c_gameOverItems, 1};
const ovScreenItemNeeds ovScreenPrGLevelRestartOrContinue::c_items = {c_restartItems, 1};

// Fractions are cut off, not rounded: 3725.9 seconds become 3725, which is 1 hour, 2 minutes and 5
// seconds, "01:02:05". A negative time or a NaN fails the comparison and shows as "00:00:00"
// instead of reaching the unsigned cast.
kswString ovScreenPoGSubLevelTime::FormatTime(float seconds)
{
    const auto s = seconds > 0.0f ? static_cast<uint32_t>(seconds) : 0u;
    char text[32];
    std::snprintf(text, sizeof text, "%02" PRIu32 ":%02" PRIu32 ":%02" PRIu32, s / 3600, (s % 3600) / 60, s % 60);
    return kswString(text);
}

void ovScreenPoGSubLevelTime::ExecTransition_MoveIn()
{
    m_text = FetchItem<ovItemText>(c_textName);
    // The text stays hidden while the screen moves in, because its time is not set until
    // ExecTransition_Active.
    SetVisible(m_text, false);
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenPoGSubLevelTime::ExecTransition_Active()
{
    const ovMetaGameStatistics& played =
        ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0);
    m_text->SetText(FormatTime(played.GetSecondsTakenToComplete()));
    // The alignment is set up after the new text is in place and before it is shown, as it follows
    // a text of possibly different width.
    m_text->Render_SetupAlignment();
    SetVisible(m_text, true);
}

void ovScreenPoGSubLevelTime::ExecTransition_MoveOut()
{
    SetVisible(m_text, false);
}

void ovScreenPoGSubLevelTime::ExecTransition_Inactive()
{
    m_text = nullptr;
    m_menu = nullptr;
}

void ovScreenPoGSubLevelTime::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow() ||
        !ChoseTheOnlyChoice(m_menu, "ovScreenPoGSubLevelTime::Update() -- Invalid menu choice"))
        return;
    // Any finish reason other than completion skips the scores, so no bonus is added on that way.
    const bool completed = ovTransientOptions::GetSubLevelFinishReason() == ovSubLevelFinishReason_Completed;
    GoTo(completed ? "LevelScoresScreen" : "GameOverScreen");
}

// Returns early for no shots, which avoids dividing by zero. The clamp keeps the bonus within
// c_bonus even if more hits than shots were counted. 30 accurate of 40 fired give 0.75, a bonus of
// 37500.
float ovScreenPoGLevelScores::AccuracyFactor(uint32_t fired, uint32_t accurate)
{
    if (fired == 0)
        return 0.0f;
    return std::clamp(static_cast<float>(accurate) / static_cast<float>(fired), 0.0f, 1.0f);
}

// Falls in a straight line from 1 at par to 0 at 1.1 times par; the factor 10 stretches that tenth
// to the full range. With a par of 100 seconds, 90 and 100 seconds both give 1, 105 give 0.5 and
// 110 or more give 0. Beating par earns nothing extra, since the ratio is clamped to at least 1.
float ovScreenPoGLevelScores::TimeFactor(float seconds, float parTime)
{
    // No par gives nothing rather than a division.
    if (!(parTime > 0.0f))
        return 0.0f;
    return 10.0f * (1.1f - std::clamp(seconds / parTime, 1.0f, 1.1f));
}

float ovScreenPoGLevelScores::CollectionFactor(uint32_t spawned, uint32_t collected)
{
    if (spawned == 0)
        return 0.0f;
    return std::clamp(static_cast<float>(collected) / static_cast<float>(spawned), 0.0f, 1.0f);
}

void ovScreenPoGLevelScores::ExecTransition_MoveIn()
{
    // The bonuses come from the totals of the whole level, while the rating is stored with the
    // statistics of the sub-level just played, hence the two instances.
    const ovMetaGameStatistics& level = ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_Level, 0);
    ovMetaGameStatistics& played = ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0);
    m_accuracyFactor = AccuracyFactor(level.GetProjectilesFired(), level.GetProjectilesAccurate());
    m_accuracyBonus = Bonus(m_accuracyFactor);
    // The shell has moved past the sub-level played; before sub-level 1 there is no par.
    const ovMetaGameSubLevel before = ovMetaGameTransientData::GetSubLevel() - 1;
    const float par = before > 0 && before < c_ovMetaGameSubLevelCount
                          ? ovMetaGameTransientData::GetSubLevelParTime(before)
                          : 0.0f;
    m_timeFactor = TimeFactor(level.GetSecondsTakenToComplete(), par);
    m_timeBonus = Bonus(m_timeFactor);
    m_collectionFactor = CollectionFactor(level.GetVovudedoSpawned(), level.GetVovudedoCollected());
    m_collectionBonus = Bonus(m_collectionFactor);
    // The average of the three factors goes in before the rating is read. Factors of 0.5, 1 and
    // 0.9 store 0.8.
    played.SetPerformancePercentage((m_accuracyFactor + m_timeFactor + m_collectionFactor) / 3.0f);
    // The clamp keeps the rating a valid index into the rank keys used below.
    m_rating = std::clamp(played.GetPerformanceRating(), 0, c_rankCount - 1);
    // In 64 bits: the sum never wraps.
    ovMetaGameTransientData::SetScore(0, ovMetaGameTransientData::GetScore(0) + m_accuracyBonus + m_timeBonus +
                                             m_collectionBonus);
    m_accuracyText = FetchItem<ovItemTextTransitioning>(c_accuracyName);
    m_timeText = FetchItem<ovItemTextTransitioning>(c_timeName);
    m_collectionText = FetchItem<ovItemTextTransitioning>(c_collectionName);
    m_rankText = FetchItem<ovItemTextTransitioning>(c_rankName);
    m_accuracyText->SetTextString(Digits(m_accuracyBonus));
    m_timeText->SetTextString(Digits(m_timeBonus));
    m_collectionText->SetTextString(Digits(m_collectionBonus));
    m_rankText->SetTextStringUsingKey(kswString(c_ovScreenPoGLevelScoresRatingDescriptionKey[m_rating]));
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenPoGLevelScores::ExecTransition_Inactive()
{
    m_accuracyText = m_timeText = m_collectionText = m_rankText = nullptr;
    m_menu = nullptr;
}

void ovScreenPoGLevelScores::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow() ||
        !ChoseTheOnlyChoice(m_menu, "ovScreenPoGLevelScores::Update() -- Invalid menu choice"))
        return;
    // The game ends on a death or on completing c_lastSubLevel. In the other cases the screen
    // moves out without naming a next one, which ends the post-game.
    const ovSubLevelFinishReason reason = ovTransientOptions::GetSubLevelFinishReason();
    const bool gameEnds =
        reason == ovSubLevelFinishReason_PlayerDied ||
        (reason == ovSubLevelFinishReason_Completed && ovMetaGameTransientData::GetSubLevel() == c_lastSubLevel);
    if (!gameEnds)
    {
        SetTransition(qkTransition_MoveOut);
        return;
    }
    // The call needs somewhere to put the name and character of the entry; just the score it
    // returns is used here.
    kswString name;
    ovMetaGameCharacter character = ovMetaGameCharacter_Quin;
    const uint64_t lowest = ovMetaGameHighScores::GetHighScore(ovMetaGameHighScores::c_entryCount - 1, name, character);
    // The last table entry is the one to beat. A score equal to it does not qualify and goes to
    // game over.
    GoTo(ovMetaGameTransientData::GetScore(0) > lowest ? "HighScoreNameEntryScreen" : "GameOverScreen");
}

void ovScreenPoGGameOver::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenPoGGameOver::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (IsActiveNow() && ChoseTheOnlyChoice(m_menu, "ovScreenPoGGameOver::Update() -- Invalid menu choice"))
        SetTransition(qkTransition_MoveOut);
}

void ovScreenPrGLevelRestartOrContinue::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenPrGLevelRestartOrContinue::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Back(*this, *m_menu, "LevelScreen");
        return;
    case MenuEvent_Selection:
        break;
    }
    // Restarting gives up the progress inside the level, then shares the exit of continuing.
    // Continuing leaves the current and last available sub-level as they are.
    switch (m_menu->GetCurrentChoice())
    {
    case 0:
    {
        // The last available sub-level must be read before it is overwritten below, because the
        // level to restart is found from it.
        const ovMetaGameSubLevel last = ovMetaGamePersistentData::GetLastAvailableSubLevel();
        const ovMetaGameSubLevel first =
            ovMetaGameTransientData::GetFirstSubLevel(ovMetaGameTransientData::GetLevelContainingSubLevel(last));
        ovMetaGamePersistentData::SetLastAvailableSubLevel(first);
        ovMetaGameTransientData::SetSubLevel(first);
        [[fallthrough]];
    }
    case 1:
        Sound(ovSoundList::UI_Select);
        EndFlow(*this);
        break;
    default:
        KSW_FATAL("ovScreenPrGLevelRestartOrContinue::Update() -- Invalid menu choice");
    }
}
