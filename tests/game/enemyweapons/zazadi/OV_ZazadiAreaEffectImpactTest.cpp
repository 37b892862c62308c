// The Zazadi area-effect impact in a scheduled-object archive of its pools, steps of 1/30 s and no
// particle pools (those pieces are left out): the explosions of a sequence and their spacing, the one
// sequence, the flash frame's brightness table, the escaping rays, the rings' fade; and the rings
// round a point on a floor.

#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectImpact.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectChargeUp.h"

#include "shell/SH_Random.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace zazadiAreaEffectImpactTest
{

using Sequence = ovZazadiAreaEffectImpactExplosionSequence;
using ImpactFlash = ovZazadiAreaEffectImpactFlashFrame;
using Escaping = ovZazadiAreaEffectImpactEscapingLight;
using Rings = ovZazadiAreaEffectConcentricRings;
using Glow = ovZazadiAreaEffectImpactStreakyGlow;
using PowerDown = ovZazadiAreaEffectPowerDown;

// Each test either builds its own archive with MakeArchive or puts a single piece on the stack and
// steps it directly. Objects in the pools advance only when a test updates them, so pieces started
// by an explosion stay active and can be counted.
class ovZazadiAreaEffectImpactTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_random.Seed(137);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        // Does nothing for the tests that made no archive. The saved step time is restored even
        // when a test has changed it or stopped early.
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }
    // The game's pools of the impact (or only the sequence's).
    void MakeArchive(bool everyPiece = true)
    {
        // The sequence's row has to stay first, because the short archive is made from the first
        // row alone.
        const ovScheduledObjectDistribution table[] = {
            {&Sequence::CreationMethod, "ovZazadiAreaEffectImpactExplosionSequence", 1, nullptr},
            {&ImpactFlash::CreationMethod, "ovZazadiAreaEffectImpactFlashFrame", 5, nullptr},
            {&Escaping::CreationMethod, "ovZazadiAreaEffectImpactEscapingLight", 5, nullptr},
            {&Rings::CreationMethod, "ovZazadiAreaEffectConcentricRings", 5, nullptr},
            {&Glow::CreationMethod, "ovZazadiAreaEffectImpactStreakyGlow", 5, nullptr},
            {&PowerDown::CreationMethod, "ovZazadiAreaEffectPowerDown", 5, nullptr},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", 100, nullptr}};
        // 7 is the number of rows, so a row added to the table must raise it too.
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, everyPiece ? 7 : 1);
    }
    template <typename T>
    std::vector<T*> Active() const
    {
        std::vector<T*> active;
        // A pool that is not in the archive gives an empty list, so this also works with the short
        // archive.
        if (const auto* set = m_archive->FindSet(&T::CreationMethod))
            for (ovScheduledObject* object : set->m_objects)
                if (object->IsActive())
                    active.push_back(static_cast<T*>(object));
        return active;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    float m_savedStep = 0.0f;
};

TEST_F(ovZazadiAreaEffectImpactTest, CountOneExplodesAtTheCentreAndFreesTheSequenceAtOnce)
{
    MakeArchive();
    const mlVector3D centre(4.0f, -2.0f, 1.0f);
    Sequence* sequence = ovScheduledObjectArchive_FindFreeObject<Sequence>();
    ASSERT_NE(sequence, nullptr);
    sequence->Begin(centre, 1.0f, 2.0f, 1);
    // No update has run: the only explosion happens inside Begin, which also frees the sequence
    // for the next landing.
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_EQ(Active<ImpactFlash>().size(), 1u);
    EXPECT_EQ(Active<Escaping>().size(), 1u);
    EXPECT_EQ(Active<Glow>().size(), 1u);
    ASSERT_EQ(Active<Rings>().size(), 1u);
    EXPECT_EQ(Active<Rings>()[0]->m_centre.x, centre.x);
    // The rings of the centre explosion lie flat, with their normal along +z.
    EXPECT_EQ(Active<Rings>()[0]->m_normal.z, 1.0f);
    ASSERT_EQ(Active<PowerDown>().size(), 1u);
    EXPECT_TRUE(Active<PowerDown>()[0]->IsImpact());
    EXPECT_EQ(Active<PowerDown>()[0]->GetDuration(), 1.25f);
}

