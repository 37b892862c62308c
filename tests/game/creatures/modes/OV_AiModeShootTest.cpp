// The shooting modes: the actor attack's turns, shots and waits, the three aiming modes with their
// reload chance, and the suppressing fire's fan, driven on a scripted body.

#include "game/creatures/modes/OV_AiModeShoot.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace aiModeShootTest
{

using ovTest::EventLog;
using ovTest::ScriptedAiCreature;
using ovTest::ScriptedBody;

// A binary fraction, so that waits end on a step.
constexpr float c_step = 0.125f;
// Turns the grid test's degrees into radians and gives the fan its step.
constexpr float c_pi = 3.14159265f;

// Compares axis by axis, so each component may be off by just under 1e-4; a NaN in either vector
// makes the result false.
bool Same(const mlVector3D& a, const mlVector3D& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// A caller that notes when it is resumed.
class Caller : public ovAiModeNoParams
{
public:
    // The tests pass null here: this mode is the bottom of the call chain and has nothing to
    // return to.
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    void Reset() override {}
    // Empty on purpose: a step taken after the attack has returned changes nothing, so the
    // counters and the log stay as the attack left them.
    void Update(float) override {}
    // Counts instead of setting a flag, so a test can tell one return from two. Nothing here
    // zeroes the count; tests that call a mode again do it themselves.
    void DoReturn(float) override { ++m_resumed; }
    int m_resumed = 0;
};

// Puts one creature under a caller that stands in for the mode above. A test calls an attack mode
// with m_caller, steps the creature's current mode, and reads the outcome from the log, the body's
// fields and m_resumed.
class ShootFixture : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        // The three nodes all lie at the origin, where the body is put too, so the player
        // positions in the tests are also offsets from node and body.
        StartLevel({{1, 0.0f, 0.0f, 0, 1, {}}, {2, 0.0f, 0.0f, 9, 1, {}}, {3, 0.0f, 0.0f, 10, 1, {}}});
        m_creature = std::make_unique<ScriptedAiCreature>(&Placement(40), &m_log);
        m_creature->Initialise(&m_body);
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
        m_body.m_node = &m_sceneNode;
        // The owner comes first: the caller has to belong to the creature before it can stand as
        // that creature's current mode.
        m_caller.SetOwner(m_creature.get());
        m_caller.Call(nullptr);
        // Tests compare the whole log, so entries made while setting up must be gone.
        m_log.clear();
    }
    void TearDown() override
    {
        // The creature was built from a placement of this level, so it has to go before the level
        // is taken down.
        m_creature.reset();
        ovTest::CommandNodeLevel::TearDown();
    }

    // One step of the creature's current mode; the commands that started end at once when asked.
    void Step(bool commandsEnd = true)
    {
        // The flags are cleared before the update, so a command started in one step is seen as
        // ended in the next. With false, running commands go on, which lets a test hold a turn
        // open.
        if (commandsEnd)
        {
            m_body.m_turnOnSpot.m_active = false;
            m_body.m_attack.m_active = false;
            m_body.m_squat.m_active = false;
            m_body.m_standup.m_active = false;
            m_body.m_reload.m_active = false;
            m_body.m_ambush.m_active = false;
        }
        // The current mode is looked up afresh in each step, so after a call or a return the next
        // step drives the new mode.
        m_creature->GetCurrentMode()->Update(c_step);
    }
    // Steps until the caller is resumed; the steps taken, or -1 after the limit.
    int RunToReturn(int limit = 200)
    {
        // The count is tested after the step: if m_resumed is still above zero from an earlier
        // run, this returns 1 after a single step.
        for (int i = 1; i <= limit; ++i)
        {
            Step();
            if (m_caller.m_resumed > 0)
                return i;
        }
        // Callers check for a result above 0, so running into the limit fails the test instead of
        // hanging it.
        return -1;
    }
    // The next draw of the game's sequence is the value.
    void NextDraw(uint32_t value) { m_random->Seed(shRandomGenerator::StateBefore(value)); }

    // Declared before the body and the creature, which both keep its address; members are
    // destroyed in reverse order, so the log outlives them.
    EventLog m_log;
    ScriptedBody m_body{&m_log};
    spSceneNode m_sceneNode;
    std::unique_ptr<ScriptedAiCreature> m_creature;
    Caller m_caller;
};

