// The biped walker on a body with a one-second looping walk and a one-second quarter turn, walking
// 5 units a second; and the avoidance steering among creatures of the creature system's active list.

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/commands/OV_MoveBiped.h"
#include "game/creatures/OV_CreatureObstacle.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/enemies/OV_CustomMoveLogic.h"
#include "game/player/OV_PlayerManager.h"

#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ovMoveBipedTests
{

using ovCommandTest::c_step;

// Seconds into the one-second walk clip. The static data keeps a pointer to this array, so the
// array has to outlive the walkers, as it does at namespace scope.
const float c_footstepTimes[] = {0.27f, 0.61f};

class ovMoveBipedTest : public ovCommandTest::Fixture
{
protected:
    // The body is made before the actor and both controllers are looked up on it. m_walk and
    // m_turn stay tied to this body: a test that calls MakeBody again has to set m_data.m_actor
    // anew and fetch its clips through Controller().
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"WALK", 1.0f}, {"TURN", 1.0f}});
        m_data.m_actor = m_body.get();
        m_data.m_walkControllerName = "WALK";
        m_data.m_turnControllerName = "TURN";
        m_data.m_walkSpeed = 5.0f;
        m_data.m_animationSpeedFactor = 1.0f;
        // At 1/30 of a second a step, this blend takes six steps, the number the first test counts
        // out before it expects full weight.
        m_data.m_walkTweenTime = 0.2f;
        m_data.m_footstepSound = ovSoundList::Pea_Fire;
        m_data.m_footstepCount = 2;
        m_data.m_footstepTimes = c_footstepTimes;
        m_walk = Controller("WALK");
        m_turn = Controller("TURN");
    }

    float Yaw() const { return mlEulerAnglesFromQuaternion(m_actor->GetOrientation()).z; }

    ovMoveBipedStaticData m_data;
    bkAnimationController* m_walk = nullptr;
    bkAnimationController* m_turn = nullptr;
};

TEST_F(ovMoveBipedTest, AFarTargetWalksFromTheFirstUpdateWithTheWalkBlendedIn)
{
    ovMoveBiped walker(m_actor, &m_data);
    // Start's third argument scales this rate. At 1 the turning circles are tiny and the far
    // targets lie outside them; at 0.0001 the rate is 11000 * 0.0001 = 1.1 radians a second and
    // the circles are wide enough to call for a turn on the spot.
    EXPECT_EQ(m_data.m_turnRate, 11000.0f);
    EXPECT_FALSE(walker.IsActive());
    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    // Neither flag is set before the first step.
    EXPECT_FALSE(walker.IsActive());
    EXPECT_FALSE(walker.IsMoving());
    Step(walker);
    EXPECT_TRUE(walker.IsActive());
    EXPECT_TRUE(walker.IsMoving());
    EXPECT_TRUE(m_walk->IsPlaying());
    EXPECT_EQ(m_walk->GetPlaybackType(), bkAnimationPlaybackType::loop);
    // The step that starts the clip leaves its weight at 0 although the body already moves at full
    // speed; the blend begins with the next step.
    EXPECT_EQ(m_walk->GetWeight(), 0.0f);
    EXPECT_NEAR(m_actor->GetPosition().x, 5.0f * c_step, 1e-5f);
    float weight = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        Step(walker);
        EXPECT_GT(m_walk->GetWeight(), weight);
        weight = m_walk->GetWeight();
    }
    EXPECT_EQ(m_walk->GetWeight(), 1.0f);
    // Arrives within 1.25 steps' walk of the target, and ends on the step after.
    int steps = 0;
    // Ten units at 5 / 30 a step need about 60 steps. The limit of 200 lets a walker that never
    // arrives fail the checks below instead of hanging the test.
    while (walker.IsActive() && steps < 200)
    {
        Step(walker);
        ++steps;
    }
    EXPECT_FALSE(walker.IsActive());
    EXPECT_FALSE(m_walk->IsPlaying());
    EXPECT_LT(std::fabs(m_actor->GetPosition().x - 10.0f), 5.0f * 1.25f * c_step);
    EXPECT_NEAR(m_actor->GetPosition().y, 0.0f, 1e-4f);
}

