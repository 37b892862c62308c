#pragma once
// Files elements into a collision scene grid the way the level tools do: every element goes into
// each cell its x/y bounds touch, cells with equal contents share a run within their sub grid, and
// coarse cells with nothing in them get no sub grid. Used by tools, tests and benchmarks that make
// databases in memory; a level loads its grids from the collision scene file.

#include "support/ML_Vector.h"

#include <vector>

class plCollisionSceneGrid;

class plCollisionSceneGridBuilder
{
public:
    // coarseWidth × coarseHeight sub grids of subGridSize × subGridSize square cells of cellSize,
    // from the corner (x and y of minCorner).
    plCollisionSceneGridBuilder(const mlVector3D& minCorner, float cellSize, int coarseWidth,
                                int coarseHeight, int subGridSize);

    // Files the element in every cell its bounds touch; bounds past the grid are clamped into it.
    void AddElement(int index, float minX, float minY, float maxX, float maxY);
    // Fills the grid (freed first); false when an element index or a sub grid's runs pass the grid's
    // 16-bit ranges.
    bool Build(plCollisionSceneGrid& grid) const;

private:
    int CellOf(float world, float corner, int count) const;

    mlVector3D m_minCorner;
    float m_cellSize;
    int m_coarseWidth;
    int m_coarseHeight;
    int m_subGridSize;
    int m_cellCountX;
    int m_cellCountY;
    std::vector<std::vector<unsigned short>> m_cells; // element index + 1 per cell, row by row
};
