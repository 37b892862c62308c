// The launch cannon's spawner in a test-written sub-level run by the creature system: only a creature
// spawner linked under its owner's "SpawnerLinks" is kept, and once every link is alive its rockets fly
// empty.

#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"

#include "tests/game/support/OV_PlacedLevel.h"

#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

namespace vivizorelaunchcannonspawnertest
{

using ovVivizoreLaunchCannonSpawnerTest = ovTest::PlacedLevel;

TEST_F(ovVivizoreLaunchCannonSpawnerTest, OnlyALinkedSpawnerIsKeptAndASpentOneGivesEmptyRockets)
{
    StartLevel(
        {ovTest::TypedPlacement{
             1,
             "CreatureSpawner",
             "ovCreatureSpawner",
             true,
             {{"SpawnList", "\"s\""}, {"CreaturesToSpawn", "1 2"}, {"ExplicitSpawningControl", "true"}}},
         Linked(2), Linked(3, true)});
    ovCreatureBase* owner = Find(3);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->GetCreatureData(), nullptr);
    ovVivizoreLaunchCannonWeapon weapon;
    // Linked to a creature of another class: no spawner.
    owner->GetCreatureData()->SetInteger(ovInitialCreatureData::DataElementSpawnerLink, 2);
    weapon.SetOwnerCreature(owner);
    EXPECT_EQ(weapon.GetSpawner(), nullptr);
    owner->GetCreatureData()->SetInteger(ovInitialCreatureData::DataElementSpawnerLink, 1);
    weapon.SetOwnerCreature(owner);
    ASSERT_EQ(weapon.GetSpawner(), Find<ovCreatureSpawner>(1));

    spSceneNode root;
    spSceneNode barrel;
    barrel.SetName("Pod_A");
    barrel.SetParent(&root);
    weapon.SetWeaponNode(&barrel);
    ovVivizoreLaunchCannonProjectile rocket;
    ovCreatureBase* expected[] = {Find(2), nullptr};
    for (ovCreatureBase* passenger : expected)
    {
        ovWeaponFireRequestBase* request = weapon.GetFireRequestObject();
        ASSERT_NE(request, nullptr);
        request->SetActive(true);
        request->SetProjectile(&rocket);
        ASSERT_TRUE(weapon.FireWeaponPrimary(request));
        EXPECT_EQ(rocket.GetVivizore(), passenger);
        rocket.Cleanup();
    }
    barrel.SetParent(nullptr);
}

} // namespace vivizorelaunchcannonspawnertest
