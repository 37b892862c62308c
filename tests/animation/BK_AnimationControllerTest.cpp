/*
 * Steps animation controllers through time and checks their clock, direction and weight tween. Two
 * tables drive the core rules: one gives the state after a single Update, the other what SetTime
 * makes of an argument. The fixture tests then follow fades, pausing, stopping and the end of
 * playback over several calls. Each controller sits on a TestSource whose length bounds its time.
 * The playback type goes in before the time, because the type decides whether a time is clamped,
 * wrapped or reflected.
 */
#include "animation/BK_AnimationController.h"

#include "BK_AnimationTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Type = bkAnimationPlaybackType;

// The fields from type to dt set up one step; time, playing and reverseAfter must hold after it.
// LoopWraps, for example, goes from 0.9 by 0.35 to 1.25 and comes out at 0.25.
struct StepCase
{
    const char* name;
    Type type;
    bool reverse;
    float speed;
    bool paused;
    float start;
    float dt;
    float time;
    bool playing;
    bool reverseAfter;
};

// A 1 s source unless the case says otherwise.
const StepCase c_stepCases[] = {
    {"OncePlaysWithin", Type::once, false, 1.0f, false, 0.2f, 0.3f, 0.5f, true, false},
    {"OnceEndsAtZeroAndStops", Type::once, false, 1.0f, false, 0.9f, 0.2f, 0.0f, false, false},
    {"OnceAndHoldHoldsTheLength", Type::onceAndHold, false, 1.0f, false, 0.9f, 0.2f, 1.0f, true, false},
    {"LoopReachingTheLengthStaysThere", Type::loop, false, 1.0f, false, 0.5f, 0.5f, 1.0f, true, false},
    {"LoopWraps", Type::loop, false, 1.0f, false, 0.9f, 0.35f, 0.25f, true, false},
    {"LoopWrapsAHugeStepAtOnce", Type::loop, false, 1.0f, false, 0.0f, 1.0e9f, 1.0f, true, false},
    {"LoopWrapsAHugeOddStep", Type::loop, false, 1.0f, false, 0.25f, 4.0e6f, 0.25f, true, false},
    {"PausedKeepsTheTime", Type::loop, false, 1.0f, true, 0.5f, 0.3f, 0.5f, true, false},
    {"SpeedScalesTheStep", Type::once, false, 2.0f, false, 0.0f, 0.25f, 0.5f, true, false},
    {"ReversePlaysBackward", Type::once, true, 1.0f, false, 0.5f, 0.25f, 0.25f, true, true},
    {"OnceBackwardEndsAtZero", Type::once, true, 1.0f, false, 0.1f, 0.3f, 0.0f, false, true},
    {"OnceAndHoldBackwardHoldsZero", Type::onceAndHold, true, 1.0f, false, 0.1f, 0.3f, 0.0f, true, true},
    {"LoopBackwardWrapsOnce", Type::loop, true, 1.0f, false, 0.25f, 0.5f, 0.75f, true, true},
    {"LoopBackwardTwiceTheLengthStaysNegative", Type::loop, true, 1.0f, false, 0.5f, 2.0f, -0.5f, true, true},
    {"PingPongReflectsAtTheEnd", Type::pingPong, false, 1.0f, false, 0.75f, 0.5f, 0.75f, true, true},
    {"PingPongReflectsAtTheStart", Type::pingPong, true, 1.0f, false, 0.25f, 0.5f, 0.25f, true, false},
    {"OtherTypesAreNeitherWrappedNorClamped", static_cast<Type>(7), false, 1.0f, false, 0.75f, 0.5f, 1.25f,
     true, false},
};

class StepTest : public ::testing::TestWithParam<StepCase>
{
};

// A ping-pong step turns back at the end it crosses: 0.75 + 0.5 = 1.25 becomes 2 − 1.25 = 0.75 and
// the direction flips. A backward loop adds the length just once, so 0.5 − 2.0 = −1.5 comes out as
// −0.5.
TEST_P(StepTest, Update)
{
    const StepCase& c = GetParam();
    bkTest::TestSource source(1.0f);
    bkTest::LoggingController controller(&source, nullptr, 0.5f);
    controller.SetPlaying(true);
    controller.SetPlaybackType(c.type);
    controller.SetPlayReverse(c.reverse);
    controller.SetPlaybackSpeed(c.speed);
    // SetTime fits its argument to the current type, so it follows SetPlaybackType. The start
    // times lie within 0 to 1 and pass unchanged.
    controller.SetTime(c.start);
    // Has to come after SetPlaying, which clears the pause; the other way round the paused case
    // would advance from 0.5 to 0.8.
    controller.SetPaused(c.paused);
    controller.Update(c.dt);
    EXPECT_FLOAT_EQ(controller.GetTime(), c.time);
    EXPECT_EQ(controller.IsPlaying(), c.playing);
    EXPECT_EQ(controller.GetPlayReverse(), c.reverseAfter);
    bkTest::CallLog().clear();
}

