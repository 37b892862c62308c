// The Dezev's fire ball: its launch and 3 s life, the tail's time and velocity, a creature hit's burst,
// arms and flashes, a world hit's shockwave (none for hit kind 2048) with its radii and fade; the
// fire-ball texture's centre and spherical streaks; the tail's and the ring's strips as drawn.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"
#include "tests/game/enemyweapons/dezev/OV_DezevProjectilesFixture.h"

#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "support/UT_Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dezevFireyProjectileTest
{

class ovDezevFireyProjectileTest : public ovTest::DezevProjectilesFixture
{
protected:
    // The half radian about z keeps the flight off the axes, so code that took the world's x axis
    // for the direction of flight would fail.
    ovDezevFireyProjectile* Launch(const mlVector3D& position = mlVector3D(0.0f, 0.0f, 2.0f))
    {
        return DezevProjectilesFixture::Launch<ovDezevFireyProjectile>(
            W::WeaponType_DezevFireyProjectile, position, mlQuaternion(mlVectorZ, 0.5f));
    }
};

TEST_F(ovDezevFireyProjectileTest, LaunchesFromForceTwentyFiveOverASecondWithItsAxesAcrossTheFlight)
{
    ovDezevFireyProjectile* ball = Launch();
    ASSERT_NE(ball, nullptr);
    const mlVector3D f = mlQuaternion(mlVectorZ, 0.5f).TransformVector(mlVectorX);
    // A force of 25 acting for one second shows up as a speed of 25 along the turned x axis.
    EXPECT_NEAR((ball->GetPhysicalLogic()->GetBody().GetVelocity() - f * 25.0f).Magnitude(), 0.0f, 1e-3f);
    const ovDezevFireyProjectileVisual& visual = *ball->GetFireyVisual();
    EXPECT_EQ(visual.GetTime(), 0.0f);
    EXPECT_EQ(visual.GetTailVector().Magnitude(), 0.0f);
    EXPECT_GE(visual.GetAngle(), 0.0f);
    EXPECT_LT(visual.GetAngle(), c_mlTwoPi);
    for (int i = 0; i < 2; ++i)
    {
        // The tail is drawn as two strips, each spread along one of these. They must be of length
        // 1, square to the flight and square to each other, or the tail's widths and its cross
        // would be wrong.
        EXPECT_NEAR(visual.GetDiagonal(i).Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(visual.GetDiagonal(i) * f, 0.0f, 1e-5f);
    }
    EXPECT_NEAR(visual.GetDiagonal(0) * visual.GetDiagonal(1), 0.0f, 1e-5f);
    // The counts are compared exactly, so each test has to start with them at nought.
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Firey).m_shots, 1);
    EXPECT_EQ(ovDezevShotTraceLine(ovDezevShot_Firey), "Dezev firey shots 1 creature hits 0 shockwaves 0");
    // The weapon's traits start with no record, no clip and no reload.
    ovDezevFireyProjectileWeapon weapon;
    auto* traits = static_cast<ovProjectileWeaponFiringTraits*>(weapon.GetFiringTraits());
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->GetStaticData(), nullptr);
    EXPECT_EQ(traits->GetShotsLeft(), -1);
    EXPECT_EQ(traits->GetClipReloadTimeLeft(), -1.0f);
    EXPECT_EQ(traits->GetProjectileReloadTimeLeft(), -1.0f);
}

