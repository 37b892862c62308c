#include "game/core/OV_Event.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/core/OV_LevelManager.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_TestLevelFiles.h"
#include "tests/physics/PL_SceneFixtures.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_LevelDetails.h"
#include "game/core/OV_LevelModel.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupPlaced.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_MultipassShaderElementBehaviour.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_TyreFireBehaviours.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Dictionary.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneGBSP.h"
#include "render/device/SP_NameRegistry.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace
{

using ovTest::MakeNode;

// A sub-level "test" in "levels/test" (configured without its trailing '/'): chunks 00 (in its zip),
// 01, 05 and 31, a chunk 07 whose first block has no type, a chunk 32, the BSP world of one floor
// square, a collision scene, details, an effects model and a placement database without creatures.
class ovLevelManagerTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        m_savedMode = kswPerformanceManagerGetMode();
        m_config.m_sceneDirectory = "levels/test";
        m_config.m_defaultScene = "test";
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxRegisterGBSPTree();
        ovCollisionManager::Startup();
        m_savedPartition = g_videoMemoryUserPartition;
        m_partition = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_partition;
        m_sceneTree = new ovSceneTreeManager(m_scene, false, true);
        m_scheduled = new ovScheduledObjectArchive;
        // The pools from the dependency manager's counts (every level's tyre-fire budget).
        ovDependancyManager::Startup();
        ovGraphicsEventsManager::Startup();
        // Type-0 stems for the fire wires' six flames and the tyre fires' flames and smoke.
        static const ovEmitterStemDistribution stems[] = {
            {100, 10, ovParticleEmitterType_Standard, nullptr},
            {120, 4, ovParticleEmitterType_Gemini, nullptr},
        };
        m_stems = new ovParticleGroupArchive(stems, 2);
        WriteLevel();
    }
    void TearDown() override
    {
        if (m_manager != nullptr)
        {
            m_manager->Shutdown();
            delete m_manager;
        }
        if (ovSoundSystem3::Instance() != nullptr)
        {
            ovSoundSystem3::Shutdown();
            ovSoundList::DestroyAllSoundProperties();
        }
        if (ovEvent::IsStarted())
            ovEvent::Shutdown();
        m_random.reset();
        ovGraphicsEventsManager::Shutdown();
        ovDependancyManager::Shutdown();
        delete m_stems;
        delete m_scheduled;
        while (m_scene.GetFirstChild() != nullptr)
            delete m_scene.GetFirstChild();
        delete m_sceneTree;
        g_videoMemoryUserPartition = m_savedPartition;
        delete m_partition;
        ovCollisionManager::Shutdown();
        spNameRegistry::Shutdown();
        dkDictionaryManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        // A reset ends in real-time mode, in which the device draws the frame-rate indicator.
        kswPerformanceManagerSetMode(m_savedMode);
        hrTest::Folder::TearDown();
    }

    void WriteLevelFile(const std::string& name, const std::string& bytes)
    {
        Write("host/levels/test/" + name, bytes);
    }
    void WriteChunk(const std::string& name, spSceneNode* root)
    {
        WriteLevelFile(name + ".sbin", ovTest::SceneFileBytes(*root));
        delete root;
    }

    void WriteLevel()
    {
        WriteLevelFile("creature.tmd", ovTest::CreatureDictionaryText());
        WriteLevelFile("creature_Demo.tdb", ovTest::CreatureDatabaseText({{1, "", false}}));
        WriteLevelFile("LevelDetails.stxt",
                       ovTest::LevelDetailsText({{"L0", 30.0f}, {"L", 60.0f}}, "Creatures"));

        spSceneNode* chunk = MakeNode("chunk0");
        MakeNode<spInformationNode>("ExporterInfo", chunk);
        MakeNode("ground", MakeNode("L0", chunk));
        spSceneNode* l1 = MakeNode("L1", chunk);
        MakeNode("inst_a", MakeNode("L1_instancetree", l1));
        MakeNode("glass", MakeNode("wall_translucent", MakeNode("wall", l1)));
        MakeNode<spxEffectGroup>("MasterEffectGroup", chunk);
        const std::string chunk0 = ovTest::SceneFileBytes(*chunk);
        delete chunk;
        WriteLevelFile("test00.zip", hrTest::MakeZip({{"test00.sbin", chunk0}}));

        chunk = MakeNode("chunk1");
        MakeNode("far_a", MakeNode("Floor", chunk));
        MakeNode<spxEffectGroup>("fx", MakeNode("MasterActorGroup", MakeNode("L3", chunk)));
        WriteChunk("test01", chunk);
        chunk = MakeNode("chunk5");
        MakeNode("bridge", MakeNode("L2", chunk));
        WriteChunk("test05", chunk);
        WriteLevelFile("test07.sbin", "KELP");
        chunk = MakeNode("chunk31");
        MakeNode("last", MakeNode("L4", chunk));
        WriteChunk("test31", chunk);
        chunk = MakeNode("chunk32");
        MakeNode("never", MakeNode("L0", chunk));
        WriteChunk("test32", chunk);

        spSceneNode* bsp = MakeNode("bsp");
        auto* tree = MakeNode<spxGBSPTree>("world", bsp);
        const spxGBSPLeaf floor = spTest::Floor(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f, 0, 0);
        EXPECT_TRUE(tree->Build(nullptr, 0, &floor, 1, -1, 1));
        WriteChunk("test_GBSP", bsp);

        WriteLevelFile("test.collisionScene", plSceneTest::WriteSceneFile(plSceneTest::SmallScene(), false));

        spSceneNode* effects = MakeNode("effects");
        MakeNode("FX_tyrefire_1", effects)->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        MakeNode("FX_tyrefire_2", effects)->SetPosition(mlVector3D(4.0f, 5.0f, 6.0f));
        // A tyre fire where the empty object stands ends the list: the next one never burns.
        MakeNode("FX_tyrefire_3", effects)->SetPosition(mlVector3D(100000.0f, 100000.0f, 100000.0f));
        MakeNode("FX_tyrefire_4", effects)->SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
        MakeNode("FX_firestart_1", effects)->SetPosition(mlVector3D(0.0f, 0.0f, 1.0f));
        MakeNode("FX_firestart_2", effects); // no end: skipped
        MakeNode("FX_firestart_3", effects)->SetPosition(mlVector3D(7.0f, 0.0f, 0.0f));
        MakeNode("FX_fireend_3", effects)->SetPosition(mlVector3D(8.0f, 0.0f, 0.0f));
        MakeNode("FX_fireend_1", effects)->SetPosition(mlVector3D(0.0f, 0.0f, 9.0f));
        WriteChunk("test_FX", effects);
    }

    void StartLevel()
    {
        m_manager = new ovLevelManager;
        m_manager->Startup(&m_scene);
        m_manager->Startup_EffectsObjectsScene();
    }

    // The names below the node, depth first, the node itself left out.
    static std::vector<std::string> NamesBelow(spSceneNode& node)
    {
        std::vector<std::string> names;
        for (spSceneNode* n = spSceneUtil::GetNextInTreeTraversal(&node, &node); n != nullptr;
             n = spSceneUtil::GetNextInTreeTraversal(&node, n))
            if (n->GetName()[0] != '\0')
                names.emplace_back(n->GetName());
        return names;
    }

    // The disc's demo level started with the game's sound layer (without a driver) and the events, its
    // meshes in memory vertex sets.
    void StartDemoLevel()
    {
        hrTest::UseRepositoryDisc();
        m_config.m_sceneDirectory = "levels/demo/";
        m_config.m_defaultScene = "demo";
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::Startup();
        m_device = std::make_unique<spTest::TestRenderDevice>();
        spTest::UseMemoryVertexSets(*m_device);
        m_textures = std::make_unique<spTextureArchiveSimple>();
        m_config.m_enableCantor = false;
        ovEvent::Startup();
        m_random = std::make_unique<shRandom>();
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();
        StartLevel();
    }
    // The demo's mesh of the floor and the wall, in detail level 0.
    spMeshSurface* DemoFloor() const
    {
        spSceneNode* group = m_manager->GetLevelModel()->GetStaticGroup(0);
        spMeshSurface* mesh = nullptr;
        for (spSceneNode* n = group->GetFirstChild(); n != nullptr; n = n->GetNextSibling())
            if (n->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation())
                mesh = static_cast<spMeshSurface*>(n);
        return mesh;
    }

    // The device and textures the level's meshes use outlive the level (TearDown shuts it down).
    std::unique_ptr<spTest::TestRenderDevice> m_device;
    std::unique_ptr<spTextureArchiveSimple> m_textures;
    shGameConfig m_config;
    std::unique_ptr<shRandom> m_random;
    ovDynamicLightingControl m_lighting;
    ovModelArchive m_models;
    spSceneNode m_scene;
    ovSceneTreeManager* m_sceneTree = nullptr;
    spVideoMemoryPartition* m_partition = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
    ovScheduledObjectArchive* m_scheduled = nullptr;
    ovParticleGroupArchive* m_stems = nullptr;
    ovLevelManager* m_manager = nullptr;
    kswPerformanceMode m_savedMode = kswPerformanceMode_NonRealTime;
};

