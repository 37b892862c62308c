/*
 * Keeps one box in several forms at once: centre, half extents and their inverses, corners and
 * face planes. RebuildData derives them all from two corners along the coordinate axes,
 * RebuildFromCenter refreshes corners and plane distances under the present normals, and
 * TransformFrom fills an oriented copy from a source box. The queries then only combine stored
 * values, mostly as signed distances to the planes. A change to one form must therefore reach the
 * others before the next query.
 */
#include "physics/PL_CollisionModelBox.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

// Not the exact 1/√2: the stored tables carry this value.
constexpr float s = 0.7071f;

// The answer of GetEdgeNormal.
mlVector3D edgeNormal = mlVector3DZero;

// A flat box has a zero half extent, so the reciprocal goes through the saturating divide instead
// of a bare division.
float Inverse(float value)
{
    return mlInternal::DivideSaturated(1.0f, value);
}

mlVector3D Inverse(const mlVector3D& value)
{
    return mlVector3D(Inverse(value.x), Inverse(value.y), Inverse(value.z));
}

} // namespace

// Edge i joins corner A[i] to corner B[i]. The two indices differ in one bit, which names the axis
// the edge runs along: edge 3 joins corners 1 and 3, differs in bit 1 and so runs along y.
const int plCollisionModelBox::s_edgePointIndexArrayA[c_edgeCount] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 6};
const int plCollisionModelBox::s_edgePointIndexArrayB[c_edgeCount] = {1, 2, 4, 3, 5, 3, 6, 7, 5, 6, 7, 7};
// In the same order as the edge tables, with a zero on the edge's own axis. Edge 0 joins corners 0
// and 1, both on the high y and high z faces, so its inward direction is (0, -s, -s).
const mlVector3D plCollisionModelBox::s_edgeNormalArray[c_edgeCount] = {
    mlVector3D(0.0f, -s, -s), mlVector3D(-s, 0.0f, -s), mlVector3D(-s, -s, 0.0f), mlVector3D(s, 0.0f, -s),
    mlVector3D(s, -s, 0.0f),  mlVector3D(0.0f, s, -s),  mlVector3D(-s, s, 0.0f),  mlVector3D(s, s, 0.0f),
    mlVector3D(0.0f, -s, s),  mlVector3D(-s, 0.0f, s),  mlVector3D(s, 0.0f, s),   mlVector3D(0.0f, s, s),
};

plCollisionModelBox::plCollisionModelBox()
{
    RebuildData(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3D(1.0f, 1.0f, 1.0f));
    // Replaces the root of 3 that RebuildData has just computed. TransformFrom does not touch this
    // value, so it stays 0 until the box is rebuilt or given new half extents.
    m_radius = 0.0f;
}

plCollisionModelBox::plCollisionModelBox(const mlVector3D& minCorner, const mlVector3D& maxCorner)
{
    RebuildData(minCorner, maxCorner);
}

void plCollisionModelBox::Initialise(const plCollisionModelInitialiseData& data)
{
    RebuildData(data.m_minCorner, data.m_maxCorner);
}

// The corners are not sorted: minCorner must be the lower one on each axis, or half extents turn
// negative. From (1, 1, 1) and (3, 5, 5) come the centre (2, 3, 3), half extents (1, 2, 2) and
// bounding radius 3; corner 5 has bits 0 and 2 set and is (1, 5, 1), and plane 4, facing -Y, has
// distance -1.
void plCollisionModelBox::RebuildData(const mlVector3D& minCorner, const mlVector3D& maxCorner)
{
    const mlVector3D size = maxCorner - minCorner;
    m_center = (minCorner + maxCorner) * 0.5f;
    m_radius = size.Magnitude() * 0.5f;
    m_radii = size * 0.5f;
    m_inverseRadii = Inverse(m_radii);
    for (int i = 0; i < c_pointCount; ++i)
    {
        m_points[i] =
            mlVector3D((i & 1) != 0 ? minCorner.x : maxCorner.x, (i & 2) != 0 ? minCorner.y : maxCorner.y,
                       (i & 4) != 0 ? minCorner.z : maxCorner.z);
    }
    const mlVector3D axes[3] = {mlVectorX, mlVectorY, mlVectorZ};
    for (int i = 0; i < 3; ++i)
    {
        m_planes[i].m_normal = axes[i];
        m_planes[i].m_distance = axes[i] * maxCorner;
        m_planes[i + 3].m_normal = -axes[i];
        m_planes[i + 3].m_distance = -axes[i] * minCorner;
    }
}

