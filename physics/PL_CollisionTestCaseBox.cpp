// The routines of the narrow phase that involve boxes. Two boxes are compared in each other's unit-cube
// coordinates through the four caches (c0: B0 seen from A0, c1: B1 from A1, c2: A0 from B0, c3: A1 from
// B1), so that most pairs are decided by outcode bit tests before any corner is touched.

#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionTestCase.h"

#include <cmath>

namespace
{

// Starting value for the searches for a smallest push; an exit or edge separation not below it is
// not found.
constexpr float c_noPush = 100000.0f;
// A tenth of the largest float, so its product with a direction component of ordinary size stays
// finite in ExitAlong.
constexpr float c_farExit = 3.4028235e37f;
constexpr float c_minEdgeSeparation = 0.001f;
constexpr int c_faceBits = 0x3F;

// The cast is unchecked. It relies on the kind tests and the routine tables, which lead here only
// when the model is a box.
const plCollisionModelBox& Box(const plCollisionModel* model)
{
    return *static_cast<const plCollisionModelBox*>(model);
}

float At(const mlVector3D& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// (1.5, 0, -2) gives 1 | 32 = 33. A coordinate of exactly 1 or -1 counts as inside, and the two
// bits of one axis are never set together.
int PointOutcode(const mlVector3D& p)
{
    int code = 0;
    const float values[3] = {p.x, p.y, p.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (values[axis] > 1.0f)
        {
            code |= 1 << (2 * axis);
        }
        else if (values[axis] < -1.0f)
        {
            code |= 2 << (2 * axis);
        }
    }
    return code;
}

// The face plane of the lowest outcode bit: 1 → +X (0), 2 → −X (3), 4 → +Y (1), 8 → −Y (4), 16 → +Z (2),
// 32 → −Z (5).
int FaceOfOutcode(int code)
{
    for (int bit = 0; bit < 6; ++bit)
    {
        if ((code & (1 << bit)) != 0)
        {
            // Odd bits are the negative sides, whose planes are stored three places after the
            // positive ones: bit 3 gives 3 / 2 + 3 = 4.
            return (bit & 1) != 0 ? bit / 2 + 3 : bit / 2;
        }
    }
    // Looks the same as the +X face, so callers must check that the code is not zero first.
    return 0;
}

// Where a point p moving along v leaves the unit cube: s is lowered to the exit distance and face set to
// the face it leaves by; an axis whose exit lies beyond s leaves both as they were.
void ExitAlong(const float (&p)[3], const float (&v)[3], float& s, int& face)
{
    // p must lie inside the cube, otherwise an exit can come out negative. With p = (0.5, -0.5, 0)
    // and v = (0.25, -0.5, 0) the x axis lowers s to 0.5 / 0.25 = 2 and the y axis to 0.5 / 0.5 =
    // 1, so the point leaves by face 4. An axis with v = 0 is never divided by.
    for (int k = 0; k < 3; ++k)
    {
        if (v[k] > 0.0f && !(s * v[k] <= 1.0f - p[k]))
        {
            s = (1.0f - p[k]) / v[k];
            face = k;
        }
        else if (v[k] < 0.0f && !(s * -v[k] <= 1.0f + p[k]))
        {
            s = (1.0f + p[k]) / -v[k];
            face = k + 3;
        }
    }
}

} // namespace

// Along a viewing axis the seen box reaches extent to either side of its centre, where extent sums
// the absolute parts of its three scaled axes. A centre at 2.5 with extent 1.2 starts at 1.3,
// beyond 1, and sets the bit; a box that only touches the face does not.
int getOutcode(const mlMatrix3x4& matrix)
{
    int code = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = std::fabs(At(matrix.m_row[0], axis)) + std::fabs(At(matrix.m_row[1], axis)) +
                             std::fabs(At(matrix.m_row[2], axis));
        const float t = At(matrix.m_row[3], axis);
        if (t - (1.0f + extent) > 0.0f)
        {
            code |= 1 << (2 * axis);
        }
        else if (t + (1.0f + extent) < 0.0f)
        {
            code |= 2 << (2 * axis);
        }
    }
    return code;
}

