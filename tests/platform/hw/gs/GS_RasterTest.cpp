#include "platform/hw/gs/GS_Raster.h"

#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "tests/platform/hw/gs/GS_DrawFixture.h"
#include "tests/platform/hw/gs/GS_TestHelpers.h"
#include "tools/GS_GameFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{

// A local memory of its own, drawn through a synthesiser by a rasteriser with the given threads.
struct DrawnMemoryParts
{
    std::unique_ptr<gsLocalMemory> memory;
    std::unique_ptr<gsSynthesizer> gs;
    std::unique_ptr<gsRasterizer> raster;
};

DrawnMemoryParts DrawnMemory(int threads)
{
    DrawnMemoryParts parts;
    parts.memory = std::make_unique<gsLocalMemory>();
    parts.gs = std::make_unique<gsSynthesizer>(*parts.memory, nullptr);
    parts.raster = std::make_unique<gsRasterizer>();
    parts.raster->SetThreadCount(threads);
    parts.gs->SetDrawHook(parts.raster.get());
    return parts;
}

// The bytes of a drawn memory, its drawing finished, read in place: a copy of the 4 MiB would cost more
// than the drawing.
struct DrawnBytes
{
    std::unique_ptr<gsLocalMemory> memory;

    const uint8_t* data() const { return memory->Bytes(); }
    size_t size() const { return gsLocalMemory::c_bytes; }
};

DrawnBytes BytesOf(std::unique_ptr<gsLocalMemory> memory)
{
    (void)memory->Bytes();
    return DrawnBytes{std::move(memory)};
}

class gsRasterizerTest : public gsTest::DrawFixture
{
protected:
    struct Point
    {
        int x, y; // 1/16 pixel
    };

    void Triangle(Point a, Point b, Point c, uint32_t prim = gs::TRIANGLE)
    {
        Prim(prim);
        Vertex(a.x, a.y);
        Vertex(b.x, b.y);
        Vertex(c.x, c.y);
    }

    // A square of 32-bit texels (size across) sent to block, one page wide, by a host-to-local transfer.
    void UploadTexels32(uint32_t block, uint32_t size, const std::vector<uint32_t>& texels)
    {
        sceGsBitbltbuf buf = {};
        buf.DBP = block;
        buf.DBW = 1;
        sceGsTrxreg reg = {};
        reg.RRW = size;
        reg.RRH = size;
        Reg(gs::BITBLTBUF, gsRegisterValue(buf));
        Reg(gs::TRXPOS, 0);
        Reg(gs::TRXREG, gsRegisterValue(reg));
        Reg(gs::TRXDIR, 0);
        m_gs->WriteImage(reinterpret_cast<const uint8_t*>(texels.data()), texels.size() * 4);
    }

    // A textured sprite over the whole frame, its UV from 0 to uv16 (1/16 texel) both ways.
    void UvSpriteOverTheFrame(uint32_t uv16)
    {
        m_primFlags = 0x10 | 0x100;
        Prim(gs::SPRITE | m_primFlags);
        Uv(0, 0);
        Vertex(0, 0);
        Uv(uv16, uv16);
        Vertex(c_size * 16, c_size * 16);
    }

    // A 32-bit square texture of 2^logSize texels at block, one page wide, drawn as a decal with its alpha.
    void DecalTexture32(uint32_t block, uint32_t logSize)
    {
        sceGsTex0 tex0 = {};
        tex0.TBP0 = block;
        tex0.TBW = 1;
        tex0.PSM = gs::PSMCT32;
        tex0.TW = logSize;
        tex0.TH = logSize;
        tex0.TCC = 1;
        tex0.TFX = 1;
        Reg(gs::TEX0_1, gsRegisterValue(tex0));
    }

    // The coverage rule written per pixel: centre inside all three edges, or on an edge that is a left
    // edge or a horizontal top edge.
    static bool ReferenceInside(Point a, Point b, Point c, int px, int py)
    {
        const Point v[3] = {a, b, c};
        int64_t area = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(c.x - a.x) * (b.y - a.y);
        if (area == 0)
            return false;
        for (int e = 0; e < 3; ++e)
        {
            Point p = v[e], q = v[(e + 1) % 3];
            // Cross product of the edge with the vector to the centre, signed so that inside is positive.
            int64_t edge = int64_t(q.x - p.x) * (16 * py - p.y) - int64_t(q.y - p.y) * (16 * px - p.x);
            if (area < 0)
                edge = -edge;
            if (edge > 0)
                continue;
            if (edge < 0)
                return false;
            // On the edge: the interior lies to the right (left edge) or below (top edge).
            int64_t dx = (area > 0 ? 1 : -1) * (q.x - p.x);
            int64_t dy = (area > 0 ? 1 : -1) * (q.y - p.y);
            bool leftEdge = -dy > 0;
            bool topEdge = dy == 0 && dx > 0;
            if (!leftEdge && !topEdge)
                return false;
        }
        return true;
    }

    void ExpectReferenceCoverage(Point a, Point b, Point c)
    {
        ClearMemory();
        Colour(255, 255, 255, 0x80);
        Triangle(a, b, c);
        for (int y = 0; y < c_size; ++y)
            for (int x = 0; x < c_size; ++x)
                ASSERT_EQ(Pixel(x, y) != 0, ReferenceInside(a, b, c, x, y))
                    << "pixel " << x << "," << y << " of (" << a.x << "," << a.y << ") (" << b.x << "," << b.y
                    << ") (" << c.x << "," << c.y << ")";
    }
};

TEST_F(gsRasterizerTest, TriangleCoversCentresWithTopLeftRule)
{
    // Legs of 8 pixels on the axes: centres with x + y <= 7; the hypotenuse is a right edge.
    Colour(255, 255, 255, 0x80);
    Triangle({0, 0}, {128, 0}, {0, 128});
    EXPECT_EQ(Covered(), 36);
    EXPECT_NE(Pixel(0, 7), 0u);
    EXPECT_NE(Pixel(7, 0), 0u);
    EXPECT_EQ(Pixel(8, 0), 0u);
    EXPECT_EQ(Pixel(4, 4), 0u);

    // Either winding draws the same pixels.
    ClearMemory();
    Triangle({0, 0}, {0, 128}, {128, 0});
    EXPECT_EQ(Covered(), 36);

    // A zero-area triangle draws nothing.
    ClearMemory();
    Triangle({0, 0}, {64, 64}, {128, 128});
    EXPECT_EQ(Covered(), 0);
}

TEST_F(gsRasterizerTest, TrianglesMatchTheRuleAtSubpixelPositions)
{
    const Point cases[][3] = {
        {{8, 8}, {500, 40}, {200, 700}},
        {{0, 0}, {1023, 0}, {0, 1023}},          // touching the frame's far corner
        {{100, 3}, {101, 900}, {90, 450}},       // a sliver
        {{-200, -100}, {1200, 300}, {50, 1400}}, // beyond the frame on all sides
        {{160, 160}, {480, 160}, {320, 480}},    // horizontal top edge
        {{160, 480}, {480, 480}, {320, 160}},    // horizontal bottom edge
        {{17, 33}, {18, 34}, {600, 35}},         // nearly degenerate
    };
    for (const auto& t : cases)
        ExpectReferenceCoverage(t[0], t[1], t[2]);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-64, 64 * 16 + 64);
    for (int i = 0; i < 60; ++i)
        ExpectReferenceCoverage({coordinate(random), coordinate(random)},
                                {coordinate(random), coordinate(random)},
                                {coordinate(random), coordinate(random)});
}

// A triangle of a few pixels is drawn only when it covers a centre, on one thread or listed for the
// drawing threads: the centres on each kind of edge, a vertex on a centre, and tiny triangles at eighths
// of a pixel, against the rule.
TEST_F(gsRasterizerTest, TrianglesOfAFewPixelsCoverTheCentresOfTheRuleOnAnyThreads)
{
    const Point cases[][3] = {
        {{32, 24}, {32, 56}, {56, 40}}, // centres on a vertical left edge
        {{48, 24}, {48, 56}, {24, 40}}, // on a vertical right edge
        {{24, 32}, {56, 32}, {40, 46}}, // on a horizontal top edge
        {{24, 48}, {56, 48}, {40, 34}}, // on a horizontal bottom edge
        {{32, 32}, {44, 36}, {36, 44}}, // a vertex on a centre
        {{33, 33}, {47, 34}, {34, 47}}, // a box of four centres, none inside
        {{40, 33}, {47, 40}, {40, 47}}, // a box of one column, no centre inside
        {{32, 16}, {48, 32}, {32, 48}}, // centres on a diagonal right edge
        {{48, 16}, {48, 48}, {32, 32}}, // on a diagonal left edge
    };
    for (int threads : {1, 4})
    {
        SCOPED_TRACE(threads);
        m_raster.SetThreadCount(threads);
        for (const auto& t : cases)
            ExpectReferenceCoverage(t[0], t[1], t[2]);

        std::mt19937 random(11);
        std::uniform_int_distribution<int> corner(0, 60), offset(0, 5);
        for (int i = 0; i < 200; ++i)
        {
            const int x = corner(random) * 16, y = corner(random) * 16;
            ExpectReferenceCoverage({x + offset(random) * 8, y + offset(random) * 8},
                                    {x + offset(random) * 8, y + offset(random) * 8},
                                    {x + offset(random) * 8, y + offset(random) * 8});
        }
    }
}

TEST_F(gsRasterizerTest, SharedEdgesDrawEachPixelOnce)
{
    // A fan of triangles around an off-centre point, added into the frame with Cs + Cd: every centre
    // inside the outline is drawn exactly once, none twice, on the shared edges included.
    Reg(gs::ALPHA_1, Alpha(0, 2, 2, 1, 0x80));
    const Point outline[] = {{40, 30}, {700, 70}, {990, 500}, {800, 980}, {300, 1000}, {20, 600}};
    const Point centre = {413, 517};
    const int n = 6;
    Colour(1, 0, 0, 0x80);
    for (int i = 0; i < n; ++i)
        Triangle(centre, outline[i], outline[(i + 1) % n], gs::TRIANGLE | 0x40);
    // Also a strip of quads sharing slanted edges: boundary k runs from top[k] to bottom[k].
    auto top = [](int k) { return Point{k * 100 + 3 + 7 * (k % 3), 0}; };
    auto bottom = [](int k) { return Point{k * 100 + 3 - 5 * (k % 2), 1020}; };
    Colour(0, 1, 0, 0x80);
    Prim(gs::TRIANGLE_STRIP | 0x40);
    for (int k = 0; k <= 8; ++k)
    {
        Vertex(top(k).x, top(k).y);
        Vertex(bottom(k).x, bottom(k).y);
    }
    int inside = 0;
    for (int y = 0; y < c_size; ++y)
        for (int x = 0; x < c_size; ++x)
        {
            uint32_t p = Pixel(x, y);
            ASSERT_LE(p & 0xFF, 1u) << x << "," << y;
            ASSERT_LE((p >> 8) & 0xFF, 1u) << x << "," << y;
            // Strictly inside the outline (all outer edges positive): exactly once.
            bool strictly = true;
            for (int i = 0; i < n; ++i)
            {
                Point a = outline[i], b = outline[(i + 1) % n];
                int64_t e = int64_t(b.x - a.x) * (16 * y - a.y) - int64_t(b.y - a.y) * (16 * x - a.x);
                strictly = strictly && e > 0;
            }
            if (strictly)
            {
                ASSERT_EQ(p & 0xFF, 1u) << "gap at " << x << "," << y;
                ++inside;
            }
        }
    EXPECT_GT(inside, 2000);
    // The strip covers columns 0 to 49 without gaps between its quads.
    for (int y = 2; y < 62; ++y)
        for (int x = 1; x < 48; ++x)
            ASSERT_EQ((Pixel(x, y) >> 8) & 0xFF, 1u) << "strip gap at " << x << "," << y;
}

TEST_F(gsRasterizerTest, SpritesCoverHalfOpenRectanglesInEitherCornerOrder)
{
    Colour(9, 9, 9, 0x80);
    Prim(gs::SPRITE);
    Vertex(2 * 16 + 8, 3 * 16); // x from 2.5: first centre 3
    Vertex(6 * 16, 5 * 16 + 1); // to 6 (excluded), y 3 to 5.06: rows 3, 4, 5
    EXPECT_EQ(Covered(), 3 * 3);
    EXPECT_NE(Pixel(3, 3), 0u);
    EXPECT_NE(Pixel(5, 5), 0u);
    EXPECT_EQ(Pixel(6, 5), 0u);
    EXPECT_EQ(Pixel(2, 3), 0u);

    ClearMemory();
    Vertex(10 * 16, 10 * 16);
    Vertex(4 * 16, 8 * 16);
    EXPECT_EQ(Covered(), 6 * 2);
    EXPECT_NE(Pixel(4, 8), 0u);
    EXPECT_EQ(Pixel(10, 9), 0u);

    // The sprite takes the second vertex's colour.
    ClearMemory();
    Colour(1, 2, 3, 4);
    Vertex(0, 0);
    Colour(5, 6, 7, 8);
    Vertex(16, 16);
    EXPECT_EQ(Pixel(0, 0), 0x08070605u);
}

TEST_F(gsRasterizerTest, LinesDrawFromTheFirstVertexUpToTheSecond)
{
    Colour(1, 0, 0, 0x80);
    Prim(gs::LINE);
    Vertex(2 * 16, 3 * 16);
    Vertex(10 * 16, 3 * 16);
    EXPECT_EQ(Covered(), 8);
    EXPECT_NE(Pixel(2, 3), 0u);
    EXPECT_NE(Pixel(9, 3), 0u);
    EXPECT_EQ(Pixel(10, 3), 0u);

    // A shallow diagonal: one pixel a column, rounded to the nearest row.
    ClearMemory();
    Vertex(0, 0);
    Vertex(16 * 16, 4 * 16);
    EXPECT_EQ(Covered(), 16);
    for (int x = 0; x < 16; ++x)
        EXPECT_NE(Pixel(x, (4 * x + 7) / 16), 0u) << x;

    // A steep line going up: one pixel a row, from the first vertex's row down to the second's excluded.
    ClearMemory();
    Vertex(5 * 16, 20 * 16);
    Vertex(7 * 16, 10 * 16);
    EXPECT_EQ(Covered(), 10);
    EXPECT_NE(Pixel(5, 20), 0u);
    EXPECT_EQ(Pixel(7, 10), 0u);

    // A closed strip drawn with additive blending draws each joint once.
    ClearMemory();
    Reg(gs::ALPHA_1, Alpha(0, 2, 2, 1, 0x80));
    Prim(gs::LINE_STRIP | 0x40);
    Vertex(4 * 16, 4 * 16);
    Vertex(30 * 16, 9 * 16);
    Vertex(20 * 16, 40 * 16);
    Vertex(4 * 16, 4 * 16);
    EXPECT_EQ(Pixel(4, 4), 1u | 0x80000000u);
    EXPECT_EQ(Pixel(30, 9), 1u | 0x80000000u);
    EXPECT_EQ(Pixel(20, 40), 1u | 0x80000000u);
}

TEST_F(gsRasterizerTest, PointsDrawTheNearestPixel)
{
    Colour(3, 0, 0, 0x80);
    Prim(gs::POINT);
    Vertex(5 * 16, 6 * 16);
    Vertex(10 * 16 + 8, 6 * 16 + 9); // halves round down, more than half rounds up
    EXPECT_EQ(Covered(), 2);
    EXPECT_NE(Pixel(5, 6), 0u);
    EXPECT_NE(Pixel(10, 7), 0u);
}

TEST_F(gsRasterizerTest, GouraudColourFollowsThePlaneAndFlatTakesTheLastVertex)
{
    // Red grows with x, green with y, over a right triangle whose legs are 32 pixels.
    Prim(gs::TRIANGLE | 0x08);
    Colour(0, 0, 50, 0x80);
    Vertex(0, 0);
    Colour(255, 0, 50, 0x80);
    Vertex(32 * 16, 0);
    Colour(0, 255, 50, 0x80);
    Vertex(0, 32 * 16);
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x + y < 32; x += 3)
        {
            uint32_t p = Pixel(x, y);
            EXPECT_NEAR(static_cast<double>(p & 0xFF), 255.0 * x / 32, 1.0) << x << "," << y;
            EXPECT_NEAR(static_cast<double>((p >> 8) & 0xFF), 255.0 * y / 32, 1.0) << x << "," << y;
            EXPECT_EQ((p >> 16) & 0xFF, 50u);
        }
    EXPECT_EQ(Pixel(0, 0), 0x80320000u);

    ClearMemory();
    Prim(gs::TRIANGLE);
    Colour(10, 0, 0, 0x80);
    Vertex(0, 0);
    Colour(20, 0, 0, 0x80);
    Vertex(32 * 16, 0);
    Colour(30, 40, 50, 0x60);
    Vertex(0, 32 * 16);
    EXPECT_EQ(Pixel(1, 1), 0x6032281Eu);
    EXPECT_EQ(Pixel(20, 2), 0x6032281Eu);
}

