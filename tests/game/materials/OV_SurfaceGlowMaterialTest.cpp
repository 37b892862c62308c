// The surface glow: its parameters, the sampling of a surface's triangles into grid cells, the colour
// ramp, the node's class and copies, and its sprites drawn through the console device.

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneTestFixture.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SurfaceGlowMaterial.h"

#include "files/DK_Data.h"
#include "files/DK_DataFactory.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"
#include "shell/SH_Random.h"
#include "shell/UT_GameRandom.h"
#include "support/UT_Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using Glow = ovSurfaceGlowMaterial;

// Builds glows from small meshes and owns the two objects they work with behind the scenes. No
// test passes either one to a glow: the sampling draws its random numbers from m_random, which a
// test can seed and inspect, and each glow made for a node registers a behaviour with m_control,
// whose list can be counted.
class ovSurfaceGlowMaterialTest : public spTest::MeshFixture
{
protected:
    // The glow of the mesh's triangles with the spacing and radius.
    static std::unique_ptr<Glow> GlowOf(const std::vector<mlVector3D>& points, std::vector<uint16_t> list,
                                        float spacing, float radius, const std::vector<mlVector3D>& normals = {})
    {
        // The mesh lives only until this function returns, so the tests may read what the glow
        // gathered in its constructor but nothing that would go back to the surface.
        std::unique_ptr<spMeshSurface> mesh(ovTest::EdgeMesh(points, {ovTest::List(std::move(list))}, normals));
        ovSurfaceGlowMaterialParameters parameters;
        parameters.m_distanceBetweenParticles = spacing;
        parameters.m_baseRadius = radius;
        return std::make_unique<Glow>(*mesh, parameters, nullptr);
    }
    static float TotalWeight(const Glow& glow)
    {
        // A weight is the covered part of one cell, so with a spacing of 1 the sum approximates
        // the surface's area.
        float total = 0.0f;
        for (const Glow::SurfaceSample& sample : glow.GetSamples())
            total += sample.m_weight;
        return total;
    }

    shRandom m_random;
    ovDeferredRenderControl m_control;
};

} // namespace

TEST_F(ovSurfaceGlowMaterialTest, ParametersFromTheRecord)
{
    const ovSurfaceGlowMaterialParameters made;
    // A default-constructed set of parameters is opaque, whereas Gather falls back to add-alpha,
    // so the two starting points must not be taken for one another.
    EXPECT_EQ(made.m_pixelBlendMode, spPixelBlendMode_Opaque);
    EXPECT_EQ(made.m_distanceBetweenParticles, 0.05f);
    EXPECT_EQ(made.m_thicknessInParticles, 1);
    dkObject record;
    ASSERT_TRUE(record.AddData("MaterialIdentifier", kswString("Halo")));
    ASSERT_TRUE(record.AddData("Color1", kswString("1 0.5 0 0.25")));
    ASSERT_TRUE(record.AddData("BaseRadius", 0.25f));
    ASSERT_TRUE(record.AddData("DistanceBetweenParticles", 0.5f));
    // The integer field is made through the data factory by its type name, then labelled and
    // filled by hand before it joins the record.
    dkData* thickness = dkDataObjectFactory::MakeData("Integer");
    thickness->SetLabel("ThicknessInParticles");
    thickness->SetDataLong(3);
    record.AddField(thickness);
    ASSERT_TRUE(record.AddData("PushForward", 0.125f));
    ASSERT_TRUE(record.AddData("Texture", kswString("halo")));
    ovSurfaceGlowMaterialParameters parameters;
    parameters.Gather(record);
    EXPECT_EQ(parameters.MaterialIdentifier(), "Halo");
    EXPECT_EQ(parameters.m_color[1].g, 0.5f);
    EXPECT_EQ(parameters.m_color[1].a, 0.25f);
    // The record names neither Color0 nor an exterior radius, so these two show the defaults
    // surviving a Gather.
    EXPECT_EQ(parameters.m_color[0].g, 1.0f);
    EXPECT_EQ(parameters.m_baseRadius, 0.25f);
    EXPECT_EQ(parameters.m_exteriorRadius, 1.0f);
    EXPECT_EQ(parameters.m_distanceBetweenParticles, 0.5f);
    EXPECT_EQ(parameters.m_thicknessInParticles, 3);
    EXPECT_EQ(parameters.m_pushForward, 0.125f);
    EXPECT_EQ(parameters.m_textureName, "halo");
    // Gathered without a blend, or with an unknown one: add-alpha.
    EXPECT_EQ(parameters.m_pixelBlendMode, spPixelBlendMode_AddAlpha);
    // The same parameters object is gathered into again. The second record has no identifier, and
    // the "Halo" of the first must not linger.
    dkObject named;
    ASSERT_TRUE(named.AddData("PixelBlend", kswString("add")));
    parameters.Gather(named);
    EXPECT_EQ(parameters.m_pixelBlendMode, spPixelBlendMode_Add);
    EXPECT_EQ(parameters.MaterialIdentifier(), "");
}

