// Flickers on tool-made sets of the test creature (counts per update, a set with nothing visible, no
// iterator, the iterator given back when the stem is lost), the collect swirl settling on its offsets,
// and the charred coat's fade-in and end.

#include "game/particles/behaviours/OV_CharredSurfaceBehaviour.h"
#include "game/particles/behaviours/OV_SurfaceFlickerBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "tests/game/particles/behaviours/OV_SurfaceEffectFixture.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Gloop = ovParticleEmitterBehaviour_TurnToGloopPhaseTwo;
using Flicker = ovParticleEmitterBehaviour_RandomTeleportFlicker;
using Collect = ovParticleEmitterBehaviour_SurfaceParticleCollect;
using Charred = ovParticleEmitterBehaviour_CharredSurface;

class ovSurfaceFlickerBehavioursTest : public ovTest::SurfaceEffectFixture
{
};

} // namespace

TEST_F(ovSurfaceFlickerBehavioursTest, AHundredASecondReleasesTheWholePartOfElapsedTimesTheRate)
{
    MakeSet(300);
    Gloop gloop;
    ovParticleEmitterStem& stem = Stem(gloop);
    gloop.Begin(stem, c_object, *m_body, spColor(0.2f, 0.9f, 0.3f, 1.0f));
    EXPECT_NEAR(gloop.m_duration, 1.7f, 1e-6f);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    stem.Update();
    EXPECT_EQ(gloop.m_releasedCount, 3);
    for (int update = 2; update <= 55; ++update)
    {
        stem.Update();
        if (gloop.m_finished)
            continue;
        ASSERT_EQ(gloop.m_releasedCount, static_cast<int>(gloop.m_elapsed * 100.0f)) << update;
        // The alpha rises as the square of the time (taken before this update's step).
        const float f = (gloop.m_elapsed - c_step) / gloop.m_duration;
        ASSERT_NEAR(stem.GetColor().a, 0.08f + f * f * 0.07f, 1e-5f) << update;
    }
    EXPECT_TRUE(gloop.m_finished);
    EXPECT_EQ(FreeIterators(), 6);
    // Every particle on a point of the body (the square at x 5 to 6), rising at 0.5.
    const Particle& p = stem.GetParticleArray()[0];
    EXPECT_GE(p.m_position.x, 5.0f);
    EXPECT_LE(p.m_position.x, 6.0f);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 0.5f);
    // The last ones die a second after the end and the stem gives it back.
    int steps = 0;
    while (gloop.CheckActive() && steps < 60)
    {
        stem.Update();
        ++steps;
    }
    EXPECT_LT(steps, 60);
}

TEST_F(ovSurfaceFlickerBehavioursTest, WithoutAnIteratorTheGloopStillRampsAndEnds)
{
    MakeSet(20);
    std::vector<ovSurfaceParticleIterator*> all = CaptureAll();
    Gloop gloop;
    ovParticleEmitterStem& stem = Stem(gloop);
    gloop.Begin(stem, c_object, *m_body, spColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(gloop.m_iterator, nullptr);
    stem.Update(); // no particle: the stem ends it at once, after its alpha step
    EXPECT_FALSE(gloop.CheckActive());
    EXPECT_EQ(gloop.m_releasedCount, 0);
    EXPECT_NEAR(stem.GetColor().a, 0.08f, 1e-6f);
    for (ovSurfaceParticleIterator* it : all)
        m_points.Manager().ReleaseIterator(it);
}

TEST_F(ovSurfaceFlickerBehavioursTest, ASetWithNothingVisibleFinishesAndGivesTheIteratorBackNextUpdate)
{
    MakeSet(20);
    Flicker flicker;
    ovParticleEmitterStem& stem = Stem(flicker);
    flicker.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetDisabled(false);
    stem.EnableRelease(false);
    flicker.m_iterator = m_points.Manager().CaptureIterator(c_object, m_body);
    ASSERT_NE(flicker.m_iterator, nullptr);
    flicker.m_iterator->HideIteratorsByName("Riduri");
    flicker.m_iterator->Begin();
    flicker.m_rate = 100.0f;
    flicker.m_duration = 1.0f;
    flicker.m_node = m_body;
    stem.ReleaseParticle(mlVector3DZero, mlVector3DZero, 0, 0.0f); // keeps the stem held
    stem.Update();
    EXPECT_TRUE(flicker.m_finished);
    EXPECT_EQ(flicker.m_releasedCount, 0);
    EXPECT_EQ(FreeIterators(), 5);
    stem.Update();
    EXPECT_EQ(FreeIterators(), 6);
}

TEST_F(ovSurfaceFlickerBehavioursTest, TeleportGlowsStayStillUntilTheEndAndALostStemGivesTheIteratorBack)
{
    MakeSet(4);
    Flicker flicker;
    ovParticleEmitterStem& stem = Stem(flicker);
    flicker.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetDisabled(false);
    stem.EnableRelease(false);
    flicker.m_iterator = m_points.Manager().CaptureIterator(c_object, m_body);
    flicker.m_iterator->Begin();
    flicker.m_iterator->BuildLocalToWorldTransform(false);
    flicker.m_rate = 250.0f; // eight in the first update: the four points' walk begins again
    flicker.m_duration = 0.2f;
    flicker.m_node = m_body;
    stem.Update();
    EXPECT_EQ(flicker.m_releasedCount, 8);
    EXPECT_EQ(Live(stem), 8);
    const Particle first = stem.GetParticleArray()[0];
    stem.Update();
    EXPECT_EQ(stem.GetParticleArray()[0].m_age, first.m_age);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, first.m_position.x);
    flicker.End(); // mid-flicker
    EXPECT_EQ(flicker.m_iterator, nullptr);
    EXPECT_EQ(FreeIterators(), 6);
}

