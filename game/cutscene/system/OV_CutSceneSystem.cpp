/*
 * Runs a level's cut-scenes from static state. Startup reads the list file into name lists, turns
 * the names that apply into scripts in s_scripts, and registers the command groups; Shutdown
 * deletes the scripts and the groups again. Update, the actor lookups and the hiding of actors all
 * walk s_scripts in load order. A cut-scene's start and end arrive as events, which the handler
 * passes to OnEvent to switch the active flag, the listener, the music and the dialogue volume.
 * The made sub-scene and the registrars are kept outside Data, because they outlast a Startup and
 * Shutdown pair.
 */
#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneStatementBase.h"
#include "game/cutscene/script/OV_CutSceneToken.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/cutscene/system/OV_CutSceneInterfaceUtil.h"
#include "game/materials/OV_SubScene.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"
#include "game/particles/behaviours/OV_DustFromCeilingBehaviour.h"
#include "game/particles/behaviours/OV_EnergySuckBehaviours.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"
#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Trace.h"
#include "support/ML_Vector.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// Gives the event system an object to call, as OnEvent is static. One handler serves both events,
// which OnEvent tells apart by name.
class ovCutSceneSystemEventHandler : public ovEventHandler
{
public:
    void CallBack(const char* eventName, void*) override { ovCutSceneSystem::OnEvent(eventName); }
};

// The listener goes back to the first view's camera; following it, or placed from the player.
void PutMicrophoneAtCamera(bool followCamera)
{
    // Without a game, a first view or its camera, the listener stays where it was.
    const ovGame* game = ovGame::s_instance;
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (view != nullptr && view->GetCamera() != nullptr)
        ovSoundSystem3::PositionMicrophone(view->GetCamera(), mlVector3D(0.0f, 0.0f, 0.0f), followCamera, 0);
}

// Louder during a cut-scene, back after it; kept within 0..1.
void BoostDialogue(bool boost)
{
    const float volume = ovSoundNode::GetMasterDialogueVolume();
    const float boosted =
        boost ? volume * ovCutSceneSystem::c_dialogueBoost : volume / ovCutSceneSystem::c_dialogueBoost;
    ovSoundNode::SetMasterDialogueVolume(std::clamp(boosted, 0.0f, 1.0f));
}

// A name a cut-scene list gives stays inside the sub-level's folder: relative, no ".." part.
bool StaysInFolder(const char* fileName)
{
    if (fileName[0] == '/' || fileName[0] == '\\')
        return false;
    const char* part = fileName;
    // The loop has no end test because the closing zero is handled like a separator, so the last
    // part is checked too: "a/.." is refused at its zero, just as "../x.cs" is at its first slash.
    for (const char* p = fileName;; ++p)
    {
        if (*p == '/' || *p == '\\' || *p == '\0')
        {
            // Only a part of exactly two dots counts: "a/..b/c.cs" passes, since "..b" is three
            // characters long.
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return false;
            if (*p == '\0')
                return true;
            part = p + 1;
        }
    }
}

// The owning pointer. s_subscene is only the one on show and may point elsewhere after
// SetSubScene, so deletion goes through this one.
ovSubScene* s_madeSubScene = nullptr;
// Kept outside Data, so the registrars survive Shutdown and run again at the next Startup.
std::vector<ovCutSceneSystem::GroupRegistrar> s_registrars;

// Wraps a function's address for AddFunction. F is deduced from that address, so an overloaded
// function needs a cast to compile here.
template <typename F>
void Add(ovCutSceneInterface& group, const char* name, F function, int durationIndex = -1)
{
    ovCutSceneSystem::AddFunction(group, name, new ovFunctionPointer_Static(function), durationIndex);
}

} // namespace

// Exists between Startup and Shutdown, and IsUp tests for it. The config readers fill the three
// name lists and LoadScriptsInternal empties them.
struct ovCutSceneSystem::Data
{
    ovCutSceneSystemEventHandler* m_eventHandler = nullptr;
    std::vector<kswString> m_commonNames;
    std::vector<kswString> m_quinNames;
    std::vector<kswString> m_wyckNames;
};

