#pragma once
// The game's owner of the sound library: checks its version, creates and starts the device, opens
// the sample archive of the current language, builds the sound list, keeps the two microphones and
// the reverb effect, ramps the reverb's return level and paces the loads of tone-library batches.
// Every phase that makes sound starts it, updates it once per loop and shuts it down.

#include "game/core/OV_Event.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

class ctAudioDeviceBase;
class ctDigitalFx;
class ctVoice3D;
class ctxMicrophoneNode;
class spSceneNode;

// Loads the level's next tone-library batch when one of the game's batch events fires.
class ovNextBatchEventHandler : public ovEventHandler
{
public:
    void CallBack(const char* eventName, void* data) override;
};

class ovSoundSystem3
{
public:
    static constexpr int c_microphoneCount = 2;
    // Return-level ramp: added at every update.
    static constexpr float c_returnLevelStep = 0.02f;
    static constexpr unsigned int c_libraryVersion = 0x30100016;
    static constexpr unsigned int c_libraryConfiguration = 6;
    static constexpr int c_batchEventCount = 11;
    static const char* const c_batchEvents[c_batchEventCount];

    // Makes the instance (once), then, with sound enabled, starts the library and the device and
    // opens the language's sample archive. Fatal: an archive still open (a second start), a
    // language of -1 or 6.
    static void Startup(float frameRate);
    // Builds the sound list; with sound enabled, tones go into the frame batch from now on.
    static void PostStartup();
    // Once per loop, after the simulation steps and before the device's EndFrame. In game, unless the
    // microphones follow the camera, it also places them at the player's distance ahead of their
    // parents.
    void Update(float dt);
    // Frees the sound list, the effect and the microphones still held, then the device, its archive
    // and the library.
    static void Shutdown();
    static ovSoundSystem3* Instance() { return s_soundSystemInstance; }

    // The sample archive of a language ("sounde.zip" ...); null for a language without one. Fatal
    // for -1 and 6.
    static const char* ArchiveNameOfLanguage(int language);

    static ctVoice3D* CreateVoice3D(unsigned int attributes);
    static void DeleteVoice3D(ctVoice3D* voice);

    // Microphones of slot 0 or 1.
    static void CreateMicrophone(spSceneNode* parent, int index);
    static void PositionMicrophone(spSceneNode* parent, const mlVector3D& offset, bool followCamera,
                                   int index);
    static void DestroyMicrophone(int index);
    static void TeleportMicrophone(int index);
    static mlVector3D GetMicrophonePosition(int index);
    // The point straight ahead of the microphone at the position's distance: the sound keeps its
    // distance but has no pan. The position itself when disabled or the slot is empty.
    static mlVector3D GetNoPanSoundOffsetPosition(const mlVector3D& position, int index);
    static ctxMicrophoneNode* GetMicrophone(int index);
    // The follow-camera switch of the last PositionMicrophone: while it is set the microphones stay
    // where they were put.
    static bool IsMicrophoneFollowingCamera() { return s_microphoneFollowCamera; }
    // Each microphone goes on its parent's x axis, as far along it as the first player (raised by
    // c_playerEarHeight) is from the first view's camera; they stay as they were without a view, a
    // camera or a player.
    static void PlaceMicrophonesAtPlayerDistance();
    static constexpr float c_playerEarHeight = 2.0f;

    static void CreateDigitalEffects(const kswString& name);
    static void DestroyDigitalEffects();
    static bool IsDigitalEffectsCreated();
    // The target return level; the effect starts at level 0 with the delay and feedback (sent at
    // once) and rises once a batch of tone libraries has loaded.
    static void SetAllDigitalEffectsParameters(float returnLevel, float delay, float feedback);
    // Nothing without an effect.
    static void SetDigitalEffectsReturnLevel(float level);

    static bool IsToneLibBatchLoaded();
    static void QueueLoadNextBatch();
    static void WaitForToneLibs();

    // The device's mono switch, the other way round.
    static void SetStereo(bool stereo);

    static ctAudioDeviceBase* GetAudioDevice() { return s_audioDevice; }
    static const kswString* GetSoundZipArchive() { return s_soundZipArchive; }
    float GetTargetReturnLevel() const { return m_targetReturnLevel; }
    float GetCurrentReturnLevel() const { return m_currentReturnLevel; }
    bool IsRamping() const { return m_ramping; }
    bool IsLoadNextBatchNow() const { return m_loadNextBatchNow; }
    bool IsNextBatchQueued() const { return m_nextBatchQueued; }

private:
    ovSoundSystem3();
    ~ovSoundSystem3();
    ovSoundSystem3(const ovSoundSystem3&) = delete;
    ovSoundSystem3& operator=(const ovSoundSystem3&) = delete;

    static ctxMicrophoneNode*& Slot(int index);

    float m_targetReturnLevel = 0.0f;
    bool m_ramping = false;
    float m_currentReturnLevel = 0.0f;
    bool m_toneLibBatchLoaded = true;
    bool m_nextBatchQueued = false;
    bool m_loadNextBatchNow = false;
    ovNextBatchEventHandler* m_nextBatchHandler = nullptr;

    static ovSoundSystem3* s_soundSystemInstance;
    static ctAudioDeviceBase* s_audioDevice;
    static ctxMicrophoneNode* s_microphone[c_microphoneCount];
    static ctDigitalFx* s_digitalEffects;
    static kswString* s_soundZipArchive;
    static bool s_microphoneFollowCamera;
};
