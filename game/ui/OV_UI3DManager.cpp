/*
 * Builds the menus' 3D backdrop under one root node and keeps it moving. Startup creates the
 * single instance, whose start routine loads the globe, hangs the camera on one of its nodes and
 * caches its animation controllers; Shutdown undoes this with the camera leaving the globe before
 * the globe is deleted. Each Update lets the animations move the nodes first and then aims the
 * look-ats and turns globe and sphere. The stars take a separate path: the cull walk queues only
 * the star root, which at draw time swaps cameras and draws its own children.
 */
#include "game/ui/OV_UI3DManager.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/shell/UT_MemoryNazi.h"
#include "game/ui/OV_UI3DLevelSelect.h"
#include "game/ui/OV_UIGlobeText.h"
#include "game/ui/OV_UIStarField.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_LookAt.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneTraversal.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"
#include "support/ML_Scalar.h"

// The order must follow the enum, because start-up stores the controller found under entry i at
// index i: ovUI3DManagerAnim_Training is 3 and so plays "training".
const char* const c_ovUI3DManager_AnimName[ovUI3DManagerAnim_Count] = {"missions", "zoom", "options", "training",
                                                                      "coop"};

// Null except between DoStartup and DoShutdown, so the swapper tests it before each draw.
spCamera* g_cameraStars = nullptr;
ovUI3DManager* ovUI3DManager::s_instance = nullptr;

namespace
{

// The attribute the scene display draws a subtree by.
constexpr uint32_t c_shown = 0x2;
constexpr int c_additive = 4;
// The source colour times its alpha, added.
constexpr int c_alphaAdditive = 10;

} // namespace

// The camera swapper.

spSceneNodeCameraSwapper::spSceneNodeCameraSwapper() : m_list(new spDisplayListPerNode(c_listCapacity))
{
    // Drawn itself, so that it can draw its children then.
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

// Does by hand what is needed to queue one node: attribute test, cull behaviour, world matrix,
// entry in the list.
void spSceneNodeCameraSwapper::Cull()
{
    // Only the node enters the display's list: its children are culled through the star camera when
    // it is drawn, never through the display's own camera.
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    // The node drops out unless its attributes, masked, equal the value this traversal asks for.
    if (info == nullptr || (GetAttributes() & info->m_attributeMask) != info->m_attributeValue)
        return;
    // The behaviour has to run before the local transform is read below: the inverse-orientation
    // behaviour changes that very transform, and the other way round the stars would lag one cull
    // behind the view.
    if (spSceneNodeCullBehaviour* behaviour = GetCullBehaviour())
        if (behaviour->PreCull() == spSceneNodeCullBehaviour::CullResult_Drop)
            return;
    // The entry just under the stack pointer serves as the parent's matrix; a node with no
    // transform of its own is queued with it unchanged.
    mlMatrix3x4 matrix = info->m_matrixStackTop[-1];
    if (const mlTransform* local = GetLocalToParentTransform())
    {
        // Works on a copy, so bringing the matrix up to date does not touch the node's own
        // transform.
        mlTransform transform = *local;
        transform.UpdateMatrixIfNecessary();
        mlMatrixMultiply(matrix, info->m_matrixStackTop[-1], transform.m_matrix);
    }
    if (spDisplayList* list = info->GetDisplayList(GetDisplayListIndex()))
        list->Add(this, matrix, 63);
}

spSceneNodeCameraSwapper::~spSceneNodeCameraSwapper()
{
    // The list is created in the constructor and belongs to this node alone.
    delete m_list;
}

// Changes the display's camera and the scene tree for the length of one draw, and puts both back
// before it returns.
void spSceneNodeCameraSwapper::Render()
{
    spSceneDisplay* display = spGetSceneDisplay();
    spCamera* camera = display != nullptr ? display->GetCamera() : nullptr;
    spSceneNode* scene = GetScene();
    // These tests come before anything is moved, so an early return leaves tree and display as
    // they were.
    if (camera == nullptr || g_cameraStars == nullptr || scene == nullptr)
        return;
    spSceneNode* parent = camera->GetParent();
    // Index of the camera among its siblings, handed to SetParent afterwards so that the order of
    // children is kept: with two siblings ahead of it, it is 2.
    int place = 0;
    for (spSceneNode* child = parent != nullptr ? parent->GetFirstChild() : nullptr; child != camera;
         child = child->GetNextSibling())
        ++place;
    camera->SetParent(nullptr);
    g_cameraStars->SetParent(scene);
    display->SetCamera(g_cameraStars);
    display->RenderChildren(*this, *m_list);
    // Back where it hung, so that the globe's animations keep moving it.
    camera->SetParent(parent, place);
    // The display gets its own camera back before the star camera leaves the scene. Between draws
    // the star camera hangs nowhere, which lets DoShutdown delete it without detaching it.
    display->SetCamera(camera);
    g_cameraStars->SetParent(nullptr);
}

// The inverse camera orientation.

spSceneNodeCullBehaviour::CullResult ovInverseCameraOrientationBehaviour::PreCull()
{
    spSceneDisplay* display = spGetSceneDisplay();
    const spCamera* camera = display != nullptr ? display->GetCamera() : nullptr;
    mlQuaternion turn = camera != nullptr ? camera->GetOrientation() : mlQuaternionIdentity;
    // Negating w alone gives the conjugate times -1, and a quaternion and its negative are the
    // same rotation. A 90 degree turn about Z, (0, 0, 0.707, 0.707), becomes (0, 0, 0.707,
    // -0.707), which is -90 degrees; the identity becomes w = -1, still no turn.
    turn.w = -turn.w;
    if (m_node != nullptr)
        m_node->SetOrientation(turn);
    return CullResult_NoOpinion;
}

// The manager.

void ovUI3DManager::Startup(spScene& scene, spCamera& camera)
{
    if (s_instance != nullptr)
        KSW_FATAL("ovUI3DManager::Startup() -- Already started\n");
    s_instance = new ovUI3DManager;
    s_instance->DoStartup(scene, camera);
    scene.GetEnvironment()->GetLighting()->SetLightState(mlVector3D(1.0f, 1.0f, 1.0f), spColorWhite, 0.7f, 0.0f);
    // The name carries no extension: the loader tries the binary file first and, since the last
    // argument is false, the text file after it. The other false makes it load font and textures
    // too.
    ovUIGlobeText::Startup(c_globeDataFile, false, false);
}

void ovUI3DManager::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovUI3DManager::Shutdown() -- Not started\n");
    ovUIGlobeText::Shutdown();
    s_instance->DoShutdown();
    delete s_instance;
    // Cleared so that IsStarted answers false and a later Startup is accepted.
    s_instance = nullptr;
}

