// The console device's immediate primitives and geometry sets drawn through the whole hardware model
// (display list, DMA, VIF1, VU1 programs, GIF, GS) and checked by pixel positions and colours, and the
// CPU line clipper checked by the screen lines it hands on.

#include "tests/render/device/ps2/SP_PS2TestSquare.h"
#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"
#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"

#include "render/device/SP_DeviceLight.h"
#include "render/device/SP_Material.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2DeviceTransform.h"
#include "render/device/ps2/SP_PS2FogState.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2Lines.h"
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/device/ps2/SP_Shader_Material.h"

#include "platform/hw/gs/GS_Registers.h"
#include "tools/GS_TestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using spTest::c_depthBlock;
using spTest::c_height;
using spTest::c_textureBlock;
using spTest::c_width;
constexpr float c_depth = 10.0f;

constexpr uint32_t c_red = 0xFFFF0000u;
constexpr uint32_t c_green = 0xFF00FF00u;
constexpr uint32_t c_blue = 0xFF0000FFu;

// A point of the picture: camera-space x and y at depth 10 for pixel (px, py).
float X(float px)
{
    return (px - 160.0f) * c_depth / 320.0f;
}
float Y(float py)
{
    return (112.0f - py) * c_depth / 224.0f;
}

spPrimitiveVertex At(float px, float py, uint32_t colour, float depth = c_depth)
{
    spPrimitiveVertex v;
    v.x = X(px) * depth / c_depth;
    v.y = Y(py) * depth / c_depth;
    v.z = depth;
    v.colour = colour;
    return v;
}

class spRenderDevicePS2GeometryTest : public spTest::VU1DeviceFixture
{
protected:
    void SetUp() override
    {
        VU1DeviceFixture::SetUp();
        g_PS2StripVertCount = 0;
        g_PS2TriangleCount = 0;
    }

    // The vertex colours come through halved (128 is full intensity). The dominant channel of a pixel: 'r',
    // 'g', 'b', '0' for black, '?' otherwise.
    char Channel(uint32_t x, uint32_t y) const
    {
        const uint32_t p = Pixel(x, y);
        const uint32_t r = p & 0xFF, g = p >> 8 & 0xFF, b = p >> 16 & 0xFF;
        if (p == 0)
            return '0';
        if (r > 0x60 && g < 0x10 && b < 0x10)
            return 'r';
        if (g > 0x60 && r < 0x10 && b < 0x10)
            return 'g';
        if (b > 0x60 && r < 0x10 && g < 0x10)
            return 'b';
        return '?';
    }

    int Triangles() const
    {
        int n = 0;
        for (const gsPrimitive& p : m_hook.m_primitives)
            n += p.kind == gs::TRIANGLE ? 1 : 0;
        return n;
    }
};

TEST_F(spRenderDevicePS2GeometryTest, ATriangleStripFillsItsRectangle)
{
    const spPrimitiveVertex strip[4] = {At(100, 60, c_red), At(100, 160, c_red), At(220, 60, c_red),
                                        At(220, 160, c_red)};
    m_device->RenderPrimitive(spRenderPrimitive_TriangleStrip, strip, 4);
    Send();
    WritePicture("primitive_strip");
    EXPECT_EQ(Triangles(), 2);
    EXPECT_EQ(Channel(160, 110), 'r');
    EXPECT_EQ(Channel(102, 62), 'r');
    EXPECT_EQ(Channel(218, 158), 'r');
    EXPECT_EQ(Channel(97, 110), '0');
    EXPECT_EQ(Channel(223, 110), '0');
    EXPECT_EQ(Channel(160, 57), '0');
    EXPECT_EQ(Channel(160, 163), '0');
    EXPECT_EQ(g_PS2StripVertCount, 4u);
    EXPECT_EQ(g_PS2TriangleCount, 2u);
}

TEST_F(spRenderDevicePS2GeometryTest, ATriangleListIsJoinedIntoOneStrip)
{
    // Two separate triangles: left one red, right one green.
    const spPrimitiveVertex list[6] = {At(20, 40, c_red),    At(20, 140, c_red),    At(120, 40, c_red),
                                       At(200, 40, c_green), At(200, 140, c_green), At(300, 140, c_green)};
    m_device->RenderPrimitive(spRenderPrimitive_TriangleList, list, 6);
    Send();
    WritePicture("primitive_list");
    EXPECT_EQ(g_PS2StripVertCount, 8u);
    EXPECT_EQ(Channel(40, 60), 'r');
    EXPECT_EQ(Channel(100, 130), '0'); // the other half of the first triangle's box
    EXPECT_EQ(Channel(280, 130), 'g');
    EXPECT_EQ(Channel(220, 50), '0');
    EXPECT_EQ(Channel(160, 60), '0'); // nothing between them: the joining triangles have no area
}

TEST_F(spRenderDevicePS2GeometryTest, AFanTurnsAroundItsFirstVertex)
{
    const spPrimitiveVertex fan[5] = {At(160, 112, c_blue), At(100, 52, c_blue), At(220, 52, c_blue),
                                      At(220, 172, c_blue), At(100, 172, c_blue)};
    m_device->RenderPrimitive(spRenderPrimitive_TriangleFan, fan, 5);
    Send();
    WritePicture("primitive_fan");
    EXPECT_EQ(Triangles(), 3);
    EXPECT_EQ(Channel(160, 60), 'b');  // first triangle (top)
    EXPECT_EQ(Channel(210, 112), 'b'); // second (right)
    EXPECT_EQ(Channel(160, 165), 'b'); // third (bottom)
    EXPECT_EQ(Channel(110, 112), '0'); // the fan is not closed on the left
}

