/*
 * Checks how points are projected onto a plane as texture coordinates, and how a polygon's corners
 * are ordered for a triangle strip. Calling a map returns a point's coordinates and also adds them
 * to a range held in the map. TextureCoordShift works from that range, so the points go in first.
 */
#include "game/effects/OV_SimplePlanarMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void ExpectVector(const mlVector3D& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-6f) << what;
    EXPECT_NEAR(v.y, y, 1e-6f) << what;
    EXPECT_NEAR(v.z, z, 1e-6f) << what;
}

} // namespace

TEST(ovSimplePlanarMapTest, AxesLieInThePlaneAndScaleTheCoordinates)
{
    ovSimplePlanarMap map(mlVector4D(1, 0, 0, 0), 2.0f, 0.5f);
    ExpectVector(map.GetUAxis(), 0, -1, 0, "u");
    ExpectVector(map.GetVAxis(), 0, 0, 1, "v");
    const mlVector2D uv = map(mlVector3D(0, 2, 3));
    // Coordinates are divided by their scale: u = -2 / 2 = -1 and v = 3 / 0.5 = 6.
    EXPECT_FLOAT_EQ(uv.x, -2.0f * 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 3.0f * 2.0f);

    // The origin is the normal times the offset: points are measured from it.
    ovSimplePlanarMap offset(mlVector4D(0, 1, 0, 4), 1.0f, 1.0f);
    const mlVector2D atOrigin = offset(mlVector3D(0, 4, 0));
    EXPECT_FLOAT_EQ(atOrigin.x, 0.0f);
    EXPECT_FLOAT_EQ(atOrigin.y, 0.0f);
}

TEST(ovSimplePlanarMapTest, LevelPlanesAndZeroScalesGiveFiniteCoordinates)
{
    struct Case
    {
        mlVector4D plane;
        float uScale;
        float vScale;
    };
    // A level plane's normal is parallel to z, so crossing the two gives no axis direction.
    const Case c_cases[] = {{mlVector4D(0, 0, 1, 0), 1, 1}, {mlVector4D(0, 0, -1, 2), 1, 1},
                            {mlVector4D(1, 0, 0, 0), 0, 1}, {mlVector4D(0, 0, 1, 0), 1, 0}};
    for (const Case& c : c_cases)
    {
        ovSimplePlanarMap map(c.plane, c.uScale, c.vScale);
        // The axes are unit length, at right angles to each other and to the normal.
        const mlVector3D normal(c.plane.x, c.plane.y, c.plane.z);
        EXPECT_NEAR(map.GetUAxis().Magnitude(), 1.0f, 1e-6f);
        EXPECT_NEAR(map.GetVAxis().Magnitude(), 1.0f, 1e-6f);
        // The product of two vectors is their dot product, 0 at a right angle.
        EXPECT_NEAR(map.GetUAxis() * map.GetVAxis(), 0.0f, 1e-6f);
        EXPECT_NEAR(map.GetUAxis() * normal, 0.0f, 1e-6f);
        const mlVector2D uv = map(mlVector3D(3, 5, 7));
        EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
        if (c.uScale == 0.0f)
        {
            EXPECT_EQ(uv.x, 0.0f);
        }
        if (c.vScale == 0.0f)
        {
            EXPECT_EQ(uv.y, 0.0f);
        }
        const mlVector2D shift = map.TextureCoordShift();
        EXPECT_TRUE(std::isfinite(shift.x) && std::isfinite(shift.y));
    }
    // On the floor, points apart on x or y map apart.
    ovSimplePlanarMap floor(mlVector4D(0, 0, 1, 0), 1, 1);
    const mlVector2D a = floor(mlVector3D(0, 0, 0));
    const mlVector2D b = floor(mlVector3D(1, 0, 0));
    const mlVector2D c = floor(mlVector3D(0, 1, 0));
    // The sum is 1 only if one axis runs along x; axes turned 45 degrees would give about 1.41.
    EXPECT_NEAR(std::fabs(b.x - a.x) + std::fabs(b.y - a.y), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(c.x - a.x) + std::fabs(c.y - a.y), 1.0f, 1e-6f);
}

TEST(ovSimplePlanarMapTest, ShiftMovesTheMiddleOfTheRangeToTheUnitSquare)
{
    ovSimplePlanarMap map(mlVector4D(1, 0, 0, 0), 1.0f, 1.0f);
    // u = -y: from 3.2 to 4.6; v = z: from -0.9 to -0.3.
    map(mlVector3D(0, -3.2f, -0.9f));
    map(mlVector3D(0, -4.6f, -0.3f));
    map(mlVector3D(0, -4.0f, -0.5f));
    const mlVector2D shift = map.TextureCoordShift();
    // The middles are u = 3.9 and v = -0.6. Their floors, 3 and -1, are negated, leaving the
    // middles at 0.9 and 0.4; rounding to nearest would give -4 here.
    EXPECT_EQ(shift.x, -3.0f);
    EXPECT_EQ(shift.y, 1.0f);
}

TEST(ovSimplePlanarMapTest, StripIndexesWalkRoundThePolygon)
{
    // Odd i gives (i + 1) / 2 and even i above 0 gives count - i / 2, so i = 4 gives 6 - 2 = 4.
    const int c_six[] = {0, 1, 5, 2, 4, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ovStripIndexToWindingIndex(i, 6), c_six[i]) << i;
    const int c_five[] = {0, 1, 4, 2, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ovStripIndexToWindingIndex(i, 5), c_five[i]) << i;
}
