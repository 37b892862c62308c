// The Zoror's evasive move and its leap on a body of the command test bed over flat ground at 0:
// the turn away and the leap of a near start, the random side-steps of a far one and their balance,
// the run handed back at the other cue, the ground kept under the leaps, and the leap's landing.

#include "game/actors/commands/OV_ZororMoves.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "shell/SH_Random.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ovZororMovesTests
{

using ovCommandTest::c_step;
using State = ovZororMoveEvasive::State;

class ovZororMoveEvasiveTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"RUN", 1.0f}, {"LSTEP", 0.5f}, {"RSTEP", 0.5f}, {"TURNAWAY", 0.7f}, {"LEAP", 1.0f}});
        m_data.m_leftStepControllerName = "LSTEP";
        m_data.m_rightStepControllerName = "RSTEP";
        m_data.m_sideStepSidewaysSpeed = 2.0f;
        m_data.m_sideStepForwardSpeed = 2.5f;
        // The cues are times in the RUN clip: a left step can leave the run at 0.49, a right step
        // at 0.0, where the clip loops.
        m_data.m_leftCueTime = 0.49f;
        m_data.m_rightCueTime = 0.0f;
        m_data.m_runControllerName = "RUN";
        m_data.m_runSpeed = 5.0f;
        m_data.m_turnRate = c_mlPi;
        m_data.m_footstepSound = ovSoundList::Pea_Fire;
        m_data.m_footstepTime1 = 0.87f;
        m_data.m_footstepTime2 = 0.36f;
        m_data.m_turnAwayControllerName = "TURNAWAY";
        m_data.m_leapControllerName = "LEAP";
        m_data.m_leapForwardSpeed = 6.0f;
        m_data.m_leapTime = 0.62f;
        m_data.m_actor = m_body.get();
    }

    // The states the move passed through, each once in order, over at most the steps.
    std::vector<int> Run(ovZororMoveEvasive& move, int steps)
    {
        // A state is added only when it differs from the last one, so a state the move comes back
        // to is listed again. One entered and left within a single step is not seen.
        std::vector<int> states{move.GetState()};
        for (int i = 0; i < steps && move.IsActive(); ++i)
        {
            Step(move);
            // Starts at 0, the height of the ground, so it records only dips below it.
            m_lowest = std::fmin(m_lowest, m_actor->GetPosition().z);
            if (move.GetState() != states.back())
                states.push_back(move.GetState());
        }
        return states;
    }

    ovTest::GroundScene m_ground;
    ovZororMoveEvasiveStaticData m_data;
    float m_lowest = 0.0f;
};

TEST_F(ovZororMoveEvasiveTest, ANearStartTurnsAwayRunsAndLeapsAtTheFirstRightCueAboveTheGround)
{
    ovCommandTest::Player player(mlVector3D(6.0f, 0.0f, 0.0f));
    ovZororMoveEvasive move(m_actor, &m_data);
    const uint32_t sounds = OneShotsStarted();
    // 4 units away counts as near: after turning away the move leaps at a cue instead of taking
    // side-steps.
    ASSERT_TRUE(move.Start(mlVector3D(4.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    EXPECT_EQ(OneShotsStarted(), sounds + 1);
    EXPECT_FALSE(move.IsLongMove());
    EXPECT_TRUE(Controller("TURNAWAY")->IsPlaying());
    const std::vector<int> states = Run(move, 200);
    const std::vector<int> expected{State::State_TurningAway, State::State_Running, State::State_Leaping,
                                    State::State_LeapFinished};
    EXPECT_EQ(states, expected);
    // The clip has stopped, yet the state stays at LeapFinished until SnapStop puts it back to
    // Idle.
    EXPECT_FALSE(Controller("LEAP")->IsPlaying());
    // The leap comes down as far as it rose, a step more, but never under the ground.
    EXPECT_GE(m_lowest, -1e-5f);
    EXPECT_GT(m_actor->GetPosition().x, 1.0f);
    move.SnapStop();
    EXPECT_EQ(move.GetState(), State::State_Idle);
}

TEST_F(ovZororMoveEvasiveTest, AFarStartTurnsItsBackToThePlayerThenSideStepsEveryOneAndAHalfToThreeSeconds)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 5.0f, 0.0f));
    // A fixed seed makes the drawn times and sides the same on each run.
    shRandom::GetInstance()->Seed(77);
    ovZororMoveEvasive move(m_actor, &m_data);
    ASSERT_TRUE(move.Start(mlVector3D(0.0f, -200.0f, 0.0f), 1.0f, 1.0f));
    EXPECT_TRUE(move.IsLongMove());
    // The player stands to the left: the back comes round by a quarter turn to the right.
    EXPECT_FALSE(move.IsTurningAwayToTheLeft());
    // A quarter turn spread over 0.37 s, about 4.25 radians a second.
    EXPECT_NEAR(move.GetTurnAwayRate(), 0.5f * c_mlPi / 0.37f, 1e-3f);
    while (move.GetState() == State::State_TurningAway)
        Step(move);
    const float yaw = mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z;
    EXPECT_NEAR(yaw, -0.5f * c_mlPi, 0.1f);

    int steps = 0;
    float running = 0.0f;
    int previous = State::State_Running;
    // Thirty seconds at no more than the run speed of 5 cover at most 150 of the 200 units, so the
    // move does not arrive during the loop.
    for (int i = 0; i < 30 * 30; ++i)
    {
        Step(move);
        const int state = move.GetState();
        // Only time spent running is added up; the side-steps themselves do not count towards the
        // wait.
        if (state == State::State_Running)
            running += c_step;
        if (previous == State::State_Running && state != State::State_Running)
        {
            ASSERT_TRUE(state == State::State_LeftStep || state == State::State_RightStep);
            // The timer was drawn anew; the run before lasted at least the last one.
            EXPECT_GE(move.GetSideStepTimer(), 1.5f);
            EXPECT_LE(move.GetSideStepTimer(), 3.0f);
            EXPECT_GE(running, 1.5f - c_step);
            // When the timer has run out, the step still waits for its cue, which can take up to
            // one round of the one-second run clip. That is the 1.0 on top of the longest timer.
            EXPECT_LE(running, 3.0f + 1.0f + c_step);
            running = 0.0f;
            ++steps;
        }
        previous = state;
    }
    // Timer, wait for the cue and side-step together can reach about 4.5 s, which fits only six
    // times into 30 s. The count of eight therefore leans on the seeded draws.
    EXPECT_GE(steps, 8);
}

