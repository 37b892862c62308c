// Turning on the spot with a stretched turning clip: the body turns towards the target while the clip
// plays at the rate of the turn, backwards for turns of the negative sign, and not at all for small
// turns or while tracking.

#include "game/bosses/OV_OrientSimpleAnim.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/sound/OV_LoopingSoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orientSimpleAnimTest
{

constexpr float c_turnLength = 0.5f;

class ovOrientSimpleAnimTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"TURN90LR", c_turnLength}, {"idle", 1.0f}});
        m_record.m_actor = m_body.get();
        m_record.m_animationName = kswString("TURN90LR");
        m_record.m_deadZoneDegrees = 20.0f;
        m_record.m_baseRate = 1.0f;
        m_record.m_behindRate = 3.0f;
    }

    float Yaw() const { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }
    static void AimAt(ovOrientSimpleAnim& turn, float heading)
    {
        turn.GetOrientationControl()->SetInterest(
            mlVector3D(10.0f * std::cos(heading), 10.0f * std::sin(heading), 0.0f));
    }
    bkAnimationController* Turn() const { return Controller("TURN90LR"); }

    ovOrientSimpleAnimStaticData m_record;
};

TEST_F(ovOrientSimpleAnimTest, TheClipIsStretchedToTheTurnAndRunsBackwardsForTheNegativeSign)
{
    struct Case
    {
        const char* what;
        float target;     // heading of the target, radians
        float deadZone;   // degrees
        bool plays;
        bool reverse;
        float rateScale;  // after Start
    } const cases[] = {
        {"within 20 degrees: no clip", 0.3f, 20.0f, false, false, 1.0f},
        {"a quarter turn left: forwards from 0", 1.2f, 20.0f, true, false, 1.0f},
        {"a quarter turn right: backwards from the end", -1.2f, 20.0f, true, true, 1.0f},
        {"straight behind: the behind rate", 3.1415f, 20.0f, true, false, 3.0f},
        {"three quarters behind: halfway to it", -2.3561945f, 20.0f, true, true, 2.0f},
        {"exactly 0 counts as negative", 0.0f, -1.0f, true, true, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_actor->SetOrientation(mlQuaternionIdentity);
        Turn()->SetPlaying(false);
        m_record.m_deadZoneDegrees = c.deadZone;
        ovOrientSimpleAnim turn(&m_record);
        AimAt(turn, c.target);
        EXPECT_TRUE(turn.Start(1.0f));
        EXPECT_TRUE(turn.IsActive());
        EXPECT_FALSE(turn.IsMoving());
        EXPECT_NEAR(turn.GetTurnRateScale(), c.rateScale, 1e-3f);
        EXPECT_EQ(Turn()->IsPlaying(), c.plays);
        if (!c.plays)
            continue;
        EXPECT_EQ(Turn()->GetPlayReverse(), c.reverse);
        EXPECT_EQ(Turn()->GetTime(), c.reverse ? c_turnLength : 0.0f);
        EXPECT_EQ(Turn()->GetPlaybackType(), bkAnimationPlaybackType::once);
        // The clip stands for a quarter turn at the rate: it lasts the turn at that rate.
        EXPECT_NEAR(turn.GetTurnSpeed(), c.rateScale * 1.5707964f / c_turnLength, 1e-3f);
        const float angle = std::fabs(c.target) > 0.0f ? std::fabs(c.target) : 0.0f;
        if (angle > 0.0f)
        {
            EXPECT_NEAR(Turn()->GetPlaybackSpeed(), turn.GetTurnSpeed() * c_turnLength / angle, 1e-3f);
        }
    }
}

TEST_F(ovOrientSimpleAnimTest, TheBodyTurnsUntilWithinAHundredthOfPiAndTrackingNeverEnds)
{
    struct Case
    {
        const char* what;
        bool clip;
        float target;
        float speed; // radians a second
    } const cases[] = {
        {"in the dead zone: no clip, yet it turns", true, 0.3f, 1.5707964f / c_turnLength},
        // Past a quarter turn the rate grows towards the behind rate: 1 + 2 (2 - pi/2) / (pi/2).
        {"a wide turn", true, -2.0f, (1.0f + 2.0f * (2.0f - 1.5707964f) / 1.5707964f) * 1.5707964f / c_turnLength},
        {"no clip: pi a second", false, 2.0f, 3.1415927f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_actor->SetOrientation(mlQuaternionIdentity);
        m_record.m_animationName = kswString(c.clip ? "TURN90LR" : "MISSING");
        ovOrientSimpleAnim turn(&m_record);
        EXPECT_EQ(turn.GetController() != nullptr, c.clip);
        AimAt(turn, c.target);
        turn.Start(1.0f);
        EXPECT_NEAR(turn.GetTurnSpeed(), c.speed, 1e-3f);
        float previous = Yaw();
        int steps = 0;
        while (turn.IsActive() && steps < 200)
        {
            Step(turn);
            EXPECT_LE(std::fabs(Yaw() - previous), c.speed * ovCommandTest::c_step + 1e-4f);
            previous = Yaw();
            ++steps;
        }
        EXPECT_FALSE(turn.IsActive());
        EXPECT_LT(std::fabs(Yaw() - c.target), 0.0314159f);
        // About the time the turn takes at the speed.
        EXPECT_NEAR(steps, std::fabs(c.target) / c.speed * 30.0f, 3.0f);
    }

    m_record.m_animationName = kswString("TURN90LR");
    m_actor->SetOrientation(mlQuaternionIdentity);
    Turn()->SetPlaying(false);
    ovOrientSimpleAnim tracking(&m_record);
    tracking.SetTracking(true);
    AimAt(tracking, 1.0f);
    tracking.Start(1.0f);
    // Tracking plays no clip and keeps following a target long reached.
    EXPECT_FALSE(Turn()->IsPlaying());
    for (int i = 0; i < 120; ++i)
        Step(tracking);
    EXPECT_TRUE(tracking.IsActive());
    EXPECT_NEAR(Yaw(), 1.0f, 1e-3f);
    tracking.Stop();
    EXPECT_FALSE(tracking.IsActive());
}

TEST_F(ovOrientSimpleAnimTest, StopEndsTheCommandAndItsSoundButLeavesTheClipPlaying)
{
    m_record.m_sound = ovSoundList::HoverDroid_Hover;
    ovOrientSimpleAnim turn(&m_record);
    AimAt(turn, 1.2f);
    turn.Start(1.0f);
    const uint32_t voice = turn.GetVoice();
    EXPECT_NE(voice, 0u);
    Step(turn);
    turn.Stop();
    EXPECT_FALSE(turn.IsActive());
    EXPECT_EQ(turn.GetVoice(), 0u);
    EXPECT_TRUE(Turn()->IsPlaying());
    for (int i = 0; i < 30; ++i)
        Step(turn);
    // It plays on to its end by itself.
    EXPECT_FALSE(Turn()->IsPlaying());

    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovLoopingSoundPlayer::s_instance = nullptr;
            turn.Start(1.0f);
        },
        "ovLoopingSoundPlayer not instantiated!!\n");
}

} // namespace orientSimpleAnimTest
