/*
 * Tests rays, moving spheres and moving oriented boxes against planes, quads and triangles. Times
 * are fractions of the motion vector delta, with 0 at start and 1 at start + delta. The ray tests
 * cut the segment with the face's plane and then ask whether the cut lies on the face. The sphere
 * tests share one template that goes from plane to face to nearest border point, while the box
 * test narrows a common time window over a series of separating axes. The face sweeps also read t
 * on entry as the latest time still of interest, so it must be set before the call; the ray tests
 * only write it.
 */
#include "physics/PL_CollisionTest.h"

#include <cmath>

namespace
{

// Starting value of the exit time in the box sweep, standing for "no exit found yet"; an axis with
// an earlier exit replaces it.
constexpr float c_farTime = 3.4028235e37f;

// The crossing of the segment with the plane: false when parallel or outside [0, 1].
bool SegmentPlane(float& t, mlVector3D& p, const mlVector3D& start, const mlVector3D& delta,
                  const plCollisionStruct::Plane& plane)
{
    // The plane is the set of points x with x · n = d, and s is how fast the segment's distance to
    // it changes. With d = 0, a start at height 2 and a delta of −4 along n, time is (0 − 2) / −4
    // = 0.5. Both crossing directions are accepted.
    const float s = delta * plane.n;
    if (s == 0.0f)
    {
        return false;
    }
    const float time = (plane.d - start * plane.n) / s;
    // Written as a negated range check so that a NaN time is rejected as well.
    if (!(time >= 0.0f && time <= 1.0f))
    {
        return false;
    }
    t = time;
    p = start + delta * time;
    return true;
}

// Expects p to lie in the quad's plane already, since an offset along the normal is not noticed.
// Each side gets its own projection, so u and v are the quad's coordinates when e1 and e2 are
// perpendicular. With e1 = (4, 0, 0) and r = (1, 0, 0), u = 4 / 16 = 0.25. The border counts as
// inside.
bool OnQuad(const mlVector3D& p, const plCollisionStruct::ParallelQuad& quad)
{
    const mlVector3D r = p - quad.O;
    const float e1e1 = quad.e1 * quad.e1;
    const float e2e2 = quad.e2 * quad.e2;
    if (e1e1 == 0.0f || e2e2 == 0.0f)
    {
        return false;
    }
    const float u = (r * quad.e1) / e1e1;
    const float v = (r * quad.e2) / e2e2;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

// (b − a) × (x − a).
mlVector3D SideOf(const mlVector3D& a, const mlVector3D& b, const mlVector3D& x)
{
    return mlVectorCross(b - a, x - a);
}

// For each edge, p must be on the same side as the corner opposite it: the two cross products then
// point the same way and their dot product is not negative. Comparing with the opposite corner
// makes the result independent of the winding, and a point exactly on an edge gives 0 and passes.
bool OnTriangle(const mlVector3D& p, const plCollisionStruct::Triangle& tri)
{
    return SideOf(tri.T1, tri.T2, p) * SideOf(tri.T1, tri.T2, tri.T0) >= 0.0f &&
           SideOf(tri.T0, tri.T2, p) * SideOf(tri.T0, tri.T2, tri.T1) >= 0.0f &&
           SideOf(tri.T0, tri.T1, p) * SideOf(tri.T0, tri.T1, tri.T2) >= 0.0f;
}

// Projects p onto the line through a and b and clamps the result to the segment. An edge of zero
// length would divide by zero, so it returns a.
mlVector3D ClosestOnEdge(const mlVector3D& p, const mlVector3D& a, const mlVector3D& b)
{
    const mlVector3D ab = b - a;
    const float length2 = ab * ab;
    if (length2 == 0.0f)
    {
        return a;
    }
    const float s = ((p - a) * ab) / length2;
    if (s < 0.0f)
    {
        return a;
    }
    if (s > 1.0f)
    {
        return b;
    }
    return a + ab * s;
}

// The nearest of the candidates to p; the earlier one on a tie.
template <int N>
mlVector3D Nearest(const mlVector3D& p, const mlVector3D (&candidates)[N])
{
    int best = 0;
    float bestDistance = (candidates[0] - p).MagnitudeSquared();
    for (int i = 1; i < N; ++i)
    {
        const float distance = (candidates[i] - p).MagnitudeSquared();
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return candidates[best];
}

// How far a ray from c along −dir runs before it meets the sphere at start; −1 when it misses.
float RayBackToSphere(const mlVector3D& c, const mlVector3D& dir, const mlVector3D& start, float radius)
{
    // Moving the sphere along dir until it touches c covers the same distance as moving c along
    // −dir until it touches the sphere. With start (0, 0, 5), c at the origin, dir (0, 0, −1) and
    // radius 1, m = 5 and disc = 1 − (25 − 25) = 1, so the result is 4. This relies on dir having
    // unit length.
    const mlVector3D w = start - c;
    const float m = w * (-dir);
    const float disc = radius * radius - (w * w - m * m);
    // A grazing path, where disc is exactly 0, counts as a miss too.
    if (disc <= 0.0f)
    {
        return -1.0f;
    }
    // Negative when c is already inside the sphere or the sphere has moved past it, so callers
    // treat any negative value as no contact, not just −1.
    return m - std::sqrt(disc);
}

// The sphere sweep shared by both face kinds; origin is a point of the face plane.
template <typename Face, typename OnFace, typename Closest>
bool SweptSphereFace(float& t, mlVector3D& contact, mlVector3D& centre, const mlVector3D& start,
                     const mlVector3D& delta, float radius, const Face& face, const mlVector3D& origin,
                     bool facingTest, OnFace onFace, Closest closest)
{
    const plCollisionStruct::Plane& plane = face.plane;
    float tp;
    if (!plCollisionTest::SweptSphere_Plane(tp, start, delta, radius, plane, false))
    {
        return false;
    }
    // The plane test does not bound its time from above, so the range is checked here. Comparing
    // with the incoming t drops faces whose plane is reached later than a hit already found; an
    // equal time goes on.
    if (tp < 0.0f || tp > 1.0f || tp > t)
    {
        return false;
    }
    // A sphere at rest sweeps nothing; its overlap is the intersection query's business.
    const float length2 = delta * delta;
    if (!(length2 > 0.0f))
    {
        return false;
    }
    const float length = std::sqrt(length2);
    // RayBackToSphere needs a unit direction, and the distance it returns can then be compared
    // directly with length.
    const mlVector3D dir = delta * (1.0f / length);
    // A motion straight against the normal is a head-on hit, not a reason to pass through.
    if (facingTest && dir * plane.n > 0.0f)
    {
        return false;
    }
    // The point of the sphere furthest against the normal, which is the first to touch the plane
    // when the sphere comes from the front. This takes the normal to be of unit length.
    const mlVector3D base = start - plane.n * radius;
    float time;
    if (base * plane.n - plane.d >= 0.0f)
    {
        // The whole sphere is in front of the plane, so carrying base along the motion for tp puts
        // it on the plane at the touching point.
        const mlVector3D q = base + delta * tp;
        if (onFace(q))
        {
            time = tp;
            contact = q;
        }
        else
        {
            // The plane is touched outside the face, so the only possible contact is with the
            // border. The nearest border point counts only if the sphere reaches it within this
            // motion.
            const mlVector3D c = closest(q);
            const float s = RayBackToSphere(c, dir, start, radius);
            if (s < 0.0f || s > length)
            {
                return false;
            }
            time = tp;
            contact = c;
        }
    }
    else
    {
        // Here base is already behind the plane, so it is brought back along the normal instead of
        // along the motion. With n = (0, 0, 1), the origin at height 0 and base at height −0.25, k
        // = 0.25 and q is at height 0. A zero normal would divide by zero, hence the fixed k.
        const float nn = plane.n * plane.n;
        const float k = nn == 0.0f ? -1.0f : -(plane.n * base - plane.n * origin) / nn;
        const mlVector3D q = base + plane.n * k;
        if (onFace(q))
        {
            time = k / length;
            contact = q;
        }
        else
        {
            const mlVector3D c = closest(q);
            const float s = RayBackToSphere(c, dir, start, radius);
            if (s < 0.0f || s > length)
            {
                return false;
            }
            // s is a distance, and dividing by the length of the motion makes it a fraction: 4
            // units of an 8 unit motion give 0.5.
            time = s / length;
            contact = c;
        }
    }
    // The outputs are written only on success, so after a miss the caller's earlier t, contact and
    // centre still stand.
    t = time;
    centre = start + delta * time;
    return true;
}

float Dot(const mlVector3D& a, const mlVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

bool plCollisionTest::Ray_Quad(float& t, const mlVector3D& start, const mlVector3D& delta,
                               const plCollisionStruct::ParallelQuad& quad)
{
    float time;
    mlVector3D p;
    if (!SegmentPlane(time, p, start, delta, quad.plane) || !OnQuad(p, quad))
    {
        return false;
    }
    t = time;
    return true;
}

bool plCollisionTest::Ray_Triangle(float& t, const mlVector3D& start, const mlVector3D& delta,
                                   const plCollisionStruct::Triangle& triangle)
{
    float time;
    mlVector3D p;
    if (!SegmentPlane(time, p, start, delta, triangle.plane) || !OnTriangle(p, triangle))
    {
        return false;
    }
    t = time;
    return true;
}

// Works from either side of the plane and takes a unit normal. At distance 3 with radius 1 and s =
// −4, t = (1 − 3) / −4 = 0.5; the mirrored case behind the plane gives the same. A sphere that
// already cuts the plane reports 0 whatever its direction. t can exceed 1, so the caller must
// check the range.
bool plCollisionTest::SweptSphere_Plane(float& t, const mlVector3D& start, const mlVector3D& delta,
                                        float radius, const plCollisionStruct::Plane& plane, bool)
{
    const float dist = start * plane.n - plane.d;
    const float s = plane.n * delta;
    if (dist >= radius)
    {
        if (!(s < 0.0f))
        {
            return false;
        }
        t = (radius - dist) / s;
        return true;
    }
    if (dist <= -radius)
    {
        if (!(s > 0.0f))
        {
            return false;
        }
        t = -(radius + dist) / s;
        return true;
    }
    t = 0.0f;
    return true;
}

bool plCollisionTest::SweptSphere_Quad(float& t, mlVector3D& contact, mlVector3D& centre,
                                       const mlVector3D& start, const mlVector3D& delta, float radius,
                                       const plCollisionStruct::ParallelQuad& quad, bool)
{
    return SweptSphereFace(
        t, contact, centre, start, delta, radius, quad, quad.O, true,
        [&](const mlVector3D& q) { return OnQuad(q, quad); },
        [&](const mlVector3D& q) { return plCollisionUtility::ClosestPointOnQuad(q, quad); });
}

// With noFacingTest set, a sphere moving along the normal, towards the back of the triangle, is
// tested as well; otherwise such motion is a miss.
bool plCollisionTest::SweptSphere_Triangle(float& t, mlVector3D& contact, mlVector3D& centre,
                                           const mlVector3D& start, const mlVector3D& delta, float radius,
                                           const plCollisionStruct::Triangle& triangle, bool noFacingTest)
{
    return SweptSphereFace(
        t, contact, centre, start, delta, radius, triangle, triangle.T0, !noFacingTest,
        [&](const mlVector3D& q) { return OnTriangle(q, triangle); },
        [&](const mlVector3D& q) { return plCollisionUtility::ClosestPointOnTriangle(q, triangle); });
}

bool plCollisionTest::SweptOrientedBox_Triangle(float& t, mlVector3D& out1, mlVector3D& out2,
                                                const mlVector3D& start, const mlVector3D& delta,
                                                const mlVector3D& halfExtents,
                                                const plCollisionStruct::Basis& basis,
                                                const plCollisionStruct::Triangle& triangle)
{
    const float length2 = delta * delta;
    if (!(length2 > 0.0f))
    {
        return false;
    }
    const float length = std::sqrt(length2);
    // Motion along the normal would come from behind the triangle and is dropped; motion parallel
    // to the face gives 0 and is still tested.
    if ((delta * (1.0f / length)) * triangle.plane.n > 0.0f)
    {
        return false;
    }
    plCollisionStruct::OrientedBox box;
    box.centre = start;
    box.halfExtents = halfExtents;
    box.axis[0] = basis.axis[0];
    box.axis[1] = basis.axis[1];
    box.axis[2] = basis.axis[2];
    float tfirst;
    float tlast;
    // The incoming t serves as the time limit, so a triangle reached later than an earlier hit is
    // rejected. The triangle is held still and only the box moves.
    if (!TestIntersection(triangle, mlVector3DZero, box, delta, t, tfirst, tlast))
    {
        return false;
    }
    // The reported time is set a little before the touch, by at most 0.01, and then clamped to the
    // motion. With a length of 2, a touch at 0.5 gives 0.49 and one at 0.004 gives 0.
    float time = tfirst - (length < 0.01f ? length : 0.01f);
    time = time < 0.0f ? 0.0f : (time > 1.0f ? 1.0f : time);
    t = time;
    // Both outputs receive the box centre at the reported time, not a point on the triangle.
    out1 = start + delta * time;
    out2 = out1;
    return true;
}

bool plCollisionTest::SweptOrientedBox_Quad(float&, mlVector3D&, mlVector3D&, const mlVector3D&,
                                            const mlVector3D&, const mlVector3D&,
                                            const plCollisionStruct::Basis&,
                                            const plCollisionStruct::ParallelQuad&)
{
    return false;
}

// Looks at the four sides only, so a point over the interior is moved to the border as well. The
// sphere sweep calls it only after OnQuad has failed.
mlVector3D plCollisionUtility::ClosestPointOnQuad(const mlVector3D& p,
                                                  const plCollisionStruct::ParallelQuad& quad)
{
    const mlVector3D a = quad.O;
    const mlVector3D b = quad.O + quad.e1;
    const mlVector3D c = quad.O + quad.e2;
    const mlVector3D d = b + quad.e2;
    const mlVector3D candidates[4] = {ClosestOnEdge(p, a, b), ClosestOnEdge(p, a, c), ClosestOnEdge(p, b, d),
                                      ClosestOnEdge(p, c, d)};
    return Nearest(p, candidates);
}

// Border only, like the quad version: use it for points that OnTriangle has rejected.
mlVector3D plCollisionUtility::ClosestPointOnTriangle(const mlVector3D& p,
                                                      const plCollisionStruct::Triangle& tri)
{
    const mlVector3D candidates[3] = {ClosestOnEdge(p, tri.T0, tri.T1), ClosestOnEdge(p, tri.T1, tri.T2),
                                      ClosestOnEdge(p, tri.T2, tri.T0)};
    return Nearest(p, candidates);
}

// Positive on the side the normal points to; a true distance only for a unit normal.
float plCollisionUtility::SignedDistanceFromPlane(const mlVector3D& p, const plCollisionStruct::Plane& plane)
{
    return p * plane.n - plane.d;
}

// A quick test by outside codes, with one bit for each side of the rectangle; note that the
// maximum corner comes first. False means both ends lie beyond the same side, so the segment
// cannot cross. True can also be a near miss: for the square from 0 to 1, (−0.5, 0.8) to (0.5,
// 1.8) has codes 2 and 4, which share no bit, yet the segment passes outside the corner.
bool plCollisionUtility::LineSegmentInsideQuad(const mlVector2D& p0, const mlVector2D& p1,
                                               const mlVector2D& maxCorner, const mlVector2D& minCorner)
{
    auto code = [&](const mlVector2D& p)
    {
        return (p.x > maxCorner.x ? 1 : 0) | (p.x < minCorner.x ? 2 : 0) | (p.y > maxCorner.y ? 4 : 0) |
               (p.y < minCorner.y ? 8 : 0);
    };
    const int c0 = code(p0);
    const int c1 = code(p1);
    if (c0 == 0 || c1 == 0)
    {
        return true;
    }
    return (c0 & c1) == 0;
}

// One axis of the box sweep: u is the triangle's interval, v the box's, and speed the box's motion
// relative to the triangle. True means the shapes stay apart. The window from tfirst to tlast is
// carried from axis to axis, entry times raising tfirst and exit times lowering tlast, and once it
// is empty there is no moment when all axes overlap.
bool NoIntersect(float tmax, float speed, float umin, float umax, float vmin, float vmax, float& tfirst,
                 float& tlast)
{
    float t;
    if (vmax < umin)
    {
        if (speed <= 0.0f)
        {
            return true;
        }
        // The box is below and moving up. With u = 5 to 7, v = 1 to 3 and speed 4, it enters at (5
        // − 3) / 4 = 0.5 and leaves at (7 − 1) / 4 = 1.5.
        t = (umin - vmax) / speed;
        tfirst = t > tfirst ? t : tfirst;
        if (tfirst > tmax)
        {
            return true;
        }
        t = (umax - vmin) / speed;
        tlast = t < tlast ? t : tlast;
        return tfirst > tlast;
    }
    if (umax < vmin)
    {
        if (speed >= 0.0f)
        {
            return true;
        }
        t = (umax - vmin) / speed;
        tfirst = t > tfirst ? t : tfirst;
        if (tfirst > tmax)
        {
            return true;
        }
        t = (umin - vmax) / speed;
        tlast = t < tlast ? t : tlast;
        return tfirst > tlast;
    }
    // The intervals overlap from the start, so there is no entry time and only the exit can
    // shorten the window. At speed 0 this axis sets no limit.
    if (speed > 0.0f)
    {
        t = (umax - vmin) / speed;
        tlast = t < tlast ? t : tlast;
    }
    else if (speed < 0.0f)
    {
        t = (umin - vmax) / speed;
        tlast = t < tlast ? t : tlast;
    }
    return tfirst > tlast;
}

// Separating axis test over 13 directions: the triangle normal, the three box axes and the nine
// products of an edge with an axis. The first axis that keeps the shapes apart up to tmax ends it,
// leaving tfirst and tlast half worked out, so they mean something only when it returns true.
bool TestIntersection(const plCollisionStruct::Triangle& triangle, const mlVector3D& triangleVelocity,
                      const plCollisionStruct::OrientedBox& box, const mlVector3D& boxVelocity, float tmax,
                      float& tfirst, float& tlast)
{
    tfirst = 0.0f;
    tlast = c_farTime;
    const mlVector3D w = boxVelocity - triangleVelocity;
    const mlVector3D* vertex[3] = {&triangle.T0, &triangle.T1, &triangle.T2};
    const float extent[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};

    auto triangleInterval = [&](const mlVector3D& d, float& umin, float& umax)
    {
        umin = umax = Dot(d, *vertex[0]);
        for (int i = 1; i < 3; ++i)
        {
            const float value = Dot(d, *vertex[i]);
            if (value < umin)
            {
                umin = value;
            }
            else if (value > umax)
            {
                umax = value;
            }
        }
    };
    // Half the length of the box's shadow on d. Neither d nor the speeds are normalised: the
    // intervals and the speed grow by the same factor, which cancels in the times.
    auto boxRadius = [&](const mlVector3D& d)
    {
        return extent[0] * std::fabs(Dot(d, box.axis[0])) + extent[1] * std::fabs(Dot(d, box.axis[1])) +
               extent[2] * std::fabs(Dot(d, box.axis[2]));
    };

    // The triangle normal.
    const mlVector3D e[3] = {triangle.T1 - triangle.T0, triangle.T2 - triangle.T0, triangle.T2 - triangle.T1};
    {
        const mlVector3D n = mlVectorCross(e[0], e[1]);
        // All three corners project to the same value on the normal, so the triangle's interval is
        // a single number.
        const float u = Dot(n, triangle.T0);
        const float c = Dot(n, box.centre);
        const float r = boxRadius(n);
        if (NoIntersect(tmax, Dot(n, w), u, u, c - r, c + r, tfirst, tlast))
        {
            return false;
        }
    }
    // The box axes.
    for (int i = 0; i < 3; ++i)
    {
        const mlVector3D& a = box.axis[i];
        float umin;
        float umax;
        triangleInterval(a, umin, umax);
        const float c = Dot(a, box.centre);
        // The extent is used directly as the radius, which needs the box axes to be perpendicular
        // unit vectors.
        if (NoIntersect(tmax, Dot(a, w), umin, umax, c - extent[i], c + extent[i], tfirst, tlast))
        {
            return false;
        }
    }
    // Edge × axis.
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // When an edge is parallel to a box axis, d is zero. Both intervals and the speed are
            // then 0, so the axis counts as overlapping and decides nothing.
            const mlVector3D d = mlVectorCross(e[i], box.axis[j]);
            float umin;
            float umax;
            triangleInterval(d, umin, umax);
            const float c = Dot(d, box.centre);
            const float r = boxRadius(d);
            if (NoIntersect(tmax, Dot(d, w), umin, umax, c - r, c + r, tfirst, tlast))
            {
                return false;
            }
        }
    }
    return true;
}
