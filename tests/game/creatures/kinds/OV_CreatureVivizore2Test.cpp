// The Vivizore: its flock charge and its boss-spawned start, driven on a scripted body in a sub-level
// whose player and command nodes are the game's own; the two shared flocks are the charge modes' own.

#include "game/creatures/kinds/OV_CreatureVivizore2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/kinds/OV_VivizoreFlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vivizoreTest
{

using ovTest::EventLog;
using Charge = ovAiModeVivizoreChargeUsingBoids;

// A quarter is exact in binary, so twenty steps add up to exactly the 5 seconds of the rejoin
// timer.
constexpr float c_step = 0.25f;

// Unlike a fixture with one creature, this one lets a test make several Vivizores, each on its own
// body. All bodies write to the one m_log, so a test that wants the events of a single Vivizore
// clears the log and then updates only that one.
class ovAiModeVivizoreChargeUsingBoidsTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    }
    void TearDown() override
    {
        // The flocks end with the last charge mode, so the creatures go first and the stray boids,
        // which the flocks refer to by plain pointer, are freed after them. The bodies are left to
        // the fixture's own destruction and so outlive the creatures using them.
        m_creatures.clear();
        m_extra.clear();
        ovTest::CommandNodeLevel::TearDown();
    }

    // A Vivizore in play on its own scripted body at the point.
    ovCreatureVivizore2& Make(const mlVector3D& at)
    {
        // Each body is allocated on its own because the creature keeps its address; bodies held by
        // value would move when the vector grows.
        m_bodies.push_back(std::make_unique<ovTest::ScriptedBody>(&m_log));
        m_creatures.push_back(std::make_unique<ovCreatureVivizore2>(&Placement(50 + static_cast<int>(m_creatures.size()))));
        m_creatures.back()->Initialise(m_bodies.back().get());
        m_bodies.back()->m_position = at;
        return *m_creatures.back();
    }
    // The index counts bodies in the order they were made. It matches the index in m_creatures
    // only until the creatures are cleared, since the bodies stay.
    ovTest::ScriptedBody& Body(size_t i = 0) { return *m_bodies[i]; }
    // A stray boid to weigh a flock.
    void Weigh(int flock)
    {
        // At least one Vivizore must exist before this is called, otherwise GetFlock returns null.
        // The flock does not own the boid; m_extra keeps it alive.
        m_extra.push_back(std::make_unique<ovVivizoreBoid>());
        Charge::GetFlock(flock)->AttachBoid(m_extra.back().get());
    }
    static bool InFlock(const Charge& charge, int flock)
    {
        const ovVivizoreBoidGroup* group = Charge::GetFlock(flock);
        for (int i = 0; i < group->GetBoidCount(); ++i)
            if (group->GetBoid(i) == charge.GetBoid())
                return true;
        return false;
    }

    EventLog m_log;
    std::vector<std::unique_ptr<ovTest::ScriptedBody>> m_bodies;
    std::vector<std::unique_ptr<ovCreatureVivizore2>> m_creatures;
    std::vector<std::unique_ptr<ovVivizoreBoid>> m_extra;
};

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, TheFlocksLiveAsLongAsAChargeMode)
{
    EXPECT_EQ(Charge::GetFlock(0), nullptr);
    {
        // Building the creatures is enough to bring up the flocks: neither has a body or has been
        // called. The two share one pair of flocks, and the count of 2 is that of their charge
        // modes.
        ovCreatureVivizore2 a(&Placement(60));
        ovCreatureVivizore2 b(&Placement(61));
        EXPECT_EQ(Charge::GetReferenceCount(), 2);
        ASSERT_NE(Charge::GetFlock(0), nullptr);
        ASSERT_NE(Charge::GetFlock(1), nullptr);
        EXPECT_NE(Charge::GetFlock(0), Charge::GetFlock(1));
        EXPECT_FALSE(a.GetFlockCharge().GetBoid()->IsActive());
        EXPECT_EQ(a.GetFlockCharge().GetState(), Charge::State_Reset);
    }
    EXPECT_EQ(Charge::GetReferenceCount(), 0);
    EXPECT_EQ(Charge::GetFlock(0), nullptr);
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, ACallJoinsTheFlockWithFewerBoidsFlockZeroOnATie)
{
    // The weights are the boids in each flock before the call. With 3 and 1 the Vivizore joins
    // flock 1; with 2 and 2 neither has fewer, and flock 0 wins.
    const struct
    {
        int weight0, weight1, joins;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {2, 2, 0}, {3, 1, 1}};
    for (const auto& c : cases)
    {
        // The Vivizore is made before the weighing because the flocks exist only while a charge
        // mode does.
        ovCreatureVivizore2& vivizore = Make(mlVector3D(20.0f, 0.0f, 0.0f));
        for (int i = 0; i < c.weight0; ++i)
            Weigh(0);
        for (int i = 0; i < c.weight1; ++i)
            Weigh(1);
        Charge& charge = vivizore.GetFlockCharge();
        charge.Call(nullptr);
        EXPECT_TRUE(InFlock(charge, c.joins)) << c.weight0 << " " << c.weight1;
        EXPECT_FALSE(InFlock(charge, 1 - c.joins));
        EXPECT_TRUE(charge.GetBoid()->IsActive());
        EXPECT_EQ(charge.GetBoid()->GetPosition().x, 20.0f);
        EXPECT_EQ(charge.GetBoid()->GetHeading().x, 1.0f) << "the body's facing, +X without a node";
        // The creature's reset takes the boid out of both flocks.
        vivizore.ResetAllModes();
        EXPECT_FALSE(InFlock(charge, 0) || InFlock(charge, 1));
        EXPECT_FALSE(charge.GetBoid()->IsActive());
        // With the only Vivizore gone the flocks are gone too, so the next case weighs new, empty
        // ones. The stray boids must still be alive at that moment and are freed afterwards.
        m_creatures.clear();
        m_extra.clear();
    }
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, ExactlyThreeUnitsIsNotNearAndTheVivizoreRunsWithItsBoid)
{
    const struct
    {
        float playerX;
        bool near;
    } cases[] = {{3.0f, false}, {2.999f, true}, {8.0f, false}};
    for (const auto& c : cases)
    {
        // The height of 5 is there to be ignored: at 2.999 along X the player is almost 6 units
        // away in space but still counts as near.
        PlacePlayer(mlVector3D(c.playerX, 0.0f, 5.0f));
        ovCreatureVivizore2& vivizore = Make(mlVector3D(0.0f, 0.0f, 0.0f));
        Charge& charge = vivizore.GetFlockCharge();
        charge.Call(nullptr);
        // Set after the call, which places the boid at the body. The player has y 0 and the boid y
        // 7, so the move target's y tells which of the two the Vivizore runs to.
        charge.GetBoid()->SetPosition(mlVector3D(1.0f, 7.0f, 0.0f));
        m_log.clear();
        charge.Update(c_step);
        if (c.near)
        {
            EXPECT_EQ(m_log, EventLog({"StopMove", "StartTurnOnSpot false"})) << c.playerX;
            EXPECT_EQ(charge.GetState(), Charge::State_Face);
            EXPECT_FALSE(charge.GetBoid()->IsActive());
        }
        else
        {
            EXPECT_EQ(m_log, EventLog({"StartMove"})) << c.playerX;
            EXPECT_EQ(Body(m_bodies.size() - 1).m_moveTarget.y, 7.0f) << "to the boid";
            EXPECT_EQ(charge.GetState(), Charge::State_Run);
        }
    }
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, AReleasedVivizoreChargesThePlayerFromWhereItsBoidWaits)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    ovCreatureVivizore2& vivizore = Make(mlVector3D(0.0f, 0.0f, 0.0f));
    Charge& charge = vivizore.GetFlockCharge();
    charge.Call(nullptr);
    charge.GetBoid()->SetActive(false);
    // The body is moved after the call so that the boid has to be brought along by the update.
    // From (2, 3) the player at (10, 0) is about 8.5 units away, well outside the near limit, so
    // the charge stays in the run.
    Body().m_position = mlVector3D(2.0f, 3.0f, 0.0f);
    m_log.clear();
    charge.Update(c_step);
    // The inactive boid waits where the Vivizore stands; the Vivizore runs at the player.
    EXPECT_EQ(charge.GetBoid()->GetPosition().x, 2.0f);
    EXPECT_EQ(charge.GetBoid()->GetPosition().y, 3.0f);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(Body().m_moveTarget.x, 10.0f);
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, AfterTheLeapItRejoinsTheFlockMovingEveryUpdateForFiveSeconds)
{
    PlacePlayer(mlVector3D(1.0f, 0.0f, 0.0f));
    ovCreatureVivizore2& vivizore = Make(mlVector3D(0.0f, 0.0f, 0.0f));
    Charge& charge = vivizore.GetFlockCharge();
    charge.Call(nullptr);
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_Face);
    // Still turning: no attack.
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_Face);
    Body().m_turnOnSpot.m_active = false;
    m_log.clear();
    charge.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartAttack"}));
    ASSERT_EQ(charge.GetState(), Charge::State_Attack);
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_Attack) << "the leap still runs";
    Body().m_attack.m_active = false;
    // The first update after the leap has ended sets the timer and wakes the boid, which was put
    // to sleep when the Vivizore turned to face the player.
    charge.Update(c_step);
    ASSERT_EQ(charge.GetState(), Charge::State_Rejoin);
    EXPECT_EQ(charge.GetRejoinTimer(), 5.0f);
    EXPECT_TRUE(charge.GetBoid()->IsActive());
    // Not ready to move, and moving anyway at every update until the five seconds are out.
    Body().m_move.m_ready = false;
    m_log.clear();
    int updates = 0;
    // The bound of 100 keeps a charge that never leaves the rejoin from hanging the test.
    while (charge.GetState() == Charge::State_Rejoin && updates < 100)
    {
        charge.Update(c_step);
        ++updates;
    }
    EXPECT_EQ(updates, 20);
    // Of the 20 updates the last one brings the timer to zero and goes over to the run without a
    // move, which leaves 19. The player is 1 unit away throughout, yet no stop or turn is logged:
    // the rejoin does not look for a new leap.
    EXPECT_EQ(m_log, EventLog(19, "StartMove"));
    EXPECT_EQ(charge.GetState(), Charge::State_Run);
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, WithoutAPlayerTheChargeWaitsInItsState)
{
    ovCreatureVivizore2& vivizore = Make(mlVector3D(0.0f, 0.0f, 0.0f));
    Charge& charge = vivizore.GetFlockCharge();
    charge.Call(nullptr);
    m_log.clear();
    for (int i = 0; i < 4; ++i)
        charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Run);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(charge.GetPlayer(), nullptr);
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, BothModesStopWithTheirMessageAfterAResetWithoutACall)
{
    ovCreatureVivizore2& vivizore = Make(mlVector3D(0.0f, 0.0f, 0.0f));
    // Each of these statements dies in its own child process, so the second one still finds the
    // Vivizore as it was built, with both modes in their reset state.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            vivizore.GetFlockCharge().Update(c_step);
        },
        "\\[ovAiModeVivizoreChargeUsingBoids::Update\\] - Entered an unknown state.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            vivizore.GetSpawnedByBoss().Update(c_step);
        },
        "\\[ovAiModeVivizoreSpawnedByBoss::Update\\] - Entered an unknown state.");
}

