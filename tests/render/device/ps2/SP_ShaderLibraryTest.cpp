// The library's shaders through the whole path (display list, DMA, VIF1, the dispatcher and the
// shader chain, the GIF and the GS), with pictures checked against their analytic values and kept as
// golden images. After a change that moves pixels on purpose, run with ORV_WRITE_GOLDEN set to a
// folder, look at the pictures and keep them only if they look right.

#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"
#include "tests/render/device/ps2/SP_VU1ShaderDrawing.h"
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader.h"
#include "render/device/ps2/SP_Shader_Deform.h"
#include "render/device/ps2/SP_Shader_InstanceGroup.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/device/ps2/SP_Shader_Material.h"
#include "render/device/ps2/SP_Shader_Sprite.h"

#include "platform/host/HOST_Image.h"
#include "platform/hw/gs/GS_Registers.h"
#include "tools/GS_TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{

using spTest::c_depthBlock;
using spTest::c_height;
using spTest::c_textureBlock;
using spTest::c_width;
// With this scale a point at x / z = 0.5 lands 160 pixels from the centre, at the edge of the
// 320-pixel frame. A sphere of radius 1 at depth 4 therefore reaches about 320 / 4 = 80 pixels to
// each side and 224 / 4 = 56 up and down.
constexpr float c_scaleX = 320.0f;
constexpr float c_scaleY = 224.0f;
// The projection centre in GS primitive coordinates. It falls on frame pixel (160, 112), so pixel
// reads are written as offsets from that point, while vertex checks use offsets from 2048.
constexpr float c_centre = 2048.0f;

// The translation sits in row 3, as these matrices act on row vectors. The texture matrix test
// writes its offset into the same row.
mlMatrix4x4 Translation(float x, float y, float z)
{
    return mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1});
}

// Group indices of the test group.
enum Index
{
    // The numbering has to follow the order of the names in SetUp, because a shader's position in
    // the group is what a block refers to. A new shader goes at the same place in both lists.
    c_clip,
    c_light,
    c_quadric,
    c_sprite,
    c_particle,
    c_constant,
    c_envelope,
    c_tween,
    c_texture,
    c_fog,
    c_instance,
};

using Sphere = spTest::TestSphere;

// Shared set-up for the tests below. A test fills global state and marks its source as changed,
// selects a shader chain with PrepareDraw, submits a client and calls Send. Only then do the
// captured primitives and the frame hold the result. Nearly all the state is process-wide, so
// SetUp gives it known values and TearDown puts back what a test may have altered.
class spShaderLibraryTest : public spTest::VU1Fixture
{
protected:
    void SetUp() override
    {
        VU1Fixture::SetUp();
        // The allocator is a static pointer to a member of this fixture, so it must be in place
        // before a client is built and must be cleared again before the fixture is destroyed.
        spMicrocodeClient::ms_DMAMemAllocator = &m_memory;
        g_ps2CurrentTanHalfFOV = 1.0f;
        g_ps2CurrentAspectRatio = 1.0f;
        g_ps2ProjectionToDevice_ScaleX = c_scaleX;
        g_ps2ProjectionToDevice_ScaleY = c_scaleY;
        g_ps2ProjectionToDevice_OffsetX = c_centre;
        g_ps2ProjectionToDevice_OffsetY = c_centre;
        g_ps2CurrentNearClip = 1.0f;
        g_ps2CurrentFarClip = 100.0f;
        g_cameraToDevice = mlMatrix4x4Identity;
        g_cameraToDevice[0].x = c_scaleX;
        // Negative because camera y points up and screen y points down. ScreenY and the expected
        // sprite centres subtract their y term for the same reason.
        g_cameraToDevice[1].y = -c_scaleY;
        g_materialDiffuse = spColorWhite;
        g_ps2Internal_screenSpaceOffsetX = 0.0f;
        g_ps2Internal_screenSpaceOffsetY = 0.0f;
        g_worldToCamera = mlMatrix4x4Identity;
        g_spShaderManagerInternal_vertexShaderDebugMode = 0;
        // Taken before a test can call SetSpriteContext, so that TearDown can hand back the value
        // found here.
        m_savedSprite = g_spriteContext;

        InitMicrocodeManager();
        for (const char* name :
             {"DefaultTransformClip", "DefaultLighting", "DiffuseLightingQuadric", "ShaderTransformSprite",
              "ShaderParticlePhysics", "ShaderConstantMaterial", "ShaderMeshEnvelope",
              "ShaderMeshVertexTween", "TextureTransform", "ShaderAlphaFog", "ShaderInstanceGroup"})
        {
            spShader* shader = spxMicrocodeShaderManager::FindShaderByStandardName(name);
            EXPECT_NE(shader, nullptr) << name;
            m_group.AddShader(shader);
        }
        // Loading comes after the whole group is filled, and Send then runs the queued set-up, so
        // a test starts with an empty list and its own data is the next to go out.
        spShaderManager::LoadShaderGroup(m_group);
        SetDrawingEnvironment(false);
        Send();
    }

    void TearDown() override
    {
        g_modelToCamera = mlMatrix4x4Identity;
        g_worldToCamera = mlMatrix4x4Identity;
        g_cameraToDevice = mlMatrix4x4Identity;
        g_textureMatrix = mlMatrix4x4Identity;
        g_clipStatus = 0;
        g_ps2CompileVertexAttributes = 0;
        // Gives back a white light with constant term 0 and directional scale 1. The tween and
        // envelope tests set only the direction and count on these values for their expected 128.
        g_lightState = spPS2Internal_LightState{
            mlVector3D(0, 0, 1), mlVector3D(0, 0, 1), spColorWhite, 0.0f, 1.0f, spColorWhite};
        g_materialDiffuse = spColorWhite;
        spShader_AlphaFog::SetFog(0.0f, 0.0f, false);
        // The sprite scale outlives the test and sizes every later sprite.
        spShader_TransformSprite::SetSpriteContext(m_savedSprite);
        spShaderManager::Reset();
        // m_memory is destroyed with the fixture, so a pointer left here would dangle into the
        // next test.
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
        VU1Fixture::TearDown();
    }

