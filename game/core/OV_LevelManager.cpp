/*
 * Brings a sub-level up, steps it, restarts it and takes it down. Startup makes weapons, creatures
 * and cutscenes, then the static scene, whose chunks, BSP world, collision and sound come from the
 * sub-level's directory, and then the incidental scenery. Files that are missing are reported and
 * skipped, whereas a scene node or collision file that breaks off while being read is fatal.
 * Update first traces what the view shows and then steps creatures and cutscenes. Reset rebuilds
 * the changing parts over the static scene already loaded, and Shutdown traces the player before
 * the creature system goes.
 */
#include "game/core/OV_LevelManager.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_CreatureDezev.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/bosses/zazadi/OV_CreatureZazadi.h"
#include "game/bosses/zivuvod/OV_CreatureZivuvodTall.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelDetails.h"
#include "game/core/OV_LevelModel.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureDestructiblePortal.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/kinds/OV_CreatureVovudedo.h"
#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/enemies/OV_CreatureSurveillanceCam.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_ReenableDepthWrite.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_PrototypeSet.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_BarrierVisual.h"
#include "game/creatures/OV_CreatureBarrier.h"
#include "game/particles/OV_PickUtil.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_MusicManager.h"
#include "game/sound/OV_QueenLevelSound.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/ui/OV_PlayerHUD.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "files/DK_Database.h"
#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"
#include "files/UT_DataAccess.h"
#include "files/UT_DataFallback.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionSceneDisplay.h"
#include "render/device/SP_NameRegistry.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_VertexSet.h"
#include "shell/SH_GameConfig.h"
#include "shell/UT_ExecutionProfiler.h"

#include "platform/hw/gs/GS_VerticalBlank.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <cstdio>
#include <cstring>
#include <utility>

ovLevelManager* ovLevelManager::s_instance = nullptr;
// Set by BuildCollisionSceneView and null without it. These are plain references into the scene
// tree, so Shutdown clears them and deletes nothing.
spSceneNode* ovLevelManager::m_levelCollisionSceneNode = nullptr;
spSceneNode* ovLevelManager::m_levelCollisionSceneNormalsNode = nullptr;
bool ovLevelManager::m_collisionSceneVisibility = false;
bool ovLevelManager::m_collisionSceneNormalVisibility = false;

namespace
{

const shGameConfigSetting& Config()
{
    // The defaults are static so that the returned reference stays valid after the call. Callers
    // can read a setting without testing whether a configuration exists.
    static const shGameConfigSetting s_defaults;
    return shGameConfig::s_instance != nullptr ? *shGameConfig::s_instance : s_defaults;
}

kswString SubLevelDirectory()
{
    kswString directory;
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    return directory;
}

kswString SubLevelFile()
{
    kswString file;
    ovMetaGameTransientData::GetSubLevelFileName(file);
    return file;
}

// Runs the work inside the profiler's block of the key; a key switched off skips it.
template <typename Work>
void Timed(utExecution key, Work work)
{
    // Without a profiler the key becomes the stack-full one, which differs from the off key, so
    // the work still runs, merely untimed.
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    const utExecutionProfiler::LogKey logKey =
        profiler != nullptr ? profiler->BeginExecution(key) : utExecutionProfiler::c_logKeyStackFull;
    // An off key drops the work itself and not just its timing. For the keys used in Update this
    // stops the creatures or the cutscenes.
    if (logKey == utExecutionProfiler::c_logKeyOff)
        return;
    work();
    if (profiler != nullptr)
        profiler->EndExecution(logKey);
}

void AttachToSceneTree(spSceneNode& node, ovManagedNodeType type, spSceneNode* fallback)
{
    // The tree manager files the node by its type. Without a manager the node goes under the
    // fallback, and with a null fallback it stays unattached.
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(node, type);
    else if (fallback != nullptr)
        node.SetParent(fallback, spSceneNode::c_last);
}

// Every effect group of the tree draws with precise colour blending and no depth write; the search
// does not enter an effect group.
void ApplyPreciseBlendToEffectGroups(spSceneNode& node)
{
    // The comparison is for this type exactly, so a node of a derived type is not treated as an
    // effect group here and is searched like any other node.
    if (node.GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation())
    {
        // The behaviour is made anew for each group and passed as owned, so no two groups share
        // one.
        node.SetRenderBehaviour(new ovPreciseColorBlendAndDepthWriteClearBehaviour,
                                spSceneNodeBehaviourUsage_Owned);
        return;
    }
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ApplyPreciseBlendToEffectGroups(*child);
}

// The one sound level that LoadSoundInfo loads, whatever the sub-level. The string is made at the
// first call.
const kswString& SoundLevelName()
{
    static const kswString s_name = "demosoundlvl";
    return s_name;
}

// Where each Vovudedo stood when it was last seen in play, to show the floor there once its body has
// gone; a handful is plenty for a level's trace.
struct VovudedoPlace
{
    // -1 marks a free slot; otherwise this is the placement identifier of the Vovudedo seen.
    int m_id = -1;
    mlVector3D m_ground{0.0f, 0.0f, 0.0f};
    bool m_inPlay = false;
};
// With all four slots taken, a fifth Vovudedo is still traced while it is in play but leaves no
// floor trace after it has gone. Startup_CreatureSystem frees the slots.
VovudedoPlace s_vovudedoPlaces[4];

} // namespace

// For callers that need no reason when null comes back.
spSceneNode* ovLoadLevelChunk(const char* name)
{
    const char* fault = nullptr;
    return ovLoadLevelChunk(name, fault);
}

// Loads one scene tree from the archive or directory entry of the given name and returns it to the
// caller, who has to delete it or attach it somewhere. On each null return the fault says why, and
// on success it is null. A node of an unknown class and a read that fails half way do not return
// at all but are fatal.
spSceneNode* ovLoadLevelChunk(const char* name, const char*& fault)
{
    const kswString base(name);
    // While the archive is open its entries come before the files of the disc.
    hrZipArchive archive(base + ".zip", "");
    // For the name "castle03" the archive is "castle03.zip" and the scene file "castle03.sbin",
    // which is taken from the disc when the archive does not supply it.
    const kswString fileName = base + ".sbin";
    hrBinaryFileInputStream stream(fileName);
    if (!stream.Good())
    {
        // LoadSection compares this fault text with "missing or unreadable" to tell an absent
        // chunk from a faulty one, so the two strings must stay the same.
        fault = archive.IsArchiveOpen() ? "holds no scene file" : "missing or unreadable";
        return nullptr;
    }
    hrSerialiser serialiser(&stream);
    // The type is peeked at and not consumed, because the node made from it reads its own block
    // from the start.
    const kswString type = serialiser.PeekBlockType();
    if (type.empty())
    {
        fault = "holds no scene node";
        return nullptr;
    }
    fault = nullptr;
    spSceneNode* root = spSceneNodeFactory::CreateInstance(type);
    if (root == nullptr)
        KSW_FATAL("ovLoadLevelChunk() -- %s holds a node of class \"%s\", which is not registered",
                  fileName.c_str(), type.c_str());
    root->Serialise(serialiser);
    if (!serialiser.Good())
        KSW_FATAL("ovLoadLevelChunk() -- %s could not be read", fileName.c_str());
    return root;
}

// The details exist from construction with their default values, so both scenes can ask them for
// settings even when no details file has been read.
ovLevelManager::ovLevelManager() : m_levelDetails(new ovLevelDetails)
{
    s_instance = this;
}

ovLevelManager::~ovLevelManager()
{
    // A manager made later may have taken over the static pointer, and in that case it is left
    // alone.
    if (s_instance == this)
        s_instance = nullptr;
    delete m_levelDetails;
}

// The steps depend on one another. The default scene reads the level details, which the incidental
// scene then uses for its clip distances, and the second phase of the lighting and its switcher
// come after both scenes have been built.
void ovLevelManager::Startup(spSceneNode*)
{
    ovWeaponSystem::StartupLevelWeapons();
    Startup_CreatureSystem();
    ovCutSceneSystem::Startup();
    Startup_DefaultScene();
    Startup_IncidentalScene();
    ovInitialiseDynamicLighting_PhaseTwo();
    // Without a level model (animation preview) there is no tree to light.
    if (m_levelModel != nullptr)
    {
        // Takes the domain from the level details, so it cannot be made before
        // Startup_DefaultScene has read them. It is put at the top of the level model's tree so
        // that it stands above the geometry it is meant for.
        auto* switcher = new ovDynamicLightingDomainSwitcher(
            m_levelDetails->GetDynamicLightingDomain(), ovDynamicLightingDomainSwitcher::s_defaultSample,
            ovDynamicLightingDomainSwitcher::SamplePointMode_World);
        ovSceneNodeUtil::InsertAtTopOfTree(*switcher, *m_levelModel);
    }
}

