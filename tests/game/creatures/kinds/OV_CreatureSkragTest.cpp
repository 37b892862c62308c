// The Skrag: a Vivizore with its own lone charge, driven on a scripted body with the game's player.

#include "game/creatures/kinds/OV_CreatureSkrag.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/kinds/OV_VivizoreFlock.h"

#include <gtest/gtest.h>

#include <memory>

namespace skragTest
{

using ovTest::EventLog;
using Charge = ovAiModeVivizoreCharge;

constexpr float c_step = 0.25f;

// Each test gets a fresh one-node level and a Skrag already initialised on a scripted body at the
// origin. The body notes the actions it starts in m_log, and a test ends a turn or a leap by
// clearing that action's m_active flag.
class ovAiModeVivizoreChargeTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        m_skrag = std::make_unique<ovCreatureSkrag>(&Placement(50));
        m_skrag->Initialise(&m_body);
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The Skrag goes while its level still stands and before m_body, to which it holds a
        // pointer.
        m_skrag.reset();
        ovTest::CommandNodeLevel::TearDown();
    }

    Charge& Called()
    {
        Charge& charge = m_skrag->GetSkragCharge();
        // Call puts the charge into the run, from a reset as well as from the facing an earlier
        // case ended in. The log is cleared afterwards so that it holds only what later updates
        // do.
        charge.Call(nullptr);
        m_log.clear();
        return charge;
    }
    // From the run, facing and leaping at a player 2 units ahead, to the end of the leap.
    Charge& Leapt()
    {
        // The Skrag stands at the origin, so 2 units is under the limit of 3: the first update
        // stops it and begins the turn, the second finds the turn over and leaps.
        PlacePlayer(mlVector3D(2.0f, 0.0f, 0.0f));
        Charge& charge = Called();
        charge.Update(c_step);
        m_body.m_turnOnSpot.m_active = false;
        charge.Update(c_step);
        EXPECT_EQ(charge.GetState(), Charge::State_Attack);
        // Ends the leap without telling the charge, which stays in State_Attack until the caller's
        // next update decides what follows.
        m_body.m_attack.m_active = false;
        m_log.clear();
        return charge;
    }

    EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureSkrag> m_skrag;
};

TEST_F(ovAiModeVivizoreChargeTest, TheSkragTakesItsOwnChargeAndBodyAndKeepsItsBoidOutOfTheFlocks)
{
    EXPECT_EQ(m_skrag->GetActorName(), "ovActorSkrag");
    EXPECT_EQ(m_skrag->GetModeCharge(), &m_skrag->GetSkragCharge());
    EXPECT_EQ(m_skrag->GetModeActionOption(5), &m_skrag->GetSkragCharge());
    EXPECT_EQ(m_skrag->GetModeSpawnedByBoss(), &m_skrag->GetSpawnedByBoss());
    EXPECT_EQ(m_skrag->GetSkragCharge().GetState(), Charge::State_Reset);
    // Its flock charge keeps the flocks alive but holds no boid in them.
    EXPECT_EQ(ovAiModeVivizoreChargeUsingBoids::GetReferenceCount(), 1);
    EXPECT_EQ(ovAiModeVivizoreChargeUsingBoids::GetFlock(0)->GetBoidCount(), 0);
    EXPECT_EQ(ovAiModeVivizoreChargeUsingBoids::GetFlock(1)->GetBoidCount(), 0);
}

TEST_F(ovAiModeVivizoreChargeTest, AtExactlyThreeUnitsTheSkragKeepsRunningAtThePlayer)
{
    const struct
    {
        float playerY;
        bool near;
    } cases[] = {{3.0f, false}, {2.999f, true}, {-12.0f, false}};
    for (const auto& c : cases)
    {
        // The height of 4 must not count: with playerY 2.999 the distance in space is about 5, yet
        // the player is near. On the ground plane the limit is a strict less-than, so 3.0 itself
        // keeps the Skrag running.
        PlacePlayer(mlVector3D(0.0f, c.playerY, 4.0f));
        // The near case leaves its turn active on the shared body; ending it here gives the next
        // case an idle body.
        m_body.m_turnOnSpot.m_active = false;
        Charge& charge = Called();
        charge.Update(c_step);
        if (c.near)
        {
            EXPECT_EQ(m_log, EventLog({"StopMove", "StartTurnOnSpot false"}));
            EXPECT_EQ(charge.GetState(), Charge::State_Face);
        }
        else
        {
            EXPECT_EQ(m_log, EventLog({"StartMove"}));
            EXPECT_EQ(m_body.m_moveTarget.y, c.playerY);
            EXPECT_EQ(charge.GetState(), Charge::State_Run);
        }
    }
}