ovUI3DManager* ovUI3DManager::GetInstance()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovUI3DManager::GetInstance() -- No instance exists");
    return s_instance;
}

// Returns a reference, so callers need no null test. The globe must already exist, and the message
// names DoStartup because that is where the lookups are made.
spSceneNode& ovUI3DManager::GlobeNode(const char* name)
{
    spSceneNode* node = m_globe->FindNode(name);
    if (node == nullptr)
        KSW_FATAL("ovUI3DManager::DoStartup() -- Node '%s' not found in '%s'\n", name, c_prototypeName);
    return *node;
}

// Order matters here: the globe must exist before its nodes are looked up by name, and the star
// camera copies the camera's pose before the globe takes the camera over.
void ovUI3DManager::DoStartup(spScene& scene, spCamera& camera)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        KSW_FATAL("ovUI3DManager::DoStartup() -- No render device\n");
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    // Height over width, so 1024 by 768 gives 0.75, the same value used when the mode reports no
    // width.
    const float aspect = mode.m_width > 0 ? static_cast<float>(mode.m_height) / static_cast<float>(mode.m_width) : 0.75f;

    m_scene = &scene;
    m_root = new spSceneNode;
    camera.SetFieldOfView(spCameraUtil::ConvertSoftImageFieldOfView(26.0f, aspect));
    m_camera = &camera;

    g_cameraStars = new spCamera;
    // Copied now, because further down the camera is hung under a globe node and its orientation
    // is reset.
    g_cameraStars->SetPosition(camera.GetPosition());
    g_cameraStars->SetOrientation(camera.GetOrientation());
    g_cameraStars->SetFieldOfView(spCameraUtil::ConvertSoftImageFieldOfView(70.0f, aspect));

    m_memoryPage = new utMemoryNazi;
    m_textureSource = new ovTextureSource;
    m_lightingControl = new ovDynamicLightingControl;
    ovInitialiseDynamicLighting_PhaseOne();
    ovInitialiseDynamicLighting_PhaseTwo();

    ovAnimationManager::Startup(&scene, false);
    m_globe = ovAnimationManager::CreateActor(c_prototypeName, true);
    m_globe->SetParent(m_root);

    ovSceneNodeUtil::SetPixelBlendTree(GlobeNode("latlongdaddy"), c_additive);
    for (const char* name : {"camera_sight", "cube6_1", "cube6_2"})
    {
        spSceneNode& node = GlobeNode(name);
        ovSceneNodeUtil::SetPixelBlendTree(node, c_additive);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(node);
    }
    spSceneNode& corona = GlobeNode("corona3_1");
    ovSceneNodeUtil::SetPixelBlendTree(corona, c_alphaAdditive);
    ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(corona);

    // Starts hidden and paused, in step with m_globeVisible being false, until
    // SetGlobeVisible(true).
    m_globe->SetAttribute(c_shown, false);
    m_globe->m_suspended = true;

    // From here on whatever moves this node moves the view. The camera is not owned but now hangs
    // inside the globe, so it must be taken out before the globe is deleted.
    camera.SetParent(&GlobeNode("globe_camera"));
    camera.SetOrientation(mlQuaternionIdentity);
    m_cameraLookAt = new spxSceneNodeLookAtBehaviour(&camera, &GlobeNode("globe_interest"));
    m_sightLookAt = new spxSceneNodeLookAtBehaviour(&GlobeNode("camera_sight"), &camera);

    m_globeNode = &GlobeNode("globe");
    m_gridNode = &GlobeNode("grid_daddy");
    m_sphereAngle = 0.0f;
    m_globeAngle = 0.0f;

    ovAnimationManager::ApplySourceSet(m_globe, c_sourceSetName);
    // Found once and kept by enum value, so playing an animation needs no search by name.
    for (int i = 0; i < ovUI3DManagerAnim_Count; ++i)
        m_controllers[i] =
            &ovUIFindController(*m_globe, c_prototypeName, c_ovUI3DManager_AnimName[i], "ovUI3DManager::DoStartup()");

    m_starRoot = new spSceneNodeCameraSwapper;
    m_starRoot->SetParent(m_root);
    // The behaviour holds a plain pointer back to the node it turns; it is handed over as owned,
    // and DoShutdown does not delete it separately.
    m_starRoot->SetCullBehaviour(new ovInverseCameraOrientationBehaviour(m_starRoot), spSceneNodeBehaviourUsage_Owned);

    // The sphere is optional: when it can't be loaded the pointer stays null, and each later use
    // tests it.
    m_spaceSphere = ovUIExecutorHelper::LoadModel(c_spaceSphereFolder, c_spaceSphereName, false);
    if (m_spaceSphere != nullptr)
    {
        m_spaceSphere->SetParent(m_starRoot);
        m_spaceSphere->SetScale(c_sphereScale);
        m_spaceSphere->SetAttribute(c_shown, false);
    }

    ovUIStarField::Startup(m_starRoot);

    m_lightingControl->RegisterGeometry(*m_root, ovDynamicLightingDomain_Background);
    m_lightingSwitcher =
        new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Background, ovDynamicLightingDomainSwitcher::s_defaultSample,
                                            ovDynamicLightingDomainSwitcher::SamplePointMode_World);
    // The chain becomes scene, switcher, root, then globe and star root. DoShutdown has to unhook
    // the root before it deletes the switcher.
    m_lightingSwitcher->SetParent(&scene);
    m_root->SetParent(m_lightingSwitcher);

    m_cometTimer = new kswTimeMark;
    kswTraceOutput("ovUI3DManager -- globe \"%s\" with its %d animations%s\n", c_prototypeName,
                   static_cast<int>(ovUI3DManagerAnim_Count),
                   m_spaceSphere != nullptr ? ", space sphere \"UISpaceSphere\"" : ", no space sphere");
}

