/*
 * Ties one 3D voice to the state the game keeps about its sound: position, volumes, priority and
 * play state. That state is updated even with sound off or no voice made; only the calls to the
 * voice are skipped. The sound id selects tone, pitch range and loudness class, so it must be in
 * place before SetListenerVolume and Play.
 */
#include "game/sound/OV_SoundNode.h"

#include "game/sound/OV_SoundSystem3.h"

#include "sound/CT3_Voice3D.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"

namespace
{

constexpr unsigned int c_voiceAttributes = 60;
constexpr float c_minDistance = 2.0f;

} // namespace

// Both masters start at 0, which makes the scaled loudness 0 until they are set. A later change
// reaches a voice only at its next SetListenerVolume.
float ovSoundNode::s_masterSfxVolume = 0.0f;
float ovSoundNode::s_masterDialogueVolume = 0.0f;

ovSoundNode::ovSoundNode()
{
    if (!ovIsSoundEnabled())
        return;
    m_voice = ovSoundSystem3::CreateVoice3D(c_voiceAttributes);
    if (m_voice == nullptr)
        return;
    m_voice->SetMinDistance(c_minDistance);
    m_voice->SetEffectsMixLevel(0.0f, 1.0f);
}

ovSoundNode::~ovSoundNode()
{
    if (ovIsSoundEnabled() && m_voice != nullptr)
        ovSoundSystem3::DeleteVoice3D(m_voice);
}

// Does not stop the voice or move it; one that is sounding needs Stop as well.
void ovSoundNode::ResetAll()
{
    m_position.SetZero();
    m_soundID = ovSoundList::None;
    m_priority = 0;
    m_state = c_stateStopped;
    m_uniqueID = 0;
    m_emitterVolume = 0.0f;
    m_listenerVolume = 0.0f;
    SetEffectsMixLevel(0.0f, 1.0f);
}

void ovSoundNode::SetPosition(const mlVector3D& position)
{
    m_position = position;
    if (ovIsSoundEnabled() && m_voice != nullptr)
        m_voice->SetPosition(position);
}

void ovSoundNode::SetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtent)
{
    m_position = transform.GetTranslation();
    if (ovIsSoundEnabled() && m_voice != nullptr)
        m_voice->SetBoxPosition(transform, halfExtent);
}

void ovSoundNode::SetPitchBend(float pitchBend)
{
    if (ovIsSoundEnabled() && m_voice != nullptr)
        m_voice->SetPitchBend(pitchBend);
}

void ovSoundNode::SetEffectsMixLevel(float wet, float dry)
{
    if (ovIsSoundEnabled() && m_voice != nullptr)
        m_voice->SetEffectsMixLevel(wet, dry);
}

void ovSoundNode::SetPriority(ovSoundList::soundPriority priority)
{
    m_priority = priority;
    if (ovIsSoundEnabled() && m_voice != nullptr)
        m_voice->SetPriorityGroup(priority);
}

void ovSoundNode::SetListenerVolume(float volume)
{
    m_listenerVolume = volume;
    if (!ovIsSoundEnabled())
        return;
    // Dialogue is tested first, so an id with both bits follows the dialogue master: volume 0.5
    // with a master of 0.8 gives 0.4. An id with neither bit is fatal, even when there is no
    // voice.
    uint32_t bits = ovSoundList::GetClassBits(m_soundID);
    float loudness;
    if ((bits & ovSoundList::c_classDialogue) != 0)
        loudness = volume * s_masterDialogueVolume;
    else if ((bits & ovSoundList::c_classSfx) != 0)
        loudness = volume * s_masterSfxVolume;
    else
        KSW_FATAL("SetListenerVolume() stem for soundID is not Dialogue or Sfx!\n");
    if (m_voice != nullptr)
        m_voice->SetLoudness(loudness);
}

void ovSoundNode::SetEmitterVolume(float volume, bool apply)
{
    m_emitterVolume = volume;
    if (apply)
        SetListenerVolume(volume);
}

void ovSoundNode::Play()
{
    // Set ahead of the checks, so the node counts as started even when no tone can sound.
    m_state = c_stateStarted;
    if (!ovIsSoundEnabled() || !shConfiguration().m_playSounds || m_voice == nullptr)
        return;
    // A sound the list does not name has no tone to start (warned once).
    if (!ovSoundList::IsNamed(m_soundID))
        return;
    m_voice->SetTone(ovSoundList::GetToneName(m_soundID));
    m_voice->SetPitchBend(ovSoundList::GetPitchBend(m_soundID));
    // A distance of 0 or less keeps what the voice already has: 2.0 from the constructor, or that
    // of an earlier sound.
    const ovSoundList::soundParams* params = ovSoundList::GetParams(m_soundID);
    if (params != nullptr && params->MinDist > 0.0f)
        m_voice->SetMinDistance(params->MinDist);
    m_voice->Play();
}

void ovSoundNode::Stop()
{
    m_state = c_stateStopped;
    if (ovIsSoundEnabled() && m_voice != nullptr)
        m_voice->Stop();
}

bool ovSoundNode::IsSoundPlaying() const
{
    if (m_state == c_stateStopped)
        return false;
    // Until the start is confirmed the node's own state is the answer; the device is asked only
    // afterwards.
    if (m_state < c_stateConfirmed)
        return true;
    return ovIsSoundEnabled() && m_voice != nullptr && m_voice->IsDevicePlaying();
}
