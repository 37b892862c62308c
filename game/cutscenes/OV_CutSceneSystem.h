#pragma once
// The cut-scene system of a level. No cut-scene scripts exist yet: the system is only up or down,
// and a step or the binding of scene nodes does nothing.

class ovCutSceneSystem
{
public:
    // Creates the system when there is none.
    static void Startup();
    // Deletes the system when there is one.
    static void Shutdown();
    static bool IsUp() { return s_up; }
    static void Update(float dt);
    // Binds the scripts' named scene nodes of the level; none yet.
    static void ExtractSceneNodes() {}

private:
    static bool s_up;
};
