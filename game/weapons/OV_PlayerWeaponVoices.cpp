/*
 * Plays a shot voice and an optional layer voice from a fixed set of slots, stopping an earlier
 * shot when every slot is busy. A slot pairs both voice ids, and a shot id of 0 marks it free.
 */
#include "game/weapons/OV_PlayerWeaponVoices.h"

#include "game/sound/OV_OneShotSoundPlayer.h"

#include "support/KSW_Fatal.h"

void ovPlayerWeaponVoices::Play(const mlVector3D& position, ovSoundList::soundIDlist shotId, float shotVolume,
                                ovSoundList::soundIDlist layerId, const Layer* layer)
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // Frees the slots of shots that have ended; without this, finished sounds would force a steal.
    for (uint32_t& shot : m_shotVoices)
        if (shot != 0 && !player->IsVoicePlaying(shot))
            shot = 0;
    int32_t slot = 0;
    while (slot < c_slotCount && m_shotVoices[slot] != 0)
        ++slot;
    const bool stealing = slot == c_slotCount;
    if (stealing)
    {
        slot = 0;
        for (int32_t i = 0; i < c_slotCount; ++i)
            if (m_shotVoices[i] < m_shotVoices[0])
                slot = i;
        player->StopVoice(m_shotVoices[slot]);
    }
    // A voice the player refused is 0, which no setter may be given.
    m_shotVoices[slot] = player->PlayVoice(shotId, position, c_soundPriority);
    if (m_shotVoices[slot] != 0 && shotVolume >= 0.0f)
        player->SetVoiceVolume(m_shotVoices[slot], shotVolume);
    if (layer == nullptr)
        return;
    // Only a steal cuts the old layer short; in a freed slot a layer still sounding plays on and
    // its id is replaced.
    if (stealing && m_layerVoices[slot] != 0)
        player->StopVoice(m_layerVoices[slot]);
    const uint32_t voice = player->PlayVoice(layerId, position, c_soundPriority);
    m_layerVoices[slot] = voice;
    if (voice == 0)
        return;
    // A layer has separate volumes for a free and a stolen slot.
    player->SetVoiceVolume(voice, stealing ? layer->m_stolenVolume : layer->m_freeVolume);
    if (layer->m_pitch >= 0.0f)
        player->SetVoicePitch(voice, layer->m_pitch);
}
