// The Zazadi electricity and bolt projectiles' trails and impacts, started as the projectiles start
// them: settings, trails left where they started spread only by their jitters, the impact ring's sparks
// dropping and bouncing at scale 0 and the glow rings growing where they were released.

#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{

using ovZazadiElectricityBehavioursTest = ovTest::BossEffectFixture;

// The largest component by magnitude, not the length, because the jitters are checked axis by
// axis: (0.02, -0.05, 0.01) gives 0.05. A bound on it is therefore a cube about the origin, not a
// sphere.
float Largest(const mlVector3D& v)
{
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

} // namespace

// All nine effects are started at one point and stay running together, so the table compares what
// each start left on its own stem before any update has run.
TEST_F(ovZazadiElectricityBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& trail = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail>(
        E::EventType_ZazadiElectricityProjectileTrail, at);
    auto& trail2 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2>(
        E::EventType_ZazadiElectricityProjectileTrail2, at);
    auto& trail3 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3>(
        E::EventType_ZazadiElectricityProjectileTrail3, at);
    // The first trail's texture is lent to the bolt trail started next, which is why row 176
    // expects "atom", the same name as row 163. The first trail has to be started before this
    // read.
    spTexture* cloud = trail.m_texture;
    auto& bolt2 = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail2>(E::EventType_ZazadiBoltTrail2, at, cloud);
    auto& bolt3 = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail3>(E::EventType_ZazadiBoltTrail3, at);
    auto& impact = Start<ovParticleEmitterBehaviour_ZazadiBoltImpact>(E::EventType_ZazadiBoltImpact, at);
    auto& creature = Start<ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact>(E::EventType_ZazadiBoltCreatureImpact,
                                                                               at);
    // The last argument is the scale. The expected speeds of 4 and 7 further down hold for 0.5 and
    // have to change with it.
    auto& ring = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing>(
        E::EventType_ZazadiElectricityBoltImpactRing, at, 0.5f);
    auto& rings = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2>(
        E::EventType_ZazadiElectricityBoltImpactRings2, at);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        int count;
        ovParticleEmitterType type;
        float rate, life, radius, delta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        spxParticleEmitterBase::RenderStyle style;
        const char* texture;
    } rows[] = {
        {"163", trail, 250, ovParticleEmitterType_Standard, 1000.0f, 0.25f, 0.075f, -0.075f,
         spColor(0.5f, 0.55f, 1.0f, 0.5f), ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Balls,
         "atom"},
        {"164", trail2, 250, ovParticleEmitterType_Standard, 500.0f, 0.5f, 0.125f, 0.225f,
         spColor(0.2f, 0.6f, 1.0f, 0.08f), ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Balls,
         "haloparticle"},
        {"165", trail3, 250, ovParticleEmitterType_Standard, 500.0f, 0.5f, 0.125f, 0.225f,
         spColor(0.2f, 0.5f, 1.0f, 0.12f), ovParticleColorFunction_FadeAlpha,
         spxParticleEmitterBase::RenderStyle_Streaks, "haloparticle"},
        {"176 with the texture given", bolt2, 250, ovParticleEmitterType_Standard, 166.0f, 1.5f, 0.4f, 0.4f,
         spColor(0.2f, 0.1f, 1.0f, 0.4f), ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Balls,
         "atom"},
        {"177", bolt3, 100, ovParticleEmitterType_Standard, 400.0f, 0.25f, 0.1f, 0.1f, spColor(1.0f, 0.7f, 0.7f, 0.4f),
         ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Balls, "zazadiglowtwirl"},
        // The swirling cloud is a procedural texture: none without its archive.
        {"171", impact, 250, ovParticleEmitterType_Standard, 1000.0f, 0.5f, 0.05f, 0.5f,
         spColor(0.3f, 0.25f, 1.0f, 0.25f), ovParticleColorFunction_FadeAlpha,
         spxParticleEmitterBase::RenderStyle_Balls, "(none)"},
        {"172", creature, 100, ovParticleEmitterType_Standard, 400.0f, 2.0f, 0.005f, -0.0025f,
         spColor(0.75f, 0.25f, 1.0f, 0.75f), ovParticleColorFunction_FadeAlpha,
         spxParticleEmitterBase::RenderStyle_Balls, "atom"},
        {"173", ring, 200, ovParticleEmitterType_GeminiTrail, 800.0f, 2.0f, 0.015f, -0.015f,
         spColor(0.3f, 0.3f, 1.0f, 1.0f), spxParticleEmitterBase::ColorFunction_Default,
         spxParticleEmitterBase::RenderStyle_Balls, "haloparticle"},
        {"174", rings, 25, ovParticleEmitterType_Fixed2, 50.0f, 0.5f, 0.0f, 1.0f, spColor(1.0f, 1.0f, 1.0f, 0.5f),
         ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Balls, "zazadiareaeffectglowring"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The row lists rate before life, while this initialiser takes life before rate. Both are
        // floats, so swapping them would still compile and would only show as failing values. The
        // 10 is shared by all nine rows and so has no column.
        ExpectStem(row.behaviour, {row.count, row.type, row.life, row.rate, row.radius, row.delta, row.colour, 10,
                                   row.function, row.style, row.texture});
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        // One component is enough to show that the start point reached the stem: y is 2 in the
        // point given to every effect.
        EXPECT_EQ(stem.GetPosition().y, 2.0f);
        EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
    }
    // The casts give the three pointers one type. A braced list of pointers to different classes
    // has no common element type to deduce, so the loop would not compile without them.
    for (const ovParticleEmitterBehaviour_GenericSmokeTrail* t :
         {static_cast<const ovParticleEmitterBehaviour_GenericSmokeTrail*>(&trail),
          static_cast<const ovParticleEmitterBehaviour_GenericSmokeTrail*>(&trail2),
          static_cast<const ovParticleEmitterBehaviour_GenericSmokeTrail*>(&trail3)})
        EXPECT_EQ(t->m_velocityFactor, 0.6f);
    EXPECT_EQ(bolt2.m_velocityFactor, 0.25f);
    EXPECT_EQ(bolt3.m_velocityFactor, 0.25f);
    EXPECT_EQ(trail3.m_groundPlane.z, 1.0f);
    EXPECT_EQ(creature.m_groundPlane.z, 1.0f);
    // The ring's speeds scaled, its plane across a unit direction, its streaks white, its textures.
    EXPECT_EQ(ring.m_speedMin, 4.0f);
    EXPECT_EQ(ring.m_speedMax, 7.0f);
    // The direction of the ring's plane varies from start to start, so only what holds for each
    // one is tested: a unit axis, and a dot product of zero between the two axes.
    EXPECT_NEAR(ring.m_ringAxisA.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(ring.m_ringAxisA * ring.m_ringAxisB, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(ring.GetStem()->Parameter(0).x, 1.35f);
    EXPECT_EQ(ring.GetStem()->Parameter(1).x, ovParameterBits(10));
    EXPECT_EQ(ring.GetStem()->Parameter(2).w, 1.0f);
    // The stem has to hold the very pointer the behaviour keeps, not merely a texture of the same
    // name; the name is checked separately on the next line.
    EXPECT_EQ(ring.GetStem()->ParameterPointer(5), ring.m_streakTexture);
    EXPECT_EQ(TextureName(ring.m_streakTexture), "zazadistreakspark");
    EXPECT_EQ(TextureName(ring.m_blastTexture), "big_bastwave");
    // The glow rings turn half a turn a second about their facing.
    EXPECT_EQ(rings.GetStem()->Parameter(0).x, 1.0f);
    EXPECT_FLOAT_EQ(rings.GetStem()->Parameter(1).x, 3.1415927f);
}

// An owner that stands still adds no motion of its own, so whatever velocity or offset a released
// particle has comes from the jitter alone and can be bounded exactly.
TEST_F(ovZazadiElectricityBehavioursTest, ATrailNeverMovedReleasesAtItsStartSpreadOnlyByItsJitters)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& trail = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail>(
        E::EventType_ZazadiElectricityProjectileTrail, at);
    auto& trail2 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2>(
        E::EventType_ZazadiElectricityProjectileTrail2, at);
    auto& trail3 = Start<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3>(
        E::EventType_ZazadiElectricityProjectileTrail3, at);
    // No texture is needed here: this test looks at velocities and places only.
    auto& bolt2 = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail2>(E::EventType_ZazadiBoltTrail2, at, nullptr);
    auto& bolt3 = Start<ovParticleEmitterBehaviour_ZazadiBoltTrail3>(E::EventType_ZazadiBoltTrail3, at);
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour_GenericSmokeTrail& trail;
        // Half-widths per axis: a velocity of 0.125 lets each component lie between -0.125 and
        // 0.125, and position bounds the offset from the start in the same way.
        float velocity, position;
    } rows[] = {{"163", trail, 0.025f, 0.05f},
                {"164", trail2, 0.125f, 0.025f},
                {"165", trail3, 3.0f, 0.1f},
                {"176", bolt2, 0.2f, 0.25f},
                {"177", bolt3, 0.1f, 0.05f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A second of steps with the owner reporting the same place every step.
        for (int step = 0; step < 30; ++step)
        {
            // The place is reported before each update, as an owner would do every frame. It is
            // the same point each time, so the distance moved is zero and the release velocity has
            // to stay zero whatever the velocity factor is.
            row.trail.SetAttachedObjectPosition(at);
            row.trail.GetStem()->Update();
        }
        EXPECT_TRUE(row.trail.GetStem()->IsReleaseEnabled());
        EXPECT_EQ(row.trail.GetStem()->GetReleaseVelocity().x, 0.0f);
        // The first draws jitter the velocity (z, y, x), the next the place.
        shRandomGenerator g = Copy();
        // Maps a draw from 0 to 1 onto the symmetric range: with 0.125, a draw of 0.75 gives
        // -0.125 + 0.25 * 0.75 = 0.0625. The generator is copied after the updates, which release
        // particles and so use up draws themselves, and before the first release below.
        const float vz = -row.velocity + 2.0f * row.velocity * R(g);
        float widest = 0.0f;
        for (int i = 0; i < 60; ++i)
        {
            // A fresh, zeroed particle each time, so nothing from the previous release can pass
            // for a result of this one.
            ParticleBase p{};
            row.trail.Release(p, nullptr, 0);
            // Only the first release is predicted. Predicting later ones would mean following how
            // many draws each release takes.
            if (i == 0)
            {
                EXPECT_FLOAT_EQ(p.m_velocity.z, vz);
            }
            EXPECT_LE(Largest(Velocity(p)), row.velocity + 1e-6f) << i;
            // The small allowance covers rounding: adding a jitter to a coordinate such as 3 and
            // subtracting it again does not give back exactly the same float.
            EXPECT_LE(Largest(Position(p) - at), row.position + 1e-6f) << i;
            widest = std::max(widest, Largest(Position(p) - at));
        }
        // The upper bounds alone would also pass if no jitter were applied. Over 60 releases at
        // least one offset has to exceed half the range, for instance 0.025 for row 163.
        EXPECT_GT(widest, 0.5f * row.position);
    }
}

// Scale 0 removes the sparks' launch speed, which leaves gravity and the ground as the only things
// that can move them.
TEST_F(ovZazadiElectricityBehavioursTest, AtScaleZeroTheImpactRingsSparksDropFromTheHitAndBounce)
{
    const mlVector3D hit(5.0f, 5.0f, 1.0f);
    auto& ring = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing>(
        E::EventType_ZazadiElectricityBoltImpactRing, hit, 0.0f);
    ovParticleEmitterStem& stem = *ring.GetStem();
    // The first step's sparks: still but for gravity, within the box about the hit.
    stem.Update();
    ASSERT_GT(Alive(stem), 0);
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
    {
        const ParticleBase& p = stem.GetParticleArray()[i];
        // Age runs from 0 to 1 over a particle's life rather than in seconds, so 1 or more marks a
        // slot whose particle is finished. Its old values must not be judged.
        if (p.m_age >= 1.0f)
            continue;
        EXPECT_EQ(p.m_velocity.x, 0.0f) << i;
        EXPECT_EQ(p.m_velocity.y, 0.0f) << i;
        // At most zero rather than exactly zero, because gravity may already have acted within the
        // step that released the spark.
        EXPECT_LE(p.m_velocity.z, 0.0f) << i;
        EXPECT_LE(Largest(Position(p) - hit), 0.07f) << i;
    }
    // Starts far above the hit's height of 1, so the first live spark replaces it. If none were
    // alive it would stay at 100 and fail the upper bound below.
    float lowest = 100.0f;
    int bounced = 0;
    // 45 steps are 1.5 s, less than the sparks' life of 2 s, so those released first are still
    // alive to fall, land and rise again.
    for (int step = 0; step < 45; ++step)
    {
        stem.Update();
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const ParticleBase& p = stem.GetParticleArray()[i];
            if (p.m_age >= 1.0f)
                continue;
            lowest = std::min(lowest, p.m_position.z);
            // No spark is launched upwards, so a positive z velocity can only come from a bounce.
            // This counts sightings, one per spark and step, not separate sparks.
            bounced += p.m_velocity.z > 0.0f ? 1 : 0;
        }
    }
    // The lowest spark may dip below the ground at 0 by no more than a thousandth, and it has to
    // have come down from about 1 to under 0.3.
    EXPECT_GE(lowest, -1e-3f);
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(bounced, 0);
}

