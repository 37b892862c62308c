// Gloop bursts: the skin burst's one particle per eighth point and its cap, its end after a second
// with or without an iterator; the impact's 32 streaks; the centre layers' settings and release; the
// watery jets' spacing, pulse and direction.

#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "tests/game/particles/behaviours/OV_SurfaceEffectFixture.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Impact = ovParticleEmitterBehaviour_GloopImpactExplosion;
using Skin = ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion;
using Blots = ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2;
using Streaks = ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3;
using Cloud = ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4;
using Jets = ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion;
using Jets2 = ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion2;
using Droplets = ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3;

// Adds a single helper that runs a stem until its behaviour lets go. The point sets, the body, the
// stems and the copied random generator come from the base fixture.
class ovGloopSurfaceExplosionBehavioursTest : public ovTest::SurfaceEffectFixture
{
protected:
    // Returns the number of the update after which the owner is no longer active, counted from 1.
    // A result of 0 means it was still active after 100 updates, so a burst that never ends fails
    // the caller's comparison instead of hanging the run. Updates made before the call are not
    // counted and the caller has to allow for them.
    static int StepsUntilEnded(ovParticleEmitterStem& stem, const ovParticleEmitterBehaviour& owner)
    {
        for (int step = 1; step <= 100; ++step)
        {
            stem.Update();
            if (!owner.CheckActive())
                return step;
        }
        return 0;
    }
};

} // namespace

TEST_F(ovGloopSurfaceExplosionBehavioursTest, TheSkinBurstsFromEveryEighthPointUpToOneShortOfTheStem)
{
    const spColor colour(0.25f, 0.5f, 0.75f, 1.0f);
    const struct
    {
        // The live count is the points divided by eight: 400 gives 50, and 1192 gives 149, which
        // just reaches the cap. 2000 would give 250 and is held at 149.
        int32_t points;
        int live;
    } rows[] = {{400, 50}, {1192, 149}, {2000, 149}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.points);
        MakeSet(row.points);
        Skin skin;
        EXPECT_EQ(skin.Request().m_type, ovParticleEmitterType_Rotate);
        ovParticleEmitterStem& stem = Stem(skin);
        skin.Begin(stem, c_object, m_body, nullptr, colour);
        EXPECT_EQ(Live(stem), row.live);
        const Particle& p = stem.GetParticleArray()[1];
        // The particle's own colour has its alpha in the top byte, here 0x8F, over white. The
        // burst's tint sits in the stem's colour instead, as the blue of 0.75 below shows.
        EXPECT_EQ(p.m_user >> 24, 0x8Fu);
        EXPECT_EQ(p.m_user & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_GE(p.m_velocity.z, 0.5f - 1e-5f);
        EXPECT_LE(p.m_velocity.z, 3.0f + 1e-5f);
        EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_UsePadFadeToEmitter);
        // The stem starts fully transparent although the colour passed in has an alpha of 1. Begin
        // keeps the colour's blue but not its alpha.
        EXPECT_EQ(stem.GetColor().a, 0.0f);
        EXPECT_EQ(stem.GetColor().b, 0.75f);
        EXPECT_FLOAT_EQ(stem.Parameter(0).x, 3.1415927f);
        EXPECT_EQ(TextureName(stem.GetTexture()), "mediumgloop");
        stem.Update();
        // The radius starts at 0.2 and grows by 0.25 a second, so one step adds 0.25 times the
        // step.
        EXPECT_NEAR(stem.GetRadius(), 0.2f + 0.25f * c_step, 1e-6f);
        // The radius check has already used one update, so 29 more make the 30.
        EXPECT_EQ(StepsUntilEnded(stem, skin), 29); // the 30th update passes one second
        EXPECT_EQ(Live(stem), 0);
        // Six iterators must be free after the burst on each row, so a burst that kept its
        // iterator would show up here as a lower count.
        EXPECT_EQ(FreeIterators(), 6);
    }
}

