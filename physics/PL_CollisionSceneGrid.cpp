/*
 * Maps points and cells to runs of element numbers through two levels, and loads, saves, checks
 * and hands over the arrays involved. A coarse cell holds the 1-based number of a sub-grid, or 0
 * for none; the sub-grid's entry plus that sub-grid's offset is a position in the index list,
 * where a run goes on until a 0. Lookups rely on the shift, mask and cell counts set by
 * UpdateDerived and do not check the stored numbers, so data must pass IsValid before it is used.
 * The arrays have a single owner and move with TakeFrom.
 */
#include "physics/PL_CollisionSceneGrid.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_SerialiseArray.h"

#include <climits>
#include <cstdint>

namespace
{

// The run of cells whose grid has no index list.
const unsigned short c_emptyRun[1] = {0};

// Largest sub-grid side accepted from a file; real grids use far smaller ones.
constexpr int c_maxSubGridSize = 1024;

// Most cells a grid may have (a 2048 x 2048 grid): every walk and box range over it stays within
// this many cells, whatever a file says.
constexpr int64_t c_maxCells = int64_t{1} << 22;

// Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, while 6 & 5 leaves 4.
// Zero would pass that test, so it is excluded first.
bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Either no cells at all, or cells in both directions and no more than c_maxCells of them: a grid
// 0 cells high but wide (or the reverse) has no index data, yet walks would step across it.
bool HasSaneDimensions(int width, int height, int side)
{
    if (width < 0 || height < 0 || side < 0)
    {
        return false;
    }
    // Counts fine cells. A 64 x 64 coarse grid with side 32 gives 2048 x 2048 cells, exactly the
    // limit, and is accepted; one more coarse column is refused.
    const int64_t columns = static_cast<int64_t>(width) * side;
    const int64_t rows = static_cast<int64_t>(height) * side;
    return (columns == 0 && rows == 0) || (columns > 0 && rows > 0 && columns * rows <= c_maxCells);
}

} // namespace

// Forgets the arrays without deleting them. Use it only when they belong to another grid by now or
// were never allocated; otherwise call Free.
void plCollisionSceneGrid::Clear()
{
    m_indexListCount = 0;
    m_indexList = nullptr;
    m_indexGridWidth = 0;
    m_indexGridHeight = 0;
    m_indexGrid = nullptr;
    m_inverseCellSize.SetZero();
    m_minCorner.SetZero();
    m_cellSize.SetZero();
    m_subGridSize = 0;
    m_subGridCount = 0;
    m_subGrids = nullptr;
    m_subGridOffsets = nullptr;
    m_cellCountX = 0;
    m_cellCountY = 0;
    m_shift = 0;
    m_mask = 0;
    m_subGridArea = 0;
}

void plCollisionSceneGrid::Free()
{
    delete[] m_indexList;
    delete[] m_indexGrid;
    delete[] m_subGrids;
    delete[] m_subGridOffsets;
    // Resets the pointers, so a second Free deletes only nulls, which does nothing.
    Clear();
}

void plCollisionSceneGrid::TakeFrom(plCollisionSceneGrid& other)
{
    // Without this test, Free would delete the very arrays that are about to be taken.
    if (&other == this)
    {
        return;
    }
    Free();
    m_indexListCount = other.m_indexListCount;
    m_indexList = other.m_indexList;
    m_indexGridWidth = other.m_indexGridWidth;
    m_indexGridHeight = other.m_indexGridHeight;
    m_indexGrid = other.m_indexGrid;
    m_inverseCellSize = other.m_inverseCellSize;
    m_minCorner = other.m_minCorner;
    m_cellSize = other.m_cellSize;
    m_subGridSize = other.m_subGridSize;
    m_subGridCount = other.m_subGridCount;
    m_subGrids = other.m_subGrids;
    m_subGridOffsets = other.m_subGridOffsets;
    m_cellCountX = other.m_cellCountX;
    m_cellCountY = other.m_cellCountY;
    m_shift = other.m_shift;
    m_mask = other.m_mask;
    m_subGridArea = other.m_subGridArea;
    // The arrays now belong to this grid; if other kept its pointers, both would delete them.
    other.Clear();
}