ovCutSceneSystem::Data* ovCutSceneSystem::s_data = nullptr;
bool ovCutSceneSystem::s_cutSceneActive = false;
bool ovCutSceneSystem::s_cutScenesDisabled = false;
bool ovCutSceneSystem::s_cutSceneDebug = false;
bool ovCutSceneSystem::s_cutSceneDebugPaused = false;
// The order is the load order, which decides both who is updated first and which of two actors of
// the same name GetActor finds. Holds no null and no repeats, since AddScript refuses both.
std::vector<ovCutSceneScript*> ovCutSceneSystem::s_scripts;
ovSubScene* ovCutSceneSystem::s_subscene = nullptr;
std::vector<kswString> ovCutSceneSystem::m_messages;
bool ovCutSceneSystem::m_compileErrorFound = false;

void ovCutSceneSystem::InitialiseSubScene()
{
    if (ovMetaGameTransientData::GetSubLevel() != 0)
        return;
    DeleteSubScene();
    auto* subScene = new ovSubScene;
    subScene->SetRenderSurfaceResolution(c_subSceneSize, c_subSceneSize);
    subScene->SetBackgroundColor(spColorWhite);
    subScene->Camera().SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    subScene->Camera().SetOrientation(mlQuaternionIdentity);
    if (spRenderDeviceBase::GetInstance() != nullptr)
        subScene->RenderSurface();
    s_madeSubScene = subScene;
    s_subscene = subScene;
}

void ovCutSceneSystem::DeleteSubScene()
{
    // A sub-scene set through SetSubScene stays on show; only a pointer to the one about to be
    // deleted is cleared. The comparison must come before s_madeSubScene is reset. With nothing
    // made the call is harmless, as deleting null does nothing.
    if (s_subscene == s_madeSubScene)
        s_subscene = nullptr;
    delete s_madeSubScene;
    s_madeSubScene = nullptr;
}

void ovCutSceneSystem::Startup()
{
    if (s_data == nullptr)
    {
        // Has to come first: the config readers called below write into its name lists.
        s_data = new Data;
        const ovGame* game = ovGame::s_instance;
        const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
        // Read once per start of the system, and null without a first view, so a view made later
        // is not picked up here.
        ovCutSceneStatementBase::m_cameraScript = view != nullptr ? view->GetCutSceneScript() : nullptr;
        LoadCutSceneLevelConfig();
        // Reaches the scripts loaded just above; those added later through AddScript need another
        // call.
        HideAllNormalActors();
        // Without the event system no handler is made, so Shutdown has to test for one.
        if (ovEvent::IsStarted())
        {
            s_data->m_eventHandler = new ovCutSceneSystemEventHandler;
            ovEvent::WaitEvent(ovEvent::CutSceneStartEvent, s_data->m_eventHandler);
            ovEvent::WaitEvent(ovEvent::CutSceneOverRestartGame, s_data->m_eventHandler);
        }
        s_cutSceneActive = false;
        // Set before the game setting is looked at, so a missing shGameConfig leaves cut-scenes
        // disabled.
        s_cutScenesDisabled = true;
        s_cutSceneDebug = false;
        s_cutSceneDebugPaused = false;
        // The game's own key lets the scripts run.
        if (shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_playCutScenes)
            s_cutScenesDisabled = false;
    }
    ovCutSceneInterfaceManager::Startup();
    // On a first start the scripts are loaded before these groups exist, so a script can't find
    // its group while loading, only once its commands run.
    RegisterCommandGroups();
}

