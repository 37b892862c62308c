// The rocket's smoke, launch smoke, ring trail and explosion, the plasma rings and the halo explosion:
// their stem settings, the halo's growing shell, the launch smoke from jet to puff, the ring sizes,
// the still smoke of the trail and the explosion's flash, with and without a free sprite.

#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <bit>
#include <cmath>
#include <string>

namespace rocketExplosionTest
{

using Particle = spxParticleEmitterBase::ParticleBase;

// Gives the six effects stems of the sizes and types they request, and replays the random offsets
// their releases draw. Tests take a copy of the shared generator, work out the expected offset
// with Cube, then call Release on the real generator and compare.
class ovRocketExplosionBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // These counts and types are the ones the six classes request. Two of them, the rocket
        // explosion and the plasma rings, want 20. A new count or type in a request needs a row
        // here, and the row total passed below must follow.
        static const ovEmitterStemDistribution c_stems[] = {
            {20, 2, ovParticleEmitterType_Standard, nullptr},
            {30, 1, ovParticleEmitterType_Standard, nullptr},
            {100, 1, ovParticleEmitterType_Standard, nullptr},
            {300, 1, ovParticleEmitterType_Standard, nullptr},
            {150, 1, ovParticleEmitterType_GeminiTrail, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 5);
    }
    // Returns an offset within half of zero on each axis: a draw of 0 gives -half and one of 0.5
    // gives 0. The draws must stay in the order z, y, x to match Release. They are separate
    // statements because C++ leaves the evaluation order of constructor arguments open.
    static mlVector3D Cube(shRandomGenerator& g, float half)
    {
        const float z = -half + 2.0f * half * R(g);
        const float y = -half + 2.0f * half * R(g);
        const float x = -half + 2.0f * half * R(g);
        return mlVector3D(x, y, z);
    }
};

} // namespace rocketExplosionTest

using namespace rocketExplosionTest;

// Each class is begun on a stem that was first put into a wrong state, then compared with its row.
// Values kept in the behaviours themselves, and the release velocities, are checked after the
// loop.
TEST_F(ovRocketExplosionBehavioursTest, StemSettingsOfTheSixClasses)
{
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail smoke;
    ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke launch;
    ovParticleEmitterBehaviour_VivizoreRocketFireyRingTrail rings;
    ovParticleEmitterBehaviour_VivizoreRocketExplosion explosion;
    ovParticleEmitterBehaviour_SmallPlasmaExplosionRings plasma;
    ovParticleEmitterBehaviour_HaloParticleExplosion halo;
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    const struct
    {
        ovParticleEmitterBehaviour& behaviour;
        // The slots cover what is alive at once. Trails and halo need rate times life: 187 * 1.6 =
        // 299.2, 20 * 1.5 = 30 and 300 * 0.5 = 150. The two explosions need rate times duration:
        // 50 * 0.4 and 40 * 0.5, both 20. The launch smoke has 250 * (0.3 + 0.1) = 100 with its
        // backdate. Raising a rate, life or duration may call for more slots.
        int count;
        ovParticleEmitterType type;
        // Radius and delta are written as base value times scale: the smoke uses its own fixed
        // 0.64, the halo the 2 passed to Begin, giving 1.5 and -1.
        float rate, life, radius, delta;
        spColor colour;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
        float backdate;
    } rows[] = {
        {smoke, 300, ovParticleEmitterType_Standard, 187.0f, 1.6f, 0.16f * 0.64f, 0.17f * 0.64f,
         spColor(1.0f, 1.0f, 1.0f, 0.5f), 2, ovParticleColorFunction_FadeComplementParabola, "smoothsmoke",
         0.0f},
        {launch, 100, ovParticleEmitterType_Standard, 250.0f, 2.0f, 0.25f, 0.2f,
         spColor(1.0f, 1.0f, 1.0f, 0.3f), 2, ovParticleColorFunction_FadeAlpha, "smoothsmoke", 0.1f},
        {rings, 30, ovParticleEmitterType_Standard, 20.0f, 1.5f, 0.3f, 1.0f, spColor(0.0f, 1.0f, 0.0f, 0.1f),
         10, ovParticleColorFunction_FadeAlpha, "fireyring", 0.0f},
        {explosion, 20, ovParticleEmitterType_Standard, 50.0f, 0.5f, 0.3f, 3.0f,
         spColor(0.2f, 1.0f, 0.2f, 0.2f), 10, ovParticleColorFunction_FadeAlpha, "fireyring", 0.0f},
        {plasma, 20, ovParticleEmitterType_Standard, 40.0f, 0.5f, 0.3f, 6.0f, spColor(1.0f, 0.5f, 1.0f, 0.5f),
         10, ovParticleColorFunction_FadeAlpha, "plasmaring", 0.0f},
        {halo, 150, ovParticleEmitterType_GeminiTrail, 300.0f, 0.5f, 0.75f * 2.0f, -0.5f * 2.0f,
         spColor(0.5f, 0.5f, 1.0f, 0.5f), 10, ovParticleColorFunction_FadeAlpha, "haloparticle", 0.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.texture + std::to_string(row.count));
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_type, row.type);
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        // Release is switched off and the stem disabled beforehand, so the checks on both further
        // down pass only if Begin itself restores them.
        stem.EnableRelease(false);
        stem.SetDisabled(true);
        stem.SetReleaseVelocity(mlVector3D(5.0f, 5.0f, 5.0f));
        // The Begin methods take different arguments, so the object's address picks the call to
        // make.
        if (&row.behaviour == &smoke)
            smoke.Begin(stem, at);
        else if (&row.behaviour == &launch)
            launch.Begin(stem, at, mlVector3D(0.0f, 1.0f, 0.0f));
        else if (&row.behaviour == &rings)
            rings.Begin(stem, at);
        else if (&row.behaviour == &explosion)
            explosion.Begin(stem, at);
        else if (&row.behaviour == &plasma)
            plasma.Begin(stem, at);
        else
            halo.Begin(stem, at, 2.0f);
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, 1e-3f);
        EXPECT_NEAR(1.0f / stem.GetAgeRate(), row.life, 1e-6f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        // For rows without a backdate this compares with -0.0f, which equals 0 in floating point.
        EXPECT_EQ(stem.GetReleaseTimer(), -row.backdate);
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        row.behaviour.End();
    }
    EXPECT_EQ(smoke.m_scale, 0.64f);
    EXPECT_EQ(smoke.m_velocityFactor, 0.0f);
    EXPECT_EQ(rings.m_velocityFactor, 0.1f);
    EXPECT_EQ(explosion.m_duration, 0.4f);
    EXPECT_EQ(plasma.m_duration, 0.5f);
    EXPECT_EQ(launch.m_duration, 0.3f);
    // The release velocities: the launch jet at 7 along its direction, the rings rising at 1, the
    // trails and the halo still.
    ovParticleEmitterStem& stem = Stem(launch);
    launch.Begin(stem, at, mlVector3D(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(stem.GetReleaseVelocity().y, 7.0f);
    launch.End();
    // Begin works on whichever stem it is handed: the explosion now runs on the one obtained for
    // the launch smoke, after that effect has ended.
    explosion.Begin(stem, at);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 1.0f);
    EXPECT_EQ(stem.GetRadiusFunction(), ovParticleRadiusFunction_StupidRings);
    explosion.End();
}

