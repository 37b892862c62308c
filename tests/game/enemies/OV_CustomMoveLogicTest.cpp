// The training arena's route logic over a recording body and creature: which sub-levels get one, the
// routes between platform, floor and pits, the waypoints handed out in turn, a target that leaves the
// route's zone and the blocked updates that drop a route.

#include "game/enemies/OV_CustomMoveLogic.h"

#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_MetaGameTransientData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace routeLogicTest
{

using Logic = ovCustomMoveLogic_TrainingLevels;

using Point = std::array<float, 3>;
Point Of(const mlVector3D& v)
{
    return {v.x, v.y, v.z};
}
mlVector3D At(const Point& p)
{
    return mlVector3D(p[0], p[1], p[2]);
}

const Point P[4] = {{9.0f, -3.5f, 0.0f}, {-9.0f, -3.5f, 0.0f}, {9.0f, 12.5f, 0.0f}, {-9.0f, 12.5f, 0.0f}};
const Point F[4] = {{8.0f, -8.0f, 0.0f}, {-8.0f, -8.0f, 0.0f}, {8.0f, 17.0f, 0.0f}, {-8.0f, 17.0f, 0.0f}};
const Point S[4] = {{3.0f, -11.0f, -0.5f}, {-3.0f, -11.0f, -0.5f}, {3.0f, 18.0f, -0.5f}, {-3.0f, 18.0f, -0.5f}};

class ovCustomMoveLogicTest : public ::testing::Test
{
protected:
    void SetUp() override { m_savedSubLevel = ovMetaGameTransientData::GetSubLevel(); }
    void TearDown() override { ovMetaGameTransientData::SetSubLevel(m_savedSubLevel); }

    void StandAt(const mlVector3D& at) { m_body.Initialise(at, mlQuaternionIdentity, &m_creature); }
    // A contact of the collision type during the step; the next step forgets it.
    void Touch(int type)
    {
        plxCollisionNode::ObjectCollisionData data{};
        data.m_otherType = type;
        m_creature.HandleObjectCollision(&data);
    }
    // The waypoints in the order the body is sent to them.
    static std::vector<Point> Route(const Logic& logic)
    {
        std::vector<Point> route;
        for (int i = logic.GetWaypointCount() - 1; i >= 0; --i)
            route.push_back(Of(logic.GetWaypoint(i)));
        return route;
    }

    ovMetaGameSubLevel m_savedSubLevel = 0;
    ovTest::EventLog m_log;
    ovTest::RecordingBody m_body{&m_log};
    ovTest::RecordingCreature m_creature{&m_log};
};

TEST_F(ovCustomMoveLogicTest, OnlyTheTrainingSubLevelsGetARoute)
{
    const struct
    {
        ovMetaGameSubLevel subLevel;
        bool made;
    } cases[] = {{0, false}, {1, true}, {3, true}, {6, true}, {7, false}, {ovMetaGameSubLevel_None, false}};
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        std::unique_ptr<ovCustomMoveLogic> logic(ovCustomMoveLogic::Create(&m_body));
        EXPECT_EQ(logic != nullptr, c.made) << "sub-level " << c.subLevel;
    }
}