// The deleting loop ends only because each deleted script shortens the list. Scripts added while
// the system is down are left alone, since the list is touched only when Data exists.
void ovCutSceneSystem::Shutdown()
{
    if (s_data != nullptr)
    {
        // A script's destructor takes it off the list.
        while (!s_scripts.empty())
            delete s_scripts.back();
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<ovCutSceneScript*>().swap(s_scripts);
        // s_madeSubScene still holds the object, so DeleteSubScene can free it later.
        s_subscene = nullptr;
        if (s_data->m_eventHandler != nullptr)
        {
            // The wait is taken off before the handler is deleted, so no event is sent to a
            // deleted object.
            if (ovEvent::IsStarted())
                ovEvent::UnwaitEvent(s_data->m_eventHandler);
            delete s_data->m_eventHandler;
        }
        delete s_data;
        s_data = nullptr;
    }
    // Outside the test above because RequestInterface can start the manager without this system
    // being up.
    ovCutSceneInterfaceManager::Shutdown();
    // The log's room goes too: a level's log holds nothing for the next.
    std::vector<kswString>().swap(m_messages);
}

void ovCutSceneSystem::Update(float dt)
{
    if (s_cutScenesDisabled)
        return;
    // A script may delete none, but a thread's command may reach the list: walk by index.
    for (size_t i = 0; i < s_scripts.size(); ++i)
        s_scripts[i]->Update(dt);
}

// Needs Data, so it may be called only while the system is up. The first word decides the reader:
// "Version:" leads to version 2, anything else to version 1.
void ovCutSceneSystem::LoadCutSceneLevelConfig()
{
    kswString directory;
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    std::unique_ptr<hrStream> stream =
        std::make_unique<hrBinaryFileInputStream>(directory + c_binaryConfigName);
    if (!stream->Good())
        stream = std::make_unique<hrTextFileInputStream>(directory + c_textConfigName);
    if (stream->Good())
    {
        hrSerialiser s(stream.get());
        // Remembered so the trial word can be read again: a version 1 list begins directly with
        // its block.
        const int position = s.Tell();
        kswString word;
        s.Word(word);
        if (s.Good() && word == "Version:")
        {
            // The number is read only to move past it; whatever its value, the version 2 reader
            // follows.
            int version = 0;
            s.Serialise(version);
            ReadConfigFileV2(s);
        }
        else
        {
            // Reading the trial word may have failed on version 1 data, and the reader does
            // nothing useful while the state is not good, so the flag is restored before going
            // back.
            s.SetGood(true);
            s.Seek(position);
            ReadConfigFileV1(s);
        }
    }
    // Also runs when neither file opened; the lists are empty then and no script is loaded.
    LoadScriptsInternal();
}

void ovCutSceneSystem::ReadConfigFileV1(hrSerialiser& s)
{
    s.BeginBlock("");
    int count = 0;
    // A count of 0 or below reads no names and goes straight to the end of the block.
    s.Serialise(count);
    // The count is only a hint: the names come from the data, however many it holds.
    for (int i = 0; i < count && s.Good(); ++i)
    {
        kswString name;
        s.Word(name);
        if (s.Good())
            s_data->m_commonNames.push_back(name);
    }
    if (s.Good())
        s.EndBlock(hrSerialiser::c_defaultComment);
}

// Names gather by block type, in file order: "Common" with a, "Quin" with b and a second "Common"
// with c give the common list a, c and the Quin list b. When a read fails both loops stop, but the
// names already gathered stay and are still loaded.
void ovCutSceneSystem::ReadConfigFileV2(hrSerialiser& s)
{
    // Blocks until the data ends or stops reading as blocks.
    while (s.Good() && !s.SkipComments().Eof())
    {
        // Only peeked at, because BeginBlock reads the type itself and is given it to match.
        const kswString type = s.PeekBlockType();
        std::vector<kswString>* list = nullptr;
        if (type == "Common")
            list = &s_data->m_commonNames;
        else if (type == "Quin")
            list = &s_data->m_quinNames;
        else if (type == "Wyck")
            list = &s_data->m_wyckNames;
        s.BeginBlock(type);
        while (s.Good() && !s.BlockEnded())
        {
            kswString name;
            s.Word(name);
            if (s.Good() && list != nullptr)
                list->push_back(name);
        }
        if (s.Good())
            s.EndBlock(hrSerialiser::c_defaultComment);
    }
}

