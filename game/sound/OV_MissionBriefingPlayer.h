#pragma once
// The spoken lines of the briefings and the front end's other flash-card sequences: up to five
// streamed voice lines, loaded one by one, played and stopped by the index loading handed out, and
// cleared together. The title, pre-game and briefing phases start and shut it down.

#include "game/sound/OV_SoundManager.h"

#include <cstdint>

class ovStream;

class ovMissionBriefingPlayer : public ovSoundManager
{
public:
    static constexpr int c_streamCount = 5;

    // Fatal when already started; with sound enabled, makes the five streams.
    static void Startup();
    // Stops, closes and deletes the streams. Fatal when not started.
    static void Shutdown();
    static ovMissionBriefingPlayer* Instance() { return s_instance; }

    // Opens the next stream on the line (in the language's sound folder) and returns its index,
    // 0 to 4; with sound disabled the indices go on counting. Fatal: a sixth line without ClearAll.
    uint32_t Load(const char* name);
    // Plays the line once at the dialogue volume; an index not handed out since ClearAll is ignored.
    void Play(uint32_t index);
    void Stop(uint32_t index);
    // Stops and closes every stream; the next Load returns 0.
    void ClearAll();

    int32_t GetLoadedCount() const { return m_loadedCount; }
    ovStream* GetStream(int index) const { return m_streams[index]; }

private:
    ovMissionBriefingPlayer();
    ~ovMissionBriefingPlayer() override;

    // The stream of an index Load has handed out since ClearAll, or null.
    ovStream* Loaded(uint32_t index) const;

    ovStream* m_streams[c_streamCount] = {};
    int32_t m_loadedCount = 0;

    static ovMissionBriefingPlayer* s_instance;
};
