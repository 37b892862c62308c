// The Mech boss's death effects on the recording device: the rising cylinder's band over its life, the
// streaky glow's and the cylinder glow's flickering alpha and geometry, their ends, and the depth-write
// switcher.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/effects/OV_MechBossStreakyGlow.h"
#include "game/effects/OV_SetDepthWriteEnableSwitcher.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "shell/SH_Random.h"

#include <algorithm>
#include <cmath>

namespace
{

// Runs the effects with a quarter-second step on a device that records primitives and render
// option calls, so a test can read back exactly what an effect drew.
class ovMechBossExplosionTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        // A quarter is exact in binary, so elapsed times add up without rounding. The step counts
        // expected below (11, 17 and 21) depend on this value.
        ovGame::SetStepTime(0.25f);
        BeginRender();
        // Take empties the log as it returns it, so a test's own log starts after the set-up
        // calls.
        Take();
    }
    void TearDown() override
    {
        // The step time is static state of ovGame and would otherwise carry over into whichever
        // test runs next.
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    float m_savedStep = 0.0f;
};

// Leaves z out, so the wave and the rise of the band do not disturb the measured radius.
float Distance2D(const spPrimitiveVertex& v, const mlVector3D& centre)
{
    return std::hypot(v.x - centre.x, v.y - centre.y);
}

} // namespace

TEST_F(ovMechBossExplosionTest, TheRisingCylinderNarrowsRisesAndFadesInAndOut)
{
    // Away from the origin on all three axes, so a strip that left out its centre would fail the
    // checks.
    const mlVector3D at(2.0f, -3.0f, 5.0f);
    ovMechBossRisingCylinder cylinder;
    cylinder.Begin(at, 0.5f);
    EXPECT_GE(cylinder.GetPhase(), 0.0f);
    EXPECT_LE(cylinder.GetPhase(), 6.2831855f);
    // Fraction of the life: radius, height, alpha byte.
    const struct
    {
        float t;
        float radius;
        float height;
        // The heights fit −1 + 11t²: half way, −1 + 11 × 0.25 = 1.75. Alpha is 31 both at a tenth
        // and at half of the life and zero at both ends. A radius of 0 in a row means that the
        // radius is not checked there.
        uint32_t alpha;
    } cases[] = {{0.0f, 15.0f, -1.0f, 0}, {0.5f, 4.5f, 1.75f, 31}, {1.0f, 3.0f, 10.0f, 0},
                 {0.1f, 0.0f, -0.89f, 31}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        cylinder.SetElapsedTime(c.t * ovMechBossRisingCylinder::c_life);
        spPrimitiveVertex strip[ovMechBossRisingCylinder::c_vertexCount];
        cylinder.BuildStrip(strip);
        if (c.radius > 0.0f)
        {
            EXPECT_NEAR(ovMechBossRisingCylinder::RadiusAt(c.t), c.radius, 1e-5f);
            EXPECT_NEAR(Distance2D(strip[0], at), c.radius, 1e-3f);
            // Even vertices form the lower edge at the radius itself, odd ones the upper edge 5%
            // further out, so the band leans outwards.
            EXPECT_NEAR(Distance2D(strip[1], at), 1.05f * c.radius, 1e-3f);
        }
        EXPECT_NEAR(ovMechBossRisingCylinder::HeightAt(c.t), c.height, 1e-5f);
        for (int i = 0; i < ovMechBossRisingCylinder::c_vertexCount; ++i)
        {
            // Alpha sits in the top byte over plain white; the whole band shares one colour, so it
            // fades as one.
            EXPECT_EQ(strip[i].colour, c.alpha << 24 | 0xFFFFFFu) << i;
            // Lower edge lifted 0 to 2 by the wave, the upper edge half a unit above it.
            const float lift = strip[i & ~1].z - (at.z + c.height);
            EXPECT_GE(lift, -1e-3f);
            EXPECT_LE(lift, 2.0f + 1e-3f);
            // i & ~1 picks the lower vertex of a pair and i | 1 the upper: for i = 6 or 7 both
            // lines read vertices 6 and 7. The phase differs from run to run, so the lift is only
            // bounded.
            EXPECT_NEAR(strip[i | 1].z - strip[i & ~1].z, 0.5f, 1e-3f);
            EXPECT_EQ(strip[i].v, (i & 1) != 0 ? 0.0f : 1.0f);
        }
        // The ring closes on itself with the texture six repeats on.
        EXPECT_EQ(strip[60].x, strip[0].x);
        // Equality is exact here: the 31st pair has to land on the first one to the last bit, or
        // the ring could show a crack at its seam.
        EXPECT_EQ(strip[61].z, strip[1].z);
        EXPECT_EQ(strip[60].u, strip[0].u + 6.0f);
    }
    // Most of the narrowing is over by half the life.
    EXPECT_GT(ovMechBossRisingCylinder::RadiusAt(0.25f), 4.5f);
    // The radius falls by 12 in all, from 15 to 3, and 10.5 of that is gone at half the life,
    // where it is 4.5.
    EXPECT_NEAR(ovMechBossRisingCylinder::RadiusAt(0.75f), 3.0f, 0.1f);
}

