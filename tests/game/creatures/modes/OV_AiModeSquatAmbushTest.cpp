// The squat and ambush attacks, driven on a scripted body whose commands end as soon as they start.

#include "game/creatures/modes/OV_AiModeSquatAmbush.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace aiModeSquatAmbushTest
{

using ovTest::EventLog;
using ovTest::ScriptedAiCreature;
using ovTest::ScriptedBody;

// A binary fraction: a wait of 1 s takes exactly 8 steps and one of 0.5 s exactly 4.
constexpr float c_step = 0.125f;

// Stands in for the mode above the attack: it does nothing when updated and counts how often it is
// resumed.
class Caller : public ovAiModeNoParams
{
public:
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    void Reset() override {}
    void Update(float) override {}
    void DoReturn(float) override { ++m_resumed; }
    int m_resumed = 0;
};

// Each test calls an attack with m_caller and steps until m_resumed rises. The level, the body and
// all three nodes share the origin, so a player's coordinates give his distance from the creature
// directly.
class AttackFixture : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 8, 1, {}}, {2, 0.0f, 0.0f, 9, 1, {}}, {3, 0.0f, 0.0f, 10, 1, {}}});
        m_creature = std::make_unique<ScriptedAiCreature>(&Placement(40), &m_log);
        m_creature->Initialise(&m_body);
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
        m_body.m_node = &m_sceneNode;
        // No reload chance: the runs below do not depend on the draws.
        m_creature->m_hasReload = false;
        m_caller.SetOwner(m_creature.get());
        m_caller.Call(nullptr);
        m_log.clear();
    }
    void TearDown() override
    {
        // Destroyed before the level whose placement it was built from.
        m_creature.reset();
        ovTest::CommandNodeLevel::TearDown();
    }

    // One step of the current mode; every command that started has ended.
    void Step()
    {
        // Cleared before the update, so a command started in this step runs until the next one.
        // The reload is not in the list because these tests switch it off.
        m_body.m_turnOnSpot.m_active = false;
        m_body.m_attack.m_active = false;
        m_body.m_squat.m_active = false;
        m_body.m_standup.m_active = false;
        m_body.m_ambush.m_active = false;
        m_creature->GetCurrentMode()->Update(c_step);
    }
    // Steps until the caller is resumed, at most the limit; whether it was.
    bool RunToReturn(int limit = 300)
    {
        // Takes no step at all if the caller has already been resumed, so a test with several runs
        // has to zero m_resumed in between.
        for (int i = 0; i < limit && m_caller.m_resumed == 0; ++i)
            Step();
        return m_caller.m_resumed > 0;
    }

    // The body and the creature write to this log, so it is declared before them and destroyed
    // after them.
    EventLog m_log;
    ScriptedBody m_body{&m_log};
    spSceneNode m_sceneNode;
    std::unique_ptr<ScriptedAiCreature> m_creature;
    Caller m_caller;
};

class ovAiModeSquatAttackTest : public AttackFixture
{
};

TEST_F(ovAiModeSquatAttackTest, ACloseOneFiresOnAndOnAFarOneFiresSquatsWaitsAndStands)
{
    // Close: shot after shot, never a squat.
    PlacePlayer(mlVector3D(4.0f, 0.0f, 0.0f));
    m_creature->SetCommandNode(Node(1));
    m_creature->m_squatAttackMode.Call(&m_caller);
    // 100 steps are 12.5 s, ample for several shots; not returning is the expected result here.
    EXPECT_FALSE(RunToReturn(100));
    EXPECT_GT(m_body.m_attacksStarted.size(), 5u);
    for (std::string_view entry : m_log)
        EXPECT_NE(entry, "StartSquat");

    // Far: one shot, the squat, 1 s, the stand, the return.
    m_creature->m_squatAttackMode.Reset();
    m_creature->m_actorAttack.Reset();
    // m_resumed needs no zeroing, since the first part never returned. The caller just has to be
    // current again after both modes were reset in mid-attack.
    m_caller.Call(nullptr);
    m_log.clear();
    // At 4 units the attack kept firing and at 6 it takes cover, so the limit lies between the
    // two.
    PlacePlayer(mlVector3D(6.0f, 0.0f, 0.0f));
    m_creature->m_squatAttackMode.Call(&m_caller);
    int waitSteps = 0;
    for (int i = 0; i < 200 && m_caller.m_resumed == 0; ++i)
    {
        // Looked at before the step, so it counts the updates the wait itself receives: 1 / 0.125
        // = 8.
        waitSteps += m_creature->GetCurrentMode() == &m_creature->m_wait ? 1 : 0;
        Step();
    }
    EXPECT_EQ(m_caller.m_resumed, 1);
    EXPECT_EQ(m_log, EventLog({"StartTurnOnSpot false", "StartAttack", "StartSquat", "StartStandup"}));
    EXPECT_EQ(waitSteps, static_cast<int>(1.0f / c_step));
}

