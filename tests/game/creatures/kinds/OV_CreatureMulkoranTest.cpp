// The Mulkoran's charge on a scripted body with the game's player and line-of-sight walls: it chases
// from 3 units on, strikes with a free line of sight, and strikes again after a 0.4 s wait while the
// player stays close.

#include "game/creatures/kinds/OV_CreatureMulkoran.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureFactory.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace mulkoranTest
{

using ovTest::EventLog;
using Charge = ovAiModeMulkoranCharge;

// An eighth of a second is exact in binary, so step counts don't drift through rounding.
constexpr float c_step = 0.125f;

// Level faces that block every line with an end west of m_wallX.
class WestWall : public plCollisionSceneDatabase
{
public:
    explicit WestWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        Test(result, a, b);
    }
    // The radius is ignored: a cylinder is blocked exactly when its centre line would be.
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b,
                      float) override
    {
        Test(result, a, b);
    }
    // The default lies so far west that nothing is blocked until a test moves the wall.
    float m_wallX = -1.0e30f;

private:
    void Test(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) const
    {
        // One end west of the wall is enough. With m_wallX at 0.5, a line from x = 2 to a player
        // at x = 0 is blocked. Otherwise the result stays as the caller passed it in.
        if (a.x < m_wallX || b.x < m_wallX)
            result.m_time = 0.5f;
    }
};

class ovAiModeMulkoranChargeTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        // The collision manager has to be up before the material can be created, and the scene
        // before the database can be registered with it.
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new WestWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_creature = std::make_unique<ovCreatureMulkoran>(&Placement(50));
        m_creature->Initialise(&m_body);
    }
    void TearDown() override
    {
        // The creature goes first, while the collision scene and the level it was built in still
        // exist; the rest is taken down in the reverse order of SetUp.
        m_creature.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovTest::CommandNodeLevel::TearDown();
    }

    // The charge called with the Mulkoran at the point and the player at the origin.
    Charge& Called(const mlVector3D& at)
    {
        PlacePlayer(mlVector3D(0.0f, 0.0f, 0.0f));
        m_body.m_position = at;
        Charge& charge = m_creature->GetCharge();
        charge.Call(nullptr);
        // Events logged while placing and calling are dropped, so a test sees only what its own
        // updates cause.
        m_log.clear();
        return charge;
    }
    // One step of whatever mode is current.
    void Step() { m_creature->GetCurrentMode()->Update(c_step); }

    // Declared before m_body, which receives its address, and m_body before m_creature, so each
    // outlives its user.
    EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureMulkoran> m_creature;
    WestWall* m_wall = nullptr;
};

TEST_F(ovAiModeMulkoranChargeTest, FromThreeUnitsOnItChasesAndCloserItStopsAndStrikes)
{
    // The limit is tested from both sides: exactly 3 units still chases, 2.999 strikes. The point
    // (1, 1, 0) is about 1.41 units away.
    const struct
    {
        mlVector3D at;
        bool strikes;
    } cases[] = {
        {mlVector3D(3.0f, 0.0f, 0.0f), false},  {mlVector3D(0.0f, 0.0f, 3.0f), false}, // height counts
        {mlVector3D(10.0f, 4.0f, 0.0f), false}, {mlVector3D(2.999f, 0.0f, 0.0f), true},
        {mlVector3D(1.0f, 1.0f, 0.0f), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at.x + c.at.y + c.at.z);
        // One creature serves all the cases, so the charge is called afresh for each, even after a
        // case that ended in the attack mode.
        Charge& charge = Called(c.at);
        charge.Update(c_step);
        if (c.strikes)
        {
            EXPECT_EQ(m_log, EventLog({"StopMove"}));
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
            // The state to resume in is stored before control passes to the attack; the charge's
            // own state remains Chase until the strike returns.
            EXPECT_EQ(charge.GetResumeState(), Charge::State_AfterStrike);
        }
        else
        {
            EXPECT_EQ(m_log, EventLog({"StartMove"}));
            EXPECT_EQ(m_body.m_moveTarget.x, 0.0f);
            EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
        }
        EXPECT_EQ(charge.GetState(), Charge::State_Chase);
    }
}

TEST_F(ovAiModeMulkoranChargeTest, ABlockedLineInsideThreeUnitsLeavesItStandingWithoutAStrike)
{
    // The player at x = 0 is now behind the wall, while the distance of 2 units alone would allow
    // a strike.
    m_wall->m_wallX = 0.5f;
    Charge& charge = Called(mlVector3D(2.0f, 0.0f, 0.0f));
    charge.Update(c_step);
    charge.Update(c_step);
    // The stop is sent again on each update, not just on the first.
    EXPECT_EQ(m_log, EventLog({"StopMove", "StopMove"}));
    EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
    EXPECT_EQ(charge.GetState(), Charge::State_Chase);
}

