// The Vivizore's leap on a body of the command test bed kept on flat ground by its height-map
// helper: the jump and spin cues, the arc at 8.5 up and -20, the end of the full spin, the whole
// run of states back to the ground, the spin with and without the "ROTCXN" node, the shared spin
// source outliving the commands, and the fatal state.

#include "game/actors/commands/OV_AttackVivizoreLeap.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "animation/BK_AnimationProcedural.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ovAttackVivizoreLeapTests
{

using ovCommandTest::c_step;

// Builds the figure, its height-map helper and the record for the leap. SpinNode and LeapLength
// are read in SetUp, not in a constructor, so a derived fixture can override them to change the
// figure.
class ovAttackVivizoreLeapTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        // The node is added to the prototype before MakeBody, so that the actor made from it has
        // the node too.
        if (SpinNode())
            bkTest::Node("ROTCXN", m_prototype->FindNode("hip"));
        MakeBody({{"LEAP", LeapLength()}, {"SPINOUT", 0.5f}, {"BOUNCE", 0.4f}, {"LAND", 0.3f}});
        m_helper = std::make_unique<ovSceneNodeHeightMapHelper>(m_actor);
        m_body->m_helper = m_helper.get();
        m_record.m_actor = m_body.get();
        m_record.m_spinSound = ovSoundList::Pea_Fire;
    }
    void TearDown() override
    {
        // The helper was built on the actor, so it goes before the base fixture takes the actor
        // down.
        m_helper.reset();
        ovCommandTest::Fixture::TearDown();
        // The models are gone: the shared source may go.
        ovAttackVivizoreLeap::ReleaseSpinSource();
        // The release does nothing while a command lives, so a null source also shows that each
        // command of the test has given up its reference.
        EXPECT_EQ(ovAttackVivizoreLeap::GetSpinSource(), nullptr);
    }
    virtual bool SpinNode() const { return true; }
    virtual float LeapLength() const { return 1.0f; }

    // Steps until the state changes or the steps run out; the new state.
    int StepToNextState(ovAttackVivizoreLeap& leap, int most = 200)
    {
        const int state = leap.GetState();
        for (int i = 0; i < most && leap.GetState() == state; ++i)
            Step(leap);
        return leap.GetState();
    }

    ovTest::GroundScene m_ground;
    std::unique_ptr<ovSceneNodeHeightMapHelper> m_helper;
    ovAttackVivizoreLeapStaticData m_record;
};

// After 23 steps of 1/30 s, about 0.77 s, the leap is still in state 1 on the ground. One more
// step of 1/30 s reaches the jump cue alone and gives state 2; a step of 0.1 s passes the spin cue
// as well and has to give state 3 in the same update.
TEST_F(ovAttackVivizoreLeapTest, JumpAndSpinCuesPassedInOneFrameStartBothInThatUpdate)
{
    struct Case
    {
        float lastStep;
        int state;
    } const cases[] = {{c_step, 2}, {0.1f, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lastStep);
        // The case before left the actor in the air, so each case starts again from the ground.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        ovAttackVivizoreLeap leap(&m_record);
        ASSERT_TRUE(leap.Start());
        for (int i = 0; i < 23; ++i)
            Step(leap);
        EXPECT_EQ(leap.GetState(), 1);
        EXPECT_FALSE(leap.IsAirborne());
        Step(leap, c.lastStep);
        EXPECT_EQ(leap.GetState(), c.state);
        EXPECT_TRUE(leap.IsAirborne());
        EXPECT_EQ(leap.IsSpinning(), c.state == 3);
        leap.SnapStop();
    }
}

TEST_F(ovAttackVivizoreLeapTest, TheJumpRisesForAboutAQuarterPastFourTenthsOfASecond)
{
    // The ground is put far below so that a landing cannot cut the arc short.
    m_ground.m_ground->m_height = -10.0f;
    ovAttackVivizoreLeap leap(&m_record);
    ASSERT_TRUE(leap.Start());
    while (!leap.IsAirborne())
        Step(leap);
    EXPECT_EQ(leap.GetGravity(), -20.0f);
    int rising = 1; // the step that jumped
    float z = m_actor->GetPosition().z;
    // Gravity is taken off the speed before the body moves, so the first step rises (8.5 - 0.667)
    // / 30, about 0.261, and not 8.5 / 30.
    EXPECT_NEAR(z, (8.5f - 20.0f * c_step) * c_step, 1e-5f);
    for (int i = 0; i < 30; ++i)
    {
        Step(leap);
        if (m_actor->GetPosition().z > z)
            ++rising;
        z = m_actor->GetPosition().z;
    }
    // The exact rise is 8.5 / 20 = 0.425 s. In steps the speed loses 0.667 each time and stays
    // positive for 12 of them, which is 0.4 s, so one step of tolerance is needed.
    EXPECT_NEAR(rising * c_step, 0.425f, c_step);
}