TEST_F(ovSurfaceGlowMaterialTest, SamplesAreTheWellCoveredCellsOfTheTriangles)
{
    // A right triangle of legs 4 on a grid of 1: the cells wholly inside weigh 1, those the
    // hypotenuse cuts less, and every kept one at least 0.156.
    auto big = GlowOf({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2}, 1.0f, 1.0f);
    ASSERT_FALSE(big->GetSamples().empty());
    int whole = 0;
    for (const Glow::SurfaceSample& sample : big->GetSamples())
    {
        // The constructor has already dropped the cells below the minimum weight;
        // BuildUniformParticleData, called directly in later tests, keeps every cell with any
        // cover.
        EXPECT_GE(sample.m_weight, Glow::c_minimumWeight);
        EXPECT_LE(sample.m_weight, 1.0f);
        EXPECT_NEAR(sample.m_position.z, 0.0f, 1e-5f);
        // Only the axis of the normal matters here, so its sign, which follows from the winding,
        // is taken away.
        EXPECT_NEAR(std::fabs(sample.m_normal.z), 1.0f, 1e-5f);
        // Comparing with exactly 1 is sound because a full cell's weight is a count divided by
        // itself.
        whole += sample.m_weight == 1.0f ? 1 : 0;
    }
    EXPECT_GE(whole, 3);
    EXPECT_NEAR(TotalWeight(*big), 8.0f, 1.0f); // the area in cells, less the dropped slivers

    // A triangle far smaller than its cells covers none well enough: nothing is kept.
    auto small = GlowOf({{0, 0, 0}, {0.3f, 0, 0}, {0, 0.3f, 0}}, {0, 1, 2}, 1.0f, 1.0f);
    // The triangle's area is 0.3 × 0.3 / 2 = 0.045 of a cell, far below the least weight kept even
    // if a single cell holds it all.
    EXPECT_TRUE(small->GetSamples().empty());

    // Two coplanar triangles of a square add their weights where they share a cell.
    auto square = GlowOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {0, 1, 2, 0, 2, 3}, 1.0f, 1.0f);
    const std::vector<Glow::SurfaceSample>& samples = square->GetSamples();
    // Had a shared cell been stored once for each triangle, two samples would lie at distance 0.
    // Cell centres are 1 apart, so 0.5 separates the two outcomes clearly.
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i + 1; j < samples.size(); ++j)
            EXPECT_GT((samples[i].m_position - samples[j].m_position).Magnitude(), 0.5f);
    EXPECT_NEAR(TotalWeight(*square), 16.0f, 0.5f);
    int diagonal = 0;
    // The cells along the common diagonal have centres with |x| = |y|. Each triangle covers about
    // half of such a cell, so the merged weight is near 0.5 + 0.5 = 1; the tolerance allows for
    // the random points of two separate samplings.
    for (const Glow::SurfaceSample& sample : samples)
        if (std::fabs(std::fabs(sample.m_position.x) - std::fabs(sample.m_position.y)) < 0.01f)
        {
            ++diagonal;
            EXPECT_NEAR(sample.m_weight, 1.0f, 0.1f);
        }
    EXPECT_GE(diagonal, 4);
}