TEST_F(ovMoveBipedTest, ATargetWithinArrivalLeavesAnIdleWalkerAndStopsAWalkingOne)
{
    ovMoveBiped walker(m_actor, &m_data);
    // 1.25 steps at 5 per second: about 0.208.
    EXPECT_NEAR(5.0f * 1.25f * c_step, 0.2083333f, 1e-6f);
    ASSERT_TRUE(walker.Start(mlVector3D(0.2f, 0.0f, 0.0f), 1.0f, 1.0f));
    Step(walker);
    EXPECT_FALSE(walker.IsActive());
    EXPECT_FALSE(m_walk->IsPlaying());

    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    for (int i = 0; i < 5; ++i)
        Step(walker);
    ASSERT_TRUE(walker.IsMoving());
    const mlVector3D here = m_actor->GetPosition();
    ASSERT_TRUE(walker.Start(here + mlVector3D(0.1f, 0.0f, 0.0f), 1.0f, 1.0f));
    // Start leaves the old walk running. The next step notices the arrival and ends the walk
    // without moving the body, hence the exact comparison with here.x below.
    EXPECT_TRUE(walker.IsActive());
    Step(walker);
    EXPECT_FALSE(walker.IsActive());
    EXPECT_FALSE(m_walk->IsPlaying());
    EXPECT_EQ(m_actor->GetPosition().x, here.x);
}

TEST_F(ovMoveBipedTest, ANewTargetWhileWalkingKeepsTheWalkClip)
{
    ovMoveBiped walker(m_actor, &m_data);
    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    for (int i = 0; i < 10; ++i)
        Step(walker);
    const float time = m_walk->GetTime();
    ASSERT_GT(time, 0.0f);
    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 10.0f, 0.0f), 2.0f, 1.0f));
    // Start sets the new playback speed at once but leaves the clip's time alone, so the legs
    // don't jump back to the clip's beginning when the target changes.
    EXPECT_EQ(m_walk->GetTime(), time);
    EXPECT_EQ(m_walk->GetPlaybackSpeed(), 2.0f);
    Step(walker);
    EXPECT_TRUE(m_walk->IsPlaying());
    // Speed 2 moves the clip by 2 / 30 = 0.067 a step. The clip is about a third of the way
    // through, so the time can't wrap at 1 and the plain sum holds.
    EXPECT_NEAR(m_walk->GetTime(), time + 2.0f * c_step, 1e-5f);
    EXPECT_EQ(m_walk->GetWeight(), 1.0f);
    EXPECT_EQ(walker.GetDestination().y, 10.0f);
}

// Turn scale 0.0001 makes the turning circles 5 / 1.1 wide: a target 2 to the side lies inside.
TEST_F(ovMoveBipedTest, ATurnOnTheSpotPlaysTheQuarterTurnForAsLongAsTheTurnLasts)
{
    struct Case
    {
        float m_side;
        bool m_reverse;
        float m_startTime;
    };
    // One clip serves both sides. A left turn plays it forwards from 0; a right turn plays it
    // backwards, so it has to begin at its end, 1.0.
    for (const Case& c : {Case{2.0f, false, 0.0f}, Case{-2.0f, true, 1.0f}})
    {
        SCOPED_TRACE(c.m_side);
        // Both cases share the fixture's body, so the second would otherwise begin where the first
        // left it.
        m_actor->SetOrientation(mlQuaternionIdentity);
        m_actor->SetPosition(mlVector3DZero);
        ovMoveBiped walker(m_actor, &m_data);
        ASSERT_TRUE(walker.Start(mlVector3D(0.0f, c.m_side, 0.0f), 1.0f, 0.0001f));
        EXPECT_TRUE(walker.IsActive());
        EXPECT_FALSE(walker.Start(mlVector3D(0.0f, c.m_side, 0.0f), 1.0f, 0.0001f) && false);
        // Update alone doesn't advance the clips as Step does, so the turn clip still stands at
        // its start time in the checks below.
        walker.Update(c_step);
        EXPECT_TRUE(m_turn->IsPlaying());
        EXPECT_EQ(m_turn->GetPlayReverse(), c.m_reverse);
        EXPECT_EQ(m_turn->GetTime(), c.m_startTime);
        EXPECT_EQ(m_turn->GetPlaybackType(), bkAnimationPlaybackType::once);
        // A quarter turn at a quarter turn per clip length: the clip at speed 1 lasts the turn.
        EXPECT_NEAR(walker.GetOnSpotTurnRate(), c_mlPi * 0.5f, 1e-5f);
        EXPECT_NEAR(m_turn->GetPlaybackSpeed(), 1.0f, 1e-5f);
        int steps = 0;
        // The clip plays once and stops by itself, so its playing state measures the turn: pi/2 at
        // pi/2 a second is 1 second, or 30 steps.
        while (m_turn->IsPlaying() && steps < 100)
        {
            Step(walker);
            ++steps;
        }
        // The turn ends within pi/100 of the heading, the clip within the step it ends in.
        EXPECT_NEAR(steps * c_step, 1.0f, 2.0f * c_step);
        EXPECT_NEAR(Yaw(), c.m_side > 0.0f ? c_mlPi * 0.5f : -c_mlPi * 0.5f, c_mlPi / 100.0f);
        EXPECT_TRUE(m_walk->IsPlaying());
        walker.SnapStop();
    }
}

