/*
 * Runs the briefing as one sequence, a step per update: wait, load every chapter's voice line,
 * play the chapters in order, clear the voice player, wait again. ovItemFlashCards::Update picks
 * the step from the two countdowns and the pending flag, in a fixed order of precedence. The
 * chapter being played keeps its own clock and turns it into a progress that is 1 at the end of
 * the line; by it the cards are activated, updated and drawn. Reading the data creates the
 * chapters and cards, so it must come before LoadResources, and the briefing voice player must
 * exist before the first line is loaded.
 */
#include "game/ui/OV_ItemFlashCards.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_MissionBriefingPlayer.h"
#include "game/ui/OV_ItemFlashCardsElements.h"

#include "ui/QK_Screen.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

#include <limits>

const kswString ovItemFlashCards::s_type = "OVItemFlashCards";
// Indexed by whole level minus 7: level 9 gives index 2, STR_GlobalInc.
const char* const ovItemFlashCards::c_levelNameKeys[8] = {
    "STR_Dockside", "STR_Pleasantview", "STR_GlobalInc", "STR_NYStreets", "STR_MaximusSecuritus", "", "", ""};

namespace
{

const char* const c_languageComments[ovItemFlashCardsChapter::c_languageCount] = {
    "EnglishUK", "French", "German", "Italian", "Spanish", nullptr};

ovMissionBriefingPlayer& BriefingPlayer()
{
    ovMissionBriefingPlayer* player = ovMissionBriefingPlayer::Instance();
    if (player == nullptr)
        KSW_FATAL("ovMissionBriefingPlayer: not instantiated yet!\n");
    return *player;
}

// The names must equal the blocks that the cards' own Serialise methods open, since the type is
// peeked by the caller and the block begun by the card. The caller owns the card; null means an
// unknown type.
ovItemFlashCardsCard* MakeCard(const kswString& type)
{
    if (type == "Text")
        return new ovItemFlashCardsText;
    if (type == "Image")
        return new ovItemFlashCardsImage;
    if (type == "ImageFlashing")
        return new ovItemFlashCardsImageFlashing;
    if (type == "Model")
        return new ovItemFlashCardsModel;
    if (type == "Actor")
        return new ovItemFlashCardsActor;
    return nullptr;
}

// Ends a list of child blocks: a block of another type still inside is passed over with the rest, and
// the stream is good again when the list itself ended it.
void CloseList(hrSerialiser& ser)
{
    if (!ser.Good())
    {
        ser.EndBlock(hrSerialiser::c_defaultComment);
        return;
    }
    if (ser.BlockEnded())
        ser.EndBlock(hrSerialiser::c_defaultComment);
    else
        ser.ExitBlock();
}

} // namespace

// ---- chapter

ovItemFlashCardsChapter::~ovItemFlashCardsChapter()
{
    for (ovItemFlashCardsCard* card : m_cards)
        delete card;
}

void ovItemFlashCardsChapter::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("Chapter");
    ser.StringData(m_soundName).TextNewLine();
    ser.BeginBlock("SoundLength");
    for (int i = 0; i < c_languageCount; ++i)
    {
        ser.Serialise(m_soundLength[i]);
        if (c_languageComments[i] != nullptr)
            ser.Comment(c_languageComments[i]);
        ser.TextNewLine();
    }
    ser.EndBlock(hrSerialiser::c_defaultComment);
    if (ser.Input())
    {
        while (ser.Good() && !ser.BlockEnded())
        {
            ovItemFlashCardsCard* card = MakeCard(ser.PeekBlockType());
            if (card == nullptr)
                break;
            // The chapter owns the card before it is read, so a read that fails half way does not
            // leak it.
            m_cards.push_back(card);
            card->Serialise(ser);
        }
        CloseList(ser);
        return;
    }
    for (ovItemFlashCardsCard* card : m_cards)
        card->Serialise(ser);
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

void ovItemFlashCardsChapter::LoadData()
{
    for (ovItemFlashCardsCard* card : m_cards)
        card->LoadData();
}