// The case's name becomes the test's suffix. GoogleTest wants these unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(bkAnimationControllerTest, StepTest, ::testing::ValuesIn(c_stepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The argument goes to SetTime on a source of the given length, and time is what GetTime must then
// return.
struct SetTimeCase
{
    const char* name;
    Type type;
    float length;
    float argument;
    float time;
};

// A loop can land on both ends of its range: with length 2, 4.0 gives 2 but −4.0 gives 0.
// Ping-pong folds over a period of twice the length: 5.0 − 4.0 = 1.0, while 2.5 lies in the
// returning half and gives 4.0 − 2.5 = 1.5. With length 0 there is nothing to wrap by, so the
// argument stays.
const SetTimeCase c_setTimeCases[] = {
    {"InsideIsKept", Type::once, 2.0f, 1.25f, 1.25f},
    {"OnceClampsBelow", Type::once, 2.0f, -0.5f, 0.0f},
    {"OnceClampsAbove", Type::once, 2.0f, 3.0f, 2.0f},
    {"OnceAndHoldKeepsTheLength", Type::onceAndHold, 2.0f, 2.0f, 2.0f},
    {"LoopNegative", Type::loop, 2.0f, -0.5f, 1.5f},
    {"LoopAbove", Type::loop, 2.0f, 5.0f, 1.0f},
    {"LoopMultipleOfTheLengthGivesTheLength", Type::loop, 2.0f, 4.0f, 2.0f},
    {"LoopNegativeMultipleGivesZero", Type::loop, 2.0f, -4.0f, 0.0f},
    {"LoopHugeTimeEndsInRange", Type::loop, 2.0f, 1.0e10f, 2.0f},
    {"LoopOfLengthZeroKeepsTheArgument", Type::loop, 0.0f, 5.0f, 5.0f},
    {"PingPongNegative", Type::pingPong, 2.0f, -0.5f, 0.5f},
    {"PingPongSecondHalfReflects", Type::pingPong, 2.0f, 2.5f, 1.5f},
    {"PingPongBeyondAPeriod", Type::pingPong, 2.0f, 5.0f, 1.0f},
    {"OtherTypesKeepTheArgument", static_cast<Type>(9), 2.0f, 7.0f, 7.0f},
};

class SetTimeTest : public ::testing::TestWithParam<SetTimeCase>
{
};

TEST_P(SetTimeTest, Normalises)
{
    const SetTimeCase& c = GetParam();
    bkTest::TestSource source(c.length);
    bkTest::LoggingController controller(&source, nullptr, 0.5f);
    controller.SetPlaybackType(c.type);
    // Reverse is on so that a change of direction would show: folding a ping-pong time must move
    // the time alone.
    controller.SetPlayReverse(true);
    controller.SetTime(c.argument);
    EXPECT_FLOAT_EQ(controller.GetTime(), c.time);
    EXPECT_TRUE(controller.GetPlayReverse());
}

