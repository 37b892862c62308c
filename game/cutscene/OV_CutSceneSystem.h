#pragma once
// The cut-scene system of a level. No cut-scene scripts exist yet: the system is up or down, a step
// or the binding of scene nodes does nothing, and no cut-scene runs by itself. While up it waits on
// the two cut-scene events, whoever triggers them: during a cut-scene the listener is the first
// view's camera, the music rests and dialogue is a little louder; afterwards the player is heard
// from again.

class ovCreatureBase;
class ovEventHandler;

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

    // What the two events do; any other name does nothing.
    static void OnEvent(const char* eventName);

private:
    static bool s_up;
    static bool s_cutSceneActive;
    static ovEventHandler* s_eventHandler;
};