TEST_F(ovZazadiAreaEffectImpactTest, FourExplosionsTheLastThreeOneToTwoOutAndSpacedByTheirGaps)
{
    MakeArchive();
    const mlVector3D centre(0.0f, 0.0f, 0.0f);
    Sequence* sequence = ovScheduledObjectArchive_FindFreeObject<Sequence>();
    sequence->Begin(centre, 1.0f, 2.0f, 4);
    // The one sequence is busy: a second landing gets nothing.
    EXPECT_EQ(ovScheduledObjectArchive_FindFreeObject<Sequence>(), nullptr);
    // The first explosion comes from Begin itself, so it is entered as step 0 before the loop.
    std::vector<int> at = {0};
    std::vector<mlVector3D> points = {Active<Rings>()[0]->m_centre};
    // Three gaps of at most 7 steps end by step 21; the limit of 60 only stops a sequence that
    // never finishes.
    for (int step = 1; sequence->IsActive() && step < 60; ++step)
    {
        // No ring is updated here, so the number of active rings grows by one for each explosion.
        // The four of them fit in the pool of five.
        const size_t before = Active<Rings>().size();
        sequence->Update();
        const std::vector<Rings*> rings = Active<Rings>();
        if (rings.size() > before)
        {
            at.push_back(step);
            // The last active ring is the newest one as long as the pool hands out its objects in
            // order and none ends in between.
            points.push_back(rings.back()->m_centre);
        }
    }
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(points[0].x, 0.0f);
    for (size_t i = 1; i < 4; ++i)
    {
        // The centre is the origin, so the length in x and y is the distance out. The first point
        // is left out because it sits on the centre.
        const float out = std::hypot(points[i].x, points[i].y);
        EXPECT_GE(out, 1.0f) << i;
        EXPECT_LE(out, 2.0f) << i;
        EXPECT_EQ(points[i].z, 0.0f);
        // 0.132 to 0.231 s in whole steps.
        EXPECT_GE(at[i] - at[i - 1], 4) << i;
        // 0.231 s is 6.93 steps, so the explosion falls on the 7th; 0.132 s is 3.96 steps, hence
        // the lower limit of 4.
        EXPECT_LE(at[i] - at[i - 1], 7) << i;
    }
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(ovZazadiAreaEffectImpactTest, MissingPoolsLeaveThosePiecesOut)
{
    MakeArchive(false);
    Sequence* sequence = ovScheduledObjectArchive_FindFreeObject<Sequence>();
    ASSERT_NE(sequence, nullptr);
    sequence->Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 2.0f, 2);
    // Ten steps are enough for the one gap between two explosions, which is at most 7 steps. The
    // sequence must finish its count even though no piece could be started.
    for (int i = 0; i < 10; ++i)
        sequence->Update();
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(ovZazadiAreaEffectImpactTest, TheFlashFrameDrawsOnlyAtCountsFourToSevenThenEnds)
{
    // The index is the frame count. The last entry lies past the bright frames and must be 0
    // again.
    const float expected[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0.5f, 0.25f, 0.075f, 0.0f};
    for (int32_t n = 0; n < 9; ++n)
        EXPECT_EQ(ImpactFlash::Brightness(n), expected[n]) << n;
    ImpactFlash flash;
    flash.Start(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    int steps = 0;
    while (flash.IsActive())
    {
        flash.Update();
        ++steps;
    }
    // Frames 4 to 7 are the bright ones, so the eighth update is the first that has nothing left
    // to draw.
    EXPECT_EQ(steps, 8);
}

TEST_F(ovZazadiAreaEffectImpactTest, EscapingRaysRiseFromNothingToAboutSixAndAHalfSizesAndFade)
{
    Escaping light;
    light.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(light.RayLength(), 0.0f);
    // Cleared first, so the empty list below speaks for this Render alone: rays of length 0 must
    // send no primitives.
    m_device->m_primitives.clear();
    BeginRender();
    light.Render();
    EndRender();
    EXPECT_TRUE(m_device->m_primitives.empty());
    for (int i = 0; i < Escaping::c_rayCount; ++i)
    {
        // The rays are unit directions, so their drawn length comes from RayLength and not from
        // the vectors.
        EXPECT_NEAR(light.GetRay(i).Magnitude(), 1.0f, 1e-5f);
        EXPECT_GT(light.GetRay(i).z, -0.1f); // the upper half-space, give or take the jitter
    }
    // One step of the whole duration: at 0.65 s exactly, not past it.
    ovGame::SetStepTime(0.65f);
    light.Update();
    ovGame::SetStepTime(1.0f / 30.0f);
    // Size 2 gives 6.58 × 2 = 13.16.
    EXPECT_NEAR(light.RayLength(), 6.58f * 2.0f, 0.02f);
    EXPECT_TRUE(light.IsActive());
    // Any further step passes the duration and ends the light.
    light.Update();
    EXPECT_FALSE(light.IsActive());
}

TEST_F(ovZazadiAreaEffectImpactTest, RingAlphaFallsFrom89ToNothingOverHalfASecond)
{
    Rings rings;
    // The top byte is the alpha: 255 × 0.35 is 89.25, cut to 89, or 0x59. The three lower bytes
    // are the colour.
    EXPECT_EQ(rings.m_colour[0], 0x5966CCFFu);
    rings.Start(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    uint32_t last = 89u;
    while (rings.IsActive())
    {
        // The update that passes 0.5 s ends the rings, so the loop leaves before it reads an alpha
        // from that step.
        rings.Update();
        if (!rings.IsActive())
            break;
        const uint32_t alpha = rings.m_colour[2] >> 24;
        EXPECT_LE(alpha, last);
        // The fraction is cut off, not rounded: at 0.1 s, 89.25 × 0.8 is 71.4 and gives 71.
        EXPECT_EQ(alpha, static_cast<uint32_t>(255.0f * 0.35f * (1.0f - rings.GetTime() / 0.5f)));
        EXPECT_NEAR(rings.m_radius[0], 15.0f * rings.GetTime(), 1e-4f);
        last = alpha;
    }
    // Step 14 still has an alpha of 5, from 89.25 × 0.067. A last value of 3 or less therefore
    // needs the rings to be alive at step 15, at 0.5 s, where almost nothing is left.
    EXPECT_LE(last, 3u);
    EXPECT_GT(rings.GetTime(), 0.5f);
}

TEST_F(ovZazadiAreaEffectImpactTest, TheRingsStandRoundThePointOnTheFloorFlaringUpAndOut)
{
    Rings rings;
    // A floor away from z = 0 shows that the heights are measured from the given point.
    const mlVector3D floor(0.0f, 0.0f, -6.0f);
    rings.Start(floor, 1.0f);
    // Six steps are 0.2 s, and at 15 a second the first radius is 3.
    for (int i = 0; i < 6; ++i)
        rings.Update();
    m_device->m_primitives.clear();
    BeginRender();
    rings.Render();
    EndRender();
    // Inner radius 3 after 0.2 s (2.85 and 2.7 for the others); bands 0.25, 0.875 and 1 long, 25 degrees
    // off the vertical.
    ASSERT_EQ(m_device->m_primitives.size(), 3u);
    const float radii[3] = {3.0f, 2.85f, 2.7f};
    const float bands[3] = {0.25f, 0.875f, 1.0f};
    for (int r = 0; r < 3; ++r)
    {
        const std::vector<spPrimitiveVertex>& strip = m_device->m_primitives[r].vertices;
        // 33 pairs of an outer and an inner vertex, which is why the loop advances by two.
        ASSERT_EQ(strip.size(), 66u);
        for (size_t i = 0; i < strip.size(); i += 2)
        {
            const spPrimitiveVertex& outer = strip[i];
            const spPrimitiveVertex& inner = strip[i + 1];
            // The inner edge is a circle of the ring's radius lying at floor height.
            EXPECT_NEAR(std::hypot(inner.x, inner.y), radii[r], 4e-3f);
            EXPECT_NEAR(inner.z, floor.z, 1e-4f);
            // 0.436332 is 25 degrees in radians. For the third ring the outer edge is at 2.7 +
            // 0.423 = 3.123 from the middle and at a height of -6 + 0.906 = -5.094.
            EXPECT_NEAR(std::hypot(outer.x, outer.y), radii[r] + bands[r] * std::sin(0.436332f), 4e-3f);
            EXPECT_NEAR(outer.z, floor.z + bands[r] * std::cos(0.436332f), 4e-3f);
            // At 0.2 s the alpha is 89.25 × 0.6 = 53.55, cut to 53, and it is the same for all
            // three rings.
            EXPECT_EQ(inner.colour >> 24,
                      static_cast<uint32_t>(255.0f * 0.35f * (1.0f - rings.GetTime() / 0.5f)));
        }
    }
}

} // namespace zazadiAreaEffectImpactTest
