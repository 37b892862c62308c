/*
 * Checks the console's fog pass from its parts to its pixels: palette entries, the 256-entry
 * tables built from a projection, and a rendered frame read back from GS memory. Bits 8 to 15 of a
 * depth pick a table entry whose alpha is the amount of fog, while the palette made from it holds
 * the scene's share. Expected values are computed again in the tests, and ShowFrame comes between
 * drawing and reading memory back. The projection and the fog switches are globals that outlive a
 * test, so the fixture puts them back.
 */
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "render/extras/fog/SP_PS2SceneFog.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/ps2/SP_PS2NativePalette.h"
#include "render/device/ps2/SP_PS2Transform.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace
{

class spxSceneFog_PS2Test : public spTest::PS2DrawingFixture
{
protected:
    // Runs even when an ASSERT ends a test early, so a changed projection or switch can't reach
    // the next test.
    void TearDown() override
    {
        g_ps2TransformState[0] = mlMatrix4x4Identity;
        g_smoothFogTable = true;
        g_enableDebugFog = false;
        spTest::PS2DrawingFixture::TearDown();
    }

    // A projection whose depth 256 × i lies at camera distance 1,000,000 / (256 i + 1).
    static void SetProjection()
    {
        g_ps2TransformState[0] = mlMatrix4x4Identity;
        g_ps2TransformState[0][3].z = 1000000.0f;
        g_ps2TransformState[0][2].z = -1.0f;
    }
    // The distance falls as the index rises: 1,000,000 at index 0, about 3,891 at 1 and about 15
    // at 255. A fog range of 400 to 4000 is therefore crossed between indices 1 and 10.
    static float Distance(int i) { return 1000000.0f / (256.0f * static_cast<float>(i) + 1.0f); }

    // A channel of the fog pass: (scene - fog) × palette alpha + fog, as the GS blends.
    static uint32_t Fogged(uint32_t scene, uint32_t fog, uint32_t paletteAlpha)
    {
        // A palette alpha of 128 stands for 1.0, hence the shift by 7. The difference can be
        // negative, and the shift then rounds down: scene 50 over fog 255 at alpha 64 gives -13120
        // >> 7 = -103, so 152.
        int v = ((static_cast<int>(scene) - static_cast<int>(fog)) * static_cast<int>(paletteAlpha) >> 7) +
                static_cast<int>(fog);
        return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
};

} // namespace

TEST_F(spxSceneFog_PS2Test, NativePaletteEntriesTakeTheGSOrderAndAlphaRange)
{
    struct Case
    {
        int depth, index, position;
        uint32_t colour, stored;
    };
    // With 8-bit indices, bits 3 and 4 of the index trade places (8 goes to 16, 24 stays); the
    // 16-bit and 4-bit cases keep their order. Red and blue swap, and alpha a becomes (a >> 1) +
    // (a >> 7), so 0xFF gives 0x80, 0x80 gives 0x41 and 0x01 gives 0.
    const Case cases[] = {
        {8, 8, 16, 0xFF112233u, 0x80332211u},    {8, 16, 8, 0x00112233u, 0x00332211u},
        {8, 24, 24, 0x80000000u, 0x41000000u},   {8, 7, 7, 0x7F0000FFu, 0x3FFF0000u},
        {8, 255, 255, 0x01FF0000u, 0x000000FFu}, {16, 8, 8, 0xFF000000u, 0x80000000u},
        {16, 16, 16, 0xFFFFFFFFu, 0x80FFFFFFu},  {4, 9, 9, 0x00ABCDEFu, 0x00EFCDABu},
    };
    for (const Case& c : cases)
    {
        uint32_t palette[256] = {};
        spPS2_SetNativePaletteEntry(palette, c.depth, c.index, c.colour);
        EXPECT_EQ(palette[c.position], c.stored) << c.depth << " bits, index " << c.index;
    }
}

TEST_F(spxSceneFog_PS2Test, TablesFollowTheProjection)
{
    SetProjection();
    uint32_t table[256];
    // Linear: distance 400 to 4000; index 0 is the far background.
    spxSceneFog_PS2::GenerateLinearFog(table, 0x12345678u, 400.0f, 4000.0f);
    for (int i = 0; i < 256; ++i)
    {
        // Index 1 lies at about 3,891, so f is 0.9697, a is 7 and the stored fog amount 248. The
        // clamp to 255 matters at f = 0, where 256 would make 255 - a negative. The colour's own
        // alpha, 0x12, is dropped.
        float f = (Distance(i) - 400.0f) / 3600.0f;
        f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
        int a = static_cast<int>(256.0f * (1.0f - f));
        a = a > 255 ? 255 : a;
        ASSERT_EQ(table[i], static_cast<uint32_t>(255 - a) << 24 | 0x345678u) << i;
    }
    EXPECT_EQ(table[0] >> 24, 255u);
    EXPECT_EQ(table[255] >> 24, 0u);

    // Exponential from index 1: index 0 stays clear; the last ten indices fade out.
    spxSceneFog_PS2::GenerateExponentialFog(table, 0xFF0000FFu, 5000.0f, 1);
    EXPECT_EQ(table[0], 0u);
    const float density = spSceneFog::ConvertVisibilityToDensity(5000.0f);
    // The thinning factor scales the fog before it is turned into alpha: 0.9 at index 246, 0.1 at
    // 254 and 0 at 255, whose entry is left with the bare colour.
    auto entry = [&](int i, float thin)
    {
        const float f = (1.0f - std::exp(-Distance(i) * density)) * thin;
        int a = static_cast<int>(256.0f * (1.0f - f));
        a = a < 0 ? 0 : a > 255 ? 255 : a;
        return static_cast<uint32_t>(255 - a) << 24 | 0xFFu;
    };
    EXPECT_EQ(table[1], entry(1, 1.0f));
    EXPECT_EQ(table[245], entry(245, 1.0f));
    for (int i = 246; i < 255; ++i)
        EXPECT_EQ(table[i], entry(i, static_cast<float>(255 - i) / 10.0f)) << i;
    EXPECT_EQ(table[255], 0xFFu);
    // Without smoothing, index 250 keeps its full fog, and a first index of 0 fogs the background
    // too.
    g_smoothFogTable = false;
    spxSceneFog_PS2::GenerateExponentialFog(table, 0xFF0000FFu, 5000.0f, 0);
    EXPECT_EQ(table[0], entry(0, 1.0f));
    EXPECT_EQ(table[250], entry(250, 1.0f));

    // Debug entries go from no fog at index 1 to full fog at index 2, with blue at 255 minus the
    // index. Index 0 stays clear because the first index is 1.
    g_enableDebugFog = true;
    spxSceneFog_PS2::GenerateExponentialFog(table, 0x00000100u, 5000.0f, 1);
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x00FF01FEu);
    EXPECT_EQ(table[2], 0xFFFF01FDu);
}

