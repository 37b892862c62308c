// The damped springs and the head-tracking control that turns a model's head and neck bones with
// them.

#include "game/actors/animation/OV_ActorHeadTracking.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(ovSpringInfo2Test, SubStepsAreEqualSharesOfTheElapsedTimeNoLongerThanASixtieth)
{
    // A step may last at most 1/60 s, so the count is elapsed times 60 rounded up: 0.04 s is 2.4
    // sixtieths, hence 3 steps of 0.0133333 s. No elapsed time still gives one step, of length 0.
    struct Case
    {
        float elapsed;
        int count;
        float step;
    } const cases[] = {
        {1.0f / 60.0f, 1, 1.0f / 60.0f},
        {1.0f / 30.0f, 2, 1.0f / 60.0f},
        {0.04f, 3, 0.0133333f},
        {0.01f, 1, 0.01f},
        {0.0f, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        // The negative start value shows up an output that was not written, which matters most for
        // the row whose right answer is 0.
        float step = -1.0f;
        EXPECT_EQ(ovSpringInfo2::SubSteps(c.elapsed, step), c.count);
        EXPECT_NEAR(step, c.step, 1e-6f);
        EXPECT_NEAR(step * static_cast<float>(c.count), c.elapsed, 1e-6f);
    }
}

TEST(ovSpringInfo2Test, AStretchedSpringSettlesAtItsLimitAndReportsIt)
{
    ovSpringInfo2 spring;
    EXPECT_EQ(spring.GetKs(), 400.0f);
    // Damping follows from stiffness and ratio: 1.1 * sqrt(4 * 400) = 44.
    EXPECT_NEAR(spring.GetKd(), 44.0f, 1e-4f);
    spring.SetMaxStretch(0.5f);
    bool reported = false;
    for (int i = 0; i < 120; ++i)
    {
        // The target of 2 lies beyond the stretch limit of 0.5, so the spring is held back on each
        // update, not just at the end of the four simulated seconds.
        spring.Update(1.0f / 30.0f, 2.0f);
        EXPECT_LE(spring.GetPosition(), 0.5f + 1e-4f);
        if (spring.IsAtMaxStretch())
        {
            reported = true;
            EXPECT_NEAR(spring.GetPosition(), 0.5f, 0.001f);
        }
    }
    // The check inside the loop runs only when the limit is reported, so without this flag a
    // spring that never reported it would pass.
    EXPECT_TRUE(reported);
    EXPECT_NEAR(spring.GetPosition(), 0.5f, 1e-4f);

    // The other side: towards -0.5.
    for (int i = 0; i < 120; ++i)
        spring.Update(1.0f / 30.0f, -2.0f);
    EXPECT_NEAR(spring.GetPosition(), -0.5f, 1e-4f);
    EXPECT_TRUE(spring.IsAtMaxStretch());
    // Zeroing must clear the limit report together with the velocity, since the spring has just
    // been resting against its limit.
    spring.SetZero();
    EXPECT_FALSE(spring.IsAtMaxStretch());
    EXPECT_EQ(spring.GetVelocity(), 0.0f);
}

TEST(ovSpringInfo2Test, TheConstantsAreClampedAndANegativeRatioIgnored)
{
    // Stiffness is held to 1..1000. The damping must come from the clamped value: 5000 becomes
    // 1000 and gives 1.1 * sqrt(4000), about 69.57.
    struct Case
    {
        float ks;
        float expected;
    } const cases[] = {{0.2f, 1.0f}, {5000.0f, 1000.0f}, {250.0f, 250.0f}};
    for (const Case& c : cases)
    {
        ovSpringInfo2 spring;
        spring.SetKs(c.ks);
        EXPECT_EQ(spring.GetKs(), c.expected);
        EXPECT_NEAR(spring.GetKd(), 1.1f * std::sqrt(4.0f * c.expected), 1e-4f);
    }
    ovSpringInfo2 spring;
    spring.SetDampingRatio(-1.0f);
    EXPECT_EQ(spring.GetDampingRatio(), 1.1f);
    EXPECT_NEAR(spring.GetKd(), 44.0f, 1e-4f);
    // Changing the ratio recomputes the damping without another SetKs: 1.0 * sqrt(4 * 400) = 40.
    spring.SetDampingRatio(1.0f);
    EXPECT_NEAR(spring.GetKd(), 40.0f, 1e-4f);
}

// Yaw about Z after pitch about Y.
void ExpectRotation(const mlQuaternion& rotation, float yaw, float pitch)
{
    // The components are compared one by one, so the sign has to agree too: a quaternion and its
    // negation are the same rotation but would fail here.
    const mlQuaternion expected = mlQuaternion(mlAxis_Z, yaw) * mlQuaternion(mlAxis_Y, pitch);
    EXPECT_NEAR(rotation.w, expected.w, 1e-3f);
    EXPECT_NEAR(rotation.x, expected.x, 1e-3f);
    EXPECT_NEAR(rotation.y, expected.y, 1e-3f);
    EXPECT_NEAR(rotation.z, expected.z, 1e-3f);
}

// A model with a head under a neck under the root (the prototype "P" with "arm" as neck and "leg" as
// head would not tell them apart, so the bones are the fixture's own).
class ovActorHeadTrackingControlTest : public bkTest::ActorFixture
{
protected:
    void TearDown() override
    {
        delete m_actor; // its controllers go before the control's sources
        // Cleared before the base's TearDown runs, so that it does not meet a pointer to the
        // deleted actor.
        m_actor = nullptr;
        bkTest::ActorFixture::TearDown();
    }

    // Head bone, second bone, yaw limit, pitch limit, the second bone's share, stiffness and
    // damping ratio, as the tests below read them back. Yaw and pitch limits differ so that a
    // mix-up of the two springs shows.
    ovActorHeadTrackingInfo m_info{"leg", "arm", 1.0f, 0.5f, 0.25f, 400.0f, 1.0f};
};

TEST_F(ovActorHeadTrackingControlTest, InitialiseWeighsTheControllersAndSetsUpTheSprings)
{
    ovActorHeadTrackingControl control(m_actor, &m_info);
    ASSERT_NE(control.GetHeadController(), nullptr);
    ASSERT_NE(control.GetSecondController(), nullptr);
    control.Initialise();
    for (bkAnimationControllerProcedural* controller : {control.GetHeadController(), control.GetSecondController()})
    {
        EXPECT_EQ(controller->GetWeight(), 0.75f);
        EXPECT_TRUE(controller->IsPlaying());
    }
    EXPECT_EQ(control.GetYawSpring().GetMaxStretch(), 1.0f);
    EXPECT_EQ(control.GetPitchSpring().GetMaxStretch(), 0.5f);
    EXPECT_NEAR(control.GetYawSpring().GetKd(), 40.0f, 1e-4f);
    // The interest is seen from eye height above the actor.
    EXPECT_EQ(control.GetInterest().GetOriginNode(), m_actor);
    EXPECT_EQ(control.GetInterest().GetOffsetFromOrigin().z, 1.68f);

    // A speed scales the record's constant, clamped.
    control.SetInterest(mlEulerAngles(0.0f, 0.0f, 0.0f), 0.5f);
    // 400 * 0.5 = 200. Below, 400 * 10 = 4000 is clamped to 1000. One overload is checked on the
    // yaw spring and the other on the pitch spring.
    EXPECT_EQ(control.GetYawSpring().GetKs(), 200.0f);
    control.SetInterest(mlVector3D(1.0f, 0.0f, 0.0f), 10.0f);
    EXPECT_EQ(control.GetPitchSpring().GetKs(), 1000.0f);
}

TEST_F(ovActorHeadTrackingControlTest, TheSecondBoneTakesItsShareOfYawAndPitch)
{
    ovActorHeadTrackingControl control(m_actor, &m_info);
    control.Initialise();
    // Both angles lie inside their limits (0.6 of 1.0 yaw in z, 0.3 of 0.5 pitch in y), so the
    // springs can reach them within the three simulated seconds.
    control.SetInterest(mlEulerAngles(0.0f, 0.3f, 0.6f), 1.0f);
    for (int i = 0; i < 90; ++i)
        control.Update(1.0f / 30.0f);
    const mlEulerAngles current = control.GetCurrent();
    EXPECT_NEAR(current.z, 0.6f, 1e-3f);
    EXPECT_NEAR(current.y, 0.3f, 1e-3f);
    // With a share of 0.25 the head turns by 0.45 yaw and the second bone by 0.15. The two parts
    // add up to the whole 0.6, so the head ends up facing the target.
    ExpectRotation(control.GetHeadController()->GetRotation(), 0.75f * current.z, 0.75f * current.y);
    ExpectRotation(control.GetSecondController()->GetRotation(), 0.25f * current.z, 0.25f * current.y);
    EXPECT_TRUE(control.IsHeadAtTarget_Yaw(0.01f));
    EXPECT_FALSE(control.IsHeadAtLimit_Yaw());
}

TEST_F(ovActorHeadTrackingControlTest, TheAtTargetTestsHaveASmallestToleranceAndTheLimitsFollowTheSprings)
{
    // Cleared before the control is built, because the constructor already decides whether there
    // is a second controller.
    m_info.m_secondNodeName = nullptr;
    ovActorHeadTrackingControl control(m_actor, &m_info);
    EXPECT_EQ(control.GetSecondController(), nullptr);
    control.Initialise();
    // Just inside and just outside 0.01 degree of error.
    control.SetInterest(mlEulerAngles(0.0f, 0.0f, 0.00017f), 1.0f);
    // An update of no time leaves the springs at 0 but still computes the error, which is then the
    // whole target angle. A tolerance of 0 is raised to 0.01 degree, about 0.0001745 rad, which
    // lies between the two angles tried.
    control.Update(0.0f);
    EXPECT_TRUE(control.IsHeadAtTarget_Yaw(0.0f));
    control.SetInterest(mlEulerAngles(0.0f, 0.0f, 0.00018f), 1.0f);
    control.Update(0.0f);
    EXPECT_FALSE(control.IsHeadAtTarget_Yaw(0.0f));
    EXPECT_TRUE(control.IsHeadAtTarget_Yaw(0.001f));

    // Beyond the pitch limit the head stops at it.
    control.SetInterest(mlEulerAngles(0.0f, 1.2f, 0.0f), 1.0f);
    for (int i = 0; i < 90; ++i)
        control.Update(1.0f / 30.0f);
    EXPECT_TRUE(control.IsHeadAtLimit_Pitch());
    EXPECT_FALSE(control.IsHeadAtTarget_Pitch(0.01f));
    // The error is target minus current: 1.2 - 0.5 = 0.7. Being at the limit therefore does not
    // count as being at the target.
    EXPECT_NEAR(control.GetError().y, 0.7f, 1e-3f);
    // The head alone turns by the whole angle.
    ExpectRotation(control.GetHeadController()->GetRotation(), control.GetCurrent().z, 0.5f);
}

TEST_F(ovActorHeadTrackingControlTest, AMissingHeadBoneIsFatalNamingItAndTheModel)
{
    m_info.m_headNodeName = "skull";
    // The constructor itself must die, before any Initialise. FatalToStderr comes first in the
    // comma expression because a death test matches its pattern against the child's standard
    // error.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorHeadTrackingControl(m_actor, &m_info)), "skull in P");
}

} // namespace
