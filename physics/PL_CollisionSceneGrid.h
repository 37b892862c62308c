#pragma once
// The two-level uniform grid over the ground plane (x, y) in which the face, edge and height-map
// databases file their elements. A coarse grid of W × H entries names sub grids of S × S cells; each
// cell holds a 16-bit offset, relative to its sub grid's base, into one list of element runs (element
// index + 1, each run ended by a 0). Cells with equal contents share a run; position 0 holds the empty
// run of every cell outside the grid or in a coarse cell without a sub grid.

#include "support/ML_Vector.h"

#include <cstdint>

class hrSerialiser;

class plCollisionSceneGrid
{
public:
    plCollisionSceneGrid() { Clear(); }
    ~plCollisionSceneGrid() { Free(); }
    plCollisionSceneGrid(const plCollisionSceneGrid&) = delete;
    plCollisionSceneGrid& operator=(const plCollisionSceneGrid&) = delete;

    // Every field 0, the arrays forgotten (not freed).
    void Clear();
    // Frees the arrays, then Clear.
    void Free();
    // Frees this grid and takes the other's arrays; the other is left empty.
    void TakeFrom(plCollisionSceneGrid& other);

    // Bytes held by the four arrays.
    int GetMemorySize() const;

    // The start of the cell's run in the index list; 0 outside the grid or in an empty coarse cell.
    int GetIndexListPosition(int x, int y) const;
    // The run at a position from GetIndexListPosition.
    const unsigned short* GetRun(int position) const;
    // The cell column or row of a coordinate in cell units (truncated toward zero, so up to one cell
    // below the grid still maps to 0); far values and NaN clamp to just outside the grid.
    int GetCellX(float cellUnits) const { return ToCell(cellUnits, m_cellCountX); }
    int GetCellY(float cellUnits) const { return ToCell(cellUnits, m_cellCountY); }
    // A world position in cell units (x and y).
    float ToCellUnitsX(float x) const { return (x - m_minCorner.x) * m_inverseCellSize.x; }
    float ToCellUnitsY(float y) const { return (y - m_minCorner.y) * m_inverseCellSize.y; }
    // The run under a world point.
    const unsigned short* GetRunAt(const mlVector3D& point) const;

    // Calls visit (x, y) for the cells the segment crosses: the one cell when both ends share it,
    // otherwise along the segment's major axis (x when |Δy| < |Δx|) at most two cells per column or
    // row. The walk is clipped to the grid, so a segment from far outside costs no more than one
    // across it; cells outside the grid may still be visited and read as empty. A grid without cells
    // in either direction is not walked.
    template <typename Visit>
    void VisitSegmentCells(const mlVector3D& start, const mlVector3D& end, Visit visit) const;

    // Reads or writes the grid block. Reading: false when the stream went bad or the sizes cannot
    // describe a grid (negative counts, a sub-grid side that is not a power of two from 2 to 1024,
    // sizes past the addressable range, cells in one direction only or more than 2048 x 2048 cells,
    // non-finite or non-positive cell sizes); the grid is then left empty. Reading allocates as the data
    // arrives, so a count larger than the data costs no more memory than the data.
    bool Serialise(hrSerialiser& serialiser);
    // True when the grid has cells in both directions or in neither (at most 2048 x 2048), every
    // lookup stays inside the arrays and every run ends before the list does and names elements
    // below elementCount: coarse entries name existing sub grids, sub-grid offsets and cell
    // positions lie inside the index list, position 0 and the list's last entry are 0.
    bool IsValid(int elementCount) const;
    // Sets the derived sizes (cell counts, shift, mask, sub-grid area, cell size) from W, H, S and
    // the inverse cell size.
    void UpdateDerived();

