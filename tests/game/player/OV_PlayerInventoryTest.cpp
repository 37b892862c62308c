// The player's weapon store with recording managers for the player weapon types, on the player in
// play (agent Quin, meta-game player 0).

#include "game/player/OV_PlayerInventory.h"

#include "tests/game/support/OV_PlayerPadFixture.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include <gtest/gtest.h>

namespace
{


class ovPlayerInventoryTest : public ovTest::PlayerPadFixture
{
protected:
    void SetUp() override
    {
        ovTest::PlayerPadFixture::SetUp();
        m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt, ovWeaponSystem::WeaponType_QuinSpread,
                         ovWeaponSystem::WeaponType_QuinAreaEffect, ovWeaponSystem::WeaponType_QuinZidoder,
                         ovWeaponSystem::WeaponType_QuinSmartBomb},
                        3);
    }
    ovPlayerInventory& Inventory() { return m_player->GetInventory(); }
    // Starts the inventory on the first sub-level of a level, or a later one.
    void Begin(bool fresh, int32_t defaultWeapon = 0, bool zidoder = true)
    {
        int32_t later = 1;
        while (ovMetaGameTransientData::IsSubLevelFirstOfLevel(later))
            ++later;
        ovMetaGameTransientData::SetSubLevel(fresh ? ovMetaGameTransientData::c_ovMetaGameTransientData_FirstSubLevel[1]
                                                   : later);
        Inventory().PreInitialise(defaultWeapon, 3, zidoder);
        Inventory().Initialise(m_player.get());
    }
    int32_t Current() const
    {
        const ovWeaponBase* weapon = m_player->GetInventory().GetCurrentWeapon();
        return weapon != nullptr ? weapon->GetWeaponType() : -1;
    }
    void Collect(int slot, ovPickupWeapon& pickup)
    {
        pickup.SetTypeAndLevel(slot, 0);
        Inventory().AddWeapon(&pickup);
    }
};

TEST_F(ovPlayerInventoryTest, AFreshLevelOwnsTheAgentsDefaultWeaponOnly)
{
    ovMetaGameTransientData::SetWeaponLevel(0, 1, 2);
    Begin(true, 2);
    // Quin carries the area-effect weapon in slot 2.
    for (int32_t type = 0; type < ovPlayerInventory::c_typeCount; ++type)
        EXPECT_EQ(Inventory().HasWeapon(type), type == 3) << type;
    EXPECT_EQ(Inventory().GetWeaponLevel(3), 0);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinAreaEffect);
    EXPECT_EQ(m_body->GetWeaponTraits().m_type, 3);
    EXPECT_EQ(ovMetaGameTransientData::GetSmartBombAmmo(0), 3);
    EXPECT_EQ(ovMetaGameTransientData::GetCurrentWeapon(0), 3);
    ASSERT_NE(Inventory().GetPowerUpWeapon(), nullptr);
    EXPECT_EQ(Inventory().GetPowerUpWeapon()->GetWeaponLevel(), 0);
    EXPECT_NE(Inventory().GetSmartBombWeapon(), nullptr);

    // A later sub-level takes what the meta-game kept: levels 2 of type 1 and 0 of type 3, type 1
    // current; without the Zidoder enabled there is no power-up weapon.
    ovMetaGameTransientData::SetWeaponLevel(0, 0, -1);
    ovMetaGameTransientData::SetWeaponLevel(0, 1, 2);
    ovMetaGameTransientData::SetCurrentWeapon(0, 1);
    Begin(false, 0, false);
    EXPECT_TRUE(Inventory().HasWeapon(1));
    EXPECT_TRUE(Inventory().HasWeapon(3));
    EXPECT_FALSE(Inventory().HasWeapon(0));
    EXPECT_EQ(Inventory().GetWeaponLevel(1), 2);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinSpread);
    EXPECT_EQ(Inventory().GetCurrentWeapon()->GetWeaponLevel(), 2);
    EXPECT_EQ(Inventory().GetPowerUpWeapon(), nullptr);
}

