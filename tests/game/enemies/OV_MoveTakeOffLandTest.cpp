// The take-off and landing move on a body of the flier's three clips, over flat ground or none, with
// the sound system's players: the take-off rise, straight flights with their braking, the landings
// with the flight sound's end, the lean into the flight and the refusals of Start.

#include "game/enemies/OV_MoveTakeOffLand.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/sound/OV_LoopingSoundPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ovMoveTakeOffLandTests
{

using ovCommandTest::c_step;
using State = ovMoveTakeOffLand::State;
using Velocity = ovMoveTakeOffLand::VelocityState;

// Adds a death switch to the test body, so that a test can declare the owner dead and alive again
// between two calls without running any dying logic. The move's handling of its flight sound
// depends on IsDead().
class MortalBody : public ovCommandTest::Body
{
public:
    using ovCommandTest::Body::Body;
    bool IsDead() const override { return m_dead; }
    bool m_dead = false;
};

class ovMoveTakeOffLandTest : public ovCommandTest::Fixture
{
protected:
    void BeforeStart() override { WriteText({{"Drepp_Fly", {"whirr"}}}); }
    // Swaps the body that MakeBody left for a MortalBody on the same actor. The record takes its
    // owner pointer after the swap; taken earlier, it would point at the body that the assignment
    // destroys.
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"FLY", 1.0f}, {"LAUNCH", 1.17f}, {"LAND", 1.43f}});
        m_body = std::make_unique<MortalBody>(m_actor);
        m_record.m_actor = m_body.get();
    }
    void TearDown() override
    {
        // The ground goes before the fixture shuts down. Left to the member's destructor it would
        // outlive TearDown and the systems that the base stops there.
        m_ground.reset();
        ovCommandTest::Fixture::TearDown();
    }

    // The cast holds because SetUp has replaced the body with a MortalBody; a test that calls
    // MakeBody again would break it.
    MortalBody& Mortal() { return static_cast<MortalBody&>(*m_body); }
    // Flat ground at height 0 everywhere.
    void Ground() { m_ground = std::make_unique<ovTest::GroundScene>(0.0f); }
    mlVector3D Where() const { return m_actor->GetPosition(); }
    // Steps while the move stays in the state (at most the count); the steps taken.
    int StepWhile(ovMoveTakeOffLand& move, State state, int most = 600)
    {
        // The cap keeps a move that is stuck in its state from hanging the run. The caller's next
        // check of the state or of the step count then reports it.
        int steps = 0;
        while (move.GetState() == state && steps < most)
        {
            Step(move);
            ++steps;
        }
        return steps;
    }
    // Whether a looping slot plays the flight sound under the handle.
    static bool FlightSoundPlays(uint32_t handle)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // An unused slot, or one without a node, is passed over before the handle is compared.
            // The handle alone is not enough: a slot that matches it but plays another sound gives
            // false.
            if (slot.inUse && slot.node != nullptr && slot.node->GetUniqueID() == handle)
                return slot.node->GetSoundID() == ovSoundList::Drepp_Fly;
        }
        return false;
    }

    kswString m_fly{"FLY"};
    kswString m_launch{"LAUNCH"};
    kswString m_land{"LAND"};
    // The two times 1.17 and 1.43 equal the lengths of the LAUNCH and LAND clips that SetUp makes,
    // so clip end and rise or descent end fall together. The owner stays null here because the
    // body does not exist yet; SetUp fills it in.
    ovMoveTakeOffLandStaticData m_record{&m_fly,
                                         &m_launch,
                                         &m_land,
                                         1.17f,
                                         1.43f,
                                         2.0f,
                                         3.0f,
                                         2.0f,
                                         false,
                                         nullptr,
                                         1.0f,
                                         0.72f,
                                         ovSoundList::Drepp_Fly};
    std::unique_ptr<ovTest::GroundScene> m_ground;
};

