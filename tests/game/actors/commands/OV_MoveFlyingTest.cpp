// The hover droid's curve flight and the saucer's straight flight on a body of the command test bed:
// the curve's start tangent, the bank limit and the eased turn, the saucer's phases, its braking
// distance and its tilt, and the player both face.

#include "game/actors/commands/OV_MoveFlying.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ovMoveFlyingTests
{

using ovCommandTest::c_step;

constexpr float c_degree = c_mlPi / 180.0f;

float Yaw(const spSceneNode& node)
{
    return mlEulerAnglesFromQuaternion(node.GetOrientation()).z;
}

// How far the body's up axis leans from the vertical.
float Lean(const spSceneNode& node)
{
    // The atan2 of the sideways and upward parts gives 0 when level and pi when upside down, and
    // stays accurate near 0, where an arc cosine of up.z would lose precision.
    const mlVector3D up = node.GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, 1.0f));
    return std::atan2(std::sqrt(up.x * up.x + up.y * up.y), up.z);
}

class ovMoveHoverDroidTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"HOVER", 1.0f}});
        m_data.m_speed = 4.0f;
        // The data holds a pointer to the name, so the string is a member beside it and lives as
        // long.
        m_data.m_controllerName = &m_hover;
    }

    kswString m_hover{"HOVER"};
    ovMoveHoverDroidStaticData m_data;
};

TEST_F(ovMoveHoverDroidTest, AMostlyVerticalMoveFliesStraightAndTurnsToThePlayerTwelvePercentAStep)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 5.0f, 0.0f));
    ovMoveHoverDroid move(m_actor, &m_data);
    const mlVector3D target(1.0f, 0.0f, 10.0f);
    ASSERT_TRUE(move.Start(target, 1.0f, 1.0f));
    EXPECT_TRUE(move.IsVertical());
    EXPECT_TRUE(move.IsActive());
    const ovBezierCurve& curve = move.GetCurve();
    EXPECT_EQ(curve.GetControlPoint(1).x, 0.0f);
    EXPECT_EQ(curve.GetControlPoint(1).z, 0.0f);
    // Sampled to 0.95, where a line with its handles on its ends is 0.99275 of the way.
    EXPECT_NEAR(move.GetCurveLength(), 0.99275f * std::sqrt(101.0f), 0.01f);
    float gap = 0.5f * c_mlPi;
    for (int i = 0; i < 5; ++i)
    {
        Step(move);
        // The player is at 90 degrees and the body starts at 0. Each step leaves 0.88 of the gap,
        // so after five steps 0.88^5 = 0.53 of it remains, about 47 degrees still to turn.
        gap *= 1.0f - ovMoveHoverDroid::c_turnBlend;
        const mlVector3D p = m_actor->GetPosition();
        EXPECT_NEAR(p.x * 10.0f, p.z, 1e-3f);
        EXPECT_NEAR(Yaw(*m_actor), 0.5f * c_mlPi - gap, 1e-3f);
    }
    for (int i = 0; i < 200 && move.IsActive(); ++i)
        Step(move);
    EXPECT_FALSE(move.IsActive());
    EXPECT_NEAR((m_actor->GetPosition() - target).Magnitude(), 0.0f, 0.15f);
}

TEST_F(ovMoveHoverDroidTest, TheStartTangentKeepsWithinAHundredAndTenDegreesOfTheFacing)
{
    struct Case
    {
        float bearing; // of the target, degrees from the facing
        float leaves;  // the tangent's direction
    } const cases[] = {{150.0f, 40.0f}, {-150.0f, -40.0f}, {60.0f, 0.0f}, {110.0f, 0.0f}, {0.0f, 0.0f}};
    // The tangent stays on the facing while the target's bearing is within 110 degrees, the limit
    // included, and beyond that turns by the excess: 150 - 110 = 40. The mirrored case checks the
    // sign. Each case makes its own droid, so the curve tested is its first.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bearing);
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_actor->SetOrientation(mlQuaternionIdentity);
        ovMoveHoverDroid move(m_actor, &m_data);
        const mlVector3D target(10.0f * std::cos(c.bearing * c_degree), 10.0f * std::sin(c.bearing * c_degree), 0.0f);
        move.Start(target, 1.0f, 1.0f);
        const mlVector3D tangent = move.GetCurve().GetControlPoint(1) - move.GetCurve().GetControlPoint(0);
        EXPECT_NEAR(std::atan2(tangent.y, tangent.x), c.leaves * c_degree, 1e-3f);
        EXPECT_NEAR(tangent.Magnitude(), 4.0f, 1e-3f);
        // No end tangent for the first curve.
        EXPECT_EQ(move.GetCurve().GetControlPoint(3).x, target.x);
    }
}

