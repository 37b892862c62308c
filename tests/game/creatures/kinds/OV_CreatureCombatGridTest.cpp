// The combat grid: cells of world points, the octants, the ring lines that face the creature, the
// nearness rule, the candidate cap, the fallback and the seeded draw.

#include "game/creatures/kinds/OV_CreatureCombatGrid.h"

#include "tests/game/support/OV_RecordingCreature.h"

#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace combatGridTest
{

constexpr float c_degrees = 0.017453292f;

class ovCreatureCombatGridTest : public testing::Test
{
protected:
    // A grid of unit cells at the origin, columns x rows, with the creatures set.
    std::unique_ptr<ovCreatureCombatGrid> Grid(unsigned int columns, unsigned int rows, int radius,
                                               float cell = 1.0f)
    {
        auto grid = std::make_unique<ovCreatureCombatGrid>(
            mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f),
            mlVector3D(cell * static_cast<float>(columns), cell * static_cast<float>(rows), 7.0f), columns,
            rows, radius);
        grid->m_creature = &m_creature;
        grid->m_target = &m_target;
        return grid;
    }
    // Both creatures at the centres of their cells (column, row) of a grid of cells of the size.
    void Stand(int tc, int tr, int cc, int cr, float cell = 1.0f)
    {
        m_target.PlaceAt(
            mlVector3D((static_cast<float>(tc) + 0.5f) * cell, (static_cast<float>(tr) + 0.5f) * cell, 0.0f));
        m_creature.PlaceAt(
            mlVector3D((static_cast<float>(cc) + 0.5f) * cell, (static_cast<float>(cr) + 0.5f) * cell, 0.0f));
    }
    static std::vector<int32_t> Candidates(const ovCreatureCombatGrid& grid)
    {
        std::vector<int32_t> cells;
        for (int32_t i = 0; i < grid.GetCandidateCount(); ++i)
            cells.push_back(grid.GetCandidate(i));
        return cells;
    }
    static int32_t Cell(const ovCreatureCombatGrid& grid, int column, int row)
    {
        return column + row * static_cast<int32_t>(grid.GetColumns());
    }

    shRandom m_random;
    ovTest::RecordingCreature m_creature;
    ovTest::RecordingCreature m_target;
};

TEST_F(ovCreatureCombatGridTest, ConstructionKeepsTheShapeAndRaisesRadiiBelowOne)
{
    const mlTransform placement(mlQuaternion(mlAxis_Z, 0.5f), mlVector3D(78.5f, 5.0f, 2.0f), 1.0f);
    for (const int radius : {-3, 0, 1, 4})
    {
        const ovCreatureCombatGrid grid(placement, mlVector3D(20.0f, 30.0f, 9.0f), 8, 12, radius);
        EXPECT_EQ(grid.GetRadius(), radius < 1 ? 1 : radius);
        EXPECT_EQ(grid.GetSize().z, 0.0f);
        EXPECT_FLOAT_EQ(grid.GetCellSize().x, 2.5f);
        EXPECT_FLOAT_EQ(grid.GetCellSize().y, 2.5f);
        EXPECT_EQ(grid.GetCellSize().z, 0.0f);
        EXPECT_FALSE(grid.GetPlacement().m_matrixValid);
        for (const int32_t cell :
             {grid.GetTargetCell(), grid.GetOriginCell(), grid.GetChosenCell(), grid.GetCreatureCell()})
            EXPECT_EQ(cell, -1);
        EXPECT_EQ(grid.m_creature, nullptr);
        EXPECT_EQ(grid.m_target, nullptr);
    }
}

