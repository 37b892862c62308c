/*
 * Draws each frame into a buffer that is not on display and then shows it, either by alternating
 * two display-sized buffers or by reducing one large back buffer into two alternating front
 * buffers. The base class holds the frame state: derived BeginFrame methods refresh it first, and
 * derived EndFrame methods clear the in-frame flag last. The scene is drawn between the two calls,
 * and EndFrame then runs the finishing passes through spRenderSurfaceUtility, where copies,
 * resampling and smoothing all end in BlendSurfaceRect as one textured rectangle. ConvolveSurface
 * hands its shift and alpha to ResampleSurface through static members, and the passes leave device
 * render states changed rather than restoring them.
 */
#include "render/device/SP_RenderSchemes.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/SP_VideoMemory.h"

// Screen offset the default scheme applies on display field 1 while jitter is on; on other fields
// the offset is 0.
float g_interlaceOffset = 0.25f;
bool g_enableScanMask = true;
bool g_enableScanMaskImproved = false;
// Compared with 1 on display field 1 and with 0 on any other field. A value other than 0 or 1
// never matches, which leaves just the improved branch of the smoothing.
int g_scanMaskField = 0;
bool g_supersamplingForceHalving = false;

// While this is set, ResampleSurface uses the forced offsets instead of its own and blends with
// s_resampleAlpha, and CopySurface blends with that alpha too. ConvolveSurface sets it and clears
// it again; left on, ordinary opaque copies would become alpha blends.
bool spRenderSurfaceUtility::s_forcedOffset = false;
float spRenderSurfaceUtility::s_forcedOffsetX = 0.0f;
float spRenderSurfaceUtility::s_forcedOffsetY = 0.0f;
float spRenderSurfaceUtility::s_resampleAlpha = 0.5f;
float spRenderSurfaceUtility::s_debugOffsetX = 0.0f;
bool spRenderSurfaceUtility::s_forceBilinear = false;

namespace
{

int s_schemeCounter = 0;
// Render value that the default scheme's EndFrame reads as the alpha of the previous frame; zero
// or less skips that blend.
constexpr auto c_frameBlendValue = static_cast<spRenderValue>(19);

spRenderDeviceBase* Device()
{
    return spRenderDeviceBase::GetInstance();
}

spFrameBuffer* NewFrameBuffer(int width, int height, int bits, const char* name,
                              spVideoObjectAllocationContext* context = nullptr)
{
    // The downcast is unchecked, so the surface type passed here must match the class being cast
    // to.
    auto* surface = static_cast<spFrameBuffer*>(
        Device()->CreateRenderSurface(width, height, bits, spRenderSurfaceType_FrameBuffer, context));
    surface->SetName(name);
    return surface;
}

spDepthBuffer* NewDepthBuffer(int width, int height, int bits,
                              spVideoObjectAllocationContext* context = nullptr)
{
    return static_cast<spDepthBuffer*>(
        Device()->CreateRenderSurface(width, height, bits, spRenderSurfaceType_DepthBuffer, context));
}

float FilterOffset(int filter)
{
    // Indexed by spRenderSurfaceSamplingFilter, so the order must follow that enum; a value
    // outside 0 to 4 means no shift.
    constexpr float c_offsets[5] = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f};
    return filter >= 0 && filter < 5 ? c_offsets[filter] : 0.0f;
}

float SamplingScale(int scale)
{
    return scale == spRenderSurfaceSamplingScale_Half  ? 0.5f
           : scale == spRenderSurfaceSamplingScale_Two ? 2.0f
                                                       : 1.0f;
}

} // namespace

// The base.

spRenderScheme::spRenderScheme() : spRenderScheme(Device() != nullptr ? Device()->GetDisplayMode() : 0) {}

// The number goes up with every scheme made and is not reused. The partition is declared before
// the name and so is built first, which is why it gets its name in the body.
spRenderScheme::spRenderScheme(int displayMode)
    : m_partition(new spVideoMemoryPartition(Device() != nullptr ? Device()->GetVideoPartition() : nullptr)),
      m_name(kswFormatString("RenderScheme #%d", ++s_schemeCounter)), m_displayMode(displayMode)
{
    m_partition->SetName(m_name.c_str());
}

spRenderScheme::~spRenderScheme()
{
    // Derived destructors have already run and deleted their surfaces through the device, so the
    // partition goes after everything the scheme created while it was current.
    delete m_partition;
    if (Device() != nullptr && Device()->GetRenderScheme() == this)
        Device()->SetRenderScheme(nullptr);
}

