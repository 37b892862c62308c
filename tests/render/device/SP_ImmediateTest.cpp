/*
 * Drives the static drawing helpers spImmediate, spImmediate3D and spWireframe against a recording
 * device and compares the text it logs. Input coordinates run upward from the bottom left, and a
 * scale and offset turn them into device pixels that run downward. Take returns the log so far and
 * empties it, so each comparison covers just the calls since the last one. The helpers keep
 * device, ranges and colours in static state, which the fixture sets up and puts back around each
 * test.
 */
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"

#include "support/SP_Wireframe.h"

#include <gtest/gtest.h>

namespace
{

using spTest::TestRenderDevice;

class spImmediateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spImmediate::SetDevice(&m_device);
        // Drops whatever attaching the device has logged, so a test starts from an empty log.
        m_device.Take();
    }
    void TearDown() override
    {
        // This state outlives the fixture, while m_device is destroyed with it. The pointer has to
        // go first, and the range and colours return to neutral values so that tests do not depend
        // on their order.
        spImmediate::SetDevice(nullptr);
        spImmediate::SetCustomInputRange(0, 0, 1, 1);
        spImmediate::SetLineColor(spColorWhite);
        spWireframe::SetColor(spColorWhite);
    }

    // The four values are scale x, scale y, offset x and offset y; a device coordinate is input *
    // scale + offset. With the pixel mapping, y = 20 becomes 20 * -1 + 448 = 428.
    static void ExpectMapping(float sx, float sy, float ox, float oy)
    {
        float mapping[4];
        spImmediate::GetCoordinateMapping(mapping);
        EXPECT_FLOAT_EQ(mapping[0], sx);
        EXPECT_FLOAT_EQ(mapping[1], sy);
        EXPECT_FLOAT_EQ(mapping[2], ox);
        EXPECT_FLOAT_EQ(mapping[3], oy);
    }

    static spScreenVertex Point(float x, float y, uint32_t colour = 0xFF102030u)
    {
        return spScreenVertex{x, y, colour, 0.0f, 0.0f};
    }

    TestRenderDevice m_device;
};

} // namespace

TEST_F(spImmediateTest, CoordinateRangesMapInputUpwardOntoDevicePixels)
{
    // After SetDevice: pixels of the whole 640 x 448 display, input (0, 0) the bottom-left pixel.
    ExpectMapping(1, -1, 0, 448);
    spDeviceViewport viewport;
    viewport.x = 100;
    viewport.y = 50;
    viewport.width = 200;
    viewport.height = 100;
    m_device.SetViewport(viewport);
    // Used by coordinate mode 3: x spans 10 to 30 and y spans 20 to 60. Over the whole display,
    // scale x is 640 / 20 = 32 with offset -10 * 32 = -320, and scale y is -448 / 40 = -11.2 with
    // offset 448 + 20 * 11.2 = 672.
    spImmediate::SetCustomInputRange(10, 20, 30, 60);
    struct Case
    {
        int coordinateMode, viewportMode;
        float sx, sy, ox, oy;
    };
    // Coordinate mode 0 takes pixels, mode 1 the range 0 to 1 and mode 2 the range -1 to 1.
    // Viewport mode 0 covers the display and mode 1 the viewport set above, whose bottom edge at
    // 50 + 100 = 150 becomes offset y. An unknown value of either mode zeroes the whole mapping.
    const Case cases[] = {
        {1, 0, 640, -448, 0, 448},   {2, 0, 320, -224, 320, 224},   {0, 1, 1, -1, 100, 150},
        {1, 1, 200, -100, 100, 150}, {3, 0, 32, -11.2f, -320, 672}, {7, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.coordinateMode << " " << c.viewportMode);
        spImmediate::SetCoordinateRange(c.coordinateMode, c.viewportMode);
        ExpectMapping(c.sx, c.sy, c.ox, c.oy);
    }
    EXPECT_EQ(spImmediate::GetScale().x, 0.0f);
}

TEST_F(spImmediateTest, ShapesAreMappedAndPolygonsAreFansAroundTheLastPoint)
{
    spImmediate::SetCoordinateRange(1, 0);
    // The point at y = 0 comes out at 448 and the one at 0.5 at 224, so the first corner of the
    // logged rectangle is the lower one on screen.
    spImmediate::RenderRect(Point(0, 0), Point(0.5f, 0.5f));
    spImmediate::RenderTriangle(Point(0, 0), Point(1, 0), Point(0, 1));
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"RenderRect 0 448 320 224 ff102030 0 0 0 0",
                                                         "RenderTriangle2D 0 448 640 448 0 0 ff102030"}));
    spImmediate::SetCoordinateRange(0, 0);
    spScreenVertex points[5];
    // Using the index as the colour shows which point colours a triangle: triangle i takes the
    // colour of point i.
    for (int i = 0; i < 5; ++i)
        points[i] = Point(static_cast<float>(i), 0, static_cast<uint32_t>(i));
    // Two points enclose no area and draw nothing. From three up, n points give n - 2 triangles,
    // so five give three, all sharing point 4.
    spImmediate::RenderPolygon(points, 2);
    EXPECT_TRUE(m_device.Take().empty());
    spImmediate::RenderPolygon(points, 3);
    EXPECT_EQ(m_device.Take().size(), 1u);
    spImmediate::RenderPolygon(points, 5);
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"RenderTriangle2D 0 448 1 448 4 448 00000000",
                                                         "RenderTriangle2D 1 448 2 448 4 448 00000001",
                                                         "RenderTriangle2D 2 448 3 448 4 448 00000002"}));
}