// The sampling as the material describes it, every point of every cell drawn and tested.
std::vector<Glow::SurfaceSample> SampledPointByPoint(const mlVector3D (&p)[3], float spacing, float radius)
{
    std::vector<Glow::SurfaceSample> samples;
    mlVector4D plane = utPlaneIntersectingPoints(p[0], p[1], p[2]);
    const mlVector3D n(plane.x, plane.y, plane.z);
    mlVector3D axisU;
    mlVector3D axisW;
    utCalculateBasisAxesOnPlane(n, axisU, axisW);
    // The grid is anchored to a point that depends on the plane alone, not on the corners.
    // Coplanar triangles with the same normal therefore share cell centres, which is what lets
    // their samples merge.
    const mlVector3D origin = n * plane.w;
    mlVector4D edges[3];
    for (int k = 0; k < 3; ++k)
    {
        // Each edge plane holds the edge and runs along the normal. It is flipped where needed so
        // that the opposite corner has a negative distance; a point is then inside when its
        // distance to all three planes is negative.
        edges[k] = utPlaneIntersectingPoints(p[k], p[(k + 1) % 3], p[k] + n);
        if (utSignedDistanceFromPlane(p[(k + 2) % 3], edges[k]) > 0.0f)
            edges[k] = utReversePlane(edges[k]);
    }
    float lo[2] = {0, 0};
    float hi[2] = {0, 0};
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 2; ++a)
        {
            // The product of two vectors is their dot product, giving the corner's coordinate
            // along one axis of the plane. The first corner sets both bounds, so the initial zeros
            // never widen the range.
            const float x = (p[k] - origin) * (a == 0 ? axisU : axisW);
            lo[a] = k == 0 ? x : std::min(lo[a], x);
            hi[a] = k == 0 ? x : std::max(hi[a], x);
        }
    // Points stray from the cell centre by the radius but by no more than half the spacing, so
    // that a cell does not reach into the next. Spacing 0.2 with radius 0.3 gives 0.1; spacing
    // 0.125 with radius 0.01 gives 0.01.
    const float jitter = std::min(radius, 0.5f * spacing);
    const float u0 = spacing * std::floor(lo[0] / spacing) - jitter;
    const float w0 = spacing * std::floor(lo[1] / spacing) - jitter;
    const float u1 = spacing * std::ceil(hi[0] / spacing) + jitter;
    const float w1 = spacing * std::ceil(hi[1] / spacing) + jitter;
    // Rows outside and columns inside fix both the order of the samples and which draws each cell
    // receives, so the comparison with the glow depends on this nesting.
    for (int row = 0; w0 + static_cast<float>(row) * spacing <= w1; ++row)
        for (int column = 0; u0 + static_cast<float>(column) * spacing <= u1; ++column)
        {
            const float u = u0 + static_cast<float>(column) * spacing;
            const float w = w0 + static_cast<float>(row) * spacing;
            int inside = 0;
            for (int point = 0; point < Glow::c_pointsPerCell; ++point)
            {
                // A draw of 0 maps to -jitter and one of 65535 to +jitter. Each point takes two
                // draws, u before w, whether or not it falls inside; changing their order or
                // number shifts the sequence for all later points.
                const float du = -jitter + 2.0f * jitter * static_cast<float>(utGameRandomDraw()) / 65535.0f;
                const float dw = -jitter + 2.0f * jitter * static_cast<float>(utGameRandomDraw()) / 65535.0f;
                const mlVector3D q = origin + axisU * (u + du) + axisW * (w + dw);
                bool in = true;
                // The small allowance counts points on an edge as inside. Without jitter a cell's
                // points all coincide, so this alone decides between a weight of 1 and no sample.
                for (const mlVector4D& edge : edges)
                    in = in && utSignedDistanceFromPlane(q, edge) < 0.0001f;
                inside += in ? 1 : 0;
            }
            // Any cover at all makes a sample, with no minimum weight, as this is compared with
            // the result of BuildUniformParticleData and not with that of the constructor.
            if (inside > 0)
                samples.push_back({origin + axisU * u + axisW * w, n,
                                   static_cast<float>(inside) / static_cast<float>(Glow::c_pointsPerCell)});
        }
    return samples;
}