void ovLevelManager::Startup_CreatureSystem()
{
    // Runs at the first start and at each Reset. Without it a Vovudedo of the run before would
    // count as gone, and its floor would be traced in the new one.
    for (VovudedoPlace& place : s_vovudedoPlaces)
        place = VovudedoPlace{};
    ovCreatureSystem::Startup(ovMetaGameTransientData::JoinFileName(SubLevelDirectory(), "creature_Demo"));
    // The extra player is spawned after the creature system is up, at a fixed place and without a
    // turn.
    if (Config().m_multiplayer)
        ovPlayerManager::SpawnNewPlayer(mlVector3D(5.0f, 0.0f, 0.0f), mlQuaternionIdentity);
}

void ovLevelManager::Startup_DefaultScene()
{
    const shGameConfigSetting& config = Config();
    // In the animation preview nothing below is made, so the level model stays unset. Startup and
    // Reset test it for null for this reason.
    if (config.m_enableAnimPreview)
        return;
    // The setting says that fog is off while the render option says that it is on, hence the
    // negation.
    spSetRenderOption(spRenderOption_Fog, !config.m_disableFog);
    m_backgroundSceneNode = new spSceneNode;
    m_backgroundSceneNode->SetName("Background (static) Scene");
    AttachToSceneTree(*m_backgroundSceneNode, ovManagedNodeType_StaticScene, nullptr);

    {
        const kswString details =
            ovMetaGameTransientData::JoinFileName(SubLevelDirectory(), "LevelDetails.stxt");
        const kswString path = hrDirectory::FilePath(details);
        // Neither fault stops the level. When the file does not open the details keep their
        // defaults, and when it is damaged the entries read before the damage stay in use.
        if (!m_levelDetails->Load(details))
            kswReportFileFallback("level", "level details", path.c_str(), "missing or unreadable",
                                  "default detail levels");
        else if (!m_levelDetails->WasReadWhole())
            kswReportFileFallback("level", "level details", path.c_str(), "damaged",
                                  "read up to the damage, defaults for the rest");
    }
    // Has to come before LoadSection, since the names registered here and below mark nodes that
    // must survive the optimisation of the scene while the chunks are processed.
    m_levelDetails->RegisterSignificantNodeNames();
    for (const char* name : {"DarknessGeneratorInfo", "ExporterInfo", "spline", "caustic_mesh",
                             "MasterEffectGroup", "MasterEmbeddedAnimationGroup", "MasterActorGroup"})
        spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, name);

    // The model is made, named and placed in the background scene before LoadSection, which feeds
    // each chunk into it.
    m_levelModel = new ovLevelModel(m_levelDetails);
    m_levelModel->SetName(SubLevelFile().c_str());
    m_levelModel->SetParent(m_backgroundSceneNode, spSceneNode::c_first);
    LoadSection();

    auto* reenable = new ovReenableDepthWrite;
    // Placed behind the children that are there now, the level model among them, so a traversal in
    // order comes to it after them.
    reenable->SetParent(m_backgroundSceneNode, spSceneNode::c_last);

    const struct
    {
        const char* name;
        // Separate profiler keys for culling, drawing and updating, so each phase of a group can
        // be measured by itself.
        int cullKey, renderKey, updateKey;
    } profiled[] = {{"MasterEffectGroups", 108, 109, 110}, {"MasterEmbeddedAnimationGroups", 111, 112, 113}};
    for (const auto& p : profiled)
    {
        spSceneNode* group = m_backgroundSceneNode->FindNode(p.name);
        // A search can also return the node it started from. Moving the background node under a
        // profile node that may hang below it would tie the tree into a loop, so that case is
        // skipped along with a missing group.
        if (group == nullptr || group == m_backgroundSceneNode)
            continue;
        auto* profile = new ovPartitionProfileNode(static_cast<utExecution>(p.cullKey),
                                                   static_cast<utExecution>(p.renderKey),
                                                   static_cast<utExecution>(p.updateKey));
        AttachToSceneTree(*profile, ovManagedNodeType_Effects, m_backgroundSceneNode);
        // This moves the group out of its old parent and under the profile node, so its culling,
        // drawing and updating now pass through that node.
        group->SetParent(profile, spSceneNode::c_last);
    }
}

void ovLevelManager::LoadSection()
{
    const shGameConfigSetting& config = Config();
    const kswString file = SubLevelFile();
    // Relative names resolve in the sub-level's directory until the Pop at the end. The chunks,
    // BSP world, collision scene and sound data all rely on it, so an early return added in
    // between would leave the directory pushed.
    hrDirectory::Push(SubLevelDirectory());
    const kswString collisionSceneName = file + ".collisionScene";

    // These are global settings, changed for the loading and put back at different points. The
    // flag for direct normals returns after the model's post-processing, and the scene
    // optimisations stay in force until the BSP world has been loaded too.
    const uint32_t savedOptimisations = spSceneManager::GetDefaultOptimisations();
    const bool savedDirectNormals = g_spVertexSetUseDirectNormals;
    g_spVertexSetUseDirectNormals = true;
    spSceneManager::SetDefaultOptimisations(0x20182);
    spSceneNodePrototype::SetDefaultOptimisations(0x20183);

    // The three helpers live for different stretches. The optimisation environment and the
    // gathered prototypes go once the chunks are in, before the embedded actors are built, while
    // the material archive lasts to the end of the method.
    auto* materials = new ovMaterialAssignmentArchive;
    auto* environment = new ovBackgroundOptimisationEnvironment;
    auto* sectionPrototypes = new ovPrototypeSet;
    // Why each chunk did not load; missing chunks past the last one loaded are the level's end.
    const char* faults[c_chunkCount] = {};
    // Stays -1 when no chunk loads at all.
    int lastLoaded = -1;
    for (int n = 0; n < c_chunkCount; ++n)
    {
        char name[256];
        // The number has at least two digits: file "castle" and chunk 3 give "castle03".
        std::snprintf(name, sizeof(name), "%s%.2d", file.c_str(), n);
        spSceneNode* root = ovLoadLevelChunk(name, faults[n]);
        if (root == nullptr)
            continue;
        lastLoaded = n;
        if (config.m_enableSoftImageAxis)
        {
            // The chunk must carry an information node saying that its coordinates are native. The
            // type is tested before the cast, and a missing node, a node of another type and a
            // false value all end in the same fatal message.
            spSceneNode* info = root->FindNode("ExporterInfo");
            if (info == nullptr ||
                info->GetTypeInformation() != spInformationNode::GetStaticTypeInformation() ||
                !static_cast<spInformationNode*>(info)->GetBoolean("CoordinateSystemIsNative"))
                KSW_FATAL("ovCorrectForCoordinateSystem() -- level model is using the wrong coordinate mode "
                          "(softimage coordinations as opposed to spindle coordinates)");
        }
        // Prototypes are gathered chunk by chunk, so that the two steps below handle those of this
        // chunk alone. They are then added to the set for the whole section, which outlives the
        // chunk's tree.
        ovPrototypeSet chunkPrototypes;
        chunkPrototypes.Gather(*root);
        // The tree and its prototypes get the same treatment, first the translucency behaviour and
        // then the materials. A step added for one of them most likely belongs to the other as
        // well.
        ovSelectiveTranslucentElementBehaviour::AttachToTree(*root, false);
        ovSelectiveTranslucentElementBehaviour::AttachToTree(chunkPrototypes, false);
        materials->InitialiseMaterialSynthesis(*root, kswString());
        materials->InitialiseMaterialSynthesis(chunkPrototypes, kswString());
        *sectionPrototypes += chunkPrototypes;
        // The model takes over what it needs from the chunk here and the rest is deleted right
        // after, so changes to the chunk's nodes must come before this call.
        m_levelModel->ProcessScene(*root);
        delete root;
    }
    for (int n = 0; n < c_chunkCount; ++n)
    {
        // Absent chunks are normal after the last one loaded. If 0, 1 and 3 load, chunk 2 is
        // reported and those from 4 on are passed over. Chunk 0 is reported whenever it is absent,
        // and a chunk that exists but holds no scene is reported wherever it stands.
        const bool missing = faults[n] != nullptr && std::strcmp(faults[n], "missing or unreadable") == 0;
        if (faults[n] == nullptr || (missing && n > 0 && n > lastLoaded))
            continue;
        char name[256];
        std::snprintf(name, sizeof(name), "%s%.2d.zip", file.c_str(), n);
        kswReportFileFallback("level", "chunk", hrDirectory::FilePath(name).c_str(), faults[n], "skipped");
    }
    delete environment;
    delete sectionPrototypes;
    // Waits until all the chunks have been processed, and comes before the loop below, which
    // changes the effect groups found under the actors.
    bkAnimationManager::BuildEmbeddedActors();

    for (int level = 0; level < ovLevelModel::c_levelCount; ++level)
    {
        // Looks at the direct children of each detail level's node, so a group of that name deeper
        // down is not taken. Detail levels without one are passed over.
        if (spSceneNode* actors =
                ovSceneNodeUtil::FindImmediateChild("MasterActorGroup", *m_levelModel->GetLodNode(level)))
            ApplyPreciseBlendToEffectGroups(*actors);
    }
    // The cutscenes take their nodes and the lighting registers the geometry while the model is as
    // the chunks left it. PostProcessScene works on it afterwards.
    ovCutSceneSystem::ExtractSceneNodes();
    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_levelModel,
                                                               m_levelDetails->GetDynamicLightingDomain());
    m_levelModel->PostProcessScene();
    g_spVertexSetUseDirectNormals = savedDirectNormals;

    // Loaded after the flag for direct normals is back at its old value but with the loading's
    // scene optimisations still set. Moving the call across either line would change how the BSP
    // world is built.
    LoadBSPWorld(file + "_GBSP");
    spSceneManager::SetDefaultOptimisations(savedOptimisations);
    LoadCollisionScene(collisionSceneName);
    LoadSoundInfo();
    hrDirectory::Pop();
    delete materials;
}

