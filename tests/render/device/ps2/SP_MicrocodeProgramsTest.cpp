// The VU1 programs through the whole path: packets in a display list, DMA, VIF1, the dispatcher and
// the transform-and-clip program, the GIF and the GS. The clipped cube is compared with its golden
// image; after a change that moves pixels on purpose, run the test with ORV_WRITE_GOLDEN set to the
// image's path, look at the picture, and keep it only if it looks right.

#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader.h"

#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/vu/VU_Math.h"
#include "platform/hw/vu/VU_Unit.h"
#include "tools/GS_TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

using spTest::c_depthBlock;
using spTest::c_height;
using spTest::c_textureBlock;
using spTest::c_width;
// The clip volume reaches twice as far as the picture on each side: a guard band for the scissor.
constexpr float c_scaleX = 320.0f;
constexpr float c_scaleY = 224.0f;
constexpr float c_centre = 2048.0f;

mlMatrix4x4 RotationTranslation(float yaw, float pitch, float x, float y, float z)
{
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    // Yaw about y, then pitch about x (row vectors).
    const mlMatrix4x4 yawMatrix({cy, 0, -sy, 0}, {0, 1, 0, 0}, {sy, 0, cy, 0}, {0, 0, 0, 1});
    const mlMatrix4x4 pitchMatrix({1, 0, 0, 0}, {0, cp, sp, 0}, {0, -sp, cp, 0}, {x, y, z, 1});
    mlMatrix4x4 m;
    mlMatrixMultiply(m, pitchMatrix, yawMatrix);
    return m;
}

class spShaderAssemblyTest : public spTest::VU1Fixture
{
protected:
    void SetUp() override
    {
        VU1Fixture::SetUp();
        spMicrocodeClient::ms_DMAMemAllocator = &m_memory;
        m_saved[0] = g_ps2CurrentTanHalfFOV;
        m_saved[1] = g_ps2CurrentAspectRatio;
        m_saved[2] = g_ps2ProjectionToDevice_ScaleX;
        m_saved[3] = g_ps2ProjectionToDevice_ScaleY;
        m_saved[4] = g_ps2CurrentNearClip;
        m_saved[5] = g_ps2CurrentFarClip;
        m_saved[6] = g_ps2ProjectionToDevice_OffsetX;
        m_saved[7] = g_ps2ProjectionToDevice_OffsetY;
        g_ps2CurrentTanHalfFOV = 1.0f;
        g_ps2CurrentAspectRatio = 1.0f;
        g_ps2ProjectionToDevice_ScaleX = c_scaleX;
        g_ps2ProjectionToDevice_ScaleY = c_scaleY;
        g_ps2ProjectionToDevice_OffsetX = c_centre;
        g_ps2ProjectionToDevice_OffsetY = c_centre;
        g_ps2CurrentNearClip = 1.0f;
        g_ps2CurrentFarClip = 100.0f;

        InitMicrocodeManager();
        m_clip = spxMicrocodeShaderManager::FindShaderByStandardName("DefaultTransformClip");
        m_group.AddShader(m_clip);
        spShaderManager::LoadShaderGroup(m_group);
        SetDrawingEnvironment();
        Send();
    }

    void TearDown() override
    {
        g_ps2CurrentTanHalfFOV = m_saved[0];
        g_ps2CurrentAspectRatio = m_saved[1];
        g_ps2ProjectionToDevice_ScaleX = m_saved[2];
        g_ps2ProjectionToDevice_ScaleY = m_saved[3];
        g_ps2CurrentNearClip = m_saved[4];
        g_ps2CurrentFarClip = m_saved[5];
        g_ps2ProjectionToDevice_OffsetX = m_saved[6];
        g_ps2ProjectionToDevice_OffsetY = m_saved[7];
        g_modelToCamera = RotationTranslation(0, 0, 0, 0, 0);
        g_clipStatus = 0;
        g_spShaderManagerInternal_vertexShaderDebugMode = 0;
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
        VU1Fixture::TearDown();
    }

    // A 320 x 224 frame with 24-bit depth (greater is nearer), a 16 x 16 checker texture modulated by
    // the vertex colours, and the picture centred on the projection's centre.
    void SetDrawingEnvironment()
    {
        std::vector<uint32_t> checker(16 * 16);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                checker[y * 16 + x] = ((x / 4 + y / 4) & 1) != 0 ? 0x80FFFFFFu : 0x80A0A0A0u;
        spTest::SetVU1DrawingEnvironment(checker);
    }

