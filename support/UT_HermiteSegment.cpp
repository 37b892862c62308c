/*
 * Evaluates cubic Hermite curves as a row of powers of t times a coefficient matrix, and measures
 * their length by summing straight pieces. The walks read those powers from one static table,
 * built on first use, so stepping costs a single matrix transform per point. The table and the
 * nesting flags are plain statics without locking, so their use must stay on one thread. The walks
 * never touch the flags themselves; utHermiteCurveSegment::Distance sets and clears its flag
 * around its own walk.
 */
#include "support/UT_HermiteSegment.h"

#include "support/KSW_Fatal.h"

bool utHermiteCurveSegmentWalk::s_nestingCheck = false;
bool utHermiteCurveSegmentWalk::s_inputVectorsBuilt = false;
bool utHermiteCurveSegmentWalk2::s_nestingCheck = false;
alignas(16) mlVector4D utHermiteCurveSegmentWalk::s_inputVectors[c_tableSize][c_tableSize];

float utHermiteBase::Distance(int n) const
{
    if (n < 1)
        return 0.0f;
    float length = 0.0f;
    mlVector3D previous = PositionAtTime(0.0f);
    for (int i = 1; i <= n; ++i)
    {
        const mlVector3D position = PositionAtTime(static_cast<float>(i) / static_cast<float>(n));
        length = mlInternal::Saturate(length + mlDistanceBetween(position, previous));
        previous = position;
    }
    return length;
}

utHermiteCurveSegment::utHermiteCurveSegment() : m_coefficients(mlMatrix4x4Identity) {}

utHermiteCurveSegment::utHermiteCurveSegment(const Point& p0, const Point& p1)
{
    const mlVector3D& P0 = p0.position;
    const mlVector3D& P1 = p1.position;
    const mlVector3D& T0 = p0.tangent;
    const mlVector3D& T1 = p1.tangent;
    // These are the cubic and square coefficients. At t = 1 the four rows sum to P1, and the slope
    // 3a + 2b + T0 comes to T1.
    const mlVector3D a = P0 * 2.0f - P1 * 2.0f + T0 + T1;
    const mlVector3D b = P1 * 3.0f - P0 * 3.0f - T0 * 2.0f - T1;
    m_coefficients = mlMatrix4x4({a.x, a.y, a.z, 0.0f}, {b.x, b.y, b.z, 0.0f}, {T0.x, T0.y, T0.z, 0.0f},
                                 {P0.x, P0.y, P0.z, 1.0f});
}

utHermiteBase::Point utHermiteCurveSegment::operator()(float t) const
{
    const float t2 = t * t;
    const mlVector4D position = m_coefficients.TransformVector({t2 * t, t2, t, 1.0f});
    const mlVector4D velocity = m_coefficients.TransformVector({3.0f * t2, 2.0f * t, 1.0f, 0.0f});
    return {mlVectorConvertTo3D(position), mlVectorConvertTo3D(velocity)};
}

mlVector3D utHermiteCurveSegment::PositionAtTime(float t) const
{
    const float t2 = t * t;
    return mlVectorConvertTo3D(m_coefficients.TransformVector({t2 * t, t2, t, 1.0f}));
}

float utHermiteCurveSegment::Distance(int n) const
{
    using Walk = utHermiteCurveSegmentWalk;
    if (Walk::s_nestingCheck)
        return utHermiteBase::Distance(n);
    Walk::s_nestingCheck = true;
    // n pieces need n + 1 points, and row n + 1 spaces its entries 1 / n apart: n = 4 uses row 5
    // and visits t = 0, 0.25, 0.5, 0.75 and 1. The first StepForward takes the start point,
    // leaving one step per piece.
    Walk walk(m_coefficients, n + 1);
    mlVector3D previous = walk.StepForward();
    float length = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const mlVector3D position = walk.StepForward();
        length = mlInternal::Saturate(length + mlDistanceBetween(position, previous));
        previous = position;
    }
    Walk::s_nestingCheck = false;
    return length;
}

void utHermiteCurveSegmentWalk::BuildInputVectors()
{
    if (s_inputVectorsBuilt)
        return;
    for (int r = 0; r < c_tableSize; ++r)
    {
        for (int c = 0; c < c_tableSize; ++c)
        {
            // Rows 0 and 1 would divide by -1 and 0; row 1 is only ever read at t = 0.
            const float t = r > 1 ? static_cast<float>(c) / static_cast<float>(r - 1) : 0.0f;
            // Columns past r - 1 hold t above 1; in row 5, column 4 is t = 1 and column 39 is t =
            // 9.75. A walk stepped more than its row count therefore runs on beyond the curve's
            // end.
            s_inputVectors[r][c] = {t * t * t, t * t, t, 1.0f};
        }
    }
    s_inputVectorsBuilt = true;
}

namespace
{

// The first entry of the row, which must lie in 1 to 39; builds the table on first use.
const mlVector4D* WalkRow(int row)
{
    using Walk = utHermiteCurveSegmentWalk;
    if (row < 1 || row >= Walk::c_tableSize)
        KSW_FATAL("utHermiteCurveSegmentWalk -- ERROR -- bad step count (%i)", row);
    Walk::BuildInputVectors();
    return &Walk::s_inputVectors[row][0];
}

// Advances the caller's pointer through the reference. It stops at the last of the 40 columns, not
// at t = 1, so the check protects the table's bounds and does not mark the end of the curve.
mlVector3D Step(const mlMatrix4x4& coefficients, const mlVector4D*& next, const mlVector4D* last)
{
    const mlVector3D position = mlVectorConvertTo3D(coefficients.TransformVector(*next));
    if (next != last)
        ++next;
    return position;
}

} // namespace

// Only the address of the coefficients is kept, so the matrix must outlive the walk. m_last is
// computed from m_next, which relies on m_next being declared first.
utHermiteCurveSegmentWalk::utHermiteCurveSegmentWalk(const mlMatrix4x4& coefficients, int row)
    : m_coefficients(&coefficients), m_next(WalkRow(row)), m_last(m_next + (c_tableSize - 1))
{
}

mlVector3D utHermiteCurveSegmentWalk::StepForward()
{
    return Step(*m_coefficients, m_next, m_last);
}

// Holds its own position in the shared table, so stepping it leaves a walk of the other kind where
// it is.
utHermiteCurveSegmentWalk2::utHermiteCurveSegmentWalk2(const mlMatrix4x4& coefficients, int row)
    : m_coefficients(&coefficients), m_next(WalkRow(row)),
      m_last(m_next + (utHermiteCurveSegmentWalk::c_tableSize - 1))
{
}

mlVector3D utHermiteCurveSegmentWalk2::StepForward()
{
    return Step(*m_coefficients, m_next, m_last);
}
