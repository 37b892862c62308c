/*
 * Takes single shots through the weapon base code: a fire request is fetched, which reserves a
 * projectile, may be given a place or a button-up flag, and is consumed by FireWeaponPrimary.
 * Start loads a one-level prototype and sizes the pools, and the weapon is then borrowed from the
 * manager with GetWeapon. Options in g_weaponOptions are set before Start, and game time moves on
 * through UpdateWeapons. The tests watch the firing traits, the state of the request, the start
 * place of the projectile and the count of active projectiles, which includes reserved ones.
 */
#include "tests/game/support/OV_TestWeapons.h"

#include <gtest/gtest.h>

namespace
{

using W = ovWeaponSystem;

class ovWeaponBaseTest : public ovTest::WeaponFixture
{
protected:
    // The single projectile record means speed 10, range 100, tag 1, radius 0.5 and damage 4. The
    // last argument gives a pool of 8 projectiles, more than a test here uses at once.
    ovTest::TestProjectileManager* Start(const ovTest::TraitsLevel& traits, int32_t weapons = 1)
    {
        return StartBolt(ovTest::PrototypeText({traits}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}}), weapons, 8);
    }

    // A shot as the player's weapon mode fires it: the clip is charged.
    static bool Shoot(ovWeaponBase* weapon, bool buttonUp = true)
    {
        ovWeaponFireRequestBase* request = weapon->GetFireRequest();
        // Null comes back when no projectile is free, and it must not reach FireWeaponPrimary.
        if (request == nullptr)
            return false;
        request->SetButtonUpFire(buttonUp);
        return weapon->FireWeaponPrimary(request);
    }
};

TEST_F(ovWeaponBaseTest, FiringTraitsFollowTheClipAndReloadTimeline)
{
    struct Step
    {
        char action; // 'f' fire (must succeed), 'u' update by 0.25 s
        bool ready;  // able to fire afterwards
    };
    struct Case
    {
        const char* what;
        ovTest::TraitsLevel traits;
        std::vector<Step> steps;
    };
    // Traits are clip size, clip reload time and time between shots. In the first case a shot is
    // followed by two updates (0.5 s) before the next. The third shot empties the clip: eight
    // updates (2.0 s) still leave the weapon unready, and the ninth, at 2.25 s, makes it ready. In
    // the second case the reload costs nothing, so only the 0.5 s gap counts. A clip of -1 never
    // empties, so its 5.0 s reload never shows.
    const Case cases[] = {
        {"clip 3, clip reload 2.0, shots 0.5 apart",
         {3, 2.0f, 0.5f},
         {{'f', false},
          {'u', false},
          {'u', true},
          {'f', false},
          {'u', false},
          {'u', true},
          {'f', false},
          {'u', false},
          {'u', false},
          {'u', false},
          {'u', false},
          {'u', false},
          {'u', false},
          {'u', false},
          {'u', false},
          {'u', true},
          {'f', false}}},
        {"clip 2 reloading at once, shots 0.5 apart",
         {2, 0.0f, 0.5f},
         {{'f', false}, {'u', false}, {'u', true}, {'f', false}, {'u', false}, {'u', true}, {'f', false}}},
        {"unlimited clip", {-1, 5.0f, 0.25f}, {{'f', false}, {'u', true}, {'f', false}, {'u', true}}},
    };
    for (const Case& c : cases)
    {
        ovTest::TestProjectileManager* manager = Start(c.traits);
        ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
        int step = 0;
        for (const Step& s : c.steps)
        {
            if (s.action == 'f')
                EXPECT_TRUE(Shoot(weapon)) << c.what << " step " << step;
            else
                manager->UpdateWeapons(0.25f);
            // Checked after fires and updates alike, so a weapon that becomes ready one update too
            // early fails as surely as one that is late.
            EXPECT_EQ(weapon->GetFiringTraits()->QueryAbleToFire(), s.ready) << c.what << " step " << step;
            ++step;
        }
        // Flying projectiles stay out of the way of the next case.
        W::Shutdown();
    }
}

TEST_F(ovWeaponBaseTest, APrimaryFireConsumesItsRequestAndButtonUpFireAloneChargesTheClip)
{
    ovTest::g_weaponOptions.m_muzzle = 0.5f;
    ovTest::TestProjectileManager* manager = Start({3, 2.0f, 0.0f});
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    auto* traits = static_cast<ovProjectileWeaponFiringTraits*>(weapon->GetFiringTraits());

    // This request is fired with its button-up flag untouched, unlike those made by Shoot, so the
    // clip must still hold 3 afterwards.
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->GetActive());
    EXPECT_TRUE(weapon->FireWeaponPrimary(request));
    EXPECT_FALSE(weapon->FireWeaponPrimary(request)) << "a consumed request fires once";
    EXPECT_EQ(traits->GetShotsLeft(), 3) << "button-up fire clear";
    EXPECT_EQ(manager->GetActiveProjectileCount(), 1);
    EXPECT_TRUE(weapon->GetMuzzleEffect()->IsActive());
    // One step of 0.6 s outlasts the 0.5 s set in m_muzzle, so the effect must have ended by
    // itself.
    manager->UpdateWeapons(0.6f);
    EXPECT_FALSE(weapon->GetMuzzleEffect()->IsActive());

    EXPECT_TRUE(Shoot(weapon, true));
    EXPECT_EQ(traits->GetShotsLeft(), 2);
}

