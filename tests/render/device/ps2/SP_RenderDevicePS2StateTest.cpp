/*
 * Drives render states, fog, depth layers, state blocks and lighting through a started device and
 * checks the result at three depths: the shadow copies of the GS registers, the raw packets in the
 * display list, and the registers and memory of the hardware model. Shadow values and packets can
 * be read as soon as the call returns. Checks on the hardware model need the list to be sent
 * first, which ShowFrame does. Several tests change globals that the state code reads and put them
 * back before they end.
 */
#include "tests/render/device/ps2/SP_PS2TestDevice.h"

#include "render/device/ps2/SP_PS2FogState.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderSurfacePS2.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include "platform/lib/DMA_Library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class spRenderDevice_PlayStation2StateTest : public spTest::PS2DeviceFixture
{
protected:
    // Bytes the call appends to the display list.
    template <typename F>
    long Written(F&& call)
    {
        // The difference of the two pointers means something only while both lie in the same list,
        // so the call must not begin a frame, which switches to the other buffer.
        const uint8_t* before = spPS2_GetCurrentVU1Task();
        call();
        return spPS2_GetCurrentVU1Task() - before;
    }
};

// Three quadwords of 16 bytes for one register write. A blend mode changes ALPHA_1 and TEST_1, so
// it costs 2 x 48 = 96 bytes.
constexpr long c_registerPacket = 48;

} // namespace

