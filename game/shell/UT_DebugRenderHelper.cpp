/*
 * Draws formatted text and a pointer arrow straight to the display, in pixels with y up. The state
 * is static and shared: one text object, one style and the scene display, set by Startup and
 * dropped by Shutdown. The text object doubles as the started flag, so Print draws nothing before
 * Startup or after Shutdown, while the pointer needs only a render device.
 */
#include "game/shell/UT_DebugRenderHelper.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_Text2D.h"

#include <cstdarg>
#include <cstdio>

namespace
{

constexpr int c_printBytes = 1024;

void DefaultMaterialAndNoTexture(spRenderDeviceBase* device)
{
    device->SetMaterial(spMaterialDefault);
    device->SetTexture(0, nullptr);
}

} // namespace

spSceneDisplay* utDebugRenderHelper::s_sceneDisplay = nullptr;
spxText2D* utDebugRenderHelper::s_text = nullptr;
spxText2DStyle* utDebugRenderHelper::s_style = nullptr;

void utDebugRenderHelper::Startup(spSceneDisplay* sceneDisplay)
{
    // Returning before the assignment means a repeated call also keeps the first scene display.
    if (s_text != nullptr)
        return;
    s_sceneDisplay = sceneDisplay;
    s_text = new spxText2D(spxFontManager::LoadFont(c_fontName));
    s_style = new spxText2DStyle;
    s_style->SetSizeScale(1.0f);
    s_text->SetStyle(*s_style);
}

void utDebugRenderHelper::Shutdown()
{
    if (s_text == nullptr)
        return;
    // The text object goes before its font is released. Nulling it makes a second Shutdown return
    // early and lets Startup run again.
    delete s_text;
    s_text = nullptr;
    delete s_style;
    s_style = nullptr;
    spxFontManager::UnloadFont(c_fontName);
    s_sceneDisplay = nullptr;
}

void utDebugRenderHelper::Print(float x, float y, const spColor& colour, bool fromTop, const char* format,
                                ...)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (s_text == nullptr || device == nullptr)
        return;
    char text[c_printBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    s_style->SetColor(colour);
    s_text->SetStyle(*s_style);
    // Drawing takes y up from the bottom: on a display 448 high, 20 from the top becomes 428.
    if (fromTop)
        y = static_cast<float>(device->GetDisplayModeInfo(-1).m_height) - y;
    s_text->RenderImmediate(text, mlVector2D(x, y), 0.0f);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    DefaultMaterialAndNoTexture(device);
}

void utDebugRenderHelper::RenderMousePointer(const mlVector2D& position)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (position.x < 0.0f || position.y < 0.0f || device == nullptr)
        return;
    DefaultMaterialAndNoTexture(device);
    spImmediate::SetTexture(nullptr);
    const float x = position.x;
    const float y = position.y;
    const uint32_t white = spColorToPacked(spColorWhite);
    // With y up the arrow hangs below its tip: a position of (100, 200) puts the other corners at
    // (100, 183) and (112, 188).
    spImmediate::RenderTriangle(spScreenVertex{x, y, white, 0.0f, 0.0f},
                                spScreenVertex{x, y - 17.0f, white, 0.0f, 0.0f},
                                spScreenVertex{x + 12.0f, y - 12.0f, white, 0.0f, 0.0f});
    spImmediate::SetLineColor(spColorWhite);
    spImmediate::RenderLine(x, y, x + 11.0f, y - 24.0f);
    spImmediate::RenderLine(x, y, x + 10.0f, y - 25.0f);
    spImmediate::SetLineColor(spColorGrey);
}