void plCollisionModelBox::RebuildFromCenter()
{
    // The way from the centre to corner 0, along the box's own axes.
    const mlVector3D offset = m_planes[0].m_normal * m_radii.x + m_planes[1].m_normal * m_radii.y +
                              m_planes[2].m_normal * m_radii.z;
    const mlVector3D low = m_center - offset;
    const mlVector3D high = m_center + offset;
    // Coordinate by coordinate: exact only while the axes are the coordinate axes.
    for (int i = 0; i < c_pointCount; ++i)
    {
        m_points[i] = mlVector3D((i & 1) != 0 ? low.x : high.x, (i & 2) != 0 ? low.y : high.y,
                                 (i & 4) != 0 ? low.z : high.z);
    }
    // The normals stay; since high lies on planes 0 to 2 and low on planes 3 to 5, one dot product
    // gives each distance.
    for (int i = 0; i < 3; ++i)
    {
        m_planes[i].m_distance = m_planes[i].m_normal * high;
        m_planes[i + 3].m_distance = m_planes[i + 3].m_normal * low;
    }
}

void plCollisionModelBox::SetRadius(float radius)
{
    // The argument is a half extent, not the bounding radius, which becomes root 3 times as large:
    // 1 gives about 1.73.
    SetRadii(mlVector3D(radius, radius, radius));
}

void plCollisionModelBox::SetRadii(const mlVector3D& radii)
{
    m_radius = radii.Magnitude();
    m_radii = radii;
    m_inverseRadii = Inverse(radii);
    // Must come last, because it reads the half extents set above.
    RebuildFromCenter();
}

void plCollisionModelBox::SetCenter(const mlVector3D& center)
{
    m_center = center;
    RebuildFromCenter();
}

// The centre moves first, since SetRadii rebuilds the corners around it. Each half axis is
// transformed and the absolute parts are summed per coordinate: half extents (2, 1, 1) turned a
// quarter about z give (1, 2, 1).
void plCollisionModelBox::TransformCoordinates(const mlTransform& transform)
{
    plCollisionModel::TransformCoordinates(transform);
    const mlVector3D x = transform.TransformVector(mlVector3D(m_radii.x, 0.0f, 0.0f));
    const mlVector3D y = transform.TransformVector(mlVector3D(0.0f, m_radii.y, 0.0f));
    const mlVector3D z = transform.TransformVector(mlVector3D(0.0f, 0.0f, m_radii.z));
    SetRadii(mlVector3D(std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                        std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                        std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)));
}

plCollisionModel* plCollisionModelBox::CreateCopy() const
{
    return new plCollisionModelBox(m_points[7], m_points[0]);
}

void plCollisionModelBox::CopySize(const plCollisionModel* other, float scale)
{
    if (other->GetType() != plCollisionModelType_Box)
    {
        const float r = other->GetRadius();
        const mlVector3D c = other->GetCenter();
        const mlVector3D half(r, r, r);
        // The scale applies to the position as well as the size: a sphere of radius 1 at (2, 0, 0)
        // with scale 2 gives a box from (2, -2, -2) to (6, 2, 2), centred at (4, 0, 0).
        RebuildData((c - half) * scale, (c + half) * scale);
        return;
    }
    mlVector3D minCorner;
    mlVector3D maxCorner;
    static_cast<const plCollisionModelBox*>(other)->GetMinMaxCorners(minCorner, maxCorner);
    RebuildData(minCorner * scale, maxCorner * scale);
}

void plCollisionModelBox::GetMinMaxCorners(mlVector3D& minCorner, mlVector3D& maxCorner) const
{
    // With three perpendicular unit normals this sum is the one point lying on all three planes,
    // so it also holds for an oriented box.
    maxCorner = m_planes[0].m_normal * m_planes[0].m_distance +
                m_planes[1].m_normal * m_planes[1].m_distance + m_planes[2].m_normal * m_planes[2].m_distance;
    minCorner = m_planes[3].m_normal * m_planes[3].m_distance +
                m_planes[4].m_normal * m_planes[4].m_distance + m_planes[5].m_normal * m_planes[5].m_distance;
}

