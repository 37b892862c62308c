#pragma once
// The two-level face database of current collision scene files: the level's triangles filed in the
// two-level grid, every cell's run sorted by the faces' lowest height so that a query stops reading a
// run at the first face above its reach. It answers rays, swept spheres and cylinders, swept boxes
// and point sets with the single-face kernels. A query stamp makes a face listed in several cells cost
// one test per sweep; a scene stamp keeps a box from being stopped twice by one face within one
// entity's scene test.

#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionTest.h"

class plCollisionModelPath;

struct plCollisionFaceTwo
{
    // The face's triangle bit; the parallelogram bit is not supported here.
    static constexpr unsigned int c_triangle = 0x01000000u;
    static constexpr unsigned int c_parallelogram = 0x08000000u;

    const mlVector3D& GetNormal() const { return m_triangle.plane.n; }
    unsigned int& GetType() { return m_flags; }
    // The three corners and 3; 0 for a parallelogram, −1 for a face without the triangle bit (nothing
    // copied).
    int GetVertices(mlVector3D& a, mlVector3D& b, mlVector3D& c) const;
    // The triangle bit without the parallelogram bit: the only faces stored with corners and tested.
    bool IsTriangle() const { return (m_flags & (c_triangle | c_parallelogram)) == c_triangle; }
    // The lowest corner height (a far height for a non-triangle) and a cleared query stamp.
    void UpdateDerived();

    plCollisionStruct::Triangle m_triangle;
    unsigned int m_flags; // copied into results and tested against the scene's ignore mask
    float m_lowestHeight;
    unsigned int m_queryStamp; // the database's test stamp when last tested; 0 after reading
    int m_sceneStamp;          // the entity scene-test stamp of the last box contact recorded on it
};

class plCollisionSceneFaceDataTwo : public plCollisionSceneFaces
{
public:
    // Empty; the face thickness becomes 0.
    explicit plCollisionSceneFaceDataTwo(plCollisionMaterial* material);
    ~plCollisionSceneFaceDataTwo() override;

    // The earliest triangle the segment crosses, from either side, before the result's time.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end) override;
    // A sphere of the radius swept from start to end, contacts from either side.
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end,
                      float radius) override;
    // Boxes swept, polytopes point by point as rays, spheres swept against the front faces; other
    // kinds are not tested. The cache is not used.
    void GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                           plCollisionSceneCache* cache) override;
    // No overlap test: the result is left alone.
    void GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                         plCollisionSceneCache* cache) override;
    // The path's sphere swept from its previous to its current centre, front faces only.
    void TestSphere(plSceneIntersectionResult& result, const plCollisionModelPath& path);
    // The path's box swept from its previous to its current centre; a face that stops it is not
    // tested again in the same entity scene test.
    void TestBox(plSceneIntersectionResult& result, const plCollisionModelPath& path);

    bool Serialise(hrSerialiser& serialiser) override;
    int GetMemorySize() const override;
    int GetFileVersion() const override;

    // Takes copies of the faces (their derived fields set) and the grid's arrays (the grid is left
    // empty), then sorts the runs. False, with the database left empty, when the grid is not valid
    // for that many faces.
    bool Build(const plCollisionFaceTwo* faces, int faceCount, plCollisionSceneGrid& grid);
    void Free();

    int GetFaceCount() const { return m_faceCount; }
    const plCollisionFaceTwo* GetFaces() const { return m_faces; }
    const plCollisionSceneGrid& GetGrid() const { return m_grid; }

    // Raised once per sphere, cylinder or box query.
    static unsigned int s_testStamp;

private:
    // The next query stamp; on wrapping round every face's stamp is cleared first.
    unsigned int NextStamp();
    void TestSweptSphere(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end,
                         float radius, bool noFacingTest);
    // The clamped cell range of the x/y box around both points widened by r; false when empty.
    bool CellRange(const mlVector3D& a, const mlVector3D& b, float r, int& x0, int& x1, int& y0,
                   int& y1) const;
    plCollisionMaterial* ResultMaterial() const;

    plCollisionSceneGrid m_grid;
    int m_faceCount;
    plCollisionFaceTwo* m_faces;
};