void ovLevelManager::LoadBSPWorld(const kswString& fileName)
{
    const char* fault = nullptr;
    spSceneNode* root = ovLoadLevelChunk(fileName.c_str(), fault);
    if (root == nullptr)
    {
        kswReportFileFallback("level", "BSP world", hrDirectory::FilePath(fileName + ".zip").c_str(),
                              fault != nullptr ? fault : "empty", "the level has no BSP world");
        return;
    }
    // Attached before the tree is looked for, so a BSP world without a tree still becomes part of
    // the scene and merely lacks collision.
    AttachToSceneTree(*root, ovManagedNodeType_SortedStaticScene, m_backgroundSceneNode);
    // A world without a tree gets no collision database.
    spxGBSPTree* tree = ovFindFirstNodeOfType<spxGBSPTree>(*root);
    if (tree == nullptr)
        return;
    // The collision world is built on the tree inside the scene and owned by this manager, so the
    // tree must stay alive as long as the collision world is used.
    m_bspWorld = std::make_unique<spxGBSPCollisionWorld>(*tree);
    if (ovCollisionManager::IsStarted())
        ovCollisionManager::CreateDatabaseForGBSP(*m_bspWorld);
    tree->ReserveExtraLeaves(128);
    // The qualified name calls the version of spSceneNode itself, whatever the tree class declares
    // under the same name.
    tree->spSceneNode::SetRenderBehaviour(new ovDepthWriteClearBehaviour, spSceneNodeBehaviourUsage_Owned);
}

void ovLevelManager::LoadCollisionScene(const kswString& fileName)
{
    {
        const kswString path = hrDirectory::FilePath(fileName);
        hrBinaryFileInputStream stream(fileName);
        // A missing file leaves the level playable without collision and skips everything below. A
        // file that opens but cannot be read through is fatal, and the message gives the byte
        // where reading stopped.
        if (!stream.Good())
        {
            kswReportFileFallback("level", "collision scene", path.c_str(), "missing or unreadable",
                                  "the level has no collision");
            return;
        }
        hrSerialiser serialiser(&stream);
        if (!plCollisionScene::Serialise(serialiser))
            KSW_FATAL("ovLevelManager::LoadCollisionScene() -- %s could not be read (damaged at byte %d)",
                      path.c_str(), stream.Tell());
    }
    // Set after the load, so that faces, edges and height maps end with neither rebound nor
    // friction whatever the load left there.
    for (plCollisionScene::plCollisionSceneType type :
         {plCollisionScene::c_sceneFace, plCollisionScene::c_sceneEdge, plCollisionScene::c_sceneHeightmap})
    {
        plCollisionScene::SetRebound(0.0f, type);
        plCollisionScene::SetFriction(0.0f, type);
    }
    // The view is made from the collision scene, so it can be built only once that has been read.
    if (Config().m_loadCollisionSceneView)
        BuildCollisionSceneView();
}

// Builds a debug tree with the collision geometry, its edges and two kinds of normals, each under
// a node that can be shown or hidden by itself, and attaches the whole as a debugging node. It
// uses the level model to hide the ordinary geometry, so the model must exist.
void ovLevelManager::BuildCollisionSceneView()
{
    constexpr uint32_t c_shownBit = 0x2;
    auto* view = new spSceneNode;
    view->SetName("Collisions Display");
    m_collisionSceneVisibility = true;
    m_levelCollisionSceneNode = plxCollisionSceneDisplay::CreateSceneDisplay();
    if (m_levelCollisionSceneNode != nullptr)
    {
        m_levelCollisionSceneNode->SetName("Scene Display");
        m_levelCollisionSceneNode->SetParent(view, spSceneNode::c_first);
        m_levelCollisionSceneNode->SetAttribute(c_shownBit, m_collisionSceneVisibility);
        // The edges arrive as part of the scene display. Moving them beside it keeps them from
        // being shown and hidden along with their old parent, and they start hidden.
        if (spSceneNode* edges = m_levelCollisionSceneNode->FindNode("plCollisionSceneEdgeData"))
        {
            edges->SetParent(view, spSceneNode::c_first);
            edges->SetAttribute(c_shownBit, false);
        }
    }
    // This node is made even when neither kind of normals can be created, so it is there to be
    // switched in any case.
    m_levelCollisionSceneNormalsNode = new spSceneNode;
    m_levelCollisionSceneNormalsNode->SetName("Scene Normals");
    m_levelCollisionSceneNormalsNode->SetParent(view, spSceneNode::c_first);
    if (spSceneNode* faces = plxCollisionSceneDisplay::CreateSceneDisplayFaceNormals())
    {
        faces->SetName("Face");
        faces->SetParent(m_levelCollisionSceneNormalsNode, spSceneNode::c_first);
    }
    if (spSceneNode* ground = plxCollisionSceneDisplay::CreateSceneDisplayGroundNormals())
    {
        ground->SetName("Ground");
        ground->SetParent(m_levelCollisionSceneNormalsNode, spSceneNode::c_first);
    }
    // The normals follow their own flag, which starts as false, while the geometry flag was set to
    // true above. A view freshly built thus shows the faces without their normals.
    m_levelCollisionSceneNormalsNode->SetAttribute(c_shownBit, m_collisionSceneNormalVisibility);
    AttachToSceneTree(*view, ovManagedNodeType_Debugging, m_backgroundSceneNode);
    // The level's geometry is hidden behind the collision scene.
    for (int level = 0; level < 5; ++level)
        m_levelModel->DebugToggleLODVisibility(level);
}

