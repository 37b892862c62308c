// The reactor core's arena: the player's segment about the axis, the queues of positions on both decks
// and the run curves with their four angle bands and handle lengths.

#include "game/bosses/zivuvod/OV_ReactorCore.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "game/enemies/OV_BezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace reactorCoreTest
{

using R = ovReactorCore;
using Path = std::vector<ovCorePositionData>;

// Copies the queue into a vector, the type of the expected paths, so that both can be compared by
// size and index.
Path Queued(const ovCorePositionQueue& queue)
{
    return Path(queue.begin(), queue.end());
}

// Holds one body with a run clip, and a player that exists only once a test has called PlayerAt.
// The queue and the curve are members that the builders fill anew for each case.
class ovReactorCoreTest : public ovCommandTest::Fixture
{
protected:
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"RUN", 1.0f}});
    }
    void TearDown() override
    {
        // The player was made after the base set-up, so it is released before the base is taken
        // down.
        m_player.reset();
        ovCommandTest::Fixture::TearDown();
    }

    // The player on the segment's ray at the ground distance from the axis.
    void PlayerAt(float segment, float distance)
    {
        // The segment may be fractional or negative, as in 2.5 or -0.001. The height is that of
        // the upper deck even for tests of the lower one.
        const mlVector3D at = R::RingPoint(segment, distance, R::DeckHeight[R::Deck_Upper]);
        if (!m_player)
            m_player = std::make_unique<ovCommandTest::Player>(at);
        else
            m_player->MoveTo(at);
    }
    // The body at the point, turned so that the target lies at the angle a from its facing.
    void BodyAt(const mlVector3D& at, const mlVector3D& target, float a) const
    {
        m_actor->SetPosition(at);
        const float heading = std::atan2(target.y - at.y, target.x - at.x);
        // Angles count anticlockwise about z, so a positive a puts the target to the left. With
        // the target at a heading of pi/2 and a = pi/2 the body faces +x and the target is a
        // quarter turn to its left.
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, heading - a));
    }
    mlVector3D Forward(float length) const
    {
        // The body's facing is its local +x axis.
        return m_actor->GetOrientation().TransformVector(mlVector3D(length, 0.0f, 0.0f));
    }

    std::unique_ptr<ovCommandTest::Player> m_player;
    ovCorePositionQueue m_queue;
    ovBezierCurve m_curve;
};

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(ovReactorCoreTest, ThePlayersSegmentCountsFromTheStartRayAndJustBelowItIsAlmostEight)
{
    // This has to come before the first PlayerAt, as it checks the state without a player. The
    // real segment is then 0, the same as on the start ray, so only the -1 of the whole segment
    // tells the two apart.
    EXPECT_EQ(R::PlayerSegmentReal(), 0.0f);
    EXPECT_EQ(R::PlayerSegment(), -1);
    PlayerAt(0.0f, 20.0f);
    EXPECT_NEAR(R::PlayerSegmentReal(), 0.0f, 1e-4f);
    PlayerAt(2.5f, 15.0f);
    // The angle goes through the game's fast arc sine.
    EXPECT_NEAR(R::PlayerSegmentReal(), 2.5f, 0.05f);
    // Half-way between rays 2 and 3 counts as segment 3.
    EXPECT_EQ(R::PlayerSegment(), 3);
    // Straight opposite the start ray.
    PlayerAt(4.0f, 15.0f);
    EXPECT_EQ(R::PlayerSegmentReal(), 4.0f);
    // Eight segments make a full turn, 45 degrees each, so -0.001 is only 0.045 degrees, or about
    // 0.016 units at 20 out, before the start ray. The real value wraps to just under 8 and not to
    // a small negative number.
    PlayerAt(-0.001f, 20.0f);
    EXPECT_GT(R::PlayerSegmentReal(), 7.99f);
    EXPECT_LT(R::PlayerSegmentReal(), 8.0f);
    // The whole segment can be 8 as well as 0 for the same ray, so code that takes it has to
    // accept both.
    EXPECT_EQ(R::PlayerSegment(), 8);
    // The ring point of segment 8 is that of segment 0.
    ExpectNear(R::RingPoint(8.0f, 10.0f, 0.0f), R::RingPoint(0.0f, 10.0f, 0.0f));
    // Segment 0 lies along the start ray.
    mlVector3D ray = R::StartRay - R::MidPoint;
    // Only the direction of the start ray counts; the distance comes from the radius, here 10 from
    // the axis at x = 0, y = -8.
    ray.Normalise();
    ExpectNear(R::RingPoint(0.0f, 10.0f, 6.1f), mlVector3D(10.0f * ray.x, -8.0f + 10.0f * ray.y, 6.1f));
}