void spRenderScheme::SetName(const char* name)
{
    m_name = name;
    m_partition->SetName(name);
}

// Derived schemes call this before anything else, because the default scheme picks its jitter from
// the m_displayField read here.
void spRenderScheme::BeginFrame()
{
    m_inFrame = 1;
    const spFramePipelineStatus status = Device()->GetFramePipelineStatus();
    m_displayField = static_cast<int32_t>(status.m_displayFieldType);
    m_refreshCount = status.m_displayRefreshCount;
    ++m_frameCount;
}

void spRenderScheme::EndFrame()
{
    m_inFrame = 0;
}

// The default scheme.

spDefaultRenderScheme::spDefaultRenderScheme(int width, int height, int colourBits, int depthBits)
{
    SetName("DefaultScheme");
    spRenderDeviceBase* device = Device();
    // The scheme's partition is the device's current one just while the surfaces are created.
    // ShrinkToFit comes after the last of them, so new surfaces belong before it.
    device->SetVideoPartition(m_partition);
    m_frameBuffer[0] = NewFrameBuffer(width, height, colourBits, "FrameBuffer0");
    m_frameBuffer[1] = NewFrameBuffer(width, height, colourBits, "FrameBuffer1");
    m_depthBuffer = NewDepthBuffer(width, height, depthBits);
    m_frameBuffer[0]->SetDepthBuffer(m_depthBuffer);
    m_frameBuffer[1]->SetDepthBuffer(m_depthBuffer);
    // Starting at buffer 1 makes the first BeginFrame show buffer 1 and draw into buffer 0.
    m_current = m_frameBuffer[1];
    device->SetVideoPartition(nullptr);
    m_partition->ShrinkToFit();
}

spDefaultRenderScheme::~spDefaultRenderScheme()
{
    spRenderDeviceBase* device = Device();
    device->DeleteRenderSurface(m_depthBuffer);
    device->DeleteRenderSurface(m_frameBuffer[1]);
    device->DeleteRenderSurface(m_frameBuffer[0]);
}

void spDefaultRenderScheme::BeginFrame()
{
    spRenderScheme::BeginFrame();
    spRenderDeviceBase* device = Device();
    const int jitter = device->GetRenderState(spRenderState_AntialiasJitterType);
    if (jitter != 0)
    {
        // Jitter type 1 shifts both axes, any other nonzero type shifts y alone. With the default
        // 0.25, field 1 gets (0.25, 0.25) for type 1 and (0, 0.25) for the others.
        const float offset = m_displayField == 1 ? g_interlaceOffset : 0.0f;
        device->SetRenderValue(spRenderValue_ScreenOffsetX, jitter == 1 ? offset : 0.0f);
        device->SetRenderValue(spRenderValue_ScreenOffsetY, offset);
        device->SetRenderOption(spRenderOption_ScreenSpaceTransform, true);
    }
    else
    {
        device->SetRenderValue(spRenderValue_ScreenOffsetX, 0.0f);
        device->SetRenderValue(spRenderValue_ScreenOffsetY, 0.0f);
        device->SetRenderOption(spRenderOption_ScreenSpaceTransform, false);
    }
    // m_current still names the buffer finished last frame, so it must go to the display before
    // the swap; after the swap it names the buffer about to be drawn.
    device->SetDisplayTarget(m_current);
    m_current = m_current == m_frameBuffer[0] ? m_frameBuffer[1] : m_frameBuffer[0];
    m_current->BeginFrame();
}

