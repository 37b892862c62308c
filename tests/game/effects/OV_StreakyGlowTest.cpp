// Streaky glows on the recording device, the camera at (-50, 0, 0) looking along +x: each streak is one
// four-vertex strip of the cylindrical sprite stream, from the centre out along its direction. The
// bursts' seeds, their directions and lengths, the render states around the draw, and the generic
// glow's animation and end.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "shell/SH_Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// One drawn strip reduced to a line, so tests can compare directions and lengths without handling
// the width of the strip.
struct Streak
{
    mlVector3D start;
    mlVector3D direction;
    float length;
    // Taken from the strip's first vertex only, in the device's own colour encoding; compare it
    // with ovNativeColour of an ARGB value.
    uint32_t native;
};

class ovSphereStreakyGlowTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // The step time is global to the game, so a test that changes it would affect later ones
        // unless TearDown puts this value back.
        m_savedStep = ovGame::GetStepTime();
        BeginRender();
        // Drops what BeginRender logged, so a test's next Take holds only its own calls.
        Take();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    // The streaks drawn since the last call: start and end are the middles of the strip's two ends.
    std::vector<Streak> Streaks()
    {
        std::vector<Streak> streaks;
        for (const std::vector<ovTest::StreamVertex>& strip : m_device->m_recorder.m_strips)
        {
            EXPECT_EQ(strip.size(), 4u);
            // Vertices 0 and 1 are the two corners at the inner end, 2 and 3 those at the outer
            // end; averaging each pair cancels the width.
            const mlVector3D a(0.5f * (strip[0].x + strip[1].x), 0.5f * (strip[0].y + strip[1].y),
                               0.5f * (strip[0].z + strip[1].z));
            const mlVector3D b(0.5f * (strip[2].x + strip[3].x), 0.5f * (strip[2].y + strip[3].y),
                               0.5f * (strip[2].z + strip[3].z));
            mlVector3D d = b - a;
            // The length has to be read before Normalise, which overwrites d with a unit vector.
            const float length = d.Magnitude();
            d.Normalise();
            streaks.push_back({a, d, length, strip[0].nativeColour});
        }
        // Emptying the recorder makes each call return only the strips drawn after the previous
        // one, which is how the tests tell one Render from the next.
        m_device->m_recorder.m_strips.clear();
        return streaks;
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

// Adds nothing to the fixture; it gives the generic glow's tests a suite name of their own.
class ovGenericStreakyGlowTest : public ovSphereStreakyGlowTest
{
};

} // namespace

