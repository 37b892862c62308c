/*
 * Brings the sound library up, drives it once per loop and takes it down again. Startup makes the
 * instance and the device, PostStartup builds the sound list, the players and the managers on top,
 * and Shutdown undoes both. The device, microphones, effect and archive name are static, while the
 * instance holds the state of the reverb ramp and of the batch loads. Update paces those loads: a
 * queued batch waits until the current one is available, whose arrival also starts the ramp. With
 * sound disabled the instance still exists and updates the managers, but no device is made.
 */
#include "game/sound/OV_SoundSystem3.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_QueenLevelSound.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundManager.h"
#include "game/sound/OV_SoundZone.h"

#include "sound/CT3_AudioDevice.h"
#include "sound/CT3_DigitalFx.h"
#include "sound/CT3_MicrophoneNode.h"
#include "sound/CT3_System.h"
#include "sound/CT3_ToneLibrary.h"
#include "sound/CT3_Utility.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

// Static, so these outlive an instance. Shutdown nulls the pointers, but the follow-camera switch
// keeps its value until the next PositionMicrophone.
ovSoundSystem3* ovSoundSystem3::s_soundSystemInstance = nullptr;
ctAudioDeviceBase* ovSoundSystem3::s_audioDevice = nullptr;
ctxMicrophoneNode* ovSoundSystem3::s_microphone[c_microphoneCount] = {};
ctDigitalFx* ovSoundSystem3::s_digitalEffects = nullptr;
kswString* ovSoundSystem3::s_soundZipArchive = nullptr;
bool ovSoundSystem3::s_microphoneFollowCamera = false;

// An added name needs c_batchEventCount raised too. A count above the number of names would leave
// null entries, which the constructor would hand to WaitEvent.
const char* const ovSoundSystem3::c_batchEvents[c_batchEventCount] = {
    "GlobalInactiveLifts",   "globalLiftsOutEvent", "globalExitEvent",  "GlobalConfEvent",
    "StartQueenDeathCinema", "MechDeadEvent",       "CoreIntroEvent",   "StartMutationEvent",
    "ShipLiftOffEvent",      "ShipToPierEvent",     "ZazadiDeathEvent",
};

// The event name is ignored because the batch events all do the same. The load is asked for inside
// the callback, without the wait that QueueLoadNextBatch and Update impose.
void ovNextBatchEventHandler::CallBack(const char*, void*)
{
    ovSoundList::LoadNextBatch(true);
}

ovSoundSystem3::ovSoundSystem3()
{
    s_microphone[0] = nullptr;
    s_microphone[1] = nullptr;
    // One handler serves all the events. Outside the game it is not made and m_nextBatchHandler
    // stays null.
    if (ovTransientOptions::GetGameContext() == ovGameContext_InGame)
    {
        m_nextBatchHandler = new ovNextBatchEventHandler;
        for (const char* event : c_batchEvents)
            ovEvent::WaitEvent(event, m_nextBatchHandler);
    }
}

ovSoundSystem3::~ovSoundSystem3()
{
    delete m_nextBatchHandler;
}

// Null lets Startup run on without opening an archive. Both English variants share one.
const char* ovSoundSystem3::ArchiveNameOfLanguage(int language)
{
    switch (language)
    {
    case ovLanguageName_EnglishUK:
    case ovLanguageName_EnglishUSA:
        return "sounde.zip";
    case ovLanguageName_French:
        return "soundf.zip";
    case ovLanguageName_German:
        return "soundg.zip";
    case ovLanguageName_Italian:
        return "soundi.zip";
    case ovLanguageName_Spanish:
        return "sounds.zip";
    case -1:
    case 6:
        KSW_FATAL("ovSoundSystem3::Startup() -- Invalid language");
    default:
        return nullptr;
    }
}

