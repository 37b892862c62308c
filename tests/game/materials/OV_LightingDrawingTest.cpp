// The lighting's debug views drawn through the console device and the whole hardware model, checked by
// the pixels the projection gives: camera-space x and y at depth 10 for pixel (px, py) are
// ((px - 160) / 32, (112 - py) / 22.4).

#include "tests/render/device/SP_VU1DeviceFixture.h"

#include "game/materials/OV_IrradianceDatabase.h"

#include "render/device/SP_RenderDevicePS2.h"

#include "platform/host/HOST_Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using spTest::c_height;
using spTest::c_width;

mlVector2D At(float px, float py)
{
    return mlVector2D((px - 160.0f) / 32.0f, (112.0f - py) / 22.4f);
}

class ovLightingDrawingTest : public spTest::VU1DeviceFixture
{
protected:
    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        return Hw().Memory().ReadPixel(gs::PSMCT32, x, y, 0, c_width / 64) & 0xFFFFFF;
    }
    static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

    // With ORV_WRITE_GOLDEN set (a folder), writes the picture there as <name>.png for a person to see.
    void WritePicture(const char* name) const
    {
        const char* folder = std::getenv("ORV_WRITE_GOLDEN");
        if (folder == nullptr)
            return;
        std::vector<uint32_t> picture(c_width * c_height);
        for (uint32_t y = 0; y < c_height; ++y)
            for (uint32_t x = 0; x < c_width; ++x)
                picture[y * c_width + x] = Pixel(x, y) | 0xFF000000u;
        const std::string path = std::string(folder) + "/" + name + ".png";
        EXPECT_TRUE(host::WritePng(path.c_str(), c_width, c_height, picture.data())) << path;
    }
};

} // namespace

TEST_F(ovLightingDrawingTest, DatabaseDebugViewDrawsItsTrianglesAndGrid)
{
    ASSERT_EQ(spRenderDeviceBase::GetInstance(), m_device);
    // One layer at depth 0.21: drawn at 50 × 0.21 - 0.5 = 10, the projection's depth.
    ovIrradianceDatabase database;
    const ovBoundingBox2D bounds{At(40.0f, 200.0f), At(280.0f, 24.0f)};
    ovIrradianceLayer* layer = new ovIrradianceLayer(new ovQuadricTriangleDatabase(bounds, 2, 2), 0.21f);
    database.Add(layer);
    const spLightingResponseQuadric q = ovLightingResponseQuadric_Nothing();
    layer->GetDatabase().Add(
        ovQuadricTriangle(At(60.0f, 180.0f), At(140.0f, 180.0f), At(60.0f, 60.0f), q, q, q));
    layer->GetDatabase().Add(
        ovQuadricTriangle(At(260.0f, 40.0f), At(260.0f, 100.0f), At(180.0f, 40.0f), q, q, q));
    database.CalculateValueAt(mlVector3D(At(250.0f, 50.0f).x, At(250.0f, 50.0f).y, 0.0f));
    ASSERT_EQ(layer->GetDatabase().GetLastFound(), 1);

    database.Render();
    Send();
    WritePicture("irradiance_debug_view");

    // The first triangle filled with (63, 127, 127) halved into the GS's range, then modulated and
    // blended at alpha 255; the one last found white.
    const uint32_t fill = Pixel(75, 160);
    EXPECT_NEAR(Channel(fill, 0), 24, 2);
    EXPECT_NEAR(Channel(fill, 8), 56, 2);
    EXPECT_EQ(Channel(fill, 16), Channel(fill, 8));
    EXPECT_EQ(Pixel(75, 160), Pixel(120, 170));
    EXPECT_GE(Channel(Pixel(245, 50), 0), 0x7E);
    EXPECT_EQ(Pixel(245, 50), Pixel(255, 90));
    // Outside both triangles and off the grid lines: the cleared picture; beyond the bounds too.
    EXPECT_EQ(Pixel(200, 150), 0u);
    EXPECT_EQ(Pixel(150, 100), 0u);
    EXPECT_EQ(Pixel(300, 150), 0u);
    // The grid's middle lines in yellow at half alpha: red and green, no blue.
    for (uint32_t p : {Pixel(160, 150) | Pixel(159, 150), Pixel(220, 112) | Pixel(220, 111)})
    {
        EXPECT_GT(Channel(p, 0), 0x20);
        EXPECT_GT(Channel(p, 8), 0x20);
        EXPECT_EQ(Channel(p, 16), 0);
    }
}
