// The Dezev's green bolt: its launch, jitter and thrust, its 3 s life and its trail's burn-up at the
// clean-up, at a creature hit or not at a wall hit; impacts' flashes (none for hit kind 2048); the
// visual's flicker and heading; the weapon's shot and its muzzle effect's carona and streak.
#include "tests/game/enemyweapons/dezev/OV_DezevProjectilesFixture.h"

#include <gtest/gtest.h>

namespace dezevGreenProjectileTest
{

class ovDezevGreenProjectileTest : public ovTest::DezevProjectilesFixture
{
protected:
    // Turned half a radian about z, so that the flight direction differs from the world's x axis.
    ovDezevGreenProjectile* Launch(const mlVector3D& position = mlVector3D(0.0f, 0.0f, 2.0f))
    {
        return DezevProjectilesFixture::Launch<ovDezevGreenProjectile>(W::WeaponType_DezevGreenProjectile, position,
                                                                       mlQuaternion(mlVectorZ, 0.5f));
    }
};

TEST_F(ovDezevGreenProjectileTest, LaunchesFromForceFifteenOverASecondWithATrail)
{
    ovDezevGreenProjectile* bolt = Launch();
    ASSERT_NE(bolt, nullptr);
    const mlVector3D d = mlQuaternion(mlVectorZ, 0.5f).TransformVector(mlVectorX);
    const mlVector3D v = bolt->GetPhysicalLogic()->GetBody().GetVelocity();
    EXPECT_NEAR((v - d * 15.0f).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((bolt->GetFlightDirection() - d).Magnitude(), 0.0f, 1e-6f);
    ASSERT_NE(bolt->GetTrail(), nullptr);
    EXPECT_EQ(Active(Pool_Trail), 1);
    // The alpha starts at 128, just above the 96 to 127 it flickers in once updates begin.
    EXPECT_EQ(bolt->GetGreenVisual()->GetFlickerAlpha(), 128u);
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Green).m_shots, 1);
}

TEST_F(ovDezevGreenProjectileTest, EachStepJittersSidewaysFirstDrawDrivingYThenThrustsSeventyForward)
{
    ovDezevGreenProjectile* bolt = Launch();
    ASSERT_NE(bolt, nullptr);
    // A copy made before the update. The test puts the same forces on it by hand and compares the
    // two velocities.
    plPhysicsDynamicBody expected = bolt->GetPhysicalLogic()->GetBody();
    shRandom& random = *shRandom::GetInstance();
    const uint32_t state = random.GetGenerator().GetState();
    // Drawn ahead and the generator then set back, so that the bolt's own update gets the same two
    // numbers.
    const float r1 = random.GetFloat(0.0f, 1.0f);
    const float r2 = random.GetFloat(0.0f, 1.0f);
    random.Seed(state);
    // Each draw maps 0 .. 1 to -50 .. 50, so 0.5 gives no push. The first draw goes to y and the
    // second to x; swapping them would change the path for the same seed.
    expected.ApplyForce(mlVector3D(-50.0f + 100.0f * r2, -50.0f + 100.0f * r1, 0.0f));
    expected.ApplyForce(bolt->GetFlightDirection() * 70.0f);
    // Both forces are applied before a single tick, so they act over the same step.
    expected.Tick(c_step);
    EXPECT_TRUE(bolt->Update(c_step));
    EXPECT_NEAR((bolt->GetPhysicalLogic()->GetBody().GetVelocity() - expected.GetVelocity()).Magnitude(), 0.0f,
                1e-4f);
    EXPECT_EQ(bolt->GetTrail()->GetPoints().GetCount(), 1);
    EXPECT_EQ(bolt->GetGreenVisual()->GetHistory().GetCount(), 1);
    // The glow's alpha flickers between 96 and 127.
    for (int i = 0; i < 60; ++i)
    {
        // Together with the update above this makes 61, about 2 s, so the bolt is still within its
        // life.
        bolt->Update(c_step);
        EXPECT_GE(bolt->GetGreenVisual()->GetFlickerAlpha(), 96u);
        EXPECT_LE(bolt->GetGreenVisual()->GetFlickerAlpha(), 127u);
    }
}

TEST_F(ovDezevGreenProjectileTest, EndsAfterThreeSecondsAndItsTrailBurnsAQuarterSecondLater)
{
    ovDezevGreenProjectile* bolt = Launch(mlVector3D(0.0f, 0.0f, 50.0f));
    ASSERT_NE(bolt, nullptr);
    // 89 updates make 2.97 s, still alive. The end may then fall on any of the next three, which
    // leaves room for rounding in the summed age.
    for (int i = 0; i < 89; ++i)
        ASSERT_TRUE(bolt->Update(c_step)) << i;
    bool ended = false;
    for (int i = 0; i < 3 && !ended; ++i)
        ended = !bolt->Update(c_step);
    EXPECT_TRUE(ended);
    // Kept before the clean-up, because the bolt lets go of the trail there while the trail itself
    // goes on to burn.
    ovDezevGreenProjectileTrail* trail = bolt->GetTrail();
    ASSERT_NE(trail, nullptr);
    bolt->Cleanup();
    EXPECT_EQ(bolt->GetTrail(), nullptr);
    // The burn-up is set on the trail's own clock, a quarter second ahead of its present time.
    EXPECT_FLOAT_EQ(trail->GetBurnUpTime() - trail->GetTime(), 0.25f);
    EXPECT_NE(trail->GetBurnUp(), nullptr);
}