    // Camera and model contexts, clipping on or off, then the chain of the transform-and-clip shader.
    void PrepareDraw(const mlMatrix4x4& modelToCamera, bool clip)
    {
        SetupSonyCameraContext();
        g_modelToCamera = modelToCamera;
        g_transformStateSource_modelToCamera.MarkChanged();
        LoadMicrocodeContext();
        spPS2_SetClipStatus(clip);
        spShaderManager::PrepareDraw(1 | 0u << 3);
    }

    // Draws a permanent packet as the device does: a DMA call that starts the dispatcher.
    void Call(const spMicrocodeClient& client)
    {
        const uint32_t call[4] = {0x50000000u, ee::DmaAddress(client.GetDataPacket()),
                                  0x14000000u | rendererMicrocode, 0x11000000u};
        spPS2_AppendDisplayList(call, sizeof(call));
    }

    // One triangle strip through the temporary client.
    void DrawStrip(const std::vector<spPrimitiveVertex>& vertices)
    {
        spMicrocodeClientTemp client(4, true, false);
        client.StartPrimitive();
        for (const spPrimitiveVertex& v : vertices)
            client.AddVertex(v);
        client.EndPrimitive();
        client.RenderPrimitive();
    }

    // Screen position (12.4 window coordinates) of a camera-space point.
    static float ScreenX(float x, float z) { return (c_scaleX * x / z + c_centre) * 16.0f; }
    static float ScreenY(float y, float z) { return (-c_scaleY * y / z + c_centre) * 16.0f; }

    spTest::HeapDMAMemory m_memory;
    spShader* m_clip = nullptr;
    spShaderGroup m_group;
    float m_saved[8] = {};
};

spPrimitiveVertex Vertex(float x, float y, float z, uint32_t colour = 0xFFFFFFFFu)
{
    spPrimitiveVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.colour = colour;
    return v;
}