TEST_F(ovLevelManagerTest, LoadsTheChunksIntoTheirDetailLevels)
{
    StartLevel();
    ovLevelModel* model = m_manager->GetLevelModel();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->GetName(), "test");
    EXPECT_STREQ(m_manager->GetBackgroundSceneNode()->GetName(), "Background (static) Scene");
    EXPECT_EQ(model->GetLodNode(0)->GetDistance(), 30.0f);
    EXPECT_EQ(model->GetLodNode(3)->GetDistance(), 60.0f);

    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesBelow(*model->GetStaticGroup(0)), (Names{"ground"}));
    EXPECT_EQ(NamesBelow(*model->GetStaticGroup(1)), (Names{"wall", "glass"})); // glass: translucent holder
    EXPECT_EQ(NamesBelow(*model->GetTranslucentHolder(1)), (Names{"glass"}));
    EXPECT_EQ(NamesBelow(*model->GetInstanceTreeHolder(1)), (Names{"inst_a"}));
    EXPECT_EQ(NamesBelow(*model->GetStaticGroup(2)), (Names{"bridge"}));
    EXPECT_EQ(NamesBelow(*model->GetStaticGroup(4)), (Names{"last"}));
    EXPECT_EQ(NamesBelow(*model->GetStaticGroup(5)), (Names{"far_a"}));
    // Chunk 32 is never read.
    EXPECT_EQ(m_scene.FindNode("never"), nullptr);
    // The actor group went under its profile node, its effect group drawn without depth writes.
    spSceneNode* actors = model->GetLodNode(3)->FindNode("MasterActorGroup");
    ASSERT_NE(actors, nullptr);
    EXPECT_STREQ(actors->GetParent()->GetName(), "ProfileNode");
    spSceneNode* fx = actors->FindNode("fx");
    ASSERT_NE(fx->GetRenderBehaviour(), nullptr);
    EXPECT_TRUE(fx->GetRenderBehaviour()->GetTypeInformation() ==
                ovPreciseColorBlendAndDepthWriteClearBehaviour::GetStaticTypeInformation());
    EXPECT_EQ(NamesBelow(*model->GetMasterEffectGroupsSwitcher()), (Names{"MasterEffectGroup"}));
    // The lighting switcher stands at the top of the level model, over all it held.
    ASSERT_EQ(model->GetChildCount(), 1);
    EXPECT_TRUE(model->GetFirstChild()->GetTypeInformation() ==
                ovDynamicLightingDomainSwitcher::GetStaticTypeInformation());
    EXPECT_STREQ(model->GetFirstChild()->GetFirstChild()->GetName(), "ExporterInfo");
    EXPECT_EQ(m_manager->GetLevelDetails().GetDynamicLightingDomain(), ovDynamicLightingDomain_Creatures);
    EXPECT_TRUE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, "L0_instancetree"));
    EXPECT_TRUE(spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, "caustic_mesh"));
    // The incidental scene takes the details' clip distances.
    ASSERT_NE(m_manager->GetIncidentalScene(), nullptr);
    EXPECT_EQ(m_manager->GetIncidentalScene()->GetClipDistanceForLOD(0), 30.0f);
    EXPECT_EQ(m_manager->GetIncidentalScene()->GetClipDistanceForLOD(8), 60.0f);
    EXPECT_EQ(m_manager->GetIncidentalScene()->GetClipDistanceForLOD(9), 1000.0f);
    EXPECT_TRUE(ovCreatureSystem::IsUp());
    EXPECT_EQ(ovCreatureSystem::GetTotalCreatures(), 0);
    EXPECT_TRUE(ovCutSceneSystem::IsUp());
}

