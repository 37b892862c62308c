#pragma once
// The cut-scene system of a level. Startup reads the sub-level's cut-scene list ("CutSceneLevel.bin",
// else "CutSceneLevel.txt"), loads the common scripts and those of player 0's character, hides their
// plain actors, waits on the two cut-scene events and registers the static command groups scripts
// call. Update steps the scripts only while cut-scenes are enabled: Startup disables them, and only
// the game setting m_playCutScenes enables them again. During a cut-scene the listener is the first
// view's camera, the music rests and dialogue is a little louder; afterwards the player is heard
// from again. Main thread only.

#include "support/KSW_String.h"

#include <vector>

class hrSerialiser;
class ovCreatureBase;
class ovCutSceneInterface;
class ovCutSceneNamedActor;
class ovCutSceneScript;
class ovFunctionPointer_Static;
class ovSubScene;

class ovCutSceneSystem
{
public:
    // Master dialogue volume is multiplied by this while a cut-scene runs (and divided after it).
    static constexpr float c_dialogueBoost = 1.1f;
    // The sub-scene's picture, in pixels each way.
    static constexpr int c_subSceneSize = 256;
    // Longest script file extension looked at.
    static constexpr size_t c_maxExtension = 10;
    // The level's cut-scene list, beside its other files.
    static constexpr char c_binaryConfigName[] = "CutSceneLevel.bin";
    static constexpr char c_textConfigName[] = "CutSceneLevel.txt";

    // Makes the sub-scene scripts can show actors in when the sub-level is 0 (once per in-game run;
    // a sub-scene made before is deleted first). Its picture is made when a render device is up.
    static void InitialiseSubScene();
    // Deletes the sub-scene InitialiseSubScene made (with the game); GetSubScene gives null after it.
    static void DeleteSubScene();
    // When not up: loads the level's scripts, hides their plain actors, waits on the events, resets
    // the flags (cut-scenes disabled unless the game's m_playCutScenes is set). In every case: starts
    // the interface manager and registers the command groups (again, when up already).
    static void Startup();
    // Deletes the scripts, the lists and the event waits and drops the sub-scene (not deleting it);
    // in every case shuts the interface manager down and clears the load log.
    static void Shutdown();
    static bool IsUp() { return s_data != nullptr; }
    // Steps every script in load order, unless cut-scenes are disabled.
    static void Update(float dt);
    // Gives every scene-node actor the node of its name under the game's main scene, when found.
    static void ExtractSceneNodes();

    // Whether a creature actor of a loaded script holds the creature.
    static bool HasCreature(const ovCreatureBase* creature);
    // Hides every plain actor of the loaded scripts.
    static void HideAllNormalActors();

    // True while a cut-scene runs.
    static bool CutSceneActive() { return s_cutSceneActive; }
    static void SetCutSceneActive(bool active) { s_cutSceneActive = active; }

    // While set no script runs and no thread starts.
    static bool CutScenesDisabled() { return s_cutScenesDisabled; }
    static void SetCutScenesDisabled(bool disabled) { s_cutScenesDisabled = disabled; }
    // The debug mode of scripts and named actors; Startup clears it.
    static bool CutSceneDebug() { return s_cutSceneDebug; }
    static void SetCutSceneDebug(bool debug) { s_cutSceneDebug = debug; }
    // While set, pausable commands do not run; Startup clears it.
    static bool CutSceneDebugPaused() { return s_cutSceneDebugPaused; }
    static void SetCutSceneDebugPaused(bool paused) { s_cutSceneDebugPaused = paused; }

    // Appends a script to the list. While the system is up it takes the script and Shutdown deletes
    // it; a script deleted before leaves the list by itself.
    static void AddScript(ovCutSceneScript* script);
    static void RemoveScript(ovCutSceneScript* script);
    static int GetNumScripts() { return static_cast<int>(s_scripts.size()); }
    static ovCutSceneScript* GetScript(int index) { return s_scripts[static_cast<size_t>(index)]; }
    // The first named actor of the name across the scripts (load order), or null.
    static ovCutSceneNamedActor* GetActor(const char* name);
    // The sub-scene the secondary camera shows (not owned); null when there is none.
    static ovSubScene* GetSubScene() { return s_subscene; }
    static void SetSubScene(ovSubScene* subScene) { s_subscene = subScene; }

    // The level's cut-scene list: the names it gives are loaded, in every case, and then dropped.
    static void LoadCutSceneLevelConfig();
    // Version 1: one anonymous block of a count and that many common script names.
    static void ReadConfigFileV1(hrSerialiser& s);
    // Version 2 (after "Version:" and its number): blocks "Common", "Quin" and "Wyck" of names, in
    // any order and repeated; other blocks are read and dropped.
    static void ReadConfigFileV2(hrSerialiser& s);
    // Loads the common names, then those of player 0's character, and empties the three lists.
    static void LoadScriptsInternal();
    // Loads one script of the sub-level's folder by the extension after the name's last '.': "cs" is
    // source text, "cst" the stored form as text, any other the binary stored form. A name without a
    // '.' or one leaving the folder is logged and adds no script.
    static void LoadScript(const char* fileName);

    // Command groups: RegisterCommandGroups adds the nine of the game, then runs every registrar
    // added (in order), each of which requests its groups and adds its functions; Startup runs it.
    using GroupRegistrar = void (*)();
    // Adds a registrar for every later Startup (a repeat is ignored); kept for the program's life.
    static void AddGroupRegistrar(GroupRegistrar registrar);
    static void RemoveGroupRegistrar(GroupRegistrar registrar);
    static void RegisterCommandGroups();
    // The interface of a new group of the name; null (logged) when the interface pool is spent.
    static ovCutSceneInterface* RequestGroup(const char* name);
    // Appends a pausable function to the group, taking the pointer; durationIndex names the argument
    // holding the command's duration, -1 for none.
    static void AddFunction(ovCutSceneInterface& group, const char* name, ovFunctionPointer_Static* pointer,
                            int durationIndex = -1);

    // Appends a line to the load log and marks the scripts as holding an error.
    static void CompileError(const kswString& message);
    // Appends a line to the load log and traces it.
    static void Log(const kswString& message);

    // The load log, cleared by Shutdown.
    static std::vector<kswString> m_messages;
    // Set by the script loaders when a script holds an error; never read or cleared here.
    static bool m_compileErrorFound;

    // What the two events do; any other name does nothing.
    static void OnEvent(const char* eventName);

private:
    struct Data;

    static Data* s_data;
    static bool s_cutSceneActive;
    static bool s_cutScenesDisabled;
    static bool s_cutSceneDebug;
    static bool s_cutSceneDebugPaused;
    static std::vector<ovCutSceneScript*> s_scripts;
    static ovSubScene* s_subscene;
};
