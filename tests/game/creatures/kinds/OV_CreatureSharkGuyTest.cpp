// The SharkGuy's street fights on a scripted body: which attack each sub-level starts, the attack,
// wait and move cycle on the combat grid, the stagger below the first threshold, the faster moves,
// leaving the fight at half health, the attack choice by range and the fatal states.

#include "game/creatures/kinds/OV_CreatureSharkGuy.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/core/OV_MetaGameTransientData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace sharkGuyTest
{

using ovTest::EventLog;
using Streets = ovAiModeSharkGuyStreets;

constexpr float c_step = 0.125f;

// A SharkGuy body: its speed scale is the script's and every change is kept; its hit reaction is
// ready when the script says.
class SharkBody : public ovTest::ScriptedBody
{
public:
    explicit SharkBody(EventLog* log) : ovTest::ScriptedBody(log) {}
    void SetGlobalSpeedScale(float scale) override
    {
        m_speedScale = scale;
        m_scales.push_back(scale);
    }
    bool IsSpecificReady(int) override { return m_specificReady; }

    std::vector<float> m_scales;
    bool m_specificReady = true;
};

class ovCreatureSharkGuyTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        // Inside the street A grid (from (78.5, 5), cells of 2.5), the player 10 east.
        PlacePlayer(mlVector3D(90.0f, 17.0f, 0.0f));
        m_creature = std::make_unique<ovCreatureSharkGuy>(&Placement(60));
        m_creature->Initialise(&m_body);
        m_body.m_position = mlVector3D(80.0f, 17.0f, 0.0f);
        m_log.clear();
    }
    void TearDown() override
    {
        m_creature.reset();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTest::CommandNodeLevel::TearDown();
    }

    void Step() { m_creature->GetCurrentMode()->Update(c_step); }
    // Ends the wait the mode called.
    void EndWait()
    {
        ASSERT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait());
        m_creature->GetCurrentMode()->ReturnToCaller(c_step);
    }
    // The next draws of the game's sequence are a value and then whatever follows it, or the value
    // comes second.
    void NextDraw(uint32_t value) { m_random->Seed(shRandomGenerator::StateBefore(value)); }
    void SecondDraw(uint32_t value)
    {
        m_random->Seed(shRandomGenerator::StateBefore(shRandomGenerator::StateBefore(value)));
    }
    // Runs the mode from its attack to the start of its move: one attack, the wait, the cell.
    void AttackAndWait(Streets& mode)
    {
        Step();
        ASSERT_EQ(mode.GetState(), 2);
        m_body.m_attack.m_active = false;
        Step();
        EndWait();
    }

    EventLog m_log;
    SharkBody m_body{&m_log};
    std::unique_ptr<ovCreatureSharkGuy> m_creature;
};

TEST_F(ovCreatureSharkGuyTest, SubLevelsNineteenAndTwentyTakeTheStreetModesOthersTheZuduredsAttack)
{
    ovAiModeNoParams* const zudured = m_creature->ovCreatureZudured::GetModeInitialAttack();
    const struct
    {
        ovMetaGameSubLevel subLevel;
        ovAiModeNoParams* mode;
    } cases[] = {
        {19, &m_creature->GetStreetsA()},   {20, &m_creature->GetStreetsB()}, {18, zudured}, {21, zudured},
        {ovMetaGameSubLevel_None, zudured},
    };
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        EXPECT_EQ(m_creature->GetModeInitialAttack(), c.mode) << c.subLevel;
    }
    EXPECT_STREQ(m_creature->GetActorName().c_str(), "ovActorSharkGuy");
    // Both grids as the streets lie.
    EXPECT_EQ(m_creature->GetStreetsA().GetGrid().GetColumns(), 8u);
    EXPECT_EQ(m_creature->GetStreetsA().GetGrid().GetRows(), 12u);
    EXPECT_EQ(m_creature->GetStreetsA().GetGrid().GetRadius(), 4);
    EXPECT_EQ(m_creature->GetStreetsB().GetGrid().GetRows(), 40u);
    EXPECT_EQ(m_creature->GetStreetsB().GetGrid().GetRadius(), 5);
    EXPECT_FLOAT_EQ(m_creature->GetStreetsB().GetGrid().WorldCentre(0).x, -318.75f);
    EXPECT_FLOAT_EQ(m_creature->GetStreetsB().GetGrid().WorldCentre(0).y, 291.25f);
}