void spDefaultRenderScheme::EndFrame()
{
    spRenderDeviceBase* device = Device();
    m_current->EndFrame();
    device->SetRenderOption(spRenderOption_ScreenSpaceTransform, false);

    // The finishing passes run in a second BeginFrame and EndFrame pair on the same buffer, with
    // no depth buffer attached. It is attached again afterwards, since the scene needs it the next
    // time this buffer is drawn.
    m_current->SetDepthBuffer(nullptr);
    m_current->BeginFrame();
    device->SetRenderOption(spRenderOption_DepthWrite, false);
    device->SetRenderOption(spRenderOption_DepthTest, false);
    device->SetRenderState(spRenderState_DitherMatrixType, 2);

    const float blend = device->GetRenderValue(c_frameBlendValue);
    if (blend > 0.0f)
    {
        // The two buffers alternate, so the other one holds the previous frame. A blend of 0.25
        // becomes a vertex alpha of 63 (63.75 cut down).
        spFrameBuffer* other = m_current == m_frameBuffer[0] ? m_frameBuffer[1] : m_frameBuffer[0];
        spRenderSurfaceUtility::BlendSurfaceRect(other, m_current, other->GetDeviceRect(),
                                                 m_current->GetDeviceRect(), spPixelBlendMode_Alpha, blend);
    }

    if (device->GetRenderState(spRenderState_AntialiasJitterType) != 0 && g_enableScanMask)
    {
        // ConvolveSurface turns these weights into a shift of -2 and an alpha of 0.5. Axis 3 is
        // not 1, so the shift is vertical: each line is mixed equally with one two lines away,
        // which belongs to the same field.
        const float weights[3] = {0.5f, 0.0f, 0.5f};
        if ((m_displayField == 1 ? 1 : 0) == g_scanMaskField)
        {
            // The mask stays in force until it is set back to 0, so it must be cleared before
            // anything else draws.
            spRenderSchemeSetScanMask(2);
            spRenderSurfaceUtility::ConvolveSurface(m_current, m_current, 1, 3, weights);
            spRenderSchemeSetScanMask(0);
        }
        else if (g_enableScanMaskImproved)
        {
            spRenderSchemeSetScanMask(3);
            spRenderSurfaceUtility::ConvolveSurface(m_current, m_current, 1, 3, weights);
            spRenderSurfaceUtility::ConvolveSurface(m_current, m_current, 1, 3, weights);
            spRenderSchemeSetScanMask(0);
        }
    }

    m_current->EndFrame();
    m_current->SetDepthBuffer(m_depthBuffer);
    device->SetDisplayTarget(m_current);
    device->SetRenderOption(spRenderOption_ScreenSpaceTransform, true);
    spRenderScheme::EndFrame();
}

// The roles swap in BeginFrame, not in EndFrame: between frames, status 1 is still the buffer just
// finished and already handed to the display.
spFrameBuffer* spDefaultRenderScheme::GetFrameBuffer(int status)
{
    switch (status)
    {
    case 0:
        return m_current == m_frameBuffer[0] ? m_frameBuffer[1] : m_frameBuffer[0];
    case 1:
        return m_current;
    default:
        return nullptr;
    }
}

// The supersampling scheme.

spSupersamplingRenderScheme::spSupersamplingRenderScheme(int width, int height, int highResColourBits,
                                                         int frontColourBits, int depthBits, float scaleX,
                                                         float scaleY)
    : m_scale{scaleX, scaleY}
{
    // Sizes are cut down to whole pixels: a width of 641 at a scale of 1.5 gives 961.
    const auto w = static_cast<int>(static_cast<float>(width) * scaleX);
    const auto h = static_cast<int>(static_cast<float>(height) * scaleY);
    SetName("SupersamplingScheme");
    spRenderDeviceBase* device = Device();
    device->SetVideoPartition(m_partition);
    m_backBuffer = NewFrameBuffer(w, h, highResColourBits, "HiResBackBuffer");
    m_frontBuffer[0] = NewFrameBuffer(width, height, frontColourBits, "FrontBuffer0");
    m_depthBuffer[0] = NewDepthBuffer(w, h, depthBits);
    m_depthBuffer[0]->SetName("HiResDepthBuffer0");
    // Depth buffer 1 is requested at the start of front buffer 0, so front buffer 0 must exist
    // first. The two are treated as overlapping: BeginFrame picks this depth buffer only for
    // frames whose target is front buffer 0, when front buffer 1 is the one on display.
    spVideoObjectAllocationContext overFront{m_frontBuffer[0], spVideoObjectAllocationContext::c_atStart, 2};
    m_depthBuffer[1] = NewDepthBuffer(w, h, depthBits, &overFront);
    m_depthBuffer[1]->SetName("HiResDepthBuffer1");
    m_frontBuffer[1] = NewFrameBuffer(width, height, frontColourBits, "FrontBuffer1");
    m_frontIndex = 0;
    m_partition->ShrinkToFit();
    device->SetVideoPartition(nullptr);
}

spSupersamplingRenderScheme::~spSupersamplingRenderScheme()
{
    spRenderDeviceBase* device = Device();
    device->DeleteRenderSurface(m_depthBuffer[0]);
    device->DeleteRenderSurface(m_depthBuffer[1]);
    device->DeleteRenderSurface(m_frontBuffer[0]);
    device->DeleteRenderSurface(m_frontBuffer[1]);
    device->DeleteRenderSurface(m_backBuffer);
}

