/*
 * Drives an aim-at controller on a small actor and checks how it turns the hip node. The fixture
 * tilts a joint of the prototype before the actor is created, so an untouched hip shows a known
 * rest orientation. Tests get a controller from the actor, run it through one frame with Pass and
 * compare the resulting node orientation. The target comes either from a node name or from a later
 * SetAimAtTargetNode call.
 */
#include "animation/BK_AnimationAimAtNode.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{

class bkAnimationAimAtNodeTest : public bkTest::AnimationFixture
{
protected:
    void SetUp() override
    {
        bkTest::AnimationFixture::SetUp();
        m_prototype = bkTest::MakePrototype("P");
        m_prototype->GetFirstChild()->GetFirstChild()->SetOrientation(mlQuaternion(mlAxis_Y, 0.4f));
        m_actor = bkAnimationManager::CreateActor("P");
    }
    void TearDown() override
    {
        // The actor goes before the prototype it was created from, and both before the base
        // fixture. m_source lives until the fixture object is destroyed, so the source outlasts
        // the actor it was registered with.
        delete m_actor;
        delete m_prototype;
        bkTest::AnimationFixture::TearDown();
    }

    // Registration gets a raw pointer, so m_source keeps the source alive. A second call in one
    // test would destroy the first source while the actor still exists.
    bkAnimationAimAtNodeController* Controller(const char* aim, const char* target)
    {
        m_source = std::make_unique<bkAnimationAimAtNode>();
        m_source->SetAimNodeName(aim);
        m_source->SetTargetNodeName(target);
        return static_cast<bkAnimationAimAtNodeController*>(m_actor->RegisterAnimation(m_source.get()));
    }

    void Pass(bkAnimationController* controller)
    {
        // Reset runs before Apply so that a pass starts from the rest pose and repeated passes
        // don't pile up.
        controller->Update(0.1f);
        controller->Reset();
        controller->Apply();
    }

    spSceneNode* NodeOf(const char* name) { return m_actor->GetNodeData(name)->m_node; }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationActor* m_actor = nullptr;
    std::unique_ptr<bkAnimationAimAtNode> m_source;
};

TEST_F(bkAnimationAimAtNodeTest, SourceBasicsAndItsData)
{
    bkAnimationAimAtNode source;
    source.SetName("look");
    source.SetAimNodeName("hip");
    source.SetTargetNodeName("NULL");
    EXPECT_EQ(source.GetAnimatedNodeNameCount(), 2);
    EXPECT_EQ(source.GetAnimatedNodeName(1), "NULL");
    // An index past the two names gives an empty string.
    EXPECT_EQ(source.GetAnimatedNodeName(2), "");
    std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { source.Serialise(s); });
    std::unique_ptr<bkAnimationSource> read(bkAnimationSource::CreateSourceOfKind("bkAnimationAimAtNode"));
    ASSERT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { read->Serialise(s); }));
    EXPECT_EQ(read->GetName(), "look");
    EXPECT_EQ(read->GetAnimatedNodeName(0), "hip");
    std::unique_ptr<bkAnimationSource> copy(read->Clone());
    EXPECT_EQ(copy->GetAnimatedNodeName(1), "NULL");
}

TEST_F(bkAnimationAimAtNodeTest, NullNamesNoTargetUntilTheGameSetsOne)
{
    auto* controller = Controller("hip", "NULL");
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_EQ(controller->GetPriority(), 1.0f);
    EXPECT_EQ(controller->GetAimAtTargetNode(), nullptr);
    Pass(controller);
    bkTest::ExpectNear(NodeOf("hip")->GetOrientation(), mlQuaternion(mlAxis_Y, 0.4f));
    controller->SetAimAtTargetNode(NodeOf("arm"));
    Pass(controller);
    // The rest turn is about Y alone and has no z part, so a clear z shows that the aim was
    // applied.
    EXPECT_GT(std::fabs(NodeOf("hip")->GetOrientation().z), 0.1f);
}

TEST_F(bkAnimationAimAtNodeTest, ATargetOnTheNodeOrOnItsXAxisLeavesTheRestPose)
{
    auto* controller = Controller("hip", "leg");
    ASSERT_EQ(controller->GetAimAtTargetNode(), NodeOf("leg"));
    struct Case
    {
        mlVector3D legPosition; // in the hip's space
    };
    // The first position is only 0.005 from the hip's origin yet well off its X axis, so a visible
    // turn would show up. The second already lies along X and needs no turn.
    const Case cases[] = {{mlVector3D(0.003f, 0.004f, 0.0f)}, {mlVector3D(2.5f, 0.0f, 0.0f)}};
    for (const Case& c : cases)
    {
        NodeOf("leg")->SetPosition(c.legPosition);
        Pass(controller);
        bkTest::ExpectNear(NodeOf("hip")->GetOrientation(), mlQuaternion(mlAxis_Y, 0.4f), 1e-5f);
    }
}

TEST_F(bkAnimationAimAtNodeTest, XPointsAtRandomTargets)
{
    spSceneNode* target = bkTest::Node("target", m_actor);
    auto* controller = Controller("hip", "NULL");
    controller->SetAimAtTargetNode(target);
    std::mt19937 random(65);
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    for (int i = 0; i < 20; ++i)
    {
        target->SetPosition(mlVector3D(coordinate(random), coordinate(random), coordinate(random)));
        Pass(controller);
        mlTransform hipToActor;
        // The hip's transform is taken into the actor's space, where the target's position is also
        // given, so the two directions can be compared.
        spSceneUtil::BuildTransform(hipToActor, NodeOf("hip"), m_actor);
        mlVector3D x = hipToActor.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        mlVector3D toTarget = target->GetPosition() - hipToActor.GetTranslation();
        x.Normalise();
        toTarget.Normalise();
        // The maths library's fast arc cosine bounds the accuracy.
        bkTest::ExpectNear(x, toTarget, 1e-2f);
    }
}

TEST_F(bkAnimationAimAtNodeTest, AMissingAimNodeNeverWrites)
{
    // Registration still returns a usable controller when the aim node doesn't exist.
    auto* controller = Controller("tail", "leg");
    Pass(controller);
    bkTest::ExpectNear(NodeOf("hip")->GetOrientation(), mlQuaternion(mlAxis_Y, 0.4f));
}

} // namespace
