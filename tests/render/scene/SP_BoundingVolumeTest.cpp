/*
 * Checks the bounding volume's three kinds (zero, sphere and infinite) through containment,
 * distance, merging, transforming, scaling and fitting to points. The kind is tied to the radius:
 * a zero volume holds -1, a sphere 0 or more, and an infinite one a fixed huge value. Much of what
 * is checked is how the two special kinds pass through arithmetic meant for spheres.
 */
#include "render/scene/SP_BoundingVolume.h"

#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

const spBoundingVolume c_infinite(spBoundingVolumeType_Infinite);
const spBoundingVolume c_zero(spBoundingVolumeType_Zero);

spBoundingVolume Sphere(float x, float y, float z, float r)
{
    return spBoundingVolume(mlVector3D(x, y, z), r);
}

TEST(spBoundingVolumeTest, KindsFollowFromTheRadius)
{
    uint32_t bits = 0;
    // Copying the bytes compares the exact bit pattern, which a decimal literal would leave to
    // rounding.
    std::memcpy(&bits, &spBoundingVolume::c_infiniteRadius, sizeof(bits));
    EXPECT_EQ(bits, 0x7DCCCCCCu);
    EXPECT_EQ(spBoundingVolume().GetType(), spBoundingVolumeType_Zero);
    EXPECT_EQ(spBoundingVolume().GetSphereRadius(), -1.0f);
    EXPECT_EQ(spBoundingVolume(spBoundingVolumeType_Sphere).GetSphereRadius(), 0.0f);
    EXPECT_EQ(spBoundingVolume(spBoundingVolumeType_Sphere).GetType(), spBoundingVolumeType_Sphere);
    EXPECT_EQ(spSharedBoundingVolumeInfinite.GetType(), spBoundingVolumeType_Infinite);
    EXPECT_EQ(spSharedBoundingVolumeZero.GetSphereRadius(), -1.0f);
    spBoundingVolume v = Sphere(1, 2, 3, 4);
    v.SetType(spBoundingVolumeType_Infinite);
    // Changing the kind leaves the centre as it was.
    EXPECT_EQ(v.GetSphereCentre().y, 2.0f);
    EXPECT_EQ(v.GetType(), spBoundingVolumeType_Infinite);
}

