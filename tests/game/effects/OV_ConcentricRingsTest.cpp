// The ring effects on the recording device: the concentric rings' strips, the shockwave ring's fade,
// the stupid ring's annulus and its scattering over a tree, and the tables of the plasma impact and
// the Mech boss's shockwave over their lives. The step is 1/8 s, exact in binary.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ConcentricRings.h"
#include "game/effects/OV_MechBossBeginExplodeShockwave.h"
#include "game/effects/OV_PlasmaImpact.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_StupidRing.h"
#include "game/effects/OV_VivizoreChargeShockwave.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <memory>

namespace concentricRingsTest
{

namespace
{

// Checks ring effects by stepping them a known number of eighths of a second and comparing their
// per-ring tables, or the triangle strips they draw, with values worked out by hand. One fixture
// holds the step time and the rendering set-up, and Strips hands over what was drawn and empties
// the device's list, so a test can render several times and look at each frame alone. The
// concentric ring types share one set of arrays for radius, band width, tilt, colour and texture
// offset, indexed by ring. The stupid ring is checked through its own axes and size, and in a pool
// over a scene tree.
constexpr float c_step = 0.125f;

class RingsFixture : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        BeginRender();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    // The strips drawn since the last call.
    std::vector<ovTest::PrimitiveDevice::Primitive> Strips()
    {
        // A vector that has been moved from is left in an unspecified state, so the clear is what
        // guarantees that the next frame starts empty.
        auto strips = std::move(m_device->m_primitives);
        m_device->m_primitives.clear();
        return strips;
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

// The empty classes add nothing to the fixture; they give each effect a test suite of its own
// name.
class ovConcentricRingsTest : public RingsFixture
{
};
class ovShockwaveRingTest : public RingsFixture
{
};
class ovStupidRingTest : public RingsFixture
{
};
class ovPlasmaImpactTest : public RingsFixture
{
};
class ovMechBossBeginExplodeShockwaveTest : public RingsFixture
{
};

float Distance(const spPrimitiveVertex& v, const mlVector3D& p)
{
    return mlDistanceBetween(mlVector3D(v.x, v.y, v.z), p);
}

// Colours hold alpha in the top byte, so 0x80FF0000 gives 0x80, or 128.
uint32_t Alpha(uint32_t colour)
{
    return colour >> 24;
}

} // namespace

TEST_F(ovConcentricRingsTest, RingCountZeroDrawsNothingAndNeverEnds)
{
    ovConcentricRings rings;
    EXPECT_EQ(rings.m_segments, 10);
    EXPECT_EQ(rings.m_colour[7], 0xFFFFFFFFu);
    EXPECT_EQ(rings.m_radius[3], 1.0f);
    rings.Begin({0, 0, 0}, {0, 0, 1});
    // A hundred updates are 12.5 s, longer than any life used by the effects tested below.
    for (int i = 0; i < 100; ++i)
        rings.Update();
    rings.Render();
    EXPECT_TRUE(Strips().empty());
    EXPECT_TRUE(rings.IsActive());
}

TEST_F(ovConcentricRingsTest, EachRingIsOneStripAroundTheNormalClosedAWholeRepeatOn)
{
    // Two segment counts show that the strip length and the texture steps follow m_segments and
    // not the default of 10.
    for (int segments : {10, 20})
    {
        SCOPED_TRACE(segments);
        ovConcentricRings rings;
        rings.m_segments = segments;
        rings.m_ringCount = 2;
        rings.m_radius[0] = 2.0f;
        rings.m_bandWidth[0] = 0.5f;
        // Ring 0 stands up from the plane; ring 1 lies flat in it, reaching outwards.
        rings.m_tilt[1] = c_mlPi / 2.0f;
        rings.m_radius[1] = 1.0f;
        rings.m_bandWidth[1] = 0.25f;
        rings.m_colour[1] = 0x80FF0000u;
        rings.m_textureRepeat = mlVector2D(3.0f, 1.0f);
        rings.m_textureOffset[1] = mlVector2D(0.5f, 0.25f);
        const mlVector3D centre(1, 2, 3);
        rings.Begin(centre, {0, 0, 1});
        rings.Render();
        const auto strips = Strips();
        ASSERT_EQ(strips.size(), 2u);
        // Each step round the ring adds an outer and an inner vertex, and one more pair closes it:
        // 22 vertices for 10 segments, 42 for 20.
        const size_t count = 2 * static_cast<size_t>(segments) + 2;
        for (const auto& strip : strips)
        {
            EXPECT_EQ(strip.type, spRenderPrimitive_TriangleStrip);
            ASSERT_EQ(strip.vertices.size(), count);
            // Compared exactly, because a last pair that missed the first by even a rounding error
            // would leave a crack in the ring.
            EXPECT_EQ(strip.vertices[count - 2].x, strip.vertices[0].x);
            EXPECT_EQ(strip.vertices[count - 1].z, strip.vertices[1].z);
        }
        const auto& wall = strips[0].vertices;
        const auto& flat = strips[1].vertices;
        // Vertices come in pairs, the outer one at the even index and the inner one after it.
        // Swapping them would turn both the band and its v upside down in these checks.
        for (size_t i = 0; i < count; i += 2)
        {
            // The wall: inner points on the circle of 2 in the plane, outer ones 0.5 above them (the
            // rotations use the fast sine).
            const spPrimitiveVertex& outer = wall[i];
            const spPrimitiveVertex& inner = wall[i + 1];
            EXPECT_NEAR(Distance(inner, centre), 2.0f, 2e-3f) << i;
            EXPECT_NEAR(inner.z, 3.0f, 1e-3f) << i;
            EXPECT_NEAR(outer.z, 3.5f, 1e-3f) << i;
            EXPECT_EQ(outer.colour, 0xFFFFFFFFu);
            // The flat ring from radius 1 out to 1.25.
            EXPECT_NEAR(Distance(flat[i + 1], centre), 1.0f, 2e-3f) << i;
            EXPECT_NEAR(Distance(flat[i], centre), 1.25f, 2e-3f) << i;
            EXPECT_NEAR(flat[i].z, 3.0f, 1e-3f) << i;
            EXPECT_EQ(flat[i].colour, 0x80FF0000u);
            // u runs round by the repeat, v across the band.
            const float f = static_cast<float>(i / 2) / static_cast<float>(segments);
            EXPECT_NEAR(flat[i].u, 0.5f + 3.0f * f, 1e-5f) << i;
            EXPECT_EQ(flat[i].v, 0.25f);
            EXPECT_EQ(flat[i + 1].v, 1.25f);
        }
    }
}

TEST_F(ovShockwaveRingTest, TheShockwaveFadesInAndOutAndWidensToItsEndRadius)
{
    // Nothing is set by hand here, so the ring count and segments come from the constructor. Begin
    // then takes the centre, the start and end radius and the duration.
    ovShockwaveRing ring;
    EXPECT_EQ(ring.m_ringCount, 1);
    EXPECT_EQ(ring.m_segments, 20);
    ring.Begin({0, 0, 0}, 1.0f, 5.0f, 1.0f);
    // A normal within 0.35 of straight up in each component before normalising.
    EXPECT_NEAR(ring.m_normal.Magnitude(), 1.0f, 1e-5f);
    EXPECT_GT(ring.m_normal.z, 0.8f);
    // With t = updates / 8 the radius is 1 + 4t, the band 1.2 + 0.3t and the slide 1.6t. The
    // alphas fit 76.5 × 4t(1 - t) cut to a whole number: t = 0.25 gives 57.375, so 57, and t = 0.5
    // gives 76. The ninth update ends the ring and leaves the values of the eighth in place.
    const struct
    {
        int updates;
        uint32_t alpha;
        float radius;
        float band;
        float slide;
        bool active;
    } cases[] = {
        {0, 0, 1.0f, 1.2f, 0.0f, true},   {2, 57, 2.0f, 1.275f, 0.4f, true}, {4, 76, 3.0f, 1.35f, 0.8f, true},
        {8, 0, 5.0f, 1.5f, 1.6f, true},   {9, 0, 5.0f, 1.5f, 1.6f, false},
    };
    // The rows share one ring and count updates from its beginning, so they have to stay in rising
    // order.
    int done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.updates);
        for (; done < c.updates; ++done)
            ring.Update();
        EXPECT_EQ(ring.IsActive(), c.active);
        EXPECT_EQ(Alpha(ring.m_colour[0]), c.alpha);
        EXPECT_EQ(ring.m_colour[0] & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_FLOAT_EQ(ring.m_radius[0], c.radius);
        EXPECT_NEAR(ring.m_bandWidth[0], c.band, 1e-6f);
        EXPECT_FLOAT_EQ(ring.m_textureOffset[0].x, c.slide);
    }
    // The ring has already ended here and still draws its strip, so Render does not itself check
    // whether the effect is active.
    ring.Render();
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].vertices.size(), 42u);
}

