// Spirals and suck-ins: the four streams and their renewal after 21 releases, the column's way up or
// down, the barrel twirls covering their line in one life, the energy-suck stars' aim at the point,
// their start without a pool or stem, and the mech boss's shrinking swirl.

#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace spiralSuckInTest
{

using E = ovGraphicsEventsManager;
using Particle = spxParticleEmitterBase::ParticleBase;

// Checks five spiral and suck-in behaviours against closed formulas, mostly with single particles
// kept on the stack. A test takes a stem, calls Begin, then calls Release, Tick and Update by
// hand, so the motion of one particle can be followed without the rest of the pool. Random choices
// are predicted from a copy of the shared generator, which has to be taken before the behaviour
// draws from the original. The energy-suck and table tests go through the event manager instead,
// which needs reservations, startup and shutdown in that order.
class ovSpiralSuckInBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // The mech boss suck-in asks for no fewer than 500 particles, which the stems of 200
        // cannot hold, so it needs the 500 entry. The other four classes ask for 200 or less.
        static const ovEmitterStemDistribution c_stems[] = {
            {200, 2, ovParticleEmitterType_Standard, nullptr},
            {500, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
    }

    // The streams the next choice draws from the sequence's copy.
    static void NextStreams(shRandomGenerator& g, const mlVector3D& start, const mlVector3D& end,
                            mlVector3D* centres, mlVector3D* directions)
    {
        // Four streams take two draws each, so one choice moves the generator on by eight. The
        // order matters: centre before angle, stream by stream. Swapping them would leave the
        // final state equal but predict wrong positions.
        for (int i = 0; i < 4; ++i)
        {
            // The factor 0.5 keeps the centre in the first half of the line. With start z 5 and
            // end z 0, a draw of 0.5 gives z 3.75.
            centres[i] = start + (end - start) * (0.5f * R(g));
            const float angle = mlAngleNormalise(c_mlTwoPi * R(g));
            directions[i] = mlVector3D(std::sin(angle), std::cos(angle), 0.0f);
        }
    }
    static void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance)
    {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

} // namespace spiralSuckInTest

using namespace spiralSuckInTest;

TEST_F(ovSpiralSuckInBehavioursTest, SettingsOfTheFiveClasses)
{
    ovParticleEmitterBehaviour_CylinderSpiral cylinder;
    ovParticleEmitterBehaviour_SpiralAbsorb absorb;
    ovParticleEmitterBehaviour_EnergySuckStars stars;
    ovParticleEmitterBehaviour_EnergySuckStars2 atoms;
    ovParticleEmitterBehaviour_MechBossExplosionSuckIn suckIn;
    const struct
    {
        const ovParticleEmitterBehaviour& behaviour;
        int count;
    } requests[] = {{cylinder, 200}, {absorb, 200}, {stars, 160}, {atoms, 100}, {suckIn, 500}};
    for (const auto& r : requests)
    {
        EXPECT_EQ(r.behaviour.Request().m_minimumCount, r.count);
        EXPECT_EQ(r.behaviour.Request().m_wantedCount, r.count);
        EXPECT_EQ(r.behaviour.Request().m_type, ovParticleEmitterType_Standard);
    }
    EXPECT_EQ(TextureName(cylinder.m_texture), "StarOnCloud");
    EXPECT_EQ(TextureName(absorb.m_texture), "warptwirl");
    EXPECT_EQ(TextureName(stars.m_texture), "swirl");
    EXPECT_EQ(TextureName(atoms.m_texture), "atom");
    EXPECT_EQ(TextureName(suckIn.m_texture), "haloparticle");

    ovParticleEmitterStem& stem = Stem(cylinder);
    cylinder.Begin(stem, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(0.0f, 0.0f, 0.0f), 1.125f);
    // The stem holds an interval and an age rate, the reciprocals of releases per second and life.
    // Inverting them again can round, hence the float comparison instead of an exact one.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 300.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.66f);
    EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.3f);
    EXPECT_EQ(stem.GetColor().a, 1.0f);
    EXPECT_EQ(stem.GetColor().r, 0.4f);
    EXPECT_EQ(stem.GetColor().b, 1.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_EQ(stem.GetColorFunction(), spxParticleEmitterBase::ColorFunction_Default);
    EXPECT_EQ(stem.GetPosition().z, 5.0f);
    EXPECT_EQ(cylinder.m_radius, 1.125f);
    // Big still stars for 0.2 s, then shrinking ones; release off after 1 s.
    const struct
    {
        // Counted from Begin, not from the row before. At a thirtieth of a second a step, the
        // sixth update reaches 0.2 s and the thirtieth 1 s.
        int updates;
        float radius, delta;
        bool releasing;
    } rows[] = {{1, 0.3f, 0.0f, true},
                {5, 0.3f, 0.0f, true},
                {6, 0.15f, -0.15f, true},
                {29, 0.15f, -0.15f, true},
                {30, 0.15f, -0.15f, false}};
    // Carried across the rows, since they all watch the same running behaviour: the row for 5 adds
    // only four updates to the first. The rows must therefore stay in ascending order.
    int done = 0;
    for (const auto& row : rows)
    {
        for (; done < row.updates; ++done)
            cylinder.Update();
        EXPECT_EQ(stem.GetRadius(), row.radius) << row.updates;
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta) << row.updates;
        EXPECT_EQ(stem.IsReleaseEnabled(), row.releasing) << row.updates;
    }
    cylinder.End();

    ovParticleEmitterStem& atomStem = Stem(atoms);
    atoms.Begin(atomStem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(1.0f / atomStem.GetReleaseInterval(), 200.0f);
    EXPECT_FLOAT_EQ(1.0f / atomStem.GetAgeRate(), 0.5f);
    EXPECT_EQ(atomStem.GetRadius(), 0.04f);
    EXPECT_EQ(atomStem.GetRadiusDelta(), 0.1f);
    EXPECT_EQ(atomStem.GetColor().a, 0.5f);
    EXPECT_EQ(atomStem.GetTexture(), atoms.m_texture);
    // Half a second of steps; each update takes 1% off the alpha.
    EXPECT_EQ(atoms.m_framesLeft, 15);
    // Fourteen updates leave one frame of the fifteen, so release must still be on, and the next
    // update must turn it off. By then the alpha has fallen from 0.5 to about 0.434.
    for (int i = 0; i < 14; ++i)
        atoms.Update();
    EXPECT_TRUE(atomStem.IsReleaseEnabled());
    EXPECT_NEAR(atomStem.GetColor().a, 0.5f * std::pow(0.99f, 14.0f), 1e-5f);
    atoms.Update();
    EXPECT_FALSE(atomStem.IsReleaseEnabled());
    atoms.End();
}

TEST_F(ovSpiralSuckInBehavioursTest, NewStreamsAfterEvery21ReleasesTheTwentySecondAlreadyOnThem)
{
    const mlVector3D start(1.0f, 2.0f, 5.0f), end(1.0f, 2.0f, 0.0f);
    const float radius = 0.75f;
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "cylinder" : "absorb");
        ovParticleEmitterBehaviour_CylinderSpiral cylinder;
        ovParticleEmitterBehaviour_SpiralAbsorb absorb;
        ovParticleEmitterBehaviour& behaviour =
            kind == 0 ? static_cast<ovParticleEmitterBehaviour&>(cylinder) : absorb;
        // Both classes keep their streams in the same type, so one loop can check them through the
        // base class and this reference.
        ovSpiralStreams& streams = kind == 0 ? cylinder.m_streams : absorb.m_streams;
        ovParticleEmitterStem& stem = Stem(behaviour);
        // Copied before Begin, because Begin already draws the first set of streams. A copy taken
        // later would predict the second set.
        shRandomGenerator g = Copy();
        mlVector3D centres[4], directions[4];
        NextStreams(g, start, end, centres, directions);
        if (kind == 0)
            cylinder.Begin(stem, start, end, radius);
        else
            absorb.Begin(stem, start, end, radius);
        // Equal states show that Begin drew just what one choice of streams needs and nothing
        // more.
        EXPECT_EQ(State(), g.GetState());
        // 43 releases, numbered 0 to 42, cross two renewals, at 21 and at 42, and end with one
        // release on the third set.
        for (int n = 0; n < 2 * 21 + 1; ++n)
        {
            SCOPED_TRACE(n);
            if (n > 0 && n % 21 == 0)
                NextStreams(g, start, end, centres, directions);
            Particle p{};
            behaviour.Release(p, nullptr, 0);
            // The stream index starts again with each set. Release 20 uses stream 0 of the old set
            // and release 21 stream 0 of the new one, so stream 0 gets six of the 21 releases and
            // the others five.
            const int i = n % 21 % 4;
            ExpectNear(mlVector3D(p.m_position), centres[i] + directions[i] * radius, 1e-5f);
            // The velocity field holds the unit heading from the stream's centre to the particle,
            // not a speed. Later tests rely on this to work back to the centre.
            ExpectNear(mlVector3D(p.m_velocity), directions[i], 1e-6f);
            EXPECT_EQ(p.m_age, 0.0f);
            // Compared after each release, so a draw made between renewals would show at once.
            EXPECT_EQ(State(), g.GetState());
        }
        // The renewal at release 42 started the count afresh, and that release itself is the one
        // counted.
        EXPECT_EQ(streams.m_releaseCounter, 1);
        behaviour.End();
    }
}