TEST_F(ovSphereStreakyGlowTest, OneGlowDrawsTheSameBurstEveryFrameAndTwoBegunTogetherDiffer)
{
    // A copy of the generator's state, taken before either Begin, so it predicts the seeds without
    // disturbing the real sequence. Each Begin draws the direction seed and then the length seed,
    // so b's direction seed is the third draw.
    shRandomGenerator expected(m_random.GetGenerator().GetState());
    ovSphereStreakyGlow a;
    ovSphereStreakyGlow b;
    a.Begin(mlVector3D(1.0f, 2.0f, 3.0f));
    b.Begin(mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a.GetDirectionSeed(), expected.Get());
    EXPECT_EQ(a.GetLengthSeed(), expected.Get());
    EXPECT_EQ(b.GetDirectionSeed(), expected.Get());

    a.Render();
    const std::vector<Streak> first = Streaks();
    a.Render();
    const std::vector<Streak> again = Streaks();
    b.Render();
    const std::vector<Streak> other = Streaks();
    ASSERT_EQ(first.size(), 50u);
    ASSERT_EQ(again.size(), 50u);
    ASSERT_EQ(other.size(), 50u);
    int differ = 0;
    for (size_t i = 0; i < 50; ++i)
    {
        // Exact equality is right here: both frames replay the same seed through the same
        // arithmetic.
        EXPECT_EQ(again[i].direction.x, first[i].direction.x);
        EXPECT_EQ(again[i].direction.z, first[i].direction.z);
        differ += (other[i].direction - first[i].direction).Magnitude() > 1e-3f ? 1 : 0;
        // Every streak starts at the centre; the start lengths are equal.
        EXPECT_NEAR((first[i].start - a.GetCentre()).Magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR(first[i].length, 50.0f, 1e-3f);
    }
    // A few near-equal pairs out of 50 are tolerated, since two different seeds may still give
    // close directions by chance.
    EXPECT_GT(differ, 45);

    // The first direction is the direction sequence's first three draws, z first.
    shRandomGenerator directions(a.GetDirectionSeed());
    // Maps a draw of 0..65535 onto -1..1: 0 gives -1 and 65535 gives 1. Each draw is its own
    // statement because C++ leaves the evaluation order of constructor arguments in parentheses
    // open, and the order z, y, x matters.
    const float z = -1.0f + 2.0f * static_cast<float>(directions.Get()) / 65535.0f;
    const float y = -1.0f + 2.0f * static_cast<float>(directions.Get()) / 65535.0f;
    const float x = -1.0f + 2.0f * static_cast<float>(directions.Get()) / 65535.0f;
    mlVector3D d(x, y, z);
    d.Normalise();
    EXPECT_NEAR((first[0].direction - d).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(ovSphereStreakyGlowTest, TheSphereGlowFiltersByPointAndPutsTheStatesBack)
{
    ovRegulatedRenderStateEnvironment environment;
    Take();
    ovSphereStreakyGlow sphere;
    sphere.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    sphere.SetColour(spColor(1.0f, 0.0f, 0.0f, 0.5f));
    sphere.Render();
    const std::vector<std::string> log = Take();
    // Index of the first matching line, or the log's size when there is none, so a missing line
    // sorts after every line present.
    const auto at = [&log](const std::string& line)
    { return std::find(log.begin(), log.end(), line) - log.begin(); };
    const std::string bilinear =
        "SetRenderState 7 " + std::to_string(ovRenderStateDefault::TextureFilterMode);
    ASSERT_LT(at("SetRenderState 7 0"), static_cast<std::ptrdiff_t>(log.size()));
    EXPECT_LT(at("SetRenderState 7 0"), at("StartTriStripSet"));
    EXPECT_LT(at("EndTriStripSet"), at("SetRenderOption 7 1"));
    EXPECT_LT(at("SetRenderOption 7 1"), at(bilinear));
    // Bounds the chain above: the end of the strips, the option and the restored filter are in
    // ascending order, so if the last is in the log, all three are.
    EXPECT_LT(at(bilinear), static_cast<std::ptrdiff_t>(log.size()));
    const std::vector<Streak> streaks = Streaks();
    ASSERT_EQ(streaks.size(), 50u);
    // Alpha 0.5 becomes 0.5 * 255 = 127.5, cut to 127, which is 0x7F; full red is 0xFF.
    EXPECT_EQ(streaks[0].native, ovNativeColour(0x7FFF0000u));

    // The hemisphere glow leaves the filter alone.
    ovHemisphereStreakyGlow hemisphere;
    hemisphere.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    hemisphere.Render();
    const std::vector<std::string> second = Take();
    // rfind from position 0 is a prefix test, so setting state 7 to whatever value would count.
    EXPECT_EQ(std::count_if(second.begin(), second.end(),
                            [](const std::string& line) { return line.rfind("SetRenderState 7 ", 0) == 0; }),
              0);
    EXPECT_NE(std::find(second.begin(), second.end(), "SetRenderOption 7 1"), second.end());
}

TEST_F(ovSphereStreakyGlowTest, HemisphereStreaksLeanTowardsTheFacingAndAZeroFacingFillsTheCube)
{
    const struct
    {
        // Not normalised: half of it is added to an offset of -0.5..0.5 per axis, so a longer
        // facing gives a narrower burst. With z = 4 the sum is 1.5..2.5, never negative; with zero
        // only the offset remains.
        mlVector3D facing;
        bool allUp;
    } cases[] = {{{0.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, 4.0f}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.facing.z);
        ovHemisphereStreakyGlow glow;
        glow.SetStreakCount(200);
        glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), c.facing);
        glow.Render();
        const std::vector<Streak> streaks = Streaks();
        ASSERT_EQ(streaks.size(), 200u);
        int negative[3] = {};
        // Created once, outside the loop: the streaks share one sequence, three draws each, so
        // they must be checked in the order drawn.
        shRandomGenerator directions(glow.GetDirectionSeed());
        for (const Streak& s : streaks)
        {
            negative[0] += s.direction.x < 0.0f ? 1 : 0;
            negative[1] += s.direction.y < 0.0f ? 1 : 0;
            negative[2] += s.direction.z < 0.0f ? 1 : 0;
            const float z = -0.5f + static_cast<float>(directions.Get()) / 65535.0f;
            const float y = -0.5f + static_cast<float>(directions.Get()) / 65535.0f;
            const float x = -0.5f + static_cast<float>(directions.Get()) / 65535.0f;
            mlVector3D d = c.facing * 0.5f + mlVector3D(x, y, z);
            d.Normalise();
            EXPECT_NEAR((s.direction - d).Magnitude(), 0.0f, 1e-4f);
        }
        // Neither facing has an x or y part, so about 100 of the 200 streaks should be negative on
        // these axes; 50 leaves ample room for chance.
        EXPECT_GT(negative[0], 50);
        EXPECT_GT(negative[1], 50);
        if (c.allUp)
            EXPECT_EQ(negative[2], 0);
        else
            EXPECT_GT(negative[2], 50);
    }
}

TEST_F(ovGenericStreakyGlowTest, ColourLengthAndWidthMoveOverTheDurationWithStreaksOfThreeQuartersToAll)
{
    // Declared before the glow, so it is destroyed after it.
    ovRenderStateBlockArchive blocks;
    ovGenericStreakyGlow glow;
    EXPECT_EQ(glow.GetStateBlock(), ovGenericStreakyGlow::s_stateBlock);
    ASSERT_NE(glow.GetStateBlock(), nullptr);
    glow.SetStreakCount(400);
    // A quarter of the one-second duration, and exact in binary, which allows the exact
    // comparisons below.
    ovGame::SetStepTime(0.25f);
    glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), spColor(1.0f, 0.0f, 0.0f, 1.0f), spColor(0.0f, 0.0f, 1.0f, 0.0f),
               1.0f, 10.0f, 20.0f, 1.0f, 3.0f);
    EXPECT_EQ(glow.GetLengthMaximum(), 10.0f);
    // The shortest streak is three quarters of the longest: 0.75 * 10 = 7.5.
    EXPECT_EQ(glow.GetLengthMinimum(), 7.5f);
    EXPECT_EQ(glow.GetWidth(), 1.0f);
    glow.Update();
    glow.Update();
    // Half way.
    EXPECT_EQ(glow.GetColour().r, 0.5f);
    EXPECT_EQ(glow.GetColour().b, 0.5f);
    EXPECT_EQ(glow.GetColour().a, 0.5f);
    // 10 + 0.5 * (20 - 10) = 15, and the minimum follows as 0.75 * 15 = 11.25.
    EXPECT_EQ(glow.GetLengthMaximum(), 15.0f);
    EXPECT_EQ(glow.GetLengthMinimum(), 11.25f);
    EXPECT_EQ(glow.GetWidth(), 2.0f);
    glow.Render();
    // Both start beyond the expected range, so the first streak replaces them.
    float shortest = 100.0f;
    float longest = 0.0f;
    for (const Streak& s : Streaks())
    {
        shortest = std::min(shortest, s.length);
        longest = std::max(longest, s.length);
    }
    EXPECT_GE(shortest, 11.25f - 1e-3f);
    EXPECT_LE(longest, 15.0f + 1e-3f);
    // With 400 streaks spread over 11.25..15, some should fall within 0.25 of either end; this
    // shows the range is filled, not merely respected.
    EXPECT_LT(shortest, 11.5f);
    EXPECT_GT(longest, 14.75f);

    // The third step reaches 0.75 and the glow lives on; the fourth reaches the full duration and
    // ends it.
    glow.Update();
    EXPECT_TRUE(glow.IsActive());
    glow.Update();
    EXPECT_FALSE(glow.IsActive());
}

TEST_F(ovGenericStreakyGlowTest, AGlowWithoutDurationEndsInItsFirstUpdate)
{
    // In the second case elapsed time over duration would be 0/0, and in the third the duration is
    // already behind.
    const struct
    {
        float duration;
        float step;
    } cases[] = {{0.0f, 1.0f / 30.0f}, {0.0f, 0.0f}, {-1.0f, 1.0f / 30.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.duration << " " << c.step);
        ovGame::SetStepTime(c.step);
        ovGenericStreakyGlow glow;
        glow.Begin(mlVector3D(0.0f, 0.0f, 0.0f), spColorWhite, spColorWhite, c.duration, 1.0f, 1.0f, 0.1f,
                   0.1f);
        // Begin leaves even such a glow active; it is Update that ends it.
        ASSERT_TRUE(glow.IsActive());
        glow.Update();
        EXPECT_FALSE(glow.IsActive());
        // NaN equals nothing, so this would also catch a length spoiled by dividing by the zero
        // duration.
        EXPECT_EQ(glow.GetLengthMaximum(), 1.0f);
    }
}
