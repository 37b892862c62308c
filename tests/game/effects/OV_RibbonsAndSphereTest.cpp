// The values of the ribbon circle, the spherical trails, the rotate stem's requests and the caustic
// sphere: the ring's radius and fade at both ends of its life, its drift and its end; the trail spacing
// fixed when the effect is made; which requests a type-9 stem answers; the sphere's strip and colours
// before its first draw.

#include "game/core/OV_Game.h"
#include "game/effects/OV_ParticleEmitterStem_Rotate.h"
#include "game/effects/OV_RibbonCircleSparkle.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_SphereEffect.h"
#include "game/effects/OV_SphericalTrailParticles.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ribbonsAndSphereTest
{

uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

class ovRibbonCircleSparkleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        utNoise::Startup(&NoiseDraw);
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_RibbonCircleSparkle, 1);
    }
    void TearDown() override
    {
        ovSparkleManager::Shutdown();
        utNoise::Shutdown();
    }

    static ovRibbonCircleSparkle* Occur(float duration, const mlVector3D& velocity)
    {
        return ovRibbonCircleSparkle::Occur(mlVector3D(1, 2, 3), mlQuaternion(1, 0, 0, 0), nullptr, nullptr, 0.3f,
                                            1.8f, duration, 0.08f, 0x80FF0000u, 4, velocity);
    }

    shRandom m_random;
};

} // namespace ribbonsAndSphereTest

using namespace ribbonsAndSphereTest;

TEST_F(ovRibbonCircleSparkleTest, OccurLendsARingOfEightPointsWithTheWeaponsSettings)
{
    ovRibbonCircleSparkle* ring = Occur(0.3f, mlVector3D(-0.6f, 0, 0));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetTypeInformation(), ovRibbonCircleSparkle::GetStaticTypeInformation());
    EXPECT_EQ(ring->m_startRadius, 0.3f);
    EXPECT_EQ(ring->m_endRadius, 1.8f);
    EXPECT_EQ(ring->m_duration, 0.3f);
    EXPECT_EQ(ring->m_width, 0.08f);
    EXPECT_EQ(ring->m_segmentCount, 8.0f);
    EXPECT_GE(ring->m_phase, 0.0f);
    EXPECT_LE(ring->m_phase, 1000.0f);
    EXPECT_EQ(ring->m_velocity.x, -0.6f);
    // The pool's only ring is out.
    EXPECT_EQ(Occur(0.3f, mlVector3D(0, 0, 0)), nullptr);
}

