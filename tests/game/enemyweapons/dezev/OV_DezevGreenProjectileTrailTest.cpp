// The green bolt's trail through a recording device: at most nine points, nothing for one, the full
// ribbon until a delayed burn-up begins, then the burning ribbon shrinking from the head while its
// points drift up, and the trail's end 0.75 s into the burn-up even without smoke; the point at s.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"

#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dezevGreenProjectileTrailTest
{

class ovDezevGreenProjectileTrailTest : public ovTest::DezevDrawingFixture
{
protected:
    void SetUp() override
    {
        DezevDrawingFixture::SetUp();
        m_trail.Begin();
    }
    void AddPoints(int count)
    {
        for (int i = 0; i < count; ++i)
            m_trail.AddPoint(mlVector3D(0.0f, static_cast<float>(i), 0.0f));
    }
    // The vertices of the ribbon, drawn last (after the two glows while burning), 0 for none.
    size_t RibbonVertices()
    {
        const auto strips = Drawn([&] { m_trail.Render(); });
        EXPECT_EQ(strips.size(), strips.empty() ? 0u : m_trail.IsBurning() ? 3u : 1u);
        return strips.empty() ? 0u : strips.back().size();
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_trail.Update();
    }

    ovDezevGreenProjectileTrail m_trail;
};

TEST_F(ovDezevGreenProjectileTrailTest, HoldsAtMostNinePointsAndDrawsNothingForOne)
{
    AddPoints(1);
    EXPECT_EQ(RibbonVertices(), 0u);
    AddPoints(11);
    EXPECT_EQ(m_trail.GetPoints().GetCount(), 9);
    EXPECT_FLOAT_EQ(m_trail.GetPoints()[0].y, 2.0f);
    EXPECT_EQ(RibbonVertices(), 18u);
}

TEST_F(ovDezevGreenProjectileTrailTest, ThePointAtAParameterRunsFromTheNewestToTheOldest)
{
    m_trail.AddPoint(mlVector3D(0.0f, 7.0f, 0.0f));
    // One point is that point wherever s is.
    EXPECT_FLOAT_EQ(m_trail.PointAt(0.5f).y, 7.0f);
    m_trail.Begin();
    AddPoints(4);
    struct Case
    {
        float s;
        float y;
    };
    for (const Case& c : {Case{0.0f, 3.0f}, Case{0.5f, 1.5f}, Case{1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(m_trail.PointAt(c.s).y, c.y) << c.s;
}

TEST_F(ovDezevGreenProjectileTrailTest, ADelayKeepsItWholeThenTheBurningRibbonShrinksFromTheHead)
{
    AddPoints(9);
    m_trail.BeginBurnUp(0.25f);
    Steps(7);
    EXPECT_FALSE(m_trail.IsBurning());
    EXPECT_EQ(RibbonVertices(), 18u);
    Steps(1);
    ASSERT_TRUE(m_trail.IsBurning());
    // At each burning time: max(1, n - 2 - k) points and the burning point, k = floor(s (n - 1)).
    float lastZ = m_trail.GetPoints()[8].z;
    for (int step = 0; step < 20; ++step)
    {
        const float b = std::clamp((m_trail.GetTime() - m_trail.GetBurnUpTime()) / 0.75f, 0.0f, 1.0f);
        const int k = static_cast<int>(std::floor(b * b * 8.0f));
        EXPECT_EQ(RibbonVertices(), static_cast<size_t>(2 * (std::max(1, 7 - k) + 1))) << step;
        Steps(1);
        if (!m_trail.IsActive())
            break;
        // The head drifts up, the oldest point not at all.
        EXPECT_GE(m_trail.GetPoints()[8].z, lastZ);
        EXPECT_FLOAT_EQ(m_trail.GetPoints()[0].z, 0.0f);
        lastZ = m_trail.GetPoints()[8].z;
    }
    EXPECT_GT(lastZ, 0.0f);
}

TEST_F(ovDezevGreenProjectileTrailTest, EndsThreeQuartersOfASecondIntoTheBurnEvenWithoutSmokeOrPoints)
{
    for (int points : {9, 0})
    {
        m_trail.End();
        m_trail.Begin();
        AddPoints(points);
        m_trail.BeginBurnUp(0.0f);
        EXPECT_EQ(m_trail.GetBurnUp(), nullptr);
        Steps(22);
        EXPECT_TRUE(m_trail.IsActive()) << points;
        if (points == 0)
        {
            EXPECT_EQ(RibbonVertices(), 0u);
        }
        Steps(1);
        EXPECT_FALSE(m_trail.IsActive()) << points;
    }
}

} // namespace dezevGreenProjectileTrailTest
