/*
 * Exercises the blending of lighting responses over a triangle, the grid that picks a triangle for
 * a point, the building of ambient and directional responses, and the reading and writing of the
 * grid. Level() puts one float in a response and Red() gets it back, so expected blends can be
 * worked out by hand; Sample() gives such levels to a triangle of known shape. The serialising
 * tests write a filled database to bytes and read those back unharmed or with a few bytes
 * overwritten, and the last one reads hand-written text instead.
 */
#include "game/materials/OV_QuadricLightingMaterial.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

// A response whose constant row's red channel is the value, so blends are easy to read.
spLightingResponseQuadric Level(float red)
{
    return ovLightingResponseQuadric_Ambient(spColor(red, 0.0f, 0.0f, 0.0f));
}

float Red(const spLightingResponseQuadric& q)
{
    return q.m_c[0].r;
}

// Longest edge (0, 0) to (4, 0), apex (1, 2): foot (1, 0), a quarter along the edge.
ovQuadricTriangle Sample(float start = 10.0f, float end = 20.0f, float apex = 30.0f)
{
    return ovQuadricTriangle(mlVector2D(0.0f, 0.0f), mlVector2D(4.0f, 0.0f), mlVector2D(1.0f, 2.0f),
                             Level(start), Level(end), Level(apex));
}

bool SameResponse(const spLightingResponseQuadric& a, const spLightingResponseQuadric& b)
{
    for (int i = 0; i < spLightingResponseQuadric::c_coefficients; ++i)
        if (a.m_c[i].a != b.m_c[i].a || a.m_c[i].r != b.m_c[i].r || a.m_c[i].g != b.m_c[i].g ||
            a.m_c[i].b != b.m_c[i].b)
            return false;
    return true;
}

} // namespace

TEST(ovLinearInterpolationTriangleTest, InterpolatesInsideAndRefusesOutside)
{
    const ovQuadricTriangle triangle = Sample();
    struct Case
    {
        mlVector2D p;
        bool inside;
        // Read for inside points only. At (2.5, 0) the point is half way from the foot at x = 1 to
        // the end at x = 4, so 12.5 + 0.5 × 7.5 = 16.25; at (1, 1) it is 12.5 + 0.5 × 17.5 =
        // 21.25.
        float red;
    };
    // The foot's value is 10 + 0.25 × (20 - 10) = 12.5.
    const Case cases[] = {
        {{0.0f, 0.0f}, true, 10.0f},  // start corner, exactly
        {{4.0f, 0.0f}, true, 20.0f},  // end corner, exactly
        {{1.0f, 2.0f}, true, 30.0f},  // apex
        {{0.5f, 0.0f}, true, 11.25f}, // on the edge between start and foot
        {{2.5f, 0.0f}, true, 16.25f}, // end side: between foot and end
        {{1.0f, 1.0f}, true, 21.25f}, // half way up the altitude
        {{2.0f, -0.1f}, false, 0.0f}, // behind the longest edge (c < 0)
        {{3.0f, 1.5f}, false, 0.0f},  // beyond the end-side edge (a + c > 1)
        {{0.2f, 1.5f}, false, 0.0f},  // beyond the start-side edge
    };
    for (const Case& c : cases)
    {
        spLightingResponseQuadric out = Level(-1.0f);
        EXPECT_EQ(triangle.Interpolate(c.p, out), c.inside) << c.p.x << ", " << c.p.y;
        if (c.inside)
        {
            EXPECT_FLOAT_EQ(Red(out), c.red) << c.p.x << ", " << c.p.y;
        }
    }
    spLightingResponseQuadric out;
    ASSERT_TRUE(triangle.Interpolate(mlVector2D(0.0f, 0.0f), out));
    EXPECT_TRUE(SameResponse(out, Level(10.0f)));
    ASSERT_TRUE(triangle.Interpolate(mlVector2D(4.0f, 0.0f), out));
    EXPECT_TRUE(SameResponse(out, Level(20.0f)));
}

TEST(ovLinearInterpolationTriangleTest, RebuildsItsCorners)
{
    mlVector2D start, end, apex;
    Sample().CalculateCornerPoints(start, end, apex);
    EXPECT_FLOAT_EQ(start.x, 0.0f);
    EXPECT_FLOAT_EQ(end.x, 4.0f);
    EXPECT_FLOAT_EQ(apex.x, 1.0f);
    EXPECT_FLOAT_EQ(apex.y, 2.0f);
}

