// Lightning: the builder's stretches and their stream segments, the simple segment's ribbon and colours,
// the static lightning emitters that throw bolts, and the electrical burst, on the recording device with
// the camera at (-50, 0, 0) looking along +x; then drawn through a whole console device.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ElectricalBurst.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_StaticLightning.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_HermiteSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// Room for four bolts of ten stretches. The raise test counts on this number: it stops when a
// fifth bolt would no longer fit.
constexpr int c_segmentPool = 40;

// Every pool these effects use; a test may make an archive of its own instead.
std::unique_ptr<ovScheduledObjectArchive> MakeLightningArchive(int segments = c_segmentPool)
{
    // The creation method in each row doubles as the key by which FindSet and FindFreeObject later
    // find the pool, so a type that a test looks up needs a row here.
    const ovScheduledObjectDistribution table[] = {
        {&ovIndependentLightningStreamSegment::CreationMethod, "ovIndependentLightningStreamSegment",
         segments},
        {&ovStaticLightningRaise::CreationMethod, "ovStaticLightningRaise", 2},
        {&ovGenericStaticLightning::CreationMethod, "ovGenericStaticLightning", 2},
        {&ovSimpleIndependentLightingStreamSegment::CreationMethod,
         "ovSimpleIndependentLightingStreamSegment", 2},
        {&ovElectricalBurst::CreationMethod, "ovElectricalBurst", 2},
    };
    // The 5 must equal the number of rows above, as a bare array pointer carries no length.
    return std::make_unique<ovScheduledObjectArchive>(table, 5);
}

// The active stream segments in pool order.
std::vector<ovIndependentLightningStreamSegment*> ActiveStreamSegments(ovScheduledObjectArchive& archive)
{
    // The tests read this list as the order of building, with the newest bolt last. That holds
    // because they never update the pooled segments while counting, so none ends and frees a slot
    // in the middle.
    std::vector<ovIndependentLightningStreamSegment*> active;
    const ovScheduledObjectArchive::Set* set =
        archive.FindSet(&ovIndependentLightningStreamSegment::CreationMethod);
    // An archive without a pool for stream segments gives an empty list instead of a null access.
    if (set == nullptr)
        return active;
    for (ovScheduledObject* object : set->m_objects)
        if (object->IsActive())
            active.push_back(static_cast<ovIndependentLightningStreamSegment*>(object));
    return active;
}

// A tolerance of 0 demands equal coordinates; the seed test uses that to ask for identical
// results, not merely close ones.
void ExpectNearPoint(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// With both end tangents equal to the chord, the Hermite weights sum to from + t (to − from), so
// the curve is a straight line run at even speed. Points at equal steps of t are then equally
// spaced, which the expected coordinates below rely on.
utHermiteCurveSegment StraightCurve(const mlVector3D& from, const mlVector3D& to)
{
    return utHermiteCurveSegment({from, to - from}, {to, to - from});
}

// Each test gets a step of 0.02 s and a fresh archive. The builder is passed no archive and finds
// the current one itself, so replacing or resetting m_archive changes where the next bolt goes.
class ovLightningTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // The step time is global to the game, so it is kept here and put back in TearDown;
        // otherwise a test that changes it would alter the timing of later ones.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.02f);
        m_archive = MakeLightningArchive();
        BeginRender();
    }
    void TearDown() override
    {
        // The pooled objects go while the base fixture is still up. Left to the member's
        // destructor, they would outlive PrimitiveFixture::TearDown.
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
};

} // namespace