class ovAiModeActorAttackTest : public ShootFixture
{
};

TEST_F(ovAiModeActorAttackTest, ACountOfZeroReturnsAtOnceWithoutTurningOrFiring)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    for (bool tracking : {false, true})
    {
        // DoReturn adds to the count, so without this the second pass would expect 1 and find 2.
        m_caller.m_resumed = 0;
        m_creature->m_actorAttack.Call(&m_caller, 0, tracking);
        // One step is enough: the update finds no shot to fire and hands control back to the
        // caller before any turn is started.
        Step();
        EXPECT_EQ(m_caller.m_resumed, 1) << tracking;
        EXPECT_EQ(m_creature->GetCurrentMode(), &m_caller);
        EXPECT_TRUE(m_log.empty()) << tracking;
    }
}

TEST_F(ovAiModeActorAttackTest, ATrackingShotWaitsForUnderOneDegreeOfYawLeft)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    // One degree is about 0.01745 rad, so 0.0175 lies just above the limit and 0.0174 just below.
    // The negative values show that the size of the angle counts, not its sign.
    const struct
    {
        float yaw;
        bool fires;
    } cases[] = {{0.5f, false},   {0.0175f, false}, {-0.0175f, false},
                 {0.0174f, true}, {-0.0174f, true}, {0.0f, true}};
    for (const auto& c : cases)
    {
        m_log.clear();
        m_body.m_remainingYaw = c.yaw;
        m_creature->m_actorAttack.Call(&m_caller, 1, true);
        EXPECT_TRUE(m_creature->m_actorAttack.IsTracking());
        // This step starts the turn. The next two keep it running, so a shot can come from the
        // small yaw left and not from the turn having ended.
        Step();
        Step(false);
        Step(false);
        EXPECT_EQ(m_log, c.fires ? EventLog({"StartTurnOnSpot true", "StartAttack"})
                                 : EventLog({"StartTurnOnSpot true"}))
            << c.yaw;
        // The attack has not returned in any of the cases, so it is reset and the caller made
        // current again by hand. The flags are cleared as well, because the last steps left them
        // set.
        m_creature->m_actorAttack.Reset();
        m_caller.Call(nullptr);
        m_body.m_turnOnSpot.m_active = false;
        m_body.m_attack.m_active = false;
    }
}

TEST_F(ovAiModeActorAttackTest, ATrackingAttackOfTheActorFollowsThePlayerWithBothControls)
{
    ovTest::RecordingCreature& player = PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    m_body.m_trackingAttack = true;
    // The call asks for no tracking; the body's tracking attack turns it on all the same.
    m_creature->m_actorAttack.Call(&m_caller, 1, false);
    EXPECT_TRUE(m_creature->m_actorAttack.IsTracking());
    EXPECT_EQ(m_body.m_turnInterest.GetInterestType(), ovActorInterestPointInfo2::InterestType_Creature);
    // Both controls refer to the creature itself and not to a point, so they need no update when
    // the player moves.
    EXPECT_EQ(m_body.m_turnInterest.GetInterestCreature(), &player);
    EXPECT_EQ(m_body.m_targetInterest.GetInterestCreature(), &player);
    // The last shot stops the tracking turn.
    m_body.m_remainingYaw = 0.0f;
    EXPECT_GT(RunToReturn(), 0);
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot true", "StartAttack", "StopTurnOnSpot"}));
}

TEST_F(ovAiModeActorAttackTest, AnUntrackedShotGoesWhenTheTurnHasEndedWhereverItStopped)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    m_body.m_remainingYaw = 2.0f;
    // The yaw left is 2 rad, far over the one degree a tracking shot would wait for. It must have
    // no influence here.
    m_creature->m_actorAttack.Call(&m_caller, 1, false);
    EXPECT_FALSE(m_creature->m_actorAttack.IsTracking());
    Step();
    Step(false);
    Step(false);
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false"}));
    // Now the turn is seen as ended, and the shot starts within the same update.
    Step();
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false", "StartAttack"}));
    // No stop of the turn on the way out.
    EXPECT_GT(RunToReturn(), 0);
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false", "StartAttack"}));
}