TEST_F(ovAiModeSquatAttackTest, TheWaitAfterTheSquatIsStretchedBySpeedScale)
{
    PlacePlayer(mlVector3D(6.0f, 0.0f, 0.0f));
    m_body.m_speedScale = 0.5f;
    m_creature->m_squatAttackMode.Call(&m_caller);
    // The third log entry is the squat, after the turn and the shot.
    for (int i = 0; i < 50 && m_log.size() < 3; ++i)
        Step();
    ASSERT_EQ(m_log.back(), "StartSquat");
    // This step sees the squat ended and calls the wait, which has not counted down yet: 1 s / 0.5
    // leaves 2 s.
    Step();
    ASSERT_EQ(m_creature->GetCurrentMode(), &m_creature->m_wait);
    EXPECT_EQ(m_creature->m_wait.GetTimeLeft(), 2.0f);
}

class ovAiModeAmbushAttackTest : public AttackFixture
{
};

TEST_F(ovAiModeAmbushAttackTest, BehindAndFarOneShotWithoutAJumpInFrontWaitJumpShootJumpBack)
{
    // (3, 9) is about 9.5 units away but 72 degrees off the x axis, and (2, 0) is in front but
    // close: neither brings a jump. (10, 0) and (10, 5), 27 degrees off, do, after 0.5 / 0.125 = 4
    // steps of waiting. Node 3 jumps the opposite way to node 2.
    const struct
    {
        int node;
        float x, y;
        EventLog log;
        int waitSteps;
    } cases[] = {
        {2, -10.0f, 0.0f, {"StartTurnOnSpot false", "StartAttack"}, 0},
        {2, 3.0f, 9.0f, {"StartTurnOnSpot false", "StartAttack"}, 0},
        {2, 2.0f, 0.0f, {"StartTurnOnSpot false", "StartAttack"}, 0},
        {2,
         10.0f,
         0.0f,
         {"StartAmbush true", "StartTurnOnSpot false", "StartAttack", "StartAmbush false"},
         static_cast<int>(0.5f / c_step)},
        {3,
         10.0f,
         5.0f,
         {"StartAmbush false", "StartTurnOnSpot false", "StartAttack", "StartAmbush true"},
         static_cast<int>(0.5f / c_step)},
    };
    for (const auto& c : cases)
    {
        // Left at 1 by the case before, which would end the loop below without a step.
        m_caller.m_resumed = 0;
        m_caller.Call(nullptr);
        m_log.clear();
        PlacePlayer(mlVector3D(c.x, c.y, 0.0f));
        m_creature->SetCommandNode(Node(c.node));
        // Turned away; the node's facing is put back on the body.
        m_sceneNode.SetOrientation(mlQuaternion(mlAxis_Z, 1.0f));
        m_creature->m_ambushAttackMode.Call(&m_caller);
        // The direction is settled by the call itself, before the first step.
        EXPECT_EQ(m_creature->m_ambushAttackMode.GetJumpDirection(), c.node == 2);
        int waitSteps = 0;
        for (int i = 0; i < 200 && m_caller.m_resumed == 0; ++i)
        {
            waitSteps += m_creature->GetCurrentMode() == &m_creature->m_wait ? 1 : 0;
            Step();
        }
        EXPECT_EQ(m_caller.m_resumed, 1) << c.x << " " << c.y;
        EXPECT_EQ(m_log, c.log) << c.x << " " << c.y;
        EXPECT_EQ(waitSteps, c.waitSteps) << c.x << " " << c.y;
        // The scene node began at 1 rad about z, a z component of sin(0.5), about 0.48, so a body
        // that was not turned back would show.
        EXPECT_NEAR(m_sceneNode.GetOrientation().z, Node(c.node)->GetOrientation().z, 1e-6f);
    }
}

TEST_F(ovAiModeAmbushAttackTest, AClosePlayerAfterTheJumpKeepsItFiringFromTheAmbush)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    m_creature->SetCommandNode(Node(2));
    m_creature->m_ambushAttackMode.Call(&m_caller);
    // Runs through the wait up to the jump, the first entry in the log.
    for (int i = 0; i < 50 && m_log.size() < 1; ++i)
        Step();
    ASSERT_EQ(m_log, EventLog({"StartAmbush true"}));
    // Moved close after the jump has started: a player this near from the beginning would get a
    // single shot and no jump.
    PlacePlayer(mlVector3D(3.0f, 0.0f, 0.0f));
    for (int i = 0; i < 60; ++i)
        Step();
    EXPECT_EQ(m_caller.m_resumed, 0);
    EXPECT_GT(m_body.m_attacksStarted.size(), 5u);
    EXPECT_EQ(m_log.back(), "StartAttack");
    // The player backs off: one more shot, then the jump back.
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    // m_resumed was still 0 above, so this really steps until the return. The jump back has the
    // opposite direction to the first one.
    EXPECT_TRUE(RunToReturn());
    EXPECT_EQ(m_log.back(), "StartAmbush false");
}

} // namespace aiModeSquatAmbushTest
