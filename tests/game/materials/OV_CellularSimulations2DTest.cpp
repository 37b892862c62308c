// The smoke-cloud and fire-plasma simulations stepped with the game's random sequence (noise off: its
// factor is its middle value) and drawn through the recording device.

#include "game/materials/OV_CellularSimulations2D.h"

#include "game/core/OV_Game.h"

#include "shell/SH_Random.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ovCellularSimulations2DTest : public ovTest::PrimitiveFixture
{
protected:
    // Clearing first means the result holds this node's strips alone. It is returned by value, so
    // a later draw cannot change it.
    std::vector<ovTest::PrimitiveDevice::Primitive> Draw(spSceneNode& node)
    {
        m_device->m_primitives.clear();
        node.Render();
        return m_device->m_primitives;
    }
    float Aspect() { return m_device->GetDisplayModeInfo(-1).m_pixelAspect; }

    shRandom m_random;
};

using ovSmokeCloud2DTest = ovCellularSimulations2DTest;
using ovFirePlasma2DTest = ovCellularSimulations2DTest;

// The smoke's neighbour sum with the grid wrapped, times 0.125 and the noise factor 0.96.
float Diffused(const ovSmokeCloud2D& smoke, int r, int c)
{
    // Adding the grid size before the remainder keeps the operand non-negative: row 0 with dr -1
    // gives (0 - 1 + 16) % 16 = 15, where a plain -1 % 16 would be -1 in C++.
    float sum = 0.0f;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (dr != 0 || dc != 0)
                sum += smoke.GetPreviousCell((r + dr + ovSmokeCloud2D::c_rows) % ovSmokeCloud2D::c_rows,
                                             (c + dc + ovSmokeCloud2D::c_columns) % ovSmokeCloud2D::c_columns);
    // 0.125 turns the sum of eight neighbours into their mean, so a grid uniformly at 1 would fall
    // to 0.96 in a step.
    return 0.125f * sum * 0.96f;
}

} // namespace

TEST_F(ovSmokeCloud2DTest, FreshSourcesAddTheirFullShareAndTheGridWraps)
{
    // Four corners and one cell on the left edge. Each wrapped cell is a diagonal neighbour, so
    // most cases need rows and columns to wrap together.
    const struct
    {
        int row;
        int column;
        int wrappedRow; // a neighbour across an edge
        int wrappedColumn;
    } cases[] = {{0, 0, 15, 31}, {15, 31, 0, 0}, {0, 31, 15, 0}, {15, 0, 0, 31}, {7, 0, 8, 31}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
        m_random.Seed(99);
        ovSmokeCloud2D smoke;
        smoke.SetCell(c.row, c.column, 1.0f);
        smoke.Update();
        // Every source moved at the first step and fed the older grid 0.6 where it landed.
        std::vector<float> fed(ovSmokeCloud2D::c_rows * ovSmokeCloud2D::c_columns, 0.0f);
        // The expected older grid starts from the one cell set by hand; the sources' shares are
        // added on top.
        fed[static_cast<size_t>(c.row * ovSmokeCloud2D::c_columns + c.column)] = 1.0f;
        for (int k = 0; k < ovSmokeCloud2D::c_sourceCount; ++k)
        {
            const ovCellularSource& source = smoke.GetSource(k);
            // A start time equal to the current time shows that the source was restarted in this
            // very step.
            EXPECT_FLOAT_EQ(source.m_startTime, smoke.GetTime());
            EXPECT_GE(source.m_duration, 0.4f);
            EXPECT_LT(source.m_duration, 0.65f);
            // Accumulated rather than assigned, because two sources may land on one cell, or one
            // may land on the cell set above.
            fed[static_cast<size_t>(source.m_row * ovSmokeCloud2D::c_columns + source.m_column)] += 0.6f;
        }
        for (int r = 0; r < ovSmokeCloud2D::c_rows; ++r)
            for (int col = 0; col < ovSmokeCloud2D::c_columns; ++col)
            {
                // The older grid is checked against the independent expectation first, since
                // Diffused reads that same grid and would otherwise be built on unchecked values.
                EXPECT_FLOAT_EQ(smoke.GetPreviousCell(r, col), fed[static_cast<size_t>(r * ovSmokeCloud2D::c_columns + col)]);
                EXPECT_FLOAT_EQ(smoke.GetCell(r, col), Diffused(smoke, r, col)) << r << ", " << col;
            }
        // The set cell alone gives 0.125 * 1 * 0.96 = 0.12 across the edge. Sources can add to
        // that, hence a lower bound and not an equality.
        EXPECT_GE(smoke.GetCell(c.wrappedRow, c.wrappedColumn), 0.12f);
        // The cell's own value does not take part.
        EXPECT_LT(smoke.GetCell(c.row, c.column), 0.6f);
    }
}

