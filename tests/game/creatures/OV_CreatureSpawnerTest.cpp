// The creature spawner in a test-written sub-level run by the creature system: the timing of its
// spawn list, its cycles and waits, friends groups, forced spawns and its death.

#include "game/creatures/OV_CreatureSpawner.h"

#include "tests/game/support/OV_PlacedLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using ovTest::TypedPlacement;

class ovCreatureSpawnerTest : public ovTest::PlacedLevel
{
protected:
    // A spawner of ID 1 over the links, with its fields' texts.
    static TypedPlacement Spawner(int id, const std::string& list, const std::vector<int>& links,
                                  std::vector<std::pair<std::string, std::string>> values = {}, bool generate = true)
    {
        std::string linkText = std::to_string(links.size());
        for (int link : links)
            linkText += " " + std::to_string(link);
        values.push_back({"SpawnList", "\"" + list + "\""});
        values.push_back({"CreaturesToSpawn", linkText});
        return TypedPlacement{id, "CreatureSpawner", "ovCreatureSpawner", generate, values};
    }
};

TEST_F(ovCreatureSpawnerTest, TheSpawnListSetsTheTimeOfEverySpawnWaitAndTheEnd)
{
    // Steps of 0.125 s; "TimerDelay" 0.25, "CycleTimerDelay" 0.5. Kills happen before the step's update.
    const struct
    {
        const char* name;
        const char* list;
        int cycles;
        bool firstLinkPlaysAlready;
        std::vector<std::pair<int, int>> kills; // (step, link index)
        bool killOnSight;                       // every link dies the step after it appears
        int steps;
        std::vector<std::pair<int, int>> spawns; // (step, link index)
        int eventStep;                           // -1: never
        int deathStep;                           // -1: never
    } cases[] = {
        // The wait point's scan wraps: the cycle ends there and waits for both deaths plus the cycle delay.
        {"two spawns then a wait", "ssw", 1, false, {{8, 0}, {8, 1}}, false, 20, {{2, 0}, {6, 1}}, 12, 13},
        // A wait inside the cycle uses "TimerDelay"; the end of the list the cycle delay.
        {"a wait inside the cycle", "sws", 1, false, {{4, 0}, {12, 1}}, false, 24, {{2, 0}, {7, 1}}, 16, 17},
        {"endless cycles", "s", -1, false, {}, true, 40, {{2, 0}, {8, 0}, {14, 0}, {20, 0}, {26, 0}, {32, 0}, {38, 0}},
         -1, -1},
        {"only wait points", "www", 1, false, {}, true, 40, {}, -1, -1},
        // A link alive when its turn comes blocks its entry until it is inactive again.
        {"an alive link blocks", "s", 1, true, {{5, 0}}, false, 20, {{6, 0}}, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartLevel({Spawner(1, c.list, {2, 3},
                            {{"NumberOfCycles", std::to_string(c.cycles)},
                             {"TimerDelay", "0.25"},
                             {"CycleTimerDelay", "0.5"},
                             {"EventWhenAllDead", "\"AllDone\""}}),
                    Linked(2, c.firstLinkPlaysAlready), Linked(3)});
        m_events.Watch("AllDone");
        auto* spawner = Find<ovCreatureSpawner>(1);
        ASSERT_TRUE(spawner->IsAlive());
        std::vector<std::pair<int, int>> spawns;
        int eventStep = -1;
        int deathStep = -1;
        bool alive[2] = {Alive(2), Alive(3)};
        for (int step = 1; step <= c.steps; ++step)
        {
            for (const auto& [at, link] : c.kills)
                if (at == step)
                    Kill(2 + link);
            if (c.killOnSight)
                for (int link = 0; link < 2; ++link)
                    if (Alive(2 + link))
                        Kill(2 + link);
            for (int link = 0; link < 2; ++link)
                alive[link] = Alive(2 + link);
            Step();
            for (int link = 0; link < 2; ++link)
                if (!alive[link] && Alive(2 + link))
                    spawns.push_back({step, link});
            if (eventStep < 0 && m_events.Count("AllDone") > 0)
                eventStep = step;
            if (deathStep < 0 && !spawner->IsAlive())
                deathStep = step;
        }
        EXPECT_EQ(spawns, c.spawns);
        EXPECT_EQ(eventStep, c.eventStep);
        EXPECT_EQ(deathStep, c.deathStep);
        EXPECT_EQ(m_events.Count("AllDone"), c.eventStep < 0 ? 0 : 1);
        ovEvent::UnwaitEvent(&m_events);
        m_events.m_counts.clear();
        ovCreatureSystem::Shutdown();
    }
}

TEST_F(ovCreatureSpawnerTest, AFriendsGroupWaitsForTheChildrenOfAllItsSpawnersAndGroupZeroForItsOwn)
{
    for (int group : {3, 0})
    {
        SCOPED_TRACE(group);
        const std::vector<std::pair<std::string, std::string>> fields = {
            {"FriendsGroup", std::to_string(group)}, {"NumberOfCycles", "2"}, {"CycleTimerDelay", "0.25"}};
        StartLevel({Spawner(1, "sw", {2}, fields), Linked(2), Spawner(3, "sw", {4}, fields), Linked(4)});
        Step(2);
        ASSERT_TRUE(Alive(2));
        ASSERT_TRUE(Alive(4));
        EXPECT_EQ(Find<ovCreatureSpawner>(1)->GetFriendData(), Find<ovCreatureSpawner>(3)->GetFriendData());
        Kill(2);
        Step(10);
        // Group 3: the first spawner waits while the second's child lives; group 0 spawns again.
        EXPECT_EQ(Alive(2), group == 0);
        Kill(4);
        Step(6);
        EXPECT_TRUE(Alive(2));
        EXPECT_TRUE(Alive(4));
        EXPECT_EQ(Find<ovCreatureSpawner>(1)->GetCycleCount(), 2);
        ovCreatureSystem::Shutdown();
        EXPECT_EQ(ovCreatureSpawner::GetFriendRecordCount(), 0);
    }
}

TEST_F(ovCreatureSpawnerTest, ForcedSpawnsTakeTheNextInactiveLinkAndStopWhenEveryLinkIsAlive)
{
    StartLevel({Spawner(1, "sws", {2, 3, 4}, {{"ExplicitSpawningControl", "true"}, {"FriendsGroup", "5"}}),
                Linked(2), Linked(3), Linked(4, true)});
    auto* spawner = Find<ovCreatureSpawner>(1);
    Step(5);
    // Under explicit control nothing spawns by itself; links past the spawn entries are unused.
    EXPECT_TRUE(spawner->IsIdle());
    EXPECT_FALSE(Alive(2));
    EXPECT_EQ(spawner->GetLinkedCount(), 2);
    EXPECT_EQ(spawner->ForceSpawn(8), Find(2));
    EXPECT_EQ(spawner->ForceSpawn(8), Find(3));
    EXPECT_EQ(Find(3)->GetParent(), spawner);
    EXPECT_EQ(spawner->GetActiveCount(), 2);
    EXPECT_EQ(spawner->ForceSpawn(8), nullptr);
    // One link alive though not the spawner's child: a turn of the list finds nothing to spawn.
    Kill(2);
    ovCreatureSystem::SpawnCreature(Find(2), 0);
    EXPECT_EQ(spawner->GetActiveCount(), 1);
    EXPECT_EQ(spawner->ForceSpawn(8), nullptr);

    // The lift crane's restart: the live links die, the spawner stays.
    spawner->KillAllActiveSpawns();
    EXPECT_FALSE(Alive(2));
    EXPECT_FALSE(Alive(3));
    EXPECT_TRUE(spawner->IsAlive());
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    EXPECT_EQ(spawner->ForceSpawn(8), Find(2));

    // Its death kills each live link once; each reports back once.
    spawner->ForceSpawn(8);
    EXPECT_EQ(spawner->GetFriendData()->GetActiveCount(), 2);
    spawner->SetStatus(ovCreatureBase::StatusDead, false);
    EXPECT_FALSE(spawner->IsAlive());
    EXPECT_FALSE(Alive(2));
    EXPECT_FALSE(Alive(3));
    EXPECT_TRUE(Alive(4));
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    EXPECT_EQ(spawner->GetFriendData()->GetActiveCount(), 0);
    EXPECT_EQ(spawner->GetFriendData()->GetFriendShipCount(), 0);
}

TEST_F(ovCreatureSpawnerTest, EntriesWithoutACreatureAreWaitPointsAndRequiredFieldsAreFatal)
{
    // Three spawn characters, a link to a marker, then one to a creature: only the second entry spawns.
    StartLevel({Spawner(1, "sss", {2, 3}, {}, false), TypedPlacement{2, "Marker", "", false, {}}, Linked(3)});
    const auto& list = Find<ovCreatureSpawner>(1)->GetSpawnList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_creature, nullptr);
    EXPECT_EQ(list[1]->m_creature, Find(3));
    EXPECT_EQ(list[2]->m_creature, nullptr);
    EXPECT_EQ(Find<ovCreatureSpawner>(1)->GetLinkedCount(), 1);
    ovCreatureSystem::Shutdown();

    const struct
    {
        const char* type;
        const char* message;
    } cases[] = {
        {"SpawnerWithoutList", "\\(Marrow ID: 1\\) has no \"SpawnList\" field"},
        {"SpawnerWithoutControl", "\\(Marrow ID: 1\\) has no \"ExplicitSpawningControl\" field"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                StartLevel({TypedPlacement{1, c.type, "ovCreatureSpawner", true, {}}});
            },
            c.message);
}

} // namespace
