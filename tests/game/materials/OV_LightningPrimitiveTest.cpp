/*
 * Draws lightning bolts from the origin to (0, 10, 0) and checks the vertices of the recorded
 * triangle strips. The fixture opens rendering in SetUp, so a test only builds a bolt and passes
 * it to Bolt, which returns the ribbons of that one Render. Jitter and wave are set to 0 where
 * exact positions are checked.
 */
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_LightningPrimitive.h"

#include <cmath>

namespace
{

class ovLightningPrimitiveTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        BeginRender();
    }

    // Every ribbon drawn by one Render.
    std::vector<std::vector<spPrimitiveVertex>> Bolt(ovLightningPrimitive& bolt, float time,
                                                     float opacity = 1.0f)
    {
        // Clears what earlier calls drew. The ribbons are returned as copies, so a test can keep
        // several results and compare them after later draws.
        m_device->m_primitives.clear();
        bolt.Render({0, 0, 0}, {0, 10, 0}, time, opacity);
        std::vector<std::vector<spPrimitiveVertex>> ribbons;
        for (const auto& primitive : m_device->m_primitives)
        {
            EXPECT_EQ(primitive.type, spRenderPrimitive_TriangleStrip);
            ribbons.push_back(primitive.vertices);
        }
        return ribbons;
    }

    // Both arrays have one element, matching the strand count of 1 that the tests pass with them.
    const float m_width[1] = {0.2f};
    const float m_tangentJitter[1] = {0.5f};
};

} // namespace

TEST_F(ovLightningPrimitiveTest, EqualTimesGiveEqualBoltsAndTheSameTickDiffersOnlyInTheWave)
{
    ovLightningPrimitive bolt(1, m_width, m_tangentJitter, 5, 0.3f, 0.1f, 0.2f, 0.01f);
    const auto first = Bolt(bolt, 1.0f);
    // Five points give five ribbons. Each has 22 vertices, which is 11 pairs or 10 segments.
    ASSERT_EQ(first.size(), 5u);
    for (const auto& ribbon : first)
        ASSERT_EQ(ribbon.size(), 22u);
    const auto again = Bolt(bolt, 1.0f);
    // 60 × 1.005 has the integer part 60 as well: the draws agree, the wave does not.
    const auto wave = Bolt(bolt, 1.005f);
    bool zDiffers = false;
    for (size_t r = 0; r < first.size(); ++r)
        for (size_t i = 0; i < 22; ++i)
        {
            EXPECT_EQ(first[r][i].x, again[r][i].x);
            EXPECT_EQ(first[r][i].y, again[r][i].y);
            EXPECT_EQ(first[r][i].z, again[r][i].z);
            EXPECT_EQ(first[r][i].x, wave[r][i].x);
            EXPECT_EQ(first[r][i].y, wave[r][i].y);
            // The wave moves only z here, and a single differing vertex is enough, since it may be
            // 0 at some of them.
            zDiffers = zDiffers || first[r][i].z != wave[r][i].z;
        }
    EXPECT_TRUE(zDiffers);
    // Another tick: other draws.
    const auto other = Bolt(bolt, 1.02f);
    // 60 × 1.02 = 61.2 has the integer part 61, so the random draws change.
    EXPECT_NE(first[1][5].x, other[1][5].x);
}

TEST_F(ovLightningPrimitiveTest, WithoutJitterOrWaveTheBoltIsAStraightRibbon)
{
    const float noJitter[1] = {0.0f};
    ovLightningPrimitive bolt(1, m_width, noJitter, 4, 0.0f, 0.0f, 0.0f, 0.0f);
    const auto ribbons = Bolt(bolt, 3.7f);
    ASSERT_EQ(ribbons.size(), 4u);
    // Starts below the bolt and is kept from one ribbon to the next, so the midpoints may not step
    // back where ribbons meet either.
    float lastY = -1.0f;
    for (const auto& ribbon : ribbons)
        for (size_t k = 0; k < 11; ++k)
        {
            const spPrimitiveVertex& lower = ribbon[2 * k];
            const spPrimitiveVertex& upper = ribbon[2 * k + 1];
            // Across the screen diagonal (left + up) by ±w.
            EXPECT_NEAR(0.5f * (lower.x + upper.x), 0.0f, 1e-5f);
            EXPECT_NEAR(0.5f * (lower.z + upper.z), 0.0f, 1e-5f);
            // The half-width 0.2 is applied to both sides on each axis, so the pair lies 0.4 apart
            // in z and in y.
            EXPECT_NEAR(upper.z - lower.z, 0.4f, 1e-5f);
            EXPECT_NEAR(upper.y - lower.y, 0.4f, 1e-5f);
            const float y = 0.5f * (lower.y + upper.y);
            EXPECT_GE(y, lastY - 1e-5f);
            lastY = y;
            EXPECT_EQ(lower.v, 0.0f);
            EXPECT_EQ(upper.v, 1.0f);
            EXPECT_FLOAT_EQ(lower.u, static_cast<float>(k) / 10.0f);
        }
    EXPECT_NEAR(lastY, 10.0f, 1e-4f);
}

TEST_F(ovLightningPrimitiveTest, OnePointRunsFromAToBAndOpacitySetsAlpha)
{
    const float noJitter[1] = {0.0f};
    ovLightningPrimitive bolt(1, m_width, noJitter, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    auto ribbons = Bolt(bolt, 0.0f, 1.0f);
    ASSERT_EQ(ribbons.size(), 1u);
    EXPECT_NEAR(0.5f * (ribbons[0][0].y + ribbons[0][1].y), 0.0f, 1e-5f);
    // Vertices 20 and 21 are the last of the 11 pairs, so their midpoint is the end of the ribbon.
    EXPECT_NEAR(0.5f * (ribbons[0][20].y + ribbons[0][21].y), 10.0f, 1e-4f);
    EXPECT_EQ(ribbons[0][0].colour, 0xFFFFFFFFu);
    ribbons = Bolt(bolt, 0.0f, 0.0f);
    // At opacity 0 the ribbon is still drawn, with only its alpha at 0.
    EXPECT_EQ(ribbons[0][0].colour, 0x00FFFFFFu);
    ribbons = Bolt(bolt, 0.0f, 0.5f);
    // 0.5 × 255 = 127.5 is cut to 127 = 0x7F, and the colour stays white.
    EXPECT_EQ(ribbons[0][0].colour, 0x7FFFFFFFu);
}

TEST_F(ovLightningPrimitiveTest, WithoutStrandsOrPointsNothingIsDrawn)
{
    // With no strands there are no widths or jitters to pass, so both arrays are null.
    ovLightningPrimitive noStrands(0, nullptr, nullptr, 5, 0.0f, 0.1f, 0.0f, 0.0f);
    EXPECT_TRUE(Bolt(noStrands, 1.0f).empty());
    ovLightningPrimitive noPoints(1, m_width, m_tangentJitter, 0, 0.0f, 0.1f, 0.0f, 0.0f);
    EXPECT_TRUE(Bolt(noPoints, 1.0f).empty());
}