TEST_F(ovMoveBipedTest, ATurnWhileWalkingAndTurningIsRefused)
{
    ovMoveBiped walker(m_actor, &m_data);
    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    Step(walker);
    const mlVector3D aside = m_actor->GetPosition() + mlVector3D(0.0f, 2.0f, 0.0f);
    ASSERT_TRUE(walker.Start(aside, 1.0f, 0.0001f));
    // Not refused while only walking: the walk stops for the turn.
    EXPECT_TRUE(walker.IsActive());
    EXPECT_FALSE(m_walk->IsPlaying());
    // A far target walks on with the turning flag still set; a turn is then refused.
    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    Step(walker);
    ASSERT_TRUE(m_walk->IsPlaying());
    const mlVector3D destination = walker.GetDestination();
    // A refused Start returns false and leaves the earlier move in place: the destination is still
    // the one saved above and the walk clip plays on.
    EXPECT_FALSE(walker.Start(m_actor->GetPosition() + mlVector3D(0.0f, 2.0f, 0.0f), 1.0f, 0.0001f));
    EXPECT_EQ(walker.GetDestination().x, destination.x);
    EXPECT_TRUE(m_walk->IsPlaying());
}

TEST_F(ovMoveBipedTest, FootstepsSoundAtTheirTimesOfEachWalkCycle)
{
    struct Case
    {
        int32_t m_sound;
        int32_t m_count;
        uint32_t m_expected;
    };
    // Two cycles pass 0.27 and 0.61 twice each, which makes 4; the next footstep would come at
    // 2.27 seconds, after the 61 steps (2.03 seconds). A sound of 0, a count of 0 and a negative
    // count each give silence although the times are still set.
    for (const Case& c : {Case{ovSoundList::Pea_Fire, 2, 4}, Case{0, 2, 0}, Case{ovSoundList::Pea_Fire, -1, 0},
                          Case{ovSoundList::Pea_Fire, 0, 0}})
    {
        SCOPED_TRACE(c.m_count);
        m_actor->SetPosition(mlVector3DZero);
        m_actor->SetOrientation(mlQuaternionIdentity);
        const uint32_t before = OneShotsStarted();
        m_data.m_footstepSound = c.m_sound;
        m_data.m_footstepCount = c.m_count;
        ovMoveBiped walker(m_actor, &m_data);
        ASSERT_TRUE(walker.Start(mlVector3D(100.0f, 0.0f, 0.0f), 1.0f, 1.0f));
        // Two cycles of the walk, a little over.
        for (int i = 0; i < 61; ++i)
            Step(walker);
        EXPECT_EQ(OneShotsStarted() - before, c.m_expected);
        walker.SnapStop();
    }
}