TEST_F(ovSurfaceFlickerBehavioursTest, CollectSwirlsInFourGroupsAndSettlesExactlyOnTheOffsets)
{
    Collect collect;
    ovParticleEmitterStem& stem = Stem(collect);
    collect.ovParticleEmitterBehaviour::Begin(stem);
    collect.m_duration = 1.0f;
    collect.m_target = mlVector3D(1.0f, 2.0f, 3.0f);
    Particle particles[8] = {};
    for (int i = 0; i < 8; ++i)
    {
        particles[i].m_velocity = mlVector3DPacked(0.1f * static_cast<float>(i + 1), -0.2f, 0.3f);
        particles[i].m_age = 0.0005f * static_cast<float>(i);
    }
    collect.m_elapsed = 1.0f;
    collect.Tick(c_step, 0, 7, 1.0f, particles);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(particles[i].m_position.x, 1.0f + particles[i].m_velocity.x) << i;
        EXPECT_EQ(particles[i].m_position.y, 2.0f - 0.2f) << i;
        EXPECT_EQ(particles[i].m_position.z, 3.0f + 0.3f) << i;
        EXPECT_EQ(particles[i].m_age, 0.0005f * static_cast<float>(i)); // never aged
    }
    // At t = 0: half the offset plus three times the scaled offset turned by a whole number of turns
    // (group 2 by 3.5 pi: a half turn).
    collect.m_elapsed = 0.0f;
    collect.Tick(c_step, 0, 7, 1.0f, particles);
    const float k = 3.0f * 1000.0f * particles[2].m_age;
    EXPECT_NEAR(particles[2].m_position.x, 1.0f + 0.15f + k * 0.2f, 2e-3f);
    EXPECT_NEAR(particles[2].m_position.y, 2.0f - 0.1f + k * 0.3f, 2e-3f);
    EXPECT_NEAR(particles[0].m_position.x, 1.0f + 0.05f, 2e-3f); // age 0: no swirl
    // The alpha rises as t squared from 4/255 to 64/255 while the radius shrinks; past the end it ends.
    collect.m_elapsed = 0.0f;
    stem.SetDisabled(false);
    stem.EnableRelease(false);
    stem.ReleaseParticle(mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f), 0, 0.0f);
    for (int i = 0; i < 15; ++i)
        stem.Update();
    EXPECT_NEAR(stem.GetColor().a, (4.0f + 60.0f * 0.25f) / 255.0f, 1e-4f);
    EXPECT_NEAR(stem.GetRadius(), 0.3f - 0.125f, 1e-4f);
    for (int i = 0; i < 16 && collect.CheckActive(); ++i)
        stem.Update();
    EXPECT_FALSE(collect.CheckActive());

    // A duration of 0 or less places the particles at once, without dividing.
    Collect instant;
    instant.m_duration = 0.0f;
    instant.m_elapsed = 0.0f;
    instant.Tick(c_step, 0, 7, 1.0f, particles);
    EXPECT_EQ(particles[5].m_position.x, particles[5].m_velocity.x);
    EXPECT_TRUE(std::isfinite(particles[5].m_position.y));
}

TEST_F(ovSurfaceFlickerBehavioursTest, TheCharredCoatReachesFullAlphaAtItsDurationAndGoesInThatStep)
{
    Charred charred;
    ovParticleEmitterStem& stem = Stem(charred);
    charred.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetDisabled(false);
    stem.EnableRelease(false);
    for (int i = 0; i < 20; ++i)
        stem.ReleaseParticle(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlVector3DZero, 0, 0.0f);
    charred.m_duration = 1.0f;
    charred.m_fadeInTime = 0.5f;
    float lastAlpha = 0.0f;
    int steps = 0;
    while (charred.CheckActive() && steps < 60)
    {
        stem.Update();
        ++steps;
        if (charred.CheckActive())
        {
            lastAlpha = stem.GetColor().a;
            ASSERT_EQ(Live(stem), 20); // still, never ageing
            ASSERT_NEAR(lastAlpha, std::fmin(charred.m_elapsed / 0.5f, 1.0f), 1e-6f);
        }
    }
    EXPECT_NEAR(static_cast<float>(steps) * c_step, 1.0f, c_step + 1e-4f);
    EXPECT_EQ(lastAlpha, 1.0f);
    EXPECT_EQ(Live(stem), 0);

    // With the constructor's times full alpha comes in the step before the end.
    Charred plain;
    ovParticleEmitterStem& second = Stem(plain);
    plain.ovParticleEmitterBehaviour::Begin(second);
    second.SetDisabled(false);
    lastAlpha = 0.0f;
    for (int i = 0; i < 60 && plain.CheckActive(); ++i)
    {
        second.ReleaseParticle(mlVector3DZero, mlVector3DZero, 0, 0.0f);
        second.Update();
        if (plain.CheckActive())
            lastAlpha = second.GetColor().a;
    }
    EXPECT_NEAR(lastAlpha, 1.0f, c_step + 1e-4f);

    // Elapsed at or past the duration: it ends at its first update.
    Charred late;
    ovParticleEmitterStem& third = Stem(late);
    late.ovParticleEmitterBehaviour::Begin(third);
    third.ReleaseParticle(mlVector3DZero, mlVector3DZero, 0, 0.0f);
    late.m_elapsed = 1.0f;
    third.Update();
    EXPECT_FALSE(late.CheckActive());
}