TEST(ovLinearInterpolationTriangleDeathTest, CornersNotANumberAreFatal)
{
    hrTest::FatalToStderr();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Two of the three edges touch the NaN corner, so their lengths are NaN and ordered
    // comparisons with them are false; no edge comes out longest. The constructor then has to end
    // the process with code 1.
    EXPECT_EXIT(ovQuadricTriangle(mlVector2D(nan, 0.0f), mlVector2D(1.0f, 0.0f), mlVector2D(0.0f, 1.0f),
                                  Level(0), Level(0), Level(0)),
                testing::ExitedWithCode(1), "failed to find longest edge");
}

TEST(ovInterpolationTriangleDatabaseTest, LooksUpThroughTheGrid)
{
    ovQuadricTriangleDatabase database({mlVector2D(0.0f, 0.0f), mlVector2D(4.0f, 4.0f)}, 2, 2);
    database.SetDefaultValue(Level(-5.0f));
    // With all three corners equal the blend is the same at each point, so the red value tells
    // which triangle answered.
    database.Add(Sample(1.0f, 1.0f, 1.0f));
    database.Add(Sample(2.0f, 2.0f, 2.0f)); // the same place: never answers
    // Wholly outside the bounds: kept, listed nowhere.
    database.Add(ovQuadricTriangle(mlVector2D(10.0f, 10.0f), mlVector2D(14.0f, 10.0f),
                                   mlVector2D(11.0f, 12.0f), Level(3.0f), Level(3.0f), Level(3.0f)));
    EXPECT_EQ(database.GetTriangleCount(), 3);

    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(1.0f, 0.5f))), 1.0f); // first added wins
    EXPECT_EQ(database.GetLastFound(), 0);
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(3.5f, 3.5f))), -5.0f); // in a cell, no triangle
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(4.0f, 0.1f))), -5.0f); // max x: column = width
    EXPECT_EQ(database.GridElementForPoint(mlVector2D(4.0f, 0.1f)), nullptr);
    // This point is inside the third triangle, which would give 3; the bounds decide first, so the
    // default comes back.
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(12.0f, 10.5f))), -5.0f);
    // Far points convert without overflow.
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(3e38f, -3e38f))), -5.0f);
    // NaN fails each ordered comparison and has no integer value, so it must be turned away before
    // a cell is chosen.
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(std::numeric_limits<float>::quiet_NaN(), 1.0f))),
                    -5.0f);

    // One point in each of the four cells, so the loop shows that triangle 2, the one outside the
    // bounds, is in no cell's list.
    for (const mlVector2D& corner :
         {mlVector2D(0.5f, 0.5f), mlVector2D(3.5f, 0.5f), mlVector2D(0.5f, 3.5f), mlVector2D(3.5f, 3.5f)})
    {
        const ovQuadricTriangleDatabase::Cell* cell = database.GridElementForPoint(corner);
        ASSERT_NE(cell, nullptr);
        for (int32_t index : *cell)
            EXPECT_NE(index, 2);
    }
}

TEST(ovLightingResponseQuadricTest, BuildsTheBasicResponses)
{
    const spLightingResponseQuadric& base = ovLightingResponseQuadric_HardLightFromNegativeX();
    EXPECT_TRUE(SameResponse(
        ovLightingResponseQuadric_HardDirectionalLight(mlVector3D(-1.0f, 0.0f, 0.0f), spColorWhite), base));
    // The parts add up to the factors used in the next test: 0.125 + 0.5 + 0.5 = 1.125 for a
    // normal facing the light, and 0.125 - 0.5 + 0.5 = 0.125 for one turned away, where the linear
    // part changes sign.
    EXPECT_FLOAT_EQ(base.m_c[0].g, 0.125f);
    EXPECT_FLOAT_EQ(base.m_c[1].b, 0.5f);
    EXPECT_FLOAT_EQ(base.m_c[4].a, 0.5f);

    const spColor colour(0.25f, 0.5f, 0.75f, 1.0f);
    const spLightingResponseQuadric ambient = ovLightingResponseQuadric_Ambient(colour);
    EXPECT_EQ(ambient.m_c[0].g, 0.5f);
    for (int i = 1; i < spLightingResponseQuadric::c_coefficients; ++i)
        EXPECT_EQ(ambient.m_c[i].r + ambient.m_c[i].g + ambient.m_c[i].b + ambient.m_c[i].a, 0.0f);

    spLightingResponseQuadric cleared = base;
    ovLightingResponseQuadric_ClearAlpha(cleared);
    for (const spColor& row : cleared.m_c)
        EXPECT_EQ(row.a, 0.0f);
}

