#pragma once
// One playing sound of the game layer: a library voice with the sound id it plays, its priority, its
// position, the volume it is emitted with and the volume the listener hears after the sound zones.
// The one-shot and looping players own pools of them. The two master volumes come from the
// player's options.

#include "game/sound/OV_SoundList.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ctVoice3D;

class ovSoundNode
{
public:
    // Play states: 0 stopped, 1 started this frame, 2 and 3 counted as playing while the driver may
    // not report the voice yet, 4 and above playing while the driver reports it.
    enum : int32_t
    {
        c_stateStopped = 0,
        c_stateStarted = 1,
        c_stateConfirmed = 4,
    };

    // With sound enabled, makes the voice (mask 60, minimum distance 2.0, all dry).
    ovSoundNode();
    virtual ~ovSoundNode();
    ovSoundNode(const ovSoundNode&) = delete;
    ovSoundNode& operator=(const ovSoundNode&) = delete;

    // The constructor's values again (the voice kept, all dry).
    void ResetAll();

    void SetPosition(const mlVector3D& position);
    const mlVector3D& GetPosition() const { return m_position; }
    // Keeps the transform's translation as the position.
    void SetBoxPosition(const mlTransform& transform, const mlVector3D& halfExtent);
    void SetPitchBend(float pitchBend);
    void SetEffectsMixLevel(float wet, float dry);
    void SetPriority(ovSoundList::soundPriority priority);
    ovSoundList::soundPriority GetPriority() const { return m_priority; }

    // Stores the volume and gives the voice the volume times the master volume of the sound's stem
    // (dialogue, else sfx; fatal for neither).
    void SetListenerVolume(float volume);
    float GetListenerVolume() const { return m_listenerVolume; }
    // With apply, also the listener volume.
    void SetEmitterVolume(float volume, bool apply);
    float GetEmitterVolume() const { return m_emitterVolume; }

    // State 1; starts the voice on the id's tone and pitch bend (an id the list does not name starts
    // no voice).
    void Play();
    void Stop();
    bool IsSoundPlaying() const;

    void SetSoundID(ovSoundList::soundIDlist id) { m_soundID = id; }
    ovSoundList::soundIDlist GetSoundID() const { return m_soundID; }
    void SetState(int32_t state) { m_state = state; }
    int32_t GetState() const { return m_state; }
    void SetUniqueID(uint32_t id) { m_uniqueID = id; }
    uint32_t GetUniqueID() const { return m_uniqueID; }
    ctVoice3D* GetVoice() const { return m_voice; }

    static void SetMasterSfxVolume(float volume) { s_masterSfxVolume = volume; }
    static float GetMasterSfxVolume() { return s_masterSfxVolume; }
    static void SetMasterDialogueVolume(float volume) { s_masterDialogueVolume = volume; }
    static float GetMasterDialogueVolume() { return s_masterDialogueVolume; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    ovSoundList::soundIDlist m_soundID = ovSoundList::None;
    ovSoundList::soundPriority m_priority = 0;
    int32_t m_state = c_stateStopped;
    uint32_t m_uniqueID = 0;
    float m_emitterVolume = 0.0f;
    float m_listenerVolume = 0.0f;
    ctVoice3D* m_voice = nullptr;

    static float s_masterSfxVolume;
    static float s_masterDialogueVolume;
};