void ovCutSceneSystem::LoadScriptsInternal()
{
    // Without the transient data the character is None, so only the common scripts load.
    const ovMetaGameCharacter character = ovMetaGameTransientData::IsStarted()
                                              ? ovMetaGameTransientData::GetCharacter(0)
                                              : ovMetaGameCharacter_None;
    // The loops hold references into the lists, so nothing LoadScript runs may add names to them.
    for (const kswString& name : s_data->m_commonNames)
        LoadScript(name.c_str());
    if (character == ovMetaGameCharacter_Quin)
        for (const kswString& name : s_data->m_quinNames)
            LoadScript(name.c_str());
    else if (character == ovMetaGameCharacter_Wyck)
        for (const kswString& name : s_data->m_wyckNames)
            LoadScript(name.c_str());
    // Emptied so that another call does not load the same scripts twice.
    s_data->m_commonNames.clear();
    s_data->m_quinNames.clear();
    s_data->m_wyckNames.clear();
}

void ovCutSceneSystem::LoadScript(const char* fileName)
{
    if (!StaysInFolder(fileName))
    {
        Log("Script file name leaves the level's folder:");
        Log(kswFormatString("\"%s\"", fileName));
        return;
    }
    kswString path;
    ovMetaGameTransientData::GetSubLevelDirectoryName(path);
    path += fileName;
    // The last dot counts, so "intro.v2.cst" has the extension "cst".
    const size_t dot = path.rfind('.');
    if (dot == kswString::npos)
    {
        Log("Invalid script extension for filename:");
        Log(kswFormatString("\"%s\"", fileName));
        return;
    }
    const kswString extension = path.substr(dot + 1, c_maxExtension);
    auto* script = new ovCutSceneScript;
    if (extension == ovCutSceneToken::c_inputFileExtension)
        script->LoadSourceFile(path.c_str());
    else
        script->Serialise(path.c_str(), extension == ovCutSceneToken::c_outputTFileExtension);
    // Added whatever the loader found, so a script in s_scripts is not proof of a good load.
    AddScript(script);
}

// Must run after the scripts are loaded and the game has its scene; scripts added later need
// another call. Without a scene it does nothing.
void ovCutSceneSystem::ExtractSceneNodes()
{
    const ovGame* game = ovGame::s_instance;
    spSceneNode* root = game != nullptr ? game->GetScene() : nullptr;
    if (root == nullptr)
        return;
    for (const ovCutSceneScript* script : s_scripts)
        for (int i = 0; i < script->GetNumActors(); ++i)
        {
            ovCutSceneNamedActor* actor = script->GetActor(i);
            if (actor->GetType() != ovCutSceneNamedActor::Kind_SceneNode)
                continue;
            // An actor whose name is not in the scene keeps the node it had.
            if (spSceneNode* node = root->FindNode(actor->GetName()))
                actor->SetNode(node);
        }
}

bool ovCutSceneSystem::HasCreature(const ovCreatureBase* creature)
{
    for (const ovCutSceneScript* script : s_scripts)
        for (int i = 0; i < script->GetNumActors(); ++i)
        {
            const ovCutSceneNamedActor* actor = script->GetActor(i);
            // Compares pointers, so the answer is about this very creature and not one like it.
            // The type is tested first, so other kinds of actor are never asked for a creature.
            if (actor->GetType() == ovCutSceneNamedActor::Kind_Creature &&
                actor->GetCreatureNoBorrow() == creature)
                return true;
        }
    return false;
}

void ovCutSceneSystem::HideAllNormalActors()
{
    for (const ovCutSceneScript* script : s_scripts)
        for (int i = 0; i < script->GetNumActors(); ++i)
        {
            ovCutSceneNamedActor* actor = script->GetActor(i);
            if (actor->GetType() == ovCutSceneNamedActor::Kind_Actor)
                actor->Hide(true);
        }
}

void ovCutSceneSystem::AddScript(ovCutSceneScript* script)
{
    // A null in the list would keep Shutdown's loop from ending, as deleting it takes nothing off;
    // a repeat would be updated twice per step.
    if (script != nullptr && std::find(s_scripts.begin(), s_scripts.end(), script) == s_scripts.end())
        s_scripts.push_back(script);
}