TEST_F(ovMoveTakeOffLandTest, FromTheGroundItRisesFourTenthsWhileTheLaunchPlaysThenFlies)
{
    Ground();
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    ovMoveTakeOffLand move(m_actor, &m_record);
    EXPECT_FALSE(Controller("FLY")->IsPlaying());
    // An arrival radius of 0.1, squared, which is what one step covers at the full speed of 3.
    EXPECT_FLOAT_EQ(move.GetArrivalDistanceSquared(), 0.01f);
    EXPECT_TRUE(move.Start(mlVector3D(10.0f, 0.0f, 3.0f), 1.0f, 1.0f));
    EXPECT_EQ(move.GetState(), State::State_TakingOff);
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(Controller("LAUNCH")->IsPlaying());
    EXPECT_EQ(Controller("LAUNCH")->GetPlaybackType(), bkAnimationPlaybackType::once);
    EXPECT_TRUE(FlightSoundPlays(move.GetFlightSound()));
    // Asking again while taking off changes nothing.
    EXPECT_TRUE(move.Start(mlVector3D(-5.0f, 0.0f, 3.0f), 1.0f, 1.0f));
    // The second Start returned true, yet its target x of -5 was dropped: true here means that a
    // flight is under way, not that the new target was taken.
    EXPECT_EQ(move.GetTarget().x, 10.0f);

    // 0.4 over the take-off time of 1.17 s, until the launch clip ends.
    for (int i = 0; i < 10; ++i)
        Step(move);
    // The rise is linear in time. Ten steps of about a thirtieth of a second give 0.333 * 0.4 /
    // 1.17, about 0.114.
    EXPECT_NEAR(Where().z, 10.0f * c_step * 0.4f / 1.17f, 1e-5f);
    const int steps = 10 + StepWhile(move, State::State_TakingOff);
    // 35 steps make about 1.167 s, just short of the clip's 1.17 s, so the 36th ends the take-off.
    // The ten steps made above are part of the count.
    EXPECT_EQ(steps, 36);
    // The last step may carry the rise past 0.4 by less than one step's worth, about 0.011, hence
    // the tolerance.
    EXPECT_NEAR(Where().z, 0.4f, 0.4f / 1.17f * c_step);
    EXPECT_EQ(move.GetState(), State::State_Moving);
    EXPECT_FALSE(Controller("LAUNCH")->IsPlaying());
    EXPECT_TRUE(Controller("FLY")->IsPlaying());
    EXPECT_EQ(Controller("FLY")->GetPlaybackType(), bkAnimationPlaybackType::loop);
    // Take-off is purely vertical: the target lies 10 away in x, but none of that is flown before
    // State_Moving.
    EXPECT_EQ(Where().x, 0.0f);
}

