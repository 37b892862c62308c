// The Dezev's carona: its launch and sideways wobble, its retina shift held while it flies; a creature
// hit's burst, arms and sparks one unit out, a wall hit's rings, spray and flash (none for hit kind
// 2048); the streaks' scale off the view; the rings' closed texture; sparks and rings ending after half
// a second; the muzzle effect active for 0.1 s.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"
#include "tests/game/enemyweapons/dezev/OV_DezevProjectilesFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dezevCaronaProjectileTest
{

// Launches real caronas from the projectile pools and checks them step by step, or calls their
// impact methods directly with made-up contacts and counts what became active in the effect pools.
// Flight is compared with a copied physics body that is given the same random forces. The streaks'
// scale needs a camera instead of a projectile, so it is tested on the drawing fixture at the end.
class ovDezevCaronaProjectileTest : public ovTest::DezevProjectilesFixture
{
protected:
    // The turn of -0.25 about z gives a level heading of about (0.969, -0.247, 0).
    ovDezevCaronaProjectile* Launch(const mlVector3D& position = mlVector3D(0.0f, 0.0f, 2.0f))
    {
        return DezevProjectilesFixture::Launch<ovDezevCaronaProjectile>(W::WeaponType_DezevCaronaProjectile,
                                                                        position, mlQuaternion(mlVectorZ, -0.25f));
    }
};

TEST_F(ovDezevCaronaProjectileTest, LaunchesFromForceThirtyFiveAndWobblesSidewaysWithNoForwardForce)
{
    ovDezevCaronaProjectile* carona = Launch();
    ASSERT_NE(carona, nullptr);
    const mlVector3D d = mlQuaternion(mlVectorZ, -0.25f).TransformVector(mlVectorX);
    // The velocity right after launch is 35 along the heading, about (33.9, -8.7, 0), before a
    // step has added any wobble.
    EXPECT_NEAR((carona->GetPhysicalLogic()->GetBody().GetVelocity() - d * 35.0f).Magnitude(), 0.0f, 1e-3f);
    ASSERT_NE(carona->GetRetinaShift(), nullptr);
    EXPECT_FLOAT_EQ(carona->GetRetinaShift()->GetSize(), 0.3f);
    for (int i = 0; i < 10; ++i)
    {
        // A copy, so ticking it leaves the projectile's own body alone; it is taken anew each
        // step, which keeps rounding errors from adding up.
        plPhysicsDynamicBody expected = carona->GetPhysicalLogic()->GetBody();
        shRandom& random = *shRandom::GetInstance();
        const uint32_t state = random.GetGenerator().GetState();
        const float r1 = random.GetFloat(0.0f, 1.0f);
        const float r2 = random.GetFloat(0.0f, 1.0f);
        // Puts the generator back to where it was before the two draws, so that Update draws the
        // same two numbers. This holds only while the wobble's are the first draws Update makes.
        random.Seed(state);
        // The first draw drives y and the second x, each mapped from 0..1 to -20..20: draws of
        // 0.25 and 0.75 give the force (10, -10, 0).
        const mlVector3D wobble(-20.0f + 40.0f * r2, -20.0f + 40.0f * r1, 0.0f);
        EXPECT_LE(std::fabs(wobble.x), 20.0f);
        expected.ApplyForce(wobble);
        expected.Tick(c_step);
        EXPECT_TRUE(carona->Update(c_step));
        EXPECT_NEAR((carona->GetPhysicalLogic()->GetBody().GetVelocity() - expected.GetVelocity()).Magnitude(), 0.0f,
                    1e-4f);
        const mlVector3D& flicker = mlVector3D(carona->GetCaronaVisual()->GetFlicker(0),
                                               carona->GetCaronaVisual()->GetFlicker(1),
                                               carona->GetCaronaVisual()->GetFlicker(2));
        for (float f : {flicker.x, flicker.y, flicker.z})
            EXPECT_TRUE(f >= 0.75f && f <= 1.0f) << f;
    }
    // The retina shift follows and ends with the projectile.
    ovRetinaShift* shift = carona->GetRetinaShift();
    EXPECT_NEAR((shift->GetPosition() - carona->GetPhysicalLogic()->GetBody().GetPosition()).Magnitude(), 0.0f, 1e-6f);
    // The shift's pointer was taken beforehand because Cleanup makes the projectile forget it; the
    // shift itself can still be asked and is merely inactive.
    carona->Cleanup();
    EXPECT_FALSE(shift->IsActive());
    EXPECT_EQ(carona->GetRetinaShift(), nullptr);
}

TEST_F(ovDezevCaronaProjectileTest, EndsAfterThreeSeconds)
{
    ovDezevCaronaProjectile* carona = Launch(mlVector3D(0.0f, 0.0f, 50.0f));
    ASSERT_NE(carona, nullptr);
    // At 1/30 s a step, 89 steps make about 2.97 s, just short of the end.
    for (int i = 0; i < 89; ++i)
        ASSERT_TRUE(carona->Update(c_step)) << i;
    bool ended = false;
    // The 90th step lands on 3 s only to within rounding, so the end may come a step later. The
    // loop stops at the first false and does not update an ended projectile.
    for (int i = 0; i < 3 && !ended; ++i)
        ended = !carona->Update(c_step);
    EXPECT_TRUE(ended);
}

TEST_F(ovDezevCaronaProjectileTest, ACreatureHitStartsItsBurstArmsSparksAndFlashOneUnitOut)
{
    ovDezevCaronaProjectile* carona = Launch();
    ASSERT_NE(carona, nullptr);
    // An arm is free before the hit, so the null after it shows that the hit used them up.
    ASSERT_NE(E::GetBehaviour(E::EventType_DezevCaronaProjectileImpactArm), nullptr);
    const mlVector3D hit(4.0f, 1.0f, 0.5f);
    // One unit along the contact's normal: (4, 1, 1.5). The sparks scatter around this point by up
    // to 0.15 on each axis.
    const mlVector3D h = hit + mlVector3D(0.0f, 0.0f, 1.0f);
    carona->CreatureImpactOccur(Contact(hit, mlVector3D(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Active(Pool_Sparks), 3);
    for (ovScheduledObject* object : m_archive->GetSet(Pool_Sparks).m_objects)
        if (object->IsActive())
        {
            const mlVector3D offset = static_cast<ovDezevCaronaProjectileCreatureImpact*>(object)->GetPosition() - h;
            for (float c : {offset.x, offset.y, offset.z})
                EXPECT_LE(std::fabs(c), 0.15f);
        }
    EXPECT_EQ(SpritesInUse(), 1);
    // The six arms and the burst: their pools, of six and one, all busy.
    EXPECT_EQ(E::GetBehaviour(E::EventType_DezevCaronaProjectileImpactArm), nullptr);
    EXPECT_EQ(E::GetBehaviour(E::EventType_DezevCaronaProjectileCreatureImpact), nullptr);
    // More sparks than the pool holds: the rest skipped.
    for (int i = 0; i < 4; ++i)
        carona->CreatureImpactOccur(Contact(hit, mlVector3D(0.0f, 0.0f, 1.0f)));
    // Five hits ask for 15 sparks, three apiece, but ten is all the pool gives. The hit count
    // still reaches 5, as it does not depend on the effects finding room.
    EXPECT_EQ(Active(Pool_Sparks), 10);
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Carona).m_creatureHits, 5);
}

TEST_F(ovDezevCaronaProjectileTest, AWallHitLeavesRingsAndAFlashHalfAUnitOutButKind2048Nothing)
{
    ovDezevCaronaProjectile* carona = Launch();
    ASSERT_NE(carona, nullptr);
    carona->WorldImpactOccur(Contact(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), 2048u));
    EXPECT_EQ(Active(Pool_Rings), 0);
    EXPECT_EQ(SpritesInUse(), 0);
    carona->WorldImpactOccur(Contact(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Active(Pool_Rings), 1);
    EXPECT_EQ(SpritesInUse(), 1);
    // Two contacts were reported but one is counted: kind 2048 is left out of the count as well as
    // the effects.
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Carona).m_wallHits, 1);
    // Rings and sparks end after half a second.
    if (auto* spark = ovScheduledObjectArchive_FindFreeObject<ovDezevCaronaProjectileCreatureImpact>())
        spark->Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    auto* rings = FirstActive<ovDezevCaronaProjectileImpact>(Pool_Rings);
    ASSERT_NE(rings, nullptr);
    // 14 steps are about 0.47 s, so both effects are still active; the two steps further down
    // bring them to about 0.53 s, past their end.
    for (int i = 0; i < 14; ++i)
        m_archive->Update();
    EXPECT_EQ(Active(Pool_Rings), 1);
    EXPECT_EQ(Active(Pool_Sparks), 1);
    // The edges move linearly with the rings' own time: at 0.4, ring 2's outer edge is at 2.2 and
    // ring 0's inner edge at 0.76.
    EXPECT_NEAR(rings->GetRing(2).m_outer, 1.0f + 3.0f * rings->GetTime(), 1e-5f);
    EXPECT_NEAR(rings->GetRing(0).m_inner, 0.6f + 0.4f * rings->GetTime(), 1e-5f);
    for (int i = 0; i < 2; ++i)
        m_archive->Update();
    EXPECT_EQ(Active(Pool_Rings), 0);
    EXPECT_EQ(Active(Pool_Sparks), 0);
}