TEST_F(ovDezevFireyProjectileTest, BurnsOutOnTheFirstUpdatePastThreeSecondsTheTailFollowingTheVelocity)
{
    ovDezevFireyProjectile* ball = Launch();
    ASSERT_NE(ball, nullptr);
    float age = 0.0f;
    int updates = 0;
    // The age is summed here in the same float steps as the ball's. Ninety thirtieths are 3 s on
    // paper, but rounding decides whether the 90th sum lies just above 3 or not, so a fixed count
    // could be one off.
    while (age <= 3.0f)
    {
        age += c_step;
        ++updates;
    }
    for (int i = 1; i < updates; ++i)
    {
        ASSERT_TRUE(ball->Update(c_step)) << i;
        EXPECT_NEAR(ball->GetFireyVisual()->GetTime(), static_cast<float>(i) * c_step, 1e-4f);
        const mlVector3D v = ball->GetPhysicalLogic()->GetBody().GetVelocity();
        // Compared exactly: the tail must take the velocity after the physics has stepped, not the
        // one before.
        EXPECT_EQ((ball->GetFireyVisual()->GetTailVector() - v).Magnitude(), 0.0f);
    }
    // The loop above stopped one short, so this is the first update whose age is past 3 s.
    EXPECT_FALSE(ball->Update(c_step));
    EXPECT_GT(ball->GetAge(), 3.0f);
}

TEST_F(ovDezevFireyProjectileTest, ACreatureHitStartsTheBurstFiveArmsAndTwoFlashes)
{
    ovDezevFireyProjectile* ball = Launch();
    ASSERT_NE(ball, nullptr);
    const mlVector3D hit(1.0f, 2.0f, 3.0f);
    ball->CreatureImpactOccur(Contact(hit, mlVector3D(0.0f, 0.0f, 1.0f)));
    // Exactly the five arms and one burst reserved: both pools busy.
    EXPECT_EQ(E::GetBehaviour(E::EventType_DezevFireyProjectileCreatureImpactArm), nullptr);
    EXPECT_EQ(E::GetBehaviour(E::EventType_DezevFireyProjectileCreatureImpact), nullptr);
    EXPECT_EQ(SpritesInUse(), 2);
    const struct
    {
        // The first flash is short and keeps its radius of 2.5. The second lasts about four times
        // as long and shrinks from 1.5 to 1 while it fades.
        float duration, startAlpha, endAlpha, from, to;
    } flashes[] = {{0.099f, 1.0f, 0.75f, 2.5f, 2.5f}, {0.4f, 0.75f, 0.25f, 1.5f, 1.0f}};
    for (int i = 0; i < 2; ++i)
    {
        const ovSpriteBehaviour_GenericFlash& flash = ball->GetFlash(i);
        // A creature hit puts both flashes exactly at the contact, while a world hit moves them
        // off the surface.
        EXPECT_EQ((flash.m_flashPosition - hit).Magnitude(), 0.0f);
        EXPECT_EQ(flash.m_duration, flashes[i].duration);
        EXPECT_EQ(flash.m_startColor.a, flashes[i].startAlpha);
        EXPECT_EQ(flash.m_endColor.a, flashes[i].endAlpha);
        EXPECT_EQ(flash.m_startColor.g, 0.7f);
        EXPECT_EQ(flash.m_startColor.b, 0.35f);
        EXPECT_EQ(flash.m_startRadius, flashes[i].from);
        EXPECT_EQ(flash.m_endRadius, flashes[i].to);
    }
    EXPECT_EQ(Active(Pool_Shockwave), 0);
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Firey).m_creatureHits, 1);
}