TEST_F(ovMoveHoverDroidTest, ABendBanksTheBodyAtMostThirtySixDegreesAndTheStopLevelsIt)
{
    m_data.m_speed = 30.0f;
    // Facing +Y with the target along +X, the body leaves at a right angle to its target and has
    // to swing round. At 30 units a second, one unit a step, that bend is sharp enough to bank.
    m_actor->SetOrientation(mlQuaternion(mlAxis_Z, 0.5f * c_mlPi));
    ovMoveHoverDroid move(m_actor, &m_data);
    ASSERT_TRUE(move.Start(mlVector3D(6.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    float most = 0.0f;
    for (int i = 0; i < 200 && move.IsActive(); ++i)
    {
        Step(move);
        most = std::fmax(most, Lean(*m_actor));
    }
    // Without this lower bound, a body that never banked would pass the limit too.
    EXPECT_GT(most, 10.0f * c_degree);
    EXPECT_LE(most, 36.0f * c_degree + 1e-3f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_NEAR(Lean(*m_actor), 0.0f, 1e-3f);
}

TEST_F(ovMoveHoverDroidTest, ACurveOfNoLengthEndsTheMoveAtOnce)
{
    m_actor->SetPosition(mlVector3D(2.0f, 3.0f, 4.0f));
    ovMoveHoverDroid move(m_actor, &m_data);
    // Start still returns true, but the move is over before the first step, and the step that
    // follows must leave the body in place rather than divide by a length of 0.
    EXPECT_TRUE(move.Start(mlVector3D(2.0f, 3.0f, 4.0f), 1.0f, 1.0f));
    EXPECT_EQ(move.GetCurveLength(), 0.0f);
    EXPECT_FALSE(move.IsActive());
    Step(move);
    EXPECT_EQ(m_actor->GetPosition().x, 2.0f);
}

class ovMoveSaucerTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"SPIN", 1.0f}});
        m_data.m_maxSpeed = 10.0f;
        m_data.m_acceleration = 10.0f;
        m_data.m_tiltAngle = 20.0f;
    }

    ovMoveSaucerStaticData m_data;
};

TEST_F(ovMoveSaucerTest, AShortTripBrakesFromHalfWayALongOneCruisesAndBrakesAtItsAcceleratingDistance)
{
    ovCommandTest::Player player(mlVector3D(0.0f, -20.0f, 0.0f));
    // Speeding up to 10 at an acceleration of 10 takes 10 * 10 / (2 * 10) = 5 units, and braking
    // takes the same. A trip of 4 has no room for both, so it brakes from its middle, at 2; a trip
    // of 50 brakes 5 from the end and cruises the 40 between.
    struct Case
    {
        float distance;
        float braking;
        std::vector<int> phases;
    } const cases[] = {
        {4.0f, 2.0f, {ovMoveSaucer::Phase_Accelerating, ovMoveSaucer::Phase_Braking}},
        {50.0f, 5.0f, {ovMoveSaucer::Phase_Accelerating, ovMoveSaucer::Phase_Cruising, ovMoveSaucer::Phase_Braking}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        ovMoveSaucer move(m_actor, &m_data);
        const mlVector3D target(c.distance, 0.0f, 0.0f);
        ASSERT_TRUE(move.Start(target, 1.0f, 1.0f));
        EXPECT_EQ(move.GetBrakingDistance(), c.braking);
        std::vector<int> phases{move.GetPhase()};
        for (int i = 0; i < 30 * 30 && move.IsActive(); ++i)
        {
            const int phase = move.GetPhase();
            Step(move);
            if (!move.IsActive())
                break;
            // One entry for each change, so the list checks the order of the phases and not how
            // many steps each lasts.
            if (move.GetPhase() != phases.back())
            {
                phases.push_back(move.GetPhase());
                if (move.GetPhase() == ovMoveSaucer::Phase_Braking)
                {
                    // Braking begins in the step that comes within the braking distance.
                    EXPECT_LT(move.HowCloseAreWeToOurMovePositionSquared(), c.braking * c.braking);
                    EXPECT_TRUE(phase != ovMoveSaucer::Phase_Braking);
                }
            }
            // Tilted forwards while speeding up, back while braking.
            const float ratio = move.GetVelocity().Magnitude() / 10.0f;
            if (move.GetPhase() == ovMoveSaucer::Phase_Accelerating)
            {
                EXPECT_NEAR(move.GetTiltFactor(), 1.25f * ratio, 1e-5f);
            }
            if (move.GetPhase() == ovMoveSaucer::Phase_Braking)
            {
                EXPECT_NEAR(move.GetTiltFactor(), -0.5f * ratio, 1e-5f);
            }
        }
        EXPECT_EQ(phases, c.phases);
        EXPECT_FALSE(move.IsActive());
        // The allowance is one step at top speed, 10 / 30 = 0.33.
        EXPECT_NEAR(m_actor->GetPosition().x, c.distance, 10.0f * c_step);
        // It faces the player.
        const mlVector3D forward = m_actor->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        const mlVector3D toPlayer = player.m_creature.GetPosition() - m_actor->GetPosition();
        EXPECT_NEAR(std::atan2(forward.y, forward.x), std::atan2(toPlayer.y, toPlayer.x), 0.1f);
    }
}

TEST_F(ovMoveSaucerTest, ASpeedScaleOfZeroOrBelowDoesNotMove)
{
    for (float scale : {0.0f, -1.0f})
    {
        ovMoveSaucer move(m_actor, &m_data);
        // Start returns true for such a scale but leaves the saucer inactive. A speed ratio of 0 /
        // 0 reaching the tilt would turn the orientation into NaN, which the last check rules out.
        EXPECT_TRUE(move.Start(mlVector3D(10.0f, 0.0f, 0.0f), scale, 1.0f));
        EXPECT_FALSE(move.IsActive());
        Step(move);
        EXPECT_EQ(m_actor->GetPosition().x, 0.0f);
        EXPECT_FALSE(std::isnan(m_actor->GetOrientation().w));
    }
}

} // namespace ovMoveFlyingTests
