// The ambush and the alert on the command test body: the clips "AMBUSH" (2 s) and "SURPRISE" (1 s);
// the body stands at the origin facing +x.

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/actors/commands/OV_AmbushAlert.h"

#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ambushAlertTest
{

namespace
{

using ovCommandTest::c_step;

constexpr float c_pi = 3.14159265f;
const kswString c_ambush("AMBUSH");
const kswString c_surprise("SURPRISE");
const kswString c_missing("NONE");
// The ambush record is given this array and a separate count, so m_triggerCount has to stay at the
// number of entries here. Both times lie inside the 2 s clip.
const float c_triggerTimes[] = {0.25f, 1.0f};

class ovAmbushAlertTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        MakeBody({{"AMBUSH", 2.0f}, {"SURPRISE", 1.0f}});
        // The records take the addresses of the names, which is why the strings are constants at
        // namespace scope that outlive every fixture.
        m_ambush.m_controllerName = &c_ambush;
        // The slide runs from 0.5 to 1.5 in the clip at 2 units a second, so it should cover (1.5
        // - 0.5) * 2 = 2 units.
        m_ambush.m_startTranslationTime = 0.5f;
        m_ambush.m_stopTranslationTime = 1.5f;
        m_ambush.m_sidewaysSpeed = 2.0f;
        m_ambush.m_startSound = ovSoundList::Pea_Fire;
        m_ambush.m_triggerSound = ovSoundList::Quin_Die;
        m_ambush.m_triggerCount = 2;
        m_ambush.m_triggerTimes = c_triggerTimes;
        // The alert gets its actor through the record, while the ambush is handed one in its
        // constructor. The body must therefore exist before this line.
        m_alert.m_actor = m_body.get();
        m_alert.m_controllerName = &c_surprise;
        m_alert.m_startRotationTime = 0.2f;
        m_alert.m_stopRotationTime = 0.6f;
    }

    // Plays the ambush to its end in small steps; the sideways distance covered.
    float Slide(float speed)
    {
        // The result is read as an absolute y, so a second call in the same test has to start from
        // the origin again.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        ovAmbushSimple ambush(m_actor, &m_ambush);
        EXPECT_TRUE(ambush.Start(speed));
        // The cap only stops a run that would not end: at half speed the 2 s clip lasts 4 s, which
        // is 400 of these steps.
        for (int i = 0; i < 1000 && ambush.IsActive(); ++i)
            Step(ambush, 0.01f);
        EXPECT_FALSE(ambush.IsActive());
        // The body faces +x, so sideways movement shows up in y.
        return m_actor->GetPosition().y;
    }
    // The turn about the vertical axis, in radians.
    float Heading() const { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }

    ovAmbushSimpleStaticData m_ambush;
    ovAlertSimpleStaticData m_alert;
};

} // namespace

TEST_F(ovAmbushAlertTest, TheSlideCoversTheSameGroundAtAnyPlaybackSpeed)
{
    const float normal = Slide(1.0f);
    // The tolerance allows for whole steps at the edges of the slide: at double speed one step of
    // 0.01 s moves the body 2 * 2 * 0.01 = 0.04 units.
    EXPECT_NEAR(normal, 2.0f, 0.05f);
    EXPECT_NEAR(Slide(2.0f), normal, 0.05f);
    EXPECT_NEAR(Slide(0.5f), normal, 0.05f);
    // The last frame stays held.
    EXPECT_TRUE(Controller("AMBUSH")->IsPlaying());
    EXPECT_FLOAT_EQ(Controller("AMBUSH")->GetTime(), 2.0f);
}

TEST_F(ovAmbushAlertTest, EqualSlideTimesMoveNothing)
{
    // A slide window of zero length; the position must stay at exactly 0, not merely near it.
    m_ambush.m_stopTranslationTime = m_ambush.m_startTranslationTime;
    EXPECT_EQ(Slide(1.0f), 0.0f);
}

TEST_F(ovAmbushAlertTest, ARestartRewindsAndReplaysTheStartSoundAndTriggersSound)
{
    ovAmbushSimple ambush(m_actor, &m_ambush);
    // Taken before Start, so that the start sound is part of the count.
    const uint32_t before = OneShotsStarted();
    ASSERT_TRUE(ambush.Start(1.0f));
    EXPECT_TRUE(ambush.IsMoving());
    // Twelve steps reach 1.2 s, past both trigger times but short of the clip's end, so the
    // restart below meets an ambush that is still running.
    for (int i = 0; i < 12; ++i)
        Step(ambush, 0.1f);
    // The start sound and the trigger at 0.25 and 1.0.
    EXPECT_EQ(OneShotsStarted(), before + 3);
    ASSERT_TRUE(ambush.Start(1.0f));
    EXPECT_EQ(Controller("AMBUSH")->GetTime(), 0.0f);
    // At time 0 neither trigger has been reached again, so the restart adds the start sound alone.
    EXPECT_EQ(OneShotsStarted(), before + 4);
    // Stop leaves it running; SnapStop stops the clip where it is.
    Step(ambush, 0.1f);
    ambush.Stop();
    EXPECT_TRUE(ambush.IsActive());
    ambush.SnapStop();
    EXPECT_FALSE(ambush.IsActive());
    EXPECT_FALSE(Controller("AMBUSH")->IsPlaying());
    EXPECT_FLOAT_EQ(Controller("AMBUSH")->GetTime(), 0.1f);
}