// Cells wholly inside or outside are settled without their draws, and points far from an edge by the
// edge's plane in the jitter: the samples and the sequence after them are those of the full walk.
TEST_F(ovSurfaceGlowMaterialTest, SettledCellsGiveTheSamplesAndDrawsOfThePointByPointWalk)
{
    // The rows vary the jitter as well as the shape: a radius of exactly half the spacing, one
    // above it that is capped, one far below it, and 0. The fourth triangle lies about 100 units
    // from the origin, where float positions are coarser.
    const struct
    {
        mlVector3D corners[3];
        float spacing;
        float radius;
    } rows[] = {
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, 0.25f, 0.125f},
        {{{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0.2f, 0}}, 0.1f, 0.05f},
        {{{1, -2, 3}, {3.5f, 0.25f, 2}, {-0.5f, 1, 5}}, 0.2f, 0.3f},
        {{{100, 100, 7}, {103, 100, 7}, {100, 101.5f, 9}}, 0.125f, 0.01f},
        {{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, 0.25f, 0.0f},
        {{{0, 0, 0}, {5, 0.01f, 0}, {2.5f, 0.02f, 1}}, 0.05f, 0.025f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.corners[1].x);
        m_random.Seed(321);
        const std::vector<Glow::SurfaceSample> walked = SampledPointByPoint(row.corners, row.spacing, row.radius);
        // The state after the walk is kept because equal samples are not enough: a cell settled
        // early must still move the generator on by two steps for each of its points, or later
        // cells would see other numbers.
        const uint32_t after = m_random.GetGenerator().GetState();

        // Seeding again with the same number gives the glow the very sequence the walk consumed.
        m_random.Seed(321);
        spVertexSet* set = spTest::MakeMemoryVertexSet(3, spVertexSet::Position);
        {
            // The iterator group is confined to a scope of its own so that it is gone before the
            // set is unlocked; the reading below follows the same order.
            spVertexIteratorGroup vertices(*set, spVertexSet::Write);
            for (int i = 0; i < 3; ++i)
                vertices.m_position[i] = row.corners[i];
        }
        set->Unlock();
        Glow glow;
        {
            const spVertexIteratorGroup vertices(*set, spVertexSet::Read);
            glow.BuildUniformParticleData(vertices, 0, 1, 2, row.spacing, row.radius);
        }
        set->Unlock();
        spTest::DropMemoryVertexSet(set);
        EXPECT_EQ(m_random.GetGenerator().GetState(), after);
        ASSERT_EQ(glow.GetSamples().size(), walked.size());
        for (size_t i = 0; i < walked.size(); ++i)
        {
            // Weights are compared exactly and positions by their bytes, since a shortcut may
            // change the cost of the sampling but not a single bit of its result.
            EXPECT_EQ(glow.GetSamples()[i].m_weight, walked[i].m_weight) << i;
            EXPECT_EQ(std::memcmp(&glow.GetSamples()[i].m_position, &walked[i].m_position, sizeof(mlVector3D)), 0);
        }
        // Keeps a row from passing merely because both samplings found nothing.
        EXPECT_GT(walked.size(), 0u);
    }
}

TEST_F(ovSurfaceGlowMaterialTest, TrianglesAtAnAngleKeepTheirOwnSamplesAlongTheirCommonEdge)
{
    // Without jitter the cell centres on the shared edge (the y axis) belong to both triangles.
    auto bent = GlowOf({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2, 0, 1, 3}, 1.0f, 0.0f);
    // One triangle lies in the plane z = 0 and the other in x = 0, so their normals are
    // perpendicular and their dot product is 0. The positions coincide along the edge, and only
    // the differing normals keep the samples apart.
    int pairs = 0;
    const std::vector<Glow::SurfaceSample>& samples = bent->GetSamples();
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = i + 1; j < samples.size(); ++j)
            if ((samples[i].m_position - samples[j].m_position).Magnitude() < 1e-4f)
            {
                ++pairs;
                EXPECT_LT(std::fabs(samples[i].m_normal * samples[j].m_normal), 1e-4f);
            }
    EXPECT_GE(pairs, 2);
}

TEST_F(ovSurfaceGlowMaterialTest, NearbySamplesMergeOnlyWhenPositionAndNormalAgree)
{
    const mlVector3D p(1, 2, 3);
    const mlVector3D n(0, 0, 1);
    // Nearness is judged on each component by itself, with a limit of 0.0001. The second row is
    // off by 0.00009 on two axes, a distance of about 0.00013, and still merges; 0.0002 on a
    // single axis does not, be it in the position or in the normal.
    const struct
    {
        mlVector3D position;
        mlVector3D normal;
        bool merges;
    } rows[] = {
        {p, n, true},
        {p + mlVector3D(0.00009f, -0.00009f, 0), n, true},
        {p + mlVector3D(0, 0, 0.0002f), n, false},
        {p, mlVector3D(0, 0.0002f, 1), false},
        {p, mlVector3D(0, 0, -1), false},
    };
    for (const auto& row : rows)
    {
        Glow glow;
        glow.AddSurfaceSample(p, n, 0.5f);
        glow.AddSurfaceSample(row.position, row.normal, 0.25f);
        ASSERT_EQ(glow.GetSamples().size(), row.merges ? 1u : 2u);
        // A merge adds the weights, 0.5 + 0.25 = 0.75; otherwise the first sample keeps its 0.5
        // and the second stands alone.
        EXPECT_EQ(glow.GetSamples()[0].m_weight, row.merges ? 0.75f : 0.5f);
    }
}