TEST_F(ovZororMoveEvasiveTest, TwoSideStepsToOneSideBringTheNextToTheOther)
{
    ovZororMoveEvasive move(m_actor, &m_data);
    shRandom::GetInstance()->Seed(5);
    ASSERT_TRUE(move.Start(mlVector3D(300.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    int balanceReached = 0;
    int balance = 0;
    int previous = move.GetState();
    for (int i = 0; i < 30 * 120; ++i)
    {
        Step(move);
        const int state = move.GetState();
        if (state != previous && (state == State::State_LeftStep || state == State::State_RightStep))
        {
            // Still the balance from before this step. Positive means more steps to the left, so
            // at 2 the right side is forced, and at -2 the left.
            if (balance >= 2)
            {
                EXPECT_EQ(state, State::State_RightStep);
            }
            if (balance <= -2)
            {
                EXPECT_EQ(state, State::State_LeftStep);
            }
            // Refreshed only after the checks above, as it already includes the step just begun.
            balance = move.GetSideBalance();
            EXPECT_LE(std::abs(balance), 2);
            if (std::abs(balance) == 2)
                ++balanceReached;
        }
        previous = state;
    }
    // The forced side is tested only if the balance got to 2 or -2 at least once.
    EXPECT_GT(balanceReached, 0);
}

TEST_F(ovZororMoveEvasiveTest, ASideStepStartsWithTheRunsOvershootAndHandsBackAtTheOtherCue)
{
    ovZororMoveEvasive move(m_actor, &m_data);
    ASSERT_TRUE(move.Start(mlVector3D(300.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    bkAnimationController* run = Controller("RUN");
    int checked[2] = {0, 0};
    int previous = move.GetState();
    // Ends as soon as a step to each side has been checked. The 40 s limit covers at most 200 of
    // the 300 units, so arrival does not interfere.
    for (int i = 0; i < 30 * 40 && (checked[0] == 0 || checked[1] == 0); ++i)
    {
        // Must be read before the step, because a starting side-step moves the run clip to another
        // time.
        const float runBefore = run->GetTime();
        Step(move);
        const int state = move.GetState();
        if (state != previous && (state == State::State_LeftStep || state == State::State_RightStep))
        {
            const bool left = state == State::State_LeftStep;
            bkAnimationController* step = Controller(left ? "LSTEP" : "RSTEP");
            const float cue = left ? 0.49f : 0.0f;
            // The run passed the cue in this step: the step plays on from as far past it.
            float runAt = runBefore + c_step;
            if (runAt >= 1.0f)
                runAt -= 1.0f;
            EXPECT_NEAR(step->GetTime(), runAt - cue, 1e-4f);
            EXPECT_FALSE(run->IsPlaying());
            // The run is set to the other foot's cue for its return.
            EXPECT_EQ(run->GetTime(), left ? 0.0f : 0.49f);
            while (move.GetState() == state)
                Step(move);
            EXPECT_EQ(move.GetState(), State::State_Running);
            EXPECT_TRUE(run->IsPlaying());
            // Exactly the cue again: the step that hands back resumes the run without advancing
            // it.
            EXPECT_EQ(run->GetTime(), left ? 0.0f : 0.49f);
            ++checked[left ? 0 : 1];
        }
        // Read anew because the inner loop has stepped on; the local state still names the
        // side-step.
        previous = move.GetState();
    }
    EXPECT_GE(checked[0], 1);
    EXPECT_GE(checked[1], 1);
}

TEST_F(ovZororMoveEvasiveTest, APlainRunStopsOnArrivalWithoutSideStepsOrLeap)
{
    ovZororMoveEvasive move(m_actor, &m_data);
    ASSERT_TRUE(move.Start(mlVector3D(20.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    // Set once the move has started and before its first step.
    move.SetPlainRun(true);
    const std::vector<int> states = Run(move, 30 * 20);
    // The same turn and run as usual, but arrival leads straight to Idle.
    const std::vector<int> expected{State::State_TurningAway, State::State_Running, State::State_Idle};
    EXPECT_EQ(states, expected);
    // A quarter more than one step of running, about 0.21 at 1/30 s, since the move may stop just
    // short of the target or just past it.
    EXPECT_NEAR(m_actor->GetPosition().x, 20.0f, 5.0f * c_step * 1.25f);
    EXPECT_NEAR(m_actor->GetPosition().y, 0.0f, 0.05f);
}

TEST_F(ovZororMoveEvasiveTest, TheStartSoundStopsOnceTheHealthIsGone)
{
    ovZororMoveEvasive move(m_actor, &m_data);
    ASSERT_TRUE(move.Start(mlVector3D(20.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    // The counter holds the next id to be given out, so the start sound has the one before. It has
    // to be read before another sound begins.
    const uint32_t handle = ovOneShotSoundPlayer::s_uniqueID - 1;
    Step(move);
    EXPECT_TRUE(OneShot().IsVoicePlaying(handle));
    // The health is looked at while stepping, so the sound ends with the next step and not with
    // this assignment.
    m_body->m_health = 0.0f;
    Step(move);
    EXPECT_FALSE(OneShot().IsVoicePlaying(handle));
}

class ovZororLeapTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"LEAP", 1.0f}});
        m_data.m_actor = m_actor;
        m_data.m_leapControllerName = "LEAP";
        // The leap time counts in animation time, so at this speed 0.62 lasts about 0.89 s, or
        // some 27 steps of 1/30 s.
        m_data.m_playbackSpeed = 0.7f;
        m_data.m_forwardSpeed = 6.0f;
        m_data.m_risingSpeed = 3.4f;
        m_data.m_leapTime = 0.62f;
    }

    std::vector<float> Heights(ovZororLeap& leap)
    {
        std::vector<float> heights;
        // Heights are relative to where this leap starts, which lets leaps from different places
        // be compared.
        const float start = m_actor->GetPosition().z;
        leap.Start(1.0f);
        for (int i = 0; i < 100 && leap.IsActive(); ++i)
        {
            Step(leap);
            heights.push_back(m_actor->GetPosition().z - start);
        }
        return heights;
    }

    // Far below the body, so that the arc is traced without the ground cutting it off.
    ovTest::GroundScene m_ground{-10.0f};
    ovZororLeapStaticData m_data;
};

TEST_F(ovZororLeapTest, TwoLeapsTraceTheSameArcAndTheBombIsDueFromTheLandingUntilReset)
{
    ovZororLeap leap(&m_data);
    const std::vector<float> first = Heights(leap);
    EXPECT_FALSE(leap.IsActive());
    EXPECT_TRUE(leap.ShouldDetonateBomb());
    // Rising for half the leap time (of animation time at 0.7), then falling.
    ASSERT_GT(first.size(), 10u);
    // The full rising speed applies from the first step on: 3.4 / 30 is about 0.113.
    EXPECT_NEAR(first[0], 3.4f * c_step, 1e-5f);
    // Close to the landing the body must be lower than halfway through, where the arc is near its
    // top.
    EXPECT_LT(first[first.size() - 2], first[first.size() / 2]);
    // Leaping again on the same object shows that Start clears what the first leap left behind,
    // such as its elapsed time.
    const std::vector<float> second = Heights(leap);
    EXPECT_TRUE(leap.ShouldDetonateBomb());
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(second[i], first[i], 1e-4f) << i;
    leap.Reset();
    EXPECT_FALSE(leap.ShouldDetonateBomb());
}

TEST_F(ovZororLeapTest, ALeapNeverEndsAStepUnderTheGround)
{
    // Brings the ground up to the body's feet; at the fixture's -10 the leap would not touch it.
    // Heights count from 0.1, so nothing below 0 means nothing under the ground.
    m_ground.m_ground->m_height = 0.1f;
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.1f));
    ovZororLeap leap(&m_data);
    for (float height : Heights(leap))
        EXPECT_GE(height, -1e-5f);
}

using ovZororLeapDeathTest = ovZororLeapTest;

TEST_F(ovZororLeapDeathTest, ItNeedsAnActorAndALeap)
{
    // Each case spoils its own copy of the record, so the second still has a valid actor and fails
    // on the clip alone.
    ovZororLeapStaticData noActor = m_data;
    noActor.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovZororLeap{&noActor}), "ovZororLeap: actor not specified in ctor!");
    ovZororLeapStaticData noLeap = m_data;
    // The body was made with LEAP only, so this name finds no controller.
    noLeap.m_leapControllerName = "JUMP";
    EXPECT_DEATH((ovTest::FatalToStderr(), ovZororLeap{&noLeap}), "ovZororLeap: leap controller not found!");
}

} // namespace ovZororMovesTests