TEST_F(ovMechBossExplosionTest, TheRisingCylinderDrawsOneStripThroughItsBlockAndEndsAfterTwoAndAHalfSeconds)
{
    ovMechBossRisingCylinder cylinder;
    ASSERT_NE(cylinder.GetStateBlock(), nullptr);
    EXPECT_EQ(cylinder.GetStateBlock()->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    EXPECT_TRUE(cylinder.GetStateBlock()->GetDepthTest());
    // Tested against depth but not written: nearer scenery hides the band, while the band hides
    // nothing drawn after it.
    EXPECT_FALSE(cylinder.GetStateBlock()->GetDepthWrite());
    cylinder.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    cylinder.Render();
    ASSERT_EQ(m_device->m_primitives.size(), 1u);
    EXPECT_EQ(m_device->m_primitives[0].type, spRenderPrimitive_TriangleStrip);
    EXPECT_EQ(m_device->m_primitives[0].vertices.size(), 62u);
    const std::vector<std::string> log = Take();
    ASSERT_FALSE(log.empty());
    // Option 7 is depth write, as the switcher test at the end shows. The block draws with it off,
    // so Render has to finish by turning it on again for whatever is drawn next.
    EXPECT_EQ(log.back(), "SetRenderOption 7 1");
    int steps = 0;
    while (cylinder.IsActive())
    {
        cylinder.Update();
        ++steps;
    }
    // Ten steps of 0.25 reach 2.5 s exactly and the band is still active there; the eleventh step
    // ends it.
    EXPECT_EQ(steps, 11);
}

TEST_F(ovMechBossExplosionTest, TheGlowsFlickerWithinZeroToOneAndEndAfterTheirLives)
{
    ovMechBossStreakyGlow streaks;
    ovMechBossCylinderGlow cylinder;
    streaks.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    cylinder.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(streaks.Alpha(), 1.0f);
    // Jitter against fraction of the life: the alpha clamped to 0..1.
    const struct
    {
        float t;
        float jitter;
        // The alphas fit 1 − t² + jitter, clamped: at half the life 1 − 0.25 + 0.15 = 0.9, at the
        // start 1.15 is cut to 1, and at the end −0.15 is raised to 0.
        float alpha;
    } cases[] = {{0.0f, 0.15f, 1.0f}, {0.0f, -0.15f, 0.85f}, {0.5f, 0.15f, 0.9f},
                 {1.0f, 0.15f, 0.15f}, {1.0f, -0.15f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.jitter);
        streaks.SetElapsedTime(c.t * ovMechBossStreakyGlow::c_life);
        // Setting the jitter by hand replaces the random part, which makes the alpha predictable.
        streaks.SetJitter(c.jitter);
        EXPECT_NEAR(streaks.Alpha(), c.alpha, 1e-6f);
        cylinder.SetElapsedTime(c.t * ovMechBossCylinderGlow::c_life);
        cylinder.SetJitter(c.jitter);
        EXPECT_NEAR(cylinder.Alpha(), c.alpha, 1e-6f);
        // The cylinder's centre colour carries 48 × the alpha; the rim is clear.
        spPrimitiveVertex strip[ovMechBossCylinderGlow::c_vertexCount];
        cylinder.BuildStrip(strip);
        // The product is cut to a whole number, not rounded: an alpha of 0.9 gives 43.2, stored as
        // 43.
        EXPECT_EQ(strip[1].colour, static_cast<uint32_t>(48.0f * cylinder.Alpha()) << 24 | 0x4F4FFFu);
        EXPECT_EQ(strip[0].colour, 0x004F4FFFu);
        streaks.Render();
        ASSERT_EQ(m_device->m_primitives.size(), 50u);
        // Alpha is read again after Render, so this also requires that drawing leaves the jitter
        // as it was.
        EXPECT_EQ(m_device->m_primitives[0].vertices[0].colour,
                  static_cast<uint32_t>(255.0f * streaks.Alpha()) << 24 | 0x7F7FFFu);
        // The device keeps adding primitives, and the count of 50 must hold afresh for the next
        // row.
        m_device->m_primitives.clear();
    }
    // Updates draw the jitter from the game's sequence: always within ±0.15.
    int streakSteps = 0;
    int cylinderSteps = 0;
    streaks.SetElapsedTime(0.0f);
    cylinder.SetElapsedTime(0.0f);
    // The two lives differ in length, so each glow is stepped and counted only while it is active
    // itself.
    while (streaks.IsActive() || cylinder.IsActive())
    {
        if (streaks.IsActive())
        {
            streaks.Update();
            ++streakSteps;
            EXPECT_LE(std::fabs(streaks.GetJitter()), 0.15f + 1e-6f);
            EXPECT_GE(streaks.Alpha(), 0.0f);
            EXPECT_LE(streaks.Alpha(), 1.0f);
        }
        if (cylinder.IsActive())
        {
            cylinder.Update();
            ++cylinderSteps;
            EXPECT_LE(std::fabs(cylinder.GetJitter()), 0.15f + 1e-6f);
        }
    }
    // Sixteen steps make 4 s and twenty make 5 s; each glow ends on the step after that.
    EXPECT_EQ(streakSteps, 17);
    EXPECT_EQ(cylinderSteps, 21);
}

TEST_F(ovMechBossExplosionTest, TheStreaksPointUpwardsFromTheCentreTheSameEveryFrame)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    ovMechBossStreakyGlow glow;
    ASSERT_NE(glow.GetStateBlock(), nullptr);
    EXPECT_FALSE(glow.GetStateBlock()->GetDepthWrite());
    glow.Begin(at);
    for (int frame = 0; frame < 2; ++frame)
    {
        glow.Render();
        ASSERT_EQ(m_device->m_primitives.size(), 50u);
        for (int i = 0; i < 50; ++i)
        {
            SCOPED_TRACE(i);
            const std::vector<spPrimitiveVertex>& v = m_device->m_primitives[i].vertices;
            // Corners 0 and 2 lie on either side of the root, 1 and 3 on either side of the tip.
            // Taking midpoints cancels the width, so the check does not depend on how the streak
            // is turned.
            const mlVector3D root(0.5f * (v[0].x + v[2].x), 0.5f * (v[0].y + v[2].y), 0.5f * (v[0].z + v[2].z));
            const mlVector3D tip(0.5f * (v[1].x + v[3].x), 0.5f * (v[1].y + v[3].y), 0.5f * (v[1].z + v[3].z));
            // Both frames are held against the same StreakEnd(i), so a streak that moved between
            // frames would miss it.
            const mlVector3D end = glow.StreakEnd(i);
            EXPECT_NEAR((root - at).Magnitude(), 0.0f, 1e-3f);
            EXPECT_NEAR((tip - end).Magnitude(), 0.0f, 1e-3f);
            // Ends lie from 0 to 10 above the centre and never below it, which makes the glow a
            // fan pointing up.
            EXPECT_GE(end.z, at.z);
            EXPECT_LE(end.z, at.z + 10.0f + 1e-4f);
            EXPECT_LE(std::fabs(end.x - at.x), 10.0f + 1e-4f);
        }
        m_device->m_primitives.clear();
    }
    const std::vector<std::string> log = Take();
    EXPECT_EQ(log.back(), "SetRenderOption 7 1");
}