TEST_F(spImmediateTest, BlendModesSetPixelThenTextureBlend)
{
    // Indexed by blend mode; the first value goes to render state 8 and the second to state 4,
    // logged in that order.
    const int expected[][2] = {{0, 0}, {2, 2}, {4, 0}, {5, 0}, {3, 0}};
    for (int mode = 0; mode < 5; ++mode)
    {
        spImmediate::SetBlendMode(mode);
        EXPECT_EQ(m_device.Take(), (std::vector<std::string>{
                                       TestRenderDevice::Format("SetRenderState 8 %d", expected[mode][0]),
                                       TestRenderDevice::Format("SetRenderState 4 %d", expected[mode][1])}));
    }
    // Modes just outside the table on either side are ignored without touching the device.
    spImmediate::SetBlendMode(7);
    spImmediate::SetBlendMode(-1);
    EXPECT_TRUE(m_device.Take().empty());
    // Clearing the texture also sets render state 8 back to 0, so the earlier blend mode does not
    // carry on.
    spImmediate::SetTexture(nullptr);
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"SetTexture 0 null", "SetRenderState 8 0"}));
}

TEST_F(spImmediateTest, ImagesTakeTheMaterialColourAndLinesTheLineColour)
{
    spImmediate::RenderImage(10, 20, 30, 40, 0, 0.25f, 1, 0.75f);
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"RenderRect 10 428 30 408 ffffffff 0 0.25 1 0.75"}));
    spMaterial material = spMaterialDefault;
    // The packed colour truncates: 0.5 gives 127 or 7f and 0.25 gives 63 or 3f, hence 7fff7f3f
    // with alpha in front.
    material.m_diffuse = spColor(1.0f, 0.5f, 0.25f, 0.5f);
    m_device.SetMaterial(material);
    m_device.Take();
    spImmediate::RenderImage(10, 20, 30, 40, 0, 0, 1, 1);
    spImmediate::SetLineColor(spColor(1.0f, 0.0f, 0.5f, 1.0f));
    spImmediate::RenderLine(1, 2, 3, 4);
    EXPECT_EQ(m_device.Take(), (std::vector<std::string>{"RenderRect 10 428 30 408 7fff7f3f 0 0 1 1",
                                                         "RenderLine2D 1 446 3 444 ffff007f"}));
    // The pen moves to the end of the line and is kept in input coordinates, so y is 4 and not the
    // mapped 444.
    EXPECT_EQ(spImmediate::GetPen().x, 3.0f);
    EXPECT_EQ(spImmediate::GetPen().y, 4.0f);
}

TEST_F(spImmediateTest, WireframeLinesBecomeImmediateLineLists)
{
    spImmediate3D::RenderLine({1, 2, 3}, {4, 5, 6}, spColorRed, spColor(0, 0, 1, 0.5f));
    // This colour also serves spImmediate3D::RenderLine when no colours are passed, as the third
    // logged line shows.
    spWireframe::SetColor(spColorGreen);
    spWireframe::RenderLine({0, 0, 0}, {1, 0, 0});
    spImmediate3D::RenderLine({0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(m_device.Take(),
              (std::vector<std::string>{"RenderPrimitive 1 2 (1 2 3 ffff0000) (4 5 6 7f0000ff)",
                                        "RenderPrimitive 1 2 (0 0 0 ff00ff00) (1 0 0 ff00ff00)",
                                        "RenderPrimitive 1 2 (0 0 0 ff00ff00) (0 1 0 ff00ff00)"}));
    // Without a device the wireframe sink is taken back and nothing is drawn.
    spImmediate::SetDevice(nullptr);
    // Attaching and detaching a device on spImmediate governs spWireframe too, and line calls on
    // all three helpers must then do nothing.
    EXPECT_EQ(spWireframe::GetDevice(), nullptr);
    spWireframe::RenderLine({0, 0, 0}, {1, 0, 0});
    spImmediate3D::RenderLine({0, 0, 0}, {1, 0, 0});
    spImmediate::RenderLine(0, 0, 1, 1);
    EXPECT_TRUE(m_device.Take().empty());
}