TEST_F(ovAiModeVivizoreChargeUsingBoidsTest, ABossSpawnedVivizoreStandsUpThenTakesTheChargeOfOptionFive)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    ovCreatureVivizore2& vivizore = Make(mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(vivizore.GetModeActionOption(15), &vivizore.GetSpawnedByBoss());
    ovAiModeVivizoreSpawnedByBoss& spawned = vivizore.GetSpawnedByBoss();
    spawned.Call(nullptr);
    EXPECT_EQ(spawned.GetState(), ovAiModeVivizoreSpawnedByBoss::State_WaitToStand);
    // While the body cannot stand up the mode holds back the alert as well, so the log stays
    // empty.
    Body().m_standup.m_ready = false;
    m_log.clear();
    spawned.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    Body().m_standup.m_ready = true;
    spawned.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"SetAlert", "StartStandup"}));
    EXPECT_TRUE(Body().m_alert);
    EXPECT_EQ(spawned.GetState(), ovAiModeVivizoreSpawnedByBoss::State_Standing);
    spawned.Update(c_step);
    EXPECT_EQ(vivizore.GetCurrentMode(), &spawned) << "still standing up";
    Body().m_standup.m_active = false;
    // Handing over is a Call with the spawn mode as the caller, which is why the charge is already
    // in its run and no longer in the reset state that would stop the game.
    spawned.Update(c_step);
    EXPECT_EQ(vivizore.GetCurrentMode(), &vivizore.GetFlockCharge());
    EXPECT_EQ(vivizore.GetFlockCharge().GetCaller(), &spawned);
    EXPECT_EQ(vivizore.GetFlockCharge().GetState(), Charge::State_Run);
}

} // namespace vivizoreTest