TEST_F(ovStupidRingTest, ARingBeginsSmallAndBrightTurnsHalfATurnAndIsGoneAfterASecond)
{
    ovStupidRing ring;
    const mlVector3D centre(-40, 1, 2);
    ring.Begin(centre);
    EXPECT_NEAR(ring.GetAxisA().Magnitude(), 1.0f, 1e-5f);
    // Between two vectors * is the dot product, so zero means that the axes are at right angles.
    EXPECT_NEAR(ring.GetAxisA() * ring.GetAxisB(), 0.0f, 1e-5f);
    EXPECT_GE(ring.GetSize(), 0.75f);
    EXPECT_LE(ring.GetSize(), 3.0f);
    ring.Render();
    auto strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    ASSERT_EQ(strips[0].vertices.size(), 18u);
    const auto& start = strips[0].vertices;
    // Even vertices lie on the outer edge and odd ones on the inner, at 0.6 of the radius: 0.3 and
    // 0.18. The alphas 0x4B and 0x19 are 75 and 25.
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_NEAR(Distance(start[2 * k], centre), 0.3f, 1e-5f) << k;
        EXPECT_NEAR(Distance(start[2 * k + 1], centre), 0.18f, 1e-5f) << k;
        EXPECT_EQ(start[2 * k].colour, 0x4B0000FFu) << k;
        EXPECT_EQ(start[2 * k + 1].colour, 0x197F7FFFu) << k;
    }
    // Vertex 0 at axis A, texture at the right of the disc.
    const mlVector3D rim = centre + ring.GetAxisA() * 0.3f;
    EXPECT_NEAR(start[0].x, rim.x, 1e-5f);
    EXPECT_NEAR(start[0].u, 1.0f, 1e-6f);
    EXPECT_NEAR(start[0].v, 0.5f, 1e-6f);
    // The texture follows the same proportion: the inner edge is 0.6 of the way from the middle to
    // the rim, so u = 0.5 + 0.5 × 0.6 = 0.8.
    EXPECT_NEAR(start[1].u, 0.8f, 1e-6f);

    // Half way: radius 0.3 + size √0.5, turned a quarter turn, alpha 75 × 0.75.
    for (int i = 0; i < 4; ++i)
        ring.Update();
    ring.Render();
    strips = Strips();
    const auto& half = strips[0].vertices;
    // The size is random for each ring, so the expected radius is built from the value this ring
    // drew.
    const float radius = 0.3f + ring.GetSize() * std::sqrt(0.5f);
    const mlVector3D quarter = centre + ring.GetAxisB() * radius;
    EXPECT_NEAR(half[0].x, quarter.x, 1e-4f);
    EXPECT_NEAR(half[0].y, quarter.y, 1e-4f);
    EXPECT_NEAR(half[0].z, quarter.z, 1e-4f);
    // At t = 0.5 the factor 1 - t² is 0.75: 75 gives 56.25, cut to 56, and 25 gives 18.75, cut to
    // 18.
    EXPECT_EQ(Alpha(half[0].colour), 56u);
    EXPECT_EQ(Alpha(half[1].colour), 18u);

    for (int i = 0; i < 4; ++i)
        ring.Update();
    // Eight steps make exactly one second, at which the ring is still active but fully clear. Only
    // the next step goes past the end, so there is no visible jump when it disappears.
    EXPECT_TRUE(ring.IsActive());
    ring.Render();
    strips = Strips();
    EXPECT_EQ(Alpha(strips[0].vertices[0].colour), 0u);
    EXPECT_EQ(Alpha(strips[0].vertices[1].colour), 0u);
    ring.Update();
    EXPECT_FALSE(ring.IsActive());
}

