#pragma once
// The cut-scene system, as far as the rest of the game asks of it yet: whether a cut-scene is running.

class ovCutSceneSystem
{
public:
    // True while a cut-scene runs.
    static bool CutSceneActive() { return s_cutSceneActive; }
    static void SetCutSceneActive(bool active) { s_cutSceneActive = active; }

private:
    static bool s_cutSceneActive;
};