TEST_F(ovAiModeActorAttackTest, ThreeAttacksAreSeparatedByTwoWaitsOfOneSecondScaledBySpeed)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    for (float scale : {1.0f, 0.5f})
    {
        m_body.m_speedScale = scale;
        m_body.m_attacksStarted.clear();
        m_caller.m_resumed = 0;
        // An arbitrary number that the attack has to hand to the body unchanged for all three
        // shots.
        m_body.m_attackNumber = 7;
        m_creature->m_actorAttack.Call(&m_caller, 3, false);
        std::vector<int> shots;
        int steps = 0;
        for (; steps < 200 && m_caller.m_resumed == 0; ++steps)
        {
            // The body adds an entry for every attack started, so a list that grew during the step
            // marks that step as a shot.
            const size_t before = m_body.m_attacksStarted.size();
            Step();
            if (m_body.m_attacksStarted.size() != before)
                shots.push_back(steps);
        }
        ASSERT_EQ(shots.size(), 3u) << scale;
        EXPECT_EQ(m_body.m_attacksStarted, std::vector<int>({7, 7, 7}));
        // Between two shots: the shot's end, the wait, and the turn (started and ended).
        const int waitSteps = static_cast<int>(1.0f / scale / c_step);
        // At scale 1.0 the wait takes 1 / 0.125 = 8 steps and the shots lie 10 apart; at 0.5 it
        // takes 16 and they lie 18 apart.
        EXPECT_EQ(shots[1] - shots[0], waitSteps + 2) << scale;
        EXPECT_EQ(shots[2] - shots[1], waitSteps + 2) << scale;
    }
}

class ovAiModeShootGridWiseTest : public ShootFixture
{
};

TEST_F(ovAiModeShootGridWiseTest, TheNearestOfTheFourDirectionsWinsAndTheEarlierOfTwoEqual)
{
    m_creature->SetCommandNode(Node(1));
    // The first three cases are ties: (5, 5) is 45 degrees from both 0 and 90, and 0 wins; (5, -5)
    // ties 0 with 270, and (-5, 5) ties 90 with 180. The others are clear: (1, 8) has a bearing of
    // about 83 degrees and goes to 90.
    const struct
    {
        float x, y;
        float degrees; // the chosen facing
    } cases[] = {{5.0f, 5.0f, 0.0f},    {5.0f, -5.0f, 0.0f},   {-5.0f, 5.0f, 90.0f}, {1.0f, 8.0f, 90.0f},
                 {-8.0f, 1.0f, 180.0f}, {1.0f, -8.0f, 270.0f}, {8.0f, 0.5f, 0.0f}};
    for (const auto& c : cases)
    {
        PlacePlayer(mlVector3D(c.x, c.y, 0.0f));
        m_creature->m_shootGridWise.Call(&m_caller);
        Step();
        // The first step picks the direction, sets both controls and calls the actor attack, so
        // they can be read before anything has turned.
        EXPECT_EQ(m_creature->GetCurrentMode(), &m_creature->m_actorAttack);
        const float expected = c.degrees * c_pi / 180.0f;
        EXPECT_EQ(m_body.m_turnInterest.GetInterestType(),
                  ovActorInterestPointInfo2::InterestType_AbsoluteOrientation);
        // Comparing the turned x axis with cosine and sine avoids the wrap of the angle: 270 and
        // -90 degrees give the same vector.
        const mlVector3D facing =
            m_body.m_turnInterest.GetInterestOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
        // Within the engine's fast angle functions.
        EXPECT_NEAR(facing.x, std::cos(expected), 2e-3f) << c.x << " " << c.y;
        EXPECT_NEAR(facing.y, std::sin(expected), 2e-3f) << c.x << " " << c.y;
        // The aim is a point 50 units from the body, so an error of 2e-3 in the direction grows to
        // 0.1 here; hence the wider tolerance.
        const mlVector3D aim = *m_body.m_targetInterest.GetInterestPositionAbsolute();
        EXPECT_NEAR(aim.x, 50.0f * std::cos(expected), 0.1f);
        EXPECT_NEAR(aim.y, 50.0f * std::sin(expected), 0.1f);
        // The attack was left after its first step. The called mode is reset, then the one that
        // called it, and the caller becomes current for the next case.
        m_creature->m_actorAttack.Reset();
        m_creature->m_shootGridWise.Reset();
        m_caller.Call(nullptr);
    }
}