    // A 320 x 224 frame with 24-bit depth, alpha blending over black, and a 16 x 16 texture that is
    // either a checker or a plain 128 (which leaves the vertex colours as they are).
    void SetDrawingEnvironment(bool checkerTexture)
    {
        std::vector<uint32_t> texture(16 * 16);
        // A checker cell is 4 × 4 texels, which gives four cells across the texture. Texel (0, 0)
        // has cell sum 0 and is dark (0x20), texel (4, 0) has sum 1 and is 0x80. GS modulation
        // treats 0x80 as one, so the dark cells show a quarter of the vertex colour.
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                texture[y * 16 + x] = !checkerTexture              ? 0x80808080u
                                      : ((x / 4 + y / 4) & 1) != 0 ? 0x80808080u
                                                                   : 0x80202020u;
        spTest::SetVU1DrawingEnvironment(texture);
    }

    // The indices are Index values listed in chain order. Each test puts the shader that projects
    // and emits the vertices, c_clip or c_sprite, last, after those that change positions, colours
    // or texture coordinates.
    static uint32_t Block(std::initializer_list<int> indices) { return spTest::ShaderBlock(indices); }

    void PrepareDraw(const mlMatrix4x4& modelToCamera, uint32_t block)
    {
        spTest::PrepareShaderDraw(modelToCamera, block);
    }

    void Call(const spMicrocodeClient& client) { spTest::CallClient(client); }

    std::unique_ptr<spMicrocodeClientPermanent> SphereClient(const Sphere& sphere, uint32_t attributes)
    {
        return spTest::SphereClient(sphere, attributes);
    }

    // The mask drops alpha, leaving red in the low byte, then green, then blue. A colour constant
    // therefore reads as 0xBBGGRR: 0x80 is half-scale red and 0x8000 is green. The buffer width is
    // given in units of 64 pixels, 320 / 64 = 5.
    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        return Hw().Memory().ReadPixel(gs::PSMCT32, x, y, 0, c_width / 64) & 0xFFFFFF;
    }

    // Returns a signed value so that two channels can be subtracted without wrapping. The shift is
    // 0 for red, 8 for green and 16 for blue.
    static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

    // Writes the picture when ORV_WRITE_GOLDEN names a folder; otherwise compares it with
    // tests/data/vu1_<name>.png (channels within 1, at most 1 % of the pixels different).
    void CheckGolden(const char* name) const
    {
        std::vector<uint32_t> picture(c_width * c_height);
        // Pixel strips alpha, so the picture is made opaque here. The comparison below looks at
        // the three colour channels alone.
        for (uint32_t y = 0; y < c_height; ++y)
            for (uint32_t x = 0; x < c_width; ++x)
                picture[y * c_width + x] = Pixel(x, y) | 0xFF000000u;
        // In write mode the function returns before any comparison, so such a run says nothing
        // about the picture. The numeric checks in the tests still apply.
        if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"); folder != nullptr)
        {
            const std::string path = std::string(folder) + "/vu1_" + name + ".png";
            EXPECT_TRUE(host::WritePng(path.c_str(), c_width, c_height, picture.data())) << path;
            return;
        }
        const std::string path = std::string(ORV_SOURCE_DIR "/tests/data/vu1_") + name + ".png";
        std::vector<uint32_t> golden(c_width * c_height);
        int width = 0, height = 0;
        // An ASSERT leaves only this helper, not the test that called it. That suits its place as
        // the last check on a picture, with nothing after it relying on success.
        ASSERT_TRUE(host::ReadPng(path.c_str(), golden.data(), golden.size(), width, height)) << path;
        ASSERT_EQ(width, static_cast<int>(c_width));
        ASSERT_EQ(height, static_cast<int>(c_height));
        int differing = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
            {
                const int d = std::abs(Channel(picture[i], shift) - Channel(golden[i], shift));
                ASSERT_LE(d, 1) << name << " pixel " << i % c_width << "," << i / c_width;
                // This counts channels, not pixels: a grey pixel that is off by one in all three
                // adds three. The limit below is 71,680 / 100 = 716 such channels, so a faint
                // change over a large area fails even though each single difference is within 1.
                differing += d != 0 ? 1 : 0;
            }
        EXPECT_LE(differing, static_cast<int>(c_width * c_height / 100));
    }

    // Gives in n the analytic normal of the sphere as seen through a pixel. On false the pixel is
    // not to be used, and callers skip it. The margin keeps them off the silhouette, where the
    // faceted mesh and the true sphere differ most.
    static bool SphereNormal(uint32_t px, uint32_t py, float radius, float depth, float margin, mlVector3D& n)
    {
        return spTest::SphereNormal(px, py, c_scaleX, c_scaleY, radius, depth, margin, n);
    }

    spTest::HeapDMAMemory m_memory;
    spShaderGroup m_group;
    spSpriteContext m_savedSprite{};
};

