// The Zivuvod brothers' run along a Bezier curve: the step by the run clip's weight, the end exactly at
// the curve's end, the skid window and the skid's slide, footsteps once a loop, chained curves and the
// clips that may be missing.

#include "game/bosses/zivuvod/OV_MoveZivuvod.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "game/enemies/OV_BezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moveZivuvodTest
{

using ovCommandTest::c_step;

// The record and the curve are members because a move holds pointers to both. The clips are looked
// up when the move is constructed, so a test that changes clip names in the record does so before
// making its move.
class ovMoveZivuvodTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"RUN", 1.0f}, {"TURN90LR", 0.5f}, {"SKIDSTOP", 0.8f}});
        // The short brother's run.
        m_record.m_actor = m_body.get();
        m_record.m_runAnimation = kswString("RUN");
        m_record.m_secondAnimation = kswString("TURN90LR");
        m_record.m_skidAnimation = kswString("SKIDSTOP");
        m_record.m_speed = 5.5f;
        // The skid clip's time, in seconds, up to which the body still slides; the clip itself
        // runs to 0.8.
        m_record.m_skidFactor = 0.5f;
        m_record.m_footstepSound = ovSoundList::Alien_Shoe_Step;
        m_record.m_footstepTimes = {0.46f, 0.96f};
        // At 5.5 a second this length takes over seven seconds, so tests that run for three
        // seconds stay clear of the end.
        Straight(m_curve, 40.0f);
    }

    // A straight curve along +X from the origin.
    static void Straight(ovBezierCurve& curve, float length)
    {
        // Control points at thirds of the length make the position linear in the curve time: for a
        // length of 6 they lie at 0, 2, 4 and 6, and time 0.5 gives 3.
        curve.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(length / 3.0f, 0.0f, 0.0f),
                         mlVector3D(2.0f * length / 3.0f, 0.0f, 0.0f), mlVector3D(length, 0.0f, 0.0f));
    }
    // The run clip at full weight at once.
    void FullWeight() const
    {
        // Skips the blend-in, during which the squared weight would shorten the steps and spoil
        // counts that assume full speed.
        Controller("RUN")->SetWeight(1.0f);
    }

    ovMoveZivuvodStaticData m_record;
    ovBezierCurve m_curve;
};

TEST_F(ovMoveZivuvodTest, TheRunStartsStillAndGoesAtItsSpeedByTheSquareOfTheRunClipsWeight)
{
    struct Case
    {
        float scale;
        float global;
    } const cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {1.0f, 1.3f}, {0.5f, 1.2f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale * 10.0f + c.global);
        // The body's own scale multiplies the one given to Start: 0.5 with 1.2 gives 3.3 from a
        // base speed of 5.5, and the clip plays at 0.6 so that the feet keep pace.
        m_body->m_speedScale = c.global;
        ovMoveZivuvod move(&m_record);
        EXPECT_FALSE(move.IsActive());
        EXPECT_TRUE(move.Start(&m_curve, c.scale));
        EXPECT_TRUE(move.IsActive());
        EXPECT_TRUE(move.IsMoving());
        EXPECT_FLOAT_EQ(move.GetSpeed(), 5.5f * c.scale * c.global);
        // A skid falls evenly from full to half speed, 0.75 on average, over the skid factor's
        // time. At 5.5 and 0.5 that makes 2.0625.
        EXPECT_FLOAT_EQ(move.GetSkidDistance(), 0.75f * move.GetSpeed() * 0.5f);
        bkAnimationController* run = Controller("RUN");
        EXPECT_TRUE(run->IsPlaying());
        EXPECT_EQ(run->GetPlaybackType(), bkAnimationPlaybackType::loop);
        EXPECT_FLOAT_EQ(run->GetPlaybackSpeed(), c.scale * c.global);
        // The first step, before the clip blends in, covers nothing.
        move.Update(c_step);
        EXPECT_EQ(move.GetDistance(), 0.0f);
        // Later steps go by the weight squared.
        for (int i = 0; i < 6; ++i)
        {
            const float before = move.GetDistance();
            Step(move);
            // The weight read after the step is the one the step used. At a weight of 0.5 the body
            // covers a quarter of its full step.
            const float weight = run->GetWeight();
            EXPECT_NEAR(move.GetDistance() - before, weight * weight * c_step * move.GetSpeed(), 1e-5f);
        }
        // The body stands on the curve, facing along it.
        EXPECT_NEAR(m_actor->GetPosition().x, m_curve.GetPosition(move.GetCurveTime()).x, 1e-4f);
        move.SnapStop();
        EXPECT_FALSE(run->IsPlaying());
        EXPECT_FALSE(move.IsActive());
    }
}

