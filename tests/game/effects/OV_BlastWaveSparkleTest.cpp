// The blast wave's three strips at the start and the end of its life, its segment limits, and
// the end of its life by its duration.

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"

#include "render/device/SP_RenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Each strip has two vertices per cross-section and one cross-section more than it has segments,
// because the last one repeats the first to close the ring. At the limit of 99 segments that makes
// 2 * 100 = 200.
constexpr int c_vertices = 2 * (ovBlastWaveSparkle::c_maxSegments + 1);

class ovBlastWaveSparkleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ovSparkleManager::Startup());
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 2);
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, 1);
    }
    void TearDown() override { ovSparkleManager::Shutdown(); }

    // Gives null when no manager is running, which the last test relies on. The top byte of each
    // colour is its alpha, so the inner edge starts at 0 and the outer at 255.
    static ovBlastWaveSparkle* Occur(float duration, int segments)
    {
        // The smart bomb's ring: radius 0 to 50, walls 2 to 6, blue with a clear inner edge.
        return ovBlastWaveSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, nullptr, 10.0f,
                                         50.0f, 2.0f, 6.0f, duration, 0x002020FFu, 0xFF2020FFu, segments);
    }

    spPrimitiveVertex m_band[c_vertices];
    spPrimitiveVertex m_upper[c_vertices];
    spPrimitiveVertex m_lower[c_vertices];
};

float Radius(const spPrimitiveVertex& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

TEST_F(ovBlastWaveSparkleTest, TheBandGrowsOutwardAndTheWallsRiseWhileBothFadeOut)
{
    ovBlastWaveSparkle* wave = Occur(1.0f, 12);
    ASSERT_NE(wave, nullptr);
    // The inner alpha given to Occur is 0, which would hide a wrong fade of that edge; 0x80 gives
    // it something to lose.
    wave->m_innerColour = 0x802020FFu;
    struct Case
    {
        float s;
        float inner, outer, height;
        uint32_t innerAlpha, outerAlpha;
    };
    // The rows follow a linear run in s. At 0.5 the outer radius is 10 + 0.5 * 40 = 30, the height
    // 2 + 0.5 * 4 = 4, and the outer alpha 255 * 0.5 = 127.5 is cut down to 0x7F.
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f, 2.0f, 0x80u, 0xFFu},
        {0.5f, 5.0f, 30.0f, 4.0f, 0x40u, 0x7Fu},
        {1.0f, 10.0f, 50.0f, 6.0f, 0x00u, 0x00u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.s);
        // Twelve segments need 13 pairs, hence 26 vertices. In the band the even index is the
        // inner edge and the odd one the outer.
        ASSERT_EQ(wave->BuildStrips(c.s, m_band, m_upper, m_lower), 26);
        for (int j = 0; j <= 12; ++j)
        {
            const spPrimitiveVertex* in = &m_band[2 * j];
            EXPECT_NEAR(Radius(in[0]), c.inner, 0.01f) << j;
            EXPECT_NEAR(Radius(in[1]), c.outer, 0.1f) << j;
            EXPECT_EQ(in[0].z, 0.0f);
            EXPECT_EQ(in[0].colour, (c.innerAlpha << 24) | 0x2020FFu);
            EXPECT_EQ(in[1].colour, (c.outerAlpha << 24) | 0x2020FFu);
            // The walls stand on the outer edge, their free edges in the inner colour.
            EXPECT_NEAR(Radius(m_upper[2 * j]), c.outer, 0.1f) << j;
            // In a wall the even vertex is the free edge, at plus or minus the height, and the odd
            // one lies in the band's plane.
            EXPECT_FLOAT_EQ(m_upper[2 * j].z, c.height);
            EXPECT_FLOAT_EQ(m_lower[2 * j].z, -c.height);
            EXPECT_EQ(m_upper[2 * j + 1].z, 0.0f);
            EXPECT_EQ(m_lower[2 * j].colour, in[0].colour);
            EXPECT_EQ(m_upper[2 * j + 1].colour, in[1].colour);
            EXPECT_EQ(m_upper[2 * j].u, 0.0f);
            EXPECT_EQ(m_upper[2 * j].v, 0.0f);
        }
        // The ring closes: the last pair is the first.
        EXPECT_NEAR(m_band[24].x, m_band[0].x, 0.01f);
        EXPECT_NEAR(m_band[25].y, m_band[1].y, 0.05f);
    }
}

TEST_F(ovBlastWaveSparkleTest, SegmentCountsAboveNinetyNineDrawAsNinetyNineAndNoneDrawNothing)
{
    // Occur accepts a count of 0. The loop then writes m_segments directly, so it is BuildStrips
    // itself that has to apply the limit.
    ovBlastWaveSparkle* wave = Occur(1.0f, 0);
    ASSERT_NE(wave, nullptr);
    const struct
    {
        int segments;
        int vertices;
    } table[] = {{1, 4}, {99, 200}, {100, 200}, {100000, 200}, {0, 0}, {-5, 0}};
    for (const auto& row : table)
    {
        // The limit must hold before anything is written: the buffers take 200 vertices, and
        // 100000 segments would run far past their ends.
        wave->m_segments = row.segments;
        EXPECT_EQ(wave->BuildStrips(0.5f, m_band, m_upper, m_lower), row.vertices) << row.segments;
    }
}

TEST_F(ovBlastWaveSparkleTest, ADurationOfZeroOrLessEndsAtTheFirstUpdate)
{
    for (float duration : {0.0f, -1.0f})
    {
        ovBlastWaveSparkle* wave = Occur(duration, 8);
        ASSERT_NE(wave, nullptr);
        ovQuinZidoderImpactSparkle* impact = ovQuinZidoderImpactSparkle::Occur(
            mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, nullptr, duration, 1.0f, 0.0f);
        ASSERT_NE(impact, nullptr);
        // The manager steps both sparkles, so one short step must end the pair, whether the
        // duration is zero or negative.
        ovSparkleManager::GetInstance()->Update(1.0f / 30);
        EXPECT_FALSE(wave->IsActive()) << duration;
        EXPECT_FALSE(impact->IsActive()) << duration;
        EXPECT_FALSE(wave->IsUpdated()) << duration;
    }
    // Without a manager nothing occurs.
    ovSparkleManager::Shutdown();
    EXPECT_EQ(Occur(1.0f, 8), nullptr);
    // Puts back the manager that SetUp started, so that TearDown has one to shut down.
    ASSERT_TRUE(ovSparkleManager::Startup());
}