// Drives the behaviour's Update directly, so only its own clock and shell radius advance, and
// calls Release by hand to see where a particle would leave. Particles start on the shell's
// surface and fly straight out from the centre.
TEST_F(ovRocketExplosionBehavioursTest, TheHaloShellGrowsBy15ASecondAtScale2FlungOutAt100ForOneSecond)
{
    ovParticleEmitterBehaviour_HaloParticleExplosion halo;
    ovParticleEmitterStem& stem = Stem(halo);
    // An earlier user's streak parameters are cleared.
    for (int slot = 0; slot < 8; ++slot)
        stem.SetParameter(slot, mlVector4D(1.0f, 2.0f, 3.0f, 4.0f));
    const mlVector3D centre(1.0f, -2.0f, 4.0f);
    halo.Begin(stem, centre, 2.0f);
    for (int slot = 0; slot <= 5; ++slot)
        EXPECT_EQ(stem.Parameter(slot).x + stem.Parameter(slot).w, 0.0f) << slot;
    // Slot 6 still holds the value written above, so Begin clears slots 0 to 5 and leaves this one
    // alone.
    EXPECT_EQ(stem.Parameter(6).x, 1.0f);
    int updates = 0;
    for (int checks = 0; checks < 3; ++checks)
    {
        for (int k = 0; k < 7; ++k, ++updates)
            halo.Update();
        const float elapsed = static_cast<float>(updates) * c_step;
        // The stored radius is for scale 1 and grows by 7.5 a second; the scale of 2 is applied at
        // release. After 7 updates, 0.233 s, it is 1.75 and particles leave 3.5 from the centre.
        EXPECT_NEAR(halo.m_shellRadius, 7.5f * elapsed, 1e-5f);
        for (int n = 0; n < 5; ++n)
        {
            Particle p{};
            halo.Release(p, nullptr, 0);
            const mlVector3D offset = mlVector3D(p.m_position) - centre;
            EXPECT_NEAR(offset.Magnitude(), 15.0f * elapsed, 1e-3f);
            const mlVector3D v(p.m_velocity);
            EXPECT_NEAR(v.Magnitude(), 100.0f, 1e-3f);
            // A dot product equals the product of the two lengths only when both vectors point the
            // same way, so this proves that the velocity is radial and outward.
            EXPECT_NEAR(v * offset, v.Magnitude() * offset.Magnitude(), 1e-2f);
        }
    }
    // 29 updates are 0.967 s, still inside the one second of release. The thirtieth is not checked
    // by itself, since the sum of rounded steps may land on either side of 1.
    while (updates < 29)
    {
        halo.Update();
        ++updates;
    }
    EXPECT_TRUE(stem.IsReleaseEnabled());
    halo.Update();
    halo.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // Air resistance of 0.05 a tick.
    Particle p{};
    p.m_velocity = mlVector3DPacked(mlVector3D(10.0f, 0.0f, 0.0f));
    halo.Tick(c_step, 0, 0, 2.0f, &p);
    EXPECT_NEAR(p.m_velocity.x, 9.5f, 1e-5f);
    halo.End();
}

