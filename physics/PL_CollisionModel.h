#pragma once
// The shape of a collision entity: a bounding sphere common to every kind, and for some kinds the
// points, planes and edges that the narrow phase reads through the virtual operations. Kinds are
// numbered; the broad phase, the debug drawing and the test-case tables switch on the number.

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

class hrSerialiser;
class mlTransform;

// A point p is on the outer side when m_normal · p − m_distance > 0.
struct plCollisionPlane
{
    float m_distance;
    mlVector3D m_normal;
};

// Parameters run from 0 at the segment's start to 1 at its end; features are plane indices for a box
// and −1 for a sphere.
struct plLineIntersectionResult
{
    int m_entryFeature;
    int m_exitFeature;
    float m_entryParameter;
    float m_exitParameter;
};

// A sphere takes the centre and radius, a box the two corners.
struct plCollisionModelInitialiseData
{
    mlVector3D m_center;
    float m_radius;
    mlVector3D m_minCorner;
    mlVector3D m_maxCorner;
};

// The parameters t1 <= t2 at which a point moving by t × d from m meets a sphere, with a = d·d,
// b = 2 d·m and c = m·m − radius²; false when they lie both before 0 or both after 1, or when a zero
// way (a = 0) starts outside. t1 is below 0 when the start lies inside.
bool plSphereSweepParameters(float a, float b, float c, float& t1, float& t2);

class plCollisionModel
{
public:
    enum plCollisionModelType
    {
        plCollisionModelType_Sphere = 0,
        plCollisionModelType_Polytope = 1,
        plCollisionModelType_Box = 2,
        plCollisionModelType_Cylinder = 3,
    };
    // The test-case tables provide for this many kinds.
    static constexpr int c_kindCount = 5;
    static constexpr int c_codeVersion = 1;

    // Zero centre and radius.
    plCollisionModel();
    plCollisionModel(const mlVector3D& center, float radius);
    plCollisionModel(const plCollisionModel& other) = default;
    plCollisionModel& operator=(const plCollisionModel& other) = default;
    virtual ~plCollisionModel();

    virtual void Initialise(const plCollisionModelInitialiseData& data) = 0;
    virtual void SetRadius(float radius);
    virtual void SetCenter(const mlVector3D& center);
    // Moves the centre through the transform; the radius is kept, also under scale.
    virtual void TransformCoordinates(const mlTransform& transform);
    virtual plCollisionModelType GetType() const = 0;
    // A new model of the same kind and values, owned by the caller.
    virtual plCollisionModel* CreateCopy() const = 0;
    // Takes other's size times the scale; the centre stays.
    virtual void CopySize(const plCollisionModel* other, float scale) = 0;
    // Where the segment from start to end enters and leaves the bounding sphere; false when it misses.
    // The entry parameter is below 0 when the start lies inside.
    virtual bool GetLineIntersection(plLineIntersectionResult& result, const mlVector3D& start,
                                     const mlVector3D& end) const;
    // True within the bounding sphere, with a tenth of a percent of slack on the squared radius.
    virtual bool IsPointInModel(const mlVector3D& point) const;
    // This model becomes the source placed by the matrix.
    virtual void TransformFrom(const mlMatrix3x4& matrix, const plCollisionModel& source);
    virtual void Translate(const mlVector3D& offset);
    virtual int GetPointCount() const;
    virtual const mlVector3D& GetPoint(int index) const;
    virtual int GetPlaneCount() const;
    virtual const plCollisionPlane& GetPlane(int index) const;
    virtual int GetEdgeCount() const;
    virtual const mlVector3D& GetEdgeNormal(int index) const;
    virtual int GetEdgePointIndexA(int index) const;
    virtual int GetEdgePointIndexB(int index) const;
    virtual int GetCodeVersion() const;
    // The values of the "CollModel" block after its version.
    virtual void SerialiseData(hrSerialiser& serialiser);

    // Reads or writes the "CollModel" block; a block of another version is passed over and the model
    // keeps its values.
    void Serialise(hrSerialiser& serialiser);

    const mlVector3D& GetCenter() const { return m_center; }
    float GetRadius() const { return m_radius; }

protected:
    mlVector3D m_center; // in the space of the model's owner
    float m_radius;
};