TEST_F(ovSmokeCloud2DTest, AnEmptyCloudDrawsTwoLayersAtAlpha63)
{
    ovSmokeCloud2D smoke;
    const auto strips = Draw(smoke);
    // Two layers of 16 rows, interleaved: strips 0 and 1 are the two layers of the same row.
    ASSERT_EQ(strips.size(), 32u);
    const float a = Aspect();
    for (const auto& strip : strips)
    {
        // Two vertices at each of 33 column edges; the extra edge closes the 32 columns at the
        // right side.
        ASSERT_EQ(strip.vertices.size(), 66u);
        EXPECT_FLOAT_EQ(strip.vertices.front().x, -a);
        EXPECT_FLOAT_EQ(strip.vertices.back().x, a);
        // The top byte 0x3F is the alpha, 63; the other three bytes are full white.
        for (const spPrimitiveVertex& vertex : strip.vertices)
            EXPECT_EQ(vertex.colour, 0x3FFFFFFFu);
    }
    EXPECT_FLOAT_EQ(strips.front().vertices[0].y, -1.0f);
    EXPECT_FLOAT_EQ(strips.back().vertices[1].y, 1.0f);
    // The second layer tiles 4 across and 2 up where the first tiles 3 and 1.
    EXPECT_FLOAT_EQ(strips[0].vertices[64].u, 3.0f);
    // Vertex 64 begins the last pair, on the right edge, so its u is the layer's whole tile count.
    EXPECT_FLOAT_EQ(strips[1].vertices[64].u, 4.0f);
    EXPECT_FLOAT_EQ(strips[0].vertices[1].v, 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(strips[1].vertices[1].v, 2.0f / 16.0f);
}

TEST_F(ovFirePlasma2DTest, BordersStayAndSourcesLandInTheirBox)
{
    m_random.Seed(7);
    ovFirePlasma2D fire;
    // The box is checked after every step, so positions taken up along the way are covered as well
    // as the last ones.
    for (int step = 0; step < 60; ++step)
    {
        fire.Update();
        for (int k = 0; k < ovFirePlasma2D::c_sourceCount; ++k)
        {
            const ovCellularSource& source = fire.GetSource(k);
            EXPECT_GE(source.m_column, 3);
            EXPECT_LE(source.m_column, 6);
            EXPECT_GE(source.m_row, 10);
            EXPECT_LE(source.m_row, 20);
        }
    }
    for (int i = 0; i < ovFirePlasma2D::c_size; ++i)
    {
        EXPECT_FLOAT_EQ(fire.GetCell(i, 0), 0.25f) << i;
        EXPECT_FLOAT_EQ(fire.GetCell(i, 31), 0.0f) << i;
        // Index 0 is skipped because cells (0, 0) and (31, 0) belong to column 0, which holds 0.25
        // and not 0.
        if (i > 0)
        {
            EXPECT_FLOAT_EQ(fire.GetCell(0, i), 0.0f) << i;
            EXPECT_FLOAT_EQ(fire.GetCell(31, i), 0.0f) << i;
        }
    }
    // The feedback holds the field's mean near 0.45: bright cells lower the upper bound.
    float sum = 0.0f;
    // Summing rows and columns 1 to 30 leaves out the constant 0.25 column, so a positive sum must
    // come from the sources.
    for (int r = 1; r < 31; ++r)
        for (int c = 1; c < 31; ++c)
            sum += fire.GetCell(r, c);
    EXPECT_GT(sum, 0.0f);
    EXPECT_LT(std::fabs(fire.GetFeedback()), 0.45f);
}

TEST_F(ovFirePlasma2DTest, AnEmptyFieldDrawsAtAlpha6)
{
    ovFirePlasma2D fire;
    // Both cases use the same field, and the second clears what the first relies on, so their
    // order matters.
    const struct
    {
        const char* name;
        bool clearColumn0;
        uint32_t column0Alpha;
    } cases[] = {{"fresh: column 0 at 0.25", false, 70}, {"all zero", true, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.clearColumn0)
            for (int r = 0; r < ovFirePlasma2D::c_size; ++r)
                fire.SetCell(r, 0, 0.0f);
        const auto strips = Draw(fire);
        ASSERT_EQ(strips.size(), 32u);
        for (const auto& strip : strips)
        {
            ASSERT_EQ(strip.vertices.size(), 64u);
            EXPECT_FLOAT_EQ(strip.vertices[62].x, Aspect());
            // The first two vertices of a strip belong to column 0, which is the one column whose
            // alpha differs in the fresh field.
            for (size_t i = 0; i < strip.vertices.size(); ++i)
                EXPECT_EQ(strip.vertices[i].colour >> 24, i < 2 ? c.column0Alpha : 6u) << i;
        }
    }
}
