// The player's fire and smart-bomb buttons on a pad, with recording weapons for the bolt, the
// power-up weapon and the smart bomb, and creatures in play ahead of the player.

#include "game/player/OV_PlayerCreature.h"

#include "tests/game/support/OV_PlayerPadFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/weapons/OV_WeaponSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using ovTest::RecordingWeapon;

// Presses the fire and smart-bomb buttons and reads from recording weapons what was shot, from
// which node and with what charge. An accepted press or release is noted in one step and the
// weapon shoots in a later one, so the tests check the pending flag first and the shot count after
// a further step. Holding fire builds up a charge while a creature is in the power-up cone, and
// letting go fires the power-up weapon. Statistics and cheats are static and outlive a test, so
// the fixture resets them around it.
class ovPlayerWeaponFireTest : public ovTest::PlayerPadFixture
{
protected:
    void SetUp() override
    {
        ovTest::PlayerPadFixture::SetUp();
        m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt, ovWeaponSystem::WeaponType_QuinZidoder,
                         ovWeaponSystem::WeaponType_QuinSmartBomb},
                        3, 2);
        // The inventory is initialised after the weapons are started, because it is set up for
        // weapons that must already exist. The base SetUp comes before both, as it provides the
        // player.
        m_player->GetInventory().Initialise(m_player.get());
        ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0).Reset();
    }
    // Creatures leave play before they are destroyed, since the creature system was given plain
    // pointers to them. This comes before the base TearDown, while the game's systems are still
    // up.
    void TearDown() override
    {
        for (auto& creature : m_creatures)
            creature->TakeOutOfPlay();
        m_creatures.clear();
        ovTransientOptions::SetCheatEnabled(13, false);
        ovTest::PlayerPadFixture::TearDown();
    }

    // Gives the recording weapon that the manager of this type has lent out, and so the one whose
    // counters change when the player shoots. The tests ask for the three types started in SetUp.
    RecordingWeapon& Weapon(ovWeaponSystem::WeaponType type)
    {
        return *ovTest::RecordingWeapons::Manager(type)->Lent();
    }
    // A creature in play straight ahead, inside the power-up cone.
    void AddTargetAhead()
    {
        m_creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
        m_creatures.back()->MakeTarget(50.0f, 7);
        m_creatures.back()->SetTargetPoints({mlVector3D(10.0f, 0.0f, 1.4f)});
        // The system gets a plain pointer, and m_creatures keeps ownership. The target points are
        // set before this, so the creature enters play with its point ready.
        ovCreatureSystem::SpawnCreature(m_creatures.back().get(), 0);
    }
    static const ovMetaGameStatistics& Statistics()
    {
        return ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0);
    }

    std::vector<std::unique_ptr<ovTest::RecordingCreature>> m_creatures;
};