// Points crowded about cell corners of the merge's index, some near several earlier samples at
// once, far away and not numbers: each lands on the earliest sample a walk through them all finds.
TEST_F(ovSurfaceGlowMaterialTest, MergingFindsTheEarliestNearbySampleWhereverItLies)
{
    std::vector<Glow::SurfaceSample> walked;
    // The plain reference for the indexed search: it scans in order of insertion and adds to the
    // first match. Comparisons with a NaN are false, so such a position matches nothing, not even
    // another like it, and is appended every time.
    auto walk = [&walked](const mlVector3D& position, const mlVector3D& normal, float weight)
    {
        auto near = [](const mlVector3D& a, const mlVector3D& b)
        { return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f; };
        for (Glow::SurfaceSample& sample : walked)
            if (near(sample.m_position, position) && near(sample.m_normal, normal))
            {
                sample.m_weight += weight;
                return;
            }
        walked.push_back({position, normal, weight});
    };
    Glow glow;
    const mlVector3D normals[2] = {{0, 0, 1}, {0, 1, 0}};
    uint32_t state = 7;
    auto next = [&state](int below)
    {
        // A generator local to the test keeps the points the same in every run. The low bits of
        // such a sequence repeat after few steps, so they are shifted out before the remainder is
        // taken.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 4000; ++i)
    {
        mlVector3D position;
        float* axes[3] = {&position.x, &position.y, &position.z};
        // Five coarse places 1/64 apart each get nine fine offsets in steps of 0.00006. One step
        // is within the 0.0001 limit and two steps, 0.00012, are not, so a point can be near two
        // samples that are not near each other, and the choice of the earliest shows.
        for (float* axis : axes)
            *axis = static_cast<float>(next(5) - 2) / 64.0f + static_cast<float>(next(9) - 4) * 0.00006f;
        // Every 500th point goes to an extreme in x, by turns a huge value and a NaN, neither of
        // which fits an ordinary integer cell number.
        if (i % 500 == 0)
            position.x = i % 1000 == 0 ? 3.0e13f : nan;
        const mlVector3D& normal = normals[next(2)];
        // Weights that stay exact in their sums.
        const float weight = static_cast<float>(1 + next(4)) / 8.0f;
        walk(position, normal, weight);
        glow.AddSurfaceSample(position, normal, weight);
    }
    const std::vector<Glow::SurfaceSample>& samples = glow.GetSamples();
    ASSERT_EQ(samples.size(), walked.size());
    EXPECT_LT(walked.size(), 3500u); // many merged
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Comparing bytes also works for the NaN positions, which would fail a comparison by value
        // even against themselves.
        EXPECT_EQ(std::memcmp(&samples[i].m_position, &walked[i].m_position, sizeof(mlVector3D)), 0) << i;
        EXPECT_EQ(samples[i].m_weight, walked[i].m_weight) << i;
    }
    // A copy merges into its own samples too.
    Glow copy;
    glow.CloneData(&copy);
    // Sample 10 was stored because no earlier one was near, so adding its own position again must
    // land on it. That holds only if the clone can search the samples it was given and not just
    // those added later.
    copy.AddSurfaceSample(walked[10].m_position, walked[10].m_normal, 0.5f);
    ASSERT_EQ(copy.GetSamples().size(), walked.size());
    EXPECT_EQ(copy.GetSamples()[10].m_weight, walked[10].m_weight + 0.5f);
}

