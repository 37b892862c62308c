// A smoke puff drawn through the console device: a ball grows by the puff's radius delta as it ages
// and fades along the parabola.

#include "game/particles/behaviours/OV_PuffBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include <cmath>

namespace
{

class ovPuffBehavioursDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    // Pixels from the projected centre to the ball's edge along the screen's x, at the centre's row.
    int HalfWidth(const gsPicture& picture, const mlVector3D& centre) const
    {
        float x = 0.0f, y = 0.0f;
        EXPECT_TRUE(Screen(centre, x, y));
        int n = 0;
        while (n < 200 && (picture.At(static_cast<int>(x) + n, static_cast<int>(y)) & 0xFFFFFFu) != 0)
            ++n;
        return n;
    }
    // The ball's radius in pixels at the centre's depth.
    float Projected(const mlVector3D& centre, float radius) const
    {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        EXPECT_TRUE(Screen(centre, x0, y0));
        EXPECT_TRUE(Screen(centre + mlVector3D(0.0f, radius, 0.0f), x1, y1));
        return std::fabs(x1 - x0) + std::fabs(y1 - y0);
    }
};

} // namespace

TEST_F(ovPuffBehavioursDrawingTest, APuffBallGrowsByItsRadiusDeltaAndFades)
{
    ovParticleEmitterBehaviour_SmokePuff puff;
    ovParticleEmitterStem* stem = m_stems->FindStem(puff.Request());
    ASSERT_NE(stem, nullptr);
    puff.Begin(*stem, mlVector3D(0.0f, 0.0f, 0.0f));
    // Past the release (eight updates of countdown), one ball of the last ones alone.
    for (int step = 0; step < 8; ++step)
        stem->Update();
    const int kept = Youngest(*stem);
    ASSERT_GE(kept, 0);
    KeepOnly(*stem, kept);
    float previousRadius = 0.0f;
    float previousGrey = 256.0f;
    for (int draw = 0; draw < 3; ++draw)
    {
        auto picture = Draw();
        const spxParticleEmitterBase::ParticleBase& p = stem->GetParticleArray()[kept];
        ASSERT_LT(p.m_age, 1.0f);
        const mlVector3D centre(p.m_position);
        const float radius = 0.2f + 0.2f * p.m_age;
        const float expected = Projected(centre, radius);
        const float grey = static_cast<float>(At(*picture, centre) & 255);
        SCOPED_TRACE(::testing::Message() << "age " << p.m_age << " radius " << expected);
        EXPECT_NEAR(static_cast<float>(HalfWidth(*picture, centre)), expected, 2.0f);
        // White over black, its alpha (1 - t)^2.
        EXPECT_NEAR(grey, 255.0f * (1.0f - p.m_age) * (1.0f - p.m_age), 8.0f);
        EXPECT_GT(expected, previousRadius);
        EXPECT_LT(grey, previousGrey);
        previousRadius = expected;
        previousGrey = grey;
        for (int step = 0; step < 2; ++step)
            stem->Update();
    }
    puff.End();
}