void spSupersamplingRenderScheme::BeginFrame()
{
    spRenderScheme::BeginFrame();
    spRenderDeviceBase* device = Device();
    // Index 0 takes depth buffer 1 and index 1 takes depth buffer 0. Pairing them the other way
    // would draw depth over front buffer 0 while it is being shown.
    m_backBuffer->SetDepthBuffer(m_depthBuffer[m_frontIndex == 1 ? 0 : 1]);
    device->SetRenderOption(spRenderOption_ScreenSpaceTransform, true);
    m_backBuffer->SetPixelScale(m_scale[0], m_scale[1]);
    m_backBuffer->BeginFrame();
    device->SetRenderOption(spRenderOption_DepthWrite, false);
    device->SetRenderOption(spRenderOption_DepthTest, false);
    device->SetRenderOption(spRenderOption_DepthWrite, true);
    device->SetRenderOption(spRenderOption_DepthTest, true);
}

void spSupersamplingRenderScheme::EndFrame()
{
    spRenderDeviceBase* device = Device();
    m_backBuffer->EndFrame();
    m_backBuffer->SetPixelScale(1.0f, 1.0f);
    // The target may overlap the depth buffer of this frame, so it is written only after the back
    // buffer's EndFrame, when the scene no longer needs depth.
    spFrameBuffer* target = GetFrameBuffer(0);
    device->SetRenderState(spRenderState_DitherMatrixType, 2);
    if (g_supersamplingForceHalving)
    {
        target->BeginFrame();
        spRenderSurfaceUtility::ResampleSurface(
            m_backBuffer, target, spRenderSurfaceSamplingFilter_None, spRenderSurfaceSamplingFilter_PlusHalf,
            spRenderSurfaceSamplingScale_One, spRenderSurfaceSamplingScale_Half);
        target->EndFrame();
    }
    else
    {
        spRenderSurfaceUtility::CopySurface(m_backBuffer, target);
    }
    device->SetDisplayTarget(GetFrameBuffer(0));
    // Flipped only after the display target is set, because GetFrameBuffer(0) depends on the
    // index.
    m_frontIndex ^= 1;
    spRenderScheme::EndFrame();
}

spFrameBuffer* spSupersamplingRenderScheme::GetFrameBuffer(int status)
{
    switch (status)
    {
    case 0:
        return m_frontBuffer[m_frontIndex == 1 ? 1 : 0];
    case 1:
        return m_backBuffer;
    default:
        return nullptr;
    }
}

// The attached buffer changes from frame to frame, so fetch it again after each BeginFrame.
spDepthBuffer* spSupersamplingRenderScheme::GetDepthBuffer()
{
    return m_backBuffer->GetDepthBuffer();
}

// Surface utility.

void spRenderSurfaceUtility::BlendSurfaceRect(spRenderSurface* source, spRenderSurface* destination,
                                              const spDeviceRect& sourceRect,
                                              const spDeviceRect& destinationRect, int pixelBlend,
                                              float alpha)
{
    spRenderDeviceBase* device = Device();
    device->SetTexture(0, source->GetTexture());
    device->SetRenderState(spRenderState_PixelBlendMode, pixelBlend);
    // Opens the destination only when the caller has not, and closes only what it opened, so it
    // can be used inside a running frame.
    const bool began = !destination->IsRendering();
    if (began)
        destination->BeginFrame();
    float su = 1.0f;
    float sv = 1.0f;
    source->GetPixelTextureScale(su, sv);
    // White with the alpha in the top byte: 1.0 gives 255 and 0.5 gives 127. Alpha must lie within
    // 0 to 1, as larger values wrap in the mask.
    const uint32_t colour =
        0x00FFFFFFu | (static_cast<uint32_t>(static_cast<int>(255.0f * alpha) & 255) << 24);
    const spScreenVertex corner0{destinationRect.x0, destinationRect.y0, colour, sourceRect.x0 * su,
                                 sourceRect.y0 * sv};
    const spScreenVertex corner1{destinationRect.x1, destinationRect.y1, colour, sourceRect.x1 * su,
                                 sourceRect.y1 * sv};
    device->RenderRect(corner0, corner1);
    if (began)
        destination->EndFrame();
}