void ovCutSceneSystem::RemoveScript(ovCutSceneScript* script)
{
    // Does not delete the script. The others keep their order, and a script not in the list
    // changes nothing.
    s_scripts.erase(std::remove(s_scripts.begin(), s_scripts.end(), script), s_scripts.end());
}

ovCutSceneNamedActor* ovCutSceneSystem::GetActor(const char* name)
{
    for (const ovCutSceneScript* script : s_scripts)
        if (ovCutSceneNamedActor* actor = script->GetNamedActor(name))
            return actor;
    return nullptr;
}

void ovCutSceneSystem::AddGroupRegistrar(GroupRegistrar registrar)
{
    // Null is refused because RegisterCommandGroups calls each entry without a test.
    if (registrar != nullptr &&
        std::find(s_registrars.begin(), s_registrars.end(), registrar) == s_registrars.end())
        s_registrars.push_back(registrar);
}

void ovCutSceneSystem::RemoveGroupRegistrar(GroupRegistrar registrar)
{
    s_registrars.erase(std::remove(s_registrars.begin(), s_registrars.end(), registrar), s_registrars.end());
}

ovCutSceneInterface* ovCutSceneSystem::RequestGroup(const char* name)
{
    // The nine groups of the game take nine of the pool's 50 interfaces, which leaves 41 for
    // registrars on a fresh pool.
    ovCutSceneInterface* group = ovCutSceneInterfaceManager::RequestInterface(name);
    if (group == nullptr)
        Log(kswFormatString("No interface left for the command group \"%s\"", name));
    return group;
}

void ovCutSceneSystem::AddFunction(ovCutSceneInterface& group, const char* name,
                                   ovFunctionPointer_Static* pointer, int durationIndex)
{
    // The entry is made here and handed to the group, and goes when the interface manager shuts
    // down. Since the entry takes the pointer, the caller must neither delete it nor add it a
    // second time.
    auto* entry = new ovFunctionInterfaceStatic(name, durationIndex);
    entry->SetFunctionPointer(pointer);
    group.Add(entry, true);
}

// Runs at every Startup, because Shutdown deletes the interfaces with their entries. A group that
// gets no interface is left out and the others are still tried.
void ovCutSceneSystem::RegisterCommandGroups()
{
    using Util = ovCutSceneInterfaceUtil;
    if (ovCutSceneInterface* smoke = RequestGroup("SmokeEffect"))
    {
        Add(*smoke, "SmallPuff", &ovParticleEmitterBehaviour_SmokePuff::Occur);
        Add(*smoke, "MediumPuff", &ovParticleEmitterBehaviour_MediumSmokePuff::Occur);
        Add(*smoke, "SteamPuff", &ovParticleEmitterBehaviour_SteamPuff::Occur);
        Add(*smoke, "Smolder", &ovParticleEmitterBehaviour_Smolder::Occur);
        Add(*smoke, "Circle", &ovParticleEmitterBehaviour_CircleSmoke::Occur);
        Add(*smoke, "DustFall", &ovParticleEmitterBehaviour_DustFromCeiling::Occur);
    }
    if (ovCutSceneInterface* suck = RequestGroup("SuckEffect"))
    {
        Add(*suck, "Energy", &ovParticleEmitterBehaviour_EnergySuck::Occur);
        Add(*suck, "EnergyStars", &ovParticleEmitterBehaviour_EnergySuckStars::Occur);
    }
    if (ovCutSceneInterface* spark = RequestGroup("SparkEffect"))
    {
        Add(*spark, "Deflect", &ovParticleEmitterBehaviour_DeflectSparks::Occur);
        Add(*spark, "UnterminatedLead", &ovParticleEmitterBehaviour_UnterminatedLeadSparks::Occur);
        Add(*spark, "Matrix", &ovParticleEmitterBehaviour_MatrixSparks::Occur);
        Add(*spark, "MatrixSmall", &ovParticleEmitterBehaviour_SmallMatrixSparks::Occur);
        Add(*spark, "Spray1", &ovParticleEmitterBehaviour_InitialSparkySpray::Occur);
        Add(*spark, "Spray2", &ovParticleEmitterBehaviour_BigSparkySpray::Occur);
    }
    if (ovCutSceneInterface* gloop = RequestGroup("GloopEffect"))
        Add(*gloop, "QueenGloop", &Util::QueenGloopWrapper);
    if (ovCutSceneInterface* explosions = RequestGroup("Explosions"))
    {
        Add(*explosions, "Generic", &Util::GenericExplosionWrapper);
        // Argument 2, counted from 0, is end: the moment the flash is over, and so the command's
        // duration.
        Add(*explosions, "ScreenFlash", &Util::ScreenFlashWrapper, 2);
        Add(*explosions, "CamShake1", &Util::CameraShakeWrapper1);
        Add(*explosions, "CamShake2", &Util::CameraShakeWrapper2);
    }
    if (ovCutSceneInterface* creatures = RequestGroup("CreatureSystem"))
        Add(*creatures, "Restart", &ovCreatureSystem::Reset);
    if (ovCutSceneInterface* difficulty = RequestGroup("DifficultyData"))
        Add(*difficulty, "RelativeChange", &ovDifficultyData::ChangeAllRelative);
    if (ovCutSceneInterface* weapon = RequestGroup("PlayerWeapon"))
    {
        Add(*weapon, "Upgrade", &Util::WeaponUpgradeWrapper);
        Add(*weapon, "Lock", &Util::LockWeaponWrapper);
    }
    if (ovCutSceneInterface* misc = RequestGroup("Misc"))
    {
        Add(*misc, "NextSoundBatch", &Util::LoadNextSoundBatchWrapper);
        Add(*misc, "TrainingSuccess", &Util::TrainingSuccessWrapper);
        Add(*misc, "EndLevel", &Util::EndLevelWrapper);
        Add(*misc, "StartTraining", &Util::StartTrainingWrapper);
    }
    // A registrar may add another: walk by index.
    for (size_t i = 0; i < s_registrars.size(); ++i)
        s_registrars[i]();
}

