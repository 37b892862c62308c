/*
 * Works out plane, segment, sphere and polygon queries, plane bases, angle wrapping and a texture
 * projection, as free functions without shared state. The plane functions build on
 * utSignedDistanceFromPlane, so their planes need a unit normal, which utPlaneIntersectingPoints
 * supplies unless it returns the zero plane. Matrices act on row vectors, so in a product the left
 * factor applies first.
 */
#include "support/UT_Geometry.h"

#include <cmath>
#include <cstdarg>

namespace
{

mlVector3D Normal(const mlVector4D& plane)
{
    return {plane.x, plane.y, plane.z};
}

} // namespace

float utSignedDistanceFromPlane(const mlVector3D& p, const mlVector4D& plane)
{
    return mlInternal::Saturate(Normal(plane) * p - plane.w);
}

mlVector3D utClosestPointOnPlaneToPoint(const mlVector4D& plane, const mlVector3D& p)
{
    const mlVector3D n = Normal(plane);
    // The signed distance is the exact step back along n only while n has length 1.
    return p - n * utSignedDistanceFromPlane(p, plane);
}

mlVector4D utReversePlane(const mlVector4D& plane)
{
    return {-plane.x, -plane.y, -plane.z, -plane.w};
}

mlVector4D utPlaneIntersectingPoints(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c)
{
    mlVector3D n = mlVectorCross(b - c, a - c);
    // |n| is twice the triangle's area, so the test rejects by size as well as by shape: legs of
    // 0.01 at a right angle give |n|² = 1e-8 and the zero plane. It has to come before Normalise,
    // which would hide the length. Swapping two of the points flips the normal.
    if (n.MagnitudeSquared() < 1e-7f)
        return mlVector4DZero;
    n.Normalise();
    return {n.x, n.y, n.z, a * n};
}

mlVector3D utPointProjectedOnPlane(const mlVector3D& p, const mlVector3D& direction, const mlVector4D& plane)
{
    using mlInternal::DivideSaturated;
    // With signed distances D0 at p and D1 at p + direction, s = D0 / D1 and 1 + 1 / (s - 1)
    // reduces to D0 / (D0 - D1), the multiple of direction that reaches the plane. For D0 = 2 and
    // D1 = 1, s = 2, f = 1 and the point is p + 2 × direction.
    float s =
        DivideSaturated(utSignedDistanceFromPlane(p, plane), utSignedDistanceFromPlane(p + direction, plane));
    // Equal distances mean a parallel line; the nudge keeps s - 1 from being zero and sends the
    // point very far away instead.
    if (s == 1.0f)
        s = 1.000001f;
    const float f = DivideSaturated(1.0f, mlInternal::Saturate(s - 1.0f));
    return p + direction * mlInternal::Saturate(1.0f + f);
}

float utLineSegmentTimeOfPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p)
{
    const mlVector3D d = b - a;
    const float lengthSquared = d.MagnitudeSquared();
    if (lengthSquared == 0.0f)
        return 0.0f;
    return mlInternal::DivideSaturated((p - a) * d, lengthSquared);
}

mlVector3D utClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p)
{
    mlVector3D u = b - a;
    const float length = u.Magnitude();
    u.Normalise();
    // u has unit length, so k is a distance from a and not a fraction; that is why the upper limit
    // is length.
    const float k = mlClamp((p - a) * u, 0.0f, length);
    return a + u * k;
}

bool utTimeOfLineIntersectionWithSphere(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre,
                                        float radiusSquared, float& t1, float& t2)
{
    // In double: the discriminant of far-off lines overflows and cancels in float.
    const mlVector3D d = b - a;
    const mlVector3D m = a - centre;
    const double dx = d.x, dy = d.y, dz = d.z, mx = m.x, my = m.y, mz = m.z;
    const double qa = dx * dx + dy * dy + dz * dz;
    const double qb = 2.0 * (mx * dx + my * dy + mz * dz);
    const double qc = mx * mx + my * my + mz * mz - static_cast<double>(radiusSquared);
    const double discriminant = qb * qb - 4.0 * qa * qc;
    if (qa == 0.0 || discriminant < 0.0)
        return false;
    const double root = std::sqrt(discriminant);
    // qa is positive here, so adding the root gives the larger parameter. From a = (-2, 0, 0) to b
    // = (0, 0, 0) with a unit sphere at the origin, qa = 4, qb = -8, qc = 3 and the root is 4,
    // giving t1 = 1.5 and t2 = 0.5.
    t1 = mlInternal::Saturate((-qb + root) / (2.0 * qa));
    t2 = mlInternal::Saturate((-qb - root) / (2.0 * qa));
    return true;
}

bool utPointInsideConvexPoly2D(const mlVector3D& p, int count, ...)
{
    if (count < 2)
        return false;
    if (count == 2)
        return true;
    va_list vertices;
    va_start(vertices, count);
    const mlVector3D* first = va_arg(vertices, const mlVector3D*);
    const mlVector3D* vi = first;
    bool expected = false;
    bool inside = true;
    // Each pass tests p against the edge from vi to vj, the last edge closing back to the first
    // vertex. A mismatch ends the loop through its condition, not by a return, so va_end is still
    // reached.
    for (int i = 0; i < count && inside; ++i)
    {
        const mlVector3D* vj = i + 1 < count ? va_arg(vertices, const mlVector3D*) : first;
        const float c = (p.y - vi->y) * (vj->x - vi->x) - (p.x - vi->x) * (vj->y - vi->y);
        // The first edge sets the expected side, which is what lets either winding work. A c of
        // exactly 0 counts with the negative side.
        const bool side = c > 0.0f;
        if (i == 0)
            expected = side;
        else if (side != expected)
            inside = false;
        vi = vj;
    }
    va_end(vertices);
    return inside;
}