// The colour is 0xAARRGGBB, the reverse of the byte order that Pixel returns: 0xFFFF0000 is red
// and ends up as 0x80 in the low byte. For the sprite shader u carries the sprite's size, not a
// texture coordinate.
spPrimitiveVertex Vertex(float x, float y, float z, uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    spPrimitiveVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

TEST_F(spShaderLibraryTest, ADirectionallyLitSphereFollowsTheCosineOfItsNormalAndTheLight)
{
    const Sphere sphere(24, 32);
    // The direction is a unit vector (0.2304 + 0.36 + 0.4096 = 1) and points from the surface
    // towards the light, so a positive dot product means lit. Negative z is the side of the
    // camera.
    const auto client = SphereClient(sphere, 0);
    // Light from the upper left, in front; colour (1, 0.75, 0.5), diffuse (1, 1, 0.5).
    const mlVector3D light(-0.48f, 0.6f, -0.64f);
    g_lightState.m_direction = light;
    g_lightState.m_colour = spColor(1.0f, 0.75f, 0.5f, 1.0f);
    g_lightState.m_constant = 0.0f;
    g_lightState.m_directionalScale = 1.0f;
    // The globals are plain data, so the source has to be marked after the write for the next
    // context flush to pick up the new value. The same pairing is needed for the material colour
    // below.
    g_materialStateSource_lightState.MarkChanged();
    g_materialDiffuse = spColor(1.0f, 1.0f, 0.5f, 1.0f);
    g_materialStateSource_materialDiffuse.MarkChanged();
    PrepareDraw(Translation(0, 0, 4), Block({c_light, c_clip}));
    Call(*client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();

    int checked = 0, worst = 0;
    for (uint32_t y = 0; y < c_height; ++y)
        for (uint32_t x = 0; x < c_width; ++x)
        {
            mlVector3D n;
            if (!SphereNormal(x, y, 1.0f, 4.0f, 0.9f, n))
                continue;
            // The clamp stands for the unlit half: a normal turned away from the light gives a
            // negative cosine, which must end as black.
            const float d = std::max(0.0f, n * light);
            const uint32_t p = Pixel(x, y);
            // Each channel is 128 × light × diffuse × cosine. At full strength that is 128 × 1 × 1
            // = 128 for red, 128 × 0.75 = 96 for green and 128 × 0.5 × 0.5 = 32 for blue.
            const int expected[3] = {static_cast<int>(128.0f * d), static_cast<int>(96.0f * d),
                                     static_cast<int>(32.0f * d)};
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(Channel(p, 8 * c) - expected[c]));
            ++checked;
        }
    // The sphere covers roughly 14,000 pixels. The count keeps the test from passing because
    // nearly every pixel was skipped, and the tolerance of 6 leaves room for colours interpolated
    // across flat facets.
    EXPECT_GT(checked, 10000);
    EXPECT_LE(worst, 6);
    // The far side from the light is black, not wrapped round to a bright colour.
    EXPECT_EQ(Pixel(160 + 80, 112 + 50), 0u);
    EXPECT_EQ(Pixel(2, 2), 0u);
    CheckGolden("lit_sphere");
}

TEST_F(spShaderLibraryTest, AQuadricResponseWithOnlyItsConstantTermGivesAFlatColour)
{
    const Sphere sphere(12, 16);
    const auto client = SphereClient(sphere, c_ps2VertexAttributeUntransposedNormals);
    spLightingResponseQuadric response;
    // Only the constant coefficient is set, so the normal has no influence and an exact comparison
    // is possible: 128 × 0.5 = 0x40 red, 128 × 0.25 = 0x20 green, 128 × 0.75 = 0x60 blue, which
    // Pixel reads as 0x602040.
    response.m_c[0] = spColor(0.5f, 0.25f, 0.75f, 1.0f);
    spShader_LightQuadric::SetResponse(response);
    g_worldToCamera = Translation(0, 0, 0);
    PrepareDraw(Translation(0, 0, 4), Block({c_quadric, c_clip}));
    Call(*client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    int inside = 0;
    for (uint32_t y = 0; y < c_height; ++y)
        for (uint32_t x = 0; x < c_width; ++x)
        {
            mlVector3D n;
            if (!SphereNormal(x, y, 1.0f, 4.0f, 0.95f, n))
                continue;
            ASSERT_EQ(Pixel(x, y), 0x602040u) << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 10000);
    EXPECT_EQ(Pixel(2, 2), 0u);
    CheckGolden("quadric_sphere");
}

TEST_F(spShaderLibraryTest, QuadricChannelsAreLimitedTo255AndNegativeOnesGiveBlack)
{
    // One quad facing the camera, normals (0, 0, 1): red = 128 × 3 × c3, green = 128 × -c3.
    const std::vector<mlVector3D> positions = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    const std::vector<mlVector3D> normals(4, mlVector3D(0, 0, 1));
    const std::vector<mlVector2D> uv(4, mlVector2D(0.5f, 0.5f));
    // The strip format is a vertex count followed by that many indices, so four vertices take five
    // entries, and 5 is the length passed to the client.
    const uint16_t strip[] = {4, 0, 1, 2, 3};
    // The client takes its vertex layout from this global while it is being built. It is set just
    // around the constructor and cleared after it, so that later clients get the plain layout.
    g_ps2CompileVertexAttributes = c_ps2VertexAttributeUntransposedNormals;
    spMicrocodeClientPermanent client(4, true, true, false, false, strip, 5, 1, positions.data(), nullptr,
                                      normals.data(), uv.data(), nullptr);
    g_ps2CompileVertexAttributes = 0;
    spLightingResponseQuadric response;
    response.m_c[0] = spColor(0.0f, 0.0f, 0.25f, 1.0f);
    // With n.z = 1, red comes to 128 × 3 = 384 and is held at 255, green to -128 and is held at 0,
    // and blue keeps its constant 128 × 0.25 = 32. Together that reads 0x2000FF. Wrapping would
    // give 0x80 in both red and green.
    response.m_c[3] = spColor(3.0f, -1.0f, 0.0f, 0.0f);
    spShader_LightQuadric::SetResponse(response);
    PrepareDraw(Translation(0, 0, 4), Block({c_quadric, c_clip}));
    Call(client);
    Send();
    EXPECT_EQ(Pixel(160, 112), 0x2000FFu);
}

TEST_F(spShaderLibraryTest, SpritesAreCentredOnTheirProjectionAndClampedToTheScreenAndTheirSize)
{
    spShader_TransformSprite::SetSpriteContext(spSpriteContext{1.0f});
    PrepareDraw(Translation(0, 0, 0), Block({c_sprite}));
    // Type 6 is the GS sprite primitive, so each vertex added here comes out of the shader as one
    // primitive with two opposite corners. Four vertices give four primitives.
    spMicrocodeClientTemp client(6, true, false);
    client.StartPrimitive();
    client.AddVertex(Vertex(0.0f, 0.0f, 8.0f, 0xFFFF0000u, 4.0f));   // red, in the middle
    client.AddVertex(Vertex(-1.0f, 0.5f, 5.0f, 0xFF00FF00u, 2.0f));  // green, up and left
    client.AddVertex(Vertex(40.0f, 0.0f, 4.0f, 0xFF0000FFu, 1.0f));  // far beyond the right edge
    client.AddVertex(Vertex(0.2f, -0.1f, 0.02f, 0xFFFFFFFFu, 1.0f)); // very near
    client.EndPrimitive();
    client.RenderPrimitive();
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), 4u);
    // The expected sizes use the device's own correction factor, so the test follows the factor if
    // it is changed.
    const float correction = g_spriteSizeCorrection;
    const struct
    {
        float x, y, z, size;
    } sprites[] = {{0.0f, 0.0f, 8.0f, 4.0f},
                   {-1.0f, 0.5f, 5.0f, 2.0f},
                   {40.0f, 0.0f, 4.0f, 1.0f},
                   {0.2f, -0.1f, 0.02f, 1.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const gsPrimitive& p = m_hook.m_primitives[i];
        EXPECT_EQ(p.kind, gs::SPRITE);
        // The centre is clamped to 1000..3000 before the size is applied. The third sprite
        // projects to 2048 + 320 × 40 / 4 = 5248 and is held at 3000.
        const float cx =
            std::min(3000.0f, std::max(1000.0f, c_centre + c_scaleX * sprites[i].x / sprites[i].z));
        const float cy =
            std::min(3000.0f, std::max(1000.0f, c_centre - c_scaleY * sprites[i].y / sprites[i].z));
        // Half the extent, limited to 128 pixels. The last sprite at z = 0.02 would be 320 / 0.02
        // = 16,000 times the correction, so it is cut to 128 on each side.
        const float hx = std::min(128.0f, correction * c_scaleX * sprites[i].size / sprites[i].z);
        const float hy = std::min(128.0f, correction * c_scaleY * sprites[i].size / sprites[i].z);
        // GS vertex positions are 12.4 fixed point, hence the factor 16. A tolerance of 2 is an
        // eighth of a pixel.
        EXPECT_NEAR(p.vertices[0].x, (cx - hx) * 16.0f, 2.0f);
        EXPECT_NEAR(p.vertices[1].x, (cx + hx) * 16.0f, 2.0f);
        EXPECT_NEAR(p.vertices[0].y, (cy - hy) * 16.0f, 2.0f);
        EXPECT_NEAR(p.vertices[1].y, (cy + hy) * 16.0f, 2.0f);
    }
    // The sprite beyond the edge sits on x = 3,000; the near one is 256 wide and tall.
    EXPECT_NEAR(m_hook.m_primitives[2].vertices[0].x + m_hook.m_primitives[2].vertices[1].x, 2 * 3000.0f * 16,
                2);
    EXPECT_NEAR(m_hook.m_primitives[3].vertices[1].x - m_hook.m_primitives[3].vertices[0].x, 256.0f * 16, 2);
    EXPECT_NEAR(m_hook.m_primitives[3].vertices[1].y - m_hook.m_primitives[3].vertices[0].y, 256.0f * 16, 2);
    // The two clamped sprites lie around x = 3000, well past the frame's right edge at 2048 + 160
    // = 2208, so they cannot cover the pixels read here.
    EXPECT_EQ(Pixel(160, 112), 0x80u); // red sprite
    EXPECT_EQ(Pixel(80, 90), 0x8000u); // green sprite
    CheckGolden("sprites");
}

TEST_F(spShaderLibraryTest, ASpriteOnTheCameraPlaneGetsSaturatedFiniteValues)
{
    spShader_TransformSprite::SetSpriteContext(spSpriteContext{1.0f});
    PrepareDraw(Translation(0, 0, 0), Block({c_sprite}));
    spMicrocodeClientTemp client(6, true, false);
    client.StartPrimitive();
    // Depth 0 would divide by zero and the next vertex lies behind the camera. Neither has a
    // meaningful position, so the test asks only for values within the shader's limits.
    client.AddVertex(Vertex(0.5f, 0.5f, 0.0f, 0xFFFFFFFFu, 1.0f));
    client.AddVertex(Vertex(0.0f, 0.0f, -3.0f, 0xFFFFFFFFu, 1.0f));
    client.EndPrimitive();
    client.RenderPrimitive();
    Send();
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    for (const gsPrimitive& p : m_hook.m_primitives)
        for (int v = 0; v < 2; ++v)
        {
            // The smallest centre less the largest half size is 872 pixels and the largest sum is
            // 3128, or 50,048 in sixteenths, which still fits the 16-bit coordinate. The depth
            // limit is also in sixteenths, and 16,000,000 lies below the 24-bit maximum of
            // 16,777,215.
            EXPECT_GE(p.vertices[v].x, 1000u * 16 - 128 * 16);
            EXPECT_LE(p.vertices[v].x, 3000u * 16 + 128 * 16);
            EXPECT_LE(p.vertices[v].z, static_cast<uint32_t>(16000000.0f * 16.0f));
        }
}

TEST_F(spShaderLibraryTest, ParticlePhasesWrapAndTheirPathsFollowTheDragFormula)
{
    // The step is added and only the fraction is kept: 0.6 + 0.5 = 1.1 gives 0.1, a sum of exactly
    // 1 gives 0, and 0.75 + 2.5 = 3.25 gives 0.25, so steps of more than a whole cycle work too.
    EXPECT_NEAR(spParticlePhaseStep(0.6f, 0.5f), 0.1f, 1e-6f);
    EXPECT_NEAR(spParticlePhaseStep(0.4f, 0.2f), 0.6f, 1e-6f);
    EXPECT_NEAR(spParticlePhaseStep(0.0f, 1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(spParticlePhaseStep(0.75f, 2.5f), 0.25f, 1e-6f);

    spShader_ParticlePhysics_ContextSource physics;
    physics.m_phaseStep = 0.5f;
    physics.m_tau = 2.0f;
    physics.m_acceleration[1] = -1.0f;
    physics.m_sizeFactor = 1.0f;
    spShader_ParticlePhysics::SetContext(physics);
    spShader_TransformSprite::SetSpriteContext(spSpriteContext{1.0f});
    const std::vector<mlVector3D> starts = {{-1.0f, 0.0f, 6.0f}, {0.0f, 0.5f, 6.0f}, {1.0f, 0.0f, 6.0f}};
    const std::vector<mlVector3D> velocities = {{0.5f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-0.5f, 2.0f, 0.0f}};
    // Each pair is size and starting phase. With the step of 0.5 the three particles are drawn at
    // phases 0.1, 0.7 and 0.4, so the first and last have wrapped and the middle one has not.
    const std::vector<mlVector2D> sizePhase = {{1.0f, 0.6f}, {1.0f, 0.2f}, {0.8f, 0.9f}};
    const uint16_t strip[] = {3, 0, 1, 2};
    g_ps2CompileVertexAttributes = c_ps2VertexAttributeUntransposedNormals;
    // Particles reuse the mesh layout: the start points go in as positions, the velocities in the
    // place of normals, and size and phase in the place of texture coordinates. The velocities are
    // not unit vectors.
    spMicrocodeClientPermanent client(6, true, true, false, false, strip, 4, 1, starts.data(), nullptr,
                                      velocities.data(), sizePhase.data(), nullptr);
    g_ps2CompileVertexAttributes = 0;
    PrepareDraw(Translation(0, 0, 0), Block({c_particle, c_sprite}));
    Call(client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), 3u);
    const float tau = 2.0f;
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const float phase = spParticlePhaseStep(sizePhase[i].y, 0.5f);
        const float e = std::exp(-phase / tau);
        const mlVector3D a(0.0f, -1.0f, 0.0f);
        mlVector3D p;
        // This is the closed form of motion with drag: the speed starts at v and tends to a × tau.
        // For the first particle, 1 - e is 0.04877, so x = -1 + 2 × 0.5 × 0.04877 = -0.9512 and y
        // = 2 × (3 × 0.04877 - 0.1) = 0.0926.
        p.x = starts[i].x + tau * ((velocities[i].x - a.x * tau) * (1 - e) + a.x * phase);
        p.y = starts[i].y + tau * ((velocities[i].y - a.y * tau) * (1 - e) + a.y * phase);
        // Depth stays at its start value, because neither the velocities nor the acceleration have
        // a z part.
        p.z = starts[i].z;
        const gsPrimitive& prim = m_hook.m_primitives[i];
        // The mean of two corners in sixteenths of a pixel: dividing by 2 and by 16 gives 32. The
        // half width below uses the same divisor on the difference.
        const float cx = (prim.vertices[0].x + prim.vertices[1].x) / 32.0f;
        const float cy = (prim.vertices[0].y + prim.vertices[1].y) / 32.0f;
        EXPECT_NEAR(cx, c_centre + c_scaleX * p.x / p.z, 0.2f);
        EXPECT_NEAR(cy, c_centre - c_scaleY * p.y / p.z, 0.2f);
        // The size shrinks to nothing as the phase nears 1: the first particle has 1 × 0.9, the
        // last 0.8 × 0.6 = 0.48. Green follows that value and blue its square, so the last one has
        // 61 and 29 against a constant red of 128.
        const float s = sizePhase[i].x * (1.0f - phase);
        const float half = (prim.vertices[1].x - prim.vertices[0].x) / 32.0f;
        EXPECT_NEAR(half, g_spriteSizeCorrection * c_scaleX * s / p.z, 0.2f);
        EXPECT_EQ(prim.vertices[0].r, 128u);
        EXPECT_NEAR(prim.vertices[0].g, static_cast<uint32_t>(128.0f * s), 1u);
        EXPECT_NEAR(prim.vertices[0].b, static_cast<uint32_t>(128.0f * s * s), 1u);
    }
    CheckGolden("particles");
}

TEST_F(spShaderLibraryTest, ResponsesRotateInterpolateAndAdd)
{
    spLightingResponseQuadric a, b;
    for (int k = 0; k < spLightingResponseQuadric::c_coefficients; ++k)
    {
        // The coefficients grow with k in three of the four channels, so mixing up two of them
        // changes the result there.
        a.m_c[k] = spColor(0.1f * static_cast<float>(k), -0.05f * static_cast<float>(k), 0.3f,
                           0.02f * static_cast<float>(k));
        b.m_c[k] = spColor(1.0f, 0.5f * static_cast<float>(k), -0.2f, 0.4f);
    }
    spLightingResponseQuadric r;
    spInterpolate(r, a, b, 0.0f);
    // A unit vector with three different, nonzero components, so that no linear or quadratic term
    // drops out and swapped axes show up.
    const mlVector3D n(0.36f, 0.48f, 0.8f);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_FLOAT_EQ(r.Evaluate(c, n), a.Evaluate(c, n));
    }
    spInterpolate(r, a, b, 1.0f);
    const spLightingResponseQuadric sum = a + b;
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(r.Evaluate(c, n), b.Evaluate(c, n), 1e-5f);
        EXPECT_NEAR(sum.Evaluate(c, n), a.Evaluate(c, n) + b.Evaluate(c, n), 1e-5f);
    }
    // Rotated by R, the response at n × R is the original at n.
    const float c30 = std::cos(0.5f), s30 = std::sin(0.5f);
    const mlMatrix3x3 yaw(mlVector3D(c30, 0, -s30), mlVector3D(0, 1, 0), mlVector3D(s30, 0, c30));
    // Turning about two axes by 0.5 radians each mixes all three components of the normal. A
    // single turn would leave one axis untouched and could hide a wrong term.
    const mlMatrix3x3 pitch(mlVector3D(1, 0, 0), mlVector3D(0, c30, s30), mlVector3D(0, -s30, c30));
    mlMatrix3x3 rotation;
    mlMatrixMultiply(rotation, pitch, yaw);
    spLightingResponseQuadric rotated(a);
    rotated.Rotate(rotation);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(rotated.Evaluate(c, rotation.Transform(n)), a.Evaluate(c, n), 1e-5f);
    }
}