// With a single stretch, the first point is the bolt's start and the last its end, so both must be
// exact. Curve A leads to the end and curve B to the alternative end, from a common start.
TEST_F(ovLightningTest, OneStretchSpansTheBoltWithUnjitteredEnds)
{
    const mlVector3D start(0.0f, 0.0f, 0.0f);
    const mlVector3D end(10.0f, 0.0f, 0.0f);
    const mlVector3D alternative(10.0f, 4.0f, 0.0f);
    ovBuildLightning(start, end, alternative, 37.0f, 1, 2.0f, 1.0f, true, 0.9f);
    const auto segments = ActiveStreamSegments(*m_archive);
    ASSERT_EQ(segments.size(), 1u);
    const ovIndependentLightningStreamSegment& segment = *segments[0];
    const auto& first = segment.GetPoint(0);
    const auto& last = segment.GetPoint(ovIndependentLightningStreamSegment::c_pointCount - 1);
    ExpectNearPoint(first.m_curveA, start);
    ExpectNearPoint(first.m_curveB, start);
    ExpectNearPoint(last.m_curveA, end);
    ExpectNearPoint(last.m_curveB, alternative);
    EXPECT_EQ(first.m_boltParameter, 0.0f);
    EXPECT_EQ(last.m_boltParameter, 1.0f);
    // A quarter of the bolt width of 2, the same ratio as in the raise test.
    EXPECT_EQ(segment.GetHalfWidth(), 0.5f);
    EXPECT_TRUE(segment.GetFlash());
    EXPECT_FLOAT_EQ(segment.GetDuration(), 0.9f);
    // Only the tangent is jittered: the middle of curve A leaves the straight line.
    EXPECT_GT(std::fabs(segment.GetPoint(4).m_curveA.y) + std::fabs(segment.GetPoint(4).m_curveA.z), 0.0f);

    // A count of zero or below builds nothing: the one segment still active is that of the first
    // call.
    for (int count : {0, -3})
    {
        ovBuildLightning(start, end, alternative, 37.0f, count, 2.0f, 1.0f, true, 0.9f);
        EXPECT_EQ(ActiveStreamSegments(*m_archive).size(), 1u) << count;
    }
}

// The points are computed twice directly and once through the builder, all from seed 55, so the
// directly computed arrays can serve as the expected ends of the built stretches.
TEST_F(ovLightningTest, TheSeedFixesTheBoltsPathsAndItsStretchesJoinUp)
{
    constexpr int n = 6;
    const mlVector3D start(0.0f, 0.0f, 0.0f);
    const mlVector3D end(0.0f, 12.0f, 3.0f);
    const mlVector3D alternative(2.0f, 12.0f, 0.0f);
    // The first index is the run, the second the stretch. Entry i is the point where stretch i
    // ends; the bolt's start is not in the arrays.
    mlVector3D main[2][n];
    mlVector3D other[2][n];
    mlVector3D tangents[2][n];
    ovLightningBoltPoints(start, end, alternative, 55.0f, n, 1.0f, 1.0f, main[0], other[0], tangents[0]);
    ovLightningBoltPoints(start, end, alternative, 55.0f, n, 1.0f, 1.0f, main[1], other[1], tangents[1]);
    for (int i = 0; i < n; ++i)
    {
        ExpectNearPoint(main[0][i], main[1][i], 0.0f);
        ExpectNearPoint(other[0][i], other[1][i], 0.0f);
        ExpectNearPoint(tangents[0][i], tangents[1][i], 0.0f);
    }
    // The last point is free of jitter and wave, so a bolt hits its target exactly whatever the
    // seed.
    ExpectNearPoint(main[0][n - 1], end, 0.0f);
    ExpectNearPoint(other[0][n - 1], alternative, 0.0f);
    // The jitter (0.625 a) and the wave (1.25 a) keep a main point within 1.875 a of its place per axis.
    const float a = (end - start).Magnitude() / 25.0f;
    for (int i = 0; i < n - 1; ++i)
    {
        // Undisturbed, the points divide the line evenly, entry i lying at (i + 1) / n. For i = 0
        // that is (0, 2, 0.5); the bolt is about 12.37 long, so a is about 0.495 and the point may
        // stray about 0.93 on each axis.
        const mlVector3D place = start + (end - start) * (static_cast<float>(i + 1) / n);
        const mlVector3D off = main[0][i] - place;
        EXPECT_LE(std::fabs(off.x), 1.875f * a + 1e-4f);
        EXPECT_LE(std::fabs(off.y), 1.875f * a + 1e-4f);
        EXPECT_LE(std::fabs(off.z), 1.875f * a + 1e-4f);
    }
    mlVector3D another[n];
    // Only the main points of seed 56 matter here; the second rows of the other two arrays have
    // been compared already and are overwritten as scratch space.
    ovLightningBoltPoints(start, end, alternative, 56.0f, n, 1.0f, 1.0f, another, other[1], tangents[1]);
    EXPECT_NE(another[0].x, main[0][0].x);

    ovBuildLightning(start, end, alternative, 55.0f, n, 1.0f, 1.0f, false, 0.5f);
    const auto segments = ActiveStreamSegments(*m_archive);
    ASSERT_EQ(segments.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        // Index 7 is the last of a segment's eight points.
        const auto& last = segments[static_cast<size_t>(i)]->GetPoint(7);
        ExpectNearPoint(last.m_curveA, main[0][i]);
        ExpectNearPoint(last.m_curveB, other[0][i]);
        // The bolt parameter runs over the whole bolt, not over one stretch: stretch 3 of 6 starts
        // at 0.5.
        EXPECT_FLOAT_EQ(segments[static_cast<size_t>(i)]->GetPoint(0).m_boltParameter,
                        static_cast<float>(i) / n);
        // Each stretch starts where the one before it ended, so the bolt shows no gaps.
        if (i > 0)
            ExpectNearPoint(segments[static_cast<size_t>(i)]->GetPoint(0).m_curveA, main[0][i - 1]);
    }
}