TEST_F(spRenderDevicePS2GeometryTest, QuadsAreStripsOfTheirOwn)
{
    const spPrimitiveVertex quads[8] = {At(20, 20, c_red),     At(20, 80, c_red),     At(80, 20, c_red),
                                        At(80, 80, c_red),     At(200, 120, c_green), At(200, 200, c_green),
                                        At(300, 120, c_green), At(300, 200, c_green)};
    m_device->RenderPrimitive(spRenderPrimitive_QuadList, quads, 8);
    Send();
    WritePicture("primitive_quads");
    EXPECT_EQ(Triangles(), 4);
    EXPECT_EQ(Channel(50, 50), 'r');
    EXPECT_EQ(Channel(250, 160), 'g');
    EXPECT_EQ(Channel(140, 100), '0');
    EXPECT_EQ(g_PS2StripVertCount, 8u);
    EXPECT_EQ(g_PS2TriangleCount, 4u);
}

TEST_F(spRenderDevicePS2GeometryTest, PointsAreDrawnOneByOne)
{
    const spPrimitiveVertex points[3] = {At(40, 30, c_red), At(160, 112, c_green), At(300, 200, c_blue)};
    m_device->RenderPrimitive(spRenderPrimitive_PointList, points, 3);
    Send();
    ASSERT_EQ(m_hook.m_primitives.size(), 3u);
    for (const gsPrimitive& p : m_hook.m_primitives)
        EXPECT_EQ(p.kind, gs::POINT);
    EXPECT_EQ(Channel(40, 30), 'r');
    EXPECT_EQ(Channel(160, 112), 'g');
    EXPECT_EQ(Channel(300, 200), 'b');
}

TEST_F(spRenderDevicePS2GeometryTest, APretransformedStripGoesStraightToTheGS)
{
    const float saved[2] = {g_renderPrimitiveOffsetX_snap, g_renderPrimitiveOffsetY_snap};
    // Screen pixels: the 12.4 position sits in the low bits of the float above 3 x 2^18.
    g_renderPrimitiveOffsetX_snap = 786432.0f + 2048.0f - 160.0f;
    g_renderPrimitiveOffsetY_snap = 786432.0f + 2048.0f - 112.0f;
    spPrimitiveVertex strip[4];
    const float corners[4][2] = {{30, 40}, {30, 90}, {130, 40}, {130, 90}};
    for (int i = 0; i < 4; ++i)
    {
        strip[i].x = corners[i][0];
        strip[i].y = corners[i][1];
        strip[i].z = 100.0f;
        strip[i].colour = c_blue;
    }
    m_device->RenderPrimitive(spRenderPrimitive_PretransformedStrip, strip, 4);
    Send();
    g_renderPrimitiveOffsetX_snap = saved[0];
    g_renderPrimitiveOffsetY_snap = saved[1];
    WritePicture("primitive_pretransformed");
    EXPECT_EQ(Triangles(), 2);
    EXPECT_EQ(Channel(80, 65), 'b');
    EXPECT_EQ(Channel(31, 41), 'b');
    EXPECT_EQ(Channel(128, 88), 'b');
    EXPECT_EQ(Channel(27, 65), '0');
    EXPECT_EQ(Channel(133, 65), '0');
    EXPECT_EQ(Channel(80, 93), '0');
}

TEST_F(spRenderDevicePS2GeometryTest, TypesWithoutDrawingDrawNothing)
{
    const spPrimitiveVertex strip[4] = {At(100, 60, c_red), At(100, 160, c_red), At(220, 60, c_red),
                                        At(220, 160, c_red)};
    EXPECT_EQ(Vu().Word(21, 0), 0u);
    for (int type : {5, 11, 12})
        m_device->RenderPrimitive(static_cast<spRenderPrimitiveType>(type), strip, 4);
    Send();
    EXPECT_TRUE(m_hook.m_primitives.empty());
    // Clipping is on all the same: the transform-and-clip switch at VU1 address 21.
    EXPECT_EQ(Vu().Word(21, 0), 1u);
}

TEST_F(spRenderDevicePS2GeometryTest, TheNearerOfOverlappingStripsKeepsTheOverlapThoughDrawnFirst)
{
    // Green at depth 8 and red at depth 12 overlap in the middle band.
    const spPrimitiveVertex nearStrip[4] = {At(60, 60, c_green, 8), At(60, 160, c_green, 8),
                                            At(200, 60, c_green, 8), At(200, 160, c_green, 8)};
    const spPrimitiveVertex farStrip[4] = {At(120, 60, c_red, 12), At(120, 160, c_red, 12),
                                           At(260, 60, c_red, 12), At(260, 160, c_red, 12)};
    m_device->RenderPrimitive(spRenderPrimitive_TriangleStrip, nearStrip, 4);
    m_device->RenderPrimitive(spRenderPrimitive_TriangleStrip, farStrip, 4);
    Send();
    WritePicture("primitive_depth");
    EXPECT_EQ(Channel(90, 110), 'g');
    EXPECT_EQ(Channel(160, 110), 'g'); // overlap: the nearer green
    EXPECT_EQ(Channel(230, 110), 'r');
}

spGeometrySet* MakeSquareSet(std::vector<mlVector3D>& positions, std::vector<spColor>& colours)
{
    for (float py : {60.0f, 160.0f})
        for (float px : {100.0f, 220.0f})
        {
            positions.emplace_back(X(px), Y(py), c_depth);
            colours.emplace_back(0.0f, 0.0f, 1.0f, 1.0f);
        }
    return spTest::MakeSquareStrip(positions, colours);
}

