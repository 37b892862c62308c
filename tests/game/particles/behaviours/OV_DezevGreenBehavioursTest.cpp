// The Dezev's green projectile effects, started as their starters start them: settings, the fizzer's
// slowing and its flash (taken only from a free sprite, tried once), the creature sparks' spread and the
// swirl widening in the surface's plane.

#include "game/particles/behaviours/OV_DezevGreenBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <memory>

namespace
{

// The behaviours are started through the base fixture's Start. This class adds the supply of
// sprites, which decides whether the fizzer can show its flash, so a test picks the situation by
// making an archive or leaving it out.
class ovDezevGreenBehavioursTest : public ovTest::BossEffectFixture
{
protected:
    // Without the reset the archive would live until the fixture object is destroyed, which is
    // after TearDown. Resetting it first makes it go before the base fixture takes down its own
    // part.
    void TearDown() override
    {
        m_sprites.reset();
        BossEffectFixture::TearDown();
    }

    // Null unless a test makes one. The settings test leaves it null, so it reads the fizzer's
    // flash settings without a sprite behind them.
    std::unique_ptr<ovSpriteArchive> m_sprites;
};

} // namespace

// The test runs no updates of its own, so the values read back are those the start left behind.
// Settings shared by all five effects are checked in the loop, and those peculiar to one behaviour
// after it.
TEST_F(ovDezevGreenBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(5.0f, 2.0f, 3.0f);
    const mlVector3D up(0.0f, 0.0f, 1.0f);
    auto& burnUp = Start<ovParticleEmitterBehaviour_DezevGreenProjectileTrailBurnUp>(
        E::EventType_DezevGreenProjectileTrailBurnUp, at);
    // The last two arguments scale the effect. The radius is a quarter of the first, 2.0 giving
    // 0.5, and the speeds run from 6 to 9 times the second, 0.5 giving 3.0 to 4.5. The spread test
    // below fits the same factors with 0.3 and 0.4.
    auto& halo = Start<ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles>(
        E::EventType_DezevGreenProjectileImpactHaloParticles, at, up, 2.0f, 0.5f);
    auto& swirl = Start<ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact>(
        E::EventType_DezevGreenProjectileWorldImpact, at, up);
    auto& fizzer = Start<ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer>(
        E::EventType_DezevGreenProjectileWorldImpactFizzer, at, up);
    auto& ring = Start<ovParticleEmitterBehaviour_DezevGreenProjectileMuzzleRing>(
        E::EventType_DezevGreenProjectileMuzzleRing, at, mlVector3D(1.0f, 0.0f, 0.0f));
    // Life and rate are written in seconds and particles a second, while the stem stores their
    // reciprocals. The loop therefore inverts the age rate and the release interval before
    // comparing.
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        int count;
        ovParticleEmitterType type;
        float life, rate, radius, delta, velocityZ;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
    } rows[] = {
        {"183", burnUp, 200, ovParticleEmitterType_Rotate, 0.75f, 266.0f, 0.125f, 0.15f, 2.0f,
         spColor(1.0f, 1.0f, 1.0f, 0.075f), ovParticleColorFunction_FadeAlpha, "jarraboltmist"},
        {"184", halo, 100, ovParticleEmitterType_Standard, 0.5f, 400.0f, 0.5f, -0.5f, 2.5f,
         spColor(0.35f, 1.0f, 0.25f, 1.0f), spxParticleEmitterBase::ColorFunction_Default, "haloparticle"},
        // The swirling cloud is a procedural texture: none without its archive.
        {"185", swirl, 250, ovParticleEmitterType_Standard, 0.5f, 500.0f, 0.8f, -0.75f, 0.0f,
         spColor(0.35f, 1.0f, 0.25f, 0.5f), ovParticleColorFunction_FadeAlpha, "(none)"},
        {"186", fizzer, 100, ovParticleEmitterType_Rotate, 1.5f, 66.0f, 0.5f, -0.1f, 10.0f,
         spColor(1.0f, 1.0f, 1.0f, 0.4f), ovParticleColorFunction_UsePadFadeAlpha, "jarraboltmist"},
        {"188", ring, 100, ovParticleEmitterType_Standard, 0.5f, 400.0f, 0.25f, -0.25f, 0.0f,
         spColor(0.25f, 1.0f, 0.25f, 0.25f), ovParticleColorFunction_FadeAlphaIn, "alphahaloparticle"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        // The rate comes back through the reciprocal of a stored float, so the tolerance grows
        // with the value: about 0.0027 for 266 and 0.005 for 500.
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetReleaseVelocity().z, row.velocityZ);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(stem.GetPosition().x, 5.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
    }
    EXPECT_EQ(burnUp.m_velocityFactor, 0.25f);
    EXPECT_FLOAT_EQ(burnUp.GetStem()->Parameter(0).x, 6.2831855f);
    EXPECT_EQ(halo.m_speedMin, 3.0f);
    EXPECT_EQ(halo.m_speedMax, 4.5f);
    EXPECT_EQ(swirl.m_duration, 0.5f);
    EXPECT_EQ(swirl.m_regroupAfter, 4);
    EXPECT_EQ(swirl.m_swirlRadius, 0.25f);
    EXPECT_EQ(swirl.m_spiralCentre.y, 2.0f);
    EXPECT_EQ(swirl.m_spiralAxis.z, 1.0f);
    EXPECT_EQ(fizzer.GetStem()->GetRadiusFunction(), ovParticleRadiusFunction_UsePadAlpha);
    // Forty of these steps make one full turn of 2 pi.
    EXPECT_FLOAT_EQ(fizzer.m_phaseStep, 0.15707964f);
    // The flash time is checked as a range, not as one value. At 30 updates a second it puts the
    // flash between the 15th and the 30th update, which the fizzer test relies on for its loop
    // limit.
    EXPECT_GE(fizzer.m_flashTime, 0.5f);
    EXPECT_LE(fizzer.m_flashTime, 1.0f);
    EXPECT_EQ(fizzer.m_userColour, 0x7F7F7F7Fu);
    EXPECT_FALSE(fizzer.m_flashed);
    EXPECT_EQ(TextureName(fizzer.m_flash.m_texture), "haloparticle");
    EXPECT_EQ(fizzer.m_flash.m_startRadius, 0.75f);
    EXPECT_EQ(fizzer.m_flash.m_endRadius, 2.0f);
    EXPECT_EQ(fizzer.m_flash.m_duration, 0.25f);
    EXPECT_EQ(fizzer.m_flash.m_endColor.a, 0.0f);
    EXPECT_EQ(fizzer.m_flash.m_startColor.g, 1.0f);
    // The muzzle ring lies across the firing direction.
    EXPECT_NEAR(ring.m_ringAxisA.x, 0.0f, 1e-6f);
    // The effect was started along x, so both ring axes must have no x component.
    EXPECT_NEAR(ring.m_ringAxisB.x, 0.0f, 1e-6f);
    burnUp.End();
}