TEST_F(spShaderLibraryTest, OnlyTheMaterialColourChangedUploadsOneQuadwordOfTheLightContext)
{
    // The first preparation and Send get everything pending out of the way. Without them the word
    // count below would also include the initial uploads.
    PrepareDraw(Translation(0, 0, 4), Block({c_light, c_clip}));
    Send();
    g_materialDiffuse = spColor(0.5f, 0.25f, 1.0f, 1.0f);
    g_materialStateSource_materialDiffuse.MarkChanged();
    const size_t before = ListWordCount();
    spShaderManager::FlushActiveShaderContexts();
    // Twelve words are three quadwords. The light context is longer than that, so the count shows
    // that a change of the material colour alone does not send the rest again.
    EXPECT_EQ(ListWordCount() - before, 12u); // head of two quadwords, one of data
    Send();
    // Lighting is first in the block and so is active shader 0. The diffuse colour is the third
    // quadword of its context, at offset 2.
    const uint32_t address = static_cast<uint32_t>(spShaderManager::GetActiveShader(0)->m_contextAddress);
    EXPECT_FLOAT_EQ(VuFloat(address + 2, 0), 0.5f);
    EXPECT_FLOAT_EQ(VuFloat(address + 2, 1), 0.25f);
}

// Screen position (12.4) of a model point under the translation to (0, 0, depth).
float ScreenX(const mlVector3D& p, float depth)
{
    // For x = 1, z = 0 and depth 5 this gives 2048 + 320 / 5 = 2112 pixels, or 33,792 in
    // sixteenths.
    return (c_centre + c_scaleX * p.x / (p.z + depth)) * 16.0f;
}
float ScreenY(const mlVector3D& p, float depth)
{
    return (c_centre - c_scaleY * p.y / (p.z + depth)) * 16.0f;
}

