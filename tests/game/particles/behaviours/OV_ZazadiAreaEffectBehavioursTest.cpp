// The Zazadi area-effect shot's impact layers and the battery mist, started as their starters start
// them: settings, ring axes from the first view's camera, sparks never leaving downwards, the scale's
// reach down to 0 and the mist's countdown.

#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"
#include "tests/game/support/OV_OneViewGame.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

using ovZazadiAreaEffectBehavioursTest = ovTest::BossEffectFixture;

} // namespace

// The five layers are started side by side and share a base class, so one table can check both
// their stems and the release settings held by the behaviours. The mist and the impact halo start
// at scale 2 to show which values grow with it.
TEST_F(ovZazadiAreaEffectBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& sparks = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks>(
        E::EventType_ZazadiAreaEffectImpactSparks, at);
    auto& halo = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles>(
        E::EventType_ZazadiAreaEffectHaloParticles, at);
    auto& mist = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist>(E::EventType_ZazadiAreaEffectImpactMist,
                                                                              at, 2.0f);
    auto& impactHalo = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles>(
        E::EventType_ZazadiAreaEffectImpactHaloParticles, at, 2.0f);
    auto& creature = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact>(
        E::EventType_ZazadiAreaEffectCreatureImpact, at);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour_Simple& behaviour;
        // The ring size is both the minimum and the wanted count. It covers the particles that can
        // live at once, the rate times the shorter of life and duration: the sparks need 400 *
        // 0.25 = 100, the mist 50 * 0.5 = 25.
        int count;
        ovParticleEmitterType type;
        float life, rate, radius, delta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
        // The mist's speeds of 4 to 8 and box of 0.2 are twice its values at scale 1. The impact
        // halo shows zeros for speed and box because its own Release works out place and speed.
        float duration, speedMin, speedMax, box, resistance;
    } rows[] = {
        {"sparks", sparks, 100, ovParticleEmitterType_GeminiTrail, 2.0f, 400.0f, 0.015f, -0.015f,
         spColor(0.3f, 0.5f, 1.0f, 1.0f), spxParticleEmitterBase::ColorFunction_Default, "haloparticle", 0.25f, 5.0f,
         10.0f, 0.0f, 0.025f},
        {"halo", halo, 100, ovParticleEmitterType_Standard, 0.75f, 400.0f, 0.25f, -0.25f,
         spColor(0.3f, 0.5f, 1.0f, 1.0f), ovParticleColorFunction_FadeAlphaIn, "haloparticle", 0.25f, 4.5f, 6.0f, 0.0f,
         0.025f},
        {"mist at scale 2", mist, 25, ovParticleEmitterType_Rotate, 0.5f, 50.0f, 2.0f, 1.4f,
         spColor(0.3f, 0.5f, 1.0f, 0.3f), ovParticleColorFunction_FadeAlpha, "zazadiboltmist", 1.25f, 4.0f, 8.0f,
         0.2f, 0.05f},
        {"impact halo at scale 2", impactHalo, 250, ovParticleEmitterType_Standard, 0.75f, 250.0f, 0.7f, -0.7f,
         spColor(0.3f, 0.4f, 1.0f, 0.5f), spxParticleEmitterBase::ColorFunction_Default, "zazadimist", 0.4f, 0.0f,
         0.0f, 0.0f, 0.05f},
        {"creature", creature, 100, ovParticleEmitterType_Standard, 0.5f, 400.0f, 0.02f, -0.02f,
         spColor(0.5f, 0.5f, 1.0f, 0.5f), spxParticleEmitterBase::ColorFunction_Default, "atom", 0.25f, 2.0f, 2.5f,
         0.2f, 0.025f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        // The stem stores the share of life used up per second, so its reciprocal is the life in
        // seconds.
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
        // The stem carries no velocity of its own in x: the layers get their speeds when a
        // particle is released.
        EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(row.behaviour.m_duration, row.duration);
        EXPECT_FLOAT_EQ(row.behaviour.m_speedMin, row.speedMin);
        EXPECT_FLOAT_EQ(row.behaviour.m_speedMax, row.speedMax);
        // One component is taken from each corner, which also shows that the box reaches equally
        // far to both sides of the centre.
        EXPECT_FLOAT_EQ(row.behaviour.m_boxMax.y, row.box);
        EXPECT_FLOAT_EQ(row.behaviour.m_boxMin.z, -row.box);
        EXPECT_EQ(row.behaviour.m_airResistance, row.resistance);
    }
    EXPECT_FLOAT_EQ(mist.GetStem()->Parameter(0).x, 1.2566371f);
    EXPECT_EQ(impactHalo.m_scale, 2.0f);
    EXPECT_EQ(TextureName(impactHalo.m_streakTexture), "streakspark");
    // The sparks' streaks and the ground under the impact.
    const ovParticleEmitterStem& streaks = *sparks.GetStem();
    EXPECT_FLOAT_EQ(streaks.Parameter(0).x, 1.35f);
    // This slot holds an integer's bit pattern in a float, so it is compared with the same packing
    // of 10 and not with 10.0f.
    EXPECT_EQ(streaks.Parameter(1).x, ovParameterBits(10));
    EXPECT_EQ(streaks.Parameter(2).w, 1.0f);
    EXPECT_EQ(streaks.ParameterPointer(5), sparks.m_streakTexture);
    EXPECT_EQ(TextureName(sparks.m_streakTexture), "zazadistreakspark");
    // The plane's normal points straight up and w is the ground's height, here 0 although the
    // impact is at z = 3.
    EXPECT_EQ(sparks.m_groundPlane.z, 1.0f);
    EXPECT_EQ(sparks.m_groundPlane.w, 0.0f);
    // The unstarted second mist.
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist2 mist2;
    // These values are read without a start, so they have to be in place once the behaviour is
    // constructed.
    EXPECT_EQ(mist2.Request().m_wantedCount, 250);
    EXPECT_EQ(mist2.Request().m_type, ovParticleEmitterType_Rotate);
    EXPECT_EQ(mist2.m_duration, 0.75f);
    EXPECT_EQ(TextureName(mist2.m_texture), "zazadimist");
}

