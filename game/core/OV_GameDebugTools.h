#pragma once
// The developer aids of an in-game run, made only when the configuration enables the QA test aids:
// a small scene of their own drawn over the game picture, holding the switchboard of debug pages
// (the restart menu, the player's and the creatures' pages), the console text, an optional version
// line and the host mouse pointer. The version line is also printed by the loading bar and the
// front-end phases.

#include "render/scene/SP_SceneNode.h"

class spCamera;
class spScene;
class spSceneDisplay;
class spViewport;
class ovPlayerDebug;
class ovVersionDisplay;
class utCreatureDebugScreen;
class utDebugControlsDisplay;
class utDebugText;
class utRestartMenu;

class ovGameDebugTools
{
public:
    // Builds the debug scene over the current display mode and starts the debug render helper with
    // the scene display of the game's first view; the version display with m_showBuildNumber, the
    // pages with m_enableQATestAids. The game's main scene is not used.
    explicit ovGameDebugTools(spSceneNode& scene);
    // Deletes everything it made and shuts the debug render helper down.
    ~ovGameDebugTools();
    ovGameDebugTools(const ovGameDebugTools&) = delete;
    ovGameDebugTools& operator=(const ovGameDebugTools&) = delete;

    // Once per step; nothing to do.
    void Update() {}
    // The tree the frame loop updates each step: the switchboard.
    utDebugControlsDisplay* GetSceneTree() const { return m_controlsDisplay; }
    // Once, after the level has loaded: every page reads the level's data.
    void InitialiseData();
    // Draws the debug scene and the host pointer over the game picture, leaving the device's viewport
    // and the regulated depth options as they were.
    void Render();

    // Prints "V<revision> (2.1.17.63)" at debug-text cell (10, 28); nothing without debug text.
    static void RenderVersionNumber();

    spScene* GetDebugScene() const { return m_debugScene; }
    spSceneDisplay* GetDebugSceneDisplay() const { return m_debugSceneDisplay; }
    spViewport* GetDebugViewport() const { return m_debugViewport; }

private:
    spScene* m_debugScene = nullptr;
    spViewport* m_debugViewport = nullptr;
    spSceneDisplay* m_debugSceneDisplay = nullptr;
    spCamera* m_debugCamera = nullptr;
    utDebugControlsDisplay* m_controlsDisplay = nullptr;
    utDebugText* m_debugText = nullptr;
    ovVersionDisplay* m_versionDisplay = nullptr;
    utRestartMenu* m_restartMenu = nullptr;
    ovPlayerDebug* m_playerDebug = nullptr;
    utCreatureDebugScreen* m_creatureDebugScreen = nullptr;
};

// The version line as a node of the debug scene.
class ovVersionDisplay : public spSceneNode
{
    SP_DECLARE_TYPE(ovVersionDisplay)

public:
    // Drawn by the scene's traversals; named "Version Number Display".
    ovVersionDisplay();
    ~ovVersionDisplay() override = default;

    void Render() override;
};
