#include "game/materials/OV_RenderSurfaceUtil.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"

namespace
{

constexpr int c_psmShift = 24;    // FRAME's pixel format
constexpr int c_texPsmShift = 20; // TEX0's pixel format
constexpr int c_texWidthShift = 26;
constexpr int c_texHeightShift = 30;
// A 32-bit page of the GS memory, in pixels.
constexpr int c_pageWidth = 64;
constexpr int c_pageHeight = 32;

// The exponent of the least power of two at least n (n >= 1).
uint64_t Log2Above(int n)
{
    uint64_t log = 0;
    while ((1 << log) < n)
        ++log;
    return log;
}

uint64_t WithField(uint64_t value, int shift, uint64_t mask, uint64_t field)
{
    return (value & ~(mask << shift)) | (field & mask) << shift;
}

// One white rectangle over the surface, its texture upside down.
void DrawWhiteOver(const spRenderSurface& surface)
{
    const spScreenVertex corner0{0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 1.0f};
    const spScreenVertex corner1{static_cast<float>(surface.GetWidth()), static_cast<float>(surface.GetHeight()),
                                 0xFFFFFFFFu, 1.0f, 0.0f};
    spImmediate::RenderRect(corner0, corner1);
}

} // namespace

void ovRenderSurfaceUtil::FillBuffer(spRenderSurface& surface, uint32_t mask)
{
    spRenderDeviceBase& device = *spRenderDeviceBase::GetInstance();
    spRenderSurface* target = device.GetRenderTarget();
    const bool wasRendering = surface.IsRendering();
    if (!wasRendering)
        surface.BeginFrame();
    device.SetRenderOption(spRenderOption_DepthWrite, false);
    device.SetRenderOption(spRenderOption_DepthTest, false);
    device.SetTexture(0, nullptr);
    device.SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(mask));
    DrawWhiteOver(surface);
    device.SetTexture(0, nullptr);
    device.SetRenderOption(spRenderOption_DepthWrite, true);
    device.SetRenderOption(spRenderOption_DepthTest, true);
    device.SetRenderState(spRenderState_FrameBufferWriteMask, static_cast<int>(0xFFFFFFFFu));
    if (!wasRendering)
        surface.EndFrame();
    device.SetRenderTarget(target);
}

void ovRenderSurfaceUtil::MoveGreenToAlpha(spRenderSurface& source, spRenderSurface& destination)
{
    spRenderDeviceBase& device = *spRenderDeviceBase::GetInstance();
    const spDeviceRect rect = source.GetDeviceRect();
    spRenderSurface* target = device.GetRenderTarget();
    const bool wasRendering = destination.IsRendering();
    if (!wasRendering)
        destination.BeginFrame();
    // A 32-bit page of 64 x 32 pixels is a 16-bit page of 64 x 64 whose blocks are the 32-bit blocks
    // transposed: only over whole pages does every pixel's green half lie 8 columns left of its alpha
    // half. The surface owns whole pages, so the 16-bit view covers them all: for a surface of whole
    // pages that is its own width and twice its height.
    const int pagesAcross = (static_cast<int>(rect.x1 - rect.x0) + c_pageWidth - 1) / c_pageWidth;
    const int pagesDown = (static_cast<int>(rect.y1 - rect.y0) + c_pageHeight - 1) / c_pageHeight;
    const float viewWidth = static_cast<float>(pagesAcross * c_pageWidth);
    const float viewHeight = static_cast<float>(pagesDown * 2 * c_pageHeight);
    const int o = g_scissorOffset;
    const auto x0 = static_cast<uint64_t>(static_cast<int>(rect.x0) - o);
    const auto x1 = static_cast<uint64_t>(static_cast<int>(rect.x0 + viewWidth) - 1 + o);
    const auto y0 = static_cast<uint64_t>(static_cast<int>(rect.y0) - o);
    const auto y1 = static_cast<uint64_t>(static_cast<int>(rect.y0 + viewHeight) - 1 + o);
    SetGSRegister(gs::SCISSOR_1, (x0 & 0x7FF) | (x1 & 0x7FF) << 16 | (y0 & 0x7FF) << 32 | (y1 & 0x7FF) << 48);

    device.SetRenderOption(spRenderOption_DepthTest, false);
    device.SetRenderOption(spRenderOption_DepthWrite, false);
    const int filter = device.GetRenderState(spRenderState_TextureFilterMode);
    device.SetRenderState(spRenderState_TextureFilterMode, 0);
    device.SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    device.SetRenderState(spRenderState_TextureBlendMode, 1);
    device.SetRenderState(spRenderState_TextureClampMode, 3);
    device.SetRenderState(spRenderState_TextureFlipMode, 0);
    const uint64_t savedFrame = GetGSRegister(gs::FRAME_1);
    device.SetTexture(0, source.GetTexture());
    const uint64_t sourceTex0 = GetGSRegister(gs::TEX0_1);

    // The texture covers the view exactly, so that texels are pixels.
    const uint64_t widthLog = Log2Above(static_cast<int>(viewWidth));
    const uint64_t heightLog = Log2Above(static_cast<int>(viewHeight));
    const float su = 1.0f / static_cast<float>(1u << widthLog);
    const float sv = 1.0f / static_cast<float>(1u << heightLog);
    for (float x = 0.0f; x < viewWidth; x += 16.0f)
    {
        device.SetTexture(0, source.GetTexture());
        SetGSRegister(gs::PABE, 0);
        SetGSRegister(gs::TEXA, static_cast<uint64_t>(0x80) << 32);
        SetGSRegister(gs::FBA_1, 0);
        uint64_t tex0 = WithField(sourceTex0, c_texPsmShift, 0x3F, gs::PSMCT16);
        tex0 = WithField(tex0, c_texWidthShift, 0xF, widthLog);
        SetGSRegister(gs::TEX0_1, WithField(tex0, c_texHeightShift, 0xF, heightLog));
        // Only the upper byte of each 16-bit pixel is written.
        SetGSRegister(gs::FRAME_1, WithField(savedFrame, c_psmShift, 0x3F, gs::PSMCT16) |
                                       static_cast<uint64_t>(0x3FFF) << 32);
        SetGSRegister(gs::TEST_1, 0x30000);
        SetGSRegister(gs::ALPHA_1, 0x80000000A8ull);
        SetGSRegister(gs::TEXFLUSH, 0);
        const spScreenVertex corner0{rect.x0 + x + 8.0f, rect.y0, 0xFFFFFFFFu, x * su, 0.0f};
        const spScreenVertex corner1{rect.x0 + x + 16.0f, rect.y0 + viewHeight, 0xFFFFFFFFu, (x + 8.0f) * su,
                                     viewHeight * sv};
        const uint32_t savedDepth = g_depthConstant;
        g_depthConstant = 0;
        device.RenderRect(corner0, corner1);
        g_depthConstant = savedDepth;
    }
    SetGSRegister(gs::TEX0_1, sourceTex0);
    // The whole frame register, mask included: later 32-bit drawing must not keep the 16-bit mask.
    SetGSRegister(gs::FRAME_1, savedFrame);
    if (!wasRendering)
        destination.EndFrame();
    device.SetRenderTarget(target);
    if (filter == 0 || filter == 1)
        device.SetRenderState(spRenderState_TextureFilterMode, filter);
}
