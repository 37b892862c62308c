// The obstacle and the lift crane built from test-written placement data by the creature system: their
// fields, the obstacle's partner and the crane's spawner.

#include "game/creatures/OV_CreatureObstacle.h"

#include "tests/game/support/OV_PlacedLevel.h"

#include "game/creatures/OV_CreatureLiftCrane.h"
#include "game/creatures/OV_CreatureSpawner.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_LiftCrane.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::TypedPlacement;

class ovCreatureObstacleTest : public ovTest::PlacedLevel
{
};

TEST_F(ovCreatureObstacleTest, TheSizeDefaultsAndOnlyALinkedCreatureIsAPartner)
{
    StartLevel({TypedPlacement{1, "CreatureObstacle", "ovCreatureObstacle", true, {}},
                TypedPlacement{2, "CreatureObstacle", "ovCreatureObstacle", true, {{"Size", "2.5"}, {"RayLink", "4"}}},
                TypedPlacement{3, "CreatureObstacle", "ovCreatureObstacle", true, {{"RayLink", "5"}}},
                Linked(4), TypedPlacement{5, "Marker", "", false, {}}});
    const struct
    {
        int id;
        float size;
        int rayLink;
        int partner; // 0: none
    } cases[] = {{1, 1.0f, -1, 0}, {2, 2.5f, 4, 4}, {3, 1.0f, 5, 0}};
    for (const auto& c : cases)
    {
        auto* obstacle = Find<ovCreatureObstacle>(c.id);
        ASSERT_TRUE(*obstacle->GetTypeInfo() == ovCreatureObstacle::c_typeInfo);
        EXPECT_TRUE(obstacle->IsAlive()) << c.id;
        EXPECT_EQ(obstacle->GetObstacleSize(), c.size) << c.id;
        EXPECT_EQ(obstacle->GetRayLink(), c.rayLink) << c.id;
        EXPECT_EQ(obstacle->GetLinkedCreature(), c.partner != 0 ? Find(c.partner) : nullptr) << c.id;
    }
}

TEST_F(ovCreatureObstacleTest, ALiftCraneIsKeptByItsLiftIdAndFindsOnlyASpawner)
{
    using Crane = ovIncidentalObjectStreamlined_LiftCrane;
    StartLevel({TypedPlacement{1, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {{"CraneId", "2"}, {"SpawnerLink", "4"}}},
                TypedPlacement{2, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {}},
                TypedPlacement{3, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {{"CraneId", "3"}, {"SpawnerLink", "5"}}},
                TypedPlacement{4, "CreatureSpawner", "ovCreatureSpawner", false,
                               {{"SpawnList", "\"s\""}, {"ExplicitSpawningControl", "true"}, {"CreaturesToSpawn", "1 5"}}},
                Linked(5),
                TypedPlacement{6, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {{"CraneId", "4"}, {"SpawnerLink", "4"}}}});
    // The spawner is placed after the crane creature that links it: it is asked for at the move.
    ASSERT_EQ(Crane::FindCrane(2), Find(1));
    EXPECT_EQ(Crane::FindSpawner(2), Find(4));
    // No "SpawnerLink": lift 1 and no spawner; a link to another creature: none either.
    EXPECT_EQ(Crane::FindCrane(1), Find(2));
    EXPECT_EQ(Crane::FindSpawner(1), nullptr);
    EXPECT_EQ(Crane::FindCrane(3), Find(3));
    EXPECT_EQ(Crane::FindSpawner(3), nullptr);
    // Lift 4 has no entry: it is not kept, and nothing past the table is written or read.
    for (int id : {0, 4, -1})
        EXPECT_EQ(Crane::FindCrane(id), nullptr) << id;

    // What the crane does when it moves: the spawner's creatures die and one comes back.
    ovCreatureSpawner* spawner = Crane::FindSpawner(2);
    ovCreatureSystem::SpawnCreature(spawner, 0);
    ASSERT_EQ(spawner->ForceSpawn(8), Find(5));
    spawner->KillAllActiveSpawns();
    EXPECT_FALSE(Alive(5));
    EXPECT_EQ(spawner->ForceSpawn(8), Find(5));
    ovCreatureSystem::Shutdown();
    for (int id : {1, 2, 3})
        EXPECT_EQ(Crane::FindCrane(id), nullptr) << id;
}

} // namespace
