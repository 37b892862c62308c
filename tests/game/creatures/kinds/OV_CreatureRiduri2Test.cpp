// The Riduri family on a scripted body: the Shnoova's charge (the 5-unit ground test, the 3D aim 2.5
// short of the player, the pause after an attack), what ResetAllModes resets of each kind, and the
// kinds the creature registry builds.

#include "game/creatures/kinds/OV_CreatureRiduri2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureFactory.h"
#include "game/creatures/kinds/OV_CreatureRuvazuva2.h"
#include "game/creatures/kinds/OV_CreatureSharkGuy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace riduriTest
{

using ovTest::EventLog;
using Charge = ovAiModeShnoovaCharge;

// An eighth is exact in binary, so stepping by it adds no rounding to the times compared.
constexpr float c_step = 0.125f;

// A caller that notes when it is resumed.
class Caller : public ovAiModeNoParams
{
public:
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    void Reset() override {}
    void Update(float) override {}
    void DoReturn(float) override { ++m_resumed; }
    int m_resumed = 0;
};

// Each test starts with a fresh level, a Shnoova at the origin and m_caller as the mode that ran
// before the charge. No player is placed here. Tests that need one call PlacePlayer, and the test
// of the charge without a player relies on its absence.
class ovCreatureShnoovaTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        m_creature = std::make_unique<ovCreatureShnoova>(&Placement(50));
        m_creature->Initialise(&m_body);
        // With the creature at the origin, a player's coordinates are also its offset from the
        // creature, so the distances in the case tables can be read off directly.
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
        // The caller is not one of the creature's own modes, so it is given its owner by hand
        // before it is called.
        m_caller.SetOwner(m_creature.get());
        m_caller.Call(nullptr);
        m_log.clear();
    }
    void TearDown() override
    {
        // The creature was built from a placement of this level, so it goes before the level does.
        // Left to the member destructors, it would outlive the fixture's TearDown.
        m_creature.reset();
        ovTest::CommandNodeLevel::TearDown();
    }
    // Starts the charge afresh and makes it the current mode, whatever mode an earlier case left
    // running, so one creature can serve a whole table of cases.
    Charge& Called()
    {
        Charge& charge = m_creature->GetCharge();
        charge.Call(&m_caller);
        return charge;
    }

    // The order of these members matters: the body takes the log's address, and the creature keeps
    // using the body, so each is declared before its user and destroyed after it.
    EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureShnoova> m_creature;
    Caller m_caller;
};

TEST_F(ovCreatureShnoovaTest, FiveUnitsOverTheGroundOrMoreChargesJustInsideStopsAndAttacks)
{
    const struct
    {
        mlVector3D player;
        bool charges;
        // The player's position pulled back 2.5 towards the creature: a player 8 away gives 8 -
        // 2.5 = 5.5, and one 10 away on the slant gives 7.5 / 10 of each coordinate, so 6 and 8
        // become 4.5 and 6.
        mlVector3D target; // when it charges
    } cases[] = {
        {{5.0f, 0.0f, 0.0f}, true, {2.5f, 0.0f, 0.0f}},
        {{0.0f, -8.0f, 0.0f}, true, {0.0f, -5.5f, 0.0f}},
        {{4.999f, 0.0f, 0.0f}, false, {}},
        // Above the creature: aimed in 3D, 2.5 short along the slanted line (length 10).
        {{6.0f, 0.0f, 8.0f}, true, {4.5f, 0.0f, 6.0f}},
        // 3 over the ground but 8.5 in 3D: the ground test stops it.
        {{3.0f, 0.0f, 8.0f}, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.player.x << ", " << c.player.y << ", " << c.player.z);
        PlacePlayer(c.player);
        // Cleared before the call, not after it, so the exact log below also shows that calling
        // the charge gives the body no command.
        m_log.clear();
        Charge& charge = Called();
        m_creature->GetCurrentMode()->Update(c_step);
        if (c.charges)
        {
            EXPECT_EQ(m_log, EventLog({"StartMove"}));
            EXPECT_NEAR(m_body.m_moveTarget.x, c.target.x, 1e-4f);
            EXPECT_NEAR(m_body.m_moveTarget.y, c.target.y, 1e-4f);
            EXPECT_NEAR(m_body.m_moveTarget.z, c.target.z, 1e-4f);
            EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
            // Issued again on every update of the charge.
            m_creature->GetCurrentMode()->Update(c_step);
            EXPECT_EQ(m_log, EventLog({"StartMove", "StartMove"}));
        }
        else
        {
            EXPECT_EQ(m_log, EventLog({"StopMove"}));
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
            // The charge is the attack's caller, so the end of the attack comes back to it and
            // takes up the return state checked below.
            EXPECT_EQ(m_creature->GetModeActorAttack()->GetCaller(), &charge);
            EXPECT_EQ(m_creature->GetModeActorAttack()->GetAttacksLeft(), 1);
            EXPECT_TRUE(m_creature->GetModeActorAttack()->IsTracking());
            EXPECT_EQ(charge.GetReturnState(), Charge::State_AfterAttack);
        }
    }
}

