// The Zazadi lightning bolt on the recording device and through the console device, the camera at
// (-50, 0, 0) looking along +x: strands that end on their end points (the second in even steps), the
// texture cycle, the narrowing main ribbon over the fading glow, the bolt's end, and its pixels.

#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace zazadiElectricityBoltTest
{

using BoltPrimitive = ovTest::PrimitiveDevice::Primitive;

// Follows one lightning bolt through three stages: the curve segments Begin lays out, the ribbons
// Render sends to the recording device, and the pixels of a finished picture. Begin takes two
// start points, two end points and the traits; Update then advances the time, the texture row and
// the fade until the bolt goes inactive. Each drawn bolt gives two strips, the main ribbon first
// and the glow second, with vertices in pairs across the ribbon. Noise and step time are global,
// so the tests set both to known values and put the step time back afterwards.
const spColor c_core(0.75f, 0.65f, 1.0f, 0.5f);
const spColor c_glow(0.454902f, 0.454902f, 0.756863f, 1.0f);

// The second argument is the life in seconds and the fourth the half width the main ribbon starts
// from, as the tests below measure them.
ovZazadiElectricityBoltTraits SurfaceTraits()
{
    return ovZazadiElectricityBoltTraits(c_core, 0.35f, 0.7853982f, 0.1f, c_glow);
}

// The noise table of a seeded sequence of its own for the test's life, whatever earlier tests left.
class SeededNoise
{
public:
    // The state is set before Startup, which is handed Draw as its source of numbers. Any table
    // already present is shut down first, so the sequence starts from 216 each time.
    SeededNoise()
    {
        if (utNoise::IsInitialised())
            utNoise::Shutdown();
        s_state = 216u;
        utNoise::Startup(&Draw);
    }
    // The table is left shut down, not restored. Two of these must not overlap, since the first to
    // go would take the table from the other.
    ~SeededNoise() { utNoise::Shutdown(); }

private:
    // A linear congruential step that wraps at 32 bits and returns the upper half, because the low
    // bits of such a generator repeat after short periods. From 216 the first value is 32594.
    static uint32_t Draw()
    {
        s_state = s_state * 1103515245u + 12345u;
        return s_state >> 16 & 0xFFFFu;
    }
    // Static because Draw is passed as a plain function and has no object to read it from.
    static inline uint32_t s_state = 0;
};

float Distance(const mlVector3D& a, const mlVector3D& b)
{
    return (a - b).Magnitude();
}

// The two vertices of a pair lie on opposite sides of the ribbon, so half their distance is the
// half width.
float HalfWidth(const spPrimitiveVertex& a, const spPrimitiveVertex& b)
{
    return 0.5f * Distance(mlVector3D(a.x, a.y, a.z), mlVector3D(b.x, b.y, b.z));
}

class ovZazadiElectricityBoltTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_random.Seed(216);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    std::vector<BoltPrimitive> Drawn(ovZazadiElectricityBolt& bolt)
    {
        // Earlier primitives are cleared and the list is returned by value, so a result holds one
        // render and outlives the next.
        m_device->m_primitives.clear();
        BeginRender();
        bolt.Render();
        EndRender();
        return m_device->m_primitives;
    }
    void Steps(ovZazadiElectricityBolt& bolt, int n)
    {
        for (int i = 0; i < n; ++i)
            bolt.Update();
    }

    shRandom m_random;
    SeededNoise m_noise;
    ovRegulatedRenderStateEnvironment m_environment;
    float m_savedStep = 0.0f;
};

