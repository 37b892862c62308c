// The weapon sprays: their stems, one update of release, the Kelortian bomb's spread box, the beam
// dispersal on its segment, the bazooka hit's burst at two step lengths and its drag, the jets through
// the release transform, and the countdowns started at 0 or with a life of 0.

#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <functional>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Style = spxParticleEmitterBase::RenderStyle;

// Adds a release counter to the shared fixture. The tests below either replay a release's random
// draws on a copy of the generator and compare the result, or let a stem update and watch its
// settings, ring and release switch.
class ovWeaponSprayBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // Releases in the stem's next update, as its ring index tells (the ring holds them all).
    static int ReleasesInOneUpdate(ovParticleEmitterStem& stem)
    {
        // The index must be read before the update moves it. The difference is the release count
        // as long as the index does not wrap within the update: 60 releases into a ring of 100
        // give 60, while 200 into a ring of 200 would bring it round to where it began.
        const int index = stem.GetReleaseIndex();
        stem.Update();
        return stem.GetReleaseIndex() - index;
    }
};

} // namespace

// The sprays' Begin methods take different arguments, so the table wraps them in lambdas and one
// loop checks the settings they share. Members known to single classes are checked after the loop.
TEST_F(ovWeaponSprayBehavioursTest, EachSprayBeginsItsStemAsItsTableSays)
{
    ovParticleEmitterBehaviour_KelortianBombBallistic kelortian;
    ovParticleEmitterBehaviour_QuinAreaEffectBallistic area;
    ovParticleEmitterBehaviour_DreppBeamDispersal beam;
    ovParticleEmitterBehaviour_DreppBazookaCreatureImpact bazooka;
    ovParticleEmitterBehaviour_DogPoopCreatureImpact dogPoop;
    ovParticleEmitterBehaviour_CreamCornCreatureImpact creamCorn;
    const mlVector3D at(1.0f, 2.0f, 3.0f), velocity(0.0f, 0.0f, 4.0f);
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        std::function<void(ovParticleEmitterStem&)> begin;
        const char* texture;
        int enabled;
        // The rate is per second and follows from the number wanted per step of 1/30 s: the bomb's
        // last argument of 2 gives 2 * 30 = 60, the area's 3 gives 90 and the beam's 200 gives
        // 6000.
        float rate, life, radius, delta;
        Style style;
        float velocityZ;
        // Points into the behaviour itself, so the value read in the loop is the one Begin has
        // just set.
        const int32_t* framesLeft;
    } rows[] = {
        {"kelortian", kelortian, [&](ovParticleEmitterStem& s) { kelortian.Begin(s, at, velocity, 3.0f, 1.5f, 2); },
         "/weapons/KelortianBomb/kelortian_ballistic_streak", 100, 60.0f, 1.5f, 0.25f, 0.0f,
         spxParticleEmitterBase::RenderStyle_Streaks, 4.0f, &kelortian.m_framesLeft},
        {"area", area, [&](ovParticleEmitterStem& s) { area.Begin(s, at, velocity, 1.0f, 0.5f, 3); },
         "/weapons/quinareaeffect/particle_area1", 100, 90.0f, 0.5f, 0.25f, 0.0f,
         spxParticleEmitterBase::RenderStyle_Streaks, 4.0f, &area.m_framesLeft},
        {"beam", beam, [&](ovParticleEmitterStem& s) { beam.Begin(s, at, 0.3f, 200); }, "dispersal_sprite", 200,
         6000.0f, 1.0f, 0.3f, -0.3f, spxParticleEmitterBase::RenderStyle_Balls, 0.0f, &beam.m_framesLeft},
        {"bazooka", bazooka, [&](ovParticleEmitterStem& s) { bazooka.Begin(s, at, velocity); }, "dispersal_sprite",
         100, 1800.0f, 0.4f, 0.17f, -0.1f, spxParticleEmitterBase::RenderStyle_Streaks, 4.0f, &bazooka.m_framesLeft},
        {"dog poop", dogPoop, [&](ovParticleEmitterStem& s) { dogPoop.Begin(s, at); },
         "/weapons/DogPoopGun/poopdogimpactglow", 20, 600.0f, 0.5f, 0.17f, -0.17f,
         spxParticleEmitterBase::RenderStyle_Balls, 0.0f, &dogPoop.m_framesLeft},
        {"cream corn", creamCorn, [&](ovParticleEmitterStem& s) { creamCorn.Begin(s, at); },
         "/weapons/CreamCornGun/CreamCorn_impactcircle", 20, 600.0f, 0.5f, 0.07f, -0.01f,
         spxParticleEmitterBase::RenderStyle_Balls, 0.0f, &creamCorn.m_framesLeft},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = Stem(row.behaviour);
        row.begin(stem);
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(stem.GetEnabledParticleCount(), row.enabled);
        // The rate is the reciprocal of a stored float interval, so the tolerance is relative:
        // 0.0006 at 60 a second, 0.06 at 6000.
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(stem.GetAgeRate(), 1.0f / row.life);
        EXPECT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        EXPECT_EQ(stem.GetReleaseVelocity().z, row.velocityZ);
        EXPECT_EQ(stem.GetColor().a, 1.0f);
        EXPECT_EQ(stem.GetColor().r, 1.0f);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeToBlackUpsideDownParabola);
        EXPECT_EQ(stem.GetPosition().y, 2.0f);
        EXPECT_FALSE(stem.IsDisabled());
        // The countdown starts at 2 even for the area effect, whose last argument is 3. It runs
        // down before the stem releases, so the second update switches release off and lets
        // nothing more out.
        EXPECT_EQ(*row.framesLeft, 2);
        // Release during the first update only.
        EXPECT_TRUE(stem.IsReleaseEnabled());
        stem.Update();
        EXPECT_TRUE(stem.IsReleaseEnabled());
        stem.Update();
        EXPECT_FALSE(stem.IsReleaseEnabled());
        row.behaviour.End();
    }
    // The spread speed is the distance passed to Begin divided by the life: 3 / 1.5 here and 1 /
    // 0.5 for the area effect, both 2.
    EXPECT_EQ(kelortian.m_spreadSpeed, 2.0f);
    EXPECT_EQ(area.m_spreadSpeed, 2.0f);
    EXPECT_EQ(bazooka.m_drag, 2.5f);
    EXPECT_EQ(dogPoop.m_spread, 1.0f);
    EXPECT_EQ(dogPoop.m_drag, 0.4f);
    EXPECT_EQ(creamCorn.m_drag, 0.8f);
    // The spark is checked without a Begin: its texture, request and gravity are in place once it
    // is constructed.
    ovParticleEmitterBehaviour_GenericImpactSpark spark;
    EXPECT_EQ(TextureName(spark.m_texture), "/weapons/GenericGFX/GenericSymetricalStreak");
    EXPECT_EQ(spark.Request().m_type, ovParticleEmitterType_Gemini);
    EXPECT_EQ(spark.m_gravity.z, -9.8f);
}