void ovLevelManager::LoadSoundInfo()
{
    const int subLevel = ovMetaGameTransientData::GetSubLevel();
    // Sub-level 18 has this sound object and is not in the list below, so it loads no album here.
    if (subLevel == 18)
        ovQueenLevelSound::Startup();
    switch (subLevel)
    {
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 14:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
        // The listed sub-levels read "music.alb" from their own directory. A new sub-level with
        // music must be added to the list, since the others load no album here.
        if (ovMusicManager* music = ovMusicManager::Instance())
            music->LoadAlbum(ovMetaGameTransientData::JoinFileName(SubLevelDirectory(), "music.alb").c_str());
        break;
    default:
        break;
    }
    // Freed on both paths: after the zones and the looping sounds have been read from it, or at
    // once when it does not load.
    auto* database = new dkDatabase;
    if (utLoadDatabaseOrSay(database, "SoundInf", "ovLevelManager", "the level has no sound zones or points"))
    {
        if (ovSoundZoneManager* zones = ovSoundZoneManager::Instance())
            zones->LoadZoneInformation(database);
        // The looping sound player must have been made before the level loads. Its absence is
        // fatal, whereas a missing zone manager just means that no zones are read.
        if (ovLoopingSoundPlayer::s_instance == nullptr)
            KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
        ovLoopingSoundPlayer::s_instance->LoadLevelData(database);
        delete database;
        // Reached only when the sound database has loaded, so a level without that database does
        // not load the sound level here either.
        ovSoundList::LoadSoundLevel(SoundLevelName().c_str());
        ovSoundList::LoadNextBatch(true);
        return;
    }
    delete database;
}

void ovLevelManager::Startup_IncidentalScene()
{
    // Made and started before the distances are set and the placements are read into it. It is
    // attached without a fallback, so without a tree manager it stays outside the scene tree.
    m_incidentalScene = new ovIncidentalSceneInGame;
    m_incidentalScene->Startup();
    AttachToSceneTree(*m_incidentalScene, ovManagedNodeType_IncidentalScene, nullptr);
    // Detail letters L0 to L8; the last level keeps its default distance.
    for (int i = 0; i < ovIncidentalSceneInGame::c_lodCount - 1; ++i)
    {
        // Makes "L0", "L1" and so on. The lookup asks for a setting whose name is a prefix of
        // this, so a setting "L3" serves detail 3 alone, while one called "L" would serve every
        // detail that no earlier setting matches. A detail without a setting keeps its distance.
        const char name[3] = {'L', static_cast<char>('0' + i), '\0'};
        if (const ovLevelLODSetting* setting = m_levelDetails->GetLODSettingForName(name))
            m_incidentalScene->SetClipDistanceForLOD(i, setting->m_distance);
    }
    auto* reenable = new ovReenableDepthWrite;
    reenable->SetParent(m_incidentalScene, spSceneNode::c_last);
    // LoadSection has already popped the directory, so it is pushed again for the incidental
    // files.
    hrDirectory::Push(SubLevelDirectory());
    LoadIncidentalScene(SubLevelFile(), true);
    hrDirectory::Pop();
}

void ovLevelManager::LoadIncidentalScene(const kswString&, bool withPrototypes)
{
    if (!Config().m_incidentals)
        return;
    // The first start asks for the prototypes. Reset does not, because they stay in the scene when
    // the objects are destroyed, and the placements alone are read again.
    if (withPrototypes)
    {
        // Kept open while the prototypes are read, so that the textures they name can be found in
        // this archive.
        hrZipArchive textures("IncidentalPrototypeTextures.zip", "");
        hrBinaryFileInputStream stream("IncidentalPrototypes.bin");
        const kswString path = hrDirectory::FilePath("IncidentalPrototypes.bin");
        if (stream.Good())
        {
            hrSerialiser serialiser(&stream);
            // Damage is not fatal here. The prototypes read before it are kept, and the placements
            // are still gathered afterwards.
            if (!m_incidentalScene->SerialisePrototypeSet(serialiser, true))
                kswReportFileFallback("ovLevelManager", "incidental prototypes", path.c_str(), "damaged",
                                      "the prototypes read before the damage kept");
        }
        else
            kswReportFileFallback("ovLevelManager", "incidental prototypes", path.c_str(),
                                  "missing or unreadable", "the level's scenery has no prototypes");
        // Runs whether the file was whole, damaged or missing, so whatever prototypes there are
        // get resolved before Gather places objects.
        m_incidentalScene->ResolvePrototypes();
    }
    dkDatabase database;
    if (utLoadDatabaseOrSay(&database, "IncidentalScene", "ovLevelManager",
                            "the level has no incidental scenery"))
    {
        // The objects are gathered first, because the state blocks are compiled for the objects in
        // the scene.
        m_incidentalScene->Gather(database);
        m_incidentalScene->CompileStreamlinedStateBlocks();
    }
}

void ovLevelManager::Reset_IncidentalScene()
{
    if (m_incidentalScene == nullptr)
        return;
    // The objects go before the event is released, and a new event is there before the placements
    // are read again. The prototypes stay, which is why the reload passes false.
    m_incidentalScene->DestroyAllObjects();
    m_incidentalScene->ReleaseEvent();
    m_incidentalScene->CreateEvent();
    m_incidentalScene->DestroyAllObjects();
    hrDirectory::Push(SubLevelDirectory());
    LoadIncidentalScene(SubLevelFile(), false);
    hrDirectory::Pop();
}

namespace
{

// Where the view of player 0 shows a world point; false when the view or the point is not there.
bool ShowsAt(const mlVector3D& world, mlVector2D& screen)
{
    // The tests run from the game through the view to its display, each guarding the next. On
    // false the screen position must not be used, so callers that trace a point all the same put
    // (-1, -1) in its place.
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr ||
        game->GetView(0)->GetSceneDisplay() == nullptr)
        return false;
    return ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(), world, screen);
}

// Where each shot in flight of the weapon kind shows ("a bolt", "a laser"), with the refresh the step is
// traced in when asked.
void TraceShotsOnScreen(ovWeaponSystem::WeaponType type, const char* shot, bool refresh = false)
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(type);
    ovProjectileWeaponManagerBase* shots = manager != nullptr ? manager->AsProjectileManager() : nullptr;
    // Any link may be missing: the weapon kind may have no manager, the manager may not deal in
    // projectiles, or it may have no store. In each case the store is null and the loop does not
    // start.
    const ovWeaponProjectileStore* store = shots != nullptr ? shots->GetProjectileStore() : nullptr;
    mlVector2D screen;
    for (ovProjectileBase* projectile = store != nullptr ? store->GetFirstActiveProjectile() : nullptr;
         projectile != nullptr; projectile = store->GetNextActiveProjectile(projectile))
    {
        const mlVector3D at = projectile->GetPosition();
        if (!ShowsAt(at, screen))
            continue;
        // The number of displayed frames lets a line of the trace be matched with the picture that
        // was on the screen at that time.
        if (refresh)
            kswTraceOutput(
                "ovLevelManager -- step %d: %s at (%.2f, %.2f, %.2f) shows at (%.1f, %.1f) in refresh %llu\n",
                static_cast<int>(step), shot, at.x, at.y, at.z, screen.x, screen.y,
                static_cast<unsigned long long>(gsDisplayedFrames()));
        else
            kswTraceOutput("ovLevelManager -- step %d: %s at (%.2f, %.2f, %.2f) shows at (%.1f, %.1f)\n",
                           static_cast<int>(step), shot, at.x, at.y, at.z, screen.x, screen.y);
    }
}