TEST_F(ovReactorCoreTest, TheQueuesRunSegmentBySegmentAndTheUpperRingFollowsThePlayer)
{
    // An expected path leaves out the starting segment and includes the last one. On the upper
    // deck the ring changes from the player's segment on: with the player at segment 4 and 15 out,
    // 3 keeps ring 0 while 4 and 5 get the outer ring 1. On the lower deck 1 to 6 goes over 0 and
    // 7 in three steps instead of five, while 2 to 6, four steps either way, counts upwards.
    struct Case
    {
        const char* what;
        bool upper;
        ovCorePositionData from, to;
        float playerSegment, playerDistance;
        Path expected;
    } const cases[] = {
        {"upper 2 to 5, the player at 4 15 out", true, {2, 0}, {5, 0}, 4.0f, 15.0f, {{3, 0}, {4, 1}, {5, 1}}},
        {"upper 2 to 5, the player at 4 25 out", true, {2, 1}, {5, 1}, 4.0f, 25.0f, {{3, 1}, {4, 0}, {5, 0}}},
        {"upper downwards keeps the ring", true, {6, 1}, {3, 0}, 0.0f, 15.0f, {{5, 1}, {4, 1}, {3, 1}}},
        {"upper equal ends", true, {4, 0}, {4, 1}, 4.0f, 15.0f, {}},
        {"lower 1 to 6: the long way", false, {1, 0}, {6, 0}, 0.0f, 20.0f, {{0, 0}, {7, 0}, {6, 0}}},
        {"lower 6 to 1: the long way", false, {6, 0}, {1, 0}, 0.0f, 20.0f, {{7, 0}, {0, 0}, {1, 0}}},
        {"lower 2 to 6: the short way", false, {2, 0}, {6, 0}, 0.0f, 20.0f, {{3, 0}, {4, 0}, {5, 0}, {6, 0}}},
        {"lower 5 to 2", false, {5, 0}, {2, 0}, 0.0f, 20.0f, {{4, 0}, {3, 0}, {2, 0}}},
        {"lower equal ends", false, {3, 0}, {3, 0}, 0.0f, 20.0f, {}},
        {"lower 0 to 8 pushes nothing", false, {0, 0}, {8, 0}, 0.0f, 20.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The player is placed before the queue is built, because the upper queue chooses its
        // rings by the player's position.
        PlayerAt(c.playerSegment, c.playerDistance);
        // Three entries that belong to no case are put in first, so a builder that only appended
        // would fail, also where the expected path is empty.
        m_queue.assign(3, ovCorePositionData{9, 9});
        if (c.upper)
            R::InitialiseQueueUpper(c.from, c.to, m_queue);
        else
            R::InitialiseQueueLower(c.from, c.to, m_queue);
        const Path got = Queued(m_queue);
        // An ASSERT, since the loop below indexes both paths by the size of one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].m_segment, c.expected[i].m_segment) << i;
            EXPECT_EQ(got[i].m_ring, c.expected[i].m_ring) << i;
        }
    }
}