TEST_F(ovAttackVivizoreLeapTest, TheFullSpinEndsOnceTheBodyFallsFasterThanItsLimit)
{
    m_ground.m_ground->m_height = -10.0f;
    ovAttackVivizoreLeap leap(&m_record);
    ASSERT_TRUE(leap.Start());
    const uint32_t sounds = OneShotsStarted();
    while (leap.GetState() != 4)
        Step(leap);
    // The spin sound starts once on the way from Start to the full spin in state 4.
    EXPECT_EQ(OneShotsStarted(), sounds + 1);
    EXPECT_EQ(leap.GetSpinRate(), ovAttackVivizoreLeap::c_maxSpinRate);
    float before = leap.GetVelocity().z;
    while (leap.GetState() == 4)
    {
        // Read before the step, so after the loop it holds the speed with which the last update in
        // state 4 began.
        before = leap.GetVelocity().z;
        Step(leap);
    }
    EXPECT_EQ(leap.GetState(), 5);
    EXPECT_LT(before, -2.333f);
    // One step earlier the speed was still within the limit, so the spin ends at the first update
    // that finds it passed. By steps of 0.667 the speed goes from about -2.167 to -2.833, and the
    // second value ends the spin.
    EXPECT_GE(before + 20.0f * c_step, -2.333f);
}

TEST_F(ovAttackVivizoreLeapTest, ALeapRunsThroughItsStatesAndEndsOnTheGround)
{
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    ovAttackVivizoreLeap leap(&m_record);
    ASSERT_TRUE(leap.Start());
    EXPECT_TRUE(leap.IsMoving());
    std::vector<int> states{1};
    float lowest = 0.0f;
    for (int i = 0; i < 30 * 10 && leap.IsActive(); ++i)
    {
        Step(leap);
        lowest = std::fmin(lowest, m_actor->GetPosition().z);
        // Only changes are recorded, once per step, so a state entered and left within one update
        // would not appear in the list.
        if (leap.GetState() != states.back())
            states.push_back(leap.GetState());
    }
    const std::vector<int> expected{1, 2, 3, 4, 5, 7, 8, 10, 12, 13, 0};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(m_actor->GetPosition().z, 0.0f);
    // The leap itself carries the body forward along x; the test sets no speed.
    EXPECT_GT(m_actor->GetPosition().x, 3.0f);
    EXPECT_FALSE(leap.IsAirborne());
    EXPECT_FALSE(Controller("LAND")->IsPlaying());
}

// The inner block destroys both commands, so that the checks after it see the source with no
// command left.
TEST_F(ovAttackVivizoreLeapTest, TheSpinTurnsTheNodesControllerAndTheSourceOutlivesTheCommands)
{
    {
        ovAttackVivizoreLeap leap(&m_record);
        bkAnimationControllerProcedural* spin = leap.GetSpinController();
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetPriority(), 0.75f);
        EXPECT_FALSE(spin->IsPlaying());
        // A second command on the body shares the one controller.
        ovAttackVivizoreLeap second(&m_record);
        EXPECT_EQ(second.GetSpinController(), spin);
        EXPECT_EQ(ovAttackVivizoreLeap::GetReferenceCount(), 2);
        ASSERT_TRUE(leap.Start());
        while (leap.GetState() < 4)
            Step(leap);
        EXPECT_TRUE(spin->IsPlaying());
        // The controller's rotation is a turn about the y axis by the command's spin angle. The
        // check below that the angle is not zero keeps this from passing on an unturned node.
        const mlQuaternion expected(mlAxis_Y, leap.GetSpinAngle());
        EXPECT_NEAR(spin->GetRotation().w, expected.w, 1e-5f);
        EXPECT_NEAR(spin->GetRotation().y, expected.y, 1e-5f);
        EXPECT_NE(leap.GetSpinAngle(), 0.0f);
        // Released while commands live: nothing happens.
        ovAttackVivizoreLeap::ReleaseSpinSource();
        EXPECT_NE(ovAttackVivizoreLeap::GetSpinSource(), nullptr);
    }
    // The commands are gone, the model still plays the controller of the source.
    EXPECT_EQ(ovAttackVivizoreLeap::GetReferenceCount(), 0);
    ASSERT_NE(ovAttackVivizoreLeap::GetSpinSource(), nullptr);
    // No command is left to set the rotation, so the turn seen below comes from what the source
    // still holds.
    m_actor->m_alwaysApply = true;
    m_actor->UpdateAnimation(c_step);
    m_actor->UpdateAnimation(c_step);
    // The spin shows on the node.
    const mlQuaternion turned = m_actor->FindNode("ROTCXN")->GetOrientation();
    // The w of a unit quaternion is the cosine of half its angle, so below 0.9999 means a turn of
    // more than about 1.6 degrees. The sign is dropped because q and -q are the same rotation.
    EXPECT_LT(std::fabs(turned.w), 0.9999f);
}

