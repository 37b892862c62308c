/*
 * Compares the noise with a plain trilinear blend of the same lattice values and with a few fixed
 * results, then checks its range, its smoothness and extreme coordinates. The fixture resets the
 * generator and fills the table before each test and shuts the noise down afterwards, so the tests
 * see the same table in whatever order they run. The death tests stay outside the fixture because
 * they need the noise not to be started.
 */
#include "support/UT_Noise.h"

#include "support/KSW_Memory.h"

#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The game's generator from its seed, as a plain function for Startup.
uint32_t s_state = 1234;
// The mask keeps 16 bits, so a draw lies in 0..65535. From 1234 the first one is 3889861 & 0xFFFF
// = 23237, which becomes a table value of about -0.291.
uint32_t Draw()
{
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

// Runs from 0 to 1 with zero slope at both ends, which is what makes neighbouring cells join
// smoothly. For f = 0.25 it gives 0.0625 * 2.5 = 0.15625.
float Smooth(float f)
{
    return f * f * (3.0f - 2.0f * f);
}

// The noise by the textbook trilinear blend of the lattice values.
float Reference(float x, float y, float z)
{
    // The casts cut towards zero, so a negative coordinate leaves a negative fraction. They are
    // defined only for values that fit an int, so larger coordinates must not be passed here.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y), iz = static_cast<int>(z);
    const float sx = Smooth(x - static_cast<float>(ix)), sy = Smooth(y - static_cast<float>(iy)),
                sz = Smooth(z - static_cast<float>(iz));
    // The indices are the x, y and z offsets of the cell's corners. The blend removes x first,
    // then y, then z.
    float corner[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c)
                corner[a][b][c] = utNoise::GetLatticeValue(ix + a, iy + b, iz + c);
    float along[2][2];
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c)
            along[b][c] = corner[0][b][c] + sx * (corner[1][b][c] - corner[0][b][c]);
    const float low = along[0][0] + sy * (along[1][0] - along[0][0]);
    const float high = along[0][1] + sy * (along[1][1] - along[0][1]);
    return low + sz * (high - low);
}

// Called inside the death statements, so the report reaches the stream the matcher reads and only
// the child process is changed.
void RouteFatalToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

class utNoiseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state carries on from one test to the next, so it must be reset before Startup draws
        // from it.
        s_state = 1234;
        utNoise::Startup(&Draw);
    }
    void TearDown() override { utNoise::Shutdown(); }
};

} // namespace

TEST_F(utNoiseTest, StartupFillsTheTableFromSuccessiveDraws)
{
    EXPECT_TRUE(utNoise::IsInitialised());
    // Repeats the generator beside the real one. The exact comparison needs the same order of
    // float operations, including the multiplication by 1/65535 in place of a division.
    uint32_t state = 1234;
    for (int i = 0; i < utNoise::c_tableSize; ++i)
    {
        state = (state * 3141u + 13867u) & 0xFFFFu;
        ASSERT_EQ(utNoise::GetTableValue(i), -1.0f + 2.0f * static_cast<float>(state) * (1.0f / 65535.0f))
            << i;
    }
    // A second start-up after a shutdown draws a new table.
    utNoise::Shutdown();
    EXPECT_FALSE(utNoise::IsInitialised());
    // The generator is not reset here, so the new table continues with the draw after the first
    // table's last one, and the local state follows it.
    utNoise::Startup(&Draw);
    state = (state * 3141u + 13867u) & 0xFFFFu;
    EXPECT_EQ(utNoise::GetTableValue(0), -1.0f + 2.0f * static_cast<float>(state) * (1.0f / 65535.0f));
}

TEST_F(utNoiseTest, LatticeIndicesWrapModulo256)
{
    for (int x : {0, 3, 200})
    {
        EXPECT_EQ(utNoise::GetLatticeValue(x, 7, 11), utNoise::GetLatticeValue(x + 256, 7 - 512, 11 + 256));
        EXPECT_EQ(utNoise::GetLatticeValue(x - 256, 7, 11), utNoise::GetLatticeValue(x, 7, 11));
    }
    EXPECT_EQ(utNoise::GetLatticeValue(-1, -1, -1), utNoise::GetLatticeValue(255, 255, 255));
}