TEST(spBoundingVolumeTest, ContainsWithKinds)
{
    const spBoundingVolume sphere = Sphere(0, 0, 0, 2);
    struct Case
    {
        spBoundingVolume a, b;
        bool contains;
    };
    // A zero volume lies inside every kind, itself included, while an infinite one fits only in
    // another infinite one. Touching from within counts as contained: centre distance 1 plus
    // radius 1 equals 2, but 1.5 plus 1 exceeds it.
    const Case cases[] = {
        {c_infinite, c_infinite, true},
        {c_infinite, sphere, true},
        {sphere, c_zero, true},
        {c_zero, c_zero, true},
        {c_zero, sphere, false},
        {sphere, c_infinite, false},
        {c_zero, c_infinite, false},
        {sphere, Sphere(1, 0, 0, 1), true},
        {sphere, Sphere(1.5f, 0, 0, 1), false},
        {Sphere(0, 0, 0, 1), sphere, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Contains(c.b), c.contains) << c.a.GetSphereRadius() << " " << c.b.GetSphereRadius();
    EXPECT_TRUE(sphere.Contains(mlVector3D(0, 2, 0)));
    EXPECT_FALSE(sphere.Contains(mlVector3D(0, 2.01f, 0)));
    EXPECT_EQ(sphere.GetDistanceTo(mlVector3D(1, 0, 0)), 0.0f);
    EXPECT_EQ(sphere.GetDistanceTo(mlVector3D(0, 5, 0)), 3.0f);
}

TEST(spBoundingVolumeTest, Merge)
{
    spBoundingVolume a = c_zero;
    a.Merge(Sphere(1, 2, 3, 4));
    EXPECT_TRUE(a == Sphere(1, 2, 3, 4));
    // Merging with itself must change nothing, not even by the small growth that a real merge
    // adds.
    a.Merge(a);
    EXPECT_TRUE(a == Sphere(1, 2, 3, 4));
    a.Merge(c_infinite);
    EXPECT_EQ(a.GetType(), spBoundingVolumeType_Infinite);

    spBoundingVolume b = Sphere(0, 0, 0, 1);
    b.Merge(Sphere(4, 0, 0, 1));
    // The two spheres span x from -1 to 5, giving centre 2 and radius 3, which is then enlarged by
    // a thousandth.
    EXPECT_FLOAT_EQ(b.GetSphereCentre().x, 2.0f);
    EXPECT_EQ(b.GetSphereCentre().y, 0.0f);
    EXPECT_FLOAT_EQ(b.GetSphereRadius(), 3.0f * 1.001f);
}

TEST(spBoundingVolumeTest, TransformAndScaleTouchOnlySpheres)
{
    mlTransform t(mlQuaternionIdentity, mlVector3D(10, 0, 0), -2.0f);
    spBoundingVolume sphere = Sphere(1, 0, 0, 3);
    sphere.Transform(t);
    // The centre becomes 1 * -2 + 10 = 8; the radius takes the scale's magnitude, 3 * 2 = 6, since
    // a negative radius would change the kind.
    EXPECT_FLOAT_EQ(sphere.GetSphereCentre().x, 8.0f);
    EXPECT_FLOAT_EQ(sphere.GetSphereRadius(), 6.0f);
    spBoundingVolume zero = c_zero;
    zero.Transform(t);
    EXPECT_TRUE(zero == c_zero);

    EXPECT_FLOAT_EQ(sphere.Scale(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(sphere.GetSphereRadius(), 3.0f);
    // For a zero volume the returned product, -1 * 2, is not stored, so the volume keeps its kind.
    EXPECT_EQ(zero.Scale(2.0f), -2.0f);
    EXPECT_EQ(zero.GetSphereRadius(), -1.0f);
}

TEST(spBoundingVolumeTest, FittingToPoints)
{
    spBoundingVolume v = Sphere(5, 5, 5, 5);
    // No points, even with a null array, resets the earlier sphere to a zero volume at the origin.
    v.GenerateVolume(0, nullptr);
    EXPECT_EQ(v.GetType(), spBoundingVolumeType_Zero);
    EXPECT_EQ(v.GetSphereCentre().x, 0.0f);

    const mlVector3D one[] = {mlVector3D(1, 2, 3)};
    v.GenerateVolume(1, one);
    EXPECT_EQ(v.GetType(), spBoundingVolumeType_Sphere);
    // A single point gives a sphere of radius 0, which is not the same as a zero volume.
    EXPECT_EQ(v.GetSphereRadius(), 0.0f);
    EXPECT_EQ(v.GetSphereCentre().z, 3.0f);

    // Points on a circle with one far corner: the slow fit is tighter and still holds them all.
    const mlVector3D points[] = {mlVector3D(1, 0, 0),  mlVector3D(-1, 0, 0), mlVector3D(0, 1, 0),
                                 mlVector3D(0, -1, 0), mlVector3D(0, 0, 1),  mlVector3D(0.9f, 0.9f, 0.9f)};
    spBoundingVolume fast;
    fast.GenerateVolume(6, points);
    spBoundingVolume slow;
    slow.GenerateVolumeSlow(6, points);
    EXPECT_LT(slow.GetSphereRadius(), fast.GetSphereRadius());
    for (const mlVector3D& p : points)
    {
        EXPECT_TRUE(fast.Contains(p));
        EXPECT_TRUE(slow.Contains(p));
    }
    // Points at infinity still end.
    const mlVector3D far[] = {mlVector3D(-3e38f, 0, 0), mlVector3D(3e38f, 0, 0)};
    // Returning at all is the check: the points are finite, but their distance of 6e38 overflows a
    // float.
    slow.GenerateVolumeSlow(2, far);
}

} // namespace
