#pragma once
// The box model: an oriented box kept redundantly (half extents and their inverses, eight corners and
// six face planes) so that the narrow phase reads what it needs without computing it. Boxes are built
// axis-aligned from two corners; model paths then place oriented copies with TransformFrom.
//
// Corner i takes, per axis, the low face where bit k of i is set (bit 0 x, bit 1 y, bit 2 z) and the
// high face where it is clear: corner 0 is the high corner, corner 7 the low one. Planes 0, 1, 2 are the
// +X, +Y, +Z faces through corner 0; planes 3, 4, 5 the opposite faces through corner 7. Normals point
// out of the box.

#include "physics/PL_CollisionModel.h"

class plCollisionModelBox : public plCollisionModel
{
public:
    static constexpr int c_pointCount = 8;
    static constexpr int c_planeCount = 6;
    static constexpr int c_edgeCount = 12;

    // The box from (−1, −1, −1) to (1, 1, 1) with a bounding radius of 0.
    plCollisionModelBox();
    plCollisionModelBox(const mlVector3D& minCorner, const mlVector3D& maxCorner);

    // Takes the data's two corners.
    void Initialise(const plCollisionModelInitialiseData& data) override;
    // Half extents r along each axis.
    void SetRadius(float radius) override;
    // Moves the box, keeping its axes and half extents.
    void SetCenter(const mlVector3D& center) override;
    // Moves the centre through the transform; the half extents become those of the box, along the
    // present axes, that bounds the transformed box.
    void TransformCoordinates(const mlTransform& transform) override;
    plCollisionModelType GetType() const override { return plCollisionModelType_Box; }
    // The axis-aligned box spanning corners 7 and 0.
    plCollisionModel* CreateCopy() const override;
    // Takes other's corners scaled about the origin; a model of another kind gives the cube around its
    // bounding sphere.
    void CopySize(const plCollisionModel* other, float scale) override;
    // Entry and exit planes and parameters; false unless exactly two planes bound the crossing.
    bool GetLineIntersection(plLineIntersectionResult& result, const mlVector3D& start,
                             const mlVector3D& end) const override;
    // True on the inner side of or on all six planes.
    bool IsPointInModel(const mlVector3D& point) const override;
    // The source box placed by the matrix; the bounding radius stays as it was.
    void TransformFrom(const mlMatrix3x4& matrix, const plCollisionModel& source) override;
    void Translate(const mlVector3D& offset) override;
    int GetPointCount() const override { return c_pointCount; }
    const mlVector3D& GetPoint(int index) const override { return m_points[index]; }
    int GetPlaneCount() const override { return c_planeCount; }
    const plCollisionPlane& GetPlane(int index) const override { return m_planes[index]; }
    int GetEdgeCount() const override { return c_edgeCount; }
    // Points from the edge into the box. The answer lives in one shared vector that the next call
    // overwrites.
    const mlVector3D& GetEdgeNormal(int index) const override;
    int GetEdgePointIndexA(int index) const override { return s_edgePointIndexArrayA[index]; }
    int GetEdgePointIndexB(int index) const override { return s_edgePointIndexArrayB[index]; }
    // The base values and the half extents; a box read in is rebuilt axis-aligned.
    void SerialiseData(hrSerialiser& serialiser) override;

    // The axis-aligned box between two corners.
    void RebuildData(const mlVector3D& minCorner, const mlVector3D& maxCorner);
    // Keeps the centre and the axes.
    void SetRadii(const mlVector3D& radii);
    const mlVector3D& GetRadii() const { return m_radii; }
    // The inverse half extents.
    const mlVector3D& GetooRadii() const { return m_inverseRadii; }
    // The sums of plane normal × distance over planes 0 to 2 (max) and 3 to 5 (min).
    void GetMinMaxCorners(mlVector3D& minCorner, mlVector3D& maxCorner) const;
    // Of corner i and the opposite corner 7 − i, the lower (the opposite one on equal height); i = 0 to 3
    // give the four lowest corners.
    const mlVector3D& GetLowestFourPoints(int index) const;
    // Plane i's normal · p − its distance: positive outside that face.
    float GetPlaneDistance(int index, const mlVector3D& point) const;
    // The other box's centre in this box's unit coordinates (−1 on a low face, +1 on a high face), in the
    // translation row only.
    void GetCacheMatrixTonly(mlMatrix3x4& matrix, const plCollisionModelBox& other) const;
    // The same translation row, and as rows 0 to 2 the other box's axes scaled by its half extents, in
    // this box's unit coordinates.
    void GetCacheMatrix(mlMatrix3x4& matrix, const plCollisionModelBox& other) const;

    // True when box A lies wholly outside plane A and box B wholly outside plane B.
    static bool CheckPlanesAgainstBoxes(const plCollisionPlane& planeA, const plCollisionPlane& planeB,
                                        const plCollisionModelBox& boxA, const plCollisionModelBox& boxB);
    static int GetStaticEdgePointIndexA(int index) { return s_edgePointIndexArrayA[index]; }
    static int GetStaticEdgePointIndexB(int index) { return s_edgePointIndexArrayB[index]; }

    static const int s_edgePointIndexArrayA[c_edgeCount];
    static const int s_edgePointIndexArrayB[c_edgeCount];
    // In box axes (x, y, z); the fourth components are not used.
    static const mlVector3D s_edgeNormalArray[c_edgeCount];

private:
    // The box's extent along a unit normal.
    float ExtentAlong(const mlVector3D& normal) const;
    // Corners and plane distances from the centre, the half extents and the present axes.
    void RebuildFromCenter();

    mlVector3D m_radii;
    mlVector3D m_inverseRadii;
    mlVector3D m_points[c_pointCount];
    plCollisionPlane m_planes[c_planeCount];
};