TEST_F(ovZazadiElectricityBoltTest, BothStrandsEndOnTheirPointsTheSecondInEvenSteps)
{
    struct Case
    {
        mlVector3D start1, start2, end1, end2;
    };
    const Case cases[] = {
        {{0.0f, -5.0f, 0.0f}, {0.0f, -5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 4.0f}, {-6.0f, 0.5f, 9.0f}, {-6.0f, 1.5f, 9.0f}},
        // Along the camera's z (the world's z without a game view): the side axis falls back.
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}},
    };
    for (const Case& c : cases)
    {
        ovZazadiElectricityBolt bolt;
        bolt.Begin(c.start1, c.start2, c.end1, c.end2, SurfaceTraits());
        ASSERT_EQ(bolt.GetSegmentCount(), 8);
        const mlVector3D starts[2] = {c.start1, c.start2};
        const mlVector3D ends[2] = {c.end1, c.end2};
        for (int strand = 0; strand < 2; ++strand)
        {
            // The start must match exactly, while the end allows for the rounding of evaluating
            // the curve at 1.
            EXPECT_EQ(Distance(bolt.GetSegment(0, strand).PositionAtTime(0.0f), starts[strand]), 0.0f);
            EXPECT_LT(Distance(bolt.GetSegment(7, strand).PositionAtTime(1.0f), ends[strand]), 1e-5f);
            mlVector3D p = starts[strand];
            for (int j = 0; j < 7; ++j)
            {
                const mlVector3D next = bolt.GetSegment(j, strand).PositionAtTime(1.0f);
                EXPECT_LT(Distance(bolt.GetSegment(j + 1, strand).PositionAtTime(0.0f), next), 1e-5f);
                // The remaining length shared among the remaining segments; the first strand 0.5 to 1 of it.
                const float share = Distance(ends[strand], p) / static_cast<float>(8 - j);
                const float step = Distance(next, p);
                if (strand == 1)
                    EXPECT_NEAR(step, share, 1e-4f * (1.0f + share)) << j;
                else
                {
                    EXPECT_GE(step, 0.5f * share - 1e-4f) << j;
                    EXPECT_LE(step, share + 1e-4f) << j;
                }
                p = next;
            }
        }
    }
}

