/*
 * Stores lighting responses on triangles over a plane and blends them for a point, and builds the
 * simple responses that such lighting starts from. A triangle turns its corners into two scaled
 * axes when constructed, and lookups use only those. The database appends triangles to one list
 * and puts their indices into the grid cells they may touch; a lookup finds the cell, then tries
 * its triangles in turn. Cells refer to triangles by position in the list, so the list and the
 * cells must be filled, cleared and loaded together.
 */
#include "game/materials/OV_QuadricLightingMaterial.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"

#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Matrix.h"

#include <cmath>
#include <cstdint>

// The order is that of the rows in m_c, which the builders below index directly: 0 is the
// constant, 1 the x term, 4 the x² term.
const char* const c_ovLightingResponseQuadricRowNames[spLightingResponseQuadric::c_coefficients] = {
    "Q1", "Qx", "Qy", "Qz", "Qxx", "Qyy", "Qzz", "Qxy", "Qxz", "Qyz"};

namespace
{

const spColor c_ovNothingColor(0.0f, 0.0f, 0.0f, 0.0f);

spColor Scaled(const spColor& c, float k)
{
    return spColor(c.r * k, c.g * k, c.b * k, c.a * k);
}

spColor Modulated(const spColor& c, const spColor& k)
{
    return spColor(c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a);
}

spColor Sum(const spColor& a, const spColor& b)
{
    return spColor(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
}

// Grid coordinate of v along an axis, as a float, so far points convert without overflow: the
// caller compares it with the grid size before turning it into an int.
float GridCoordinate(float v)
{
    // NaN and far values land outside the grid on either side.
    if (!(v > -1.0f))
        return -1.0f;
    // This is the largest float below 2^31, so a later conversion to int stays in range.
    if (v > 2147483520.0f)
        return 2147483520.0f;
    // Values between -1 and 0 pass through unchanged. CellIndex rejects them as negative, while
    // CornerCell truncates them to 0.
    return v;
}

// A corner's cell coordinate, clamped to -1 .. size so that the rectangle test sees it outside.
int CornerCell(float v, int size)
{
    // With size 5, -3 gives -1, -0.5 gives 0, 2.25 gives 2 and 9 gives 5. A corner just below the
    // grid thus counts as column 0, which can only list a triangle in more cells than it needs.
    float f = GridCoordinate(v);
    if (f >= static_cast<float>(size))
        return size;
    return static_cast<int>(f);
}

} // namespace

spLightingResponseQuadric ovLightingResponseQuadric_Nothing()
{
    spLightingResponseQuadric q;
    for (spColor& row : q.m_c)
        row = c_ovNothingColor;
    return q;
}

spLightingResponseQuadric ovLightingResponseQuadric_Ambient(const spColor& colour)
{
    spLightingResponseQuadric q = ovLightingResponseQuadric_Nothing();
    q.m_c[0] = colour;
    return q;
}

const spLightingResponseQuadric& ovLightingResponseQuadric_HardLightFromNegativeX()
{
    // Built on the first call and shared afterwards, so callers that want to change it take a
    // copy.
    static const spLightingResponseQuadric s_hardLight = []
    {
        spLightingResponseQuadric q = ovLightingResponseQuadric_Nothing();
        // With the rows read as polynomial terms in the unit normal, this is 0.125 + 0.5x + 0.5x²,
        // or 0.5(x + 0.5)²: 1.125 facing the light at x = 1, 0.125 at x = 0 and x = -1, and 0 at x
        // = -0.5.
        q.m_c[0] = spColor(0.125f, 0.125f, 0.125f, 0.125f);
        q.m_c[1] = spColor(0.5f, 0.5f, 0.5f, 0.5f);
        q.m_c[4] = spColor(0.5f, 0.5f, 0.5f, 0.5f);
        return q;
    }();
    return s_hardLight;
}

spLightingResponseQuadric ovLightingResponseQuadric_HardDirectionalLight(const mlVector3D& direction,
                                                                         const spColor& colour)
{
    // Starts from the white light along -x, tints each channel of each row, alpha included, and
    // then turns the whole response so that -x becomes the wanted direction. The direction must
    // have unit length, because the dot product below is compared with a fixed limit.
    spLightingResponseQuadric q = ovLightingResponseQuadric_HardLightFromNegativeX();
    for (spColor& row : q.m_c)
        row = Modulated(row, colour);
    const mlVector3D from(-1.0f, 0.0f, 0.0f);
    mlMatrix3x3 rotation;
    // The rotation helper has no axis for opposite vectors: turn half way round z instead.
    if (from * direction < -0.99999f)
        rotation = mlMatrix3x3(mlVector3D(-1.0f, 0.0f, 0.0f), mlVector3D(0.0f, -1.0f, 0.0f), mlVectorZ);
    else
        mlMatrixUtility::MatrixFromVectorRotation(rotation, from, direction);
    // In the half-turn case, a direction within about a quarter of a degree of +x, the light ends
    // up exactly along +x.
    q.Rotate(rotation);
    return q;
}

void ovLightingResponseQuadric_ClearAlpha(spLightingResponseQuadric& q)
{
    for (spColor& row : q.m_c)
        row.a = 0.0f;
}

spLightingResponseQuadric ovInterpolateOverTriangle(float s, float t, const spLightingResponseQuadric& q0,
                                                    const spLightingResponseQuadric& q1,
                                                    const spLightingResponseQuadric& q2)
{
    spLightingResponseQuadric out;
    // The three weights sum to 1, so equal inputs come back unchanged apart from rounding. With s
    // = 0.25 and t = 0.5 they are 0.25, 0.25 and 0.5. Nothing is clamped; the caller keeps s and t
    // inside the triangle.
    const float w0 = 1.0f - s - t;
    for (int i = 0; i < spLightingResponseQuadric::c_coefficients; ++i)
        out.m_c[i] = Sum(Sum(Scaled(q0.m_c[i], w0), Scaled(q1.m_c[i], s)), Scaled(q2.m_c[i], t));
    return out;
}

// The triangle template finds this function, ovInterpolateOverTriangle and the unlabelled
// ovSerialise by overload, so another value type would need its own versions of all three.
spLightingResponseQuadric ovInterpolate(float t, const spLightingResponseQuadric& a,
                                        const spLightingResponseQuadric& b)
{
    spLightingResponseQuadric out;
    spInterpolate(out, a, b, t);
    return out;
}

void ovSerialise(hrSerialiser& s, spLightingResponseQuadric& q)
{
    // Writing and reading share this loop, so the row order is part of the data format.
    for (int i = 0; i < spLightingResponseQuadric::c_coefficients; ++i)
        ovSerialise(s, q.m_c[i], c_ovLightingResponseQuadricRowNames[i]);
}

// Triangle.

template <typename Type>
ovLinearInterpolationTriangle<Type>::ovLinearInterpolationTriangle(const mlVector2D& a, const mlVector2D& b,
                                                                   const mlVector2D& c, const Type& qa,
                                                                   const Type& qb, const Type& qc)
{
    // Squared lengths are enough to compare edges. Choosing the longest one puts the foot of the
    // altitude strictly between its ends, so t below lies between 0 and 1 and neither division by
    // it nor by 1 - t is by zero. The corners must not lie on one line, or the altitude has no
    // length to divide by.
    const float ab = (b - a).MagnitudeSquared();
    const float ac = (c - a).MagnitudeSquared();
    const float bc = (b - c).MagnitudeSquared();
    mlVector2D start, end, apex;
    // On a tie the first matching branch wins. The values move with their corners, so each
    // response stays at its own point.
    if (ab >= ac && ab >= bc)
    {
        start = a, end = b, apex = c;
        m_startValue = qa, m_endValue = qb, m_apexValue = qc;
    }
    else if (ac >= ab && ac >= bc)
    {
        start = a, end = c, apex = b;
        m_startValue = qa, m_endValue = qc, m_apexValue = qb;
    }
    else if (bc >= ab && bc >= ac)
    {
        start = b, end = c, apex = a;
        m_startValue = qb, m_endValue = qc, m_apexValue = qa;
    }
    else
    {
        // Reached only when comparisons fail for a corner that is not a number, since among
        // ordered lengths one is at least as large as the others.
        KSW_FATAL("ovLinearInterpolationTriangle<Type>::ovLinearInterpolationTriangle -- ERROR -- failed to "
                  "find longest edge");
    }
    const mlVector2D edge = end - start;
    const float length = edge.Magnitude();
    const mlVector2D u = edge * (1.0f / length);
    // Example: start (0, 0), end (4, 0), apex (1, 2) give t = 0.25 and the foot (1, 0).
    const float t = ((apex - start) * u) / length;
    m_rightAnglePoint = mlInterpolate(t, start, end);
    m_footValue = ovInterpolate(t, m_startValue, m_endValue);
    // Negative because the start lies against the direction of u. In the example the scale is -1
    // and the axis (-1, 0), so the start, one unit left of the foot, gets coordinate 1.
    const float startScale = -1.0f / (length * t);
    m_scaledAxisA = u * startScale;
    // In the example this is (1/3) / -1 = -1/3: the end has A coordinate -3, and -3 × -1/3 = 1.
    m_endRatio = (1.0f / (length * (1.0f - t))) / startScale;
    const mlVector2D toApex = apex - m_rightAnglePoint;
    // Dividing by the squared length makes the dot product with toApex equal 1. Here (0, 2)
    // becomes (0, 0.5).
    m_scaledAxisC = toApex * (1.0f / toApex.MagnitudeSquared());
}

// The altitude splits the triangle into two right triangles that share the foot and the apex, and
// the sign of the A coordinate picks the one to test. Both halves give the same blend on the
// altitude, so the value is continuous there. Points on the border count as inside, and out is
// written only on success.
template <typename Type>
bool ovLinearInterpolationTriangle<Type>::Interpolate(const mlVector2D& p, Type& out) const
{
    const mlVector2D d = p - m_rightAnglePoint;
    const float c = d * m_scaledAxisC;
    // Negative means beyond the longest edge, on the side away from the apex.
    if (c < 0.0f)
        return false;
    const float a = d * m_scaledAxisA;
    if (a >= 0.0f)
    {
        // Written as a negated test so that a coordinate that is not a number is refused too.
        if (!(a + c <= 1.0f))
            return false;
        // For the constructor's example, p = (0.5, 0.5) gives a = 0.5 and c = 0.25: half the start
        // value and a quarter each of foot and apex.
        out = ovInterpolateOverTriangle(a, c, m_footValue, m_startValue, m_apexValue);
        return true;
    }
    // Turns the end side's coordinate positive: p = (3, 0.5) has a = -2, so b = 2/3, and with c =
    // 0.25 it is inside.
    const float b = a * m_endRatio;
    if (!(b + c <= 1.0f))
        return false;
    out = ovInterpolateOverTriangle(b, c, m_footValue, m_endValue, m_apexValue);
    return true;
}

template <typename Type>
void ovLinearInterpolationTriangle<Type>::CalculateCornerPoints(mlVector2D& start, mlVector2D& end,
                                                                mlVector2D& apex) const
{
    // Corners are not stored but recovered: an axis divided by its own squared length is the
    // vector from the foot to the corner. With the end axis (1/3, 0), the factor 9 gives (3, 0),
    // and from the foot (1, 0) the end is (4, 0). They come out as start, end and apex, not in the
    // order the constructor received them.
    const mlVector2D sb = m_scaledAxisA * m_endRatio;
    start = m_rightAnglePoint + m_scaledAxisA * (1.0f / m_scaledAxisA.MagnitudeSquared());
    apex = m_rightAnglePoint + m_scaledAxisC * (1.0f / m_scaledAxisC.MagnitudeSquared());
    end = m_rightAnglePoint + sb * (1.0f / sb.MagnitudeSquared());
}

template <typename Type>
void ovLinearInterpolationTriangle<Type>::Serialise(hrSerialiser& s)
{
    // The derived form is stored as it is, foot value included, so loading does not go through the
    // constructor or repeat its search for the longest edge.
    ovSerialise(s, m_rightAnglePoint, "RightAnglePoint");
    ovSerialise(s, m_scaledAxisA, "ScaledAxisA");
    ovSerialise(s, m_scaledAxisC, "ScaledAxisC");
    ovSerialise(s, m_endRatio, "Q");
    ovSerialise(s, m_startValue);
    ovSerialise(s, m_endValue);
    ovSerialise(s, m_apexValue);
    ovSerialise(s, m_footValue);
}

// Database.

template <typename Type>
ovInterpolationTriangleDatabase<Type>::ovInterpolationTriangleDatabase()
    : m_defaultValue(ovLightingResponseQuadric_Nothing())
{
}

template <typename Type>
ovInterpolationTriangleDatabase<Type>::ovInterpolationTriangleDatabase(const ovBoundingBox2D& bounds,
                                                                       int width, int height)
    : m_defaultValue(ovLightingResponseQuadric_Nothing()), m_bounds(bounds)
{
    m_inverseWidth = 1.0f / (bounds.m_max.x - bounds.m_min.x);
    m_inverseHeight = 1.0f / (bounds.m_max.y - bounds.m_min.y);
    // Without a positive size in both directions the grid stays 0 × 0, and lookups by point then
    // give the default value.
    if (width > 0 && height > 0)
    {
        m_gridWidth = width;
        m_gridHeight = height;
        // Widened before multiplying, so the product is not formed in int.
        m_cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    }
}

template <typename Type>
ovInterpolationTriangleDatabase<Type>::~ovInterpolationTriangleDatabase() = default;

template <typename Type>
void ovInterpolationTriangleDatabase<Type>::Clear()
{
    // Bounds and default value survive. The last found index goes with the triangles it pointed
    // into.
    m_triangles.clear();
    m_cells.clear();
    m_gridWidth = 0;
    m_gridHeight = 0;
    m_lastFound = -1;
}

template <typename Type>
void ovInterpolationTriangleDatabase<Type>::Add(const Triangle& triangle)
{
    mlVector2D corners[3];
    triangle.CalculateCornerPoints(corners[0], corners[1], corners[2]);
    // Taken before the append, so it is the position the new triangle will have.
    const int index = static_cast<int>(m_triangles.size());
    m_triangles.push_back(triangle);

    const float extentX = m_bounds.m_max.x - m_bounds.m_min.x;
    const float extentY = m_bounds.m_max.y - m_bounds.m_min.y;
    // Starts as an inverted, empty range, so the first corner sets both ends.
    int minColumn = m_gridWidth, maxColumn = -1, minRow = m_gridHeight, maxRow = -1;
    for (const mlVector2D& corner : corners)
    {
        // With 5 columns over a width of 10, corners 1, 4.5 and 7 units from the minimum fall in
        // columns 0, 2 and 3, so the triangle is listed in columns 0 to 3. The rectangle may
        // include cells the triangle misses; that costs a failed test in the lookup, not a wrong
        // value.
        const int column = CornerCell(m_gridWidth * (corner.x - m_bounds.m_min.x) / extentX, m_gridWidth);
        const int row = CornerCell(m_gridHeight * (corner.y - m_bounds.m_min.y) / extentY, m_gridHeight);
        minColumn = column < minColumn ? column : minColumn;
        maxColumn = column > maxColumn ? column : maxColumn;
        minRow = row < minRow ? row : minRow;
        maxRow = row > maxRow ? row : maxRow;
    }
    // A triangle wholly to one side of the grid stays in the list, where it is still counted,
    // drawn and saved, but no cell leads to it.
    if (minColumn >= m_gridWidth || minRow >= m_gridHeight || maxColumn < 0 || maxRow < 0)
        return;
    // The outside markers -1 and size have done their work above; from here the range must hold
    // real cells. Columns -1 to 5 of a 5-wide grid become 0 to 4.
    minColumn = minColumn < 0 ? 0 : minColumn;
    minRow = minRow < 0 ? 0 : minRow;
    maxColumn = maxColumn >= m_gridWidth ? m_gridWidth - 1 : maxColumn;
    maxRow = maxRow >= m_gridHeight ? m_gridHeight - 1 : maxRow;
    for (int row = minRow; row <= maxRow; ++row)
        for (int column = minColumn; column <= maxColumn; ++column)
            m_cells[static_cast<size_t>(column + row * m_gridWidth)].push_back(index);
}

template <typename Type>
int ovInterpolationTriangleDatabase<Type>::CellIndex(const mlVector2D& p) const
{
    // Compared with the grid as floats first: converting to int would turn -0.5 into column 0 and
    // accept a point outside. A coordinate equal to the grid size is outside as well.
    const float column = GridCoordinate(m_inverseWidth * (m_gridWidth * (p.x - m_bounds.m_min.x)));
    const float row = GridCoordinate(m_inverseHeight * (m_gridHeight * (p.y - m_bounds.m_min.y)));
    if (column < 0.0f || row < 0.0f || column >= static_cast<float>(m_gridWidth) ||
        row >= static_cast<float>(m_gridHeight))
        return -1;
    const int x = static_cast<int>(column);
    const int y = static_cast<int>(row);
    if (x >= m_gridWidth || y >= m_gridHeight)
        return -1;
    // Row-major, matching Add: column 2 of row 1 in a 5-wide grid is cell 7.
    return x + y * m_gridWidth;
}

template <typename Type>
const typename ovInterpolationTriangleDatabase<Type>::Cell*
ovInterpolationTriangleDatabase<Type>::GridElementForPoint(const mlVector2D& p) const
{
    const int index = CellIndex(p);
    // The pointer goes into m_cells, so it is good only until the cells are cleared or read again.
    return index < 0 ? nullptr : &m_cells[static_cast<size_t>(index)];
}

template <typename Type>
Type ovInterpolationTriangleDatabase<Type>::CalculateValueAt(const mlVector2D& p)
{
    return CalculateValueAt(p, GridElementForPoint(p));
}

// Triangles are tried in the order they were added, so the earliest one wins on a shared edge. The
// cell must come from this database, since its entries index this triangle list.
template <typename Type>
Type ovInterpolationTriangleDatabase<Type>::CalculateValueAt(const mlVector2D& p, const Cell* cell)
{
    if (cell == nullptr)
        return m_defaultValue;
    Type out;
    for (int32_t index : *cell)
    {
        if (m_triangles[static_cast<size_t>(index)].Interpolate(p, out))
        {
            // Kept for Render's highlight, which is why a lookup is not const. A miss leaves the
            // previous index in place.
            m_lastFound = index;
            return out;
        }
    }
    return m_defaultValue;
}

template <typename Type>
void ovInterpolationTriangleDatabase<Type>::Render(float height) const
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetTexture(0, nullptr);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    // Depth writing goes through the manager's environment; without a manager the drawing carries
    // on with whatever setting is in force.
    if (ovRenderStateManager* manager = ovRenderStateManager::GetInstance(); manager != nullptr)
        manager->GetEnvironment()->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);

    const float z = height - 0.5f;
    const uint32_t white = spColorPackedWhite;
    const uint32_t fill = spColorPackedRGBA(63, 127, 127, 255);
    for (size_t i = 0; i < m_triangles.size(); ++i)
    {
        mlVector2D corner[3];
        m_triangles[i].CalculateCornerPoints(corner[0], corner[1], corner[2]);
        spPrimitiveVertex edges[6];
        // Pairs the corners 0-1, 1-2 and 2-0; the remainder closes the outline.
        for (int k = 0; k < 3; ++k)
        {
            const mlVector2D& p0 = corner[k];
            const mlVector2D& p1 = corner[(k + 1) % 3];
            edges[2 * k] = {p0.x, p0.y, z, white, 0.0f, 0.0f};
            edges[2 * k + 1] = {p1.x, p1.y, z, white, 0.0f, 0.0f};
        }
        device->RenderPrimitive(spRenderPrimitive_LineList, edges, 6);
        // The triangle that answered the latest successful lookup is filled in white.
        const uint32_t colour = static_cast<int>(i) == m_lastFound ? white : fill;
        const spPrimitiveVertex face[3] = {{corner[0].x, corner[0].y, z, colour, 0.0f, 0.0f},
                                           {corner[1].x, corner[1].y, z, colour, 0.0f, 0.0f},
                                           {corner[2].x, corner[2].y, z, colour, 0.0f, 0.0f}};
        device->RenderPrimitive(spRenderPrimitive_TriangleList, face, 3);
    }

    // Half-transparent yellow, which relies on the alpha blending chosen above.
    const uint32_t gridColour = spColorToPacked(spColor(1.0f, 1.0f, 0.0f, 0.5f));
    const mlVector2D& lo = m_bounds.m_min;
    const mlVector2D& hi = m_bounds.m_max;
    // Inclusive, because n columns have n + 1 border lines; the rows below work the same way.
    for (int x = 0; x <= m_gridWidth; ++x)
    {
        const float px = lo.x + (hi.x - lo.x) * x / static_cast<float>(m_gridWidth);
        const spPrimitiveVertex line[2] = {{px, lo.y, z, gridColour, 0.0f, 0.0f},
                                           {px, hi.y, z, gridColour, 0.0f, 0.0f}};
        device->RenderPrimitive(spRenderPrimitive_LineList, line, 2);
    }
    for (int y = 0; y <= m_gridHeight; ++y)
    {
        const float py = lo.y + (hi.y - lo.y) * y / static_cast<float>(m_gridHeight);
        const spPrimitiveVertex line[2] = {{lo.x, py, z, gridColour, 0.0f, 0.0f},
                                           {hi.x, py, z, gridColour, 0.0f, 0.0f}};
        device->RenderPrimitive(spRenderPrimitive_LineList, line, 2);
    }
}

