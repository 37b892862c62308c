// The point-light shaders drawn through the console device and the whole hardware model, checked by
// pixels: a sphere lit by the point-light material is brighter on the light's side, and the
// single-pass attenuation map lays its disc on a plane around the light. Camera-space x and y at
// depth z show at pixel (160 + 320 x / z, 112 - 224 y / z).

#include "tests/game/materials/OV_ShaderTestFixture.h"
#include "tests/render/device/ps2/SP_VU1ShaderDrawing.h"

#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_ShaderUtil.h"

#include "render/device/ps2/SP_Shader_Lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using spTest::c_height;
using spTest::c_width;

class ovPointLightDrawingTest : public ovTest::ShaderFixture
{
protected:
    void SetUp() override
    {
        ovTest::ShaderFixture::SetUp();
        m_util = std::make_unique<ovShaderUtil>();
        ovShaderInitialise();
    }
    void TearDown() override
    {
        spShaderManager::Reset();
        m_util.reset();
        g_materialDiffuse = spColorWhite;
        ovTest::ShaderFixture::TearDown();
    }

    // A group of the named shaders, loaded, in chain order.
    void LoadGroup(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            spShader* shader = spxMicrocodeShaderManager::FindShaderByStandardName(name);
            ASSERT_NE(shader, nullptr) << name;
            m_group.AddShader(shader);
        }
        spShaderManager::LoadShaderGroup(m_group);
    }

    static int Red(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

    std::unique_ptr<ovShaderUtil> m_util;
    spShaderGroup m_group;
};

} // namespace

TEST_F(ovPointLightDrawingTest, ASphereIsBrighterTowardsThePointLight)
{
    // Camera (1.5, 0, 4): right of the sphere at camera (0, 0, 4), radius 2.
    ovPointLightSourceEnvironment environment(1);
    ovPointLightSourceEnvironment::Layer& layer = environment.GetLayer(0);
    layer.m_worldPosition = mlVector3D(-46.0f, -1.5f, 0.0f);
    layer.m_radius = 2.0f;
    layer.m_colour = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    layer.m_enabled = true;
    ovSetCurrentShaderEnvironment(&environment);
    LoadGroup({"ShaderConstantMaterial", "ovPointLightSourceMaterial", "DefaultTransformClip"});
    g_materialDiffuse = spColor(0.25f, 0.25f, 0.25f, 1.0f);
    g_materialStateSource_materialDiffuse.MarkChanged();
    const spTest::TestSphere sphere(24, 32);
    const auto client = spTest::SphereClient(sphere, 0);
    spTest::PrepareShaderDraw(mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 4, 1}),
                              spTest::ShaderBlock({0, 1, 2}));
    spTest::CallClient(*client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    WritePicture("point_light_sphere");

    // Along the middle row: the base colour on the far side, out of the light's reach, and more
    // light the nearer the light.
    const int farSide = Red(Pixel(95, 112));
    const int middle = Red(Pixel(160, 112));
    const int nearSide = Red(Pixel(225, 112));
    EXPECT_NEAR(farSide, 32, 3);
    EXPECT_GT(middle, farSide + 10);
    EXPECT_GT(nearSide, middle + 40);
    EXPECT_EQ(Pixel(2, 2), 0u);
}

TEST_F(ovPointLightDrawingTest, TheAttenuationMapLaysItsDiscOnAPlane)
{
    // The map: full at the centre, nothing from the edge's middle on.
    std::vector<uint32_t> texture(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float r = std::hypot((static_cast<float>(x) + 0.5f) / 8.0f - 1.0f,
                                       (static_cast<float>(y) + 0.5f) / 8.0f - 1.0f);
            const uint32_t v = static_cast<uint32_t>(128.0f * std::fmax(0.0f, 1.0f - r));
            texture[static_cast<size_t>(y * 16 + x)] = 0x80000000u | v << 16 | v << 8 | v;
        }
    spTest::SetVU1DrawingEnvironment(texture);
    // Clamped in u and v, as the lighting's attenuation passes draw.
    gsScene::Packet clamp;
    clamp.Registers({{gs::CLAMP_1, 1u | 1u << 2}});
    Hw().Gif().Process(gifUnit::c_path3, clamp.Words().data(), clamp.Words().size() / 4);
    Send();
    // The light at model (0.5, 0, 0) of a plane at depth 10: camera (0.5, 0, 10).
    ovPointLightSourceEnvironment environment(1);
    ovPointLightSourceEnvironment::Layer& layer = environment.GetLayer(0);
    layer.m_worldPosition = mlVector3D(-40.0f, -0.5f, 0.0f);
    layer.m_radius = 2.0f;
    layer.m_colour = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    layer.m_enabled = true;
    ovSetCurrentShaderEnvironment(&environment);
    LoadGroup({"ovAttenuationMapSinglePass[0]", "DefaultTransformClip"});

    // A plane from -3 to 3 in x and y as one strip of two triangles.
    const std::vector<mlVector3D> corners = {{-3, -3, 0}, {3, -3, 0}, {-3, 3, 0}, {3, 3, 0}};
    const std::vector<mlVector2D> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::vector<spColor> colours(4, spColorWhite);
    const uint16_t strip[5] = {4, 0, 1, 2, 3};
    spMicrocodeClientPermanent client(4, true, false, true, false, strip, 5, 1, corners.data(), colours.data(),
                                      nullptr, uv.data(), nullptr);
    spTest::PrepareShaderDraw(mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 10, 1}),
                              spTest::ShaderBlock({0, 1}));
    spTest::CallClient(client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    WritePicture("attenuation_disc");

    // The disc's centre under the light (pixel 176), fading to nothing at the radius (2 units, 64
    // pixels) and round: as bright one unit up as one unit across.
    const int centre = Red(Pixel(176, 112));
    EXPECT_GT(centre, 100);
    EXPECT_LT(Red(Pixel(176 + 32, 112)), centre - 30);
    EXPECT_GT(Red(Pixel(176 + 32, 112)), 20);
    EXPECT_LE(Red(Pixel(176 + 62, 112)), 12);
    EXPECT_NEAR(Red(Pixel(176, 112 - 22)), Red(Pixel(176 + 32, 112)), 10);
    EXPECT_LE(Red(Pixel(176 + 60, 112 + 40)), 4); // beyond the disc
    EXPECT_LE(Red(Pixel(176 - 80, 112)), 12);
}
