/*
 * Solves a two-bone arm toward a target null and measures the resulting pose. An actor is made
 * from a prototype built in code, an IK source naming six of its nodes is registered on it, and
 * the controller that comes back does the solving. Solve runs one frame, after which positions are
 * read in the space of the actor's root. The tests move the target, swap in override nulls, mirror
 * the bend and try names and bones that cannot be solved. Throughout, a source has to outlive the
 * controller registered from it.
 */
#include "animation/BK_AnimationIK.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// An arm: shoulder → elbow (1.0 along x) → hand (0.8 along x), and the three nulls, under one root.
bkAnimationPrototype* MakeArm(float lowerLength = 0.8f)
{
    bkAnimationPrototype* prototype =
        static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
    prototype->SetName("Arm");
    spSceneNode* root = bkTest::Node("root", prototype);
    // Positions are measured relative to the actor's root, so this offset must not appear in them;
    // a solver mixing up world and root space would miss by 2 along z.
    root->SetPosition(mlVector3D(0.0f, 0.0f, 2.0f));
    spSceneNode* shoulder = bkTest::Node("shoulder", root);
    shoulder->SetPosition(mlVector3D(0.5f, 0.0f, 0.0f));
    spSceneNode* elbow = bkTest::Node("elbow", shoulder);
    elbow->SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    bkTest::Node("hand", elbow)->SetPosition(mlVector3D(lowerLength, 0.0f, 0.0f));
    // The shoulder is at (0.5, 0, 0), so the target is √(1 + 0.25 + 0.64) ≈ 1.37 away, well inside
    // the reach of the two bones.
    bkTest::Node("target", root)->SetPosition(mlVector3D(1.5f, 0.5f, 0.8f));
    bkTest::Node("up", root)->SetPosition(mlVector3D(0.5f, 0.0f, 3.0f));
    bkTest::Node("orient", root)->SetOrientation(mlQuaternion(mlAxis_Y, 0.7f));
    return prototype;
}

bkAnimationIK* MakeSource(const char* orientation = "orient")
{
    bkAnimationIK* source = new bkAnimationIK;
    source->SetName("reach");
    // The index gives a node its role: the three joints from the shoulder down, then the target,
    // up and orientation nulls. A name that no node has leaves that role empty.
    const char* names[] = {"shoulder", "elbow", "hand", "target", "up", orientation};
    for (int i = 0; i < 6; ++i)
        source->SetNodeName(i, names[i]);
    return source;
}

class bkAnimationIKTest : public bkTest::AnimationFixture
{
protected:
    void SetUp() override
    {
        bkTest::AnimationFixture::SetUp();
        // The prototype must exist before CreateActor, which finds it by the name "Arm".
        m_prototype = MakeArm();
        m_actor = bkAnimationManager::CreateActor("Arm");
        m_source.reset(MakeSource());
        m_controller = static_cast<bkAnimationIKController*>(m_actor->RegisterAnimation(m_source.get()));
    }
    void TearDown() override
    {
        // The actor goes before the prototype it was made from. The source is a unique_ptr member
        // and is released after TearDown, so it is still there while the actor is deleted.
        delete m_actor;
        delete m_prototype;
        bkTest::AnimationFixture::TearDown();
    }