void BuildPointCache(plCollisionBoxCache& cache)
{
    const mlVector3D& r0 = cache.m_matrix.m_row[0];
    const mlVector3D& r1 = cache.m_matrix.m_row[1];
    const mlVector3D& r2 = cache.m_matrix.m_row[2];
    const mlVector3D x2 = r0 * 2.0f;
    const mlVector3D y2 = r1 * 2.0f;
    const mlVector3D z2 = r2 * 2.0f;
    plCollisionBoxPointCache* p = cache.m_points;
    // Corner i carries −1 on axis k where bit k of i is set.
    p[0].m_position = cache.m_matrix.m_row[3] + r0 + r1 + r2;
    // Every step walks along one box edge, so one vector addition gives the next corner. The
    // numbering has to agree with the box model's own points, because other routines use a cache
    // index to fetch the matching model corner.
    p[1].m_position = p[0].m_position - x2;
    p[3].m_position = p[1].m_position - y2;
    p[2].m_position = p[3].m_position + x2;
    p[6].m_position = p[2].m_position - z2;
    p[4].m_position = p[6].m_position + y2;
    p[5].m_position = p[4].m_position - x2;
    p[7].m_position = p[5].m_position - y2;
    for (int i = 0; i < 8; ++i)
    {
        p[i].m_outcode = PointOutcode(p[i].m_position);
    }
}

// Correct only while the seen box keeps its orientation and size relative to the viewer. The
// offset is in the viewer's unit-cube coordinates, not in world units.
void TranslatePointCache(plCollisionBoxPointCache* points, const mlVector3D& offset)
{
    for (int i = 0; i < 8; ++i)
    {
        points[i].m_position += offset;
        points[i].m_outcode = PointOutcode(points[i].m_position);
    }
}

bool GetIntersectingEdges(bool (&flags)[12], const plCollisionBoxCache& cache)
{
    bool any = false;
    for (int e = 0; e < 12; ++e)
    {
        const plCollisionBoxPointCache& p = cache.m_points[plCollisionModelBox::GetStaticEdgePointIndexA(e)];
        const plCollisionBoxPointCache& q = cache.m_points[plCollisionModelBox::GetStaticEdgePointIndexB(e)];
        flags[e] = false;
        const int either = p.m_outcode | q.m_outcode;
        // With both ends beyond one face the edge cannot reach the cube, and with both ends inside
        // it crosses no face; an edge wholly inside is therefore not flagged.
        if ((p.m_outcode & q.m_outcode) != 0 || either == 0)
        {
            continue;
        }
        for (int bit = 0; bit < 6 && !flags[e]; ++bit)
        {
            if ((either & (1 << bit)) == 0)
            {
                continue;
            }
            // Only one end lies beyond this face, so the ends differ along its axis.
            const int axis = bit / 2;
            const float pk = At(p.m_position, axis);
            const float qk = At(q.m_position, axis);
            // The fraction from p to q at which the coordinate reaches the face. For the + face,
            // pk = 2 and qk = 0 give 1 / 2; for the - face, pk = -3 and qk = 1 give -2 / -4 = 0.5.
            const float u = ((bit & 1) != 0 ? 1.0f + pk : pk - 1.0f) / (pk - qk);
            const mlVector3D crossing = mlInterpolate(u, p.m_position, q.m_position);
            const int other1 = (axis + 1) % 3;
            const int other2 = (axis + 2) % 3;
            // Meeting the face's plane is not enough: the crossing must also lie within the face
            // along the other two axes.
            flags[e] = std::fabs(At(crossing, other1)) <= 1.0f && std::fabs(At(crossing, other2)) <= 1.0f;
        }
        any = any || flags[e];
    }
    return any;
}