TEST_F(ovWeaponBaseTest, ThreeBarrelsFireFromOneTwoNoughtOne)
{
    ovTest::g_weaponOptions.m_barrels = 3;
    ovTest::TestProjectileManager* manager = Start({-1, 0.0f, 0.0f});
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    // GetFireRequestObject gives the weapon's own request, the same object GetFireRequest hands
    // out, so offsets set here hold for the four shots below.
    auto* request = static_cast<ovWeaponFireRequestMultiBarrel*>(weapon->GetFireRequestObject());
    for (int32_t i = 0; i < 3; ++i)
        request->Barrel(i).m_offset = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
    // The weapon node stands at y = 5, so a barrel is placed in its frame.
    spSceneNode node;
    node.SetPosition(mlVector3D(0.0f, 5.0f, 0.0f));
    weapon->SetWeaponNode(&node);
    std::vector<float> barrels;
    for (int shot = 0; shot < 4; ++shot)
    {
        ovWeaponFireRequestBase* fire = weapon->GetFireRequest();
        ASSERT_NE(fire, nullptr);
        // Read before firing, because the shot consumes the request.
        ovProjectileBase* p = fire->GetProjectile();
        ASSERT_TRUE(weapon->FireWeaponPrimary(fire));
        barrels.push_back(p->GetPosition().x);
        EXPECT_FLOAT_EQ(p->GetPosition().y, 5.0f);
    }
    // The barrel's x offset equals its index, so the x values name the barrels. The first shot
    // leaves from barrel 1, not 0, and after barrel 2 the index wraps to 0.
    EXPECT_EQ(barrels, (std::vector<float>{1.0f, 2.0f, 0.0f, 1.0f}));
    // The node lives on this function's stack, so the weapon must let go of it before the test
    // body ends.
    weapon->SetWeaponNode(nullptr);
}

TEST_F(ovWeaponBaseTest, AnExplicitTransformSurvivesResetWhichSetsTheOffsetIndexToNought)
{
    ovTest::TestProjectileManager* manager = Start({-1, 0.0f, 0.0f});
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    ovWeaponFireRequestBase* request = weapon->GetFireRequestObject();
    // A new request starts at -1, whereas a reset one goes to 0; the two states differ.
    EXPECT_EQ(request->GetTargetOffsetIndex(), -1);
    EXPECT_FALSE(request->HasExplicitTransform());

    const mlTransform place(mlQuaternionIdentity, mlVector3D(3.0f, 4.0f, 5.0f), 1.0f);
    ASSERT_EQ(weapon->GetFireRequest(), request);
    request->SetTargetOffsetIndex(2);
    request->SetLocalToWorldTransform(place);
    weapon->ResetFireRequest();
    EXPECT_EQ(request->GetTargetOffsetIndex(), 0);
    EXPECT_FALSE(request->GetActive());
    EXPECT_EQ(request->GetProjectile(), nullptr);
    EXPECT_EQ(manager->GetActiveProjectileCount(), 0) << "the reserved projectile went free";

    // No transform is set again here, so the shot can start at (3, 4, 5) only if the reset kept
    // the earlier one.
    ASSERT_EQ(weapon->GetFireRequest(), request);
    ovProjectileBase* p = request->GetProjectile();
    ASSERT_TRUE(weapon->FireWeaponPrimary(request));
    EXPECT_FLOAT_EQ(p->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(p->GetPosition().z, 5.0f);
    // Reset forgets a projectile in flight without touching it.
    ASSERT_EQ(weapon->GetFireRequest(), request);
    ovProjectileBase* reserved = request->GetProjectile();
    ASSERT_TRUE(weapon->FireWeaponPrimary(request));
    // Puts the projectile, by now in flight, back into the request by hand, so that the reset
    // meets one that is no longer merely reserved.
    request->SetProjectile(reserved);
    weapon->ResetFireRequest();
    EXPECT_EQ(reserved->GetState(), ovProjectileState_InFlight);
}

TEST_F(ovWeaponBaseTest, AWeaponWithoutAFreeProjectileGetsNoRequestAndLeavesNoneReserved)
{
    StartBolt(ovTest::PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}}), 2, 1);
    ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_QuinBolt);
    ovWeaponBase* first = manager->GetWeapon(nullptr, 0, nullptr);
    ovWeaponBase* second = manager->GetWeapon(nullptr, 0, nullptr);
    ASSERT_NE(first->GetFireRequest(), nullptr);
    // The first weapon holds the pool's one projectile. The refusal must also leave the count at
    // 1.
    EXPECT_EQ(second->GetFireRequest(), nullptr);
    EXPECT_EQ(manager->AsProjectileManager()->GetActiveProjectileCount(), 1);
    // Asked again before firing, the request trades its projectile for a free one: none is lost.
    ASSERT_NE(first->GetFireRequest(), nullptr);
    // With a pool of one, the second request can succeed only if the old reservation is given up
    // before a free projectile is sought.
    EXPECT_EQ(manager->AsProjectileManager()->GetActiveProjectileCount(), 1);
}

} // namespace