class ovAiModeShootAtPlayerTest : public ShootFixture
{
};

TEST_F(ovAiModeShootAtPlayerTest, AimsAtThePlayersFirstPointThenReloadsOnceInFiveDraws)
{
    // The first of the player's target points, not its feet.
    const mlVector3D point(10.0f, 0.0f, 1.5f);
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f)).SetTargetPoints({point, mlVector3D(10.0f, 0.0f, 0.5f)});
    // A fifth of the 65536 values of 16 bits is 13107.2, so 13107 still reloads and 13108 does
    // not. The last case has a draw that would reload but no reload mode, and falls back to the
    // wait.
    const struct
    {
        uint32_t draw;
        bool hasReload;
        bool reloads;
    } cases[] = {
        {0, true, true}, {13107, true, true}, {13108, true, false}, {65535, true, false}, {0, false, false}};
    for (const auto& c : cases)
    {
        m_log.clear();
        m_caller.m_resumed = 0;
        m_creature->m_hasReload = c.hasReload;
        m_creature->m_shootAtPlayer.Call(&m_caller);
        // Seeded right before the steps: any other draw taken between here and the choice to
        // reload would use up the value.
        NextDraw(c.draw);
        Step();
        EXPECT_TRUE(Same(*m_body.m_turnInterest.GetInterestPositionAbsolute(), point));
        EXPECT_TRUE(Same(*m_body.m_targetInterest.GetInterestPositionAbsolute(), point));
        // Turn, shot, then the follow-up as the attack returns.
        while (m_creature->GetCurrentMode() == &m_creature->m_actorAttack)
            Step();
        if (c.reloads)
        {
            EXPECT_EQ(m_creature->GetCurrentMode(), &m_creature->m_reload) << c.draw;
        }
        else
        {
            ASSERT_EQ(m_creature->GetCurrentMode(), &m_creature->m_wait) << c.draw;
            // The wait was called in the step just taken and has not been updated yet, so its full
            // second is left.
            EXPECT_EQ(m_creature->m_wait.GetTimeLeft(), 1.0f);
        }
        // Both follow-ups must lead back to the caller. The wait writes nothing to the log, the
        // reload does.
        EXPECT_GT(RunToReturn(), 0);
        EXPECT_EQ(m_log, c.reloads ? EventLog({"StartTurnOnSpot false", "StartAttack", "StartReload"})
                                   : EventLog({"StartTurnOnSpot false", "StartAttack"}));
    }
}

TEST_F(ovAiModeShootAtPlayerTest, WithoutAPlayerTheModeWaitsInItsState)
{
    // No player has been placed, so the mode has no target. It must neither start a command nor
    // return to the caller.
    m_creature->m_shootAtPlayer.Call(&m_caller);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(m_creature->GetCurrentMode(), &m_creature->m_shootAtPlayer);
    EXPECT_EQ(m_creature->m_shootAtPlayer.GetState(), 0);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovAiModeShootAtPlayerTest, ShootStraightAimsAlongTheNodesFacing)
{
    // The player stands behind and to the side, so aiming at him by mistake would give a clearly
    // different result.
    PlacePlayer(mlVector3D(-10.0f, 3.0f, 0.0f));
    m_creature->SetCommandNode(Node(1));
    m_body.m_position = mlVector3D(2.0f, 1.0f, 0.0f);
    m_creature->m_shootStraight.Call(&m_caller);
    Step();
    EXPECT_NEAR(ovScriptRoutines::ExtractSafeAxisZ(m_body.m_turnInterest.GetInterestOrientation()), 0.0f,
                1e-6f);
    // 50 units along the node's facing, measured from the body at (2, 1) and not from the node at
    // the origin: 2 + 50 = 52.
    EXPECT_TRUE(Same(*m_body.m_targetInterest.GetInterestPositionAbsolute(), mlVector3D(52.0f, 1.0f, 0.0f)));
    EXPECT_GT(RunToReturn(), 0);
}

class ovAiModeSuppressingFireTest : public ShootFixture
{
};

