// The screen-space ribbon's vertices: two points make one quad no wider than its segment at the first
// point and half of it at the second, dense points make a thin band, and the edges take the u values
// set for them.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/materials/OV_RenderStateBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace screenspaceribbontest
{

// Half the gap between the two vertices of a pair, so the distance from the ribbon's centre line
// to its edge. That makes it directly comparable with the width given to the ribbon: a width of 1
// gives vertices 2 apart.
float Half(const spPrimitiveVertex& a, const spPrimitiveVertex& b)
{
    return 0.5f *
           std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class ovPrimitiveScreenSpaceRibbonTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the block is built and torn down after it is released,
        // so the block exists only while the base's set-up is in place.
        ScenePictureFixture::SetUp();
        ovRenderStateBlockBuilder builder;
        builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Bilinear,
                           spTextureBlendMode_Modulate, false, false);
        m_block.reset(builder.Build());
    }
    void TearDown() override
    {
        m_block.reset();
        ScenePictureFixture::TearDown();
    }

    // The vertices of a ribbon through the points (at most 33), drawn.
    std::vector<spPrimitiveVertex> Vertices(const std::vector<mlVector3D>& points, float width,
                                            float top = 0.0f, float bottom = 1.0f)
    {
        std::vector<spPrimitiveVertex> vertices;
        Draw(
            [&]
            {
                // The ribbon lives only inside the drawing callback, so its vertices are copied
                // out there, after Render has been called.
                ovPrimitiveScreenSpaceRibbon<33> ribbon(m_block.get(), width);
                ribbon.SetTextureTop(top);
                ribbon.SetTextureBottom(bottom);
                // The index serves as the v coordinate, which lets a test tell which point a pair
                // came from.
                for (size_t i = 0; i < points.size(); ++i)
                    ribbon.Add(points[i], 0xFFFFFFFFu, static_cast<float>(i));
                ribbon.Render();
                vertices.assign(ribbon.GetVertices(), ribbon.GetVertices() + ribbon.GetVertexCount());
            });
        return vertices;
    }

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
};

TEST_F(ovPrimitiveScreenSpaceRibbonTest, TwoPointsMakeOneQuadAtMostTheSegmentWideThenHalfOfIt)
{
    // The half-width is the smaller of the width and the segment at the first point, and of the
    // width and half the segment at the second. For length 1.5 and width 1 that is min(1, 1.5) =
    // 1, then min(1, 0.75) = 0.75.
    const struct
    {
        float length;
        float width;
        float first;
        float second;
    } cases[] = {{4.0f, 1.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.0f, 0.75f}, {0.5f, 1.0f, 0.5f, 0.25f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        const std::vector<spPrimitiveVertex> v =
            Vertices({{0.0f, 0.0f, 0.0f}, {0.0f, c.length, 0.0f}}, c.width);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(Half(v[0], v[1]), c.first, 1e-5f);
        EXPECT_NEAR(Half(v[2], v[3]), c.second, 1e-5f);
        // Across the segment and the line of sight: straight up and down here.
        EXPECT_NEAR(v[0].y, 0.0f, 1e-5f);
        EXPECT_NEAR(v[3].y, c.length, 1e-5f);
    }
}

TEST_F(ovPrimitiveScreenSpaceRibbonTest, DensePointsMakeAThinBand)
{
    std::vector<mlVector3D> dense;
    for (int i = 0; i < 33; ++i)
        dense.emplace_back(0.0f, 0.05f * static_cast<float>(i), 0.02f * std::sin(static_cast<float>(i)));
    const std::vector<spPrimitiveVertex> v = Vertices(dense, 2.0f);
    ASSERT_EQ(v.size(), 66u);
    // Pair 0 is left out because the first point may be a whole segment wide. The others are held
    // to half a segment, about 0.028, far below the width of 2 asked for.
    for (size_t i = 1; i < 33; ++i)
        EXPECT_LE(Half(v[2 * i], v[2 * i + 1]), 0.5f * 0.0551f) << i;
}

TEST_F(ovPrimitiveScreenSpaceRibbonTest, TheEdgesTakeTheUValuesSetForThem)
{
    // Top and bottom differ from the helper's defaults of 0 and 1 and run in the opposite order,
    // so ignored or swapped settings would show.
    const std::vector<spPrimitiveVertex> v =
        Vertices({{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.0f, 4.0f, 0.0f}}, 0.5f, 0.75f, 0.25f);
    ASSERT_EQ(v.size(), 6u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(v[2 * i].u, 0.75f) << i;
        EXPECT_EQ(v[2 * i + 1].u, 0.25f) << i;
        EXPECT_EQ(v[2 * i].v, static_cast<float>(i));
    }
}

} // namespace screenspaceribbontest