TEST_F(ovAiModeVivizoreChargeTest, APlayerStillCloseAfterTheLeapTakesTheFollowThroughAlongTheFacing)
{
    Charge& charge = Leapt();
    // Facing +Y: the follow-through ends 3.5 along it.
    m_body.m_orientation = mlQuaternion(mlAxis_Z, 1.5707964f);
    // A quarter turn about Z swings the facing from +X to +Y, so the target is (0, 3.5). The
    // player is still at (2, 0), which shows that the move ignores where the player is.
    charge.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_NEAR(m_body.m_moveTarget.x, 0.0f, 2e-3f);
    EXPECT_NEAR(m_body.m_moveTarget.y, 3.5f, 2e-3f);
    EXPECT_EQ(charge.GetState(), Charge::State_FollowThrough);
    // Until within 0.2 units of it.
    m_body.m_moveLeftSquared = 0.05f;
    charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_FollowThrough);
    // The distance left is squared, and 0.2 squared is 0.04: 0.05 is still too far, 0.039 is close
    // enough.
    m_body.m_moveLeftSquared = 0.039f;
    charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Run);
}

TEST_F(ovAiModeVivizoreChargeTest, APlayerBeyondThreeUnitsAfterTheLeapIsChasedAtOnce)
{
    Charge& charge = Leapt();
    PlacePlayer(mlVector3D(6.0f, 0.0f, 0.0f));
    // This update only changes the state; the move to the player starts with the next one.
    charge.Update(c_step);
    EXPECT_TRUE(m_log.empty()) << "no follow-through move";
    EXPECT_EQ(charge.GetState(), Charge::State_Run);
    charge.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    EXPECT_EQ(m_body.m_moveTarget.x, 6.0f);
}

TEST_F(ovAiModeVivizoreChargeTest, TheChargeWaitsForTheBodyAndThePlayer)
{
    // No player: nothing in the run or after the leap.
    Charge& charge = Called();
    charge.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(charge.GetState(), Charge::State_Run);
    // A body not ready to move: nothing.
    PlacePlayer(mlVector3D(9.0f, 0.0f, 0.0f));
    m_body.m_move.m_ready = false;
    charge.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    // A turn not ready: it stops and tries again.
    PlacePlayer(mlVector3D(1.0f, 0.0f, 0.0f));
    m_body.m_move.m_ready = true;
    m_body.m_turnOnSpot.m_ready = false;
    // The stop comes before the turn is asked for, so it is logged although no turn begins. The
    // state moves on to State_Face only once a turn has started.
    charge.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"StopMove"}));
    EXPECT_EQ(charge.GetState(), Charge::State_Run);
    // A leap not ready: it keeps facing.
    m_body.m_turnOnSpot.m_ready = true;
    m_body.m_attack.m_ready = false;
    charge.Update(c_step);
    m_body.m_turnOnSpot.m_active = false;
    charge.Update(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_Face);
}

TEST_F(ovAiModeVivizoreChargeTest, AnUpdateAfterAResetWithoutACallStopsWithItsMessage)
{
    // The statement runs in a child process, so the fatal stop leaves this process and its m_skrag
    // unchanged. The expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_skrag->GetSkragCharge().Update(c_step);
        },
        "\\[ovAiModeVivizoreCharge::Update\\] - Entered an unknown state.");
    // A return resumes the state the call left (reset): fatal too.
    Charge& charge = Called();
    EXPECT_EQ(charge.GetResumeState(), Charge::State_Reset);
}

} // namespace skragTest