TEST_F(ovAmbushAlertTest, AnAmbushWithoutItsClipRefusesToStart)
{
    m_ambush.m_controllerName = &c_missing;
    ovAmbushSimple ambush(m_actor, &m_ambush);
    const uint32_t before = OneShotsStarted();
    EXPECT_FALSE(ambush.Start(1.0f));
    EXPECT_FALSE(ambush.IsActive());
    // Stepping a refused ambush must not play its start or trigger sounds either.
    Step(ambush);
    EXPECT_EQ(OneShotsStarted(), before);
}

TEST_F(ovAmbushAlertTest, AnAlertTurnsTheBodyToItsTargetByTheStopTime)
{
    struct Case
    {
        // The targets are straight ahead, a quarter turn to the side and directly behind the body.
        mlVector3D target;
        float turn; // absolute
    };
    for (const Case& c : {Case{mlVector3D(5.0f, 0.0f, 0.0f), 0.0f}, Case{mlVector3D(0.0f, 5.0f, 0.0f), c_pi / 2.0f},
                          Case{mlVector3D(-5.0f, 0.0f, 0.0f), c_pi}})
    {
        SCOPED_TRACE(c.turn);
        // The cases share one body, so the heading left by the previous turn is cleared first.
        m_actor->SetOrientation(mlQuaternionIdentity);
        ovAlertSimple alert(&m_alert);
        // The target is set before Start, so the alert knows where to turn from its first step.
        alert.GetAlertControl()->SetInterest(c.target);
        ASSERT_TRUE(alert.Start());
        // A running alert refuses a second Start, unlike the ambush, which rewinds.
        EXPECT_FALSE(alert.Start());
        EXPECT_FLOAT_EQ(Controller("SURPRISE")->GetPlaybackSpeed(), 1.5f);
        // Steps of 0.1 animation seconds: the stop time (0.6) is reached exactly.
        const float dt = 0.1f / 1.5f;
        bool moved = false;
        // The small margin keeps rounding from adding a step: a clip time of 0.59999 already
        // counts as 0.6.
        while (Controller("SURPRISE")->GetTime() < 0.6f - 1e-4f)
        {
            Step(alert, dt);
            // IsMoving is gathered over the whole turn and is expected even for the target
            // straight ahead, where the heading does not change.
            moved = moved || alert.IsMoving();
        }
        EXPECT_TRUE(moved);
        // Absolute values are compared because a half turn may come out as +pi or -pi, which are
        // the same heading.
        EXPECT_NEAR(std::fabs(Heading()), c.turn, 1e-4f);
        EXPECT_NEAR(std::fabs(alert.GetRelativeTurn()), c.turn, 1e-4f);
        for (int i = 0; i < 20 && alert.IsActive(); ++i)
            Step(alert, dt);
        EXPECT_FALSE(alert.IsActive());
        EXPECT_FALSE(Controller("SURPRISE")->IsPlaying());
        // An alert that runs out leaves its clip at time 0, whereas the ambush holds its last
        // frame.
        EXPECT_EQ(Controller("SURPRISE")->GetTime(), 0.0f);
    }
}

TEST_F(ovAmbushAlertTest, AStopTimePastTheClipIsPulledToOneStepBeforeItsEnd)
{
    m_alert.m_startRotationTime = -1.0f;
    m_alert.m_stopRotationTime = 5.0f;
    ovAlertSimple alert(&m_alert);
    // The constructor writes the corrected times back into the record it was given, so other users
    // of that record see them too.
    EXPECT_EQ(m_alert.m_startRotationTime, 0.0f);
    EXPECT_FLOAT_EQ(m_alert.m_stopRotationTime, 1.0f - c_step);
    EXPECT_FLOAT_EQ(alert.GetRotationDuration(), 1.0f - c_step);
}

TEST_F(ovAmbushAlertTest, AnAlertTurnOfNoLengthTurnsAtOnce)
{
    m_alert.m_startRotationTime = 0.3f;
    m_alert.m_stopRotationTime = 0.3f;
    ovAlertSimple alert(&m_alert);
    alert.GetAlertControl()->SetInterest(mlVector3D(0.0f, 5.0f, 0.0f));
    ASSERT_TRUE(alert.Start());
    // Four steps of 0.1 animation seconds reach 0.4, just past the turn time of 0.3.
    for (int i = 0; i < 4; ++i)
        Step(alert, 0.1f / 1.5f);
    EXPECT_NEAR(Heading(), c_pi / 2.0f, 1e-4f);
}

TEST_F(ovAmbushAlertTest, AnAlertWithoutRecordOwnerOrClipIsFatal)
{
    // Copies of the valid record, so that just one thing is wrong in each and the message belongs
    // to that check.
    ovAlertSimpleStaticData ownerless = m_alert;
    ownerless.m_actor = nullptr;
    ovAlertSimpleStaticData missing = m_alert;
    missing.m_controllerName = &c_missing;
    // EXPECT_DEATH runs the statement in a child process and matches what it writes to stderr. The
    // comma operator calls FatalToStderr before the constructor, and the outer parentheses keep
    // that comma from splitting the macro's arguments.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAlertSimple(nullptr)), "ovAlertSimple::ovAlertSimple no static data\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAlertSimple{&ownerless}), "ovAlertSimple::ovAlertSimple no actorBase\n");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAlertSimple{&missing}), "ovAlertSimple::ovAlertSimple could not find a controller\n");
}

} // namespace ambushAlertTest
