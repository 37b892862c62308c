// The incidental utilities: logic switching in detach-then-attach order, the message-handler value,
// decommissioning, animation actors made once (a streamlined one hung under its holder), background
// collision nodes over the prototype's box, information nodes found past "ExporterInfo" and the
// glowing-sphere flash found in its pool.

#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_SceneTreeManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "render/device/SP_VideoMemory.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace incidentalUtilTest
{

using ovTest::IncidentalLog;

// The scene tree's partitions over a test device's video memory, for nodes the utilities attach.
class ManagedTree
{
public:
    // The member initialisers have already run here: m_saved holds the partition that was global
    // before, and m_root exists. The global and the device both get the new partition before the
    // manager is built over the root, so the manager's own setup already sees it.
    ManagedTree()
    {
        g_videoMemoryUserPartition = m_partition;
        m_device.SetVideoPartition(m_partition);
        m_manager = std::make_unique<ovSceneTreeManager>(*m_root, false, true);
    }
    // Undoes the setup in reverse: the manager goes before the root it was built over, and the
    // partition is deleted once both are gone. The earlier global comes back last, so later tests
    // find what was there before.
    ~ManagedTree()
    {
        m_manager.reset();
        m_root.reset();
        delete m_partition;
        g_videoMemoryUserPartition = m_saved;
    }
    spSceneNode* NonRendering() const { return m_manager->GetAttachNode(ovManagedNodeType_NonRendering); }

private:
    spTest::TestRenderDevice m_device;
    spVideoMemoryPartition* m_saved = g_videoMemoryUserPartition;
    spVideoMemoryPartition* m_partition = new spVideoMemoryPartition(nullptr);
    std::unique_ptr<spScene> m_root = std::make_unique<spScene>();
    std::unique_ptr<ovSceneTreeManager> m_manager;
};

// Gives each test a fresh scene with logics that write their calls to m_log as text such as
// "Attach Normal #0". A logic's index counts within its own kind, so Gib is 0 both as update and
// as collision logic.
class ovIncidentalUtilTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The flash's fade counts steps of the game's own rate, whatever step an earlier test left.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        // Order matters here: the cull logic added first gets index 0 and the second 1, and the
        // tests use those numbers directly.
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Normal", &m_log));
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Lit", &m_log));
        logics.AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Gib", &m_log));
        logics.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Gib", &m_log));
        logics.AddMessageHandlerLogic(*new ovTest::RecordingMessageHandlerLogic("GlassDestruction", &m_log));
        m_object = m_scene.CreateObject(false);
    }
    void TearDown() override
    {
        m_scene.DestroyAllObjects();
        ovGame::SetStepTime(m_savedStep);
    }

    float m_savedStep = 0.0f;
    // Declared before m_scene, so it is destroyed after it and the logics' pointers to it stay
    // good for the scene's whole life.
    IncidentalLog m_log;
    ovIncidentalScene m_scene{false};
    ovIncidentalObject* m_object = nullptr;
};

} // namespace incidentalUtilTest

using namespace incidentalUtilTest;

// All rows run on one object, so each starts from the index the row before it left behind.
TEST_F(ovIncidentalUtilTest, SwitchingDetachesTheOldBeforeAttachingTheNewAndTheSameIndexDoesNothing)
{
    struct Step
    {
        int index;
        bool attach;
        IncidentalLog calls;
    };
    // Row by row: 0 attaches Normal, a repeat is silent, and 1 detaches Normal before attaching
    // Lit. Then 0 with attach false detaches Lit and stores 0 without attaching Normal, yet the
    // following -1 still logs a detach of Normal, because the stored index alone decides it. Last,
    // 7 lies past the two cull logics: it is stored but calls nothing.
    const Step steps[] = {
        {0, true, {"Attach Normal #0"}},
        {0, true, {}},
        {1, true, {"Detach Normal #0", "Attach Lit #0"}},
        {0, false, {"Detach Lit #0"}},
        {-1, true, {"Detach Normal #0"}},
        {-1, true, {}},
        {7, true, {}},
    };
    for (const Step& step : steps)
    {
        m_log.clear();
        ovIncidentalUtil::ApplyCullLogic(*m_object, m_scene, step.index, step.attach);
        EXPECT_EQ(m_log, step.calls) << step.index;
        EXPECT_EQ(m_object->m_cullerIndex, step.index);
    }
    m_log.clear();
    // Names match whatever their case: "GIB" and "gib" both find Gib. The two equal log entries
    // come from different logics, the update one first and then the collision one, while the None
    // event adds no entry at all.
    ovIncidentalUtil::ApplyUpdateLogic(*m_object, m_scene, "GIB", true);
    ovIncidentalUtil::ApplyReactionLogic(*m_object, m_scene, ovIncidentalEvent_Collision, "gib", true);
    ovIncidentalUtil::ApplyReactionLogic(*m_object, m_scene, ovIncidentalEvent_None, 0, true);
    EXPECT_EQ(m_log, (IncidentalLog{"Attach Gib #0", "Attach Gib #0"}));
    EXPECT_EQ(m_object->m_updaterIndex, 0);
    EXPECT_EQ(m_object->m_reactorIndex[ovIncidentalEvent_Collision], 0);
}