// What the frames since the last step showed of the player's and the enemies' projectiles: where each of
// the player's bolts in flight shows, and the first of each enemy weapon's, and, while it burns, where the
// player's muzzle flare shows beside the right fist.
void TraceBoltsOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    mlVector2D screen;
    TraceShotsOnScreen(ovWeaponSystem::WeaponType_QuinBolt, "a bolt");
    // The Zazadi batteries' and the fat Zivuvod brother's shots.
    TraceShotsOnScreen(ovWeaponSystem::WeaponType_ZazadiElectricity, "an electricity ball", true);
    TraceShotsOnScreen(ovWeaponSystem::WeaponType_BlueRiduriLaser, "a laser", true);
    // The first of each enemy weapon's projectiles in flight, named by its weapon.
    for (int32_t type = ovWeaponSystem::WeaponType_RuvazuvaLaser; type < ovWeaponSystem::c_weaponTypeCount;
         ++type)
    {
        ovWeaponManagerBase* enemy = ovWeaponSystem::GetWeaponManager(type);
        ovProjectileWeaponManagerBase* shots = enemy != nullptr ? enemy->AsProjectileManager() : nullptr;
        const ovWeaponProjectileStore* flying = shots != nullptr ? shots->GetProjectileStore() : nullptr;
        const ovProjectileBase* shot = flying != nullptr ? flying->GetFirstActiveProjectile() : nullptr;
        if (shot != nullptr)
        {
            const mlVector3D at = shot->GetPosition();
            if (ShowsAt(at, screen))
                kswTraceOutput(
                    "ovLevelManager -- step %d: a %s projectile at (%.2f, %.2f, %.2f) shows at (%.1f, "
                    "%.1f)\n",
                    static_cast<int>(step), ovWeaponSystem::GetWeaponName(type), at.x, at.y, at.z, screen.x,
                    screen.y);
        }
    }
    // The creature system is tested first, because the player manager's instance is used without a
    // test of its own.
    ovCreatureBase* first = ovCreatureSystem::IsUp() ? ovPlayerManager::GetInstance()->GetFirstPlayer() : nullptr;
    // The type is compared by address, and this test is what makes the cast below valid.
    if (first == nullptr || first->GetTypeInfo() != &ovPlayerCreature::c_typeInfo)
        return;
    auto* player = static_cast<ovPlayerCreature*>(first);
    const ovWeaponBase* weapon = player->GetInventory().GetCurrentWeapon();
    const ovMuzzleEffectBase* flare = weapon != nullptr ? weapon->GetMuzzleEffect() : nullptr;
    spSceneNode* muzzle = weapon != nullptr ? weapon->GetWeaponNode() : nullptr;
    spSceneNode* fist = player->GetNode() != nullptr ? player->GetNode()->FindNode("RFist_geo") : nullptr;
    // The flare is traced while it burns, for the bolt weapon alone. The weapon's type is asked
    // last, when the tests before it have shown that there is a weapon.
    if (flare == nullptr || !flare->IsActive() || muzzle == nullptr || fist == nullptr ||
        weapon->GetWeaponType() != ovWeaponSystem::WeaponType_QuinBolt)
        return;
    // The centre of the fist's bounding sphere is given in the node's own space, so the full
    // transform to the world is needed to place it.
    mlTransform world;
    spSceneUtil::BuildLocalToWorldTransform(world, fist);
    mlVector2D hand;
    // Both points must show, or neither is traced, since the line is there to compare the two.
    if (ShowsAt(spSceneUtil::GetWorldSpacePosition(muzzle), screen) &&
        ShowsAt(world.TransformPoint(fist->GetBoundingVolume().GetSphereCentre()), hand))
        kswTraceOutput("ovLevelManager -- step %d: the player's muzzle flare shows at (%.1f, %.1f), the right fist "
                       "at (%.1f, %.1f)\n",
                       static_cast<int>(step), screen.x, screen.y, hand.x, hand.y);
}

// Every fifth step, where each of the Dezev's shots in flight shows.
void TraceDezevShotsOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (step % 5 != 0)
        return;
    static const std::pair<ovWeaponSystem::WeaponType, const char*> c_kinds[] = {
        {ovWeaponSystem::WeaponType_DezevGreenProjectile, "green bolt"},
        {ovWeaponSystem::WeaponType_DezevCaronaProjectile, "carona"},
        {ovWeaponSystem::WeaponType_DezevFireyProjectile, "fire ball"}};
    mlVector2D screen;
    // The kinds share one walk through their stores, so a further Dezev shot needs just another
    // entry in the table above.
    for (const auto& [type, name] : c_kinds)
    {
        ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(type);
        ovProjectileWeaponManagerBase* shots = manager != nullptr ? manager->AsProjectileManager() : nullptr;
        const ovWeaponProjectileStore* store = shots != nullptr ? shots->GetProjectileStore() : nullptr;
        for (ovProjectileBase* shot = store != nullptr ? store->GetFirstActiveProjectile() : nullptr; shot != nullptr;
             shot = store->GetNextActiveProjectile(shot))
        {
            const mlVector3D at = shot->GetPosition();
            if (ShowsAt(at, screen))
                kswTraceOutput("ovLevelManager -- step %d: a Dezev %s at (%.2f, %.2f, %.2f) shows at (%.1f, %.1f)\n",
                               static_cast<int>(step), name, at.x, at.y, at.z, screen.x, screen.y);
        }
    }
}

// Where the view of player 0 shows the centre of each sprite of the pick-up's ring actor that is nearer
// to the camera than the pick-up's root (so that its model hides none of it), with the sprite's colour.
void TracePickupSpritesOnScreen(const ovPickupBase& pickup, int32_t step, const char* kind, int id)
{
    spSceneNode* rings = pickup.GetPickupRings();
    const ovGame* game = ovGame::s_instance;
    const spSceneDisplay* display = game != nullptr && game->GetView(0) != nullptr ? game->GetView(0)->GetSceneDisplay()
                                                                                    : nullptr;
    const spCamera* camera = display != nullptr ? display->GetCamera() : nullptr;
    if (rings == nullptr || camera == nullptr)
        return;
    const mlVector3D eye = spSceneUtil::GetWorldSpacePosition(camera);
    // The distance from the camera to the pick-up's root is the limit. With the root 10 away, a
    // sprite at 9.5 is traced, while one at 10 or beyond is passed over.
    const float rootDistance = (pickup.GetPosition() - eye).Magnitude();
    mlVector2D screen;
    // Walks the whole tree below the ring actor, because the effect groups can lie at any depth in
    // it.
    for (spSceneNode* node = rings; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(rings, node))
    {
        spxEffectGroup* group = ovSceneNodeUtil::CastToEffectGroup(*node);
        if (group == nullptr)
            continue;
        mlTransform world;
        spSceneUtil::BuildLocalToWorldTransform(world, group);
        for (int i = 0; i < group->GetEffectCount(); ++i)
        {
            const spxEffectBase* sprite = group->GetEffect(i);
            // Compares the first six letters, so every effect type whose name begins with "Sprite"
            // is taken.
            if (sprite == nullptr || std::strncmp(sprite->GetEffectType(), "Sprite", 6) != 0)
                continue;
            const mlVector3D at = world.TransformPoint(sprite->GetPosition());
            if ((at - eye).Magnitude() >= rootDistance || !ShowsAt(at, screen))
                continue;
            const spColor& colour = sprite->GetColor();
            kswTraceOutput("ovLevelManager -- step %d: the %s pick-up (Marrow ID: %d) has a sprite in (%.2f, %.2f, "
                           "%.2f) showing at (%.1f, %.1f)\n",
                           static_cast<int>(step), kind, id, colour.r, colour.g, colour.b, screen.x, screen.y);
        }
    }
}

// Every fifth step, where the view of player 0 shows each health and weapon pick-up shown in play (its
// root, on which its model stands), and its sprites in front of it.
void TracePickupsOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (step % 5 != 0 || !ovCreatureSystem::IsUp())
        return;
    mlVector2D screen;
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
    {
        const ovTypeInfo& type = *creature->GetTypeInfo();
        // The creature is a weapon pick-up, a health pick-up or neither, and the last is skipped.
        // That makes the cast to the common pick-up class valid and leaves the flag to choose the
        // word for the trace.
        const bool weapon = type == ovPickupWeapon::c_typeInfo;
        if (!weapon && !(type == ovPickupHealth::c_typeInfo))
            continue;
        const auto* pickup = static_cast<const ovPickupBase*>(creature);
        if (!pickup->IsShown() || !ShowsAt(pickup->GetPosition(), screen))
            continue;
        const char* kind = weapon ? "weapon" : "health";
        const int id = static_cast<int>(pickup->GetPlacementId());
        kswTraceOutput("ovLevelManager -- step %d: the %s pick-up (Marrow ID: %d) shows at (%.1f, %.1f)\n",
                       static_cast<int>(step), kind, id, screen.x, screen.y);
        TracePickupSpritesOnScreen(*pickup, step, kind, id);
    }
}