TEST_F(ovLevelManagerTest, TheBspWorldAndTheCollisionSceneCollide)
{
    StartLevel();
    ASSERT_NE(m_manager->GetBSPWorld(), nullptr);
    ASSERT_EQ(ovCollisionManager::GetDatabases().size(), 1u);
    plSceneIntersectionResult result = plSceneTest::Fresh();
    EXPECT_TRUE(plCollisionScene::GetIntersection(result, mlVector3D(3.0f, 4.0f, 10.0f),
                                                  mlVector3D(3.0f, 4.0f, -10.0f), 0x10000));
    EXPECT_NEAR(result.m_position.z, 0.0f, 1e-4f);
    result = plSceneTest::Fresh();
    EXPECT_FALSE(plCollisionScene::GetIntersection(result, mlVector3D(80.0f, 4.0f, 10.0f),
                                                   mlVector3D(80.0f, 4.0f, -10.0f), 0x10000));
    // The collision scene is read, with rebound and friction taken off its surfaces.
    EXPECT_NE(plCollisionScene::GetHeightmapData(), nullptr);
    EXPECT_NE(plCollisionScene::GetFaceData(), nullptr);
}

TEST_F(ovLevelManagerTest, EffectsObjectsArePlacedAndPlacedAgainOnReset)
{
    StartLevel();
    auto activeFires = [this]
    {
        std::vector<float> xs;
        for (int type : {0, 7})
            for (int i = 0; i < m_stems->GetStemCount(type); ++i)
            {
                ovParticleEmitterStem* stem = m_stems->GetStem(type, i);
                // The wires' flames keep their emitters at the origin: left out.
                if (stem->InUse() && stem->GetPosition().x != 0.0f)
                    xs.push_back(stem->GetPosition().x * 10.0f + static_cast<float>(stem->GetType()));
            }
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    // Each tyre fire: flames and base smoke on type-0 stems, the column on a type-7 one.
    const std::vector<float> fires = {10.0f, 10.0f, 17.0f, 40.0f, 40.0f, 47.0f};
    EXPECT_EQ(activeFires(), fires);
    const auto* smoke = static_cast<ovParticleEmitterBehaviour_TyreFireSmoke*>(
        m_stems->GetStem(7, 0)->GetOwner());
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetStem()->GetPosition().z, 6.0f);
    EXPECT_EQ(smoke->m_nextGust, 1.0f);

    // Two fire wires: the lone "firestart" places none and the search goes on past it. Each burns three
    // flames (4 points).
    EXPECT_EQ(m_scheduled->GetFloatingObjectCount(), 2);
    int flames = 0;
    for (int i = 0; i < m_stems->GetStemCount(0); ++i)
        flames += m_stems->GetStem(0, i)->InUse() && m_stems->GetStem(0, i)->GetPosition().x == 0.0f ? 1 : 0;
    EXPECT_EQ(flames, 6);

    m_manager->Reset();
    EXPECT_EQ(activeFires(), fires);
    // The ended wires stay with the archive; two new ones run.
    EXPECT_EQ(m_scheduled->GetFloatingObjectCount(), 4);
    EXPECT_TRUE(ovCreatureSystem::IsUp());
    EXPECT_EQ(m_manager->GetLevelModel()->GetFadeValue(), 1.0f);
}

