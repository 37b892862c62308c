#pragma once
// The geometry kit glass is broken with: a convex polygon of up to 16 primitive vertices in winding
// order, vertex interpolation, a boundary of edge planes, line-and-circle crossings and the radial
// crack pattern that cuts a pane into cells. Nothing here allocates.
//
// A plane is (nx, ny, nz, d); a point's distance is n . p - d and the front side is distance >= 0.

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"
#include "support/UT_PreallocatedArray.h"

#include <cstdint>

inline mlVector3D ovVertexPosition(const spPrimitiveVertex& vertex)
{
    return mlVector3D(vertex.x, vertex.y, vertex.z);
}

// The integer part of a colour channel worked out in floats, kept to 0 to 255 (glass that came from
// damaged coordinates gives no value outside).
inline uint32_t ovColourByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    return value < 255.0f ? static_cast<uint32_t>(value) : 255u;
}

// A draw from the game's generator in [low, high]; without a generator, the middle.
float ovGlassDraw(float low, float high);
// A draw below n; without a generator, 0.
uint32_t ovGlassDrawBelow(uint32_t n);

inline void ovSetVertexPosition(spPrimitiveVertex& vertex, const mlVector3D& position)
{
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
}

class ovRealTimeProcessingPoly
{
public:
    static constexpr int c_maxVertices = 16;

    ovRealTimeProcessingPoly() : m_vertexCount(0) {}
    // Copies every slot.
    ovRealTimeProcessingPoly(const ovRealTimeProcessingPoly& other) = default;
    // Copies the count and the vertices in use.
    ovRealTimeProcessingPoly& operator=(const ovRealTimeProcessingPoly& other);

    int VertexCount() const { return m_vertexCount; }
    spPrimitiveVertex& operator[](int i) { return m_vertices[i]; }
    const spPrimitiveVertex& operator[](int i) const { return m_vertices[i]; }
    mlVector3D Position(int i) const { return ovVertexPosition(m_vertices[i]); }

    // Appends while fewer than 16 vertices are held; a 17th is ignored.
    ovRealTimeProcessingPoly& operator+=(const spPrimitiveVertex& vertex);
    void Clear() { m_vertexCount = 0; }

    // The polygon of a strip of n vertices (n kept to 0 to 16).
    void BuildFromStrip(const spPrimitiveVertex* strip, int count);
    // Writes the polygon as a strip of VertexCount vertices.
    void WriteStrip(spPrimitiveVertex* strip) const;

    // Removes vertices within 0.001 of the one before in every axis; under 3 left, the polygon
    // becomes empty.
    void RemoveDuplicates();
    // The sum of the triangles of consecutive vertex triples (exact for quadrilaterals only).
    float CalculateArea() const;
    // True when a is larger than b: sorting with it puts larger polygons first.
    static bool CompareArea(const ovRealTimeProcessingPoly& a, const ovRealTimeProcessingPoly& b);
    // The plane through the first three vertices, or through 0, 1 and a later vertex while the
    // normal is near zero; the zero plane under 3 vertices.
    mlVector4D CalculatePlane() const;
    // Whether the sphere touches the polygon: a vertex inside it, or its plane's nearest point inside
    // the polygon, or an edge passing within the radius.
    bool IntersectsSphere(const mlVector3D& centre, float radius) const;
    // Splits by the plane into the front part and the back part, both starting from the last vertex;
    // a vertex counts as behind below -0.0001. Under 3 vertices both are empty.
    void Clip(const mlVector4D& plane, ovRealTimeProcessingPoly& front, ovRealTimeProcessingPoly& back) const;

    spPrimitiveVertex m_vertices[c_maxVertices];
    int32_t m_vertexCount;
};

// The vertex at t from a to b: position and texture coordinates linearly, the colour per channel
// (copied when both are equal).
spPrimitiveVertex ovInterpolate(float t, const spPrimitiveVertex& a, const spPrimitiveVertex& b);

// The edge planes of a convex polygon, the inside on their non-positive side.
class ovPolyBoundary
{
public:
    static constexpr int c_maxPlanes = 16;

    ovPolyBoundary() : m_planeCount(0) {}
    explicit ovPolyBoundary(const ovRealTimeProcessingPoly& polygon) : m_planeCount(0) { BuildFrom(polygon); }

    // One plane per edge (none under 3 vertices), turned so that the polygon lies behind them.
    void BuildFrom(const ovRealTimeProcessingPoly& polygon);
    // Whether the point lies within 0.0001 in front of no plane.
    bool IsPointInside(const mlVector3D& point) const;
    // Moves an end lying outside a plane onto it; false, ends untouched by that plane, when both lie
    // outside one plane.
    bool ClipLineSegment(mlVector3D& a, mlVector3D& b) const;

    int GetPlaneCount() const { return m_planeCount; }
    const mlVector4D& GetPlane(int i) const { return m_planes[i]; }

private:
    mlVector4D m_planes[c_maxPlanes];
    int32_t m_planeCount;
};

// The two points where the line through a and b meets the circle round c (squared radius) in the
// plane of a, b and c: first the one towards a. A line missing the circle gives its nearest point
// twice.
void ovTwoVerticesOnCircumference(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre,
                                  float radiusSquared, mlVector3D& first, mlVector3D& second);
// The crossing of the circle that lies on the segment from a to b.
mlVector3D ovVertexOnCircumference(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre,
                                   float radiusSquared);

class ovSpiderWebPattern
{
public:
    static constexpr int c_maxArms = 32;
    static constexpr int c_maxNotches = 19;

    // One radial crack.
    struct Arm
    {
        float m_theta;
        mlVector3D m_end;
        int32_t m_notchCount;
        float m_notches[c_maxNotches]; // fractions from the centre (0) to the end (1), ascending

        static bool CompareTheta(const Arm& a, const Arm& b) { return a.m_theta < b.m_theta; }
    };

    ovSpiderWebPattern();

    // Lays 32 random arms round the point in the plane (drawing from shRandom), sorted by angle,
    // arms closer than 5 degrees to the one before removed.
    void Initialise(const mlVector3D& point, const mlVector4D& plane);
    // Cuts the polygon: the cells between rings go to pieces, what lies beyond the last ring of each
    // wedge to outer. The tip round the impact is dropped; full arrays drop the excess.
    void Split(const ovRealTimeProcessingPoly& polygon, utPreallocatedArray<ovRealTimeProcessingPoly>& pieces,
               utPreallocatedArray<ovRealTimeProcessingPoly>& outer) const;
    // The notch point of the arm nearest the point (the first of equals); zero without notches.
    mlVector3D FindClosestNotch(int arm, const mlVector3D& point) const;

    int GetArmCount() const { return m_armCount; }
    const Arm& GetArm(int i) const { return m_arms[i]; }
    const mlVector3D& GetAxisA() const { return m_axisA; }
    const mlVector3D& GetAxisB() const { return m_axisB; }
    const mlVector3D& GetCentre() const { return m_centre; }
    const mlVector4D& GetPlane() const { return m_plane; }
    // Replaces the arms by ones laid by hand (count kept to 0 to 32).
    void SetArms(const Arm* arms, int count);

private:
    Arm m_arms[c_maxArms];
    int32_t m_armCount;
    mlVector3D m_centre;
    mlVector4D m_plane;
    mlVector3D m_axisA;
    mlVector3D m_axisB;
};
