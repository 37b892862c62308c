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

// The per-pair state of the box tests.
class plCollisionBoxCache
{
};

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

    int CollisionEarlyOutSphereSphere();
    void GetFirstCollisionSphereSphere();
    void GetIntersectionSphereSphere();
    // The routines that need point, plane and box data are not built into this library yet: a model
    // kind without its routines stops the program rather than answer wrongly.
    void GetFirstCollisionUnsupported();
    void GetIntersectionUnsupported();
    void GetIntersectionSpherePolytope();
    void GetIntersectionPolytopeSphere();

private:
    static int Kind(const plCollisionModelPath* path);

    plCollisionModelPath* m_pathA;
    plCollisionModelPath* m_pathB;
    [[maybe_unused]] plCollisionBoxCache* m_c0; // B0 seen from A0
    [[maybe_unused]] plCollisionBoxCache* m_c1; // B1 seen from A1
    [[maybe_unused]] plCollisionBoxCache* m_c2; // A0 seen from B0
    [[maybe_unused]] plCollisionBoxCache* m_c3; // A1 seen from B1
    plCollisionTestResult m_result;
    float m_entryTime; // of the swept-sphere early out
    mlVector3D m_intersectionDirection;
    plCollisionBoxCache m_caches[4];
};
