// The Enthoran's curved flight on a body with its fly clip, over a test wall where a case needs one:
// the plan of short hops and swoops, the refusal of a curve through the wall, the step along the
// curve with its bounds, the velocity states, the wing beat and the flight sound.

#include "game/enemies/OV_MoveEnthoran.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace enthoranMoveTest
{

using ovCommandTest::c_step;
using Velocity = ovMoveEnthoran::VelocityState;

// World faces beyond x = m_wallX: a sweep with an end past it hits.
class WallBeyond : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    // Has to be true for the sweeps to be put to TestCylinder, where they are counted.
    bool HasCylinderTest() const override { return true; }
    // Compares just the x of the two ends and ignores the radius. With m_wallX at 1, a sweep from
    // x 0.8 to 1.2 hits, and so does one from 2 to 3. A hit is reported at the fixed time 0.5, not
    // at the true crossing; a clear sweep leaves the result as it came in.
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b, float) override
    {
        ++m_sweeps;
        if (a.x > m_wallX || b.x > m_wallX)
            result.m_time = 0.5f;
    }
    // So far out that no sweep in these tests reaches it: there is no wall until a test lowers the
    // value.
    float m_wallX = 1.0e30f;
    int m_sweeps = 0;
};

// Each test flies one ovMoveEnthoran on a body whose looping FLY clip is the wing beat. Start
// plans a curve, sweeping it against m_wall, and each Step moves the body along it; the tests read
// the plan and the state after each step. The collision system has to be up before the wall is
// registered, and the move has to go before the body and the scene do.
class ovMoveEnthoranTest : public ovCommandTest::Fixture
{
protected:
    void BeforeStart() override { WriteText({{"Enthoran_Fly", {"whirr"}}}); }
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"FLY", 1.0f}});
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        // The type marks the wall as world faces, and it is set before the database is built on
        // the material and registered.
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new WallBeyond(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_move = std::make_unique<ovMoveEnthoran>(m_actor, &m_record);
        // The clip has to loop and play, or the wings would not pass the time of the flight sound
        // again and again.
        Controller("FLY")->SetPlaybackType(bkAnimationPlaybackType::loop);
        Controller("FLY")->SetPlaying(true);
    }
    void TearDown() override
    {
        // The move holds the actor, so it is released while the actor still exists. The scene then
        // goes before the manager, the reverse of the start.
        m_move.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovCommandTest::Fixture::TearDown();
    }
    // The heading in radians about z, taken from where the body's forward axis +x points: 0 is
    // ahead, and a turn to the left towards +y is positive.
    float Yaw() const
    {
        const mlVector3D facing = m_actor->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        return std::atan2(facing.y, facing.x);
    }
    // Steps to the end of the flight (at most the count), recording the states and steps.
    void FlyOut(int most = 2000)
    {
        // The count ends the loop even if the flight never arrives. States are recorded after each
        // step, so the last entry of a finished flight is Velocity_Stopped.
        for (int i = 0; i < most && m_move->IsMoving(); ++i)
        {
            Step(*m_move);
            m_states.push_back(m_move->GetVelocityState());
            m_steps.push_back(m_move->GetStep());
        }
    }

    kswString m_fly{"FLY"};
    // The first two values are the top speed and the acceleration at full scale: a swoop at scale
    // 1 reports 21 and 28. The move keeps working from this record and the clip name it points to,
    // so both live as long as the fixture.
    ovMoveEnthoranStaticData m_record{21.0f, 28.0f, 10.0f, 0.01f, ovSoundList::Enthoran_Fly, &m_fly};
    WallBeyond* m_wall = nullptr;
    std::unique_ptr<ovMoveEnthoran> m_move;
    std::vector<Velocity> m_states;
    std::vector<float> m_steps;
};

