/*
 * Passes the commands' sound requests on to the one-shot and looping players, which are fetched
 * through their static instances. Handle 0 means no voice, so a command can keep whatever a play
 * call returned and hand it back later without testing it.
 */
#include "game/actors/commands/OV_CommandSound.h"

#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

namespace
{

ovOneShotSoundPlayer& OneShotPlayer()
{
    // Read afresh on each call and not kept, so a player created or removed between calls is
    // noticed.
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *player;
}

ovLoopingSoundPlayer& LoopingPlayer()
{
    ovLoopingSoundPlayer* player = ovLoopingSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *player;
}

} // namespace

uint32_t ovCommandSound::PlayOneShot(ovSoundList::soundIDlist id, const mlVector3D& position)
{
    // Tested before the player is fetched, so a command without a sound works even when no player
    // exists.
    if (id == ovSoundList::None)
        return 0;
    return OneShotPlayer().PlayVoice(id, position, c_priority);
}

bool ovCommandSound::IsOneShotPlaying(uint32_t handle)
{
    // The fetch comes before the handle test, so even handle 0 needs a player.
    ovOneShotSoundPlayer& player = OneShotPlayer();
    return handle != 0 && player.IsVoicePlaying(handle);
}

void ovCommandSound::StopOneShot(uint32_t handle)
{
    ovOneShotSoundPlayer& player = OneShotPlayer();
    if (handle != 0)
        player.StopVoice(handle);
}

uint32_t ovCommandSound::PlayLooping(ovSoundList::soundIDlist id, const mlVector3D& position)
{
    if (id == ovSoundList::None)
        return 0;
    // Fetched before the slot test, so a missing player is fatal and is not mistaken for a full
    // one.
    ovLoopingSoundPlayer& player = LoopingPlayer();
    // A full player is fatal of its own; a command's sound is not worth stopping the game for.
    if (!ovLoopingSoundPlayer::HasFreeSlot())
    {
        kswTraceOutput("ovCommandSound::PlayLooping() - no free looping slot: sound %d skipped\n",
                       static_cast<int>(id));
        return 0;
    }
    return player.PlayVoice(id, position, false, c_priority);
}

void ovCommandSound::StopLooping(uint32_t handle)
{
    // No voice: nothing to stop, whether or not the player is still up (a body freed after the sound
    // system's shutdown).
    if (handle != 0)
        LoopingPlayer().StopVoice(handle);
}

void ovCommandSound::SetLoopingPosition(uint32_t handle, const mlVector3D& position)
{
    // Unlike StopLooping, this and the volume and pitch setters need the player even for handle 0,
    // so they must not be called after the player is gone.
    ovLoopingSoundPlayer& player = LoopingPlayer();
    if (handle != 0)
        player.SetVoicePosition(handle, position);
}

void ovCommandSound::SetLoopingVolume(uint32_t handle, float volume)
{
    ovLoopingSoundPlayer& player = LoopingPlayer();
    if (handle != 0)
        player.SetVoiceVolume(handle, volume);
}

void ovCommandSound::SetLoopingPitch(uint32_t handle, float pitchBend)
{
    ovLoopingSoundPlayer& player = LoopingPlayer();
    if (handle != 0)
        player.SetVoicePitch(handle, pitchBend);
}