TEST_F(ovZazadiElectricityBoltTest, AZeroStrandGivesFinitePointsAtItsPoint)
{
    ovZazadiElectricityBolt bolt;
    const mlVector3D at(2.0f, 3.0f, 4.0f);
    bolt.Begin(at, at, at, at, SurfaceTraits());
    // A strand of no length has no direction to normalise. An exact distance of zero also rules
    // out NaN, which would compare unequal.
    for (int j = 0; j < 8; ++j)
        for (float t : {0.0f, 0.5f, 1.0f})
            EXPECT_EQ(Distance(bolt.PathPoint(j, t), at), 0.0f) << j;
    const std::vector<BoltPrimitive> drawn = Drawn(bolt);
    for (const BoltPrimitive& p : drawn)
        for (const spPrimitiveVertex& v : p.vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(ovZazadiElectricityBoltTest, OneTextureCycleRunsTheRowsOfTheSecondTextureThenTheFirst)
{
    ovZazadiElectricityBolt bolt;
    // A life of 10 seconds keeps the bolt active through all nine frames.
    bolt.Begin({0.0f, -5.0f, 0.0f}, {0.0f, -5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 0.0f},
               ovZazadiElectricityBoltTraits(c_core, 10.0f, 0.7853982f, 0.1f, c_glow));
    struct Row
    {
        int block; // 0 "ZazadiElectricity02", 1 "ZazadiElectricity01"
        int r;
    };
    // The cycle has eight entries and the ninth is the first again. Row r spans u from 1 - 0.25r
    // down by 0.25: row 3 covers 0.25 to 0, and row -1 covers 1.25 to 1.
    const Row rows[] = {{0, -1}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {0, -1}};
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ(bolt.GetMainBlock(), bolt.GetBlock(rows[k].block)) << k;
        const std::vector<BoltPrimitive> drawn = Drawn(bolt);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_FLOAT_EQ(drawn[0].vertices[0].u, 1.0f - 0.25f * static_cast<float>(rows[k].r)) << k;
        EXPECT_FLOAT_EQ(drawn[0].vertices[1].u, 1.0f - 0.25f * static_cast<float>(rows[k].r + 1)) << k;
        bolt.Update();
    }
}

TEST_F(ovZazadiElectricityBoltTest, TheMainRibbonNarrowsWhileTheGlowKeepsItsWidthAndFades)
{
    ovZazadiElectricityBolt bolt;
    bolt.Begin(
        {0.0f, -40.0f, 0.0f}, {0.0f, -40.0f, 0.0f}, {0.0f, 40.0f, 0.0f}, {0.0f, 40.0f, 0.0f},
        ovZazadiElectricityBoltTraits(c_core, 1.0f, 0.7853982f, 0.4f, spColor(1.0f, 1.0f, 1.0f, 1.0f)));
    // The steps add up and are taken after the checks, so the four passes see the bolt after 0, 0,
    // 6 and 21 updates.
    for (int steps : {0, 6, 15, 27})
    {
        const float life = bolt.GetTime() / bolt.GetLife();
        const std::vector<BoltPrimitive> drawn = Drawn(bolt);
        ASSERT_EQ(drawn.size(), 2u);
        // 33 pairs are four for each of the 8 segments plus the end point; the glow's 9 pairs are
        // one per segment plus the end.
        ASSERT_EQ(drawn[0].vertices.size(), 66u);
        ASSERT_EQ(drawn[1].vertices.size(), 18u);
        float widest = 0.0f;
        for (size_t i = 0; i < 66; i += 2)
            widest = std::max(widest, HalfWidth(drawn[0].vertices[i], drawn[0].vertices[i + 1]));
        // Single pairs may be narrower, so the widest is bounded from both sides. After 6 updates
        // a fifth of the life is gone, and it must lie between 0.16 and 0.32.
        EXPECT_LE(widest, (1.0f - life) * 0.4f + 1e-4f) << steps;
        EXPECT_GT(widest, 0.5f * (1.0f - life) * 0.4f) << steps;
        // The first glow pair, ten units from the next point: the full width of 1.
        EXPECT_NEAR(HalfWidth(drawn[1].vertices[0], drawn[1].vertices[1]), 1.0f, 1e-4f) << steps;
        const uint32_t alpha = drawn[1].vertices[0].colour >> 24;
        // The glow's alpha may vary within a band that shrinks with the remaining life: 127 to 195
        // at the start, about 101 to 156 after 6 updates.
        EXPECT_GE(static_cast<float>(alpha), (1.0f - life) * 128.0f - 1.0f) << steps;
        EXPECT_LE(static_cast<float>(alpha), (1.0f - life) * 195.0f) << steps;
        // The end point in opaque white on the main ribbon.
        EXPECT_EQ(drawn[0].vertices[65].colour, 0xFFFFFFFFu);
        Steps(bolt, steps);
    }
}

TEST_F(ovZazadiElectricityBoltTest, TheBoltEndsOnceItsTimeExceedsItsLife)
{
    struct Case
    {
        float life;
        int steps;
    };
    // The time must pass the life, not just reach it: 15 steps make 0.5, so a life of 0.5 ends at
    // the sixteenth, and 0.35 ends at the eleventh, at about 0.367.
    for (const Case& c : {Case{0.35f, 11}, Case{0.125f, 4}, Case{0.5f, 16}})
    {
        ovZazadiElectricityBolt bolt;
        bolt.Begin({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {0.0f, 4.0f, 0.0f},
                   ovZazadiElectricityBoltTraits(c_core, c.life, 0.39f, 0.2f, c_glow));
        int steps = 0;
        // The limit of 100 turns a bolt that never ends into a failed count instead of a hang.
        while (bolt.IsActive() && steps < 100)
        {
            bolt.Update();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.life;
    }
}

TEST_F(ovZazadiElectricityBoltTest, AnIdleBoltDrawsNothing)
{
    // Without Begin there are no segments, and Render has to cope with that.
    ovZazadiElectricityBolt bolt;
    EXPECT_EQ(bolt.GetSegmentCount(), 0);
    EXPECT_TRUE(Drawn(bolt).empty());
}

using ovZazadiElectricityBoltPictureTest = ovTest::ScenePictureFixture;

TEST_F(ovZazadiElectricityBoltPictureTest, TheBoltLightsPixelsNearItsLineAndNoneFarOff)
{
    shRandom random;
    random.Seed(7);
    // Must stay in scope until the bolt has been drawn, as its destructor removes the noise table.
    const SeededNoise noise;
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(1.0f / 30.0f);
    ovZazadiElectricityBolt bolt;
    const mlVector3D from(0.0f, -8.0f, 0.0f);
    const mlVector3D to(0.0f, 8.0f, 0.0f);
    bolt.Begin(from, from, to, to,
               ovZazadiElectricityBoltTraits(spColor(1.0f, 1.0f, 1.0f, 1.0f), 0.35f, 0.7853982f, 0.3f,
                                             spColor(0.5f, 0.5f, 1.0f, 1.0f)));
    auto picture = Draw([&] { bolt.Render(); });
    // The path's own points lit; nothing 6 above or below the line.
    int lit = 0;
    // Samples the middle of each segment, where the path may have strayed from the straight line;
    // one of the eight may miss.
    for (int j = 0; j < 8; ++j)
        lit += At(*picture, bolt.PathPoint(j, 0.5f)) != 0u ? 1 : 0;
    EXPECT_GE(lit, 7);
    for (float y : {-6.0f, 0.0f, 6.0f})
    {
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, y, 6.0f)), 0u) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, y, -6.0f)), 0u) << y;
    }
    // Four units beyond the end point, so the bolt does not overshoot its line.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 12.0f, 0.0f)), 0u);
    // Restored by hand, because this fixture does not do it. The checks above are all EXPECT,
    // which carry on after a failure, so this line is still reached.
    ovGame::SetStepTime(savedStep);
}

} // namespace zazadiElectricityBoltTest