int plCollisionSceneGrid::GetMemorySize() const
{
    // Offsets take 4 bytes and all other entries 2. With 100 list entries, a 4 x 4 coarse grid and
    // one sub-grid of side 8 this is 4 + 2 * (100 + 16 + 64) = 364.
    return 4 * m_subGridCount + 2 * (m_indexListCount + m_indexGridWidth * m_indexGridHeight +
                                     m_subGridSize * m_subGridSize * m_subGridCount);
}

int plCollisionSceneGrid::GetIndexListPosition(int x, int y) const
{
    if (x < 0 || x >= m_cellCountX || y < 0 || y >= m_cellCountY)
    {
        // Position 0 is the empty run, as IsValid requires the list to begin with 0. Cells outside
        // the grid are therefore allowed and simply list nothing.
        return 0;
    }
    // The high bits of x and y choose the coarse cell. With side 8 (shift 3) and width 4, cell
    // (13, 18) lies in coarse cell (1, 2), index 1 + 2 * 4 = 9.
    const int k = m_indexGrid[(x >> m_shift) + (y >> m_shift) * m_indexGridWidth];
    if (k == 0)
    {
        return 0;
    }
    // The low bits choose the entry inside the sub-grid. Cell (13, 18) with mask 7 is (5, 2), and
    // for k = 3 the entry is 2 * 64 + 8 * 2 + 5 = 149. Entries are signed shorts relative to the
    // sub-grid's offset, so the list can be longer than a short could address.
    return m_subGridOffsets[k - 1] +
           m_subGrids[(k - 1) * m_subGridArea + m_subGridSize * (y & m_mask) + (x & m_mask)];
}

const unsigned short* plCollisionSceneGrid::GetRun(int position) const
{
    // An empty list has no element 0 to point at, so a static run stands in and callers can read
    // the result without a null test. The position itself is not checked here.
    return m_indexListCount > 0 ? m_indexList + position : c_emptyRun;
}

const unsigned short* plCollisionSceneGrid::GetRunAt(const mlVector3D& point) const
{
    return GetRun(GetIndexListPosition(GetCellX(ToCellUnitsX(point.x)), GetCellY(ToCellUnitsY(point.y))));
}

// Narrows t0..t1 to the part of a movement along one axis that lies between -1 and count, in cell
// units. From -3 to 7 with 4 cells, d is 10 and the range 0..1 becomes 0.2..0.7. Passing the same
// pair for the other axis intersects both ranges. False means nothing is left.
bool plCollisionSceneGrid::Clip(float from, float to, int count, float& t0, float& t1)
{
    if (!mlInternal::IsFinite(from) || !mlInternal::IsFinite(to))
    {
        return false;
    }
    const float low = -1.0f;
    const float high = static_cast<float>(count);
    const float d = to - from;
    // No movement along this axis: dividing by d is impossible, and the whole range is either
    // inside or outside, so t0 and t1 stay as they are.
    if (d == 0.0f)
    {
        return from >= low && from <= high;
    }
    float ta = (low - from) / d;
    float tb = (high - from) / d;
    // When moving towards lower cells d is negative and the upper bound is met first, so the two
    // times change places.
    if (ta > tb)
    {
        const float swap = ta;
        ta = tb;
        tb = swap;
    }
    if (ta > t0)
    {
        t0 = ta;
    }
    if (tb < t1)
    {
        t1 = tb;
    }
    return t0 <= t1;
}

// Must run after the sizes change and before any lookup; TakeFrom copies the derived values
// instead.
void plCollisionSceneGrid::UpdateDerived()
{
    m_cellSize.Set(mlInternal::DivideSaturated(1.0f, m_inverseCellSize.x),
                   mlInternal::DivideSaturated(1.0f, m_inverseCellSize.y));
    m_cellCountX = m_indexGridWidth * m_subGridSize;
    m_cellCountY = m_indexGridHeight * m_subGridSize;
    m_subGridArea = m_subGridSize * m_subGridSize;
    // Finds the base-2 logarithm of the side and the matching mask: side 2 keeps 1 and 1, side 8
    // goes round twice and ends with shift 3 and mask 7. This fits only sides that are powers of
    // two from 2 up.
    m_shift = 1;
    m_mask = 1;
    for (int a = 2; a < m_subGridSize; a *= 2)
    {
        m_shift += 1;
        m_mask = 2 * m_mask + 1;
    }
}