void ovUI3DManager::DoShutdown()
{
    delete m_cometTimer;
    m_cometTimer = nullptr;
    // The camera's look-at aims at a node of the globe, which goes below: it goes first.
    m_camera->SetUpdateBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    // Must happen before the globe is deleted, since the camera still hangs on one of its nodes.
    m_camera->SetParent(m_scene);
    m_camera = nullptr;
    ovUIStarField::Shutdown();
    if (m_spaceSphere != nullptr)
    {
        m_spaceSphere->SetParent(nullptr);
        // Given back through the helper that loaded it, not deleted, and only after it has left
        // the star root, which is deleted next.
        ovUIExecutorHelper::ReleaseModel(m_spaceSphere);
    }
    m_spaceSphere = nullptr;
    m_starRoot->SetParent(nullptr);
    delete m_starRoot;
    m_starRoot = nullptr;
    m_globe->SetParent(nullptr);
    delete m_globe;
    m_globe = nullptr;
    m_globeNode = nullptr;
    m_gridNode = nullptr;
    delete g_cameraStars;
    g_cameraStars = nullptr;
    // These point to controllers found in the globe and are not owned, so they are only forgotten.
    for (bkAnimationController*& controller : m_controllers)
        controller = nullptr;
    ovAnimationManager::Shutdown();
    delete m_lightingControl;
    m_lightingControl = nullptr;
    delete m_textureSource;
    m_textureSource = nullptr;
    delete m_memoryPage;
    m_memoryPage = nullptr;
    m_cameraLookAt = nullptr;
    m_sightLookAt = nullptr;
    m_root->SetParent(nullptr);
    delete m_lightingSwitcher;
    m_lightingSwitcher = nullptr;
    delete m_root;
    m_root = nullptr;
    m_scene = nullptr;
}

