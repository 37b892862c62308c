#pragma once
// The level being played: starts the level's systems in a fixed order, loads the current
// sub-level's geometry from numbered chunk archives, its BSP world, collision scene, incidental
// scene and sound data, updates the creature and cut-scene systems once per simulation step,
// rebuilds the live objects in place on a reset and tears everything down again.
//
// Files of sub-level file name F in directory D: D/creature_Demo (placement database),
// D/LevelDetails.stxt, F00.zip to F31.zip holding F00.sbin ... (chunks), F_GBSP.zip holding
// F_GBSP.sbin (BSP world), F.collisionScene, F_FX (effects model), the incidental files and the
// sound data. Present but unusable data stops the program with the file's name.

#include "support/KSW_String.h"

#include <memory>

class ovIncidentalSceneInGame;
class ovLevelDetails;
class ovLevelModel;
class spSceneNode;
class spxGBSPCollisionWorld;

// Loads one chunk: name + ".sbin" from the archive name + ".zip" (or from the disc), its first block
// a scene node of a registered class. Null when the file is missing or its first block has no type.
// A block naming no registered class, or a node that does not read, is fatal with the file's name.
spSceneNode* ovLoadLevelChunk(const char* name);
// The same; when it gives null, fault says why ("missing or unreadable", "holds no scene file", ...).
spSceneNode* ovLoadLevelChunk(const char* name, const char*& fault);

class ovLevelManager
{
public:
    static constexpr int c_chunkCount = 32;

    // Becomes the instance; creates the level details.
    ovLevelManager();
    virtual ~ovLevelManager();
    ovLevelManager(const ovLevelManager&) = delete;
    ovLevelManager& operator=(const ovLevelManager&) = delete;

    static ovLevelManager* GetInstance() { return s_instance; }

    // Weapons, creatures, cut-scenes, the level scene, the incidental scene and dynamic lighting.
    virtual void Startup(spSceneNode* scene);
    virtual void Shutdown();
    // One simulation step of the creature and cut-scene systems.
    virtual void Update(float dt);
    // Puts the live objects of the loaded level back to their start without reading the level's
    // files again. Only between two passes of the frame loop. Fatal while actors are still lent.
    void Reset();
    // The level's effects objects (fog layers, fire wires, tyre fires) from the "_FX" model.
    void Startup_EffectsObjectsScene();
    // Where the view of player 0 shows the first tyre fire started: a trace line with the screen box of
    // its flames and smoke (2 units either side, 5 up). Nothing without a fire or a view.
    void TraceTyreFireOnScreen() const;
    // The screen box of the level's sun and its flare in the first view, when the sun is enabled.
    void TraceSunOnScreen() const;
    // A trace line naming what happened at a world point in this step and where the view of player 0
    // shows it (nothing when the point is not in view).
    static void TraceOnScreen(const char* who, const char* what, const mlVector3D& world);

    ovIncidentalSceneInGame* GetIncidentalScene() const { return m_incidentalScene; }
    ovLevelDetails& GetLevelDetails() const { return *m_levelDetails; }
    spSceneNode* GetBackgroundSceneNode() const { return m_backgroundSceneNode; }
    ovLevelModel* GetLevelModel() const { return m_levelModel; }
    // The BSP world's tree as the collision library sees it; null without one.
    spxGBSPCollisionWorld* GetBSPWorld() const { return m_bspWorld.get(); }

    static spSceneNode* m_levelCollisionSceneNode;
    static spSceneNode* m_levelCollisionSceneNormalsNode;
    static bool m_collisionSceneVisibility;
    static bool m_collisionSceneNormalVisibility;

private:
    void Startup_CreatureSystem();
    void Startup_DefaultScene();
    void Startup_IncidentalScene();
    void LoadSection();
    void LoadBSPWorld(const kswString& fileName);
    void LoadCollisionScene(const kswString& fileName);
    // The developer view of the collision scene, which hides detail levels 0 to 4.
    void BuildCollisionSceneView();
    void LoadSoundInfo();
    void LoadIncidentalScene(const kswString& name, bool withPrototypes);
    void Reset_IncidentalScene();

    ovLevelDetails* m_levelDetails;
    ovIncidentalSceneInGame* m_incidentalScene = nullptr;
    spSceneNode* m_backgroundSceneNode = nullptr;
    ovLevelModel* m_levelModel = nullptr;
    std::unique_ptr<spxGBSPCollisionWorld> m_bspWorld;

    static ovLevelManager* s_instance;
};
