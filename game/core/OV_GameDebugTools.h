#pragma once
// The developer aids of an in-game run, made only when the configuration enables the QA test aids:
// the debug pages' switchboard with its pages, drawn over the game picture in a scene of their own.
// The pages are not made yet: the tools are created and deleted with the run and do nothing else.

class spSceneNode;
class utDebugControlsDisplay;

class ovGameDebugTools
{
public:
    // The scene is the game's main scene (view 0 must exist).
    explicit ovGameDebugTools(spSceneNode& scene);
    ~ovGameDebugTools();
    ovGameDebugTools(const ovGameDebugTools&) = delete;
    ovGameDebugTools& operator=(const ovGameDebugTools&) = delete;

    // Once per step.
    void Update() {}
    // The tree the frame loop updates each step; null while there are no pages.
    utDebugControlsDisplay* GetSceneTree() const { return m_controlsDisplay; }
    // Once, after the level has loaded: the pages read the level's data.
    void InitialiseData();
    // Draws the tools over the game picture, once per rendered frame.
    void Render() {}

private:
    utDebugControlsDisplay* m_controlsDisplay = nullptr;
};
