#pragma once
// A wall across the line x = m_wallX for the collision scene's ray and cylinder tests: a segment that
// crosses it hits it there.

#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"

namespace ovTest
{

class CrossWall : public plCollisionSceneDatabase
{
public:
    explicit CrossWall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) override
    {
        Test(result, a, b);
    }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b, float) override
    {
        Test(result, a, b);
    }
    float m_wallX = 1.0e30f;

private:
    void Test(plSceneIntersectionResult& result, const mlVector3D& a, const mlVector3D& b) const
    {
        if ((a.x - m_wallX) * (b.x - m_wallX) > 0.0f || a.x == b.x)
            return;
        const float t = (m_wallX - a.x) / (b.x - a.x);
        if (t >= result.m_time)
            return;
        result.m_time = t;
        result.m_position = a + (b - a) * t;
    }
};

} // namespace ovTest