// The value is split at its first run of spaces: the word before it names the logic and the rest
// is the message type, whose own spaces are kept, so the second row gives "far  apart" with both
// inner spaces.
TEST_F(ovIncidentalUtilTest, AMessageHandlerValueGivesTheLogicAndRegistersItsType)
{
    struct Case
    {
        const char* value;
        int logic;
        const char* type;
    };
    // 17 characters of name and space, then 200 of type. The type is cut to 63 characters, not the
    // whole value. The string must outlive the table, which holds its c_str pointer.
    const std::string longName = "GlassDestruction " + std::string(200, 't');
    // A name that no handler has gives 1, one past the single handler at index 0, and its type is
    // still registered. A value without a type registers the empty string, so the message type
    // index is valid there too.
    const Case cases[] = {
        {"GlassDestruction shatter", 0, "shatter"},
        {"GlassDestruction    far  apart", 0, "far  apart"},
        {"GlassDestruction", 0, ""},
        {"Missing shatter", 1, "shatter"},
        {longName.c_str(), 0, ""},
    };
    for (const Case& c : cases)
    {
        ovIncidentalObject& object = *m_scene.CreateObject(false);
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_MessageHandler, c.value, false);
        EXPECT_EQ(object.m_reactorIndex[ovIncidentalEvent_MessageHandler], c.logic) << c.value;
        ASSERT_GE(object.m_messageType, 0);
        if (c.value == longName.c_str())
        {
            EXPECT_EQ(std::string(m_scene.MessageType(object.m_messageType)), std::string(63, 't'));
        }
        else
        {
            EXPECT_STREQ(m_scene.MessageType(object.m_messageType), c.type);
        }
    }
}

// The log order is the point: collision reaction, message handler, cull, update. The first "Detach
// Gib #0" is therefore the collision logic and the last the update logic.
TEST_F(ovIncidentalUtilTest, DecommissioningDetachesReactionsThenCullAndUpdateAndFreesTheSlot)
{
    // With attach false the index is stored without an attach, as the switching test shows for
    // cull logics. DecommissionObject still logs a detach for each of the four.
    ovIncidentalUtil::ApplyCullLogic(*m_object, m_scene, 0, false);
    ovIncidentalUtil::ApplyUpdateLogic(*m_object, m_scene, 0, false);
    ovIncidentalUtil::ApplyReactionLogic(*m_object, m_scene, ovIncidentalEvent_Collision, 0, false);
    ovIncidentalUtil::ApplyReactionLogic(*m_object, m_scene, ovIncidentalEvent_MessageHandler, 0, false);
    m_object->m_priority = 5;
    m_log.clear();
    ovIncidentalUtil::DecommissionObject(*m_object, m_scene);
    const IncidentalLog expected = {"Detach Gib #0", "Detach GlassDestruction #0", "Detach Normal #0", "Detach Gib #0"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_object->m_state, ovIncidentalObject::State_Free);
    EXPECT_EQ(m_object->m_cullerIndex, -1);
    EXPECT_EQ(m_object->m_priority, 0);
}