    int m_indexListCount;
    unsigned short* m_indexList;  // runs of element index + 1, each ended by 0
    int m_indexGridWidth;         // W, in sub grids
    int m_indexGridHeight;        // H
    unsigned short* m_indexGrid;  // W × H, row by row: 0 or sub-grid number + 1
    mlVector3D m_inverseCellSize; // cells per world unit (x, y)
    mlVector3D m_minCorner;       // world corner of lowest x and y
    mlVector2D m_cellSize;
    int m_subGridSize; // S, a power of two of at least 2 (0 for an empty grid)
    int m_subGridCount;
    short* m_subGrids;     // S × S per sub grid, row by row
    int* m_subGridOffsets; // per sub grid, its base in the index list
    int m_cellCountX;      // W × S
    int m_cellCountY;      // H × S
    int m_shift;           // log2 S
    int m_mask;            // S − 1
    int m_subGridArea;     // S × S

private:
    static int ToCell(float cellUnits, int count)
    {
        if (!(cellUnits > -2.0f))
        {
            return -2;
        }
        if (cellUnits >= static_cast<float>(count) + 1.0f)
        {
            return count + 1;
        }
        return static_cast<int>(cellUnits);
    }

    // Walks from the near end (a0, b0) to the far end (a1, b1) along the major axis a; visit takes
    // (major cell, minor cell).
    template <typename Visit>
    static void WalkMajor(float a0, float b0, float a1, float b1, int countA, int countB, Visit visit);
    // Narrows [t0, t1] to where from + t (to − from) lies in [−1, count]; false when nothing is left.
    static bool Clip(float from, float to, int count, float& t0, float& t1);
};

template <typename Visit>
void plCollisionSceneGrid::WalkMajor(float a0, float b0, float a1, float b1, int countA, int countB,
                                     Visit visit)
{
    const int first = ToCell(a0, countA);
    const int last = ToCell(a1, countA);
    int row = ToCell(b0, countB);
    if (!(a1 > a0))
    {
        visit(first, row);
        return;
    }
    const float slope = (b1 - b0) / (a1 - a0);
    float b = b0 + (static_cast<float>(first) - a0) * slope;
    for (int column = first; column <= last; ++column)
    {
        visit(column, row);
        b += slope;
        const int next = ToCell(b, countB);
        if (next != row)
        {
            row = next;
            visit(column, row);
        }
    }
}

template <typename Visit>
void plCollisionSceneGrid::VisitSegmentCells(const mlVector3D& start, const mlVector3D& end,
                                             Visit visit) const
{
    if (m_cellCountX <= 0 || m_cellCountY <= 0)
    {
        return;
    }
    float sx = ToCellUnitsX(start.x);
    float sy = ToCellUnitsY(start.y);
    float ex = ToCellUnitsX(end.x);
    float ey = ToCellUnitsY(end.y);
    const int startX = GetCellX(sx);
    const int startY = GetCellY(sy);
    if (startX == GetCellX(ex) && startY == GetCellY(ey))
    {
        visit(startX, startY);
        return;
    }
    float t0 = 0.0f;
    float t1 = 1.0f;
    if (!Clip(sx, ex, m_cellCountX, t0, t1) || !Clip(sy, ey, m_cellCountY, t0, t1))
    {
        return;
    }
    // Only a clipped end moves, so a segment inside the grid walks from its exact ends.
    const float dx = ex - sx;
    const float dy = ey - sy;
    if (t1 < 1.0f)
    {
        ex = sx + dx * t1;
        ey = sy + dy * t1;
    }
    if (t0 > 0.0f)
    {
        sx += dx * t0;
        sy += dy * t0;
    }
    const mlVector3D delta = end - start;
    const bool alongX = (delta.y < 0.0f ? -delta.y : delta.y) < (delta.x < 0.0f ? -delta.x : delta.x);
    if (alongX)
    {
        if (delta.x < 0.0f)
        {
            WalkMajor(ex, ey, sx, sy, m_cellCountX, m_cellCountY, visit);
        }
        else
        {
            WalkMajor(sx, sy, ex, ey, m_cellCountX, m_cellCountY, visit);
        }
        return;
    }
    auto swapped = [&visit](int major, int minor) { visit(minor, major); };
    if (delta.y < 0.0f)
    {
        WalkMajor(ey, ex, sy, sx, m_cellCountY, m_cellCountX, swapped);
    }
    else
    {
        WalkMajor(sy, sx, ey, ex, m_cellCountY, m_cellCountX, swapped);
    }
}