TEST_F(spShaderLibraryTest, TweenFractionsZeroAndOneGiveTheTwoKeysWithTheirNormals)
{
    // A quad facing the camera that turns to face +x in the second key.
    const std::vector<mlVector3D> base = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    const std::vector<mlVector3D> target = {
        {-0.5f, -1.5f, 0.2f}, {1.5f, -0.5f, 0.2f}, {-1.5f, 0.5f, 0}, {0.5f, 1.5f, 0}};
    const std::vector<mlVector3D> baseNormals(4, mlVector3D(0, 0, -1));
    const std::vector<mlVector3D> targetNormals(4, mlVector3D(1, 0, 0));
    const std::vector<mlVector2D> uv(4, mlVector2D(0.5f, 0.5f));
    const uint16_t strip[] = {4, 0, 1, 2, 3};
    spMeshVertexTweenDeviceInfo info;
    info.m_positions0 = base.data();
    info.m_normals0 = baseNormals.data();
    info.m_positions1 = target.data();
    info.m_normals1 = targetNormals.data();
    info.m_vertexCount = 4;
    // The constructor finds the second key through this global. It points to a local and has to be
    // cleared once the client is built, or later clients would be compiled as tweens too.
    g_spindleInternal_currentMeshVertexTweenBeingCompiled = &info;
    spMicrocodeClientPermanent client(4, true, true, false, false, strip, 5, 1, base.data(), nullptr,
                                      baseNormals.data(), uv.data(), nullptr);
    g_spindleInternal_currentMeshVertexTweenBeingCompiled = nullptr;
    EXPECT_EQ(client.GetMaxVerticesPerBatch(), 20);
    g_lightState.m_direction = mlVector3D(0, 0, -1);
    g_materialStateSource_lightState.MarkChanged();
    for (float fraction : {0.0f, 1.0f, 0.5f})
    {
        SCOPED_TRACE(fraction);
        // Primitives pile up in the hook, so they are cleared for each fraction. Otherwise the
        // count of 2 would hold for the first pass alone.
        m_hook.m_primitives.clear();
        spShader_MeshVertexTween::SetTweenAlpha(fraction);
        PrepareDraw(Translation(0, 0, 5), Block({c_tween, c_light, c_clip}));
        Call(client);
        Send();
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
        ASSERT_EQ(m_hook.m_primitives.size(), 2u);
        for (int t = 0; t < 2; ++t)
            for (int v = 0; v < 3; ++v)
            {
                // Triangle t of a strip uses vertices t, t + 1 and t + 2, and the hook keeps them
                // in that order, so the index needs no correction for alternate winding.
                const size_t i = static_cast<size_t>(t + v);
                // Positions are blended before projection, depth included. At 0.5 the first vertex
                // is (-0.75, -1.25, 0.1), so its x is 2048 - 320 × 0.75 / 5.1, about 2000.9.
                const mlVector3D p = mlInterpolate(fraction, base[i], target[i]);
                EXPECT_NEAR(m_hook.m_primitives[static_cast<size_t>(t)].vertices[v].x, ScreenX(p, 5), 1.0f);
                EXPECT_NEAR(m_hook.m_primitives[static_cast<size_t>(t)].vertices[v].y, ScreenY(p, 5), 1.0f);
                // The light from the camera: 128 facing it, 0 once turned away, 64 halfway.
                EXPECT_NEAR(m_hook.m_primitives[static_cast<size_t>(t)].vertices[v].r,
                            128.0f * (1 - fraction), 1.0f);
            }
    }
}

