/*
 * Flies the projectile logics by hand, one Update at a time, and checks where a shot is, which way
 * it points, how fast or old it is, and on which step Update returns false to end the flight. The
 * records behind the logics are filled in directly or read from text with ReadRecord. A flight
 * starts with Setup, which takes the starting speed and delay from the record given before it; a
 * target, velocity or node follows, then the steps. Step lengths such as 0.125 are exact in
 * binary, which lets many results be compared without a tolerance.
 */
#include "game/weapons/OV_ProjectileLogics.h"

#include "tests/game/support/OV_WeaponRecordText.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

namespace
{

constexpr float c_pi = 3.14159265f;

mlQuaternion AboutZ(float angle)
{
    return mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), angle);
}

// A shot flies along its local +x, so the turned x axis is its heading: a quarter turn about z
// makes it +y.
mlVector3D Forward(const ovProjectileLogicBase& logic)
{
    return logic.GetOrientation().TransformVector(mlVectorX);
}

// The angle between two unit vectors.
float Between(const mlVector3D& a, const mlVector3D& b)
{
    // The dot product a * b is the cosine and the cross product's length the sine. Taking atan2 of
    // both stays accurate near 0 and 180 degrees, where an arc cosine loses digits, and needs no
    // clamping. The result runs from 0 to pi and has no sign, so the side of a turn must be
    // checked separately.
    return std::atan2(mlVectorCross(a, b).Magnitude(), a * b);
}

using ovProjectileLogicsTest = ovTest::WeaponRecordFolder;

TEST_F(ovProjectileLogicsTest, RecordsHoldTheirFreshValuesAndDefaultsAndReadTheirBlocks)
{
    ovProjectileLogicStraightStaticData straight;
    EXPECT_EQ(straight.m_acceleration, 1.0f);
    EXPECT_EQ(straight.m_range, 1000.0f);
    // A block of another kind makes the read fail, but the record is still written: acceleration
    // goes from its fresh 1 to the default 0 and range from 1000 to 100. A failed read therefore
    // doesn't leave the old values standing.
    EXPECT_FALSE(ReadRecord(straight, "~HomingWeaponBlock\n{\n}\n"));
    EXPECT_EQ(straight.m_speed, 1.0f);
    EXPECT_EQ(straight.m_acceleration, 0.0f);
    EXPECT_EQ(straight.m_range, 100.0f);
    EXPECT_TRUE(ReadRecord(straight, "~StraightWeaponBlock\n{\n\tStraightWeaponSpeed:\t10\n"
                                     "\tStraightWeaponAcceleration:\t2\n\tStraightWeaponRange:\t50\n}\n"));
    EXPECT_EQ(straight.m_speed, 10.0f);
    EXPECT_EQ(straight.m_acceleration, 2.0f);
    EXPECT_EQ(straight.m_range, 50.0f);

    ovProjectileLogicStaticStaticData still;
    EXPECT_TRUE(ReadRecord(still, "~StaticWeaponBlock\n{\n\tStaticWeaponRange:\t7\n\tStaticWeaponMaxAge:\t2\n}\n"));
    EXPECT_EQ(still.m_range, 7.0f);
    EXPECT_EQ(still.m_maxAge, 2.0f);
    // Without the closing brace the read fails, and the maximum age falls back to 5 instead of
    // keeping the 2 from the read before.
    EXPECT_FALSE(ReadRecord(still, "~StaticWeaponBlock\n{\n\tStaticWeaponRange:\t7\n"));
    EXPECT_EQ(still.m_maxAge, 5.0f);

    ovPhysicsProjectileLogicStaticData physics;
    EXPECT_TRUE(ReadRecord(physics, "~PhysicsWeaponBlock\n{\n\tPhysicsWeaponMass:\t2\n}\n"));
    EXPECT_EQ(physics.m_mass, 2.0f);
    ovProjectileLogicFollowNodeStaticData follow;
    EXPECT_TRUE(ReadRecord(follow, "~FollowNodeWeaponBlock\n{\n\tFollowNodeWeaponRange:\t3\n}\n"));
    EXPECT_EQ(follow.m_range, 3.0f);
}