TEST_F(ovGloopSurfaceExplosionBehavioursTest, WithoutAnIteratorOrANodeTheSkinStillEndsAfterOneSecond)
{
    MakeSet(100);
    // Holding all the iterators makes the next Begin find none, which is the case under test.
    std::vector<ovSurfaceParticleIterator*> all = CaptureAll();
    Skin skin;
    ovParticleEmitterStem& stem = Stem(skin);
    skin.Begin(stem, c_object, m_body, nullptr, spColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Live(stem), 0);
    // Begin leaves the stem enabled even with no particles placed, so it is the stem's update that
    // ends the burst and not Begin.
    EXPECT_FALSE(stem.IsDisabled());
    // Nothing to draw: the stem ends it at its first update, well within the second.
    stem.Update();
    EXPECT_FALSE(skin.CheckActive());
    // The iterators go back before the second burst, which needs one to place its particles.
    for (ovSurfaceParticleIterator* it : all)
        m_points.Manager().ReleaseIterator(it);

    // Without a node the points go through the transform (the set's own space, no body offset).
    Skin moved;
    ovParticleEmitterStem& other = Stem(moved);
    mlTransform up;
    up.SetTranslation(mlVector3D(0.0f, 0.0f, 10.0f));
    moved.Begin(other, c_object, nullptr, &up, spColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Points 0, 8, 16 and so on up to 96 are used, so 100 points give 13 particles: the division
    // by eight rounds up. This is an ASSERT because the next checks read particle 0.
    ASSERT_EQ(Live(other), 13);
    // The height of 10 comes from the transform's translation. The bound on x shows that no body
    // offset was added on top.
    EXPECT_NEAR(other.GetParticleArray()[0].m_position.z, 10.0f, 1e-5f);
    EXPECT_LE(other.GetParticleArray()[0].m_position.x, 1.0f);
}

TEST_F(ovGloopSurfaceExplosionBehavioursTest, TheImpactReusesItsFirstStreakAfterThirtyTwoReleases)
{
    Impact impact;
    ovParticleEmitterStem& stem = Stem(impact);
    const mlVector3D direction(0.0f, 0.0f, 1.0f);
    impact.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), direction);
    // The directions are filled in by Begin and must be of unit length, since the release speeds
    // measured below rely on it.
    for (const mlVector3D& d : impact.m_directions)
        ASSERT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(stem.GetColor().a, 0.6f);
    EXPECT_FLOAT_EQ(stem.GetColor().b, 1.0f);
    mlVector3D firstDirection;
    // The loop makes 33 releases, one more than there are directions. Release is called directly,
    // so the stem's timer and release switch play no part.
    for (int i = 0; i <= 32; ++i)
    {
        Particle p = {};
        impact.Release(p, nullptr, i);
        const mlVector3D v(p.m_velocity);
        const float speed = v.Magnitude();
        ASSERT_GE(speed, 2.4f);
        ASSERT_LE(speed, 10.5f);
        const mlVector3D unit = v * (1.0f / speed);
        if (i == 0)
            firstDirection = unit;
        // Releases 0 to 31 use directions 0 to 31, and release 32 wraps round to direction 0,
        // which leaves the next index at 1. The two unit vectors agree to within 0.06 and not
        // exactly, because a release may stray a little from its stored direction.
        if (i == 32)
        {
            EXPECT_EQ(impact.m_nextDirection, 1);
            EXPECT_NEAR(unit.x, firstDirection.x, 0.06f);
            EXPECT_NEAR(unit.y, firstDirection.y, 0.06f);
        }
    }
    // Release stops once past a quarter second.
    for (int i = 0; i < 7; ++i)
        impact.Update();
    // Seven steps of 1/30 second make 0.233, still inside the quarter second. The eighth makes
    // 0.267 and switches the release off.
    EXPECT_TRUE(stem.IsReleaseEnabled());
    impact.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
}