TEST_F(ovMoveEnthoranTest, NearGoalsAreShortHopsAndFarOnesSwoopOutOfTheFacing)
{
    // The distance needed to stop from full speed, v * v / (2 * a): 21 * 21 / (2 * 28) = 7.875.
    EXPECT_FLOAT_EQ(m_move->GetBrakingDistance(), 7.875f);
    EXPECT_FLOAT_EQ(m_move->GetArrivalDistanceSquared(), 0.7f * 0.7f);
    EXPECT_EQ(m_move->GetVelocityState(), ovMoveEnthoran::Velocity_Stopped);
    EXPECT_TRUE(m_move->GetAnimationSpeedControl());

    // A hop flies at 0.75 of the top speed and 0.6 of the acceleration: 15.75 of 21 and 16.8 of
    // 28. A swoop uses the full values, and the scale multiplies both, so 0.5 gives 10.5 and 14.
    struct Case
    {
        const char* what;
        mlVector3D goal;
        float scale;
        ovMoveEnthoran::CurveMode mode;
        float topSpeed;
        float acceleration;
        mlVector3D startHandle; // the second control point
        // How far the last control point, the end of the curve, lies from the goal. The third
        // control point sits on the goal itself, so a turned arrival ends 0.5 away from it.
        float endTangentLength;
    } const cases[] = {
        {"9 ahead: a hop, straight in", {9.0f, 0.0f, 0.0f}, 1.0f, ovMoveEnthoran::Curve_ShortHop, 15.75f, 16.8f,
         {4.5f, 0.0f, 0.0f}, 0.0f},
        {"9 to the left: a hop leaves towards the goal", {0.0f, 9.0f, 0.0f}, 1.0f, ovMoveEnthoran::Curve_ShortHop,
         15.75f, 16.8f, {0.0f, 4.5f, 0.0f}, 0.0f},
        {"15 ahead: a swoop", {15.0f, 0.0f, 0.0f}, 1.0f, ovMoveEnthoran::Curve_Swoop, 21.0f, 28.0f,
         {7.5f, 0.0f, 0.0f}, 0.0f},
        {"15 to the left: leaves ahead, arrives turned", {0.0f, 15.0f, 0.0f}, 1.0f, ovMoveEnthoran::Curve_Swoop,
         21.0f, 28.0f, {7.5f, 0.0f, 0.0f}, 0.5f},
        {"at half speed", {15.0f, 0.0f, 3.0f}, 0.5f, ovMoveEnthoran::Curve_Swoop, 10.5f, 14.0f,
         {1.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        // The plan depends on the body's place and facing. Back at the origin and facing +x, the
        // length of the goal vector is the distance, and "left" means +y.
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_actor->SetOrientation(mlQuaternionIdentity);
        ASSERT_TRUE(m_move->Start(c.goal, c.scale, 0.0f)) << c.what;
        EXPECT_TRUE(m_move->IsMoving()) << c.what;
        EXPECT_EQ(m_move->GetCurveMode(), c.mode) << c.what;
        EXPECT_FLOAT_EQ(m_move->GetTopSpeed(), c.topSpeed) << c.what;
        EXPECT_FLOAT_EQ(m_move->GetAcceleration(), c.acceleration) << c.what;
        const ovBezierCurve& curve = m_move->GetCurve();
        const float distance = c.goal.Magnitude();
        // The start handle lies along the start direction, half the distance out.
        mlVector3D handle = curve.GetControlPoint(1);
        EXPECT_NEAR(handle.Magnitude(), 0.5f * distance, 1e-3f) << c.what;
        // The length has been checked above, so from here just the direction counts. That is why
        // the table may give (1, 0, 0) for a handle that is over 7 long.
        handle.NormaliseSafe();
        mlVector3D expected = c.startHandle;
        expected.NormaliseSafe();
        EXPECT_NEAR(handle.x, expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(handle.y, expected.y, 1e-4f) << c.what;
        EXPECT_NEAR((curve.GetControlPoint(2) - c.goal).Magnitude(), 0.0f, 1e-5f) << c.what;
        EXPECT_NEAR((curve.GetControlPoint(3) - c.goal).Magnitude(), c.endTangentLength, 1e-3f) << c.what;
        // The rate is curve time per second, with the whole curve running from 0 to 1. The
        // straight hop of 9 at 15.75 gives about 1.75, so full speed would cover it in some 0.57
        // seconds.
        EXPECT_FLOAT_EQ(m_move->GetRate(), c.topSpeed / m_move->GetCurveLength()) << c.what;
        EXPECT_EQ(m_move->GetStep(), 0.001f) << c.what;
        // Ends the flight, so the next case is planned from rest.
        m_move->SnapStop();
    }
}

TEST_F(ovMoveEnthoranTest, AGoalBehindLoopsOutAndBackAndIsRefusedThroughAWall)
{
    const mlVector3D behind(-15.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_move->Start(behind, 1.0f, 0.0f));
    // Out ahead first, then back past the start.
    EXPECT_GT(m_move->GetCurve().GetControlPoint(1).x, 7.0f);
    // With control points at x 0, 7.5, -15 and about -15, the curve is near 1.4 at time 0.1 and
    // near -4.7 at 0.5.
    EXPECT_GT(m_move->GetCurve().GetPosition(0.1f).x, 1.0f);
    EXPECT_LT(m_move->GetCurve().GetPosition(0.5f).x, 0.0f);
    m_move->SnapStop();

    // Through the wall from rest: refused, and the body turns towards the goal by 0.25 x pi/10.
    m_wall->m_wallX = 1.0f;
    // The goal at x -15 is clear of the wall; it is the loop out ahead, reaching about 1.5, that
    // crosses x = 1. The count is taken first, to show that the refusal came from sweeps made by
    // this Start.
    const int sweeps = m_wall->m_sweeps;
    EXPECT_FALSE(m_move->Start(behind, 1.0f, 0.0f));
    EXPECT_GT(m_wall->m_sweeps, sweeps);
    // The refused plan stays readable as the candidate, apart from the curve that is flown.
    EXPECT_TRUE(m_move->GetCandidate().IsCollided());
    EXPECT_FALSE(m_move->IsMoving());
    // A quarter of 0.314 is about 0.079 radians, or 4.5 degrees. The sign is left open, since a
    // goal straight behind can be reached by turning either way.
    EXPECT_NEAR(std::fabs(Yaw()), 0.25f * 0.31415927f, 1e-4f);
    EXPECT_LE(std::fabs(Yaw()), 0.31415927f);

    // A clear flight to the left is flying when the next plan is refused: it goes on untouched.
    m_wall->m_wallX = 1.0e30f;
    // The refusal turned the body a little; facing +x again, the new flight leaves straight ahead.
    m_actor->SetOrientation(mlQuaternionIdentity);
    ASSERT_TRUE(m_move->Start(mlVector3D(0.0f, 15.0f, 0.0f), 1.0f, 0.0f));
    // One step takes the curve time off its starting value, so a plan that restarted the flight
    // would show in the time below.
    Step(*m_move);
    const float t = m_move->GetCurveTime();
    const mlVector3D flownEnd = m_move->GetCurve().GetControlPoint(3);
    m_wall->m_wallX = 1.0f;
    // The scale differs from that of the running flight on purpose: had the refused plan been
    // taken over even in part, the top speed would read 10.5 instead of 21.
    EXPECT_FALSE(m_move->Start(behind, 0.5f, 0.0f));
    EXPECT_TRUE(m_move->IsMoving());
    EXPECT_EQ(m_move->GetCurveTime(), t);
    EXPECT_EQ(m_move->GetCurve().GetControlPoint(3).x, flownEnd.x);
    EXPECT_EQ(m_move->GetCurve().GetControlPoint(3).y, flownEnd.y);
    EXPECT_EQ(m_move->GetGoal().y, 15.0f);
    EXPECT_EQ(m_move->GetTopSpeed(), 21.0f);
}

TEST_F(ovMoveEnthoranTest, TheStepAcceleratesCruisesAndBrakesWithinItsBounds)
{
    const mlVector3D goal(40.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_move->Start(goal, 1.0f, 0.0f));
    // The largest step of curve time in one update. For 40 units at 21 a second, with 30 updates
    // to the second, it is about 0.0175.
    const float most = m_move->GetRate() * c_step;
    // The upper bound has to lie above both lower bounds, 0.001 and 0.005, or it would override
    // them and the checks below would fail.
    ASSERT_GT(most, 0.005f);
    FlyOut();
    ASSERT_FALSE(m_move->IsMoving());
    EXPECT_EQ(m_move->GetVelocityState(), ovMoveEnthoran::Velocity_Stopped);
    // The flight ends once the curve time has passed 1. The body is still placed on the goal, not
    // beyond it.
    EXPECT_GT(m_move->GetCurveTime(), 1.0f);
    EXPECT_NEAR(m_actor->GetPosition().x, 40.0f, 1e-3f);

    bool cruised = false;
    bool braked = false;
    Velocity previous = ovMoveEnthoran::Velocity_Accelerating;
    // Leaves out the last entry, the stopped one, which has no place in the order checked here.
    // Written as i + 1, the test also holds for an empty list, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < m_states.size(); ++i)
    {
        const Velocity state = m_states[i];
        EXPECT_GE(m_steps[i], 0.001f);
        EXPECT_LE(m_steps[i], most * 1.0001f);
        // Accelerating, then cruising, then braking, never back.
        EXPECT_GE(state == ovMoveEnthoran::Velocity_Braking ? 2 : (state == ovMoveEnthoran::Velocity_Cruising ? 1 : 0),
                  previous == ovMoveEnthoran::Velocity_Braking ? 2
                                                               : (previous == ovMoveEnthoran::Velocity_Cruising ? 1 : 0));
        cruised = cruised || state == ovMoveEnthoran::Velocity_Cruising;
        if (state == ovMoveEnthoran::Velocity_Braking)
        {
            braked = true;
            // Braking has a higher floor than the other states: 0.005 in place of 0.001.
            EXPECT_GE(m_steps[i], 0.005f);
        }
        previous = state;
    }
    EXPECT_TRUE(cruised);
    EXPECT_TRUE(braked);
    // Cruising is (about) full speed along the curve.
    EXPECT_NEAR(*std::max_element(m_steps.begin(), m_steps.end()), most, 0.02f * most);
}

TEST_F(ovMoveEnthoranTest, ASlowFlightKeepsItsTopStepAndNoSpeedOrLengthStopsAtOnce)
{
    // Top speed 0.21: the step's upper bound lies below both lower bounds and is kept.
    ASSERT_TRUE(m_move->Start(mlVector3D(40.0f, 0.0f, 0.0f), 0.01f, 0.0f));
    // About 0.21 / 40 / 30 = 0.000175, well under 0.001. Raised to the lower bound, the body would
    // fly more than five times too fast.
    const float most = m_move->GetRate() * c_step;
    ASSERT_LT(most, 0.001f);
    m_states.clear();
    // 400 steps of 0.000175 cover about 0.07 of the curve, so the flight stays far from its end
    // and from braking.
    for (int i = 0; i < 400; ++i)
    {
        Step(*m_move);
        EXPECT_FLOAT_EQ(m_move->GetStep(), most);
    }
    m_move->SnapStop();

    // Without speed, or with nowhere to go, the body stays where it is.
    EXPECT_TRUE(m_move->Start(mlVector3D(40.0f, 0.0f, 0.0f), 0.0f, 0.0f));
    // Start returning true means that the plan was not refused, not that the body is under way, so
    // a caller has to ask IsMoving as well.
    EXPECT_FALSE(m_move->IsMoving());
    const mlVector3D here = m_actor->GetPosition();
    EXPECT_TRUE(m_move->Start(here, 1.0f, 0.0f));
    EXPECT_FALSE(m_move->IsMoving());
    EXPECT_EQ(m_move->GetVelocityState(), ovMoveEnthoran::Velocity_Stopped);
}

TEST_F(ovMoveEnthoranTest, TheWingBeatRampsToTheVelocityStatesSpeed)
{
    bkAnimationController* fly = Controller("FLY");
    // Each row is one update from one playback speed. Cruising steers to a speed between 1.2 and
    // 2.0, so it slows the wings from 2.0 and quickens them from 1.2. The result is held within
    // 1.2 to 2.0 at once, not by steps: 3.0 becomes 2.0 in a single update.
    struct Case
    {
        const char* what;
        float from;
        Velocity state;
        float to;
    } const cases[] = {
        {"accelerating up by 0.05", 1.2f, ovMoveEnthoran::Velocity_Accelerating, 1.25f},
        {"accelerating stops at 2.0", 1.98f, ovMoveEnthoran::Velocity_Accelerating, 2.0f},
        {"cruising down by 0.01", 2.0f, ovMoveEnthoran::Velocity_Cruising, 1.99f},
        {"cruising up by 0.01", 1.2f, ovMoveEnthoran::Velocity_Cruising, 1.21f},
        {"braking down by 0.01", 1.5f, ovMoveEnthoran::Velocity_Braking, 1.49f},
        {"stopped down by 0.01", 1.5f, ovMoveEnthoran::Velocity_Stopped, 1.49f},
        {"from above, clamped to 2.0", 3.0f, ovMoveEnthoran::Velocity_Stopped, 2.0f},
        {"from below, clamped to 1.2", 0.5f, ovMoveEnthoran::Velocity_Stopped, 1.2f},
    };
    for (const Case& c : cases)
    {
        m_actor->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_move->SnapStop();
        if (c.state != ovMoveEnthoran::Velocity_Stopped)
        {
            // A goal 200 away leaves room for full speed and a long cruise before the braking.
            ASSERT_TRUE(m_move->Start(mlVector3D(200.0f, 0.0f, 0.0f), 1.0f, 0.0f));
            // Into the state: cruising from a quarter of the way, braking near the end.
            for (int i = 0; i < 2000 && m_move->GetVelocityState() != c.state && m_move->IsMoving(); ++i)
                Step(*m_move);
            // The loop above also ends when the flight does or the count runs out, so the state
            // has to be confirmed before the wing beat is judged.
            ASSERT_EQ(m_move->GetVelocityState(), c.state) << c.what;
        }
        // Set after the state is reached, since the steps on the way there have been changing the
        // speed.
        fly->SetPlaybackSpeed(c.from);
        // No time passes, yet the speed still moves: the ramp is a fixed amount per update, not
        // per second.
        m_move->Update(0.0f);
        EXPECT_NEAR(fly->GetPlaybackSpeed(), c.to, 1e-5f) << c.what;
    }
    // Without the control the wing beat stays where it is put.
    m_move->SetAnimationSpeedControl(false);
    // Outside the range on purpose: if the control still worked, one step would pull 3.0 down to
    // 2.0.
    fly->SetPlaybackSpeed(3.0f);
    Step(*m_move);
    EXPECT_EQ(fly->GetPlaybackSpeed(), 3.0f);
}

TEST_F(ovMoveEnthoranTest, AShortHopFacesThePlayerAndASwoopPitchesHarder)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 20.0f, 0.0f));
    ASSERT_TRUE(m_move->Start(mlVector3D(9.0f, 0.0f, 0.0f), 1.0f, 0.0f));
    FlyOut();
    // The pitch limit belongs to the curve mode: 15 degrees for a hop and 30 for a swoop, as
    // checked further down.
    EXPECT_EQ(m_move->GetPitchDegrees(), 15.0f);
    // Turned from +x towards the player at +y, while flying along x.
    EXPECT_GT(Yaw(), 1.0f);
    EXPECT_NEAR(m_actor->GetPosition().x, 9.0f, 1e-3f);

    // The hop left the body turned to the player; facing +x again, the swoop sets out ahead.
    m_actor->SetOrientation(mlQuaternionIdentity);
    ASSERT_TRUE(m_move->Start(mlVector3D(40.0f, 15.0f, 0.0f), 1.0f, 0.0f));
    Step(*m_move);
    EXPECT_EQ(m_move->GetPitchDegrees(), 30.0f);
    for (int i = 0; i < 30; ++i)
        Step(*m_move);
    // Accelerating along the curve: nose down, so forward points below the horizon.
    EXPECT_LT(m_actor->GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)).z, 0.0f);
}

