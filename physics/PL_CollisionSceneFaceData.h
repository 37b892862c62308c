#pragma once
// The grid face database: the world's collision triangles and parallelograms filed in the two-level
// grid over the ground plane. It answers segment, swept-cylinder and first-collision queries. Each
// cell's run is kept sorted by the faces' lowest height, so a test leaves a cell at the first face
// above its reach.

#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "support/ML_Vector.h"

class hrSerialiser;
class plSceneIntersectionResult;

// A face: its plane and two edge planes giving the face coordinates u = du − nu · p and
// v = dv − nv · p. Inside a triangle: u, v ≥ 0 and u + v ≤ 1; a parallelogram: u, v in [0, 1].
class plCollisionFace
{
public:
    // Tests the segment from start to start + delta; a contact earlier than the result's replaces it.
    void GetLinePenetration(plSceneIntersectionResult& result, const mlVector3D& start,
                            const mlVector3D& delta) const;
    // A box corner that starts on or behind the plane and goes deeper, ending over the face: a contact
    // at time 0 at the start, as deep as the corner ends behind the plane moved out by the thickness.
    void GetStraddlingPenetration(plSceneIntersectionResult& result, const mlVector3D& start,
                                  const mlVector3D& delta) const;
    // The corners at (u, v) = (0, 0), (1, 0), (0, 1) on the plane moved out by the face thickness;
    // all three at the origin for a face whose three planes do not meet in a point.
    void GetVertices(mlVector3D& a, mlVector3D& b, mlVector3D& c) const;
    // Reads or writes one face record; reading also sets the derived fields.
    void Serialise(hrSerialiser& serialiser);
    // The face through the corners a (u, v = 0, 0), b (1, 0) and c (0, 1), facing along
    // (b − a) × (c − a); a parallelogram's fourth corner is b + c − a. The derived fields are set.
    void SetCorners(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, bool parallelogram,
                    unsigned int surfaceType);
    // The scales of the edge planes and the lowest corner height.
    void UpdateDerived();

    bool IsParallelogram() const { return (m_surfaceType & 0x08000000u) != 0; }

    mlVector4D m_plane;  // normal and offset d: on the plane, normal · p = d
    mlVector4D m_uPlane; // nu and du
    mlVector4D m_vPlane; // nv and dv
    float m_uScale;      // four-component length of m_uPlane
    float m_vScale;
    unsigned int m_surfaceType;
    unsigned int m_testStamp; // the face database stamp when last tested
    float m_minZ;             // lowest corner height

    // Every face plane counts as moved this far out along its normal.
    static float s_faceThickness;
};

class plCollisionSceneFaceData : public plCollisionSceneFaces
{
public:
    // Empty; the face thickness becomes 0.
    explicit plCollisionSceneFaceData(plCollisionMaterial* material);
    ~plCollisionSceneFaceData() override;

    // The earliest face contact along the segment that beats the result's time.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end) override;
    // Spheres as cylinders of their radius from centre to centre, polytopes point by point, boxes
    // by TestBox; other kinds are not tested.
    void GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                           plCollisionSceneCache* cache) override;
    // The grid faces report no overlap: the result is left as it was.
    void GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                         plCollisionSceneCache* cache) override;
    // The first contact of a box moved along the path: its eight corners' segments against every face
    // that the box's bounding sphere may reach on its way.
    void TestBox(plSceneIntersectionResult& result, const plCollisionModelPath& path);

    bool Serialise(hrSerialiser& serialiser) override;
    int GetMemorySize() const override;
    int GetFileVersion() const override;

    // Takes copies of the faces and the grid's arrays (the grid is left empty), then sorts the runs.
    // False, with the database left empty, when the grid is not valid for that many faces.
    bool Build(const plCollisionFace* faces, int faceCount, plCollisionSceneGrid& grid);
    // Frees the faces and the grid.
    void Free();

    int GetFaceCount() const { return m_faceCount; }
    const plCollisionFace* GetFaces() const { return m_faces; }
    const plCollisionSceneGrid& GetGrid() const { return m_grid; }

    // The corner motions of the box under test.
    static mlVector3D boxLineDirWorld[8];

private:
    void TestRun(plSceneIntersectionResult& result, int position, const mlVector3D& start,
                 const mlVector3D& delta, float zTop) const;

    plCollisionSceneGrid m_grid;
    int m_faceCount;
    plCollisionFace* m_faces;
};
