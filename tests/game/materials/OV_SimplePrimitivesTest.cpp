/*
 * Checks the sprites, bands and laser beam of ovSimplePrimitives through the vertices that the
 * test device records for them. The fixture starts the primitives, begins a render so that there
 * is a camera to face, and empties the call log before a test draws. The camera looks along +x
 * with z up, which makes +y its left; that is why flat shapes are expected in the plane x = 0.
 * Expected corners are written as x, y, z, u, v in strip order. The laser tests also depend on the
 * order in which its eight strips are drawn.
 */
#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_SimplePrimitives.h"

#include "shell/UT_ExecutionProfiler.h"

#include <cmath>

namespace
{

class ovSimplePrimitivesTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // Startup comes before BeginRender, and Take then throws away the calls logged by both, so
        // a later Take reports only what the test caused.
        ovSimplePrimitives::Startup();
        BeginRender();
        Take();
    }
    void TearDown() override
    {
        // The primitives are shut down while the fixture's device is still there.
        ovSimplePrimitives::Shutdown();
        PrimitiveFixture::TearDown();
    }

    // Uses the position only. The laser tests measure with it how far a cap's vertices lie from
    // the end of the beam.
    static float Distance(const spPrimitiveVertex& v, const mlVector3D& p)
    {
        return std::sqrt((v.x - p.x) * (v.x - p.x) + (v.y - p.y) * (v.y - p.y) + (v.z - p.z) * (v.z - p.z));
    }
};

} // namespace

TEST_F(ovSimplePrimitivesTest, TheLargeSpriteFacesTheCameraWithUToTheLeftAndVUp)
{
    // The size is half a side: 2 gives corners at -2 and 2, a square four units wide.
    ovSimplePrimitives::DrawLargeSprite({0.0f, 0.0f, 0.0f}, 2.0f, 0x80FF0000u);
    ASSERT_EQ(m_device->m_primitives.size(), 1u);
    EXPECT_EQ(m_device->m_primitives[0].type, spRenderPrimitive_TriangleStrip);
    ovTest::ExpectCorners(m_device->m_primitives[0].vertices,
                          {{0, -2, -2, 0, 0}, {0, 2, -2, 1, 0}, {0, -2, 2, 0, 1}, {0, 2, 2, 1, 1}});
    EXPECT_EQ(m_device->m_primitives[0].vertices[3].colour, 0x80FF0000u);
}

TEST_F(ovSimplePrimitivesTest, CylinderSpritesSpanTheBandTurnedToTheCamera)
{
    // The side of a band along y seen from -x is z.
    ovSimplePrimitives::DrawCylinderSprite({0, 0, 0}, {0, 10, 0}, 1.5f, 0xFFFFFFFFu,
                                           ovSimplePrimitives::m_fooFighterStateBlock);
    // Same band and corners as before, but the texture is turned: u now runs across the band and v
    // along it, from 1 at the start to 0 at the end. A null state block is accepted and changes no
    // position.
    ovSimplePrimitives::DrawSidewaysCylinderSprite({0, 0, 0}, {0, 10, 0}, 1.5f, 0xFFFFFFFFu, nullptr);
    ASSERT_EQ(m_device->m_primitives.size(), 2u);
    ovTest::ExpectCorners(
        m_device->m_primitives[0].vertices,
        {{0, 0, 1.5f, 0, 0}, {0, 10, 1.5f, 1, 0}, {0, 0, -1.5f, 0, 1}, {0, 10, -1.5f, 1, 1}});
    ovTest::ExpectCorners(
        m_device->m_primitives[1].vertices,
        {{0, 0, 1.5f, 0, 1}, {0, 10, 1.5f, 0, 0}, {0, 0, -1.5f, 1, 1}, {0, 10, -1.5f, 1, 0}});

    // No length: the side is the camera's up axis, not a normalised zero.
    ovSimplePrimitives::DrawCylinderSprite({1, 2, 3}, {1, 2, 3}, 1.0f, 0xFFFFFFFFu, nullptr);
    // Both ends coincide, so the corners fall together in pairs at z = 3 + 1 and 3 - 1.
    ovTest::ExpectCorners(m_device->m_primitives[2].vertices,
                          {{1, 2, 4, 0, 0}, {1, 2, 4, 1, 0}, {1, 2, 2, 0, 1}, {1, 2, 2, 1, 1}});
}