TEST_F(ovSpiralSuckInBehavioursTest, AStreamCentreLiesBetweenTheStartAndTheAxissMidpoint)
{
    ovSpiralStreams streams;
    // The axis (8, -8, 8) leans in all three coordinates, so a mix-up of components cannot pass
    // unnoticed.
    const mlVector3D start(-3.0f, 4.0f, 2.0f), end(5.0f, -4.0f, 10.0f);
    const mlVector3D axis = end - start;
    float least = 1.0f, most = 0.0f;
    for (int choice = 0; choice < 300; ++choice)
    {
        streams.Choose(start, end);
        for (int i = 0; i < 4; ++i)
        {
            const mlVector3D c = mlVectorConvertTo3D(streams.m_streamPoints[i]);
            // Projects the centre on the axis as a fraction of its length: 0 is the start, 0.5 the
            // midpoint. The distance check below then proves that the centre lies on the line and
            // not merely beside it.
            const float t = (c - start) * axis / axis.MagnitudeSquared();
            EXPECT_GE(t, 0.0f);
            EXPECT_LE(t, 0.5f);
            EXPECT_LT((c - (start + axis * t)).Magnitude(), 1e-4f);
            least = std::min(least, t);
            most = std::max(most, t);
            const mlVector3D d = mlVectorConvertTo3D(streams.m_streamDirections[i]);
            EXPECT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
            // Directions stay in the horizontal plane even for this slanted axis; they are not
            // turned to stand at right angles to it.
            EXPECT_EQ(d.z, 0.0f);
        }
    }
    // The whole first half is used.
    EXPECT_LT(least, 0.01f);
    EXPECT_GT(most, 0.49f);
}