bool plCollisionSceneGrid::Serialise(hrSerialiser& s)
{
    // The same calls read and write, so their order is the file layout.
    const bool reading = s.Input();
    if (reading)
    {
        Free();
    }
    s.TextFormatting("Index grid size: ( ");
    s.Serialise(m_indexGridWidth);
    s.Serialise(m_indexGridHeight);
    s.TextFormatting(")\n");
    s.TextFormatting("No. Sub Grids: ");
    s.Serialise(m_subGridCount);
    s.TextNewLine();
    s.TextFormatting("Sub grid size: ");
    s.Serialise(m_subGridSize);
    s.TextNewLine();
    s.TextFormatting("No. Index List Entries: ");
    s.Serialise(m_indexListCount);
    s.TextNewLine();
    s.TextFormatting("Min corner: ");
    s.Serialise(m_minCorner.x);
    s.Serialise(m_minCorner.y);
    s.Serialise(m_minCorner.z);
    s.TextNewLine();
    s.TextFormatting("Inverse grid size: ");
    s.Serialise(m_inverseCellSize.x);
    s.Serialise(m_inverseCellSize.y);
    s.Serialise(m_inverseCellSize.z);
    s.TextNewLine();
    s.TextNewLine();

    if (reading)
    {
        // Products are formed in 64 bits, because two int sizes from a file can exceed an int when
        // multiplied.
        const int64_t coarse = static_cast<int64_t>(m_indexGridWidth) * m_indexGridHeight;
        const bool sideInRange = m_subGridSize >= 0 && m_subGridSize <= c_maxSubGridSize;
        // The side is limited before it is squared, which keeps this product within 64 bits. An
        // unsuitable side gives INT64_MAX, which fails the size test below.
        const int64_t cells =
            sideInRange ? static_cast<int64_t>(m_subGridSize) * m_subGridSize * m_subGridCount : INT64_MAX;
        // A grid with nothing in it may have side 0, and its cell sizes are then not examined.
        const bool emptySides = m_subGridSize == 0 && coarse == 0 && m_subGridCount == 0;
        // The order counts: the per-axis limits come before HasSaneDimensions, whose product of
        // columns and rows then fits in 64 bits.
        const bool sizes = m_indexGridWidth >= 0 && m_indexGridHeight >= 0 && m_subGridCount >= 0 &&
                           m_indexListCount >= 0 && coarse <= INT_MAX && cells <= INT_MAX &&
                           (emptySides || (IsPowerOfTwo(m_subGridSize) && m_subGridSize >= 2 &&
                                           m_subGridSize <= c_maxSubGridSize)) &&
                           static_cast<int64_t>(m_indexGridWidth) * m_subGridSize <= INT_MAX / 2 &&
                           static_cast<int64_t>(m_indexGridHeight) * m_subGridSize <= INT_MAX / 2 &&
                           HasSaneDimensions(m_indexGridWidth, m_indexGridHeight, m_subGridSize);
        const bool cellSizes = m_inverseCellSize.x > 0.0f && m_inverseCellSize.y > 0.0f &&
                               mlInternal::IsFinite(m_inverseCellSize.x) &&
                               mlInternal::IsFinite(m_inverseCellSize.y) &&
                               mlInternal::IsFinite(m_minCorner.x) && mlInternal::IsFinite(m_minCorner.y);
        // Decided before the arrays are read, as these counts set their lengths. Nothing is
        // allocated yet, so Clear is enough.
        if (!s.Good() || !sizes || (!cellSizes && !emptySides))
        {
            Clear();
            return false;
        }
    }

    const int width = m_indexGridWidth;
    const int side = m_subGridSize;
    s.TextFormatting("Index Grid: \n\n");
    bool good = plSerialiseArray(s, m_indexGrid, width * m_indexGridHeight,
                                 [&](unsigned short& value, int i)
                                 {
                                     s.Serialise(value);
                                     if (i % width == width - 1)
                                     {
                                         s.TextNewLine();
                                     }
                                 });
    s.TextNewLine();
    s.TextFormatting("Sub Grids: \n\n");
    // Once one array has failed, good stays false and the remaining arrays are skipped.
    good = good && plSerialiseArray(s, m_subGrids, side * side * m_subGridCount,
                                    [&](short& value, int i)
                                    {
                                        s.Serialise(value);
                                        if (i % side == side - 1)
                                        {
                                            s.TextNewLine();
                                        }
                                        // An extra line break follows each whole sub-grid; with
                                        // side 8 that is after entries 63, 127 and so on.
                                        if (i % (side * side) == side * side - 1)
                                        {
                                            s.TextNewLine();
                                        }
                                    });
    s.TextFormatting("Sub Grid Offsets: \n\n");
    good = good && plSerialiseArray(s, m_subGridOffsets, m_subGridCount,
                                    [&](int& value, int)
                                    {
                                        s.Serialise(value);
                                        s.TextNewLine();
                                    });
    s.TextNewLine();
    s.TextFormatting("Index List: \n\n");
    good = good && plSerialiseArray(s, m_indexList, m_indexListCount,
                                    [&](unsigned short& value, int i)
                                    {
                                        s.Serialise(value);
                                        if (i % 16 == 15)
                                        {
                                            s.TextNewLine();
                                        }
                                    });
    s.TextNewLine();
    s.TextNewLine();
    UpdateDerived();
    // Some arrays may exist by now, so this failure needs Free, which also resets the derived
    // values just computed.
    if (reading && !(good && s.Good()))
    {
        Free();
        return false;
    }
    return true;
}