TEST_F(spRenderDevice_PlayStation2StateTest, APixelBlendIsSentOnceAFrame)
{
    StartDevice();
    m_device->BeginFrame();
    EXPECT_EQ(Written([&] { m_device->SetRenderState(spRenderState_PixelBlendMode, 2); }),
              2 * c_registerPacket);
    // 0x44 selects A = source, B = destination, C = source alpha, D = destination: (Cs - Cd) * As
    // + Cd, the usual alpha blend.
    EXPECT_EQ(GetGSRegister(gs::ALPHA_1), 0x44u);
    // 0x50000 enables the depth test with greater-or-equal. 0xB enables the alpha test with
    // greater-or-equal, and the reference 1 sits in bits 4 to 11.
    EXPECT_EQ(GetGSRegister(gs::TEST_1), 0x50000u | (1u << 4) | 0xBu);
    EXPECT_EQ(Written([&] { m_device->SetRenderState(spRenderState_PixelBlendMode, 2); }), 0);
    m_device->EndFrame();
    m_device->BeginFrame();
    // The frame start forgets the cached states, so the same mode is written again although its
    // value has not changed.
    EXPECT_EQ(Written([&] { m_device->SetRenderState(spRenderState_PixelBlendMode, 2); }),
              2 * c_registerPacket);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, PixelBlendModesSetAlphaAndTheAlphaTest)
{
    StartDevice();
    m_device->BeginFrame();
    struct Case
    {
        int mode;
        // The whole ALPHA_1 value. Where the blend uses a fixed factor, bits 32 to 39 hold 0x80,
        // which is 1.0 to the GS: 0x80000000A8 is Cs * 1.0 + 0, the plain opaque write.
        uint64_t alpha;
        // The low twelve bits of TEST_1: enable, comparison and reference. Mode 8 gives 0x81B,
        // reference 129 = 1 + 128, and mode 13 gives 0x7F7, reference 127 = 128 - 1 with
        // less-or-equal.
        uint64_t test;
    };
    // References at their frame-start values: 1, except state 21 (0).
    const Case cases[] = {
        {0, 0x80000000A8ull, 0x00B},
        {1, 0x80000000A8ull, 0x00B},
        {2, 0x44, 0x01B},
        {3, 0x80000000A8ull, 0x00B},
        {4, 0x8000000068ull, 0x01B},
        {5, 0x80000000A8ull, 0x00B},
        {6, 0x80000000A8ull, 0x40B},
        {7, 0x80000000A8ull, 0x00B},
        {8, 0x89, 0x81B},
        {9, 0x44, 0x01B},
        {10, 0x8000000048ull, 0x01B},
        {11, 0x09, 0x00B},
        {12, 0x8000000062ull, 0x01B},
        {13, 0x01, 0x7F7},
        {14, 0x80000000A8ull, 0x00B},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_device->SetRenderState(spRenderState_PixelBlendMode, c.mode);
        EXPECT_EQ(GetGSRegister(gs::ALPHA_1), c.alpha);
        // The mask removes the depth test bits, which share the register and do not depend on the
        // blend mode.
        EXPECT_EQ(GetGSRegister(gs::TEST_1) & 0xFFF, c.test);
    }
    // Mode 6 tests against 64 whatever the reference holds.
    m_device->SetRenderState(spRenderState_PixelBlendMode, 0);
    // Set while mode 0 is in force, so that 90 is already stored when mode 6 is chosen. The result
    // 0x40B still holds 64.
    m_device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, 90);
    m_device->SetRenderState(spRenderState_PixelBlendMode, 6);
    EXPECT_EQ(GetGSRegister(gs::TEST_1) & 0xFFF, 0x40Bu);
    // A reference changed under its mode tests greater than it.
    m_device->SetRenderState(spRenderState_PixelBlendMode, 2);
    // Choosing the mode after the reference compares with greater-or-equal, 0x5AB for 90. The
    // change to 91 below, made while the mode is active, compares with greater, 0x5BD.
    EXPECT_EQ(GetGSRegister(gs::TEST_1) & 0xFFF, (90u << 4) | 0xBu);
    m_device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, 91);
    EXPECT_EQ(GetGSRegister(gs::TEST_1) & 0xFFF, (91u << 4) | 0xDu);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, AlphaReferencesStayInsideTheirField)
{
    StartDevice();
    m_device->BeginFrame();
    m_device->SetRenderOption(spRenderOption_DepthTest, true);
    // Everything above the alpha fields is kept for comparison with the full register, so a
    // reference that spills out of its eight bits shows up as a changed upper bit.
    const uint64_t depthPart = GetGSRegister(gs::TEST_1) & ~0xFFFull;
    m_device->SetRenderState(spRenderState_PixelBlendMode, 2);
    m_device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, 300);
    // Uncut, 300 << 4 = 0x12C0 would set bit 12, which belongs to the action taken when the alpha
    // test fails. Cut to 255 the field gives 0xFF0.
    EXPECT_EQ(GetGSRegister(gs::TEST_1), depthPart | (255u << 4) | 0xDu);
    m_device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, -5);
    EXPECT_EQ(GetGSRegister(gs::TEST_1), depthPart | 0xDu);
    // 128 - 200 is below zero: the inverse blend tests against 0.
    m_device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, 200);
    m_device->SetRenderState(spRenderState_PixelBlendMode, 13);
    EXPECT_EQ(GetGSRegister(gs::TEST_1), depthPart | 0x7u);
    // The multiply mode adds 128 to its reference: 200 + 128 is cut to 255.
    m_device->SetRenderState(spRenderState_PixelBlend_MultiplyAlpha2XMin, 200);
    m_device->SetRenderState(spRenderState_PixelBlendMode, 8);
    EXPECT_EQ(GetGSRegister(gs::TEST_1), depthPart | (255u << 4) | 0xBu);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, ClampMaskBackgroundAndDepthStates)
{
    StartDevice();
    m_device->BeginFrame();
    m_device->SetRenderState(spRenderState_TextureClampMode, 3);
    // 5 is clamp in both directions, one two-bit field each for S and T. Both drawing contexts
    // receive it.
    EXPECT_EQ(GetGSRegister(gs::CLAMP_1), 5u);
    EXPECT_EQ(GetGSRegister(gs::CLAMP_2), 5u);
    g_enableTextureClamp = false;
    // Mode 2 comes between because mode 3 is still cached from above. Without it the second
    // request for mode 3 would be taken as unchanged and the cleared switch would not be seen.
    m_device->SetRenderState(spRenderState_TextureClampMode, 2);
    m_device->SetRenderState(spRenderState_TextureClampMode, 3);
    EXPECT_EQ(GetGSRegister(gs::CLAMP_1), 0u);
    EXPECT_EQ(GetGSRegister(gs::CLAMP_2), 0u);
    // The switch is a global and would otherwise stay off for the tests that run afterwards.
    g_enableTextureClamp = true;

    m_device->SetRenderState(spRenderState_BackgroundColor, 0x00123456);
    EXPECT_EQ(g_ps2ScreenBackgroundColor, 0xFF123456u);

    m_device->SetRenderState(spRenderState_FrameBufferWriteMask, -1);
    // The 0 makes the next call a real change, since -1 and 0xFFFFFFFF are the same int.
    m_device->SetRenderState(spRenderState_FrameBufferWriteMask, 0);
    m_device->SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(0xFFFFFFFFu));
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) >> 32, 0u);
    m_device->SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(0xFF0000FFu));
    // The state names the bits that may be written, as ARGB, while the GS mask names the protected
    // ones, with red lowest. 0xFF0000FF lets alpha and blue through, so red and green, the low 16
    // bits, are masked.
    EXPECT_EQ(GetGSRegister(gs::FRAME_1) >> 32, 0x0000FFFFu);

    // Without a depth buffer depth writes stay masked.
    m_device->SetRenderTarget(nullptr);
    m_device->SetRenderOption(spRenderOption_DepthWrite, true);
    // Bit 32 of ZBUF_1 is the mask for depth writes. It stays set even though the option asks for
    // them.
    EXPECT_EQ(GetGSRegister(gs::ZBUF_1) >> 32 & 1, 1u);
    m_device->SetRenderOption(spRenderOption_DepthTest, true);
    // 0x30000 keeps the depth test enabled but with the comparison that passes every pixel,
    // because there is no buffer to compare with.
    EXPECT_EQ(GetGSRegister(gs::TEST_1) & 0x70000, 0x30000u);

    m_device->SetRenderState(spRenderState_DitherMatrixType, 4);
    // Each matrix cell is a signed three-bit number in its own nibble, lowest first. The low row
    // 0x7160 reads 0, -2, 1, -1, and the next, 0x6071, reads 1, -1, 0, -2.
    EXPECT_EQ(GetGSRegister(gs::DIMX), 0x6071716060717160u);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, EveryFrameStartsWithTheAlphaEnvironment)
{
    StartDevice();
    m_device->BeginFrame();
    const uint8_t* list = startVU1Task;
    uint64_t q[16];
    std::memcpy(q, list, sizeof(q));
    // A DMA cnt tag with 7 quadwords: one GIF tag and the six register writes after it.
    EXPECT_EQ(q[0], 0x10000007u);
    // The VIF code in the low word is FLUSHA, which waits for the running program and transfers.
    // The high word is DIRECT with the same 7 quadwords.
    EXPECT_EQ(q[1], 0x5000000713000000u);
    EXPECT_EQ(q[2] & 0x7FFF, 6u);
    // Each write is a quadword with the value first and the register address second, so pair n
    // begins at q[4 + 2n].
    const uint64_t pairs[12] = {0x44, gs::ALPHA_1, 1, gs::FBA_1, 0x44,          gs::ALPHA_2,
                                1,    gs::FBA_2,   0, gs::PABE,  0x80ull << 32, gs::TEXA};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(q[4 + i], pairs[i]) << i;
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, StateBlocksCaptureCallAndOptimise)
{
    StartDevice();
    m_device->BeginFrame();
    EXPECT_EQ(m_device->CreateStateBlock(), nullptr);
    // The switch governs creation. The blocks made here are still captured and set after it has
    // been turned off again.
    g_ps2StateBlocksEnabled = true;
    void* first = m_device->CreateStateBlock();
    void* second = m_device->CreateStateBlock();
    g_ps2StateBlocksEnabled = false;
    ASSERT_NE(first, nullptr);
    // The DMA controller addresses whole quadwords, and the list calls the block in place.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);

    m_device->SetRenderState(spRenderState_PixelBlendMode, 2);
    const float diffuse[4] = {0.5f, 1.0f, 0.25f, 0.0f};
    std::memcpy(g_ps2MaterialDiffuse, diffuse, sizeof(diffuse));
    m_device->GetStateBlock(first);
    m_device->GetStateBlock(second);
    const auto* block = static_cast<const spPS2StateBlock*>(first);
    // A DMA ret tag with 6 quadwords. It ends the subroutine, so the controller goes back to the
    // list that called the block.
    EXPECT_EQ(block->m_packet[0], 0x60000006u);
    EXPECT_EQ(block->m_packet[1], 0x5000000613000000u);
    // Five loops, the end-of-packet bit and one register descriptor. The five value and address
    // pairs fill m_packet[4] to m_packet[13].
    EXPECT_EQ(block->m_packet[2], 5u | 1u << 15 | 1ull << 60);
    EXPECT_EQ(block->m_packet[4], 0x44u);
    EXPECT_EQ(block->m_packet[5], static_cast<uint64_t>(gs::ALPHA_1));
    EXPECT_EQ(block->m_packet[7], static_cast<uint64_t>(gs::TEST_1));
    EXPECT_EQ(block->m_packet[13], static_cast<uint64_t>(gs::CLAMP_1));
    EXPECT_EQ(spRenderStateBlockUtility::GetPixelBlend(first), 2);
    spRenderStateBlockUtility::SetPixelBlend(first, 10);
    EXPECT_EQ(spRenderStateBlockUtility::GetPixelBlend(first), 10);
    spRenderStateBlockUtility::SetTextureBlend(first, 4);
    EXPECT_EQ(spRenderStateBlockUtility::GetTextureBlend(first), 4);
    spRenderStateBlockUtility::SetTextureBlend(first, 0);
    // Texture blend 0 is not kept as given but reads back as 2.
    EXPECT_EQ(spRenderStateBlockUtility::GetTextureBlend(first), 2);

    // Equal colours: the later block keeps no colour of its own, so setting it only calls it.
    EXPECT_TRUE(m_device->OptimiseStateBlock(first, second));
    EXPECT_EQ(static_cast<const spPS2StateBlock*>(second)->m_material, 0);
    // Cleared by hand, so that the flag read after SetStateBlock shows what that call alone did.
    g_ps2MaterialDiffuseChanged = false;
    const float other[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    spRenderStateBlockUtility::SetDiffuseAndOpacity(first, other);
    // One quadword, the call tag. The block's own registers are not copied into the list, and the
    // new colour travels through the material globals.
    EXPECT_EQ(Written([&] { m_device->SetStateBlock(first); }), 16);
    EXPECT_TRUE(g_ps2MaterialDiffuseChanged);
    g_ps2MaterialDiffuseChanged = false;
    const uint8_t* call = spPS2_GetCurrentVU1Task();
    m_device->SetStateBlock(first);
    // The colour now equals the current one, so the material is not marked as changed a second
    // time.
    EXPECT_FALSE(g_ps2MaterialDiffuseChanged);
    uint32_t words[4];
    std::memcpy(words, call, sizeof(words));
    // A DMA call tag without data of its own. The word after it is the address of the block.
    EXPECT_EQ(words[0], 0x50000000u);
    EXPECT_EQ(words[1], ee::DmaAddress(first));
    m_device->DeleteStateBlock(first);
    m_device->DeleteStateBlock(second);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, DepthLayersShareTheRangeNearestFirst)
{
    StartDevice();
    // The first member 0 takes a layer out of the division, so the three layers set below share
    // the range alone.
    for (int i = 0; i < 8; ++i)
        m_device->SetDepthLayer(i, {0, 1.0f});
    m_device->SetDepthLayer(0, {1, 1.0f});
    m_device->SetDepthLayer(1, {1, 1.0f});
    m_device->SetDepthLayer(2, {1, 2.0f});
    const int32_t d = 16777215;
    EXPECT_EQ(g_depthLayerArray[0].farDepth, d);
    // The weights are 1 + 1 + 2 = 4, so layer 0 gets a quarter: 16777215 * 0.25 is cut to 4194303,
    // which leaves 12582912 as its near depth. The next layer begins exactly there.
    EXPECT_EQ(g_depthLayerArray[0].nearDepth, d - static_cast<int32_t>(d * 0.25f));
    EXPECT_EQ(g_depthLayerArray[1].farDepth, g_depthLayerArray[0].nearDepth);
    EXPECT_EQ(g_depthLayerArray[2].farDepth, g_depthLayerArray[1].nearDepth);
    // The shares are cut to whole numbers, so the last layer may miss 0 by a little.
    EXPECT_NEAR(g_depthLayerArray[2].nearDepth, 0, 2);

    // A 32-bit buffer's maximum does not fit an int32: the depths hold its unsigned words.
    const float depthMax = g_hwDepthMax;
    g_hwDepthMax = 4294967295.0f;
    // With layer 2 out, two equal weights remain. As a float the maximum is 2^32, half of it is
    // 0x80000000, and layer 0 ends at 0x7FFFFFFF.
    m_device->SetDepthLayer(2, {0, 2.0f});
    EXPECT_EQ(static_cast<uint32_t>(g_depthLayerArray[0].farDepth), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(g_depthLayerArray[0].nearDepth), 0xFFFFFFFFu - 0x80000000u);
    g_hwDepthMax = depthMax;

    spPS2Internal_SetDepthBufferPrecision(16);
    // The range keeps a margin at both ends: 65535 - 16 = 65519 for 16 bits and 16777215 - 16 =
    // 16777199 for 24.
    EXPECT_EQ(c_hardwareDepthMin, 17.0f);
    EXPECT_EQ(c_hardwareDepthMax, 65519.0f);
    spPS2Internal_SetDepthBufferPrecision(24);
    EXPECT_EQ(c_hardwareDepthMax, 16777199.0f);
    StopDevice();
}

namespace
{

// Ends the frame being built and runs the frame cycle until its list has gone through the GS model.
void ShowFrame(spRenderDevice_PlayStation2& device)
{
    // The caller must have a frame open. None is open on return, so the next commands need a
    // BeginFrame first.
    device.EndFrame();
    for (int i = 0; i < 2; ++i)
    {
        device.BeginFrame();
        device.EndFrame();
    }
}

} // namespace

TEST_F(spRenderDevice_PlayStation2StateTest, TheFogColourReachesFogcolWhileFogIsOn)
{
    StartDevice();
    // A known start value, so that the 0 expected below proves that nothing was written.
    Hw().Synthesizer().WriteRegister(gs::FOGCOL, 0);
    // Off: the colour is kept but FOGCOL stays.
    m_device->BeginFrame();
    m_device->SetRenderState(spRenderState_FogColor, 0x00112233);
    ShowFrame(*m_device);
    EXPECT_EQ(Hw().Synthesizer().Register(gs::FOGCOL), 0u);
    // On: the kept colour goes out (red low, alpha dropped); later colours follow while it is on.
    m_device->BeginFrame();
    m_device->SetRenderOption(spRenderOption_Fog, true);
    ShowFrame(*m_device);
    EXPECT_EQ(Hw().Synthesizer().Register(gs::FOGCOL), 0x332211u);
    m_device->BeginFrame();
    m_device->SetRenderState(spRenderState_FogColor, static_cast<int>(0xFF405060u));
    ShowFrame(*m_device);
    EXPECT_EQ(Hw().Synthesizer().Register(gs::FOGCOL), 0x605040u);
    // Off again: a new colour waits for the next switch-on.
    m_device->BeginFrame();
    m_device->SetRenderOption(spRenderOption_Fog, false);
    m_device->SetRenderState(spRenderState_FogColor, 0x000000FF);
    ShowFrame(*m_device);
    EXPECT_EQ(Hw().Synthesizer().Register(gs::FOGCOL), 0x605040u);
    m_device->BeginFrame();
    m_device->SetRenderOption(spRenderOption_Fog, true);
    ShowFrame(*m_device);
    EXPECT_EQ(Hw().Synthesizer().Register(gs::FOGCOL), 0xFF0000u);
    // The fog state is a global and outlives the device.
    g_fogState.Reset();
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, ThePipelineSwitchesSetTheVertexShaderDebugMode)
{
    StartDevice();
    struct Case
    {
        bool execute, clipped, unclipped;
        // -1 when the pipeline is off, whatever the other two switches say. Otherwise 1 is added
        // when unclipped triangles are off and 2 when clipped ones are off, so 3 means both.
        int32_t mode;
    };
    const Case cases[] = {
        {true, true, true, 0},   {true, false, true, 2},  {true, true, false, 1},
        {true, false, false, 3}, {false, true, true, -1}, {false, false, false, -1},
    };
    spPrimitiveVertex strip[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        // The four corners of a unit square in strip order: (0,0), (0,1), (1,0), (1,1).
        strip[i].x = static_cast<float>(i / 2);
        strip[i].y = static_cast<float>(i % 2);
        strip[i].z = 10.0f;
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        spPerformanceManager::SetSwitch(spPerformanceSwitch_VertexPipelineExecute, c.execute);
        spPerformanceManager::SetSwitch(spPerformanceSwitch_TriangleClippedRender, c.clipped);
        spPerformanceManager::SetSwitch(spPerformanceSwitch_TriangleUnclippedRender, c.unclipped);
        m_device->BeginFrame();
        m_device->RenderPrimitive(spRenderPrimitive_TriangleStrip, strip, 4);
        ShowFrame(*m_device);
        // The jump table's header in VU1 memory: the shader count, then the mode.
        EXPECT_EQ(static_cast<int32_t>(Hw().Vu1().Word(4, 1)), c.mode);
    }
    StopDevice();
}

TEST_F(spRenderDevice_PlayStation2StateTest, AmbientLightGoesToTheLightStateAsFractions)
{
    StartDevice();
    m_device->BeginFrame();
    const uint32_t mask = g_materialStateSource_lightState.GetChangeMask();
    // With an empty mask the two tests of the change bits below would prove nothing.
    ASSERT_NE(mask, 0u);
    g_shaderSourceChanges = 0;
    m_device->SetRenderState(spRenderState_AmbientLight, static_cast<int>(0x80FF3300u));
    EXPECT_NE(g_shaderSourceChanges & mask, 0u);
    EXPECT_EQ(g_lightState.m_ambient.r, 1.0f);
    // 0x80FF3300 is ARGB. Green is 0x33 = 51, and 51 / 255 = 0.2.
    EXPECT_EQ(g_lightState.m_ambient.g, 0.2f);
    EXPECT_EQ(g_lightState.m_ambient.b, 0.0f);
    EXPECT_FLOAT_EQ(g_lightState.m_ambient.a, 128.0f / 255.0f);
    // The same value again in the frame changes nothing.
    g_shaderSourceChanges = 0;
    m_device->SetRenderState(spRenderState_AmbientLight, static_cast<int>(0x80FF3300u));
    EXPECT_EQ(g_shaderSourceChanges & mask, 0u);
    m_device->EndFrame();
    StopDevice();
}