TEST_F(gsRasterizerTest, DepthIsExactForThirtyTwoBitsAndClampsToItsFormat)
{
    SetDepth(gs::PSMZ32, false);
    Colour(1, 1, 1, 0x80);
    // A flat triangle at the top of the 32-bit range writes exactly that value.
    Prim(gs::TRIANGLE);
    Vertex(0, 0, 0xFFFFFFFFu);
    Vertex(64 * 16, 0, 0xFFFFFFFFu);
    Vertex(0, 64 * 16, 0xFFFFFFFFu);
    EXPECT_EQ(Depth(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(Depth(0, 62), 0xFFFFFFFFu);

    // A slope of 2^24 + 3 a pixel: every pixel lands within one of the exact value.
    const double slope = 16777219.0;
    Prim(gs::TRIANGLE);
    Vertex(0, 0, 0x10000000u);
    Vertex(64 * 16, 0, static_cast<uint32_t>(0x10000000u + 64 * slope));
    Vertex(0, 64 * 16, 0x10000000u);
    for (int x = 0; x < 60; x += 7)
        EXPECT_NEAR(static_cast<double>(Depth(x, 3)), 0x10000000u + x * slope, 1.0) << x;

    // 24- and 16-bit buffers clamp depth to their range.
    SetDepth(gs::PSMZ24, false);
    Prim(gs::SPRITE);
    Vertex(0, 0, 0x12345678u);
    Vertex(16, 16, 0x12345678u);
    EXPECT_EQ(Depth(0, 0), 0xFFFFFFu);
    SetDepth(gs::PSMZ16S, false);
    Vertex(0, 0, 0x10000u);
    Vertex(16, 16, 0x10000u);
    EXPECT_EQ(Depth(0, 0), 0xFFFFu);
}

TEST_F(gsRasterizerTest, TextureCoordinatesArePerspectiveCorrect)
{
    // A 64 x 64 texture whose texel (u, v) holds u | v << 8.
    for (uint32_t v = 0; v < 64; ++v)
        for (uint32_t u = 0; u < 64; ++u)
            m_memory->WritePixel(gs::PSMCT32, u, v, c_textureBlock, 1, u | v << 8 | 0x80000000u);
    DecalTexture32(c_textureBlock, 6);
    // Q 1 at the left, 0.25 at the right; S/Q runs 0 to 1 across.
    Prim(gs::TRIANGLE_STRIP | 0x10);
    Colour(128, 128, 128, 0x80, 1.0f);
    St(0, 0);
    Vertex(0, 0);
    Colour(128, 128, 128, 0x80, 0.25f);
    St(0.25f, 0);
    Vertex(64 * 16, 0);
    Colour(128, 128, 128, 0x80, 1.0f);
    St(0, 1);
    Vertex(0, 64 * 16);
    Colour(128, 128, 128, 0x80, 0.25f);
    St(0.25f, 1);
    Vertex(64 * 16, 64 * 16);
    for (int x = 0; x < 64; x += 5)
    {
        // S, T and Q are planes over the screen: s = 0.25 x / 64, t = y / 64, q = 1 - 0.75 x / 64.
        double s = 0.25 * x / 64.0;
        double t = 20 / 64.0;
        double q = 1.0 - 0.75 * x / 64.0;
        EXPECT_NEAR(static_cast<int>(Pixel(x, 20) & 0xFF), std::floor(s / q * 64.0), 1) << x;
        EXPECT_NEAR(static_cast<int>((Pixel(x, 20) >> 8) & 0xFF), std::fmod(std::floor(t / q * 64.0), 64.0),
                    1)
            << x;
    }
}

TEST_F(gsRasterizerTest, ContextTwoAndPrmodeSupplyTheState)
{
    // Context 2 draws into its own frame with its own offset.
    sceGsFrame f = {};
    f.FBP = 8; // block 256
    f.FBW = 1;
    Reg(gs::FRAME_2, gsRegisterValue(f));
    Reg(gs::XYOFFSET_2, (c_offset + 64) | static_cast<uint64_t>(c_offset + 64) << 32);
    Reg(gs::SCISSOR_2, Scissor(0, 63, 0, 63));
    Reg(gs::TEST_2, Test(1, 0, 0, 1, false));
    Reg(gs::ZBUF_2, 1ull << 32);
    Colour(7, 7, 7, 0x80);
    Prim(gs::SPRITE | 0x200);
    Vertex(4 * 16, 4 * 16);
    Vertex(6 * 16, 6 * 16);
    EXPECT_EQ(Covered(), 0);
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, 0, 0, 256, 1), 0x80070707u);
    EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, 2, 0, 256, 1), 0u);

    // With PRMODECONT 0 the attributes (here the context bit and ABE) come from PRMODE.
    Reg(gs::PRMODECONT, 0);
    Reg(gs::PRMODE, 0x40);
    Reg(gs::ALPHA_1, Alpha(0, 2, 2, 1, 0x80));
    Prim(gs::SPRITE | 0x200);
    Colour(5, 0, 0, 0x80);
    Vertex(0, 0);
    Vertex(16, 16);
    Vertex(0, 0);
    Vertex(16, 16);
    EXPECT_EQ(Pixel(0, 0) & 0xFF, 10u);
}

TEST_F(gsRasterizerTest, ScissorAndScanMaskLimitThePixels)
{
    Reg(gs::SCISSOR_1, Scissor(10, 19, 5, 8));
    Colour(1, 1, 1, 0x80);
    Sprite(0, 0, 64, 64);
    EXPECT_EQ(Covered(), 10 * 4);
    EXPECT_NE(Pixel(10, 5), 0u);
    EXPECT_NE(Pixel(19, 8), 0u);
    EXPECT_EQ(Pixel(20, 8), 0u);

    // Triangles, lines and points keep to the scissor too.
    ClearMemory();
    Prim(gs::TRIANGLE);
    Vertex(0, 0);
    Vertex(64 * 16, 0);
    Vertex(0, 64 * 16);
    Prim(gs::LINE);
    Vertex(0, 6 * 16);
    Vertex(64 * 16, 6 * 16);
    Prim(gs::POINT);
    Vertex(30 * 16, 30 * 16);
    EXPECT_EQ(Covered(), 10 * 4);

    // SCANMSK 2 skips even rows, 3 odd rows.
    ClearMemory();
    Reg(gs::SCISSOR_1, Scissor(0, 63, 0, 63));
    Reg(gs::SCANMSK, 2);
    Sprite(0, 0, 4, 4);
    EXPECT_EQ(Pixel(0, 0), 0u);
    EXPECT_NE(Pixel(0, 1), 0u);
    Reg(gs::SCANMSK, 3);
    Sprite(8, 0, 12, 4);
    EXPECT_NE(Pixel(8, 0), 0u);
    EXPECT_EQ(Pixel(8, 1), 0u);
    EXPECT_EQ(Covered(), 16);
}

TEST_F(gsRasterizerTest, CountsPixelsAndPrimitives)
{
    Colour(1, 1, 1, 0x80);
    Sprite(0, 0, 8, 8);
    Sprite(0, 0, 2, 3);
    EXPECT_EQ(m_raster.Pixels(), 70u);
    EXPECT_EQ(m_raster.Primitives(), 2u);
    m_raster.ResetCounters();
    EXPECT_EQ(m_raster.Pixels(), 0u);
}

// Scenes drawn on a fresh synthesiser, whose local memory must come out the same bytes for every
// thread count.
struct ThreadedScene
{
    const char* name;
    std::function<void(gsSynthesizer& gs, gsLocalMemory& memory)> draw;
};

uint64_t Frame(uint32_t fbp, uint32_t fbw, uint32_t psm)
{
    sceGsFrame f = {};
    f.FBP = fbp;
    f.FBW = fbw;
    f.PSM = psm;
    return gsRegisterValue(f);
}

void Basics(gsSynthesizer& gs, uint64_t scissor)
{
    gs.WriteRegister(gs::XYOFFSET_1, 0);
    gs.WriteRegister(gs::SCISSOR_1, scissor);
    gs.WriteRegister(gs::PRMODECONT, 1);
    gs.WriteRegister(gs::COLCLAMP, 1);
    gs.WriteRegister(gs::TEST_1, 1u << 16 | 1u << 17); // depth always
    gs.WriteRegister(gs::ZBUF_1, 1ull << 32);          // no depth writes
}

void XyzPixel(gsSynthesizer& gs, uint32_t x, uint32_t y, uint32_t z = 0)
{
    gs.WriteRegister(gs::XYZ2,
                     (x * 16) | static_cast<uint64_t>(y * 16) << 16 | static_cast<uint64_t>(z) << 32);
}

// A texture at block 64 x 32 of 2^tw x 2^th texels (its table loaded from block 80 x 32 when indexed),
// its TCC, its texture function and its filter (nearest or bilinear) at random.
// ST of texture coordinates s and t (in textures) over q, as a vertex written with RGBAQ's q has them.
void WriteStq(gsSynthesizer& gs, float s, float t, float q)
{
    gs.WriteRegister(gs::ST, __builtin_bit_cast(uint32_t, s * q) |
                                 static_cast<uint64_t>(__builtin_bit_cast(uint32_t, t * q)) << 32);
}

// RGBAQ of a colour and q.
void WriteRgbaq(gsSynthesizer& gs, uint32_t rgba, float q)
{
    gs.WriteRegister(gs::RGBAQ, rgba | static_cast<uint64_t>(__builtin_bit_cast(uint32_t, q)) << 32);
}

void RandomTexture(gsSynthesizer& gs, std::mt19937& r, uint32_t tbw, uint32_t psm, uint32_t tw, uint32_t th,
                   bool indexed)
{
    sceGsTex0 tex0 = {};
    tex0.TBP0 = 64 * 32;
    tex0.TBW = tbw;
    tex0.PSM = psm;
    tex0.TW = tw;
    tex0.TH = th;
    tex0.TCC = r() % 2;
    tex0.TFX = r() % 4;
    tex0.CBP = 80 * 32;
    tex0.CLD = indexed ? 1 : 0;
    gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
    gs.WriteRegister(gs::TEX1_1, r() % 2 == 0 ? 1u << 5 | 1u << 6 : 0u);
}

// Dithering by a fixed matrix and a bilinear texture of 2^log2Size texels a side (alpha from its texels),
// its table loaded from cbp when it has one.
void DitheredBilinearTexture(gsSynthesizer& gs, uint32_t tbp0, uint32_t tbw, uint32_t psm, uint32_t log2Size,
                             uint32_t cbp)
{
    gs.WriteRegister(gs::DTHE, 1);
    gs.WriteRegister(gs::DIMX, 0x1537260437152604ull & 0x7777777777777777ull);
    gs.WriteRegister(gs::TEX0_1,
                     gsGameFrame::Tex0(tbp0, tbw, psm, log2Size, log2Size, 0, cbp, cbp != 0 ? 1 : 0));
    gs.WriteRegister(gs::TEX1_1, 1u << 5 | 1u << 6);
}

// A 16 x 16 8-bit texture at a page, each texel its own index.
void IndexTexture(gsLocalMemory& memory, uint32_t page)
{
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            memory.WritePixel(gs::PSMT8, x, y, page * 32, 2, x + 16 * y);
}

// A table of 256 opaque 32-bit colours at a page, entry e being e * step.
void Table(gsLocalMemory& memory, uint32_t page, auto step)
{
    for (uint32_t e = 0; e < 256; ++e)
        memory.WritePixel(gs::PSMCT32, e % 16, e / 16, page * 32, 1, 0x80000000u | step(e));
}

// The texture of IndexTexture, modulated and drawn through the table at tablePage.
sceGsTex0 IndexTextureTex0(uint32_t page, uint32_t tablePage)
{
    sceGsTex0 tex0 = {};
    tex0.TBP0 = page * 32;
    tex0.TBW = 2;
    tex0.PSM = gs::PSMT8;
    tex0.TW = 4;
    tex0.TH = 4;
    tex0.TCC = 1;
    tex0.TFX = 1;
    tex0.CBP = tablePage * 32;
    return tex0;
}

// A 64 x 256 32-bit pattern at page 0.
void Pattern(gsLocalMemory& memory)
{
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            memory.WritePixel(gs::PSMCT32, x, y, 0, 1, (x * 4) | (y << 8) | ((x ^ y) << 16) | 0x80000000u);
}