TEST_F(ovSurfaceGlowMaterialTest, DegenerateTrianglesAndUnusableSpacingsAddNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The samples column is a lower bound, with 0 meaning that nothing at all may be added.
    const struct
    {
        std::vector<mlVector3D> points;
        std::vector<uint16_t> list;
        float spacing;
        size_t samples; // before dropping the light ones
    } rows[] = {
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 0, 2}, 1.0f, 0},        // two corners the same vertex
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}, 1.0f, 0},        // in a line
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2}, 0.0f, 0},        // spacing 0 would never step
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2}, -1.0f, 0},
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2}, nan, 0},
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2}, inf, 0},
        {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2}, 0.001f, 0},      // 4,000,000 cells: refused
        {{{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {0, 1, 2}, 4.0f, 1},        // larger than the triangle
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.spacing);
        std::unique_ptr<spMeshSurface> mesh(ovTest::EdgeMesh(row.points, {ovTest::List(row.list)}));
        spVertexIteratorGroup vertices(*mesh->GetVertexSet(), spVertexSet::Read);
        Glow glow;
        // The sampling is called directly, without the constructor's dropping of light cells. The
        // radius of 100 is far too large on purpose, so the cap on the jitter is tested as well.
        glow.BuildUniformParticleData(vertices, row.list[0], row.list[1], row.list[2], row.spacing, 100.0f);
        mesh->GetVertexSet()->Unlock();
        EXPECT_GE(glow.GetSamples().size(), row.samples);
        if (row.samples == 0)
        {
            EXPECT_TRUE(glow.GetSamples().empty());
            continue;
        }
        // The cell round the triangle, jittered by half the spacing (not the radius of 100): the
        // triangle covers 4.5 of its 16.
        float heaviest = 0.0f;
        // The walk also visits the cells around the one holding the triangle, and points on their
        // common border may leave tiny weights there, so the heaviest sample is the one checked.
        for (const Glow::SurfaceSample& sample : glow.GetSamples())
            heaviest = std::max(heaviest, sample.m_weight);
        EXPECT_NEAR(heaviest, 4.5f / 16.0f, 0.08f);
    }
}

TEST_F(ovSurfaceGlowMaterialTest, TheRampRunsThroughItsThreeColours)
{
    Glow glow;
    ovSurfaceGlowMaterialParameters parameters;
    // The ramp is a parabola in each channel through its values at 0, 0.5 and 1. Red runs 1, 0, 0,
    // which gives 2t² - 3t + 1; at 0.9 that is 1.62 - 2.7 + 1 = -0.08, the overshoot checked
    // further down.
    parameters.m_color[0] = spColor(1.0f, 0.0f, 0.0f, 1.0f);
    parameters.m_color[1] = spColor(0.0f, 1.0f, 0.0f, 0.5f);
    parameters.m_color[2] = spColor(0.0f, 0.0f, 1.0f, 0.0f);
    glow.ApplyParameters(parameters);
    const struct
    {
        float t;
        spColor colour;
    } rows[] = {{0.0f, parameters.m_color[0]}, {0.5f, parameters.m_color[1]}, {1.0f, parameters.m_color[2]}};
    for (const auto& row : rows)
    {
        const spColor c = glow.RampColor(row.t);
        EXPECT_NEAR(c.r, row.colour.r, 1e-6f);
        EXPECT_NEAR(c.g, row.colour.g, 1e-6f);
        EXPECT_NEAR(c.b, row.colour.b, 1e-6f);
        EXPECT_NEAR(c.a, row.colour.a, 1e-6f);
    }
    // Between the colours the parabola overshoots below 0: clamped.
    EXPECT_EQ(glow.RampColor(0.9f).r, 0.0f);

    // Equal colours: a and b are zero, the colour constant.
    parameters.m_color[0] = parameters.m_color[1] = parameters.m_color[2] = spColor(0.25f, 0.5f, 0.75f, 1.0f);
    glow.ApplyParameters(parameters);
    for (int k = 0; k < 2; ++k)
    {
        // Entries 0 and 1 are the factors of t² and t; entry 2, left out of the loop, is the
        // constant and thus the colour at t = 0.
        EXPECT_EQ(glow.GetRamp()[k].r, 0.0f);
        EXPECT_EQ(glow.GetRamp()[k].b, 0.0f);
    }
    EXPECT_EQ(glow.RampColor(0.3f).g, 0.5f);

    // The phase: a triangle wave of time × speed; nothing advances the time, so it stays at 0.
    EXPECT_EQ(glow.GetGlowTime(), 0.0f);
    EXPECT_EQ(glow.Phase(), 0.0f);
    // The wave climbs from 0 to 1 and back over a period of 2. Thus 1.5 is on the way down at 2 -
    // 1.5 = 0.5, 3 is at a peak, and 4.5 is two periods plus 0.5.
    const float phases[][2] = {{0.25f, 0.25f}, {1.5f, 0.5f}, {3.0f, 1.0f}, {4.5f, 0.5f}};
    for (const auto& phase : phases)
    {
        glow.SetGlowTime(phase[0]);
        EXPECT_FLOAT_EQ(glow.Phase(), phase[1]) << phase[0];
    }
}