TEST(ovLightingResponseQuadricTest, HardLightsLightTheSurfacesFacingThem)
{
    // Travelling along the direction: a surface whose normal points back at the light gets 1.125.
    const mlVector3D directions[] = {
        {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.6f, 0.8f}};
    for (const mlVector3D& d : directions)
    {
        const spLightingResponseQuadric q =
            ovLightingResponseQuadric_HardDirectionalLight(d, spColor(1.0f, 0.5f, 0.0f, 1.0f));
        EXPECT_NEAR(q.Evaluate(1, d * -1.0f), 1.125f, 1e-5f) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(q.Evaluate(2, d * -1.0f), 0.5625f, 1e-5f);
        EXPECT_NEAR(q.Evaluate(1, d), 0.125f, 1e-5f);
    }
}

class ovInterpolationTriangleDatabaseSerialiseTest : public hrTest::SerialiserFolder
{
protected:
    // Six different corner values and a default outside their range make a swapped corner or a
    // missed lookup visible. The second triangle lies between y = 2.5 and 4, so the upper row of
    // cells has entries too.
    static void Fill(ovQuadricTriangleDatabase& database)
    {
        database.SetDefaultValue(Level(-7.0f));
        database.Add(Sample(1.0f, 2.0f, 3.0f));
        database.Add(ovQuadricTriangle(mlVector2D(0.0f, 4.0f), mlVector2D(4.0f, 4.0f), mlVector2D(2.0f, 2.5f),
                                       Level(4.0f), Level(5.0f), Level(6.0f)));
    }
};

TEST_F(ovInterpolationTriangleDatabaseSerialiseTest, RoundTripsThroughBinary)
{
    ovQuadricTriangleDatabase database({mlVector2D(0.0f, 0.0f), mlVector2D(4.0f, 4.0f)}, 2, 2);
    Fill(database);
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { database.Serialise(s); });

    ovQuadricTriangleDatabase copy;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.Serialise(s); }));
    EXPECT_EQ(copy.GetTriangleCount(), 2);
    EXPECT_EQ(copy.GetGridWidth(), 2);
    for (const mlVector2D& p : {mlVector2D(1.0f, 1.0f), mlVector2D(2.0f, 3.0f), mlVector2D(0.1f, 0.05f),
                                mlVector2D(3.9f, 2.0f), mlVector2D(-1.0f, 1.0f)})
        EXPECT_TRUE(SameResponse(copy.CalculateValueAt(p), database.CalculateValueAt(p)))
            << p.x << ", " << p.y;
    EXPECT_TRUE(SameResponse(copy.GetDefaultValue(), Level(-7.0f)));
}

TEST_F(ovInterpolationTriangleDatabaseSerialiseTest, RefusesDamagedGrids)
{
    ovQuadricTriangleDatabase database({mlVector2D(0.0f, 0.0f), mlVector2D(4.0f, 4.0f)}, 2, 2);
    Fill(database);
    const std::string good = WriteBinary([&](hrSerialiser& s) { database.Serialise(s); });
    // Header after "KELP": version, triangle count, width, height, mins, maxs.
    struct Damage
    {
        const char* what;
        // Counted from the start of the stream, tag included: the tag fills bytes 0 to 3, then
        // version is at 4, triangle count at 8, width at 12, height at 16, mins at 20 and maxs at
        // 28.
        int offset;
        std::string bytes;
    };
    // The huge grid overwrites width and height together: 65536 × 65536 is 2^32, which wraps to 0
    // in 32 bits, so a 32-bit product would look harmless. The zero extent covers both mins and
    // maxs with 16 zero bytes.
    const Damage damages[] = {
        {"negative triangle count", 8, hrTest::Int32(-1)},
        {"huge triangle count", 8, hrTest::Int32(0x7FFFFFFF)},
        {"zero width", 12, hrTest::Int32(0)},
        {"huge grid", 12, hrTest::Int32(0x10000) + hrTest::Int32(0x10000)},
        {"zero extent", 20, std::string(8, '\0') + std::string(8, '\0')},
    };
    for (const Damage& damage : damages)
    {
        std::string bytes = good;
        bytes.replace(static_cast<size_t>(damage.offset), damage.bytes.size(), damage.bytes);
        ovQuadricTriangleDatabase copy;
        EXPECT_FALSE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.Serialise(s); })) << damage.what;
        // A refused read must leave nothing half filled: no triangles, and no grid, since even a
        // point well inside the old bounds gets no cell.
        EXPECT_EQ(copy.GetTriangleCount(), 0) << damage.what;
        EXPECT_EQ(copy.GridElementForPoint(mlVector2D(1.0f, 1.0f)), nullptr) << damage.what;
    }
    // A cell index past the triangle list: the last int before the default value's 160 bytes.
    std::string bytes = good;
    // The default takes 10 rows × 4 floats × 4 bytes = 160. The second triangle reaches the last
    // cell, so the int before the default is a list entry and not the zero count of an empty cell.
    const size_t lastIndex = bytes.size() - 160 - 4;
    bytes.replace(lastIndex, 4, hrTest::Int32(2));
    ovQuadricTriangleDatabase copy;
    EXPECT_FALSE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.Serialise(s); }));
    EXPECT_EQ(copy.GetTriangleCount(), 0);
}

