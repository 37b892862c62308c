#pragma once
// The bounding sphere every scene node carries twice (its own and its subtree's). Its kind follows
// from the radius alone: exactly 3.4028235e37 is the infinite volume, a negative radius the empty
// ("zero") one, any other radius, 0 included, a sphere.

#include "support/ML_Vector.h"

class mlTransform;

enum spBoundingVolumeType : int
{
    spBoundingVolumeType_Infinite = 0,
    spBoundingVolumeType_Zero = 1,
    spBoundingVolumeType_Sphere = 2,
};

class spBoundingVolume
{
public:
    // Bits 0x7DCCCCCC.
    static constexpr float c_infiniteRadius = 3.4028235e37f;

    // The zero volume: centre 0, radius -1.
    spBoundingVolume() = default;
    spBoundingVolume(const mlVector3D& centre, float radius)
        : m_x(centre.x), m_y(centre.y), m_z(centre.z), m_radius(radius)
    {
    }
    // Centre 0; radius 3.4028235e37, -1 or 0 for infinite, zero and sphere.
    explicit spBoundingVolume(spBoundingVolumeType type);

    spBoundingVolumeType GetType() const;
    // Sets only the radius, as the constructor from a kind does.
    void SetType(spBoundingVolumeType type);
    mlVector3D GetSphereCentre() const { return mlVector3D(m_x, m_y, m_z); }
    float GetSphereRadius() const { return m_radius; }
    void SetSphereCentre(const mlVector3D& centre)
    {
        m_x = centre.x;
        m_y = centre.y;
        m_z = centre.z;
    }
    void SetSphereRadius(float radius) { m_radius = radius; }

    // Infinite contains everything, everything contains zero; between spheres, whether the other
    // lies wholly inside this one.
    bool Contains(const spBoundingVolume& other) const;
    // |p - centre|² <= radius², whatever the kind.
    bool Contains(const mlVector3D& point) const;
    // 0 inside, otherwise the distance from the surface.
    float GetDistanceTo(const mlVector3D& point) const;
    // Grows to hold the other volume too.
    void Merge(const spBoundingVolume& other);
    // A sphere's centre through the transform and its radius times |scale|; other kinds unchanged.
    void Transform(const mlTransform& transform);
    // A sphere's radius times the factor; returns factor × radius for every kind (stored only for a sphere).
    float Scale(float factor);
    // The box-centred fit of the points (zero volume for none).
    void GenerateVolume(int count, const mlVector3D* points);
    // A tighter fit by a shrinking neighbour search from the box fit (mesh surfaces).
    void GenerateVolumeSlow(int count, const mlVector3D* points);

    bool operator==(const spBoundingVolume& other) const
    {
        return m_x == other.m_x && m_y == other.m_y && m_z == other.m_z && m_radius == other.m_radius;
    }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    float m_radius = -1.0f;
};

extern const spBoundingVolume spSharedBoundingVolumeInfinite;
extern const spBoundingVolume spSharedBoundingVolumeZero;