// Sets the elapsed time by hand to test single moments of the change. The speed factor falls in a
// straight line from 1 to 0.125 over 0.3 s, while the spread rises from 2.5 * 0.125 to 2.5.
TEST_F(ovRocketExplosionBehavioursTest, LaunchSmokeGoesFromANarrowJetToASlowWidePuff)
{
    ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke launch;
    ovParticleEmitterStem& stem = Stem(launch);
    launch.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    const struct
    {
        float elapsed;
        float factor;
        float spread;
    } rows[] = {{0.0f, 1.0f, 0.3125f}, {0.15f, 0.5625f, 1.40625f}, {0.3f, 0.125f, 2.5f}};
    // At 0.15 s, half way, the factor is 1 - 0.875 * 0.5 = 0.5625 and the forward speed 3.94. At
    // 0.3 s it is down to 0.875, less than the spread of 2.5, so some smoke may even drift
    // backwards.
    for (const auto& row : rows)
    {
        launch.m_elapsed = row.elapsed;
        for (int n = 0; n < 4; ++n)
        {
            shRandomGenerator g = Copy();
            const mlVector3D jitter = Cube(g, row.spread);
            Particle p{};
            launch.Release(p, nullptr, 0);
            EXPECT_NEAR(p.m_velocity.x, 7.0f * row.factor + jitter.x, 1e-5f) << row.elapsed;
            EXPECT_NEAR(p.m_velocity.y, jitter.y, 1e-5f);
            EXPECT_NEAR(p.m_velocity.z, jitter.z, 1e-5f);
            // Equal states show that Release makes exactly the three draws of the cube; one more
            // or less would shift the values of everything drawn later.
            EXPECT_EQ(State(), g.GetState());
        }
    }
    // 0.3 s of release: on through nine updates, off at the tenth.
    launch.m_elapsed = 0.0f;
    for (int i = 0; i < 9; ++i)
        launch.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    launch.Update();
    launch.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    launch.End();
}

// Release draws the ring's size first and its offset second, and stores the size as raw float bits
// in the particle's user word. The radius function later reads it from there, so both sides must
// agree on that format.
TEST_F(ovRocketExplosionBehavioursTest, RingsCarryTheirSizeInTheUserWordAndLeaveNearTheCentre)
{
    ovParticleEmitterBehaviour_VivizoreRocketExplosion explosion;
    ovParticleEmitterBehaviour_SmallPlasmaExplosionRings plasma;
    const struct
    {
        ovParticleEmitterBehaviour& behaviour;
        float half;
    } rows[] = {{explosion, 0.55f}, {plasma, 0.35f}};
    for (const auto& row : rows)
    {
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        if (&row.behaviour == &explosion)
            explosion.Begin(stem, mlVector3D(0.0f, 0.0f, 2.0f));
        else
            plasma.Begin(stem, mlVector3D(0.0f, 0.0f, 2.0f));
        for (int n = 0; n < 6; ++n)
        {
            shRandomGenerator g = Copy();
            const float size = 0.25f + 0.75f * R(g);
            const mlVector3D jitter = Cube(g, row.half);
            Particle p{};
            row.behaviour.Release(p, nullptr, 0);
            EXPECT_EQ(std::bit_cast<float>(p.m_user), size);
            EXPECT_NEAR(p.m_position.z, 2.0f + jitter.z, 1e-6f);
            EXPECT_NEAR(p.m_position.x, jitter.x, 1e-6f);
            EXPECT_EQ(p.m_velocity.z, 1.0f);
            // The ring radius function grows each ring by its own share of the delta.
            p.m_age = 1.0f;
            // At the end of life the size scales the whole delta. The explosion's rings, with a
            // delta of 3, end between 0.3 + 0.25 * 3 = 1.05 and 3.3; the plasma rings, with 6,
            // between 1.8 and 6.3.
            EXPECT_FLOAT_EQ(ovParticleRadiusFunction_StupidRings(stem, p),
                            0.3f + size * stem.GetRadiusDelta());
        }
        row.behaviour.End();
    }
}

