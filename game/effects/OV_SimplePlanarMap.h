#pragma once
// Texture coordinates from the points of a plane: each point is projected onto two unit axes lying in
// the plane, scaled per axis, and the range of what was produced is kept so that a whole-number shift
// can bring the coordinates near the origin. Beside it, the walk of a strip that zig-zags across a
// convex polygon, as positions around that polygon.

#include "support/ML_Vector.h"

class ovSimplePlanarMap
{
public:
    // The plane is normal x, y, z and offset d; a point p of it has normal . p = d. U is normal × z
    // axis (normal × x axis for a plane whose normal is along z), V = U × normal, then U = normal × V,
    // both of unit length. A scale of 0 maps every point to 0 on its axis.
    ovSimplePlanarMap(const mlVector4D& plane, float uScale, float vScale);

    // The point's coordinates ((point - origin) . U / u scale, (point - origin) . V / v scale); the
    // range of the coordinates produced grows to hold them.
    mlVector2D operator()(const mlVector3D& point);

    // The whole-number shift that moves the middle of the range produced to between 0 and 1.
    mlVector2D TextureCoordShift() const;

    const mlVector3D& GetUAxis() const { return m_uAxis; }
    const mlVector3D& GetVAxis() const { return m_vAxis; }

private:
    mlVector3D m_uAxis;
    mlVector3D m_vAxis;
    float m_minimumU;
    float m_minimumV;
    float m_maximumU;
    float m_maximumV;
    mlVector3D m_origin;
    float m_uFactor;
    float m_vFactor;
};

// The position around a convex polygon of n vertices of the vertex at strip index i, for a strip that
// visits the vertices alternately from both sides of vertex 0: 0, 1, n - 1, 2, n - 2, 3 ...
int ovStripIndexToWindingIndex(int stripIndex, int vertexCount);