TEST_F(utNoiseTest, ValuesAtKnownPoints)
{
    struct Case
    {
        float x, y, z;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},  {5.0f, 9.0f, 200.0f},   {0.5f, 0.5f, 0.5f},       {1.25f, 2.75f, 3.5f},
        {10.1f, 0.9f, 7.3f}, {255.5f, 255.5f, 1.0f}, {300.25f, 17.0f, 0.125f}, {1e6f, 2.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(utNoise::GetNoise({c.x, c.y, c.z}), Reference(c.x, c.y, c.z), 1e-6f)
            << c.x << " " << c.y << " " << c.z;
    // Pinned values of the game's permutation with the table drawn from seed 1234.
    const struct
    {
        mlVector3D p;
        float value;
    } pinned[] = {{{0.5f, 0.5f, 0.5f}, -0.1400091f},
                  {{1.25f, 2.75f, 3.5f}, -0.02447617f},
                  {{10.1f, 0.9f, 7.3f}, 0.5529474f},
                  {{-2.5f, 3.25f, -0.75f}, -0.7994596f}};
    // Reference reads its corners through GetLatticeValue, so it would agree with a changed
    // permutation or table. These fixed numbers would not.
    for (const auto& c : pinned)
        EXPECT_NEAR(utNoise::GetNoise(c.p), c.value, 1e-6f) << c.p.x;
    EXPECT_NEAR(utNoise::GetLatticeValue(17, -3, 200), -0.5981384f, 1e-6f);
    // At lattice points the value is the lattice value itself.
    EXPECT_EQ(utNoise::GetNoise({4.0f, 8.0f, 15.0f}), utNoise::GetLatticeValue(4, 8, 15));
    // The blending constants set the weight curve: k2 = 0, k3 = 1 gives s = f².
    const float f = 0.5f;
    // With y and z at zero only the edge between lattice points 0 and 1 along x counts. The weight
    // there is 0.25, where the usual curve would give 0.5.
    const float plain = utNoise::GetNoiseInternalPS2({f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 0}, {1, 1, 1, 0});
    const float h0 = utNoise::GetLatticeValue(0, 0, 0), h1 = utNoise::GetLatticeValue(1, 0, 0);
    EXPECT_NEAR(plain, h0 + f * f * (h1 - h0), 1e-6f);
}

TEST_F(utNoiseTest, StaysInRangeAndIsSmoothAtTheLattice)
{
    for (int i = 0; i < 4000; ++i)
    {
        // The x values climb to about 692, so the samples also cross the points where the lattice
        // repeats every 256.
        const mlVector3D p(static_cast<float>(i) * 0.173f, static_cast<float>(i % 97) * 0.61f,
                           static_cast<float>(i % 13) * 1.37f);
        const float value = utNoise::GetNoise(p);
        ASSERT_GE(value, -1.0f) << i;
        ASSERT_LE(value, 1.0f) << i;
    }
    // Zero slope at a lattice point: a step of e changes the value by about e², not e.
    const float at = utNoise::GetNoise({3.0f, 5.0f, 2.0f});
    for (float e : {1e-2f, 1e-3f})
    {
        // The weight near a lattice point is just under 3e², and two lattice values differ by at
        // most 2, which bounds the change by 6e²: 0.0006 for e = 0.01. Moving along two axes
        // doubles that.
        EXPECT_LE(std::fabs(utNoise::GetNoise({3.0f + e, 5.0f, 2.0f}) - at), 6.0f * e * e);
        EXPECT_LE(std::fabs(utNoise::GetNoise({3.0f, 5.0f + e, 2.0f + e}) - at), 12.0f * e * e);
    }
}

TEST_F(utNoiseTest, NegativeCoordinatesBlendTowardsTheCellAbove)
{
    // -0.25 truncates to 0: the weight of the cell above comes from f = -0.25.
    const float f = -0.25f;
    // The weight is 0.0625 * 3.5 = 0.21875, positive although f is negative, so the value leans
    // towards lattice point 1 and not -1.
    const float s = f * f * (3.0f - 2.0f * f);
    const float h0 = utNoise::GetLatticeValue(0, 4, 6), h1 = utNoise::GetLatticeValue(1, 4, 6);
    EXPECT_NEAR(utNoise::GetNoise({f, 4.0f, 6.0f}), h0 + s * (h1 - h0), 1e-6f);
    EXPECT_EQ(utNoise::GetNoise({-3.0f, 4.0f, 6.0f}), utNoise::GetLatticeValue(-3, 4, 6));
}

TEST_F(utNoiseTest, FarCoordinatesStayFiniteAndTheScratchpadIsReturned)
{
    const uint32_t freeBefore = kswScratchPad::s_alloc->GetPoolTotalFree();
    // Most of these lie outside the int range, while ±2147483520 are the floats of largest size
    // still inside it. Only finiteness is required this far out.
    for (float v : {3e9f, -3e9f, 1e30f, -3.4e38f, 2147483520.0f, -2147483520.0f})
    {
        const float value = utNoise::GetNoise({v, v, v});
        EXPECT_TRUE(std::isfinite(value)) << v;
    }
    // The pool's free total must be the same after the calls as before, so GetNoise may not keep
    // any scratchpad memory.
    EXPECT_EQ(kswScratchPad::s_alloc->GetPoolTotalFree(), freeBefore);
}

TEST(utNoiseDeathTest, StartupAndShutdownMustPair)
{
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            utNoise::Shutdown();
        },
        "utNoise::Shutdown\\(\\) -- Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            utNoise::Startup(&Draw);
            utNoise::Startup(&Draw);
        },
        "utNoise::Startup\\(\\) -- Startup/Shutdown mismatch");
}
