/*
 * Checks how the console device builds its camera matrices and the packets that carry them to VU1.
 * Each test calls the transform code, then reads raw display-list words, or runs Send and looks at
 * VU1 memory and registers afterwards. The matrices pass through g_ps2TransformState: entry 0
 * takes camera space to the screen, 1 to clip space, 2 clip space to the screen, and 3 holds
 * model-to-clip. Camera and clip settings are globals, so the fixture sets them before each test
 * and puts them back afterwards.
 */
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_MicrocodePrograms.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include <gtest/gtest.h>

namespace
{

using spTest::VU1Fixture;

// The raw bits of a float, to compare with a list word exactly: 1.0f gives 0x3F800000.
uint32_t Bits(float f)
{
    return __builtin_bit_cast(uint32_t, f);
}

// Vectors are rows here, so the offset sits in the fourth row; with all zeros this is the
// identity.
mlMatrix4x4 Translation(float x, float y, float z)
{
    return mlMatrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1});
}

class spShader_TransformClipTest : public VU1Fixture
{
protected:
    void SetUp() override
    {
        VU1Fixture::SetUp();
        m_saved[0] = g_ps2CurrentTanHalfFOV;
        m_saved[1] = g_ps2CurrentAspectRatio;
        m_saved[2] = g_ps2CurrentNearClip;
        m_saved[3] = g_ps2CurrentFarClip;
        g_ps2CurrentTanHalfFOV = 0.5f;
        g_ps2CurrentAspectRatio = 0.75f;
        g_ps2CurrentNearClip = 1.0f;
        g_ps2CurrentFarClip = 1000.0f;
        // Not saved with the other four: both set-up and tear-down make it the identity.
        g_modelToCamera = Translation(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        g_ps2CurrentTanHalfFOV = m_saved[0];
        g_ps2CurrentAspectRatio = m_saved[1];
        g_ps2CurrentNearClip = m_saved[2];
        g_ps2CurrentFarClip = m_saved[3];
        g_modelToCamera = Translation(0.0f, 0.0f, 0.0f);
        // Clipping switched on by one test would otherwise change the context the next one loads.
        g_clipStatus = 0;
        VU1Fixture::TearDown();
    }

    // Expects one matrix row per quadword from the address up; a failure prints the quadword's
    // address.
    void ExpectVuMatrix(uint32_t address, const mlMatrix4x4& m)
    {
        for (uint32_t r = 0; r < 4; ++r)
        {
            EXPECT_FLOAT_EQ(VuFloat(address + r, 0), m[static_cast<int>(r)].x) << address + r;
            EXPECT_FLOAT_EQ(VuFloat(address + r, 1), m[static_cast<int>(r)].y) << address + r;
            EXPECT_FLOAT_EQ(VuFloat(address + r, 2), m[static_cast<int>(r)].z) << address + r;
            EXPECT_FLOAT_EQ(VuFloat(address + r, 3), m[static_cast<int>(r)].w) << address + r;
        }
    }

    float m_saved[4] = {};
};

// The header is eight words, with the unpack code last, and the data follows it. Sizes round up to
// 16 bytes: 12 bytes take one quadword, and the DMA tag counts 2 because the header's second
// quadword is included. Likewise 832 bytes are 52 quadwords (0x34), so the tag says 53 (0x35).
TEST_F(spShader_TransformClipTest, ContextPacketsCountWholeQuadwords)
{
    uint32_t* data = reinterpret_cast<uint32_t*>(spPS2Internal_SetupContextTransferPacket(12, 21));
    EXPECT_EQ(data, ListWords() + 8);
    ASSERT_EQ(ListWordCount(), 12u);
    const uint32_t head[8] = {0x10000002u, 0, 0x01000404u, 0x04000000u, 0, 0, 0, 0x6C010015u};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ListWords()[i], head[i]) << i;
    // Opening the list again starts it from word 0, so the second packet is read from there.
    spPS2Internal_OpenDisplayList(m_list, c_listBytes);
    spPS2Internal_SetupContextTransferPacket(832, 60);
    EXPECT_EQ(ListWords()[0], 0x10000035u);
    EXPECT_EQ(ListWords()[7], 0x6C34003Cu);
    EXPECT_EQ(ListWordCount(), 8u + 52 * 4);
}