TEST_F(ovStupidRingTest, RingsOverATreeStartAtItsMeshesOnlyAsDeepAsTheLimit)
{
    // More rings than the 150 meshes below, so the pool cannot run out before the test fills it on
    // purpose.
    const ovScheduledObjectDistribution table[] = {{&ovStupidRing::CreationMethod, "ovStupidRing", 200, nullptr}};
    ovScheduledObjectArchive archive(table, 1);
    // Also ends each ring it reports, so every call leaves the pool free for the next check.
    const auto started = [&archive]
    {
        std::vector<mlVector3D> centres;
        for (ovScheduledObject* object : archive.GetSet(0).m_objects)
            if (object->IsActive())
            {
                centres.push_back(static_cast<ovStupidRing*>(object)->GetCentre());
                object->End();
            }
        return centres;
    };
    // Root, a plain child 10 along y and 150 meshes under it, each i along x.
    spSceneNode root;
    auto* child = new spSceneNode;
    child->SetParent(&root);
    child->SetPosition(mlVector3D(0, 10, 0));
    for (int i = 0; i < 150; ++i)
    {
        auto* mesh = new spSceneNode;
        mesh->SetParent(child);
        mesh->SetPosition(mlVector3D(static_cast<float>(i), 0, 0));
        mesh->SetAttribute(spSceneNodeAttribute_Mesh, true);
    }
    mlTransform world = mlTransformIdentity;
    world.SetTranslation(mlVector3D(0, 0, 5));
    // Zero and a negative limit both let the walk reach the meshes, so neither acts as a depth to
    // stop at.
    for (int limit : {0, -1})
    {
        SCOPED_TRACE(limit);
        ovStupidRing::OccurOnTree(root, world, limit);
        const auto centres = started();
        // About one mesh in ten, each ring at its mesh.
        EXPECT_GE(centres.size(), 5u);
        // Meshes are picked at random, about 15 of 150 on average, so the bounds are wide and no
        // exact count can be expected.
        EXPECT_LE(centres.size(), 30u);
        for (const mlVector3D& centre : centres)
        {
            // The centre combines the whole chain of transforms: x is the mesh's own whole number,
            // y the child's 10 and z the 5 from the world transform. A ring placed by the local
            // position alone would have y and z at 0.
            EXPECT_EQ(centre.x, std::floor(centre.x));
            EXPECT_EQ(centre.y, 10.0f);
            EXPECT_EQ(centre.z, 5.0f);
        }
    }
    // A limit at the child's depth stops above the meshes.
    ovStupidRing::OccurOnTree(root, world, child->GetDepth());
    EXPECT_TRUE(started().empty());
    // An exhausted pool skips the rest silently.
    for (ovScheduledObject* ring : archive.GetSet(0).m_objects)
        static_cast<ovStupidRing*>(ring)->Begin(mlVector3D(0, 0, 0));
    ovStupidRing::OccurOnTree(root, world, 0);
    // Read before the next line, which ends the rings and would bring the count down. That call
    // also frees the pool, without which the last check would find these 200 rings.
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 200);
    EXPECT_EQ(started().size(), 200u);
    // Without meshes, nothing at any depth.
    for (spSceneNode* mesh = child->GetFirstChild(); mesh != nullptr; mesh = mesh->GetNextSibling())
        mesh->SetAttribute(spSceneNodeAttribute_Mesh, false);
    ovStupidRing::OccurOnTree(root, world, 0);
    EXPECT_TRUE(started().empty());
}