// Every fifth step, where the view of player 0 shows the middle of each surveillance camera's lit patch
// while the camera is on, with the camera's status.
void TraceCameraBeamsOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (step % 5 != 0 || !ovCreatureSystem::IsUp())
        return;
    mlVector2D screen;
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
    {
        if (!(*creature->GetTypeInfo() == ovCreatureSurveillanceCam::c_typeInfo))
            continue;
        const auto* camera = static_cast<const ovCreatureSurveillanceCam*>(creature);
        // A camera that is off is rejected before its torch is asked for, so the centre is read
        // only for a camera that is on.
        if (camera->GetCameraStatus() == ovCreatureSurveillanceCam::Camera_Off ||
            !ShowsAt(camera->GetTorch()->GetCentre(), screen))
            continue;
        const mlVector3D& centre = camera->GetTorch()->GetCentre();
        kswTraceOutput("ovLevelManager -- step %d: the surveillance camera (Marrow ID: %d) in status %d lights the "
                       "floor round (%.2f, %.2f) at (%.1f, %.1f)\n",
                       static_cast<int>(step), static_cast<int>(camera->GetPlacementId()),
                       static_cast<int>(camera->GetCameraStatus()), centre.x, centre.y, screen.x, screen.y);
    }
}

// Every fifth step, where the view of player 0 shows the middle of the lowest beam of each laser segment
// of each switched-on laser barrier.
void TraceBarriersOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (step % 5 != 0 || !ovCreatureSystem::IsUp())
        return;
    mlVector2D screen;
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
    {
        if (!(*creature->GetTypeInfo() == ovCreatureBarrier::c_typeInfo))
            continue;
        // Looks at the barrier's first visual. A barrier without it, or with its field switched
        // off, gives no line.
        const ovBarrierVisual2* field = static_cast<const ovCreatureBarrier*>(creature)->GetVisual(0);
        if (field == nullptr || !field->IsActive())
            continue;
        for (const ovBarrierVisualComponent& segment : field->GetComponents())
        {
            // The point is in the segment's own space and is carried to the world by the segment's
            // transform, so it follows a barrier standing at any angle.
            if (!ShowsAt(segment.GetTransform().TransformPoint(mlVector3D(0.5f, 0.0f, 0.3f)), screen))
                continue;
            kswTraceOutput("ovLevelManager -- step %d: the barrier (Marrow ID: %d) shows a laser segment at (%.1f, "
                           "%.1f)\n",
                           static_cast<int>(step), static_cast<int>(creature->GetPlacementId()), screen.x, screen.y);
        }
    }
}

// Every fifth step, where the view of player 0 shows the middle of each Vovudedo's figure (its
// "Fulcrum") while its body is in play, standing or, once collected, fading; and, after the body has
// gone, the floor where it last stood.
void TraceVovudedosOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (step % 5 != 0 || !ovCreatureSystem::IsUp())
        return;
    // All marks are cleared first and set again for each Vovudedo met below. A slot that has an
    // identifier but no mark at the end belongs to one that has gone.
    for (VovudedoPlace& place : s_vovudedoPlaces)
        place.m_inPlay = false;
    mlVector2D screen;
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
    {
        ovActorBase* body = creature->GetActor();
        if (!(*creature->GetTypeInfo() == ovCreatureVovudedo::c_typeInfo) || body == nullptr ||
            body->GetActor() == nullptr)
            continue;
        const int id = static_cast<int>(creature->GetPlacementId());
        VovudedoPlace* place = nullptr;
        // Takes the first free slot unless a slot with the same identifier turns up, which wins
        // even after a free one was chosen. With slots 12, 30, -1, -1, Vovudedo 30 gets the second
        // slot again and a new Vovudedo 45 gets the third.
        for (VovudedoPlace& known : s_vovudedoPlaces)
            if (known.m_id == id || (place == nullptr && known.m_id < 0))
                place = &known;
        const mlVector3D at = body->GetPosition();
        if (place != nullptr)
        {
            place->m_id = id;
            place->m_ground = at;
            place->m_inPlay = true;
        }
        spSceneNode* fulcrum = body->GetActor()->FindNode("Fulcrum");
        // A figure without that node is traced at its body's position instead.
        const mlVector3D middle = fulcrum != nullptr ? spSceneUtil::GetWorldSpacePosition(fulcrum) : at;
        if (ShowsAt(middle, screen))
            kswTraceOutput("ovLevelManager -- step %d: the Vovudedo (Marrow ID: %d) %s at (%.2f, %.2f, %.2f) shows at "
                           "(%.1f, %.1f)\n",
                           static_cast<int>(step), id, body->ValidTarget() ? "stands" : "fades", middle.x, middle.y,
                           middle.z, screen.x, screen.y);
    }
    // The place is the last one recorded on a traced step, so it can lag a few steps behind where
    // the body really vanished.
    for (const VovudedoPlace& place : s_vovudedoPlaces)
        if (place.m_id >= 0 && !place.m_inPlay && ShowsAt(place.m_ground, screen))
            kswTraceOutput("ovLevelManager -- step %d: the floor where the Vovudedo (Marrow ID: %d) stood shows at "
                           "(%.1f, %.1f)\n",
                           static_cast<int>(step), place.m_id, screen.x, screen.y);
}

// Every fifth step, the fight as the view of player 0 shows it: where the player stands, its facing and
// health, and where each creature with a body in play stands (the Vovudedos have their own line) with
// its health, and where the view shows it.
void TraceFightOnScreen()
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (step % 5 != 0 || !ovCreatureSystem::IsUp())
        return;
    ovCreatureBase* player = ovPlayerManager::GetInstance()->GetFirstPlayer();
    if (player != nullptr)
    {
        const mlVector3D at = player->GetPosition();
        const mlTransform* body =
            player->GetNode() != nullptr ? player->GetNode()->GetLocalToParentTransform() : nullptr;
        // Two angles are given because they have different sources: the facing the player creature
        // keeps, or else its orientation, and the turn of its scene node. A player without a node
        // transform shows 0 for the second.
        kswTraceOutput("ovLevelManager -- step %d: the player stands at (%.3f, %.3f, %.3f) facing %.4f, its body %.4f, "
                       "with health %.1f\n",
                       static_cast<int>(step), at.x, at.y, at.z,
                       player->GetTypeInfo() == &ovPlayerCreature::c_typeInfo
                           ? static_cast<ovPlayerCreature*>(player)->GetFacingAngle()
                           : ovScriptRoutines::ExtractSafeAxisZ(player->GetOrientation()),
                       body != nullptr ? ovScriptRoutines::ExtractSafeAxisZ(body->GetRotation()) : 0.0f,
                       player->GetCurrentHealth());
    }
    mlVector2D screen;
    for (ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature(); creature != nullptr;
         creature = creature->GetNextActive())
    {
        // A portal has no body: where its ring on the floor shows while it can be shot and while it bursts.
        if (*creature->GetTypeInfo() == ovCreatureDestructiblePortal::c_typeInfo)
        {
            const auto* portal = static_cast<const ovCreatureDestructiblePortal*>(creature);
            const mlVector3D at = creature->GetPosition();
            // (-1, -1) stands for a point the view does not show, so the line with the portal's
            // state still appears.
            if (!ShowsAt(at, screen))
                screen = mlVector2D(-1.0f, -1.0f);
            if (portal->ValidTarget() || portal->GetExplosion() != nullptr)
                kswTraceOutput("ovLevelManager -- step %d: the portal (Marrow ID: %d) %s at (%.2f, %.2f, %.2f) "
                               "shows at (%.1f, %.1f)\n",
                               static_cast<int>(step), static_cast<int>(creature->GetPlacementId()),
                               portal->ValidTarget() ? "open" : "bursting", at.x, at.y, at.z, screen.x, screen.y);
            // Portals end here, before the tests for a body, which would otherwise drop them
            // without a trace.
            continue;
        }
        ovActorBase* body = creature->GetActor();
        // Leaves out the player, who has a line above, the Vovudedos, which are traced elsewhere,
        // and creatures whose body is missing or dead.
        if (creature == player || *creature->GetTypeInfo() == ovCreatureVovudedo::c_typeInfo || body == nullptr ||
            body->GetActor() == nullptr || body->IsDead())
            continue;
        const mlVector3D at = body->GetPosition();
        if (!ShowsAt(at, screen))
            screen = mlVector2D(-1.0f, -1.0f);
        kswTraceOutput("ovLevelManager -- step %d: the %s (Marrow ID: %d) with health %.1f stands at (%.2f, %.2f, "
                       "%.2f) showing at (%.1f, %.1f)\n",
                       static_cast<int>(step), creature->GetTypeInfo()->name(),
                       static_cast<int>(creature->GetPlacementId()), body->GetHealth(), at.x, at.y, at.z, screen.x,
                       screen.y);
        // Where each of the Dezev's lit laser wrists shows, after the displayed frame that shows it.
        if (body->GetTypeInfo() == &ovActorDezev::c_typeInfo)
        {
            kswTraceOutput("ovLevelManager -- step %d: the Dezev's points show in refresh %llu\n",
                           static_cast<int>(step), static_cast<unsigned long long>(gsDisplayedFrames()));
            for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
            {
                const ovDezevTentacle* tentacle = static_cast<ovActorDezev*>(body)->GetTentacle(i);
                // The laser must be on and have a node before the wrist's position is asked for.
                if (tentacle == nullptr || !tentacle->IsLaserOn() || tentacle->GetLaserNode() == nullptr)
                    continue;
                const mlVector3D wrist = spSceneUtil::GetWorldSpacePosition(tentacle->GetLaserNode());
                if (ShowsAt(wrist, screen))
                    kswTraceOutput("ovLevelManager -- step %d: the Dezev's laser %d at (%.2f, %.2f, %.2f) shows at "
                                   "(%.1f, %.1f)\n",
                                   static_cast<int>(step), i, wrist.x, wrist.y, wrist.z, screen.x, screen.y);
            }
        }
        // The first target point of the Zazadi (its chest, round which its glow's sprites pulse) and of the
        // tall Zivuvod brother (his root on the lower deck is below the view from the upper one).
        mlVector3D target;
        // The order counts: the type is tested first, then the target is filled in, and only then
        // is it projected. The target has no meaning when an earlier test fails.
        if ((*creature->GetTypeInfo() == ovCreatureZazadi::c_typeInfo ||
             *creature->GetTypeInfo() == ovCreatureZivuvodTall::c_typeInfo) &&
            body->GetTargetPosition(0, target) && ShowsAt(target, screen))
            kswTraceOutput(
                "ovLevelManager -- step %d: the %s's first target point shows at (%.1f, %.1f) in refresh "
                "%llu\n",
                static_cast<int>(step), creature->GetTypeInfo()->name(), screen.x, screen.y,
                static_cast<unsigned long long>(gsDisplayedFrames()));
        // The Dezev's shots so far, each kind's count of shots and hits, every fiftieth step.
        if (*creature->GetTypeInfo() == ovCreatureDezev::c_typeInfo && step % 50 == 0)
            for (ovDezevShot kind : {ovDezevShot_Green, ovDezevShot_Carona, ovDezevShot_Firey})
                kswTraceOutput("ovLevelManager -- step %d: %s\n", static_cast<int>(step),
                               ovDezevShotTraceLine(kind).c_str());
    }
}