TEST_F(ovGloopSurfaceExplosionBehavioursTest, TheCentreLayersTakeTheirTablesSettingsAndStartATwelfthAlong)
{
    const spColor colour(1.0f, 0.5f, 0.2f, 1.0f);
    Blots blots;
    ovParticleEmitterStem& blotStem = Stem(blots);
    blots.Begin(blotStem, mlVector3D(1.0f, 0.0f, 0.0f), colour);
    // The stem stores the interval between releases, so a rate of 133 a second is checked as its
    // reciprocal.
    EXPECT_NEAR(blotStem.GetReleaseInterval(), 1.0f / 133.0f, 1e-7f);
    EXPECT_EQ(blotStem.GetColor().r, 1.0f); // 1.1 clamped
    // The blots brighten the given colour by 1.1: green goes from 0.5 to 0.55, while red would
    // pass 1 and is clamped.
    EXPECT_FLOAT_EQ(blotStem.GetColor().g, 0.55f);
    EXPECT_EQ(TextureName(blotStem.GetTexture()), "gloopblot");
    Streaks streaks;
    ovParticleEmitterStem& streakStem = Stem(streaks);
    streaks.Begin(streakStem, mlVector3DZero);
    EXPECT_EQ(streakStem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
    EXPECT_EQ(streakStem.GetPixelBlend(), 10);
    Cloud cloud;
    ovParticleEmitterStem& cloudStem = Stem(cloud);
    cloud.Begin(cloudStem, mlVector3DZero, colour);
    EXPECT_FLOAT_EQ(cloudStem.GetColor().a, 0.4f);
    // The cloud darkens the given colour to three quarters, so green goes from 0.5 to 0.375.
    EXPECT_FLOAT_EQ(cloudStem.GetColor().g, 0.375f);

    // The release: speed 4 to 6 in a random direction, a box of 0.2, then a twelfth along.
    shRandomGenerator g = Copy();
    // The draws are replayed in the order the release makes them: the speed, the direction's x, y
    // and z, then the box. The generator is copied after all three Begin calls, so whatever they
    // drew does not matter.
    const float s = 4.0f + 2.0f * R(g);
    const float ux = -1.0f + 2.0f * R(g);
    const float uy = -1.0f + 2.0f * R(g);
    const float uz = -1.0f + 2.0f * R(g);
    const float bx = -0.2f + 0.4f * R(g);
    mlVector3D u(ux, uy, uz);
    u.NormaliseSafe();
    Particle p = {};
    blots.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.x, u.x * s, 1e-4f);
    // The particle starts ahead of the stem by a twelfth of a second of its own velocity. At speed
    // 5 straight along x that is 5 / 12, or about 0.417, added to the stem's x of 1 and the box
    // offset.
    EXPECT_NEAR(p.m_position.x, 1.0f + bx + u.x * s * 0.083333336f, 1e-4f);
}