// A figure whose leap clip ends before both cues: they fall on its last frame.
class ovAttackVivizoreShortLeapTest : public ovAttackVivizoreLeapTest
{
protected:
    // Half a second is well short of the jump cue, which the one-second clip reaches only after
    // more than 0.7 s.
    float LeapLength() const override { return 0.5f; }
};

TEST_F(ovAttackVivizoreShortLeapTest, AClipEndingBeforeTheCuesStillSpinsAndLands)
{
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    ovAttackVivizoreLeap leap(&m_record);
    ASSERT_TRUE(leap.Start());
    float lowest = 0.0f;
    bool spun = false;
    for (int i = 0; i < 30 * 10 && leap.IsActive(); ++i)
    {
        Step(leap);
        lowest = std::fmin(lowest, m_actor->GetPosition().z);
        // The spin is over before the loop ends, so having seen it once is kept.
        spun = spun || leap.IsSpinning();
    }
    EXPECT_TRUE(spun);
    EXPECT_FALSE(leap.IsActive());
    EXPECT_EQ(m_actor->GetPosition().z, 0.0f);
    // The body may dip a little below the ground within a step, but it must not fall through.
    EXPECT_GT(lowest, -0.5f);
}

class ovAttackVivizoreLeapWithoutSpinNodeTest : public ovAttackVivizoreLeapTest
{
protected:
    bool SpinNode() const override { return false; }
};

// Without the node there is no controller to turn, yet the states and the spin angle go on as
// usual.
TEST_F(ovAttackVivizoreLeapWithoutSpinNodeTest, TheSpinIsTrackedButNotShown)
{
    ovAttackVivizoreLeap leap(&m_record);
    EXPECT_EQ(leap.GetSpinController(), nullptr);
    for (int i = 0; i < m_actor->GetControllerCount(); ++i)
        EXPECT_NE(m_actor->GetController(i)->GetSource(), ovAttackVivizoreLeap::GetSpinSource());
    ASSERT_TRUE(leap.Start());
    while (leap.GetState() < 4)
        Step(leap);
    EXPECT_TRUE(leap.IsSpinning());
    EXPECT_NE(leap.GetSpinAngle(), 0.0f);
}

TEST_F(ovAttackVivizoreLeapWithoutSpinNodeTest, WithoutItsLeapClipTheCommandRefusesToStart)
{
    // A second actor from the same prototype, without the clips that MakeBody gave to the
    // fixture's own.
    bkAnimationActor* bare = bkAnimationManager::CreateActor("AnimProto_Cmd");
    ovCommandTest::Body bareBody(bare);
    ovAttackVivizoreLeapStaticData record{&bareBody, ovSoundList::None};
    {
        // The block ends the command before the actor behind its body is deleted.
        ovAttackVivizoreLeap leap(&record);
        EXPECT_FALSE(leap.Start());
        EXPECT_FALSE(leap.IsActive());
        // An update after a refused start does nothing and leaves the state at 0.
        leap.Update(c_step);
        EXPECT_EQ(leap.GetState(), 0);
    }
    delete bare;
}

using ovAttackVivizoreLeapDeathTest = ovAttackVivizoreLeapTest;

TEST_F(ovAttackVivizoreLeapDeathTest, AStateOutsideTheTableIsFatal)
{
    // 6 is a gap inside the range of states, which the full run passes over from 5 to 7; 14 lies
    // just past the last one, 13.
    for (int state : {6, 14})
    {
        ovAttackVivizoreLeap leap(&m_record);
        leap.SetState(state);
        EXPECT_DEATH((ovTest::FatalToStderr(), leap.Update(c_step)),
                     "\\[ovAttackVivizoreLeap::Update\\] - Entered an unknown state.");
    }
}

} // namespace ovAttackVivizoreLeapTests