TEST_F(ovDezevGreenProjectileTest, ACreatureHitBurnsTheTrailAtOnceAWallHitLeavesItFollowing)
{
    ovDezevGreenProjectile* bolt = Launch();
    ASSERT_NE(bolt, nullptr);
    bolt->Update(c_step);
    ovDezevGreenProjectileTrail* trail = bolt->GetTrail();
    // The wall hit has to come first: the creature hit takes the trail from the bolt, and nothing
    // would be left to show that a wall hit keeps it.
    bolt->WorldImpactOccur(Contact(mlVector3D(5.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(bolt->GetTrail(), trail);
    EXPECT_FALSE(trail->IsBurning());
    EXPECT_EQ(SpritesInUse(), 2);
    EXPECT_EQ(Active(Pool_Glow), 1);
    bolt->CreatureImpactOccur(Contact(mlVector3D(5.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(bolt->GetTrail(), nullptr);
    EXPECT_TRUE(trail->IsBurning());
    // Two sprites from the wall hit are still in use, so the creature hit took four.
    EXPECT_EQ(SpritesInUse(), 6);
    const ovDezevShotCounts& counts = ovDezevGetShotCounts(ovDezevShot_Green);
    EXPECT_EQ(counts.m_wallHits, 1);
    EXPECT_EQ(counts.m_creatureHits, 1);
}

TEST_F(ovDezevGreenProjectileTest, AWallHitOfKind2048ShowsNothing)
{
    ovDezevGreenProjectile* bolt = Launch();
    ASSERT_NE(bolt, nullptr);
    bolt->WorldImpactOccur(Contact(mlVector3D(5.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), 2048u));
    EXPECT_EQ(SpritesInUse(), 0);
    EXPECT_EQ(Active(Pool_Glow), 0);
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Green).m_wallHits, 0);
}

TEST_F(ovDezevGreenProjectileTest, TheFinsFollowTheOrientationUntilTwoPlacesAreKept)
{
    ovDezevGreenProjectileVisual visual;
    const mlQuaternion q(mlVectorZ, 1.0f);
    visual.Advance(mlVector3D(0.0f, 0.0f, 0.0f));
    // One place gives no direction, so the orientation comes back unchanged.
    const mlQuaternion one = visual.Heading(q);
    EXPECT_FLOAT_EQ(one.w, q.w);
    EXPECT_FLOAT_EQ(one.z, q.z);
    visual.Advance(mlVector3D(0.0f, 3.0f, 0.0f));
    // The two places lead from the origin to (0, 3, 0), so the heading's x axis must point along
    // +y, whatever the one-radian orientation says.
    const mlVector3D x = visual.Heading(q).TransformVector(mlVectorX);
    EXPECT_NEAR((x - mlVectorY).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(ovDezevGreenProjectileTest, TheWeaponFiresAndItsMuzzleStartsItsCaronaOnTheSecondUpdate)
{
    ovProjectileWeaponManagerBase* manager = Start(W::WeaponType_DezevGreenProjectile, 2);
    ASSERT_NE(manager, nullptr);
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    ASSERT_NE(weapon, nullptr);
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    // Kept before firing, since the request gives the projectile up when the shot leaves.
    ovProjectileBase* projectile = request->GetProjectile();
    EXPECT_TRUE(weapon->FireWeaponPrimary(request));
    EXPECT_EQ(request->GetProjectile(), nullptr);
    EXPECT_EQ(projectile->GetState(), ovProjectileState_InFlight);
    auto* muzzle = static_cast<ovDezevGreenProjectileMuzzleEffect*>(weapon->GetMuzzleEffect());
    EXPECT_TRUE(muzzle->IsActive());
    // These four are there from the shot itself, before the muzzle effect's first update.
    EXPECT_EQ(SpritesInUse(), 4);
    muzzle->Update(c_step);
    EXPECT_FALSE(muzzle->IsCaronaStarted());
    EXPECT_EQ(Active(Pool_Corona), 0);
    muzzle->Update(c_step);
    EXPECT_TRUE(muzzle->IsCaronaStarted());
    EXPECT_EQ(Active(Pool_Corona), 1);
    for (int i = 0; i < 14; ++i)
        muzzle->Update(c_step);
    // Sixteen updates in all, a little over half a second, and the effect has ended by itself.
    EXPECT_FALSE(muzzle->IsActive());
    // Released last, as the muzzle effect was reached through this weapon.
    manager->ReleaseWeapon(weapon);
}

} // namespace dezevGreenProjectileTest