TEST_F(spxSceneFog_PS2Test, FogOverADepthRampFollowsTheTableAndLeavesNearPixels)
{
    StartWithFormat(4);
    m_device->SetRenderState(spRenderState_BackgroundColor, 0);
    m_device->BeginFrame();
    spRenderScheme* scheme = m_device->GetRenderScheme();
    ASSERT_EQ(scheme->GetDepthBuffer()->GetBitsPerPixel(), 24);
    spxSceneFog_PS2 fog(scheme->GetDepthBuffer());

    // Cells of 16 x 16 pixels, each at its own depth over an opaque scene colour, so a pixel that
    // took another place's depth shows; the last four columns are nearer than the table reaches.
    m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    // Cells step by 0x3F, so about four share a table index. The largest depth of the first 36
    // columns is 1007 × 0x3F + 0x45 = 0xF816, within the table's 16 bits; the last four columns
    // start at 0x10000 and must come out unfogged.
    auto cellDepth = [](int column, int row) {
        return column < 36 ? static_cast<uint32_t>(column * 28 + row) * 0x3F + 0x45
                           : 0x10000u << (column - 36);
    };
    const uint32_t scene = 0xFFC86432u;
    const uint32_t savedDepth = g_depthConstant;
    for (int column = 0; column < 40; ++column)
        for (int row = 0; row < 28; ++row)
        {
            // RenderRect takes its depth from this global, so it is set for each cell and put back
            // after the loops.
            g_depthConstant = cellDepth(column, row);
            const auto x = static_cast<float>(column * 16);
            const auto y = static_cast<float>(row * 16);
            m_device->RenderRect(spScreenVertex{x, y, scene, 0.0f, 0.0f},
                                 spScreenVertex{x + 16.0f, y + 16.0f, scene, 1.0f, 1.0f});
        }
    g_depthConstant = savedDepth;

    // Fog amount i over blue.
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = i << 24 | 0x0000FFu;
    fog.SetFogTable(table);
    const bool depthTest = m_device->GetRenderOption(spRenderOption_DepthTest);
    const bool depthWrite = m_device->GetRenderOption(spRenderOption_DepthWrite);
    m_device->SetRenderState(spRenderState_TextureFilterMode, 1);
    fog.Render();
    EXPECT_EQ(m_device->GetRenderOption(spRenderOption_DepthTest), depthTest);
    EXPECT_EQ(m_device->GetRenderOption(spRenderOption_DepthWrite), depthWrite);
    EXPECT_EQ(m_device->GetRenderState(spRenderState_TextureFilterMode), 1);
    EXPECT_EQ(m_device->GetRenderState(spRenderState_PixelBlendMode), spPixelBlendMode_Opaque);
    ShowFrame();

    const int fbp = static_cast<spFrameBuffer_PlayStation2*>(scheme->GetFrameBuffer(1))->GetSurfaceInfo().fbp;
    const uint32_t sceneDrawn = Drawn(scene) & 0xFFFFFFu;
    int fogged = 0;
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; ++x)
        {
            const uint32_t depth = cellDepth(x / 16, y / 16);
            uint32_t expected = sceneDrawn;
            if (depth <= 0xFFFF)
            {
                // At depth 0x8000 the index is 128, keep is 127 and alpha 63: a blue of 50 becomes
                // (-205 × 63 >> 7) + 255 = 154. Index 0 gives alpha 128, which leaves the scene as
                // drawn.
                const uint32_t keep = 255 - (depth >> 8); // the palette's alpha is the scene's share
                const uint32_t alpha = (keep >> 1) + (keep >> 7);
                expected = Fogged(sceneDrawn & 255, 0, alpha) | Fogged(sceneDrawn >> 8 & 255, 0, alpha) << 8 |
                           Fogged(sceneDrawn >> 16 & 255, 255, alpha) << 16;
                fogged += expected != sceneDrawn ? 1 : 0;
            }
            ASSERT_EQ(Pixel(gs::PSMCT32, fbp, 640, x, y) & 0xFFFFFFu, expected)
                << "depth " << depth << " at " << x << "," << y;
        }
    EXPECT_GT(fogged, 500 * 256);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spxSceneFog_PS2Test, ScenesMakeTheConsoleFogOnTheSchemesDepthBuffer)
{
    StartWithFormat(4);
    m_device->BeginFrame();
    spPS2InstallSceneFog();
    {
        // The scope ends the fog's life while the device and its depth buffer still exist.
        spSceneFog fog;
        fog.m_mode = spSceneFog::Mode_Linear;
        fog.m_colour = spColor(0.0f, 0.0f, 1.0f, 1.0f);
        fog.UpdateFogTable();
        ASSERT_NE(fog.m_deviceFog, nullptr);
        // The starting table leaves index i / 255 of the scene; the scene's table replaced it.
        uint32_t palette[256];
        const spxSceneFog_PS2* console = spPS2_GetSceneFog(fog.m_deviceFog);
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(console->GetSurface(), m_device->GetRenderScheme()->GetDepthBuffer());
        std::memcpy(palette, console->GetPalette(), sizeof(palette));
        // The starting table would show 0x101010 here, so this colour proves that UpdateFogTable
        // reached the console palette.
        EXPECT_EQ(palette[0] & 0xFFFFFF, 0xFF0000u); // blue in the GS's red-low order
    }
    spSceneFogDevice::SetMaker(nullptr);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spxSceneFog_PS2Test, TheStartingTableLetsTheIndexThrough)
{
    StartWithFormat(4);
    spxSceneFog_PS2 fog(m_device->GetRenderScheme()->GetDepthBuffer());
    const uint32_t* palette = fog.GetPalette();
    // Entry i (at its swizzled place) keeps i / 255 of the scene over 0x101010.
    for (int i : {0, 1, 8, 16, 127, 255})
    {
        // Swaps bits 3 and 4, the order of an 8-bit GS palette: entry 8 is found at 16 and entry
        // 16 at 8, while 127 and 255 stay put.
        const int at = (i & ~24) | (i & 8) << 1 | (i & 16) >> 1;
        EXPECT_EQ(palette[at], static_cast<uint32_t>((i >> 1) + (i >> 7)) << 24 | 0x101010u) << i;
    }
    StopDevice();
}