TEST_F(ovLightningTest, AFullOrMissingPoolLeavesStretchesOut)
{
    // The new archive is constructed before the assignment destroys the old one, so the old one's
    // destructor must leave the new one findable for the builder.
    m_archive = MakeLightningArchive(3);
    ovBuildLightning({0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1.0f, 10, 1.0f, 1.0f, false, 0.9f);
    // Ten stretches are asked for and three fit; the rest are dropped without disturbing those
    // already placed.
    EXPECT_EQ(ActiveStreamSegments(*m_archive).size(), 3u);
    // No pool of segments on this level, then no archive at all: nothing, quietly.
    const ovScheduledObjectDistribution none[] = {
        {&ovElectricalBurst::CreationMethod, "ovElectricalBurst", 1}};
    m_archive = std::make_unique<ovScheduledObjectArchive>(none, 1);
    ovBuildLightning({0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1.0f, 10, 1.0f, 1.0f, false, 0.9f);
    m_archive.reset();
    // There is nothing left to count here: the check is that the call returns at all.
    ovBuildLightning({0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1.0f, 10, 1.0f, 1.0f, false, 0.9f);
}

TEST_F(ovLightningTest, AStreamSegmentFlashesWideThroughItsFlashBlockForItsFirstFifteenthOfASecond)
{
    ovIndependentLightningStreamSegment segment;
    // Were the two blocks the same, the comparison of the current block below could not tell
    // flashing from not flashing.
    ASSERT_NE(segment.GetStateBlock(), segment.GetFlashStateBlock());
    EXPECT_EQ(segment.GetStateBlock()->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    // The duration of 1 s makes the progress s equal to the elapsed time, and each update adds
    // 0.02. Three updates give 0.06 s, still within a fifteenth (0.0667 s); the fourth gives 0.08
    // s and ends the flash.
    segment.Begin(StraightCurve({0, 0, 0}, {0, 8, 0}), StraightCurve({0, 0, 0}, {0, 8, 4}), 0.5f, 0xC0FF8040u,
                  0.25f, 0.75f, true, 1.0f);
    spPrimitiveVertex first[16];
    spPrimitiveVertex second[16];
    // Half-width of a ribbon: 0.7071 w √3, w the half width × (1 − s), three times it while flashing.
    const struct
    {
        int updates;
        bool flashing;
        float w;
    } cases[] = {
        {0, true, 1.5f}, {3, true, 1.5f * 0.94f}, {4, false, 0.5f * 0.92f}, {25, false, 0.5f * 0.5f}};
    // Updates add up over the cases on one segment, so the counts in the table are totals and must
    // not decrease.
    int done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.updates);
        for (; done < c.updates; ++done)
            segment.Update();
        EXPECT_EQ(segment.IsFlashing(), c.flashing);
        EXPECT_EQ(segment.GetCurrentBlock(),
                  c.flashing ? segment.GetFlashStateBlock() : segment.GetStateBlock());
        segment.BuildRibbons(first, second);
        // Vertices come in pairs, the two edges of the ribbon at one point, which makes 16 for
        // eight points.
        const mlVector3D p0(first[0].x, first[0].y, first[0].z);
        const mlVector3D p1(first[1].x, first[1].y, first[1].z);
        // The distance between the edges is the full width, hence the 2. At the start, w = 1.5
        // gives about 3.67.
        EXPECT_NEAR((p0 - p1).Magnitude(), 2.0f * 0.7071f * c.w * std::sqrt(3.0f), 1e-4f);
        // Ribbon 1 along (1, 1, 1), ribbon 2 along (−1, −1, 1).
        EXPECT_NEAR(p0.x - p1.x, p0.z - p1.z, 1e-5f);
        EXPECT_NEAR(second[0].x - second[1].x, -(second[0].z - second[1].z), 1e-5f);
        // Alpha 0xC0 × the bolt parameter, over the colour.
        EXPECT_EQ(first[0].colour, (static_cast<uint32_t>(192.0f * 0.25f) << 24) | 0xFF8040u);
        // The alpha byte is 192 × 0.75 = 144 here and 48 at the first point. It is the same in all
        // four cases: the ribbon narrows with time but its alpha does not fall.
        EXPECT_EQ(first[15].colour, (static_cast<uint32_t>(192.0f * 0.75f) << 24) | 0xFF8040u);
        // The u coordinate runs across the ribbon and v along it, from 0 at the first point to 1
        // at the last.
        EXPECT_EQ(first[0].v, 0.0f);
        EXPECT_EQ(first[1].u, 1.0f);
        EXPECT_EQ(first[14].v, 1.0f);
    }
    // Half-way the ribbon lies half-way from curve A to curve B, its end at (0, 8, 2).
    const mlVector3D end(0.5f * (first[14].x + first[15].x), 0.5f * (first[14].y + first[15].y),
                         0.5f * (first[14].z + first[15].z));
    // The average of the two edges cancels the width, and the end points carry no jitter, so what
    // remains is the blend of (0, 8, 0) and (0, 8, 4) at s = 0.5.
    ExpectNearPoint(end, mlVector3D(0.0f, 8.0f, 2.0f));
    EXPECT_FLOAT_EQ(segment.GetJitterScale(), 1.5f);
}

TEST_F(ovLightningTest, AStreamSegmentEndsInTheFirstUpdatePastItsDuration)
{
    auto* segment = static_cast<ovIndependentLightningStreamSegment*>(
        m_archive->FindFreeObject(&ovIndependentLightningStreamSegment::CreationMethod));
    segment->Begin(StraightCurve({0, 0, 0}, {4, 0, 0}), StraightCurve({0, 0, 0}, {4, 0, 0}), 0.5f,
                   0xFFFFFFFFu, 0.0f, 1.0f, false, 0.1f);
    // Five steps of 0.02 s reach the duration of 0.1 s exactly. The segment must still be active
    // then, at progress 1, and the sixth update is the one that ends it.
    for (int i = 0; i < 5; ++i)
        segment->Update();
    EXPECT_TRUE(segment->IsActive());
    EXPECT_FLOAT_EQ(segment->GetProgress(), 1.0f);
    segment->Update();
    EXPECT_FALSE(segment->IsActive());
}

// Jitter across the chord bends a stretch without shifting points along it. Its size grows with
// the chord: one of length 20 gives 0.4 per cross axis.
TEST_F(ovLightningTest, ASegmentsJitterLiesAcrossItsChordAndNeverComesFromANullChord)
{
    const struct
    {
        mlVector3D from, to;
    } cases[] = {
        {{0, 0, 0}, {20, 0, 0}},
        {{1, 2, 0}, {1, 2, 20}}, // along z: the cross axes come from the x axis
        {{3, 3, 3}, {3, 3, 3}},  // no chord: no jitter
    };
    for (const auto& c : cases)
    {
        ovIndependentLightningStreamSegment segment;
        segment.Begin(StraightCurve(c.from, c.to), StraightCurve(c.from, c.to), 0.5f, 0xFFFFFFFFu, 0.0f, 1.0f,
                      false, 1.0f);
        const mlVector3D chord = c.to - c.from;
        const float j = 0.4f * chord.Magnitude() / 20.0f;
        float largest = 0.0f;
        for (int k = 0; k < 8; ++k)
        {
            const mlVector3D& offset = segment.GetPoint(k).m_offset;
            // Normalising a chord of length zero would yield values that are not finite, and the
            // third case would show them here.
            ASSERT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z));
            // The product of two vectors is their dot product, so zero means the offset is
            // perpendicular to the chord.
            EXPECT_NEAR(offset * chord, 0.0f, 1e-4f);
            // Two perpendicular axes of at most j each reach j √2 together, about 0.566 for a
            // chord of 20.
            EXPECT_LE(offset.Magnitude(), j * std::sqrt(2.0f) + 1e-5f);
            largest = std::max(largest, offset.Magnitude());
        }
        // Both ends stay unmoved, otherwise neighbouring stretches of a bolt would come apart at
        // their joints.
        EXPECT_EQ(segment.GetPoint(0).m_offset.MagnitudeSquared(), 0.0f);
        EXPECT_EQ(segment.GetPoint(7).m_offset.MagnitudeSquared(), 0.0f);
        // This checks both ways: a real chord must give some jitter, a null chord none.
        EXPECT_EQ(largest > 0.0f, j > 0.0f);
    }
}