// The pixel scales apply to x / z directly, without the field of view: x / z = 0.5 lands 160
// pixels right of 2048. The tangents 0.5 and 0.375 shape the clip matrix.
TEST_F(spShader_TransformClipTest, ViewScreenMapsNearToTheLargestDepthAndFarToTheSmallest)
{
    mlMatrix4x4 viewScreen, viewClip, clipScreen;
    SetViewScreenClipMatrix(viewScreen, viewClip, clipScreen, 0.5f, 0.375f, 320.0f, -224.0f, 2048.0f, 2048.0f,
                            c_hardwareDepthMin, c_hardwareDepthMax, 1.0f, 1000.0f);
    const mlVector4D nearPoint = viewScreen.TransformVector(mlVector4D(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(nearPoint.z / nearPoint.w, c_hardwareDepthMax);
    EXPECT_FLOAT_EQ(nearPoint.x / nearPoint.w, 2048.0f + 320.0f * 0.5f);
    EXPECT_FLOAT_EQ(nearPoint.y / nearPoint.w, 2048.0f - 224.0f * 0.25f);
    const mlVector4D farPoint = viewScreen.TransformVector(mlVector4D(0.0f, 0.0f, 1000.0f, 1.0f));
    EXPECT_NEAR(farPoint.z / farPoint.w, c_hardwareDepthMin, 0.01f);
    // The clip path agrees: view-clip, division by w, then clip-screen.
    const mlVector4D clip = viewClip.TransformVector(mlVector4D(2.0f, -1.0f, 10.0f, 1.0f));
    const mlVector4D screen = clipScreen.TransformVector(clip);
    const mlVector4D direct = viewScreen.TransformVector(mlVector4D(2.0f, -1.0f, 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(screen.x / screen.w, direct.x / direct.w);
    EXPECT_FLOAT_EQ(screen.y / screen.w, direct.y / direct.w);
    // Depth gets a wider tolerance, as the two-step path rounds differently from the single
    // matrix.
    EXPECT_NEAR(screen.z / screen.w, direct.z / direct.w, 2.0f);
    // The frustum edge x = z tan is the clip plane x = w.
    const mlVector4D edge = viewClip.TransformVector(mlVector4D(5.0f, 0.0f, 10.0f, 1.0f));
    EXPECT_FLOAT_EQ(edge.x, edge.w);
}

TEST_F(spShader_TransformClipTest, TheCameraPacketLoadsTheTemplateAndClipScreen)
{
    spPS2Internal_CloseDisplayList();
    SetupSonyCameraContext(); // outside a frame: matrices only
    spPS2Internal_OpenDisplayList(m_list, c_listBytes);
    EXPECT_EQ(ListWordCount(), 0u);
    EXPECT_FLOAT_EQ(g_ps2TransformState[0][0].x, g_ps2ProjectionToDevice_ScaleX / 0.5f);
    // The vertical tangent is 0.5 times the aspect ratio 0.75; the sign is negative because screen
    // y runs down.
    EXPECT_FLOAT_EQ(g_ps2TransformState[0][1].y, -g_ps2ProjectionToDevice_ScaleY / 0.375f);

    SetupSonyCameraContext();
    // Seven quadwords: the tag plus the six it counts. One unpack fills address 1023 (0x3FF), the
    // other puts four rows at 17 (0x11).
    ASSERT_EQ(ListWordCount(), 28u);
    const uint32_t head[12] = {0x10000006u, 0,           0x6C0103FFu, 0x00008000u, 0x20000000u, 0x00000041u,
                               0,           0x01000404u, 0x04000000u, 0,           0,           0x6C040011u};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ListWords()[i], head[i]) << i;
    EXPECT_EQ(ListWords()[12], Bits(g_ps2TransformState[2][0].x));
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    EXPECT_EQ(Vu().Word(1023, 0), 0x8000u);
    EXPECT_EQ(Vu().Word(1023, 2), 0x41u);
    ExpectVuMatrix(17, g_ps2TransformState[2]);
}

TEST_F(spShader_TransformClipTest, TheModelToScreenUploadRunsTheContextLoader)
{
    InitMicrocodeManager();
    // Sends the microcode upload first, since the context packet below starts a program in it.
    Send();
    SetupSonyCameraContext();
    g_modelToCamera = Translation(1.0f, 2.0f, 10.0f);
    LoadMicrocodeContext();
    // Skips the 28 words of the camera packet just written.
    const uint32_t* packet = ListWords() + 28;
    EXPECT_EQ(packet[0], 0x10000006u);
    EXPECT_EQ(packet[7], 0x6C040000u);
    // After the 16 matrix words comes the call that starts the program at 594, then a wait for it
    // to end.
    EXPECT_EQ(packet[24], 0x14000000u | 594u);
    EXPECT_EQ(packet[25], 0x10000000u);
    Send();
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    mlMatrix4x4 modelToScreen;
    mlMatrixMultiply(modelToScreen, g_ps2TransformState[0], g_modelToCamera);
    ExpectVuMatrix(0, modelToScreen);
    // Memory alone would match after the unpack; the registers show that the loader program ran.
    for (int r = 0; r < 4; ++r)
        EXPECT_FLOAT_EQ(Vu().Regs().vf[spVU1::c_modelToScreenRegister + r].x, modelToScreen[r].x);
}

TEST_F(spShader_TransformClipTest, TheShaderContextCarriesTheClipMatrixOnlyWhileClipping)
{
    SetupSonyCameraContext();
    g_modelToCamera = Translation(0.0f, 0.0f, 5.0f);
    spShader_TransformClip shader;
    shader.LoadContext();
    Send();
    EXPECT_EQ(Vu().Word(21, 0), 0u);
    // A loaded clip matrix would leave a nonzero x scale here.
    EXPECT_EQ(VuFloat(13, 0), 0.0f); // no clip context

    // Changes only what the next LoadContext writes, hence the second load and send.
    spPS2_SetClipStatus(true);
    shader.LoadContext();
    Send();
    mlMatrix4x4 modelToClip;
    mlMatrixMultiply(modelToClip, g_ps2TransformState[1], g_modelToCamera);
    // The clip matrix fills 13 to 16, just below the clip-to-screen rows at 17 to 20 and the
    // switch at 21.
    ExpectVuMatrix(13, modelToClip);
    EXPECT_EQ(Vu().Word(21, 0), 1u);
    EXPECT_EQ(Vu().Word(21, 1), 0u);
    EXPECT_EQ(Vu().Word(21, 2), 0u);
    // The CPU's own copy in entry 3 must agree with the product sent to VU1.
    UpdateModelToClip();
    EXPECT_FLOAT_EQ(g_ps2TransformState[3][3].z, modelToClip[3].z);
}

} // namespace