TEST_F(spxSceneFog_PS2Test, TheFogPassNeedsAFittingTwentyFourBitDepthBuffer)
{
    // EXPECT_DEATH matches its pattern against stderr, so fatal messages have to go there. The
    // dying call runs in a child process, which leaves this device usable for the next check.
    hrTest::FatalToStderr();
    StartWithFormat(4);
    m_device->BeginFrame();
    spRenderScheme* scheme = m_device->GetRenderScheme();
    spxSceneFog_PS2 fog(scheme->GetDepthBuffer());
    spRenderSurface* target = m_device->GetRenderTarget();
    // A depth buffer drawn into as colour has no depth buffer of its own.
    m_device->SetRenderTarget(scheme->GetDepthBuffer());
    EXPECT_DEATH(fog.Render(), "spxSceneFog_PS2::Render\\(\\) requires a render surface with a z buffer");
    // Restored first, or the size check below would meet the missing z buffer instead.
    m_device->SetRenderTarget(target);
    // Larger than the fog's surface.
    spRenderSurface* small =
        m_device->CreateRenderSurface(320, 224, 24, spRenderSurfaceType_DepthBuffer, nullptr);
    {
        spxSceneFog_PS2 smallFog(small);
        EXPECT_DEATH(smallFog.Render(), "z buffer of 640 x 448 does not fit the fog's 320 x 224 surface");
    }
    m_device->DeleteRenderSurface(small);
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spxSceneFog_PS2Test, TheFogPassNeedsTwentyFourBitDepth)
{
    hrTest::FatalToStderr();
    m_device = new spRenderDevice_PlayStation2;
    m_device->SetRenderState(spRenderState_FrontBufferFormat, 4);
    m_device->SetRenderState(spRenderState_DepthBufferFormat, 2);
    m_device->Startup();
    m_device->BeginFrame();
    ASSERT_EQ(m_device->GetRenderScheme()->GetDepthBuffer()->GetBitsPerPixel(), 32);
    spxSceneFog_PS2 fog(m_device->GetRenderScheme()->GetDepthBuffer());
    EXPECT_DEATH(fog.Render(), "requires a 24-bit z buffer, not 32 bits");
    m_device->EndFrame();
    StopDevice();
}