TEST_F(ovRibbonCircleSparkleTest, TheRingGrowsFromItsStartToItsEndRadiusWhileItFades)
{
    ovRibbonCircleSparkle* ring = Occur(0.5f, mlVector3D(0, 0, 0));
    ASSERT_NE(ring, nullptr);
    const struct
    {
        float time;
        float radius;
        uint32_t alpha;
    } cases[] = {{0.0f, 0.3f, 255u}, {0.5f, 1.8f, 0u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        ring->SetTime(c.time);
        EXPECT_NEAR(ring->RingRadius(), c.radius, 1e-3f);
        EXPECT_EQ(ring->RingColour() >> 24, c.alpha);
        EXPECT_EQ(ring->RingColour() & 0xFFFFFFu, 0xFFFFFFu);
        // Every point lies at the radius times a noise factor from 0.7 to 1, in the local y-z plane
        // (its x a quarter of a noise value), and the last closes the ring on the first.
        for (int i = 0; i <= 8; ++i)
        {
            const mlVector3D p = ring->RingPoint(i);
            const float r = std::sqrt(p.y * p.y + p.z * p.z);
            EXPECT_GE(r, 0.7f * c.radius - 1e-3f) << i;
            EXPECT_LE(r, c.radius + 1e-3f) << i;
            EXPECT_LE(std::fabs(p.x), 0.25f + 1e-6f) << i;
        }
        const mlVector3D first = ring->RingPoint(0);
        const mlVector3D last = ring->RingPoint(8);
        EXPECT_NEAR(last.y, first.y, 1e-3f);
        EXPECT_NEAR(last.z, first.z, 1e-3f);
    }
}

TEST_F(ovRibbonCircleSparkleTest, ARingDriftsByItsVelocityAndEndsWithItsDuration)
{
    const struct
    {
        mlVector3D velocity;
        mlVector3D after;
    } cases[] = {{mlVector3D(0, 0, 0), mlVector3D(1, 2, 3)}, {mlVector3D(-0.6f, 1, 0), mlVector3D(0.88f, 2.2f, 3)}};
    for (const auto& c : cases)
    {
        ovRibbonCircleSparkle* ring = Occur(0.3f, c.velocity);
        ASSERT_NE(ring, nullptr);
        ring->UpdateSparkle(0.1f);
        ring->UpdateSparkle(0.1f);
        const mlVector3D p = ring->GetPosition();
        EXPECT_NEAR(p.x, c.after.x, 1e-5f);
        EXPECT_NEAR(p.y, c.after.y, 1e-5f);
        EXPECT_NEAR(p.z, c.after.z, 1e-5f);
        EXPECT_TRUE(ring->IsActive());
        ring->UpdateSparkle(0.1f);
        EXPECT_FALSE(ring->IsActive());
    }
}

TEST_F(ovRibbonCircleSparkleTest, ARingOfNoDurationSwitchesOffAtItsFirstUpdate)
{
    for (float duration : {0.0f, -1.0f})
    {
        ovRibbonCircleSparkle* ring = Occur(duration, mlVector3D(0, 0, 0));
        ASSERT_NE(ring, nullptr);
        // Drawn as at its end until then.
        EXPECT_NEAR(ring->RingRadius(), 1.8f, 1e-3f);
        ring->UpdateSparkle(1.0f / 60.0f);
        EXPECT_FALSE(ring->IsActive()) << duration;
    }
}

TEST(ovSphericalTrailParticlesTest, TheTrailIsSpacedByTheStepTimeWhenTheEffectWasMade)
{
    const float saved = ovGame::GetStepTime();
    ovGame::SetStepTime(0.02f);
    ovSphericalTrailParticles trails(3);
    ovGame::SetStepTime(0.05f);
    for (int k = 0; k < ovSphericalTrailParticles::c_trailSamples; ++k)
        EXPECT_FLOAT_EQ(trails.GetTrailOffset(k), -0.03f * static_cast<float>(k)) << k;
    EXPECT_EQ(trails.GetParticleCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(trails.GetParticles()[i].m_active, 0);

    trails.Begin(mlVector3D(1, 2, 3));
    EXPECT_TRUE(trails.IsActive());
    trails.Update();
    trails.Update();
    EXPECT_FLOAT_EQ(trails.GetElapsedTime(), 0.1f);
    EXPECT_EQ(trails.GetFrameCount(), 2);
    // A particle 2 from the centre turning about z at 1 radian a second, started at 0.1 s: now at
    // azimuth 0, its fifth sample 0.12 s back along the path, at azimuth -0.12 (wrapped).
    ovSphericalTrailParticles::Particle& p = trails.GetParticles()[0];
    p = {0.0f, 1.5707964f, 1.0f, 0.0f, 0.1f, 2.0f, 0.0f, 1};
    const mlVector3D now = trails.SamplePosition(p, 0);
    EXPECT_NEAR(now.x, 3.0f, 1e-4f);
    EXPECT_NEAR(now.y, 2.0f, 1e-4f);
    const mlVector3D back = trails.SamplePosition(p, 4);
    EXPECT_NEAR(back.x, 1.0f + 2.0f * std::cos(-0.12f), 1e-3f);
    EXPECT_NEAR(back.y, 2.0f + 2.0f * std::sin(-0.12f), 1e-3f);
    // Begun again: the clock restarts.
    trails.End();
    trails.Begin(mlVector3D(0, 0, 0));
    EXPECT_EQ(trails.GetElapsedTime(), 0.0f);
    EXPECT_EQ(trails.GetFrameCount(), 0);
    ovGame::SetStepTime(saved);
}

TEST(ovParticleEmitterStemRotateTest, TheFactoryMakesItForType9AndItAnswersType9Only)
{
    std::unique_ptr<ovParticleEmitterStem> stem(ovCreateParticleEmitterStem(ovParticleEmitterType_Rotate, 250));
    EXPECT_EQ(stem->GetType(), ovParticleEmitterType_Rotate);
    const struct
    {
        ovParticleEmitterRequest request;
        int score;
    } cases[] = {
        {{100, 250, ovParticleEmitterType_Rotate}, 2}, {{100, 300, ovParticleEmitterType_Rotate}, 1},
        {{260, 300, ovParticleEmitterType_Rotate}, 0}, {{1, 1, ovParticleEmitterType_Standard}, 0},
        {{1, 1, ovParticleEmitterType_Distortion}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stem->Matches(c.request), c.score) << c.request.m_type << " " << c.request.m_wantedCount;
}

class ovSphereEffectTest : public testing::Test
{
protected:
    void SetUp() override { utNoise::Startup(&NoiseDraw); }
    void TearDown() override { utNoise::Shutdown(); }

    shRandom m_random;
};

TEST_F(ovSphereEffectTest, TheStripRunsPoleToPoleInTwentyOneBandsOfTwentyOnePairs)
{
    ovSphereEffect sphere;
    ASSERT_EQ(sphere.GetVertexCount(), 882);
    EXPECT_TRUE(sphere.HasAttribute(0x1));
    const spPrimitiveVertex* v = sphere.GetVertices();
    for (int k = 0; k < 882; ++k)
    {
        EXPECT_NEAR(v[k].x * v[k].x + v[k].y * v[k].y + v[k].z * v[k].z, 1.0f, 1e-5f) << k;
        EXPECT_EQ(v[k].colour, 0xA020C820u) << k;
    }
    // Band 0 is the pole; the last band reaches the other one.
    EXPECT_NEAR(v[0].z, 1.0f, 1e-6f);
    EXPECT_NEAR(v[41].z, 1.0f, 1e-6f);
    EXPECT_NEAR(v[881].z, -1.0f, 1e-5f);
    // Texture coordinates before the shimmer: u along the pairs, v along the circles.
    EXPECT_FLOAT_EQ(v[2 * (3 * 21 + 5)].u, 1.0f);
    EXPECT_FLOAT_EQ(v[2 * (3 * 21 + 5)].v, 0.4f);
    EXPECT_FLOAT_EQ(v[2 * (3 * 21 + 5) + 1].v, 0.6f);
}
