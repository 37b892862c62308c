#pragma once
// The 3D backdrop of the pre-game menus: an animated globe with its lattice, sights and corona seen
// through the executor's camera (which the globe's animations move), a turning space sphere with the
// star field and its comets drawn through a second camera that only turns, and the globe's text
// panels over it all. The pre-game executor starts it on its scene and camera, updates and renders
// it each frame and shuts it down; the screens show or hide the globe and play its animations.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeBehaviour.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationController;
class kswTimeMark;
class ovDynamicLightingControl;
class ovTextureSource;
class spCamera;
class spDisplayListPerNode;
class spScene;
class spxSceneNodeLookAtBehaviour;
class utMemoryNazi;

enum ovUI3DManagerAnim : int32_t
{
    ovUI3DManagerAnim_Missions = 0,
    ovUI3DManagerAnim_Zoom = 1,
    ovUI3DManagerAnim_Options = 2,
    ovUI3DManagerAnim_Training = 3,
    ovUI3DManagerAnim_Coop = 4,
    ovUI3DManagerAnim_Count = 5,
};

// The animation names, by ovUI3DManagerAnim.
extern const char* const c_ovUI3DManager_AnimName[ovUI3DManagerAnim_Count];

// The star camera: owned by the 3D manager, used by the camera swapper.
extern spCamera* g_cameraStars;

// A node whose children are drawn through the star camera: the cull walk leaves them alone, and when
// the node is drawn it hangs the star camera into its scene, draws the children through it and puts
// the display's camera back under the parent it came from.
class spSceneNodeCameraSwapper : public spSceneNode
{
    SP_DECLARE_TYPE(spSceneNodeCameraSwapper)

public:
    // Room for this many nodes drawn below it.
    static constexpr int c_listCapacity = 64;

    spSceneNodeCameraSwapper();
    ~spSceneNodeCameraSwapper() override;

    // Enters the display's list itself (after its cull behaviour's PreCull); its children stay out.
    void Cull() override;
    // Nothing without a display, a display camera, the star camera or a scene above the node.
    void Render() override;

private:
    spDisplayListPerNode* m_list;
};

// Turns its node against the display camera's own rotation before each cull, so the star root turns
// with the view while the camera's movement does not move it.
class ovInverseCameraOrientationBehaviour : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(ovInverseCameraOrientationBehaviour)

public:
    explicit ovInverseCameraOrientationBehaviour(spSceneNode* node) : m_node(node) {}

    // Sets the node's orientation to the inverse of the display camera's (identity without a camera
    // or a transform); no opinion on the cull.
    CullResult PreCull() override;

private:
    spSceneNode* m_node;
};

class ovUI3DManager
{
public:
    static constexpr const char* c_prototypeName = "AnimProto_world";
    static constexpr const char* c_sourceSetName = "AnimSourceSet_world";
    static constexpr const char* c_spaceSphereFolder = "/userinterface/common";
    static constexpr const char* c_spaceSphereName = "UISpaceSphere";
    static constexpr const char* c_globeDataFile = "/userinterface/globedata/globedata";
    static constexpr float c_sphereScale = 71.0f;
    // Per frame, not per second: 0.02 and 0.075 degree.
    static constexpr float c_sphereTurn = 0.000349066f;
    static constexpr float c_globeTurn = 0.001308997f;

    // Creates the instance on the executor's scene and camera (neither owned), builds the globe, the
    // stars and the sphere, lights the scene and starts the globe text. Fatal when already started;
    // a node or animation of the globe missing by name is fatal, naming it.
    static void Startup(spScene& scene, spCamera& camera);
    // Undoes Startup; the camera goes back directly under the scene. Fatal when not started.
    static void Shutdown();
    // Fatal "ovUI3DManager::GetInstance() -- No instance exists" without an instance.
    static ovUI3DManager* GetInstance();
    static bool IsStarted() { return s_instance != nullptr; }

    // Animations, lighting, comets, look-ats, the turns of sphere and globe, stars and text.
    void Update(float dt);
    // The globe text while the globe shows; the 3D parts are drawn with the scene.
    void Render();
    // Stops the animation played before where it stands and plays this one once over the seconds,
    // from its start (forwards) or its end. Seconds of 0 or less put it at once at its end (its start
    // going backwards). A value outside 0 to 4 is fatal.
    void PlayGlobeAnimation(ovUI3DManagerAnim anim, bool forwards, float seconds);
    // Shows or hides (and pauses) the globe, the sphere, the stars and the text; showing brings up
    // the text's first location and a new wait for the next comet.
    void SetGlobeVisible(bool visible);
    bool GetGlobeVisible() const { return m_globeVisible; }

    int32_t GetCurrentAnim() const { return m_currentAnim; }
    bkAnimationController* GetController(ovUI3DManagerAnim anim) const { return m_controllers[anim]; }
    bkAnimationActor* GetGlobe() const { return m_globe; }
    spSceneNode* GetRoot() const { return m_root; }
    spSceneNode* GetSpaceSphere() const { return m_spaceSphere; }
    spSceneNode* GetGlobeNode() const { return m_globeNode; }
    spSceneNode* GetGridNode() const { return m_gridNode; }
    spSceneNodeCameraSwapper* GetStarRoot() const { return m_starRoot; }
    spCamera* GetCamera() const { return m_camera; }
    float GetSphereAngle() const { return m_sphereAngle; }
    float GetGlobeAngle() const { return m_globeAngle; }

private:
    ovUI3DManager() = default;
    ~ovUI3DManager() = default;
    ovUI3DManager(const ovUI3DManager&) = delete;
    ovUI3DManager& operator=(const ovUI3DManager&) = delete;

    void DoStartup(spScene& scene, spCamera& camera);
    void DoShutdown();
    // The globe's node of the name; fatal naming it when the globe has none.
    spSceneNode& GlobeNode(const char* name);

    spCamera* m_camera = nullptr;
    spScene* m_scene = nullptr;
    spSceneNode* m_root = nullptr;
    utMemoryNazi* m_memoryPage = nullptr;
    ovTextureSource* m_textureSource = nullptr;
    ovDynamicLightingControl* m_lightingControl = nullptr;
    bkAnimationActor* m_globe = nullptr;
    spSceneNode* m_spaceSphere = nullptr;
    spSceneNode* m_globeNode = nullptr;
    spSceneNode* m_gridNode = nullptr;
    spSceneNode* m_lightingSwitcher = nullptr;
    bool m_globeVisible = false;
    int32_t m_currentAnim = -1;
    bkAnimationController* m_controllers[ovUI3DManagerAnim_Count] = {};
    spxSceneNodeLookAtBehaviour* m_cameraLookAt = nullptr;
    spxSceneNodeLookAtBehaviour* m_sightLookAt = nullptr;
    spSceneNodeCameraSwapper* m_starRoot = nullptr;
    kswTimeMark* m_cometTimer = nullptr;
    float m_sphereAngle = 0.0f;
    float m_globeAngle = 0.0f;

    static ovUI3DManager* s_instance;
};
