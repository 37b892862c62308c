#pragma once
// The mission briefing's item: a book of chapters, each one spoken line of the briefing voice player
// and the cards shown while it plays. While the item is active it loads every chapter's line ten
// updates after it became active, plays the chapters one after the other, each ending half a second
// after its line, and unloads the lines ten updates after the last; the briefing screen polls it.
//
// Data after the item's flags: block "Level" holding blocks "Chapter": the line's sound name, line end,
// block "SoundLength" (the line's length in seconds for each language 0 to 5), then the cards (see
// OV_ItemFlashCardsElements.h). A block of another type ends the chapters, or a chapter's cards,
// quietly.

#include "ui/QK_Item.h"

#include "support/KSW_String.h"
#include "support/KSW_Time.h"

#include <cstdint>
#include <vector>

class ovItemFlashCardsCard;

class ovItemFlashCardsChapter
{
public:
    static constexpr int c_languageCount = 6;
    // A chapter ends this long after its line's length.
    static constexpr float c_tail = 0.5f;
    static constexpr float c_stopped = 999999.0f;

    ovItemFlashCardsChapter() = default;
    // Deletes every card.
    ~ovItemFlashCardsChapter();
    ovItemFlashCardsChapter(const ovItemFlashCardsChapter&) = delete;
    ovItemFlashCardsChapter& operator=(const ovItemFlashCardsChapter&) = delete;

    // The chapter's block; an unknown card block ends the cards and the block quietly.
    void Serialise(hrSerialiser& ser);
    void LoadData();
    void UnloadData();
    // Loads "ui/" + sound name + ".vag" into the briefing voice player.
    void LoadSound();
    void SoundUnloaded() { m_soundHandle = -1; }
    // Plays the line; the chapter's clock starts.
    void PlayChapter();
    // Stops the line, deactivates every card, stops the clock.
    void StopChapter();
    // While playing: the clock advances by the real time past; cards enter and leave by the progress
    // while it is at most 1.
    void Update(float dt);
    // While playing and the progress is at most 1: every active card.
    void Render();
    // Playing and at least half a second past the line's length.
    bool IsChapterFinished() const;

    // Elapsed seconds over the line's length in the current language.
    float GetProgress() const;
    float GetElapsed() const { return m_elapsed; }
    bool IsPlaying() const { return m_playing; }
    int32_t GetSoundHandle() const { return m_soundHandle; }
    const kswString& GetSoundName() const { return m_soundName; }
    float GetSoundLength(int language) const { return m_soundLength[language]; }
    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    ovItemFlashCardsCard* GetCard(int index) const { return m_cards[static_cast<size_t>(index)]; }

private:
    kswString m_soundName;
    std::vector<ovItemFlashCardsCard*> m_cards;
    float m_soundLength[c_languageCount] = {};
    kswTimeMark m_timeMark;
    bool m_playing = false;
    int32_t m_soundHandle = -1;
    float m_elapsed = 0.0f;
};

class ovItemFlashCards : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr uint32_t c_bookEnd = 999999;
    static constexpr int32_t c_countdown = 10;
    // Status-bar keys of whole levels 7 to 14.
    static const char* const c_levelNameKeys[8];

    ovItemFlashCards() = default;
    // Deletes every chapter.
    ~ovItemFlashCards() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // The chapters' cards on the first load / last unload.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Active only: the start countdown, the chapter starting, the unload countdown, else the current
    // chapter; one of them per update.
    void Update(float dt) override;
    void Render() override;
    // Loads, names the level in the screen's "StatusBar" (whole levels 7 to 11), and waits.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override { m_startCountdown = c_countdown; }
    void ExecTransition_MoveOut() override { m_currentChapter = 0; }
    void ExecTransition_Inactive() override { UnloadResources(); }

    bool ReadyToActivate() const { return m_startCountdown < 0 && m_soundsLoaded; }
    bool ReadyToMoveOut() const;
    bool BookFinished() const { return m_currentChapter >= m_chapters.size() && m_unloadCountdown < 0; }
    // Every chapter stops; the book counts as finished.
    void StopAllChapters();
    // Clears the voice player and starts the unload countdown.
    void UnloadSounds();

    int GetChapterCount() const { return static_cast<int>(m_chapters.size()); }
    ovItemFlashCardsChapter* GetChapter(int index) const { return m_chapters[static_cast<size_t>(index)]; }
    uint32_t GetCurrentChapter() const { return m_currentChapter; }
    bool AreSoundsLoaded() const { return m_soundsLoaded; }

private:
    void ClearSounds();

    std::vector<ovItemFlashCardsChapter*> m_chapters;
    uint32_t m_currentChapter = 0;
    int32_t m_startCountdown = -1;
    bool m_playPending = false;
    int32_t m_unloadCountdown = -1;
    bool m_soundsLoaded = false;
};