const ThreadedScene c_threadedScenes[] = {
    {"game frame",
     [](gsSynthesizer& gs, gsLocalMemory& memory)
     {
         gsGameFrame::LoadTextures(memory);
         gsGameFrame::Play(gs, gsGameFrame::Frame());
     }},
    {"a buffer copied one row down onto itself",
     [](gsSynthesizer& gs, gsLocalMemory& memory)
     {
         Pattern(memory);
         Basics(gs, 63ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 1, gs::PSMCT32));
         sceGsTex0 tex0 = {};
         tex0.TBW = 1;
         tex0.TW = 6;
         tex0.TH = 8;
         tex0.TCC = 1;
         tex0.TFX = 1;
         gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
         gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
         gs.WriteRegister(gs::UV, 0);
         XyzPixel(gs, 0, 1);
         gs.WriteRegister(gs::UV, 64 * 16 | (255ull * 16) << 16);
         XyzPixel(gs, 64, 256);
     }},
    {"sprites through more texture layouts than are kept at once",
     [](gsSynthesizer& gs, gsLocalMemory& memory)
     {
         // Each layout and width reads the pattern's pages in its own order; overlapping blended sprites
         // keep the order they were drawn in.
         Pattern(memory);
         Basics(gs, 255ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(100, 4, gs::PSMCT32));
         gs.WriteRegister(gs::ALPHA_1, 0x44);
         gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x40 | 0x100);
         gs.WriteRegister(gs::RGBAQ, 0x80808080);
         for (uint32_t i = 0; i < 96; ++i)
         {
             sceGsTex0 tex0 = {};
             tex0.TBW = 1 + (i * 7) % 20;
             tex0.PSM = i % 3 == 0 ? gs::PSMCT16 : gs::PSMCT32;
             tex0.TW = 6;
             tex0.TH = 6;
             tex0.TCC = 1;
             gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
             gs.WriteRegister(gs::UV, 0);
             XyzPixel(gs, (i * 13) % 192, (i * 29) % 192);
             gs.WriteRegister(gs::UV, 64 * 16 | (64ull * 16) << 16);
             XyzPixel(gs, (i * 13) % 192 + 64, (i * 29) % 192 + 64);
         }
     }},
    {"triangles drawn, then sampled as a texture",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         Basics(gs, 255ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
         gs.WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8);
         std::mt19937 random(7);
         for (int i = 0; i < 40; ++i)
         {
             gs.WriteRegister(gs::RGBAQ, random() & 0x7FFFFFFF);
             XyzPixel(gs, random() % 256, random() % 256);
         }
         gs.WriteRegister(gs::FRAME_1, Frame(64, 4, gs::PSMCT32));
         sceGsTex0 tex0 = {};
         tex0.TBW = 4;
         tex0.TW = 8;
         tex0.TH = 8;
         tex0.TCC = 1;
         gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
         gs.WriteRegister(gs::TEX1_1, 1u << 5 | 1u << 6);
         gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
         gs.WriteRegister(gs::RGBAQ, 0x80808080);
         gs.WriteRegister(gs::UV, 8 | 8ull << 16);
         XyzPixel(gs, 0, 0);
         gs.WriteRegister(gs::UV, (255 * 16 + 8) | (255ull * 16 + 8) << 16);
         XyzPixel(gs, 200, 230);
     }},
    {"depth in the frame's memory through another layout",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         Basics(gs, 127ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 2, gs::PSMCT32));
         gs.WriteRegister(gs::ZBUF_1, (gs::PSMZ16 & 15ull) << 24);
         gs.WriteRegister(gs::TEST_1, 1u << 16 | 2u << 17);
         gs.WriteRegister(gs::PRIM, gs::TRIANGLE | 0x8);
         std::mt19937 random(11);
         for (int i = 0; i < 30; ++i)
         {
             gs.WriteRegister(gs::RGBAQ, random() & 0x7FFFFFFF);
             XyzPixel(gs, random() % 128, random() % 256, random() & 0xFFFF);
         }
     }},
    {"lines and points across the bands",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         Basics(gs, 255ull << 16 | 511ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT16));
         gs.WriteRegister(gs::DTHE, 1);
         gs.WriteRegister(gs::DIMX, 0x1234567012345670ull);
         gs.WriteRegister(gs::PRIM, gs::LINE_STRIP | 0x8);
         std::mt19937 random(13);
         for (int i = 0; i < 40; ++i)
         {
             gs.WriteRegister(gs::RGBAQ, random() & 0x7FFFFFFF);
             XyzPixel(gs, random() % 256, random() % 512);
         }
         gs.WriteRegister(gs::PRIM, gs::POINT);
         for (int i = 0; i < 200; ++i)
             XyzPixel(gs, random() % 256, random() % 512);
     }},
    {"tables loaded again while textured primitives are queued",
     [](gsSynthesizer& gs, gsLocalMemory& memory)
     {
         // A 16 x 16 8-bit texture at page 8; tables at pages 10 and 11, one of them drawn over.
         IndexTexture(memory, 8);
         Table(memory, 10, [](uint32_t e) { return e * 0x010203u; });
         Table(memory, 11, [](uint32_t e) { return (255 - e) * 0x030201u; });
         Basics(gs, 255ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
         gs.WriteRegister(gs::TEX1_1, 0);
         for (uint32_t i = 0; i < 96; ++i)
         {
             if (i == 48)
             {
                 // Table page 11 drawn over by a queued sprite, then loaded from.
                 gs.WriteRegister(gs::FRAME_1, Frame(11, 1, gs::PSMCT32));
                 gs.WriteRegister(gs::PRIM, gs::SPRITE);
                 gs.WriteRegister(gs::RGBAQ, 0x80102030);
                 XyzPixel(gs, 0, 0);
                 XyzPixel(gs, 8, 8);
                 gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
             }
             sceGsTex0 tex0 = IndexTextureTex0(8, 10 + i % 2);
             tex0.CLD = 1;
             gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
             gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
             const uint32_t x = i % 8 * 32, y = i / 8 * 20;
             gs.WriteRegister(gs::UV, 0);
             XyzPixel(gs, x, y);
             gs.WriteRegister(gs::UV, 16 * 16 | (16ull * 16) << 16);
             XyzPixel(gs, x + 32, y + 40);
         }
     }},
    {"more blended sprites than the queue holds, most of them in one band",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         Basics(gs, 255ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
         gs.WriteRegister(gs::ALPHA_1, 0x44);
         gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x40);
         std::mt19937 random(19);
         for (int i = 0; i < 3000; ++i)
         {
             const uint32_t x = random() % 240, y = i % 10 == 0 ? random() % 240 : random() % 6;
             gs.WriteRegister(gs::RGBAQ, random() & 0xFFFFFFFF);
             XyzPixel(gs, x, y);
             XyzPixel(gs, x + 16, y + 3);
         }
     }},
    {"a frame read back as 8-bit texels, row for row, from pages drawn in other bands",
     [](gsSynthesizer& gs, gsLocalMemory& memory)
     {
         Table(memory, 100, [](uint32_t e) { return e * 0x030507u; });
         // Triangles in rows 0-31, columns 128-255 of a 256-wide 32-bit frame: pages 2 and 3. Seen as
         // 8-bit texels of the same width those pages hold rows 64-127, which a sprite copies row for row.
         Basics(gs, 255ull << 16 | 127ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
         gs.WriteRegister(gs::PRIM, gs::TRIANGLE | 0x8 | 0x40);
         gs.WriteRegister(gs::ALPHA_1, 0x44);
         std::mt19937 random(23);
         for (int i = 0; i < 600; ++i)
         {
             gs.WriteRegister(gs::RGBAQ, random() & 0xFFFFFFFF);
             XyzPixel(gs, 128 + random() % 128, random() % 32);
         }
         gs.WriteRegister(gs::FRAME_1, Frame(64, 4, gs::PSMCT32));
         sceGsTex0 tex0 = {};
         tex0.TBW = 4;
         tex0.PSM = gs::PSMT8;
         tex0.TW = 8;
         tex0.TH = 7;
         tex0.TCC = 1;
         tex0.TFX = 1;
         tex0.CBP = 100 * 32;
         tex0.CLD = 1;
         gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
         gs.WriteRegister(gs::TEX1_1, 0);
         gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
         gs.WriteRegister(gs::UV, 0 | (64ull * 16) << 16);
         XyzPixel(gs, 0, 64);
         gs.WriteRegister(gs::UV, 256 * 16 | (128ull * 16) << 16);
         XyzPixel(gs, 256, 128);
     }},
    {"transfers in and out around queued drawing",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         std::mt19937 random(29);
         // A 32-bit rectangle at (x, y) of the buffer at page, from random bytes.
         auto transferIn =
             [&](uint32_t page, uint32_t bw, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
         {
             sceGsBitbltbuf buf = {};
             buf.DBP = page * 32;
             buf.DBW = bw;
             sceGsTrxreg reg = {};
             reg.RRW = width;
             reg.RRH = height;
             gs.WriteRegister(gs::BITBLTBUF, gsRegisterValue(buf));
             gs.WriteRegister(gs::TRXPOS, static_cast<uint64_t>(x) << 32 | static_cast<uint64_t>(y) << 48);
             gs.WriteRegister(gs::TRXREG, gsRegisterValue(reg));
             gs.WriteRegister(gs::TRXDIR, 0);
             std::vector<uint8_t> bytes(width * height * 4);
             for (uint8_t& b : bytes)
                 b = static_cast<uint8_t>(random());
             gs.WriteImage(bytes.data(), bytes.size());
         };
         auto triangles = [&](int count)
         {
             gs.WriteRegister(gs::PRIM, gs::TRIANGLE | 0x8 | 0x40);
             for (int i = 0; i < 3 * count; ++i)
             {
                 gs.WriteRegister(gs::RGBAQ, random() & 0xFFFFFFFF);
                 XyzPixel(gs, random() % 256, random() % 256);
             }
         };
         auto sprite = [&](uint32_t x, uint32_t y)
         {
             gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x40 | 0x100);
             gs.WriteRegister(gs::UV, 0);
             XyzPixel(gs, x, y);
             gs.WriteRegister(gs::UV, 64 * 16 | (64ull * 16) << 16);
             XyzPixel(gs, x + 64, y + 64);
         };
         Basics(gs, 255ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
         gs.WriteRegister(gs::ALPHA_1, 0x44);
         sceGsTex0 tex0 = {};
         tex0.TBP0 = 40 * 32;
         tex0.TBW = 1;
         tex0.TW = 6;
         tex0.TH = 6;
         tex0.TCC = 1;
         gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
         triangles(150);
         transferIn(40, 1, 0, 0, 64, 64);  // memory no queued primitive uses
         transferIn(0, 4, 16, 24, 40, 30); // into the frame the triangles draw
         sprite(100, 20);                  // reads page 40
         triangles(50);
         transferIn(40, 1, 8, 8, 48, 40); // under the queued sprite's texture
         sprite(20, 150);
         triangles(50);
         // Out: a rectangle of the frame, read back into another part of memory.
         sceGsBitbltbuf buf = {};
         buf.SBW = 4;
         sceGsTrxreg reg = {};
         reg.RRW = 64;
         reg.RRH = 32;
         gs.WriteRegister(gs::BITBLTBUF, gsRegisterValue(buf));
         gs.WriteRegister(gs::TRXPOS, 96 | 100ull << 16);
         gs.WriteRegister(gs::TRXREG, gsRegisterValue(reg));
         gs.WriteRegister(gs::TRXDIR, 1);
         std::vector<uint8_t> out(64 * 32 * 4);
         ASSERT_EQ(gs.ReadImage(out.data(), out.size()), out.size());
         gs.WriteRegister(gs::TRXDIR, 3);
         sceGsBitbltbuf back = {};
         back.DBP = 48 * 32;
         back.DBW = 1;
         gs.WriteRegister(gs::BITBLTBUF, gsRegisterValue(back));
         gs.WriteRegister(gs::TRXPOS, 0);
         gs.WriteRegister(gs::TRXREG, gsRegisterValue(reg));
         gs.WriteRegister(gs::TRXDIR, 0);
         gs.WriteImage(out.data(), out.size());
     }},
    {"a 16-bit frame drawn over again through a 32-bit layout of its pages",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         // 16-bit pages hold 64 rows, more than a band; seen as 32-bit pixels, a page holds 32 rows.
         // Blending reads back what the other layout wrote.
         Basics(gs, 255ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::ALPHA_1, 0x44);
         std::mt19937 random(31);
         for (uint32_t psm : {gs::PSMCT16, gs::PSMCT32, gs::PSMCT16})
         {
             gs.WriteRegister(gs::FRAME_1, Frame(0, 4, psm));
             gs.WriteRegister(gs::PRIM, gs::TRIANGLE | 0x8 | 0x40);
             for (int i = 0; i < 60; ++i)
             {
                 gs.WriteRegister(gs::RGBAQ, random() & 0xFFFFFFFF);
                 XyzPixel(gs, random() % 256, random() % 256);
             }
         }
     }},
    {"the table cleared by a reset between textured primitives",
     [](gsSynthesizer& gs, gsLocalMemory& memory)
     {
         // The texture at page 40, the table at page 50, both clear of the frame.
         IndexTexture(memory, 40);
         Table(memory, 50, [](uint32_t e) { return e * 0x010203u; });
         for (int pass = 0; pass < 2; ++pass)
         {
             if (pass == 1)
                 gs.Reset();
             Basics(gs, 255ull << 16 | 255ull << 48);
             gs.WriteRegister(gs::FRAME_1, Frame(0, 4, gs::PSMCT32));
             sceGsTex0 tex0 = IndexTextureTex0(40, 50);
             tex0.CLD = pass == 0 ? 1 : 0; // after the reset, the cleared table
             gs.WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
             gs.WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
             gs.WriteRegister(gs::UV, 0);
             XyzPixel(gs, 0, pass * 64);
             gs.WriteRegister(gs::UV, 16 * 16 | (16ull * 16) << 16);
             XyzPixel(gs, 200, pass * 64 + 60);
         }
     }},
    {"rows wider than their buffer",
     [](gsSynthesizer& gs, gsLocalMemory&)
     {
         Basics(gs, 511ull << 16 | 255ull << 48);
         gs.WriteRegister(gs::FRAME_1, Frame(0, 1, gs::PSMCT32));
         gs.WriteRegister(gs::ALPHA_1, 0x44);
         gs.WriteRegister(gs::PRIM, gs::TRIANGLE_FAN | 0x8 | 0x40);
         std::mt19937 random(17);
         for (int i = 0; i < 20; ++i)
         {
             gs.WriteRegister(gs::RGBAQ, random() & 0x7FFFFFFF);
             XyzPixel(gs, random() % 512, random() % 256);
         }
     }},
};

TEST_F(gsRasterizerTest, EveryThreadCountDrawsTheSameBytes)
{
    for (const ThreadedScene& scene : c_threadedScenes)
    {
        std::vector<uint8_t> first;
        uint64_t firstPixels = 0;
        // 32: more threads than processors, so that a band's owner is often waiting for one.
        for (int threads : {1, 2, 4, 8, 32})
        {
            auto [memory, gs, raster] = DrawnMemory(threads);
            scene.draw(*gs, *memory);
            uint64_t pixels = raster->Pixels();
            const uint8_t* bytes = memory->Bytes();
            if (threads == 1)
            {
                first.assign(bytes, bytes + gsLocalMemory::c_bytes);
                firstPixels = pixels;
                EXPECT_GT(pixels, 0u) << scene.name;
                continue;
            }
            EXPECT_EQ(pixels, firstPixels) << scene.name << ", " << threads << " threads";
            EXPECT_EQ(std::memcmp(bytes, first.data(), first.size()), 0)
                << scene.name << ", " << threads << " threads";
        }
    }
}

// A thread from outside that draws while it waits (the program's, while the GIF's feeding thread draws)
// takes bands beside the drawing threads: the same bytes and pixels as one thread gives, and the queue
// taken from it safely when the threads stop or change while it keeps asking.
TEST_F(gsRasterizerTest, AThreadDrawingWhileItWaitsDrawsTheSameBytes)
{
    uint64_t helped = 0;
    // Again, up to a limit, while the helper has drawn nothing: a loaded machine may not run it in time.
    for (int round = 0; round < 20 && helped == 0; ++round)
        for (const ThreadedScene& scene : c_threadedScenes)
        {
            auto [reference, referenceGs, referenceRaster] = DrawnMemory(1);
            scene.draw(*referenceGs, *reference);
            const uint64_t pixels = referenceRaster->Pixels();

            auto [memory, gs, raster] = DrawnMemory(4);
            std::atomic<bool> stop{false};
            std::atomic<uint64_t> drew{0};
            gsRasterizer* const shared = raster.get();
            std::thread helper(
                [&]
                {
                    while (!stop.load(std::memory_order_relaxed))
                        if (shared->DrawWhileWaiting())
                            drew.fetch_add(1, std::memory_order_relaxed);
                });
            scene.draw(*gs, *memory);
            EXPECT_EQ(raster->Pixels(), pixels) << scene.name;
            EXPECT_EQ(std::memcmp(memory->Bytes(), reference->Bytes(), gsLocalMemory::c_bytes), 0)
                << scene.name;
            // The queue goes and comes back under the helper's feet.
            raster->SetThreadCount(2);
            scene.draw(*gs, *memory);
            raster->SetThreadCount(1);
            stop.store(true);
            helper.join();
            helped += drew.load();
        }
    EXPECT_GT(helped, 0u);
}

// The span loops change for speed, never the pixels: the game frame's memory keeps the digest it had
// before they were specialised (FNV-1a over all 4 MiB).
TEST_F(gsRasterizerTest, GameFrameKeepsItsBytes)
{
    for (int threads : {1, 2, 8})
    {
        auto [memory, gs, raster] = DrawnMemory(threads);
        gsGameFrame::LoadTextures(*memory);
        gsGameFrame::Play(*gs, gsGameFrame::Frame());
        const uint8_t* bytes = memory->Bytes();
        uint64_t digest = 0xCBF29CE484222325ull;
        for (uint32_t i = 0; i < gsLocalMemory::c_bytes; ++i)
            digest = (digest ^ bytes[i]) * 0x100000001B3ull;
        EXPECT_EQ(digest, 0x593C6EC5D80435E1ull) << std::hex << digest << ", " << threads << " threads";
    }
}

// Triangles drawn stage by stage over runs of pixels give the bytes of the same triangles drawn one
// pixel after another (a destination alpha test that every pixel passes keeps them to that loop: the
// frame's alpha bits start clear and the strip's triangles never overlap), for
// random pipeline states: frame formats and masks, blending with PABE, dithering, clamping, alpha
// tests with every AFAIL, 32-bit and 8-bit textures, texture functions, filters, wrapping, STQ and UV
// coordinates, depth tests and writes, and untextured triangles of one colour.
TEST_F(gsRasterizerTest, StagedSpansGiveTheBytesOfPixelByPixelDrawing)
{
    // Every layout a frame or a depth buffer takes.
    static constexpr uint32_t c_framePsms[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMCT16S,
                                               gs::PSMZ32,  gs::PSMZ24,  gs::PSMZ16,  gs::PSMZ16S};
    static constexpr uint32_t c_depthPsms[] = {gs::PSMZ32, gs::PSMZ24, gs::PSMZ16, gs::PSMZ16S};
    std::mt19937 random(23);
    for (int round = 0; round < 120; ++round)
    {
        const uint32_t seed = static_cast<uint32_t>(random());
        auto draw = [seed](bool destinationTest)
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(1);
            const uint32_t framePsm = c_framePsms[r() % 8];
            const uint32_t depthPsm = c_depthPsms[r() % 4];
            // Frame with its alpha bits clear, depth and a 32 x 32 texture at random.
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(
                        framePsm, x, y, 0, 1,
                        r() & (framePsm == gs::PSMCT32 || framePsm == gs::PSMZ32 ? 0x7FFFFFFFu : 0x7FFFu));
                    memory->WritePixel(depthPsm, x, y, 32 * 32, 1, r());
                }
            // The texture in 32-bit colours or in 8- or 4-bit indices through a 32-bit table.
            const uint32_t choice = r() % 4;
            const bool indexed = choice != 0;
            const uint32_t texturePsm = choice == 0 ? gs::PSMCT32 : (choice == 3 ? gs::PSMT4 : gs::PSMT8);
            for (uint32_t y = 0; y < 32; ++y)
                for (uint32_t x = 0; x < 32; ++x)
                    memory->WritePixel(texturePsm, x, y, 64 * 32, indexed ? 2 : 1, r());
            for (uint32_t e = 0; e < 256; ++e)
                memory->WritePixel(gs::PSMCT32, e % 16, e / 16, 80 * 32, 1, r());
            Basics(*gs, 63ull << 16 | 63ull << 48);
            gs->WriteRegister(gs::FRAME_1,
                              Frame(0, 1, framePsm) | (r() % 4 == 0 ? (r() & 0xFF00FF00ull) << 32 : 0));
            gs->WriteRegister(gs::ZBUF_1, 32 | (depthPsm & 15ull) << 24 | (r() % 3 == 0 ? 1ull << 32 : 0));
            const uint64_t test = (r() % 3 != 0 ? 1u : 0u) | (r() % 8) << 1 | (r() % 256) << 4 |
                                  (r() % 4) << 12 | (destinationTest ? 1u << 14 : 0u) | 1u << 16 |
                                  (1 + r() % 3) << 17;
            gs->WriteRegister(gs::TEST_1, test);
            // In a quarter of the rounds one colour a triangle, untextured: half of those blend with the
            // frame's terms dropped (B and D 0), so that the frame is written without being read.
            const bool oneColour = r() % 4 == 0;
            const uint64_t unread = oneColour && r() % 2 == 0 ? 0x88 : 0;
            gs->WriteRegister(gs::ALPHA_1, ((r() & 0xFF) & (unread != 0 ? 0x33 : 0xFF)) | unread |
                                               (static_cast<uint64_t>(r() & 0xFF) << 32));
            gs->WriteRegister(gs::PABE, r() % 2);
            gs->WriteRegister(gs::COLCLAMP, r() % 4 != 0 ? 1 : 0);
            gs->WriteRegister(gs::DTHE, r() % 2);
            gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
            gs->WriteRegister(gs::FBA_1, r() % 4 == 0 ? 1 : 0);
            sceGsTex0 tex0 = {};
            tex0.TBP0 = 64 * 32;
            tex0.TBW = indexed ? 2 : 1;
            tex0.PSM = texturePsm;
            tex0.TW = 5;
            tex0.TH = 5;
            tex0.TCC = r() % 2;
            tex0.TFX = r() % 4;
            tex0.CBP = 80 * 32;
            tex0.CSA = texturePsm == gs::PSMT4 ? r() % 16 : 0;
            tex0.CLD = indexed ? 1 : 0;
            gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
            gs->WriteRegister(gs::TEX1_1, r() % 2 == 0 ? 1u << 5 | 1u << 6 : 0u);
            // CLAMP: both modes and the region bounds at random.
            gs->WriteRegister(gs::CLAMP_1, (static_cast<uint64_t>(r()) << 32 | r()) & 0xFFFFFFFFFFFull);
            // Texture coordinates from STQ, or from UV (FST) in a third of the rounds.
            const bool fst = r() % 3 == 0;
            gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | (oneColour ? 0 : 0x8 | 0x10) |
                                            (r() % 4 != 0 ? 0x40 : 0) | (fst ? 0x100 : 0));
            for (int i = 0; i < 12; ++i)
            {
                const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                if (fst)
                    gs->WriteRegister(gs::UV, (r() % 1024) | static_cast<uint64_t>(r() % 1024) << 16);
                else
                {
                    const float s = static_cast<float>(r() % 64) / 16.0f;
                    WriteStq(*gs, s, static_cast<float>(r() % 64) / 16.0f, q);
                }
                WriteRgbaq(*gs, r(), q);
                const uint32_t x = static_cast<uint32_t>(i * 6) + r() % 5;
                const uint32_t y = i % 2 == 0 ? r() % 16 : 48 + r() % 24;
                gs->WriteRegister(gs::XYZ2, ((x * 16 + r() % 16) & 0xFFFF) |
                                                static_cast<uint64_t>(y * 16 + r() % 16) << 16 |
                                                static_cast<uint64_t>(r()) << 32);
            }
            return BytesOf(std::move(memory));
        };
        const DrawnBytes inOrder = draw(true);
        // Staged in each width of lanes the processor has: AVX-512, AVX2 and SSE2.
        for (const gsTest::LaneWidth& lanes : gsTest::c_laneWidths)
        {
            lanes.Hold();
            const DrawnBytes staged = draw(false);
            gsTest::LaneWidth::Release();
            ASSERT_EQ(std::memcmp(staged.data(), inOrder.data(), staged.size()), 0)
                << "round " << round << ", " << lanes.name;
        }
    }
}

