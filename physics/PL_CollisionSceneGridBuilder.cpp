/*
 * Collects element entries per cell in m_cells, then packs them into the compact arrays of a
 * plCollisionSceneGrid. AddElement turns bounds into a clamped cell range through CellOf and
 * appends to those cells, so the order of the calls is kept inside a run. Build frees the target,
 * packs into local vectors and fills the target once the range checks have passed, so a failed
 * Build leaves it empty. It does not change m_cells and can run again after more elements are
 * added.
 */
#include "physics/PL_CollisionSceneGridBuilder.h"

#include "physics/PL_CollisionSceneGrid.h"

#include <map>

plCollisionSceneGridBuilder::plCollisionSceneGridBuilder(const mlVector3D& minCorner, float cellSize,
                                                         int coarseWidth, int coarseHeight, int subGridSize)
    : m_minCorner(minCorner), m_cellSize(cellSize), m_coarseWidth(coarseWidth), m_coarseHeight(coarseHeight),
      m_subGridSize(subGridSize), m_cellCountX(coarseWidth * subGridSize),
      m_cellCountY(coarseHeight * subGridSize),
      m_cells(static_cast<size_t>(m_cellCountX) * static_cast<size_t>(m_cellCountY))
{
}

int plCollisionSceneGridBuilder::CellOf(float world, float corner, int count) const
{
    const float cell = (world - corner) / m_cellSize;
    // The negated test also sends NaN to cell 0. With corner 10, cell size 2 and 8 cells, 15 gives
    // 2.5 and so cell 2, 30 gives 10 and clamps to 7, and 4 gives 0.
    if (!(cell > 0.0f))
    {
        return 0;
    }
    return cell >= static_cast<float>(count) ? count - 1 : static_cast<int>(cell);
}

void plCollisionSceneGridBuilder::AddElement(int index, float minX, float minY, float maxX, float maxY)
{
    if (m_cellCountX <= 0 || m_cellCountY <= 0)
    {
        return;
    }
    // Both ends are clamped and inclusive, so an element wholly outside the grid is still filed in
    // border cells, and bounds of zero size still fill one cell.
    const int x0 = CellOf(minX, m_minCorner.x, m_cellCountX);
    const int x1 = CellOf(maxX, m_minCorner.x, m_cellCountX);
    const int y0 = CellOf(minY, m_minCorner.y, m_cellCountY);
    const int y1 = CellOf(maxY, m_minCorner.y, m_cellCountY);
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            m_cells[static_cast<size_t>(y) * m_cellCountX + x].push_back(
                static_cast<unsigned short>(index + 1));
        }
    }
}

bool plCollisionSceneGridBuilder::Build(plCollisionSceneGrid& grid) const
{
    grid.Free();
    const int side = m_subGridSize;
    std::vector<unsigned short> indexGrid(static_cast<size_t>(m_coarseWidth) * m_coarseHeight, 0);
    std::vector<short> subGrids;
    std::vector<int> offsets;
    std::vector<unsigned short> list(1, 0);
    for (int cy = 0; cy < m_coarseHeight; ++cy)
    {
        for (int cx = 0; cx < m_coarseWidth; ++cx)
        {
            bool any = false;
            for (int y = 0; y < side && !any; ++y)
            {
                for (int x = 0; x < side && !any; ++x)
                {
                    any = !m_cells[static_cast<size_t>(cy * side + y) * m_cellCountX + cx * side + x].empty();
                }
            }
            if (!any)
            {
                continue;
            }
            offsets.push_back(static_cast<int>(list.size()));
            // The new base is already in offsets, so its size is the sub-grid number + 1, and 0
            // stays free for empty coarse cells.
            indexGrid[static_cast<size_t>(cy) * m_coarseWidth + cx] =
                static_cast<unsigned short>(offsets.size());
            if (offsets.size() > 0xFFFF)
            {
                return false;
            }
            // The sub grid's own empty run sits at its base, reachable by a 16-bit offset.
            const int base = offsets.back();
            list.push_back(0);
            // Made anew for each sub grid because the offsets are relative to its base. Keys
            // compare in order, so the same elements in another order get a run of their own.
            std::map<std::vector<unsigned short>, int> runs;
            for (int y = 0; y < side; ++y)
            {
                for (int x = 0; x < side; ++x)
                {
                    const std::vector<unsigned short>& cell =
                        m_cells[static_cast<size_t>(cy * side + y) * m_cellCountX + cx * side + x];
                    int relative = 0;
                    if (!cell.empty())
                    {
                        auto known = runs.find(cell);
                        if (known != runs.end())
                        {
                            relative = known->second;
                        }
                        else
                        {
                            // In the first sub grid the base is 1 and the list holds two zeros. A
                            // cell with entries 5 and 7 gets offset 2 − 1 = 1 and makes the list
                            // 0, 0, 5, 7, 0; the next new run gets 5 − 1 = 4.
                            relative = static_cast<int>(list.size()) - base;
                            list.insert(list.end(), cell.begin(), cell.end());
                            list.push_back(0);
                            runs.emplace(cell, relative);
                        }
                    }
                    // Offsets are stored as short, so a run must start within 32767 entries of the
                    // base; the last run may extend past that.
                    if (relative > 0x7FFF)
                    {
                        return false;
                    }
                    subGrids.push_back(static_cast<short>(relative));
                }
            }
        }
    }
    // An entry of 0 would end its run early. It arises when index + 1 wraps in 16 bits, as with
    // index 65535.
    for (const std::vector<unsigned short>& cell : m_cells)
    {
        for (unsigned short entry : cell)
        {
            if (entry == 0)
            {
                return false;
            }
        }
    }
    grid.m_indexGridWidth = m_coarseWidth;
    grid.m_indexGridHeight = m_coarseHeight;
    grid.m_subGridSize = side;
    grid.m_subGridCount = static_cast<int>(offsets.size());
    grid.m_indexListCount = static_cast<int>(list.size());
    grid.m_minCorner = mlVector3D(m_minCorner.x, m_minCorner.y, m_minCorner.z);
    grid.m_inverseCellSize = mlVector3D(1.0f / m_cellSize, 1.0f / m_cellSize, 1.0f / m_cellSize);
    grid.m_indexGrid = new unsigned short[indexGrid.size() > 0 ? indexGrid.size() : 1]();
    for (size_t i = 0; i < indexGrid.size(); ++i)
    {
        grid.m_indexGrid[i] = indexGrid[i];
    }
    grid.m_subGrids = new short[subGrids.size() > 0 ? subGrids.size() : 1]();
    for (size_t i = 0; i < subGrids.size(); ++i)
    {
        grid.m_subGrids[i] = subGrids[i];
    }
    grid.m_subGridOffsets = new int[offsets.size() > 0 ? offsets.size() : 1]();
    for (size_t i = 0; i < offsets.size(); ++i)
    {
        grid.m_subGridOffsets[i] = offsets[i];
    }
    grid.m_indexList = new unsigned short[list.size()];
    for (size_t i = 0; i < list.size(); ++i)
    {
        grid.m_indexList[i] = list[i];
    }
    // Comes last because the derived sizes are computed from the sizes and inverse cell size set
    // above.
    grid.UpdateDerived();
    return true;
}