// Tries the cheapest test first: the remembered face, then A's view of B, then B's view of A. Only
// an answer of 0 leaves all four caches complete, so the other box routines may run only after
// that.
int plCollisionTestCase::CollisionEarlyOutBoxBox(int& hint)
{
    const plCollisionModelBox& a0 = Box(m_pathA->GetModelT0());
    const plCollisionModelBox& a1 = Box(m_pathA->GetModelT1());
    const plCollisionModelBox& b0 = Box(m_pathB->GetModelT0());
    const plCollisionModelBox& b1 = Box(m_pathB->GetModelT1());
    if (hint != 0)
    {
        // The face that separated the pair last time is tried first.
        if ((hint & c_faceBits) != 0)
        {
            // The hints written below carry bits of one box only, so testing A's bits first hides
            // nothing of B's. If the face no longer separates the pair, the full test follows and
            // rewrites the hint.
            const int face = FaceOfOutcode(hint & c_faceBits);
            if (plCollisionModelBox::CheckPlanesAgainstBoxes(a0.GetPlane(face), a1.GetPlane(face), b0, b1))
            {
                return 1;
            }
        }
        else if (((hint >> 8) & c_faceBits) != 0)
        {
            const int face = FaceOfOutcode((hint >> 8) & c_faceBits);
            if (plCollisionModelBox::CheckPlanesAgainstBoxes(b0.GetPlane(face), b1.GetPlane(face), a0, a1))
            {
                return 1;
            }
        }
    }

    a0.GetCacheMatrix(m_c0->m_matrix, b0);
    m_c0->m_outcode = getOutcode(m_c0->m_matrix);
    a1.GetCacheMatrix(m_c1->m_matrix, b1);
    m_c1->m_outcode = getOutcode(m_c1->m_matrix);
    // A common bit means that B lies wholly beyond the same face of A at both the start and the
    // end of the step. Codes 5 and 4 share bit 4, so +Y becomes the hint and plane 1 is tried
    // first next time.
    if ((m_c0->m_outcode & m_c1->m_outcode) != 0)
    {
        hint = m_c0->m_outcode & m_c1->m_outcode;
        return 1;
    }
    b0.GetCacheMatrix(m_c2->m_matrix, a0);
    m_c2->m_outcode = getOutcode(m_c2->m_matrix);
    b1.GetCacheMatrix(m_c3->m_matrix, a1);
    m_c3->m_outcode = getOutcode(m_c3->m_matrix);
    if ((m_c2->m_outcode & m_c3->m_outcode) != 0)
    {
        // Shifted to keep B's faces apart from A's: bit 4 is stored as 1024.
        hint = (m_c2->m_outcode & m_c3->m_outcode) << 8;
        return 1;
    }
    // No face separated the pair, so the next step goes straight to the full test.
    hint = 0;
    // Corners are worked out only for pairs that got past both outcode tests.
    BuildPointCache(*m_c0);
    BuildPointCache(*m_c1);
    BuildPointCache(*m_c2);
    BuildPointCache(*m_c3);
    return 0;
}

// Needs the caches that CollisionEarlyOutBoxBox built for this pair in the same step; c0 and c2
// still describe the start. After an answer of 1 a matrix has moved but its corners have not, so
// the corners must not be read until the caches are built again.
int plCollisionTestCase::IntersectionEarlyOutBoxBox()
{
    const plCollisionModelBox& a1 = Box(m_pathA->GetModelT1());
    const plCollisionModelBox& b1 = Box(m_pathB->GetModelT1());
    // Only the positions changed since the caches were built: the orientation rows stay.
    const mlVector3D before1 = m_c1->m_matrix.m_row[3];
    a1.GetCacheMatrixTonly(m_c1->m_matrix, b1);
    m_c1->m_outcode = getOutcode(m_c1->m_matrix);
    // Asks for a face that separates at the start as well as at the end. Boxes apart only at the
    // end can pass this test, and GetIntersectionBoxBox sorts them out by the end outcodes alone.
    if ((m_c0->m_outcode & m_c1->m_outcode) != 0)
    {
        return 1;
    }
    // Read before the call below overwrites row 3; the difference is the shift the corners need.
    const mlVector3D before3 = m_c3->m_matrix.m_row[3];
    b1.GetCacheMatrixTonly(m_c3->m_matrix, a1);
    m_c3->m_outcode = getOutcode(m_c3->m_matrix);
    if ((m_c2->m_outcode & m_c3->m_outcode) != 0)
    {
        return 1;
    }
    TranslatePointCache(m_c1->m_points, m_c1->m_matrix.m_row[3] - before1);
    TranslatePointCache(m_c3->m_points, m_c3->m_matrix.m_row[3] - before3);
    return 0;
}