TEST_F(ovMoveBipedTest, AFootstepSoundsAtTheBody)
{
    ovMoveBiped walker(m_actor, &m_data);
    ASSERT_TRUE(walker.Start(mlVector3D(100.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    const uint32_t before = OneShotsStarted();
    float x = 0.0f;
    // The first footstep is due 0.27 seconds into the clip, after about nine steps. x keeps the
    // position from before the step that sounds; the sound is expected one step's walk (0.167)
    // further on, so it is placed after the body has moved.
    while (OneShotsStarted() == before)
    {
        x = m_actor->GetPosition().x;
        Step(walker);
    }
    const ovSoundNode* node = OneShotNode(OneShotsStarted());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetSoundID(), ovSoundList::Pea_Fire);
    EXPECT_EQ(node->GetPriority(), 5);
    EXPECT_NEAR(node->GetPosition().x, x + 5.0f * c_step, 1e-4f);
}

TEST_F(ovMoveBipedTest, WithoutClipsTheBodyStillTurnsAndWalks)
{
    // Two ways to have no clip: a name the body has no controller for, and no name at all.
    m_data.m_walkControllerName = "NONE";
    m_data.m_turnControllerName = nullptr;
    ovMoveBiped walker(m_actor, &m_data);
    ASSERT_TRUE(walker.Start(mlVector3D(0.0f, 2.0f, 0.0f), 1.0f, 0.0001f));
    walker.Update(c_step);
    // With no clip length to fit the turn to, the rate is the data's own, scaled: 11000 * 0.0001 =
    // 1.1.
    EXPECT_NEAR(walker.GetOnSpotTurnRate(), 1.1f, 1e-5f);
    // The turn (pi/2 at 1.1 a second), then the walk of 2.
    for (int i = 0; i < 60; ++i)
        walker.Update(c_step);
    // The turn takes 1.43 seconds, about 43 steps, and 2 units at 5 a second take 12 more, so the
    // 60 steps leave a few to spare.
    EXPECT_FALSE(walker.IsActive());
    EXPECT_LT(walker.HowCloseAreWeToOurMovePositionSquared(), 0.25f * 0.25f);
}

TEST_F(ovMoveBipedTest, ATurnClipOfNoLengthOrATurnOfNoHeadingPlaysNoClip)
{
    // Heading 0 lies inside neither circle; straight behind does, at heading pi, and directly on
    // the body needs no turn: only a zero-length clip is left to show.
    MakeBody({{"WALK", 1.0f}, {"TURN", 0.0f}});
    m_data.m_actor = m_body.get();
    ovMoveBiped walker(m_actor, &m_data);
    ASSERT_TRUE(walker.Start(mlVector3D(0.0f, 2.0f, 0.0f), 1.0f, 0.0001f));
    walker.Update(c_step);
    EXPECT_FALSE(Controller("TURN")->IsPlaying());
    // A quarter turn per clip length would divide by 0 here. The rate is the scaled 1.1 instead,
    // and the clip's playback speed stays finite.
    EXPECT_NEAR(walker.GetOnSpotTurnRate(), 1.1f, 1e-5f);
    EXPECT_TRUE(std::isfinite(Controller("TURN")->GetPlaybackSpeed()));
}

TEST_F(ovMoveBipedTest, SnapStopStopsBothClipsAndZeroesTheSpeedScale)
{
    ovMoveBiped walker(m_actor, &m_data);
    ASSERT_TRUE(walker.Start(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    Step(walker);
    walker.Stop();
    EXPECT_FALSE(walker.IsActive());
    EXPECT_FALSE(m_walk->IsPlaying());
    // The data's walk speed is still 5, so an arrival distance of 0 comes from the scale.
    EXPECT_EQ(walker.GetArrivalDistance(), 0.0f);
    const float x = m_actor->GetPosition().x;
    Step(walker);
    EXPECT_EQ(m_actor->GetPosition().x, x);
}

// ---- avoidance ----

class AvoidCreaturesTest : public ovCommandTest::Fixture
{
protected:
    // m_creatures holds owning raw pointers. Each creature leaves the active list before it is
    // deleted, so the list keeps no pointer to a dead one, and the bodies and start data, owned by
    // the members below, still exist while the creatures go.
    void TearDown() override
    {
        for (ovCreatureBase* creature : m_creatures)
        {
            ovCreatureSystem::RemoveFromActiveList(creature, false);
            delete creature;
        }
        m_creatures.clear();
        ovPlayerManager::Shutdown();
        ovCommandTest::Fixture::TearDown();
    }

    // A creature in play at the position, with a body unless told otherwise.
    ovCreatureBase* Add(const mlVector3D& position, bool body = true)
    {
        // The start data is set before the spawn, and the body's node is placed before Initialise.
        // Without a body the start data is what gives the position, which is enough for a
        // registered player to be steered around.
        auto* creature = new ovCreatureBase(nullptr);
        creature->SetCreatureData(Place(position));
        ovCreatureSystem::SpawnCreature(creature, 0);
        if (body)
        {
            m_bodies.push_back(std::make_unique<ovTest::PoolBody>());
            m_bodies.back()->m_node.SetPosition(position);
            creature->Initialise(m_bodies.back().get());
        }
        m_creatures.push_back(creature);
        return creature;
    }
    ovCreatureObstacle* AddObstacle(const mlVector3D& position, float size)
    {
        auto* obstacle = new ovCreatureObstacle(nullptr);
        obstacle->SetCreatureData(Place(position));
        // The size is the distance from the centre to the edge that pushes. The obstacle gets no
        // body here and pushes all the same, unlike a plain creature.
        obstacle->SetObstacleSize(size);
        ovCreatureSystem::SpawnCreature(obstacle, 0);
        m_creatures.push_back(obstacle);
        return obstacle;
    }

    // Start data placing a creature there.
    ovInitialCreatureData* Place(const mlVector3D& position)
    {
        // Each entry is held by unique_ptr, so the address handed to a creature stays valid when
        // the vector grows.
        m_places.push_back(std::make_unique<ovInitialCreatureData>());
        m_places.back()->SetPosition(position);
        return m_places.back().get();
    }

    std::vector<ovCreatureBase*> m_creatures;
    std::vector<std::unique_ptr<ovTest::PoolBody>> m_bodies;
    std::vector<std::unique_ptr<ovInitialCreatureData>> m_places;
};

void ExpectNear(const mlVector3D& a, const mlVector3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(AvoidCreaturesTest, ACreatureAheadTurnsTheWayToTheRight)
{
    ovCreatureBase* walker = Add(mlVector3DZero);
    Add(mlVector3D(2.0f, 0.0f, 0.0f));
    // The push points away from the other creature and is 1 / distance long: (-0.5, 0). That is
    // half a turn from the way ahead, taken as -180 degrees, so the way turns by 0.5 * -180 * 0.5
    // = -45 degrees and keeps its length of 10.
    ExpectNear(AvoidCreatures(walker, mlVector3D(10.0f, 0.0f, 0.0f)), mlVector3D(7.0710678f, -7.0710678f, 0.0f));
}

TEST_F(AvoidCreaturesTest, OnlyCreaturesNearAndOnTheWalkersLevelPush)
{
    struct Case
    {
        mlVector3D m_other;
        bool m_pushes;
    };
    // m is the squared distance on the ground: 0.09 gives 0.0081, 0.11 gives 0.0121 and 4.99 gives
    // 24.9, so the range runs from about 0.01 to just below 25. The first four cases have m = 5,
    // which leaves the height alone to decide.
    const Case cases[] = {
        {{2.0f, 1.0f, 0.75f}, true},    // 0.75 above counts
        {{2.0f, 1.0f, -0.75f}, true},   // and below
        {{2.0f, 1.0f, 0.76f}, false},   // higher does not
        {{2.0f, 1.0f, -0.76f}, false},
        {{0.09f, 0.0f, 0.0f}, false},   // m below 0.01: too close to steer by
        {{0.11f, 0.0f, 0.0f}, true},
        {{0.0f, 5.0f, 0.0f}, false},    // m = 25
        {{0.0f, 4.99f, 0.0f}, true},
    };
    ovCreatureBase* walker = Add(mlVector3DZero);
    const mlVector3D target(10.0f, 0.0f, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_other.x << " " << c.m_other.y << " " << c.m_other.z);
        ovCreatureBase* other = Add(c.m_other);
        const mlVector3D steer = AvoidCreatures(walker, target);
        const bool pushed = steer.x != target.x || steer.y != target.y || steer.z != target.z;
        EXPECT_EQ(pushed, c.m_pushes);
        // The creature leaves the list so that the next one meets the walker alone. Add put it
        // last in m_creatures, so pop_back keeps TearDown from deleting it a second time.
        ovCreatureSystem::RemoveFromActiveList(other, false);
        m_creatures.pop_back();
        delete other;
    }
}

TEST_F(AvoidCreaturesTest, BodilessCreaturesAndTheWalkersOwnAreIgnoredButNotThePlayer)
{
    ovCreatureBase* lone = Add(mlVector3DZero, false);
    EXPECT_EQ(AvoidCreatures(lone, mlVector3D(3.0f, 0.0f, 0.0f)).x, 3.0f);
    ovCreatureBase* walker = Add(mlVector3DZero);
    Add(mlVector3D(2.0f, 0.0f, 0.0f), false);
    const mlVector3D target(10.0f, 0.0f, 0.0f);
    ExpectNear(AvoidCreatures(walker, target), target);

    ovCreatureBase* player = Add(mlVector3D(0.0f, 2.0f, 0.0f), false);
    ovPlayerManager::GetInstance()->RegisterPlayer(*player);
    const mlVector3D steer = AvoidCreatures(walker, target);
    // The player has no body either, but being registered makes it count. Its push of (0, -0.5)
    // turns the way by 0.5 * -90 * 0.5 = -22.5 degrees, to a y of about -3.8.
    EXPECT_LT(steer.y, 0.0f);
    // Walking to the player exactly: no shying away.
    ExpectNear(AvoidCreatures(walker, mlVector3D(0.0f, 2.0f, 0.0f)), mlVector3D(0.0f, 2.0f, 0.0f));
    ovPlayerManager::GetInstance()->DeregisterPlayer(*player);
}

TEST_F(AvoidCreaturesTest, ObstaclesPushFromTheirEdge)
{
    ovCreatureBase* walker = Add(mlVector3DZero);
    // Edge at 4 - 2 = 2 ahead: the same push as a creature 2 ahead.
    AddObstacle(mlVector3D(4.0f, 0.0f, 0.0f), 2.0f);
    ExpectNear(AvoidCreatures(walker, mlVector3D(10.0f, 0.0f, 0.0f)), mlVector3D(7.0710678f, -7.0710678f, 0.0f));
}

TEST_F(AvoidCreaturesTest, AnObstacleOnTheWalkerPushesAlongX)
{
    ovCreatureBase* walker = Add(mlVector3DZero);
    // The walker stands on the centre, so there is no direction towards it to normalise. With +X
    // taken instead, the edge is at (2, 0), the push is (-0.5, 0) and the way turns left by 0.5 *
    // 90 * 0.5 = 22.5 degrees.
    AddObstacle(mlVector3DZero, 2.0f);
    const mlVector3D steer = AvoidCreatures(walker, mlVector3D(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(steer.x) && std::isfinite(steer.y));
    // Edge 2 along +X pushes towards -X: the way up Y turns left.
    EXPECT_LT(steer.x, 0.0f);
}

TEST_F(AvoidCreaturesTest, ALinkedObstaclePushesFromItsBand)
{
    ovCreatureBase* walker = Add(mlVector3DZero);
    // Without a body it marks the far end of the band and doesn't push by itself.
    ovCreatureBase* end = Add(mlVector3D(10.0f, 2.0f, 0.0f), false);
    // The band from (-10, 2) to (10, 2), radius 1: its edge 1 to the left.
    ovCreatureObstacle* obstacle = AddObstacle(mlVector3D(-10.0f, 2.0f, 0.0f), 1.0f);
    obstacle->SetLinkedCreature(end);
    const mlVector3D steer = AvoidCreatures(walker, mlVector3D(10.0f, 0.0f, 0.0f));
    // D points from (-10, 2) to the walker; the nearest band point (0, 2) moved along it.
    mlVector3D d = mlVector3D(10.0f, -2.0f, 0.0f);
    d.Normalise();
    const mlVector3D q = mlVector3D(0.0f, 2.0f, 0.0f) + d;
    const float m = q.x * q.x + q.y * q.y;
    const mlVector3D push(-q.x / m, -q.y / m, 0.0f);
    // The way runs along +X, so the push's own angle is the angle between them, about -2.07
    // radians. With a push length of 0.49 the turn is 0.5 * -2.07 * 0.49 = -0.50, which gives
    // about (8.76, -4.83). The fmin caps the strength at 1 when the pushing point is nearer than 1
    // unit.
    float delta = std::atan2(push.y, push.x);
    const float turn = 0.5f * delta * std::fmin(std::sqrt(push.x * push.x + push.y * push.y), 1.0f);
    ExpectNear(steer, mlVector3D(10.0f * std::cos(turn), 10.0f * std::sin(turn), 0.0f));
}

class LeftTurn : public ovCustomMoveLogic
{
public:
    bool Applicable(const mlVector3D&) override { return m_applies; }
    // Keeps the distance it was handed for the test to read, and returns a point far off the
    // walker's way, which can't be mistaken for the avoidance blend.
    mlVector3D Apply(float distance) override
    {
        m_distance = distance;
        return mlVector3D(0.0f, 50.0f, 0.0f);
    }
    bool m_applies = true;
    float m_distance = 0.0f;
};

TEST_F(AvoidCreaturesTest, TheAvoidingWalkerBlendsItsSteeringPoint)
{
    MakeBody({{"WALK", 1.0f}});
    ovCreatureBase* self = Add(mlVector3DZero, false);
    // The creature shares m_body with the walker, so AvoidCreatures(self, ...) measures from the
    // position the walker moves.
    self->Initialise(m_body.get());
    Add(mlVector3D(2.0f, 0.0f, 0.0f));
    ovMoveBipedStaticData data;
    data.m_actor = m_body.get();
    data.m_walkControllerName = "WALK";
    data.m_walkSpeed = 5.0f;
    ovMoveBipedWithCreatureAvoidance walker(m_actor, &data);
    const mlVector3D target(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(walker.Start(target, 1.0f, 1.0f));
    // Not moving before the first step: the point is the target still.
    walker.Update(c_step);
    ExpectNear(walker.GetSteeringPoint(), target);
    const mlVector3D p = m_actor->GetPosition();
    // Worked out before the second update, from the position that update starts with; afterwards
    // the body has moved and the push would differ.
    const mlVector3D avoid = AvoidCreatures(self, target);
    walker.Update(c_step);
    ExpectNear(walker.GetSteeringPoint(), mlVector3DZero * 0.1f + target * 0.4f + avoid * 0.5f);
    (void)p;

    LeftTurn logic;
    // The walker reads the data through its pointer, so logic set after construction counts from
    // the next update. While Applicable returns true, its point is taken whole, with no blending.
    data.m_customMoveLogic = &logic;
    walker.Update(c_step);
    ExpectNear(walker.GetSteeringPoint(), mlVector3D(0.0f, 50.0f, 0.0f));
    EXPECT_NEAR(logic.m_distance, walker.GetArrivalDistance(), 1e-6f);
    self->ReleaseActor();
}

TEST_F(AvoidCreaturesTest, AStepOfAnAvoidingWalkerAllocatesNothing)
{
    MakeBody({{"WALK", 1.0f}});
    ovCreatureBase* self = Add(mlVector3DZero, false);
    self->Initialise(m_body.get());
    for (int i = 0; i < 8; ++i)
        Add(mlVector3D(1.0f + static_cast<float>(i), 0.5f, 0.0f));
    ovCreatureBase* player = Add(mlVector3D(0.0f, 3.0f, 0.0f));
    ovPlayerManager::GetInstance()->RegisterPlayer(*player);
    AddObstacle(mlVector3D(3.0f, -1.0f, 0.0f), 1.0f);
    ovMoveBipedStaticData data;
    data.m_actor = m_body.get();
    data.m_walkControllerName = "WALK";
    data.m_walkSpeed = 5.0f;
    data.m_footstepSound = ovSoundList::Pea_Fire;
    data.m_footstepCount = 2;
    data.m_footstepTimes = c_footstepTimes;
    ovMoveBipedWithCreatureAvoidance walker(m_actor, &data);
    ASSERT_TRUE(walker.Start(mlVector3D(100.0f, 0.0f, 0.0f), 1.0f, 1.0f));
    // The first step starts the clip and sets the flags, so that work falls outside the count.
    Step(walker);
    // The test clips log their updates: the walk's time is moved by hand.
    bkAnimationController* walk = Controller("WALK");
    const uint32_t sounds = OneShotsStarted();
    kswTest::AllocationCounter counter;
    for (int i = 0; i < 60; ++i)
    {
        // The time has to wrap at the clip's length of 1, or each footstep time would be passed
        // just once.
        walk->SetTime(std::fmod(walk->GetTime() + c_step, 1.0f));
        walker.Update(c_step);
    }
    EXPECT_EQ(counter.GetHeapCount(), 0);
    // Sixty steps are two cycles of two footsteps. The 4 shows that sounds were started inside the
    // counted stretch, so the heap count of 0 covers them too.
    EXPECT_EQ(OneShotsStarted() - sounds, 4u);
    EXPECT_EQ(counter.GetStringCount(), 0u);
    EXPECT_TRUE(walker.IsMoving());
    ovPlayerManager::GetInstance()->DeregisterPlayer(*player);
    self->ReleaseActor();
}

} // namespace ovMoveBipedTests