// Triangles of a column or two (stars of a sky) drawn pixel by pixel through their edge functions give the
// bytes and the pixel counts of the same triangles through the spans of wider ones, in each width of
// lanes: at random subpixels, on pixel centres and half-pixels (the top-left rule), without area, cut by
// the scissor, with random frame formats, depth tests and writes, fog, gouraud and flat colours, blending,
// dithering, STQ, UV or no texture, and scan masks.
TEST_F(gsRasterizerTest, NarrowTrianglesGiveTheBytesOfTheSpans)
{
    static constexpr uint32_t c_framePsms[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMCT16S};
    std::mt19937 random(59);
    for (int round = 0; round < 60; ++round)
    {
        const uint32_t seed = static_cast<uint32_t>(random());
        uint64_t pixels[2] = {};
        auto draw = [seed, &pixels](bool held)
        {
            gsHoldTrianglesToSpans(held);
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(r() % 4 == 0 ? 4 : 1);
            const uint32_t framePsm = c_framePsms[r() % 4];
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(framePsm, x, y, 0, 1, r());
                    memory->WritePixel(gs::PSMZ32, x, y, 32 * 32, 1, r());
                }
            for (uint32_t y = 0; y < 32; ++y)
                for (uint32_t x = 0; x < 32; ++x)
                    memory->WritePixel(gs::PSMCT32, x, y, 64 * 32, 1, r());
            // The scissor's sides at random, or the whole frame.
            const uint64_t x0 = r() % 2 == 0 ? 0 : r() % 16, y0 = r() % 2 == 0 ? 0 : r() % 16;
            const uint64_t x1 = r() % 2 == 0 ? 63 : 24 + r() % 40, y1 = r() % 2 == 0 ? 63 : 24 + r() % 40;
            Basics(*gs, x0 | x1 << 16 | y0 << 32 | y1 << 48);
            // Corners up to two pixels left of and above the window.
            gs->WriteRegister(gs::XYOFFSET_1, 512 | 512ull << 32);
            gs->WriteRegister(gs::FRAME_1,
                              Frame(0, 1, framePsm) | (r() % 4 == 0 ? (r() & 0xFF00FF00ull) << 32 : 0));
            gs->WriteRegister(gs::ZBUF_1, 32 | (r() % 3 == 0 ? 1ull << 32 : 0));
            gs->WriteRegister(gs::TEST_1, (r() % 3 == 0 ? 1u : 0u) | (r() % 8) << 1 | (r() % 256) << 4 |
                                              (r() % 4) << 12 | 1u << 16 | (r() % 4) << 17);
            gs->WriteRegister(gs::ALPHA_1, (r() & 0xFF) | (static_cast<uint64_t>(r() & 0xFF) << 32));
            gs->WriteRegister(gs::COLCLAMP, r() % 2);
            gs->WriteRegister(gs::DTHE, r() % 2);
            gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
            gs->WriteRegister(gs::FOGCOL, r() & 0xFFFFFF);
            gs->WriteRegister(gs::SCANMSK, r() % 4 == 0 ? 2 + r() % 2 : 0);
            RandomTexture(*gs, r, 1, gs::PSMCT32, 5, 5, false);
            gs->WriteRegister(gs::CLAMP_1, (r() % 2) | (r() % 2) << 2);
            const uint32_t texture = r() % 3; // none, STQ, UV
            gs->WriteRegister(gs::PRIM, gs::TRIANGLE | (r() % 2 == 0 ? 0x08 : 0) | (texture != 0 ? 0x10 : 0) |
                                            (r() % 2 == 0 ? 0x40 : 0) | (r() % 4 == 0 ? 0x20 : 0) |
                                            (texture == 2 ? 0x100 : 0));
            for (int triangle = 0; triangle < 40; ++triangle)
            {
                // Corners within three pixels of one another, on centres and half-pixels in some.
                const int baseX = static_cast<int>(r() % 68) * 16 - 32,
                          baseY = static_cast<int>(r() % 68) * 16 - 32;
                const int snap = r() % 3 == 0 ? 16 : (r() % 2 == 0 ? 8 : 1);
                int xs[3], ys[3];
                for (int i = 0; i < 3; ++i)
                {
                    xs[i] = baseX + static_cast<int>(r() % 40) / snap * snap;
                    ys[i] = baseY + static_cast<int>(r() % 40) / snap * snap;
                }
                if (r() % 8 == 0)
                {
                    // Without area: the third corner on the line of the others.
                    xs[2] = 2 * xs[1] - xs[0];
                    ys[2] = 2 * ys[1] - ys[0];
                }
                for (int i = 0; i < 3; ++i)
                {
                    const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                    if (texture == 2)
                        gs->WriteRegister(gs::UV, (r() % 1024) | static_cast<uint64_t>(r() % 1024) << 16);
                    else
                    {
                        const float s = static_cast<float>(r() % 64) / 16.0f;
                        WriteStq(*gs, s, static_cast<float>(r() % 64) / 16.0f, q);
                    }
                    WriteRgbaq(*gs, r(), q);
                    gs->WriteRegister(gs::FOG, static_cast<uint64_t>(r() & 0xFF) << 56);
                    gs->WriteRegister(gs::XYZ2,
                                      (static_cast<uint32_t>(xs[i] + 512) & 0xFFFF) |
                                          static_cast<uint64_t>(static_cast<uint32_t>(ys[i] + 512) & 0xFFFF)
                                              << 16 |
                                          static_cast<uint64_t>(r()) << 32);
                }
            }
            pixels[held ? 1 : 0] = raster->Pixels();
            gsHoldTrianglesToSpans(false);
            return BytesOf(std::move(memory));
        };
        for (const gsTest::LaneWidth& lanes : gsTest::c_laneWidths)
        {
            lanes.Hold();
            const DrawnBytes spans = draw(true);
            const DrawnBytes narrow = draw(false);
            gsTest::LaneWidth::Release();
            ASSERT_EQ(std::memcmp(narrow.data(), spans.data(), narrow.size()), 0)
                << "round " << round << ", " << lanes.name;
            ASSERT_EQ(pixels[0], pixels[1]) << "round " << round << ", " << lanes.name;
        }
    }
}

// Strips drawn over one another on one thread, each with its own alpha and depth tests, blending, dithering,
// FBA, texture function and filter, and each triangle with its own gradients: the vector lanes draw each
// with its own state and steps, as the SSE2 lanes (held to pixel-by-pixel drawing above) do.
TEST_F(gsRasterizerTest, StagedSpansDrawEachPrimitiveWithItsOwnStateOneAfterAnother)
{
    static constexpr uint32_t c_framePsms[] = {gs::PSMCT32, gs::PSMCT16, gs::PSMCT16S};
    std::mt19937 random(29);
    for (int round = 0; round < 40; ++round)
    {
        const uint32_t seed = static_cast<uint32_t>(random());
        auto draw = [seed]()
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(1);
            const uint32_t framePsm = c_framePsms[r() % 3];
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(framePsm, x, y, 0, 1, r());
                    memory->WritePixel(gs::PSMZ32, x, y, 32 * 32, 1, r());
                    memory->WritePixel(gs::PSMCT32, x % 32, y % 32, 64 * 32, 1, r());
                }
            Basics(*gs, 63ull << 16 | 63ull << 48);
            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, framePsm));
            gs->WriteRegister(gs::ZBUF_1, 32 | (gs::PSMZ32 & 15ull) << 24 | (r() % 2 == 0 ? 1ull << 32 : 0));
            for (int strip = 0; strip < 4; ++strip)
            {
                gs->WriteRegister(gs::TEST_1, (r() % 2) | (r() % 8) << 1 | (r() % 256) << 4 |
                                                  (r() % 4) << 12 | 1u << 16 | (1 + r() % 3) << 17);
                gs->WriteRegister(gs::ALPHA_1, (r() & 0xFF) | (static_cast<uint64_t>(r() & 0xFF) << 32));
                gs->WriteRegister(gs::PABE, r() % 2);
                gs->WriteRegister(gs::COLCLAMP, r() % 2);
                gs->WriteRegister(gs::DTHE, r() % 2);
                gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
                gs->WriteRegister(gs::FBA_1, r() % 2);
                sceGsTex0 tex0 = {};
                tex0.TBP0 = 64 * 32;
                tex0.TBW = 1;
                tex0.PSM = gs::PSMCT32;
                tex0.TW = 5;
                tex0.TH = 5;
                tex0.TCC = r() % 2;
                tex0.TFX = r() % 4;
                gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
                gs->WriteRegister(gs::TEX1_1, r() % 2 == 0 ? 1u << 5 | 1u << 6 : 0u);
                const bool fst = r() % 2 == 0;
                gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8 | (r() % 4 != 0 ? 0x10 : 0) |
                                                (r() % 2 == 0 ? 0x40 : 0) | (fst ? 0x100 : 0));
                for (int i = 0; i < 8; ++i)
                {
                    const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                    if (fst)
                        gs->WriteRegister(gs::UV, (r() % 512) | static_cast<uint64_t>(r() % 512) << 16);
                    else
                    {
                        const float s = static_cast<float>(r() % 64) / 16.0f;
                        WriteStq(*gs, s, static_cast<float>(r() % 64) / 16.0f, q);
                    }
                    WriteRgbaq(*gs, r(), q);
                    const uint32_t x = static_cast<uint32_t>(i * 9) + r() % 5;
                    const uint32_t y = i % 2 == 0 ? r() % 16 : 40 + r() % 24;
                    gs->WriteRegister(gs::XYZ2, ((x * 16 + r() % 16) & 0xFFFF) |
                                                    static_cast<uint64_t>(y * 16 + r() % 16) << 16 |
                                                    static_cast<uint64_t>(r()) << 32);
                }
            }
            return BytesOf(std::move(memory));
        };
        gsTest::c_laneWidths[2].Hold();
        const DrawnBytes sse2 = draw();
        gsTest::LaneWidth::Release();
        for (const gsTest::LaneWidth& lanes : gsTest::c_laneWidths)
        {
            lanes.Hold();
            const DrawnBytes drawn = draw();
            gsTest::LaneWidth::Release();
            ASSERT_EQ(std::memcmp(drawn.data(), sse2.data(), drawn.size()), 0)
                << "round " << round << ", " << lanes.name;
        }
    }
}

// Bilinear 8-bit texels along one texel row (the same T and Q at every vertex) and across the texture's
// edges, in each CLAMP mode: the staged spans give the bytes of pixel-by-pixel drawing.
TEST_F(gsRasterizerTest, StagedSpansAlongATexelRowGiveTheBytesOfPixelByPixelDrawing)
{
    struct Case
    {
        uint32_t framePsm;
        uint64_t clamp; // the same mode and region on both axes
        float t;        // 31.75 / 32: the last row and the first (wrapped or clamped)
    };
    auto both = [](uint64_t mode, uint64_t minimum, uint64_t maximum)
    { return mode | mode << 2 | minimum << 4 | maximum << 14 | minimum << 24 | maximum << 34; };
    const Case cases[] = {
        {gs::PSMCT16, both(0, 0, 0), 31.75f / 32},   {gs::PSMCT32, both(0, 0, 0), 10.5f / 32},
        {gs::PSMCT16, both(1, 0, 0), 31.75f / 32},   {gs::PSMCT32, both(1, 0, 0), 31.75f / 32},
        {gs::PSMCT16, both(2, 3, 20), 20.75f / 32},  {gs::PSMCT32, both(2, 3, 20), 2.5f / 32},
        {gs::PSMCT16, both(3, 15, 16), 15.75f / 32}, {gs::PSMCT32, both(3, 7, 8), 31.75f / 32},
    };
    for (const Case& c : cases)
    {
        auto draw = [&c](bool destinationTest)
        {
            std::mt19937 r(5);
            auto [memory, gs, raster] = DrawnMemory(1);
            for (uint32_t y = 0; y < 32; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(c.framePsm, x, y, 0, 1,
                                       r() & (c.framePsm == gs::PSMCT32 ? 0x7FFFFFFFu : 0x7FFFu));
                    memory->WritePixel(gs::PSMZ24, x, y, 32 * 32, 1, r() & 0xFFFF);
                }
            for (uint32_t y = 0; y < 32; ++y)
                for (uint32_t x = 0; x < 32; ++x)
                    memory->WritePixel(gs::PSMT8, x, y, 64 * 32, 2, r());
            for (uint32_t e = 0; e < 256; ++e)
                memory->WritePixel(gs::PSMCT32, e % 16, e / 16, 80 * 32, 1, r());
            Basics(*gs, 63ull << 16 | 31ull << 48);
            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, c.framePsm));
            gs->WriteRegister(gs::ZBUF_1, 32 | (gs::PSMZ24 & 15ull) << 24);
            // Depth greater or equal, written; the destination alpha test passes every pixel.
            gs->WriteRegister(gs::TEST_1, 1u << 16 | 2u << 17 | (destinationTest ? 1u << 14 : 0u));
            gs->WriteRegister(gs::ALPHA_1, 0x44);
            DitheredBilinearTexture(*gs, 64 * 32, 2, gs::PSMT8, 5, 80 * 32);
            gs->WriteRegister(gs::CLAMP_1, c.clamp);
            // S from a little left of the texture to a little past its right edge.
            gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8 | 0x10 | 0x40);
            for (uint32_t i = 0; i < 4; ++i)
            {
                const float sv = i < 2 ? -0.3f : 1.3f;
                gs->WriteRegister(gs::ST, __builtin_bit_cast(uint32_t, sv) |
                                              static_cast<uint64_t>(__builtin_bit_cast(uint32_t, c.t)) << 32);
                gs->WriteRegister(gs::RGBAQ, (r() & 0x7F7F7F7F) | 0x3F800000ull << 32);
                XyzPixel(*gs, i < 2 ? 1 : 62, i % 2 == 0 ? 1 : 31, 0x8000 + i * 0x100);
            }
            return BytesOf(std::move(memory));
        };
        const DrawnBytes staged = draw(false);
        const DrawnBytes inOrder = draw(true);
        EXPECT_EQ(std::memcmp(staged.data(), inOrder.data(), staged.size()), 0)
            << "frame " << c.framePsm << " clamp " << std::hex << c.clamp;
    }
}

