// The Ruvazuva's turn-then-glide move and the multi-directional move on a body of the command test
// bed: turning before gliding, the ease-in over the last 0.7, facing the player or the target while
// the position goes straight, and the footsteps of the move clip.

#include "game/actors/commands/OV_MoveRuvazuva.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ovMoveRuvazuvaTests
{

using ovCommandTest::c_step;

// Heading of the node about Z in radians, read back from its orientation, so it can be compared
// directly with a Bearing.
float Yaw(const spSceneNode& node)
{
    return mlEulerAnglesFromQuaternion(node.GetOrientation()).z;
}

// Heading in the ground plane from one point to another, with Z ignored. atan2 keeps the quadrant,
// so from the origin to (-5, 1) it gives about 2.94 and not -0.2.
float Bearing(const mlVector3D& from, const mlVector3D& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

class ovMoveRuvazuvaTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"IDLE", 1.0f}});
        m_data.m_speed = 5.0f;
        m_data.m_turnRate = 2.0f;
        m_data.m_actor = m_body.get();
    }

    ovMoveRuvazuvaStaticData m_data;
};

TEST_F(ovMoveRuvazuvaTest, ATargetOffTheFacingIsTurnedToBeforeTheGlide)
{
    // The small offsets bracket the facing threshold, which must lie between 0.008 and 0.012
    // radians. The negative one shows that the side does not matter. The last target lies almost
    // behind the body.
    struct Case
    {
        mlVector3D target;
        bool turns;
    } const cases[] = {
        {{5.0f, 0.04f, 0.0f}, false}, // 0.008 off: glides at once
        {{5.0f, -0.04f, 0.0f}, false},
        {{5.0f, 0.06f, 0.0f}, true},  // 0.012 off
        {{5.0f, 5.0f, 0.0f}, true},
        {{-5.0f, 1.0f, 0.0f}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target.y);
        // The actor is shared by the cases, so the glide and the turn of the case before must be
        // undone first.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_actor->SetOrientation(mlQuaternionIdentity);
        ovMoveRuvazuva move(m_actor, &m_data);
        ASSERT_TRUE(move.Start(c.target, 1.0f, 1.0f));
        EXPECT_TRUE(move.IsActive());
        EXPECT_EQ(move.IsTurning(), c.turns);
        int steps = 0;
        // The cap turns a turn that never ends into a failed yaw check instead of a hang.
        while (move.IsTurning() && steps < 200)
        {
            Step(move);
            // No glide while turning.
            EXPECT_EQ(m_actor->GetPosition().x, 0.0f);
            ++steps;
        }
        if (c.turns)
        {
            EXPECT_NEAR(Yaw(*m_actor), Bearing(mlVector3D(0.0f, 0.0f, 0.0f), c.target), 0.001f);
        }
        Step(move); // the start of the glide does not move
        Step(move);
        // At speed 5 a step of 1/30 s covers about 0.17, so one gliding step is enough to pass
        // 0.1. The magnitude is used because each case glides in its own direction.
        EXPECT_GT((m_actor->GetPosition() - mlVector3D(0.0f, 0.0f, 0.0f)).Magnitude(), 0.1f);
    }
}

TEST_F(ovMoveRuvazuvaTest, TheLastSevenTenthsEaseInAndAStepThatReachesTheTargetLandsOnIt)
{
    // Fast enough for the ease-in to bite over its whole range: a full step is 0.4 at 1/30 s,
    // while the limit at 0.7 is already 0.8 * 0.49 = 0.392.
    m_data.m_speed = 12.0f;
    ovMoveRuvazuva move(m_actor, &m_data);
    const mlVector3D target(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(move.Start(target, 1.0f, 1.0f));
    Step(move);
    int limited = 0;
    while (move.IsActive())
    {
        const float before = target.x - m_actor->GetPosition().x;
        Step(move);
        // Despite its name this is the distance still left after the step; the distance covered is
        // the difference below.
        const float moved = target.x - m_actor->GetPosition().x;
        const float step = before - moved;
        // The landing step leaves exactly 0 and is exempt, since it may cover more than the limit.
        // From 0.6 the limit is 0.8 * 0.36 = 0.288.
        if (before < 0.7f && moved != 0.0f)
        {
            EXPECT_LE(step, 0.8f * before * before + 1e-5f);
            if (step < 12.0f * c_step - 1e-4f)
                ++limited;
        }
    }
    // Without a shortened step the loop above could pass without having seen the ease-in at all.
    EXPECT_GT(limited, 0);

    // One long step past the target puts the body on it.
    m_actor->SetPosition(mlVector3D(0.5f, 0.0f, 0.0f));
    // The same command is started again after it ended, and its first step again only begins the
    // glide.
    ASSERT_TRUE(move.Start(target, 1.0f, 1.0f));
    Step(move);
    // At full speed 0.2 s would cover 2.4 with only 0.5 left. The exact comparisons below need the
    // body to be put on the target, not merely close to it.
    Step(move, 0.2f);
    EXPECT_EQ(m_actor->GetPosition().x, 1.0f);
    EXPECT_EQ(move.HowCloseAreWeToOurMovePositionSquared(), 0.0f);
}

class ovMoveMultiDirectionalTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"STRAFE", 1.0f}});
        m_data.m_actor = m_body.get();
        m_data.m_moveControllerName = kswString("STRAFE");
        m_data.m_speed = 3.0f;
        // High enough to reach any heading within a step: 100 / 30 is about 3.3 radians, more than
        // half a turn. The yaw checks after single steps depend on this.
        m_data.m_turnRate = 100.0f;
        // The two distances sort the cases below: a player within 5 is near, and a move longer
        // than 4 is a long one.
        m_data.m_playerDistance = 5.0f;
        m_data.m_targetDistance = 4.0f;
        m_data.m_footstepSound = ovSoundList::Pea_Fire;
        m_data.m_footstepCount = 2;
        m_data.m_footstepTimes = c_times;
    }

    // The record keeps only a pointer to these times, so they have static storage and outlive it.
    // Their number must match m_footstepCount.
    static constexpr float c_times[2] = {0.27f, 0.61f};
    ovMoveMultiDirectionalStaticData m_data;
};

