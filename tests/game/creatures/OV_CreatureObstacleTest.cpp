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
    StartLevel({TypedPlacement{1, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {{"CraneId", "7"}, {"SpawnerLink", "4"}}},
                TypedPlacement{2, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {}},
                TypedPlacement{3, "CreatureLiftCrane", "ovCreatureLiftCrane", false, {{"CraneId", "9"}, {"SpawnerLink", "5"}}},
                TypedPlacement{4, "CreatureSpawner", "ovCreatureSpawner", false,
                               {{"SpawnList", "\"s\""}, {"ExplicitSpawningControl", "true"}, {"CreaturesToSpawn", "1 5"}}},
                Linked(5)});
    EXPECT_EQ(ovIncidentalObjectStreamlined_LiftCrane::GetSpawnerCount(), 3);
    auto* crane = static_cast<ovCreatureLiftCrane*>(ovIncidentalObjectStreamlined_LiftCrane::FindSpawner(7));
    ASSERT_EQ(crane, Find(1));
    EXPECT_EQ(crane->GetSpawner(), Find(4));
    // No "SpawnerLink": lift 1 and no spawner; a link to another creature: none either.
    EXPECT_EQ(ovIncidentalObjectStreamlined_LiftCrane::FindSpawner(1), Find(2));
    EXPECT_EQ(Find<ovCreatureLiftCrane>(2)->GetSpawner(), nullptr);
    EXPECT_EQ(Find<ovCreatureLiftCrane>(3)->GetSpawner(), nullptr);
    EXPECT_EQ(ovIncidentalObjectStreamlined_LiftCrane::FindSpawner(8), nullptr);

    // What the crane does when it moves: the spawner's creatures die and one comes back.
    ovCreatureSpawner* spawner = crane->GetSpawner();
    ovCreatureSystem::SpawnCreature(spawner, 0);
    ASSERT_EQ(spawner->ForceSpawn(8), Find(5));
    spawner->KillAllActiveSpawns();
    EXPECT_FALSE(Alive(5));
    EXPECT_EQ(spawner->ForceSpawn(8), Find(5));
    ovCreatureSystem::Shutdown();
    EXPECT_EQ(ovIncidentalObjectStreamlined_LiftCrane::GetSpawnerCount(), 0);
}

} // namespace