bool plCollisionModelBox::IsPointInModel(const mlVector3D& point) const
{
    for (const plCollisionPlane& plane : m_planes)
    {
        // Strictly greater, so a point on a face counts as inside; unlike the sphere test there is
        // no slack.
        if (plane.m_normal * point > plane.m_distance)
        {
            return false;
        }
    }
    return true;
}

bool plCollisionModelBox::GetLineIntersection(plLineIntersectionResult& result, const mlVector3D& start,
                                              const mlVector3D& end) const
{
    for (const plCollisionPlane& plane : m_planes)
    {
        // Both ends beyond one face means a miss. A start exactly on a face and heading outward is
        // rejected too, while a segment ending on the face goes on to the full test.
        if (plane.m_normal * start >= plane.m_distance && plane.m_normal * end > plane.m_distance)
        {
            return false;
        }
    }
    const mlVector3D d = end - start;
    int count = 0;
    int planeA = -1;
    int planeB = -1;
    float tA = 0.0f;
    float tB = 0.0f;
    for (int i = 0; i < c_planeCount; ++i)
    {
        const float along = m_planes[i].m_normal * d;
        // Parallel to this face: there is no crossing, and the division below would be by zero. A
        // segment of zero length skips all six planes and ends as a miss.
        if (along == 0.0f)
        {
            continue;
        }
        const float t = (m_planes[i].m_distance - m_planes[i].m_normal * start) / along;
        const mlVector3D point = start + d * t;
        bool inside = true;
        for (int j = 0; j < c_planeCount && inside; ++j)
        {
            // The plane being crossed is left out, as rounding could put the point just beyond it.
            inside = j == i || m_planes[j].m_normal * point <= m_planes[j].m_distance;
        }
        if (!inside)
        {
            continue;
        }
        if (count++ == 0)
        {
            planeA = i;
            tA = t;
        }
        else
        {
            planeB = i;
            tB = t;
        }
    }
    // The parameters belong to the endless line, so values outside 0 to 1 are normal: a start
    // inside gives one below 0. Only when both lie past the same end does the segment miss.
    if (count != 2 || (tA > 1.0f && tB > 1.0f) || (tA < 0.0f && tB < 0.0f))
    {
        return false;
    }
    // Planes are visited by index, not along the way, so the crossings need sorting. In the
    // default box, going from x = -3 to x = 5 finds plane 0 at 0.5 first and then plane 3 at 0.25;
    // the result is entry 3, exit 0.
    if (tA < tB)
    {
        result = {planeA, planeB, tA, tB};
    }
    else
    {
        result = {planeB, planeA, tB, tA};
    }
    return true;
}

void plCollisionModelBox::TransformFrom(const mlMatrix3x4& matrix, const plCollisionModel& source)
{
    // The cast is unchecked, so the source must be a box. Its own normals are not read: the new
    // ones are the matrix rows, which fits an axis-aligned source and a matrix with perpendicular
    // unit rows.
    const plCollisionModelBox& box = static_cast<const plCollisionModelBox&>(source);
    m_radii = box.m_radii;
    m_inverseRadii = box.m_inverseRadii;
    m_center = matrix.TransformPoint(box.m_center);
    matrix.TransformPoints(m_points, box.m_points, c_pointCount);
    const float radii[3] = {m_radii.x, m_radii.y, m_radii.z};
    for (int i = 0; i < 3; ++i)
    {
        mlVector3D normal = matrix.m_row[i];
        normal.w = 0.0f;
        m_planes[i].m_normal = normal;
        m_planes[i].m_distance = normal * m_points[0];
        m_planes[i + 3].m_normal = -normal;
        // Opposite faces lie two half extents apart. With a half extent of 2 and the high face at
        // 5, the low face is at 1, which along the reversed normal is 4 - 5 = -1.
        m_planes[i + 3].m_distance = 2.0f * radii[i] - m_planes[i].m_distance;
    }
}

void plCollisionModelBox::Translate(const mlVector3D& offset)
{
    for (mlVector3D& point : m_points)
    {
        point += offset;
    }
    for (plCollisionPlane& plane : m_planes)
    {
        // Shifting by the offset's part along each normal keeps an oriented box exact, which a
        // rebuild from the centre would not.
        plane.m_distance += plane.m_normal * offset;
    }
    m_center += offset;
}