TEST_F(ovMoveTakeOffLandTest, BrakingStartsAtFullSpeedsReachOrHalfWayAndTheFlierHoversAtThePoint)
{
    // No ground: airborne, straight to flying.
    struct Case
    {
        float distance;
        // Stopping from speed 3 at a deceleration of 2 takes 3 * 3 / (2 * 2) = 2.25. On a flight
        // of 3 that is more than half the way, so half of it, 1.5, is used instead.
        float braking;
    } const cases[] = {{10.0f, 2.25f}, {3.0f, 1.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
        ovMoveTakeOffLand move(m_actor, &m_record);
        ASSERT_TRUE(move.Start(mlVector3D(c.distance, 0.0f, 5.0f), 1.0f, 1.0f));
        EXPECT_EQ(move.GetState(), State::State_Moving);
        EXPECT_EQ(move.GetVelocityState(), Velocity::Velocity_Accelerating);
        EXPECT_FLOAT_EQ(move.GetBrakingDistance(), c.braking);
        bool cruised = false;
        bool braked = false;
        int steps = 0;
        while (move.GetState() == State::State_Moving && steps < 600)
        {
            Step(move);
            ++steps;
            cruised = cruised || move.GetVelocityState() == Velocity::Velocity_Cruising;
            if (move.GetVelocityState() == Velocity::Velocity_Braking && !braked)
            {
                braked = true;
                // Braking is noticed at the first step past the braking point, so the distance
                // left is checked with a margin of one full-speed step, 0.1, and a little slack.
                EXPECT_LT(c.distance - Where().x, c.braking + 0.11f);
            }
            // The speed may pass the limit of 3 by what a single step of acceleration adds, 2 *
            // c_step, but by no more.
            EXPECT_LE(move.GetVelocity().Magnitude(), 3.0f + 2.0f * c_step + 1e-4f);
        }
        // Reaching full speed takes 2.25 and braking from it another 2.25, so a flight must be
        // longer than 4.5 to cruise. The flight of 10 does; the flight of 3 goes straight from
        // speeding up to braking.
        EXPECT_EQ(cruised, c.distance > 5.0f);
        EXPECT_TRUE(braked);
        // Far from any ground it hovers at the point, still flying and sounding.
        EXPECT_EQ(move.GetState(), State::State_Idle);
        // Idle counts as inactive although the clip and the sound go on, so IsActive() does not
        // tell whether the flier is still in the air.
        EXPECT_FALSE(move.IsActive());
        EXPECT_NEAR(Where().x, c.distance, 0.1f);
        EXPECT_EQ(Where().z, 5.0f);
        EXPECT_TRUE(Controller("FLY")->IsPlaying());
        EXPECT_TRUE(FlightSoundPlays(move.GetFlightSound()));
        // The hovering move still holds its looping sound, and a living owner's SnapStop would
        // leave it playing into the next case. The flag is cleared again because both cases share
        // the body.
        Mortal().m_dead = true;
        move.SnapStop();
        Mortal().m_dead = false;
    }
}

// The target is 0.05 away, inside the arrival radius of 0.1, so Start skips the flight and goes to
// landing. This holds even 6 above the ground, where a flier arriving from a real flight would
// hover instead.
TEST_F(ovMoveTakeOffLandTest, ATargetWithinOneStepLandsAtOnceOverTheWholeHeight)
{
    struct Case
    {
        bool ground;
        float groundAt;
    } const cases[] = {{true, 0.0f}, {false, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ground);
        if (c.ground)
            Ground();
        else
            m_ground.reset();
        m_actor->SetPosition(mlVector3D(1.0f, 2.0f, 6.0f));
        ovMoveTakeOffLand move(m_actor, &m_record);
        ASSERT_TRUE(move.Start(mlVector3D(1.05f, 2.0f, 6.0f), 1.0f, 1.0f));
        EXPECT_EQ(move.GetState(), State::State_Landing);
        // With ground at height 0 and with no ground at all the descent is the same 6: lacking
        // ground, the move comes down to height 0.
        EXPECT_EQ(move.GetHeightToDescend(), 6.0f);
        EXPECT_FALSE(Controller("FLY")->IsPlaying());
        EXPECT_TRUE(Controller("LAND")->IsPlaying());
        // Landing: asking again changes nothing.
        EXPECT_TRUE(move.Start(mlVector3D(9.0f, 2.0f, 6.0f), 1.0f, 1.0f));
        EXPECT_EQ(move.GetState(), State::State_Landing);
        EXPECT_EQ(move.GetTarget().x, 1.05f);

        // The flight sound ends 0.72 s into the landing, the landing with its clip.
        const uint32_t sound = move.GetFlightSound();
        // The handle was copied first because the move sets its own to 0 when the sound ends, and
        // the slots must then be searched for the old one.
        int steps = 0;
        while (move.GetFlightSound() != 0 && steps < 100)
        {
            Step(move);
            ++steps;
        }
        // 21 steps make 0.70 s and 22 make about 0.733 s, the first past the 0.72 s of the record.
        EXPECT_EQ(steps, 22);
        EXPECT_FALSE(FlightSoundPlays(sound));
        steps += StepWhile(move, State::State_Landing);
        // Counted from the start of the landing: 43 steps, about 1.433 s, are the first to reach
        // the clip's 1.43 s. The sound thus stops well before the flier is down.
        EXPECT_EQ(steps, 43);
        // The descent runs at 6 / 1.43 per second, about 0.14 a step, and the last step may
        // overshoot the ground by part of that.
        EXPECT_NEAR(Where().z, c.groundAt, 6.0f / 1.43f * c_step);
        // The landing is vertical and starts where the flier is: the remaining 0.05 to the target
        // is not made up.
        EXPECT_EQ(Where().x, 1.0f);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(Controller("LAND")->IsPlaying());
    }
}

// Counterpart of the hover case: here the target is 1 above real ground, so arrival leads on to
// landing by itself, without a second Start.
TEST_F(ovMoveTakeOffLandTest, ArrivingNearTheGroundLandsFromWhereItIs)
{
    Ground();
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 3.0f));
    ovMoveTakeOffLand move(m_actor, &m_record);
    ASSERT_TRUE(move.Start(mlVector3D(2.0f, 0.0f, 1.0f), 1.0f, 1.0f));
    EXPECT_EQ(move.GetState(), State::State_Moving);
    StepWhile(move, State::State_Moving);
    EXPECT_EQ(move.GetState(), State::State_Landing);
    // The descent is measured from the flier's own height on arrival, which may miss the target's
    // by the arrival radius of 0.1.
    EXPECT_NEAR(move.GetHeightToDescend(), 1.0f, 0.1f);
    StepWhile(move, State::State_Landing);
    EXPECT_NEAR(Where().z, 0.0f, 0.05f);
    EXPECT_EQ(move.GetFlightSound(), 0u);
}