TEST_F(ovSurfaceGlowMaterialTest, ApplyingHangsAScaledGlowUnderMeshSurfacesOnly)
{
    spSceneNode plain;
    // A node that is not a mesh surface is left without a child, and the missing parameters do no
    // harm on that path.
    Glow::ApplyToNode(plain, nullptr, nullptr);
    EXPECT_EQ(plain.GetFirstChild(), nullptr);
    EXPECT_EQ(Glow::RequiredVertexAttributes(), 0u);

    // A surface under a group scaled by 2 (the root's own transform does not count): spacing and
    // radii are divided by the scale.
    spSceneNode root;
    root.SetScale(8.0f);
    spSceneNode* group = spTest::MakeNode("group", &root);
    group->SetScale(2.0f);
    spMeshSurface* mesh = ovTest::EdgeMesh({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {ovTest::List({0, 1, 2})});
    mesh->SetParent(group);
    // A child present beforehand shows where the glow goes: in front of it, as the mesh's first
    // child.
    auto* child = new spSceneNode;
    child->SetParent(mesh);
    ovSurfaceGlowMaterialParameters parameters;
    parameters.SetMaterialIdentifier("Halo");
    parameters.m_distanceBetweenParticles = 2.0f; // 1 in the mesh's units
    parameters.m_baseRadius = 0.5f;
    parameters.m_exteriorRadius = 3.0f;
    parameters.m_pushForward = 1.0f;
    parameters.m_pixelBlendMode = spPixelBlendMode_AddAlpha;
    // The sprite count is a global that other glows may have raised, so only its growth is
    // compared.
    const uint32_t before = g_ovGlowSpriteCount;
    Glow::ApplyToNode(*mesh, &parameters, nullptr);
    spSceneNode* first = mesh->GetFirstChild();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetTypeInformation(), Glow::GetStaticTypeInformation());
    const auto& glow = static_cast<const Glow&>(*first);
    EXPECT_EQ(first->GetNextSibling(), child);
    EXPECT_EQ(glow.GetSurfaceScale(), 2.0f);
    // The sizes were given in world units and are stored divided by the group's scale of 2: 0.5
    // becomes 0.25, 3 becomes 1.5 and the push of 1 becomes 0.5.
    EXPECT_EQ(glow.GetBaseRadius(), 0.25f);
    EXPECT_EQ(glow.GetExteriorRadius(), 1.5f);
    EXPECT_EQ(glow.GetPushForward(), 0.5f);
    EXPECT_EQ(glow.GetMaterialIdentifier(), "Halo");
    EXPECT_TRUE(glow.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_EQ(m_control.GetBehaviours().size(), 1u);
    ASSERT_FALSE(glow.GetSamples().empty());
    EXPECT_EQ(g_ovGlowSpriteCount - before, static_cast<uint32_t>(glow.GetSamples().size()));
    // The sphere grows by 3, the exterior radius as it was given and not the 1.5 stored in the
    // glow.
    EXPECT_FLOAT_EQ(glow.GetBoundingVolume().GetSphereRadius(), mesh->GetBoundingVolume().GetSphereRadius() + 3.0f);
    ASSERT_NE(glow.GetStateBlock(), nullptr);
    EXPECT_FALSE(glow.GetStateBlock()->GetDepthWrite());

    // A clone: the same samples, identifier and sizes, its own state block and deferred behaviour.
    std::unique_ptr<spSceneNode> clone(glow.Clone());
    ASSERT_NE(clone, nullptr);
    // The type is asserted before the cast, so a clone of another class ends the test here instead
    // of being read as a glow.
    ASSERT_EQ(clone->GetTypeInformation(), Glow::GetStaticTypeInformation());
    const auto& copy = static_cast<const Glow&>(*clone);
    ASSERT_EQ(copy.GetSamples().size(), glow.GetSamples().size());
    EXPECT_EQ(copy.GetSamples().front().m_position.x, glow.GetSamples().front().m_position.x);
    EXPECT_EQ(copy.GetMaterialIdentifier(), "Halo");
    EXPECT_EQ(copy.GetBaseRadius(), 0.25f);
    EXPECT_EQ(copy.GetSurfaceScale(), 2.0f);
    EXPECT_EQ(copy.GetRamp()[2].r, 1.0f);
    ASSERT_NE(copy.GetStateBlock(), nullptr);
    // A state block shared by pointer would tie the clone's render state to that of the source
    // glow.
    EXPECT_NE(copy.GetStateBlock(), glow.GetStateBlock());
    EXPECT_EQ(m_control.GetBehaviours().size(), 2u);
}

TEST_F(ovSurfaceGlowMaterialTest, TheFactoryMakesAnEmptyGlowUnderTheQuotedName)
{
    const char* name = "\"SurfaceGlow\"";
    // The quotation marks belong to the registered name: 11 letters and 2 marks make 13. Without
    // them the factory finds no class and returns null, as the last check shows.
    EXPECT_EQ(std::strlen(name), 13u);
    EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(Glow::GetStaticTypeInformation()), name);
    std::unique_ptr<spSceneNode> node(spSceneNodeFactory::CreateInstance(name));
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetTypeInformation(), Glow::GetStaticTypeInformation());
    const auto& glow = static_cast<const Glow&>(*node);
    EXPECT_TRUE(glow.GetSamples().empty());
    EXPECT_EQ(glow.GetMaterialIdentifier(), "");
    EXPECT_EQ(glow.GetSurfaceScale(), 1.0f);
    ASSERT_NE(glow.GetStateBlock(), nullptr);
    EXPECT_EQ(spSceneNodeFactory::CreateInstance("SurfaceGlow"), nullptr);
}