TEST_F(spShaderAssemblyTest, TheUnclippedPathTransformsInPlaceAndKicksTheBatch)
{
    PrepareDraw(RotationTranslation(0, 0, 0, 0, 0), false);
    DrawStrip({Vertex(-1, 1, 4), Vertex(1, 1, 4), Vertex(-1, -1, 2), Vertex(1, -1, 2)});
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    const gsPrimitive& first = m_hook.m_primitives[0];
    EXPECT_EQ(first.kind, gs::TRIANGLE);
    EXPECT_NEAR(first.vertices[0].x, ScreenX(-1, 4), 1.0f);
    EXPECT_NEAR(first.vertices[0].y, ScreenY(1, 4), 1.0f);
    EXPECT_NEAR(first.vertices[2].x, ScreenX(-1, 2), 1.0f);
    // Depth grows towards the viewer; colours arrive at half intensity (128 for full); Q = 1 / z.
    EXPECT_GT(first.vertices[2].z, first.vertices[0].z);
    EXPECT_EQ(first.vertices[0].r, 128);
    EXPECT_EQ(first.vertices[0].a, 128);
    EXPECT_FLOAT_EQ(first.vertices[0].q, 0.25f);
    // The batch went out in place from buffer 0: its header became a GIF tag from the template.
    EXPECT_EQ(Vu().Word(177, 0), 0x8004u);
    EXPECT_EQ(Vu().Word(177, 2), 0x412u);
    EXPECT_EQ(Vu().Word(177 + 3, 3), 0u);

    // Debug mode 1: every shader runs, but the batch draws nothing; a negative mode skips the shaders.
    m_hook.m_primitives.clear();
    g_spShaderManagerInternal_vertexShaderDebugMode = 1;
    spShaderManager::FlushActiveShaderList();
    spShaderManager::FlushActiveShaderContexts();
    DrawStrip({Vertex(-1, 1, 4), Vertex(1, 1, 4), Vertex(-1, -1, 2)});
    Send();
    EXPECT_EQ(m_hook.m_primitives.size(), 0u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

// Points all but on the camera's plane land far beyond the 12.4 range: FTOI4 saturates each coordinate
// to the 32-bit limit of its sign in the batch's records (three quadwords a vertex from 178).
TEST_F(spShaderAssemblyTest, TheUnclippedPathSaturatesFarScreenCoordinates)
{
    PrepareDraw(RotationTranslation(0, 0, 0, 0, 0), false);
    DrawStrip({Vertex(-1, 1, 1e-30f), Vertex(1, -1, 1e-30f), Vertex(0, 0, 4)});
    Send();
    EXPECT_EQ(Vu().Word(178 + 2, 0), 0x80000000u);
    EXPECT_EQ(Vu().Word(178 + 2, 1), 0x80000000u);
    EXPECT_EQ(Vu().Word(181 + 2, 0), 0x7FFFFFFFu);
    EXPECT_EQ(Vu().Word(181 + 2, 1), 0x7FFFFFFFu);
    EXPECT_NEAR(static_cast<float>(static_cast<int32_t>(Vu().Word(184 + 2, 0))), ScreenX(0, 4), 1.0f);
    EXPECT_FLOAT_EQ(Vu().Float(184, 2), 0.25f);
}

// Each record the clipped path writes is vuMath's operations on its inputs, bit for bit: the clip-space
// point, the screen point, Q, S and T, FTOI4 of X, Y and Z, the colour copied, and the ADC bit on each
// vertex ending a triangle with a point outside a plane. The points reach the extremes: on the camera's
// plane, all but on it, far past the largest float, and not a number; in one strip and in batches of one
// triangle, which take their own way, inside, crossing planes and beyond one.
TEST_F(spShaderAssemblyTest, TheClippedPathsRecordsAreVuMathsOperationsBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Past the largest float once divided by w, either sign; on the camera's plane; not a number.
    const std::vector<spPrimitiveVertex> points = {
        Vertex(-1, 1, 4),     Vertex(1e10f, 1, 1e-30f), Vertex(-1e10f, -1e10f, 1e-30f),
        Vertex(0, 0, 0),      Vertex(1e30f, -1e30f, 4), Vertex(1, -1, 1e-30f),
        Vertex(-2, 0.5f, -3), Vertex(nan, 0, 4),        Vertex(0.5f, nan, 2),
        Vertex(3, 2, 1e38f),  Vertex(-1, -1, 2),        Vertex(1, 1, 4)};
    const std::vector<spPrimitiveVertex> strips[] = {
        points,
        {points[0], points[10], points[11]},
        {points[0], points[1], points[2]},
        {points[4], points[0], points[11]},
        {Vertex(5, 1, 4), Vertex(6, 0, 4), Vertex(5, -1, 4)},
        {points[7], points[8], points[9]},
        {points[10], points[11], points[0], points[3]},
    };
    for (const std::vector<spPrimitiveVertex>& strip : strips)
        for (const float yaw : {0.0f, 0.3f})
        {
            SCOPED_TRACE(testing::Message()
                         << "yaw " << yaw << ", " << strip.size() << " vertices from x " << strip[0].x);
            PrepareDraw(RotationTranslation(yaw, -yaw, yaw, 0, 0), true);
            DrawStrip(strip);
            Send();
            const uint32_t n = static_cast<uint32_t>(strip.size());
            const uint32_t first = 178;
            const uint32_t out = first + 3 * n + 1;
            ASSERT_EQ(Vu().Word(out - 1, 0) & 0x7FFFu, n); // the batch's tag
            const uint32_t context = Vu().Word(5, 1);
            vuVector modelToClip[4], clipScreen[4];
            for (uint32_t i = 0; i < 4; ++i)
            {
                modelToClip[i] = Vu().Load(context + i);
                clipScreen[i] = Vu().Load(context + 4 + i);
            }
            auto bits = [](float f) { return __builtin_bit_cast(uint32_t, f); };
            auto outside = [](const vuVector& c)
            {
                return vuMath::Add(c.w, c.x) < 0.0f || vuMath::Sub(c.w, c.x) < 0.0f ||
                       vuMath::Add(c.w, c.y) < 0.0f || vuMath::Sub(c.w, c.y) < 0.0f ||
                       vuMath::Add(c.w, c.z) < 0.0f || vuMath::Sub(c.w, c.z) < 0.0f;
            };
            bool outsides[3] = {};
            for (uint32_t k = 0; k < n; ++k)
            {
                SCOPED_TRACE(testing::Message() << "vertex " << k);
                const uint32_t in = first + 3 * k;
                const uint32_t to = out + 3 * k;
                vuVector p = Vu().Load(in + 2);
                p.w = 1.0f;
                const vuVector c = vuMath::Transform(p, modelToClip);
                const vuVector screen = vuMath::Transform(c, clipScreen);
                const float q = vuMath::Div(1.0f, screen.w);
                const vuVector st = Vu().Load(in);
                EXPECT_EQ(Vu().Word(to, 0), bits(vuMath::Mul(st.x, q)));
                EXPECT_EQ(Vu().Word(to, 1), bits(vuMath::Mul(st.y, q)));
                EXPECT_EQ(Vu().Word(to, 2), bits(vuMath::Mul(st.z, q)));
                for (int f = 0; f < 4; ++f)
                    EXPECT_EQ(Vu().Word(to + 1, f), Vu().Word(in + 1, f));
                EXPECT_EQ(Vu().Word(to + 2, 0),
                          static_cast<uint32_t>(vuMath::Ftoi4(vuMath::Mul(screen.x, q))));
                EXPECT_EQ(Vu().Word(to + 2, 1),
                          static_cast<uint32_t>(vuMath::Ftoi4(vuMath::Mul(screen.y, q))));
                EXPECT_EQ(Vu().Word(to + 2, 2),
                          static_cast<uint32_t>(vuMath::Ftoi4(vuMath::Mul(screen.z, q))));
                outsides[0] = outsides[1];
                outsides[1] = outsides[2];
                outsides[2] = outside(c);
                const bool adc = k >= 2 && (outsides[0] || outsides[1] || outsides[2]);
                EXPECT_EQ(Vu().Word(to + 2, 3), adc ? 0x8000u : 0u);
            }
        }
}

TEST_F(spShaderAssemblyTest, ClippingReplacesTrianglesByFans)
{
    struct Case
    {
        const char* what;
        std::vector<spPrimitiveVertex> strip;
        size_t triangles; // fan triangles drawn
    };
    // x = w is the frustum edge x = z: one vertex beyond it gives a polygon of 4, two beyond give 3.
    const Case cases[] = {
        {"inside", {Vertex(-1, 0, 4), Vertex(1, 1, 4), Vertex(1, -1, 4)}, 1},
        {"one beyond x = w", {Vertex(0, 1, 4), Vertex(6, 0, 4), Vertex(0, -1, 4)}, 2},
        {"two beyond x = w", {Vertex(0, 0, 4), Vertex(6, 1, 4), Vertex(6, -1, 4)}, 1},
        {"one in front of the near plane", {Vertex(0, 1, 4), Vertex(0, 0, 0.5f), Vertex(1, -1, 4)}, 2},
        {"all beyond the same plane", {Vertex(5, 1, 4), Vertex(6, 0, 4), Vertex(5, -1, 4)}, 0},
        {"beyond different planes", {Vertex(-6, 0, 4), Vertex(6, 0.5f, 4), Vertex(0, -6, 4)}, 4},
        {"one beyond y = w", {Vertex(-1, 0, 4), Vertex(0, 12, 4), Vertex(1, 0, 4)}, 2},
        {"one beyond y = -w", {Vertex(-1, 0, 4), Vertex(0, -12, 4), Vertex(1, 0, 4)}, 2},
        {"one beyond x = -w", {Vertex(0, 1, 4), Vertex(-6, 0, 4), Vertex(0, -1, 4)}, 2},
        {"all beyond the far plane", {Vertex(-1, 0, 400), Vertex(0, 1, 400), Vertex(1, 0, 400)}, 0},
        {"one beyond the far plane", {Vertex(-1, 0, 4), Vertex(0, 1, 400), Vertex(1, 0, 4)}, 2},
        {"the first two vertices alone never clip", {Vertex(9, 0, 4), Vertex(9, 1, 4)}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_hook.m_primitives.clear();
        gsClearReports();
        PrepareDraw(RotationTranslation(0, 0, 0, 0, 0), true);
        DrawStrip(c.strip);
        Send();
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
        // An inside triangle comes from the batch; a clipped one only from its fan, in which every
        // triangle starts with the fan's first vertex.
        ASSERT_EQ(m_hook.m_primitives.size(), c.triangles);
        for (const gsPrimitive& p : m_hook.m_primitives)
        {
            EXPECT_EQ(p.kind, gs::TRIANGLE);
            EXPECT_EQ(p.vertices[0].x, m_hook.m_primitives[0].vertices[0].x);
            for (int v = 0; v < 3; ++v)
            {
                EXPECT_GE(p.vertices[v].x, (c_centre - c_scaleX) * 16.0f - 1.0f);
                EXPECT_LE(p.vertices[v].x, (c_centre + c_scaleX) * 16.0f + 1.0f);
                EXPECT_LE(p.vertices[v].z, static_cast<uint32_t>(c_hardwareDepthMax) + 2);
            }
        }
    }
    // A clipped vertex on x = w lands on the guard band's edge, interpolated half way in colour.
    m_hook.m_primitives.clear();
    PrepareDraw(RotationTranslation(0, 0, 0, 0, 0), true);
    DrawStrip({Vertex(0, 0, 4, 0xFF000000u), Vertex(8, 0, 4, 0xFFFF0000u), Vertex(0, -1, 4, 0xFF000000u)});
    Send();
    ASSERT_EQ(m_hook.m_primitives.size(), 2u);
    const gsVertex& edge = m_hook.m_primitives[0].vertices[2];
    EXPECT_NEAR(edge.x, (c_centre + c_scaleX) * 16.0f, 1.0f);
    EXPECT_NEAR(edge.r, 64, 1);
    // Debug mode 2 leaves the fans out.
    m_hook.m_primitives.clear();
    g_spShaderManagerInternal_vertexShaderDebugMode = 2;
    spShaderManager::FlushActiveShaderList();
    spShaderManager::FlushActiveShaderContexts();
    DrawStrip({Vertex(0, 1, 4), Vertex(6, 0, 4), Vertex(0, -1, 4)});
    Send();
    EXPECT_EQ(m_hook.m_primitives.size(), 0u);
}

TEST_F(spShaderAssemblyTest, InstancedBatchesAlternateBetweenTwoOutputAreas)
{
    PrepareDraw(RotationTranslation(0, 0, 0, 0, 0), false);
    ClipEnabled* enabled = nullptr;
    spPS2Internal_SetupContextTransferPacketSafe(enabled, 21);
    enabled->m_instanced = 1;
    const std::vector<spPrimitiveVertex> strip = {Vertex(-1, 1, 4), Vertex(1, 1, 4), Vertex(-1, -1, 4)};
    DrawStrip(strip);
    Send();
    EXPECT_EQ(Vu().Word(21, 2), 1u);
    // First instance: the area 6n + 4 behind vertex 0 (n = 3); the input stays as it was.
    EXPECT_EQ(Vu().Word(178 + 22, 0), 0x8003u);
    EXPECT_EQ(Vu().Float(178 + 2, 2), 4.0f);
    EXPECT_EQ(m_hook.m_primitives.size(), 1u);
    DrawStrip(strip);
    Send();
    EXPECT_EQ(Vu().Word(21, 2), 0u);
    EXPECT_EQ(Vu().Word(178 + 9, 0), 0x8003u);
    EXPECT_EQ(m_hook.m_primitives.size(), 2u);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();

    // A batch of 30 would put the second area past the buffer: reported, nothing written or drawn.
    std::vector<spPrimitiveVertex> wide;
    for (int i = 0; i < 30; ++i)
        wide.push_back(Vertex(static_cast<float>(i % 2), static_cast<float>(i / 2) * 0.1f, 4));
    const uint32_t beyond = Vu().Word(177 + 274, 0);
    DrawStrip(wide);
    Send();
    EXPECT_EQ(gsReportCount(), 1u);
    EXPECT_NE(std::strstr(gsLastReport(), "runs past its batch buffer"), nullptr) << gsLastReport();
    EXPECT_EQ(Vu().Word(177 + 274, 0), beyond);
    EXPECT_EQ(m_hook.m_primitives.size(), 2u);
}

// A cube of half-size 1, each face a strip of 4 with its own colour and a checker.
class CubeClient
{
public:
    CubeClient()
    {
        const float faces[6][4][3] = {
            {{-1, -1, -1}, {-1, 1, -1}, {1, -1, -1}, {1, 1, -1}},
            {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},
            {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}},
            {{-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}, {1, 1, 1}},
            {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}},
            {{1, -1, -1}, {1, 1, -1}, {1, -1, 1}, {1, 1, 1}},
        };
        const spColor colours[6] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.3f, 0.4f, 1, 1},
                                    {1, 1, 0.2f, 1},    {0.2f, 1, 1, 1},    {1, 0.3f, 1, 1}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int f = 0; f < 6; ++f)
        {
            m_strips.push_back(4);
            for (int v = 0; v < 4; ++v)
            {
                m_strips.push_back(static_cast<uint16_t>(m_positions.size()));
                m_positions.emplace_back(faces[f][v][0], faces[f][v][1], faces[f][v][2]);
                m_colours.push_back(colours[f]);
                m_uv.emplace_back(uv[v][0], uv[v][1]);
            }
        }
        m_client = std::make_unique<spMicrocodeClientPermanent>(
            4, true, false, true, false, m_strips.data(), static_cast<int32_t>(m_strips.size()), 1,
            m_positions.data(), m_colours.data(), nullptr, m_uv.data(), nullptr);
    }
    const spMicrocodeClientPermanent& Client() const { return *m_client; }
    const std::vector<mlVector3D>& Positions() const { return m_positions; }

    // The same faces as immediate primitives through a temporary client.
    void DrawImmediate() const
    {
        spMicrocodeClientTemp client(4, true, false);
        for (size_t face = 0; face < 6; ++face)
        {
            client.StartPrimitive();
            for (size_t v = face * 4; v < face * 4 + 4; ++v)
            {
                spPrimitiveVertex vertex;
                vertex.x = m_positions[v].x;
                vertex.y = m_positions[v].y;
                vertex.z = m_positions[v].z;
                const spColor& c = m_colours[v];
                vertex.colour =
                    static_cast<uint32_t>(c.a * 255.0f) << 24 | static_cast<uint32_t>(c.r * 255.0f) << 16 |
                    static_cast<uint32_t>(c.g * 255.0f) << 8 | static_cast<uint32_t>(c.b * 255.0f);
                vertex.u = m_uv[v].x;
                vertex.v = m_uv[v].y;
                client.AddVertex(vertex);
            }
            client.EndPrimitive();
        }
        client.RenderPrimitive();
    }

