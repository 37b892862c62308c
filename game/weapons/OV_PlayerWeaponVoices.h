#pragma once
// The layered fire sound of the player's spread and homing weapons: three shot voices, each paired
// with a "FullPower" layer voice by weapon level. A finished shot only frees its slot (its layer plays
// on); with every slot taken the last slot older than slot 0 (else slot 0) is stolen, its shot and
// old layer stopped first.

#include "game/sound/OV_SoundList.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovPlayerWeaponVoices
{
public:
    static constexpr int32_t c_slotCount = 3;
    static constexpr int32_t c_soundPriority = 5;

    // A level's layer voice: its volume in a free and in a stolen slot, and its pitch (below 0: left
    // as it is).
    struct Layer
    {
        float m_freeVolume;
        float m_stolenVolume;
        float m_pitch;
    };

    // The shot voice of the id (its volume set when shotVolume is not below 0) and, for a layer, the
    // layer voice of layerId. Fatal without the one-shot sound player.
    void Play(const mlVector3D& position, ovSoundList::soundIDlist shotId, float shotVolume,
              ovSoundList::soundIDlist layerId, const Layer* layer);

    uint32_t GetShotVoice(int32_t slot) const { return m_shotVoices[slot]; }
    uint32_t GetLayerVoice(int32_t slot) const { return m_layerVoices[slot]; }

private:
    uint32_t m_shotVoices[c_slotCount] = {};
    uint32_t m_layerVoices[c_slotCount] = {};
};