TEST_F(spShaderLibraryTest, ATwoBoneEnvelopeBentNinetyDegreesFollowsItsBones)
{
    // A bar along x from -1 to 1, bent about the joint at x = 0 by the second bone.
    std::vector<mlVector3D> positions;
    std::vector<uint16_t> strip = {0};
    for (int i = 0; i <= 8; ++i)
        for (float y : {-0.15f, 0.15f})
        {
            strip.push_back(static_cast<uint16_t>(positions.size()));
            positions.emplace_back(-1.0f + 0.25f * static_cast<float>(i), y, 0.0f);
        }
    // The count in front of the strip is known only now: nine columns of two vertices make 18, and
    // so 16 triangles.
    strip[0] = static_cast<uint16_t>(positions.size());
    const std::vector<mlVector3D> normals(positions.size(), mlVector3D(0, 0, -1));
    const std::vector<mlVector2D> uv(positions.size(), mlVector2D(0.5f, 0.5f));
    auto patch = std::make_unique<spMeshEnvelopePatchInfo>();
    patch->m_boneCount = 2;
    // The patch names its bones in the order 7, 3, while the palette holds 3 first. The orders
    // differ on purpose, so the test fails if patch slots are used as palette slots without going
    // through the mapping: the left arm would then turn instead of the right.
    patch->m_boneIndices[0] = 7;
    patch->m_boneIndices[1] = 3;
    patch->m_vertexCount = static_cast<int>(positions.size());
    // The weight of bone 3 rises from 0 at x = -0.25 to 1 at x = 0.25. With columns 0.25 apart
    // only the one at x = 0 is blended, half and half.
    auto weightOfSecond = [](float x) { return x <= -0.25f ? 0.0f : x >= 0.25f ? 1.0f : (x + 0.25f) * 2.0f; };
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const float w = weightOfSecond(positions[i].x);
        patch->m_vertices[i].m_weights[0] = 1.0f - w;
        patch->m_vertices[i].m_weights[1] = w;
        patch->m_vertices[i].m_index = static_cast<int>(i);
    }
    const int mapping[] = {3, 7}; // palette order: bone 3 first
    g_spindleInternal_currentMeshEnvelopeBeingCompiled = patch.get();
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = mapping;
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneCount = 2;
    spMicrocodeClientPermanent client(4, true, true, false, false, strip.data(),
                                      static_cast<int32_t>(strip.size()), 1, positions.data(), nullptr,
                                      normals.data(), uv.data(), nullptr);
    g_spindleInternal_currentMeshEnvelopeBeingCompiled = nullptr;
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = nullptr;
    g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneCount = 0;

    // Bone 3 turns 90° about z (x goes to y), bone 7 stays.
    const mlMatrix3x4 bent(mlVector3D(0, 1, 0), mlVector3D(-1, 0, 0), mlVector3D(0, 0, 1),
                           mlVector3D(0, 0, 0));
    const mlMatrix3x4 still = mlMatrix3x4Identity;
    // The entries follow the mapping above: bone 3, which turns, and then bone 7, which stays.
    const mlMatrix3x4* palette[] = {&bent, &still};
    ASSERT_TRUE(spShader_MeshEnvelope::LoadMatrixArray(palette, 2));
    g_lightState.m_direction = mlVector3D(0, 0, -1);
    g_materialStateSource_lightState.MarkChanged();
    PrepareDraw(Translation(0, 0, 4), Block({c_envelope, c_light, c_clip}));
    Call(client);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), positions.size() - 2);
    for (size_t t = 0; t < m_hook.m_primitives.size(); ++t)
        for (int v = 0; v < 3; ++v)
        {
            const mlVector3D& p = positions[t + static_cast<size_t>(v)];
            const float w = weightOfSecond(p.x);
            // The quarter turn written out, (x, y) to (-y, x). At the joint the point (0, 0.15)
            // and its turned copy (-0.15, 0) average to (-0.075, 0.075). The turn about z leaves
            // normals along z as they are, so the light stays at 128.
            const mlVector3D turned(-p.y, p.x, p.z);
            const mlVector3D expected = mlInterpolate(w, p, turned);
            EXPECT_NEAR(m_hook.m_primitives[t].vertices[v].x, ScreenX(expected, 4), 1.0f) << t;
            EXPECT_NEAR(m_hook.m_primitives[t].vertices[v].y, ScreenY(expected, 4), 1.0f) << t;
            EXPECT_NEAR(m_hook.m_primitives[t].vertices[v].r, 128.0f, 1.0f)
                << t; // normals still face the light
        }
    // The left arm lies along x, the right one stands up along y.
    EXPECT_NE(Pixel(160 - 60, 112), 0u);
    // Forty pixels up is y = 40 × 4 / 224, about 0.71, within the upright arm. The next check
    // looks at x = 0.75, where the right half lay before it was bent.
    EXPECT_NE(Pixel(160, 112 - 40), 0u);
    EXPECT_EQ(Pixel(160 + 60, 112), 0u);
    CheckGolden("envelope");
}

