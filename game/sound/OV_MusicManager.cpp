/*
 * Steers a single music stream from a small record of album, level and playing state. LoadAlbum
 * has to come before SetMusicLevel, which ignores levels until then and afterwards turns each new
 * one into a tune name for the stream. Stream and volume are static, so a volume can be set before
 * Startup and is picked up when the album opens.
 */
#include "game/sound/OV_MusicManager.h"

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_MusicStream.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_String.h"

ovMusicManager* ovMusicManager::s_instance = nullptr;
ctMusicStream* ovMusicManager::s_musicStream = nullptr;
float ovMusicManager::s_musicVolume = 0.0f;

bool ovMusicManager::IsEnabled()
{
    // The null test also covers an enabled sound library without an audio device, where Startup
    // makes no stream.
    return ovIsSoundEnabled() && shConfiguration().m_playMusic && s_musicStream != nullptr;
}

const char* ovMusicManager::TuneName(MusicLevel level)
{
    switch (level)
    {
    case MusicLevel_0:
    case MusicLevel_1:
    case MusicLevel_2:
        return "SILENT";
    case MusicLevel_3:
    case MusicLevel_4:
    case MusicLevel_5:
        return "ACTION";
    case MusicLevel_6:
        return "COOL";
    default:
        return "";
    }
}

void ovMusicManager::Startup()
{
    if (s_instance != nullptr)
        KSW_FATAL("Music manager already started!\n");
    s_instance = new ovMusicManager;
    if (ovIsSoundEnabled() && ctAudioDeviceBase::s_instance != nullptr)
        s_musicStream = ctAudioDeviceBase::s_instance->CreateMusicStream(0);
}

void ovMusicManager::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("Music manager already shutdown!\n");
    if (s_instance->m_albumLoaded && IsEnabled())
    {
        s_musicStream->SetLoudness(0.0f);
        s_musicStream->Stop();
        s_musicStream->Close();
    }
    // Tests the pointer and not IsEnabled, so the stream is deleted even if the music was switched
    // off after Startup.
    if (s_musicStream != nullptr)
    {
        s_musicStream->GetDevice().DeleteMusicStream(s_musicStream);
        s_musicStream = nullptr;
    }
    delete s_instance;
    s_instance = nullptr;
}

void ovMusicManager::LoadAlbum(const char* name)
{
    if (m_albumLoaded)
        KSW_FATAL("ovMusicManager::LoadAlbum() already loaded an album!");
    if (IsEnabled())
    {
        s_musicStream->Open(kswString(name));
        s_musicStream->Stop();
        s_musicStream->SetLoudness(s_musicVolume);
        m_playing = false;
    }
    // Set with the music off too, so levels are still recorded and a second album is still fatal.
    m_albumLoaded = true;
}

void ovMusicManager::SetMusicLevel(MusicLevel level)
{
    if (!m_albumLoaded)
        return;
    // Levels are compared, not tunes: going from 3 to 4 while playing switches to "ACTION" again.
    // After Stop the same level gets through and restarts the stream.
    if (level == m_musicLevel && m_playing)
        return;
    m_musicLevel = level;
    if (!IsEnabled())
        return;
    s_musicStream->SwitchTune(kswString(TuneName(level)));
    if (!m_playing)
    {
        s_musicStream->Play();
        m_playing = true;
    }
}

void ovMusicManager::Play()
{
    if (IsEnabled() && !m_playing)
        s_musicStream->Play();
}

void ovMusicManager::Stop()
{
    if (!IsEnabled())
        return;
    s_musicStream->Stop();
    m_playing = false;
}

void ovMusicManager::SetMusicVolume(float volume)
{
    s_musicVolume = volume;
    if (s_instance != nullptr && IsEnabled())
        s_musicStream->SetLoudness(volume);
}