TEST_F(ovDezevCaronaProjectileTest, ARingsTextureRepeatsFiveTimesRoundAndCloses)
{
    ovDezevCaronaProjectileImpact rings;
    rings.Begin(mlVector3D(1.0f, 2.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    for (int k = 0; k < ovDezevCaronaProjectileImpact::c_rings; ++k)
    {
        // 21 pairs of an inner and an outer vertex, even indices inside and odd outside. The last
        // pair repeats the first, leaving 20 segments round the ring.
        spPrimitiveVertex v[42];
        rings.BuildRing(k, v);
        const float offset = rings.GetRing(k).m_offsetU;
        EXPECT_FLOAT_EQ(v[0].u, offset);
        // Five repeats over 20 segments are 0.25 a pair, so the pair at index 20, half way round,
        // is at 2.5.
        EXPECT_FLOAT_EQ(v[20].u, 2.5f + offset);
        // The closing pair shares the first pair's place but is a whole 5 further in u; with a
        // fraction left over, a repeating texture would show a seam.
        EXPECT_FLOAT_EQ(v[40].u, v[0].u + 5.0f);
        EXPECT_FLOAT_EQ(v[41].u, v[1].u + 5.0f);
        EXPECT_FLOAT_EQ(v[40].x, v[0].x);
        EXPECT_FLOAT_EQ(v[41].y, v[1].y);
        EXPECT_FLOAT_EQ(v[0].v, 0.0f);
        EXPECT_FLOAT_EQ(v[1].v, 1.0f);
        EXPECT_EQ(v[0].colour, 0x7FFFFFFFu);
        // The inner edge at its radius from the centre.
        EXPECT_NEAR((mlVector3D(v[0].x, v[0].y, v[0].z) - mlVector3D(1.0f, 2.0f, 0.0f)).Magnitude(), 0.6f, 1e-3f);
    }
}

TEST_F(ovDezevCaronaProjectileTest, TheMuzzleEffectIsActiveForATenthOfASecond)
{
    ovProjectileWeaponManagerBase* manager = Start(W::WeaponType_DezevCaronaProjectile, 2);
    ASSERT_NE(manager, nullptr);
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    ASSERT_NE(weapon, nullptr);
    ovWeaponFireRequestBase* request = weapon->GetFireRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(weapon->FireWeaponPrimary(request));
    ovMuzzleEffectBase* muzzle = weapon->GetMuzzleEffect();
    EXPECT_TRUE(muzzle->IsActive());
    EXPECT_EQ(Active(Pool_Corona), 1);
    EXPECT_EQ(Active(Pool_Retina), 1);
    muzzle->Update(c_step);
    muzzle->Update(c_step);
    EXPECT_TRUE(muzzle->IsActive());
    // Two steps, about 0.067 s, leave it active. The third falls on 0.1 s to within rounding, so
    // the state is checked only after the fourth, at about 0.133 s.
    muzzle->Update(c_step);
    muzzle->Update(c_step);
    EXPECT_FALSE(muzzle->IsActive());
    manager->ReleaseWeapon(weapon);
}

// The streaks' scale for the camera at (-50, 0, 0) looking along +x.
class ovDezevCaronaStreakScaleTest : public ovTest::DezevDrawingFixture
{
};

TEST_F(ovDezevCaronaStreakScaleTest, TheStreaksGrowTowardsTheCentreOfTheView)
{
    struct Case
    {
        float degrees;
        float scale;
    };
    // The scale follows the cosine of the angle off the view's axis, from 0.75 at 0.85 up to 2.5
    // at 1. The cosine of 32 degrees is about 0.848, just outside that band, and points behind the
    // camera stay at the minimum too.
    for (const Case& c : {Case{0.0f, 2.5f}, Case{32.0f, 0.75f}, Case{60.0f, 0.75f}, Case{120.0f, 0.75f}})
    {
        const float a = c.degrees * 3.14159265f / 180.0f;
        const mlVector3D at = mlVector3D(-50.0f, 0.0f, 0.0f) + mlVector3D(std::cos(a), std::sin(a), 0.0f) * 10.0f;
        // StreakScale is called inside Drawn because it needs the rendering info that exists only
        // during that call. The starting 0 matches no expected scale.
        float scale = 0.0f;
        (void)Drawn([&] { scale = ovDezevCaronaProjectileVisual::StreakScale(at); });
        EXPECT_NEAR(scale, c.scale, 1e-4f) << c.degrees;
    }
    // Half way between: cos 0.925.
    const float a = std::acos(0.925f);
    // The point is 10 ahead of the camera and 10 tan(a) to the side, which puts it at exactly the
    // angle a.
    float scale = 0.0f;
    (void)Drawn([&]
                { scale = ovDezevCaronaProjectileVisual::StreakScale(mlVector3D(-40.0f, 10.0f * std::tan(a), 0.0f)); });
    // (0.925 - 0.85) / 0.15 is 0.5, so half of the 1.75 span is added: 1.625.
    EXPECT_NEAR(scale, 0.75f + 1.75f * 0.5f, 1e-3f);
}

} // namespace dezevCaronaProjectileTest
