// The small plasma glow on the recording device, the camera at (-50, 0, 0) looking along +x: its
// brightness against its progress and flicker, its streaks (one band each, the same for every glow of
// one length) and its end.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"

#include "shell/SH_Random.h"

#include <algorithm>
#include <cmath>

namespace
{

// Steps glows by hand with the global step time pinned to 0.25 s, so an Update moves progress by
// 0.25 over the duration. Brightness is read through AlphaFor with a chosen flicker. What Render
// draws is read from the recording device's primitive list, which has to be emptied between
// readings, or bands of two glows would mix. Call order is checked through the text log that Take
// hands over.
class ovSmallPlasmaExplosionStreakyGlowTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // The step time is global, so the old value is kept here and put back in TearDown for the
        // tests that follow.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.25f);
        BeginRender();
        Take();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    // The 50 bands drawn since the last call, each its root and tip.
    std::vector<std::pair<mlVector3D, mlVector3D>> Streaks()
    {
        std::vector<std::pair<mlVector3D, mlVector3D>> streaks;
        for (const auto& band : m_device->m_primitives)
        {
            const std::vector<spPrimitiveVertex>& v = band.vertices;
            // Vertices 0 and 2 lie either side of the root, 1 and 3 either side of the tip. Their
            // midpoints cancel the band's width and leave the line itself.
            streaks.emplace_back(
                mlVector3D(0.5f * (v[0].x + v[2].x), 0.5f * (v[0].y + v[2].y), 0.5f * (v[0].z + v[2].z)),
                mlVector3D(0.5f * (v[1].x + v[3].x), 0.5f * (v[1].y + v[3].y), 0.5f * (v[1].z + v[3].z)));
        }
        m_device->m_primitives.clear();
        return streaks;
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovSmallPlasmaExplosionStreakyGlowTest, TheGlowFadesAsOneMinusPSquaredAndKeepsAFlickerAtTheEnd)
{
    ovSmallPlasmaExplosionStreakyGlow glow;
    glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 2.0f);
    // Steps of 0.25 s: progress, flicker, alpha byte of 63 × brightness.
    const struct
    {
        int updates;
        float flicker;
        uint32_t alpha;
    } cases[] = {
        {0, 0.0f, 63},  {0, 0.15f, 63}, {0, -0.15f, 53}, {2, 0.0f, 47},
        {2, 0.15f, 56}, {4, 0.15f, 9},  {4, 0.0f, 0},    {4, -0.15f, 0},
    };
    // Carries over from case to case because the glow cannot be stepped back, so the table has to
    // stay sorted by updates.
    int done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.updates << " " << c.flicker);
        for (; done < c.updates; ++done)
            glow.Update();
        ASSERT_TRUE(glow.IsActive());
        // The alpha is 63 × (1 - p² + flicker), held within 0 to 1 and cut to a whole number.
        // After two updates p is 0.5, so 0.15 gives 63 × 0.9 = 56.7, hence 56.
        EXPECT_EQ(glow.AlphaFor(c.flicker), c.alpha);
    }
    // Drawn at its end, the flicker from the shell's sequence never shows more than 0.15.
    for (int frame = 0; frame < 20; ++frame)
    {
        glow.Render();
        for (const auto& band : m_device->m_primitives)
        {
            // At p = 1 only the flicker is left: 63 × 0.15 = 9.45, so 9 is the most a frame can
            // show.
            EXPECT_LE(band.vertices[0].colour >> 24, 9u);
            EXPECT_EQ(band.vertices[0].colour & 0xFFFFFFu, 0x7F7FFFu);
        }
        m_device->m_primitives.clear();
    }
    // Four updates brought progress to 1 with the glow still active; the fifth ends it.
    glow.Update();
    EXPECT_FALSE(glow.IsActive());
}

TEST_F(ovSmallPlasmaExplosionStreakyGlowTest, TwoGlowsOfOneLengthDrawTheSameStreaksOfDifferentLengths)
{
    ovSmallPlasmaExplosionStreakyGlow a;
    ovSmallPlasmaExplosionStreakyGlow b;
    const mlVector3D centre(3.0f, -1.0f, 2.0f);
    a.Begin(centre, 0.5f, 4.0f);
    b.Begin(centre, 2.0f, 4.0f);
    // Moves b to progress 0.25 / 2 = 0.125 while a stays at 0, so equal tips show that neither
    // duration nor progress shapes the streaks.
    b.Update();
    a.Render();
    const auto first = Streaks();
    b.Render();
    const auto second = Streaks();
    ASSERT_EQ(first.size(), 50u);
    ASSERT_EQ(second.size(), 50u);
    // Starts above the longest possible reach, a corner of the cube at 4 × √3, about 6.93.
    float shortest = 100.0f;
    float longest = 0.0f;
    for (size_t i = 0; i < 50; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].second.x, second[i].second.x);
        EXPECT_EQ(first[i].second.z, second[i].second.z);
        EXPECT_NEAR((first[i].first - centre).Magnitude(), 0.0f, 1e-4f);
        const mlVector3D reach = first[i].second - centre;
        EXPECT_NEAR((first[i].second - a.StreakEnd(static_cast<int32_t>(i))).Magnitude(), 0.0f, 1e-4f);
        // Within the cube of half-size 4 round the centre.
        EXPECT_LE(std::max({std::fabs(reach.x), std::fabs(reach.y), std::fabs(reach.z)}), 4.0f + 1e-4f);
        shortest = std::min(shortest, reach.Magnitude());
        longest = std::max(longest, reach.Magnitude());
    }
    EXPECT_GT(longest - shortest, 2.0f);
    // 0.35 either side of the line.
    a.Render();
    // A reference into the device's list, valid only until that list is cleared.
    const std::vector<spPrimitiveVertex>& band = m_device->m_primitives[0].vertices;
    const mlVector3D side(band[0].x - band[2].x, band[0].y - band[2].y, band[0].z - band[2].z);
    EXPECT_NEAR(side.Magnitude(), 0.7f, 1e-4f);
}

TEST_F(ovSmallPlasmaExplosionStreakyGlowTest, AGlowWithoutDurationEndsAtOnceAndDrawsItsLastFrame)
{
    ovRegulatedRenderStateEnvironment environment;
    // The zero step together with the zero duration would make progress 0 / 0; it has to come out
    // as 1 all the same.
    for (float step : {0.25f, 0.0f})
    {
        SCOPED_TRACE(step);
        ovGame::SetStepTime(step);
        ovSmallPlasmaExplosionStreakyGlow glow;
        glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 0.0f, 1.0f);
        EXPECT_EQ(glow.Progress(), 1.0f);
        EXPECT_LE(glow.AlphaFor(0.15f), 9u);
        Take();
        glow.Render();
        const std::vector<std::string> log = Take();
        // Gives a line's index in the log, or the log's size when it is absent, so a missing first
        // state fails the order check.
        const auto at = [&log](const char* line)
        { return std::find(log.begin(), log.end(), line) - log.begin(); };
        EXPECT_LT(at("SetRenderState 8 10"), at("SetRenderOption 7 0"));
        EXPECT_EQ(log.back(), "SetRenderOption 7 1");
        for (const auto& band : m_device->m_primitives)
            for (const spPrimitiveVertex& v : band.vertices)
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        glow.Update();
        EXPECT_FALSE(glow.IsActive());
    }
}
