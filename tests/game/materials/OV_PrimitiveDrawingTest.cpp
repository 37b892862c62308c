// Immediate drawing through a whole console device and the GS model: a camera at (-50, 0, 0) looking
// along +x with z up and left +y, its world-to-camera matrix as the model-to-camera transform, the
// effects drawn after the display in one frame; each checked at the pixels the camera's projection
// gives.
#include "game/materials/OV_LightningPrimitive.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

using ovPrimitiveDrawingTest = ovTest::ScenePictureFixture;

// Channels of a picture pixel (red low).
uint32_t PrimitiveRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t PrimitiveGreen(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t PrimitiveBlue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

} // namespace

TEST_F(ovPrimitiveDrawingTest, StreamedSpritesAreSquaresOfTheirSizeAtTheirPositions)
{
    struct Sprite
    {
        mlVector3D position;
        float size;
        uint32_t packed;
        uint32_t (*channel)(uint32_t);
    };
    const Sprite sprites[] = {{{0, -20, 10}, 2.0f, 0xFFFF0000u, PrimitiveRed},
                              {{0, 15, -12}, 3.0f, 0xFF00FF00u, PrimitiveGreen}};
    auto picture = Draw(
        [&]
        {
            ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream;
            for (const Sprite& s : sprites)
                stream.AddNativeColor(s.position, s.size, ovNativeColour(s.packed));
        });
    for (const Sprite& s : sprites)
    {
        const auto lit = [&](const mlVector3D& offset)
        { return s.channel(At(*picture, s.position + offset)); };
        EXPECT_GT(lit({0, 0, 0}), 0xE0u) << s.position.y;
        // Left and up are +y and +z: the corners just inside, just beyond the edges outside.
        const float in = 0.85f * s.size, out = 1.15f * s.size;
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                EXPECT_GT(lit({0, sy * in, sz * in}), 0xE0u) << s.position.y;
        for (float sign : {-1.0f, 1.0f})
        {
            EXPECT_EQ(At(*picture, s.position + mlVector3D(0, sign * out, 0)), 0u) << s.position.y;
            EXPECT_EQ(At(*picture, s.position + mlVector3D(0, 0, sign * out)), 0u) << s.position.y;
        }
    }
}

TEST_F(ovPrimitiveDrawingTest, ALargeSpriteIsASquareOfTwiceItsSizeFacingTheCamera)
{
    const mlVector3D centre(0, 10, 5);
    auto picture = Draw([&] { ovSimplePrimitives::DrawLargeSprite(centre, 4.0f, 0xFF00FF00u); });
    EXPECT_GT(PrimitiveGreen(At(*picture, centre)), 0xE0u);
    for (float sy : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            EXPECT_GT(PrimitiveGreen(At(*picture, centre + mlVector3D(0, 3.6f * sy, 3.6f * sz))), 0xE0u);
    for (float sign : {-1.0f, 1.0f})
    {
        EXPECT_EQ(At(*picture, centre + mlVector3D(0, 4.5f * sign, 0)), 0u);
        EXPECT_EQ(At(*picture, centre + mlVector3D(0, 0, 4.5f * sign)), 0u);
    }
}

TEST_F(ovPrimitiveDrawingTest, ALaserIsACoreOverAFadingGlowWithRoundEnds)
{
    // Along y at z = -10: the beam's side is z. Core red, glow blue, both added.
    const mlVector3D a(0, -15, -10), b(0, 15, -10);
    ovSimplePrimitives::Startup();
    auto picture =
        Draw([&] { ovSimplePrimitives::DrawLaserBeam(a, b, 1.0f, 3.0f, 0xFFFF0000u, 0xFF0000FFu); });
    ovSimplePrimitives::Shutdown();
    for (float y : {-10.0f, 0.0f, 10.0f})
    {
        const uint32_t centre = At(*picture, mlVector3D(0, y, -10));
        EXPECT_GT(PrimitiveRed(centre), 0xE0u) << y;
        EXPECT_GT(PrimitiveBlue(centre), 0xE0u) << y;
        // The glow alone outside the core, fading: brighter near the core than near its edge.
        const uint32_t inner = At(*picture, mlVector3D(0, y, -10 + 1.3f));
        const uint32_t outer = At(*picture, mlVector3D(0, y, -10 - 2.6f));
        EXPECT_EQ(PrimitiveRed(inner), 0u) << y;
        EXPECT_GT(PrimitiveBlue(inner), PrimitiveBlue(outer)) << y;
        EXPECT_GT(PrimitiveBlue(outer), 0u) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y, -10 + 3.5f)), 0u) << y;
    }
    // The ends: the core's half disc beyond each point, nothing beyond the glow.
    EXPECT_GT(PrimitiveRed(At(*picture, b + mlVector3D(0, 0.6f, 0))), 0xE0u);
    EXPECT_GT(PrimitiveRed(At(*picture, a - mlVector3D(0, 0.6f, 0))), 0xE0u);
    EXPECT_EQ(At(*picture, b + mlVector3D(0, 3.5f, 0)), 0u);
    EXPECT_EQ(At(*picture, a - mlVector3D(0, 3.5f, 0)), 0u);
}

