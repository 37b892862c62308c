#pragma once
// The per-frame step of the game's sound layer, and the agent's spoken comments at doors and lifts.
//
// Every sound manager (the players, the zone manager, the music manager) joins one static list when
// it is built and leaves it when it is destroyed; the sound system steps the list once per frame, in
// the order of construction.
//
// The sound-cue handler answers ten door and lift events with one voice line chosen by the first
// player's agent; a line is never stacked on a line still playing, and the same line plays at most
// once a minute. The one-shot player owns it in game and counts its timer down.

#include "game/core/OV_Event.h"
#include "game/sound/OV_SoundList.h"

#include <cstdint>
#include <list>

class ovSoundManager
{
public:
    // Joins the end of the list.
    ovSoundManager();
    // Leaves the list.
    virtual ~ovSoundManager();
    ovSoundManager(const ovSoundManager&) = delete;
    ovSoundManager& operator=(const ovSoundManager&) = delete;

    virtual void Update(float dt);

    // Steps every listed manager, first to last.
    static void UpdateAllManagers(float dt);

private:
    static std::list<const void*>& List();
};

class ovSoundCueEventHandler : public ovEventHandler
{
public:
    static constexpr int c_eventCount = 10;
    // Seconds before the same line may play again.
    static constexpr float c_repeatTime = 60.0f;

    struct Cue
    {
        const char* event;
        ovSoundList::soundIDlist secondAgentLine; // the line of agent 1
        ovSoundList::soundIDlist otherLine;       // the line of any other agent
    };
    static const Cue c_cues[c_eventCount];

    void CallBack(const char* eventName, void* data) override;
    // Counts the repeat timer down; -1 once it has run out.
    void CountDown(float dt);

    // The line of the event for the character; None for an event not listed.
    static ovSoundList::soundIDlist LineOf(const char* eventName, int character);

    uint32_t GetCueUniqueID() const { return m_cueUniqueID; }
    ovSoundList::soundIDlist GetCueSound() const { return m_cueSound; }
    float GetRepeatTimer() const { return m_repeatTimer; }

private:
    void Play(ovSoundList::soundIDlist line);

    uint32_t m_cueUniqueID = 0;
    ovSoundList::soundIDlist m_cueSound = ovSoundList::None;
    float m_repeatTimer = -1.0f;
};