// One routine writes and reads, so the order of calls is the format: header, triangles, cells,
// default value. The sizes pass through locals, so that when reading they can be checked before
// they become the grid's members.
template <typename Type>
void ovInterpolationTriangleDatabase<Type>::Serialise(hrSerialiser& s)
{
    constexpr int c_version = 2;
    s.SetLabelWidth(16);
    int version = c_version;
    int triangleCount = static_cast<int>(m_triangles.size());
    int width = m_gridWidth;
    int height = m_gridHeight;
    ovSerialise(s, version, "Version");
    ovSerialise(s, triangleCount, "TriangleCount");
    ovSerialise(s, width, "GridWidth");
    ovSerialise(s, height, "GridHeight");
    ovSerialise(s, m_bounds.m_min, "Mins");
    ovSerialise(s, m_bounds.m_max, "Maxs");

    if (!s.Input())
    {
        for (Triangle& triangle : m_triangles)
            triangle.Serialise(s);
        // Each cell is its entry count followed by that many triangle indices, in the row-major
        // order of m_cells.
        for (Cell& cell : m_cells)
        {
            int count = static_cast<int>(cell.size());
            ovSerialise(s, count, "EntryCount");
            for (int32_t& index : cell)
                s.Serialise(index);
            s.TextNewLine();
        }
        ovSerialise(s, m_defaultValue);
        return;
    }

    // The header is already in locals and Clear keeps the bounds, so the old contents can go
    // before the new ones are checked.
    Clear();
    // Computed in 64 bits: 65536 × 65536 would not fit an int.
    const int64_t cellCount = static_cast<int64_t>(width) * height;
    const float extentX = m_bounds.m_max.x - m_bounds.m_min.x;
    const float extentY = m_bounds.m_max.y - m_bounds.m_min.y;
    m_inverseWidth = 1.0f / extentX;
    m_inverseHeight = 1.0f / extentY;
    // The negated comparisons also refuse extents that are not numbers. The inverses are tested
    // separately because a tiny positive extent can still have an infinite inverse.
    if (!s.Good() || triangleCount < 0 || width <= 0 || height <= 0 || cellCount > INT32_MAX ||
        !(extentX > 0.0f) || !(extentY > 0.0f) || !std::isfinite(extentX) || !std::isfinite(extentY) ||
        !std::isfinite(m_inverseWidth) || !std::isfinite(m_inverseHeight))
    {
        s.SetGood(false);
        return;
    }
    m_gridWidth = width;
    m_gridHeight = height;

    // Counts come from the data: storage grows with what was actually read.
    for (int i = 0; i < triangleCount && s.Good(); ++i)
    {
        m_triangles.emplace_back();
        m_triangles.back().Serialise(s);
    }
    // The cells are appended one by one, so only a loop that runs to cellCount gives m_cells the
    // size the grid dimensions promise.
    for (int64_t i = 0; i < cellCount && s.Good(); ++i)
    {
        m_cells.emplace_back();
        Cell& cell = m_cells.back();
        int count = 0;
        ovSerialise(s, count, "EntryCount");
        if (count < 0)
            s.SetGood(false);
        for (int k = 0; k < count && s.Good(); ++k)
        {
            int index = -1;
            s.Serialise(index);
            // By now exactly triangleCount triangles have been read, so this check keeps the
            // unchecked indexing in CalculateValueAt within the list.
            if (index < 0 || index >= triangleCount)
                s.SetGood(false);
            else
                cell.push_back(index);
        }
        s.TextNewLine();
    }
    // Data marked below version 2 ends after the cells, and the database then keeps the default
    // value it had.
    if (version >= 2 && s.Good())
        ovSerialise(s, m_defaultValue);
    // A failure part way would leave fewer cells than width × height, so everything read is
    // dropped and the grid goes back to 0 × 0.
    if (!s.Good())
        Clear();
}

// The template bodies live in this source file and the header declares these instantiations
// extern, so another value type must be instantiated here too. It would also have to be
// constructible from the quadric that the database constructors use as default.
template class ovLinearInterpolationTriangle<spLightingResponseQuadric>;
template class ovInterpolationTriangleDatabase<spLightingResponseQuadric>;