TEST_F(ovProjectileLogicsTest, TheHomingTurnSpeedIsDegreesInTheFileAndRadiansInMemory)
{
    ovProjectileLogicHomingStaticData homing;
    ASSERT_TRUE(ReadRecord(homing, "~HomingWeaponBlock\n{\n\tHomingWeaponSpeed:\t5\n\tHomingWeaponAcceleration:\t1\n"
                                   "\tHomingWeaponRange:\t80\n\tHomingWeaponTurnSpeed:\t90\n"
                                   "\tHomingWeaponDelay:\t0.5\n}\n"));
    EXPECT_FLOAT_EQ(homing.m_turnSpeed, c_pi / 2.0f);
    EXPECT_EQ(homing.m_delay, 0.5f);
    const std::string text = WriteRecord(homing);
    // The pattern allows padding spaces between the key and the tab. Pi / 2 in memory has to come
    // out as a plain 90.
    EXPECT_TRUE(std::regex_search(text, std::regex("HomingWeaponTurnSpeed: *\t90\n"))) << text;
    // Writing leaves memory in radians.
    EXPECT_FLOAT_EQ(homing.m_turnSpeed, c_pi / 2.0f);
    // The round trip shows one conversion each way; converting twice on reading would give about
    // 0.027 instead of 1.571.
    ovProjectileLogicHomingStaticData again;
    ASSERT_TRUE(ReadRecord(again, text));
    EXPECT_FLOAT_EQ(again.m_turnSpeed, c_pi / 2.0f);
}

TEST_F(ovProjectileLogicsTest, AStraightShotEndsOnTheStepItsDistanceReachesItsRange)
{
    ovProjectileLogicStraightStaticData record;
    record.m_speed = 10.0f;
    record.m_acceleration = 0.0f;
    record.m_range = 100.0f;
    ovProjectileLogicStraight logic;
    // The logic works from this very record and not from a copy: the acceleration set further down
    // takes effect without a second SetStaticData. The record therefore has to outlive the logic.
    logic.SetStaticData(&record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    // Starts at 1 because the step on which Update returns false ends the loop without being
    // counted in it.
    int steps = 1;
    while (logic.Update(0.125f))
        ++steps;
    EXPECT_EQ(steps, 80) << "ten seconds of steps";
    // Each step covers 10 × 0.125 = 1.25, so 79 steps give 98.75 and the 80th exactly 100.
    // Reaching the range is enough to end the flight, and the last step's move is still made in
    // full.
    EXPECT_EQ(logic.GetDistanceTravelled(), 100.0f);
    EXPECT_EQ(logic.GetPosition().x, 100.0f);

    // With acceleration the speed grows after each step's move.
    record.m_acceleration = 4.0f;
    // A second Setup starts a new flight with the same logic: position and speed begin again at 0
    // and 10. The step then moves 10 × 0.5 = 5 before the speed rises to 10 + 4 × 0.5 = 12.
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    ASSERT_TRUE(logic.Update(0.5f));
    EXPECT_EQ(logic.GetPosition().x, 5.0f);
    EXPECT_EQ(logic.GetSpeed(), 12.0f);
    // The estimate carries the present speed on and leaves acceleration out: 5 + 12 × 2 = 29,
    // where counting the acceleration would give 37.
    EXPECT_EQ(logic.CalculateApproximatePositionAt(2.0f).x, 29.0f);

    // Stopped, it stays and flies on.
    logic.Stop();
    EXPECT_TRUE(logic.Update(0.5f));
    EXPECT_EQ(logic.GetPosition().x, 5.0f);
    EXPECT_EQ(logic.CalculateApproximatePositionAt(2.0f).x, 0.0f);

    // Without a record: speed 1, no range.
    ovProjectileLogicStraight bare;
    bare.Setup(mlVector3D(1.0f, 0.0f, 0.0f), AboutZ(c_pi / 2.0f));
    EXPECT_EQ(bare.GetSpeed(), 1.0f);
    EXPECT_TRUE(bare.Update(2.0f));
    // A tolerance is needed here, as the quarter turn comes from a rounded pi.
    EXPECT_NEAR(bare.GetPosition().y, 2.0f, 1e-3f);
}

TEST_F(ovProjectileLogicsTest, ASlightlyRandomShotFliesAtThreeQuartersToAllOfItsSpeed)
{
    // The logic is not handed this object, yet its draw comes from this generator, as the state
    // check in the loop shows. It has to exist before Setup is called.
    shRandom random;
    ovProjectileLogicStraightStaticData record;
    record.m_speed = 40.0f;
    ovProjectileLogicStraightSlightlyRand logic;
    logic.SetStaticData(&record);
    const struct
    {
        uint32_t next;
        float speed;
    } c_cases[] = {{0, 30.0f}, {65535, 40.0f}, {32768, 30.0f + 10.0f * (32768.0f / 65535.0f)}};
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.next);
        // Puts the generator in the state whose next draw is the wanted value. The draw picks the
        // speed between 30 and 40 as 30 + 10 × draw / 65535, and the state afterwards equals that
        // draw only if Setup drew once.
        random.Seed(shRandomGenerator::StateBefore(c.next));
        logic.Setup(mlVector3DZero, mlQuaternionIdentity);
        EXPECT_FLOAT_EQ(logic.GetSpeed(), c.speed);
        EXPECT_EQ(random.GetGenerator().GetState(), c.next) << "one draw";
    }
}