TEST_F(ovGloopSurfaceExplosionBehavioursTest, WateryJetsSkipTheirStepAndPulseFromFullStrength)
{
    const struct
    {
        bool second;
        int live;
    } rows[] = {{false, 150}, {true, 120}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.second);
        MakeSet(600);
        Jets first;
        Jets2 second;
        // Both kinds are driven through the base type. The expected values below are read from the
        // object's own members, so they follow whichever kind is running.
        Jets& jets = row.second ? static_cast<Jets&>(second) : first;
        ovParticleEmitterStem& stem = Stem(jets);
        jets.Begin(stem, c_object, m_body, nullptr, spColor(0.3f, 0.6f, 0.9f, 1.0f), mlVector3DZero);
        EXPECT_EQ(Live(stem), row.live); // n / 4 at step 3, n / 5 at step 4
        // Dividing a full turn by the phase step gives the number of particles in one pulse, which
        // must lie between 45 and 60.
        const float period = c_mlTwoPi / jets.m_phaseStep;
        EXPECT_GE(period, 45.0f - 1e-3f);
        EXPECT_LE(period, 60.0f + 1e-3f);
        // A zero direction: straight up at the up speed times the pulse, within the jitter.
        const Particle& p = stem.GetParticleArray()[0];
        EXPECT_NEAR(p.m_velocity.x, 0.0f, jets.m_jitter + 1e-5f);
        const float top = jets.m_upSpeed * jets.m_maximumScale;
        // The lowest strength allowed for the first particle is that of two phase steps past the
        // peak. With 45 particles to a pulse two steps are about 0.279 radians, whose cosine is
        // 0.961, so the scale is still about 98% of the way from minimum to maximum.
        const float nearTop = jets.m_upSpeed * (jets.m_minimumScale + (jets.m_maximumScale - jets.m_minimumScale) * 0.5f *
                                                                          (1.0f + std::cos(2.0f * jets.m_phaseStep)));
        EXPECT_LE(p.m_velocity.z, top + jets.m_jitter + 1e-4f);
        EXPECT_GE(p.m_velocity.z, nearTop - jets.m_jitter - 1e-4f);
        EXPECT_EQ(p.m_user >> 24, static_cast<uint32_t>(jets.m_alpha));
        // Begin leaves the stem's alpha at 1. The first update replaces it with the behaviour's
        // own alpha, already faded by one step of the duration.
        EXPECT_EQ(stem.GetColor().a, 1.0f);
        stem.Update();
        EXPECT_NEAR(stem.GetColor().a, static_cast<float>(jets.m_alpha) / 255.0f * (1.0f - c_step / jets.m_duration),
                    1e-6f);
        // Ended by itself in the update past its duration (the particles live as long).
        const int updates = StepsUntilEnded(stem, jets) + 1;
        // The extra 1 counts the update made for the colour check. The tolerance accepts either of
        // two whole numbers when the duration is a whole number of steps: 30 steps pass with 30 or
        // 31 updates, since rounding in the summed steps decides which.
        EXPECT_NEAR(static_cast<float>(updates), jets.m_duration / c_step + 0.5f, 0.51f);
        EXPECT_EQ(Live(stem), 0);
    }
}

TEST_F(ovGloopSurfaceExplosionBehavioursTest, EveryWateryBurstStartsWithinOneParticleOfFullStrength)
{
    MakeSet(40);
    Jets jets;
    ovParticleEmitterStem& stem = Stem(jets);
    for (int burst = 0; burst < 20; ++burst)
    {
        // The same behaviour and stem are begun twenty times over, so a phase left to build up
        // from one burst to the next would break the bound below.
        jets.Begin(stem, c_object, m_body, nullptr, spColor(1.0f, 1.0f, 1.0f, 1.0f), mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_GE(jets.m_phase, 0.0f);
        EXPECT_LT(jets.m_phase, jets.m_phaseStep + 1e-5f); // below one particle
        // The sideways direction is multiplied by 4 and an upward part of 8 is added, so (1, 0, 0)
        // gives 4 along x and 8 along z.
        EXPECT_FLOAT_EQ(jets.m_jetDirection.x, 4.0f);
        EXPECT_FLOAT_EQ(jets.m_jetDirection.z, 8.0f);
        jets.End();
    }
    Droplets droplets;
    ovParticleEmitterStem& dropStem = Stem(droplets);
    droplets.Begin(dropStem, mlVector3DZero, spColor(1.0f, 1.0f, 1.0f, 1.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    // The droplets scale the given direction by 6 for their release velocity.
    EXPECT_FLOAT_EQ(dropStem.GetReleaseVelocity().y, 6.0f);
    EXPECT_NEAR(dropStem.GetReleaseInterval(), 1.0f / 400.0f, 1e-7f);
    EXPECT_EQ(dropStem.GetColorFunction(), &ovParticleColorFunction_FadeAlpha);
}