// Follows each corner of A as a straight line in B's unit cube from c2 to c3, so the motion of B
// is already contained in it. The earliest entry through a face wins, and best starts at the
// stored time so that an exchanged run has to beat the first one.
void plCollisionTestCase::GetFirstCollisionBoxPointPlane()
{
    const plCollisionModelBox& a1 = Box(m_pathA->GetModelT1());
    const plCollisionModelBox& b1 = Box(m_pathB->GetModelT1());
    float best = m_result.m_time;
    for (int i = 0; i < 8; ++i)
    {
        const plCollisionBoxPointCache& start = m_c2->m_points[i];
        const plCollisionBoxPointCache& end = m_c3->m_points[i];
        // Beyond one face throughout, or leaving no face it was beyond: no crossing.
        if ((start.m_outcode & end.m_outcode) != 0)
        {
            continue;
        }
        // Faces the corner was beyond at the start and is not at the end. A corner inside at the
        // start has none and gives no contact here, while one that passes right through the box
        // still has its entry face.
        const int left = start.m_outcode & ~end.m_outcode;
        if (left == 0)
        {
            continue;
        }
        const mlVector3D& p = start.m_position;
        const mlVector3D& q = end.m_position;
        int face = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            const int other1 = axis == 0 ? 1 : 0;
            const int other2 = axis == 2 ? 1 : 2;
            const float pk = At(p, axis);
            const float qk = At(q, axis);
            float reach;
            float span;
            int crossedFace;
            if ((left & (1 << (2 * axis))) != 0)
            {
                // For pk = 3 and qk = 0.5 the corner is 2 beyond the face and travels 2.5, so it
                // crosses at 2 / 2.5 = 0.8.
                reach = pk - 1.0f;
                span = pk - qk;
                crossedFace = axis;
            }
            else if ((left & (2 << (2 * axis))) != 0)
            {
                reach = -(1.0f + pk);
                span = qk - pk;
                crossedFace = axis + 3;
            }
            else
            {
                continue;
            }
            // The corner left the face's outside, so span is positive.
            const float u = reach / span;
            // The first comparison is u < best written without the quotient. The other two refuse
            // a crossing of the face's plane outside the face, or exactly on its border.
            if (reach < best * span &&
                std::fabs(At(p, other1) + u * (At(q, other1) - At(p, other1))) < 1.0f &&
                std::fabs(At(p, other2) + u * (At(q, other2) - At(p, other2))) < 1.0f)
            {
                best = u;
                face = crossedFace;
            }
        }
        // True only if this corner lowered best, since the stored time is brought level with best
        // after every find; face is then set as well.
        if (best < m_result.m_time)
        {
            const mlVector3D& corner = a1.GetPoint(i);
            // The position is A's corner at the end of the step, not at the contact time, and the
            // depth is how far that corner then lies behind the crossed face.
            m_result.SetCollisionResults(corner, b1.GetPlane(face).m_normal,
                                         -b1.GetPlaneDistance(face, corner), best);
        }
    }
}

void plCollisionTestCase::GetFirstCollisionBoxBox()
{
    GetFirstCollisionBoxPointPlane();
    // The first-collision form of the exchange is needed because the routine reads a start cache
    // too: after it, c2 and c3 show B's corners from A.
    RunExchanged(&plCollisionTestCase::GetFirstCollisionBoxPointPlane, true);
}