TEST_F(ovMoveMultiDirectionalTest, WithThePlayerNearTheBodyFacesThePlayerAndMovesStraightToTheTarget)
{
    // The player starts 4.24 away and stays within 5 while the body covers about 2 along X, so the
    // facing does not switch during the loop.
    ovCommandTest::Player player(mlVector3D(3.0f, 3.0f, 0.0f));
    ovMoveMultiDirectional move(m_actor, &m_data);
    ASSERT_TRUE(move.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    EXPECT_TRUE(move.IsLongMove());
    // The player is near: no turn to the target at the start.
    EXPECT_EQ(Yaw(*m_actor), 0.0f);
    Step(move);
    EXPECT_TRUE(Controller("STRAFE")->IsPlaying());
    for (int i = 0; i < 20; ++i)
    {
        const mlVector3D before = m_actor->GetPosition();
        Step(move);
        const mlVector3D p = m_actor->GetPosition();
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_NEAR(p.x - before.x, 3.0f * c_step, 1e-4f);
        // It turns, then steps.
        EXPECT_NEAR(Yaw(*m_actor), Bearing(before, mlVector3D(3.0f, 3.0f, 0.0f)), 2e-3f);
    }
}

TEST_F(ovMoveMultiDirectionalTest, AfterALongMoveShortMovesFaceTheirTargetWhileThePlayerIsFar)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 50.0f, 0.0f));
    struct Case
    {
        bool longFirst;
        bool facesTarget;
    } const cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.longFirst);
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        // A heading that is neither the target's nor the player's, so a body that failed to turn
        // could not pass.
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, 2.0f));
        ovMoveMultiDirectional move(m_actor, &m_data);
        if (c.longFirst)
        {
            ASSERT_TRUE(move.Start(mlVector3D(8.0f, 0.0f, 0.0f), 1.0f, 1.0f));
            // The player is far: the body turns to the target at once.
            EXPECT_NEAR(Yaw(*m_actor), 0.0f, 1e-3f);
            // 8 units at speed 3 take about 80 steps, well under the cap.
            for (int i = 0; i < 200 && move.IsActive(); ++i)
                Step(move);
            EXPECT_FALSE(move.IsActive());
        }
        const mlVector3D from = m_actor->GetPosition();
        // 2.83 away and therefore a short move. It runs on the same command object, which is how
        // the earlier long move can still count in IsLongMove.
        const mlVector3D target = from + mlVector3D(-2.0f, -2.0f, 0.0f);
        ASSERT_TRUE(move.Start(target, 1.0f, 1.0f));
        EXPECT_EQ(move.IsLongMove(), c.longFirst);
        Step(move);
        Step(move);
        // Taken before the last step, because the body turns from where it stands and then moves.
        const mlVector3D p = m_actor->GetPosition();
        Step(move);
        const float wanted = c.facesTarget ? Bearing(from, target) : Bearing(p, player.m_creature.GetPosition());
        EXPECT_NEAR(Yaw(*m_actor), wanted, 2e-3f);
    }
}

TEST_F(ovMoveMultiDirectionalTest, FootstepsSoundAtTheirTimesOfTheMoveClip)
{
    struct Case
    {
        int32_t sound;
        int expected;
    } const cases[] = {{ovSoundList::Pea_Fire, 2}, {ovSoundList::None, 0}};
    for (const Case& c : cases)
    {
        m_data.m_footstepSound = c.sound;
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        ovMoveMultiDirectional move(m_actor, &m_data);
        // Far enough that the 3 units covered in a second do not end the move and its clip.
        ASSERT_TRUE(move.Start(mlVector3D(100.0f, 0.0f, 0.0f), 1.0f, 1.0f));
        Step(move);
        // Counted after the first step, so a sound made by starting would not be taken for a
        // footstep.
        const uint32_t before = OneShotsStarted();
        // One second of the looping clip.
        for (int i = 0; i < 30; ++i)
            Step(move);
        EXPECT_EQ(static_cast<int>(OneShotsStarted() - before), c.expected);
    }
}

TEST_F(ovMoveMultiDirectionalTest, AStepAtDistanceZeroKeepsTheBodyOnTheTarget)
{
    ovMoveMultiDirectional move(m_actor, &m_data);
    const mlVector3D target(1.0f, 2.0f, 0.0f);
    m_actor->SetPosition(target);
    // The body already stands on its target, so the direction to it has no length. Normalising it
    // would give NaN, which the position and yaw checks would catch.
    move.Start(target, 0.0f, 1.0f);
    move.DoMovementUpdate(0.0f);
    const mlVector3D p = m_actor->GetPosition();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_FALSE(std::isnan(Yaw(*m_actor)));
}

} // namespace ovMoveRuvazuvaTests