TEST_F(ovDezevFireyProjectileTest, AWorldHitLeavesAShockwaveJustOffTheSurfaceButKind2048Nothing)
{
    ovDezevFireyProjectile* ball = Launch();
    ASSERT_NE(ball, nullptr);
    const mlVector3D n(0.0f, 0.0f, 1.0f);
    // The hit of kind 2048 goes first, so that the empty pool and the unused sprites can only be
    // its doing.
    ball->WorldImpactOccur(Contact(mlVector3D(4.0f, 0.0f, 0.0f), n, 2048u));
    EXPECT_EQ(Active(Pool_Shockwave), 0);
    EXPECT_EQ(SpritesInUse(), 0);
    ball->WorldImpactOccur(Contact(mlVector3D(4.0f, 0.0f, 0.0f), n));
    auto* wave = FirstActive<ovDezevFireyProjectileImpactShockwave>(Pool_Shockwave);
    ASSERT_NE(wave, nullptr);
    // The contact moved 0.05 along its normal, which keeps the ring from lying in the surface
    // itself. The first flash stands further out, at 0.3.
    EXPECT_EQ((wave->GetPosition() - mlVector3D(4.0f, 0.0f, 0.05f)).Magnitude(), 0.0f);
    EXPECT_GE(wave->GetSizeFactor(), 0.75f);
    EXPECT_LE(wave->GetSizeFactor(), 1.0f);
    EXPECT_EQ(SpritesInUse(), 2);
    EXPECT_NEAR((wave->GetFlash(0).m_flashPosition - mlVector3D(4.0f, 0.0f, 0.3f)).Magnitude(), 0.0f, 1e-6f);
    EXPECT_EQ(wave->GetFlash(1).m_duration, 0.066f);
    EXPECT_EQ(ovDezevShotTraceLine(ovDezevShot_Firey), "Dezev firey shots 1 creature hits 0 shockwaves 1");
    // More landings than the pool holds: the rest skipped and not counted.
    for (int i = 0; i < 5; ++i)
        ball->WorldImpactOccur(Contact(mlVector3D(0.0f, 0.0f, 0.0f), n));
    // One shockwave was already running, so of the five new landings three fill the pool of four
    // and two are dropped. The count stays at 4, as it counts shockwaves begun, not hits.
    EXPECT_EQ(Active(Pool_Shockwave), 4);
    EXPECT_EQ(ovDezevGetShotCounts(ovDezevShot_Firey).m_wallHits, 4);
}

TEST_F(ovDezevFireyProjectileTest, TheShockwavesEdgesMoveAndItFadesOverHalfASecond)
{
    // Taken from the archive, so that the archive's updates below move it.
    auto* wave = ovScheduledObjectArchive_FindFreeObject<ovDezevFireyProjectileImpactShockwave>();
    ASSERT_NE(wave, nullptr);
    wave->Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    // The factor is drawn between 0.75 and 1 at Begin, so the expected radii are all scaled by the
    // value read back.
    const float size = wave->GetSizeFactor();
    // At 0, 0.25 and 0.5 s: inner 0.25 -> 0.125, outer 1.5 -> 2.0 (times S), alpha 255 -> 0.
    const struct
    {
        // 15 / 2 is a whole-number division giving 7, hence the sevenths over fifteen: inner 0.25
        // - 0.058 = 0.192, outer 1.5 + 0.233 = 1.733, alpha 255 * 8 / 15 = 136.
        int updates;
        float inner, outer;
        uint32_t alpha;
    } rows[] = {{0, 0.25f, 1.5f, 255u},
                {15 / 2, 0.25f - 0.125f * 7.0f / 15.0f, 1.5f + 0.5f * 7.0f / 15.0f, 136u},
                {15, 0.125f, 2.0f, 0u}};
    int done = 0;
    for (const auto& row : rows)
    {
        for (; done < row.updates; ++done)
            m_archive->Update();
        // At the 15th update the ring has faded to nothing but is still active. Only the update
        // after that ends it.
        ASSERT_TRUE(wave->IsActive()) << row.updates;
        EXPECT_NEAR(wave->InnerRadius(), size * row.inner, 1e-5f) << row.updates;
        EXPECT_NEAR(wave->OuterRadius(), size * row.outer, 1e-5f) << row.updates;
        EXPECT_NEAR(static_cast<float>(wave->Colour() >> 24), static_cast<float>(row.alpha), 1.0f)
            << row.updates;
        EXPECT_EQ(wave->Colour() & 0x00FFFFFFu, 0x00FFFFFFu);
    }
    m_archive->Update();
    EXPECT_FALSE(wave->IsActive());
}