TEST_F(ovWeaponSprayBehavioursTest, TheKelortianBombSpreadsSidewaysAndOnlyUpwardsByAQuarter)
{
    ovParticleEmitterBehaviour_KelortianBombBallistic bomb;
    ovParticleEmitterStem& stem = Stem(bomb);
    const mlVector3D velocity(1.0f, -1.0f, 3.0f);
    bomb.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), velocity, 3.0f, 1.5f, 2);
    ASSERT_EQ(bomb.m_spreadSpeed, 2.0f);
    for (int k = 0; k < 64; ++k)
    {
        // The copy is taken before the release so that it yields the same draws. They come in the
        // order z, y, x, and separate declarations fix that order, which the arguments of one call
        // would not.
        shRandomGenerator g = Copy();
        const float r1 = R(g), r2 = R(g), r3 = R(g);
        Particle p{};
        bomb.Release(p, nullptr, 0);
        // Taking the release velocity away leaves the random kick alone. With a spread speed of 2,
        // a third draw of 0.75 gives x = -2 + 3 = 1, and a first draw of 0.5 gives z = 0.25.
        const mlVector3D kick = mlVector3D(p.m_velocity) - velocity;
        EXPECT_NEAR(kick.x, -2.0f + 4.0f * r3, 1e-5f);
        EXPECT_NEAR(kick.y, -2.0f + 4.0f * r2, 1e-5f);
        EXPECT_NEAR(kick.z, 0.5f * r1, 1e-5f);
        EXPECT_GE(kick.z, 0.0f);
        EXPECT_LE(kick.z, 0.5f);
    }
    // The area effect's box is full on every axis.
    ovParticleEmitterBehaviour_QuinAreaEffectBallistic area;
    ovParticleEmitterStem& areaStem = Stem(area);
    area.Begin(areaStem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), 3.0f, 1.5f, 2);
    shRandomGenerator g = Copy();
    // The release velocity is zero here, so the particle's z speed is the kick itself. The first
    // draw again belongs to z, but now runs from -2 to 2.
    const float z = -2.0f + 4.0f * R(g);
    Particle p{};
    area.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.z, z, 1e-5f);
    // At 60 a second, two in an update of 1/30 s.
    EXPECT_EQ(ReleasesInOneUpdate(stem), 2);
    bomb.End();
    area.End();
}

