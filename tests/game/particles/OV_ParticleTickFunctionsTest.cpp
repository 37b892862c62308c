// The particle tick functions on small particle arrays: empty ranges, air resistance, vortex pulls,
// bounces off a plane and the shrinking spiral.

#include "game/particles/OV_ParticleTickFunctions.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace particleTickFunctionsTest
{

using P = ovParticle;

P Make(const mlVector3D& position, const mlVector3D& velocity, float age = 0.0f)
{
    P p{};
    p.m_age = age;
    p.m_position = mlVector3DPacked(position);
    p.m_velocity = mlVector3DPacked(velocity);
    return p;
}

void ExpectNear(const mlVector3DPacked& v, const mlVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

class ovParticleTickFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_random.Seed(77); }
    shRandom m_random;
};

} // namespace particleTickFunctionsTest

using namespace particleTickFunctionsTest;

TEST_F(ovParticleTickFunctionsTest, ARangeEndingBeforeItStartsChangesNothing)
{
    const ovParticleVortex vortex{mlVector3D(0, 0, 0), 5.0f, 10.0f};
    const mlVector4D plane(0, 0, 1, 0);
    const mlVector3D g(0, 0, -9.8f);
    const std::function<void(P*)> calls[] = {
        [](P* p) { ovParticleTickFunction_JustAdvanceTime(0.1f, 1, 0, 1.0f, p); },
        [](P* p) { ovParticleTickFunction_AirResistance(0.5f, 0.1f, 1, 0, 1.0f, p); },
        [&](P* p) { ovParticleTickFunction_ConstantAcceleration(g, 0.1f, 1, 0, 1.0f, p); },
        [](P* p) { ovParticleTickFunction_RandomAcceleration(3.0f, 0.1f, 0.1f, 1, 0, 1.0f, p); },
        [](P* p) { ovParticleTickFunction_ClumpingRandomAcceleration(3.0f, 0.1f, 0.1f, 1, 0, 1.0f, p); },
        [&](P* p) { ovParticleTickFunction_Vortices(&vortex, 1, 0.1f, 0.1f, 1, 0, 1.0f, p); },
        [&](P* p) { ovParticleTickFunction_Bounce(plane, 0.5f, 0.1f, g, 0.1f, 0.1f, 1, 0, 1.0f, p); },
        [](P* p) { ovParticleTickFunction_SpiralZ(1.0f, 0.3f, 0.2f, 0.1f, 1, 0, 1.0f, p); },
        [](P* p) { ovParticleTickFunction_SpiralZIntake(1.0f, 0.3f, 0.2f, 0.1f, 1, 0, 1.0f, p); },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
    {
        P particles[2] = {Make(mlVector3D(1, 2, 3), mlVector3D(4, 5, 6), 0.25f),
                          Make(mlVector3D(-1, 0, 1), mlVector3D(0, 1, 0), 0.5f)};
        P before[2];
        std::memcpy(before, particles, sizeof particles);
        calls[i](particles);
        EXPECT_EQ(std::memcmp(before, particles, sizeof particles), 0) << i;
    }
    EXPECT_EQ(m_random.GetGenerator().GetState(), shRandomGenerator(77).GetState());
}

TEST_F(ovParticleTickFunctionsTest, AirResistanceZeroIsThePlainMotionAndOneStopsTheParticle)
{
    const struct
    {
        float resistance;
        mlVector3D velocity;
    } cases[] = {{0.0f, mlVector3D(2, -4, 6)}, {1.0f, mlVector3D(0, 0, 0)}, {0.25f, mlVector3D(1.5f, -3, 4.5f)}};
    for (const auto& c : cases)
    {
        P p = Make(mlVector3D(1, 1, 1), mlVector3D(2, -4, 6), 0.1f);
        ovParticleTickFunction_AirResistance(c.resistance, 0.5f, 0, 0, 0.4f, &p);
        EXPECT_FLOAT_EQ(p.m_age, 0.3f) << c.resistance;
        ExpectNear(p.m_position, mlVector3D(2, -1, 4));
        ExpectNear(p.m_velocity, c.velocity);
    }
}

TEST_F(ovParticleTickFunctionsTest, AVortexPullsNothingAtItsRimMostAtAThirdAndNothingAtItsCentre)
{
    const ovParticleVortex vortex{mlVector3D(0, 0, 0), 3.0f, 9.0f};
    const struct
    {
        float distance;
        float pull; // velocity gained towards the centre in a step of 0.5 s
    } cases[] = {
        {9.0f, 0.0f},               // the rim
        {12.0f, 0.0f},              // outside
        {3.0f, 1.5f},               // a third of the radius: k = 0
        {0.009f, 1.5f * 0.7515f},   // near the centre: k close to -0.5
        {0.0f, 0.0f},               // the centre: no direction
    };
    for (const auto& c : cases)
    {
        P p = Make(mlVector3D(c.distance, 0, 0), mlVector3D(0, 0, 0));
        ovParticleTickFunction_Vortices(&vortex, 1, 0.0f, 0.5f, 0, 0, 1.0f, &p);
        EXPECT_NEAR(-p.m_velocity.x, c.pull, 1e-3f) << c.distance;
        EXPECT_NEAR(p.m_position.x, c.distance - 0.5f * c.pull, 1e-3f) << c.distance;
    }
}

TEST_F(ovParticleTickFunctionsTest, BouncesOnlyParticlesCrossingThePlaneDownwards)
{
    // The floor z = 1; no gravity, so a particle moves by its velocity x 0.5 s.
    const mlVector4D floor(0, 0, 1, 1);
    const mlVector3D none(0, 0, 0);
    const struct
    {
        const char* name;
        mlVector3D position, velocity;
        float restitution;
        mlVector3D expectedPosition, expectedVelocity;
    } cases[] = {
        // Lands exactly on the plane (d1 = 0): no bounce.
        {"d1 = 0", mlVector3D(0, 0, 2), mlVector3D(0, 0, -2), 0.5f, mlVector3D(0, 0, 1), mlVector3D(0, 0, -2)},
        // Already below (d0 < 0): falls on through.
        {"d0 < 0", mlVector3D(0, 0, 0.5f), mlVector3D(0, 0, -2), 0.5f, mlVector3D(0, 0, -0.5f),
         mlVector3D(0, 0, -2)},
        // Crosses: reflected about the hit point, speed times the restitution, straight back up.
        {"crossing", mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, -2), 0.5f, mlVector3D(0, 0, 1.25f),
         mlVector3D(0, 0, 1)},
        // Restitution 0: at the hit point, still (only the scatter, none here).
        {"restitution 0", mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, -2), 0.0f, mlVector3D(0, 0, 1), none},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        P p = Make(c.position, c.velocity);
        ovParticleTickFunction_Bounce(floor, c.restitution, 0.0f, none, 0.0f, 0.5f, 0, 0, 1.0f, &p);
        ExpectNear(p.m_position, c.expectedPosition);
        ExpectNear(p.m_velocity, c.expectedVelocity);
        EXPECT_TRUE(std::isfinite(p.m_velocity.x) && std::isfinite(p.m_velocity.z));
    }
}

