// The volumetric sphere glow on the recording device, the camera at (-50, 0, 0) looking along +x: its
// mesh, the brightness of its vertices, which triangles draw their bands and how, the scrolling noise,
// and the flash's start, fade and end.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_VolumetricSphereGlow.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

// Exact in binary, so that ages land on the duration.
constexpr float c_step = 0.125f;

uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

class ovVolumetricSphereGlowTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        utNoise::Startup(&NoiseDraw);
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        BeginRender();
        Take();
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        utNoise::Shutdown();
        PrimitiveFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovVolumetricSphereGlowTest, TheMeshIsACubeOfEightByEightPerFaceOnTheUnitSphereIn42Strips)
{
    ovVolumetricSphereGlow glow;
    ASSERT_EQ(glow.GetVertexCount(), 384);
    const mlVector3D normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 384; ++i)
    {
        const ovVolumetricSphereGlow::Vertex& v = glow.GetVertices()[i];
        EXPECT_NEAR(v.m_position.Magnitude(), 1.0f, 1e-5f) << i;
        EXPECT_EQ(v.m_position.x, v.m_normal.x);
        EXPECT_EQ(v.m_position.z, v.m_normal.z);
        EXPECT_EQ(v.m_noise, 0.0f);
        // Face by face: the face's own axis is the largest (or tied at an edge).
        const float along = v.m_position * normals[i / 64];
        EXPECT_GE(along + 1e-5f,
                  std::max({std::fabs(v.m_position.x), std::fabs(v.m_position.y), std::fabs(v.m_position.z)}))
            << i;
    }
    // A face's corners are the cube's corners projected.
    EXPECT_NEAR(std::fabs(glow.GetVertices()[0].m_position.y), 1.0f / std::sqrt(3.0f), 1e-5f);

    const int32_t* strips = glow.GetStrips();
    int strip = 0;
    int ints = 0;
    while (strips[ints] != 0)
    {
        ASSERT_EQ(strips[ints], 16) << strip;
        const int face = strip / 7;
        const int row = strip % 7;
        for (int c = 0; c < 8; ++c)
        {
            EXPECT_EQ(strips[ints + 1 + 2 * c], 64 * face + 8 * row + c);
            EXPECT_EQ(strips[ints + 2 + 2 * c], 64 * face + 8 * (row + 1) + c);
        }
        ints += 17;
        ++strip;
    }
    EXPECT_EQ(strip, 42);
    EXPECT_EQ(ints + 1, 715);
}

TEST_F(ovVolumetricSphereGlowTest, OnlyNoiseAboveAQuarterShowsAndFromThreeQuartersItIsFullColour)
{
    ovVolumetricSphereGlow glow;
    glow.SetColour(spColor(1.0f, 0.5f, 0.25f, 0.5f));
    const struct
    {
        float noise;
        float brightness;
        uint32_t colour;
    } cases[] = {
        {-1.0f, 0.0f, 0x7F000000u}, {0.0f, 0.0f, 0x7F000000u},  {0.25f, 0.0f, 0x7F000000u},
        {0.5f, 0.5f, 0x7F7F3F1Fu},  {0.75f, 1.0f, 0x7FFF7F3Fu}, {1.0f, 1.0f, 0x7FFF7F3Fu},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.noise);
        EXPECT_FLOAT_EQ(ovVolumetricSphereGlow::Brightness(c.noise), c.brightness);
        EXPECT_EQ(glow.VertexColour(c.noise), c.colour);
    }
}