TEST_F(ovSimplePrimitivesTest, TheLaserBeamDrawsEightStripsWithCapsBeyondBothEnds)
{
    ovSimplePrimitives::DrawLaserBeam({0, 0, 0}, {0, 10, 0}, 1.0f, 2.0f, 0xFF0000FFu, 0x80FF0000u);
    const auto& drawn = m_device->m_primitives;
    ASSERT_EQ(drawn.size(), 8u);
    // Strip 0 is the glow's body and strip 1 the core's; the six with ten vertices are the caps,
    // three at each end.
    const size_t counts[8] = {8, 4, 10, 10, 10, 10, 10, 10};
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(drawn[i].type, spRenderPrimitive_TriangleStrip);
        EXPECT_EQ(drawn[i].vertices.size(), counts[i]) << i;
    }
    // Glow body: -w2 transparent, -w1 glow, along the side (0, 0, -1).
    ovTest::ExpectCorners(
        std::vector<spPrimitiveVertex>(drawn[0].vertices.begin(), drawn[0].vertices.begin() + 4),
        {{0, 0, 2, 0, 0}, {0, 10, 2, 0, 0}, {0, 0, 1, 0, 0}, {0, 10, 1, 0, 0}});
    // The outer edge has the glow's colour with its alpha set to 0, so the glow fades out from w1
    // to w2 without changing hue.
    EXPECT_EQ(drawn[0].vertices[0].colour, 0x00FF0000u);
    EXPECT_EQ(drawn[0].vertices[2].colour, 0x80FF0000u);
    EXPECT_EQ(drawn[1].vertices[0].colour, 0xFF0000FFu);
    // Caps: at B (strips 2, 3 and 6) beyond B, at A (4, 5 and 7) before A, of radius w1 and w2.
    for (size_t i : {2u, 3u, 6u})
        for (const spPrimitiveVertex& v : drawn[i].vertices)
            EXPECT_GE(v.y, 10.0f - 1e-4f) << i;
    for (size_t i : {4u, 5u, 7u})
        for (const spPrimitiveVertex& v : drawn[i].vertices)
            EXPECT_LE(v.y, 1e-4f) << i;
    // Strip 3 is the fading ring of the cap at B: its vertices lie on the circle of w1 or that of
    // w2, with none at the centre.
    for (const spPrimitiveVertex& v : drawn[3].vertices)
    {
        const float r = Distance(v, {0, 10, 0});
        EXPECT_TRUE(std::fabs(r - 1.0f) < 1e-3f || std::fabs(r - 2.0f) < 1e-3f) << r;
    }
    EXPECT_EQ(drawn[6].vertices[0].colour, 0xFF0000FFu);
}

TEST_F(ovSimplePrimitivesTest, ALaserOfNoLengthIsADiscAndANarrowGlowStillDraws)
{
    ovSimplePrimitives::DrawLaserBeam({0, 0, 0}, {0, 0, 0}, 1.0f, 2.0f, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // A reference to the device's list, so after the clear below it shows the strips of the second
    // beam.
    const auto& drawn = m_device->m_primitives;
    ASSERT_EQ(drawn.size(), 8u);
    // The two glow half discs: every point at the centre or at w1, one half above, one below.
    bool above = false;
    bool below = false;
    // With both ends in one place the half discs around them have to complete each other. Strips 2
    // and 4 are the inner glow caps; rim points beyond 0.5 on both sides of the centre show that
    // they do not cover the same half.
    for (size_t i : {2u, 4u})
        for (const spPrimitiveVertex& v : drawn[i].vertices)
        {
            const float r = Distance(v, {0, 0, 0});
            EXPECT_TRUE(r < 1e-4f || std::fabs(r - 1.0f) < 1e-3f) << r;
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            above = above || v.z > 0.5f;
            below = below || v.z < -0.5f;
        }
    EXPECT_TRUE(above && below);

    // Along the line of sight and with w2 < w1: still eight strips of finite vertices.
    m_device->m_primitives.clear();
    // The beam runs along x, straight away from the camera, so beam and line of sight give no
    // direction for its side. A fallback is needed to keep the vertices finite.
    ovSimplePrimitives::DrawLaserBeam({0, 0, 0}, {10, 0, 0}, 2.0f, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_EQ(drawn.size(), 8u);
    for (const auto& strip : drawn)
        for (const spPrimitiveVertex& v : strip.vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(ovSimplePrimitivesTest, WithTheLaserProfilingKeyOffNothingIsDrawnOrSet)
{
    utExecutionProfiler profiler;
    profiler.SetKeyState(utExecution_LaserBeamRender, utExecutionProfiler::KeyState_Off);
    profiler.BeginFrame();
    // Emptied again once the profiler's frame has begun, so that an empty log afterwards shows the
    // beam set no state before it gave up.
    Take();
    ovSimplePrimitives::DrawLaserBeam({0, 0, 0}, {0, 10, 0}, 1.0f, 2.0f, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(m_device->m_primitives.empty());
    profiler.EndFrame();
}