// Begin picks the ring's axes, so the same behaviours are started first with no game and then with
// one whose camera is turned. The game object must come second, or the fallback to the world's
// axes would not be reached.
TEST_F(ovZazadiAreaEffectBehavioursTest, RingsLieInTheFirstViewsScreenPlaneOrTheWorldsYZWithoutOne)
{
    // Without a game: the world's y and z.
    auto& without = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact>(
        E::EventType_ZazadiAreaEffectCreatureImpact, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(without.m_ringAxisA.y, 1.0f);
    EXPECT_EQ(without.m_ringAxisB.z, 1.0f);
    without.End();
    // A camera turned a quarter about z: its y axis lies along -x in the world.
    ovTest::OneViewGame game;
    // The ring takes the camera's own y and z axes. After this turn y points along -x in the world
    // while z stays upright, which tells the camera's axes apart from the fallback's.
    game.Camera().SetOrientation(mlQuaternion(mlAxis_Z, 0.5f * c_mlPi));
    for (E::EventType id : {E::EventType_ZazadiAreaEffectImpactSparks, E::EventType_ZazadiAreaEffectHaloParticles,
                            E::EventType_ZazadiAreaEffectCreatureImpact})
    {
        SCOPED_TRACE(id);
        ovParticleEmitterStem* stem = nullptr;
        // The class depends on an id known at run time, so behaviour and stem are taken through
        // the common ring base. The start then needs the concrete type, and since static_cast
        // checks nothing, the branches must match the ids.
        auto* ring = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_ScreenAlignedRing>(id, stem);
        // The assertion leaves the test on null, before the casts and Begin use the pointer.
        ASSERT_NE(ring, nullptr);
        if (id == E::EventType_ZazadiAreaEffectImpactSparks)
            static_cast<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks*>(ring)->Begin(*stem, mlVector3DZero);
        else if (id == E::EventType_ZazadiAreaEffectHaloParticles)
            static_cast<ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles*>(ring)->Begin(*stem, mlVector3DZero);
        else
            static_cast<ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact*>(ring)->Begin(*stem, mlVector3DZero);
        EXPECT_NEAR(ring->m_ringAxisA.x, -1.0f, 1e-3f);
        EXPECT_NEAR(ring->m_ringAxisA.y, 0.0f, 1e-3f);
        EXPECT_NEAR(ring->m_ringAxisB.z, 1.0f, 1e-3f);
        ring->End();
    }
}

// No game exists here, so the ring lies in the world's y and z, and directions in its lower half
// point downwards. Release must mirror those upwards and still keep the drawn speed.
TEST_F(ovZazadiAreaEffectBehavioursTest, RingSparksNeverLeaveDownwardsAndStartAlongTheirPath)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& sparks = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks>(
        E::EventType_ZazadiAreaEffectImpactSparks, at);
    auto& halo = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles>(
        E::EventType_ZazadiAreaEffectHaloParticles, at);
    const struct
    {
        ovParticleEmitterBehaviour_ScreenAlignedRing& ring;
        // Seconds of travel the particle is given at birth. A halo particle leaving at 5 straight
        // up starts 5 * 0.2 = 1 above the position.
        float lead;
    } rows[] = {{sparks, 0.05f}, {halo, 0.2f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.lead);
        // Counts the draws that would have gone down. About half of the 60 should, and asking for
        // more than 10 makes sure the mirroring was put to the test.
        int downwards = 0;
        for (int i = 0; i < 60; ++i)
        {
            // The draws: the angle, then the speed (the box is zero).
            shRandomGenerator g = Copy();
            const float angle = c_mlTwoPi * R(g);
            const float speed = row.ring.m_speedMin + (row.ring.m_speedMax - row.ring.m_speedMin) * R(g);
            // The axes are unit vectors at right angles, so the direction has length 1 and the
            // speed alone sets the magnitude. At three quarters of a turn it points straight down,
            // and a speed of 8 must come out as +8 in z.
            const mlVector3D direction = row.ring.m_ringAxisA * std::cos(angle) + row.ring.m_ringAxisB * std::sin(angle);
            downwards += direction.z < 0.0f ? 1 : 0;
            ParticleBase p{};
            row.ring.Release(p, nullptr, 0);
            // The ring's direction comes from the polynomial sine and cosine.
            EXPECT_NEAR(p.m_velocity.y, direction.y * speed, 0.005f) << i;
            EXPECT_NEAR(p.m_velocity.z, std::fabs(direction.z * speed), 0.005f) << i;
            EXPECT_GE(p.m_velocity.z, 0.0f) << i;
            EXPECT_NEAR(Velocity(p).Magnitude(), speed, 0.005f) << i;
            // The lead is taken along the mirrored velocity, so the start, like the motion, lies
            // on the upper side of the position.
            const mlVector3D offset = Position(p) - at;
            EXPECT_NEAR(offset.y, p.m_velocity.y * row.lead, 1e-5f) << i;
            EXPECT_NEAR(offset.z, p.m_velocity.z * row.lead, 1e-5f) << i;
        }
        EXPECT_GT(downwards, 10);
    }
}

