// Sparks drawn through the console device: a 50 mm burst's streaks lit where their particles project,
// one of them fading from yellowish white to transparent blue; matrix sparks bouncing off a floor,
// none drawn below it, where the same burst without the floor falls through.

#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include <algorithm>
#include <cmath>

namespace
{

class ovSparkBehavioursDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_table[] = {{50, 1, ovParticleEmitterType_Standard, nullptr},
                                                            {400, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
    }
    // Lit pixels (any channel above the threshold) on rows below the row given.
    static int LitBelow(const gsPicture& picture, int row)
    {
        int lit = 0;
        for (int y = std::max(row + 1, 0); y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                lit += (picture.At(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        return lit;
    }
    static int LitAnywhere(const gsPicture& picture) { return LitBelow(picture, -1); }
    // The brightest pixel (red plus blue) within three pixels of where the point projects.
    uint32_t Brightest(const gsPicture& picture, const mlVector3D& world) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0u;
        uint32_t best = 0u;
        int bestSum = -1;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
            {
                const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    continue;
                const uint32_t pixel = picture.At(px, py) & 0xFFFFFFu;
                const int sum = static_cast<int>((pixel & 255) + (pixel >> 16 & 255));
                if (sum > bestSum)
                {
                    bestSum = sum;
                    best = pixel;
                }
            }
        return best;
    }
};

} // namespace

TEST_F(ovSparkBehavioursDrawingTest, ShellSparksStreakWhereTheyProjectAndFadeToTransparentBlue)
{
    ovParticleEmitterBehaviour_Projectile50mmSparks sparks;
    ovParticleEmitterStem* stem = m_stems->FindStem(sparks.Request());
    ASSERT_NE(stem, nullptr);
    sparks.Begin(*stem, mlVector3D(0.0f, 0.0f, -0.5f), mlVector3D(0.0f, 0.0f, 1.0f));
    stem->Update();

    // Every spark of the first update lights its place; nothing far from the burst.
    auto picture = Draw();
    int live = 0, lit = 0;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        const spxParticleEmitterBase::ParticleBase& p = stem->GetParticleArray()[i];
        if (p.m_age >= 1.0f)
            continue;
        ++live;
        lit += At(*picture, mlVector3D(p.m_position)) != 0u ? 1 : 0;
    }
    EXPECT_GE(live, 15);
    EXPECT_EQ(lit, live);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 1.8f, -1.8f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -1.8f, 1.8f)), 0u);

    // One spark alone as it ages: the emitter colour (1, 1, 0.55) blends to (0.2, 0.2, 1) while the
    // alpha falls from 1 to 0, added over black; its blue to red goes from 0.55 past 1. It stays lit to
    // the end of its life, its red plus blue dimming as alpha times colour, (1 - t)(1.55 - 0.35 t).
    const int kept = Youngest(*stem);
    ASSERT_GE(kept, 0);
    KeepOnly(*stem, kept);
    const auto sum = [](float t) { return (1.0f - t) * (1.55f - 0.35f * t); };
    float previousRatio = 0.0f, firstBrightness = 0.0f, firstAge = 0.0f, lastAge = 0.0f;
    for (int draw = 0; draw < 4; ++draw)
    {
        picture = Draw();
        const spxParticleEmitterBase::ParticleBase& p = stem->GetParticleArray()[kept];
        ASSERT_LT(p.m_age, 1.0f);
        const uint32_t pixel = Brightest(*picture, mlVector3D(p.m_position));
        const float t = p.m_age;
        const float red = static_cast<float>(pixel & 255), blue = static_cast<float>(pixel >> 16 & 255);
        SCOPED_TRACE(::testing::Message() << "age " << t << " pixel " << std::hex << pixel);
        ASSERT_GT(red + blue, 30.0f);
        const float ratio = blue / std::max(red, 1.0f);
        const float expected = (0.55f + 0.45f * t) / (1.0f - 0.8f * t);
        EXPECT_NEAR(ratio, expected, 0.1f * expected);
        EXPECT_NEAR(static_cast<float>(pixel >> 8 & 255), red, 3.0f);
        EXPECT_GT(ratio, previousRatio);
        previousRatio = ratio;
        if (draw == 0)
        {
            firstBrightness = red + blue;
            firstAge = t;
        }
        EXPECT_NEAR(red + blue, firstBrightness * sum(t) / sum(firstAge), 0.05f * firstBrightness);
        lastAge = t;
        for (int step = 0; step < 3; ++step)
            stem->Update();
    }
    EXPECT_GT(lastAge, 0.8f);
    // Past its life the spark is gone.
    while (stem->GetParticleArray()[kept].m_age < 1.0f)
        stem->Update();
    picture = Draw();
    EXPECT_EQ(LitAnywhere(*picture), 0);
    sparks.End();
}

TEST_F(ovSparkBehavioursDrawingTest, MatrixSparksBounceOffTheFloorAndNoneIsDrawnBelowIt)
{
    // The camera level with the floor (raised 0.05 from the plane given): the floor is seen edge on,
    // as the row where everything on it projects.
    const float floor = -0.5f;
    m_camera->SetPosition(mlVector3D(-4.0f, 0.0f, floor + 0.05f));
    int rows[2] = {0, 0};
    float horizon = 0.0f, x = 0.0f;
    ASSERT_TRUE(Screen(mlVector3D(0.0f, 0.0f, floor + 0.05f), x, horizon));
    for (int withFloor = 1; withFloor >= 0; --withFloor)
    {
        SCOPED_TRACE(withFloor != 0 ? "on the floor" : "without the floor");
        m_random.Seed(77);
        ovParticleEmitterBehaviour_MatrixSparks sparks;
        ovParticleEmitterStem* stem = m_stems->FindStem(sparks.Request());
        ASSERT_NE(stem, nullptr);
        const mlVector4D plane(0.0f, 0.0f, 1.0f, withFloor != 0 ? floor : -100.0f);
        sparks.Begin(*stem, mlVector3D(0.0f, 0.0f, 0.4f), mlVector3D(0.0f, 0.0f, -6.0f), plane);
        for (int step = 0; step < 12; ++step)
            stem->Update();
        int below = 0, live = 0;
        float nearest = 100.0f;
        for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
        {
            const spxParticleEmitterBase::ParticleBase& p = stem->GetParticleArray()[i];
            if (p.m_age >= 1.0f)
                continue;
            ++live;
            below += p.m_position.z < floor + 0.05f ? 1 : 0;
            nearest = std::min(nearest, p.m_position.x);
        }
        EXPECT_GT(live, 100);
        // A streak reaches a step's travel and its width past its spark: below that, nothing.
        float px = 0.0f, margin = 0.0f;
        ASSERT_TRUE(Screen(mlVector3D(nearest, 0.0f, floor + 0.05f - 0.3f), px, margin));
        auto picture = Draw();
        EXPECT_GT(LitAnywhere(*picture), 100);
        rows[withFloor] = LitBelow(*picture, static_cast<int>(std::ceil(margin)));
        if (withFloor != 0)
        {
            EXPECT_EQ(below, 0);
            EXPECT_EQ(rows[withFloor], 0);
        }
        else
        {
            EXPECT_GT(below, live / 2);
        }
        sparks.End();
    }
    EXPECT_GT(rows[0], 100);
}