TEST_F(ovMoveZivuvodTest, AStepPassingTheEndStopsExactlyThereAndTheSkidWindowIsABandOfPointThree)
{
    // With a skid distance of 2.0625 the window centres on 3.9375 along the curve and reaches 0.15
    // to either side. A full step is about 0.18, less than the band's 0.3, so the run cannot jump
    // over it.
    Straight(m_curve, 6.0f);
    ovMoveZivuvod move(&m_record);
    move.Start(&m_curve, 1.0f);
    FullWeight();
    bool sawWindow = false;
    bool sawNextEnds = false;
    int steps = 0;
    while (move.IsActive() && steps < 200)
    {
        // Taken before the step, because the window is judged on the distance from before the body
        // moves.
        const float rest = move.GetCurveLength() - move.GetDistance() - move.GetSkidDistance();
        const float before = move.GetDistance();
        Step(move);
        if (move.IsActive())
        {
            EXPECT_EQ(move.IsInSkidWindow(), std::fabs(rest) < 0.15f) << rest;
            // The next step is guessed to be as long as the last one: from 5.72 to 5.90 the guess
            // is 6.08, which passes 6, so the flag is set.
            EXPECT_EQ(move.IsNextStepEnding(), 2.0f * move.GetDistance() - before > move.GetCurveLength());
        }
        sawWindow = sawWindow || move.IsInSkidWindow();
        sawNextEnds = sawNextEnds || move.IsNextStepEnding();
        ++steps;
    }
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(sawNextEnds);
    EXPECT_FALSE(move.IsActive());
    // Exact equality is meant here and below: the last step is cut to the end and does not
    // overshoot by a fraction.
    EXPECT_EQ(move.GetCurveTime(), 1.0f);
    EXPECT_EQ(move.GetDistance(), move.GetCurveLength());
    EXPECT_FALSE(move.IsNextStepEnding());
    EXPECT_FALSE(move.IsInSkidWindow());
    EXPECT_EQ(m_actor->GetPosition().x, 6.0f);
    EXPECT_EQ(m_actor->GetPosition().y, 0.0f);
    EXPECT_FALSE(Controller("RUN")->IsPlaying());
    EXPECT_FALSE(Controller("TURN90LR")->IsPlaying());
    EXPECT_NEAR(move.HowCloseAreWeToOurMovePositionSquared(), 0.0f, 1e-6f);
}

