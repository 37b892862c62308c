/*
 * Starts the render device once and follows the standard shaders through their life: built at
 * start-up, looked up by name, selected as a block, uploaded to VU1 and gone after the stop. The
 * expected blocks are packed integers whose indices refer to places in the default shader group,
 * so the order of the group and these numbers must change together.
 */
#include "tests/render/device/ps2/SP_PS2TestDevice.h"

#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_Shader.h"

#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/vu/VU_Unit.h"

#include <gtest/gtest.h>

namespace
{

using spTest::PS2DeviceFixture;

class spRenderDevice_PlayStation2ShadersTest : public PS2DeviceFixture
{
};

TEST_F(spRenderDevice_PlayStation2ShadersTest, StartUpUploadsTheProgramsAndBuildsTheStandardBlocks)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    ASSERT_NE(vu1MicroManager, nullptr);
    EXPECT_EQ(rendererMicrocode, 0u);
    ASSERT_NE(g_defaultTransformClipShader, nullptr);
    EXPECT_EQ(g_defaultTransformClipShader->GetReferenceCount(), 2); // registry and start-up
    // Every standard shader, the group of eleven and the blocks of the chains.
    EXPECT_NE(g_defaultLightShader, nullptr);
    EXPECT_NE(g_defaultAlphaFogShader, nullptr);
    EXPECT_EQ(device.GetShaderGroup(), g_defaultShaderGroup);
    ASSERT_EQ(g_defaultShaderGroup->GetShaderCount(), 11);
    EXPECT_EQ(g_defaultShaderGroup->GetShader(1), g_defaultLightShader);
    EXPECT_EQ(g_shadersForPCT, 1u);
    // The low three bits hold the shader count and six bits follow for each index. Here 2 | 1 << 3
    // | 0 << 9 = 10: two shaders, first group entry 1, the light shader, then entry 0.
    EXPECT_EQ(g_shadersForLitPCT, 2u | 1u << 3 | 0u << 9);
    EXPECT_EQ(g_shadersForRenderPrimitiveSprite, 1u | 4u << 3);
    EXPECT_EQ(g_shadersForMeshEnvelopePNT, 3u | 7u << 3 | 1u << 9 | 0u << 15);
    EXPECT_EQ(g_shadersForMeshVertexTweenPNT, 3u | 8u << 3 | 1u << 9 | 0u << 15);
    EXPECT_EQ(g_defaultShaderGroup->GetVertexFormatShaderBlock(3), 1u);
    EXPECT_EQ(g_defaultShaderGroup->GetVertexFormatShaderBlock(2), g_shadersForLitPCT);
    EXPECT_EQ(g_defaultShaderGroup->GetVertexFormatShaderBlock(13), g_shadersForRenderPrimitiveSprite);

    EXPECT_EQ(device.CreateShader("NoSuchShader"), nullptr);
    spShader* clip = device.CreateShader("DefaultTransformClip");
    EXPECT_EQ(clip, g_defaultTransformClipShader);
    // Creating by name hands out the registered shader with one more reference, 2 to 3, so the
    // delete below only gives that reference back.
    EXPECT_EQ(clip->GetReferenceCount(), 3);
    device.DeleteShader(clip);
    EXPECT_EQ(clip->GetReferenceCount(), 2);

    device.SetShaderBlock(g_shadersForPCT);
    EXPECT_EQ(spShaderManager::GetCurrentShaderBlock(), g_shadersForPCT);
    // Block 1 is one shader with index 0, so slot 0 resolves to the clip shader.
    EXPECT_EQ(device.GetShader(0), clip);
    EXPECT_EQ(device.GetShaderBlock(), g_shadersForPCT);

    // The upload packets went out with the first list after start-up.
    Frame();
    Frame();
    EXPECT_GE(vuUnit::ProgramIndex(Hw().Vu1().Micro()), 0);
    EXPECT_GE(vuUnit::ProgramIndex(Hw().Vu1().Micro() + 36 * 2), 0);
    EXPECT_GE(vuUnit::ProgramIndex(Hw().Vu1().Micro() + 594 * 2), 0);

    StopDevice();
    EXPECT_EQ(vu1MicroManager, nullptr);
    EXPECT_EQ(g_defaultShaderGroup, nullptr);
    EXPECT_EQ(g_defaultTransformClipShader, nullptr);
    EXPECT_EQ(spxMicrocodeShaderManager::GetShaderCount(), 0);
}

} // namespace