// Reduces the sphere to its centre by growing the box, then follows the centre along the push
// direction to the face where it leaves the grown box. The flag tells which model is A, the one
// the direction is meant for.
void plCollisionTestCase::ProcessIntersectionSphereBox(bool boxFirst)
{
    const plCollisionModel& sphere = *(boxFirst ? m_pathB : m_pathA)->GetModelT1();
    const plCollisionModelBox& box = Box((boxFirst ? m_pathA : m_pathB)->GetModelT1());
    const mlVector3D& centre = sphere.GetCenter();
    const float radius = sphere.GetRadius();
    const mlVector3D apart = centre - box.GetCenter();
    const float reach = radius + box.GetRadius();
    if (apart * apart > reach * reach)
    {
        return;
    }
    // The sphere's centre against the box grown by its radius.
    plCollisionModelBox grown(box);
    const mlVector3D& h = box.GetRadii();
    // h · (1 + radius / h) is h + radius: a half extent of 2 and a radius of 1 give 2 · 1.5 = 3.
    // The growing is done on a copy, so the model in the path keeps its size.
    grown.SetRadii(mlVector3D(h.x * (1.0f + mlInternal::DivideSaturated(radius, h.x)),
                              h.y * (1.0f + mlInternal::DivideSaturated(radius, h.y)),
                              h.z * (1.0f + mlInternal::DivideSaturated(radius, h.z))));
    if (!grown.IsPointInModel(centre))
    {
        return;
    }
    const mlVector3D& inverse = grown.GetooRadii();
    const mlVector3D& grownRadii = grown.GetRadii();
    // When the box is A it is the box that moves along the direction, which for the sphere is a
    // motion the other way.
    const float sign = boxFirst ? -1.0f : 1.0f;
    float v[3];
    float p[3];
    for (int k = 0; k < 3; ++k)
    {
        // The direction's part along axis k, measured in grown half extents so that it fits the
        // unit cube.
        v[k] = sign * (grown.GetPlane(k).m_normal * m_intersectionDirection) * At(inverse, k);
        const float high = grown.GetPlaneDistance(k, centre);
        const float low = grown.GetPlaneDistance(k + 3, centre);
        // Turns the distances to the two opposite faces into a coordinate from -1 to 1. With a
        // half extent of 3 and the centre 1.5 along the axis, the ratio is 1.5 / 6 = 0.25 and p is
        // 0.5.
        p[k] = 1.0f - 2.0f * mlInternal::DivideSaturated(high, high + low);
    }
    float s = c_noPush;
    int face = -1;
    ExitAlong(p, v, s, face);
    // No face is found when the direction is zero or the exit lies at c_noPush or beyond.
    if (s <= 0.0f || face < 0)
    {
        return;
    }
    // Multiplying by the half extents undoes the scaling of v, so this is the push direction times
    // s in world units.
    const mlVector3D push = (grown.GetPlane(0).m_normal * (v[0] * grownRadii.x) +
                             grown.GetPlane(1).m_normal * (v[1] * grownRadii.y) +
                             grown.GetPlane(2).m_normal * (v[2] * grownRadii.z)) *
                            s;
    const float depth = push.Magnitude();
    if (depth > m_result.m_depth)
    {
        // The normal points the way the first model is pushed.
        m_result.SetCollisionResults(centre, grown.GetPlane(face).m_normal * sign, depth, 0.0f);
    }
}

void plCollisionTestCase::GetIntersectionSphereBox()
{
    ProcessIntersectionSphereBox(false);
}

void plCollisionTestCase::GetIntersectionBoxSphere()
{
    ProcessIntersectionSphereBox(true);
}

void plCollisionTestCase::GetIntersectionBoxPointPlane()
{
    const plCollisionModelBox& a1 = Box(m_pathA->GetModelT1());
    const plCollisionModelBox& b1 = Box(m_pathB->GetModelT1());
    const mlVector3D& inverse = b1.GetooRadii();
    const mlVector3D& radii = b1.GetRadii();
    float v[3];
    for (int k = 0; k < 3; ++k)
    {
        v[k] = (b1.GetPlane(k).m_normal * m_intersectionDirection) * At(inverse, k);
    }
    // A zero direction leads out of no face.
    if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] == 0.0f)
    {
        return;
    }
    // The corner inside that needs the longest push along the direction wins; the earlier corner on a
    // tie.
    float best = 0.0f;
    int bestFace = -1;
    int bestCorner = -1;
    for (int i = 0; i < 8; ++i)
    {
        const plCollisionBoxPointCache& corner = m_c3->m_points[i];
        // Any bit set means the corner is outside B1 and needs no push.
        if (corner.m_outcode != 0)
        {
            continue;
        }
        const float p[3] = {corner.m_position.x, corner.m_position.y, corner.m_position.z};
        float s = c_farExit;
        int face = -1;
        ExitAlong(p, v, s, face);
        if (s > best)
        {
            best = s;
            bestFace = face;
            bestCorner = i;
        }
    }
    if (best <= 0.0f || bestFace < 0)
    {
        return;
    }
    // Back from unit-cube to world units, giving the direction times best.
    const mlVector3D push = b1.GetPlane(0).m_normal * (best * v[0] * radii.x) +
                            b1.GetPlane(1).m_normal * (best * v[1] * radii.y) +
                            b1.GetPlane(2).m_normal * (best * v[2] * radii.z);
    const float depth = push.Magnitude();
    if (depth > m_result.m_depth)
    {
        // The normal is that of the exit face, while the separation direction stays the requested
        // one, along which the depth was measured. In an exchanged run both are turned round by
        // the final flip.
        m_result.SetCollisionResults(a1.GetPoint(bestCorner), b1.GetPlane(bestFace).m_normal,
                                     m_intersectionDirection, depth, 0.0f);
    }
}

