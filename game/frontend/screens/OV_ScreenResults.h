#pragma once
// The results after a sub-level (its time, the level scores with the level bonus, game over) and, on
// the mission map's way, the choice to restart a level from its first sub-level or continue it.

#include "game/frontend/screens/OV_Screen.h"

#include <cstdint>

class ovItemMenu;
class ovItemText;
class ovItemTextTransitioning;

class ovScreenPoGSubLevelTime : public ovScreenClass<ovScreenPoGSubLevelTime, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_textName[] = "TimeDisplayText";
    static constexpr char c_menuName[] = "SubLevelTimeMenu";
    static const ovScreenItemNeeds c_items;

    // "hh:mm:ss" of whole seconds; more hour digits past 99 hours.
    static kswString FormatTime(float seconds);

    void ExecTransition_MoveIn() override;
    // The time of the sub-level just played shows.
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    // On to the level scores after a completed sub-level, else to game over.
    void Update(float dt) override;

private:
    ovItemText* m_text = nullptr;
    ovItemMenu* m_menu = nullptr;
};

class ovScreenPoGLevelScores : public ovScreenClass<ovScreenPoGLevelScores, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_accuracyName[] = "AccuracyValueText";
    static constexpr char c_timeName[] = "TimeValueText";
    static constexpr char c_collectionName[] = "VovudedoValueText";
    static constexpr char c_rankName[] = "RankValueText";
    static constexpr char c_menuName[] = "LevelScoresMenu";
    static constexpr uint32_t c_bonus = 50000;
    static constexpr int32_t c_lastSubLevel = 29;
    static constexpr int c_rankCount = 10;
    static const char* const c_ovScreenPoGLevelScoresRatingDescriptionKey[c_rankCount];
    static const ovScreenItemNeeds c_items;

    // Each 0 to 1: accurate shots of those fired, par time against the time taken (1 at par, 0 from
    // 1.1 times par; 0 without a par), creatures collected of those spawned; 0 for none fired or spawned.
    static float AccuracyFactor(uint32_t fired, uint32_t accurate);
    static float TimeFactor(float seconds, float parTime);
    static float CollectionFactor(uint32_t spawned, uint32_t collected);
    static uint32_t Bonus(float factor) { return static_cast<uint32_t>(static_cast<float>(c_bonus) * factor); }

    // Computes the three bonuses of the level's totals, rates the sub-level, adds them to player 0's
    // score and shows them with the rank.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // After the last sub-level or a death to the high-score test, else the post-game ends.
    void Update(float dt) override;

    uint32_t GetAccuracyBonus() const { return m_accuracyBonus; }
    uint32_t GetTimeBonus() const { return m_timeBonus; }
    uint32_t GetCollectionBonus() const { return m_collectionBonus; }
    int32_t GetRating() const { return m_rating; }

private:
    ovItemTextTransitioning* m_accuracyText = nullptr;
    ovItemTextTransitioning* m_timeText = nullptr;
    ovItemTextTransitioning* m_collectionText = nullptr;
    ovItemTextTransitioning* m_rankText = nullptr;
    ovItemMenu* m_menu = nullptr;
    float m_accuracyFactor = 0.0f;
    float m_timeFactor = 0.0f;
    float m_collectionFactor = 0.0f;
    uint32_t m_accuracyBonus = 0;
    uint32_t m_timeBonus = 0;
    uint32_t m_collectionBonus = 0;
    int32_t m_rating = 0;
};

class ovScreenPoGGameOver : public ovScreenClass<ovScreenPoGGameOver, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "GameOverMenu";
    static const ovScreenItemNeeds c_items;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // The choice ends the post-game.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};

class ovScreenPrGLevelRestartOrContinue : public ovScreenClass<ovScreenPrGLevelRestartOrContinue, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "LevelRestartOrContinueMenu";
    static const ovScreenItemNeeds c_items;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // Restart puts the level's first sub-level as the last available and the current one; both
    // choices end the pre-game; back returns to the map.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};