namespace
{

std::string QuadricText(float red)
{
    std::string text;
    for (int i = 0; i < spLightingResponseQuadric::c_coefficients; ++i)
        text += hrTest::Line(1, c_ovLightingResponseQuadricRowNames[i],
                             i == 0 ? "( " + std::to_string(red) + " 0 0 0 )" : "( 0 0 0 0 )");
    return text;
}

} // namespace

TEST_F(ovInterpolationTriangleDatabaseSerialiseTest, ReadsVersionOneTextAndKeepsTheDefault)
{
    using hrTest::Line;
    // The triangle (0, 0), (4, 0), (0, 4) with values 1, 2, 3: foot (2, 2) on the long edge.
    std::string text = "~TriDatabase\n{\n" + Line(1, "Version", "1") + Line(1, "TriangleCount", "1") +
                       Line(1, "GridWidth", "1") + Line(1, "GridHeight", "2") + Line(1, "Mins", "( 0 0 )") +
                       Line(1, "Maxs", "( 4 4 )");
    // Weights come from the offset to the foot: for (3, 0.5) the offset is (1, -1.5), which gives
    // 0.25 + 0.375 = 0.625 along A and -0.25 + 0.375 = 0.125 along C, leaving 0.25 for the foot.
    text += Line(1, "RightAnglePoint", "( 2 2 )") + Line(1, "ScaledAxisA", "( 0.25 -0.25 )") +
            Line(1, "ScaledAxisC", "( -0.25 -0.25 )") + Line(1, "Q", "-1");
    // The values follow in the order start, end, apex, foot; the foot's 2.5 is the middle of 3 and
    // 2.
    text += QuadricText(3.0f) + QuadricText(2.0f) + QuadricText(1.0f) + QuadricText(2.5f);
    // One list for each of the two cells: the lower holds triangle 0, the upper is empty. The text
    // ends there with no default value, so the one set before reading has to survive.
    text += Line(1, "EntryCount", "1") + "\t0\n" + Line(1, "EntryCount", "0") + "\t\n}\n";

    ovQuadricTriangleDatabase database;
    database.SetDefaultValue(Level(-3.0f));
    ASSERT_TRUE(ReadText(text,
                         [&](hrSerialiser& s)
                         {
                             s.BeginBlock("TriDatabase");
                             database.Serialise(s);
                             s.EndBlock();
                         }));
    EXPECT_EQ(database.GetTriangleCount(), 1);
    // Start (4, 0) = 3, end (0, 4) = 2, apex (0, 0) = 1, foot (2, 2) = 2.5.
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(0.5f, 0.5f))), 2.5f * 0.25f + 1.0f * 0.75f);
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(3.0f, 0.5f))),
                    2.5f * 0.25f + 3.0f * 0.625f + 0.125f);
    // (1, 3) lies on the triangle's long edge, yet the lookup goes by the upper cell's empty list
    // alone.
    EXPECT_FLOAT_EQ(Red(database.CalculateValueAt(mlVector2D(1.0f, 3.0f))), -3.0f); // cell lists nothing
    EXPECT_TRUE(SameResponse(database.GetDefaultValue(), Level(-3.0f)));
}