TEST_F(ovPlayerWeaponFireTest, ChargeLevelsFollowTheChargeTime)
{
    // The level is the root of (time - 0.4) / 5, held between 0 and 1. At 1.65 s that is the root
    // of 0.25, or 0.5; 5.4 s reaches 1 and 9 s stays there.
    const struct
    {
        float seconds;
        float level;
    } charge[] = {{0.0f, 0.0f}, {0.4f, 0.0f}, {1.65f, 0.5f}, {5.4f, 1.0f}, {9.0f, 1.0f}};
    for (const auto& c : charge)
    {
        m_player->SetCharging(true);
        m_player->SetChargeTime(c.seconds);
        EXPECT_NEAR(m_player->GetWeaponPowerLevel(), c.level, 1e-5f) << c.seconds;
        m_player->SetCharging(false);
        // The charge time is still set here, but without charging it counts for nothing.
        EXPECT_EQ(m_player->GetWeaponPowerLevel(), 0.0f);
    }
    // A release under 0.4 s gives no power (never a root of a negative number).
    const struct
    {
        float seconds;
        float level;
    } release[] = {{5.0f, 0.9591663f}, {5.01f, 1.0f}, {0.3f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& r : release)
    {
        // The release uses the same curve up to 5 s, where the root of 4.6 / 5 is 0.959. Anything
        // longer jumps to full power, so 5.01 s gives 1 and not 0.960.
        m_player->SetChargeTimeAtRelease(r.seconds);
        EXPECT_NEAR(m_player->GetWeaponFirePowerLevel(), r.level, 1e-5f) << r.seconds;
    }
}

TEST_F(ovPlayerWeaponFireTest, APressFiresTheCurrentWeaponOneStepLater)
{
    RecordingWeapon& bolt = Weapon(ovWeaponSystem::WeaponType_QuinBolt);
    Step(0.0f, 0.0f, {host::PadCross});
    EXPECT_EQ(bolt.m_fired, 0);
    EXPECT_TRUE(m_player->IsWeaponFirePending());
    EXPECT_GT(m_body->GetAimTimeLeft(), 0.0f);
    EXPECT_EQ(Statistics().GetTimesPlayerFiredWeapon(), 1u);
    // The clip size of its level.
    EXPECT_EQ(Statistics().GetProjectilesFired(), 2u);
    // Aimed 500 ahead at the walking height.
    EXPECT_NEAR(m_player->GetCapturedAimPoint().x, 500.0f, 1e-2f);
    EXPECT_NEAR(m_player->GetCapturedAimPoint().z, m_player->GetPosition().z + 1.6f, 1e-3f);

    // Held: the shot goes off once, from the body's fire node, without a target.
    Step(0.0f, 0.0f, {host::PadCross}, 3);
    // Three more steps with the button down give one shot, since a shot needs a new press. That is
    // why a step without buttons comes before the next one.
    EXPECT_EQ(bolt.m_fired, 1);
    EXPECT_EQ(bolt.m_lastNode, m_body->GetFireNode());
    EXPECT_EQ(bolt.m_lastTarget, nullptr);
    EXPECT_EQ(bolt.m_lastTargetIndex, 0);
    EXPECT_FALSE(m_player->IsWeaponFirePending());
    Step(0.0f, 0.0f);
    Step(0.0f, 0.0f, {host::PadCross}, 2);
    EXPECT_EQ(bolt.m_fired, 2);
    EXPECT_EQ(Statistics().GetTimesPlayerFiredWeapon(), 2u);

    // A weapon that gives no request does not shoot and nothing waits.
    RecordingWeapon::s_refuse = true;
    Step(0.0f, 0.0f);
    Step(0.0f, 0.0f, {host::PadCross}, 2);
    EXPECT_EQ(bolt.m_fired, 2);
    EXPECT_FALSE(m_player->IsWeaponFirePending());
    // A refused shot is not counted as fired, so the statistics stay at the two that went off.
    EXPECT_EQ(Statistics().GetTimesPlayerFiredWeapon(), 2u);
}

TEST_F(ovPlayerWeaponFireTest, APressDuringADodgeFiresInTheFirstStepAfterIt)
{
    RecordingWeapon& bolt = Weapon(ovWeaponSystem::WeaponType_QuinBolt);
    Step(-1.0f, 0.0f, {}, 5);
    Step(-1.0f, 0.0f, {host::PadSquare});
    ASSERT_TRUE(m_body->IsDodging());
    // Wait for the middle of the roll, where a press is taken.
    int steps = 0;
    // The player stops counting as dodging in the middle of the roll while its body still rolls.
    // The step counter keeps either loop from running for ever if that state never changes, and it
    // is shared by both.
    while (m_player->IsDodging() && steps++ < 40)
        Step(0.0f, 0.0f);
    ASSERT_TRUE(m_body->IsDodging());
    Step(0.0f, 0.0f, {host::PadCross});
    ASSERT_TRUE(m_player->IsWeaponFirePending());
    // The button stays down for the rest of the roll, and the pending shot must neither go off
    // early nor be repeated.
    while (m_body->IsDodging() && steps++ < 80)
    {
        EXPECT_EQ(bolt.m_fired, 0);
        Step(0.0f, 0.0f, {host::PadCross});
    }
    ASSERT_FALSE(m_body->IsDodging());
    // The step that ended the roll held the shot; the next one fires it.
    if (bolt.m_fired == 0)
        Step(0.0f, 0.0f, {host::PadCross});
    EXPECT_EQ(bolt.m_fired, 1);
}

TEST_F(ovPlayerWeaponFireTest, HoldingFireWithoutAPowerUpTargetNeverCharges)
{
    RecordingWeapon& zidoder = Weapon(ovWeaponSystem::WeaponType_QuinZidoder);
    // Thirty steps are 1.2 s, well past the 0.4 s at which a charge begins to count, so a level of
    // 0 here comes from the missing target and not from too short a hold.
    Step(0.0f, 0.0f, {host::PadCross}, 30);
    EXPECT_TRUE(m_player->IsCharging());
    EXPECT_EQ(m_player->GetChargeTime(), 0.0f);
    EXPECT_EQ(m_player->GetWeaponPowerLevel(), 0.0f);
    EXPECT_EQ(zidoder.m_lastCharge, 0.0f);
    Step(0.0f, 0.0f, {}, 3);
    EXPECT_EQ(zidoder.m_fired, 0);
    EXPECT_FALSE(m_player->IsPowerUpFirePending());
}

TEST_F(ovPlayerWeaponFireTest, HoldingFireOnATargetChargesTheLightAndReleaseFiresThePowerUp)
{
    AddTargetAhead();
    RecordingWeapon& zidoder = Weapon(ovWeaponSystem::WeaponType_QuinZidoder);
    RecordingWeapon& bolt = Weapon(ovWeaponSystem::WeaponType_QuinBolt);
    // The press's step starts the charge again: 11 more steps of 0.04 s make 0.44 s of charge, a level
    // below 0.1: no light yet.
    Step(0.0f, 0.0f, {host::PadCross}, 12);
    EXPECT_EQ(m_player->GetPowerUpTargetListCount(), 1);
    EXPECT_NEAR(m_player->GetChargeTime(), 0.44f, 1e-4f);
    EXPECT_GT(m_player->GetWeaponPowerLevel(), 0.0f);
    // The curve gives the root of 0.04 / 5, about 0.089, just under the 0.1 at which the light
    // would show.
    EXPECT_LT(m_player->GetWeaponPowerLevel(), 0.1f);
    EXPECT_EQ(m_player->GetPowerUpLightRadius(), 0.0f);
    EXPECT_NE(m_player->GetChargeLoopVoice(), 0xffffffffu);
    EXPECT_NEAR(zidoder.m_lastCharge, m_player->GetWeaponPowerLevel(), 1e-6f);
    // Full charge: radius 6 with a flicker of up to a tenth, the full colour.
    Step(0.0f, 0.0f, {host::PadCross}, 130);
    // Another 130 steps add 5.2 s to the 0.44 s, and 5.64 s is past the 5.4 s of a full charge.
    EXPECT_EQ(m_player->GetWeaponPowerLevel(), 1.0f);
    EXPECT_GE(m_player->GetPowerUpLightRadius(), 6.0f);
    EXPECT_LE(m_player->GetPowerUpLightRadius(), 6.6f);
    EXPECT_NEAR(m_player->GetPowerUpLightColour().r, 0.2f, 1e-6f);
    EXPECT_EQ(bolt.m_fired, 1);

    Step(0.0f, 0.0f);
    // Letting go does not shoot in the same step: it stops the loop sound, sets the weapon's
    // charge back to 0 and leaves the shot waiting for the next step.
    EXPECT_TRUE(m_player->IsPowerUpFirePending());
    EXPECT_NEAR(m_player->GetWeaponFirePowerLevel(), 1.0f, 1e-6f);
    EXPECT_EQ(m_player->GetChargeLoopVoice(), 0xffffffffu);
    EXPECT_EQ(zidoder.m_lastCharge, 0.0f);
    // One for the bolt of the first press and one for the release.
    EXPECT_EQ(Statistics().GetTimesPlayerFiredWeapon(), 2u);
    Step(0.0f, 0.0f);
    EXPECT_EQ(zidoder.m_fired, 1);
    EXPECT_EQ(zidoder.m_lastNode, m_body->GetFireNode());
    // The shot uses up the stored release time, so the same charge cannot power another one.
    EXPECT_EQ(m_player->GetChargeTimeAtRelease(), 0.0f);
    EXPECT_EQ(m_player->GetPowerUpLightRadius(), 0.0f);
}

TEST_F(ovPlayerWeaponFireTest, SmartBombsSpendAmmunitionUnlessUnlimited)
{
    RecordingWeapon& bomb = Weapon(ovWeaponSystem::WeaponType_QuinSmartBomb);
    const struct
    {
        int32_t ammo;
        bool unlimited;
        int fired;
        int32_t left;
    } cases[] = {{2, false, 1, 1}, {2, true, 1, 2}, {0, false, 0, 0}};
    for (const auto& c : cases)
    {
        // All rows share one recording weapon, so its count starts again for each.
        bomb.m_fired = 0;
        ovMetaGameTransientData::SetSmartBombAmmo(0, c.ammo);
        ovTransientOptions::SetCheatEnabled(13, c.unlimited);
        Step(0.0f, 0.0f, {host::PadR2});
        // The first of these steps lets the waiting bomb go off, and having the button up makes
        // the next row's press a new one.
        Step(0.0f, 0.0f, {}, 2);
        EXPECT_EQ(bomb.m_fired, c.fired) << c.ammo << c.unlimited;
        EXPECT_EQ(ovMetaGameTransientData::GetSmartBombAmmo(0), c.left);
    }
}

// Unlike the button, this call needs no step: the weapon has shot by the time it returns, and the
// body is put into its aim as well.
TEST_F(ovPlayerWeaponFireTest, ShootAtFiresAtOnceTowardsThePoint)
{
    RecordingWeapon& bolt = Weapon(ovWeaponSystem::WeaponType_QuinBolt);
    m_player->ShootAtPosition(mlVector3D(0.0f, 20.0f, 1.0f));
    EXPECT_EQ(bolt.m_fired, 1);
    EXPECT_GT(m_body->GetAimTimeLeft(), 0.0f);
}

} // namespace