// The slide's share of full speed is 1 at skid time 0, 0.75 at 0.25 and close to 0.5 just before
// 0.5; from then on the body stands while the clip plays out. The command stays active until the
// clip ends.
TEST_F(ovMoveZivuvodTest, ASkidSlidesFromFullToHalfSpeedUntilTheSkidFactorThenStands)
{
    ovMoveZivuvod move(&m_record);
    move.Start(&m_curve, 1.0f);
    FullWeight();
    for (int i = 0; i < 10; ++i)
        Step(move);
    move.SkidStop();
    EXPECT_TRUE(move.IsSkidding());
    EXPECT_TRUE(move.IsActive());
    bkAnimationController* skid = Controller("SKIDSTOP");
    EXPECT_TRUE(skid->IsPlaying());
    EXPECT_EQ(skid->GetPlaybackType(), bkAnimationPlaybackType::once);
    int steps = 0;
    while (move.IsActive() && steps < 60)
    {
        const float before = m_actor->GetPosition().x;
        Step(move);
        const float t = skid->GetTime();
        const float slide = m_actor->GetPosition().x - before;
        // On the step that ends the skid the clip has been stopped, so its time no longer tells
        // which slide to expect.
        if (!move.IsActive())
            break;
        if (t < 0.5f)
        {
            EXPECT_NEAR(slide, (0.5f + 0.5f * (0.5f - t) / 0.5f) * 5.5f * c_step, 1e-4f) << t;
            EXPECT_GE(slide, 0.5f * 5.5f * c_step - 1e-5f);
        }
        else
        {
            EXPECT_EQ(slide, 0.0f) << t;
        }
        ++steps;
    }
    // The clip of 0.8 s ends the skid.
    EXPECT_NEAR(steps, 24, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(skid->IsPlaying());
    EXPECT_FALSE(Controller("RUN")->IsPlaying());
}

TEST_F(ovMoveZivuvodTest, EachFootstepTimeSoundsOnceALoopAndSoundNoneEvaluatesNoTrigger)
{
    {
        // The inner block ends this move before the quiet one is made on the same body and clip.
        ovMoveZivuvod move(&m_record);
        ASSERT_EQ(move.GetFootsteps().size(), 2u);
        const uint32_t before = OneShotsStarted();
        move.Start(&m_curve, 1.0f);
        FullWeight();
        // Three loops of the run clip: 0.46 and 0.96 of each.
        for (int i = 0; i < 90; ++i)
            Step(move);
        EXPECT_TRUE(move.IsActive());
        // Two footstep times over three loops make six sounds; a trigger that did not rearm at the
        // loop would give two.
        EXPECT_EQ(OneShotsStarted() - before, 6u);
        move.SnapStop();
    }
    m_record.m_footstepSound = ovSoundList::None;
    ovMoveZivuvod quiet(&m_record);
    const uint32_t before = OneShotsStarted();
    quiet.Start(&m_curve, 1.0f);
    FullWeight();
    for (int i = 0; i < 90; ++i)
        Step(quiet);
    EXPECT_EQ(OneShotsStarted(), before);
    // The triggers still exist without a sound, but an untouched trigger time shows that they were
    // not evaluated, which a silent sound alone would not prove.
    for (const ovAnimationTimeTrigger& footstep : quiet.GetFootsteps())
        EXPECT_EQ(footstep.GetTimeTriggered(), 0.0f);
}

TEST_F(ovMoveZivuvodTest, ASecondStartKeepsTheRunClipAndTakesTheNewCurve)
{
    ovMoveZivuvod move(&m_record);
    // Before any start there is no curve to measure to, and the distance is given as 0.
    EXPECT_EQ(move.HowCloseAreWeToOurMovePositionSquared(), 0.0f);
    move.Start(&m_curve, 1.0f);
    for (int i = 0; i < 20; ++i)
        Step(move);
    bkAnimationController* run = Controller("RUN");
    const float time = run->GetTime();
    const float weight = run->GetWeight();
    EXPECT_GT(time, 0.5f);
    ovBezierCurve next;
    next.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(0.0f, 6.0f, 0.0f),
                    mlVector3D(0.0f, 9.0f, 0.0f));
    // Started again without a stop: the distance and curve time go back to 0, while the clip keeps
    // its time and weight, so the legs do not jump when curves are chained.
    move.Start(&next, 1.0f);
    EXPECT_EQ(run->GetTime(), time);
    EXPECT_EQ(run->GetWeight(), weight);
    EXPECT_EQ(move.GetCurve(), &next);
    EXPECT_EQ(move.GetDistance(), 0.0f);
    EXPECT_EQ(move.GetCurveTime(), 0.0f);
    EXPECT_TRUE(move.IsActive());
    Step(move);
    EXPECT_GT(m_actor->GetPosition().y, 0.0f);
    // Squared ground distance to the new end.
    const mlVector3D at = m_actor->GetPosition();
    // Height is left out of the distance. From the new curve's start it would be 9 squared, 81.
    EXPECT_NEAR(move.HowCloseAreWeToOurMovePositionSquared(), at.x * at.x + (9.0f - at.y) * (9.0f - at.y), 1e-3f);
    // A smooth stop fades the run clip and ends the command at once.
    move.SmoothStop();
    // Unlike SnapStop, which also halts the clip at once, the command is over here while the clip
    // fades on its own.
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(run->IsPlaying());
}

TEST_F(ovMoveZivuvodTest, WithoutTheRunClipTheRunGoesAtFullWeightAndWithoutTheSkidClipASkidEndsIt)
{
    // The names are changed before the move is made, since its constructor looks the clips up.
    m_record.m_runAnimation = kswString("MISSING");
    m_record.m_skidAnimation = kswString("MISSING");
    ovMoveZivuvod move(&m_record);
    EXPECT_EQ(move.GetRunController(), nullptr);
    EXPECT_TRUE(move.GetFootsteps().empty());
    const uint32_t before = OneShotsStarted();
    move.Start(&m_curve, 1.0f);
    move.Update(c_step);
    // With no clip there is no weight to wait for, so already the first update covers a full step,
    // where a run with its clip covers nothing.
    EXPECT_FLOAT_EQ(move.GetDistance(), 5.5f * c_step);
    for (int i = 0; i < 40; ++i)
        move.Update(c_step);
    // The record still names a step sound, but without a run clip there is nothing to time the
    // footsteps by.
    EXPECT_EQ(OneShotsStarted(), before);
    move.SkidStop();
    // After 41 updates the run is at about 7.5 of 40, so it is the skid call that ends it and not
    // the curve.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsSkidding());
}

} // namespace moveZivuvodTest