private:
    std::vector<uint16_t> m_strips;
    std::vector<mlVector3D> m_positions;
    std::vector<spColor> m_colours;
    std::vector<mlVector2D> m_uv;
    std::unique_ptr<spMicrocodeClientPermanent> m_client;
};

TEST_F(spShaderAssemblyTest, AnUnclippedCubeDrawsTwelveTrianglesWhereTheCameraSeesThem)
{
    CubeClient cube;
    const mlMatrix4x4 modelToCamera = RotationTranslation(0.5f, 0.35f, 0.0f, 0.0f, 7.0f);
    PrepareDraw(modelToCamera, false);
    Call(cube.Client());
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), 12u);
    // Every vertex where the CPU projects it.
    size_t next = 0;
    for (int face = 0; face < 6; ++face)
        for (int t = 0; t < 2; ++t)
        {
            const gsPrimitive& p = m_hook.m_primitives[next++];
            for (int v = 0; v < 3; ++v)
            {
                const mlVector4D c = modelToCamera.TransformVector(
                    mlVector4D(cube.Positions()[static_cast<size_t>(face * 4 + t + v)].x,
                               cube.Positions()[static_cast<size_t>(face * 4 + t + v)].y,
                               cube.Positions()[static_cast<size_t>(face * 4 + t + v)].z, 1.0f));
                EXPECT_NEAR(p.vertices[v].x, ScreenX(c.x, c.z), 1.0f);
                EXPECT_NEAR(p.vertices[v].y, ScreenY(c.y, c.z), 1.0f);
            }
        }
    // The picture: the cube's middle is lit, the corners of the frame are not; the cube ends within
    // its projected outline.
    EXPECT_NE(Pixel(160, 112), 0u);
    EXPECT_EQ(Pixel(2, 2), 0u);
    EXPECT_EQ(Pixel(317, 221), 0u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const mlVector3D& corner : cube.Positions())
    {
        const mlVector4D c = modelToCamera.TransformVector(mlVector4D(corner.x, corner.y, corner.z, 1.0f));
        const float x = c_scaleX * c.x / c.z + static_cast<float>(c_width) / 2;
        const float y = -c_scaleY * c.y / c.z + static_cast<float>(c_height) / 2;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Nothing outside the projected outline's box, and most of the box covered.
    int lit = 0, inside = 0;
    for (uint32_t y = 0; y < c_height; ++y)
        for (uint32_t x = 0; x < c_width; ++x)
        {
            const bool inBox = static_cast<float>(x) >= minX - 1 && static_cast<float>(x) <= maxX + 1 &&
                               static_cast<float>(y) >= minY - 1 && static_cast<float>(y) <= maxY + 1;
            if (!inBox)
            {
                EXPECT_EQ(Pixel(x, y), 0u) << x << "," << y;
            }
            inside += inBox ? 1 : 0;
            lit += inBox && Pixel(x, y) != 0 ? 1 : 0;
        }
    EXPECT_GT(lit, inside * 6 / 10);
    WritePicture("unclipped");

    // Drawn again through a temporary client: one batch per face as well, the same triangles.
    const std::vector<gsPrimitive> permanent = m_hook.m_primitives;
    m_hook.m_primitives.clear();
    cube.DrawImmediate();
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    ASSERT_EQ(m_hook.m_primitives.size(), permanent.size());
    for (size_t i = 0; i < permanent.size(); ++i)
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_EQ(m_hook.m_primitives[i].vertices[v].x, permanent[i].vertices[v].x) << i;
            EXPECT_EQ(m_hook.m_primitives[i].vertices[v].y, permanent[i].vertices[v].y) << i;
            EXPECT_EQ(m_hook.m_primitives[i].vertices[v].z, permanent[i].vertices[v].z) << i;
            EXPECT_NEAR(m_hook.m_primitives[i].vertices[v].r, permanent[i].vertices[v].r, 8) << i;
        }
}