TEST_F(ovCreatureShnoovaTest, BackFromTheAttackItPausesHalfASecondOnlyWhileThePlayerStaysClose)
{
    const struct
    {
        mlVector3D player;
        bool pauses;
    } cases[] = {{{3.0f, 0.0f, 0.0f}, true}, {{5.0f, 0.0f, 0.0f}, false}, {{9.0f, 4.0f, 0.0f}, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.player.x);
        // The player first stands well inside 5 units to bring on the attack, then moves while it
        // runs. The choice to pause must therefore use the distance at the return, and exactly 5
        // again counts as away.
        PlacePlayer(mlVector3D(1.0f, 0.0f, 0.0f));
        Charge& charge = Called();
        m_creature->GetCurrentMode()->Update(c_step);
        ASSERT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
        PlacePlayer(c.player);
        m_log.clear();
        // Ends the attack by hand, without waiting for the scripted body to finish one.
        m_creature->GetCurrentMode()->ReturnToCaller(c_step);
        EXPECT_TRUE(m_log.empty());
        if (c.pauses)
        {
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait());
            EXPECT_FLOAT_EQ(m_creature->GetModeWait()->GetTimeLeft(), 0.5f);
            EXPECT_EQ(charge.GetReturnState(), Charge::State_Charging);
            // After the pause it attacks again (the player still close).
            m_creature->GetCurrentMode()->ReturnToCaller(c_step);
            // No Update came between, so the return from the pause itself ran the charging step
            // and found the player close.
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
        }
        else
        {
            EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
            EXPECT_EQ(charge.GetState(), Charge::State_Charging);
            m_creature->GetCurrentMode()->Update(c_step);
            EXPECT_EQ(m_log, EventLog({"StartMove"})) << "charges without a pause";
        }
    }
}

TEST_F(ovCreatureShnoovaTest, WithoutAPlayerTheChargeWaitsAndAfterResetItIsFatal)
{
    Charge& charge = Called();
    charge.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(charge.GetState(), Charge::State_Charging);
    charge.Reset();
    // The death test runs its block in a child process and matches the text on stderr, so the
    // fatal message is sent there first. There is still no player, which shows that the wait for
    // one does not hide the unknown state.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            charge.Update(c_step);
        },
        "\\[ovAiModeShnoovaCharge::Update\\] - Entered an unknown state\\.");
}

TEST_F(ovCreatureShnoovaTest, ResetAllModesOfAShnoovaResetsOnlyItsCharge)
{
    // The wait of each kind is left running; the Riduri2's reset ends it, the Shnoova's does not.
    ovTest::ScriptedBody riduriBody(&m_log);
    ovTest::ScriptedBody blueBody(&m_log);
    ovCreatureRiduri2 riduri(&Placement(51));
    ovCreatureBlueRiduri blue(&Placement(52));
    riduri.Initialise(&riduriBody);
    blue.Initialise(&blueBody);
    const struct
    {
        // All three are reset through the base pointer, so the different result for the Shnoova
        // also shows that its own ResetAllModes is the one reached.
        ovCreatureRiduri2* creature;
        // A wait that was reset reads -1, while one left alone keeps the 4 seconds it was called
        // with.
        float waitAfter;
    } cases[] = {{&riduri, -1.0f}, {&blue, -1.0f}, {m_creature.get(), 4.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.creature->GetActorName().c_str());
        c.creature->GetModeWait()->Call(&m_caller, 4.0f);
        c.creature->ResetAllModes();
        EXPECT_FLOAT_EQ(c.creature->GetModeWait()->GetTimeLeft(), c.waitAfter);
    }
    Charge& charge = Called();
    m_creature->ResetAllModes();
    EXPECT_EQ(charge.GetState(), Charge::State_None);
    EXPECT_EQ(charge.GetReturnState(), Charge::State_None);
}

TEST_F(ovCreatureShnoovaTest, OnlyTheShnoovaChargesAndEachKindNamesItsBody)
{
    // Neither of these two is given a body, so their modes and names must be there from
    // construction alone.
    ovCreatureRiduri2 riduri(&Placement(51));
    ovCreatureBlueRiduri blue(&Placement(52));
    EXPECT_EQ(riduri.GetModeCharge(), nullptr);
    EXPECT_EQ(blue.GetModeCharge(), nullptr);
    EXPECT_EQ(m_creature->GetModeCharge(), &m_creature->GetCharge());
    EXPECT_STREQ(riduri.GetActorName().c_str(), "ovActorRiduri2");
    EXPECT_STREQ(blue.GetActorName().c_str(), "ovActorBlueRiduri");
    EXPECT_STREQ(m_creature->GetActorName().c_str(), "ovActorShnoova");
    // The generic modes every Riduri answers with, the defaults untouched.
    EXPECT_NE(riduri.GetModeSuppressingGunFire(), nullptr);
    EXPECT_NE(riduri.GetModeReload(), nullptr);
    EXPECT_EQ(riduri.GetModePreAlert(), nullptr);
    EXPECT_EQ(riduri.GetModeShootGridWise(), nullptr);
    EXPECT_EQ(riduri.GetModeJumpForwards(), nullptr);
}

TEST_F(ovCreatureShnoovaTest, TheRegistryBuildsTheKindsByTheirScriptNames)
{
    const struct
    {
        const char* name;
        // Compared by address: the registry must hand back the class's own type object, not an
        // equal copy. The script name can differ from the class name, as ovCreatureRiduri does
        // from ovCreatureRiduri2.
        const ovTypeInfo* type;
    } cases[] = {
        {"ovCreatureRiduri", &ovCreatureRiduri2::c_typeInfo},
        {"ovCreatureBlueRiduri", &ovCreatureBlueRiduri::c_typeInfo},
        {"ovCreatureShnoova", &ovCreatureShnoova::c_typeInfo},
        {"ovCreatureRuvazuva", &ovCreatureRuvazuva2::c_typeInfo},
        {"ovCreatureSharkGuy", &ovCreatureSharkGuy::c_typeInfo},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName(c.name), c.type) << c.name;
}

} // namespace riduriTest
