// UI text drawn by the console device into the graphics model, checked against the blend worked out
// by hand: additive glyphs over a coloured background, a faded heading and a motion blur half-way.

#include "ui/OV_UITextControl.h"
#include "ui/OV_UITextEffect.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/extras/fonts/SP_FontTestFiles.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

constexpr uint32_t c_background = 0x00204060u;
constexpr float c_glyphPixels = 16.0f;

class ovUITextCaptureTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        StartWithFormat(4);
        m_device->FlushTextureMemory();
        m_device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(c_background));
        spImmediate::SetDevice(m_device);
        // An opaque white 64 x 64 texture; each glyph covers all of it, a quarter scale gives 16 pixels.
        m_texture = new spTextureNative_Playstation2(64, 64, 32);
        const spTextureNative_Playstation2_ImageData* image = m_texture->GetConverterData().m_imageData[0];
        std::fill(image->m_data, image->m_data + 64 * 64, 0x80FFFFFFu);
        m_font.SetTexture(m_texture);
        const spxFontGlyph glyph = spTest::Glyph(0.0f, 0.0f, 1.0f, 1.0f);
        m_font.AddGlyph(&glyph, 'A');
        m_device->BeginFrame();
    }
    void TearDown() override
    {
        m_device->EndFrame();
        spImmediate::SetDevice(nullptr);
        m_font.SetTexture(nullptr);
        delete m_texture;
        StopDevice();
        PS2DrawingFixture::TearDown();
    }

    // Draws "A" at the pen (x, y) (y upwards) through a control with the effect: the glyph covers x to
    // x + 16 and the 16 rows below y.
    void Draw(float x, float y, const spColor& colour, ovUITextEffect* effect = nullptr)
    {
        ovUITextControl control;
        control.UseTextEffect(effect);
        control.Startup(*m_device, &m_font);
        control.SetScale(0.25f);
        ASSERT_FLOAT_EQ(control.GetHeightInPixels(), c_glyphPixels);
        control.Render("A", mlVector2D(x, y), colour);
    }

    // The picture's pixel at x and the row y pixels above the bottom of the display.
    uint32_t At(const gsPicture& picture, int x, int y)
    {
        const int height = m_device->GetDisplayModeInfo(-1).m_height;
        return picture.At(x, height - 1 - y);
    }

    // The background with each of red, green and blue of the packed colour added count times as the
    // textured primitive draws it.
    static uint32_t Added(uint32_t packed, int count)
    {
        const uint32_t background = Drawn(c_background | 0xFF000000u);
        uint32_t out = 0xFF000000u;
        for (int i = 0; i < 3; ++i)
        {
            int value = static_cast<int>(background >> (8 * i) & 255);
            const int source = static_cast<int>(Modulated(packed >> (16 - 8 * i) & 255));
            for (int n = 0; n < count; ++n)
                value = std::min(255, value + source);
            out |= static_cast<uint32_t>(value) << (8 * i);
        }
        return out;
    }

    spTextureNative_Playstation2* m_texture = nullptr;
    spxFont m_font;
};

TEST_F(ovUITextCaptureTest, TextAddsToTheBackground)
{
    Draw(100.0f, 200.0f, spColor(0.5f, 1.0f, 0.25f, 1.0f));
    ShowFrame();
    auto picture = Displayed();
    EXPECT_EQ(At(*picture, 108, 192), Added(0xFF7FFF3Fu, 1));
    EXPECT_EQ(At(*picture, 90, 192), Added(0, 0));
    EXPECT_EQ(At(*picture, 108, 230), Added(0, 0));
}

TEST_F(ovUITextCaptureTest, FadedHeadingDimsTowardsTheRightEdge)
{
    ovUITextEffectFaded faded;
    faded.StartEffect(false);
    Draw(100.0f, 200.0f, spColorWhite, &faded);
    Draw(480.0f, 200.0f, spColorWhite, &faded);
    ShowFrame();
    auto picture = Displayed();
    EXPECT_EQ(At(*picture, 108, 192), Added(0xFFFFFFFFu, 1));
    EXPECT_EQ(At(*picture, 488, 192), Added(0xFF7F7F7Fu, 1));
}

TEST_F(ovUITextCaptureTest, MotionBlurHalfWaySpreadsFaintCopies)
{
    ovUITextEffectMotionBlur blur(0.5f);
    blur.StartEffect(false);
    blur.Update(0.25f);
    Draw(100.0f, 200.0f, spColorWhite, &blur);
    ShowFrame();
    auto picture = Displayed();
    // Copies 16 pixels wide at 0, 0, ±4, ±8, ... ±20 in grey 15: five cover x = 106, one x = 81
    // (the copy at -20 covers 80 to 95) and x = 134 (the one at +20 covers 120 to 135).
    EXPECT_EQ(At(*picture, 106, 192), Added(0xFF0F0F0Fu, 5));
    EXPECT_EQ(At(*picture, 81, 192), Added(0xFF0F0F0Fu, 1));
    EXPECT_EQ(At(*picture, 134, 192), Added(0xFF0F0F0Fu, 1));
    EXPECT_EQ(At(*picture, 78, 192), Added(0, 0));
}

} // namespace