TEST_F(ovLevelManagerTest, WithoutAFreeColumnStemATyreFireBurnsWithoutItsSmokeColumn)
{
    // One type-7 stem for the two fires: the first takes it, the second burns without its column.
    delete m_stems;
    static const ovEmitterStemDistribution stems[] = {
        {100, 10, ovParticleEmitterType_Standard, nullptr},
        {120, 1, ovParticleEmitterType_Gemini, nullptr},
    };
    m_stems = new ovParticleGroupArchive(stems, 2);
    StartLevel();
    std::vector<float> started;
    for (int type : {0, 7})
        for (int i = 0; i < m_stems->GetStemCount(type); ++i)
        {
            ovParticleEmitterStem* stem = m_stems->GetStem(type, i);
            // The wires' flames (emitters at the origin) left out.
            if (stem->InUse() && stem->GetPosition().x != 0.0f)
                started.push_back(stem->GetPosition().x * 10.0f + static_cast<float>(stem->GetType()));
        }
    std::sort(started.begin(), started.end());
    const std::vector<float> fires = {10.0f, 10.0f, 17.0f, 40.0f, 40.0f};
    EXPECT_EQ(started, fires);
}

TEST_F(ovLevelManagerTest, TheCollisionSceneViewHidesTheNearLevels)
{
    m_config.m_loadCollisionSceneView = true;
    StartLevel();
    spSceneNode* view = m_scene.FindNode("Collisions Display");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFirstChild(), ovLevelManager::m_levelCollisionSceneNormalsNode);
    EXPECT_STREQ(view->GetFirstChild()->GetName(), "Scene Normals");
    ASSERT_NE(ovLevelManager::m_levelCollisionSceneNode, nullptr);
    EXPECT_STREQ(ovLevelManager::m_levelCollisionSceneNode->GetName(), "Scene Display");
    EXPECT_TRUE(ovLevelManager::m_levelCollisionSceneNode->HasAttribute(0x2));
    EXPECT_FALSE(ovLevelManager::m_levelCollisionSceneNormalsNode->HasAttribute(0x2));
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(m_manager->GetLevelModel()->GetLodNode(level)->IsVisible(), level == 5) << level;
}