TEST_F(ovZazadiElectricityBehavioursTest, TheGlowRingsGrowFromNothingWhereTheyWereReleased)
{
    const mlVector3D hit(1.0f, 2.0f, 3.0f);
    auto& rings = Start<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2>(
        E::EventType_ZazadiElectricityBoltImpactRings2, hit);
    ovParticleEmitterStem& stem = *rings.GetStem();
    stem.Update();
    ASSERT_GT(Alive(stem), 0);
    // A copy, not a reference: the updates change the slot in place, and the later steps are
    // compared with these first values.
    const ParticleBase first = stem.GetParticleArray()[0];
    // A unit direction that only faces the quad.
    EXPECT_NEAR(Velocity(first).Magnitude(), 1.0f, 1e-5f);
    // Twelve steps are 0.4 s of a 0.5 s life, so slot 0 holds the same particle throughout and is
    // never released anew. The unit velocity must not move it.
    for (int step = 1; step <= 12; ++step)
    {
        stem.Update();
        const ParticleBase& p = stem.GetParticleArray()[0];
        EXPECT_EQ(Position(p).x, Position(first).x) << step;
        EXPECT_EQ(Position(p).z, Position(first).z) << step;
        EXPECT_EQ(p.m_velocity.y, first.m_velocity.y) << step;
        // Radius 0 growing by 1 over the 0.5 s life.
        EXPECT_NEAR(stem.GetRadiusFunction()(stem, p), p.m_age * 1.0f, 1e-6f) << step;
        // Each step adds (1/30) / 0.5, about 0.067, so twelve steps add 0.8. This also proves that
        // the slot was not reused in between.
        EXPECT_NEAR(p.m_age, first.m_age + static_cast<float>(step) * c_step / 0.5f, 1e-5f) << step;
    }
    // Compared exactly, as the rings are released without any offset from the hit along x.
    EXPECT_EQ(Position(first).x, hit.x);
}