void ovCutSceneSystem::CompileError(const kswString& message)
{
    Log(message);
    m_compileErrorFound = true;
}

void ovCutSceneSystem::Log(const kswString& message)
{
    m_messages.push_back(message);
    // The message goes in as an argument and not as the format, so a '%' in a file name is printed
    // as it stands.
    kswTraceOutput("ovCutSceneSystem -- %s\n", message.c_str());
}

// Compares names by their text, so the caller need not pass the same pointers as ovEvent holds.
// The start and end branches mirror each other step by step; a change to one usually needs its
// counterpart in the other.
void ovCutSceneSystem::OnEvent(const char* eventName)
{
    const bool start = std::strcmp(eventName, ovEvent::CutSceneStartEvent) == 0;
    if (!start && std::strcmp(eventName, ovEvent::CutSceneOverRestartGame) != 0)
        return;
    // This flag does not gate the scripts: Update looks only at s_cutScenesDisabled.
    s_cutSceneActive = start;
    kswTraceOutput("ovCutSceneSystem -- step %d: a cut-scene %s\n", static_cast<int>(ovGame::GetSimulationFrameCounter()),
                   start ? "starts" : "ends");
    // The view a script's camera statements took goes back to following the player.
    ovGame* game = ovGame::s_instance;
    // At the end the view is handed back only if its cut-scene script is active, so a cut-scene
    // that never took the camera leaves the view's script type alone.
    ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (!start && view != nullptr && view->GetCutSceneScript() != nullptr && view->GetCutSceneScript()->m_active)
        view->SetCameraScriptType(ovView::CameraScriptType_ThirdPerson);
    PutMicrophoneAtCamera(start);
    if (ovSoundZoneManager* zones = ovSoundZoneManager::Instance())
        zones->UsePlayerPositionAsMicrophone(!start);
    // A missing music manager skips only this step; the dialogue volume below still changes.
    if (ovMusicManager* music = ovMusicManager::Instance())
    {
        if (start)
            music->Stop();
        else
            music->Play();
    }
    BoostDialogue(start);
}