TEST_F(spRenderDevicePS2GeometryTest, AGeometrySetIsDrawnByACallToItsPacket)
{
    std::vector<mlVector3D> positions;
    std::vector<spColor> colours;
    spGeometrySet* set = MakeSquareSet(positions, colours);
    set->SetShaderBlock(g_shadersForPCT);
    const size_t before = ListWordCount();
    m_device->RenderGeometrySet(*set, nullptr);
    const uint32_t* call = ListWords() + ListWordCount() - 4;
    ASSERT_GE(ListWordCount(), before + 4);
    EXPECT_EQ(call[0], 0x50000000u);
    EXPECT_EQ(call[1], ee::DmaAddress(static_cast<spPS2GeometrySet*>(set)->GetDataPacket()));
    EXPECT_EQ(call[2], 0x14000000u | rendererMicrocode);
    EXPECT_EQ(call[3], 0x11000000u);
    Send();
    WritePicture("geometry_set");
    EXPECT_EQ(Triangles(), 2);
    EXPECT_EQ(Channel(160, 110), 'b');
    EXPECT_EQ(Channel(97, 110), '0');
    delete set;
}

// Records the screen lines the clipper hands on.
class LineRecorder : public spRenderDeviceBase
{
public:
    LineRecorder() : spRenderDeviceBase(DerivedDevice{}) {}
    void RenderLine2D(const spScreenVertex& a, const spScreenVertex& b) override
    {
        m_lines.push_back({a, b});
    }
    struct Line
    {
        spScreenVertex a, b;
    };
    std::vector<Line> m_lines;
};

class spPS2LinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = g_ps2TransformState[2];
        m_savedOffsetX = g_ps2ScreenToDevice_OffsetX;
        m_savedOffsetY = g_ps2ScreenToDevice_OffsetY;
        // Clip space to screen: x and y times 100 plus 1000, no offsets.
        g_ps2TransformState[2] =
            mlMatrix4x4({100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 1, 0}, {1000, 1000, 0, 1});
        g_ps2ScreenToDevice_OffsetX = 0;
        g_ps2ScreenToDevice_OffsetY = 0;
    }
    void TearDown() override
    {
        g_ps2TransformState[2] = m_saved;
        g_ps2ScreenToDevice_OffsetX = m_savedOffsetX;
        g_ps2ScreenToDevice_OffsetY = m_savedOffsetY;
    }
    LineRecorder m_device;
    mlMatrix4x4 m_saved;
    int m_savedOffsetX = 0, m_savedOffsetY = 0;
};

TEST_F(spPS2LinesTest, SegmentsAreCutAtTheClipEdges)
{
    struct Case
    {
        float p[4], q[4];
        bool drawn;
        float ax, ay, bx, by;
    };
    const Case cases[] = {
        // inside: its own endpoints
        {{0.5f, 0.25f, 0, 1}, {-0.5f, -0.25f, 0, 1}, true, 1050, 1025, 950, 975},
        // beyond x = w at the far end: cut there
        {{0, 0, 0, 1}, {2, 0, 0, 1}, true, 1000, 1000, 1100, 1000},
        // beyond x = -w at the near end
        {{-3, 0.5f, 0, 1}, {0, 0.5f, 0, 1}, true, 900, 1050, 1000, 1050},
        // across both y edges
        {{0, -2, 0, 1}, {0, 2, 0, 1}, true, 1000, 900, 1000, 1100},
        // both beyond the same edge
        {{2, 0, 0, 1}, {3, 0.5f, 0, 1}, false, 0, 0, 0, 0},
        // behind the near plane (z < -w) entirely
        {{0, 0, -2, 1}, {0.5f, 0, -3, 1}, false, 0, 0, 0, 0},
        // lying on the x = w plane: kept
        {{1, -0.5f, 0, 1}, {1, 0.5f, 0, 1}, true, 1100, 950, 1100, 1050},
        // different w: divided by w after the cut
        {{0, 0, 0, 2}, {4, 0, 0, 2}, true, 1000, 1000, 1100, 1000},
    };
    for (const Case& c : cases)
    {
        m_device.m_lines.clear();
        RenderLineProjectionSpace(m_device, c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2], c.q[3],
                                  0x11223344u, 0x55667788u);
        ASSERT_EQ(m_device.m_lines.size(), c.drawn ? 1u : 0u) << c.p[0] << "," << c.q[0];
        if (!c.drawn)
            continue;
        const LineRecorder::Line& l = m_device.m_lines[0];
        EXPECT_NEAR(l.a.x, c.ax, 0.01f);
        EXPECT_NEAR(l.a.y, c.ay, 0.01f);
        EXPECT_NEAR(l.b.x, c.bx, 0.01f);
        EXPECT_NEAR(l.b.y, c.by, 0.01f);
        EXPECT_EQ(l.a.colour, 0x11223344u);
        EXPECT_EQ(l.b.colour, 0x55667788u);
    }
}

