// The Zazadi impact effects' lives and animation: the bolt's creature impact and impact rings, the
// little Zazadi's shockwave ring and spherical trail particles, and the lightning strip's frames.

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zazadiImpactEffectsTest
{

class ovZazadiImpactEffectsTest : public ovTest::BossEffectFixture
{
};

} // namespace zazadiImpactEffectsTest

using namespace zazadiImpactEffectsTest;

TEST_F(ovZazadiImpactEffectsTest, TheCreatureImpactHoldsItsSlotForThreeSeconds)
{
    ovZazadiBoltCreatureImpact impact;
    impact.Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternion());
    EXPECT_EQ(impact.GetPosition().z, 3.0f);
    int steps = 0;
    while (impact.IsActive() && steps < 200)
    {
        impact.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 91); // the first update past 3.0 s
    EXPECT_GT(impact.GetTime(), 3.0f);
}

TEST_F(ovZazadiImpactEffectsTest, TheImpactRingsFadeFrom63WhileTheirBandsGrowAsTheFourthRoot)
{
    ovZazadiBoltImpactRings rings;
    EXPECT_EQ(rings.m_ringCount, 4);
    EXPECT_EQ(rings.m_radius[3], 0.4f);
    rings.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(rings.m_textureRepeat.x, 5.0f);
    const float bands[4] = {1.5f, 1.25f, 1.0f, 0.75f};
    const float scroll[4] = {0.5f, -0.25f, 0.25f, -0.5f};
    uint32_t lastAlpha = 64;
    int steps = 0;
    while (rings.IsActive())
    {
        rings.Update();
        ++steps;
        const float t = rings.GetTime();
        const float s = std::sqrt(std::sqrt(t / 0.5f));
        const uint32_t alpha = rings.m_colour[0] >> 24;
        EXPECT_EQ(alpha, static_cast<uint32_t>(static_cast<int32_t>(255.0f * 0.25f * (1.0f - t / 0.5f))) & 0xFFu);
        if (t <= 0.5f)
        {
            EXPECT_LE(alpha, lastAlpha);
        }
        lastAlpha = alpha;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(rings.m_bandWidth[k], bands[k] * s, 1e-5f) << k;
            EXPECT_NEAR(rings.m_textureOffset[k].x, scroll[k] * t, 1e-6f) << k;
            EXPECT_EQ(rings.m_colour[k] & 0xFFFFFFu, 0xFFFFFFu);
        }
    }
    EXPECT_EQ(steps, 16);
    // The fourth root: a quarter of the time already gives 0.71 of the width.
    ovGame::SetStepTime(0.125f);
    rings.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    rings.Update();
    EXPECT_NEAR(rings.m_bandWidth[0], 1.5f * 0.70710677f, 1e-5f);
    EXPECT_EQ(rings.m_colour[0] >> 24, 47u);
}