TEST_F(ovWeaponSprayBehavioursTest, ABallisticSprayWithoutALifeSpreadsNothing)
{
    ovParticleEmitterBehaviour_KelortianBombBallistic bomb;
    ovParticleEmitterBehaviour_QuinAreaEffectBallistic area;
    ovParticleEmitterStem& stem = Stem(bomb);
    // Dividing the distance by these lives would give an infinite speed for 0 and -3 for -1. Begin
    // has to settle on a spread speed of 0 for both.
    for (const float life : {0.0f, -1.0f})
    {
        bomb.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), 3.0f, life, 2);
        EXPECT_EQ(bomb.m_spreadSpeed, 0.0f) << life;
        Particle p{};
        // With no spread the particle keeps exactly the release velocity, hence the comparison
        // without tolerance.
        bomb.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_velocity.x, 0.0f);
        EXPECT_EQ(p.m_velocity.z, 1.0f);
        area.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f), 3.0f, life, 2);
        EXPECT_EQ(area.m_spreadSpeed, 0.0f) << life;
    }
    area.End();
}

TEST_F(ovWeaponSprayBehavioursTest, TheBeamDispersalPlacesEveryParticleOnItsSegment)
{
    ovParticleEmitterBehaviour_DreppBeamDispersal beam;
    ovParticleEmitterStem& stem = Stem(beam);
    beam.m_beamStart = mlVector3D(1.0f, 1.0f, 0.0f);
    beam.m_beamEnd = mlVector3D(5.0f, -3.0f, 2.0f);
    // The position passed to Begin lies well off the segment, so a release that used it instead of
    // the two beam ends would fail the offsets below.
    beam.Begin(stem, mlVector3D(9.0f, 9.0f, 9.0f), 0.3f, 200);
    const mlVector3D along = beam.m_beamEnd - beam.m_beamStart;
    for (int k = 0; k < 200; ++k)
    {
        shRandomGenerator g = Copy();
        // The place on the segment is drawn first, then the speeds in z, y, x. A draw of 0.25 puts
        // the particle a quarter of the way along (4, -4, 2), at an offset of (1, -1, 0.5).
        const float t = R(g);
        const float z = -0.75f + 1.5f * R(g), y = -0.75f + 1.5f * R(g), x = -0.25f + 0.5f * R(g);
        Particle p{};
        beam.Release(p, nullptr, 0);
        const mlVector3D offset = mlVector3D(p.m_position) - beam.m_beamStart;
        EXPECT_NEAR(offset.x, along.x * t, 1e-5f);
        EXPECT_NEAR(offset.y, along.y * t, 1e-5f);
        EXPECT_NEAR(offset.z, along.z * t, 1e-5f);
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
        EXPECT_FLOAT_EQ(p.m_velocity.x, x);
        EXPECT_FLOAT_EQ(p.m_velocity.y, y);
        EXPECT_FLOAT_EQ(p.m_velocity.z, z);
    }
    // 6000 a second fill the ring of 200 in the first update.
    stem.Update();
    EXPECT_EQ(Alive(stem), 200);
    beam.End();
}

