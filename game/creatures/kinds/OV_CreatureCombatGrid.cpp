/*
 * Picks the cell a creature runs to on the square ring round its target. CalculateNewMove turns
 * both positions into cells and takes the direction from target to creature. ScanColumn and
 * ScanRow walk the one or two ring lines on that side, and Consider filters their cells into the
 * candidate list. One candidate is drawn at random, or Fallback supplies a cell when the list is
 * empty. Cells are numbered column + row * columns throughout, and the results stay in the members
 * until the next calculation.
 */
#include "game/creatures/kinds/OV_CreatureCombatGrid.h"

#include "game/creatures/OV_CreatureBase.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr float c_gridFullTurn = 6.2831855f;
constexpr float c_gridDegreesToRadians = 0.017453292f;

// The ring lines, in scan order.
enum GridLine : int32_t
{
    GridLine_None,
    GridLine_PlusColumn,
    GridLine_MinusColumn,
    GridLine_PlusRow,
    GridLine_MinusRow,
};

// Indexed by Octant: even entries are the sides and scan one line, odd entries are the corners and
// scan two. Octant 1, round 45 degrees, scans the column at +radius, then the row at +radius.
constexpr GridLine c_octantLines[8][2] = {
    {GridLine_PlusColumn, GridLine_None},  {GridLine_PlusColumn, GridLine_PlusRow},
    {GridLine_PlusRow, GridLine_None},     {GridLine_MinusColumn, GridLine_PlusRow},
    {GridLine_MinusColumn, GridLine_None}, {GridLine_MinusColumn, GridLine_MinusRow},
    {GridLine_MinusRow, GridLine_None},    {GridLine_PlusColumn, GridLine_MinusRow},
};

// A grid coordinate of a local coordinate: truncated, clamped as a float into [0, count - 1],
// truncated again.
int32_t GridCoordinate(float local, float cell, uint32_t count)
{
    // With a cell of 2 and a count of 5, local 7.9 gives 3, local 30 gives 15 and is clamped to 4,
    // and local -3 ends in 0.
    const auto truncated = static_cast<float>(static_cast<int32_t>(local / cell));
    return static_cast<int32_t>(mlClamp(truncated, 0.0f, static_cast<float>(count) - 1.0f));
}

} // namespace

ovCreatureCombatGrid::ovCreatureCombatGrid(const mlTransform& placement, const mlVector3D& size,
                                           unsigned int columns, unsigned int rows, int radius)
    : m_placement(placement.GetRotation(), placement.GetTranslation(), placement.GetScale()),
      m_size(size.x, size.y, 0.0f),
      m_cellSize(size.x / static_cast<float>(columns), size.y / static_cast<float>(rows), 0.0f),
      m_columns(columns), m_rows(rows), m_radius(radius > 0 ? radius : 1)
{
}

int32_t ovCreatureCombatGrid::CellOf(const mlVector3D& world) const
{
    const mlVector3D local = m_placement.TransformPointInverse(world);
    const int32_t column = GridCoordinate(local.x, m_cellSize.x, m_columns);
    const int32_t row = GridCoordinate(local.y, m_cellSize.y, m_rows);
    return column + row * static_cast<int32_t>(m_columns);
}

mlVector3D ovCreatureCombatGrid::LocalCentre(int32_t cell) const
{
    const uint32_t index = static_cast<uint32_t>(cell);
    const auto column = static_cast<float>(index % m_columns);
    const auto row = static_cast<float>(index / m_columns);
    // The half cell moves the point from the cell's corner to its centre: with 4 columns and cells
    // of 2 by 2, cell 6 is column 2, row 1, and its centre is (5, 3, 0).
    return mlVector3D(column * m_cellSize.x, row * m_cellSize.y, 0.0f) + m_cellSize * 0.5f;
}

mlVector3D ovCreatureCombatGrid::WorldCentre(int32_t cell) const
{
    return m_placement.TransformPoint(LocalCentre(cell));
}

int32_t ovCreatureCombatGrid::Octant(float angle)
{
    // The bounds rise with k, so the first one not below the angle wins: 30 degrees is above 22.5
    // but not above 67.5 and gives 1, while 350 exceeds them all and wraps to 0.
    for (int32_t k = 0; k < 8; ++k)
        if (angle <= (22.5f + 45.0f * static_cast<float>(k)) * c_gridDegreesToRadians)
            return k;
    return 0;
}

void ovCreatureCombatGrid::Consider(int32_t column, int32_t row, int32_t cc, int32_t cr)
{
    // A full list keeps the earliest cells in scan order. Two lines at radius 5 cover 21 distinct
    // cells, one more than fits.
    if (m_candidateCount >= c_maxCandidates)
        return;
    // A cell is rejected only when both distances are below this. Radius 1 gives 1, which rules
    // out just the creature's own cell; radius 3 gives 2, which rules out the 3 by 3 block round
    // it.
    const int32_t near = (m_radius + 1) / 2;
    if (std::abs(column - cc) < near && std::abs(row - cr) < near)
        return;
    const int32_t cell = column + row * static_cast<int32_t>(m_columns);
    // The corner cell lies on both lines of a corner octant. Keeping it once stops it from being
    // drawn twice as often as the others.
    for (int32_t i = 0; i < m_candidateCount; ++i)
        if (m_candidates[i] == cell)
            return;
    m_candidates[m_candidateCount++] = cell;
}

