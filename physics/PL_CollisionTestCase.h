#pragma once
// The narrow phase between two moving entities: given their two model paths (A first), it answers
// whether they can meet during the step at all, when they first touch, whether they are surely apart
// after being pushed, and how far their end-of-step models overlap. The routine for a question is
// chosen from a five-by-five table by the two model kinds. Non-reentrant: one object serves all pairs.

#include "physics/PL_CollisionModel.h"

class plCollisionModelPath;

struct plCollisionTestResult
{
    // The normal also becomes the separation direction.
    void SetCollisionResults(const mlVector3D& point, const mlVector3D& normal, float depth, float time);
    void SetCollisionResults(const mlVector3D& point, const mlVector3D& normal,
                             const mlVector3D& separationDirection, float depth, float time);
    // Negates the normal and the separation direction.
    void Flip();

    mlVector3D m_contactPosition;
    mlVector3D m_contactNormal;
    mlVector3D m_separationDirection; // moves A out of B
    float m_depth;                    // 0: none
    float m_time;                     // fraction of the step
};

// One corner of a box in the unit-cube coordinates of another box, with its outcode.
struct plCollisionBoxPointCache
{
    mlVector3D m_position;
    int m_outcode;
};

// One box seen from another: rows 0 to 2 of the matrix are the seen box's axes scaled by its half
// extents and row 3 its centre, all in the viewing box's unit-cube coordinates (−1 to 1 inside); the
// box outcode has a face's bit only when the whole box lies beyond that face; the corners follow in
// corner order.
//
// Outcode bits: 1 beyond +X (x > 1), 2 beyond −X, 4 +Y, 8 −Y, 16 +Z, 32 −Z.
struct plCollisionBoxCache
{
    mlMatrix3x4 m_matrix;
    int m_outcode;
    plCollisionBoxPointCache m_points[8];
};

// The box outcode of a cache matrix.
int getOutcode(const mlMatrix3x4& matrix);
// The eight corners of the cache's matrix with their outcodes.
void BuildPointCache(plCollisionBoxCache& cache);
// Moves eight corners by the offset and recomputes their outcodes.
void TranslatePointCache(plCollisionBoxPointCache* points, const mlVector3D& offset);
// Flags the twelve edges of the cached box that cross a face of the viewing box; true when any does.
bool GetIntersectingEdges(bool (&flags)[12], const plCollisionBoxCache& cache);

class plCollisionTestCase
{
public:
    using Routine = void (plCollisionTestCase::*)();
    static constexpr int c_kindCount = plCollisionModel::c_kindCount;

    plCollisionTestCase();
    plCollisionTestCase(const plCollisionTestCase&) = delete;
    plCollisionTestCase& operator=(const plCollisionTestCase&) = delete;

    // Binds the two paths for the following questions.
    void Setup(plCollisionModelPath& a, plCollisionModelPath& b);
    // 1 when A and B surely do not meet during the step. The hint is the pair's state between steps.
    int CollisionEarlyOut(int& hint);
    // The earliest contact of the step, in the result; false when none.
    bool GetFirstCollision();
    // 1 when the end-of-step models are surely apart.
    int IntersectionEarlyOut();
    // The overlap of the end-of-step models, A to be pushed out along the unit direction; false when
    // none.
    bool GetIntersection(const mlVector3D& direction);

    const plCollisionTestResult& GetResult() const { return m_result; }
    float GetEntryTime() const { return m_entryTime; }

    // Index 5 × kind(A) + kind(B).
    static Routine s_aCollisionFunctions[c_kindCount * c_kindCount];
    static Routine s_aIntersectionFunctions[c_kindCount * c_kindCount];

    // The routines of the tables. A routine only ever lowers the result's time (first collision) or
    // raises its depth (intersection); one that finds nothing leaves the result as it was.
    int CollisionEarlyOutSphereSphere();
    void GetFirstCollisionSphereSphere();
    void GetIntersectionSphereSphere();
    void GetFirstCollisionSpherePolytope();
    void GetFirstCollisionPolytopeSphere();
    // Points of A against the planes of B.
    void GetFirstCollisionPointPlane();
    void GetFirstCollisionPolytopePolytope();
    // Points of A1 pushed out of B1 along the direction.
    void GetIntersectionPointPlane();
    // Edges of A1 through B1 pushed out along the direction.
    void GetIntersectionEdgeEdge();
    void GetIntersectionPolytopePolytope();
    // Nothing: a sphere and a polytope report no overlap.
    void GetIntersectionSpherePolytope();
    void GetIntersectionPolytopeSphere();

    // The box routines. The hint holds the bits of the face of A (bits 0 to 5) or of B (bits 8 to 13)
    // that separated the two boxes in the pair's previous test.
    int CollisionEarlyOutBoxBox(int& hint);
    int IntersectionEarlyOutBoxBox();
    // Corners of A crossing faces of B during the step.
    void GetFirstCollisionBoxPointPlane();
    void GetFirstCollisionBoxBox();
    // Corners of A1 inside B1 pushed out along the direction.
    void GetIntersectionBoxPointPlane();
    // Edges of A1 and B1 crossing each other's faces.
    void GetIntersectionBoxEdgeEdge();
    void GetIntersectionBoxBox();
    void ProcessIntersectionSphereBox(bool boxFirst);
    void GetIntersectionSphereBox();
    void GetIntersectionBoxSphere();

    // Passes of the push-out routines; the push grows by at least 0.01 per pass, so the bound only ends
    // degenerate cases.
    static constexpr int c_maxPushPasses = 32;

private:
    static int Kind(const plCollisionModelPath* path);
    // Runs the routine with A and B exchanged and puts everything back: the result is flipped around the
    // run, the cache references are exchanged (c0 and c2 for first-collision routines only) and an
    // intersection routine sees the negated direction.
    void RunExchanged(Routine routine, bool firstCollision);
    void ExchangeRoles(bool firstCollision);
    // Distances of the planes of B from a moving point (or sphere) of A; false when one plane keeps it
    // outside for the whole step.
    bool PlaneDistances(const mlVector3D& p0, const mlVector3D& p1, float radius0, float radius1, float* d0,
                        float* d1, int planeCount) const;
    // The earliest plane crossing of a point moving from p0 to p1 that lies inside all other planes.
    void FirstPlaneCrossing(const mlVector3D& p0, const mlVector3D& p1, const float* d0, const float* d1,
                            int planeCount);

    plCollisionModelPath* m_pathA;
    plCollisionModelPath* m_pathB;
    plCollisionBoxCache* m_c0; // B0 seen from A0
    plCollisionBoxCache* m_c1; // B1 seen from A1
    plCollisionBoxCache* m_c2; // A0 seen from B0
    plCollisionBoxCache* m_c3; // A1 seen from B1
    plCollisionTestResult m_result;
    float m_entryTime; // of the swept-sphere early out
    mlVector3D m_intersectionDirection;
    plCollisionBoxCache m_caches[4];
};
