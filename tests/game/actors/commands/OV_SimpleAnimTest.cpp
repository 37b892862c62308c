// The one-animation commands on a body with a one-second clip of each.

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "game/actors/commands/OV_SimpleAnim.h"

#include <gtest/gtest.h>

namespace ovSimpleAnimTests
{

using ovCommandTest::c_step;

// At namespace scope because the stand-up and squat records keep a pointer to the name, not a
// copy. The body has no clip called NONE.
const kswString c_stand("STAND");
const kswString c_jump("JUMP");
const kswString c_missing("NONE");

class ovSimpleAnimTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"STAND", 1.0f}, {"JUMP", 1.0f}, {"RELOAD", 0.5f}});
        m_standClip = Controller("STAND");
    }

    // Steps until the command is no longer active (at most 200); the count.
    int RunOut(ovCommandBase& command)
    {
        int steps = 0;
        // A command that never ends returns 200, which fails the count its caller expects.
        while (command.IsActive() && steps < 200)
        {
            Step(command);
            ++steps;
        }
        return steps;
    }

    // Belongs to the body; looked up once the body has been made.
    bkAnimationController* m_standClip = nullptr;
};

TEST_F(ovSimpleAnimTest, SquatThenStopPlaysTheClipDownAndUpHoldingTheCrouchBetween)
{
    ovSquatSimpleStaticData data;
    data.m_controllerName = &c_stand;
    data.m_sound = ovSoundList::Quin_Die;
    ovSquatSimple squat(m_actor, &data);
    EXPECT_FALSE(squat.IsActive());
    ASSERT_TRUE(squat.Start(2.0f));
    EXPECT_TRUE(squat.IsActive());
    EXPECT_TRUE(squat.IsMoving());
    // The squat has no clip of its own: it plays the stand-up clip backwards from its end at 1.0
    // down to 0.
    EXPECT_TRUE(m_standClip->GetPlayReverse());
    EXPECT_EQ(m_standClip->GetTime(), 1.0f);
    EXPECT_EQ(m_standClip->GetPlaybackSpeed(), 2.0f);
    EXPECT_EQ(OneShotsStarted(), 1u);
    ASSERT_NE(OneShotNode(1), nullptr);
    EXPECT_EQ(OneShotNode(1)->GetSoundID(), ovSoundList::Quin_Die);
    // Half a second at speed 2, then the step that sees it finished.
    EXPECT_NEAR(RunOut(squat), 16, 1);
    EXPECT_FALSE(squat.IsActive());
    // The crouch is held by a clip that still plays but is paused at its first frame, although the
    // command itself is no longer active.
    EXPECT_TRUE(m_standClip->IsPlaying());
    EXPECT_TRUE(m_standClip->IsPaused());
    EXPECT_EQ(m_standClip->GetTime(), 0.0f);
    // Stepping the finished command must not let the held clip run on.
    for (int i = 0; i < 10; ++i)
        Step(squat);
    EXPECT_EQ(m_standClip->GetTime(), 0.0f);
    EXPECT_FALSE(squat.IsActive());

    // Stop does not end the squat but begins the way up, so the command is active again and has to
    // be stepped until it finishes.
    squat.Stop();
    EXPECT_TRUE(squat.IsActive());
    EXPECT_FALSE(m_standClip->GetPlayReverse());
    // Up again at the speed it went down.
    EXPECT_NEAR(RunOut(squat), 16, 1);
    EXPECT_FALSE(m_standClip->IsPlaying());
    EXPECT_EQ(m_standClip->GetTime(), 1.0f);
}

