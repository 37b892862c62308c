#pragma once
// The background music: one album (a music file of named tunes) per phase, played by the sound
// library's music stream; the music level the game asks for picks the tune "SILENT", "ACTION" or
// "COOL". It also owns the music volume the options set. The sound system starts and shuts it down.
// With the sound library or the music switched off every operation keeps its bookkeeping only.

#include "game/sound/OV_SoundManager.h"

#include <cstdint>

class ctMusicStream;

class ovMusicManager : public ovSoundManager
{
public:
    enum MusicLevel : int32_t
    {
        MusicLevel_0 = 0,
        MusicLevel_1,
        MusicLevel_2,
        MusicLevel_3,
        MusicLevel_4,
        MusicLevel_5,
        MusicLevel_6,
    };

    // Fatal when already started; with the sound library enabled, makes the music stream.
    static void Startup();
    // Silences and closes an album that plays, deletes the stream and the manager. Fatal when not
    // started.
    static void Shutdown();
    static ovMusicManager* Instance() { return s_instance; }

    // Opens the album, stopped, at the music volume. Fatal when one is already loaded.
    void LoadAlbum(const char* name);
    // Switches to the level's tune and starts the stream; nothing without an album or when the
    // level is the one already playing.
    void SetMusicLevel(MusicLevel level);
    void Play();
    void Stop();
    // Stored; applied at once to the stream of a started manager.
    static void SetMusicVolume(float volume);
    static float GetMusicVolume() { return s_musicVolume; }
    void LockMusic(bool lock) { m_locked = lock; }
    void SetCreatureThreat(int32_t near, int32_t far)
    {
        m_threatNear = near;
        m_threatFar = far;
    }
    int32_t GetCreatureThreatNear() const { return m_threatNear; }
    int32_t GetCreatureThreatFar() const { return m_threatFar; }

    // The tune of a level: "SILENT", "ACTION", "COOL", or "" for any other value.
    static const char* TuneName(MusicLevel level);

    bool IsAlbumLoaded() const { return m_albumLoaded; }
    bool IsPlaying() const { return m_playing; }
    bool IsLocked() const { return m_locked; }
    MusicLevel GetMusicLevel() const { return m_musicLevel; }
    static ctMusicStream* GetMusicStream() { return s_musicStream; }

private:
    ovMusicManager() = default;
    ~ovMusicManager() override = default;

    // Both the sound library and the music are switched on.
    static bool IsEnabled();

    bool m_albumLoaded = false;
    bool m_playing = false;
    bool m_locked = false;
    MusicLevel m_musicLevel = MusicLevel_0;
    int32_t m_threatNear = 0;
    int32_t m_threatFar = 0;

    static ovMusicManager* s_instance;
    static ctMusicStream* s_musicStream;
    static float s_musicVolume;
};