TEST_F(spxSceneFog_PS2Test, TheDepthRewriteKeepsInsideARectangleOfOddWidth)
{
    StartWithFormat(4);
    m_device->BeginFrame();
    // 600 pixels wide: the last 16-pixel strip reaches 8 pixels past the right edge.
    spRenderSurface* depth =
        m_device->CreateRenderSurface(600, 64, 24, spRenderSurfaceType_DepthBuffer, nullptr);
    // GS addresses count blocks of 256 bytes and buffer widths count 64 pixels, so 600 pixels
    // round up to a width of 10. A 16-bit pixel takes half the room of a 32-bit one, which turns
    // 64 rows into 128.
    const auto bp = static_cast<uint32_t>(depth->GetMemoryRange().m_start / 256);
    const uint32_t bw = 10;
    // The buffer seen as 16-bit pixels: 640 x 128 of random values.
    std::vector<uint32_t> before(640 * 128);
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 640; ++x)
        {
            seed = seed * 1103515245u + 12345u;
            Hw().Memory().WritePixel(gs::PSMCT16, x, y, bp, bw, seed >> 16);
        }
    // What the copy reads (the depth's low halves, in the depth layout) and what it keeps.
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 640; ++x)
            before[y * 640 + x] = Hw().Memory().ReadPixel(gs::PSMCT16, x, y, bp, bw) |
                                  Hw().Memory().ReadPixel(gs::PSMZ16, x, y, bp, bw) << 16;
    MoveGreenToAlpha(static_cast<spDepthBuffer*>(depth), depth);
    ShowFrame();
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 640; ++x)
        {
            const uint32_t old = before[y * 640 + x] & 0xFFFF;
            // Pixel 8 keeps its low byte and takes its high byte from pixel 0. The last strip
            // begins at 592, so its right half, 600 to 607, lies outside the rectangle and must
            // keep its old value.
            uint32_t expected = old;
            // The right half of each 16-pixel strip takes the high byte of the left half's depth.
            if (x < 600 && (x & 15) >= 8)
                expected = (old & 0xFF) | (before[y * 640 + x - 8] >> 16 & 0xFF00);
            ASSERT_EQ(Hw().Memory().ReadPixel(gs::PSMCT16, x, y, bp, bw), expected) << x << "," << y;
        }
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_device->EndFrame();
    m_device->DeleteRenderSurface(depth);
    StopDevice();
}