TEST_F(ovSimpleAnimTest, StandUpPlaysOnceAndHeldAndStopRestartsIt)
{
    ovStandupSimpleStaticData data;
    data.m_controllerName = &c_stand;
    ovStandupSimple standup(m_actor, &data);
    ASSERT_TRUE(standup.Start(1.0f));
    EXPECT_EQ(m_standClip->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    // The record names no sound, so starting makes none.
    EXPECT_EQ(OneShotsStarted(), 0u);
    for (int i = 0; i < 15; ++i)
        Step(standup);
    // Stop does not cut it short: it starts again at normal speed.
    standup.Stop();
    EXPECT_EQ(m_standClip->GetTime(), 0.0f);
    EXPECT_TRUE(standup.IsActive());
    // A whole second again, 30 steps and the one that sees the end. A stand-up that had merely
    // gone on would need only about 16.
    EXPECT_NEAR(RunOut(standup), 31, 1);
    EXPECT_FALSE(m_standClip->IsPlaying());
    standup.Start(1.0f);
    // Unlike Stop, SnapStop ends the command and its clip at once.
    standup.SnapStop();
    EXPECT_FALSE(standup.IsActive());
    EXPECT_FALSE(m_standClip->IsPlaying());
}

TEST_F(ovSimpleAnimTest, AStandUpOrSquatWithoutItsClipRefusesToStart)
{
    // Covers both a name the body has no clip for and no name at all. The cast gives both list
    // entries one type, without which the list could not be deduced.
    for (const kswString* name : {&c_missing, static_cast<const kswString*>(nullptr)})
    {
        ovStandupSimpleStaticData standData;
        standData.m_controllerName = name;
        ovStandupSimple standup(m_actor, &standData);
        EXPECT_FALSE(standup.Start(1.0f));
        // Stop normally sets these commands going again, so it must also cope with the missing
        // clip and leave them inactive.
        standup.Stop();
        EXPECT_FALSE(standup.IsActive());
        ovSquatSimpleStaticData squatData;
        squatData.m_controllerName = name;
        ovSquatSimple squat(m_actor, &squatData);
        EXPECT_FALSE(squat.Start(1.0f));
        squat.Stop();
        squat.SnapToSquat();
        squat.SnapStop();
        EXPECT_FALSE(squat.IsActive());
    }
}

TEST_F(ovSimpleAnimTest, AJumpAtSpeedTwoCoversTheSameGroundInHalfTheTime)
{
    ovJumpSimpleStaticData data;
    data.m_actor = m_body.get();
    data.m_controllerName = c_jump;
    data.m_forwardSpeed = 3.0f;
    data.m_sound = ovSoundList::Pea_Fire;
    ovJumpSimple jump(&data);
    // Forward speed 3 over the one-second clip; only X is filled, as the displacement is in the
    // body's own frame.
    EXPECT_EQ(jump.GetLandingDisplacementLocal(1.0f).x, 3.0f);
    EXPECT_EQ(jump.GetLandingDisplacementLocal(2.0f).x, 6.0f);
    EXPECT_EQ(jump.GetLandingDisplacementLocal(2.0f).y, 0.0f);
    struct Case
    {
        float m_speed;
        int m_steps;
    };
    for (const Case& c : {Case{1.0f, 30}, Case{2.0f, 15}})
    {
        SCOPED_TRACE(c.m_speed);
        // Each case starts from the origin again, since the jump before it has moved the shared
        // actor.
        m_actor->SetPosition(mlVector3DZero);
        // Facing +Y: the jump goes along the body's own X.
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, 1.5707964f));
        ASSERT_TRUE(jump.Start(c.m_speed));
        // A jump under way refuses another start, and the refused start makes no sound: four
        // calls, two sounds at the end.
        EXPECT_FALSE(jump.Start(c.m_speed));
        EXPECT_TRUE(jump.IsMoving());
        const int steps = RunOut(jump);
        EXPECT_NEAR(steps, c.m_steps, 1);
        // The landing may be off by one step of travel: 0.1 at speed 1 and 0.2 at speed 2, with
        // 1/30 s steps.
        EXPECT_NEAR(m_actor->GetPosition().y, 3.0f, 3.0f * c.m_speed * c_step + 1e-3f);
        EXPECT_NEAR(m_actor->GetPosition().x, 0.0f, 1e-3f);
    }
    EXPECT_EQ(OneShotsStarted(), 2u);
}

