/*
 * Measures and draws one line of text through a text object and a style that is handed to it again
 * after each change. Startup or UseTextEffect picks the glyph callback, in either order, and
 * Render names the effect that the callback may use for the length of one draw.
 */
#include "ui/OV_UITextControl.h"

#include "ui/OV_UITextEffect.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_Font.h"

ovUITextControl::ovUITextControl() = default;

void ovUITextControl::Startup(spRenderDeviceBase& device, spxFont* font)
{
    m_font = font;
    m_text.SetFont(font);
    m_text.SetGlyphRenderCallback(m_textEffect != nullptr ? &ovUITextEffect::GlyphRenderHandler
                                                          : &SimpleGlyphRenderCallBack);
    m_style.SetType(spxText2DStyle::TextStyleType_SingleLine);
    m_style.SetAlignment(spxText2DStyle::TextStyleAlign_Left);
    m_hasBeenStarted = true;
    UpdateHeight();
    const spDisplayModeInfo mode = device.GetDisplayModeInfo(-1);
    m_context.Init(0.0f, 0.0f, static_cast<float>(mode.m_width), static_cast<float>(mode.m_height));
    m_text.SetContext(m_context);
}

void ovUITextControl::Shutdown()
{
    m_font = nullptr;
    m_text.SetFont(nullptr);
    m_hasBeenStarted = false;
}

void ovUITextControl::SetScale(float scale)
{
    m_style.SetSizeScale(scale);
    m_text.SetStyle(m_style);
    UpdateHeight();
}

void ovUITextControl::UpdateHeight()
{
    // Without a font the height keeps its last value; the scale is already stored in the text
    // object, so a later Startup computes the height from it.
    if (!HasFont())
        return;
    // Measuring records the pixel size of the font's texture.
    m_text.GetLength("A");
    // The scale is read from the text object's style, so SetScale has to hand the style over
    // first. A scale of 0.5, a glyph height of 0.125 and a texture 512 high give 32 pixels.
    m_style.SetHeight(m_text.GetStyle().GetSizeScale() * m_font->GetMaxHeight() *
                      spxText2D::s_textureScale.y);
    m_text.SetStyle(m_style);
}

float ovUITextControl::GetWidthInPixels(const char* text)
{
    if (!HasFont())
        return 0.0f;
    return m_text.GetLength(text);
}

void ovUITextControl::UseTextEffect(ovUITextEffect* effect)
{
    m_textEffect = effect;
    m_text.SetGlyphRenderCallback(effect != nullptr ? &ovUITextEffect::GlyphRenderHandler
                                                    : &SimpleGlyphRenderCallBack);
}

void ovUITextControl::Render(const char* text, const mlVector2D& position, const spColor& colour)
{
    if (!HasFont())
        return;
    // A stopped or completed effect leaves no current handler, and the glyphs are then drawn
    // plainly.
    if (m_textEffect != nullptr && m_textEffect->IsRunning() && m_textEffect->PercentCompleted() < 1.0f)
        ovUITextEffect::SetCurrentRenderHandler(m_textEffect);
    else
        ovUITextEffect::SetCurrentRenderHandler(nullptr);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
        device->SetRenderState(spRenderState_DitherMatrixType, 1);
    m_style.SetColor(colour);
    m_text.SetStyle(m_style);
    m_text.RenderImmediate(text, position, 0.0f);
    if (device != nullptr)
        device->SetRenderState(spRenderState_DitherMatrixType, 0);
    // The handler is shared by all text controls, so it is cleared before another one draws.
    ovUITextEffect::SetCurrentRenderHandler(nullptr);
}

void ovUITextControl::SimpleGlyphRenderCallBack(float x0, float y0, float x1, float y1, float u0, float v0,
                                                float u1, float v1)
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Add);
    spxText2D::DefaultGlyphRenderCallback(x0, y0, x1, y1, u0, v0, u1, v1);
}