class ovProjectileLogicHomingTest : public ovTest::WeaponRecordFolder
{
protected:
    // Sets a common starting record: a range far out of reach, no delay, and a turn limit of 90
    // degrees. Tests change single fields before Setup, since that is when the delay and speed are
    // taken over.
    void SetUp() override
    {
        ovTest::WeaponRecordFolder::SetUp();
        m_record.m_speed = 10.0f;
        m_record.m_acceleration = 2.0f;
        m_record.m_range = 1000.0f;
        m_record.m_turnSpeed = c_pi / 2.0f;
        m_record.m_delay = 0.0f;
    }
    ovProjectileLogicHomingStaticData m_record;
};

TEST_F(ovProjectileLogicHomingTest, DuringItsDelayItNeitherTurnsNorSpeedsUp)
{
    m_record.m_delay = 0.5f;
    ovProjectileLogicHoming logic;
    logic.SetStaticData(&m_record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    // With false the vector is a direction to turn to; with true it is a place in the world.
    logic.SetTarget(mlVector3D(0.0f, 1.0f, 0.0f), false);
    // Four steps of 0.125 s use the delay up: no turn in them, and no speed gained before the last,
    // at whose end the delay is over.
    for (int step = 0; step < 4; ++step)
    {
        EXPECT_EQ(logic.GetSpeed(), 10.0f) << step;
        ASSERT_TRUE(logic.Update(0.125f));
        EXPECT_NEAR(Forward(logic).x, 1.0f, 1e-6f) << step;
    }
    // Four times 0.125 is exactly 0.5, so the delay lands on 0 without rounding. It is counted
    // down before the speed is raised, which is why the fourth step already gains 2 × 0.125 =
    // 0.25.
    EXPECT_EQ(logic.GetHomingDelayLeft(), 0.0f);
    EXPECT_EQ(logic.GetSpeed(), 10.25f);
    // The target is 90 degrees off and the limit is 90 degrees a step, so a single step completes
    // the turn.
    ASSERT_TRUE(logic.Update(0.125f));
    EXPECT_NEAR(Forward(logic).y, 1.0f, 1e-3f) << "turns once the delay is over";
    EXPECT_EQ(logic.GetSpeed(), 10.5f);
}

TEST_F(ovProjectileLogicHomingTest, ItTurnsByTheAngleToItsTargetAtMostItsTurnSpeedAStep)
{
    // At 135 degrees the limit cuts the turn to 90. Straight behind, the angle is 180 degrees but
    // no plane is given to turn in, and the shot keeps its heading.
    const struct
    {
        const char* name;
        mlVector3D target;
        bool isPosition;
        float turn;
    } c_cases[] = {
        {"30 degrees", mlVector3D(std::cos(c_pi / 6.0f), std::sin(c_pi / 6.0f), 0.0f), false, c_pi / 6.0f},
        {"135 degrees", mlVector3D(-1.0f, 1.0f, 0.0f), false, c_pi / 2.0f},
        {"a place at 135 degrees", mlVector3D(-4.0f, 4.0f, 0.0f), true, c_pi / 2.0f},
        {"straight behind", mlVector3D(-1.0f, 0.0f, 0.0f), false, 0.0f},
        {"straight ahead", mlVector3D(3.0f, 0.0f, 0.0f), false, 0.0f},
        {"a zero direction", mlVector3DZero, false, 0.0f},
        {"its own place", mlVector3DZero, true, 0.0f},
    };
    for (const auto& c : c_cases)
    {
        SCOPED_TRACE(c.name);
        ovProjectileLogicHoming logic;
        logic.SetStaticData(&m_record);
        logic.Setup(mlVector3DZero, mlQuaternionIdentity);
        logic.SetTarget(c.target, c.isPosition);
        // A step of no time still turns the shot, because the turn limit counts per step and is
        // not scaled by the step's length. It also keeps the shot at the origin, so the bearing to
        // a place does not shift.
        ASSERT_TRUE(logic.Update(0.0f));
        const mlVector3D f = Forward(logic);
        // Parallel vectors and a zero direction give a turn axis of length 0; normalising that
        // would bring NaN into the orientation.
        EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
        EXPECT_NEAR(Between(mlVectorX, f), c.turn, 1e-3f);
        EXPECT_NEAR(f.z, 0.0f, 1e-5f) << "in the plane of the target";
        if (c.turn > 0.0f)
        {
            EXPECT_GT(f.y, 0.0f) << "towards the target";
        }
    }
}

TEST_F(ovProjectileLogicHomingTest, TheDragoonSteersHarderAsItsDelayRunsOut)
{
    m_record.m_delay = 1.0f;
    // Ten radians exceed any possible angle, so the limit does not interfere and the steering
    // factor alone decides the turn.
    m_record.m_turnSpeed = 10.0f;
    ovProjectileLogicQuinZidoderHoming logic;
    logic.SetStaticData(&m_record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    // A direction 80 degrees off; the factor times the angle is the turn.
    const float angle = 80.0f * c_pi / 180.0f;
    logic.SetTarget(mlVector3D(std::cos(angle), std::sin(angle), 0.0f), false);
    ASSERT_TRUE(logic.Update(0.25f));
    // The factor grows from 0.1 to 1 with the share of the delay used up, this step included: a
    // quarter gives 0.325, a turn of 26 of the 80 degrees. The same factor scales the speed gain,
    // 2 × 0.25 × 0.325 = 0.1625.
    const float k = 0.1f + 0.9f * 0.25f;
    EXPECT_FLOAT_EQ(logic.GetSteeringFactor(), k);
    EXPECT_NEAR(Between(mlVectorX, Forward(logic)), angle * k, 1e-3f);
    EXPECT_FLOAT_EQ(logic.GetSpeed(), 10.0f + 2.0f * 0.25f * k);
    // Five steps in all take the one-second delay to -0.25. After the next one the formula alone
    // would give 0.1 + 0.9 × 1.5 = 1.45, so the factor has to stop at 1.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(logic.Update(0.25f));
    EXPECT_LT(logic.GetHomingDelayLeft(), 0.0f);
    ASSERT_TRUE(logic.Update(0.25f));
    EXPECT_EQ(logic.GetSteeringFactor(), 1.0f);

    // No delay at all: full steering from the first step.
    m_record.m_delay = 0.0f;
    // With a delay of 0 the used share would be a division by zero, so this case must come out as
    // full steering.
    ovProjectileLogicQuinZidoderHoming undelayed;
    undelayed.SetStaticData(&m_record);
    undelayed.Setup(mlVector3DZero, mlQuaternionIdentity);
    undelayed.SetTarget(mlVector3D(0.0f, 1.0f, 0.0f), false);
    ASSERT_TRUE(undelayed.Update(0.25f));
    EXPECT_EQ(undelayed.GetSteeringFactor(), 1.0f);
    EXPECT_NEAR(Forward(undelayed).y, 1.0f, 1e-3f);
}

TEST_F(ovProjectileLogicHomingTest, ItEndsAtItsRangeAndWithoutRecordFliesAtSpeedOne)
{
    m_record.m_range = 5.0f;
    ovProjectileLogicHoming logic;
    logic.SetStaticData(&m_record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    // At a speed of 10 or slightly more, a quarter second covers at least 2.5: one step stays
    // short of 5, two reach it.
    EXPECT_TRUE(logic.Update(0.25f));
    EXPECT_FALSE(logic.Update(0.25f));

    ovProjectileLogicHoming bare;
    bare.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(bare.GetSpeed(), 1.0f);
    EXPECT_EQ(bare.GetHomingDelayLeft(), 0.0f);
    EXPECT_TRUE(bare.Update(1.0f));
    EXPECT_EQ(bare.GetPosition().x, 1.0f);
}

TEST_F(ovProjectileLogicsTest, AStaticShotEndsOnTheStepItsAgeReachesItsMaximum)
{
    ovProjectileLogicStaticStaticData record;
    ovProjectileLogicStatic logic;
    logic.Setup(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity);
    EXPECT_TRUE(logic.Update(100.0f)) << "without a record it stays";
    logic.SetStaticData(&record);
    // The 100 seconds flown without a record do not count: from here ten steps of 0.5 bring the
    // age to 5, the record's fresh maximum.
    int steps = 1;
    while (logic.Update(0.5f))
        ++steps;
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(logic.GetAge(), 5.0f);
    EXPECT_EQ(logic.GetPosition().y, 2.0f);
}

TEST_F(ovProjectileLogicsTest, APhysicsShotGainsGravityTimesItsMassEveryStepWhateverTheStep)
{
    ovPhysicsProjectileLogicStaticData record;
    ovPhysicsProjectileLogic logic;
    logic.SetStaticData(&record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(logic.GetVelocity().z, 0.0f);
    logic.SetInitialVelocity(mlVector3D(2.0f, 0.0f, 0.0f));
    // The fall gained is the same for 0.02 s as for 1 s, so the arc depends on how many steps are
    // made. The move uses the velocity from before the gain: z changes by 0, then -4.9 × 0.02 =
    // -0.098, then -9.8.
    for (float dt : {0.1f, 0.02f, 1.0f})
    {
        const float before = logic.GetVelocity().z;
        const mlVector3D at = logic.GetPosition();
        EXPECT_TRUE(logic.Update(dt));
        EXPECT_FLOAT_EQ(logic.GetVelocity().z - before, -4.9f) << dt;
        // It moved by the velocity it had.
        EXPECT_FLOAT_EQ(logic.GetPosition().z - at.z, before * dt);
        EXPECT_FLOAT_EQ(logic.GetPosition().x - at.x, 2.0f * dt);
    }
}

TEST_F(ovProjectileLogicsTest, AFollowingShotTakesItsNodesWorldPlaceEveryStep)
{
    // The root's own transform does not count: the parent hangs below one.
    spSceneNode root;
    spSceneNode& parent = *new spSceneNode;
    parent.SetParent(&root);
    spSceneNode* node = new spSceneNode;
    node->SetParent(&parent);
    parent.SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
    parent.SetOrientation(AboutZ(c_pi / 2.0f));
    node->SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    ovProjectileLogicFollowNodeStaticData record;
    ovProjectileLogicFollowNode logic;
    logic.SetStaticData(&record);
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_TRUE(logic.Update(0.1f));
    EXPECT_EQ(logic.GetPosition().x, 0.0f) << "no node: it stays";
    logic.SetNode(node);
    EXPECT_TRUE(logic.Update(0.1f));
    // The parent's quarter turn carries the node's local (1, 0, 0) to (0, 1, 0), and adding the
    // parent's place gives (10, 1, 0). The shot takes over the turn too, so it points along +y.
    EXPECT_NEAR(logic.GetPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(logic.GetPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(Forward(logic).y, 1.0f, 1e-3f);
    // Only the parent moves, and the shot still follows to 5 + 1 = 6: the world place is worked
    // out in each step, not once in SetNode.
    parent.SetPosition(mlVector3D(0.0f, 5.0f, 0.0f));
    EXPECT_TRUE(logic.Update(0.1f));
    EXPECT_NEAR(logic.GetPosition().y, 6.0f, 1e-3f);
    // The step made before a node was set counts towards the age as well.
    EXPECT_FLOAT_EQ(logic.GetAge(), 0.3f);
    // A new flight forgets the node.
    logic.Setup(mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(logic.GetNode(), nullptr);
    EXPECT_EQ(logic.GetAge(), 0.0f);
}

} // namespace
