/*
 * Runs an effect's progress over its duration and recolours or repeats glyphs as they are drawn.
 * The static handler passes each glyph to the current effect, which changes the shared text colour
 * and then calls the default glyph drawing. Update does not stop a finished effect: it stays
 * running at its end value until StopEffect.
 */
#include "ui/OV_UITextEffect.h"

#include "ui/OV_UISystem.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_Text2D.h"

#include <cstdint>

ovUITextEffect* ovUITextEffect::s_currRenderHandler = nullptr;

namespace
{

void SetAdditive()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Add);
}

} // namespace

void ovUITextEffect::StartEffect(bool backwards)
{
    m_running = true;
    m_reverse = backwards;
    m_progress = backwards ? 1.0f : 0.0f;
}

void ovUITextEffect::StopEffect()
{
    // Outside the range 0 to 1, so the percentage means something only while the effect runs.
    m_progress = -1.0f;
    m_running = false;
}

void ovUITextEffect::Update(float dt)
{
    if (!m_running)
        return;
    if (m_duration <= 0.0f)
    {
        m_progress = m_reverse ? 0.0f : 1.0f;
        return;
    }
    if (m_reverse)
    {
        // With a duration of 2, a dt of 0.5 moves the progress by 0.25.
        m_progress -= dt / m_duration;
        if (m_progress < 0.0f)
            m_progress = 0.0f;
    }
    else
    {
        m_progress += dt / m_duration;
        if (m_progress > 1.0f)
            m_progress = 1.0f;
    }
}

void ovUITextEffect::GlyphRenderHandler(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                        float v1)
{
    if (s_currRenderHandler != nullptr)
    {
        s_currRenderHandler->RenderGlyph(x0, y0, x1, y1, u0, v0, u1, v1);
        return;
    }
    SetAdditive();
    spxText2D::DefaultGlyphRenderCallback(x0, y0, x1, y1, u0, v0, u1, v1);
}

void ovUITextEffectMotionBlur::RenderGlyph(float x0, float y0, float x1, float y1, float u0, float v0,
                                           float u1, float v1)
{
    SetAdditive();
    const float p = m_progress;
    const float k = 1.0f - p;
    // Replaces the text's own colour and fades to black as the copies spread. At progress 0.5 the
    // grey is 0.0625, packed as 15, and the copies lie 0, 4, 8 and so on to 20 pixels to either
    // side.
    const float grey = 0.25f * k * k;
    g_textColorTest = ovUISystem::PackColour(spColor(grey, grey, grey, spColorWhite.a));
    for (int i = 0; i < 6; ++i)
    {
        const float offset = 8.0f * static_cast<float>(i) * p;
        spxText2D::DefaultGlyphRenderCallback(x0 - offset, y0, x1 - offset, y1, u0, v0, u1, v1);
        spxText2D::DefaultGlyphRenderCallback(x0 + offset, y0, x1 + offset, y1, u0, v0, u1, v1);
    }
}

void ovUITextEffectFaded::RenderGlyph(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                                      float v1)
{
    const uint32_t own = g_textColorTest;
    constexpr float c_byte = 1.0f / 255.0f;
    const float r = static_cast<float>(own >> 16 & 0xFFu) * c_byte;
    const float g = static_cast<float>(own >> 8 & 0xFFu) * c_byte;
    const float b = static_cast<float>(own & 0xFFu) * c_byte;
    float half = 320.0f;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        half = static_cast<float>(device->GetDisplayModeInfo(-1).m_width) / 2.0f;
    // One factor for the whole glyph, taken from its left edge: on a display 1280 wide it is 1 up
    // to 640, 0.5 at 960 and 0 at 1280.
    const float factor = x0 < half ? 1.0f : 1.0f - (x0 - half) / half;
    SetAdditive();
    g_textColorTest = ovUISystem::PackColour(spColor(factor * r, factor * g, factor * b, 1.0f));
    spxText2D::DefaultGlyphRenderCallback(x0, y0, x1, y1, u0, v0, u1, v1);
    // The next glyph starts from the text's own colour.
    g_textColorTest = own;
}
