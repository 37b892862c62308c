#pragma once
// The sounds of the actor commands: one-shot and looping 3D sounds through the game's two sound
// players, always at priority 5. Sound id 0 means no sound: it is never played and answers handle 0.
// A call that needs a player the sound system has not made is fatal ("ovOneShotSoundPlayer not
// instantiated!\n", "ovLoopingSoundPlayer not instantiated!!\n").

#include "game/sound/OV_SoundList.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovCommandSound
{
public:
    ovCommandSound() = delete;

    static constexpr ovSoundList::soundPriority c_priority = 5;

    // Plays the one-shot sound at the position; its handle, 0 for sound 0 or when no voice was free.
    static uint32_t PlayOneShot(ovSoundList::soundIDlist id, const mlVector3D& position);
    // Whether the one-shot sound of the handle still plays; false for handle 0.
    static bool IsOneShotPlaying(uint32_t handle);
    // Stops the one-shot sound of the handle; nothing for handle 0.
    static void StopOneShot(uint32_t handle);

    // Starts the looping sound at the position; its handle. 0 for sound 0, and, with one trace line,
    // when every looping slot plays already (the sound is skipped).
    static uint32_t PlayLooping(ovSoundList::soundIDlist id, const mlVector3D& position);
    // Nothing for handle 0, with or without the looping player.
    static void StopLooping(uint32_t handle);
    static void SetLoopingPosition(uint32_t handle, const mlVector3D& position);
    static void SetLoopingVolume(uint32_t handle, float volume);
    static void SetLoopingPitch(uint32_t handle, float pitchBend);
};