TEST_F(ovPlasmaImpactTest, FourTiltedRingsGrowAndFadeAndTheLastUpdateStillSetsThem)
{
    ovPlasmaImpact impact;
    EXPECT_EQ(impact.m_ringCount, 4);
    EXPECT_EQ(impact.m_segments, 10);
    EXPECT_NE(impact.m_renderStateBlock, nullptr);
    impact.Begin({0, 0, 0}, {0, 0, 1});
    // With a as the age, g is the fourth root of 2a, so the bands widen quickly at first: at a =
    // 0.25 it is already 0.84. For the active rows alpha fits 102 × (1 - 2a), cut to a whole
    // number: 76.5 gives 76, then 51, then 0.
    const struct
    {
        int updates;
        float g;
        uint32_t alpha;
        bool active;
    } cases[] = {
        {1, 0.70710677f, 76, true},   // a = 0.125: g = 0.25^(1/4)
        {2, 0.84089642f, 51, true},   // a = 0.25
        {4, 1.0f, 0, true},           // a = 0.5: not past it
        {5, 1.0573712f, 0xE7, false}, // a = 0.625: ended, the table still set
    };
    int done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.updates);
        for (; done < c.updates; ++done)
            impact.Update();
        EXPECT_EQ(impact.IsActive(), c.active);
        // Read from the effect itself, so the slide is checked against the age the effect really
        // has.
        const float a = impact.GetAge();
        const float bands[] = {15.0f, 12.5f, 10.0f, 7.5f};
        // The signs differ, so the textures of some rings turn against the others. At a = 0.5 ring
        // 0 has slid by 0.25 and ring 3 by -0.25.
        const float slides[] = {0.5f, -0.25f, 0.25f, -0.5f};
        const float tilts[] = {5.0f, 30.0f, 50.0f, 70.0f};
        for (int r = 0; r < 4; ++r)
        {
            EXPECT_NEAR(impact.m_bandWidth[r], 0.15f * c.g * bands[r], 1e-5f) << r;
            EXPECT_FLOAT_EQ(impact.m_textureOffset[r].x, slides[r] * a) << r;
            // The tilts are listed in degrees and stored in radians, so 30 becomes about 0.524.
            // Like the radius, they stay the same over the effect's life.
            EXPECT_NEAR(impact.m_tilt[r], tilts[r] * c_mlPi / 180.0f, 1e-6f) << r;
            EXPECT_EQ(impact.m_radius[r], 0.35f) << r;
            EXPECT_EQ(impact.m_colour[r], c.alpha << 24 | 0xFFFFFFu) << r;
        }
    }
}

