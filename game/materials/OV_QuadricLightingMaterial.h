#pragma once
// Baked lighting over the ground plane: lighting-response quadrics at the corners of triangles, the
// triangles listed by the cells of a flat grid; a lookup blends the corner responses of the triangle
// under the point. Also the small builders of quadric responses the lighting code composes.

#include "render/device/ps2/SP_Shader_Lighting.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <vector>

class hrSerialiser;

// Row labels of a quadric in data files: constant, linear, quadratic.
extern const char* const c_ovLightingResponseQuadricRowNames[spLightingResponseQuadric::c_coefficients];

// Every row zero.
spLightingResponseQuadric ovLightingResponseQuadric_Nothing();
// The colour in the constant row, zero elsewhere.
spLightingResponseQuadric ovLightingResponseQuadric_Ambient(const spColor& colour);
// A light of the colour travelling along the unit direction (from the light towards the surface).
spLightingResponseQuadric ovLightingResponseQuadric_HardDirectionalLight(const mlVector3D& direction,
                                                                         const spColor& colour);
// The response of a white light along (-1, 0, 0), the base of every hard light.
const spLightingResponseQuadric& ovLightingResponseQuadric_HardLightFromNegativeX();
// Alpha of every row to 0, in place.
void ovLightingResponseQuadric_ClearAlpha(spLightingResponseQuadric& q);
// q0 × (1 - s - t) + q1 × s + q2 × t.
spLightingResponseQuadric ovInterpolateOverTriangle(float s, float t, const spLightingResponseQuadric& q0,
                                                    const spLightingResponseQuadric& q1,
                                                    const spLightingResponseQuadric& q2);
// a + t × (b - a).
spLightingResponseQuadric ovInterpolate(float t, const spLightingResponseQuadric& a,
                                        const spLightingResponseQuadric& b);
// The ten rows as labelled colours.
void ovSerialise(hrSerialiser& s, spLightingResponseQuadric& q);

struct ovBoundingBox2D
{
    mlVector2D m_min;
    mlVector2D m_max;
};

// A triangle stored by its longest edge (start to end), the apex opposite it and the foot of the
// apex's altitude onto that edge; a point's coordinates come from two scaled axes through the foot.
template <typename Type>
class ovLinearInterpolationTriangle
{
public:
    ovLinearInterpolationTriangle() = default;
    // Fatal when no edge is the longest (a corner not a number).
    ovLinearInterpolationTriangle(const mlVector2D& a, const mlVector2D& b, const mlVector2D& c,
                                  const Type& qa, const Type& qb, const Type& qc);

    // True, with the blended value, when p lies in the triangle.
    bool Interpolate(const mlVector2D& p, Type& out) const;
    void CalculateCornerPoints(mlVector2D& start, mlVector2D& end, mlVector2D& apex) const;
    void Serialise(hrSerialiser& s);

private:
    Type m_startValue{};
    Type m_endValue{};
    Type m_apexValue{};
    Type m_footValue{};
    mlVector2D m_rightAnglePoint = mlVector2DZero;
    mlVector2D m_scaledAxisA = mlVector2DZero; // 1 at the start corner
    mlVector2D m_scaledAxisC = mlVector2DZero; // 1 at the apex
    float m_endRatio = 0.0f; // turns the negative A coordinate into one that is 1 at the end
};

template <typename Type>
class ovInterpolationTriangleDatabase
{
public:
    using Triangle = ovLinearInterpolationTriangle<Type>;
    using Cell = std::vector<int32_t>;

    // Empty bounds, no grid.
    ovInterpolationTriangleDatabase();
    // Width × height empty cells over the bounds.
    ovInterpolationTriangleDatabase(const ovBoundingBox2D& bounds, int width, int height);
    ~ovInterpolationTriangleDatabase();
    ovInterpolationTriangleDatabase(const ovInterpolationTriangleDatabase&) = delete;
    ovInterpolationTriangleDatabase& operator=(const ovInterpolationTriangleDatabase&) = delete;

    // Appends the triangle and lists it in every cell of its corners' rectangle.
    void Add(const Triangle& triangle);
    // The cell under p, null outside the grid.
    const Cell* GridElementForPoint(const mlVector2D& p) const;
    // The first triangle of the cell under p that holds p, else the default value.
    Type CalculateValueAt(const mlVector2D& p);
    Type CalculateValueAt(const mlVector2D& p, const Cell* cell);
    // Debug view: the triangles and the grid at the height.
    void Render(float height) const;
    // Reading fails the stream for a grid or bounds of no extent, counts the data cannot hold and
    // triangle indices outside the list; the database is then left empty.
    void Serialise(hrSerialiser& s);

    void SetDefaultValue(const Type& value) { m_defaultValue = value; }
    const Type& GetDefaultValue() const { return m_defaultValue; }
    const ovBoundingBox2D& GetBounds() const { return m_bounds; }
    int GetTriangleCount() const { return static_cast<int>(m_triangles.size()); }
    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }
    int GetLastFound() const { return m_lastFound; }

private:
    // The cell index of p, -1 outside the grid.
    int CellIndex(const mlVector2D& p) const;
    void Clear();

    Type m_defaultValue{};
    ovBoundingBox2D m_bounds{mlVector2DZero, mlVector2DZero};
    float m_inverseWidth = 0.0f;
    float m_inverseHeight = 0.0f;
    std::vector<Triangle> m_triangles;
    int32_t m_gridWidth = 0;
    int32_t m_gridHeight = 0;
    std::vector<Cell> m_cells; // row-major, width × height
    int32_t m_lastFound = -1;
};

using ovQuadricTriangle = ovLinearInterpolationTriangle<spLightingResponseQuadric>;
using ovQuadricTriangleDatabase = ovInterpolationTriangleDatabase<spLightingResponseQuadric>;

extern template class ovLinearInterpolationTriangle<spLightingResponseQuadric>;
extern template class ovInterpolationTriangleDatabase<spLightingResponseQuadric>;
