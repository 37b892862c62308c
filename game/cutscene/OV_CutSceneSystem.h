#pragma once
// The cut-scene system of a level. No cut-scene scripts exist yet: the system is up or down, a step
// or the binding of scene nodes does nothing, and no cut-scene runs by itself. While up it waits on
// the two cut-scene events, whoever triggers them: during a cut-scene the listener is the first
// view's camera, the music rests and dialogue is a little louder; afterwards the player is heard
// from again.

#include "support/KSW_String.h"

#include <vector>

class ovCreatureBase;
class ovCutSceneNamedActor;
class ovCutSceneScript;
class ovEventHandler;
class ovSubScene;

class ovCutSceneSystem
{
public:
    // Master dialogue volume is multiplied by this while a cut-scene runs (and divided after it).
    static constexpr float c_dialogueBoost = 1.1f;

    // Prepares the system's sub-scene during the in-game start-up, before the system starts with the
    // level; there is no sub-scene yet.
    static void InitialiseSubScene() {}
    // Creates the system when there is none: no cut-scene active, and, when the event board is up,
    // waiting on "CutSceneStartEvent" and "CutSceneOverRestartGame".
    static void Startup();
    // Deletes the system and withdraws its waits; nothing when there is none.
    static void Shutdown();
    static bool IsUp() { return s_up; }
    static void Update(float dt);
    // Binds the scripts' named scene nodes of the level; none yet.
    static void ExtractSceneNodes() {}

    // Whether a named actor of a loaded script holds the creature; no script holds any yet.
    static bool HasCreature(const ovCreatureBase*) { return false; }

    // True while a cut-scene runs.
    static bool CutSceneActive() { return s_cutSceneActive; }
    static void SetCutSceneActive(bool active) { s_cutSceneActive = active; }

    // While set no script runs and no thread starts; Startup sets it and nothing clears it.
    static bool CutScenesDisabled() { return s_cutScenesDisabled; }
    static void SetCutScenesDisabled(bool disabled) { s_cutScenesDisabled = disabled; }
    // The debug mode of scripts and named actors; Startup clears it.
    static bool CutSceneDebug() { return s_cutSceneDebug; }
    static void SetCutSceneDebug(bool debug) { s_cutSceneDebug = debug; }
    // While set, pausable commands do not run; Startup clears it.
    static bool CutSceneDebugPaused() { return s_cutSceneDebugPaused; }
    static void SetCutSceneDebugPaused(bool paused) { s_cutSceneDebugPaused = paused; }

    // The loaded scripts, in load order (not owned here yet: whoever adds one removes it).
    static void AddScript(ovCutSceneScript* script);
    static void RemoveScript(ovCutSceneScript* script);
    // The first named actor of the name across the scripts, or null.
    static ovCutSceneNamedActor* GetActor(const char* name);
    // The sub-scene the secondary camera shows (not owned); null when there is none.
    static ovSubScene* GetSubScene() { return s_subScene; }
    static void SetSubScene(ovSubScene* subScene) { s_subScene = subScene; }

    // Appends a line to the load log and marks the scripts as holding an error.
    static void CompileError(const kswString& message);

    // The load log, cleared by Shutdown.
    static std::vector<kswString> m_messages;
    // Set by the script loaders when a script holds an error; never read or cleared here.
    static bool m_compileErrorFound;

    // What the two events do; any other name does nothing.
    static void OnEvent(const char* eventName);

private:
    static bool s_up;
    static bool s_cutSceneActive;
    static bool s_cutScenesDisabled;
    static bool s_cutSceneDebug;
    static bool s_cutSceneDebugPaused;
    static ovEventHandler* s_eventHandler;
    static std::vector<ovCutSceneScript*> s_scripts;
    static ovSubScene* s_subScene;
};