TEST_F(ovMechBossBeginExplodeShockwaveTest, RingsCloseInOneAfterAnotherTheLastFirst)
{
    ovMechBossBeginExplodeShockwave shockwave;
    EXPECT_EQ(shockwave.m_ringCount, 6);
    EXPECT_EQ(shockwave.m_segments, 32);
    shockwave.Begin({0, 0, 0}, {0, 0, 1});
    // Steps of 1/8 s: s = age / 3 at the listed update counts.
    const struct
    {
        int updates; // s = updates / 24
        int ring;
        float radius;
        uint32_t alpha;
    } cases[] = {
        {3, 5, 15.0f, 0},    // s = 0.125
        {6, 5, 8.0f, 255},   // s = 0.25, half way
        {9, 5, 1.0f, 0},     // s = 0.375
        {12, 5, 1.0f, 0},    // stays
        {18, 0, 15.0f, 0},   // s = 0.75
        {21, 0, 8.0f, 255},  // s = 0.875, brightest
        {24, 0, 1.0f, 0},    // s = 1
        {18, 5, 1.0f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.updates << " ring " << c.ring);
        // A new shockwave for each row, because the rows are not in order of time: the last goes
        // back from 24 updates to 18.
        ovMechBossBeginExplodeShockwave fresh;
        fresh.Begin({0, 0, 0}, {0, 0, 1});
        for (int i = 0; i < c.updates; ++i)
            fresh.Update();
        EXPECT_TRUE(fresh.IsActive());
        EXPECT_NEAR(fresh.m_radius[c.ring], c.radius, 1e-4f);
        EXPECT_EQ(Alpha(fresh.m_colour[c.ring]), c.alpha);
        EXPECT_EQ(fresh.m_colour[c.ring] & 0xFFFFFFu, 0xBF7FFFu);
        // The life is 3 s of 8 steps each, hence 24. The band widens over the whole life and not
        // over a ring's own quarter, so ring 5 at 18 updates has 1.75 although it closed long
        // before.
        const float s = static_cast<float>(c.updates) / 24.0f;
        EXPECT_NEAR(fresh.m_bandWidth[c.ring], 1.0f + s, 1e-5f);
    }
    // The 24th update reaches exactly 3 s, where the effect is still active, as the row with 24
    // updates shows. The 25th goes past it.
    for (int i = 0; i < 25; ++i)
        shockwave.Update();
    EXPECT_FALSE(shockwave.IsActive());
    // The vivizore's shockwave is set up for its sequence: four rings, the texture three times round.
    ovVivizoreChargeShockwave vivizore;
    // No Begin is called, so these are the values the constructor leaves behind.
    EXPECT_EQ(vivizore.m_ringCount, 4);
    EXPECT_EQ(vivizore.m_segments, 20);
    EXPECT_EQ(vivizore.m_textureRepeat.x, 3.0f);
    EXPECT_EQ(vivizore.m_textureRepeat.y, 1.0f);
}

} // namespace concentricRingsTest