TEST_F(spPS2LinesTest, ListsTakePairsAndStripsTakeNeighbours)
{
    g_wireframeBatchInProgress = true;
    g_ps2TransformState[3] = mlMatrix4x4Identity;
    spPrimitiveVertex v[5];
    for (int i = 0; i < 5; ++i)
    {
        v[i].x = 0.1f * static_cast<float>(i);
        v[i].z = 0.5f;
    }
    RenderLinePrimitives(m_device, 1, v, 5);
    EXPECT_EQ(m_device.m_lines.size(), 2u);
    m_device.m_lines.clear();
    RenderLinePrimitives(m_device, 2, v, 5);
    ASSERT_EQ(m_device.m_lines.size(), 4u);
    EXPECT_NEAR(m_device.m_lines[3].b.x, 1040.0f, 0.01f);
    g_wireframeBatchInProgress = false;
}

TEST(spPS2ClipSegmentTest, OneBoundary)
{
    float t0 = 0.0f, t1 = 1.0f;
    EXPECT_TRUE(ClipSegment(0.0f, 0.0f, t0, t1)); // on the plane
    EXPECT_FALSE(ClipSegment(0.0f, 0.5f, t0, t1));
    EXPECT_TRUE(ClipSegment(2.0f, 1.0f, t0, t1));
    EXPECT_FLOAT_EQ(t0, 0.5f);
    EXPECT_TRUE(ClipSegment(-4.0f, -3.0f, t0, t1));
    EXPECT_FLOAT_EQ(t1, 0.75f);
    EXPECT_FALSE(ClipSegment(1.0f, 0.9f, t0, t1));
    EXPECT_FALSE(ClipSegment(-1.0f, -0.1f, t0, t1));
}

} // namespace

namespace
{

// The immediate primitive renderer's packets, read back word by word.
using spMicrocodePrimitiveTest = spRenderDevicePS2GeometryTest;

TEST_F(spMicrocodePrimitiveTest, AStripOf41VerticesGoesOnInASecondPacketFromItsLastTwo)
{
    spDeviceMicrocodePrimitive renderer(m_device);
    const size_t before = ListWordCount();
    renderer.PrimitiveStartTriStripSet();
    renderer.PrimitiveStartTriStrip();
    for (int i = 0; i < 41; ++i)
    {
        const float px = 20.0f + 7.0f * static_cast<float>(i / 2);
        const float py = i % 2 == 0 ? 60.0f : 160.0f;
        const spPrimitiveVertex v = At(px, py, c_green);
        renderer.PrimitiveAddTriStripVertex(v.x, v.y, v.z, v.colour, 0.0f, 0.0f);
    }
    renderer.PrimitiveEndTriStripSet();
    const std::vector<size_t> starts = PacketStarts(before);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(ListWords()[starts[0]], 0x04000000u | 177);
    EXPECT_EQ(ListWords()[starts[1]], 0x04000000u | 451);
    EXPECT_EQ(ListWords()[starts[0] + 2], 40u | 0x8000u);
    EXPECT_EQ(ListWords()[starts[1] + 2], 3u | 0x8000u);
    // The second packet opens with vertices 39 and 40 (x of pair 19).
    float x;
    std::memcpy(&x, &ListWords()[starts[1] + 4], 4);
    EXPECT_FLOAT_EQ(x, X(20.0f + 7.0f * 19.0f));
    EXPECT_EQ(g_PS2StripVertCount, 43u);
    EXPECT_EQ(g_PS2TriangleCount, 41u);
    Send();
    WritePicture("immediate_strip");
    EXPECT_EQ(Triangles(), 39);
    EXPECT_EQ(Channel(25, 110), 'g');
    EXPECT_EQ(Channel(155, 110), 'g');
    EXPECT_EQ(Channel(165, 110), '0');
}

TEST_F(spMicrocodePrimitiveTest, TwentyFiveSpritesNeedTwoPacketsAndBuffersRotate)
{
    spDeviceMicrocodePrimitive renderer(m_device);
    const size_t before = ListWordCount();
    renderer.PrimitiveStartSpriteSet();
    for (int i = 0; i < 25; ++i)
        renderer.PrimitiveAddSpriteVertex(static_cast<float>(i), 0.0f, 10.0f, 0xFFFFFFFFu, 1.0f);
    renderer.PrimitiveEndSpriteSet();
    std::vector<size_t> starts = PacketStarts(before);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(ListWords()[starts[0] + 2], 24u | 0x8000u);
    EXPECT_EQ(ListWords()[starts[1] + 2], 1u | 0x8000u);
    // Sprite groups: positions, colours, sizes of eight each.
    EXPECT_EQ(ListWords()[starts[0] + 3], 0x68080000u | (177 + 3));
    EXPECT_EQ(ListWords()[starts[0] + 3 + 25], 0x6E084000u | (177 + 2));
    EXPECT_EQ(ListWords()[starts[0] + 3 + 26], 0x7F7F7F7Fu);
    EXPECT_EQ(ListWords()[starts[0] + 3 + 34], 0x70080000u | (177 + 1));
    EXPECT_EQ(ListWords()[starts[0] + 3 + 43], 0x68080000u | (177 + 27));
    EXPECT_EQ(g_PS2StripVertCount, 25u);
    EXPECT_EQ(g_PS2TriangleCount, 25u);

    // Four strips in one set: buffers 177, 451, 725, 177.
    const size_t strips = ListWordCount();
    renderer.PrimitiveStartTriStripSet();
    for (int s = 0; s < 4; ++s)
    {
        renderer.PrimitiveStartTriStrip();
        for (int i = 0; i < 3; ++i)
            renderer.PrimitiveAddTriStripVertex(static_cast<float>(i), static_cast<float>(s), 10.0f,
                                                0xFF00FF00u, 0.0f, 0.0f);
    }
    renderer.PrimitiveEndTriStripSet();
    starts = PacketStarts(strips);
    ASSERT_EQ(starts.size(), 4u);
    const uint32_t bases[4] = {177, 451, 725, 177};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ListWords()[starts[i]], 0x04000000u | bases[i]) << i;
}