// 32- and 24-bit texels under every filter (MMAG and MMIN, magnified and minified), CLAMP mode and
// alpha mode (TEXA's alpha, AEM on black), from UV and from STQ: the AVX2 spans and the SSE2 spans, which
// fetch bilinear texels in vector lanes, give the bytes of pixel-by-pixel drawing's scalar fetch.
TEST_F(gsRasterizerTest, ThirtyTwoBitTexelsInTheSpansGiveTheScalarBytesInEveryFilterWrapAndAlphaMode)
{
    struct AlphaMode
    {
        uint32_t psm;
        bool aem;
    };
    const AlphaMode alphaModes[] = {{gs::PSMCT32, false}, {gs::PSMCT24, false}, {gs::PSMCT24, true}};
    auto both = [](uint64_t mode, uint64_t minimum, uint64_t maximum)
    { return mode | mode << 2 | minimum << 4 | maximum << 14 | minimum << 24 | maximum << 34; };
    const uint64_t clamps[] = {both(0, 0, 0), both(1, 0, 0), both(2, 3, 20), both(3, 7, 8)};
    int round = 0;
    for (uint64_t mmag = 0; mmag < 2; ++mmag)
        for (uint64_t mmin = 0; mmin < 6; ++mmin)
            for (uint64_t k : {0ull, 16ull}) // level of detail 0 (magnified) or 1 (minified)
                for (uint64_t clamp : clamps)
                    for (const AlphaMode& alpha : alphaModes)
                    {
                        const bool fst = round % 2 == 0;
                        const uint32_t framePsm = round % 3 == 0 ? gs::PSMCT16 : gs::PSMCT32;
                        // 0: pixel by pixel (a destination alpha test every pixel passes); 1: SSE2 spans;
                        // 2: AVX2 spans and 3: AVX-512 ones, where the processor has them.
                        auto draw = [&](int form)
                        {
                            gsHoldSpansToSse2(form == 1);
                            gsHoldSpansToAvx2(form == 2);
                            std::mt19937 r(static_cast<uint32_t>(round));
                            auto [memory, gs, raster] = DrawnMemory(1);
                            for (uint32_t y = 0; y < 32; ++y)
                                for (uint32_t x = 0; x < 64; ++x)
                                    memory->WritePixel(framePsm, x, y, 0, 1,
                                                       r() &
                                                           (framePsm == gs::PSMCT32 ? 0x7FFFFFFFu : 0x7FFFu));
                            // Black texels in a quarter, for AEM.
                            for (uint32_t y = 0; y < 32; ++y)
                                for (uint32_t x = 0; x < 32; ++x)
                                    memory->WritePixel(gs::PSMCT32, x, y, 64 * 32, 1,
                                                       r() % 4 == 0 ? r() & 0xFF000000u : r());
                            Basics(*gs, 63ull << 16 | 31ull << 48);
                            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, framePsm));
                            gs->WriteRegister(gs::TEST_1, 1u << 16 | 1u << 17 | (form == 0 ? 1u << 14 : 0u));
                            gs->WriteRegister(gs::TEXA, 0x40 | (alpha.aem ? 1u << 15 : 0u) | 0x90ull << 32);
                            sceGsTex0 tex0 = {};
                            tex0.TBP0 = 64 * 32;
                            tex0.TBW = 1;
                            tex0.PSM = alpha.psm;
                            tex0.TW = 5;
                            tex0.TH = 5;
                            tex0.TCC = 1;
                            tex0.TFX = round % 4;
                            gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
                            gs->WriteRegister(gs::TEX1_1, 1u | mmag << 5 | mmin << 6 | k << 32);
                            gs->WriteRegister(gs::CLAMP_1, clamp);
                            gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8 | 0x10 | (fst ? 0x100 : 0));
                            // Coordinates from a little before the texture to a little past it, or over a
                            // few texels from a little before it (magnified), T changing along each row.
                            const bool magnified = round / 2 % 2 == 0;
                            for (uint32_t i = 0; i < 4; ++i)
                            {
                                const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                                const float sv =
                                    magnified
                                        ? (i < 2 ? -0.05f : 0.2f) + static_cast<float>(r() % 16) / 256.0f
                                        : (i < 2 ? -0.3f : 1.3f) + static_cast<float>(r() % 16) / 64.0f;
                                const float tv = magnified
                                                     ? (i % 2 == 0 ? -0.05f : 0.1f) + (i < 2 ? 0.0f : 0.05f)
                                                     : (i % 2 == 0 ? -0.2f : 1.2f) + (i < 2 ? 0.0f : 0.4f);
                                if (fst)
                                    gs->WriteRegister(gs::UV, static_cast<uint64_t>((sv + 0.3f) * 512.0f) |
                                                                  static_cast<uint64_t>((tv + 0.2f) * 512.0f)
                                                                      << 16);
                                else
                                    WriteStq(*gs, sv, tv, q);
                                WriteRgbaq(*gs, r() & 0x7F7F7F7F, q);
                                XyzPixel(*gs, i < 2 ? 1 : 63, i % 2 == 0 ? 0 : 32);
                            }
                            std::vector<uint32_t> pixels;
                            for (uint32_t y = 0; y < 32; ++y)
                                for (uint32_t x = 0; x < 64; ++x)
                                    pixels.push_back(memory->ReadPixel(framePsm, x, y, 0, 1));
                            return pixels;
                        };
                        const std::vector<uint32_t> scalar = draw(0);
                        EXPECT_EQ(draw(1), scalar) << "SSE2, round " << round;
                        EXPECT_EQ(draw(2), scalar) << "AVX2, round " << round;
                        EXPECT_EQ(draw(3), scalar) << "AVX-512, round " << round;
                        gsHoldSpansToSse2(false);
                        gsHoldSpansToAvx2(false);
                        ++round;
                    }
}

// Footprints of sixteen-pixel groups on a texture: within 16 or 32 columns of one, two or three rows and
// wider, running either way, across a repeat's seam and a clamp's edges, over the last columns and rows
// of the largest texture with a copy in rows, and in the modes and formats that have none; nearest and
// bilinear, UV and STQ, 32- and 16-bit frames. Every lane width gives the bytes of pixel-by-pixel drawing.
TEST_F(gsRasterizerTest, TexelFootprintsOfEveryWidthGiveTheBytesOfPixelByPixelDrawing)
{
    struct Case
    {
        const char* name;
        uint32_t log2Size, psm;
        uint64_t clamp; // the same mode on both axes
        float s0, t0;   // texels at the frame's left top
        float du, dv;   // texels a pixel along a row
        float dt;       // texels a row down
    };
    auto both = [](uint64_t mode, uint64_t minimum, uint64_t maximum)
    { return mode | mode << 2 | minimum << 4 | maximum << 14 | minimum << 24 | maximum << 34; };
    const uint64_t repeat = both(0, 0, 0), clamp = both(1, 0, 0);
    const Case cases[] = {
        {"magnified", 5, gs::PSMCT32, repeat, 3.3f, 5.1f, 0.3f, 0.0f, 0.2f},
        {"one row, 30 columns", 5, gs::PSMCT32, clamp, 0.4f, 7.5f, 1.85f, 0.0f, 0.4f},
        {"two rows", 5, gs::PSMCT32, repeat, 1.2f, 3.2f, 0.9f, 0.05f, 0.3f},
        {"three rows", 5, gs::PSMCT32, repeat, 1.2f, 3.2f, 0.9f, 0.14f, 0.3f},
        {"31 and 32 columns", 7, gs::PSMCT32, repeat, 0.2f, 2.6f, 2.03f, 0.0f, 0.4f},
        {"32 and 33 columns", 7, gs::PSMCT32, repeat, 0.2f, 2.6f, 2.1f, 0.0f, 0.4f},
        {"wider than 32 columns", 5, gs::PSMCT32, repeat, 0.7f, 2.6f, 2.3f, 0.0f, 0.5f},
        {"right to left", 5, gs::PSMCT32, clamp, 31.0f, 9.4f, -0.45f, 0.02f, 0.3f},
        {"across a repeat's seam", 4, gs::PSMCT32, repeat, 11.3f, 14.2f, 0.7f, 0.05f, 0.1f},
        {"past a clamp's edges", 4, gs::PSMCT32, clamp, -3.2f, -2.4f, 0.4f, 0.02f, 0.6f},
        {"the last columns and rows", 7, gs::PSMCT32, clamp, 100.4f, 110.3f, 1.9f, 0.03f, 0.7f},
        {"the last columns and rows repeated", 7, gs::PSMCT32, repeat, 110.4f, 113.3f, 0.6f, 0.04f, 0.5f},
        {"region clamp", 5, gs::PSMCT32, both(2, 3, 20), 1.1f, 0.8f, 0.5f, 0.02f, 0.6f},
        {"region repeat", 5, gs::PSMCT32, both(3, 7, 8), 1.1f, 0.8f, 0.5f, 0.02f, 0.6f},
        {"24-bit", 5, gs::PSMCT24, repeat, 0.4f, 7.5f, 0.7f, 0.01f, 0.4f},
        {"8-bit indices", 5, gs::PSMT8, repeat, 0.4f, 7.5f, 0.7f, 0.01f, 0.4f},
        {"4-bit indices", 5, gs::PSMT4, clamp, 0.4f, 7.5f, 0.7f, 0.01f, 0.4f},
    };
    int round = 0;
    for (const Case& c : cases)
        for (bool bilinear : {false, true})
            for (bool fst : {false, true})
            {
                const uint32_t framePsm = round++ % 2 == 0 ? gs::PSMCT32 : gs::PSMCT16;
                const uint32_t size = 1u << c.log2Size;
                const bool indexed = c.psm == gs::PSMT8 || c.psm == gs::PSMT4;
                const uint32_t tbw = indexed ? 2 : std::max(1u, size / 64);
                auto draw = [&](bool destinationTest)
                {
                    std::mt19937 r(static_cast<uint32_t>(round));
                    auto [memory, gs, raster] = DrawnMemory(1);
                    for (uint32_t y = 0; y < 64; ++y)
                        for (uint32_t x = 0; x < 64; ++x)
                            memory->WritePixel(framePsm, x, y, 0, 1,
                                               r() & (framePsm == gs::PSMCT32 ? 0x7FFFFFFFu : 0x7FFFu));
                    for (uint32_t y = 0; y < size; ++y)
                        for (uint32_t x = 0; x < size; ++x)
                            memory->WritePixel(c.psm, x, y, 64 * 32, tbw, r());
                    for (uint32_t e = 0; e < 256; ++e)
                        memory->WritePixel(gs::PSMCT32, e % 16, e / 16, 120 * 32, 1, r());
                    Basics(*gs, 63ull << 16 | 63ull << 48);
                    gs->WriteRegister(gs::FRAME_1, Frame(0, 1, framePsm));
                    gs->WriteRegister(gs::TEST_1, 1u << 16 | 1u << 17 | (destinationTest ? 1u << 14 : 0u));
                    gs->WriteRegister(gs::TEXA, 0x40 | 0x90ull << 32);
                    sceGsTex0 tex0 = {};
                    tex0.TBP0 = 64 * 32;
                    tex0.TBW = tbw;
                    tex0.PSM = c.psm;
                    tex0.TW = c.log2Size;
                    tex0.TH = c.log2Size;
                    tex0.TCC = 1;
                    tex0.TFX = 0;
                    tex0.CBP = 120 * 32;
                    tex0.CLD = indexed ? 1 : 0;
                    gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
                    gs->WriteRegister(gs::TEX1_1, bilinear ? 1u | 1u << 5 | 1u << 6 : 1u);
                    gs->WriteRegister(gs::CLAMP_1, c.clamp);
                    gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8 | 0x10 | (fst ? 0x100 : 0));
                    // A square over the frame (a quarter of the largest texture's texels or more, so that it
                    // has its copy in rows), its texels an affine map of the pixels (STQ divided by the same
                    // Q at every corner).
                    const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                    for (uint32_t i = 0; i < 4; ++i)
                    {
                        const float x = i < 2 ? 0.0f : 64.0f, y = i % 2 == 0 ? 0.0f : 64.0f;
                        const float sv = c.s0 + c.du * x, tv = c.t0 + c.dv * x + c.dt * y;
                        if (fst)
                            gs->WriteRegister(gs::UV, static_cast<uint64_t>(std::max(sv, 0.0f) * 16.0f) |
                                                          static_cast<uint64_t>(std::max(tv, 0.0f) * 16.0f)
                                                              << 16);
                        else
                            WriteStq(*gs, sv / static_cast<float>(size), tv / static_cast<float>(size), q);
                        WriteRgbaq(*gs, r() & 0x7F7F7F7F, q);
                        XyzPixel(*gs, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                    }
                    return BytesOf(std::move(memory));
                };
                const DrawnBytes inOrder = draw(true);
                for (const gsTest::LaneWidth& lanes : gsTest::c_laneWidths)
                {
                    lanes.Hold();
                    const DrawnBytes staged = draw(false);
                    gsTest::LaneWidth::Release();
                    EXPECT_EQ(std::memcmp(staged.data(), inOrder.data(), staged.size()), 0)
                        << c.name << (bilinear ? ", bilinear" : ", nearest") << (fst ? ", UV, " : ", STQ, ")
                        << lanes.name;
                }
            }
}

// Spans from every column of two 8-pixel column lines, 1 to 17 pixels long (partial groups at either
// end), drawn staged and pixel by pixel (a destination alpha test every pixel passes): the same bytes for
// every frame and depth layout, depth written or not, frame masks, blends that read the frame or not, the
// alpha test, UV and STQ coordinates.
TEST_F(gsRasterizerTest, StagedSpansFromEveryColumnGiveTheBytesOfPixelByPixelDrawing)
{
    struct Case
    {
        uint32_t framePsm, depthPsm;
        uint64_t zbufMask; // ZMSK
        uint64_t test;     // alpha and depth tests
        uint32_t fbmsk;
        uint64_t alpha;
        bool fst;
    };
    constexpr uint64_t c_gequal = 1u << 16 | 2u << 17, c_greater = 1u << 16 | 3u << 17,
                       c_always = 1u << 16 | 1u << 17;
    constexpr uint64_t c_alphaGequal = 1u | 5u << 1 | 0x40u << 4; // AFAIL keep
    const Case cases[] = {
        {gs::PSMCT32, gs::PSMZ32, 0, c_gequal, 0, 0x44, true},
        {gs::PSMCT32, gs::PSMZ24, 1, c_gequal | c_alphaGequal, 0, 0x44, false},
        {gs::PSMCT32, gs::PSMZ24, 1, c_always, 0xFFFFFF, 0x44, true},
        {gs::PSMCT24, gs::PSMZ32, 0, c_greater, 0, 0, false},
        {gs::PSMCT32, gs::PSMZ16, 0, c_gequal, 0, 0x44, false},
        {gs::PSMCT32, gs::PSMZ32, 1, c_always, 0, 0, true},
        {gs::PSMCT32, gs::PSMZ32, 0, c_greater | 1u | 5u << 1 | 0x40u << 4 | 1u << 12, 0xFF00FF00u, 0x48,
         false},
        {gs::PSMCT16, gs::PSMZ24, 0, c_gequal, 0, 0x44, true},
    };
    for (const Case& c : cases)
    {
        auto draw = [&c](bool destinationTest)
        {
            std::mt19937 r(11);
            auto [memory, gs, raster] = DrawnMemory(1);
            constexpr uint32_t c_rows = 16 * 17;
            for (uint32_t y = 0; y < c_rows; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(c.framePsm, x, y, 0, 1,
                                       r() & (c.framePsm == gs::PSMCT16 ? 0x7FFFu : 0x7FFFFFFFu));
                    memory->WritePixel(c.depthPsm, x, y, 16 * 32, 1, r() & 0xFFFFFF);
                }
            for (uint32_t y = 0; y < 8; ++y)
                for (uint32_t x = 0; x < 8; ++x)
                    memory->WritePixel(gs::PSMCT32, x, y, 32 * 32, 1, r());
            Basics(*gs, 63ull << 16 | static_cast<uint64_t>(c_rows - 1) << 48);
            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, c.framePsm) | static_cast<uint64_t>(c.fbmsk) << 32);
            gs->WriteRegister(gs::ZBUF_1, 16 | (c.depthPsm & 15ull) << 24 | c.zbufMask << 32);
            gs->WriteRegister(gs::TEST_1, c.test | (destinationTest ? 1u << 14 : 0u));
            gs->WriteRegister(gs::ALPHA_1, c.alpha);
            DitheredBilinearTexture(*gs, 32 * 32, 1, gs::PSMCT32, 3, 0);
            for (uint32_t left = 0; left < 16; ++left)
                for (uint32_t length = 1; length <= 17; ++length)
                {
                    // Two triangles whose first alone covers row y from left for length pixels.
                    const uint32_t y = left * 17 + length - 1;
                    gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8 | 0x10 | (c.alpha != 0 ? 0x40 : 0) |
                                                    (c.fst ? 0x100 : 0));
                    for (uint32_t corner = 0; corner < 4; ++corner)
                    {
                        const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                        const float sv = corner % 2 == 0 ? 0.1f : 0.9f, tv = corner < 2 ? 0.3f : 0.7f;
                        if (c.fst)
                            gs->WriteRegister(gs::UV, static_cast<uint64_t>(sv * 128.0f) |
                                                          static_cast<uint64_t>(tv * 128.0f) << 16);
                        else
                            WriteStq(*gs, sv, tv, q);
                        WriteRgbaq(*gs, r() & 0x7F7F7F7F, q);
                        XyzPixel(*gs, corner % 2 == 0 ? left : left + length, corner < 2 ? y : y + 1,
                                 r() & 0xFFFFFF);
                    }
                }
            return BytesOf(std::move(memory));
        };
        const DrawnBytes staged = draw(false);
        const DrawnBytes inOrder = draw(true);
        EXPECT_EQ(std::memcmp(staged.data(), inOrder.data(), staged.size()), 0)
            << "frame " << c.framePsm << " depth " << c.depthPsm << " test " << std::hex << c.test;
    }
}

