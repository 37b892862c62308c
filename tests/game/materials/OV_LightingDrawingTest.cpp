// The lighting's debug views drawn through the console device and the whole hardware model, checked by
// the pixels the projection gives: camera-space x and y at depth 10 for pixel (px, py) are
// ((px - 160) / 32, (112 - py) / 22.4).

#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"
#include "tests/render/device/ps2/SP_VU1ShaderDrawing.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_QuadricLightingMaterial.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
    static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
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

TEST_F(ovLightingDrawingTest, SphereUnderASwitcherIsLitOnTheDefaultLightsSide)
{
    // The character domains as the start-up phases leave them without a baked database.
    ovMetaGameTransientData::SetSubLevel(3);
    ovDynamicLightingControl control;
    ovInitialiseDynamicLighting_PhaseOne();
    control.SetIrradianceDatabase(ovDynamicLightingDomain_Creatures,
                                  ovCreateConstantIrradianceDatabase(ovDefaultLightingResponse()));
    control.Update();
    // Override code 1: the alpha response a constant 1, so the blended picture shows the colours.
    ovDynamicLightingDomainSwitcher switcher(ovDynamicLightingDomain_Creatures, {mlVector3DZero, 1},
                                             ovDynamicLightingDomainSwitcher::SamplePointMode_World);

    spShaderGroup group;
    for (const char* name : {"DiffuseLightingQuadric", "DefaultTransformClip"})
    {
        spShader* shader = spxMicrocodeShaderManager::FindShaderByStandardName(name);
        ASSERT_NE(shader, nullptr) << name;
        group.AddShader(shader);
    }
    spShaderManager::LoadShaderGroup(group);
    // The camera looks along world -y with world z up, as the game's cameras stand.
    g_worldToCamera = mlMatrix4x4({1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1});
    g_materialDiffuse = spColorWhite;
    const spTest::TestSphere sphere(24, 32);
    const auto client = spTest::SphereClient(sphere, c_ps2VertexAttributeUntransposedNormals);

    switcher.PreRenderTree();
    spTest::PrepareShaderDraw(mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 4, 1}),
                              spTest::ShaderBlock({0, 1}));
    spTest::CallClient(*client);
    Send();
    switcher.PostRenderTree();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    EXPECT_GT(m_hook.m_primitives.size(), 0u);
    WritePicture("quadric_sphere_default_light");
    EXPECT_EQ(control.GetStackDepth(), 0);

    // Each pixel: 128 × the response at its normal in world axes, limited to 0 to 255.
    const spLightingResponseQuadric& response = g_spLightQuadricContext;
    int checked = 0, worst = 0;
    float top = 0.0f, bottom = 0.0f;
    int topCount = 0, bottomCount = 0, brightest = 0;
    float brightestY = 0.0f;
    for (uint32_t y = 0; y < c_height; ++y)
        for (uint32_t x = 0; x < c_width; ++x)
        {
            mlVector3D n;
            if (!spTest::SphereNormal(x, y, 320.0f, 224.0f, 1.0f, 4.0f, 0.9f, n))
                continue;
            const uint32_t p = Pixel(x, y);
            for (int c = 0; c < 3; ++c)
            {
                const float value = 128.0f * response.Evaluate(c + 1, mlVector3D(n.x, -n.z, n.y));
                const int expected = value < 0.0f ? 0 : (value > 255.0f ? 255 : static_cast<int>(value));
                worst = std::max(worst, std::abs(Channel(p, 8 * c) - expected));
            }
            const int blue = Channel(p, 16);
            (n.y > 0.0f ? top : bottom) += static_cast<float>(blue);
            ++(n.y > 0.0f ? topCount : bottomCount);
            if (blue > brightest)
                brightest = blue, brightestY = n.y;
            ++checked;
        }
    EXPECT_GT(checked, 10000);
    EXPECT_LE(worst, 6);
    // The light falls from above and behind the camera: the sphere's upper half is the lit one.
    EXPECT_GT(top / static_cast<float>(topCount), 1.2f * bottom / static_cast<float>(bottomCount));
    EXPECT_GT(brightestY, 0.3f);
    EXPECT_EQ(Pixel(2, 2), 0u);
    g_worldToCamera = mlMatrix4x4Identity;
    spShaderManager::Reset();
    ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
}
