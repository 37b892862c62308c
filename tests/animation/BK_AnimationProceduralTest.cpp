/*
 * Checks a procedural animation source and its controller on one node of a small actor, with the
 * expected poses worked out by hand. The fixture builds the prototype, then an actor that is
 * moved, turned and scaled, so each reference frame gives a different answer. Tests get a playing
 * controller from Controller(), feed it a translation or rotation and run one frame with Pass().
 * They then read the node back, either in its parent's space or in a frame built by spSceneUtil.
 */
#include "animation/BK_AnimationProcedural.h"

#include "BK_AnimationTestHelpers.h"
#include "BK_SplineTestHelpers.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr float c_degree = 3.14159265f / 180.0f;

class bkAnimationProceduralTest : public bkTest::AnimationFixture
{
protected:
    void SetUp() override
    {
        bkTest::AnimationFixture::SetUp();
        m_prototype = bkTest::MakePrototype("P");
        // A turned rest pose, so that the node's own axes differ from its parent's.
        m_prototype->GetFirstChild()->GetFirstChild()->SetOrientation(m_rest);
        // Created once the prototype has its rest pose. A test that changes the prototype
        // afterwards has to create the actor again.
        m_actor = bkAnimationManager::CreateActor("P");
        m_actor->SetPosition(mlVector3D(3.0f, 0.0f, 0.0f));
        // The turn and scale of the root keep actor space and parent space apart, so a mode that
        // used the wrong one would miss the expected pose.
        m_actor->GetRoot()->SetOrientation(mlQuaternion(mlAxis_Z, 40.0f * c_degree));
        m_actor->GetRoot()->SetScale(2.0f);
    }
    void TearDown() override
    {
        // The actor goes before its prototype. m_source is a member, so it lives until after
        // TearDown and outlasts the controllers registered on the actor.
        delete m_actor;
        delete m_prototype;
        bkTest::AnimationFixture::TearDown();
    }

    // A playing controller of a source on "hip" with the modes.
    bkAnimationControllerProcedural* Controller(int translationMode, int rotationMode,
                                                const char* node = "hip")
    {
        // Replaces the source of an earlier call and destroys it. Tests that call this in a loop
        // therefore empty the actor's controller array at the end of each turn.
        m_source = std::make_unique<bkAnimationProcedural>(node);
        // Plain numbers let a test loop over modes, use one number for both kinds, or pass 7,
        // which is expected to move nothing.
        m_source->SetTranslationMode(static_cast<bkAnimationProcedural::TranslationMode>(translationMode));
        m_source->SetRotationMode(static_cast<bkAnimationProcedural::RotationMode>(rotationMode));
        auto* controller =
            static_cast<bkAnimationControllerProcedural*>(m_actor->RegisterAnimation(m_source.get()));
        controller->SetPlaying(true);
        return controller;
    }

    void Pass(bkAnimationController* controller)
    {
        // One frame with no time passing. The reset has to come before the apply: it puts the node
        // back to its rest pose, and the apply then builds on that.
        controller->Update(0.0f);
        controller->Reset();
        controller->Apply();
    }

    spSceneNode* Hip() { return m_actor->GetNodeData("hip")->m_node; }

    // A quarter turn about x takes the node's z axis onto the parent's −y, which the expected
    // positions rely on.
    const mlQuaternion m_rest = mlQuaternion(mlAxis_X, 90.0f * c_degree);
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationActor* m_actor = nullptr;
    std::unique_ptr<bkAnimationProcedural> m_source;
};

TEST_F(bkAnimationProceduralTest, SourceBasics)
{
    bkAnimationProcedural source("hip");
    EXPECT_EQ(source.GetSourceType(), "bkAnimationProcedural");
    EXPECT_EQ(source.GetLength(), 0.0f);
    EXPECT_EQ(source.GetAnimatedNodeNameCount(), 1);
    EXPECT_EQ(source.GetAnimatedNodeName(0), "hip");
    EXPECT_EQ(source.GetAnimatedNodeName(1), "");
    EXPECT_EQ(source.GetMemorySize(), 12 + 3 + 8);

    // Only the translation mode is stored.
    source.SetTranslationMode(bkAnimationProcedural::translationSetActor);
    // Set to something other than off, so that reading back rotationOff shows the mode was left
    // out of the bytes.
    source.SetRotationMode(bkAnimationProcedural::rotationAddWorld);
    std::string bytes = bkTest::WriteBytes([&](hrSerialiser& s) { source.Serialise(s); });
    std::unique_ptr<bkAnimationSource> read(bkAnimationSource::CreateSourceOfKind("bkAnimationProcedural"));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(bkTest::ReadBytes(bytes, [&](hrSerialiser& s) { read->Serialise(s); }));
    auto* procedural = static_cast<bkAnimationProcedural*>(read.get());
    EXPECT_EQ(procedural->GetName(), "hip");
    EXPECT_EQ(procedural->GetTranslationMode(), bkAnimationProcedural::translationSetActor);
    EXPECT_EQ(procedural->GetRotationMode(), bkAnimationProcedural::rotationOff);

    // Unlike the serialised form, a clone keeps the rotation mode.
    std::unique_ptr<bkAnimationSource> copy(source.Clone());
    EXPECT_EQ(static_cast<bkAnimationProcedural*>(copy.get())->GetRotationMode(),
              bkAnimationProcedural::rotationAddWorld);
}

