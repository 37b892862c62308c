// Reduced blocks and queued block changes drawn through the console device and the whole hardware
// model, checked by the pixels and depths they leave.

#include "tests/render/device/ps2/SP_PS2TestSquare.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_Material.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"

#include "support/ML_Matrix.h"

#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class ovRenderStateDrawingTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        spTest::PS2DrawingFixture::SetUp();
        m_config = std::make_unique<shGameConfig>();
        m_savedDepth = g_depthConstant;
    }

    void TearDown() override
    {
        g_depthConstant = m_savedDepth;
        m_manager.reset();
        m_config.reset();
        spTest::PS2DrawingFixture::TearDown();
    }

    // A started 32-bit device with a black background and the render-state manager.
    void Start()
    {
        StartWithFormat(4);
        m_device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(m_background));
        m_manager = std::make_unique<ovRenderStateManager>();
        m_manager->InitialiseDevice();
    }

    void BeginFrame()
    {
        m_device->BeginFrame();
        m_manager->BeginFrame();
    }

    // Ends the frame and shows it; the next frame has begun.
    void ShowFrame()
    {
        m_manager->EndFrame();
        spTest::PS2DrawingFixture::ShowFrame();
    }

    const spGSSurfaceInfo& Surface() const
    {
        return static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(1))
            ->GetSurfaceInfo();
    }
    uint32_t Colour(int x, int y) const { return Pixel(gs::PSMCT32, Surface().fbp, 640, x, y) & 0xFFFFFFu; }

    // A screen rectangle in one packed colour at the current depth constant.
    void Rect(float x0, float y0, float x1, float y1, uint32_t colour)
    {
        m_device->RenderRect(spScreenVertex{x0, y0, colour, 0.0f, 0.0f},
                             spScreenVertex{x1, y1, colour, 1.0f, 1.0f});
    }

    std::unique_ptr<shGameConfig> m_config;
    std::unique_ptr<ovRenderStateManager> m_manager;
    uint32_t m_background = 0;
    uint32_t m_savedDepth = 0;
};

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 255u;
}

} // namespace