// The three rows go through the same updates and must slow, flash and recolour alike. They differ
// in whether a sprite appears, which shows that the release does not depend on getting one.
TEST_F(ovDezevGreenBehavioursTest, TheFizzerSlowsToTwiceItsNormalAtItsFlashAndFlashesOnlyWithAFreeSprite)
{
    const mlVector3D at(5.0f, 2.0f, 3.0f);
    const mlVector3D normal(0.0f, 0.6f, 0.8f);
    // In free, -1 means no archive at all, 0 an archive whose single sprite is already lent, and 1
    // an archive with that sprite available.
    const struct
    {
        const char* name;
        int free;
        bool flash;
    } rows[] = {{"no archive", -1, false}, {"every sprite lent", 0, false}, {"a free sprite", 1, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_sprites.reset();
        if (row.free >= 0)
        {
            m_sprites = std::make_unique<ovSpriteArchive>(1);
            if (row.free == 0)
                m_sprites->CaptureSprite();
        }
        auto& fizzer = Start<ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpactFizzer>(
            E::EventType_DezevGreenProjectileWorldImpactFizzer, at, normal);
        ovParticleEmitterStem& stem = *fizzer.GetStem();
        // Before the flash time the release slows along the normal towards 2, the particles grey.
        float last = 10.0f;
        int step = 0;
        // Forty updates are 1.33 s, past the latest flash time of 1 s, so a fizzer that fails to
        // flash cannot hang the test. It would leave step at 40, and the check of step - 1 against
        // the flash time would then fail, since 39 updates are 1.3 s.
        while (!fizzer.m_flashed && step < 40)
        {
            stem.Update();
            ++step;
            // The update that flashes already sets the speed to 2 and the colour to white, so the
            // checks for the time before the flash must not see it.
            if (fizzer.m_flashed)
                break;
            const float speed = stem.GetReleaseVelocity().Magnitude();
            EXPECT_LT(speed, last) << step;
            EXPECT_GT(speed, 2.0f) << step;
            last = speed;
            EXPECT_EQ(fizzer.m_userColour, 0x7F7F7F7Fu) << step;
        }
        // Together the two checks pin the flash to the first update at or after its time. For a
        // flash time of 0.71 s that is update 22: 22 steps are 0.733 s and 21 are 0.7 s. The 1e-4
        // allows for rounding in the summed time.
        EXPECT_GE(static_cast<float>(step) * c_step, fizzer.m_flashTime - 1e-4f);
        EXPECT_LT(static_cast<float>(step - 1) * c_step, fizzer.m_flashTime + 1e-4f);
        // From the flash time: along the normal at 2 for the rest of the release, the particles white.
        for (int more = 0; more < 10; ++more)
        {
            // The normal has length 1, so a speed of 2 along (0, 0.6, 0.8) gives 1.2 and 1.6.
            EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().y, 1.2f) << more;
            EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().z, 1.6f) << more;
            EXPECT_EQ(fizzer.m_userColour, 0xFFFFFFFFu) << more;
            stem.Update();
        }
        // A particle released by hand shows that the behaviour's current colour reaches the
        // particle's user field.
        ParticleBase p{};
        fizzer.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_user, 0xFFFFFFFFu);
        EXPECT_EQ(fizzer.m_flash.GetSprite() != nullptr, row.flash);
        if (row.flash)
        {
            // The flash sits 0.25 along the normal from the impact, and 0.25 times 0.6 is the 0.15
            // in y.
            EXPECT_NEAR(fizzer.m_flash.m_flashPosition.y, at.y + 0.15f, 1e-5f);
            fizzer.m_flash.End();
        }
        // Never tried again, even with a sprite free now.
        if (row.free == 0)
        {
            // The flashed mark was set although no sprite could be had. Freeing the sprite and
            // updating once more shows that the mark alone prevents a second attempt.
            m_sprites->ReleaseSprite(&m_sprites->GetSprite(0));
            stem.Update();
            EXPECT_EQ(fizzer.m_flash.GetSprite(), nullptr);
            EXPECT_FALSE(m_sprites->IsLent(0));
        }
        fizzer.End();
    }
}