// An actor comes from a prototype tree that holds an animation prototype and a source set; the
// plain tree has neither and leaves the pointer null without failing.
TEST_F(ovIncidentalUtilTest, AnActorIsMadeOnceAndOnlyFromATreeWithAnimation)
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    ovIncidentalPrototype plain;
    plain.SetName("plain");
    plain.m_scene = new spSceneNode;
    m_scene.Prototypes().Add(plain);
    ovIncidentalPrototype animated;
    animated.SetName("animated");
    animated.m_scene = new spSceneNode;
    auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
    prototype->SetParent(animated.m_scene);
    (new bkAnimationSourceSet)->SetParent(animated.m_scene);
    m_scene.Prototypes().Add(animated);

    m_object->m_prototypeIndex = 0;
    ovIncidentalUtil::CreateAnimationActor(*m_object, m_scene, -1);
    EXPECT_EQ(m_object->m_animationActor, nullptr);
    m_object->m_prototypeIndex = 1;
    ovIncidentalUtil::CreateAnimationActor(*m_object, m_scene, 3);
    EXPECT_EQ(m_object->m_animationActor, nullptr);
    ovIncidentalUtil::CreateAnimationActor(*m_object, m_scene, -1);
    bkAnimationActor* actor = m_object->m_animationActor;
    ASSERT_NE(actor, nullptr);
    ovIncidentalUtil::CreateAnimationActor(*m_object, m_scene, -1);
    EXPECT_EQ(m_object->m_animationActor, actor);
    ovIncidentalUtil::DecommissionObject(*m_object, m_scene);
    EXPECT_EQ(m_object->m_animationActor, nullptr);
    spSceneNodeFactory::Shutdown();
}

TEST_F(ovIncidentalUtilTest, TheInformationNodeIsTheFirstOneNotNamedExporterInfo)
{
    spSceneNode root;
    auto* exporter = new spInformationNode;
    exporter->SetName("ExporterInfo");
    exporter->SetParent(&root);
    EXPECT_EQ(ovIncidentalUtil::FindInformationNode(root), nullptr);
    (new spSceneNode)->SetParent(&root);
    // Comes third, after a plain node, so the search has to pass both a skipped name and a node of
    // another type.
    auto* info = new spInformationNode;
    info->SetName("door");
    info->SetParent(&root);
    EXPECT_EQ(ovIncidentalUtil::FindInformationNode(root), info);
}

TEST_F(ovIncidentalUtilTest, AStreamlinedActorIsMadeOnceUnderOneHolderInTheNonRenderingPartition)
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    // Must exist before the actor is made, since the holder is hung in this tree's non-rendering
    // partition. Declared ahead of the object, it also outlives it.
    ManagedTree tree;
    ovIncidentalPrototype animated;
    animated.SetName("animated");
    animated.m_scene = new spSceneNode;
    static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance())->SetParent(animated.m_scene);
    (new bkAnimationSourceSet)->SetParent(animated.m_scene);
    m_scene.Prototypes().Add(animated);
    ovIncidentalPrototype plain;
    plain.SetName("plain");
    plain.m_scene = new spSceneNode;
    m_scene.Prototypes().Add(plain);

    {
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("plain", "a", mlVector3D(1, 2, 3)));
        ovTest::RecordingStreamlined object(*record, m_scene);
        ovIncidentalUtil::CreateAnimationActor(object, m_scene);
        EXPECT_EQ(object.m_animationActor, nullptr);
        EXPECT_EQ(object.m_actorNode, nullptr);
    }
    std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("animated", "a", mlVector3D(1, 2, 3)));
    auto object = std::make_unique<ovTest::RecordingStreamlined>(*record, m_scene);
    ovIncidentalUtil::CreateAnimationActor(*object, m_scene);
    bkAnimationActor* actor = object->m_animationActor;
    spSceneNode* holder = object->m_actorNode;
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(actor->GetParent(), holder);
    EXPECT_EQ(holder->GetParent(), tree.NonRendering());
    EXPECT_FALSE(holder->HasAttribute(0x2));
    ovIncidentalUtil::CreateAnimationActor(*object, m_scene);
    EXPECT_EQ(object->m_animationActor, actor);
    EXPECT_EQ(object->m_actorNode, holder);
    // The object's update carries the holder to its placement.
    object->Update();
    EXPECT_EQ(ovTest::Text(holder->GetPosition()), ovTest::Text(mlVector3D(1, 2, 3)));
    // Actor and holder leave the partition with the object.
    object.reset();
    EXPECT_EQ(tree.NonRendering()->GetFirstChild(), nullptr);
    spSceneNodeFactory::Shutdown();
}

