#pragma once
// The VU1 fixture with a console device on top: a 320 x 224 projection centred on the picture, the
// shaders started, the camera context loaded and a plain white texture, so that pictures show the
// vertex colours. The projection and the model transform are put back after each test.

#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"
#include "tests/render/device/ps2/SP_VU1TestFixture.h"

#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2DeviceTransform.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include <vector>

namespace spTest
{

class VU1DeviceFixture : public VU1Fixture
{
protected:
    void SetUp() override
    {
        VU1Fixture::SetUp();
        for (int i = 0; i < 6; ++i)
            m_saved[i] = *c_projection[i];
        g_ps2CurrentTanHalfFOV = 1.0f;
        g_ps2CurrentAspectRatio = 1.0f;
        g_ps2ProjectionToDevice_ScaleX = 320.0f;
        g_ps2ProjectionToDevice_ScaleY = 224.0f;
        g_ps2CurrentNearClip = 1.0f;
        g_ps2CurrentFarClip = 100.0f;
        g_ps2ProjectionToDevice_OffsetX = 2048.0f;
        g_ps2ProjectionToDevice_OffsetY = 2048.0f;
        m_device = new spRenderDevice_PlayStation2;
        // A fresh state cache, as at a frame start: the cache outlives the devices of earlier tests.
        m_device->InitialiseRenderStateArray();
        // Vertex colours at the device's default width (16 bits), whatever an earlier test chose.
        g_ps2Use32BitVertexColour = false;
        spMicrocodeClient::ms_DMAMemAllocator = &m_memory;
        spPS2Internal_InitialiseShaderManagement(*m_device);
        std::vector<uint32_t> white(16 * 16, 0x80808080u);
        SetVU1DrawingEnvironment(white);
        SetupSonyCameraContext();
        g_modelToCamera = mlMatrix4x4Identity;
        g_transformStateSource_modelToCamera.MarkChanged();
        LoadMicrocodeContext();
        Send();
        m_hook.m_primitives.clear();
    }

    void TearDown() override
    {
        spPS2Internal_ShutdownShaderManagement(*m_device);
        delete m_device;
        spMicrocodeClient::ms_DMAMemAllocator = nullptr;
        for (int i = 0; i < 6; ++i)
            *c_projection[i] = m_saved[i];
        g_modelToCamera = mlMatrix4x4Identity;
        g_clipStatus = 0;
        VU1Fixture::TearDown();
    }

    static inline float* const c_projection[6] = {
        &g_ps2CurrentTanHalfFOV,         &g_ps2CurrentAspectRatio, &g_ps2ProjectionToDevice_ScaleX,
        &g_ps2ProjectionToDevice_ScaleY, &g_ps2CurrentNearClip,    &g_ps2CurrentFarClip};
    float m_saved[6] = {};
    spRenderDevice_PlayStation2* m_device = nullptr;
    HeapDMAMemory m_memory;
};

} // namespace spTest
