// The bolt trail rings: fading in over half a second, their flare, bands and scrolling, and living
// until killed.

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"

#include <gtest/gtest.h>

namespace zazadiBoltTrailRingsTest
{

// Checks the per-ring arrays of the trail rings by reading their fields straight after the calls,
// with nothing drawn. Begin takes a centre, a direction and a scale and restarts the fade; Update
// advances the time by one frame and writes the colours. The fixture adds nothing to its base, so
// each test builds its own rings.
class ovZazadiBoltTrailRingsTest : public ovTest::BossEffectFixture
{
};

} // namespace zazadiBoltTrailRingsTest

using namespace zazadiBoltTrailRingsTest;

TEST_F(ovZazadiBoltTrailRingsTest, TheAlphaRisesOverHalfASecondFromTheFirstUpdateThenHolds76)
{
    ovZazadiBoltTrailRings rings;
    rings.Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.0f, 0.0f, 0.0f), 1.0f);
    float t = 0.0f;
    for (int step = 1; step <= 30; ++step)
    {
        rings.Update();
        t += c_step;
        // Time is summed in floats as the frames pass, and the cast truncates: after 6 frames t is
        // 0.2, so 76.5 * 0.4 = 30.6 gives alpha 30.
        const uint32_t expected = t < 0.5f ? static_cast<uint32_t>(76.5f * (t / 0.5f)) : 76u;
        for (int k = 0; k < 8; ++k)
            ASSERT_EQ(rings.m_colour[k], expected << 24 | 0xFFFFFFu) << step << " " << k;
    }
    EXPECT_EQ(rings.m_colour[0] >> 24, 76u);
    // The first update already counts a frame: 76.5 / 15, truncated.
    rings.Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.0f, 0.0f, 0.0f), 1.0f);
    // Begin on rings already at full alpha starts the fade again, so a reused object does not pop
    // in.
    rings.Update();
    EXPECT_EQ(rings.m_colour[3] >> 24, 5u);
}

TEST_F(ovZazadiBoltTrailRingsTest, FlareBandsAndScrollingFollowTheScaleAndTheTime)
{
    const float flare[8] = {60.0f, 50.0f, 40.0f, 30.0f, 25.0f, 20.0f, 15.0f, 10.0f};
    const float factor[8] = {1.5f, 1.4f, 1.3f, 1.6f, 1.5f, 1.7f, 1.55f, 1.45f};
    ovZazadiBoltTrailRings rings;
    EXPECT_EQ(rings.m_ringCount, 8);
    EXPECT_EQ(rings.m_segments, 12);
    rings.Begin(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 1.0f, 0.0f), 2.0f);
    // The normal is the direction passed in, reversed; SetAttachedObjectPosition keeps the same
    // rule below.
    EXPECT_EQ(rings.m_normal.y, -1.0f);
    EXPECT_EQ(rings.m_textureRepeat.x, 1.0f);
    for (int i = 0; i < 9; ++i)
        rings.Update();
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_NEAR(rings.m_tilt[k], flare[k] * 0.017453292f, 1e-6f) << k;
        // Band widths grow by the scale per ring: at scale 2 the first is 2 and the eighth 16.
        EXPECT_EQ(rings.m_bandWidth[k], static_cast<float>(k + 1) * 2.0f) << k;
        EXPECT_NEAR(rings.m_textureOffset[k].x, rings.GetTime() * factor[k], 1e-6f) << k;
        EXPECT_EQ(rings.m_textureOffset[k].y, 0.0f);
        EXPECT_EQ(rings.m_radius[k], 0.2f);
    }
    // The bolt moves it and turns it.
    rings.SetAttachedObjectPosition(mlVector3D(4.0f, 5.0f, 6.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(rings.m_centre.x, 4.0f);
    EXPECT_EQ(rings.m_normal.z, -1.0f);
}

TEST_F(ovZazadiBoltTrailRingsTest, AtScaleZeroItLivesUntilKilledAndBeginLeavesTheColours)
{
    ovZazadiBoltTrailRings rings;
    // A marker colour shows that Begin writes no colours; they change only with the first Update.
    for (uint32_t& colour : rings.m_colour)
        colour = 0x12345678u;
    rings.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(rings.m_colour[7], 0x12345678u);
    for (int i = 0; i < 300; ++i)
        rings.Update();
    EXPECT_TRUE(rings.IsActive());
    EXPECT_EQ(rings.m_radius[0], 0.0f);
    EXPECT_EQ(rings.m_bandWidth[7], 0.0f);
    rings.Kill();
    EXPECT_FALSE(rings.IsActive());
}
