#pragma once
// The single-face kernels of the tree-structured face databases: a segment against a parallelogram or
// a triangle, a swept sphere against a plane, a parallelogram or a triangle, and a swept oriented box
// against a triangle (separating axes). Times are fractions of the sweep: 0 at start, 1 at start +
// delta. All functions are stateless, allocate nothing and write their outputs only on a hit.

#include "support/ML_Vector.h"

// Face and volume records. The face databases store their faces in these layouts and pass them as
// they are; a face plane's normal points to the side from which the sweeps accept contacts.
struct plCollisionStruct
{
    // The plane p·n = d; the front is where p·n − d > 0.
    struct Plane
    {
        mlVector3D n;
        float d;
    };
    // The parallelogram O + u·e1 + v·e2 for u, v in [0, 1].
    struct ParallelQuad
    {
        mlVector3D O;
        mlVector3D e1;
        mlVector3D e2;
        Plane plane;
    };
    struct Triangle
    {
        mlVector3D T0;
        mlVector3D T1;
        mlVector3D T2;
        Plane plane;
    };
    struct Basis
    {
        mlVector3D axis[3];
    };
    struct OrientedBox
    {
        mlVector3D centre;
        mlVector3D halfExtents;
        mlVector3D axis[3];
    };
};

class plCollisionTest
{
public:
    // The segment against the parallelogram (edges included), either side; t in [0, 1]. A segment
    // parallel to the plane never hits.
    static bool Ray_Quad(float& t, const mlVector3D& start, const mlVector3D& delta,
                         const plCollisionStruct::ParallelQuad& quad);
    // The same against the triangle.
    static bool Ray_Triangle(float& t, const mlVector3D& start, const mlVector3D& delta,
                             const plCollisionStruct::Triangle& triangle);
    // The first time the sphere touches the plane: 0 when it cuts the plane at the start, possibly
    // negative or beyond 1 otherwise; false when it never comes nearer.
    static bool SweptSphere_Plane(float& t, const mlVector3D& start, const mlVector3D& delta, float radius,
                                  const plCollisionStruct::Plane& plane, bool unused);
    // The first contact of the sphere with the parallelogram's front no later than t (in: the latest
    // time accepted; out: the contact time), with the contact point on the face and the sphere's
    // centre then. A sphere moving away from the front, or not moving, has none.
    static bool SweptSphere_Quad(float& t, mlVector3D& contact, mlVector3D& centre, const mlVector3D& start,
                                 const mlVector3D& delta, float radius,
                                 const plCollisionStruct::ParallelQuad& quad, bool unused);
    // The same against the triangle; noFacingTest accepts motions away from the front as well.
    static bool SweptSphere_Triangle(float& t, mlVector3D& contact, mlVector3D& centre,
                                     const mlVector3D& start, const mlVector3D& delta, float radius,
                                     const plCollisionStruct::Triangle& triangle, bool noFacingTest);
    // The first contact of the box (centre start, half extents, axes) moving towards the triangle's
    // front, no later than t, set back by min(|delta|, 0.01) and clamped to [0, 1]; both outputs get
    // the box centre at that time. A box moving away, or not moving, has none.
    static bool SweptOrientedBox_Triangle(float& t, mlVector3D& out1, mlVector3D& out2,
                                          const mlVector3D& start, const mlVector3D& delta,
                                          const mlVector3D& halfExtents,
                                          const plCollisionStruct::Basis& basis,
                                          const plCollisionStruct::Triangle& triangle);
    // There is no parallelogram version: always false.
    static bool SweptOrientedBox_Quad(float& t, mlVector3D& out1, mlVector3D& out2, const mlVector3D& start,
                                      const mlVector3D& delta, const mlVector3D& halfExtents,
                                      const plCollisionStruct::Basis& basis,
                                      const plCollisionStruct::ParallelQuad& quad);
};

class plCollisionUtility
{
public:
    // The point of the parallelogram's boundary nearest p (the earlier edge on a tie).
    static mlVector3D ClosestPointOnQuad(const mlVector3D& p, const plCollisionStruct::ParallelQuad& quad);
    // The point of the triangle's boundary nearest p.
    static mlVector3D ClosestPointOnTriangle(const mlVector3D& p,
                                             const plCollisionStruct::Triangle& triangle);
    // p·n − d.
    static float SignedDistanceFromPlane(const mlVector3D& p, const plCollisionStruct::Plane& plane);
    // False only when both ends lie beyond the same side of the rectangle (borders are inside).
    static bool LineSegmentInsideQuad(const mlVector2D& p0, const mlVector2D& p1, const mlVector2D& maxCorner,
                                      const mlVector2D& minCorner);
};

// Separating axes for the box moving against the triangle within [0, tmax]: true when no axis
// separates them, with the first and last times of contact.
bool TestIntersection(const plCollisionStruct::Triangle& triangle, const mlVector3D& triangleVelocity,
                      const plCollisionStruct::OrientedBox& box, const mlVector3D& boxVelocity, float tmax,
                      float& tfirst, float& tlast);
// One axis: the fixed interval [umin, umax] against [vmin, vmax] moving at speed; true when this
// axis separates them within [0, tmax]. Narrows tfirst and tlast.
bool NoIntersect(float tmax, float speed, float umin, float umax, float vmin, float vmax, float& tfirst,
                 float& tlast);