TEST_F(ovDezevFireyProjectileTest, TheCentreTurnsHalfATurnASecondClockwise)
{
    // Angles brought into 0 .. 2 pi.
    ovDezevFireyProjectileCentre centre;
    centre.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(centre.IsActive());
    const struct
    {
        int updates;
        // Half a turn a second is -pi a second. 15 updates give -pi / 2, brought to 3 pi / 2; 20
        // give -2 pi / 3, brought to 4 pi / 3; 45 give -3 pi / 2, brought to pi / 2.
        float angle;
    } rows[] = {{0, 0.0f}, {15, 1.5f * c_mlPi}, {20, 4.0f * c_mlPi / 3.0f}, {45, 0.5f * c_mlPi}};
    int done = 0;
    for (const auto& row : rows)
    {
        for (; done < row.updates; ++done)
            centre.Update();
        EXPECT_NEAR(centre.Angle(), row.angle, 1e-4f) << row.updates;
    }
}

TEST_F(ovDezevFireyProjectileTest, TheSphericalStreaksOrbitAtThreeQuartersEachSpeedEitherWayRound)
{
    ovDezevFireyProjectileSphericalParticles streaks;
    shRandom& random = *shRandom::GetInstance();
    // The generator's state is kept before Begin draws, so that the same numbers can be drawn
    // again below and compared with what the streaks made of them.
    const uint32_t state = random.GetGenerator().GetState();
    streaks.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(streaks.GetParticleCount(), 32);
    EXPECT_EQ(streaks.GetTrailSampleCount(), 5);
    // The samples lie 3.75 updates apart, so the fifth is 15 updates, or half a second, behind the
    // first.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(streaks.GetTrailOffset(k), -3.75f * static_cast<float>(k) * c_step, 1e-6f);
    EXPECT_EQ(streaks.GetTrailWidth(), 0.035f);
    EXPECT_EQ(streaks.GetStyle(), 1);
    EXPECT_EQ(streaks.GetColour().a, 0.5f);
    // The same draws again: angle, angle, speed, speed, then a draw below 0.5 flips each sign.
    random.Seed(state);
    int flipped = 0;
    for (int i = 0; i < 32; ++i)
    {
        const auto& particle = streaks.GetParticles()[i];
        // Each streak takes six draws, always in the same order. One draw more or fewer in Begin
        // would shift every streak after it, and the exact azimuth check would fail.
        float draws[6];
        for (float& draw : draws)
            draw = random.GetFloat(0.0f, 1.0f);
        EXPECT_EQ(particle.m_azimuth, c_mlTwoPi * draws[0]);
        const float speeds[2] = {particle.m_azimuthRate, particle.m_polarRate};
        for (int s = 0; s < 2; ++s)
        {
            EXPECT_GE(std::fabs(speeds[s]), 0.5f * c_mlPi - 1e-6f);
            EXPECT_LE(std::fabs(speeds[s]), 0.75f * c_mlPi + 1e-6f);
            // Draw 4 decides the azimuth rate's sign and draw 5 the polar rate's: 0.3 makes a
            // speed negative, 0.7 leaves it positive.
            EXPECT_EQ(speeds[s] < 0.0f, draws[4 + s] < 0.5f) << i << " " << s;
            flipped += speeds[s] < 0.0f ? 1 : 0;
        }
        EXPECT_EQ(particle.m_radius, 0.75f);
        EXPECT_EQ(particle.m_active, 1);
    }
    // There are 64 signs, two for each of 32 streaks. Both directions must occur among them.
    EXPECT_GT(flipped, 0);
    EXPECT_LT(flipped, 64);
}

// The strips through a recording device.
class ovDezevFireyProjectileDrawingTest : public ovTest::DezevDrawingFixture
{
};