void ovSoundSystem3::Startup(float frameRate)
{
    // Made before the enabled test, because Update has managers to run with sound off as well.
    if (s_soundSystemInstance == nullptr)
        s_soundSystemInstance = new ovSoundSystem3;
    if (!ovIsSoundEnabled())
        return;
    ctSystem::CheckVersion(c_libraryVersion, c_libraryConfiguration);
    ctSystem::StartupInternal();
    ctxUtility::SetFrameRate(frameRate);
    if (s_audioDevice == nullptr)
        s_audioDevice = ctAudioDeviceManager::CreateDevice();
    if (s_audioDevice != nullptr && !s_audioDevice->IsStarted())
        s_audioDevice->Startup();
    if (s_soundZipArchive != nullptr)
        KSW_FATAL("sound zip archive not deleted!\n");
    const char* archive = ArchiveNameOfLanguage(ovTransientOptions::GetLanguage());
    if (archive == nullptr)
        return;
    // The name is kept because closing the archive in Shutdown needs it again.
    s_soundZipArchive = new kswString(archive);
    if (s_audioDevice != nullptr)
        s_audioDevice->OpenZipArchive(*s_soundZipArchive);
}

// Shutdown takes these down in exactly the opposite order, so a new entry needs its counterpart at
// the mirrored place there.
void ovSoundSystem3::PostStartup()
{
    ovSoundList::SetAllSoundProperties();
    ovOneShotSoundPlayer::Startup();
    ovSoundZoneManager::Startup();
    ovLoopingSoundPlayer::Startup();
    ovMusicManager::Startup();
    if (ovIsSoundEnabled())
        ctSystem::SetFastTones(true);
}

void ovSoundSystem3::Update(float dt)
{
    bool enabled = ovIsSoundEnabled();
    // Raises the reverb by a fixed step per update, whatever dt is. With a target of 0.05 the
    // effect gets 0.02, 0.04 and then 0.05 itself, since 0.06 would overshoot, and the ramp ends.
    if (m_ramping)
    {
        m_currentReturnLevel += c_returnLevelStep;
        if (enabled)
        {
            if (m_currentReturnLevel < m_targetReturnLevel)
                SetDigitalEffectsReturnLevel(m_currentReturnLevel);
            else
            {
                SetDigitalEffectsReturnLevel(m_targetReturnLevel);
                m_ramping = false;
            }
        }
    }
    ovSoundManager::UpdateAllManagers(dt);
    if (ovQueenLevelSound::IsActive())
        ovQueenLevelSound::Active().Update(dt);
    if (!enabled)
        return;
    // Set by the queue step further down in the previous update, so a queued batch is loaded one
    // update after the current one is found complete.
    if (m_loadNextBatchNow)
    {
        ovSoundList::LoadNextBatch(true);
        m_loadNextBatchNow = false;
    }
    // WaitForToneLibs clears the flag and this poll sets it again once the libraries are in. An
    // empty stack counts as loaded but starts no ramp.
    if (!m_toneLibBatchLoaded)
    {
        if (ovSoundList::s_numLoadedToneLibs == 0)
            m_toneLibBatchLoaded = true;
        else
        {
            // Every library of the stack gives the same answer.
            const ctToneLibrary* library = ovSoundList::s_toneLibraryStack[0].library;
            if (library == nullptr || library->IsAvailable())
            {
                m_toneLibBatchLoaded = true;
                m_ramping = true;
            }
        }
    }
    // Holds a queued request back until the batch before it is in, so that the two loads do not
    // overlap.
    if (m_nextBatchQueued && m_toneLibBatchLoaded)
    {
        m_nextBatchQueued = false;
        m_loadNextBatchNow = true;
    }
    // Replaces the offset given to PositionMicrophone at each in-game update, unless that call set
    // followCamera.
    if (!s_microphoneFollowCamera && ovTransientOptions::GetGameContext() == ovGameContext_InGame)
        PlaceMicrophonesAtPlayerDistance();
}

// Only the distance is carried over, not the direction. With the camera at (0, 0, 5) and the
// player at (3, 0, -1), the ear is at (3, 0, 1), the distance is 5 and each microphone goes to (5,
// 0, 0) in its parent's space.
void ovSoundSystem3::PlaceMicrophonesAtPlayerDistance()
{
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    const spSceneNode* camera = view != nullptr ? view->GetCamera() : nullptr;
    const ovPlayerManager* players = ovPlayerManager::Instance();
    const ovCreatureBase* player = players != nullptr ? players->PeekFirstPlayer() : nullptr;
    if (camera == nullptr || player == nullptr)
        return;
    const mlVector3D ear = player->GetPosition() + mlVector3D(0.0f, 0.0f, c_playerEarHeight);
    mlTransform world;
    spSceneUtil::BuildLocalToWorldTransform(world, camera);
    const float distance = (world.GetTranslation() - ear).Magnitude();
    const mlTransform placed(mlQuaternionIdentity, mlVector3D(distance, 0.0f, 0.0f), 1.0f);
    for (ctxMicrophoneNode* microphone : s_microphone)
        if (microphone != nullptr)
            microphone->SetLocalToParentTransform(placed);
}