    // The lookup is dereferenced unchecked, so the name must be one of the actor's nodes.
    spSceneNode* NodeOf(const char* name) { return m_actor->GetNodeData(name)->m_node; }
    mlVector3D InRoot(const spSceneNode* node)
    {
        mlVector3D p;
        spSceneUtil::BuildTranslation(p, node, m_actor->GetRoot());
        return p;
    }
    float Distance(const char* a, const char* b)
    {
        return (InRoot(NodeOf(a)) - InRoot(NodeOf(b))).Magnitude();
    }
    // One frame in its fixed order: Update advances the controller, Reset prepares the nodes and
    // Apply writes the solved pose over them. Tests change the target or the settings first and
    // read positions afterwards.
    void Solve()
    {
        m_controller->Update(0.1f);
        m_controller->Reset();
        m_controller->Apply();
    }
    // The angle between the shoulder–hand line and the shoulder–point line.
    float AngleToward(const mlVector3D& point)
    {
        mlVector3D a = InRoot(NodeOf("hand")) - InRoot(NodeOf("shoulder"));
        mlVector3D b = point - InRoot(NodeOf("shoulder"));
        a.Normalise();
        b.Normalise();
        // The product of two vectors is their dot product. Rounding can lift it just above 1 for
        // parallel unit vectors, where acos would return NaN, hence the limit.
        return std::acos(std::fmin(1.0f, a * b));
    }

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationActor* m_actor = nullptr;
    std::unique_ptr<bkAnimationIK> m_source;
    bkAnimationIKController* m_controller = nullptr;
};

TEST_F(bkAnimationIKTest, SourceBasicsAndItsData)
{
    EXPECT_EQ(m_source->GetSourceType(), "bkAnimationIK");
    EXPECT_EQ(m_source->GetAnimatedNodeNameCount(), 6);
    EXPECT_EQ(m_source->GetAnimatedNodeName(4), "up");
    // There are six names, 0 to 5; an index past the end gives an empty name.
    EXPECT_EQ(m_source->GetAnimatedNodeName(6), "");
    EXPECT_EQ(m_source->GetMemorySize(), 0);
    std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { m_source->Serialise(s); });
    std::unique_ptr<bkAnimationSource> read(bkAnimationSource::CreateSourceOfKind("bkAnimationIK"));
    ASSERT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { read->Serialise(s); }));
    std::unique_ptr<bkAnimationSource> copy(read->Clone());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(copy->GetAnimatedNodeName(i), m_source->GetAnimatedNodeName(i));
    EXPECT_EQ(copy->GetName(), "reach");
}

TEST_F(bkAnimationIKTest, AReachableTargetIsReachedWithTheBonesKept)
{
    EXPECT_TRUE(m_controller->IsDataOkay());
    EXPECT_TRUE(m_controller->IsPlaying());
    EXPECT_EQ(m_controller->GetPriority(), 1.0f);
    // The bone lengths come from the offsets of the elbow and the hand in the prototype, 1.0 and
    // 0.8.
    EXPECT_FLOAT_EQ(m_controller->GetIKData().m_upperLength, 1.0f);
    EXPECT_FLOAT_EQ(m_controller->GetIKData().m_lowerLength, 0.8f);
    for (const mlVector3D& target :
         {mlVector3D(1.5f, 0.5f, 0.8f), mlVector3D(-0.3f, 1.0f, -0.6f), mlVector3D(0.9f, -0.4f, 1.2f)})
    {
        NodeOf("target")->SetPosition(target);
        Solve();
        bkTest::ExpectNear(InRoot(NodeOf("hand")), target, 2e-3f);
        // Reaching the target must come from rotation alone, so the joints keep their distances
        // whatever the target is.
        EXPECT_NEAR(Distance("shoulder", "elbow"), 1.0f, 1e-4f);
        EXPECT_NEAR(Distance("elbow", "hand"), 0.8f, 1e-4f);
    }
    // Sub-child mode 0: the hand takes the orientation null's orientation.
    mlQuaternion hand;
    spSceneUtil::BuildQuaternion(hand, NodeOf("hand"), m_actor->GetRoot());
    bkTest::ExpectSameRotation(hand, mlQuaternion(mlAxis_Y, 0.7f), 1e-3f);
}