// Opens the destination without checking IsRendering, so call it outside the destination's frame.
void spRenderSurfaceUtility::CopySurface(spRenderSurface* source, spRenderSurface* destination)
{
    spRenderDeviceBase* device = Device();
    destination->BeginFrame();
    const spDeviceRect sourceRect = source->GetDeviceRect();
    const spDeviceRect destinationRect = destination->GetDeviceRect();
    device->SetRenderState(spRenderState_TextureBlendMode, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    if (s_forcedOffset)
        BlendSurfaceRect(source, destination, sourceRect, destinationRect, spPixelBlendMode_Alpha,
                         s_resampleAlpha);
    else
        BlendSurfaceRect(source, destination, sourceRect, destinationRect, spPixelBlendMode_Opaque, 1.0f);
    destination->EndFrame();
}

void spRenderSurfaceUtility::ResampleSurface(spRenderSurface* source, spRenderSurface* destination,
                                             int filterX, int filterY, int scaleX, int scaleY)
{
    spRenderDeviceBase* device = Device();
    const spDeviceRect destinationRect = destination->GetDeviceRect();
    // The source rectangle comes from the destination's size, not the source's: coordinates are
    // divided by the scale and then shifted. At Half, destination x 100 reads source x 200 plus
    // the offset.
    spDeviceRect sourceRect = destinationRect;
    float offsetX = FilterOffset(filterX);
    float offsetY = FilterOffset(filterY);
    const float sx = SamplingScale(scaleX);
    const float sy = SamplingScale(scaleY);
    if (sx == 0.5f)
        offsetX -= 0.5f;
    if (sy == 0.5f)
        offsetY -= 0.5f;
    if (s_forcedOffset)
    {
        offsetX = s_forcedOffsetX;
        offsetY = s_forcedOffsetY;
    }
    sourceRect.x0 /= sx;
    sourceRect.x1 /= sx;
    sourceRect.y0 /= sy;
    sourceRect.y1 /= sy;
    sourceRect.Translate(offsetX + s_debugOffsetX, offsetY);
    const bool began = !destination->IsRendering();
    if (began)
        destination->BeginFrame();
    // Linear filtering needs a half-pixel filter on either axis and no doubling, unless it is
    // forced. The filter arguments still decide this when the offsets are forced, which is why
    // ConvolveSurface passes 3 for one axis.
    const bool halfFilter = filterX == 3 || filterX == 4 || filterY == 3 || filterY == 4;
    const bool bilinear = s_forceBilinear || (sx != 2.0f && sy != 2.0f && halfFilter);
    device->SetRenderState(spRenderState_TextureFilterMode, bilinear ? 1 : 0);
    device->SetRenderOption(spRenderOption_DepthWrite, true);
    device->SetRenderOption(spRenderOption_DepthTest, true);
    device->SetRenderOption(spRenderOption_DepthWrite, false);
    device->SetRenderOption(spRenderOption_DepthTest, false);
    device->SetRenderState(spRenderState_TextureBlendMode, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    BlendSurfaceRect(source, destination, sourceRect, destinationRect,
                     s_forcedOffset ? spPixelBlendMode_Alpha : spPixelBlendMode_Opaque,
                     s_forcedOffset ? s_resampleAlpha : 1.0f);
    device->SetRenderState(spRenderState_TextureFilterMode, 1);
    if (began)
        destination->EndFrame();
}

// Works in place on the source; the destination and count arguments are ignored.
void spRenderSurfaceUtility::ConvolveSurface(spRenderSurface* source, spRenderSurface*, int, int axis,
                                             const float* weights)
{
    s_forcedOffset = true;
    // One shifted, filtered read stands for weights 1 and 2 together, and the image already there
    // stands for weight 0. Weights 0.25, 0.5, 0.25 give a shift of about -1.33 and an alpha of
    // 0.75. Weights 1 and 2 must not add up to zero, as the sum is a divisor.
    const float offset = -2.0f + weights[1] / (weights[1] + weights[2]);
    s_forcedOffsetX = axis == 1 ? offset : 0.0f;
    s_forcedOffsetY = axis == 1 ? 0.0f : offset;
    s_resampleAlpha = (weights[1] + weights[2]) / (weights[0] + weights[1] + weights[2]);
    spRenderDeviceBase* device = Device();
    device->SetRenderState(spRenderState_PixelBlendMode, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, 2);
    if (axis == 1)
        ResampleSurface(source, source, 0, 3, spRenderSurfaceSamplingScale_One,
                        spRenderSurfaceSamplingScale_One);
    else
        ResampleSurface(source, source, 3, 0, spRenderSurfaceSamplingScale_One,
                        spRenderSurfaceSamplingScale_One);
    s_forcedOffset = false;
}