TEST_F(ovAiModeSuppressingFireTest, FiveShotsSweepAcrossThePlayersBearingThenItReturns)
{
    // The body faces 0.25 rad; the player lies 0.5 rad further round.
    m_body.m_orientation = mlQuaternion(std::cos(0.125f), 0.0f, 0.0f, std::sin(0.125f));
    // 0.25 + 0.5 = 0.75 rad. With the body's own facing left out the middle shot would go to 0.5,
    // with it added twice to 1.0.
    PlacePlayer(mlVector3D(10.0f * std::cos(0.75f), 10.0f * std::sin(0.75f), 0.0f));
    m_creature->m_suppressingFire.Call(&m_caller);
    std::vector<float> yaws;
    int lastShot = 0;
    int steps = 0;
    for (; steps < 200 && m_caller.m_resumed == 0; ++steps)
    {
        const size_t before = m_body.m_attacksStarted.size();
        Step();
        if (m_body.m_attacksStarted.size() != before)
        {
            // Read in the step of the shot, before the mode sets the next angle of the fan.
            yaws.push_back(m_body.m_turnInterest.GetInterestAngles().z);
            lastShot = steps;
        }
    }
    // An assertion, because the checks below index all five yaws.
    ASSERT_EQ(yaws.size(), 5u);
    EXPECT_EQ(m_body.m_turnInterest.GetInterestType(),
              ovActorInterestPointInfo2::InterestType_AbsoluteAngles);
    // Centred on the bearing (within the engine's fast angle functions), a sixteenth turn apart.
    EXPECT_NEAR(yaws[2], 0.75f, 1e-2f);
    // The step c_pi / 16 is about 0.196 rad, so the yaws run from -0.393 to +0.393 around the
    // middle one. The tolerance is tighter than for the bearing, whose error is common to all five
    // and drops out of the difference.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(yaws[i] - yaws[2], static_cast<float>(i - 2) * c_pi / 16.0f, 1e-5f) << i;
    // The shot ends, a wait of nothing, the last look at the fan and its wait, the return.
    EXPECT_EQ(steps - 1 - lastShot, 3);
    EXPECT_EQ(m_log.front(), "StartTurnOnSpot false");
}

TEST_F(ovAiModeSuppressingFireTest, ACallAllocatesNothing)
{
    // The player is placed before the counter exists, so what that allocates does not count.
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    kswTest::AllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        m_creature->m_suppressingFire.Call(&m_caller);
        m_creature->m_suppressingFire.Reset();
    }
    EXPECT_EQ(counter.GetHeapCount(), 0);
    // The loop ended with a reset, so the five angles outlast it.
    EXPECT_EQ(m_creature->m_suppressingFire.GetAngleCount(), 5);
}

TEST_F(ovAiModeActorAttackTest, ModesUpdatedBeforeAnyCallStopWithTheirMessages)
{
    ScriptedAiCreature& c = *m_creature;
    // The messages are regular expressions, hence the escaped brackets.
    const struct
    {
        ovAiMode* mode;
        const char* message;
    } cases[] = {
        {&c.m_actorAttack, "\\[ovAiModeActorAttack::Update\\] - Entered an unknown state."},
        {&c.m_shootAtPlayer, "\\[ovAiModeShootAtPlayer::Update\\] - Entered an unknown state."},
        {&c.m_shootStraight, "\\[ovAiModeShootStraight::Update\\] - Entered an unknown state."},
        {&c.m_shootGridWise, "\\[ovAiModeShootGridWise::Update\\] - Entered an unknown state."},
        {&c.m_suppressingFire, "\\[ovAiModeSuppressingFire::Update\\] - Entered an unknown state."},
        {&c.m_squatAttackMode, "\\[ovAiModeSquatAttack::Update\\] - Entered an unknown state."},
        {&c.m_ambushAttackMode, "\\[ovAiModeAmbushAttack::Update\\] - Entered an unknown state."},
    };
    // Each death test runs its statement in a child process, so the modes here stay untouched for
    // the next case. The fatal message has to go to stderr, where the test looks for it.
    for (const auto& k : cases)
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                k.mode->Update(c_step);
            },
            k.message)
            << k.message;
    // The tracking update has the same message.
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    // Called as tracking and reset before any step: the update then has no valid state to act on.
    c.m_actorAttack.Call(&m_caller, 1, true);
    c.m_actorAttack.Reset();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            c.m_actorAttack.Update(c_step);
        },
        "\\[ovAiModeActorAttack::Update\\] - Entered an unknown state.");
}

} // namespace aiModeShootTest