const mlVector3D& plCollisionModelBox::GetEdgeNormal(int index) const
{
    const mlVector3D& e = s_edgeNormalArray[index];
    // Turns the table's direction from box axes into the box's present orientation.
    edgeNormal = m_planes[0].m_normal * e.x + m_planes[1].m_normal * e.y + m_planes[2].m_normal * e.z;
    return edgeNormal;
}

const mlVector3D& plCollisionModelBox::GetLowestFourPoints(int index) const
{
    // Corners i and 7 - i mirror each other through the centre, so each of the four diagonals has
    // one end at or below the centre's height.
    const mlVector3D& corner = m_points[index];
    const mlVector3D& opposite = m_points[7 - index];
    return corner.z < opposite.z ? corner : opposite;
}

float plCollisionModelBox::GetPlaneDistance(int index, const mlVector3D& point) const
{
    return m_planes[index].m_normal * point - m_planes[index].m_distance;
}

void plCollisionModelBox::GetCacheMatrixTonly(mlMatrix3x4& matrix, const plCollisionModelBox& other) const
{
    mlVector3D& t = matrix.m_row[3];
    // The distance is measured from the high face, one half extent beyond the centre, hence the
    // added 1. With half extent 2 around x = 0, a centre at x = 1 has distance -1 and gives 1 -
    // 0.5 = 0.5.
    t.x = 1.0f + m_inverseRadii.x * GetPlaneDistance(0, other.m_center);
    t.y = 1.0f + m_inverseRadii.y * GetPlaneDistance(1, other.m_center);
    t.z = 1.0f + m_inverseRadii.z * GetPlaneDistance(2, other.m_center);
    t.w = 0.0f;
}

void plCollisionModelBox::GetCacheMatrix(mlMatrix3x4& matrix, const plCollisionModelBox& other) const
{
    GetCacheMatrixTonly(matrix, other);
    const float otherRadii[3] = {other.m_radii.x, other.m_radii.y, other.m_radii.z};
    for (int j = 0; j < 3; ++j)
    {
        const mlVector3D& axis = other.m_planes[j].m_normal;
        mlVector3D& row = matrix.m_row[j];
        // A point with unit coordinates (u, v, w) in the other box is u, v and w times rows 0 to
        // 2, plus the translation row, in this box's units. A parallel axis of half extent 1
        // against one of 2 gives 0.5.
        row.x = m_inverseRadii.x * (otherRadii[j] * (axis * m_planes[0].m_normal));
        row.y = m_inverseRadii.y * (otherRadii[j] * (axis * m_planes[1].m_normal));
        row.z = m_inverseRadii.z * (otherRadii[j] * (axis * m_planes[2].m_normal));
        row.w = 0.0f;
    }
}

float plCollisionModelBox::ExtentAlong(const mlVector3D& normal) const
{
    // Absolute values pick the corner reaching farthest along the normal: a box with half extents
    // of 1 reaches about 1.41 along the diagonal between x and y.
    return m_radii.x * std::fabs(m_planes[0].m_normal * normal) +
           m_radii.y * std::fabs(m_planes[1].m_normal * normal) +
           m_radii.z * std::fabs(m_planes[2].m_normal * normal);
}

bool plCollisionModelBox::CheckPlanesAgainstBoxes(const plCollisionPlane& planeA,
                                                  const plCollisionPlane& planeB,
                                                  const plCollisionModelBox& boxA,
                                                  const plCollisionModelBox& boxB)
{
    if (planeA.m_normal * boxA.m_center - planeA.m_distance < boxA.ExtentAlong(planeA.m_normal))
    {
        return false;
    }
    // Box A may touch its plane and still count as outside, but box B must be strictly clear of
    // its own.
    return planeB.m_normal * boxB.m_center - planeB.m_distance > boxB.ExtentAlong(planeB.m_normal);
}

void plCollisionModelBox::SerialiseData(hrSerialiser& serialiser)
{
    plCollisionModel::SerialiseData(serialiser);
    serialiser.TextFormatting("radii: (");
    serialiser.Serialise(m_radii.x);
    serialiser.Serialise(m_radii.y);
    serialiser.Serialise(m_radii.z);
    serialiser.TextFormatting(")");
    serialiser.TextNewLine();
    // Only the centre and half extents define the stored box, so corners, planes and inverses are
    // derived again here. The bounding radius read by the base is replaced by the one computed
    // from the half extents.
    if (serialiser.Input())
    {
        const mlVector3D radii = m_radii;
        RebuildData(m_center - radii, m_center + radii);
    }
}