TEST_F(ovIncidentalUtilTest, ABackgroundCollisionNodeCoversThePrototypesBoxAtThePlacement)
{
    ovCollisionManager::Startup();
    ManagedTree tree;
    ovIncidentalPrototype door;
    door.SetName("door");
    // The sides are 2, 4 and 4, so the half extents are 1, 2 and 2 and half the diagonal is sqrt(1
    // + 4 + 4) = 3, the radius checked at the end of the loop.
    door.m_boundingBox = spBoundingBox(mlVector3D(-1, -2, 0), mlVector3D(1, 2, 4));
    m_scene.Prototypes().Add(door);
    plxCollisionNode::CollisionHandler handler;
    for (const bool view : {false, true})
    {
        // The config is not passed to CreateCollisionNode, yet both attribute bits tested below
        // follow its view flag. The loop covers both settings.
        shGameConfig config;
        config.m_loadCollisionSceneView = view;
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("door", "a", mlVector3D(5, 6, 7)));
        ovTest::RecordingStreamlined object(*record, m_scene);
        plxCollisionNode* node = ovIncidentalUtil::CreateCollisionNode(object, &handler, m_scene);
        object.m_collisionNode = node;
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->GetTypeName().c_str(), "IncidentalBackground");
        EXPECT_EQ(node->GetCollisionHandler(), &handler);
        EXPECT_EQ(node->GetUserData(), &object);
        EXPECT_EQ(node->GetParent(), tree.NonRendering());
        EXPECT_EQ(ovTest::Text(node->GetPosition()), ovTest::Text(mlVector3D(5, 6, 7)));
        EXPECT_EQ(node->HasAttribute(0x1), view);
        EXPECT_EQ(node->HasAttribute(0x2), view);
        EXPECT_FALSE(node->IsDisabled());
        ASSERT_NE(node->GetEntity(), nullptr);
        EXPECT_NE(node->GetEntity()->GetFlags() & plCollisionEntity::Flag_Stationary, 0);
        EXPECT_EQ(node->GetMaterial(), plCollisionManager::GetMaterial("IncidentalBackground"));
        // The box's sphere: half its diagonal.
        mlVector3D centre;
        float radius = 0.0f;
        node->GetDimensionData(centre, radius);
        EXPECT_NEAR(radius, std::sqrt(1.0f + 4.0f + 4.0f), 1.0e-4f);
    }
    ovCollisionManager::Shutdown();
}

TEST_F(ovIncidentalUtilTest, TheGlowingSphereFlashIsTakenFromItsPoolUntilAllAreBusy)
{
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>(), nullptr);
    // Room for two flashes, so the third search, made while both are running, has to come back
    // empty.
    static const ovScheduledObjectDistribution c_table[] = {
        {&ovGlowingSphereFlash::CreationMethod, "ovGlowingSphereFlash", 2, nullptr}};
    ovScheduledObjectArchive archive(c_table, 1);
    ovGlowingSphereFlash* first = ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>();
    ASSERT_NE(first, nullptr);
    // Begin takes the place, the radius and the duration in seconds. It runs before the next
    // search so that this flash already counts as busy.
    first->Begin(mlVector3D(1, 2, 3), 3.5f, 0.4f);
    ovGlowingSphereFlash* second = ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    second->Begin(mlVector3D(0, 0, 0), 1.0f, 0.0f);
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>(), nullptr);
    EXPECT_FLOAT_EQ(first->GetIntensity(), 0.85f);
    EXPECT_FLOAT_EQ(first->GetRadius(), 3.5f);
    // A flash of no duration ends at its first update and frees its place.
    second->Update();
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>(), second);
    // The other fades as 0.85 (1 - (age/duration)^2) and ends the update after its age passed it.
    const float step = ovGame::GetStepTime();
    first->Update();
    // With a step of 1/30 s the ratio is 1/12, so the intensity is 0.85 * (1 - 1/144), about
    // 0.8441.
    EXPECT_NEAR(first->GetIntensity(), 0.85f * (1.0f - (step / 0.4f) * (step / 0.4f)), 1.0e-5f);
    int updates = 1;
    while (first->IsActive() && updates < 100)
    {
        first->Update();
        ++updates;
    }
    // 0.4 s holds 12 steps of 1/30 s. At the twelfth the age has just reached the duration, so the
    // end comes with update 13.
    EXPECT_EQ(updates, static_cast<int>(std::ceil(0.4f / step)) + 1);
    EXPECT_EQ(first->GetIntensity(), 0.0f);
}