void utCalculateBasisAxesOnPlane(const mlVector3D& normal, mlVector3D& u, mlVector3D& v)
{
    // The outputs must not alias normal, which is read again after u is written. For normal +Z, u
    // becomes +Y and v becomes +X.
    u = mlVectorCross(normal, mlVectorX);
    if (u.MagnitudeSquared() < 1e-7f)
        u = mlVectorCross(normal, mlVectorY);
    v = mlVectorCross(u, normal);
    u = mlVectorCross(normal, v);
    u.Normalise();
    v.Normalise();
}

mlVector3D utRotatedVectorOnBasisAxes(float angle, const mlVector3D& u, const mlVector3D& v)
{
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(mlAngleNormalise(angle), sine, cosine);
    return u * cosine + v * sine;
}

mlVector3D utSphericalCoordinatesToCartesian(float azimuth, float polarAngle, const mlVector3D& centre,
                                             float radius)
{
    float sinAzimuth = 0.0f, cosAzimuth = 0.0f, sinPolar = 0.0f, cosPolar = 0.0f;
    mlSinCosFast(mlAngleNormalise(azimuth), sinAzimuth, cosAzimuth);
    mlSinCosFast(mlAngleNormalise(polarAngle), sinPolar, cosPolar);
    return centre + mlVector3D(sinPolar * cosAzimuth, sinPolar * sinAzimuth, cosPolar) * radius;
}

mlVector3D utMaxs(const mlVector3D& a, const mlVector3D& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

mlVector3D utMins(const mlVector3D& a, const mlVector3D& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

// The step is a magnitude and should not be negative, since a negative one moves the value away
// from the target. From 0.9 towards 1 by 0.25 the move reaches 1.15 and is cut to 1.
float utRampValueTo(float value, float target, float step)
{
    if (value < target)
    {
        const float moved = mlInternal::Saturate(value + step);
        return moved < target ? moved : target;
    }
    if (value > target)
    {
        const float moved = mlInternal::Saturate(value - step);
        return moved > target ? moved : target;
    }
    return value;
}

float utDifferenceBetweenAngles(float a, float b)
{
    float d = std::fmod(std::fabs(mlInternal::Saturate(a - b)), c_mlTwoPi);
    // A remainder above half a turn is shorter the other way: 0.1 and 6.2 differ by 6.1, which
    // folds to about 0.18.
    if (d > c_mlPi)
        d = c_mlTwoPi - d;
    return d;
}

float utLargeAngleNormalise(float angle)
{
    // fmod is exact, so even angles of many turns land inside the range.
    double r = std::fmod(static_cast<double>(angle), static_cast<double>(c_mlTwoPi));
    if (r < 0.0)
        r += static_cast<double>(c_mlTwoPi);
    // A tiny negative angle such as -1e-9 becomes just under a full turn in double and rounds up
    // to c_mlTwoPi in float; returning 0 keeps the upper bound exclusive.
    const float result = static_cast<float>(r);
    return result < c_mlTwoPi ? result : 0.0f;
}

mlEulerAngles utLargeAngleNormalise(const mlEulerAngles& angles)
{
    return {utLargeAngleNormalise(angles.x), utLargeAngleNormalise(angles.y),
            utLargeAngleNormalise(angles.z)};
}

mlVector3D utRandomVector(float r, utRandomDraw draw)
{
    const auto scaled = [r](uint32_t x)
    { return -r + (1.0f / 65535.0f) * ((r + r) * static_cast<float>(x)); };
    // The draws are separate statements in a fixed order, because changing it would give other
    // vectors from the same sequence.
    const float z = scaled(draw());
    const float y = scaled(draw());
    const float x = scaled(draw());
    return {x, y, z};
}

mlMatrix4x4 utCalculateSpecularMappingTexGenMatrix(const mlVector3D& direction)
{
    mlVector3D unit = direction;
    unit.Normalise();
    mlMatrix3x3 r;
    mlMatrixUtility::MatrixFromVectorRotation(r, unit, -mlVectorY);
    mlMatrix4x4 out({r[0].x, r[0].y, r[0].z, 0.0f}, {r[1].x, r[1].y, r[1].z, 0.0f},
                    {r[2].x, r[2].y, r[2].z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    // For a row vector (x, y, z, 1) the steps give in turn (x, z, -y, 1), then x and y negated
    // with 1 taken from z, then w set to z, then x and y halved with w / 2 added. The vector
    // opposite to direction arrives as (0, 1, 0), becomes (0, 0, -2, -2) and ends at (-1, -1, -2,
    // -2), the texture centre (0.5, 0.5) after the divide by w.
    static constexpr mlMatrix4x4 c_steps[] = {
        {{1.0f, 0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, -1.0f, 0.0f},
         {0.0f, 1.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 0.0f, 1.0f}},
        {{-1.0f, 0.0f, 0.0f, 0.0f},
         {0.0f, -1.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 1.0f, 0.0f},
         {0.0f, 0.0f, -1.0f, 1.0f}},
        {{1.0f, 0.0f, 0.0f, 0.0f},
         {0.0f, 1.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 1.0f, 1.0f},
         {0.0f, 0.0f, 0.0f, 0.0f}},
        {{0.5f, 0.0f, 0.0f, 0.0f},
         {0.0f, 0.5f, 0.0f, 0.0f},
         {0.0f, 0.0f, 1.0f, 0.0f},
         {0.5f, 0.5f, 0.0f, 1.0f}},
    };
    // Each step applies after everything before it: out × step.
    for (const mlMatrix4x4& step : c_steps)
        mlMatrixMultiply(out, step, out);
    return out;
}