TEST_F(spMicrocodePrimitiveTest, ASetWithoutVerticesWritesNothingAndColoursAreHalved)
{
    spDeviceMicrocodePrimitive renderer(m_device);
    // The first set of a kind selects its shaders (the device writes those); the set itself writes nothing.
    for (int pass = 0; pass < 2; ++pass)
    {
        const size_t before = ListWordCount();
        renderer.PrimitiveStartTriStripSet();
        renderer.PrimitiveStartTriStrip();
        renderer.PrimitiveEndTriStripSet();
        if (pass == 1)
        {
            EXPECT_EQ(ListWordCount(), before);
        }
    }
    m_device->SetShaderBlock(g_shadersForRenderPrimitiveSprite);
    spShaderManager::PrepareDraw(g_shadersForRenderPrimitiveSprite);
    const size_t before = ListWordCount();
    renderer.PrimitiveStartSpriteSet();
    renderer.PrimitiveEndSpriteSet();
    EXPECT_EQ(ListWordCount(), before);
    EXPECT_EQ(g_PS2StripVertCount, 0u);
    // Alpha, red, green, blue from the top byte down become red, green, blue, alpha of 0 to 127.
    EXPECT_EQ(spMicrocodePrimitive::ColourWord(0xFFFFFFFFu), 0x7F7F7F7Fu);
    EXPECT_EQ(spMicrocodePrimitive::ColourWord(0x80FF4002u), 0x4001207Fu);
    // Back from native: channels doubled (128 saturates at 255).
    EXPECT_EQ(spPrimitiveRenderer::PackedColour(0x4001207Fu), 0x80FE4002u);
    EXPECT_EQ(spPrimitiveRenderer::PackedColour(0x80808080u), 0xFFFFFFFFu);
}

} // namespace

namespace
{

TEST_F(spRenderDevicePS2GeometryTest, TransformsLoadTheContextOnlyWhenTheyChange)
{
    mlMatrix4x4 m = mlMatrix4x4Identity;
    m.m_row[3].z = 3.0f;
    const size_t before = ListWordCount();
    m_device->SetTransform(spRenderTransform_ModelToCamera, m);
    const size_t once = ListWordCount();
    EXPECT_GT(once, before);
    m_device->SetTransform(spRenderTransform_ModelToCamera, m);
    EXPECT_EQ(ListWordCount(), once);
    mlMatrix4x4 out;
    m_device->GetTransform(spRenderTransform_ModelToCamera, &out);
    EXPECT_EQ(out.m_row[3].z, 3.0f);

    // The projection's depth column maps the near plane to the largest depth; Get returns camera-to-screen.
    mlMatrix4x4 projection = mlMatrix4x4Identity;
    m_device->SetTransform(spRenderTransform_CameraToProjection, projection);
    const float n = g_ps2CurrentNearClip, f = g_ps2CurrentFarClip;
    EXPECT_FLOAT_EQ((n * g_cameraToProjection.m_row[2].z + g_cameraToProjection.m_row[3].z) / n,
                    c_hardwareDepthMax);
    EXPECT_NEAR((f * g_cameraToProjection.m_row[2].z + g_cameraToProjection.m_row[3].z) / f,
                c_hardwareDepthMin, 0.5f);
    m_device->GetTransform(spRenderTransform_CameraToProjection, &out);
    EXPECT_EQ(std::memcmp(&out, &g_cameraToScreen, sizeof(out)), 0);
    g_cameraToProjection = mlMatrix4x4Identity;
    g_cameraToScreen = mlMatrix4x4Identity;
}

} // namespace

namespace
{

// The device's own viewport and projection: a 320 x 224 display, the viewport over all of it and a
// perspective projection with w = camera depth. A camera-space point (x, y, z) lands on pixel
// (160 + 160.64 x / z, 112 - 112.448 y / z) through VU1 and the line clipper (the clip volume
// reaches 0.2% beyond the viewport); the screen-space primitives take device pixels.
class spRenderDevicePS2ViewTest : public spRenderDevicePS2GeometryTest
{
protected:
    static constexpr float c_scaleX = 1.004f * 160.0f;
    static constexpr float c_scaleY = 1.004f * 112.0f;

    void SetUp() override
    {
        spRenderDevicePS2GeometryTest::SetUp();
        m_savedInfo = g_ps2DisplayModeInfo;
        m_savedViewport = g_currentViewport;
        m_savedMatrices[0] = g_projectionToScreen;
        m_savedMatrices[1] = g_cameraToProjection;
        m_savedMatrices[2] = g_cameraToScreen;
        m_savedMatrices[3] = g_cameraToDevice;
        m_savedScreen = {g_renderPrimitiveScaleX,         g_renderPrimitiveScaleY,
                         g_renderPrimitiveOffsetX,        g_renderPrimitiveOffsetY,
                         g_renderPrimitiveOffsetX_snap,   g_renderPrimitiveOffsetY_snap,
                         g_ps2ProjectionToDevice_OffsetX, g_ps2ProjectionToDevice_OffsetY};
        m_savedOffsets[0] = g_ps2ScreenToDevice_OffsetX;
        m_savedOffsets[1] = g_ps2ScreenToDevice_OffsetY;
        m_savedLight = g_lightState;
        m_savedDiffuse = g_materialDiffuse;

        g_ps2DisplayModeInfo.m_width = 320;
        g_ps2DisplayModeInfo.m_height = 224;
        m_device->SetupScreenToDeviceCoordinateOffsets();
        SetViewport(0, 0, 320, 224);
        // Row-vector perspective: w = z.
        const mlMatrix4x4 perspective({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0});
        m_device->SetTransform(spRenderTransform_CameraToProjection, perspective);
        Send();
        m_hook.m_primitives.clear();
    }