TEST_F(ovWeaponSprayBehavioursTest, TheBazookaHitBurstsOnceAtEitherStepLengthAndIsDragged)
{
    ovParticleEmitterBehaviour_DreppBazookaCreatureImpact hit;
    const struct
    {
        // At 1800 releases a second, a step of 1/30 s lets out 60 and one of 1/60 s lets out 30.
        // Both fit into the ring of 100.
        float step;
        int releases;
    } cases[] = {{1.0f / 30.0f, 60}, {1.0f / 60.0f, 30}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        // The game and the emitters keep separate step times, so both are set, and before Begin,
        // so that the whole run sees the same step.
        ovGame::SetStepTime(c.step);
        spxParticleEmitterBase::SetTimeStep(c.step);
        ovParticleEmitterStem& stem = Stem(hit);
        hit.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
        const int released = ReleasesInOneUpdate(stem);
        // One release either way is allowed, since the float interval may round across the end of
        // the step.
        EXPECT_GE(released, c.releases - 1);
        EXPECT_LE(released, c.releases + 1);
        // None overwritten, none more.
        EXPECT_EQ(Alive(stem), released);
        EXPECT_EQ(ReleasesInOneUpdate(stem), 0);
        hit.End();
    }
    ovGame::SetStepTime(c_step);
    spxParticleEmitterBase::SetTimeStep(c_step);
    // A drag of 2.5 at 1/30 s takes a twelfth of the speed each step.
    Particle p{};
    p.m_velocity = mlVector3DPacked(12.0f, 0.0f, 0.0f);
    // The 2.5 passed here is the age rate, 1 / 0.4 s of life, which equals the drag the behaviour
    // holds itself. The position moves by the speed before the drag, 12 / 30 = 0.4, and the speed
    // then falls to 12 - 12 * 2.5 / 30 = 11.
    hit.Tick(c_step, 0, 0, 2.5f, &p);
    EXPECT_FLOAT_EQ(p.m_position.x, 12.0f * c_step);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 11.0f);
    EXPECT_FLOAT_EQ(p.m_age, 2.5f * c_step);
}

TEST_F(ovWeaponSprayBehavioursTest, CountdownsLeftAtZeroStopAtTheFirstUpdate)
{
    ovParticleEmitterBehaviour_KelortianDirectionalJets jets;
    ovParticleEmitterBehaviour_GenericImpactSpark spark;
    ovParticleEmitterStem& jetStem = Stem(jets);
    // The spark gets a stem of its own, built for its Gemini type and initialised from its
    // request.
    ovParticleEmitterStem sparkStem(50, ovParticleEmitterType_Gemini);
    sparkStem.Initialise(spark.Request());
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        ovParticleEmitterStem& stem;
    } rows[] = {{"jets", jets, jetStem}, {"spark", spark, sparkStem}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        row.behaviour.Begin(row.stem);
        // Release is switched on by hand after Begin, so finding it off after one update is the
        // work of the countdown left at 0.
        row.stem.SetDisabled(false);
        row.stem.EnableRelease(true);
        row.stem.Update();
        EXPECT_FALSE(row.stem.IsReleaseEnabled());
        row.behaviour.End();
    }
}

TEST_F(ovWeaponSprayBehavioursTest, TheJetsFollowTheirNodeAndLeaveAlongTheStemsLocalY)
{
    ovParticleEmitterBehaviour_KelortianDirectionalJets jets;
    ovParticleEmitterStem& stem = Stem(jets);
    spSceneNode root, node;
    node.SetParent(&root);
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(2.0f, 3.0f, 4.0f), 1.0f));
    jets.Begin(stem);
    // The node and the countdown are set after Begin, which does not take them. A countdown of 2
    // keeps release on through the single update below.
    jets.m_node = &node;
    jets.m_framesLeft = 2;
    jets.Update();
    EXPECT_EQ(stem.GetPosition().x, 2.0f);
    EXPECT_EQ(stem.GetPosition().z, 4.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // A quarter turn about z takes local +y to world -x.
    const mlTransform turn(mlQuaternionFromVectorRotation(mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f)),
                           mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    shRandomGenerator g = Copy();
    const float r1 = R(g), r2 = R(g), r3 = R(g);
    Particle p{};
    jets.Release(p, &turn, 0);
    // The draws are z, y, x in the stem's space. The turn sends local y to world -x and local x to
    // world y, so a second draw of 0.4 gives a local y speed of 1.5 and a world x speed of -1.5.
    EXPECT_NEAR(p.m_velocity.x, -(0.5f + 2.5f * r2), 2e-3f);
    EXPECT_NEAR(p.m_velocity.y, -0.2f + 0.4f * r3, 2e-3f);
    EXPECT_NEAR(p.m_velocity.z, -0.2f + 0.4f * r1, 2e-3f);
    // At root level, untransformed.
    g = Copy();
    const float s1 = R(g), s2 = R(g);
    Particle q{};
    jets.Release(q, nullptr, 0);
    EXPECT_NEAR(q.m_velocity.y, 0.5f + 2.5f * s2, 1e-5f);
    EXPECT_NEAR(q.m_velocity.z, -0.2f + 0.4f * s1, 1e-5f);
    jets.End();
}