TEST_F(ovMoveEnthoranTest, TheFlightSoundPlaysEachTimeTheWingsPassItsTime)
{
    // The counter runs on over the whole test, so both parts compare it with a value taken just
    // before their flight.
    const uint32_t before = OneShotsStarted();
    ASSERT_TRUE(m_move->Start(mlVector3D(40.0f, 0.0f, 0.0f), 1.0f, 0.0f));
    // Two seconds of the one-second loop.
    for (int i = 0; i < 60; ++i)
        Step(*m_move);
    // At wing speeds from 1.2 to 2.0, two seconds run the one-second clip 2.4 to 4 times, which
    // gives the bounds of 2 and 4.
    const uint32_t played = OneShotsStarted() - before;
    EXPECT_GE(played, 2u);
    EXPECT_LE(played, 4u);

    // A copy that differs only in the sound, so silence in the second flight can come from nothing
    // else in the record.
    ovMoveEnthoranStaticData silent = m_record;
    silent.m_flightSound = ovSoundList::None;
    ovMoveEnthoran quiet(m_actor, &silent);
    const uint32_t again = OneShotsStarted();
    // The first flight has carried the body away from the origin, so going back there is a real
    // flight. Only the second move is stepped from here on.
    ASSERT_TRUE(quiet.Start(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 0.0f));
    for (int i = 0; i < 60; ++i)
        Step(quiet);
    EXPECT_EQ(OneShotsStarted(), again);
}

} // namespace enthoranMoveTest