TEST_F(ovSimpleAnimTest, TheSimpleAnimationPlaysAtTheGlobalSpeedScale)
{
    const kswString reload("RELOAD");
    ovSimpleAnimStaticData data;
    data.m_actor = m_body.get();
    data.m_controllerName = &reload;
    ovSimpleAnim anim(&data);
    // Set before Start, which hands it to the clip as its playback speed. The half-second clip
    // then takes a full second, or 30 steps.
    m_body->m_speedScale = 0.5f;
    ASSERT_TRUE(anim.Start());
    EXPECT_FALSE(anim.Start());
    bkAnimationController* clip = Controller("RELOAD");
    EXPECT_EQ(clip->GetPlaybackSpeed(), 0.5f);
    EXPECT_EQ(clip->GetPlaybackType(), bkAnimationPlaybackType::once);
    // Half a second at half speed.
    EXPECT_NEAR(RunOut(anim), 30, 1);
    EXPECT_FALSE(anim.IsMoving());
    ASSERT_TRUE(anim.Start());
    Step(anim);
    anim.SnapStop();
    EXPECT_FALSE(anim.IsActive());
    // A snapped clip is rewound as well as stopped.
    EXPECT_EQ(clip->GetTime(), 0.0f);
    EXPECT_EQ(OneShotsStarted(), 0u);
}

TEST_F(ovSimpleAnimTest, TheDropPlaysOnce)
{
    ovRottermiteDropStaticData data;
    data.m_actor = m_body.get();
    data.m_controllerName = c_jump;
    ovRottermiteDrop drop(&data);
    ASSERT_TRUE(drop.Start());
    EXPECT_FALSE(drop.Start());
    EXPECT_NEAR(RunOut(drop), 30, 1);
    // Played once and not held, the clip is back at its beginning when the command ends.
    EXPECT_EQ(Controller("JUMP")->GetTime(), 0.0f);
}

using ovSimpleAnimDeathTest = ovSimpleAnimTest;

// The alias gives these tests a suite name ending in DeathTest, which GoogleTest runs ahead of the
// other suites, while the fixture stays the same.
TEST_F(ovSimpleAnimDeathTest, ConstructionWithoutRecordActorOrClipIsFatal)
{
    ovSimpleAnimStaticData simple;
    // The comma first sends fatal messages to stderr, where the pattern is looked for, and then
    // constructs the command. The outer parentheses keep the macro from reading two arguments.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovSimpleAnim(nullptr)),
                 "ovSimpleAnim::ovSimpleAnim no static data");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovSimpleAnim{&simple}),
                 "ovSimpleAnim::ovSimpleAnim no actorBase");
    // The record is filled field by field, so each construction gets past the previous check and
    // stops at the next one.
    simple.m_actor = m_body.get();
    simple.m_controllerName = &c_missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovSimpleAnim{&simple}),
                 "ovSimpleAnim::ovSimpleAnim could not find a controller");

    ovRottermiteDropStaticData drop;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovRottermiteDrop(nullptr)),
                 "ovRottermiteDrop::ovRottermiteDrop no static data");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovRottermiteDrop{&drop}),
                 "ovRottermiteDrop::ovRottermiteDrop no actorBase");
    drop.m_actor = m_body.get();
    drop.m_controllerName = c_missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovRottermiteDrop{&drop}),
                 "ovRottermiteDrop::ovRottermiteDrop could not find a controller");

    // The jump follows the same order of checks: record, actor, then clip.
    ovJumpSimpleStaticData jump;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovJumpSimple(nullptr)),
                 "ovJumpSimple::ovJumpSimple no static data");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovJumpSimple{&jump}),
                 "ovJumpSimple::ovJumpSimple no actor");
    jump.m_actor = m_body.get();
    jump.m_controllerName = c_missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovJumpSimple{&jump}),
                 "ovJumpSimple::ovJumpSimple could not find animation");
}

} // namespace ovSimpleAnimTests