INSTANTIATE_TEST_SUITE_P(bkAnimationControllerTest, SetTimeTest, ::testing::ValuesIn(c_setTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class bkAnimationControllerTest : public ::testing::Test
{
protected:
    void TearDown() override { bkTest::CallLog().clear(); }

    bkTest::TestSource m_source{1.0f, "walk"};
    // Declared after m_source because it is built on its address; members are destroyed in reverse
    // order, so the source outlives it.
    bkTest::LoggingController m_controller{&m_source, nullptr, 0.5f};
};

TEST_F(bkAnimationControllerTest, StartsStoppedAtFullWeight)
{
    EXPECT_FALSE(m_controller.IsPlaying());
    EXPECT_EQ(m_controller.GetWeight(), 1.0f);
    EXPECT_EQ(m_controller.GetPriority(), 0.5f);
    EXPECT_EQ(m_controller.GetPlaybackType(), Type::once);
    EXPECT_EQ(m_controller.GetName(), "walk");
    EXPECT_EQ(m_controller.GetMemorySize(), 64);
}

TEST_F(bkAnimationControllerTest, LinearTweenToZeroStopsExactlyAtTheEnd)
{
    // The fade starts from the current weight, here the initial 1.0, and sets a stopped controller
    // playing.
    m_controller.StartTween(bkAnimationTweenType::linear, 0.0f, 0.5f);
    EXPECT_TRUE(m_controller.IsPlaying());
    m_controller.Update(0.25f);
    EXPECT_FLOAT_EQ(m_controller.GetWeight(), 0.5f);
    EXPECT_TRUE(m_controller.IsPlaying());
    // This step completes the 0.5 s. The weight is compared exactly, so the end has to give the
    // target itself and not a sum that nearly reaches it. Arriving at zero also stops playback.
    m_controller.Update(0.25f);
    EXPECT_EQ(m_controller.GetWeight(), 0.0f);
    EXPECT_FALSE(m_controller.IsPlaying());
    EXPECT_EQ(m_controller.GetTweenType(), bkAnimationTweenType::none);
}

TEST_F(bkAnimationControllerTest, EasedTweenIsQuadratic)
{
    m_controller.SetWeight(0.0f);
    m_controller.StartTween(bkAnimationTweenType::eased, 1.0f, 1.0f);
    m_controller.SetPaused(true); // the tween runs while paused
    // Half the duration gives 0.5 × 0.5 = 0.25 of the way from 0 to 1.
    m_controller.UpdateTween(0.5f);
    EXPECT_FLOAT_EQ(m_controller.GetWeight(), 0.25f);
    EXPECT_TRUE(m_controller.IsPlaying());
    // Update moves the tween on as well. The pause holds back the clock alone, so the time is
    // still 0 once the weight has arrived.
    m_controller.Update(0.5f);
    EXPECT_EQ(m_controller.GetWeight(), 1.0f);
    EXPECT_EQ(m_controller.GetTime(), 0.0f);
}

TEST_F(bkAnimationControllerTest, TweenFromZeroToZeroDoesNotStartPlaying)
{
    m_controller.SetWeight(0.0f);
    m_controller.StartTween(bkAnimationTweenType::linear, 0.0f, 1.0f);
    EXPECT_FALSE(m_controller.IsPlaying());
}

TEST_F(bkAnimationControllerTest, StoppingCancelsTheTweenAndKeepsTheWeight)
{
    m_controller.StartTween(bkAnimationTweenType::linear, 0.0f, 1.0f);
    m_controller.Update(0.25f);
    // The weight is 0.75 by now. Stopping drops the tween, so the next 0.25 s must not take it on
    // to 0.5.
    m_controller.SetPlaying(false);
    m_controller.Update(0.25f);
    EXPECT_FLOAT_EQ(m_controller.GetWeight(), 0.75f);
    EXPECT_EQ(m_controller.GetTweenType(), bkAnimationTweenType::none);
}

TEST_F(bkAnimationControllerTest, ZeroDurationEndsAtTheFirstStep)
{
    m_controller.StartTween(bkAnimationTweenType::linear, 0.25f, 0.0f);
    // Elapsed time and duration are both 0, and a plain ratio of the two would be NaN; the tween
    // must still end on its target.
    m_controller.UpdateTween(0.0f);
    EXPECT_EQ(m_controller.GetWeight(), 0.25f);
    EXPECT_EQ(m_controller.GetTweenType(), bkAnimationTweenType::none);
}

TEST_F(bkAnimationControllerTest, NegativeDurationIsRefused)
{
    m_controller.SetWeight(0.5f);
    m_controller.StartTween(bkAnimationTweenType::linear, 1.0f, -1.0f);
    // NaN compares false with everything, so a check for a duration below 0 would not catch it.
    m_controller.StartTween(bkAnimationTweenType::linear, 1.0f, std::nanf(""));
    EXPECT_EQ(m_controller.GetTweenType(), bkAnimationTweenType::none);
    EXPECT_FALSE(m_controller.IsPlaying());
    m_controller.UpdateTween(1.0f);
    EXPECT_EQ(m_controller.GetWeight(), 0.5f);
}

TEST_F(bkAnimationControllerTest, SetPlayingClearsThePause)
{
    m_controller.SetPaused(true);
    m_controller.SetPlaying(true);
    EXPECT_FALSE(m_controller.IsPaused());
}

TEST_F(bkAnimationControllerTest, FinishedOnlyForOnceKindsAtTheirEnd)
{
    EXPECT_TRUE(m_controller.IsFinished()); // not playing
    m_controller.SetPlaying(true);
    m_controller.SetPlaybackType(Type::onceAndHold);
    // 0 + 1.5 is held at the length 1.0: the controller still plays, yet counts as finished with
    // no time left to run.
    m_controller.Update(1.5f);
    EXPECT_TRUE(m_controller.IsPlaying());
    EXPECT_TRUE(m_controller.IsFinished());
    EXPECT_TRUE(m_controller.FinishesWithinTime(0.0f));

    m_controller.SetTime(0.5f);
    EXPECT_FALSE(m_controller.IsFinished());
    // Half a second remains, and a limit equal to the remaining time counts as within it.
    EXPECT_TRUE(m_controller.FinishesWithinTime(0.5f));
    EXPECT_FALSE(m_controller.FinishesWithinTime(0.25f));
    // Backward, the way from 0.5 down to 0 is as long as the way up to 1.0 was.
    m_controller.SetPlayReverse(true);
    EXPECT_TRUE(m_controller.FinishesWithinTime(0.5f));

    m_controller.SetPlaybackType(Type::loop);
    // A loop has no end, so standing at its length does not finish it, and neither would another
    // 10 s.
    m_controller.SetTime(1.0f);
    EXPECT_FALSE(m_controller.IsFinished());
    EXPECT_FALSE(m_controller.FinishesWithinTime(10.0f));
}

} // namespace