TEST_F(ovPrimitiveDrawingTest, ABoltWithoutJitterOrWaveIsAStraightRibbon)
{
    // One strand of half-width 0.5 through four points along y at z = 5.
    const float width = 0.5f;
    const float tangentJitter = 0.0f;
    ovLightningPrimitive bolt(1, &width, &tangentJitter, 4, 0.0f, 0.0f, 0.0f, 0.0f);
    const mlVector3D a(0, -20, 5), b(0, 20, 5);
    auto picture = Draw([&] { bolt.Render(a, b, 1.0f, 1.0f); });
    for (float y : {-18.0f, -10.0f, -1.0f, 7.0f, 17.0f})
    {
        EXPECT_GT(PrimitiveRed(At(*picture, mlVector3D(0, y, 5))), 0xE0u) << y;
        EXPECT_GT(PrimitiveGreen(At(*picture, mlVector3D(0, y, 5))), 0xE0u) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y, 5 + 1.5f)), 0u) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0, y, 5 - 1.5f)), 0u) << y;
    }
    EXPECT_EQ(At(*picture, mlVector3D(0, -22, 5)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0, 22, 5)), 0u);
}

namespace
{

// A started 32-bit device and an 8-bit texture of four bands of palette entries 9, 17, 3 and 30
// (entries 9 and 17 trade places in the console's palette layout), carrying the red-, green- and
// blue-in-alpha palettes made from its own palette, whose copy is the source palette.
class ovDrawPrimitiveMultiply2XDrawingTest : public spTest::PS2DrawingFixture
{
protected:
    static constexpr int c_bands[4] = {9, 17, 3, 30};
    // The bands' colours (packed) and the band whose entries are left at 0.
    static constexpr uint32_t c_colours[4] = {0xFFFF80C8u, 0xFFA0FF80u, 0xFF8080FFu, 0xFFFFFFFFu};

    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        m_texture = std::make_unique<spTextureNative_Playstation2>(16, 16, 8);
        uint8_t* texels = reinterpret_cast<uint8_t*>(m_texture->GetConverterData().m_imageData[1]->m_data);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                texels[y * 16 + x] = static_cast<uint8_t>(c_bands[x / 4]);
        uint32_t entries[256] = {};
        for (int band = 0; band < 4; ++band)
            entries[c_bands[band]] = c_colours[band];
        m_texture->SetPaletteEntryArray(entries);
        std::copy_n(m_texture->PaletteImageData(0), 256, m_source);
        m_texture->CreateRGBInAlphaCLUTSet();
        StartWithFormat(4);
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        m_texture.reset();
        PS2DrawingFixture::TearDown();
    }

    // One frame over mid grey (64 in each channel): the texture's 16 texels across 320 pixels from
    // (160, 100) to (480, 200), multiplied by the colours; returns what is on display.
    std::unique_ptr<gsPicture> Draw(uint32_t multiply, uint32_t add)
    {
        m_device->BeginFrame();
        m_device->ClearViewport(spClearFlag_Colour | spClearFlag_Depth, 0xFF404040u, 1.0f, 0);
        spPrimitiveVertex corners[2] = {{160.0f, 100.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                        {480.0f, 200.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
        ovDrawPrimitiveMultiply2X(spRenderPrimitive_ScreenRectList, corners, 2, multiply, add,
                                  m_texture.get(), m_source, false);
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }

    // The pixel at the middle of a band, without alpha.
    static uint32_t Band(const gsPicture& picture, int band)
    {
        return picture.At(160 + 80 * band + 40, 150) & 0xFFFFFFu;
    }

    std::unique_ptr<spTextureNative_Playstation2> m_texture;
    uint32_t m_source[256] = {};
};

} // namespace

TEST_F(ovDrawPrimitiveMultiply2XDrawingTest, AGreyFrameIsScaledChannelByChannelByEachEntrysPalettes)
{
    // Multiply by everything, add nothing: each palette holds its channel of the entry's colour.
    auto picture = Draw(0xFFFFFFFFu, 0);
    // Outside the rectangle the grey stays.
    const uint32_t grey = picture->At(100, 150) & 0xFFu;
    EXPECT_EQ(picture->At(100, 150) & 0xFFFFFFu, grey * 0x010101u);
    EXPECT_NEAR(grey, 64u, 1u);
    // The grey scaled by palette alpha a over 128.
    const auto scaled = [grey](uint32_t a) { return std::min(255u, grey * a >> 7); };
    for (int band = 0; band < 4; ++band)
    {
        const uint32_t c = c_colours[band];
        const uint32_t expected =
            scaled(c >> 16 & 0xFFu) | scaled(c >> 8 & 0xFFu) << 8 | scaled(c & 0xFFu) << 16;
        EXPECT_EQ(Band(*picture, band), expected) << band;
    }
}

TEST_F(ovDrawPrimitiveMultiply2XDrawingTest, PalettesGoToGSMemoryAgainOnlyWhenTheyChange)
{
    auto first = Draw(0xFFFFFFFFu, 0);
    const uint32_t grey = first->At(100, 150) & 0xFFu;
    EXPECT_EQ(Band(*first, 3), (grey * 255 >> 7) * 0x010101u);
    // A mark in the GS copy of the green palette: entry 30 (word 30 of 16 a row) at times 1.
    const auto green = static_cast<uint32_t>(m_texture->PaletteGSMemAddr(1));
    ASSERT_NE(green, 0u);
    Hw().Memory().WritePixel(gs::PSMCT32, 14, 1, green, 1, 0x80000000u);
    // The same colours: nothing is sent, the mark shows.
    auto same = Draw(0xFFFFFFFFu, 0);
    EXPECT_EQ(Band(*same, 3), (grey * 255 >> 7) * 0x010001u | grey << 8);
    // New colours reach the GS: white times 2 × 192 / 255.
    auto scaled = Draw(0xFFC0C0C0u, 0);
    EXPECT_EQ(Band(*scaled, 3), (grey * 192 >> 7) * 0x010101u);
}