void ovItemFlashCardsChapter::UnloadData()
{
    for (ovItemFlashCardsCard* card : m_cards)
        card->UnloadData();
}

void ovItemFlashCardsChapter::LoadSound()
{
    const kswString name = kswString("ui/") + m_soundName + ".vag";
    m_soundHandle = static_cast<int32_t>(BriefingPlayer().Load(name.c_str()));
}

void ovItemFlashCardsChapter::PlayChapter()
{
    // LoadSound must have run since the last stop: the handle goes to the player without a test
    // for -1.
    BriefingPlayer().Play(static_cast<uint32_t>(m_soundHandle));
    m_timeMark.Set();
    m_elapsed = 0.0f;
    m_playing = true;
}

void ovItemFlashCardsChapter::StopChapter()
{
    // A chapter whose line is not loaded skips the player, so StopAllChapters can call this on
    // chapters that never played. Dropping the handle means the line must be loaded again before
    // another play.
    if (m_soundHandle != -1)
    {
        BriefingPlayer().Stop(static_cast<uint32_t>(m_soundHandle));
        m_soundHandle = -1;
    }
    for (ovItemFlashCardsCard* card : m_cards)
        card->Deactivate();
    m_elapsed = c_stopped;
    m_playing = false;
}

float ovItemFlashCardsChapter::GetProgress() const
{
    // With a line of 4 seconds, 1 second elapsed gives 0.25. A language outside 0 to 5 counts as a
    // line of no length.
    const int language = static_cast<int>(ovTransientOptions::GetLanguage());
    const float length = language >= 0 && language < c_languageCount ? m_soundLength[language] : 0.0f;
    // A line of no length is over at once: no card shows.
    return length > 0.0f ? m_elapsed / length : std::numeric_limits<float>::infinity();
}

void ovItemFlashCardsChapter::Update(float dt)
{
    if (!m_playing)
        return;
    // The clock runs on real time, not on dt, to keep step with the voice; dt is passed on to the
    // cards.
    m_elapsed += m_timeMark.SecondsPast();
    const float progress = GetProgress();
    // Past 1, during the tail, the cards keep the state they had; StopChapter deactivates them.
    if (progress <= 1.0f)
        for (ovItemFlashCardsCard* card : m_cards)
        {
            const bool should = card->ShouldBeActive(progress);
            if (card->IsActive())
            {
                if (should)
                    card->Update(dt);
                else
                    card->Deactivate();
            }
            else if (should)
                card->Activate();
        }
    m_timeMark.Set();
}

void ovItemFlashCardsChapter::Render()
{
    if (!m_playing)
        return;
    const float progress = GetProgress();
    if (!(progress <= 1.0f))
        return;
    for (ovItemFlashCardsCard* card : m_cards)
        if (card->IsActive())
            card->Render(progress);
}

bool ovItemFlashCardsChapter::IsChapterFinished() const
{
    const int language = static_cast<int>(ovTransientOptions::GetLanguage());
    const float length = language >= 0 && language < c_languageCount ? m_soundLength[language] : 0.0f;
    // A 4 second line finishes at 4.5. The playing flag keeps a stopped chapter, whose clock
    // stands at c_stopped, from counting as finished.
    return m_playing && m_elapsed >= length + c_tail;
}

// ---- item

ovItemFlashCards::~ovItemFlashCards()
{
    for (ovItemFlashCardsChapter* chapter : m_chapters)
        delete chapter;
}

hrSerialiser& ovItemFlashCards::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    ser.BeginBlock("Level");
    if (ser.Input())
    {
        while (ser.Good() && !ser.BlockEnded() && ser.PeekBlockType() == "Chapter")
        {
            auto* chapter = new ovItemFlashCardsChapter;
            m_chapters.push_back(chapter);
            chapter->Serialise(ser);
        }
        CloseList(ser);
        return ser;
    }
    for (ovItemFlashCardsChapter* chapter : m_chapters)
        chapter->Serialise(ser);
    ser.EndBlock(hrSerialiser::c_defaultComment);
    return ser;
}