// Primitives that test depth and write none, over a depth buffer hiding runs of 1 to 24 pixels (whole
// groups of eight between the ones drawn, and the rest of a row) and whole rows: the staged spans give
// the bytes of pixel-by-pixel drawing.
TEST_F(gsRasterizerTest, DepthTestedSpansWritingNoDepthGiveTheBytesOfPixelByPixelDrawingWhateverIsHidden)
{
    struct Case
    {
        uint32_t depthPsm;
        uint64_t depthTest;
        bool fst;
    };
    constexpr uint64_t c_gequal = 1u << 16 | 2u << 17, c_greater = 1u << 16 | 3u << 17;
    const Case cases[] = {{gs::PSMZ32, c_gequal, false},
                          {gs::PSMZ24, c_greater, true},
                          {gs::PSMZ16, c_gequal, true},
                          {gs::PSMZ32, c_greater, false}};
    for (const Case& c : cases)
    {
        auto draw = [&c](bool destinationTest)
        {
            std::mt19937 r(17);
            auto [memory, gs, raster] = DrawnMemory(1);
            constexpr uint32_t c_rows = 64;
            const uint32_t farthest = c.depthPsm == gs::PSMZ16 ? 0xFFFF : 0xFFFFFF;
            for (uint32_t y = 0; y < c_rows; ++y)
            {
                // Open and hidden runs in turn; every fourth row hidden from a column on, every
                // sixteenth whole.
                const uint32_t hiddenFrom = y % 4 == 1 ? 8 + r() % 40 : (y % 16 == 6 ? 0 : 64);
                bool hidden = r() % 2 == 0;
                uint32_t run = 1 + r() % 24;
                for (uint32_t x = 0; x < 64; ++x, --run)
                {
                    if (run == 0)
                    {
                        hidden = !hidden;
                        run = 1 + r() % 24;
                    }
                    memory->WritePixel(gs::PSMCT32, x, y, 0, 1, r() & 0x7FFFFFFFu);
                    memory->WritePixel(c.depthPsm, x, y, 16 * 32, 1,
                                       hidden || x >= hiddenFrom ? farthest : r() % 16);
                }
            }
            for (uint32_t y = 0; y < 8; ++y)
                for (uint32_t x = 0; x < 8; ++x)
                    memory->WritePixel(gs::PSMCT32, x, y, 32 * 32, 1, r());
            Basics(*gs, 63ull << 16 | static_cast<uint64_t>(c_rows - 1) << 48);
            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, gs::PSMCT32));
            gs->WriteRegister(gs::ZBUF_1, 16 | (c.depthPsm & 15ull) << 24 | 1ull << 32);
            gs->WriteRegister(gs::TEST_1, c.depthTest | (destinationTest ? 1u << 14 : 0u));
            gs->WriteRegister(gs::ALPHA_1, 0x44);
            DitheredBilinearTexture(*gs, 32 * 32, 1, gs::PSMCT32, 3, 0);
            // Strips across the rows from a column 0-7 to the far side, in perspective (STQ) or in UV.
            gs->WriteRegister(gs::PRIM, gs::TRIANGLE_STRIP | 0x8 | 0x10 | 0x40 | (c.fst ? 0x100 : 0));
            for (uint32_t corner = 0; corner < 18; ++corner)
            {
                const float q = 0.5f + static_cast<float>(r() % 100) / 50.0f;
                const float sv = corner % 2 == 0 ? 0.1f : 0.9f, tv = static_cast<float>(corner / 2) / 9.0f;
                if (c.fst)
                    gs->WriteRegister(gs::UV, static_cast<uint64_t>(sv * 128.0f) |
                                                  static_cast<uint64_t>(tv * 128.0f) << 16);
                else
                    WriteStq(*gs, sv, tv, q);
                WriteRgbaq(*gs, r() & 0x7F7F7F7F, q);
                XyzPixel(*gs, corner % 2 == 0 ? r() % 8 : 64, corner / 2 * 8, 16 + r() % (farthest - 32));
            }
            return BytesOf(std::move(memory));
        };
        const DrawnBytes staged = draw(false);
        const DrawnBytes inOrder = draw(true);
        EXPECT_EQ(std::memcmp(staged.data(), inOrder.data(), staged.size()), 0)
            << "depth " << c.depthPsm << " test " << std::hex << c.depthTest;
    }
}

// A sprite whose texture is the depth buffer it writes, each pixel reading the depth its left neighbour
// has just written, gives the bytes of the same sprite drawn one pixel after another (a destination alpha
// test every pixel passes keeps it to that loop).
TEST_F(gsRasterizerTest, TexturesOverTheDepthWrittenReadItPixelByPixel)
{
    auto draw = [](bool destinationTest)
    {
        auto [memory, gs, raster] = DrawnMemory(1);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                memory->WritePixel(gs::PSMZ32, x, y, 32 * 32, 1, 0x01000000u * x + y);
        Basics(*gs, 63ull << 16 | 7ull << 48);
        gs->WriteRegister(gs::FRAME_1, Frame(0, 1, gs::PSMCT32));
        gs->WriteRegister(gs::ZBUF_1, 32 | (gs::PSMZ32 & 15ull) << 24); // depth written
        gs->WriteRegister(gs::TEST_1, 1u << 16 | 1u << 17 | (destinationTest ? 1u << 14 : 0u));
        sceGsTex0 tex0 = {};
        tex0.TBP0 = 32 * 32;
        tex0.TBW = 1;
        tex0.PSM = gs::PSMZ32;
        tex0.TW = 6;
        tex0.TH = 3;
        tex0.TCC = 1;
        tex0.TFX = 1;
        gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
        gs->WriteRegister(gs::TEX1_1, 0);
        gs->WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100);
        gs->WriteRegister(gs::RGBAQ, 0x3F80000080808080ull);
        gs->WriteRegister(gs::UV, 0);
        XyzPixel(*gs, 1, 0, 0x00ABCDEF);
        gs->WriteRegister(gs::UV, 63 * 16 | (8ull * 16) << 16);
        XyzPixel(*gs, 64, 8, 0x00ABCDEF);
        return BytesOf(std::move(memory));
    };
    const DrawnBytes fast = draw(false);
    const DrawnBytes inOrder = draw(true);
    EXPECT_EQ(std::memcmp(fast.data(), inOrder.data(), fast.size()), 0);
}

// ALPHA for blending that leaves the colour as it is, (Cs - 0) x FIX 128 >> 7 + 0: it keeps a primitive out
// of the loops that leave blending out.
constexpr uint64_t c_blendKeepingColour = 0 | 2 << 2 | 2 << 4 | 2 << 6 | 128ull << 32;

// Sprites copying 16-bit texels into a 16-bit frame with decal give the bytes of the same copy through
// the whole pipeline (blending that leaves the colour as it is: Cs x FIX 128 >> 7), for random frame
// masks, FBA, TCC, TEXA and vertex alpha, the texture in the frame's own rows through the same layout or
// another (as the depth-to-alpha move sees the depth), strips on block edges or anywhere.
TEST_F(gsRasterizerTest, SixteenBitDecalCopiesGiveTheBytesOfTheWholePipeline)
{
    std::mt19937 random(29);
    for (int round = 0; round < 64; ++round)
    {
        const uint32_t seed = static_cast<uint32_t>(random());
        auto draw = [seed](bool blend)
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(1);
            static constexpr uint32_t c_psms[] = {gs::PSMCT16, gs::PSMCT16S, gs::PSMZ16, gs::PSMZ16S};
            const uint32_t framePsm = c_psms[r() % 2];
            const uint32_t texturePsm = c_psms[r() % 4];
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                    memory->WritePixel(framePsm, x, y, 0, 1, r());
            Basics(*gs, 63ull << 16 | 63ull << 48);
            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, framePsm) | static_cast<uint64_t>(r() & 0xFFFF) << 32);
            gs->WriteRegister(gs::FBA_1, r() % 2);
            gs->WriteRegister(gs::TEXA, (r() & 0x80FF) | static_cast<uint64_t>(r() & 0xFF) << 32);
            gs->WriteRegister(gs::ALPHA_1, blend ? c_blendKeepingColour : 0);
            sceGsTex0 tex0 = {};
            tex0.TBW = 1;
            tex0.PSM = texturePsm;
            tex0.TW = 6;
            tex0.TH = 6;
            tex0.TCC = r() % 2;
            tex0.TFX = 1;
            gs->WriteRegister(gs::TEX0_1, gsRegisterValue(tex0));
            gs->WriteRegister(gs::TEX1_1, 0);
            gs->WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | 0x100 | (blend ? 0x40 : 0));
            gs->WriteRegister(gs::RGBAQ, r());
            // The left half of a strip onto its right half, as the depth-to-alpha move does.
            const uint32_t x = r() % 2 == 0 ? r() % 3 * 16 : r() % 48, y0 = r() % 32;
            gs->WriteRegister(gs::UV, (x * 16) | static_cast<uint64_t>(y0 * 16) << 16);
            XyzPixel(*gs, x + 8, y0);
            gs->WriteRegister(gs::UV, ((x + 8) * 16) | static_cast<uint64_t>((y0 + 32) * 16) << 16);
            XyzPixel(*gs, x + 16, y0 + 32);
            return BytesOf(std::move(memory));
        };
        const DrawnBytes copied = draw(false);
        const DrawnBytes blended = draw(true);
        ASSERT_EQ(std::memcmp(copied.data(), blended.data(), copied.size()), 0) << "round " << round;
    }
}

// Blending that reads the frame's alpha and leaves the colour as it is: (Cs - Cs) Ad >> 7 + Cs.
constexpr uint64_t c_blendReadingFrame = 0 | 0 << 2 | 1 << 4 | 0 << 6;

// Untextured sprites without blending or tests on the buffers (the screen clear) give the bytes of the
// same sprites blended over the frame (blending that reads the frame and leaves the colour as it is),
// for frame and depth formats and masks, dithering, FBA, the alpha test with every AFAIL, depth apart
// from the frame or in its pages, edges on and off the blocks, on one thread and on eight.
TEST_F(gsRasterizerTest, FilledSpritesGiveTheBytesOfTheWholePipeline)
{
    static constexpr uint32_t c_framePsms[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMCT16S};
    static constexpr uint32_t c_depthPsms[] = {gs::PSMZ32, gs::PSMZ24, gs::PSMZ16, gs::PSMZ16S};
    std::mt19937 random(31);
    for (int round = 0; round < 64; ++round)
    {
        const uint32_t framePsm = c_framePsms[round % 4];
        const uint32_t depthPsm = c_depthPsms[round / 4 % 4];
        const uint32_t seed = static_cast<uint32_t>(random());
        auto draw = [&](bool blend, int threads)
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(threads);
            const uint32_t depthPage = r() % 6 == 0 ? 0 : 16;
            for (uint32_t y = 0; y < 160; ++y)
                for (uint32_t x = 0; x < 128; ++x)
                {
                    // 24-bit buffers with their top bytes set, which they keep.
                    memory->WritePixel(framePsm == gs::PSMCT24 ? uint32_t{gs::PSMCT32} : framePsm, x, y, 0, 2,
                                       r());
                    memory->WritePixel(depthPsm == gs::PSMZ24 ? uint32_t{gs::PSMZ32} : depthPsm, x, y,
                                       depthPage * 32, 2, r());
                }
            Basics(*gs, 127ull << 16 | 159ull << 48);
            gs->WriteRegister(gs::FRAME_1,
                              Frame(0, 2, framePsm) | (r() % 3 == 0 ? static_cast<uint64_t>(r()) << 32 : 0));
            gs->WriteRegister(gs::ZBUF_1,
                              depthPage | (depthPsm & 15ull) << 24 | (r() % 8 == 0 ? 1ull << 32 : 0));
            // Depth always; the alpha test in a quarter of the rounds.
            gs->WriteRegister(gs::TEST_1, (r() % 4 == 0 ? 1u : 0u) | (r() % 8) << 1 | (r() % 256) << 4 |
                                              (r() % 4) << 12 | 1u << 16 | 1u << 17);
            gs->WriteRegister(gs::ALPHA_1, blend ? c_blendReadingFrame : 0);
            gs->WriteRegister(gs::DTHE, r() % 2);
            gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
            gs->WriteRegister(gs::FBA_1, r() % 4 == 0 ? 1 : 0);
            gs->WriteRegister(gs::PRIM, gs::SPRITE | (blend ? 0x40 : 0));
            gs->WriteRegister(gs::RGBAQ, r() | 0x3F800000ull << 32);
            // Corners on block edges or anywhere, in either order, mostly apart.
            auto coordinate = [&r](uint32_t low, uint32_t high)
            { return low + (r() % 2 == 0 ? r() % ((high - low) / 8 + 1) * 8 : r() % (high - low + 1)); };
            const bool swap = r() % 2 == 0;
            const uint32_t x0 = coordinate(0, 56), y0 = coordinate(0, 72);
            const uint32_t x1 = coordinate(64, 128), y1 = coordinate(80, 160);
            XyzPixel(*gs, swap ? x1 : x0, swap ? y1 : y0);
            XyzPixel(*gs, swap ? x0 : x1, swap ? y0 : y1, r());
            return BytesOf(std::move(memory));
        };
        const DrawnBytes filled = draw(false, round / 16 % 2 == 0 ? 1 : 8);
        const DrawnBytes blended = draw(true, 1);
        ASSERT_EQ(std::memcmp(filled.data(), blended.data(), filled.size()), 0)
            << "round " << round << ", frame " << framePsm << ", depth " << depthPsm;
    }
}

// Untextured sprites whose blending reads the frame (the screen fades) give the bytes of the same sprites
// drawn pixel by pixel (a destination alpha test every pixel passes): 32-, 24- and 16-bit frames, blends at
// random and Cs over Cd by As, PABE, clamping or wrapping, dithering, FBA, masks, the alpha test with each
// AFAIL, depth written or not; corners on block edges or anywhere; on one thread and on eight.
TEST_F(gsRasterizerTest, BlendedSpritesGiveTheBytesOfTheWholePipeline)
{
    static constexpr uint32_t c_framePsms[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMCT16S};
    std::mt19937 random(41);
    for (int round = 0; round < 64; ++round)
    {
        const uint32_t framePsm = c_framePsms[round % 4];
        const uint32_t seed = static_cast<uint32_t>(random());
        auto draw = [&](bool reference, int threads)
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(threads);
            // Frame with its alpha bits clear (24-bit: its top bytes set, which it keeps).
            for (uint32_t y = 0; y < 96; ++y)
                for (uint32_t x = 0; x < 128; ++x)
                {
                    const bool sixteen = framePsm == gs::PSMCT16 || framePsm == gs::PSMCT16S;
                    memory->WritePixel(
                        sixteen ? framePsm : uint32_t{gs::PSMCT32}, x, y, 0, 2,
                        r() & (framePsm == gs::PSMCT24 ? 0xFFFFFFFFu : (sixteen ? 0x7FFFu : 0x7FFFFFFFu)));
                    memory->WritePixel(gs::PSMZ32, x, y, 16 * 32, 2, r());
                }
            Basics(*gs, 127ull << 16 | 95ull << 48);
            gs->WriteRegister(gs::FRAME_1,
                              Frame(0, 2, framePsm) | (r() % 3 == 0 ? (r() & 0xFF00FF00ull) << 32 : 0));
            gs->WriteRegister(gs::ZBUF_1, 16 | (r() % 2 == 0 ? 1ull << 32 : 0));
            // Depth always; the alpha test in a third of the rounds.
            gs->WriteRegister(gs::TEST_1, (r() % 3 == 0 ? 1u : 0u) | (r() % 8) << 1 | (r() % 256) << 4 |
                                              (r() % 4) << 12 | (reference ? 1u << 14 : 0u) | 1u << 16 |
                                              1u << 17);
            const uint64_t fix = static_cast<uint64_t>(r() & 0xFF) << 32;
            gs->WriteRegister(gs::ALPHA_1, r() % 3 == 0 ? 0x44 : (r() & 0xFF) | fix);
            gs->WriteRegister(gs::PABE, r() % 4 == 0 ? 1 : 0);
            gs->WriteRegister(gs::COLCLAMP, r() % 4 != 0 ? 1 : 0);
            gs->WriteRegister(gs::DTHE, r() % 2);
            gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
            gs->WriteRegister(gs::FBA_1, r() % 4 == 0 ? 1 : 0);
            gs->WriteRegister(gs::PRIM, gs::SPRITE | 0x40);
            gs->WriteRegister(gs::RGBAQ, r() | 0x3F800000ull << 32);
            auto coordinate = [&r](uint32_t low, uint32_t high)
            { return low + (r() % 2 == 0 ? r() % ((high - low) / 8 + 1) * 8 : r() % (high - low + 1)); };
            const uint32_t x0 = coordinate(0, 40), y0 = coordinate(0, 24);
            const uint32_t x1 = coordinate(72, 128), y1 = coordinate(56, 96);
            XyzPixel(*gs, x0, y0);
            XyzPixel(*gs, x1, y1, r());
            return BytesOf(std::move(memory));
        };
        const DrawnBytes drawn = draw(false, round / 4 % 2 == 0 ? 1 : 8);
        const DrawnBytes whole = draw(true, 1);
        ASSERT_EQ(std::memcmp(drawn.data(), whole.data(), drawn.size()), 0)
            << "round " << round << ", frame " << framePsm;
    }
}