TEST_F(ovZazadiImpactEffectsTest, AShockwaveRingGrowsToItsMaximumInvisibleAtBothEndsAnd76HalfWay)
{
    ovLilZazadiExplosionShockwaveRing ring;
    EXPECT_EQ(ring.m_segments, 20);
    ring.Begin(mlVector3D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(ring.m_radius[0], 0.01f);
    EXPECT_EQ(ring.m_colour[0], 0x4CFFFFFFu);
    EXPECT_GE(ring.GetMaximumRadius(), 2.5f);
    EXPECT_LE(ring.GetMaximumRadius(), 3.0f);
    EXPECT_GT(ring.m_normal.z, 0.85f);
    EXPECT_NEAR(ring.m_normal.Magnitude(), 1.0f, 1e-5f);
    struct Case
    {
        float t;
        uint32_t alpha;
        uint32_t green;
    };
    ovGame::SetStepTime(0.375f);
    const Case cases[] = {{0.375f, 76u, 172u}, {0.75f, 0u, 89u}};
    for (const Case& c : cases)
    {
        ring.Update();
        ASSERT_TRUE(ring.IsActive());
        const float s = c.t / 0.75f;
        EXPECT_NEAR(ring.m_radius[0], 0.01f + s * (ring.GetMaximumRadius() - 0.01f), 1e-5f) << c.t;
        EXPECT_EQ(ring.m_colour[0] >> 24, c.alpha) << c.t;
        EXPECT_EQ(ring.m_colour[0] >> 16 & 0xFFu, 255u);
        EXPECT_EQ(ring.m_colour[0] >> 8 & 0xFFu, c.green) << c.t;
        EXPECT_EQ(ring.m_colour[0] & 0xFFu, c.green) << c.t;
        EXPECT_NEAR(ring.m_bandWidth[0], 0.3f - 0.2f * s, 1e-6f);
        EXPECT_NEAR(ring.m_textureOffset[0].x, 1.5f * s, 1e-6f);
    }
    ring.Update();
    EXPECT_FALSE(ring.IsActive());
    // Two rings begun at one point lean differently.
    ovLilZazadiExplosionShockwaveRing other;
    ring.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    other.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_NE(ring.m_normal.x, other.m_normal.x);
}

TEST_F(ovZazadiImpactEffectsTest, TheSphericalTrailParticlesOrbitOnEightNodesForOneAndAHalfSeconds)
{
    ovLilZazadiExplosion2SphericalTrailParticles set;
    set.Begin(mlVector3D(0.0f, 0.0f, 2.0f));
    const float sizes[8] = {0.12f, 0.06f, 0.056f, 0.052f, 0.048f, 0.044f, 0.04f, 0.036f};
    for (int j = 0; j < 8; ++j)
    {
        EXPECT_EQ(set.GetNodeSize(j), sizes[j]);
        EXPECT_NEAR(set.GetNodeOffset(j), -0.6f * static_cast<float>(j) * c_step, 1e-7f);
    }
    ASSERT_EQ(set.GetParticleCount(), 16);
    int negative = 0;
    for (int i = 0; i < 16; ++i)
    {
        const auto& particle = set.GetParticles()[i];
        EXPECT_TRUE(particle.m_active);
        EXPECT_GE(particle.m_radius, 0.45f);
        EXPECT_LE(particle.m_radius, 0.6f);
        EXPECT_GE(std::fabs(particle.m_azimuthRate), 3.1415f);
        EXPECT_LE(std::fabs(particle.m_azimuthRate), 6.2832f);
        EXPECT_EQ(particle.m_radiusRate, 0.0f);
        negative += particle.m_azimuthRate < 0.0f ? 1 : 0;
    }
    EXPECT_GT(negative, 0);
    EXPECT_LT(negative, 16);
    int steps = 0;
    while (set.IsActive() && steps < 100)
    {
        set.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 46);
}

TEST_F(ovZazadiImpactEffectsTest, TheLightningStripStepsItsRowsAndTakesBlockBForThreeFramesOfEight)
{
    const int32_t rows[8] = {-1, 0, 1, 2, 3, 0, 1, 2};
    for (int frame = 0; frame < 16; ++frame)
    {
        EXPECT_EQ(ovZazadiSimpleIndependentLightingStreamSegment::TextureRow(frame), rows[frame % 8]) << frame;
        EXPECT_EQ(ovZazadiSimpleIndependentLightingStreamSegment::UsesBlockB(frame), frame % 8 >= 5) << frame;
    }
    ovZazadiSimpleIndependentLightingStreamSegment segment;
    EXPECT_EQ(segment.m_duration, 1.0f);
    EXPECT_EQ(segment.m_halfWidth, 0.0f);
    EXPECT_NE(segment.GetBlockA(), segment.GetBlockB());
    // A starter sets the fields, then the base Begin.
    segment.m_duration = 0.2f;
    segment.ovScheduledObject::Begin();
    int steps = 0;
    while (segment.IsActive() && steps < 100)
    {
        segment.Update();
        ++steps;
    }
    EXPECT_EQ(steps, 7);
}

TEST_F(ovZazadiImpactEffectsTest, DrawingTheLightningStripWithoutARenderingInfoIsFatal)
{
    ovZazadiSimpleIndependentLightingStreamSegment segment;
    segment.ovScheduledObject::Begin();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            segment.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
