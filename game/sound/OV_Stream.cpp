/*
 * Feeds one music stream made by the audio device, turning file names, volumes and pitch into
 * calls on it. The stream is requested just once, at construction, so an object made with sound
 * off stays silent for its whole life. Calls that reach the stream test both the sound switch and
 * the pointer first. The expected order is Open, Play, then Stop or Close.
 */
#include "game/sound/OV_Stream.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundNode.h"

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_MusicStream.h"

#include "support/KSW_Fatal.h"

#include <cmath>

namespace
{

// A loudness change smaller than this is not sent.
constexpr float c_volumeEpsilon = 0.0001f;

} // namespace

ovStream::ovStream()
{
    if (ovIsSoundEnabled() && ctAudioDeviceBase::s_instance != nullptr)
        m_musicStream = ctAudioDeviceBase::s_instance->CreateMusicStream(0);
}

ovStream::~ovStream()
{
    if (m_musicStream == nullptr)
        return;
    if (ovIsSoundEnabled())
        Close();
    m_musicStream->GetDevice().DeleteMusicStream(m_musicStream);
}

void ovStream::Open(const char* name)
{
    // Looked up before the sound test, so an unknown language is fatal even with sound disabled.
    const char* folder = ovSoundList::LanguageDirectory(ovTransientOptions::GetLanguage());
    if (folder == nullptr)
        KSW_FATAL("ovStream::Open() -- Invalid language");
    if (!ovIsSoundEnabled() || m_musicStream == nullptr)
        return;
    kswString path(folder);
    path += name;
    m_musicStream->Open(path);
    m_musicStream->Stop();
}

void ovStream::Play(bool loop)
{
    if (!ovIsSoundEnabled() || m_musicStream == nullptr)
        return;
    m_musicStream->SetLooping(loop);
    m_musicStream->Play();
}

void ovStream::Stop()
{
    if (ovIsSoundEnabled() && m_musicStream != nullptr)
        m_musicStream->Stop();
}

void ovStream::Close()
{
    if (!ovIsSoundEnabled() || m_musicStream == nullptr)
        return;
    m_musicStream->SetLoudness(0.0f);
    m_musicStream->Stop();
    m_musicStream->Close();
}

void ovStream::SetListenerVolume(float volume)
{
    float master = ovSoundNode::GetMasterSfxVolume();
    // The flag lets the first call through even for volume 0, which equals the initial value. A
    // skipped change isn't stored, so small steps add up: at master 0.5, going from 0.8 to 0.8001
    // (0.00005) is skipped, then 0.8003 (0.00015) is sent.
    if (m_listenerVolumeSet && std::fabs(m_listenerVolume * master - volume * master) < c_volumeEpsilon)
        return;
    m_listenerVolume = volume;
    m_listenerVolumeSet = true;
    if (ovIsSoundEnabled() && m_musicStream != nullptr)
        m_musicStream->SetLoudness(m_listenerVolume * master);
}

void ovStream::SetMissionBriefingVolume(float volume)
{
    if (ovIsSoundEnabled() && m_musicStream != nullptr)
        m_musicStream->SetLoudness(volume * ovSoundNode::GetMasterDialogueVolume());
}

void ovStream::SetPitchBend(float pitch)
{
    m_pitchBend = pitch;
    if (ovIsSoundEnabled() && m_musicStream != nullptr)
        m_musicStream->SetPitchBend(pitch);
}
