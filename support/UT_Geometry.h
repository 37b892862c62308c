#pragma once
// Small geometry and angle helpers on points, lines, planes and bases. A plane is an mlVector4D of
// its unit normal (x, y, z) and distance w: a point p lies on it when n · p = w.

#include "support/ML_Euler.h"
#include "support/ML_Matrix.h"
#include "support/UT_Noise.h"

#include <cstdint>

// n · p - w: positive on the side the normal points to.
float utSignedDistanceFromPlane(const mlVector3D& p, const mlVector4D& plane);

// p - n × (n · p - w).
mlVector3D utClosestPointOnPlaneToPoint(const mlVector4D& plane, const mlVector3D& p);

// All four components negated: the same plane facing the other way.
mlVector4D utReversePlane(const mlVector4D& plane);

// The plane through the three points, normal (b - c) × (a - c) normalised; the zero plane when the
// points are collinear or coincide (|n|² below 1e-7).
mlVector4D utPlaneIntersectingPoints(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c);

// Where the line p + k × direction meets the plane. A line parallel to the plane gives a point about
// a million directions away; a line lying in it gives p + direction.
mlVector3D utPointProjectedOnPlane(const mlVector3D& p, const mlVector3D& direction, const mlVector4D& plane);

// The parameter of p's projection onto the line (0 at a, 1 at b, not clamped); 0 when a = b.
float utLineSegmentTimeOfPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);

// The point of the segment nearest to p; a when a = b.
mlVector3D utClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);

// The parameters (0 at a, 1 at b) where the line through a and b meets the sphere of the squared
// radius: t1 the larger, t2 the smaller. False, the outputs untouched, when the line misses or a = b.
bool utTimeOfLineIntersectionWithSphere(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre,
                                        float radiusSquared, float& t1, float& t2);

// True when p lies inside the convex polygon of count vertices, each passed as a const mlVector3D*,
// in either winding, on x and y only. Two vertices give true; fewer give false.
bool utPointInsideConvexPoly2D(const mlVector3D& p, int count, ...);

// Two unit axes spanning the plane of the normal: u from normal × X (normal × Y when the normal lies
// along X), then v = u × normal and u = normal × v.
void utCalculateBasisAxesOnPlane(const mlVector3D& normal, mlVector3D& u, mlVector3D& v);

// u cos (angle) + v sin (angle), with the fast functions of the normalised angle.
mlVector3D utRotatedVectorOnBasisAxes(float angle, const mlVector3D& u, const mlVector3D& v);

// centre + radius × (sin polar cos azimuth, sin polar sin azimuth, cos polar), +Z being polar angle 0.
mlVector3D utSphericalCoordinatesToCartesian(float azimuth, float polarAngle, const mlVector3D& centre,
                                             float radius);

// Component-wise maximum and minimum of x, y and z.
mlVector3D utMaxs(const mlVector3D& a, const mlVector3D& b);
mlVector3D utMins(const mlVector3D& a, const mlVector3D& b);

// The value moved towards the target by step, stopping at the target.
float utRampValueTo(float value, float target, float step);

// The angle between the two directions, the shorter way round: [0, pi].
float utDifferenceBetweenAngles(float a, float b);

// The angle wrapped into [0, 2pi); the Euler form wraps each of the three.
float utLargeAngleNormalise(float angle);
mlEulerAngles utLargeAngleNormalise(const mlEulerAngles& angles);

// Three draws mapped to [-r, r]: the first gives z, the second y, the third x. The game passes its
// own sequence (utGameRandomDraw in the shell).
mlVector3D utRandomVector(float r, utRandomDraw draw);

// An immediate-mode vertex record.
struct utPrimitiveVertex
{
    float x, y, z;
    uint32_t colour; // packed alpha, red, green, blue from the high byte down
    float u, v;

    utPrimitiveVertex() = default;
    utPrimitiveVertex(const mlVector3D& position, uint32_t packedColour, const mlVector2D& uv)
        : x(position.x), y(position.y), z(position.z), colour(packedColour), u(uv.x), v(uv.y)
    {
    }
};
static_assert(sizeof(utPrimitiveVertex) == 24);

// The texture-generation matrix of specular mapping: turns the direction onto -Y, swaps into the
// texture's frame, projects (w becomes z) and maps [-1, 1] to [0, 1].
mlMatrix4x4 utCalculateSpecularMappingTexGenMatrix(const mlVector3D& direction);