bool ovItemFlashCards::LoadResources()
{
    // Model and actor cards build a new scene on each LoadData, so a repeated load must not reach
    // them; the base's result tells the first from the rest.
    const bool first = qkItem::LoadResources();
    if (first)
        for (ovItemFlashCardsChapter* chapter : m_chapters)
            chapter->LoadData();
    return first;
}

bool ovItemFlashCards::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
        for (ovItemFlashCardsChapter* chapter : m_chapters)
            chapter->UnloadData();
    return last;
}

void ovItemFlashCards::ExecTransition_MoveIn()
{
    LoadResources();
    qkScreen* screen = GetParentScreen();
    if (qkItem* statusBar = screen != nullptr ? screen->GetItem("StatusBar") : nullptr)
    {
        // Only whole levels 7 to 11 have a name; the others leave the bar as it is.
        const int index = static_cast<int>(ovMetaGameTransientData::GetWholeLevel()) - 7;
        // Level 8 gives 1, STR_Pleasantview; a level below 7 gives a negative index and is passed
        // over.
        if (index >= 0 && index < 8 && c_levelNameKeys[index][0] != '\0')
        {
            const kswString key(c_levelNameKeys[index]);
            const tessel::stringtable::StringTable_String text(key, tessel::stringtable::GetDefaultStringTable());
            statusBar->SetText(text.c_str());
        }
    }
    m_currentChapter = 0;
    m_startCountdown = -1;
    m_playPending = false;
    m_unloadCountdown = -1;
    m_soundsLoaded = false;
}

void ovItemFlashCards::ClearSounds()
{
    BriefingPlayer().ClearAll();
    // The player has been cleared, so the handles must go too, or a later StopChapter would pass
    // on a handle that is no longer valid.
    for (ovItemFlashCardsChapter* chapter : m_chapters)
        chapter->SoundUnloaded();
    m_unloadCountdown = c_countdown;
}

void ovItemFlashCards::Update(float dt)
{
    if (GetTransition() != qkTransition_Active)
        return;
    // Counted from 10 through 0 to -1, so the lines load on the eleventh update.
    if (m_startCountdown >= 0)
    {
        if (--m_startCountdown < 0)
        {
            for (ovItemFlashCardsChapter* chapter : m_chapters)
                chapter->LoadSound();
            m_soundsLoaded = true;
            // The first chapter waits for the next update, so ReadyToActivate turns true one
            // update before the voice starts.
            m_playPending = true;
        }
    }
    else if (m_playPending)
    {
        if (m_currentChapter < m_chapters.size())
            m_chapters[m_currentChapter]->PlayChapter();
        m_playPending = false;
    }
    else if (m_unloadCountdown >= 0)
    {
        if (--m_unloadCountdown < 0)
            m_soundsLoaded = false;
    }
    else if (m_currentChapter < m_chapters.size())
    {
        ovItemFlashCardsChapter& chapter = *m_chapters[m_currentChapter];
        chapter.Update(dt);
        if (chapter.IsChapterFinished())
        {
            chapter.StopChapter();
            // The next line starts in this same update; after the last one the index equals the
            // chapter count, which marks the book as finished.
            if (++m_currentChapter < m_chapters.size())
                m_chapters[m_currentChapter]->PlayChapter();
            else
                ClearSounds();
        }
    }
}

void ovItemFlashCards::Render()
{
    if (GetTransition() == qkTransition_Active && m_currentChapter < m_chapters.size())
        m_chapters[m_currentChapter]->Render();
}

bool ovItemFlashCards::ReadyToMoveOut() const
{
    return m_currentChapter >= m_chapters.size() && m_startCountdown < 0 && m_unloadCountdown < 0 &&
           !m_soundsLoaded;
}

void ovItemFlashCards::StopAllChapters()
{
    for (ovItemFlashCardsChapter* chapter : m_chapters)
        chapter->StopChapter();
    // Lies past the end of the book. The loaded flag is untouched, so loaded lines still need
    // UnloadSounds before ReadyToMoveOut can be true.
    m_currentChapter = c_bookEnd;
}

void ovItemFlashCards::UnloadSounds()
{
    ClearSounds();
}