TEST_F(ovZazadiAreaEffectBehavioursTest, TheScaleSetsTheMistsAndImpactHalosReachDownToNothing)
{
    const mlVector3D at(1.0f, 2.0f, 3.5f);
    const float scales[] = {0.0f, 1.0f};
    for (float s : scales)
    {
        SCOPED_TRACE(s);
        auto& mist = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist>(
            E::EventType_ZazadiAreaEffectImpactMist, at, s);
        auto& halo = Start<ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles>(
            E::EventType_ZazadiAreaEffectImpactHaloParticles, at, s);
        // The radius is the scale itself for the mist and 0.35 of it for the halo, which gives the
        // 2 and 0.7 seen at scale 2 in the settings.
        EXPECT_EQ(mist.GetStem()->GetRadius(), s);
        EXPECT_FLOAT_EQ(halo.GetStem()->GetRadius(), 0.35f * s);
        for (int i = 0; i < 30; ++i)
        {
            ParticleBase p{};
            mist.Release(p, nullptr, 0);
            const float speed = Velocity(p).Magnitude();
            EXPECT_GE(speed, 2.0f * s - 1e-5f) << i;
            EXPECT_LE(speed, 4.0f * s + 1e-5f) << i;
            // At scale 1 the box reaches 0.1 along each axis, so its corner is sqrt(3) * 0.1 =
            // 0.173 away, just inside the limit of 0.18.
            EXPECT_LE((Position(p) - at).Magnitude(), 0.18f * s + 1e-6f) << i;

            // The impact halo: on a horizontal ring of 2 to 2.5 s, thrown out and up at 1.5 to 4 s.
            shRandomGenerator g = Copy();
            const float angle = c_mlTwoPi * R(g);
            const float d = s * (2.0f + 0.5f * R(g));
            const float v = s * (1.5f + 2.5f * R(g));
            ParticleBase q{};
            // The velocity is filled beforehand to show that Release overwrites it. If it added to
            // it, the speed checks would fail, most plainly at scale 0.
            q.m_velocity = mlVector3DPacked(mlVector3D(5.0f, 5.0f, 5.0f));
            halo.Release(q, nullptr, 0);
            EXPECT_NEAR(q.m_position.x, at.x + d * std::cos(angle), 1e-4f) << i;
            EXPECT_NEAR(q.m_position.y, at.y + d * std::sin(angle), 1e-4f) << i;
            EXPECT_EQ(q.m_position.z, at.z) << i;
            EXPECT_NEAR(Velocity(q).Magnitude(), v, 1e-5f) << i;
            // The direction is one part outwards and half a part up, of length sqrt(1 + 0.25). At
            // a speed of 4 the upward share is 4 * 0.5 / 1.118 = 1.79.
            EXPECT_NEAR(q.m_velocity.z, v * 0.5f / std::sqrt(1.25f), 1e-5f) << i;
            // At scale 0 the ring shrinks to the position and the speed to nothing. The
            // comparisons are exact, so a NaN from scaling by 0 would fail too.
            if (s == 0.0f)
            {
                EXPECT_EQ(Position(q).x, at.x);
                EXPECT_EQ(Position(q).y, at.y);
                EXPECT_EQ(Velocity(q).Magnitude(), 0.0f);
            }
        }
        mist.End();
        halo.End();
    }
}