TEST_F(spShaderLibraryTest, ATextureTransformScrollsTheTextureFromFrameToFrame)
{
    // Replaces the plain texture from SetUp, in which a scroll would be invisible, and sends it
    // before the first draw.
    SetDrawingEnvironment(true);
    Send();
    std::vector<uint32_t> frames[2];
    for (int frame = 0; frame < 2; ++frame)
    {
        g_textureMatrix = mlMatrix4x4Identity;
        // A quarter of the texture is 4 of its 16 texels, exactly one cell, so the second frame
        // shows the checker with light and dark exchanged.
        g_textureMatrix[3].x = 0.25f * static_cast<float>(frame); // one checker cell a frame
        g_transformStateSource_texture.MarkChanged();
        PrepareDraw(Translation(0, 0, 4), Block({c_texture, c_clip}));
        spMicrocodeClientTemp client(4, true, false);
        client.StartPrimitive();
        client.AddVertex(Vertex(-1, -1, 0, 0xFFFFFFFFu, 0, 1));
        client.AddVertex(Vertex(1, -1, 0, 0xFFFFFFFFu, 1, 1));
        client.AddVertex(Vertex(-1, 1, 0, 0xFFFFFFFFu, 0, 0));
        client.AddVertex(Vertex(1, 1, 0, 0xFFFFFFFFu, 1, 0));
        client.EndPrimitive();
        client.RenderPrimitive();
        Send();
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
        for (uint32_t y = 0; y < c_height; ++y)
            for (uint32_t x = 0; x < c_width; ++x)
                frames[frame].push_back(Pixel(x, y));
        CheckGolden(frame == 0 ? "texture_frame0" : "texture_frame1");
    }
    // The quad spans 160 pixels for one texture width: a cell is 40 pixels. Frame 1 shows at x what
    // frame 0 showed at x + 40.
    int compared = 0;
    for (uint32_t y = 50; y < 170; y += 7)
        for (uint32_t x = 85; x < 195; x += 3)
        {
            // Pixels next to a cell border may fall on either side of it through rounding, so they
            // are left out.
            if ((x - 80) % 40 < 3 || (x - 80) % 40 > 37)
                continue; // cell borders
            EXPECT_EQ(frames[1][y * c_width + x], frames[0][y * c_width + x + 40]) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 300);
    // Guards against two equal frames, for instance two blank ones, which would pass the
    // comparison above.
    EXPECT_NE(frames[0][112 * c_width + 100], frames[1][112 * c_width + 100]);
}