TEST_F(ovPlayerInventoryTest, CyclingStepsToTheNextOwnedWeapon)
{
    Begin(true, 0);
    // Owned from level -1 up two: level 1.
    ASSERT_TRUE(Inventory().AdjustWeaponLevel(3, 2));
    ASSERT_TRUE(Inventory().SetCurrentWeapon(3, -1));
    Inventory().CycleCurrentWeapon(true);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinBolt);
    EXPECT_EQ(Inventory().GetLastCycleDirection(), ovPlayerInventory::Cycle_Forward);
    EXPECT_EQ(Inventory().GetWeaponTypeBeforeCycle(), 3);
    Inventory().CycleCurrentWeapon(false);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinAreaEffect);
    EXPECT_EQ(Inventory().GetCurrentWeapon()->GetWeaponLevel(), 1);
    // Only one weapon with a manager that lends: the same weapon again, silently.
    Begin(true, 0);
    const ovWeaponBase* before = Inventory().GetCurrentWeapon();
    Inventory().CycleCurrentWeapon(true);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinBolt);
    EXPECT_EQ(Inventory().GetCurrentWeapon(), before);
    EXPECT_EQ(Inventory().GetLastCycleDirection(), ovPlayerInventory::Cycle_None);
    // Locked, nothing cycles and no level is lost.
    ASSERT_TRUE(Inventory().AdjustWeaponLevel(3, 1));
    Inventory().IncrementCurrentWeaponLevel();
    Inventory().IncrementCurrentWeaponLevel();
    Inventory().Lock();
    Inventory().CycleCurrentWeapon(true);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinBolt);
    Inventory().ResetWeaponToBaseLevel(0);
    EXPECT_EQ(Inventory().GetWeaponLevel(0), 2);
    EXPECT_EQ(Inventory().GetCurrentWeapon()->GetWeaponLevel(), 2);
}

TEST_F(ovPlayerInventoryTest, PickupsRaiseLevelsUpToTheHighest)
{
    Begin(true, 0);
    ovMetaGameTransientData::SetPickupCount(0, 0);
    ASSERT_TRUE(Inventory().AdjustWeaponLevel(0, 1));
    // Two pick-ups at the second-highest level raise it once; the second is not taken.
    ovPickupWeapon first(nullptr);
    ovPickupWeapon second(nullptr);
    Collect(0, first);
    Collect(0, second);
    EXPECT_TRUE(first.IsAccepted());
    EXPECT_FALSE(second.IsAccepted());
    EXPECT_EQ(Inventory().GetWeaponLevel(0), 2);
    EXPECT_EQ(Inventory().GetCurrentWeapon()->GetWeaponLevel(), 2);
    EXPECT_EQ(ovMetaGameTransientData::GetWeaponLevel(0, 0), 2);
    EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), 1);

    // Another type becomes owned without becoming current.
    ovPickupWeapon spread(nullptr);
    Collect(1, spread);
    EXPECT_TRUE(spread.IsAccepted());
    EXPECT_EQ(Inventory().GetWeaponLevel(1), 0);
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinBolt);
    // A smart bomb always adds one.
    ovMetaGameTransientData::SetSmartBombAmmo(0, 5);
    ovPickupWeapon bomb(nullptr);
    Collect(6, bomb);
    EXPECT_EQ(ovMetaGameTransientData::GetSmartBombAmmo(0), 6);
    EXPECT_TRUE(bomb.IsAccepted());
    // The power-up weapon rises to its highest level and no further.
    for (int i = 0; i < 3; ++i)
    {
        ovPickupWeapon powerUp(nullptr);
        Collect(5, powerUp);
        EXPECT_EQ(powerUp.IsAccepted(), i < 2) << i;
    }
    EXPECT_EQ(Inventory().GetPowerUpWeapon()->GetWeaponLevel(), 2);
    EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), 5);
    // A type without a manager (Wyck's slot 1, the plasma torch) stays unowned and the pick-up stays.
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
    ovPickupWeapon torch(nullptr);
    Collect(1, torch);
    ASSERT_EQ(torch.GetType(), 4);
    EXPECT_FALSE(torch.IsAccepted());
    EXPECT_FALSE(Inventory().HasWeapon(4));
    EXPECT_EQ(ovMetaGameTransientData::GetPickupCount(0), 5);
}

TEST_F(ovPlayerInventoryTest, LevelsChangeOnlyForCyclicWeaponsWithinTheirManagersLevels)
{
    Begin(true, 0);
    const struct
    {
        int32_t type;
        int32_t delta;
        bool changed;
        int32_t level;
    } cases[] = {
        {5, 1, false, -1}, {6, 1, false, -1}, {0, 1, true, 1}, {0, 10, true, 2}, {0, 1, false, 2},
        {0, -10, true, 0}, {0, -1, false, 0},
        // No manager lends type 4: nothing to level.
        {4, 1, false, -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Inventory().AdjustWeaponLevel(c.type, c.delta), c.changed) << c.type << " " << c.delta;
        EXPECT_EQ(Inventory().GetWeaponLevel(c.type), c.level);
    }
    EXPECT_EQ(Inventory().IncrementCurrentWeaponLevel(), 1);
    EXPECT_EQ(Inventory().GetCurrentWeapon()->GetWeaponLevel(), 1);
    EXPECT_EQ(Inventory().DecrementCurrentWeaponLevel(), 0);
    EXPECT_FALSE(Inventory().SetCurrentWeapon(4, 0));
    EXPECT_EQ(Current(), ovWeaponSystem::WeaponType_QuinBolt);
}

} // namespace
