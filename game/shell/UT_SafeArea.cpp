/*
 * Outlines two screen margins as line rectangles, scaled from the current display mode so that
 * they fit any resolution.
 */
#include "game/shell/UT_SafeArea.h"

#include "render/device/SP_RenderDevice.h"

namespace
{

constexpr uint32_t c_green = 0xFF00FF00u;
constexpr uint32_t c_blue = 0xFF0000FFu;

// Draws a closed loop of four lines, each starting at the corner where the last one ended.
void RenderFrame(spRenderDeviceBase& device, float left, float top, float right, float bottom,
                 uint32_t colour)
{
    const spScreenVertex topLeft{left, top, colour, 0.0f, 0.0f};
    const spScreenVertex topRight{right, top, colour, 0.0f, 0.0f};
    const spScreenVertex bottomRight{right, bottom, colour, 0.0f, 0.0f};
    const spScreenVertex bottomLeft{left, bottom, colour, 0.0f, 0.0f};
    device.RenderLine2D(topLeft, topRight);
    device.RenderLine2D(topRight, bottomRight);
    device.RenderLine2D(bottomRight, bottomLeft);
    device.RenderLine2D(bottomLeft, topLeft);
}

} // namespace

void utSafeArea::RenderSafeArea()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    const float w = static_cast<float>(mode.m_width);
    const float h = static_cast<float>(mode.m_height);
    device->SetRenderState(spRenderState_PixelBlendMode, 0);
    // At 640 by 480 green runs from (16, 32.16) to (624, 447.84) and blue from (40, 30) to (600,
    // 450). Green is the wider and blue the taller, so the two outlines cross and neither encloses
    // the other.
    RenderFrame(*device, 0.025f * w, 0.067f * h, 0.975f * w, 0.933f * h, c_green);
    RenderFrame(*device, 0.0625f * w, 0.0625f * h, 0.9375f * w, 0.9375f * h, c_blue);
}