bool plCollisionSceneGrid::IsValid(int elementCount) const
{
    if (m_indexGridWidth < 0 || m_indexGridHeight < 0 || m_subGridCount < 0 || m_indexListCount < 0 ||
        elementCount < 0)
    {
        return false;
    }
    if (!HasSaneDimensions(m_indexGridWidth, m_indexGridHeight, m_subGridSize))
    {
        return false;
    }
    const int coarse = m_indexGridWidth * m_indexGridHeight;
    if ((coarse > 0 && m_indexGrid == nullptr) ||
        (m_subGridCount > 0 && (m_subGrids == nullptr || m_subGridOffsets == nullptr)))
    {
        return false;
    }
    if (coarse > 0 && (m_subGridSize < 2 || !IsPowerOfTwo(m_subGridSize)))
    {
        return false;
    }
    for (int i = 0; i < coarse; ++i)
    {
        // Sub-grid numbers start at 1, so a value equal to the count is the last valid one.
        if (m_indexGrid[i] > m_subGridCount)
        {
            return false;
        }
    }
    // The first 0 serves as the empty run at position 0, and the last 0 stops the final run from
    // being read past the end.
    if (m_indexListCount > 0 &&
        (m_indexList == nullptr || m_indexList[0] != 0 || m_indexList[m_indexListCount - 1] != 0))
    {
        return false;
    }
    const int area = m_subGridSize * m_subGridSize;
    for (int k = 0; k < m_subGridCount; ++k)
    {
        const int64_t base = m_subGridOffsets[k];
        // With an empty index list no offset can pass, so sub-grids are accepted only together
        // with a list.
        if (base < 0 || base >= m_indexListCount)
        {
            return false;
        }
        for (int i = 0; i < area; ++i)
        {
            // Entries may be negative, so only the sum is tested: offset 500 with entry -20 gives
            // position 480.
            const int64_t position = base + m_subGrids[k * area + i];
            if (position < 0 || position >= m_indexListCount)
            {
                return false;
            }
        }
    }
    // With the list ending in 0, every run from any position inside it ends inside it.
    for (int i = 0; i < m_indexListCount; ++i)
    {
        // Elements are numbered from 1: with 10 elements, 10 is accepted and 11 is not.
        if (m_indexList[i] > elementCount)
        {
            return false;
        }
    }
    return true;
}