TEST_F(ovRenderStateDrawingTest, QuadsAfterOpaqueAndAddAlphaBlocksAddUpAndLeaveDepthUnwritten)
{
    Start();
    BeginFrame();
    m_device->ClearViewport(spClearFlag_Colour | spClearFlag_Depth, 0xFF000000u, 1.0f, 0);
    g_depthConstant = 0x2345;

    ovGenericInterfaceReduced_RenderStateBlock opaque;
    opaque.Initialise(nullptr, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Bilinear,
                      spTextureBlendMode_Modulate, true, false);
    ovGenericInterfaceReduced_RenderStateBlock add;
    add.Initialise(nullptr, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                   spTextureBlendMode_Modulate, true, false);
    ovGenericInterfaceReduced_RenderStateBlock written;
    written.Initialise(nullptr, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, true);
    const uint32_t base = 0xFF604020u;
    const uint32_t glow = 0x80C06030u;
    opaque.Apply();
    Rect(100.0f, 100.0f, 300.0f, 300.0f, base);
    add.Apply();
    Rect(200.0f, 200.0f, 400.0f, 400.0f, glow);
    // A quad whose block writes depth, to show what a written depth does to the probe below.
    written.Apply();
    Rect(500.0f, 100.0f, 600.0f, 300.0f, base);
    // The depth probe: a nearer-than-cleared, farther-than-drawn strip, depth tested, passes only
    // where the depth buffer still holds the clear.
    g_depthConstant = 0x1000;
    opaque.Apply();
    Rect(0.0f, 280.0f, 640.0f, 290.0f, 0xFF00FF00u);
    ShowFrame();

    // AddAlpha: destination + source × alpha, alpha 0x80 of 0xFF being 1.0.
    const int alpha = static_cast<int>((glow >> 25) + (glow >> 31));
    uint32_t onBase = 0;
    uint32_t onBlack = 0;
    for (int i = 0; i < 3; ++i)
    {
        const int s = static_cast<int>(Modulated(Channel(glow, 16 - 8 * i)));
        const int d = static_cast<int>(Modulated(Channel(base, 16 - 8 * i)));
        const int added = (s * alpha) >> 7;
        onBase |= static_cast<uint32_t>(d + added > 255 ? 255 : d + added) << (8 * i);
        onBlack |= static_cast<uint32_t>(added) << (8 * i);
    }
    const uint32_t drawnBase = Drawn(base) & 0xFFFFFFu;
    const uint32_t probe = Drawn(0xFF00FF00u) & 0xFFFFFFu;
    struct Probe
    {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {150, 150, drawnBase}, {250, 250, onBase},    {350, 350, onBlack},
        {450, 450, 0},         {550, 150, drawnBase}, {150, 285, probe},
        {250, 285, probe},     {350, 285, probe},     {550, 285, drawnBase},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Colour(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}

TEST_F(ovRenderStateDrawingTest, AMeshWhoseOpacityIsHalvedInAFrameDrawsHalfTransparentFromTheNext)
{
    m_background = 0x00204060u;
    Start();
    m_device->SetTransform(spRenderTransform_CameraToProjection, mlMatrix4x4Identity);
    m_device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4Identity);

    // A square in front of the camera whose colour is its material's (the constant-material
    // shader), with a block compiled alpha-blended in that colour, opaque.
    std::vector<mlVector3D> positions;
    std::vector<spColor> colours;
    for (float y : {-1.0f, 1.0f})
        for (float x : {-1.0f, 1.0f})
        {
            positions.emplace_back(x, y, 10.0f);
            colours.push_back(spColorWhite);
        }
    std::unique_ptr<spPS2GeometrySet> mesh(spTest::MakeSquareStrip(positions, colours));
    mesh->SetShaderBlock(g_shadersForConstantMaterialPCT);
    spMaterial material = spMaterialDefault;
    material.m_diffuse = spColor(1.0f, 0.5f, 0.25f, 1.0f);
    m_device->SetMaterial(material);
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    const bool enabled = g_ps2StateBlocksEnabled;
    g_ps2StateBlocksEnabled = true;
    void* block = m_device->CreateStateBlock();
    g_ps2StateBlocksEnabled = enabled;
    ASSERT_NE(block, nullptr);
    m_device->GetStateBlock(block);

    auto drawFrame = [&](bool halve)
    {
        BeginFrame();
        if (halve)
            ovRenderStateBlock_SetOpacity(block, 0.5f);
        m_device->SetStateBlock(block);
        m_device->RenderGeometrySet(*mesh, block);
        ShowFrame();
        const uint32_t centre = Colour(320, 224);
        m_device->EndFrame();
        return centre;
    };
    // The material colour as the GS gets it (128 is 1.0), modulated by the white texture.
    auto channel = [](float value) { return (static_cast<uint32_t>(value * 128.0f) * 255u) >> 7; };
    const uint32_t opaque = channel(1.0f) | channel(0.5f) << 8 | channel(0.25f) << 16;
    const uint32_t background = Drawn(m_background) & 0xFFFFFFu;
    uint32_t half = 0;
    for (int i = 0; i < 3; ++i)
    {
        const int s = static_cast<int>(Channel(opaque, 8 * i));
        const int d = static_cast<int>(Channel(background, 8 * i));
        half |= static_cast<uint32_t>((((s - d) * 64) >> 7) + d) << (8 * i);
    }
    ASSERT_NE(half, opaque);
    EXPECT_EQ(drawFrame(false), opaque);
    EXPECT_EQ(drawFrame(true), opaque); // frame N: halved before it draws, yet opaque
    EXPECT_EQ(drawFrame(false), half);  // frame N + 1
    EXPECT_EQ(drawFrame(false), half);
    EXPECT_EQ(Colour(20, 20), background);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->DeleteStateBlock(block);
    StopDevice();
}