TEST_F(spShaderLibraryTest, LinearAlphaFogRampsFromNearToFar)
{
    // A floor at y = -1 from depth 2 to 20, in 36 rows, white and opaque.
    const float nearDistance = 2.0f, farDistance = 20.0f;
    spShader_AlphaFog::SetFog(nearDistance, farDistance, true);
    PrepareDraw(Translation(0, 0, 0), Block({c_fog, c_clip}));
    spMicrocodeClientTemp client(4, true, false);
    client.StartPrimitive();
    // The alpha is worked out per vertex and interpolated between them, so the floor is cut into
    // rows of 0.5 depth to stay close to the ramp.
    for (int i = 0; i <= 36; ++i)
    {
        const float z = nearDistance + 0.5f * static_cast<float>(i);
        client.AddVertex(Vertex(-3, -1, z, 0xFFFFFFFFu, 0.5f, 0.5f));
        client.AddVertex(Vertex(3, -1, z, 0xFFFFFFFFu, 0.5f, 0.5f));
    }
    client.EndPrimitive();
    client.RenderPrimitive();
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    // Row y (sampled at its top edge) sees the floor at depth 224 / (y - 112); the grey there is 128 × (far -
    // z) / (far - near).
    int checked = 0;
    for (uint32_t y = 125; y < c_height; ++y)
    {
        const float z = c_scaleY / (static_cast<float>(y) - 112.0f);
        // Rows near either end of the ramp are left out. The remaining ones run from 125 to 201,
        // which is 77 rows against the 50 asked for below.
        if (z > farDistance - 0.5f || z < nearDistance + 0.5f)
            continue;
        // The floor is white and blended over black, so the grey is the alpha itself. Row 168 sees
        // depth 224 / 56 = 4 and expects 128 × 16 / 18, about 114.
        const float expected = 128.0f * (farDistance - z) / (farDistance - nearDistance);
        EXPECT_NEAR(Channel(Pixel(160, y), 0), expected, 3.0f) << y;
        EXPECT_EQ(Channel(Pixel(160, y), 0), Channel(Pixel(160, y), 16)) << y;
        ++checked;
    }
    EXPECT_GT(checked, 50);
    CheckGolden("alpha_fog");
}

TEST_F(spShaderLibraryTest, AlphaFogWithoutDistancesLeavesAlphaAloneAndExponentialFogReachesOne128thAtFar)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        if (kind == 0)
            spShader_AlphaFog::SetFog(0.0f, 0.0f, true); // both zero: no division by zero, no fog
        else if (kind == 1)
            spShader_AlphaFog::SetFog(0.0f, 0.0f, false);
        else
            spShader_AlphaFog::SetFog(0.0f, 10.0f, false);
        // The quad stands at depth 10, exactly the far distance of the third case, where
        // exponential fog leaves 1/128 of the opaque 128, that is 1.
        PrepareDraw(Translation(0, 0, 10), Block({c_fog, c_clip}));
        spMicrocodeClientTemp client(4, true, false);
        client.StartPrimitive();
        client.AddVertex(Vertex(-1, -1, 0, 0xFFFFFFFFu, 0.5f, 0.5f));
        client.AddVertex(Vertex(1, -1, 0, 0xFFFFFFFFu, 0.5f, 0.5f));
        client.AddVertex(Vertex(-1, 1, 0, 0xFFFFFFFFu, 0.5f, 0.5f));
        client.AddVertex(Vertex(1, 1, 0, 0xFFFFFFFFu, 0.5f, 0.5f));
        client.EndPrimitive();
        client.RenderPrimitive();
        Send();
        ASSERT_FALSE(m_hook.m_primitives.empty());
        EXPECT_NEAR(m_hook.m_primitives.back().vertices[0].a, kind < 2 ? 128.0f : 1.0f, 1.0f);
        // Cleared so that the next case cannot read a primitive left over from this one.
        m_hook.m_primitives.clear();
    }
}

TEST_F(spShaderLibraryTest, AnInstanceGroupDrawsTheBatchOncePerTranslation)
{
    g_shaderInstanceGroupData.m_count = 3;
    // Uneven spacing, together with a different height for each copy, makes a swapped or repeated
    // translation visible in the positions.
    const float offsets[3] = {-2.0f, 0.0f, 2.5f};
    for (int i = 0; i < 3; ++i)
    {
        g_shaderInstanceGroupData.m_translations[i][0] = offsets[i];
        g_shaderInstanceGroupData.m_translations[i][1] = 0.5f * static_cast<float>(i);
        g_shaderInstanceGroupData.m_translations[i][2] = 0.0f;
    }
    g_shaderInstanceGroupSource.MarkChanged();
    PrepareDraw(Translation(0, 0, 6), Block({c_instance, c_clip}));
    spMicrocodeClientTemp client(4, true, false);
    client.StartPrimitive();
    const mlVector3D quad[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    for (const mlVector3D& p : quad)
        client.AddVertex(Vertex(p.x, p.y, p.z, 0xFFFFFFFFu, 0.5f, 0.5f));
    client.EndPrimitive();
    client.RenderPrimitive();
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    // Last translation first; two triangles each; no entry runs twice.
    ASSERT_EQ(m_hook.m_primitives.size(), 6u);
    for (int instance = 0; instance < 3; ++instance)
    {
        // The copies come out in reverse, so the first pair of triangles belongs to translation 2.
        // Its first vertex is (-0.5 + 2.5, -0.5 + 1) = (2, 0.5) and lands at x = 2048 + 320 × 2 /
        // 6, about 2154.7.
        const int i = 2 - instance;
        for (int t = 0; t < 2; ++t)
            for (int v = 0; v < 3; ++v)
            {
                const mlVector3D& q = quad[t + v];
                const mlVector3D p(q.x + offsets[i], q.y + 0.5f * static_cast<float>(i), q.z);
                const gsPrimitive& prim = m_hook.m_primitives[static_cast<size_t>(2 * instance + t)];
                EXPECT_NEAR(prim.vertices[v].x, ScreenX(p, 6), 1.0f) << instance;
                EXPECT_NEAR(prim.vertices[v].y, ScreenY(p, 6), 1.0f) << instance;
            }
    }
    // The instanced flag is cleared and model-to-screen row 3 restored for the next batch.
    EXPECT_EQ(Vu().Word(spVU1::c_clipContext + 8, 1), 0u);
    // The register is compared with the copy of that row in VU memory at quadword 3. Were the last
    // copy's offset left in it, the following batch would be drawn displaced.
    EXPECT_FLOAT_EQ(Vu().Regs().vf[spVU1::c_modelToScreenRegister + 3].x, VuFloat(3, 0));
    // TearDown does not touch this global, so the test clears its own count.
    g_shaderInstanceGroupData.m_count = 0;
}

} // namespace