// Every hundredth step, each incidental object in play: its prototype's name, or a piece's node name,
// where it stands, and the update logic that moves it ("still" for none).
void TraceIncidentalsInPlay(const ovIncidentalScene* scene)
{
    const int32_t step = ovGame::GetSimulationFrameCounter();
    if (scene == nullptr || step % 100 != 0)
        return;
    for (int i = 0; i < scene->ObjectCount(); ++i)
    {
        const ovIncidentalObject& object = *scene->Object(i);
        if (!object.IsActive())
            continue;
        const ovIncidentalPrototype* prototype = scene->Prototype(object.m_prototypeIndex);
        // A piece has no prototype of its own and takes the name of its scene node. An object with
        // neither has an empty name but is still traced.
        const char* name = prototype != nullptr  ? prototype->GetName()
                           : object.m_sceneNode != nullptr ? object.m_sceneNode->GetName()
                                                          : "";
        const ovIncidentalUpdateLogic* logic = scene->LogicSet().UpdateLogic(object.m_updaterIndex);
        const mlVector3D at = object.m_transform.GetTranslation();
        // The last three strings make up the ending: with an update logic it reads moves under
        // "name", and without one it reads moves still.
        kswTraceOutput("ovLevelManager -- step %d: the incidental \"%s\" at (%.2f, %.2f, %.2f) moves %s%s%s\n",
                       static_cast<int>(step), name, at.x, at.y, at.z, logic != nullptr ? "under \"" : "still",
                       logic != nullptr ? logic->GetName().c_str() : "", logic != nullptr ? "\"" : "");
    }
    // The objects with behaviour of their own: drawn or not by the last cull, and where the view shows
    // the parts of their tree.
    mlVector2D screen;
    for (int i = 0; i < scene->StreamlinedObjectCount(); ++i)
    {
        const ovIncidentalObjectStreamlined& object = *scene->StreamlinedObject(i);
        const ovIncidentalPrototype* prototype = scene->Prototype(object.m_prototypeIndex);
        if (!object.IsActive() || prototype == nullptr)
            continue;
        const mlVector3D at = object.m_transform.GetTranslation();
        kswTraceOutput("ovLevelManager -- step %d: the incidental \"%s\" at (%.2f, %.2f, %.2f) is %s\n",
                       static_cast<int>(step), prototype->GetName(), at.x, at.y, at.z,
                       object.m_visibility == 1 ? "drawn" : "not drawn");
        // The parts are followed for objects that were drawn and whose prototype has a scene. The
        // others keep the one line above.
        if (object.m_visibility != 1 || prototype->m_scene == nullptr)
            continue;
        for (const spSceneNode* part = prototype->m_scene->GetFirstChild(); part != nullptr;
             part = part->GetNextSibling())
        {
            const mlTransform* local = part->GetLocalToParentTransform();
            // The centre goes from the part's space to the object's and from there to the world. A
            // part without a transform already lies in the object's space, so the first step is
            // left out.
            const mlVector3D centre = object.m_transform.TransformPoint(
                local != nullptr ? local->TransformPoint(part->GetBoundingVolume().GetSphereCentre())
                                 : part->GetBoundingVolume().GetSphereCentre());
            if (!ShowsAt(centre, screen))
                screen = mlVector2D(-1.0f, -1.0f);
            kswTraceOutput("ovLevelManager -- step %d: its part \"%s\" at (%.2f, %.2f, %.2f) shows at (%.1f, %.1f)\n",
                           static_cast<int>(step), part->GetName(), centre.x, centre.y, centre.z, screen.x, screen.y);
        }
    }
}

} // namespace

// Lets other code trace a point under its own name without knowing the view. A point that the view
// does not show gives no line at all.
void ovLevelManager::TraceOnScreen(const char* who, const char* what, const mlVector3D& world)
{
    mlVector2D screen;
    if (ShowsAt(world, screen))
        kswTraceOutput("%s -- %s at (%.2f, %.2f, %.2f) in step %d shows at (%.1f, %.1f)\n", who, what, world.x, world.y,
                       world.z, static_cast<int>(ovGame::GetSimulationFrameCounter()), screen.x, screen.y);
}

void ovLevelManager::Update(float dt)
{
    // The traces come before the updates, so they describe the state that the last drawn frames
    // were made from and not the one about to be computed.
    TraceBoltsOnScreen();
    TraceDezevShotsOnScreen();
    TracePickupsOnScreen();
    TraceCameraBeamsOnScreen();
    TraceBarriersOnScreen();
    TraceVovudedosOnScreen();
    TraceFightOnScreen();
    TraceIncidentalsInPlay(m_incidentalScene);
    // Creatures are stepped before cutscenes, and the time step is copied into the work. Each has
    // its own profiler key, and switching a key off stops that update.
    Timed(static_cast<utExecution>(67), [dt] { ovCreatureSystem::Update(dt); });
    Timed(static_cast<utExecution>(68), [dt] { ovCutSceneSystem::Update(dt); });
}