TEST_F(ovParticleTickFunctionsTest, ABounceScattersWithThreeDrawsZThenYThenX)
{
    const mlVector4D floor(0, 0, 1, 1);
    P p = Make(mlVector3D(0, 0, 1.5f), mlVector3D(0, 0, -2));
    ovParticleTickFunction_Bounce(floor, 0.0f, 0.5f, mlVector3D(0, 0, 0), 0.0f, 0.5f, 0, 0, 1.0f, &p);
    // s = 0.5 x speed 2 = 1: each component -1 + 2r.
    shRandomGenerator draws(77);
    const float z = -1.0f + 2.0f * static_cast<float>(draws.Get()) / 65535.0f;
    const float y = -1.0f + 2.0f * static_cast<float>(draws.Get()) / 65535.0f;
    const float x = -1.0f + 2.0f * static_cast<float>(draws.Get()) / 65535.0f;
    ExpectNear(p.m_velocity, mlVector3D(x, y, z));
}

TEST_F(ovParticleTickFunctionsTest, TheShrinkingSpiralReachesItsAxisAtTheEndOfLife)
{
    // Column centre (1, 2, 3), direction x: radius 2, so the particle sits at (3, 2, 3) at age 0.8.
    P p = Make(mlVector3D(1 + 2 * 0.2f, 2, 3), mlVector3D(1, 0, 0), 0.8f);
    ovParticleTickFunction_SpiralZIntake(2.0f, 0.5f, 0.25f, 0.1f, 0, 0, 2.0f, &p);
    EXPECT_FLOAT_EQ(p.m_age, 1.0f);
    ExpectNear(p.m_position, mlVector3D(1, 2, 3.25f));
    ExpectNear(p.m_velocity, mlVector3D(std::cos(0.5f), std::sin(0.5f), 0));

    // The plain one keeps its radius and turns about the same centre.
    P q = Make(mlVector3D(3, 2, 3), mlVector3D(1, 0, 0), 0.0f);
    ovParticleTickFunction_SpiralZ(2.0f, 0.5f, 0.25f, 0.1f, 0, 0, 2.0f, &q);
    ExpectNear(q.m_position, mlVector3D(1 + 2 * std::cos(0.5f), 2 + 2 * std::sin(0.5f), 3.25f));
}

TEST_F(ovParticleTickFunctionsTest, RandomAccelerationsUseTheTablesAtTheParticleIndex)
{
    P p[3] = {};
    ovParticleTickFunction_RandomAcceleration(2.0f, 0.0f, 1.0f, 2, 2, 1.0f, p);
    ExpectNear(p[2].m_velocity, m_random.GetVector(2) * 2.0f);
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0, 0, 4), 0.5f, 1.0f, 1, 1,
                                                                       1.0f, p);
    ExpectNear(p[1].m_velocity, mlVector3D(0, 0, 2.0f * m_random.GetTableFloat(1)));
    // No draw of the sequence in either.
    EXPECT_EQ(m_random.GetGenerator().GetState(), shRandomGenerator(77).GetState());
}