TEST_F(ovDezevGreenBehavioursTest, CreatureSparksSpreadOnlyByTheirSphericalSpeedAndTheSwirlWidensInItsPlane)
{
    const mlVector3D hit(5.0f, 2.0f, 3.0f);
    // The direction passed is zero, so the speed measured below comes from the spherical spread
    // alone.
    auto& halo = Start<ovParticleEmitterBehaviour_DezevGreenProjectileImpactHaloParticles>(
        E::EventType_DezevGreenProjectileImpactHaloParticles, hit, mlVector3DZero, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(halo.GetStem()->GetRadius(), 0.075f);
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        ParticleBase p{};
        halo.Release(p, nullptr, 0);
        const float speed = Velocity(p).Magnitude();
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
        EXPECT_EQ(Position(p).x, hit.x);
    }
    // The first pair of checks holds the speeds inside 2.4 to 3.6, which is 6 and 9 times 0.4. The
    // second pair wants the 200 releases to come within 0.1 of both ends, so a range that is too
    // narrow fails as well.
    EXPECT_GE(lowest, 2.4f - 1e-4f);
    EXPECT_LE(highest, 3.6f + 1e-4f);
    EXPECT_LT(lowest, 2.5f);
    EXPECT_GT(highest, 3.5f);

    // The swirl: 1.75 at the end of its half second, its particles in the surface's plane.
    const mlVector3D normal(0.6f, 0.0f, 0.8f);
    auto& swirl = Start<ovParticleEmitterBehaviour_DezevGreenProjectileWorldImpact>(
        E::EventType_DezevGreenProjectileWorldImpact, hit, normal);
    ovParticleEmitterStem& stem = *swirl.GetStem();
    for (int step = 1; step <= 15; ++step)
    {
        stem.Update();
        // The radius grows by 3 a second, or 0.1 an update: 0.75 after five updates and 1.75 after
        // fifteen.
        EXPECT_NEAR(swirl.m_swirlRadius, 0.25f + 3.0f * static_cast<float>(step) * c_step, 1e-4f) << step;
    }
    EXPECT_NEAR(swirl.m_swirlRadius, 1.75f, 1e-4f);
    // Fifteen updates only reach the half second. The sixteenth passes it and ends the release.
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
    {
        const ParticleBase& p = stem.GetParticleArray()[i];
        // Age runs from 0 to 1 over a particle's life, so a record at 1 or more has expired and
        // its position no longer counts.
        if (p.m_age >= 1.0f)
            continue;
        const mlVector3D d = Position(p) - hit;
        // The product of two vectors is their dot product, the distance from the plane through the
        // hit. The normal is tilted, so a swirl laid flat in x and y would fail here.
        EXPECT_NEAR(d * normal, 0.0f, 1e-3f) << i;
        EXPECT_LE(d.Magnitude(), 1.85f * 1.01f) << i;
    }
}