// The trail is laid evenly along the path the rocket covered in the last step, so fast flight
// leaves no clumps. The position must be set before Update, which works out the number of releases
// that the path is divided by.
TEST_F(ovRocketExplosionBehavioursTest, TheSmokeTrailsParticlesHaveNoVelocityOfTheirOwn)
{
    ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    const mlVector3D start(0.0f, 0.0f, 1.0f), step(0.6f, 0.0f, 0.3f);
    smoke.Begin(stem, start);
    smoke.SetAttachedObjectPosition(start + step);
    smoke.Update();
    // A release velocity other than zero gives the velocity check below its meaning: the particles
    // must ignore it.
    stem.SetReleaseVelocity(mlVector3D(3.0f, 3.0f, 3.0f));
    const int expected = smoke.m_releaseExpected;
    // 187 a second over 1/30 s is 6.2 releases. With a count of 0 the loop would check nothing and
    // still pass.
    ASSERT_GE(expected, 6);
    for (int k = 0; k < expected; ++k)
    {
        shRandomGenerator g = Copy();
        const mlVector3D jitter = Cube(g, 0.08f * 0.64f);
        Particle p{};
        smoke.Release(p, nullptr, 0);
        // Release k lies k / expected of the way along. With 6 releases they are 0.1 apart in x,
        // from 0 to 0.5, and the end point itself is not used, so the next step can begin there
        // without doubling it.
        const mlVector3D laid =
            start + step * (static_cast<float>(k) / static_cast<float>(expected)) + jitter;
        EXPECT_NEAR(p.m_position.x, laid.x, 1e-5f) << k;
        EXPECT_NEAR(p.m_position.z, laid.z, 1e-5f) << k;
        EXPECT_EQ(mlVector3D(p.m_velocity).MagnitudeSquared(), 0.0f);
    }
    smoke.End();
}

// The archive holds a single sprite, so the first explosion takes it and the second finds none.
// The flash is optional: a failed loan must not stop the rings or take the sprite from its present
// user.
TEST_F(ovRocketExplosionBehavioursTest, TheExplosionFlashesOnAFreeSpriteAndShowsItsRingsWithoutOne)
{
    ovWorldSpaceEffectGroup group;
    ovSpriteArchive sprites(1);
    ovParticleEmitterBehaviour_VivizoreRocketExplosion explosion;
    EXPECT_EQ(TextureName(explosion.m_flash.m_texture), "lensflare");
    EXPECT_EQ(explosion.m_flash.m_duration, 0.35f);
    EXPECT_EQ(explosion.m_flash.m_startRadius, 3.0f);
    EXPECT_EQ(explosion.m_flash.m_endRadius, 6.0f);
    EXPECT_EQ(explosion.m_flash.m_endColor.a, 0.0f);
    EXPECT_EQ(explosion.m_flash.m_endColor.g, 1.0f);
    EXPECT_EQ(explosion.m_flash.m_endColor.r, 0.5f);
    ovParticleEmitterStem& stem = Stem(explosion);
    const mlVector3D at(4.0f, 5.0f, 6.0f);
    explosion.Begin(stem, at);
    // Asserted and not merely expected, because the checks below read the sprite as one that Begin
    // has set up.
    ASSERT_TRUE(sprites.IsLent(0));
    ovSprite& sprite = sprites.GetSprite(0);
    EXPECT_EQ(sprite.GetBehaviour(), &explosion.m_flash);
    EXPECT_EQ(sprite.GetPosition().y, 5.0f);
    EXPECT_EQ(sprite.GetRadius(), 3.0f);
    EXPECT_EQ(sprite.GetColor().a, 1.0f);
    explosion.End();

    // The only sprite still lent: the rings go on without the flash.
    ovParticleEmitterBehaviour_VivizoreRocketExplosion second;
    second.Begin(stem, at);
    EXPECT_TRUE(second.CheckActive());
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // The sprite still belongs to the first explosion's flash, so the second Begin has not taken
    // it over.
    EXPECT_EQ(sprite.GetBehaviour(), &explosion.m_flash);
    for (int i = 0; i < 3; ++i)
        stem.Update();
    // Three updates are 0.1 s, or 5 rings at 50 a second. Asking for 4 leaves room for rounding of
    // the release times, and none has reached its life of 0.5 s.
    EXPECT_GE(Alive(stem), 4);
    second.End();
}