TEST_F(ovLevelManagerTest, ABspChunkWithoutATreeGetsNoDatabase)
{
    WriteChunk("test_GBSP", MakeNode("no tree"));
    StartLevel();
    EXPECT_EQ(m_manager->GetBSPWorld(), nullptr);
    EXPECT_TRUE(ovCollisionManager::GetDatabases().empty());
    // The chunk still joins the scene.
    EXPECT_NE(m_scene.FindNode("no tree"), nullptr);
}

TEST_F(ovLevelManagerTest, UnusableLevelDataIsFatalWithItsName)
{
    auto* unknown = MakeNode("chunk");
    std::string bytes = ovTest::SceneFileBytes(*unknown);
    delete unknown;
    // The block type "SceneNode" becomes a class nobody registered.
    bytes.replace(bytes.find("SceneNode"), 9, "SceneNodX");
    WriteLevelFile("test01.sbin", bytes);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            StartLevel();
        },
        "ovLoadLevelChunk\\(\\) -- test01.sbin holds a node of class \"SceneNodX\", which is not registered");

    WriteLevel();
    WriteLevelFile("test.collisionScene", std::string("KELP") + std::string(4, '\x7F'));
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            StartLevel();
        },
        "ovLevelManager::LoadCollisionScene\\(\\) -- [^ ]*test.collisionScene could not be read "
        "\\(damaged at byte [0-9]+\\)");

    WriteLevel();
    m_config.m_enableSoftImageAxis = true;
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            StartLevel();
        },
        "level model is using the wrong coordinate mode");
}

TEST_F(ovLevelManagerTest, AnimationPreviewBuildsNoLevelScene)
{
    m_config.m_enableAnimPreview = true;
    StartLevel();
    EXPECT_EQ(m_manager->GetLevelModel(), nullptr);
    EXPECT_EQ(m_manager->GetBackgroundSceneNode(), nullptr);
    EXPECT_EQ(m_manager->GetBSPWorld(), nullptr);
    EXPECT_NE(m_manager->GetIncidentalScene(), nullptr);
    EXPECT_TRUE(ovCreatureSystem::IsUp());
    EXPECT_TRUE(ovCollisionManager::GetDatabases().empty());
}