namespace
{

// A camera at (-6, 0, 0) looking along +x at a square of side 4 in the plane x = 0.
class ovSurfaceGlowPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, as the camera is used straight after it.
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-6.0f, 0.0f, 0.0f));
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

} // namespace

TEST_F(ovSurfaceGlowPictureTest, EverySampleShowsItsSpriteInTheFirstColour)
{
    // Both objects are declared outside the drawing lambda because the samples are read once the
    // picture is done. In this order the glow is destroyed before its mesh.
    std::unique_ptr<spMeshSurface> mesh;
    std::unique_ptr<Glow> glow;
    auto picture = Draw(
        [&]
        {
            // A memory vertex set: the console device makes none of its own here.
            spVertexSet* set = spTest::MakeMemoryVertexSet(4, spVertexSet::Position | spVertexSet::Normal);
            {
                spVertexIteratorGroup vertices(*set, spVertexSet::Write);
                const mlVector3D corners[4] = {{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}};
                for (int i = 0; i < 4; ++i)
                {
                    vertices.m_position[i] = corners[i];
                    vertices.m_normal[i] = mlVector3D(-1, 0, 0);
                }
            }
            set->Unlock();
            const uint16_t list[6] = {0, 1, 2, 0, 2, 3};
            mesh = std::make_unique<spMeshSurface>(set, new spFaceSet(spFaceSet::TriangleList, list, 6));
            mesh->UpdateBoundingVolume();
            ovSurfaceGlowMaterialParameters parameters;
            parameters.m_color[0] = spColor(1.0f, 0.5f, 0.0f, 1.0f);
            // The glow time stays at 0, so the first colour is the one to be seen. The other two
            // are pure blue, and any blue in a pixel would betray a wrong place on the ramp.
            parameters.m_color[1] = parameters.m_color[2] = spColor(0.0f, 0.0f, 1.0f, 1.0f);
            // Cells 1 apart with sprites of radius 0.25 leave gaps: the middle between four
            // centres is about 0.71 from each, so the background must show there.
            parameters.m_distanceBetweenParticles = 1.0f;
            parameters.m_baseRadius = 0.25f;
            parameters.m_pushForward = 1.0f;
            glow = std::make_unique<Glow>(*mesh, parameters, nullptr);
            glow->Render();
        });
    ASSERT_NE(glow, nullptr);
    // The square covers 4 × 4 cells of side 1; the check also keeps the loop below from passing
    // over an empty list.
    ASSERT_GE(glow->GetSamples().size(), 16u);
    for (const Glow::SurfaceSample& sample : glow->GetSamples())
    {
        SCOPED_TRACE(testing::Message() << sample.m_position.y << ", " << sample.m_position.z);
        // Pushed 1 towards the camera; opaque, so the colour word as it is (red 255, green 127).
        const mlVector3D at = sample.m_position + mlVector3D(-1.0f, 0.0f, 0.0f);
        const uint32_t pixel = At(*picture, at);
        // The lowest byte of the pixel is red, the next green and the third blue.
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0xFF, 2) << std::hex << pixel;
        EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 0x7F, 2) << std::hex << pixel;
        EXPECT_EQ(pixel >> 16 & 0xFF, 0u) << std::hex << pixel;
        // Half-way to the next cell the sprites leave the background.
        EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 0.5f, 0.5f)), 0u);
    }
}