TEST_F(ovSpiralSuckInBehavioursTest, TheColumnSpiralsTowardsItsEndUpOrDown)
{
    const struct
    {
        float endZ;
        float risePerStep;
    } rows[] = {{0.0f, -4.0f / 30.0f}, {5.0f + 3.0f, 4.0f / 30.0f}};
    for (const auto& row : rows)
    {
        ovParticleEmitterBehaviour_CylinderSpiral cylinder;
        ovParticleEmitterStem& stem = Stem(cylinder);
        cylinder.Begin(stem, mlVector3D(0.0f, 0.0f, 5.0f), mlVector3D(0.0f, 0.0f, row.endZ), 1.0f);
        Particle p{};
        cylinder.Release(p, nullptr, 0);
        // Works without a factor only because the radius is 1: position minus unit heading is then
        // the centre.
        const mlVector3D centre = mlVector3D(p.m_position) - mlVector3D(p.m_velocity);
        for (int step = 1; step <= 10; ++step)
        {
            cylinder.Tick(c_step, 0, 0, 1.0f / 0.66f, &p);
            // Round its stream's centre at the radius, 1.25 turns a second, the centre moving 4 a second.
            const mlVector3D now = mlVector3D(p.m_position) - mlVector3D(p.m_velocity);
            EXPECT_NEAR(now.z, centre.z + row.risePerStep * static_cast<float>(step), 1e-4f) << row.endZ;
            EXPECT_NEAR(now.x, centre.x, 1e-4f);
            EXPECT_NEAR(mlVector3D(p.m_velocity).Magnitude(), 1.0f, 1e-4f);
        }
        // Ten steps turn the heading by 2.5 pi / 3, about 2.62 radians or 150 degrees, so the
        // cosine expected below is about -0.87. It does not tell which way round the turn went.
        const float turned = 10.0f * 2.5f * c_mlPi * c_step;
        // Still the direction the particle was released with: a single release causes no renewal,
        // and ticking changes the particle's heading, not the stream's.
        const mlVector3D d0 = mlVectorConvertTo3D(cylinder.m_streams.m_streamDirections[0]);
        EXPECT_NEAR(mlVector3D(p.m_velocity) * d0, std::cos(turned), 1e-3f);
        cylinder.End();
    }
}

