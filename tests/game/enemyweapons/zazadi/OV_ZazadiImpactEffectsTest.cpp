// The Zazadi impact effects' lives and animation: the bolt's creature impact and impact rings, the
// little Zazadi's shockwave ring and spherical trail particles, and the lightning strip's frames.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zazadiImpactEffectsTest
{

// Checks the effects at two levels: the state that Begin and Update leave behind, and what Render
// hands to a recording device. The first group of tests steps an effect until IsActive turns false
// and counts the updates, so the counts depend on the global step time in ovGame, which some tests
// change midway. The later group draws between BeginRender and EndRender and reads back the
// recorded strips and primitives. Expected values are recomputed from each effect's own time, or
// given as worked constants.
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
    // The cap of 200 ends the loop if the effect never expires; the count below then fails instead
    // of the test hanging.
    while (impact.IsActive() && steps < 200)
    {
        impact.Update();
        ++steps;
    }
    // At 30 steps a second, step 90 only reaches 3.0 s; the slot is released when the time exceeds
    // the limit, hence one more.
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
    // One above the peak alpha of 63 (a quarter of 255, cut down), so the first comparison holds.
    uint32_t lastAlpha = 64;
    int steps = 0;
    while (rings.IsActive())
    {
        rings.Update();
        ++steps;
        const float t = rings.GetTime();
        const float s = std::sqrt(std::sqrt(t / 0.5f));
        const uint32_t alpha = rings.m_colour[0] >> 24;
        // The last update stands at 0.533 s, where 63.75 * (1 - 1.067) is -4.25: cut to -4, its
        // low byte is 252. The cast goes through a signed integer first because converting a
        // negative float straight to an unsigned one is undefined.
        EXPECT_EQ(alpha,
                  static_cast<uint32_t>(static_cast<int32_t>(255.0f * 0.25f * (1.0f - t / 0.5f))) & 0xFFu);
        // The wrapped 252 of the step past the end would break the falling order, so the
        // comparison stops at the duration.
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
    // The same object is begun again after expiring, so Begin must also reset its time: one step
    // of 0.125 s gives 63.75 * 0.75 = 47.8, cut to 47.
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
    // Begin's own colour has alpha 0x4C = 76; the fade curve takes over with the first Update.
    EXPECT_EQ(ring.m_colour[0], 0x4CFFFFFFu);
    EXPECT_GE(ring.GetMaximumRadius(), 2.5f);
    EXPECT_LE(ring.GetMaximumRadius(), 3.0f);
    // With a unit normal, z above 0.85 limits the lean from upright to about 32 degrees.
    EXPECT_GT(ring.m_normal.z, 0.85f);
    EXPECT_NEAR(ring.m_normal.Magnitude(), 1.0f, 1e-5f);
    struct Case
    {
        float t;
        uint32_t alpha;
        uint32_t green;
    };
    // Half the 0.75 s life. Both 0.375 and 0.75 are exact in binary, so the second update lands
    // precisely on the end, where the ring is still active; the third goes past it.
    ovGame::SetStepTime(0.375f);
    // Green and blue fall together from 255 to 89 while red stays full: half way, 255 - 166 / 2 =
    // 172.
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
    // Both begin at the same point, so the lean cannot be a function of position alone.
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
        // Each node trails the one before by 0.6 of a step: node 7 lies 4.2 steps, or 0.14 s,
        // behind.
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
        // Between half a turn and a whole turn a second, in either direction; the bounds are
        // rounded outwards from pi and two pi.
        EXPECT_GE(std::fabs(particle.m_azimuthRate), 3.1415f);
        EXPECT_LE(std::fabs(particle.m_azimuthRate), 6.2832f);
        EXPECT_EQ(particle.m_radiusRate, 0.0f);
        negative += particle.m_azimuthRate < 0.0f ? 1 : 0;
    }
    // Both directions must occur among the 16, whatever their split.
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
    // Sixteen frames cover the cycle of eight twice, so the wrap is tested too. Row 0 occurs at
    // frames 3 + 2 = 5 and 1, told apart by the block: frames 0 to 4 use A, 5 to 7 use B.
    for (int frame = 0; frame < 16; ++frame)
    {
        EXPECT_EQ(ovZazadiSimpleIndependentLightingStreamSegment::TextureRow(frame), rows[frame % 8])
            << frame;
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
    // Six steps reach 0.2 s and the seventh passes it.
    EXPECT_EQ(steps, 7);
}

TEST_F(ovZazadiImpactEffectsTest, DrawingTheLightningStripWithoutARenderingInfoIsFatal)
{
    ovZazadiSimpleIndependentLightingStreamSegment segment;
    segment.ovScheduledObject::Begin();
    // The statement runs in a child process, so the fatal exit does not end the test run. The
    // message is matched against that child's standard error, which is why the output is
    // redirected inside the block; the brackets are escaped because the pattern is a regular
    // expression.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            segment.Render();
        },
        "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}

namespace zazadiImpactEffectsTest
{

// Keeps the global step time from leaking into later tests: it is saved once the base fixture is
// up and restored before the base is taken down.
class ovZazadiImpactEffectsRenderTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }
    // Empties what the device has recorded, so that the counts after a Render belong to that call
    // alone.
    void Clear()
    {
        m_device->m_primitives.clear();
        m_device->m_recorder.m_strips.clear();
        m_device->m_recorder.m_sprites.clear();
    }

    float m_savedStep = 0.0f;
};

} // namespace zazadiImpactEffectsTest