TEST_F(ovCreatureSharkGuyTest, ModeAAttacksWaitsAndRunsToARingCellReissuingTheMoveUntilWithinHalfAUnit)
{
    Streets& a = m_creature->GetStreetsA();
    a.Call(nullptr);
    EXPECT_FLOAT_EQ(a.GetFirstThreshold(), 6.75f);
    EXPECT_FLOAT_EQ(a.GetSecondThreshold(), 4.5f);
    EXPECT_EQ(a.GetGrid().m_creature, m_creature.get());
    EXPECT_EQ(a.GetGrid().m_target, &m_player);
    AttackAndWait(a);
    EXPECT_EQ(m_body.m_attacksStarted, std::vector<int>({2}));
    // Back from the wait: a cell of the ring round the player, the move started at its centre.
    EXPECT_EQ(a.GetState(), 5);
    ovCreatureCombatGrid& grid = a.GetGrid();
    const mlVector3D centre = grid.WorldCentre(grid.GetChosenCell());
    EXPECT_FLOAT_EQ(m_body.m_moveTarget.x, centre.x);
    EXPECT_FLOAT_EQ(m_body.m_moveTarget.y, centre.y);
    EXPECT_GT(grid.GetCandidateCount(), 0);
    EXPECT_EQ(m_log, EventLog({"StartAttack", "StartMove"}));
    EXPECT_TRUE(m_body.m_scales.empty()) << "mode A keeps its speed before the stagger";
    // While the move runs and the body takes another, it is issued again.
    m_log.clear();
    Step();
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
    // Ended 0.5 or more away: issued again from state 4; within 0.5: a new attack.
    const struct
    {
        float leftSquared;
        int32_t state;
    } cases[] = {{0.3f, 4}, {0.25f, 4}, {0.2f, 0}};
    for (const auto& c : cases)
    {
        a.Call(nullptr);
        AttackAndWait(a);
        m_body.m_move.m_active = false;
        m_body.m_moveLeftSquared = c.leftSquared;
        Step();
        EXPECT_EQ(a.GetState(), c.state) << c.leftSquared;
    }
    m_log.clear();
    Step();
    EXPECT_EQ(m_log, EventLog({"StartAttack"}));
}

TEST_F(ovCreatureSharkGuyTest, ModeABelowThreeQuartersStaggersOnceThenRunsFasterAndShootsSixBeyondFive)
{
    Streets& a = m_creature->GetStreetsA();
    a.Call(nullptr);
    Step();
    ASSERT_EQ(a.GetState(), 2);
    m_body.m_health = 6.7f;
    m_log.clear();
    Step();
    EXPECT_TRUE(a.IsInPartB());
    EXPECT_EQ(a.GetState(), 6);
    EXPECT_TRUE(m_log.empty()) << "the new handler runs from the next update";
    // Commands stopped; the hit reaction waits while any command runs.
    m_body.m_anyActive = true;
    Step();
    EXPECT_EQ(m_log, EventLog({"StopAllCommands"}));
    EXPECT_EQ(a.GetState(), 7);
    m_body.m_anyActive = false;
    Step();
    EXPECT_EQ(m_log, EventLog({"StopAllCommands", "StartSpecific"}));
    Step();
    EXPECT_EQ(a.GetState(), 8);
    m_body.m_specific.m_active = false;
    Step();
    EXPECT_EQ(a.GetState(), 3);
    // A new cell at once after the stagger, run to 1.5 times faster; the speed back on arrival.
    Step();
    EXPECT_EQ(a.GetState(), 5);
    EXPECT_EQ(m_body.m_scales, std::vector<float>({1.5f}));
    m_body.m_move.m_active = false;
    m_body.m_moveLeftSquared = 0.0f;
    Step();
    EXPECT_EQ(m_body.m_scales, std::vector<float>({1.5f, 1.0f}));
    // 10 away, beyond 5: attack 6.
    m_body.m_attacksStarted.clear();
    Step();
    EXPECT_EQ(m_body.m_attacksStarted, std::vector<int>({6}));
}

TEST_F(ovCreatureSharkGuyTest, ModeALeavesAtHalfHealthOnlyWhenAboutToPickACell)
{
    Streets& a = m_creature->GetStreetsA();
    a.Call(nullptr);
    m_body.m_health = 6.0f;
    Step();
    for (int i = 0; i < 5 && a.GetState() != 3; ++i)
    {
        m_body.m_specific.m_active = false;
        Step();
    }
    ASSERT_EQ(a.GetState(), 3);
    Step();
    m_body.m_move.m_active = false;
    m_body.m_moveLeftSquared = 0.0f;
    Step();
    ASSERT_EQ(a.GetState(), 0);
    // Below half during the attack: the attack and the wait still run.
    Step();
    ASSERT_EQ(a.GetState(), 2);
    m_body.m_health = 4.4f;
    Step();
    EXPECT_EQ(a.GetState(), 2);
    m_body.m_attack.m_active = false;
    m_log.clear();
    Step();
    EndWait();
    EXPECT_EQ(a.GetState(), 9);
    EXPECT_TRUE(m_log.empty()) << "no cell, no move";
    Step();
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "body Uninitialise"), m_log.end());
    EXPECT_EQ(m_creature->GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(m_creature->GetActor(), nullptr);
}