TEST_F(ovZazadiAreaEffectBehavioursTest, TheBatteryMistReleasesForTwoAndAHalfSecondsOfStepsAndZeroStopsAtOnce)
{
    const struct
    {
        float stepTime;
        // A count of -1 keeps the one set by the start. That is the whole part of 2.5 s in steps:
        // 75 at 30 a second, and 62 from 62.5 at 25 a second.
        int count;
        int stoppedAt;
    } rows[] = {{1.0f / 30.0f, -1, 75}, {1.0f / 25.0f, -1, 62}, {1.0f / 30.0f, 0, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << 1.0f / row.stepTime << " steps a second, count " << row.count);
        // The step time must be set before the start, which turns the seconds into a count of
        // steps.
        ovGame::SetStepTime(row.stepTime);
        auto& mist = Start<ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase>(E::EventType_ZazadiBatteryMistFallBase);
        const ovParticleEmitterStem& stem = *mist.GetStem();
        EXPECT_EQ(stem.GetColor().a, 0.25f);
        EXPECT_EQ(stem.GetColor().g, 0.8f);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
        EXPECT_EQ(mist.m_drift.z, 0.4f);
        EXPECT_EQ(stem.GetPosition().z, 0.0f);
        if (row.count >= 0)
            mist.m_stepsLeft = row.count;
        int stoppedAt = 0;
        // The loop ends at the first update that finds release off. The limit of 100 lies beyond
        // the longest row, and a mist that did not stop would leave stoppedAt at 0 and fail.
        for (int step = 1; step <= 100 && stoppedAt == 0; ++step)
        {
            mist.Update();
            stoppedAt = stem.IsReleaseEnabled() ? 0 : step;
        }
        EXPECT_EQ(stoppedAt, row.stoppedAt);
        // The elapsed time also includes the update that stops release: 62 / 25 = 2.48 s in the
        // second row and one step when the count is 0.
        EXPECT_NEAR(mist.m_elapsed, row.stepTime * static_cast<float>(stoppedAt), 1e-4f);
        mist.End();
    }
}