// Sprites whose texture shows one colour wherever they sample it (the screen clears and fades drawn
// through a small white texture) give the bytes of the same sprites drawn pixel by pixel through the
// texture (a destination alpha test every pixel passes): 32-, 24- and 16-bit texels (24-bit ones
// differing only in their unused byte), 8- and 4-bit indices of equal table colours, nearest and
// bilinear, every CLAMP mode, every texture function, fog, blends that ignore the frame and blends that
// read it, PABE, dithering, masks, the alpha and depth tests; one texel of another colour in a third of
// the rounds, where the sprite may reach it or, with a region clamp, not; textures too large to compare;
// on one thread and on eight.
TEST_F(gsRasterizerTest, SpritesOfOneColourTexturesGiveTheBytesOfTheWholePipeline)
{
    static constexpr uint32_t c_framePsms[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMCT16S};
    static constexpr uint32_t c_texturePsms[] = {gs::PSMCT32, gs::PSMCT24, gs::PSMCT16, gs::PSMT8, gs::PSMT4};
    static constexpr uint32_t c_depthPsms[] = {gs::PSMZ32, gs::PSMZ24, gs::PSMZ16};
    std::mt19937 random(37);
    for (int round = 0; round < 192; ++round)
    {
        const uint32_t seed = static_cast<uint32_t>(random());
        const uint32_t framePsm = c_framePsms[round % 4];
        // Blends: at random; C from the frame's alpha; Cs over Cd by As (alpha 0x80 below: the clears)
        // twice; Cs x FIX 128; none.
        const int blend = round / 4 % 6;
        auto draw = [seed, framePsm, blend](bool reference, int threads)
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(threads);
            const uint32_t texturePsm = c_texturePsms[r() % 5];
            const uint32_t depthPsm = c_depthPsms[r() % 3];
            // Frame with its alpha bits clear (24-bit: its top bytes set), depth at random.
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(framePsm == gs::PSMCT16 || framePsm == gs::PSMCT16S
                                           ? framePsm
                                           : uint32_t{gs::PSMCT32},
                                       x, y, 0, 1,
                                       r() & (framePsm == gs::PSMCT32   ? 0x7FFFFFFFu
                                              : framePsm == gs::PSMCT24 ? 0xFFFFFFFFu
                                                                        : 0x7FFFu));
                    memory->WritePixel(depthPsm, x, y, 32 * 32, 1, r());
                }
            // An 8 x 8, 32 x 32 or 128 x 64 texture of one colour, one texel apart in a third of the rounds.
            const uint32_t tw = r() % 6 == 0 ? 7 : (r() % 2 == 0 ? 3 : 5), th = tw == 7 ? 6 : tw;
            const uint32_t colour = r(), other = r();
            const bool odd = r() % 3 == 0;
            const uint32_t oddX = r() % (1u << tw), oddY = r() % (1u << th);
            const bool indexed = texturePsm == gs::PSMT8 || texturePsm == gs::PSMT4;
            // Indexed: every entry holds the colour but the last, which holds the other.
            const uint32_t last = texturePsm == gs::PSMT8 ? 255 : 15;
            for (uint32_t e = 0; e < 256; ++e)
                memory->WritePixel(gs::PSMCT32, e % 16, e / 16, 80 * 32, 1, colour);
            memory->WritePixel(gs::PSMCT32, texturePsm == gs::PSMT8 ? 15 : 7,
                               texturePsm == gs::PSMT8 ? 15 : 1, 80 * 32, 1, other);
            for (uint32_t y = 0; y < (1u << th); ++y)
                for (uint32_t x = 0; x < (1u << tw); ++x)
                {
                    const bool apart = odd && x == oddX && y == oddY;
                    uint32_t value = apart ? other : colour;
                    if (indexed)
                        value = apart ? last : r() % last;
                    else if (texturePsm == gs::PSMCT24)
                        value = (value & 0xFFFFFF) | (r() & 0xFF000000u);
                    memory->WritePixel(texturePsm == gs::PSMCT24 ? uint32_t{gs::PSMCT32} : texturePsm, x, y,
                                       64 * 32, 2, value);
                }
            Basics(*gs, 63ull << 16 | 63ull << 48);
            gs->WriteRegister(gs::FRAME_1,
                              Frame(0, 1, framePsm) | (r() % 4 == 0 ? (r() & 0xFF00FF00ull) << 32 : 0));
            gs->WriteRegister(gs::ZBUF_1, 32 | (depthPsm & 15ull) << 24 | (r() % 3 == 0 ? 1ull << 32 : 0));
            // Depth always but in a quarter of the rounds; the alpha test in a third.
            const uint64_t test = (r() % 3 == 0 ? 1u : 0u) | (r() % 8) << 1 | (r() % 256) << 4 |
                                  (r() % 4) << 12 | (reference ? 1u << 14 : 0u) | 1u << 16 |
                                  (r() % 4 == 0 ? 2u : 1u) << 17;
            gs->WriteRegister(gs::TEST_1, test);
            const uint64_t fix = static_cast<uint64_t>(r() & 0xFF) << 32;
            const uint64_t alphas[] = {(r() & 0xFF) | fix,
                                       (r() & 0xCF) | 1 << 4,
                                       0x44,
                                       0x44,
                                       0 | 2 << 2 | 2 << 4 | 2 << 6 | 128ull << 32,
                                       0};
            gs->WriteRegister(gs::ALPHA_1, alphas[blend]);
            gs->WriteRegister(gs::PABE, r() % 4 == 0 ? 1 : 0);
            gs->WriteRegister(gs::COLCLAMP, r() % 4 != 0 ? 1 : 0);
            gs->WriteRegister(gs::DTHE, r() % 2);
            gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
            gs->WriteRegister(gs::FBA_1, r() % 4 == 0 ? 1 : 0);
            gs->WriteRegister(gs::FOGCOL, r() & 0xFFFFFF);
            gs->WriteRegister(gs::TEXA, (r() & 0x80FF) | static_cast<uint64_t>(r() & 0xFF) << 32);
            RandomTexture(*gs, r, 2, texturePsm, tw, th, indexed);
            // CLAMP: both modes at random; the region inside the texture, short of its far corner.
            const uint64_t minU = r() % 4, maxU = 4 + r() % 3, minV = r() % 4, maxV = 4 + r() % 3;
            gs->WriteRegister(gs::CLAMP_1,
                              (r() % 4) | (r() % 4) << 2 | minU << 4 | maxU << 14 | minV << 24 | maxV << 34);
            const bool fst = r() % 2 == 0;
            const bool fog = r() % 4 == 0;
            gs->WriteRegister(gs::PRIM, gs::SPRITE | 0x10 | (blend != 5 ? 0x40 : 0) | (fog ? 0x20 : 0) |
                                            (fst ? 0x100 : 0));
            const uint32_t alpha = blend == 2 ? 0x80 : r() & 0xFF;
            const uint32_t rgb = r() & 0xFFFFFF;
            const uint32_t x0 = r() % 16, y0 = r() % 16, x1 = 48 + r() % 17, y1 = 48 + r() % 17;
            const uint32_t z = r();
            for (int corner = 0; corner < 2; ++corner)
            {
                // From a little before the texture to past it.
                const float s = corner == 0 ? -0.25f : 1.0f + static_cast<float>(r() % 5) / 4.0f;
                const float t = corner == 0 ? -0.25f : 1.0f + static_cast<float>(r() % 5) / 4.0f;
                if (fst)
                    gs->WriteRegister(
                        gs::UV, static_cast<uint64_t>((s + 0.25f) * 16.0f * static_cast<float>(1u << tw)) |
                                    static_cast<uint64_t>((t + 0.25f) * 16.0f * static_cast<float>(1u << th))
                                        << 16);
                else
                    gs->WriteRegister(gs::ST, __builtin_bit_cast(uint32_t, s) |
                                                  static_cast<uint64_t>(__builtin_bit_cast(uint32_t, t))
                                                      << 32);
                gs->WriteRegister(gs::RGBAQ, rgb | static_cast<uint64_t>(alpha) << 24 | 0x3F800000ull << 32);
                const uint32_t x = corner == 0 ? x0 : x1, y = corner == 0 ? y0 : y1;
                gs->WriteRegister(gs::XYZF2, (x * 16) | static_cast<uint64_t>(y * 16) << 16 |
                                                 static_cast<uint64_t>(z & 0xFFFFFF) << 32 |
                                                 static_cast<uint64_t>(r() & 0xFF) << 56);
            }
            return BytesOf(std::move(memory));
        };
        const DrawnBytes drawn = draw(false, round % 4 == 3 ? 8 : 1);
        const DrawnBytes whole = draw(true, 1);
        ASSERT_EQ(std::memcmp(drawn.data(), whole.data(), drawn.size()), 0)
            << "round " << round << ", frame " << framePsm << ", blend " << blend;
    }
}

// A sprite that reaches the one texel of another colour draws it where the texture puts it.
TEST_F(gsRasterizerTest, ASpriteDrawsTheOneTexelOfAnotherColour)
{
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            m_memory->WritePixel(gs::PSMCT32, x, y, c_textureBlock, 1,
                                 x == 7 && y == 5 ? 0x80FF0000u : 0x8000FF00u);
    DecalTexture32(c_textureBlock, 3);
    Reg(gs::CLAMP_1, 0); // repeat
    UvSpriteOverTheFrame(64 * 16);
    EXPECT_EQ(Pixel(0, 0), 0x8000FF00u);
    EXPECT_EQ(Pixel(7, 5), 0x80FF0000u);
    EXPECT_EQ(Pixel(63, 61), 0x80FF0000u);
    EXPECT_EQ(Pixel(62, 61), 0x8000FF00u);
}

// Triangles of one vertex colour (or flat shading) textured from one cell of an atlas of flat colours
// (the front end's globe) give the bytes of the same triangles drawn pixel by pixel through the texture
// (a destination alpha test every pixel passes): STQ with Q differing by vertex and UV, 32-bit texels and
// 8-bit indices, nearest and bilinear, repeating and clamping, every texture function, fog, blends,
// dithering, the depth test; in half the rounds one texel of another colour in the cell, where the
// triangle samples it, next to what it samples or apart; Gouraud vertices of other colours in some; on
// one thread and on eight.
TEST_F(gsRasterizerTest, TrianglesInOneColourOfTheirTextureGiveTheBytesOfTheWholePipeline)
{
    std::mt19937 random(41);
    for (int round = 0; round < 128; ++round)
    {
        const uint32_t seed = static_cast<uint32_t>(random());
        const uint32_t framePsm = round % 2 == 0 ? gs::PSMCT32 : gs::PSMCT16;
        auto draw = [seed, framePsm](bool reference, int threads)
        {
            std::mt19937 r(seed);
            auto [memory, gs, raster] = DrawnMemory(threads);
            // Frame with its alpha bits clear, depth at random.
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    memory->WritePixel(framePsm, x, y, 0, 1,
                                       r() & (framePsm == gs::PSMCT32 ? 0x7FFFFFFFu : 0x7FFFu));
                    memory->WritePixel(gs::PSMZ32, x, y, 32 * 32, 1, r());
                }
            // A 64 x 32 atlas of 16 x 16 cells, each of its own colour; the corners' texels within one
            // cell, a quarter of a texel apart. The cell may hold one texel of another colour: at the
            // first or last column or row that bilinear filtering of the corners' texels reaches, or one
            // short of it, or anywhere in the cell.
            const auto below = [&r](uint32_t n) { return static_cast<uint32_t>(r() % n); };
            const bool indexed = below(4) == 0;
            const uint32_t cellX = below(4) * 16, cellY = below(2) * 16;
            float us[3], vs[3], qs[3];
            for (int corner = 0; corner < 3; ++corner)
            {
                us[corner] = static_cast<float>(cellX) + 1.0f + static_cast<float>(below(57)) / 4.0f;
                vs[corner] = static_cast<float>(cellY) + 1.0f + static_cast<float>(below(57)) / 4.0f;
                qs[corner] = 0.5f + static_cast<float>(below(7)) / 4.0f;
            }
            const auto near = [&below](const float* c, uint32_t cell)
            {
                const float low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
                const int edges[] = {static_cast<int>(std::floor(low - 0.5f)),
                                     static_cast<int>(std::floor(high + 0.5f)),
                                     static_cast<int>(std::floor(low - 0.5f)) - 1,
                                     static_cast<int>(std::floor(high + 0.5f)) + 1};
                const uint32_t pick = below(5);
                return pick < 4 ? static_cast<uint32_t>(std::clamp<int>(edges[pick], cell, cell + 15))
                                : cell + below(16);
            };
            const bool odd = below(2) == 0;
            const uint32_t oddX = near(us, cellX), oddY = below(2) == 0 ? near(vs, cellY) : cellY + below(16);
            uint32_t colours[8];
            for (uint32_t& colour : colours)
                colour = r();
            for (uint32_t e = 0; e < 256; ++e)
                memory->WritePixel(gs::PSMCT32, e % 16, e / 16, 80 * 32, 1, colours[e % 8]);
            for (uint32_t y = 0; y < 32; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                {
                    const uint32_t cell = x / 16 + 4 * (y / 16);
                    const uint32_t other = (cell + 1) % 8;
                    const uint32_t entry = odd && x == oddX && y == oddY ? other : cell;
                    memory->WritePixel(indexed ? uint32_t{gs::PSMT8} : uint32_t{gs::PSMCT32}, x, y, 64 * 32,
                                       1, indexed ? entry + 8 * (r() % 32) : colours[entry]);
                }
            Basics(*gs, 63ull << 16 | 63ull << 48);
            gs->WriteRegister(gs::FRAME_1, Frame(0, 1, framePsm));
            gs->WriteRegister(gs::ZBUF_1, 32 | (r() % 3 == 0 ? 1ull << 32 : 0));
            // Depth always or at or above; the alpha test in a third of the rounds.
            const uint64_t test = (r() % 3 == 0 ? 1u : 0u) | (r() % 8) << 1 | (r() % 256) << 4 |
                                  (r() % 4) << 12 | (reference ? 1u << 14 : 0u) | 1u << 16 |
                                  (r() % 2 == 0 ? 2u : 1u) << 17;
            gs->WriteRegister(gs::TEST_1, test);
            const uint64_t alphas[] = {(r() & 0xFF) | static_cast<uint64_t>(r() & 0xFF) << 32, 0x44, 0x48,
                                       0 | 2 << 2 | 2 << 4 | 2 << 6 | 128ull << 32};
            const uint32_t blend = r() % 5;
            gs->WriteRegister(gs::ALPHA_1, blend < 4 ? alphas[blend] : 0);
            gs->WriteRegister(gs::DTHE, r() % 2);
            gs->WriteRegister(gs::DIMX, (static_cast<uint64_t>(r()) << 32 | r()) & 0x7777777777777777ull);
            gs->WriteRegister(gs::FOGCOL, r() & 0xFFFFFF);
            RandomTexture(*gs, r, 1, indexed ? gs::PSMT8 : gs::PSMCT32, 6, 5, indexed);
            gs->WriteRegister(gs::CLAMP_1, (r() % 2) | (r() % 2) << 2);
            const bool fst = r() % 2 == 0;
            const bool fog = r() % 4 == 0;
            const bool gouraud = r() % 2 == 0;
            gs->WriteRegister(gs::PRIM, gs::TRIANGLE | (gouraud ? 0x08 : 0) | 0x10 | (blend < 4 ? 0x40 : 0) |
                                            (fog ? 0x20 : 0) | (fst ? 0x100 : 0));
            const uint32_t colour = r();
            const bool sameColours = r() % 4 != 0;
            // Corners around the frame.
            const uint32_t xs[3] = {below(12), 52 + below(12), below(64)};
            const uint32_t ys[3] = {below(12), below(24), 52 + below(12)};
            for (int corner = 0; corner < 3; ++corner)
            {
                const float u = us[corner], v = vs[corner], q = qs[corner];
                if (fst)
                    gs->WriteRegister(gs::UV, static_cast<uint64_t>(u * 16.0f) |
                                                  static_cast<uint64_t>(v * 16.0f) << 16);
                else
                    WriteStq(*gs, u / 64.0f, v / 32.0f, q);
                const uint32_t rgba = sameColours || corner == 0 ? colour : r();
                WriteRgbaq(*gs, rgba, q);
                gs->WriteRegister(gs::XYZF2, (xs[corner] * 16) |
                                                 static_cast<uint64_t>(ys[corner] * 16) << 16 |
                                                 static_cast<uint64_t>(r() & 0xFFFFFF) << 32 |
                                                 static_cast<uint64_t>(r() & 0xFF) << 56);
            }
            return BytesOf(std::move(memory));
        };
        const DrawnBytes drawn = draw(false, round % 4 == 3 ? 8 : 1);
        const DrawnBytes whole = draw(true, 1);
        ASSERT_EQ(std::memcmp(drawn.data(), whole.data(), drawn.size()), 0)
            << "round " << round << ", frame " << framePsm;
    }
}