void ovSoundSystem3::Shutdown()
{
    ovSoundSystem3* instance = s_soundSystemInstance;
    if (instance == nullptr)
        return;
    // The players go while the device still exists: once s_audioDevice is null, DeleteVoice3D does
    // nothing and a voice could no longer be given back.
    ovMusicManager::Shutdown();
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    ovLoopingSoundPlayer::Shutdown();
    ovSoundZoneManager::Shutdown();
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::Shutdown();
    ovSoundList::DestroyAllSoundProperties();
    bool enabled = ovIsSoundEnabled();
    // What the device made goes before the device does, so that no pointer outlives it.
    DestroyDigitalEffects();
    for (int index = 0; index < c_microphoneCount; ++index)
        DestroyMicrophone(index);
    // The archive is closed by its name, so the string is deleted only after this block. The
    // library stops once its device is gone.
    if (enabled && s_audioDevice != nullptr)
    {
        s_audioDevice->Shutdown();
        if (s_soundZipArchive != nullptr)
            s_audioDevice->CloseZipArchive(*s_soundZipArchive);
        ctAudioDeviceManager::DeleteDevice(s_audioDevice);
        s_audioDevice = nullptr;
    }
    delete s_soundZipArchive;
    s_soundZipArchive = nullptr;
    if (enabled)
        ctSystem::Shutdown();
    // Comes before the delete, because the destructor frees the handler that the events would
    // call.
    if (ovTransientOptions::GetGameContext() == ovGameContext_InGame &&
        instance->m_nextBatchHandler != nullptr)
        ovEvent::UnwaitEvent(instance->m_nextBatchHandler);
    delete instance;
    s_soundSystemInstance = nullptr;
}

ctVoice3D* ovSoundSystem3::CreateVoice3D(unsigned int attributes)
{
    if (!ovIsSoundEnabled() || s_audioDevice == nullptr)
        return nullptr;
    return s_audioDevice->CreateVoice3D(attributes);
}

void ovSoundSystem3::DeleteVoice3D(ctVoice3D* voice)
{
    if (ovIsSoundEnabled() && s_audioDevice != nullptr)
        s_audioDevice->DeleteVoice3D(voice);
}

// Gives a reference so that create and destroy can change the slot itself. Callers ask for the
// slot before they test whether sound is enabled, so a bad index is fatal with sound off too.
ctxMicrophoneNode*& ovSoundSystem3::Slot(int index)
{
    if (index < 0 || index >= c_microphoneCount)
        KSW_FATAL("ovSoundSystem3: microphone index %d out of range!\n", index);
    return s_microphone[index];
}

ctxMicrophoneNode* ovSoundSystem3::GetMicrophone(int index)
{
    return Slot(index);
}

// An occupied slot is left as it is, so moving an existing microphone to another parent takes
// PositionMicrophone.
void ovSoundSystem3::CreateMicrophone(spSceneNode* parent, int index)
{
    ctxMicrophoneNode*& slot = Slot(index);
    if (!ovIsSoundEnabled() || slot != nullptr)
        return;
    slot = new ctxMicrophoneNode;
    slot->SetAttribute(0x3, false);
    if (parent != nullptr)
        slot->SetParent(parent);
    else
    {
        slot->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        slot->SetOrientation(mlQuaternionIdentity);
    }
}

void ovSoundSystem3::PositionMicrophone(spSceneNode* parent, const mlVector3D& offset, bool followCamera,
                                        int index)
{
    ctxMicrophoneNode* node = Slot(index);
    if (ovIsSoundEnabled() && node != nullptr)
    {
        node->SetParent(parent);
        node->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, offset, 1.0f));
        node->SetTeleported();
    }
    // Set even when the slot is empty or sound is off. One switch serves both microphones, so the
    // last call decides for the pair.
    s_microphoneFollowCamera = followCamera;
}