    void TearDown() override
    {
        g_ps2DisplayModeInfo = m_savedInfo;
        g_currentViewport = m_savedViewport;
        g_projectionToScreen = m_savedMatrices[0];
        g_cameraToProjection = m_savedMatrices[1];
        g_cameraToScreen = m_savedMatrices[2];
        g_cameraToDevice = m_savedMatrices[3];
        float* const screen[8] = {&g_renderPrimitiveScaleX,         &g_renderPrimitiveScaleY,
                                  &g_renderPrimitiveOffsetX,        &g_renderPrimitiveOffsetY,
                                  &g_renderPrimitiveOffsetX_snap,   &g_renderPrimitiveOffsetY_snap,
                                  &g_ps2ProjectionToDevice_OffsetX, &g_ps2ProjectionToDevice_OffsetY};
        for (int i = 0; i < 8; ++i)
            *screen[i] = m_savedScreen[static_cast<size_t>(i)];
        g_ps2ScreenToDevice_OffsetX = m_savedOffsets[0];
        g_ps2ScreenToDevice_OffsetY = m_savedOffsets[1];
        g_lightState = m_savedLight;
        g_materialDiffuse = m_savedDiffuse;
        spRenderDevicePS2GeometryTest::TearDown();
    }

    void SetViewport(int x, int y, int width, int height)
    {
        spDeviceViewport viewport;
        viewport.x = x;
        viewport.y = y;
        viewport.width = width;
        viewport.height = height;
        m_device->SetViewport(viewport);
    }

    // A camera-space vertex at depth z for pixel (px, py) of the full-screen viewport.
    static spPrimitiveVertex Seen(float px, float py, float z, uint32_t colour, float u = 0.0f)
    {
        spPrimitiveVertex v;
        v.x = (px - 160.0f) / c_scaleX * z;
        v.y = (112.0f - py) / c_scaleY * z;
        v.z = z;
        v.colour = colour;
        v.u = u;
        return v;
    }

    // A device-pixel vertex of the screen-space primitives.
    static spPrimitiveVertex Device(float px, float py, uint32_t colour, float u, float v)
    {
        spPrimitiveVertex vertex;
        vertex.x = px;
        vertex.y = py;
        vertex.z = 0.0f;
        vertex.colour = colour;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    }

    int Count(char channel) const
    {
        int n = 0;
        for (uint32_t y = 0; y < c_height; ++y)
            for (uint32_t x = 0; x < c_width; ++x)
                n += Channel(x, y) == channel ? 1 : 0;
        return n;
    }

    spDisplayModeInfo m_savedInfo;
    spDeviceViewport m_savedViewport;
    mlMatrix4x4 m_savedMatrices[4];
    std::vector<float> m_savedScreen;
    int m_savedOffsets[2] = {};
    spPS2Internal_LightState m_savedLight{};
    spColor m_savedDiffuse;
};

} // namespace

TEST_F(spRenderDevicePS2ViewTest, ScreenRectanglesGoStraightToTheGSFromCornerPairs)
{
    // Two rectangles and an odd corner that makes none.
    const spPrimitiveVertex corners[5] = {Device(20, 30, c_red, 0, 0), Device(100, 80, c_red, 1, 1),
                                          Device(300, 200, c_green, 1, 1), Device(200, 120, c_green, 0, 0),
                                          Device(0, 0, c_blue, 0, 0)};
    m_device->RenderPrimitive(spRenderPrimitive_ScreenRectList, corners, 5);
    Send();
    WritePicture("primitive_screen_rectangles");
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    const gsPrimitive& first = m_hook.m_primitives[0];
    EXPECT_EQ(first.kind, gs::SPRITE);
    // Corners in the order given; device pixels in 12.4 with the display's offset; colours halved.
    EXPECT_EQ(first.vertices[0].x, 16 * 20 + 32759 - 16 * 160);
    EXPECT_EQ(first.vertices[1].y, 16 * 80 + 32759 - 16 * 112);
    EXPECT_EQ(first.vertices[1].r, 0x80);
    EXPECT_EQ(first.vertices[1].a, 0x80);
    EXPECT_EQ(Channel(60, 55), 'r');
    EXPECT_EQ(Channel(22, 32), 'r');
    EXPECT_EQ(Channel(98, 78), 'r');
    EXPECT_EQ(Channel(17, 55), '0');
    EXPECT_EQ(Channel(103, 55), '0');
    EXPECT_EQ(Channel(250, 160), 'g');
    EXPECT_EQ(Channel(250, 117), '0');
    EXPECT_EQ(Count('b'), 0);
    EXPECT_EQ(g_PS2StripVertCount, 4u);
}