TEST_F(ovLightningTest, ASimpleSegmentRunsThroughItsThreeColoursAndFacesTheCamera)
{
    ovSimpleIndependentLightingStreamSegment segment;
    EXPECT_EQ(segment.GetDefaultStateBlock()->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    const spColor start(1.0f, 0.0f, 0.0f, 1.0f);
    const spColor middle(0.0f, 1.0f, 0.0f, 0.5f);
    const spColor end(0.0f, 0.0f, 1.0f, 0.0f);
    // The curves lie at z = 0 and the separate offset lifts the ribbon to height 5. The null state
    // block selects the segment's own default.
    segment.Begin(StraightCurve({0, 0, 0}, {0, 11, 0}), StraightCurve({0, 0, 0}, {0, 11, 0}), {0, 0, 5},
                  0.25f, start, middle, end, 1.0f, nullptr);
    EXPECT_EQ(segment.GetStateBlock(), segment.GetDefaultStateBlock());
    EXPECT_EQ(segment.ColourAt(0.0f), 0xFFFF0000u);
    // The middle colour is reached at half the duration. Its alpha of 0.5 × 255 = 127.5 is cut
    // down to 0x7F, not rounded up.
    EXPECT_EQ(segment.ColourAt(0.5f), 0x7F00FF00u);
    EXPECT_EQ(segment.ColourAt(1.0f), 0x000000FFu);

    spPrimitiveVertex strip[24];
    segment.BuildStrip(strip);
    // Along y at height 5, the camera looking along x: the side tangent × view is −z, 0.25 each way.
    for (int i = 0; i < 12; ++i)
    {
        // Twelve points make eleven equal intervals on a line of length 11, so point i lies at y =
        // i.
        EXPECT_NEAR(strip[2 * i].y, static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(strip[2 * i + 1].z - strip[2 * i].z, -0.5f, 1e-3f) << i;
        EXPECT_NEAR(strip[2 * i].u, static_cast<float>(i) / 11.0f, 1e-6f);
        EXPECT_EQ(strip[2 * i].colour, 0xFFFF0000u);
    }
    // Sixty updates are 1.2 s, well past the duration of 1 s.
    for (int i = 0; i < 60; ++i)
        segment.Update();
    EXPECT_FALSE(segment.IsActive());

    ovSimpleIndependentLightingStreamSegment steady;
    const spColor grey(0.5f, 0.5f, 0.5f, 0.5f);
    steady.Begin(StraightCurve({0, 0, 0}, {0, 4, 0}), StraightCurve({0, 0, 0}, {0, 4, 0}), {0, 0, 0}, 0.1f,
                 grey, grey, grey, 2.0f,
                 const_cast<ovGenericInterfaceReduced_RenderStateBlock*>(segment.GetDefaultStateBlock()));
    EXPECT_EQ(steady.GetStateBlock(), segment.GetDefaultStateBlock());
    // Three equal colours must blend to the same value at any progress; 0.13 and 0.77 fall between
    // the given colours, where weights that do not sum to one would show.
    for (float s : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
        EXPECT_EQ(steady.ColourAt(s), 0x7F7F7F7Fu) << s;
    // The edge is turned by up to 30 degrees in its middle and not at its ends.
    const auto& middlePoint = steady.GetPoint(5);
    EXPECT_GT((middlePoint.m_edge - middlePoint.m_spine).Magnitude(), 0.01f);
    ExpectNearPoint(steady.GetPoint(0).m_edge, steady.GetPoint(0).m_spine);
    ExpectNearPoint(steady.GetPoint(11).m_edge, steady.GetPoint(11).m_spine, 1e-3f);
}

// The segments are never updated here, so the active count only grows and each increase is the
// bolt just thrown.
TEST_F(ovLightningTest, ARaiseThrowsOneBoltEveryTwentiethOfASecondToAPointRisingThirtyASecond)
{
    auto* raise = static_cast<ovStaticLightningRaise*>(
        m_archive->FindFreeObject(&ovStaticLightningRaise::CreationMethod));
    ASSERT_NE(raise, nullptr);
    const mlVector3D origin(1.0f, 2.0f, 3.0f);
    raise->Begin(origin);
    EXPECT_FLOAT_EQ(raise->GetInterval(), 0.05f);
    EXPECT_FLOAT_EQ(raise->GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(raise->GetBoltWidth(), 1.5f);
    // Steps of 0.02 s: bolts at 0.06, 0.12, 0.18 ...; each ten stretches of 0.9 s.
    size_t previous = 0;
    int bolts = 0;
    for (int update = 1; update <= 12; ++update)
    {
        raise->Update();
        const auto segments = ActiveStreamSegments(*m_archive);
        const size_t thrown = segments.size() - previous;
        ASSERT_TRUE(thrown == 0 || thrown == 10) << update;
        if (thrown == 0)
            continue;
        ++bolts;
        const float age = 0.02f * static_cast<float>(update);
        // The timer starts again from zero after a bolt and drops the excess. Carrying over the
        // 0.01 s left at 0.06 would bring the second bolt at 0.10 instead of 0.12.
        ASSERT_EQ(update % 3, 0) << update;
        // The bolt's last stretch ends at the rising point; its first starts within 0.25 of the origin.
        const auto& last = *segments.back();
        // In the third update the age is 0.06 s, so the target has risen 1.8 to z = 4.8.
        ExpectNearPoint(last.GetPoint(7).m_curveA, origin + mlVector3D(0.0f, 0.0f, 30.0f * age), 1e-3f);
        // The index previous is the count before this bolt, and so the position of its first
        // stretch.
        const mlVector3D from = segments[previous]->GetPoint(0).m_curveA - origin;
        EXPECT_LE(std::fabs(from.x), 0.25f);
        EXPECT_LE(std::fabs(from.z), 0.25f);
        // Width from half the bolt width upwards: each stretch's half width is a quarter of it.
        EXPECT_NEAR(last.GetHalfWidth(), 0.25f * (0.5f + 0.5f * age) * 1.5f, 1e-5f);
        EXPECT_FALSE(last.GetFlash());
        EXPECT_FLOAT_EQ(last.GetDuration(), 0.9f);
        previous = segments.size();
        if (segments.size() + 10 > c_segmentPool)
            break;
    }
    EXPECT_EQ(bolts, 4);
}

TEST_F(ovLightningTest, AGenericEmitterWithNoIntervalThrowsInEveryUpdateAndEndsAfterItsDuration)
{
    // Five bolts need 50 segments, more than the usual pool holds; a full pool would hide bolts
    // from the count.
    m_archive = MakeLightningArchive(200);
    auto* emitter = static_cast<ovGenericStaticLightning*>(
        m_archive->FindFreeObject(&ovGenericStaticLightning::CreationMethod));
    emitter->Begin({0, 0, 0}, {5, 0, 0}, 0.0f, 2.0f, 0.1f);
    for (int update = 1; update <= 5; ++update)
    {
        emitter->Update();
        EXPECT_EQ(ActiveStreamSegments(*m_archive).size(), static_cast<size_t>(10 * update));
        EXPECT_TRUE(emitter->IsActive());
    }
    // The width grows from half to full over the emitter's duration, which is reached after five
    // updates of 0.02 s.
    EXPECT_NEAR(emitter->CurrentBoltWidth(), 2.0f, 1e-5f);
    emitter->Update();
    EXPECT_FALSE(emitter->IsActive());
    // The update that ends the emitter throws no bolt, so the count stays at 50.
    EXPECT_EQ(ActiveStreamSegments(*m_archive).size(), 50u);
}

TEST_F(ovLightningTest, TheBurstsSparksFadeWithTheirAgeAndTheBurstAndTurnThreeFifthsApart)
{
    ovElectricalBurst burst;
    EXPECT_EQ(burst.GetStateBlock()->GetPixelBlendMode(), spPixelBlendMode_AddAlpha);
    const mlVector3D centre(0.0f, 1.0f, 2.0f);
    burst.Begin(centre);
    for (int i = 0; i < ovElectricalBurst::c_sparkCount; ++i)
    {
        const mlVector3D d = burst.GetSparkPosition(i) - centre;
        EXPECT_LE(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 1.0f);
        EXPECT_GE(burst.GetSparkAge(i), 0.0f);
        EXPECT_LE(burst.GetSparkAge(i), 1.0f);
    }
    // The two fades multiply, each being one minus the square of its value. Half of either leaves
    // 0.75 × 255 = 191; half of both leaves 0.5625 × 255 = 143, with fractions cut off.
    const struct
    {
        float elapsed, age;
        uint32_t alpha;
    } cases[] = {{0.0f, 0.0f, 255}, {0.0f, 0.5f, 191}, {0.0f, 1.0f, 0},
                 {0.5f, 0.0f, 191}, {0.5f, 0.5f, 143}, {1.0f, 0.0f, 0}};
    for (const auto& c : cases)
    {
        burst.SetElapsed(c.elapsed);
        burst.SetSparkAge(0, c.age);
        EXPECT_EQ(burst.SparkColour(0), c.alpha << 24 | 0xFFFFFFu) << c.elapsed << " " << c.age;
    }
    // 3/5 of a turn apart, and all a further −3/5 of a turn every fifteenth of a second.
    burst.SetElapsed(0.0f);
    const float turn = c_mlTwoPi;
    for (int i = 0; i + 1 < ovElectricalBurst::c_sparkCount; ++i)
    {
        // Adding a turn before fmod brings a negative difference into the range from zero to one
        // turn, so a step across the wrap still compares as 0.6.
        const float step = std::fmod(burst.SparkAngle(i) - burst.SparkAngle(i + 1) + turn, turn);
        EXPECT_NEAR(step, 0.6f * turn, 1e-4f) << i;
    }
    const float at0 = burst.SparkAngle(3);
    // 0.07 s is just past one fifteenth, so exactly one turning step has taken place.
    burst.SetElapsed(0.07f);
    EXPECT_NEAR(std::fmod(at0 - burst.SparkAngle(3) + turn, turn), 0.6f * turn, 1e-4f);
    // The step in time equals the step between neighbours, so spark 2 now has the angle that spark
    // 3 had.
    EXPECT_NEAR(burst.SparkAngle(2), at0, 1e-5f);
}

TEST_F(ovLightningTest, TheBurstEndsAfterASecondAndItsOldSparksJumpBackNearTheCentre)
{
    auto* burst =
        static_cast<ovElectricalBurst*>(m_archive->FindFreeObject(&ovElectricalBurst::CreationMethod));
    const mlVector3D centre(5.0f, 0.0f, 0.0f);
    burst->Begin(centre);
    // Eight steps make exactly a second.
    ovGame::SetStepTime(0.125f);
    // 0.125 has an exact binary form, so the sum carries no rounding error. The burst is still
    // active at exactly 1 s and ends in the ninth update.
    for (int i = 0; i < 8; ++i)
    {
        burst->Update();
        // An age of exactly zero marks a spark restarted in this update. It must lie within 0.5 of
        // the centre on each axis, half the range allowed at Begin.
        for (int k = 0; k < ovElectricalBurst::c_sparkCount; ++k)
            if (burst->GetSparkAge(k) == 0.0f)
            {
                const mlVector3D d = burst->GetSparkPosition(k) - centre;
                ASSERT_LE(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.5f);
            }
    }
    EXPECT_TRUE(burst->IsActive());
    burst->Update();
    EXPECT_FALSE(burst->IsActive());
}

namespace
{

// No archive is made here: the tests render objects built on the stack and never update them.
class ovLightningPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        StartWithFormat(4);
        m_device->SetRenderOption(spRenderOption_VertexColor32, true);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.1f);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovLightningPictureTest, AStreamSegmentDrawsItsCrossedRibbonsBrightestAtTheBoltsEnd)
{
    ovIndependentLightningStreamSegment segment;
    // The bolt parameter goes from 0 to 1 along y, so the alpha rises from nothing at y = −3 to
    // full at y = 3. The samples at ±2.6 lie at about 0.93 and 0.07 of that range.
    segment.Begin(StraightCurve({0, -3, 0}, {0, 3, 0}), StraightCurve({0, -3, 0}, {0, 3, 0}), 0.3f,
                  0xFFFFFFFFu, 0.0f, 1.0f, false, 10.0f);
    auto picture = Draw([&] { segment.Render(); });
    const uint32_t nearEnd = At(*picture, mlVector3D(0.0f, 2.6f, 0.0f));
    const uint32_t nearStart = At(*picture, mlVector3D(0.0f, -2.6f, 0.0f));
    EXPECT_GT(nearEnd & 0xFFu, 150u) << std::hex << nearEnd;
    EXPECT_LT(nearStart & 0xFFu, nearEnd & 0xFFu) << std::hex << nearStart;
    // The two dark samples lie beside the ribbons and beyond their end, showing that the shape is
    // bounded in both directions.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 1.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 3.6f, 0.0f)), 0u);
}

TEST_F(ovLightningPictureTest, ASimpleSegmentDrawsItsRibbonInItsColour)
{
    ovSimpleIndependentLightingStreamSegment segment;
    const spColor blue(0.0f, 0.0f, 1.0f, 1.0f);
    segment.Begin(StraightCurve({0, -3, 0}, {0, 3, 0}), StraightCurve({0, -3, 0}, {0, 3, 0}), {0, 0, 1}, 0.3f,
                  blue, blue, blue, 1.0f, nullptr);
    auto picture = Draw([&] { segment.Render(); });
    const uint32_t ribbon = At(*picture, mlVector3D(0.0f, 0.0f, 1.0f));
    // In the picture blue sits in bits 16 to 23, unlike in the vertex colours, where it is the
    // lowest byte.
    EXPECT_GT(ribbon >> 16 & 0xFFu, 150u) << std::hex << ribbon;
    EXPECT_EQ(ribbon & 0xFFFFu, 0u) << std::hex << ribbon;
    // The offset moved the ribbon to z = 1, so the line of the bare curves must stay dark.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
}

TEST_F(ovLightningPictureTest, TheBurstsSparksShowRoundItsCentre)
{
    ovElectricalBurst burst;
    burst.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    // Begin gives the sparks differing ages, and an old one could be too faint to count. At age 0
    // all have full alpha.
    for (int i = 0; i < ovElectricalBurst::c_sparkCount; ++i)
        burst.SetSparkAge(i, 0.0f);
    auto picture = Draw([&] { burst.Render(); });
    int lit = 0;
    for (int i = 0; i < ovElectricalBurst::c_sparkCount; ++i)
        lit += At(*picture, burst.GetSparkPosition(i)) != 0u ? 1 : 0;
    EXPECT_EQ(lit, ovElectricalBurst::c_sparkCount);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 4.5f, 0.0f)), 0u);
    // Faded out at the end of its second.
    burst.SetElapsed(1.0f);
    picture = Draw([&] { burst.Render(); });
    EXPECT_EQ(At(*picture, burst.GetSparkPosition(0)), 0u);
}