void ovSoundSystem3::DestroyMicrophone(int index)
{
    ctxMicrophoneNode*& slot = Slot(index);
    if (slot == nullptr)
        return;
    // Detached first, so that the parent does not keep a deleted child.
    slot->SetParent(nullptr);
    delete slot;
    slot = nullptr;
}

void ovSoundSystem3::TeleportMicrophone(int index)
{
    if (ctxMicrophoneNode* node = Slot(index))
        node->SetTeleported();
}

mlVector3D ovSoundSystem3::GetMicrophonePosition(int index)
{
    ctxMicrophoneNode* node = Slot(index);
    if (!ovIsSoundEnabled() || node == nullptr)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    return node->GetGlobalPosition();
}

mlVector3D ovSoundSystem3::GetNoPanSoundOffsetPosition(const mlVector3D& position, int index)
{
    ctxMicrophoneNode* node = Slot(index);
    if (!ovIsSoundEnabled() || node == nullptr)
        return position;
    mlTransform world;
    spSceneUtil::BuildLocalToWorldTransform(world, node);
    // The scale is dropped because TransformPoint would apply it to the distance: under a scale of
    // 2, a sound 10 units away would land 20 units away.
    world.Normalise();
    world.SetScale(1.0f);
    float distance = (world.GetTranslation() - position).Magnitude();
    return world.TransformPoint(mlVector3D(distance, 0.0f, 0.0f));
}

// One effect is held at a time. While it exists a new name is ignored, so a change of effect takes
// DestroyDigitalEffects first.
void ovSoundSystem3::CreateDigitalEffects(const kswString& name)
{
    if (!ovIsSoundEnabled() || s_audioDevice == nullptr || s_digitalEffects != nullptr)
        return;
    s_digitalEffects = s_audioDevice->CreateDigitalFx(0);
    if (s_digitalEffects != nullptr)
        s_digitalEffects->SelectEffect(name);
}

// The null test lets both ovSoundZoneManager::Shutdown and Shutdown call this in turn.
void ovSoundSystem3::DestroyDigitalEffects()
{
    if (s_digitalEffects == nullptr)
        return;
    s_digitalEffects->GetDevice().DeleteDigitalFx(s_digitalEffects);
    s_digitalEffects = nullptr;
}

bool ovSoundSystem3::IsDigitalEffectsCreated()
{
    return ovIsSoundEnabled() && s_digitalEffects != nullptr;
}

// The target is kept even without an effect. A ramp already running is stopped and set back to 0
// together with the effect's level, so that the two agree when the rise begins.
void ovSoundSystem3::SetAllDigitalEffectsParameters(float returnLevel, float delay, float feedback)
{
    ovSoundSystem3* instance = s_soundSystemInstance;
    if (instance == nullptr)
        KSW_FATAL("ovSoundSystem3 not instantiated!\n");
    instance->m_targetReturnLevel = returnLevel;
    if (IsDigitalEffectsCreated())
    {
        s_digitalEffects->SetReturnLevel(0.0f);
        s_digitalEffects->SetDelay(delay);
        s_digitalEffects->SetFeedback(feedback);
        s_digitalEffects->GetDevice().FlushState();
    }
    instance->m_ramping = false;
    instance->m_currentReturnLevel = 0.0f;
}

void ovSoundSystem3::SetDigitalEffectsReturnLevel(float level)
{
    if (IsDigitalEffectsCreated())
        s_digitalEffects->SetReturnLevel(level);
}

bool ovSoundSystem3::IsToneLibBatchLoaded()
{
    return s_soundSystemInstance != nullptr && s_soundSystemInstance->m_toneLibBatchLoaded;
}

void ovSoundSystem3::QueueLoadNextBatch()
{
    if (s_soundSystemInstance != nullptr)
        s_soundSystemInstance->m_nextBatchQueued = true;
}

// Makes Update poll the libraries again. That poll is the one place that starts the ramp, so
// without this call the reverb does not rise here after SetAllDigitalEffectsParameters.
void ovSoundSystem3::WaitForToneLibs()
{
    if (s_soundSystemInstance != nullptr)
        s_soundSystemInstance->m_toneLibBatchLoaded = false;
}

void ovSoundSystem3::SetStereo(bool stereo)
{
    if (ovIsSoundEnabled() && s_audioDevice != nullptr)
        s_audioDevice->SetMono(!stereo);
}