TEST_F(ovSpiralSuckInBehavioursTest, BarrelTwirlsCoverTheirLineInOneLifeAndCircleAPointWhenTheEndsMeet)
{
    ovParticleEmitterBehaviour_SpiralAbsorb absorb;
    ovParticleEmitterStem& stem = Stem(absorb);
    const mlVector3D start(0.0f, 0.0f, 1.0f), end(6.6f, 0.0f, 1.0f);
    absorb.Begin(stem, start, end, 0.5f);
    // The speed comes from the length and the life: 6.6 covered in 0.66 s is 10 a second.
    EXPECT_FLOAT_EQ(absorb.m_axialSpeed, 10.0f);
    EXPECT_EQ(absorb.m_axis.x, 1.0f);
    EXPECT_NEAR(absorb.m_basisU * absorb.m_axis, 0.0f, 1e-6f);
    EXPECT_NEAR(absorb.m_basisV * absorb.m_basisU, 0.0f, 1e-6f);
    EXPECT_EQ(stem.GetColor().a, 0.3f);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    Particle p{};
    absorb.Release(p, nullptr, 0);
    const float lifeRate = stem.GetAgeRate();
    // A tick adds about 0.0505 to the age. The loop stops after 19 ticks at about 0.96, because
    // the twentieth would pass 1.
    while (p.m_age + lifeRate * c_step < 1.0f)
    {
        absorb.Tick(c_step, 0, 0, lifeRate, &p);
        const mlVector3D at(p.m_position);
        // The line runs along x at y 0 and z 1, so this is the distance from the line, whatever
        // progress the twirl has made along it.
        EXPECT_NEAR(std::hypot(at.y, at.z - 1.0f), 0.5f, 1e-4f);
    }
    // One tick more and the twirl has covered the line.
    absorb.Tick(c_step, 0, 0, lifeRate, &p);
    // Progress depends on the age alone: at about 1.01 the twirl is at x 6.67, just past the end.
    // The random stream centre it was released at does not shift it.
    EXPECT_NEAR(p.m_position.x, 6.6f * p.m_age, 1e-3f);
    EXPECT_GT(p.m_position.x, 6.6f);
    // Release ends with the eighteenth update, 0.6 s after the start.
    for (int i = 0; i < 17; ++i)
        absorb.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    absorb.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    absorb.End();

    // Both points equal: the twirls circle the point and stay on it.
    absorb.Begin(stem, start, start, 0.5f);
    EXPECT_EQ(absorb.m_axialSpeed, 0.0f);
    Particle q{};
    absorb.Release(q, nullptr, 0);
    for (int step = 0; step < 20; ++step)
    {
        absorb.Tick(c_step, 0, 0, lifeRate, &q);
        const mlVector3D at(q.m_position);
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_NEAR((at - start).Magnitude(), 0.5f, 1e-4f);
    }
    absorb.End();
}