// Restarts the sub-level without reading its static scene again. Everything that can hold an actor
// is taken down first, the actor pool is checked, and then the creatures, cutscenes, effects and
// scenery are built anew in much the same order as at the first start.
void ovLevelManager::Reset()
{
    // Paired with the return to real time at the end. The method has no return in between, and one
    // added there would leave the slower mode set.
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    if (ovScheduledObjectArchive* scheduled = ovScheduledObjectArchive::GetInstance())
        scheduled->EndAll();
    if (ovParticleGroupArchive* stems = ovParticleGroupArchive::s_instance)
        stems->Reset();
    if (m_incidentalScene != nullptr)
    {
        m_incidentalScene->DestroyAllObjects();
        m_incidentalScene->ReleaseEvent();
    }
    ovCutSceneSystem::Shutdown();
    ovCreatureSystem::Shutdown();
    // The queen's sound is restarted and not started afresh, because its start lies in
    // LoadSoundInfo, which Reset does not call.
    if (ovQueenLevelSound::IsActive())
    {
        if (ovQueenLevelSound::Instance() == nullptr)
            KSW_FATAL("ovQueenLevelSound not instantiated!\n");
        ovQueenLevelSound::Instance()->Restart();
    }
    // Must stand after the cutscenes and creatures have shut down and before new creatures take
    // actors. An actor still allocated here means that something kept one across the restart,
    // which is fatal.
    if (const ovActorPool* pool = ovAnimationManager::GetActorPool())
    {
        const int allocated = pool->TotalAllocatedActorCount();
        if (allocated != 0)
            KSW_FATAL("ovLevelManager::Reset() -- (%i) actors are still allocated at end of shutdown",
                      allocated);
    }
    // The lift cranes' table keeps none of the creatures gone.
    ovIncidentalObjectStreamlined_LiftCrane::ClearSpawners();
    // The creatures come before the cutscenes, as in Startup. The static scene, its collision and
    // its sound data are kept.
    Startup_CreatureSystem();
    ovCutSceneSystem::Startup();
    Startup_EffectsObjectsScene();
    if (m_incidentalScene != nullptr)
        m_incidentalScene->CreateEvent();
    // Reads the placements again and keeps the prototypes. In a level without an incidental scene
    // it does nothing.
    Reset_IncidentalScene();
    if (ovAfterImageArchive* archive = ovAfterImageArchive::GetInstance())
        archive->Reset();
    if (ovGame::s_instance != nullptr && ovGame::s_instance->GetHUD() != nullptr)
        ovGame::s_instance->GetHUD()->Restart();
    if (m_levelModel != nullptr)
        m_levelModel->Reset();
    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
}

namespace
{

// Where the view of player 0 shows the centres of the player's body parts.
void TracePlayerOnScreen(const ovCreatureBase& player)
{
    // The parts are looked up by name in the player's tree, and one that is not found is skipped
    // while the others are still traced.
    static const char* const c_parts[] = {"Head_geo", "Jacket_geo", "Pelvis_geo", "LShin_geo", "RShin_geo"};
    const ovGame* game = ovGame::s_instance;
    spSceneNode* body = player.GetNode();
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr || body == nullptr ||
        game->GetView(0)->GetSceneDisplay() == nullptr)
        return;
    for (const char* part : c_parts)
    {
        spSceneNode* node = body->FindNode(part);
        if (node == nullptr)
            continue;
        const spBoundingVolume& bounds = node->GetBoundingVolume();
        mlTransform world;
        // Bounding spheres are in each node's own space, so every part needs its own transform to
        // the world.
        spSceneUtil::BuildLocalToWorldTransform(world, node);
        mlVector2D screen;
        if (ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(),
                                           world.TransformPoint(bounds.GetSphereCentre()), screen))
            kswTraceOutput("ovLevelManager -- the player's \"%s\" shows at (%.1f, %.1f)\n", part, screen.x,
                           screen.y);
    }
}

// Where the view of player 0 shows the centres of the incidental objects the last frame drew.
void TraceIncidentalsOnScreen(const ovIncidentalScene& scene)
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr ||
        game->GetView(0)->GetSceneDisplay() == nullptr)
        return;
    for (int i = 0; i < scene.ObjectCount(); ++i)
    {
        const ovIncidentalObject& object = *scene.Object(i);
        const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
        // The visibility is what the last cull left, so this has to run while the objects still
        // carry it, before the scene is shut down.
        if (!object.IsActive() || object.m_visibility != 1 || prototype == nullptr)
            continue;
        // The middle of the prototype's box in its own space: from (0, 0, 0) to (2, 4, 6) it is
        // (1, 2, 3). The object's transform then carries it to its place in the level.
        const mlVector3D centre = (prototype->m_boundingBox.m_min + prototype->m_boundingBox.m_max) * 0.5f;
        mlVector2D screen;
        if (ovPickUtil::WorldToScreenCoord(*game->GetView(0)->GetSceneDisplay(),
                                           object.m_transform.TransformPoint(centre), screen))
            kswTraceOutput("ovLevelManager -- the incidental \"%s\" shows at (%.1f, %.1f)\n", prototype->GetName(),
                           screen.x, screen.y);
    }
}

} // namespace

void ovLevelManager::Shutdown()
{
    if (m_incidentalScene != nullptr)
    {
        // Traced first, because the objects and prototypes it reads go with the scene's shutdown
        // on the next lines.
        TraceIncidentalsOnScreen(*m_incidentalScene);
        m_incidentalScene->Shutdown();
        delete m_incidentalScene;
        m_incidentalScene = nullptr;
    }
    // The cutscenes go before the creatures, in the same order as in Reset.
    ovCutSceneSystem::Shutdown();
    // Where the level leaves the player.
    if (ovCreatureBase* player = ovCreatureSystem::IsUp() ? ovPlayerManager::GetInstance()->GetFirstPlayer() : nullptr)
    {
        // Everything in this block reads the player, so it has to stay ahead of the shutdown of
        // the creature system below.
        const mlVector3D position = player->GetPosition();
        // The cast is valid for the player creature's own type alone. Any other creature in the
        // first player's place is traced as facing 0.
        const float facing = player->GetTypeInfo() == &ovPlayerCreature::c_typeInfo
                                 ? static_cast<ovPlayerCreature*>(player)->GetFacingAngle()
                                 : 0.0f;
        kswTraceOutput("ovLevelManager -- the player ends at (%.3f, %.3f, %.3f) facing %.4f radians\n", position.x,
                       position.y, position.z, facing);
        if (const mlTransform* body = player->GetNode() != nullptr ? player->GetNode()->GetLocalToParentTransform()
                                                                   : nullptr)
            kswTraceOutput("ovLevelManager -- the player's body faces %.4f radians\n",
                           ovScriptRoutines::ExtractSafeAxisZ(body->GetRotation()));
        TracePlayerOnScreen(*player);
        TraceTyreFireOnScreen();
        TraceSunOnScreen();
        TraceFogOnScreen();
        // What the head-up display shows of the player.
        const int32_t record = player->GetTypeInfo() == &ovPlayerCreature::c_typeInfo
                                   ? static_cast<ovPlayerCreature*>(player)->GetRegistration().m_metaGamePlayer
                                   : -1;
        if (ovMetaGameTransientData::IsStarted() && record >= 0 &&
            record < ovMetaGameTransientData::GetPlayerRecordCount())
            kswTraceOutput(
                "ovLevelManager -- the player has health %.3f of %.3f, %d lives and %d smart bombs, score %d\n",
                player->GetCurrentHealth(), player->GetMaxHealth(),
                static_cast<int>(ovMetaGameTransientData::GetPlayerLives(record)),
                static_cast<int>(ovMetaGameTransientData::GetSmartBombAmmo(record)),
                static_cast<int>(ovMetaGameTransientData::GetScore(record)));
        if (ovMetaGameTransientData::IsStarted() && record >= 0 &&
            record < ovMetaGameTransientData::GetPlayerRecordCount())
        {
            // These are the counts for this sub-level alone, read under the same range test as
            // above.
            const ovMetaGameStatistics& statistics =
                ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, record);
            kswTraceOutput("ovLevelManager -- the player's Vovudedo: %u spawned, %u collected, %u killed\n",
                           static_cast<unsigned>(statistics.GetVovudedoSpawned()),
                           static_cast<unsigned>(statistics.GetVovudedoCollected()),
                           static_cast<unsigned>(statistics.GetVovudedoKilled()));
        }
    }
    // Comes after the last use of the player pointer, which must not be used from here on.
    ovCreatureSystem::Shutdown();
    if (ovQueenLevelSound::IsActive())
        ovQueenLevelSound::Shutdown();
    // The view's nodes go with the scene tree.
    m_levelCollisionSceneNode = nullptr;
    m_levelCollisionSceneNormalsNode = nullptr;
}