TEST_F(ovReactorCoreTest, TheCurveBuildersTurnTheHandleByTheFourAngleBands)
{
    constexpr float c_pi = 3.1415927f;
    struct Case
    {
        const char* what;
        bool upper;
        float a;
        bool turn;
        // The angle is measured from the facing and not from the target. For the upper curve at a
        // = 2.6 it is 2.6 - 0.785 = 1.815, for the lower one at 2.8 it is 2.8 - 1.047 = 1.753.
        float handleTurn; // about z from the forward vector; NAN: the curve's middle
    } const cases[] = {
        {"upper, ahead", true, 0.5f, false, 0.0f},
        {"upper, ahead right", true, -0.7f, false, 0.0f},
        {"upper, beside: through the middle", true, 1.0f, true, NAN},
        {"upper, behind left: a quarter turn", true, 2.0f, true, c_pi / 2.0f},
        {"upper, behind right: a quarter turn back", true, -2.0f, true, -c_pi / 2.0f},
        {"upper, behind: a - pi/4", true, 2.6f, true, 2.6f - c_pi / 4.0f},
        {"upper, behind right: a - pi/4", true, -2.6f, true, -2.6f - c_pi / 4.0f},
        {"lower, ahead", false, 0.9f, false, 0.0f},
        {"lower, beside: straight, but turn", false, -1.3f, true, 0.0f},
        {"lower, behind left: a quarter turn", false, 2.0f, true, c_pi / 2.0f},
        {"lower, behind right", false, -2.5f, true, -c_pi / 2.0f},
        {"lower, behind: a - pi/3", false, 2.8f, true, 2.8f - c_pi / 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float height = R::DeckHeight[c.upper ? R::Deck_Upper : R::Deck_Lower];
        const mlVector3D at = R::RingPoint(2.0f, c.upper ? 18.0f : 8.85f, height);
        // From segment 2 to 3 along one ring: the middle is the third point.
        const mlVector3D middle = c.upper ? R::RingPoint(2.5f, R::Tangent2RadiusUpper[0][0], height)
                                          : R::RingPoint(2.5f, R::PlatformRadius2[0], height);
        // The body is turned relative to the curve's middle point, so a is the angle at which the
        // builder finds that point.
        BodyAt(at, middle, c.a);
        const float length = c.upper ? 3.0f : 1.5f;
        // The result tells whether the body has to turn first. It is separate from the handle: the
        // lower curve at -1.3 keeps a straight handle and still returns true.
        const bool turn = c.upper ? R::CreateCurveUpper(*m_body, m_curve, {2, 0}, {3, 0})
                                  : R::CreateCurveLower(*m_body, m_curve, {2, 0}, {3, 0});
        EXPECT_EQ(turn, c.turn);
        // The curve starts at the body's own position, not at the ring point of the starting
        // segment, which is why the body may stand at 18 or 8.85 out.
        ExpectNear(m_curve.GetControlPoint(0), at);
        ExpectNear(m_curve.GetControlPoint(2), middle);
        ExpectNear(m_curve.GetControlPoint(3),
                   R::RingPoint(3.0f, c.upper ? R::DestRadiusUpper[0] : R::PlatformRadius[0], height));
        // NAN is unequal even to itself, so the marker can only be found with isnan.
        if (std::isnan(c.handleTurn))
            ExpectNear(m_curve.GetControlPoint(1), middle);
        else
            ExpectNear(m_curve.GetControlPoint(1) - at,
                       mlQuaternion(mlAxis_Z, c.handleTurn).TransformVector(Forward(length)));
    }
}

TEST_F(ovReactorCoreTest, TheHandleLengthsGoByTheRingsAndTheLowerWrapsMiddleIsSevenAndAHalf)
{
    const float h = R::DeckHeight[R::Deck_Upper];
    struct Case
    {
        // The handle length goes by the pair of rings: 3 along ring 0, 5 from ring 0 to 1, and 1.5
        // for both pairs that start on ring 1. When the ring stays, the point faced is also the
        // third control point; when it changes, the two differ.
        ovCorePositionData from, to;
        float length;
        mlVector3D middle; // the point the body faces
        mlVector3D third;
    } const cases[] = {
        {{1, 0}, {3, 0}, 3.0f, R::RingPoint(2.0f, 20.0f, h), R::RingPoint(2.0f, 20.0f, h)},
        {{1, 1}, {3, 1}, 1.5f, R::RingPoint(2.0f, 25.25f, h), R::RingPoint(2.0f, 25.25f, h)},
        {{1, 0}, {3, 1}, 5.0f, R::RingPoint(2.0f - 0.4f, 25.25f, h), R::RingPoint(2.0f, 25.5f, h)},
        {{1, 1}, {3, 0}, 1.5f, R::RingPoint(2.0f, 24.0f, h), R::RingPoint(2.0f + 0.4f, 27.5f, h)},
    };
    for (const Case& c : cases)
    {
        // The number names the case by its rings and length: 105 is ring 0 to ring 1 with a handle
        // of 5.
        SCOPED_TRACE(c.length + c.from.m_ring * 10.0f + c.to.m_ring * 100.0f);
        const mlVector3D at = R::RingPoint(1.0f, R::DestRadiusUpper[c.from.m_ring], h);
        // Facing the middle point exactly makes the angle 0, so the builder returns false and the
        // handle points straight ahead.
        BodyAt(at, c.middle, 0.0f);
        EXPECT_FALSE(R::CreateCurveUpper(*m_body, m_curve, c.from, c.to));
        const mlVector3D handle = m_curve.GetControlPoint(1) - at;
        EXPECT_NEAR(handle.Magnitude(), c.length, 1e-4f);
        ExpectNear(m_curve.GetControlPoint(2), c.third);
        ExpectNear(m_curve.GetControlPoint(3), R::RingPoint(3.0f, R::DestRadiusUpper[c.to.m_ring], h));
    }

    const float low = R::DeckHeight[R::Deck_Lower];
    // The step over the seam is tried both ways, 7 to 0 and 0 to 7. The plain mean of the two
    // numbers would be 3.5, on the opposite side of the core, so both ways must give 7.5.
    for (const ovCorePositionData& from : {ovCorePositionData{7, 0}, ovCorePositionData{0, 0}})
    {
        const ovCorePositionData to{from.m_segment == 7 ? 0 : 7, 0};
        BodyAt(R::RingPoint(static_cast<float>(from.m_segment), 8.85f, low), R::RingPoint(7.5f, 9.35f, low), 0.0f);
        R::CreateCurveLower(*m_body, m_curve, from, to);
        ExpectNear(m_curve.GetControlPoint(2), R::RingPoint(7.5f, 9.35f, low));
        EXPECT_NEAR((m_curve.GetControlPoint(1) - m_curve.GetControlPoint(0)).Magnitude(), 1.5f, 1e-4f);
    }
}

} // namespace reactorCoreTest
