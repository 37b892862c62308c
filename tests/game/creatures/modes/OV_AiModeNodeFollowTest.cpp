// The node-following modes: patrol and attack starts, a node's action and its repeat count, waiting
// for an attack token, walking on, bumping into the player, walks that keep ending short and nodes
// held by other creatures.

#include "game/creatures/modes/OV_AiModeNodeFollow.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureActivation.h"

#include <gtest/gtest.h>

#include <algorithm>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace nodeFollowTest
{

using ovTest::CommandNodePlacement;
using ovTest::EventLog;
using ovTest::ScriptedAiCreature;
using ovTest::ScriptedBody;

constexpr float c_step = 1.0f / 30.0f;

class ovAiModeNodeFollowTest : public ovTest::CommandNodeLevel
{
protected:
    // An awake creature of node 1 in its attack mode.
    std::unique_ptr<ScriptedAiCreature> Awake()
    {
        dkObject& placement = Placement(1);
        AddBool(placement, "ActivationAlways", true);
        auto creature = std::make_unique<ScriptedAiCreature>(&placement, &m_log);
        creature->Initialise(&m_body);
        m_log.clear();
        return creature;
    }
    // One step as the creature system runs it: the update, then the step's contacts forgotten.
    static void Step(ovCreatureBase& creature)
    {
        creature.Update(c_step);
        creature.PostUpdate();
    }
    int Count(std::string_view what) const { return static_cast<int>(std::count(m_log.begin(), m_log.end(), what)); }

    EventLog m_log;
    ScriptedBody m_body{&m_log};
};

// Repeat 0 passes the action, n runs it n times, -1 for ever; then the creature walks on.
TEST_F(ovAiModeNodeFollowTest, TheRepeatCountSaysHowOftenTheActionRuns)
{
    const struct
    {
        int repeat;
        int idles; // -1: more than 10
    } cases[] = {{0, 0}, {2, 2}, {-1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.repeat);
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        StartLevel({{1, 0.0f, 0.0f, 12, c.repeat, {2}}, {2, 5.0f, 0.0f, 1, 0, {}}});
        auto creature = Awake();
        for (int step = 0; step < 60; ++step)
        {
            m_body.m_idle.m_active = false;
            Step(*creature);
        }
        if (c.idles < 0)
        {
            EXPECT_GT(Count("StartIdle"), 10);
            EXPECT_EQ(Count("StartMove"), 0);
            continue;
        }
        EXPECT_EQ(Count("StartIdle"), c.idles);
        EXPECT_EQ(Count("StartMove"), 1);
        EXPECT_EQ(creature->GetCommandNode(), Node(2));
        EXPECT_EQ(Node(2)->CurrentlyAllocatedTo(), creature.get());
        EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), nullptr);
        EXPECT_EQ(m_body.m_moveTarget.x, 5.0f);
        creature.reset();
        m_log.clear();
    }
}

// A refused attack token makes the creature idle until six updates granted one, then it attacks;
// leaving the node gives the token back.
TEST_F(ovAiModeNodeFollowTest, ARefusedTokenWastesTimeUntilSixGrantsThenTriesAgain)
{
    StartLevel({{1, 0.0f, 0.0f, 0, 1, {}}});
    ovDifficultyData::s_simAttackingCreatures = 0;
    auto creature = Awake();
    for (int step = 0; step < 5; ++step)
        Step(*creature);
    EXPECT_EQ(creature->GetCurrentMode(), &creature->m_wasteTime);
    EXPECT_EQ(m_log, EventLog({"StartIdle"}));
    EXPECT_EQ(creature->m_wasteTime.GetTokenCounter(), 0);

    ovDifficultyData::s_simAttackingCreatures = 1;
    for (int grant = 1; grant <= 5; ++grant)
    {
        Step(*creature);
        EXPECT_EQ(creature->m_wasteTime.GetTokenCounter(), grant);
    }
    EXPECT_EQ(Count("StopIdle"), 0);
    Step(*creature);
    EXPECT_EQ(m_log, EventLog({"StartIdle", "StopIdle"}));
    // The idle over, the follow mode tries the attack again in the same step.
    Step(*creature);
    EXPECT_EQ(m_log, EventLog({"StartIdle", "StopIdle", "ShootAtPlayer"}));
    EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), creature.get());
    Step(*creature); // the shot returns; the node's one repeat is done
    Step(*creature); // leaving the node
    EXPECT_EQ(ovCreatureSystem::GetAttackTokenHolder(0), nullptr);
}

// Without a waste-time mode the follow mode keeps asking for the token.
TEST_F(ovAiModeNodeFollowTest, WithoutAWasteTimeModeTheTokenIsAskedForEachStep)
{
    StartLevel({{1, 0.0f, 0.0f, 0, 1, {}}});
    ovDifficultyData::s_simAttackingCreatures = 0;
    auto creature = Awake();
    creature->m_hasWasteTime = false;
    for (int step = 0; step < 5; ++step)
        Step(*creature);
    EXPECT_EQ(creature->GetCurrentMode(), &creature->m_follow);
    EXPECT_EQ(creature->m_follow.GetState(), 1);
    ovDifficultyData::s_simAttackingCreatures = 1;
    Step(*creature);
    EXPECT_EQ(m_log, EventLog({"ShootAtPlayer"}));
}

