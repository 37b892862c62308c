// The procedural textures' particle behaviours released without a stem (from the origin, still),
// against the Simple behaviour's release of the same draws.

#include "game/materials/OV_ProceduralTextureBehaviours.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// The Simple release as it is.
class PlainSimple : public ovParticleEmitterBehaviour_Simple
{
public:
    // The tests call Release on this class directly and don't read these counts.
    ovParticleEmitterRequest Request() const override { return {1, 1, ovParticleEmitterType_Standard}; }
};

// Both behaviours of a comparison get the same spread, so that the same seed leads to the same
// starting velocity.
template <typename Behaviour>
void SetUpSpread(Behaviour& behaviour, float inner, float outer)
{
    behaviour.m_speedMin = inner;
    behaviour.m_speedMax = outer;
    behaviour.m_sphericalSpread = true;
}

class ovProceduralTextureBehavioursTest : public ::testing::Test
{
protected:
    // The Simple behaviour's release from the seed: the velocity the others start from.
    Particle SimpleRelease(uint32_t seed, float inner, float outer)
    {
        // Release is handed no generator, so seeding m_random is what makes its draws repeatable.
        // Callers must seed again before releasing the behaviour under test, as this release has
        // used up draws.
        m_random.Seed(seed);
        PlainSimple simple;
        SetUpSpread(simple, inner, outer);
        Particle particle{};
        simple.Release(particle, nullptr, 0);
        return particle;
    }

    shRandom m_random;
};

using ovParticleEmitterBehaviour_SwirlingCloudTest = ovProceduralTextureBehavioursTest;
using ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticlesTest = ovProceduralTextureBehavioursTest;

} // namespace

TEST_F(ovParticleEmitterBehaviour_SwirlingCloudTest, ReleasesFlatAndPulsed)
{
    ovParticleEmitterBehaviour_SwirlingCloud cloud;
    SetUpSpread(cloud, 1.0f, 2.5f);
    // The steps are 2π / 30 and 2π / 40, so the pulses repeat every 30 and 40 releases, and the
    // 120 releases below hold four and three whole rounds.
    cloud.m_pulseStep[0] = 0.20943952f;
    cloud.m_pulseStep[1] = 0.15707964f;
    // Starts at the highest factor and only falls. Neither pulse goes below 0.5, so ending under
    // 0.3 takes both of them under 0.6 at the same release.
    float smallest = 1.0f;
    for (int i = 0; i < 120; ++i)
    {
        SCOPED_TRACE(i);
        const uint32_t seed = 1000u + static_cast<uint32_t>(i) * 77u;
        const Particle simple = SimpleRelease(seed, 1.0f, 2.5f);
        const float speed = mlVector3D(simple.m_velocity).Magnitude();
        EXPECT_GE(speed, 1.0f - 1e-4f);
        EXPECT_LE(speed, 2.5f + 1e-4f);
        m_random.Seed(seed);
        Particle particle{};
        cloud.Release(particle, nullptr, 0);
        EXPECT_EQ(particle.m_velocity.z, 0.0f);
        // The same draws, z dropped and the x and y scaled alike by the two pulses.
        const float flat = std::hypot(simple.m_velocity.x, simple.m_velocity.y);
        // A release almost straight along z leaves next to no flat length, and dividing by it
        // would make the factor meaningless.
        if (flat < 1e-2f)
            continue;
        const float factor = std::hypot(particle.m_velocity.x, particle.m_velocity.y) / flat;
        // The 2D cross product of the two flat velocities is zero when they lie along one line, so
        // the pulses may change the length but not turn the direction.
        EXPECT_NEAR(particle.m_velocity.x * simple.m_velocity.y - particle.m_velocity.y * simple.m_velocity.x, 0.0f,
                    1e-4f);
        // Both pulses at their low give 0.5 × 0.5 = 0.25, both at their high give 1.
        EXPECT_GE(factor, 0.25f - 1e-4f);
        EXPECT_LE(factor, 1.0f + 1e-4f);
        // The first release comes before either pulse has moved on, so it keeps its full speed.
        if (i == 0)
        {
            EXPECT_NEAR(factor, 1.0f, 1e-4f);
        }
        smallest = std::min(smallest, factor);
    }
    // Half way through the first pulse's 30 particles it is at its low of 0.5.
    EXPECT_LT(smallest, 0.3f);
}

TEST_F(ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticlesTest, StartsHalfASecondOut)
{
    const Particle simple = SimpleRelease(4321, 0.75f, 1.25f);
    m_random.Seed(4321);
    ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles halo;
    SetUpSpread(halo, 0.75f, 1.25f);
    Particle particle{};
    halo.Release(particle, nullptr, 0);
    EXPECT_EQ(particle.m_velocity.x, simple.m_velocity.x);
    EXPECT_EQ(particle.m_velocity.y, simple.m_velocity.y);
    EXPECT_EQ(particle.m_velocity.z, simple.m_velocity.z);
    // The particle starts where half a second at its own velocity would have taken it: a velocity
    // of 1 along x gives a start at x = 0.5.
    const mlVector3D expected = 0.5f * mlVector3D(simple.m_velocity);
    EXPECT_FLOAT_EQ(particle.m_position.x, expected.x);
    EXPECT_FLOAT_EQ(particle.m_position.y, expected.y);
    EXPECT_FLOAT_EQ(particle.m_position.z, expected.z);
    // Makes sure the comparison above wasn't met by a particle that simply stayed at the origin.
    EXPECT_NE(particle.m_position.x, 0.0f);
}

TEST_F(ovProceduralTextureBehavioursTest, RequestsAndTheCloudsDither)
{
    const ovParticleEmitterBehaviour_SwirlingCloud cloud;
    const ovParticleEmitterBehaviour_DezevFireyProjectileHaloParticles halo;
    const ovParticleEmitterBehaviour_DezevFireyProjectileOrb orb;
    const struct
    {
        const ovParticleEmitterBehaviour* behaviour;
        int count;
    } cases[] = {{&cloud, 250}, {&halo, 200}, {&orb, 100}};
    // The minimum and the wanted count are the same for each behaviour.
    for (const auto& c : cases)
    {
        const ovParticleEmitterRequest request = c.behaviour->Request();
        EXPECT_EQ(request.m_minimumCount, c.count);
        EXPECT_EQ(request.m_wantedCount, c.count);
        EXPECT_EQ(request.m_type, ovParticleEmitterType_Standard);
    }
    // PreRender is given no device, yet its call is expected in this one's log, so the device has
    // to exist before the call.
    spTest::TestRenderDevice device;
    ovParticleEmitterBehaviour_SwirlingCloud drawn;
    drawn.PreRender();
    EXPECT_EQ(device.Take(), std::vector<std::string>{"SetRenderState 23 2"});
}