void ovUI3DManager::PlayGlobeAnimation(ovUI3DManagerAnim anim, bool forwards, float seconds)
{
    if (anim < 0 || anim >= ovUI3DManagerAnim_Count)
        KSW_FATAL("ovUI3DManager::PlayGlobeAnimation() -- Invalid animation %d\n", static_cast<int>(anim));
    // Index -1 means nothing has been played yet. The stop also applies when the same animation is
    // asked for again, which then restarts from the time set below.
    if (m_currentAnim >= 0)
        m_controllers[m_currentAnim]->SetPlaying(false);
    bkAnimationController& controller = *m_controllers[anim];
    const float length = controller.GetLength();
    controller.SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    controller.SetPlayReverse(!forwards);
    if (seconds > 0.0f)
    {
        // An animation 4 seconds long played over 2 seconds runs at speed 2; forwards it starts at
        // 0, backwards at 4.
        controller.SetTime(forwards ? 0.0f : length);
        controller.SetPlaybackSpeed(length / seconds);
    }
    else
    {
        // No time to run: it stands where it would have ended.
        controller.SetTime(forwards ? length : 0.0f);
        controller.SetPlaybackSpeed(1.0f);
    }
    controller.SetPlaying(true);
    m_currentAnim = anim;
}

void ovUI3DManager::SetGlobeVisible(bool visible)
{
    m_globe->SetAttribute(c_shown, visible);
    m_globe->m_suspended = !visible;
    if (m_spaceSphere != nullptr)
        m_spaceSphere->SetAttribute(c_shown, visible);
    ovUIStarField::GetInstance()->Visible(visible);
    // Showing restarts the text even if the globe was visible already, so a repeated call types
    // the panels again from the start.
    if (visible)
    {
        ovUIGlobeText::GetInstance()->Show(ovUIGlobeTextLocation_A);
        m_cometTimer->Set();
    }
    m_globeVisible = visible;
}

void ovUI3DManager::Update(float dt)
{
    // Comes first because the animations move the globe's nodes, among them the camera's parent
    // and its point of interest, which the look-ats read further down.
    ovAnimationManager::Update(dt);
    m_lightingControl->Update();

    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("ovUI3DManager::Update() -- shRandom not instantiated!\n");
    // Drawn anew each frame, so the wait lies between 1.5 and 3 seconds and leans to the short
    // side: at 2 seconds, any r below one third already releases the comet.
    const float r = random->GetFloat(0.0f, 1.0f);
    if (m_cometTimer->SecondsPast() > 1.5f + 1.5f * r)
    {
        ovUIStarField::GetInstance()->DisplayComet();
        m_cometTimer->Set();
    }

    m_cameraLookAt->Update();
    m_sightLookAt->Update();

    // The step ignores dt, so the speed follows the frame rate: 0.02 degree a frame is a full turn
    // in 18000 frames, or 300 seconds at 60 frames a second. Normalising keeps the sum small, so
    // it does not lose precision over a long run.
    m_sphereAngle = mlAngleNormalise(m_sphereAngle + c_sphereTurn);
    if (m_spaceSphere != nullptr)
        m_spaceSphere->SetOrientation(mlQuaternion(mlAxis_Z, m_sphereAngle));
    m_globeAngle = mlAngleNormalise(m_globeAngle + c_globeTurn);
    const mlQuaternion globeTurn(mlAxis_Z, m_globeAngle);
    m_globeNode->SetOrientation(globeTurn);
    // The same turn as the globe, so the lattice stays fixed to its surface.
    m_gridNode->SetOrientation(globeTurn);

    ovUIStarField::GetInstance()->Update(dt);
    ovUIGlobeText::GetInstance()->Update(dt);
}

void ovUI3DManager::Render()
{
    if (m_globeVisible)
        ovUIGlobeText::GetInstance()->Render();
}