void ovCreatureCombatGrid::ScanColumn(int32_t column, int32_t tr, int32_t cc, int32_t cr)
{
    // A line off the grid adds nothing and is not clamped to the border, so a target near an edge
    // can leave the list empty.
    if (column < 0 || column >= static_cast<int32_t>(m_columns))
        return;
    for (int32_t row = tr - m_radius; row <= tr + m_radius; ++row)
        if (row >= 0 && row < static_cast<int32_t>(m_rows))
            Consider(column, row, cc, cr);
}

void ovCreatureCombatGrid::ScanRow(int32_t row, int32_t tc, int32_t cc, int32_t cr)
{
    if (row < 0 || row >= static_cast<int32_t>(m_rows))
        return;
    for (int32_t column = tc - m_radius; column <= tc + m_radius; ++column)
        if (column >= 0 && column < static_cast<int32_t>(m_columns))
            Consider(column, row, cc, cr);
}

int32_t ovCreatureCombatGrid::Fallback(int32_t tc, int32_t tr, int32_t cc, int32_t cr) const
{
    const auto columns = static_cast<int32_t>(m_columns);
    // Further apart in rows than in columns: the creature keeps its row and takes the farther end
    // of the ring's column span. With 10 columns, target column 4, radius 2 and creature column 5,
    // the span is 2 to 6 and column 2 is chosen.
    if (std::abs(tc - cc) < std::abs(tr - cr))
    {
        const int32_t lo = tc - m_radius > 0 ? tc - m_radius : 0;
        const int32_t hi = tc + m_radius < columns - 1 ? tc + m_radius : columns - 1;
        const int32_t column = std::abs(hi - cc) >= std::abs(lo - cc) ? hi : lo;
        return column + cr * columns;
    }
    // Otherwise, ties included, it keeps its column and takes the farther end of the row span; hi
    // wins when both ends are equally far.
    const auto rows = static_cast<int32_t>(m_rows);
    const int32_t lo = tr - m_radius > 0 ? tr - m_radius : 0;
    const int32_t hi = tr + m_radius < rows - 1 ? tr + m_radius : rows - 1;
    const int32_t row = std::abs(hi - cr) >= std::abs(lo - cr) ? hi : lo;
    return cc + row * columns;
}

bool ovCreatureCombatGrid::CalculateNewMove()
{
    m_creatureCell = CellOf(m_creature->GetPosition());
    m_originCell = m_creatureCell;
    m_targetCell = CellOf(m_target->GetPosition());
    const auto columns = static_cast<int32_t>(m_columns);
    const int32_t cc = m_creatureCell % columns;
    const int32_t cr = m_creatureCell / columns;
    const int32_t tc = m_targetCell % columns;
    const int32_t tr = m_targetCell / columns;

    // Points from the target to the creature, so the octant names the side of the ring facing the
    // creature. When both share a cell the difference is zero, the angle is 0 and octant 0 is
    // scanned.
    const mlVector3D d = LocalCentre(m_creatureCell) - LocalCentre(m_targetCell);
    float angle = std::atan2(d.y, d.x);
    // atan2 answers from -pi to pi, but Octant needs [0, 2 pi): -90 degrees becomes 270, octant 6.
    // The second loop catches a tiny negative angle that rounds to a full turn when the turn is
    // added.
    while (angle < 0.0f)
        angle += c_gridFullTurn;
    while (angle >= c_gridFullTurn)
        angle -= c_gridFullTurn;

    m_candidateCount = 0;
    for (const GridLine line : c_octantLines[Octant(angle)])
    {
        switch (line)
        {
        case GridLine_PlusColumn:
            ScanColumn(tc + m_radius, tr, cc, cr);
            break;
        case GridLine_MinusColumn:
            ScanColumn(tc - m_radius, tr, cc, cr);
            break;
        case GridLine_PlusRow:
            ScanRow(tr + m_radius, tc, cc, cr);
            break;
        case GridLine_MinusRow:
            ScanRow(tr - m_radius, tc, cc, cr);
            break;
        case GridLine_None:
            break;
        }
    }

    if (m_candidateCount == 0)
    {
        m_chosenCell = Fallback(tc, tr, cc, cr);
        return true;
    }
    // The creature's own cell is always near, so never a candidate: the repeat only guards the rule.
    // Without the game's sequence the first candidate is taken.
    shRandom* random = shRandom::GetInstance();
    do
    {
        const uint32_t index =
            random != nullptr ? random->GetIntegerBelow(static_cast<uint32_t>(m_candidateCount)) : 0u;
        m_chosenCell = m_candidates[index];
    } while (m_chosenCell == m_creatureCell && random != nullptr);
    return true;
}