TEST_F(bkAnimationIKTest, OutOfReachAndAtTheJointTheKneeIsClamped)
{
    // About 6.3 from the shoulder, while the bones together measure 1.8.
    const mlVector3D far(6.0f, 3.0f, -1.0f);
    NodeOf("target")->SetPosition(far);
    Solve();
    // cos K = 0.95: the limb nearly straight, pointing at the target.
    EXPECT_NEAR(Distance("shoulder", "hand"), std::sqrt(1.0f + 0.64f + 2.0f * 0.8f * 0.95f), 1e-3f);
    // The knee keeps a slight bend at its limit, so the direction is checked with a margin of 0.2
    // rad.
    EXPECT_LT(AngleToward(far), 0.2f);

    // With the target on the shoulder the line between them has length 0 and no direction, the
    // case in which a normalisation could bring NaN into the orientation.
    NodeOf("target")->SetPosition(InRoot(NodeOf("shoulder")));
    Solve();
    // cos K = −0.95: folded as far as it goes.
    EXPECT_NEAR(Distance("shoulder", "hand"), std::sqrt(1.0f + 0.64f - 2.0f * 0.8f * 0.95f), 1e-3f);
    EXPECT_FALSE(std::isnan(NodeOf("shoulder")->GetOrientation().w));
}

TEST_F(bkAnimationIKTest, InverseBendMirrorsTheElbowAcrossTheTargetLine)
{
    const mlVector3D target(1.5f, 0.5f, 0.8f);
    Solve();
    const mlVector3D elbow = InRoot(NodeOf("elbow"));
    // Flips whatever the setting is, so the test holds for either default.
    m_controller->SetInverseUVC(!m_controller->GetIKData().m_inverseUVC);
    Solve();
    const mlVector3D mirrored = InRoot(NodeOf("elbow"));
    bkTest::ExpectNear(InRoot(NodeOf("hand")), target, 2e-3f);
    EXPECT_GT((elbow - mirrored).Magnitude(), 0.1f);
    // The midpoint of the two elbows lies on the shoulder–target line.
    const mlVector3D shoulder = InRoot(NodeOf("shoulder"));
    mlVector3D line = target - shoulder;
    line.Normalise();
    const mlVector3D middle = (elbow + mirrored) * 0.5f - shoulder;
    // Takes away the part of the midpoint that runs along the line; what is left is its distance
    // from the line.
    const mlVector3D offLine = middle - line * (middle * line);
    EXPECT_LT(offLine.Magnitude(), 2e-3f);
}

TEST_F(bkAnimationIKTest, OverrideNullsAndTheirWeight)
{
    spSceneNode* target = bkTest::Node("mine", m_actor->GetRoot());
    target->SetPosition(mlVector3D(0.5f, 1.2f, 0.8f));
    spSceneNode* up = bkTest::Node("myUp", m_actor->GetRoot());
    up->SetPosition(mlVector3D(0.5f, 0.0f, 3.0f));
    spSceneNode* orientation = bkTest::Node("myOrient", m_actor->GetRoot());

    // Refused with a missing node: the actor's nulls stay in use.
    EXPECT_FALSE(m_controller->OverrideIKNulls(target, nullptr, orientation));
    EXPECT_FALSE(m_controller->GetIKData().m_overrideNulls);
    Solve();
    bkTest::ExpectNear(InRoot(NodeOf("hand")), mlVector3D(1.5f, 0.5f, 0.8f), 2e-3f);

    EXPECT_TRUE(m_controller->OverrideIKNulls(target, up, orientation));
    Solve();
    bkTest::ExpectNear(InRoot(NodeOf("hand")), mlVector3D(0.5f, 1.2f, 0.8f), 2e-3f);

    // Half weight lands midway between the actor's target (1.5, 0.5, 0.8) and the override (0.5,
    // 1.2, 0.8), at (1.0, 0.85, 0.8).
    m_controller->SetOverrideWeight(0.5f);
    Solve();
    bkTest::ExpectNear(InRoot(NodeOf("hand")), mlVector3D(1.0f, 0.85f, 0.8f), 2e-3f);
}