TEST_F(ovAiModeMulkoranChargeTest, APlayerStillCloseAfterTheStrikeIsStruckAgainAfterFourTenths)
{
    Charge& charge = Called(mlVector3D(2.0f, 0.0f, 0.0f));
    charge.Update(c_step);
    ASSERT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
    // The strike ends: the wait follows in the same step.
    m_creature->GetModeActorAttack()->ReturnToCaller(c_step);
    EXPECT_EQ(charge.GetState(), Charge::State_AfterStrike);
    ovAiModeWait& wait = *m_creature->GetModeWait();
    ASSERT_EQ(m_creature->GetCurrentMode(), &wait);
    // The wait starts with its full time; the step handed to ReturnToCaller is not deducted from
    // it.
    EXPECT_NEAR(wait.GetTimeLeft(), 0.4f, 1e-6f);
    EXPECT_EQ(charge.GetResumeState(), Charge::State_Chase);
    int steps = 0;
    // The limit of 20 keeps a wait that never ends from hanging the test.
    while (m_creature->GetCurrentMode() == &wait && steps < 20)
    {
        Step();
        ++steps;
    }
    // Three steps make 0.375 s, short of 0.4; the fourth reaches 0.5 and ends the wait. That same
    // step also runs the chase, which is why the attack is already current below.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack()) << "struck again";
}

TEST_F(ovAiModeMulkoranChargeTest, AfterTheStrikeOnlyTheGroundDistanceDecidesBetweenWaitAndChase)
{
    // The Mulkoran stands at x = 2. The first player is about 5.39 units away in full but 2 on the
    // ground, so the wait shows that height is left out here, unlike in the chase.
    const struct
    {
        mlVector3D player;
        bool waits;
    } cases[] = {
        {mlVector3D(0.0f, 0.0f, 5.0f), true},   // high above, 2 units away on the ground
        {mlVector3D(-1.0f, 0.0f, 0.0f), false}, // exactly 3 units
        {mlVector3D(-5.0f, 0.0f, 0.0f), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.player.x);
        Charge& charge = Called(mlVector3D(2.0f, 0.0f, 0.0f));
        charge.Update(c_step);
        ASSERT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeActorAttack());
        // The player moves only once the strike has begun, so the new distance matters just for
        // the decision after it.
        m_player.PlaceAt(c.player);
        m_log.clear();
        m_creature->GetModeActorAttack()->ReturnToCaller(c_step);
        if (c.waits)
        {
            EXPECT_EQ(m_creature->GetCurrentMode(), m_creature->GetModeWait());
            continue;
        }
        EXPECT_EQ(m_creature->GetCurrentMode(), &charge);
        EXPECT_EQ(charge.GetState(), Charge::State_Chase);
        EXPECT_TRUE(m_log.empty()) << "the chase starts at the next update";
        charge.Update(c_step);
        EXPECT_EQ(m_log, EventLog({"StartMove"}));
    }
}

TEST_F(ovAiModeMulkoranChargeTest, WithoutAPlayerItWaitsAndBeforeACallItStopsWithItsMessage)
{
    // Called is avoided here because it would place a player.
    Charge& charge = m_creature->GetCharge();
    charge.Call(nullptr);
    m_log.clear();
    charge.Update(c_step);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(charge.GetState(), Charge::State_Chase);
    charge.Reset();
    // The statement runs in a child process, so the fatal error leaves this one able to tear down.
    // The message is matched as a regular expression, hence the escaped brackets.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            charge.Update(c_step);
        },
        "\\[ovAiModeMulkoranCharge::Update\\] - Entered an unknown state.");
}

TEST_F(ovAiModeMulkoranChargeTest, TheKindTakesItsChargeForOptionFiveAndIsBuiltUnderItsScriptName)
{
    EXPECT_EQ(m_creature->GetModeActionOption(5), &m_creature->GetCharge());
    EXPECT_EQ(m_creature->GetActorName(), kswString("ovActorMulkoran"));
    EXPECT_EQ(m_creature->GetModeCount(), 10);
    EXPECT_NE(m_creature->GetModeIdle(), nullptr);
    // This kind has no alert mode, so the getter returns null.
    EXPECT_EQ(m_creature->GetModeAlert(), nullptr);
    const ovObjectFactory<ovCreatureBase>* factory = ovCreatureFactory::Find("ovCreatureMulkoran");
    ASSERT_NE(factory, nullptr);
    // The test owns the made creature and destroys it before TearDown runs.
    std::unique_ptr<ovCreatureBase> made(factory->MakeObject());
    EXPECT_EQ(*made->GetTypeInfo(), ovCreatureMulkoran::c_typeInfo);
}

} // namespace mulkoranTest