TEST_F(spRenderDevicePS2ViewTest, SpritesAreSizedByTheCameraToDeviceScaleOfTheProjection)
{
    // Half extents at the start scale: (160, 112) x size / depth pixels.
    const spPrimitiveVertex sprites[2] = {Seen(160, 112, 10, c_red, 0.625f),
                                          Seen(80, 60, 10, c_green, 0.3125f)};
    m_device->RenderPrimitive(spRenderPrimitive_SpriteList, sprites, 2);
    Send();
    WritePicture("primitive_sprites");
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    EXPECT_EQ(m_hook.m_primitives[0].kind, gs::SPRITE);
    EXPECT_EQ(Channel(160, 112), 'r');
    EXPECT_EQ(Channel(152, 112), 'r'); // 10 pixels each side
    EXPECT_EQ(Channel(168, 112), 'r');
    EXPECT_EQ(Channel(160, 107), 'r'); // 7 up and down
    EXPECT_EQ(Channel(160, 117), 'r');
    EXPECT_EQ(Channel(173, 112), '0');
    EXPECT_EQ(Channel(160, 122), '0');
    EXPECT_EQ(Channel(80, 60), 'g');
    EXPECT_EQ(Channel(84, 60), 'g'); // 5 and 3.5
    EXPECT_EQ(Channel(88, 60), '0');
    EXPECT_EQ(Channel(80, 66), '0');
}

TEST_F(spRenderDevicePS2ViewTest, LinesAreCutAtTheClipEdgesBeforeTheyReachTheScreen)
{
    spPrimitiveVertex behind;
    behind.x = 0.0f;
    behind.y = 45.0f;
    behind.z = -10.0f;
    behind.colour = c_green;
    const spPrimitiveVertex lines[6] = {
        // Red: across the screen at row 56, both ends beyond the side edges.
        Seen(-200, 56, 10, c_red), Seen(520, 56, 10, c_red),
        // Green: up from the middle to a point above and behind the camera; cut at the top edge.
        Seen(160, 112, 10, c_green), behind,
        // Blue: wholly beyond the right edge.
        Seen(400, 100, 10, c_blue), Seen(500, 150, 10, c_blue)};
    m_device->RenderPrimitive(spRenderPrimitive_LineList, lines, 6);
    Send();
    WritePicture("primitive_lines_clipped");
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    for (const gsPrimitive& p : m_hook.m_primitives)
        EXPECT_EQ(p.kind, gs::LINE);
    // The red line ends at the clip edges, 0.2% beyond the screen's.
    const gsPrimitive& red = m_hook.m_primitives[0];
    EXPECT_NEAR(red.vertices[0].x / 16.0f - 1888.0f, -0.64f - 0.5625f, 0.1f);
    EXPECT_NEAR(red.vertices[1].x / 16.0f - 1888.0f, 320.64f - 0.5625f, 0.1f);
    // Untextured: red, green and blue keep their values, alpha is halved.
    EXPECT_EQ(red.vertices[0].r, 0xFF);
    EXPECT_EQ(red.vertices[0].a, 0x80);
    // Screen-space vertices sit 9/16 of a pixel up and left of the VU1 ones.
    for (uint32_t x : {0u, 100u, 160u, 250u, 319u})
        EXPECT_EQ(Channel(x, 55), 'r') << x;
    for (uint32_t y : {110u, 80u, 30u, 0u})
        EXPECT_EQ(Channel(159, y), 'g') << y;
    // Nothing below the start: the part behind the camera is not folded back onto the screen.
    for (uint32_t y : {113u, 150u, 223u})
        EXPECT_EQ(Channel(159, y), '0') << y;
    EXPECT_EQ(Count('b'), 0);
}

TEST_F(spRenderDevicePS2ViewTest, TheViewportMovesThePictureAndTheCameraToScreenMatrix)
{
    SetViewport(160, 0, 160, 224);
    // The camera axis maps to the middle of the right half: x = 2048 - 160 + 240.
    mlMatrix4x4 cameraToScreen;
    m_device->GetTransform(spRenderTransform_CameraToProjection, &cameraToScreen);
    const mlVector4D axis = cameraToScreen.TransformVector(mlVector4D(0, 0, 10, 1));
    EXPECT_FLOAT_EQ(axis.x / axis.w, 2128.0f);
    EXPECT_FLOAT_EQ(axis.y / axis.w, 2048.0f);
    EXPECT_EQ(std::memcmp(&g_cameraToDevice, &cameraToScreen, sizeof(cameraToScreen)), 0);
    // A square around the axis is drawn there, half as wide as before.
    const spPrimitiveVertex strip[4] = {Seen(140, 92, 10, c_blue), Seen(140, 132, 10, c_blue),
                                        Seen(180, 92, 10, c_blue), Seen(180, 132, 10, c_blue)};
    m_device->RenderPrimitive(spRenderPrimitive_TriangleStrip, strip, 4);
    Send();
    WritePicture("primitive_viewport");
    EXPECT_EQ(Channel(240, 112), 'b');
    EXPECT_EQ(Channel(232, 100), 'b');
    EXPECT_EQ(Channel(248, 124), 'b');
    EXPECT_EQ(Channel(226, 112), '0');
    EXPECT_EQ(Channel(254, 112), '0');
    EXPECT_EQ(Channel(160, 112), '0');
    // Outside a frame (start-up) there is no list to load the context into.
    spPS2Internal_CloseDisplayList();
    SetViewport(0, 0, 320, 224);
    spPS2Internal_OpenDisplayList(m_list, c_listBytes);
}