TEST_F(ovCreatureCombatGridTest, PointsFallIntoTheirCellsAndOutsidePointsIntoTheNearestBorderCell)
{
    // The street A grid: 8 x 12 cells of 2.5 from (78.5, 5).
    const ovCreatureCombatGrid grid(mlTransform(mlQuaternionIdentity, mlVector3D(78.5f, 5.0f, 0.0f), 1.0f),
                                    mlVector3D(20.0f, 30.0f, 0.0f), 8, 12, 4);
    const struct
    {
        mlVector3D at;
        int32_t cell;
    } cases[] = {
        {{79.0f, 5.5f, 0.0f}, 0},
        {{81.1f, 5.5f, 40.0f}, 1},
        {{79.0f, 7.6f, 0.0f}, 8},
        {{98.4f, 34.9f, 0.0f}, 95},
        {{0.0f, 0.0f, 0.0f}, 0},
        {{500.0f, 17.0f, 0.0f}, 7 + 4 * 8},
        {{80.0f, -100.0f, 0.0f}, 0},
        {{90.0f, 100.0f, 0.0f}, 4 + 11 * 8},
        // Just left of the origin truncates to column 0 as well.
        {{77.5f, 5.5f, 0.0f}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.CellOf(c.at), c.cell) << c.at.x << ", " << c.at.y;
    // Centres in world space, the placement applied.
    const mlVector3D centre = grid.WorldCentre(9);
    EXPECT_FLOAT_EQ(centre.x, 78.5f + 3.75f);
    EXPECT_FLOAT_EQ(centre.y, 5.0f + 3.75f);
    EXPECT_EQ(centre.z, 0.0f);
    // A turned grid: its columns run along world y.
    const ovCreatureCombatGrid turned(
        mlTransform(mlQuaternion(mlAxis_Z, 1.5707964f), mlVector3D(0.0f, 0.0f, 0.0f), 1.0f),
        mlVector3D(4.0f, 4.0f, 0.0f), 4, 4, 1);
    EXPECT_EQ(turned.CellOf(mlVector3D(-0.5f, 2.5f, 0.0f)), 2);
    const mlVector3D turnedCentre = turned.WorldCentre(2);
    EXPECT_NEAR(turnedCentre.x, -0.5f, 1e-3f);
    EXPECT_NEAR(turnedCentre.y, 2.5f, 1e-3f);
}

TEST_F(ovCreatureCombatGridTest, OctantsEndAtTheirUpperBoundsAndWrapAboveThreeHundredAndThirtySevenAndAHalf)
{
    const float bound = 22.5f * c_degrees;
    const struct
    {
        float angle;
        int32_t octant;
    } cases[] = {
        {0.0f, 0},
        {bound, 0},
        {std::nextafter(bound, 1.0f), 1},
        {45.0f * c_degrees, 1},
        {90.0f * c_degrees, 2},
        {180.0f * c_degrees, 4},
        {270.0f * c_degrees, 6},
        {337.5f * c_degrees, 7},
        {std::nextafter(337.5f * c_degrees, 7.0f), 0},
        {6.28f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ovCreatureCombatGrid::Octant(c.angle), c.octant) << c.angle;
}

TEST_F(ovCreatureCombatGridTest, EachOctantScansTheLinesFacingTheCreature)
{
    // Target (10, 10) on a 21 x 21 grid, radius 2; the creature 6 cells away in each direction.
    const struct
    {
        int dx, dy;
        std::vector<std::pair<int, int>> lines; // (column or -1, row or -1) per line
    } cases[] = {
        {6, 0, {{12, -1}}}, {6, 6, {{12, -1}, {-1, 12}}}, {0, 6, {{-1, 12}}}, {-6, 6, {{8, -1}, {-1, 12}}},
        {-6, 0, {{8, -1}}}, {-6, -6, {{8, -1}, {-1, 8}}}, {0, -6, {{-1, 8}}}, {6, -6, {{12, -1}, {-1, 8}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        auto grid = Grid(21, 21, 2);
        Stand(10, 10, 10 + c.dx, 10 + c.dy);
        EXPECT_TRUE(grid->CalculateNewMove());
        std::vector<int32_t> expected;
        for (const auto& line : c.lines)
            for (int i = 8; i <= 12; ++i)
            {
                const int32_t cell =
                    line.first >= 0 ? Cell(*grid, line.first, i) : Cell(*grid, i, line.second);
                if (std::find(expected.begin(), expected.end(), cell) == expected.end())
                    expected.push_back(cell);
            }
        EXPECT_EQ(Candidates(*grid), expected);
        EXPECT_NE(std::find(expected.begin(), expected.end(), grid->GetChosenCell()), expected.end());
        EXPECT_EQ(grid->GetTargetCell(), Cell(*grid, 10, 10));
        EXPECT_EQ(grid->GetCreatureCell(), Cell(*grid, 10 + c.dx, 10 + c.dy));
        EXPECT_EQ(grid->GetOriginCell(), grid->GetCreatureCell());
    }
}

TEST_F(ovCreatureCombatGridTest, CellsNearTheCreatureAreLeftOutByHalfTheRadiusRoundedUp)
{
    // The creature stands on the plus column, due east of the target: the rows within h - 1 of its own
    // are left out.
    const struct
    {
        int radius;
        int near; // h
    } cases[] = {{4, 2}, {5, 3}, {1, 1}, {0, 1}, {-2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.radius);
        auto grid = Grid(20, 20, c.radius);
        const int r = grid->GetRadius();
        Stand(8, 8, 8 + r, 8);
        grid->CalculateNewMove();
        std::vector<int32_t> expected;
        for (int row = 8 - r; row <= 8 + r; ++row)
            if (std::abs(row - 8) >= c.near)
                expected.push_back(Cell(*grid, 8 + r, row));
        EXPECT_EQ(Candidates(*grid), expected);
    }
}

TEST_F(ovCreatureCombatGridTest, ASharedCellCountsAsDueEast)
{
    auto grid = Grid(8, 12, 2, 2.5f);
    Stand(3, 5, 3, 5, 2.5f);
    m_creature.PlaceAt(mlVector3D(8.0f, 13.0f, 0.0f));
    grid->CalculateNewMove();
    ASSERT_EQ(grid->GetCreatureCell(), grid->GetTargetCell());
    std::vector<int32_t> expected;
    for (int row = 3; row <= 7; ++row)
        expected.push_back(Cell(*grid, 5, row));
    EXPECT_EQ(Candidates(*grid), expected);
}

TEST_F(ovCreatureCombatGridTest, AtMostTwentyCandidatesTheTwentyFirstScannedIsDropped)
{
    // Octant 1 with radius 5: the plus column's 11 cells, then the plus row's 10 new ones.
    auto grid = Grid(30, 30, 5);
    Stand(10, 10, 20, 20);
    grid->CalculateNewMove();
    const std::vector<int32_t> cells = Candidates(*grid);
    ASSERT_EQ(cells.size(), 20u);
    for (int row = 5; row <= 15; ++row)
        EXPECT_EQ(cells[static_cast<size_t>(row - 5)], Cell(*grid, 15, row));
    EXPECT_EQ(cells.back(), Cell(*grid, 13, 15));
    EXPECT_EQ(std::find(cells.begin(), cells.end(), Cell(*grid, 14, 15)), cells.end());
}

TEST_F(ovCreatureCombatGridTest, WithoutACandidateTheFallbackTakesTheFartherEndOfTheRingsSpan)
{
    // The street A grid's shape: 8 x 12 cells of 2.5, radius 4.
    const struct
    {
        int tc, tr, cc, cr;
        int column, row;
    } cases[] = {
        // Target in column 1, the creature to its minus-x side: the minus column (-3) is off the
        // grid; the creature keeps its column, and rows 1 and 9 are as far: the plus end wins.
        {1, 5, 0, 5, 0, 9},
        // Rows -2 and 6 clamp to 0 and 6: 6 is farther from row 2.
        {1, 2, 0, 2, 0, 6},
        // Rows 5 and 13 clamp to 5 and 11: 5 is farther from row 10.
        {1, 9, 0, 10, 0, 5},
        // Straight below the target at the bottom edge (octant 6): row -3 is off the grid; the
        // creature keeps its row and columns 0 (clamped) and 7 (clamped): 0 is farther from 4.
        {4, 1, 4, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tc << ", " << c.tr << " / " << c.cc << ", " << c.cr);
        auto grid = Grid(8, 12, 4, 2.5f);
        Stand(c.tc, c.tr, c.cc, c.cr, 2.5f);
        const uint32_t state = m_random.GetGenerator().GetState();
        EXPECT_TRUE(grid->CalculateNewMove());
        EXPECT_EQ(grid->GetCandidateCount(), 0);
        EXPECT_EQ(grid->GetChosenCell(), Cell(*grid, c.column, c.row));
        EXPECT_EQ(m_random.GetGenerator().GetState(), state) << "no draw";
    }
}

TEST_F(ovCreatureCombatGridTest, TheChoiceIsOneSeededDrawOverTheCandidates)
{
    auto grid = Grid(21, 21, 2);
    Stand(10, 10, 16, 10);
    for (const uint32_t draw : {0u, 13106u, 13107u, 40000u, 65535u})
    {
        m_random.Seed(shRandomGenerator::StateBefore(draw));
        grid->CalculateNewMove();
        ASSERT_EQ(grid->GetCandidateCount(), 5);
        EXPECT_EQ(grid->GetChosenCell(), grid->GetCandidate(static_cast<int32_t>(5u * draw / 65536u)))
            << draw;
        EXPECT_EQ(m_random.GetGenerator().GetState(), draw) << "one draw";
        EXPECT_NE(grid->GetChosenCell(), grid->GetCreatureCell());
    }
}

} // namespace combatGridTest