// Three stops in effect: a living owner's SnapStop clears the speed but keeps the sound's handle,
// the next Start takes that handle over instead of opening a second voice, and a dead owner's
// SnapStop gives it up.
TEST_F(ovMoveTakeOffLandTest, OnlyADeadOwnersSnapStopEndsTheFlightSound)
{
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    ovMoveTakeOffLand move(m_actor, &m_record);
    ASSERT_TRUE(move.Start(mlVector3D(10.0f, 0.0f, 5.0f), 1.0f, 1.0f));
    const uint32_t sound = move.GetFlightSound();
    ASSERT_NE(sound, 0u);
    Step(move);
    move.SnapStop();
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(move.GetVelocity().Magnitude(), 0.0f);
    EXPECT_EQ(move.GetFlightSound(), sound);
    // A new flight keeps the one voice.
    ASSERT_TRUE(move.Start(mlVector3D(10.0f, 0.0f, 5.0f), 1.0f, 1.0f));
    EXPECT_EQ(move.GetFlightSound(), sound);
    Mortal().m_dead = true;
    move.SnapStop();
    EXPECT_EQ(move.GetFlightSound(), 0u);
    EXPECT_FALSE(FlightSoundPlays(sound));
}

TEST_F(ovMoveTakeOffLandTest, ItFacesThePlayerAndLeansFifteenDegreesTimesTheSpeedRatio)
{
    // The player far ahead along the flight: the heading stays 0, the lean is a pitch.
    ovCommandTest::Player player(mlVector3D(100.0f, 0.0f, 5.0f));
    m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    ovMoveTakeOffLand move(m_actor, &m_record);
    ASSERT_TRUE(move.Start(mlVector3D(3.0f, 0.0f, 5.0f), 1.0f, 1.0f));
    struct Case
    {
        Velocity state;
        // Twenty steps of speeding up build a ratio clear of the 0.2 checked below. Braking begins
        // near top speed for this flight and needs no such wait.
        int atLeast; // steps first
        float sign;  // nose down while speeding up, up while braking
    } const cases[] = {{Velocity::Velocity_Accelerating, 20, -1.0f}, {Velocity::Velocity_Braking, 0, 1.0f}};
    for (const Case& c : cases)
    {
        int steps = 0;
        while ((move.GetVelocityState() != c.state || steps < c.atLeast) && steps < 600)
        {
            Step(move);
            ++steps;
        }
        // The lean is blended in step by step. Starting again from level makes the next single
        // step show exactly one blend of a fifth.
        m_actor->SetOrientation(mlQuaternionIdentity);
        Step(move);
        ASSERT_EQ(move.GetVelocityState(), c.state);
        const float ratio = move.GetSpeedRatio();
        // The ratio is signed: positive while speeding up, negative while braking. That sign
        // decides which way the nose tips, and the size sets how far.
        EXPECT_EQ(ratio > 0.0f, c.state == Velocity::Velocity_Accelerating);
        EXPECT_GT(std::fabs(ratio), 0.2f);
        // A fifth of the way from level to the lean.
        const float lean = 0.2f * 15.0f * 0.017453292f * std::fabs(ratio);
        const mlVector3D forward = m_actor->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        // The height of the turned forward axis is the sine of the pitch. At a ratio of 0.5 a
        // fifth of 7.5 degrees is 1.5 degrees, so about 0.026, negative for nose down.
        EXPECT_NEAR(forward.z, c.sign * std::sin(lean), 1e-3f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    }
    // A player to the left turns it that way.
    player.MoveTo(mlVector3D(Where().x, 100.0f, 5.0f));
    m_actor->SetOrientation(mlQuaternionIdentity);
    Step(move);
    // One step turns it part of the way; 0.1 is the sine of just under six degrees, enough to
    // prove the side without fixing the turning rate.
    EXPECT_GT(m_actor->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).y, 0.1f);
}