TEST_F(ovMechBossExplosionTest, TheCylinderGlowIsThirtyFinsFromTheAxisToRadiusFifteenWithoutTextureCoordinates)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    ovMechBossCylinderGlow glow;
    glow.Begin(at);
    glow.Render();
    ASSERT_EQ(m_device->m_primitives.size(), 1u);
    EXPECT_EQ(m_device->m_primitives[0].type, spRenderPrimitive_TriangleStrip);
    const std::vector<spPrimitiveVertex>& v = m_device->m_primitives[0].vertices;
    // Thirty fins of four vertices each, all sent in a single strip.
    ASSERT_EQ(v.size(), 120u);
    for (size_t i = 0; i < 30; ++i)
    {
        // Fins stand 12 degrees apart. Fin 0 has its rim at (16, 2) and fin 15, half a turn on, at
        // (−14, 2); each runs from z = 3 up to 33.
        const float angle = 6.2831853f * static_cast<float>(i) / 30.0f;
        const std::vector<ovTest::Corner> fin = {{1.0f + 15.0f * std::cos(angle), 2.0f + 15.0f * std::sin(angle), 3.0f, 0, 0},
                                                 {1.0f, 2.0f, 3.0f, 0, 0},
                                                 {1.0f + 15.0f * std::cos(angle), 2.0f + 15.0f * std::sin(angle), 33.0f, 0, 0},
                                                 {1.0f, 2.0f, 33.0f, 0, 0}};
        ovTest::ExpectCorners(std::vector<spPrimitiveVertex>(v.begin() + 4 * static_cast<long>(i),
                                                             v.begin() + 4 * static_cast<long>(i) + 4),
                              fin);
    }
    EXPECT_EQ(Take().back(), "SetRenderOption 7 1");
}

TEST_F(ovMechBossExplosionTest, TheSwitcherSetsDepthWriteForItsSubtreeAndHandsItBack)
{
    // Regulated with depth write preferred off: the subtree draws with it on, then it is off again.
    ovRenderStateRegulations regulations;
    regulations.m_mode = ovRenderStateRegulations::Mode_Regulated;
    regulations.m_preference[ovRegulatedRenderOption_DepthWrite] = ovRenderStateRegulations::Preference_Off;
    ASSERT_TRUE(m_environment.PushRegulations(regulations));
    // Drops whatever the push itself sent to the device, since the comparisons below expect
    // exactly one call each.
    Take();
    ovSetDepthWriteEnableSwitcher switcher;
    switcher.PreRenderTree();
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderOption 7 1"}));
    switcher.PostRenderTree();
    // The option goes back to what the regulations prefer, which is off here, so the 0 shows that
    // the switcher's override has ended.
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetRenderOption 7 0"}));
    // Popped only after PostRenderTree, which needs these regulations in force to hand the option
    // back to them.
    m_environment.PopRegulations();
}