TEST_F(bkAnimationIKTest, MissingActorNullsCountOnlyBelowFullOverride)
{
    std::unique_ptr<bkAnimationIK> source(MakeSource("nowhere"));
    auto* controller = static_cast<bkAnimationIKController*>(m_actor->RegisterAnimation(source.get()));
    EXPECT_FALSE(controller->IsDataOkay());
    spSceneNode* mine = bkTest::Node("mine", m_actor->GetRoot());
    EXPECT_TRUE(controller->OverrideIKNulls(mine, mine, mine));
    EXPECT_TRUE(controller->IsDataOkay());
    // Below weight 1 the actor's own nulls contribute again, so the unmatched orientation name
    // makes the data unusable until the weight is back at 1.
    controller->SetOverrideWeight(0.5f);
    EXPECT_FALSE(controller->IsDataOkay());
    const mlQuaternion before = NodeOf("shoulder")->GetOrientation();
    // With unusable data, Apply must leave the pose alone.
    controller->Apply();
    bkTest::ExpectNear(NodeOf("shoulder")->GetOrientation(), before);
    controller->SetOverrideWeight(1.0f);
    EXPECT_TRUE(controller->IsDataOkay());
    // Drops the second controller while its source still exists: the source ends with this test,
    // the actor lives on until TearDown. The fixture's controller, registered first, stays.
    m_actor->ResizeControllerArray(1);
}

TEST_F(bkAnimationIKTest, SubChildModes)
{
    // Turning the option off selects mode 2, in which the hand keeps the orientation it already
    // has.
    m_controller->SetApplySubChildOrientation(false);
    EXPECT_EQ(m_controller->GetIKData().m_subChildMode, 2);
    NodeOf("hand")->SetOrientation(mlQuaternion(mlAxis_X, 0.3f));
    Solve();
    bkTest::ExpectNear(NodeOf("hand")->GetOrientation(), mlQuaternion(mlAxis_X, 0.3f));
    m_controller->SetSubChildMode(1);
    Solve();
    bkTest::ExpectNear(NodeOf("hand")->GetOrientation(), mlQuaternionIdentity);
    // The statement runs in a child process and the message is matched against its stderr, so
    // fatal errors have to be sent there first.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            m_controller->SetSubChildMode(3);
        },
        "Illegal subchild mode 3 requested!");
}

TEST_F(bkAnimationIKTest, UnmatchedNamesAndZeroLengthBonesNeverWrite)
{
    bkAnimationIK empty;
    auto* unmatched = static_cast<bkAnimationIKController*>(m_actor->RegisterAnimation(&empty));
    EXPECT_FALSE(unmatched->IsDataOkay());
    m_actor->ResizeControllerArray(1);

    // Builds the arm again with a lower bone of length 0. The pointers are replaced in the
    // fixture's members, so TearDown deletes the new pair.
    delete m_actor;
    delete m_prototype;
    m_prototype = MakeArm(0.0f);
    m_actor = bkAnimationManager::CreateActor("Arm");
    m_controller = static_cast<bkAnimationIKController*>(m_actor->RegisterAnimation(m_source.get()));
    EXPECT_FALSE(m_controller->IsDataOkay());
    // A full frame on unusable data leaves the shoulder at the identity instead of dividing by the
    // zero length.
    Solve();
    bkTest::ExpectNear(NodeOf("shoulder")->GetOrientation(), mlQuaternionIdentity);
}

TEST(HalveSpinVectorAngleTest, HalvesTheAngle)
{
    for (float angle : {0.0f, 0.5f, 1.5f, 2.5f, 3.1f, -0.7f, -2.9f})
    {
        // The half angle of φ or of φ + 2π: the same half turn up to sign.
        const mlVector2D half = HalveSpinVectorAngle(std::cos(angle), std::sin(angle));
        // A half angle is known only up to half a turn, so a result pointing against the expected
        // vector (negative dot product) is flipped before comparing.
        const float sign =
            half.x * std::cos(0.5f * angle) + half.y * std::sin(0.5f * angle) < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(sign * half.x, std::cos(0.5f * angle), 1e-5f) << angle;
        EXPECT_NEAR(sign * half.y, std::sin(0.5f * angle), 1e-5f) << angle;
    }
}

} // namespace