// Finds the smallest gap between an edge of A1 and an edge of B1 that can be opened along the
// direction, without moving the boxes between tries. Both boxes need an edge that crosses a face
// of the other, or nothing is reported.
void plCollisionTestCase::GetIntersectionBoxEdgeEdge()
{
    bool edgesA[12];
    bool edgesB[12];
    if (!GetIntersectingEdges(edgesA, *m_c3) || !GetIntersectingEdges(edgesB, *m_c1))
    {
        return;
    }
    const plCollisionModelBox& a1 = Box(m_pathA->GetModelT1());
    const plCollisionModelBox& b1 = Box(m_pathB->GetModelT1());
    float best = c_noPush;
    mlVector3D normal = mlVector3DZero;
    mlVector3D point = mlVector3DZero;
    for (int i = 0; i < 12; ++i)
    {
        if (!edgesA[i])
        {
            continue;
        }
        const mlVector3D& pa = a1.GetPoint(plCollisionModelBox::GetStaticEdgePointIndexA(i));
        const mlVector3D& pb = a1.GetPoint(plCollisionModelBox::GetStaticEdgePointIndexB(i));
        for (int j = 0; j < 12; ++j)
        {
            if (!edgesB[j])
            {
                continue;
            }
            const mlVector3D& qa = b1.GetPoint(plCollisionModelBox::GetStaticEdgePointIndexA(j));
            const mlVector3D& qb = b1.GetPoint(plCollisionModelBox::GetStaticEdgePointIndexB(j));
            mlVector3D n = mlVectorCross(pb - pa, qb - qa);
            // Parallel edges give a zero cross product, which cannot be normalised.
            if (n.MagnitudeSquared() == 0.0f)
            {
                continue;
            }
            n.Normalise();
            if (n * b1.GetEdgeNormal(j) > 0.0f)
            {
                n = -n;
            }
            // How far A has to move along n for the two edge lines to meet.
            const float separation = (qa - pa) * n;
            if (separation < c_minEdgeSeparation)
            {
                continue;
            }
            // Only edges near each other: their midpoints closer than either edge is long.
            const mlVector3D m = ((pa + pb) - (qa + qb)) * 0.5f;
            const float apart = m * m;
            // All three values are squared lengths. Edges of length 2 and 1 with midpoints 1.5
            // apart pass, since 2.25 is not above 4; at 2.5 apart, 6.25 exceeds both and the pair
            // is dropped.
            if (!(apart <= (pb - pa).MagnitudeSquared() || apart <= (qb - qa).MagnitudeSquared()))
            {
                continue;
            }
            if (m_intersectionDirection * n <= 0.0f)
            {
                continue;
            }
            // Compares the gap along n itself, unlike the polytope version, which divides it by
            // the part of the direction along n.
            if (separation < best)
            {
                best = separation;
                normal = n;
                point = (qa + qb) * 0.5f;
            }
        }
    }
    if (best < c_noPush && best > m_result.m_depth)
    {
        m_result.SetCollisionResults(point, normal, best, 0.0f);
    }
}

// Relies on the end-of-step outcodes and corners refreshed by IntersectionEarlyOutBoxBox.
void plCollisionTestCase::GetIntersectionBoxBox()
{
    // Either end-of-step box wholly beyond a face of the other: no overlap.
    if (m_c1->m_outcode != 0 || m_c3->m_outcode != 0)
    {
        return;
    }
    GetIntersectionBoxPointPlane();
    // Now the corners of B1 against A1; a push replaces the first one only if it is deeper.
    RunExchanged(&plCollisionTestCase::GetIntersectionBoxPointPlane, false);
    // Edges are tried only when no corner of either box gave a push, as with two boxes crossing
    // each other; this also spares up to 144 edge pairs in the other cases.
    if (m_result.m_depth <= 0.0f)
    {
        GetIntersectionBoxEdgeEdge();
    }
}