TEST_F(spRenderDevicePS2ViewTest, TheLightIsCarriedIntoCameraSpaceWhicheverIsSetFirst)
{
    const uint32_t mask = g_materialStateSource_lightState.GetChangeMask();
    ASSERT_NE(mask, 0u);
    spDeviceLight light;
    light.m_direction = mlVector4D(1, 0, 0, 0);
    light.m_colour = spColor(0.5f, 0.25f, 1.0f, 1.0f);
    g_shaderSourceChanges = 0;
    m_device->SetLight(3, light);
    EXPECT_NE(g_shaderSourceChanges & mask, 0u);
    EXPECT_EQ(g_lightState.m_colour.r, 0.5f);
    EXPECT_EQ(g_lightState.m_colour.g, 0.25f);
    EXPECT_EQ(g_lightState.m_direction.x, -1.0f);

    // A quarter turn about z (row vectors: x goes to y): the vector toward the light turns with it,
    // and setting the same camera again does not turn it further.
    const mlMatrix4x4 turn({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
    for (int i = 0; i < 2; ++i)
    {
        m_device->SetTransform(spRenderTransform_WorldToCamera, turn);
        EXPECT_FLOAT_EQ(g_lightState.m_direction.x, 0.0f);
        EXPECT_FLOAT_EQ(g_lightState.m_direction.y, -1.0f);
    }
    // A light set after the camera is seen through it at once.
    light.m_direction = mlVector4D(0, 1, 0, 0);
    m_device->SetLight(0, light);
    EXPECT_FLOAT_EQ(g_lightState.m_direction.x, 1.0f);
    EXPECT_FLOAT_EQ(g_lightState.m_direction.y, 0.0f);
    m_device->SetTransform(spRenderTransform_WorldToCamera, mlMatrix4x4Identity);

    // Bias and scale reach the light state and mark it only when they change.
    const spRenderValue values[2] = {spRenderValue_LightingBias, spRenderValue_LightingScale};
    const float* fields[2] = {&g_lightState.m_constant, &g_lightState.m_directionalScale};
    for (int i = 0; i < 2; ++i)
    {
        m_device->SetRenderValue(values[i], 0.75f);
        EXPECT_EQ(*fields[i], 0.75f);
        g_shaderSourceChanges = 0;
        m_device->SetRenderValue(values[i], 0.75f);
        EXPECT_EQ(g_shaderSourceChanges & mask, 0u);
        m_device->SetRenderValue(values[i], 0.5f);
        EXPECT_NE(g_shaderSourceChanges & mask, 0u);
    }
}

TEST_F(spRenderDevicePS2ViewTest, TheMaterialColourReachesTheShaders)
{
    const uint32_t mask = g_materialStateSource_materialDiffuse.GetChangeMask();
    ASSERT_NE(mask, 0u);
    spMaterial material;
    material.m_diffuse = spColor(0.5f, 0.25f, 1.0f, 0.75f);
    g_shaderSourceChanges = 0;
    m_device->SetMaterial(material);
    EXPECT_NE(g_shaderSourceChanges & mask, 0u);
    EXPECT_EQ(g_materialDiffuse.r, 0.5f);
    EXPECT_EQ(g_materialDiffuse.g, 0.25f);
    EXPECT_EQ(g_materialDiffuse.b, 1.0f);
    EXPECT_EQ(g_materialDiffuse.a, 0.75f);
    // A state block brings back the colour it was made with.
    const bool savedEnabled = g_ps2StateBlocksEnabled;
    g_ps2StateBlocksEnabled = true;
    void* block = m_device->CreateStateBlock();
    g_ps2StateBlocksEnabled = savedEnabled;
    ASSERT_NE(block, nullptr);
    m_device->GetStateBlock(block);
    material.m_diffuse = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_device->SetMaterial(material);
    m_device->SetStateBlock(block);
    EXPECT_EQ(g_materialDiffuse.r, 0.5f);
    EXPECT_EQ(g_materialDiffuse.a, 0.75f);
    m_device->DeleteStateBlock(block);
}

TEST_F(spRenderDevicePS2ViewTest, TheAlphaFadeReachesTheAlphaFogShader)
{
    // The fade from depth 2 to 20, switched on: the shader's context fades linearly, 1 at 2 and 0 at
    // 20 along the camera's depth (the model is the camera here).
    m_device->SetRenderValue(spRenderValue_AlphaFadeStart, 2.0f);
    m_device->SetRenderValue(spRenderValue_AlphaFadeEnd, 20.0f);
    m_device->SetRenderOption(spRenderOption_DistanceAlphaFade, true);
    m_device->SetShader(0, g_defaultAlphaFogShader);
    m_device->SetShader(1, g_defaultTransformClipShader);
    m_device->SetShader(2, nullptr);
    spShaderManager::PrepareDraw(m_device->GetShaderBlock());
    Send();
    const uint32_t context = static_cast<uint32_t>(g_defaultAlphaFogShader->m_contextAddress);
    auto factor = [&](float depth) { return depth * VuFloat(context, 2) + VuFloat(context, 3); };
    EXPECT_NEAR(factor(2.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(factor(20.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(factor(11.0f), 0.5f, 1e-5f);
    EXPECT_EQ(VuFloat(context + 1, 0), 1.0f); // linear

    // Off: a factor of 1 at every depth. The fog distances do not fade alpha.
    m_device->SetRenderOption(spRenderOption_DistanceAlphaFade, false);
    m_device->SetRenderValue(spRenderValue_FogStart, 10.0f);
    m_device->SetRenderValue(spRenderValue_FogEnd, 50.0f);
    spShaderManager::PrepareDraw(m_device->GetShaderBlock());
    Send();
    EXPECT_EQ(VuFloat(context, 2), 0.0f);
    EXPECT_EQ(factor(20.0f), 1.0f);
    g_fogState.Reset();
    spShader_AlphaFog::SetFog(0.0f, 0.0f, false);
}
