/*
 * Keeps the static state of the cut-scene system and switches the sound between play and
 * cut-scene. Startup registers one handler for two events; the handler passes the event name to
 * OnEvent, which sets the active flag and then adjusts microphone, sound zones, music and dialogue
 * volume. The list of scripts is separate from this: it is searched for named actors, and neither
 * Startup nor Shutdown changes it.
 */
#include "game/cutscene/OV_CutSceneSystem.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"

#include "support/ML_Vector.h"

#include <algorithm>
#include <cstring>

bool ovCutSceneSystem::s_up = false;
bool ovCutSceneSystem::s_cutSceneActive = false;
bool ovCutSceneSystem::s_cutScenesDisabled = false;
bool ovCutSceneSystem::s_cutSceneDebug = false;
bool ovCutSceneSystem::s_cutSceneDebugPaused = false;
ovEventHandler* ovCutSceneSystem::s_eventHandler = nullptr;
std::vector<ovCutSceneScript*> ovCutSceneSystem::s_scripts;
ovSubScene* ovCutSceneSystem::s_subScene = nullptr;
std::vector<kswString> ovCutSceneSystem::m_messages;
bool ovCutSceneSystem::m_compileErrorFound = false;

namespace
{

class ovCutSceneEventHandler : public ovEventHandler
{
public:
    void CallBack(const char* eventName, void*) override { ovCutSceneSystem::OnEvent(eventName); }
};

// The listener goes back to the first view's camera; following it, or placed from the player.
void PutMicrophoneAtCamera(bool followCamera)
{
    const ovGame* game = ovGame::s_instance;
    // A game without views, or a view without a camera, leaves the microphone where it was.
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (view != nullptr && view->GetCamera() != nullptr)
        ovSoundSystem3::PositionMicrophone(view->GetCamera(), mlVector3D(0.0f, 0.0f, 0.0f), followCamera, 0);
}

// Louder during a cut-scene, back after it; kept within 0..1.
void BoostDialogue(bool boost)
{
    // The old volume is not stored but recovered by division: 0.5 becomes 0.55 at the start and
    // 0.5 again afterwards. This relies on start and end events coming in pairs.
    const float volume = ovSoundNode::GetMasterDialogueVolume();
    const float boosted =
        boost ? volume * ovCutSceneSystem::c_dialogueBoost : volume / ovCutSceneSystem::c_dialogueBoost;
    ovSoundNode::SetMasterDialogueVolume(std::clamp(boosted, 0.0f, 1.0f));
}

} // namespace

void ovCutSceneSystem::Startup()
{
    if (s_up)
        return;
    s_up = true;
    s_cutSceneActive = false;
    s_cutScenesDisabled = true;
    s_cutSceneDebug = false;
    s_cutSceneDebugPaused = false;
    // Without the event board the system still counts as up but has no handler, which is why
    // Shutdown tests the handler for null.
    if (!ovEvent::IsStarted())
        return;
    s_eventHandler = new ovCutSceneEventHandler;
    ovEvent::WaitEvent(ovEvent::CutSceneStartEvent, s_eventHandler);
    ovEvent::WaitEvent(ovEvent::CutSceneOverRestartGame, s_eventHandler);
}

void ovCutSceneSystem::Shutdown()
{
    if (!s_up)
        return;
    s_up = false;
    ovCutSceneInterfaceManager::Shutdown();
    m_messages.clear();
    if (s_eventHandler == nullptr)
        return;
    // The waits are withdrawn before the handler is deleted, so the event board is not left with a
    // pointer to freed memory.
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(s_eventHandler);
    delete s_eventHandler;
    s_eventHandler = nullptr;
}

void ovCutSceneSystem::Update(float) {}

void ovCutSceneSystem::AddScript(ovCutSceneScript* script)
{
    // Null and scripts already listed are ignored, so each script is searched once and one removal
    // is enough.
    if (script != nullptr && std::find(s_scripts.begin(), s_scripts.end(), script) == s_scripts.end())
        s_scripts.push_back(script);
}

void ovCutSceneSystem::RemoveScript(ovCutSceneScript* script)
{
    s_scripts.erase(std::remove(s_scripts.begin(), s_scripts.end(), script), s_scripts.end());
}

ovCutSceneNamedActor* ovCutSceneSystem::GetActor(const char* name)
{
    // Scripts are asked in the order they were added; if two have an actor of this name, the
    // earlier script's is returned.
    for (const ovCutSceneScript* script : s_scripts)
        if (ovCutSceneNamedActor* actor = script->GetNamedActor(name))
            return actor;
    return nullptr;
}

void ovCutSceneSystem::CompileError(const kswString& message)
{
    m_messages.push_back(message);
    m_compileErrorFound = true;
}

void ovCutSceneSystem::OnEvent(const char* eventName)
{
    // After the name check below, a false value can only mean the end event, so this one flag
    // steers everything that follows.
    const bool start = std::strcmp(eventName, ovEvent::CutSceneStartEvent) == 0;
    if (!start && std::strcmp(eventName, ovEvent::CutSceneOverRestartGame) != 0)
        return;
    s_cutSceneActive = start;
    PutMicrophoneAtCamera(start);
    // The opposite of the flag: the player's position serves as microphone only outside a
    // cut-scene. The zone and music managers may both be absent.
    if (ovSoundZoneManager* zones = ovSoundZoneManager::Instance())
        zones->UsePlayerPositionAsMicrophone(!start);
    if (ovMusicManager* music = ovMusicManager::Instance())
    {
        if (start)
            music->Stop();
        else
            music->Play();
    }
    BoostDialogue(start);
}