// A speed scale of 0 is tried on the ground and in the air. Neither take-off nor flight begins,
// and no sound is opened.
TEST_F(ovMoveTakeOffLandTest, WithoutSpeedItHoldsStill)
{
    Ground();
    struct Case
    {
        float scale;
        float z;
    } const cases[] = {{0.0f, 0.0f}, {0.0f, 5.0f}};
    for (const Case& c : cases)
    {
        m_body->m_speedScale = c.scale;
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, c.z));
        ovMoveTakeOffLand move(m_actor, &m_record);
        // Start still reports true, so a caller must look at IsActive() or the state to learn that
        // nothing began.
        EXPECT_TRUE(move.Start(mlVector3D(10.0f, 0.0f, 4.0f), 1.0f, 1.0f));
        EXPECT_EQ(move.GetState(), State::State_Idle);
        EXPECT_FALSE(move.IsActive());
        EXPECT_EQ(move.GetFlightSound(), 0u);
        Step(move);
        EXPECT_EQ(Where().x, 0.0f);
        EXPECT_EQ(Where().z, c.z);
    }
}

TEST_F(ovMoveTakeOffLandTest, AMissingRecordActorOrAnimationIsFatal)
{
    // The constructor runs in a child process that gtest expects to die. The comma expression
    // sends fatal messages to stderr first, since that is where the pattern is matched, and the
    // pattern escapes the brackets of the message.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovMoveTakeOffLand(m_actor, nullptr)),
                 "\\[ovMoveTakeOffLand::ovMoveTakeOffLand\\] no static data");
    ovMoveTakeOffLandStaticData noActor = m_record;
    noActor.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovMoveTakeOffLand(m_actor, &noActor)),
                 "\\[ovMoveTakeOffLand::ovMoveTakeOffLand\\] no actor");
    // No clip of the body has this name. Changing one field on a copy of the valid record lets the
    // earlier checks pass, so the message names the fault under test.
    kswString missing("HOVER");
    ovMoveTakeOffLandStaticData noClip = m_record;
    noClip.m_landAnimation = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovMoveTakeOffLand(m_actor, &noClip)),
                 "\\[ovMoveTakeOffLand::ovMoveTakeOffLand\\] could not find animation HOVER");
}

} // namespace ovMoveTakeOffLandTests
