// The Zivuvod brothers' logic zones on the short and tall brother in play: when a zone applies, each
// kind's state sequence, the wait while the body is busy, the lower deck's escape queue, the fatal
// texts, and the two brothers' zone lists.

#include "tests/game/bosses/OV_ZivuvodFightBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/bosses/zivuvod/OV_ZivuvodLogicZone.h"
#include "game/enemies/OV_BezierCurve.h"

#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zivuvodZoneTest
{

using Zone = ovZivuvodLogicZone;

// Drives the logic zones directly: a test writes a zone's public fields, places brother and
// player, then calls one stage of the zone and reads back its state, the queue or the body. The
// stages follow play: ApplyNow decides whether a zone takes the brother, StartApplyingLogic picks
// the first state, and UpdateLogic acts and steps on through NextState until Idle. Zones are built
// on the stack round the short brother, which SetUp makes for each test; the tall one exists only
// where a test makes it. Bare state numbers read 0 turn, 1 leap left, 2 leap right, 3 tumble left,
// 4 tumble right, 5 attack, 6 run and 7 idle.
class ovZivuvodLogicZoneTest : public ovTest::ZivuvodFightBed
{
protected:
    void SetUp() override
    {
        ZivuvodFightBed::SetUp();
        MakeShort();
    }
    // The short brother at the point facing along the angle (radians about z).
    void Stand(const mlVector3D& at, float heading)
    {
        spSceneNode* node = m_shortBody->GetNode();
        node->SetPosition(at);
        node->SetOrientation(mlQuaternion(mlAxis_Z, heading));
    }
    // A zone round the brother's place facing along x.
    void Aim(Zone& zone, const mlVector3D& centre)
    {
        // The direction point lies one unit along +x from the centre, so a brother standing with
        // heading 0 faces exactly the zone's way. Radius, segment B and the enabled flag stay as
        // the constructor left them; a test that depends on another value sets it after this call.
        zone.m_centre = centre;
        zone.m_directionPoint = centre + mlVector3D(1.0f, 0.0f, 0.0f);
        zone.m_segmentA = 3;
    }
};

TEST_F(ovZivuvodLogicZoneTest, AZoneAppliesOnlyEnabledInsideFacingItsWayWithThePlayerOnItsSegments)
{
    const mlVector3D centre = ovReactorCore::RingPoint(3.0f, 20.0f, ovReactorCore::DeckHeight[1]);
    constexpr float c_degree = 3.14159265f / 180.0f;
    // The first row meets every condition. The next six each change one value of it, so a false
    // answer has a single cause; the last two change segment B and the player together. The rows
    // at 29 and 31 degrees straddle the 30 degree limit, and -29 shows that the limit holds to
    // both sides.
    struct Case
    {
        const char* name;
        bool enabled;
        // Moves the brother along y away from the centre at unchanged height, so only the circle
        // test can refuse him.
        float offset;
        float heading;
        int segmentB;
        int player;
        bool applies;
    } const cases[] = {
        {"in, facing, segment A", true, 0.0f, 0.0f, -1, 3, true},
        {"disabled", false, 0.0f, 0.0f, -1, 3, false},
        {"29 degrees off", true, 0.0f, 29.0f * c_degree, -1, 3, true},
        {"31 degrees off", true, 0.0f, 31.0f * c_degree, -1, 3, false},
        {"-29 degrees off", true, 0.0f, -29.0f * c_degree, -1, 3, true},
        {"outside the circle", true, 0.8f, 0.0f, -1, 3, false},
        {"player on segment 4, B -1", true, 0.0f, 0.0f, -1, 4, false},
        {"player on segment 4, B 4", true, 0.0f, 0.0f, 4, 4, true},
        {"player on segment 2, B 4", true, 0.0f, 0.0f, 4, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovZivuvodLogicZone_TumbleEvade2 zone(m_short.get());
        Aim(zone, centre);
        zone.m_enabled = c.enabled;
        zone.m_segmentB = c.segmentB;
        Stand(centre + mlVector3D(0.0f, c.offset, 0.0f), c.heading);
        PlayerAt(c.player);
        EXPECT_EQ(zone.ApplyNow(m_short.get()), c.applies);
    }
}

TEST_F(ovZivuvodLogicZoneTest, TheTumbleEvadeZoneNeedsThePlayerWithinTheRootOf150)
{
    const mlVector3D centre = ovReactorCore::RingPoint(3.0f, 20.0f, ovReactorCore::DeckHeight[1]);
    ovZivuvodLogicZone_TumbleEvade zone(m_short.get());
    Aim(zone, centre);
    Stand(centre, 0.0f);
    // Along the deck's ring at segment 3, at the same height: the distance is the offset.
    const mlVector3D outward = ovReactorCore::RingPoint(3.0f, 1.0f, 0.0f) - ovReactorCore::RingPoint(3.0f, 0.0f, 0.0f);
    // The limit is on the squared distance: 12.2 gives 148.84 and applies, 12.3 gives 151.29 and
    // does not.
    for (float distance : {3.0f, 12.2f, 12.3f, 14.0f})
    {
        SCOPED_TRACE(distance);
        // Dividing by the magnitude makes the step exactly the distance asked for. The minus sign
        // moves the player inwards from radius 20, to 17 for the first distance and 6 for the
        // last, which keeps him on the same segment.
        PlayerAtPoint(centre - outward * (distance / outward.Magnitude()));
        // A player on another segment would be refused by the segment rule, and the two far rows
        // would then pass without the distance being tested.
        ASSERT_EQ(ovReactorCore::PlayerSegment(), 3);
        EXPECT_EQ(zone.ApplyNow(m_short.get()), distance * distance < 150.0f);
    }
}

// The states NextState walks through from the first, until idle or fifteen steps.
std::vector<int> Walk(Zone& zone)
{
    std::vector<int> states{zone.m_state};
    // The cap keeps a zone that never reaches Idle from hanging the test; its overlong list then
    // fails the comparison. The starting state counts towards the fifteen, so NextState runs at
    // most fourteen times.
    while (zone.m_state != Zone::State_Idle && states.size() < 15)
    {
        zone.NextState();
        states.push_back(zone.m_state);
    }
    return states;
}

TEST_F(ovZivuvodLogicZoneTest, EachKindWalksItsStatesFromTheTumbleToTheRun)
{
    PlayerAt(3);
    struct Case
    {
        const char* name;
        bool andJump;
        bool tumbleRight;
        bool leapLeftFirst;
        // Traced for the third row: tumble right (4), turn (0), leap left (1), attack (5), leap
        // right back (2), run (6), idle (7). With the right leap first, 1 and 2 change places
        // round the attack.
        std::vector<int> states;
    } const cases[] = {
        {"tumble right", false, true, false, {4, 0, 5, 6, 7}},
        {"tumble left", false, false, false, {3, 0, 5, 6, 7}},
        {"and jump, left first", true, true, true, {4, 0, 1, 5, 2, 6, 7}},
        {"and jump, right first", true, false, false, {3, 0, 2, 5, 1, 6, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovZivuvodLogicZone_TumbleEvadeAndJump jump(m_short.get());
        ovZivuvodLogicZone_TumbleEvade tumble(m_short.get());
        // The jumping kind derives from the plain one, so one reference serves both and NextState
        // is chosen by the object's real type. Only the selected zone is walked.
        ovZivuvodLogicZone_TumbleEvade& zone = c.andJump ? jump : tumble;
        jump.m_leapLeftFirst = c.leapLeftFirst;
        zone.m_tumbleRight = c.tumbleRight;
        // The first state comes from the tumble flag here, 4 for right and 3 for left, so the
        // flags have to be set before this call.
        zone.StartApplyingLogic();
        EXPECT_EQ(Walk(zone), c.states);
    }
    ovZivuvodLogicZone_TumbleEvade2 lower(m_short.get());
    lower.m_tumbleRight = false;
    lower.StartApplyingLogic();
    EXPECT_EQ(Walk(lower), (std::vector<int>{3, 0, 5, 6, 7}));
}

TEST_F(ovZivuvodLogicZoneTest, JumpLeftRightLeapsByThePolygonAndBailsOnlyWhereThePlacesSegmentDiffers)
{
    ovZivuvodLogicZone_JumpLeftRight zone(m_short.get());
    zone.m_segmentA = 3;
    const mlVector3D inside = ovReactorCore::RingPoint(3.0f, 18.0f, 6.1f);
    for (int i = 0; i < 4; ++i)
    {
        // Puts the corners at 45, 135, 225 and 315 degrees, two units from the middle: a square
        // reaching about 1.41 to each side, with the player's first position at its centre.
        const float a = static_cast<float>(i) * 1.5707963f + 0.785398f;
        zone.m_polygon[i] = inside + mlVector3D(2.0f * std::cos(a), 2.0f * std::sin(a), 0.0f);
    }
    // The place consulted depends on the state being left: place 0 for the attack, 1 for the left
    // leap and 2 for the right leap. None lies on segment 3 at first, so the player on segment 3
    // matches none of them.
    zone.m_escapePositions[0] = {2, 0};
    zone.m_escapePositions[1] = {4, 0};
    zone.m_escapePositions[2] = {5, 0};

    // Inside: leap left, attack, leap right back to the middle, look again.
    PlayerAtPoint(inside);
    zone.m_state = Zone::State_TurnToEscape;
    zone.m_jumpCount = 5;
    std::vector<int> states;
    for (int i = 0; i < 5; ++i)
    {
        zone.NextState();
        states.push_back(zone.m_state);
    }
    EXPECT_EQ(states, (std::vector<int>{1, 5, 2, 0, 1}));
    // The count went from 5 to 3 although three leaps were entered: it falls once for each round
    // begun from the turn, not for the leap back.
    EXPECT_EQ(zone.m_jumpCount, 3);

    // Outside on segment A: leap right, attack, leap left back.
    PlayerAt(3, true);
    // Radius 22.7 is 4.7 units out from the square's middle, well beyond its corners, yet still on
    // segment A, so only the choice of side changes.
    PlayerAtPoint(ovReactorCore::RingPoint(3.0f, 22.7f, 6.1f));
    ASSERT_EQ(ovReactorCore::PlayerSegment(), 3);
    zone.m_state = Zone::State_TurnToEscape;
    zone.m_jumpCount = 5;
    states.clear();
    for (int i = 0; i < 4; ++i)
    {
        zone.NextState();
        states.push_back(zone.m_state);
    }
    EXPECT_EQ(states, (std::vector<int>{2, 5, 1, 0}));

    // The player left segment A: the next transition runs, unless the place's segment is his.
    PlayerAt(4);
    zone.m_state = Zone::State_LeapRight;
    // With the player outside, the right leap is the way out and would normally lead to the
    // attack, so reaching the run proves the bail. The left leap is the way back, and its normal
    // successor is the turn.
    zone.m_playerInside = false;
    zone.NextState(); // place 2, segment 5
    EXPECT_EQ(zone.m_state, Zone::State_RunToEscape);
    zone.m_state = Zone::State_LeapLeft;
    zone.m_playerInside = false;
    zone.NextState(); // place 1, segment 4: the player's
    EXPECT_EQ(zone.m_state, Zone::State_TurnToEscape);
    zone.m_state = Zone::State_RunToEscape;
    zone.NextState();
    EXPECT_EQ(zone.m_state, Zone::State_Idle);

    // With the count used up about a third of the transitions bail out; never where the place's
    // segment is the player's.
    PlayerAtPoint(inside);
    int bails = 0;
    for (int i = 0; i < 300; ++i)
    {
        // State and count are put back each round because NextState changes the state, and only a
        // used-up count lets the chance of bailing in while the player is on segment A.
        zone.m_state = Zone::State_Attack;
        zone.m_playerInside = true;
        zone.m_jumpCount = -1;
        zone.NextState();
        bails += zone.m_state == Zone::State_RunToEscape ? 1 : 0;
    }
    // A third of 300 is 100, with a standard deviation of about 8. The bounds lie 40 to each side,
    // nearly five deviations, so chance alone hardly ever fails the test.
    EXPECT_GT(bails, 60);
    EXPECT_LT(bails, 140);
    // Place 0 now shares the player's segment 3, which rules the bail out. Were the one-in-three
    // chance still open, fifty straight leaps would come up only about twice in a billion runs.
    zone.m_escapePositions[0] = {3, 0};
    for (int i = 0; i < 50; ++i)
    {
        zone.m_state = Zone::State_Attack;
        zone.m_jumpCount = -1;
        zone.NextState();
        EXPECT_EQ(zone.m_state, Zone::State_LeapRight);
    }
}

TEST_F(ovZivuvodLogicZoneTest, EveryStateWaitsWhileAnyCommandRuns)
{
    PlayerAt(3);
    ovZivuvodLogicZone_TumbleEvadeAndJump zone(m_short.get());
    ovBezierCurve curve;
    const mlVector3D at = m_shortBody->GetPosition();
    curve.Initialise(at, at + mlVector3D(2.0f, 0.0f, 0.0f), at + mlVector3D(4.0f, 0.0f, 0.0f),
                     at + mlVector3D(6.0f, 0.0f, 0.0f));
    // Covers the seven states below Idle. Each round starts a fresh move and stops it afterwards,
    // so the body is busy for every state and free again for the turn at the end.
    for (int state = 0; state < Zone::State_Idle; ++state)
    {
        SCOPED_TRACE(state);
        m_shortBody->StartZivuvodMove(&curve, 1.0f);
        ASSERT_TRUE(m_shortBody->IsMoveActive());
        zone.m_state = state;
        zone.UpdateLogic(c_bedStep);
        EXPECT_EQ(zone.m_state, state);
        m_shortBody->StopMove();
    }
    // Idle, the turn starts and the routine moves on.
    zone.m_state = Zone::State_TurnToEscape;
    zone.UpdateLogic(c_bedStep);
    EXPECT_TRUE(m_shortBody->IsTurnOnSpotActive());
    // One update both starts the turn and steps the state, so m_state names the action to start
    // next, not the one under way. The busy check is what keeps that next action from cutting the
    // turn short.
    EXPECT_NE(zone.m_state, Zone::State_TurnToEscape);
}

TEST_F(ovZivuvodLogicZoneTest, TheRunToEscapeHandsTheBrotherBackToHisEndOfRun)
{
    PlayerAt(4);
    ovZivuvodLogicZone_TumbleEvade zone(m_short.get());
    zone.m_segmentA = 3;
    zone.m_state = Zone::State_RunToEscape;
    zone.UpdateLogic(c_bedStep);
    EXPECT_EQ(zone.m_state, Zone::State_Idle);
    // The player left segment A: the escape is A's inner point, alone in the queue.
    ASSERT_EQ(m_short->GetQueue()->size(), 1u);
    EXPECT_EQ(m_short->GetQueue()->front(), (ovCorePositionData{3, 0}));
    EXPECT_TRUE(m_shortBody->IsMoveActive());
    EXPECT_EQ(m_short->GetMode(), &ovCreatureZivuvodBase::Mode_EndRun);
    // Control point 3 is the end of the curve the brother now runs along. It has to lie on the
    // ring at segment 3 with the radius for position 0, matching the queue entry {3, 0}.
    const mlVector3D end = m_short->GetCurve()->GetControlPoint(3);
    const mlVector3D a = ovReactorCore::RingPoint(3.0f, ovReactorCore::DestRadiusUpper[0], 6.1f);
    EXPECT_NEAR(end.x, a.x, 1e-4f);
    EXPECT_NEAR(end.y, a.y, 1e-4f);
}

TEST_F(ovZivuvodLogicZoneTest, TheLowerDecksEscapeRunsOnTheSameWayRound)
{
    struct Case
    {
        int front;
        int player;
        std::vector<int> first3;
    } const cases[] = {
        // Segment B (0) lies farther from the player at 5 than A (6).
        {7, 5, {0, 1, 2}},
        // d = 0: the escape segment three (or four) times.
        {0, 5, {0, 0, 0}},
        // A (6) farther from the player at 1: on down the ring through the wrap.
        {7, 1, {6, 5, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.front);
        ovZivuvodLogicZone_TumbleEvade2 zone(m_short.get());
        zone.m_segmentA = 6;
        zone.m_segmentB = 0;
        PlayerAt(c.player, false);
        ovCorePositionQueue* queue = m_short->GetQueue();
        // The escape goes to whichever of A and B is farther from the player, and the step from
        // the old front to it sets the direction. From 7 to 0 is one step up, giving 0, 1, 2; from
        // 7 to 6 is one down, giving 6, 5, 4. The old entries, including {3, 0}, are replaced.
        queue->assign({{c.front, 0}, {3, 0}});
        zone.InitialiseEscape();
        ASSERT_GE(queue->size(), 3u);
        ASSERT_LE(queue->size(), 4u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ((*queue)[i].m_segment, c.first3[i]);
        // Equal first entries mark the row whose front already is the escape segment; there the
        // step is zero, so a fourth entry must repeat it as well.
        if (queue->size() == 4 && c.first3[0] == c.first3[1])
        {
            EXPECT_EQ((*queue)[3].m_segment, c.first3[0]);
        }
    }
}

TEST_F(ovZivuvodLogicZoneTest, UnknownStatesAreFatalWithTheirTexts)
{
    struct Case
    {
        int kind;
        int state;
        const char* text;
    } const cases[] = {
        {0, 9, "\\[ovZivuvodLogicZone::UpdateLogic\\] - Entered an unknown state."},
        {1, 1, "\\[ovZivuvodLogicZone_TumbleEvade::NextState\\] - Entered an illegal state."},
        {2, 7, "\\[ovZivuvodLogicZone_TumbleEvade::NextState\\] - Entered an illegal state."},
        {3, 2, "\\[ovZivuvodLogicZone_TumbleEvade2::NextState\\] - Entered an illegal state."},
        {4, 3, "\\[ovZivuvodLogicZone_JumpLeftRight::NextState\\] - Entered an illegal state."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ovZivuvodLogicZone_TumbleEvade tumble(m_short.get());
        ovZivuvodLogicZone_TumbleEvadeAndJump jump(m_short.get());
        ovZivuvodLogicZone_TumbleEvade2 lower(m_short.get());
        ovZivuvodLogicZone_JumpLeftRight leap(m_short.get());
        // Indexed by the kind in the table. Kinds 0 and 1 share the plain tumble zone, because 0
        // tests UpdateLogic and the others NextState. The jumping kind accepts the leaps but
        // reports Idle, state 7, under its base class's name.
        Zone* zones[] = {&tumble, &tumble, &jump, &lower, &leap};
        Zone* zone = zones[c.kind];
        zone->m_state = c.state;
        // The statement runs in a child process, so the fatal stop leaves this one running. The
        // child's stderr is matched as a regular expression, which is why the brackets in the
        // texts are escaped.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                if (c.kind == 0)
                    zone->UpdateLogic(c_bedStep);
                else
                    zone->NextState();
            },
            c.text);
    }
}

TEST_F(ovZivuvodLogicZoneTest, TheBrothersZoneListsHoldTheirThirteenAndEightZones)
{
    MakeTall();
    const std::vector<Zone*>& upper = m_short->GetZones();
    const std::vector<Zone*>& lower = m_tall->GetZones();
    ASSERT_EQ(upper.size(), 13u);
    ASSERT_EQ(lower.size(), 8u);
    // The floats are compared exactly, since the zones hold these constants as given and not as
    // results of a calculation.
    struct Case
    {
        int index;
        float cx, cy, radius;
        int segmentA, segmentB;
    } const upperCases[] = {
        {0, 14.2f, 4.2f, 3.0f, 5, -1},   {1, 18.5f, -20.4f, 1.0f, 5, -1}, {2, -6.0f, -25.4f, 0.75f, 2, -1},
        {5, -9.5f, -28.5f, 0.75f, 3, -1}, {10, 21.1f, 1.1f, 0.75f, 5, -1}, {11, -14.0f, -20.7f, 2.25f, 1, -1},
        {12, 0.0f, -26.6f, 2.25f, 2, -1},
    };
    for (const Case& c : upperCases)
    {
        SCOPED_TRACE(c.index);
        const Zone& z = *upper[c.index];
        EXPECT_EQ(z.m_centre.x, c.cx);
        EXPECT_EQ(z.m_centre.y, c.cy);
        EXPECT_EQ(z.m_centre.z, 6.1f);
        EXPECT_EQ(z.m_radius, c.radius);
        EXPECT_EQ(z.m_segmentA, c.segmentA);
        EXPECT_EQ(z.m_segmentB, c.segmentB);
        EXPECT_EQ(z.m_maxAngle, 0.52359879f);
        EXPECT_TRUE(z.m_enabled);
        EXPECT_EQ(z.m_state, Zone::State_Idle);
    }
    // The list holds base pointers and static_cast checks nothing at run time, so these casts rely
    // on the order of the list: the left-right jump at 0, tumble-and-jump zones at 6 and 9.
    const auto& leap = static_cast<const ovZivuvodLogicZone_JumpLeftRight&>(*upper[0]);
    EXPECT_EQ(leap.m_escapePositions[0], (ovCorePositionData{5, 1}));
    EXPECT_EQ(leap.m_jumpPoint.x, 19.4f);
    EXPECT_EQ(leap.m_polygon[3].y, -12.8f);
    const auto& evade = static_cast<const ovZivuvodLogicZone_TumbleEvadeAndJump&>(*upper[9]);
    EXPECT_FALSE(evade.m_tumbleRight);
    EXPECT_FALSE(evade.m_leapLeftFirst);
    EXPECT_EQ(evade.m_escapeSegment, 4);
    EXPECT_TRUE(static_cast<const ovZivuvodLogicZone_TumbleEvadeAndJump&>(*upper[6]).m_leapLeftFirst);

    const Case lowerCases[] = {
        {0, 9.3f, -9.3f, 0.75f, 4, 6}, {3, -8.9f, -4.2f, 1.3f, 2, 0}, {7, -9.0f, -11.3f, 1.3f, 2, 0}};
    for (const Case& c : lowerCases)
    {
        SCOPED_TRACE(c.index);
        const auto& z = static_cast<const ovZivuvodLogicZone_TumbleEvade2&>(*lower[c.index]);
        EXPECT_EQ(z.m_centre.x, c.cx);
        EXPECT_EQ(z.m_centre.z, -9.0f);
        EXPECT_EQ(z.m_radius, c.radius);
        EXPECT_EQ(z.m_segmentA, c.segmentA);
        EXPECT_EQ(z.m_segmentB, c.segmentB);
        // The sampled zones 0 and 3 tumble right and zone 7 tumbles left.
        EXPECT_EQ(z.m_tumbleRight, c.index < 4);
    }
}

} // namespace zivuvodZoneTest