TEST_F(ovVolumetricSphereGlowTest, AFarTriangleBrightOnlyAtItsFirstVertexIsSkipped)
{
    using Vertex = ovVolumetricSphereGlow::Vertex;
    const mlVector3D view(1.0f, 0.0f, 0.0f);
    const auto make = [](float x, float noise)
    {
        Vertex v;
        v.m_position = mlVector3D(x, 0.0f, 0.0f);
        v.m_normal = v.m_position;
        v.m_noise = noise;
        return v;
    };
    const struct
    {
        float px, p, q, r;
        bool drawn;
    } cases[] = {
        {1.0f, 1.0f, 0.0f, 0.0f, false},     {-1.0f, 1.0f, 0.0f, 0.0f, true},
        {1.0f, 0.0f, 0.3f, 0.0f, true},      {1.0f, 0.0f, 0.0f, 0.3f, true},
        {-1.0f, 0.25f, 0.25f, 0.25f, false}, {-1.0f, 0.0f, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.px << " " << c.p << " " << c.q << " " << c.r);
        EXPECT_EQ(ovVolumetricSphereGlow::IsTriangleDrawn(make(c.px, c.p), make(-c.px, c.q), make(-c.px, c.r),
                                                          view),
                  c.drawn);
    }

    // Through the draw: the corner that starts the first strip of a face is the first vertex of one
    // triangle only. On the +x face it is far from the camera, on the -x face near.
    ovVolumetricSphereGlow glow;
    glow.SetColour(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    glow.SetCentre(mlVector3D(0.0f, 0.0f, 10.0f));
    glow.SetRadius(2.0f);
    glow.GetVertices()[0].m_noise = 1.0f;
    glow.Render();
    EXPECT_TRUE(m_device->m_primitives.empty());

    glow.GetVertices()[0].m_noise = 0.0f;
    glow.GetVertices()[64].m_noise = 1.0f;
    ovRegulatedRenderStateEnvironment environment;
    Take();
    glow.Render();
    ASSERT_EQ(m_device->m_primitives.size(), 1u);
    const auto& band = m_device->m_primitives[0];
    EXPECT_EQ(band.type, spRenderPrimitive_TriangleStrip);
    ASSERT_EQ(band.vertices.size(), 8u);
    const Vertex* v = glow.GetVertices();
    const Vertex* corners[4] = {&v[64], &v[72], &v[65], &v[64]};
    std::vector<ovTest::Corner> expected;
    for (int k = 0; k < 4; ++k)
    {
        const mlVector3D root = glow.GetCentre() + corners[k]->m_position * 2.0f;
        const mlVector3D tip = root + corners[k]->m_normal * 2.0f;
        expected.push_back({root.x, root.y, root.z, static_cast<float>(k), 1.0f});
        expected.push_back({tip.x, tip.y, tip.z, static_cast<float>(k), 0.0f});
    }
    ovTest::ExpectCorners(band.vertices, expected);
    // Only the bright corner carries colour.
    EXPECT_EQ(band.vertices[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(band.vertices[7].colour, 0xFFFFFFFFu);
    EXPECT_EQ(band.vertices[2].colour, 0xFF000000u);
    const std::vector<std::string> log = Take();
    const auto at = [&log](const char* line)
    { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("SetRenderState 8 10"), at("SetRenderOption 7 0"));
    EXPECT_LT(at("SetRenderOption 7 0"), at("SetRenderOption 7 1"));
    EXPECT_LT(at("SetRenderOption 7 1"), static_cast<std::ptrdiff_t>(log.size()));
}

TEST_F(ovVolumetricSphereGlowTest, TheNoiseScrollsByTheSameStepWhateverTheFrameTime)
{
    ovVolumetricSphereGlow glow;
    glow.SetNoiseOffset(mlVector3D(0.5f, -0.25f, 0.0f));
    for (float step : {1.0f / 30.0f, 1.0f / 60.0f, 0.5f})
    {
        SCOPED_TRACE(step);
        ovGame::SetStepTime(step);
        const mlVector3D before = glow.GetNoiseOffset();
        glow.Update();
        EXPECT_FLOAT_EQ(glow.GetNoiseOffset().z, before.z - 0.055f);
        EXPECT_EQ(glow.GetNoiseOffset().x, 0.5f);
        EXPECT_EQ(glow.GetNoiseOffset().y, -0.25f);
        // Each vertex samples at twice its point moved by the offset, folded to positive values.
        for (int i : {0, 100, 383})
        {
            const mlVector3D q = (glow.GetVertices()[i].m_position + before) * 2.0f;
            EXPECT_EQ(glow.GetVertices()[i].m_noise,
                      utNoise::GetNoise(mlVector3D(std::fabs(q.x), std::fabs(q.y), std::fabs(q.z))));
        }
    }
    // The noise takes both dark and bright values over the ball.
    int bright = 0;
    for (int i = 0; i < glow.GetVertexCount(); ++i)
        bright += glow.GetVertices()[i].m_noise > 0.25f ? 1 : 0;
    EXPECT_GT(bright, 0);
    EXPECT_LT(bright, glow.GetVertexCount());
}

TEST_F(ovVolumetricSphereGlowTest, TheDebugSurfaceDrawsEveryStripUntexturedInItsColour)
{
    ovVolumetricSphereGlow glow;
    glow.SetRadius(3.0f);
    glow.SetDebugSurface(true, 0xFF00FF00u);
    glow.Render();
    // Dark noise: no band, only the 42 strips of the surface.
    ASSERT_EQ(m_device->m_primitives.size(), 42u);
    const auto& strip = m_device->m_primitives[41];
    ASSERT_EQ(strip.vertices.size(), 16u);
    const mlVector3D& p = glow.GetVertices()[5 * 64 + 6 * 8].m_position;
    EXPECT_NEAR(strip.vertices[0].z, 3.0f * p.z, 1e-5f);
    EXPECT_EQ(strip.vertices[0].u, p.x);
    EXPECT_EQ(strip.vertices[0].v, p.y);
    EXPECT_EQ(strip.vertices[0].colour, 0xFF00FF00u);
    // The glow's texture (none here), then none for the surface.
    const std::vector<std::string> log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetTexture 0 null"), 2);
}

TEST_F(ovVolumetricSphereGlowTest, AFlashFadesFromItsIntensityAndEndsAfterThreeQuartersOfASecond)
{
    ovVolumetricSphereGlowFlash flash;
    shRandomGenerator expected(m_random.GetGenerator().GetState());
    flash.Begin(mlVector3D(1.0f, 2.0f, 3.0f), 1.0f);
    EXPECT_TRUE(flash.IsActive());
    EXPECT_EQ(flash.GetRadius(), 0.05f);
    EXPECT_EQ(flash.GetBandLength(), 3.0f);
    EXPECT_EQ(flash.GetCentre().y, 2.0f);
    // The noise starts at a random point of [-1, 1]³, z drawn first.
    const float z = -1.0f + 2.0f * (shRandom::s_reciprocalMax * static_cast<float>(expected.Get()));
    const float y = -1.0f + 2.0f * (shRandom::s_reciprocalMax * static_cast<float>(expected.Get()));
    EXPECT_FLOAT_EQ(flash.GetNoiseOffset().z, z);
    EXPECT_FLOAT_EQ(flash.GetNoiseOffset().y, y);

    // Age 0.375: k = (1 - 0.5)².
    for (int i = 0; i < 3; ++i)
        flash.Update();
    EXPECT_FLOAT_EQ(flash.GetColour().r, 0.125f);
    EXPECT_FLOAT_EQ(flash.GetColour().g, 0.125f);
    EXPECT_FLOAT_EQ(flash.GetColour().b, 0.25f);
    EXPECT_EQ(flash.GetColour().a, 1.0f);
    EXPECT_NEAR(flash.GetNoiseOffset().z, z - 3 * 0.055f, 1e-5f);

    // Intensity 0: black all its life, still over after 0.75 s.
    ovVolumetricSphereGlowFlash dark;
    dark.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 0.0f);
    for (int i = 1; i <= 6; ++i)
    {
        dark.Update();
        ASSERT_TRUE(dark.IsActive()) << i;
        EXPECT_EQ(dark.GetColour().r + dark.GetColour().g + dark.GetColour().b, 0.0f);
        EXPECT_EQ(dark.VertexColour(1.0f), 0xFF000000u);
    }
    EXPECT_EQ(dark.GetAge(), 0.75f);
    dark.Update();
    EXPECT_FALSE(dark.IsActive());
}