TEST_F(spShaderAssemblyTest, ACubeClippedAgainstTheGuardBandAndTheNearPlaneMatchesItsGoldenImage)
{
    CubeClient cube;
    g_ps2CurrentNearClip = 2.5f;
    PrepareDraw(RotationTranslation(0.6f, 0.4f, 1.8f, 0.2f, 3.2f), true);
    Call(cube.Client());
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    // Fans on the guard band's right edge and on the near plane (the largest depth).
    int onEdge = 0, onNear = 0;
    for (const gsPrimitive& p : m_hook.m_primitives)
        for (int v = 0; v < 3; ++v)
        {
            onEdge += std::fabs(p.vertices[v].x - (c_centre + c_scaleX) * 16.0f) <= 1.0f ? 1 : 0;
            onNear += p.vertices[v].z + 2 >= static_cast<uint32_t>(c_hardwareDepthMax) ? 1 : 0;
        }
    EXPECT_GT(onEdge, 0);
    EXPECT_GT(onNear, 0);
    EXPECT_GT(m_hook.m_primitives.size(), 12u);

    std::vector<uint32_t> picture(c_width * c_height);
    for (uint32_t y = 0; y < c_height; ++y)
        for (uint32_t x = 0; x < c_width; ++x)
            picture[y * c_width + x] = Pixel(x, y) | 0xFF000000u;
    WritePicture("clipped");
    const std::string path = std::string(ORV_SOURCE_DIR "/tests/data/vu1_clipped_cube.png");
    std::vector<uint32_t> golden(c_width * c_height);
    int width = 0, height = 0;
    ASSERT_TRUE(host::ReadPng(path.c_str(), golden.data(), golden.size(), width, height)) << path;
    ASSERT_EQ(width, static_cast<int>(c_width));
    ASSERT_EQ(height, static_cast<int>(c_height));
    int differing = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int d = std::abs(static_cast<int>((picture[i] >> shift) & 0xFF) -
                                   static_cast<int>((golden[i] >> shift) & 0xFF));
            ASSERT_LE(d, 1) << "pixel " << i % c_width << "," << i / c_width;
            differing += d != 0 ? 1 : 0;
        }
    EXPECT_LE(differing, static_cast<int>(c_width * c_height / 100));
    // The near plane cuts the front face open: the far face and a side face show through the cut, with
    // the front face's checker above it; the left of the frame stays empty.
    const struct
    {
        uint32_t x, y, colour;
    } pixels[] = {{60, 112, 0},         {160, 112, 0},         {210, 100, 0x2F2FFFu},
                  {250, 60, 0x1E1EA0u}, {300, 110, 0x1EA01Eu}, {260, 150, 0xA0A01Eu}};
    for (const auto& p : pixels)
        EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

} // namespace