TEST_F(ovCreatureSharkGuyTest, ModeBChoosesItsAttackByRangeFiveUnitsExactlyIsNotClose)
{
    const struct
    {
        float distance;
        uint32_t draw;
        int attack;
    } cases[] = {
        {4.99f, 60000u, 2}, {5.0f, 0u, 2},     {5.0f, 30000u, 4}, {5.0f, 65535u, 5},
        {7.49f, 30000u, 4}, {7.5f, 30000u, 3}, {7.5f, 65535u, 5}, {20.0f, 0u, 2},
    };
    Streets& b = m_creature->GetStreetsB();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " / " << c.draw);
        m_body.m_position = mlVector3D(90.0f - c.distance, 17.0f, 3.0f);
        b.Call(nullptr);
        m_body.m_attacksStarted.clear();
        NextDraw(c.draw);
        Step();
        EXPECT_EQ(m_body.m_attacksStarted, std::vector<int>({c.attack}));
    }
}

TEST_F(ovCreatureSharkGuyTest, ModeBRunsFasterHalfTheTimeUntilHalfHealthThenAlways)
{
    // Street B's grid lies elsewhere: the player inside it, the creature 20 north (candidates on
    // the ring's plus row, so the cell takes one draw).
    PlacePlayer(mlVector3D(-310.0f, 320.0f, 0.0f));
    m_body.m_position = mlVector3D(-310.0f, 340.0f, 0.0f);
    Streets& b = m_creature->GetStreetsB();
    const struct
    {
        uint32_t speedDraw;
        std::vector<float> scales; // the arrival always restores the saved scale
    } cases[] = {{0u, {1.5f, 1.0f}}, {32767u, {1.5f, 1.0f}}, {32768u, {1.0f}}, {65535u, {1.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speedDraw);
        b.Call(nullptr);
        m_body.m_scales.clear();
        Step();
        ASSERT_EQ(b.GetState(), 2);
        m_body.m_attack.m_active = false;
        Step();
        SecondDraw(c.speedDraw);
        EndWait();
        EXPECT_GT(b.GetGrid().GetCandidateCount(), 0);
        EXPECT_EQ(b.GetState(), 5);
        m_body.m_move.m_active = false;
        m_body.m_moveLeftSquared = 0.1f;
        Step();
        EXPECT_EQ(m_body.m_scales, c.scales);
    }
    // Below half: the stagger, then every move faster.
    b.Call(nullptr);
    m_body.m_health = 4.4f;
    m_body.m_scales.clear();
    for (int i = 0; i < 6 && b.GetState() != 5; ++i)
    {
        m_body.m_specific.m_active = false;
        Step();
    }
    EXPECT_TRUE(b.IsInPartB());
    EXPECT_EQ(b.GetState(), 5);
    EXPECT_EQ(m_body.m_scales, std::vector<float>({1.5f}));
}

TEST_F(ovCreatureSharkGuyTest, AReturnWithoutAResumeStateAndAnUpdateAfterResetAreFatal)
{
    const struct
    {
        Streets* mode;
        bool reset;
        const char* message;
    } cases[] = {
        {&m_creature->GetStreetsA(), false,
         "\\[ovAiModeSharkGuyStreetsA::Attack_PartA\\] - Entered an unknown state\\."},
        {&m_creature->GetStreetsB(), false,
         "\\[ovAiModeSharkGuyStreetsB::Attack_PartA\\] - Entered an unknown state\\."},
        {&m_creature->GetStreetsA(), true,
         "\\[ovAiModeSharkGuyStreetsA::Attack_PartA\\] - Entered an unknown state\\."},
    };
    for (const auto& c : cases)
    {
        c.mode->Call(nullptr);
        if (c.reset)
        {
            m_creature->ResetAllModes();
            EXPECT_EQ(c.mode->GetGrid().m_creature, nullptr);
            EXPECT_EQ(c.mode->GetGrid().m_target, &m_player);
            EXPECT_EQ(c.mode->GetState(), 10);
        }
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                if (c.reset)
                    c.mode->Update(c_step);
                else
                    c.mode->DoReturn(c_step);
            },
            c.message);
    }
}

} // namespace sharkGuyTest