TEST_F(ovZazadiImpactEffectsRenderTest,
       TheCreatureImpactDrawsTheSameCrownAndStarEachFrameAndNothingAfter075Seconds)
{
    ovZazadiBoltCreatureImpact impact;
    impact.Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternion());
    ovGame::SetStepTime(0.1f);
    impact.Update();
    BeginRender();
    Clear();
    impact.Render();
    // A copy, not a reference: the Clear before the second Render empties the recorder's own list.
    const auto first = m_device->m_recorder.m_strips;
    ASSERT_EQ(first.size(), 64u); // 32 crown sprites, then 32 streaks
    uint32_t brightest = 0;
    for (size_t q = 0; q < 32; ++q)
        for (const auto& vertex : first[q])
            brightest = std::max(brightest, vertex.nativeColour >> 24);
    EXPECT_LE(brightest, 89u); // 178 halved
    EXPECT_GT(brightest, 40u);
    // The flare: one large red sprite.
    ASSERT_EQ(m_device->m_primitives.size(), 1u);
    EXPECT_EQ(m_device->m_primitives[0].vertices[0].colour, 0xAFFF0000u);
    Clear();
    // No Update lies between the two draws, so the shape must come out identical; random values
    // drawn afresh inside Render would make the crown flicker and fail here.
    impact.Render();
    const auto& second = m_device->m_recorder.m_strips;
    ASSERT_EQ(second.size(), first.size());
    for (size_t q = 0; q < first.size(); ++q)
        for (size_t v = 0; v < first[q].size(); ++v)
        {
            EXPECT_EQ(second[q][v].x, first[q][v].x);
            EXPECT_EQ(second[q][v].nativeColour, first[q][v].nativeColour);
        }
    // Past 0.75 s nothing, though it keeps its slot.
    ovGame::SetStepTime(0.7f);
    // The time is now 0.1 + 0.7 = 0.8 s: past the drawing limit of 0.75 but well short of the 3 s
    // for which the slot is held.
    impact.Update();
    Clear();
    impact.Render();
    EXPECT_TRUE(m_device->m_recorder.m_strips.empty());
    EXPECT_TRUE(m_device->m_primitives.empty());
    EXPECT_TRUE(impact.IsActive());
    EndRender();
}

TEST_F(ovZazadiImpactEffectsRenderTest, TheLightningStripStepsAQuarterRowAFrameMovingFromStartToEnd)
{
    ovZazadiSimpleIndependentLightingStreamSegment segment;
    // Twelve points along y, each travelling from z = 0 to z = 2; every point yields two vertices,
    // hence 24 in the strip.
    for (int i = 0; i < 12; ++i)
    {
        segment.m_points[i].m_start = mlVector3D(0.0f, static_cast<float>(i), 0.0f);
        segment.m_points[i].m_end = mlVector3D(0.0f, static_cast<float>(i), 2.0f);
        segment.m_points[i].m_axis = mlVector3D(0.0f, 1.0f, 0.0f);
    }
    segment.m_baseColour = spColor(1.0f, 0.5f, 0.0f, 1.0f);
    segment.m_halfWidth = 0.25f;
    segment.m_duration = 2.0f;
    segment.ovScheduledObject::Begin();
    struct Case
    {
        float time;
        float top;
    };
    // Frames 0, 2, 4 and 5: rows -1, 1, 3 and 0.
    for (const Case c : {Case{0.01f, 1.25f}, Case{0.07f, 0.75f}, Case{0.14f, 0.25f}, Case{0.17f, 1.0f}})
    {
        SCOPED_TRACE(c.time);
        // Set directly instead of through Update, so each case hits its frame without depending on
        // the step time.
        segment.m_time = c.time;
        BeginRender();
        Clear();
        segment.Render();
        EndRender();
        ASSERT_EQ(m_device->m_primitives.size(), 1u);
        const auto& strip = m_device->m_primitives[0].vertices;
        ASSERT_EQ(strip.size(), 24u);
        EXPECT_EQ(strip[0].v, c.top);
        EXPECT_EQ(strip[1].v, c.top - 0.25f);
        // Half of 255 is 127.5, cut to 0x7F.
        EXPECT_EQ(strip[0].colour, 0xFFFF7F00u);
        // Moved from start towards end by the share of the duration gone.
        EXPECT_NEAR(0.5f * (strip[22].z + strip[23].z), 2.0f * c.time / 2.0f, 1e-4f);
        // The texture slides along the strip by one unit a second: at 0.14 s the last pair's u is
        // 1.86.
        EXPECT_NEAR(strip[22].u, -c.time + 2.0f, 1e-5f);
    }
}