TEST_F(ovSpiralSuckInBehavioursTest, EnergyStarsComeFromTheNormalsSideAndHeadForThePoint)
{
    ovDependancyManager::Startup();
    // Reserved before the manager's startup, which builds its pools from the reservations.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_EnergySuckStars, 1);
    E::Startup();
    // The normal has unit length (0.36 + 0.64 = 1), so a dot product with it is the height above
    // the surface.
    const mlVector3D point(2.0f, -1.0f, 0.5f), normal(0.0f, 0.6f, 0.8f);
    auto* stars = static_cast<ovParticleEmitterBehaviour_EnergySuckStars*>(
        E::GetBehaviour(E::EventType_EnergySuckStars));
    ASSERT_NE(stars, nullptr);
    ovParticleEmitterBehaviour_EnergySuckStars::Occur(point, normal);
    ASSERT_TRUE(stars->CheckActive());
    ovParticleEmitterStem& stem = *stars->GetStem();
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 80.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 2.0f);
    EXPECT_EQ(stem.GetColor().r, 128.0f / 255.0f);
    EXPECT_EQ(stem.GetColor().b, 1.0f);
    EXPECT_EQ(stars->m_framesLeft, 90);
    EXPECT_EQ(stem.GetPosition().x, 2.0f);

    // T = 2 s: velocity = -offset / 1.5, so a star 1.5 off leaves at 1 a second towards the point.
    for (int n = 0; n < 40; ++n)
    {
        Particle p{};
        stars->Release(p, nullptr, 0);
        const mlVector3D offset = mlVector3D(p.m_position) - point;
        EXPECT_GE(offset * normal, -1e-5f);
        const mlVector3D v(p.m_velocity);
        EXPECT_NEAR(v.Magnitude() * 1.5f, offset.Magnitude(), 1e-4f);
        EXPECT_NEAR(v * offset, -v.Magnitude() * offset.Magnitude(), 1e-3f);
        // Braked by the age fraction, it passes the point: about 7/6 of its offset in its life.
        const mlVector3D from(p.m_position);
        // A life of 2 s is 60 ticks. The small margin lets the last one run even if the summed age
        // lands slightly above 1.
        while (p.m_age + stem.GetAgeRate() * c_step <= 1.0f + 1e-4f)
            stars->Tick(c_step, 0, 0, stem.GetAgeRate(), &p);
        // Unbraked, the star would travel 2 v in its two seconds; the brake leaves about 1.75 v.
        // As the offset is 1.5 v, that is 1.75 / 1.5 = 7/6 of it.
        EXPECT_NEAR((from - mlVector3D(p.m_position)).Magnitude(), offset.Magnitude() * 7.0f / 6.0f,
                    0.02f * offset.Magnitude());
        // The brake acts on the step taken and leaves the stored velocity as released.
        EXPECT_EQ(mlVector3D(p.m_velocity).x, v.x);
    }
    // A life of 8 s would need an infinite speed: the star stays where it was released.
    stem.SetParticleLife(8.0f);
    Particle p{};
    stars->Release(p, nullptr, 0);
    EXPECT_EQ(mlVector3D(p.m_velocity).MagnitudeSquared(), 0.0f);
    EXPECT_TRUE(std::isfinite(p.m_position.x));
    stars->End();

    // The pool busy, or no stem for it: nothing starts and nothing is drawn.
    stars->Begin(Stem(*stars));
    // Read after Begin, so that only draws made by the refused start would show.
    const uint32_t state = State();
    ovParticleEmitterBehaviour_EnergySuckStars::Occur(point, normal);
    EXPECT_EQ(State(), state);
    stars->End();
    // The behaviour was ended first, since its stem belongs to the archive that is destroyed here.
    // The empty one that follows has no stem to offer.
    m_stems = std::make_unique<ovParticleGroupArchive>(nullptr, 0);
    ovParticleEmitterBehaviour_EnergySuckStars::Occur(point, normal);
    EXPECT_FALSE(stars->CheckActive());
    E::Shutdown();
    ovDependancyManager::Shutdown();
    // With both managers shut down there is nothing left to inspect: the call passes by returning.
    ovParticleEmitterBehaviour_EnergySuckStars::Occur(point, normal);
}

