// The incidental utilities: logic switching in detach-then-attach order, the message-handler value,
// decommissioning, animation actors made once and information nodes found past "ExporterInfo".

#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationSourceSet.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace incidentalUtilTest
{

using ovTest::IncidentalLog;

class ovIncidentalUtilTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Normal", &m_log));
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Lit", &m_log));
        logics.AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Gib", &m_log));
        logics.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Gib", &m_log));
        logics.AddMessageHandlerLogic(*new ovTest::RecordingMessageHandlerLogic("GlassDestruction", &m_log));
        m_object = m_scene.CreateObject(false);
    }
    void TearDown() override { m_scene.DestroyAllObjects(); }

    IncidentalLog m_log;
    ovIncidentalScene m_scene{false};
    ovIncidentalObject* m_object = nullptr;
};

} // namespace incidentalUtilTest

using namespace incidentalUtilTest;

TEST_F(ovIncidentalUtilTest, SwitchingDetachesTheOldBeforeAttachingTheNewAndTheSameIndexDoesNothing)
{
    struct Step
    {
        int index;
        bool attach;
        IncidentalLog calls;
    };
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
    ovIncidentalUtil::ApplyUpdateLogic(*m_object, m_scene, "GIB", true);
    ovIncidentalUtil::ApplyReactionLogic(*m_object, m_scene, ovIncidentalEvent_Collision, "gib", true);
    ovIncidentalUtil::ApplyReactionLogic(*m_object, m_scene, ovIncidentalEvent_None, 0, true);
    EXPECT_EQ(m_log, (IncidentalLog{"Attach Gib #0", "Attach Gib #0"}));
    EXPECT_EQ(m_object->m_updaterIndex, 0);
    EXPECT_EQ(m_object->m_reactorIndex[ovIncidentalEvent_Collision], 0);
}

TEST_F(ovIncidentalUtilTest, AMessageHandlerValueGivesTheLogicAndRegistersItsType)
{
    struct Case
    {
        const char* value;
        int logic;
        const char* type;
    };
    const std::string longName = "GlassDestruction " + std::string(200, 't');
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

TEST_F(ovIncidentalUtilTest, DecommissioningDetachesReactionsThenCullAndUpdateAndFreesTheSlot)
{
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
    auto* info = new spInformationNode;
    info->SetName("door");
    info->SetParent(&root);
    EXPECT_EQ(ovIncidentalUtil::FindInformationNode(root), info);
}
