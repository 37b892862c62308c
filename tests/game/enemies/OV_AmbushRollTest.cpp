// The ambush roll on the command test body (clips "TUMBLE" 1 s and the turns "TURN" 0.5 s, "TURNMID"
// 1.5 s and "TURNLONG" 2 s; the body at the origin facing +x): the same slide at any speed, the
// turn-first start that reverses the line of the roll and lasts as its turn animation played at the
// matched speed, the roll at or behind the side axis that skips the turn, and a snap that leaves the
// body where it is.

#include "game/enemies/OV_AmbushRoll.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ambushRollTest
{

const kswString c_tumble("TUMBLE");
const kswString c_turn("TURN");

class ovAmbushRollTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        MakeBody({{"TUMBLE", 1.0f}, {"TURN", 0.5f}, {"TURNMID", 1.5f}, {"TURNLONG", 2.0f}});
        m_data.m_rollAnimName = &c_tumble;
        m_data.m_turnAnimName = &c_turn;
        m_data.m_moveStartTime = 0.25f;
        m_data.m_moveStopTime = 0.6f;
        m_data.m_rollSpeed = 8.5f;
    }
    // Runs the roll to its end in small steps from the origin, facing +x.
    void Roll(ovAmbushRoll& roll, float speed)
    {
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_actor->SetOrientation(mlQuaternionIdentity);
        EXPECT_TRUE(roll.Start(speed));
        for (int i = 0; i < 2000 && roll.IsActive(); ++i)
            Step(roll, 0.005f);
        EXPECT_FALSE(roll.IsActive());
    }
    float Heading() const { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }

    ovAmbushRollStaticData m_data;
};

TEST_F(ovAmbushRollTest, ARollSlidesTheSameGroundAtAnySpeedAndATurnFirstRollComesBackAlongTheLine)
{
    // 8.5 per second over 0.35 s of the animation, along the normalised direction.
    const float length = 8.5f * 0.35f;
    const float side = std::sqrt(5.0f);
    const struct
    {
        float y;       // direction (1, y, 0)
        float speed;
        bool turnFirst;
        float heading; // after the roll
    } cases[] = {
        {2.0f, 1.0f, false, 0.0f},
        {2.0f, 2.0f, false, 0.0f},
        // The turn of pi - 2 atan 2, anticlockwise for a roll to the left, clockwise to the right.
        {2.0f, 1.0f, true, 3.14159265f - 2.0f * std::atan(2.0f)},
        {-2.0f, 1.5f, true, -(3.14159265f - 2.0f * std::atan(2.0f))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.y << " at " << c.speed << (c.turnFirst ? " turning first" : ""));
        m_data.m_rollDirection = mlVector3D(1.0f, c.y, 0.0f);
        ovAmbushRoll roll(m_actor, &m_data);
        roll.SetTurnFirst(c.turnFirst);
        Roll(roll, c.speed);
        EXPECT_FALSE(roll.IsTurnFirst());
        EXPECT_NEAR(Heading(), c.heading, 0.03f);
        // The slide, in the frame the body had when it rolled.
        const mlQuaternion q = m_actor->GetOrientation();
        const mlVector3D local = mlQuaternion(q.w, -q.x, -q.y, -q.z).TransformVector(m_actor->GetPosition());
        EXPECT_NEAR(local.x, length / side, 0.05f);
        EXPECT_NEAR(local.y, c.y * length / side, 0.05f);
    }
}

TEST_F(ovAmbushRollTest, TheTurnLastsAsTheTurnAnimationPlayedAtItsSpeedAndTheBodyTurnsPiLessTwiceTheHeading)
{
    const float pi = 3.14159265f;
    const struct
    {
        float x, y;       // direction
        const char* clip; // the turn
        float speed;
        float turn;       // of the body, signed
    } cases[] = {
        {1.0f, 1.0f, "TURN", 1.0f, pi / 2.0f},
        {1.0f, 1.0f, "TURNLONG", 1.0f, pi / 2.0f},
        {1.0f, -2.0f, "TURN", 2.0f, -(pi - 2.0f * std::atan(2.0f))},
        {1.0f, -2.0f, "TURNMID", 1.0f, -(pi - 2.0f * std::atan(2.0f))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") " << c.clip << " at " << c.speed);
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_actor->SetOrientation(mlQuaternionIdentity);
        // The last case's roll was left running.
        Controller("TUMBLE")->SetPlaying(false);
        const kswString clip(c.clip);
        m_data.m_turnAnimName = &clip;
        m_data.m_rollDirection = mlVector3D(c.x, c.y, 0.0f);
        ovAmbushRoll roll(m_actor, &m_data);
        roll.SetTurnFirst(true);
        ASSERT_TRUE(roll.Start(c.speed));
        bkAnimationController* turn = Controller(c.clip);
        const float length = turn->GetLength();
        const float a = std::fabs(std::atan2(c.y, c.x));
        const float rate = c.speed * (pi / 2.0f) / length;
        EXPECT_NEAR(turn->GetPlaybackSpeed(), rate * length / (2.0f * (pi / 2.0f - a)), 1e-4f);
        EXPECT_NEAR(roll.GetTurnRate(), c.turn > 0.0f ? rate : -rate, 1e-4f);
        EXPECT_EQ(turn->GetPlayReverse(), c.turn < 0.0f);
        const float lasts = length / turn->GetPlaybackSpeed();
        const float dt = 0.005f;
        float turning = 0.0f;
        while (turn->IsPlaying() && !turn->IsFinished() && turning < 10.0f)
        {
            // Active and moving while it turns; the roll waits.
            EXPECT_TRUE(roll.IsActive());
            EXPECT_TRUE(roll.IsMoving());
            EXPECT_FALSE(Controller("TUMBLE")->IsPlaying());
            Step(roll, dt);
            turning += dt;
        }
        EXPECT_NEAR(turning, lasts, 2.0f * dt);
        EXPECT_NEAR(Heading(), c.turn, 0.03f);
    }
}

TEST_F(ovAmbushRollTest, ATurnFirstRollAtOrBehindTheSideAxisRollsAtOnce)
{
    for (const float x : {0.0f, -1.0f})
    {
        SCOPED_TRACE(x);
        m_data.m_rollDirection = mlVector3D(x, 2.0f, 0.0f);
        ovAmbushRoll roll(m_actor, &m_data);
        roll.SetTurnFirst(true);
        Roll(roll, 1.0f);
        EXPECT_FALSE(Controller("TURN")->IsPlaying());
        EXPECT_NEAR(Heading(), 0.0f, 1e-5f);
        EXPECT_GT(m_actor->GetPosition().y, 2.5f);
    }
}

TEST_F(ovAmbushRollTest, ASnapDuringTheSlideLeavesTheBodyWhereItIs)
{
    m_data.m_rollDirection = mlVector3D(1.0f, 2.0f, 0.0f);
    ovAmbushRoll roll(m_actor, &m_data);
    ASSERT_TRUE(roll.Start(1.0f));
    for (int i = 0; i < 12; ++i)
        Step(roll);
    const mlVector3D at = m_actor->GetPosition();
    ASSERT_GT(at.y, 0.0f);
    roll.SnapStop();
    EXPECT_FALSE(roll.IsActive());
    EXPECT_FALSE(Controller("TUMBLE")->IsPlaying());
    for (int i = 0; i < 10; ++i)
        Step(roll);
    EXPECT_EQ(m_actor->GetPosition().y, at.y);
}

} // namespace ambushRollTest