// Walking to an action node, a bump into the player stops the walk for a shot; then the walk goes on.
TEST_F(ovAiModeNodeFollowTest, BumpingThePlayerOnTheWayShootsThenWalksOn)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 0, {2}}, {2, 5.0f, 0.0f, 12, 1, {}}});
    auto creature = Awake();
    for (int step = 0; step < 4; ++step)
        Step(*creature);
    ASSERT_EQ(creature->m_goto.GetState(), 1);
    ASSERT_EQ(m_log, EventLog({"StartMove"}));

    plxCollisionNode::ObjectCollisionData bump{};
    bump.m_otherType = 0x2;
    creature->HandleObjectCollision(&bump);
    Step(*creature);
    EXPECT_EQ(m_log, EventLog({"StartMove", "StopMove", "ShootAtPlayer"}));
    Step(*creature); // the shot returns
    Step(*creature); // the stopped walk counts as ended short: started again
    EXPECT_EQ(m_log, EventLog({"StartMove", "StopMove", "ShootAtPlayer", "StartMove"}));
    EXPECT_EQ(creature->m_goto.GetConsecutiveFailures(), 1);

    // Arrived: back to the follow mode, which runs the node's idle.
    m_body.m_move.m_active = false;
    m_body.m_moveLeftSquared = 0.2f;
    Step(*creature);
    EXPECT_EQ(creature->GetCurrentMode(), &creature->m_follow);
    Step(*creature); // the follow mode calls the idle
    Step(*creature);
    EXPECT_EQ(m_log.back(), "StartIdle");
}

// A walk that keeps ending short is restarted; from the 10th failure each restart chooses the node
// again, and failures 20 and 40 leave a trace line.
TEST_F(ovAiModeNodeFollowTest, WalksThatKeepFailingChooseAgainAndAreReported)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 0, {2}}, {2, 5.0f, 0.0f, 12, 1, {}}});
    auto creature = Awake();
    creature->m_fixedNext = Node(2);
    for (int step = 0; step < 4; ++step)
        Step(*creature);
    ASSERT_EQ(creature->m_goto.GetState(), 1);
    bool choseAgainAtTen = false;
    for (int step = 0; step < 200 && creature->m_goto.GetConsecutiveFailures() < 40; ++step)
    {
        m_body.m_move.m_active = false;
        Step(*creature);
        if (creature->m_goto.GetConsecutiveFailures() == 9)
        {
            EXPECT_EQ(creature->m_goto.GetState(), 1);
        }
        if (creature->m_goto.GetConsecutiveFailures() == 10 && creature->m_goto.GetState() == 0)
            choseAgainAtTen = true;
    }
    EXPECT_TRUE(choseAgainAtTen);
    EXPECT_EQ(creature->m_goto.GetConsecutiveFailures(), 40);
    EXPECT_EQ(creature->m_traces,
              std::vector<std::string>({"Cannot find path to from node 2 to node 2 (20 consecutive failures)",
                                        "Cannot find path to from node 2 to node 2 (40 consecutive failures)"}));
}

// With no free next node the creature waits, asking each step.
TEST_F(ovAiModeNodeFollowTest, WithoutAFreeNextNodeTheCreatureWaitsInPlace)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 0, {2}}, {2, 5.0f, 0.0f, 1, 0, {}}});
    ovTest::RecordingCreature other;
    ASSERT_TRUE(Node(2)->Allocate(&other, nullptr));
    auto creature = Awake();
    for (int step = 0; step < 6; ++step)
        Step(*creature);
    EXPECT_EQ(creature->m_goto.GetState(), 3);
    EXPECT_TRUE(m_log.empty());
    Node(2)->Release(&other);
    Step(*creature);
    EXPECT_EQ(creature->m_goto.GetState(), 0);
    Step(*creature);
    EXPECT_EQ(m_log, EventLog({"StartMove"}));
}

// A sleeping creature starts at its patrol node, unless another creature holds it.
TEST_F(ovAiModeNodeFollowTest, APatrolNodeHeldByAnotherLeavesTheCreatureStanding)
{
    StartLevel({{1, 0.0f, 0.0f, 12, 1, {}}});
    ovTest::RecordingCreature other;
    dkObject& patrolNode = Placement(1);
    for (bool held : {true, false})
    {
        SCOPED_TRACE(held);
        if (held)
        {
            ASSERT_TRUE(Node(1)->Allocate(&other, nullptr));
        }
        dkObject& placement = Placement(9);
        AddLink(placement, "PatrolNode", &patrolNode);
        ScriptedBody body(&m_log);
        ScriptedAiCreature creature(&placement, &m_log);
        creature.Initialise(&body);
        EXPECT_EQ(creature.GetCurrentMode(), &creature.m_patrolMain);
        Step(creature);
        EXPECT_EQ(creature.m_patrolMain.GetState(), held ? 1 : 0);
        EXPECT_EQ(creature.GetCurrentMode(), held ? static_cast<ovAiMode*>(&creature.m_patrolMain) : &creature.m_follow);
        EXPECT_EQ(creature.GetCommandNode(), held ? nullptr : Node(1));
        EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), held ? static_cast<ovCreatureBase*>(&other) : &creature);
        Node(1)->Release(&other);
    }
}

} // namespace nodeFollowTest