TEST_F(ovLevelManagerTest, TheDiscsDemoLevelHasItsFloorWallGroundPlayerAndPickups)
{
    StartDemoLevel();

    // Detail level 0 holds the textured mesh of the floor and the wall.
    spMeshSurface* mesh = DemoFloor();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetElementCount(), 1);
    const spTexture* texture = mesh->GetElement(0).GetSurfaceProperties()->GetTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "demo");
    // Its bounds hold the floor's corners, 32 out on either axis, and the wall 4 high.
    const spBoundingVolume& bounds = mesh->GetBoundingVolume();
    EXPECT_GE(bounds.GetSphereRadius(), 45.25f);
    EXPECT_GE(bounds.GetSphereCentre().z, 0.0f);
    EXPECT_LE(bounds.GetSphereCentre().z, 4.0f);

    // The player stands at the origin, with ground under it and a wall ahead of it, facing it.
    ovCreatureBase* first = ovPlayerManager::GetInstance()->GetFirstPlayer();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(*first->GetTypeInfo() == ovPlayerCreature::c_typeInfo);
    EXPECT_EQ(first->GetStatus(), ovCreatureBase::StatusActive);
    const mlVector3D at = first->GetPosition() + mlVector3D(0.0f, 0.0f, 0.5f);
    plHeightMapResult ground{};
    ASSERT_TRUE(plCollisionScene::GetHeightMapData(ground, at, 0));
    EXPECT_NEAR(ground.m_height, 0.5f, 1e-5f);
    plSceneIntersectionResult wall = plSceneTest::Fresh();
    EXPECT_TRUE(plCollisionScene::GetIntersection(wall, at, at + mlVector3D(30.0f, 0.0f, 0.0f),
                                                  plCollisionScene::c_sceneFace));
    EXPECT_NEAR(wall.m_position.x, 24.0f, 1e-4f);

    // Fifteen pooled pick-ups and the three placed ones are built; each placed one brought one into play.
    int pooled = 0;
    int placed = 0;
    for (int i = 0; i < ovCreatureSystem::GetTotalCreatures(); ++i)
    {
        const ovTypeInfo& type = *ovCreatureSystem::GetCreature(i)->GetTypeInfo();
        pooled += type == ovPickupHealth::c_typeInfo || type == ovPickupWeapon::c_typeInfo ? 1 : 0;
        placed += type == ovPickupPlaced::c_typeInfo ? 1 : 0;
    }
    EXPECT_EQ(pooled, 15);
    EXPECT_EQ(placed, 3);
    // The player, the placed pick-ups with the three they took from the pools, the difficulty changer, the
    // trigger, the generator waiting on it, the surveillance camera and the laser barrier (off until the
    // trigger fires).
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 12);
}

