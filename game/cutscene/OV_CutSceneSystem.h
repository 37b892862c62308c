#pragma once
// The cut-scene system of a level. No cut-scene scripts exist yet: the system is only up or down, a
// step or the binding of scene nodes does nothing, and no cut-scene ever runs.

class ovCreatureBase;

class ovCutSceneSystem
{
public:
    // Prepares the system's sub-scene during the in-game start-up, before the system starts with the
    // level; there is no sub-scene yet.
    static void InitialiseSubScene() {}
    // Creates the system when there is none.
    static void Startup();
    // Deletes the system when there is one.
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

private:
    static bool s_up;
    static bool s_cutSceneActive;
};