TEST_F(ovDezevFireyProjectileDrawingTest, TheTailGrowsForAnEighthOfASecondThenKeepsItsLength)
{
    ovDezevFireyProjectileVisual visual;
    const mlVector3D v(0.0f, 10.0f, 0.0f);
    visual.Reset(mlVector3D(0.0f, 1.0f, 0.0f));
    const mlVector3D p(0.0f, 0.0f, 0.0f);
    for (int updates : {1, 3, 4, 10})
    {
        // Reset takes the time back to nought; without it each round would add its updates to
        // those of the round before.
        visual.Reset(mlVector3D(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < updates; ++i)
            visual.Advance(v);
        const auto strips = Drawn([&] { visual.Render(p, mlQuaternionIdentity); });
        ASSERT_EQ(strips.size(), 2u);
        // At a speed of 10 the tail is 0.33 long after one update and 1 after three. The fourth
        // would give 1.33 but is held at 0.125 s, so 1.25, and it is the same after ten.
        const float length = std::min(static_cast<float>(updates) * c_step, 0.125f) * 10.0f;
        for (int s = 0; s < 2; ++s)
        {
            // Read back from the visual because the turn about the flight is not fixed; strip s
            // belongs to diagonal s.
            const mlVector3D d = visual.GetDiagonal(s);
            const auto& strip = strips[static_cast<std::size_t>(s)];
            ASSERT_EQ(strip.size(), 4u);
            // The tail narrows from 0.2 either side of its middle at the ball to 0.025 at its end,
            // and fades from alpha 127 to 0 on the way.
            EXPECT_NEAR((Position(strip[0]) - d * 0.2f).Magnitude(), 0.0f, 1e-5f);
            EXPECT_NEAR((Position(strip[2]) - (mlVector3D(0.0f, -length, 0.0f) + d * 0.025f)).Magnitude(),
                        0.0f, 1e-4f)
                << updates;
            EXPECT_EQ(strip[0].colour, 0x7FFFFFFFu);
            EXPECT_EQ(strip[3].colour, 0x00FFFFFFu);
            EXPECT_EQ(strip[0].u, 0.5f);
            EXPECT_EQ(strip[3].u, 1.0f);
        }
    }
}

TEST_F(ovDezevFireyProjectileDrawingTest, TheShockwaveIsOneClosedStripOf34WithNoTextureWithoutTheFireBall)
{
    ovDezevFireyProjectileImpactShockwave wave;
    wave.Begin(mlVector3D(1.0f, 2.0f, 0.05f), mlVector3D(0.0f, 0.0f, 1.0f));
    const auto strips = Drawn([&] { wave.Render(); });
    ASSERT_EQ(strips.size(), 1u);
    const auto& ring = strips[0];
    ASSERT_EQ(ring.size(), 34u);
    const float s = wave.GetSizeFactor();
    // Even points are on the inner edge, odd ones on the outer. Sixteen pairs go round, and the
    // first pair is repeated to close the ring: 17 * 2 = 34.
    for (std::size_t k = 0; k < 32; k += 2)
    {
        const mlVector3D inner = Position(ring[k]) - mlVector3D(1.0f, 2.0f, 0.05f);
        const mlVector3D outer = Position(ring[k + 1]) - mlVector3D(1.0f, 2.0f, 0.05f);
        EXPECT_NEAR(inner.Magnitude(), 0.25f * s, 1e-5f);
        EXPECT_NEAR(outer.Magnitude(), 1.5f * s, 1e-5f);
        // With the normal along z, the ring must stay flat at the height it was given.
        EXPECT_NEAR(inner.z, 0.0f, 1e-6f);
        EXPECT_EQ(ring[k].colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(Position(ring[32]).x, Position(ring[0]).x);
    EXPECT_EQ(Position(ring[33]).y, Position(ring[1]).y);
    EXPECT_EQ(ring[0].u, 0.65f);
    EXPECT_EQ(ring[1].u, 1.0f);
    const auto& log = m_device.GetLog();
    // With no texture to use, the wave still sets null, so that one left by earlier drawing does
    // not show on the ring.
    EXPECT_NE(std::find(log.begin(), log.end(), "SetTexture 0 null"), log.end());
}

} // namespace dezevFireyProjectileTest
