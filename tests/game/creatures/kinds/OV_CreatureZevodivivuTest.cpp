// The Zevodivivu's choice of its next node near the player (the farthest free one) on a level of
// command nodes, and the red Zoror's kamikaze tuning that every reset brings back.

#include "game/creatures/kinds/OV_CreatureZevodivivu.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/kinds/OV_CreatureRedZoror.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zevodivivuCreatureTest
{

using ovTest::EventLog;

class ovCreatureZevodivivuTest : public ovTest::CommandNodeLevel
{
protected:
    void TearDown() override
    {
        m_creature.reset();
        ovTest::CommandNodeLevel::TearDown();
    }
    ovCreatureZevodivivu& Creature()
    {
        m_creature = std::make_unique<ovCreatureZevodivivu>(&Placement(9));
        m_creature->Initialise(&m_body);
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
        m_creature->SetCommandNode(Node(1));
        return *m_creature;
    }

    EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureZevodivivu> m_creature;
};

// From node 1 at the creature's feet: links 2 (-7, 0), 3 (7, 0), 4 (0, 7) and 6 (0, -7), forced 5
// (0, -7). With the player at (7, 0): 2 is the farthest, 4, 5 and 6 tie, 3 is the player's place.
TEST_F(ovCreatureZevodivivuTest, NearThePlayerItTakesTheFarthestFreeNode)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {2, 3, 4, 6}, 5},
                {2, -7.0f, 0.0f, 1, 1, {}},
                {3, 7.0f, 0.0f, 1, 1, {}},
                {4, 0.0f, 7.0f, 1, 1, {}},
                {5, 0.0f, -7.0f, 1, 1, {}},
                {6, 0.0f, -7.0f, 1, 1, {}}});
    ovTest::RecordingCreature other;
    // A draw that makes the generic choice take the second of four free links (node 3).
    constexpr uint32_t c_secondOfFour = 20000;
    const struct
    {
        const char* name;
        bool player;
        float playerX;
        std::vector<int> heldByOther;
        int expected; // 0: none
    } cases[] = {
        {"a free forced node first", true, 7.0f, {}, 5},
        {"a held forced node: the farthest link", true, 7.0f, {5}, 2},
        {"held links are skipped; the first of equals", true, 7.0f, {5, 2}, 4},
        {"the player's place is never taken", true, 7.0f, {5, 2, 4, 6}, 0},
        {"beyond 7 units the generic choice", true, 7.01f, {5}, 3},
        {"without a player the generic choice", false, 0.0f, {5}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovCreatureZevodivivu& creature = Creature();
        if (c.player)
            PlacePlayer(mlVector3D(c.playerX, 0.0f, 0.0f));
        else if (m_playerRegistered)
        {
            ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
            m_playerRegistered = false;
        }
        for (int id : c.heldByOther)
            ASSERT_TRUE(Node(id)->Allocate(&other, nullptr));
        m_random->Seed(shRandomGenerator::StateBefore(c_secondOfFour));
        EXPECT_EQ(creature.FindNextNode(), c.expected != 0 ? Node(c.expected) : nullptr);
        for (int id : c.heldByOther)
            Node(id)->Release(&other);
    }
}

TEST_F(ovCreatureZevodivivuTest, TheRedZororsKamikazeStopsAtFiveAndAHalfAndPausesThreeTenthsAfterEveryReset)
{
    StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    // The body outlives the creature, which gives it back when destroyed.
    ovTest::ScriptedBody body(&m_log);
    ovCreatureRedZoror redZoror(&Placement(10));
    EXPECT_STREQ(redZoror.GetActorName().c_str(), "ovActorRedZoror");
    ovAiModeZororKamikaze& kamikaze = redZoror.GetKamikaze();
    const auto tuned = [&kamikaze]() {
        EXPECT_FLOAT_EQ(kamikaze.GetZororStoppingDist(), 5.5f);
        EXPECT_FLOAT_EQ(kamikaze.GetZororPauseTime(), 0.3f);
    };
    tuned();
    // The mode's own reset brings back the blue Zoror's values; the creature's resets tune it again.
    kamikaze.Reset();
    EXPECT_FLOAT_EQ(kamikaze.GetZororStoppingDist(), ovAiModeZororKamikaze::c_defaultStoppingDist);
    redZoror.ResetAllModes();
    tuned();
    kamikaze.Reset();
    redZoror.Initialise(&body);
    tuned();
    EXPECT_EQ(redZoror.GetModeCharge(), &kamikaze);
}

} // namespace zevodivivuCreatureTest
