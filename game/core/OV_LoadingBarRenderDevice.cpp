/*
 * Carries out the loading bar's drawing calls on the engine: device rectangles for the logos and
 * bracket, immediate mode for the bar, and a text control for the text. Frames are nested, with
 * immediate mode opened inside the device's frame. Images are handed out as pointers to entries of
 * a small slot table, which link a size to the archive's texture until ReleaseImage clears them.
 * StartText and StopText must enclose the use of the text calls.
 */
#include "game/core/OV_LoadingBarRenderDevice.h"

#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include <cstdio>

namespace
{

// A packed colour (alpha, red, green, blue bytes from the top) as four floats.
spColor Unpack(uint32_t packed)
{
    const auto channel = [packed](int shift)
    { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    // spColor takes red, green, blue, alpha, so the top byte goes last: 0xFF360917 gives a red of
    // 54 / 255 and an alpha of 1.
    return spColor(channel(16), channel(8), channel(0), channel(24));
}

} // namespace

ovLoadingBarRenderDevice::ovLoadingBarRenderDevice(spRenderDeviceBase& device) : m_device(device) {}

ovLoadingBarRenderDevice::~ovLoadingBarRenderDevice()
{
    StopText();
}

void ovLoadingBarRenderDevice::GetScreenSize(int& width, int& height)
{
    const spDisplayModeInfo mode = m_device.GetDisplayModeInfo(-1);
    width = mode.m_width;
    height = mode.m_height;
}

void ovLoadingBarRenderDevice::SetDisableClear(bool disable)
{
    g_hackDisableClear = disable;
}

void ovLoadingBarRenderDevice::StartText(const char* fontName)
{
    StopText();
    // The copy serves both loading and unloading, so the two names match even when a long name is
    // cut to 31 characters.
    std::snprintf(m_fontName, sizeof(m_fontName), "%s", fontName);
    m_font = spxFontManager::LoadFont(m_fontName);
    m_text.Startup(m_device, m_font);
}

void ovLoadingBarRenderDevice::StopText()
{
    // The text control uses the font, so it goes first; the two tests let StopText run with
    // nothing started, as StartText and the destructor may do.
    if (m_text.HasBeenStarted())
        m_text.Shutdown();
    if (m_font != nullptr)
        spxFontManager::UnloadFont(m_fontName);
    m_font = nullptr;
    m_fontName[0] = '\0';
}

int ovLoadingBarRenderDevice::GetTextWidth(const char* text)
{
    return static_cast<int>(m_text.GetWidthInPixels(text));
}

void ovLoadingBarRenderDevice::RenderText(const char* text, float x, float y, uint32_t color)
{
    m_text.Render(text, mlVector2D(x, y), Unpack(color));
}

const ovLoadingBarDevice::Image* ovLoadingBarRenderDevice::AcquireImage(const char* name)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    spTexture* texture = archive != nullptr ? archive->GetTexture(name) : nullptr;
    if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        return nullptr;
    // The slot's address is the handle the caller keeps; with all four taken the result is null.
    for (TextureImage& image : m_images)
    {
        if (image.m_texture != nullptr)
            continue;
        image.m_texture = texture;
        image.width = texture->GetWidth();
        image.height = texture->GetHeight();
        return &image;
    }
    return nullptr;
}

void ovLoadingBarRenderDevice::ReleaseImage(const Image* image)
{
    // The archive keeps its textures; the slot is free again.
    for (TextureImage& slot : m_images)
    {
        // A null or unknown pointer matches no slot and changes nothing.
        if (&slot == image)
            slot = TextureImage();
    }
}

void ovLoadingBarRenderDevice::BeginFrame()
{
    m_device.BeginFrame();
    spImmediate::Begin();
    ApplyBaseState();
}

void ovLoadingBarRenderDevice::EndFrame()
{
    spImmediate::End();
    m_device.EndFrame();
}

void ovLoadingBarRenderDevice::ApplyBaseState()
{
    ovRenderStateManager::ApplyBaseState();
}

void ovLoadingBarRenderDevice::SetTexture(const Image* image)
{
    // Stays null for a null image or a slot already released, so the stage is then set to no
    // texture.
    const spTexture* texture = nullptr;
    for (const TextureImage& slot : m_images)
    {
        if (&slot == image)
            texture = slot.m_texture;
    }
    m_device.SetTexture(0, texture);
}

void ovLoadingBarRenderDevice::SetRenderState(int state, int value)
{
    m_device.SetRenderState(static_cast<spRenderState>(state), value);
}

void ovLoadingBarRenderDevice::RenderRect(float x0, float y0, float x1, float y1, uint32_t color, float u0,
                                          float v0, float u1, float v1)
{
    m_device.RenderRect(spScreenVertex{x0, y0, color, u0, v0}, spScreenVertex{x1, y1, color, u1, v1});
}

void ovLoadingBarRenderDevice::RenderImmediateRect(float x0, float y0, float x1, float y1, uint32_t color)
{
    // Set on each call, so the rectangle does not depend on the texture or blend mode of earlier
    // immediate drawing.
    spImmediate::SetTexture(nullptr);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Opaque);
    spImmediate::RenderRect(spScreenVertex{x0, y0, color, 0.0f, 0.0f},
                            spScreenVertex{x1, y1, color, 0.0f, 0.0f});
}