TEST_F(ovLevelManagerTest, APlayerWeaponBreaksADemoCrateIntoFlyingGibsAndBlowsUpTheBarrel)
{
    StartDemoLevel();
    ovIncidentalSceneInGame& scene = *m_manager->GetIncidentalScene();
    // The trigger at the player's start breaks the planks in the first step, before the shots.
    scene.Update();
    struct Case
    {
        const char* prototype;
        ovSoundList::soundIDlist sound;
        const char* updater;
    };
    // The crate's wood breaks audibly into pieces flying under "Gib"; the barrel bangs and its pieces
    // burn under "FlamingGib".
    for (const Case& c : {Case{"Crate", ovSoundList::Breaking_Wood, "Gib"},
                          Case{"Barrel", ovSoundList::BarrelExplodeSmall, "FlamingGib"}})
    {
        SCOPED_TRACE(c.prototype);
        ovIncidentalObject* target = nullptr;
        for (int i = 0; i < scene.ObjectCount() && target == nullptr; ++i)
        {
            const ovIncidentalPrototype* prototype = scene.Prototype(scene.Object(i)->m_prototypeIndex);
            if (scene.Object(i)->IsActive() && prototype != nullptr && std::string(prototype->GetName()) == c.prototype)
                target = scene.Object(i);
        }
        ASSERT_NE(target, nullptr);
        ASSERT_NE(target->m_collisionEntity, nullptr);
        EXPECT_EQ(target->m_collisionEntity->GetType(), 0x80);
        const ovIncidentalPrototype& prototype = *scene.Prototype(target->m_prototypeIndex);
        ASSERT_EQ(prototype.m_alternativeSceneCount, 1);
        const int children = prototype.m_alternativeScenes[0]->GetChildCount();
        ASSERT_GT(children, 0);

        // What already flies under the updater (the planks) is not the object's.
        const int updater = scene.LogicSet().FindUpdater(c.updater);
        std::vector<bool> flying(static_cast<size_t>(scene.ObjectCount()));
        for (int i = 0; i < scene.ObjectCount(); ++i)
            flying[static_cast<size_t>(i)] = scene.Object(i)->IsActive() && scene.Object(i)->m_updaterIndex == updater;

        // A bolt flying into the object's middle.
        plPhysicsKinematicParticle bolt;
        bolt.SetPosition(target->m_transform.GetTranslation() + mlVector3D(-1.0f, 0.0f, 0.5f));
        bolt.SetVelocity(mlVector3D(30.0f, 0.0f, 0.0f));
        plCollisionModelSphere ball(mlVector3D(0, 0, 0), 0.2f);
        plCollisionEntity* weapon = plCollisionManager::CreateCollisionEntity(
            &bolt, &ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
        ASSERT_NE(weapon, nullptr);
        for (int step = 0; step < 4 && target->IsActive(); ++step)
        {
            bolt.Tick(1.0f / 30.0f);
            plCollisionManager::Tick(1.0f / 30.0f);
            scene.Update();
        }
        plCollisionManager::DestroyCollisionEntity(weapon);
        EXPECT_FALSE(target->IsActive());
        bool heard = false;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            heard = heard || ovOneShotSoundPlayer::Node(i).GetSoundID() == c.sound;
        EXPECT_TRUE(heard);
        // The pieces (the children of its broken scene) fly off upwards.
        int pieces = 0;
        for (int i = 0; i < scene.ObjectCount(); ++i)
        {
            const ovIncidentalObject& object = *scene.Object(i);
            const bool before = static_cast<size_t>(i) < flying.size() && flying[static_cast<size_t>(i)];
            if (!object.IsActive() || object.m_updaterIndex != updater || before)
                continue;
            ++pieces;
            EXPECT_NE(object.m_sceneNode, nullptr);
            EXPECT_GT(object.m_body.GetVelocity().z + object.m_body.GetForce().z, 0.0f);
        }
        EXPECT_EQ(pieces, children);
    }
}

TEST_F(ovLevelManagerTest, TheDemoFloorDrawsABackgroundLightsPassWhileTheLightReachesIt)
{
    // The in-game start-up's first lighting phase: the background's point lights drawn as single-pass
    // attenuation maps, one layer for each light below the ambient one.
    ovInitialiseDynamicLighting_PhaseOne();
    StartDemoLevel();
    ASSERT_EQ(m_manager->GetLevelDetails().GetDynamicLightingDomain(), ovDynamicLightingDomain_Background);
    spMeshSurface* floor = DemoFloor();
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->GetElementBehaviour(), nullptr);
    const int layers = ovMainPointLightSourceBehaviour_Ambient;
    ASSERT_EQ(layers, 3);
    // The base pass and one pass of the floor's element for each layer.
    auto& passes = *static_cast<ovMultipassShaderElementBehaviour*>(floor->GetElementBehaviour());
    ASSERT_EQ(passes.GetPassCount(), 1 + layers);
    EXPECT_EQ(floor->GetElementCount(), 1 + layers);
    EXPECT_EQ(passes.GetPassParameters(0).m_enablingQueries, 0x80000000u);
    for (int k = 0; k < layers; ++k)
    {
        EXPECT_EQ(passes.GetPassParameters(1 + k).m_enablingQueries, 1u << k) << k;
        EXPECT_EQ(floor->GetElement(1 + k).GetSurfaceProperties()->GetRenderStateGroup().GetPixelBlend(),
                  spPixelBlendMode_Add)
            << k;
    }

    // Seen by a camera at (-50, 0, 0): a muzzle's light 1 unit over the floor ahead of the player reaches
    // the floor, so its layer's pass is drawn; one far off the level is not.
    spScene scene;
    auto* camera = new spCamera;
    camera->SetParent(&scene);
    camera->SetPosition(mlVector3D(-50.0f, 0.0f, 0.0f));
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spSceneDisplay display;
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    const ovRenderingInfo info(display, nullptr, 0);
    g_modelToCamera = mlMatrix4x4(info.GetWorldToCameraMatrix());
    ovSetCurrentShaderEnvironment(m_lighting.GetPointLightSourceEnvironment(ovDynamicLightingDomain_Background));
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(0.04f);
    const struct
    {
        mlVector3D light;
        uint32_t mask;
    } c_cases[] = {{{5.0f, 0.0f, 1.0f}, 0x80000001u}, {{500.0f, 500.0f, 1.0f}, 0x80000000u}};
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.light.x);
        ovCreatePointLightSource(ovDynamicLightingDomain_Background, 0, c.light, spColor(0.15f, 0.15f, 0.17f, 0.0f),
                                 5.0f, 0.0f, 1.0f, 0.0f);
        m_lighting.Update();
        EXPECT_EQ(passes.QueryMask(*floor), c.mask);
        // The light goes out.
        for (int i = 0; i < 50; ++i)
            m_lighting.Update();
    }
    ovGame::SetStepTime(savedStep);
    ovSetCurrentShaderEnvironment<ovPointLightSourceEnvironment>(nullptr);
    g_modelToCamera = mlMatrix4x4Identity;
}

} // namespace