TEST_F(ovSpiralSuckInBehavioursTest, TheMechBossSuckInShrinksItsColumnsWithoutRising)
{
    ovParticleEmitterBehaviour_MechBossExplosionSuckIn suckIn;
    ovParticleEmitterStem& stem = Stem(suckIn);
    suckIn.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), 10.0f);
    EXPECT_EQ(stem.GetTexture(), suckIn.m_texture);
    EXPECT_EQ(stem.GetEnabledParticleCount(), 500);
    Particle p{};
    suckIn.Release(p, nullptr, 0);
    // The heading is a unit vector here too, so it is scaled by the starting radius of 10 to find
    // the column's centre.
    const mlVector3D centre = mlVector3D(p.m_position) - mlVector3D(p.m_velocity) * 10.0f;
    const float lifeRate = 0.5f;
    for (int step = 1; step <= 30; ++step)
    {
        suckIn.Tick(c_step, 0, 0, lifeRate, &p);
        const mlVector3D at(p.m_position);
        EXPECT_NEAR(at.z, centre.z, 1e-4f);
        // The radius shrinks in line with the age: 7.5 after 15 steps at age 0.25, and 5 after 30
        // at age 0.5.
        EXPECT_NEAR((at - centre).Magnitude(), 10.0f * (1.0f - p.m_age), 1e-3f) << step;
    }
    // Half a turn a second: a second's ticks turn the heading by pi.
    const mlVector3D d0 = suckIn.m_columnDirections[0];
    EXPECT_NEAR(mlVector3D(p.m_velocity) * d0, -1.0f, 1e-3f);
    suckIn.End();
}

TEST_F(ovSpiralSuckInBehavioursTest, TheGamesTableBuildsThePoolsOfTheSpiralsExplosionsAndTrails)
{
    const struct
    {
        E::EventType id;
        const char* name;
        int count;
    } rows[] = {
        {E::EventType_EnergySuckStars, "EnergySuckStars", 160},
        {E::EventType_CylinderSpiral, "CylinderSpiral", 200},
        {E::EventType_VivizoreRocketSmokeTrail, "VivizoreRocketSmokeTrail", 300},
        {E::EventType_VivizoreRocketLaunchSmoke, "VivizoreRocketLaunchSmoke", 100},
        {E::EventType_VivizoreRocketFireyRingTrail, "VivizoreRocketFireyRingTrail", 30},
        {E::EventType_VivizoreRocketExplosion, "VivizoreRocketExplosion", 20},
        {E::EventType_SmallPlasmaExplosionRings, "SmallPlasmaExplosionRings", 20},
        {E::EventType_DamagedWeaponSmoke, "DamagedWeaponSmoke", 300},
        {E::EventType_MechBossExplosionSuckIn, "MechBossExplosionSuckIn", 500},
        {E::EventType_HaloParticleExplosion, "HaloParticleExplosion", 150},
        {E::EventType_PointSourceStreamSmoke, "PointSourceStreamSmoke", 50},
        {E::EventType_PointSourceStreamGroundSmoke, "PointSourceStreamGroundSmoke", 100},
        {E::EventType_CircleSmokeFadeIn, "CircleSmokeFadeIn", 50},
        {E::EventType_PlasmaTrail, "PlasmaTrail", 20},
        {E::EventType_MechSuperCannonMuzzleFlare, "MechSuperCannonMuzzleFlare", 300},
        {E::EventType_EnergySuckStars2, "EnergySuckStars2", 100},
        {E::EventType_SpiralAbsorb, "SpiralAbsorb", 200},
        {E::EventType_SuperCannonEjectionTrail, "SuperCannonEjectionTrail", 50},
        {E::EventType_ZivuvodTrail2, "ZivuvodTrail2", 250},
        {E::EventType_SharkGuyAreaEffectTrail, "SharkGuyAreaEffectTrail", 200},
        {E::EventType_BrainoidTrail, "BrainoidTrail", 50},
        {E::EventType_EnthoranTrail, "EnthoranTrail", 150},
    };
    ovDependancyManager::Startup();
    for (const auto& row : rows)
        ovDependancyManager::Instance()->ReserveEventEffects(row.id, 2);
    E::Startup();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Ties the event number to its class: a table entry out of place would return the name of
        // a neighbour.
        EXPECT_EQ(std::string(E::s_instance->GetClassName(row.id)),
                  std::string("ovParticleEmitterBehaviour_") + row.name);
        // At least the two asked for; some have level defaults of their own.
        EXPECT_GE(E::GetPoolSize(row.id), 2);
        const ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(row.id);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->Request().m_wantedCount, row.count);
    }
    E::Shutdown();
    ovDependancyManager::Shutdown();
}