TEST_F(bkAnimationProceduralTest, AddsAccumulateAboutTheNodesOwnAxis)
{
    auto* controller = Controller(0, 1);
    EXPECT_EQ(controller->GetPriority(), 1.0f);
    for (int i = 0; i < 3; ++i)
        controller->Add(mlQuaternion(mlAxis_Z, 10.0f * c_degree));
    Pass(controller);
    // The turn stands to the right of the rest pose, so it acts about the node's own z. Three adds
    // of 10 degrees make 30.
    bkTest::ExpectSameRotation(Hip()->GetOrientation(), m_rest * mlQuaternion(mlAxis_Z, 30.0f * c_degree));
    // The next pass starts again from the rest pose.
    Pass(controller);
    // Still 30 degrees: not 60, as without a reset, and not the bare rest pose, as if the pass had
    // used up the added turns.
    bkTest::ExpectSameRotation(Hip()->GetOrientation(), m_rest * mlQuaternion(mlAxis_Z, 30.0f * c_degree));
}

TEST_F(bkAnimationProceduralTest, SetParentAtHalfWeightGoesHalfway)
{
    // With an identity rest pose, half weight towards 90 degrees is simply 45 degrees about the
    // same axis.
    m_prototype->GetFirstChild()->GetFirstChild()->SetOrientation(mlQuaternionIdentity);
    delete m_actor;
    m_actor = bkAnimationManager::CreateActor("P");
    auto* controller = Controller(0, 2);
    controller->SetWeight(0.5f);
    controller->SetRotation(mlQuaternion(mlAxis_Y, 90.0f * c_degree));
    Pass(controller);
    bkTest::ExpectSameRotation(Hip()->GetOrientation(), mlQuaternion(mlAxis_Y, 45.0f * c_degree), 1e-3f);
}

TEST_F(bkAnimationProceduralTest, SetModesPlaceTheNodeInTheirFrame)
{
    const mlVector3D t(0.5f, -2.0f, 4.0f);
    const mlQuaternion r(mlAxis_Y, 30.0f * c_degree);
    for (int mode : {4, 6})
    {
        SCOPED_TRACE(mode);
        auto* controller = Controller(mode, mode);
        controller->SetTranslation(t);
        controller->SetRotation(r);
        Pass(controller);
        // Mode 6: the actor is in no scene, so the frame is the space above its root.
        const spSceneNode* frame = mode == 4 ? static_cast<spSceneNode*>(m_actor) : nullptr;
        mlTransform hipToFrame;
        // Measures the node in the frame the mode works in. The root's 40 degree turn and scale of
        // 2 must have been cancelled for t and r to come back unchanged.
        spSceneUtil::BuildTransform(hipToFrame, Hip(), frame);
        bkTest::ExpectNear(hipToFrame.GetTranslation(), t, 1e-3f);
        bkTest::ExpectSameRotation(hipToFrame.GetRotation(), r, 1e-3f);
        m_actor->ResizeControllerArray(0);
    }
}

TEST_F(bkAnimationProceduralTest, AddModesWorkInTheirFrame)
{
    // Mode 3: the turn about the actor's axis is added on top; mode 1 moves along the node's axes.
    auto* controller = Controller(1, 3);
    controller->SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
    controller->SetRotation(mlQuaternion(mlAxis_Z, 20.0f * c_degree));
    // Taken before the pass, while the node is still in its rest pose.
    mlQuaternion before;
    spSceneUtil::BuildQuaternion(before, Hip(), m_actor);
    Pass(controller);
    mlQuaternion after;
    spSceneUtil::BuildQuaternion(after, Hip(), m_actor);
    // Here the turn stands on the left, so it acts about the actor's z and not the node's own.
    bkTest::ExpectSameRotation(after, mlQuaternion(mlAxis_Z, 20.0f * c_degree) * before, 1e-3f);
    // Along the node's own z, which the rest turns onto the parent's −y.
    bkTest::ExpectNear(Hip()->GetPosition(), mlVector3D(0.0f, 0.0f, 0.0f), 1e-3f);
}

TEST_F(bkAnimationProceduralTest, NothingIsWrittenWithoutWeightPlayOrMode)
{
    struct Case
    {
        int translationMode;
        int rotationMode;
        float weight;
        bool playing;
    };
    // In order: no weight, not playing, both modes off, and a mode number without effect.
    const Case cases[] = {{2, 2, 0.0f, true}, {2, 2, 1.0f, false}, {0, 0, 1.0f, true}, {7, 7, 1.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.translationMode << " " << c.weight << " " << c.playing);
        auto* controller = Controller(c.translationMode, c.rotationMode);
        controller->SetTranslation(mlVector3D(5.0f, 5.0f, 5.0f));
        controller->SetRotation(mlQuaternion(mlAxis_Z, 1.0f));
        controller->SetWeight(c.weight);
        controller->SetPlaying(c.playing);
        // A pose unlike the rest pose, so that a reset shows even when nothing is applied.
        Hip()->SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
        Hip()->SetOrientation(mlQuaternionIdentity);
        Pass(controller);
        // Zero weight, a stopped controller and mode 7 still return the node to rest. Only mode 0
        // leaves it where it was put.
        const bool resets = c.translationMode != 0;
        bkTest::ExpectNear(Hip()->GetPosition(),
                           resets ? mlVector3D(0.0f, 1.0f, 0.0f) : mlVector3D(9.0f, 9.0f, 9.0f));
        bkTest::ExpectNear(Hip()->GetOrientation(), resets ? m_rest : mlQuaternionIdentity);
        m_actor->ResizeControllerArray(0);
    }
}

TEST_F(bkAnimationProceduralTest, AControllerWithoutANodeDoesNothing)
{
    // The actor has no such node, so the pass has nothing to write to and the hip stays at its
    // rest position.
    auto* controller = Controller(2, 2, "tail");
    controller->SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
    Pass(controller);
    bkTest::ExpectNear(Hip()->GetPosition(), mlVector3D(0.0f, 1.0f, 0.0f));
}

} // namespace