// A triangle queued in a ring slot whose last triangle drew one texel's colour looks at its own texture:
// a lap of the queue's slots of thin triangles over a cell of one colour, crossing every band of eight
// threads, then triangles over a cell holding one texel of another colour, give the bytes of one thread.
TEST_F(gsRasterizerTest, ATriangleInTheSlotOfAOneColourTriangleDrawsItsOwnTexture)
{
    const auto draw = [](int threads)
    {
        auto [memory, gs, raster] = DrawnMemory(threads);
        // A 64 x 32 texture at block 64 x 32: its left cell of one colour, its right one with one other.
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 64; ++x)
                memory->WritePixel(gs::PSMCT32, x, y, 64 * 32, 1,
                                   x < 32 ? 0x80402010u : (x == 40 && y == 8 ? 0x80FFFFFFu : 0x80102040u));
        Basics(*gs, 63ull << 16 | 63ull << 48);
        gs->WriteRegister(gs::FRAME_1, Frame(0, 1, gs::PSMCT32));
        gs->WriteRegister(gs::TEX0_1, gsGameFrame::Tex0(64 * 32, 1, gs::PSMCT32, 6, 5, 1, 0, 0));
        gs->WriteRegister(gs::PRIM, gs::TRIANGLE | 0x10 | 0x100);
        for (int i = 0; i < 8192 + 64; ++i)
        {
            const uint32_t cell = i < 8192 ? 4 : 36, x = static_cast<uint32_t>(i % 24);
            const uint32_t corners[3][2] = {{x, 0}, {x + 40, 63}, {x + 1, 63}};
            for (const auto& corner : corners)
            {
                gs->WriteRegister(gs::UV, static_cast<uint64_t>(cell + corner[1] / 8) * 16 |
                                              static_cast<uint64_t>(4 + corner[1] / 8) * 16 << 16);
                gs->WriteRegister(gs::RGBAQ, 0x3F80000080808080ull);
                gs->WriteRegister(gs::XYZ2, corner[0] * 16 | static_cast<uint64_t>(corner[1] * 16) << 16);
            }
        }
        return BytesOf(std::move(memory));
    };
    const DrawnBytes threaded = draw(8);
    const DrawnBytes alone = draw(1);
    EXPECT_EQ(std::memcmp(threaded.data(), alone.data(), threaded.size()), 0);
}

// A sprite whose vertex alpha (1) times its texture's greatest alpha stays below the alpha test's
// reference, with nothing written on failing, changes nothing and counts no pixels; once a transfer puts
// one texel at 1.0 in the texture, or a sprite draws into the texture, the same sprite draws again.
TEST_F(gsRasterizerTest, APrimitiveFailingTheAlphaTestEverywhereDrawsAgainOnceItsTextureChanges)
{
    const auto upload = [&](uint32_t alpha, int brightU, int brightV)
    {
        std::vector<uint32_t> texels(64);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u)
                texels[v * 8 + u] = (u == brightU && v == brightV ? 0x80u : alpha) << 24 | 0x0000FF00u;
        UploadTexels32(c_textureBlock, 8, texels);
    };
    const auto faintSprite = [&]
    {
        sceGsTex0 tex0 = {};
        tex0.TBP0 = c_textureBlock;
        tex0.TBW = 1;
        tex0.PSM = gs::PSMCT32;
        tex0.TW = 3;
        tex0.TH = 3;
        tex0.TCC = 1; // modulated alpha: (1 x texel alpha) >> 7
        Reg(gs::TEX0_1, gsRegisterValue(tex0));
        Reg(gs::CLAMP_1, 0);
        Reg(gs::TEST_1, Test(5, 1, 0, 1)); // at least 1, nothing written on failing
        Colour(128, 128, 128, 1);
        UvSpriteOverTheFrame(8 * 16);
    };
    FillFrame(0x11223344u);
    upload(0x7F, -1, -1);
    faintSprite();
    faintSprite();
    EXPECT_EQ(m_raster.Pixels(), 0u);
    for (int y = 0; y < c_size; ++y)
        for (int x = 0; x < c_size; ++x)
            ASSERT_EQ(Pixel(x, y), 0x11223344u) << x << ", " << y;

    // Reads of memory forget what was known of textures: the sprite looks again before each change.
    // Texel (3, 5) at 1.0 covers pixels 24-31 across and 40-47 down.
    faintSprite();
    upload(0x7F, 3, 5);
    faintSprite();
    EXPECT_EQ(Pixel(27, 43), 0x0100FF00u);
    EXPECT_EQ(Pixel(20, 43), 0x11223344u);
    EXPECT_EQ(m_raster.Pixels(), 64u * 64);

    // The texture drawn over at 1.0 through a frame laid on it.
    upload(0x7F, -1, -1);
    FillFrame(0x11223344u);
    faintSprite();
    Reg(gs::FRAME_1, c_textureBlock / 32 | 1ull << 16);
    m_primFlags = 0;
    Colour(0, 255, 0, 0x80);
    Reg(gs::TEST_1, Test(1, 0, 0, 1));
    Sprite(0, 0, 8, 8);
    SetFrame(gs::PSMCT32);
    faintSprite();
    EXPECT_EQ(Pixel(0, 0), 0x0100FF00u);
    EXPECT_EQ(Pixel(63, 63), 0x0100FF00u);
}

TEST_F(gsRasterizerTest, ReadsOfLocalMemoryWaitForTheDrawingThreads)
{
    m_raster.SetThreadCount(4);
    // Drawn, then read back straight away through the memory, a local-to-host transfer and a table load.
    Colour(10, 20, 30, 0x80);
    Sprite(0, 0, 64, 64);
    EXPECT_EQ(Pixel(63, 63), 0x801E140Au);
    Colour(40, 50, 60, 0x80);
    Sprite(0, 0, 64, 64);
    sceGsBitbltbuf buf = {};
    buf.SBW = 1;
    sceGsTrxreg reg = {};
    reg.RRW = 1;
    reg.RRH = 1;
    Reg(gs::BITBLTBUF, gsRegisterValue(buf));
    Reg(gs::TRXPOS, 5 | 7ull << 16);
    Reg(gs::TRXREG, gsRegisterValue(reg));
    Reg(gs::TRXDIR, 1);
    uint32_t read = 0;
    ASSERT_EQ(m_gs->ReadImage(reinterpret_cast<uint8_t*>(&read), 4), 4u);
    EXPECT_EQ(read, 0x803C3228u);
    Colour(1, 2, 3, 0x80);
    Sprite(0, 0, 16, 16);
    sceGsTex0 tex0 = {};
    tex0.PSM = gs::PSMT4;
    tex0.CLD = 1;
    Reg(gs::TEX0_1, gsRegisterValue(tex0));
    EXPECT_EQ(m_gs->ClutEntry(0), 0x80030201u);
    EXPECT_EQ(m_raster.Pixels(), 64u * 64 * 2 + 16 * 16);
}

TEST_F(gsRasterizerTest, CopiesAndTheDisplayWaitForTheDrawingOverTheirBlocks)
{
    m_raster.SetThreadCount(4);
    constexpr uint32_t c_copyPage = 40; // a second 64 x 64 buffer, apart from the frame and depth
    auto privileged = std::make_unique<gsPrivileged>();
    auto picture = std::make_unique<gsPicture>();
    // Circuit 2 shows the 64 x 64 frame, one video clock a pixel.
    sceGsPmode pmode = {};
    pmode.EN2 = 1;
    pmode.CRTMD = 1;
    pmode.MMOD = 1;
    pmode.ALP = 255;
    privileged->Write(gsPrivileged::c_PMODE, gsRegisterValue(pmode), 8);
    sceGsDispfb dispfb = {};
    dispfb.FBW = 1;
    privileged->Write(gsPrivileged::c_DISPFB2, gsRegisterValue(dispfb), 8);
    sceGsDisplay display = {};
    display.DW = c_size - 1;
    display.DH = c_size - 1;
    privileged->Write(gsPrivileged::c_DISPLAY2, gsRegisterValue(display), 8);
    sceGsBitbltbuf buf = {};
    buf.SBW = 1;
    buf.DBP = c_copyPage * 32;
    buf.DBW = 1;
    sceGsTrxreg reg = {};
    reg.RRW = c_size;
    reg.RRH = c_size;
    sceGsFrame copyFrame = {};
    copyFrame.FBP = c_copyPage;
    copyFrame.FBW = 1;
    // Blended sprites, slow enough to be still drawing when the copy or the read-out comes: (Cs - Cd)
    // FIX + Cd with FIX 0x80 gives Cs.
    Reg(gs::ALPHA_1, 0 | 1 << 2 | 2 << 4 | 1 << 6 | 0x80ull << 32);
    auto sprites = [&](uint32_t r, uint32_t g, uint32_t b)
    {
        m_primFlags = 0x40;
        Colour(r, g, b, 0x80);
        for (int i = 0; i < 32; ++i)
            Sprite(0, 0, c_size, c_size);
        m_primFlags = 0;
    };
    for (uint32_t round = 1; round <= 8; ++round)
    {
        // Drawn into the copy's destination, then into its source: the copy comes after both.
        Reg(gs::FRAME_1, gsRegisterValue(copyFrame));
        sprites(255, 255, 255);
        SetFrame(gs::PSMCT32);
        sprites(round, 2, 3);
        Reg(gs::BITBLTBUF, gsRegisterValue(buf));
        Reg(gs::TRXPOS, 0);
        Reg(gs::TRXREG, gsRegisterValue(reg));
        Reg(gs::TRXDIR, 2);
        // The display shows what was drawn before it is read.
        sprites(round, 4, 5);
        ASSERT_TRUE(gsReadDisplay(*m_memory, *privileged, *picture));
        EXPECT_EQ(picture->At(c_size - 1, c_size - 1), 0xFF050400u | round) << "round " << round;
        EXPECT_EQ(m_memory->ReadPixel(gs::PSMCT32, c_size - 1, c_size - 1, c_copyPage * 32, 1),
                  0x80030200u | round)
            << "round " << round;
    }
}

TEST_F(gsRasterizerTest, BilinearTexturesReadWhatTheirBlocksLastHeldWhicheverWayTheyWereWritten)
{
    // A 32 x 32 texture filtered over stripes of the frame, after each way its blocks are written: an
    // upload, drawing into them, a write of the memory itself and a local copy. The SSE2 spans, which
    // fetch from the memory as they go, give the bytes for the AVX2 spans' own texel copies to match.
    constexpr uint32_t c_texture = c_textureBlock;
    constexpr uint32_t c_source = c_textureBlock + 32; // the next page
    auto upload = [&](uint32_t block, uint32_t seed)
    {
        std::mt19937 r(seed);
        std::vector<uint32_t> texels(32 * 32);
        for (uint32_t& texel : texels)
            texel = r();
        UploadTexels32(block, 32, texels);
    };
    auto stripe = [&](int k)
    {
        DecalTexture32(c_texture, 5);
        Reg(gs::TEX1_1, 1 | 1 << 5); // fixed level 0: magnified, bilinear
        Reg(gs::CLAMP_1, 0);         // repeat
        m_primFlags = 0x10 | 0x100;
        Prim(gs::SPRITE | m_primFlags);
        Uv(5, 3);
        Vertex(0, k * 12 * 16);
        Uv(40 * 16 + 5, 24 * 16 + 3);
        Vertex(c_size * 16, (k + 1) * 12 * 16);
        m_primFlags = 0;
    };
    auto draw = [&](int threads, bool sse2)
    {
        gsHoldSpansToSse2(sse2);
        m_raster.SetThreadCount(threads);
        ClearMemory();
        upload(c_texture, 1);
        stripe(0);
        upload(c_texture, 2);
        stripe(1);
        // Drawn into by an untextured sprite, with the frame moved there and back.
        sceGsFrame frame = {};
        frame.FBP = c_texture / 32;
        frame.FBW = 1;
        Reg(gs::FRAME_1, gsRegisterValue(frame));
        Colour(200, 100, 50, 0x40);
        Sprite(4, 4, 20, 28);
        SetFrame(gs::PSMCT32);
        stripe(2);
        m_memory->WritePixel(gs::PSMCT32, 9, 9, c_texture, 1, 0x12345678u);
        stripe(3);
        upload(c_source, 3);
        sceGsBitbltbuf buf = {};
        buf.SBP = c_source;
        buf.SBW = 1;
        buf.DBP = c_texture;
        buf.DBW = 1;
        sceGsTrxreg reg = {};
        reg.RRW = 32;
        reg.RRH = 32;
        Reg(gs::BITBLTBUF, gsRegisterValue(buf));
        Reg(gs::TRXPOS, 0);
        Reg(gs::TRXREG, gsRegisterValue(reg));
        Reg(gs::TRXDIR, 2);
        stripe(4);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < c_size; ++y)
            for (int x = 0; x < c_size; ++x)
                pixels.push_back(Pixel(x, y));
        gsHoldSpansToSse2(false);
        return pixels;
    };
    for (int threads : {1, 4})
    {
        const std::vector<uint32_t> memoryFetched = draw(threads, true);
        EXPECT_EQ(draw(threads, false), memoryFetched) << threads << " threads";
    }
}

TEST_F(gsRasterizerTest, PrimitivesQueuedBeforeAnUploadOverTheirTextureDrawTheTexelsTheyWereGiven)
{
    m_raster.SetThreadCount(4);
    // Two 16 x 16 textures sharing a page: A in its blocks 0 to 3, B in 4 to 7. Texel (x, y) is the
    // texture's colour plus x.
    constexpr uint32_t c_textureA = c_textureBlock;
    constexpr uint32_t c_textureB = c_textureBlock + 4;
    auto upload = [&](uint32_t block, uint32_t colour)
    {
        std::vector<uint32_t> texels(16 * 16);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = colour + static_cast<uint32_t>(i % 16);
        UploadTexels32(block, 16, texels);
    };
    // Blended decal sprites over columns [x0, x1), slow enough to be still queued when the upload
    // comes: (Cs - Cd) FIX + Cd with FIX 0x80 gives the texel.
    Reg(gs::ALPHA_1, Alpha(0, 1, 2, 1, 0x80));
    Reg(gs::CLAMP_1, 0); // repeat
    auto sprites = [&](uint32_t block, int x0, int x1, int count)
    {
        DecalTexture32(block, 4);
        m_primFlags = 0x10 | 0x40 | 0x100;
        for (int i = 0; i < count; ++i)
        {
            Prim(gs::SPRITE | m_primFlags);
            Uv(x0 * 16, 0);
            Vertex(x0 * 16, 0);
            Uv(x1 * 16, c_size * 16);
            Vertex(x1 * 16, c_size * 16);
        }
        m_primFlags = 0;
    };
    // More uploads over A than the drawing keeps copies of A for: the later ones wait for the drawing.
    constexpr int c_uploads = 7;
    auto colour = [](uint32_t round, int upload) { return 0x80000000u | round << 16 | (upload + 1) << 12; };
    upload(c_textureB, 0x80F0F000u);
    for (uint32_t round = 1; round <= 4; ++round)
    {
        for (int k = 0; k < c_uploads; ++k)
        {
            upload(c_textureA, colour(round, k));
            // A, then B, then A again over the same columns; the last A the same state as the next's.
            sprites(c_textureA, 4 * k, 4 * k + 4, 8);
            sprites(c_textureB, 32, c_size, 4);
            sprites(c_textureA, 4 * k + 2, 4 * k + 4, 4);
        }
        for (int k = 0; k < c_uploads; ++k)
            for (int x = 4 * k; x < 4 * k + 4; ++x)
                EXPECT_EQ(Pixel(x, 9 * k), colour(round, k) + x % 16)
                    << "round " << round << ", upload " << k;
        EXPECT_EQ(Pixel(40, 10), 0x80F0F000u + 8) << "round " << round;
    }
}

} // namespace