TEST_F(ovCustomMoveLogicTest, TheZonesOfBodyAndTargetPickTheRoute)
{
    struct Case
    {
        const char* what;
        mlVector3D own;
        mlVector3D target;
        bool applies;
        Logic::RouteKind kind;
        std::vector<Point> route;
    };
    const Case cases[] = {
        {"platform to inner pit, the body's quarter", {5.0f, -2.0f, 0.5f}, {-2.0f, 10.0f, -1.0f}, true,
         Logic::Route_InnerPit, {P[0], F[0], S[0]}},
        {"platform to floor, the target's quarter", {5.0f, -2.0f, 0.5f}, {-6.0f, 9.0f, 0.0f}, true,
         Logic::Route_Floor, {P[3], F[3]}},
        {"platform to outer pit", {5.0f, -2.0f, 0.5f}, {-2.0f, -12.0f, -1.0f}, true, Logic::Route_OuterPit,
         {P[1], F[1]}},
        {"platform to platform", {5.0f, -2.0f, 0.5f}, {-5.0f, 8.0f, 0.5f}, false, Logic::Route_Platform, {}},
        {"inner pit to floor", {1.0f, 0.0f, -1.0f}, {6.0f, 20.0f, 0.0f}, true, Logic::Route_Floor, {S[2], F[2]}},
        {"outer pit to platform, the body's quarter", {-1.0f, 19.0f, -1.0f}, {5.0f, 0.0f, 0.5f}, true,
         Logic::Route_Platform, {S[3], F[3], P[3]}},
        {"inner pit to platform", {-1.0f, 0.0f, -1.0f}, {5.0f, 0.0f, 0.5f}, true, Logic::Route_Platform,
         {S[1], F[1], P[1]}},
        {"floor to floor", {0.0f, -9.0f, 0.0f}, {6.0f, 20.0f, 0.0f}, false, Logic::Route_Platform, {}},
        {"floor to pit", {0.0f, -9.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, false, Logic::Route_Platform, {}},
        // The body's own pit test reaches 0.05 higher than the target's.
        {"body at -0.22 is in the pit", {1.0f, 0.0f, -0.22f}, {6.0f, 20.0f, 0.0f}, true, Logic::Route_Floor,
         {S[2], F[2]}},
        {"target at -0.22 is on the floor", {5.0f, -2.0f, 0.5f}, {1.0f, 0.0f, -0.22f}, true, Logic::Route_Floor,
         {P[0], F[0]}},
        {"target at -0.26 is in the pit", {5.0f, -2.0f, 0.5f}, {1.0f, 0.0f, -0.26f}, true, Logic::Route_InnerPit,
         {P[0], F[0], S[0]}},
        {"body at 0.15 is not raised", {5.0f, -2.0f, 0.15f}, {1.0f, 0.0f, -1.0f}, false, Logic::Route_Platform,
         {}},
    };
    for (const Case& c : cases)
    {
        Logic logic(&m_body);
        StandAt(c.own);
        EXPECT_EQ(logic.Applicable(c.target), c.applies) << c.what;
        EXPECT_EQ(Route(logic), c.route) << c.what;
        if (c.applies)
        {
            EXPECT_EQ(logic.GetRouteKind(), c.kind) << c.what;
        }
    }
}

TEST_F(ovCustomMoveLogicTest, TheWaypointsAreHandedOutInTurnWithinTheThreshold)
{
    Logic logic(&m_body);
    const mlVector3D start(5.0f, -2.0f, 0.5f);
    const mlVector3D target(-2.0f, 10.0f, -1.0f);
    StandAt(start);
    ASSERT_TRUE(logic.Applicable(target));
    EXPECT_EQ(Of(logic.Apply(1.0f)), P[0]);
    // Within the threshold as a squared distance in the ground plane, whatever the height.
    StandAt(At(P[0]) + mlVector3D(0.9f, 0.0f, 3.0f));
    EXPECT_EQ(Of(logic.Apply(1.0f)), F[0]);
    StandAt(At(F[0]) + mlVector3D(1.1f, 0.0f, 0.0f));
    EXPECT_EQ(Of(logic.Apply(1.0f)), F[0]);
    EXPECT_EQ(Of(logic.Apply(1.5f)), S[0]);
    ASSERT_TRUE(logic.Applicable(target));
    StandAt(At(S[0]));
    // The last waypoint done: it is still steered to for that update.
    EXPECT_EQ(Of(logic.Apply(1.0f)), S[0]);
    EXPECT_EQ(logic.GetWaypointCount(), 0);
    // From the pit corner (beyond the inner pit) the pit target needs no route.
    EXPECT_FALSE(logic.Applicable(target));
}

TEST_F(ovCustomMoveLogicTest, ATargetLeavingThePitDropsTheRouteForANewOne)
{
    Logic logic(&m_body);
    StandAt(mlVector3D(5.0f, -2.0f, 0.5f));
    ASSERT_TRUE(logic.Applicable(mlVector3D(-2.0f, 10.0f, -1.0f)));
    EXPECT_TRUE(logic.Applicable(mlVector3D(2.0f, 3.0f, -2.0f)));
    EXPECT_EQ(logic.GetRouteKind(), Logic::Route_InnerPit);

    ASSERT_TRUE(logic.Applicable(mlVector3D(-6.0f, 9.0f, 0.0f)));
    EXPECT_EQ(logic.GetRouteKind(), Logic::Route_Floor);
    EXPECT_EQ(Route(logic), (std::vector<Point>{P[3], F[3]}));
    // Onto the platform: no route at all.
    EXPECT_FALSE(logic.Applicable(mlVector3D(-6.0f, 9.0f, 1.0f)));
    EXPECT_EQ(logic.GetWaypointCount(), 0);
}

TEST_F(ovCustomMoveLogicTest, TheTenthBlockedUpdateDropsTheRouteConsecutiveOrNot)
{
    Logic logic(&m_body);
    const mlVector3D start(5.0f, -2.0f, 0.5f);
    StandAt(start);
    ASSERT_TRUE(logic.Applicable(mlVector3D(-2.0f, 10.0f, -1.0f)));
    for (int update = 1; update <= 9; ++update)
    {
        // Only the world-like types count; another contact in the same step changes nothing.
        Touch(update % 2 == 0 ? 0x1000000 : 0x800);
        Touch(0x8);
        EXPECT_EQ(Of(logic.Apply(1.0f)), P[0]);
        m_creature.PostUpdate();
        // A clear update between the blocked ones does not reset the count.
        Touch(0x8);
        EXPECT_EQ(Of(logic.Apply(1.0f)), P[0]);
        m_creature.PostUpdate();
    }
    EXPECT_EQ(logic.GetBlockedCount(), 9);
    EXPECT_EQ(logic.GetWaypointCount(), 3);
    Touch(0x4000000);
    // No waypoint reached: the body's own position for this update.
    EXPECT_EQ(Of(logic.Apply(1.0f)), Of(start));
    EXPECT_EQ(logic.GetWaypointCount(), 0);

    // A new route starts counting again.
    ASSERT_TRUE(logic.Applicable(mlVector3D(-2.0f, 10.0f, -1.0f)));
    EXPECT_EQ(logic.GetBlockedCount(), 0);
}

} // namespace routeLogicTest
