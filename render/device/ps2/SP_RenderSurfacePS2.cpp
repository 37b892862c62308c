/*
 * Places frame buffers, depth buffers and texture surfaces in GS memory and prepares the register
 * values for drawing into them and showing them. A constructor works out the surface's formats and
 * page counts, allocates the pages, and only then builds the environments, which contain the base
 * page. BeginFrame loads the surface's drawing environment and EndFrame brings back the saved one,
 * so the two must be paired. Attaching a depth buffer rebuilds the environments over the same
 * memory.
 */
#include "render/device/ps2/SP_RenderSurfacePS2.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "support/KSW_Fatal.h"

#include "platform/lib/EE_Kernel.h"

#include <algorithm>

spGSRenderEnvironment g_renderEnvironment;
spGSRenderEnvironment g_renderEnvironmentSave;
// Starts at the 24-bit maximum, 2^24 - 1. BeginColourFrame replaces it when the target has a depth
// buffer, and EndFrame does not put the old value back.
float g_hwDepthMax = 16777215.0f;
spVideoObjectAllocationContext* g_videoAllocationContext = nullptr;

namespace
{

constexpr int c_pageBytes = 8192;
constexpr int c_blockBytes = 256;
// Frame and depth buffers are viewed through a texture of this fixed size, whatever their own
// size.
constexpr int c_textureViewSize = 1024;
constexpr int32_t c_contextFrameBuffer = 1;
constexpr int32_t c_contextDepthBuffer = 2;
constexpr int32_t c_contextTexture = 1 | 4;

// Rounds up, for a non-negative a and a positive b: 640 / 64 gives 10 and 641 / 64 gives 11.
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

// A GS page is 64 pixels wide, and its height follows from the pixel size: 32 rows at 4 bytes, 64
// rows at 2. Partly used pages count in full. A 640 x 448 surface takes 10 * 14 = 140 pages at 4
// bytes and 10 * 7 = 70 at 2.
int PageCount(int width, int height, int bytesPerPixel)
{
    const int pageHeight = c_pageBytes / (bytesPerPixel * 64);
    return CeilDiv(width, 64) * CeilDiv(height, pageHeight);
}

// Works on a copy, so the added flags do not leak into g_videoAllocationContext and the next
// surface made under it. Without a current context the default one is used.
spVideoObjectAllocationContext ContextWith(int32_t flags)
{
    static const spVideoObjectAllocationContext c_default{nullptr, spVideoObjectAllocationContext::c_above,
                                                          0};
    spVideoObjectAllocationContext context =
        g_videoAllocationContext != nullptr ? *g_videoAllocationContext : c_default;
    context.m_flags |= flags;
    return context;
}

// Returns null when the device has no such service; PlaceTextureView and DeleteTextureView accept
// that null, so a surface can exist without a view.
spTexture* CreateTextureView(int width, int height, int bits)
{
    const spPS2DeviceServices& services = spRenderDevice_PlayStation2::GetServices();
    return services.createSurfaceTexture != nullptr ? services.createSurfaceTexture(width, height, bits)
                                                    : nullptr;
}

// Textures are addressed in 256-byte blocks and frames in 8,192-byte pages, so a surface starting
// at byte 8192 is page 1 but block 32. The buffer width is passed in units of 64 pixels.
void PlaceTextureView(spTexture* texture, const spVideoMemoryRange& range, int width, int gsFormat)
{
    const spPS2DeviceServices& services = spRenderDevice_PlayStation2::GetServices();
    if (texture != nullptr && services.placeSurfaceTexture != nullptr)
        services.placeSurfaceTexture(texture, range.m_start / c_blockBytes, CeilDiv(width, 64), gsFormat);
}

void DeleteTextureView(spTexture* texture)
{
    const spPS2DeviceServices& services = spRenderDevice_PlayStation2::GetServices();
    if (texture != nullptr && services.deleteSurfaceTexture != nullptr)
        services.deleteSurfaceTexture(texture);
}

// Formats set by UpdateSurfaceInfo pass through unchanged, as it already picks PSMCT16S for 16
// bits.
int ColourTextureFormat(const spGSSurfaceInfo& info)
{
    return info.psm == gs::PSMCT16 ? gs::PSMCT16S : info.psm;
}

int DepthTextureFormat(int bits)
{
    return bits == 16 ? gs::PSMZ16S : bits == 24 ? gs::PSMZ24 : gs::PSMZ32;
}

// Resets the whole viewport first, so fields not set here return to their defaults.
void FillViewport(spDeviceViewport& viewport, int width, int height, uint32_t clearColour)
{
    viewport = spDeviceViewport{};
    viewport.width = width;
    viewport.height = height;
    viewport.clearColour = clearColour;
}

// The frame bracket of a colour surface on the console: its environment, its depth precision, and
// the dither and write mask forced out for the new target.
void BeginColourFrame(const spGSRenderEnvironment& environment, spDepthBuffer* depthBuffer,
                      const spGSSurfaceInfo& info)
{
    SetHardwareRenderEnvironment(&environment);
    // Without a depth buffer the precision and g_hwDepthMax stay as the previous target left them.
    if (depthBuffer != nullptr)
    {
        spPS2Internal_SetDepthBufferPrecision(depthBuffer->GetBitsPerPixel());
        g_hwDepthMax = info.maxDepth;
    }
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Each state is first given another value, so that the wanted one arrives as a change even if
    // it was already current. The frame starts with dither type 0 and write mask -1.
    device->SetRenderState(spRenderState_DitherMatrixType, 2);
    device->SetRenderState(spRenderState_DitherMatrixType, 0);
    device->SetRenderState(spRenderState_FrameBufferWriteMask, 0);
    device->SetRenderState(spRenderState_FrameBufferWriteMask, -1);
}

} // namespace

// At least one of the two surfaces must be non-null. The base page fbp is not touched: the caller
// sets it once after allocating, and it survives later calls from SetDepthBuffer. Without a depth
// buffer the depth fields keep their old contents, so hasDepth must be checked before they are
// used.
void UpdateSurfaceInfo(spGSSurfaceInfo& info, spRenderSurface* surface, spRenderSurface* depthBuffer)
{
    const bool depthAlone = surface == nullptr;
    spRenderSurface* described = depthAlone ? depthBuffer : surface;
    info.width = described->GetWidth();
    info.height = described->GetHeight();
    info.bitsPerPixel = described->GetBitsPerPixel();
    switch (info.bitsPerPixel)
    {
    case 16:
        info.psm = depthAlone ? gs::PSMZ16S : gs::PSMCT16S;
        info.bytesPerPixel = 2;
        break;
    case 24:
        info.psm = depthAlone ? gs::PSMZ24 : gs::PSMCT24;
        // A 24-bit pixel still occupies a 32-bit word in GS memory, so pages are counted with 4
        // bytes.
        info.bytesPerPixel = 4;
        break;
    case 32:
        info.psm = depthAlone ? gs::PSMZ32 : gs::PSMCT32;
        info.bytesPerPixel = 4;
        break;
    default:
        KSW_FATAL("Illegal frame buffer depth: %d bits per pixel\n", info.bitsPerPixel);
    }
    if (depthBuffer != nullptr)
    {
        info.hasDepth = 1;
        switch (depthBuffer->GetBitsPerPixel())
        {
        case 16:
            info.zpsm = gs::PSMZ16S;
            info.depthBytesPerPixel = 2;
            info.maxDepth = 65535.0f;
            break;
        case 24:
            info.zpsm = gs::PSMZ24;
            info.depthBytesPerPixel = 4;
            info.maxDepth = 16777215.0f;
            break;
        case 32:
            info.zpsm = gs::PSMZ32;
            info.depthBytesPerPixel = 4;
            // A float cannot hold 2^32 - 1, so this is the nearest value, 2^32. The two smaller
            // maxima are exact.
            info.maxDepth = 4294967296.0f;
            break;
        default:
            KSW_FATAL("Illegal z buffer depth: %d bits per pixel\n", depthBuffer->GetBitsPerPixel());
        }
        // Only meaningful once the depth buffer has its memory. The depth buffer's own constructor
        // gets here before allocating, but clears hasDepth before the environment is built, so
        // that zbp is not used.
        info.zbp = depthBuffer->GetMemoryRange().m_start / c_pageBytes;
    }
    else
    {
        info.hasDepth = 0;
    }
    info.pageCount = PageCount(info.width, info.height, info.bytesPerPixel);
    // Uses the described surface's width and height, not the attached depth buffer's.
    if (info.hasDepth != 0)
        info.depthPageCount = PageCount(info.width, info.height, info.depthBytesPerPixel);
}

// Needs fbp, and with depth also zbp, to be final, since both are copied into the packet. The
// library fills in defaults first, and the fields set afterwards replace some of them; the rest,
// such as the scissor, stay as the library made them.
void SetupRenderEnvironment(spGSRenderEnvironment& environment, const spGSSurfaceInfo& info)
{
    environment.giftag = sceGifTag{};
    // Sixteen pairs of 16 bytes after the 16-byte tag make up the 272 bytes of the packet.
    environment.giftag.NLOOP = 16;
    environment.giftag.EOP = 1;
    environment.giftag.NREG = 1;
    environment.giftag.REGS = 0xE;
    sceGsSetDefDrawEnv(&environment.draw1, info.psm, info.width, info.height, 2, info.zpsm);
    sceGsSetDefDrawEnv2(&environment.draw2, info.psm, info.width, info.height, 2, info.zpsm);
    // The GS takes these offsets in sixteenths of a pixel, so 8 is half a pixel. The fraction is
    // dropped, and the result replaces the library's default offset in both contexts.
    const auto ofx = static_cast<uint16_t>(static_cast<int32_t>(8.0f + g_renderPrimitiveOffsetX));
    const auto ofy = static_cast<uint16_t>(static_cast<int32_t>(8.0f + g_renderPrimitiveOffsetY));
    for (sceGsFrame* frame : {&environment.draw1.frame1, &environment.draw2.frame2})
    {
        frame->FBP = static_cast<uint64_t>(info.fbp) & 0x1FF;
        frame->PSM = static_cast<uint64_t>(info.psm) & 0x3F;
    }
    for (sceGsXyoffset* offset : {&environment.draw1.xyoffset1, &environment.draw2.xyoffset2})
    {
        offset->OFX = ofx;
        offset->OFY = ofy;
    }
    sceGsZbuf& zbuf = environment.draw1.zbuf1;
    sceGsTest& test = environment.draw1.test1;
    if (info.hasDepth != 0)
    {
        zbuf.ZMSK = 0;
        zbuf.ZBP = static_cast<uint64_t>(info.zbp) & 0x1FF;
        // The depth register has four bits for the format, where the frame register has six.
        zbuf.PSM = static_cast<uint64_t>(info.zpsm) & 0xF;
        test.ZTE = 1;
    }
    else
    {
        zbuf.ZMSK = 1;
        test.ZTE = 1;
        test.ZTST = 1;
    }
    // Copied last, so that the second context gets the finished depth and test settings of the
    // first.
    environment.draw2.zbuf2 = zbuf;
    environment.draw2.test2 = test;
}

// Copies the environment, so later changes to the caller's object do not reach the GS until it is
// passed in again. There is one save slot: after A and then B are set, a null call returns to A,
// and a second null call loads A again.
void SetHardwareRenderEnvironment(const spGSRenderEnvironment* environment)
{
    if (environment != nullptr)
    {
        // The save has to come before the overwrite, or the null call would have nothing older to
        // return to.
        g_renderEnvironmentSave = g_renderEnvironment;
        g_renderEnvironment = *environment;
    }
    else
    {
        g_renderEnvironment = g_renderEnvironmentSave;
    }
    const sceGsDrawEnv1& one = g_renderEnvironment.draw1;
    const sceGsDrawEnv2& two = g_renderEnvironment.draw2;
    SetGSRegisterFromStruct(one.frame1, gs::FRAME_1);
    SetGSRegisterFromStruct(one.zbuf1, gs::ZBUF_1);
    SetGSRegisterFromStruct(one.xyoffset1, gs::XYOFFSET_1);
    SetGSRegisterFromStruct(one.scissor1, gs::SCISSOR_1);
    SetGSRegisterFromStruct(one.prmodecont, gs::PRMODECONT);
    SetGSRegisterFromStruct(one.colclamp, gs::COLCLAMP);
    SetGSRegisterFromStruct(one.dthe, gs::DTHE);
    SetGSRegisterFromStruct(one.test1, gs::TEST_1);
    SetGSRegisterFromStruct(two.frame2, gs::FRAME_2);
    SetGSRegisterFromStruct(two.zbuf2, gs::ZBUF_2);
    SetGSRegisterFromStruct(two.xyoffset2, gs::XYOFFSET_2);
    SetGSRegisterFromStruct(two.scissor2, gs::SCISSOR_2);
    SetGSRegisterFromStruct(two.test2, gs::TEST_2);
    spPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT();
    // Makes the GS drop texture data it has buffered, so a surface that was just drawn into is
    // read afresh when used as a texture.
    SetGSRegister(gs::TEXFLUSH, 0);
}

// Interlaced modes use both read circuits on the same frame and blend them, with the second one
// line lower, which softens flicker between fields. Other modes use circuit 2 alone. The frame
// base comes from info.fbp, so the surface must already be allocated.
void SetupDisplayEnvironment(spGSDisplayEnvironment& environment, const spGSSurfaceInfo& info)
{
    const spDisplayModeInfo mode = spRenderDeviceBase::GetInstance()->GetDisplayModeInfo(-1);
    const bool twoCircuits = mode.m_interlaced != 0;
    sceGsDispEnv defaults;
    sceGsSetDefDispEnv(&defaults, info.psm, mode.m_width, mode.m_height, 0, 0);
    sceGsPmode pmode = defaults.pmode;
    sceGsSmode2 smode2 = defaults.smode2;
    sceGsDispfb dispfb2 = defaults.dispfb;
    sceGsDisplay display2 = defaults.display;
    sceGsDispfb dispfb1;
    sceGsDisplay display1;
    // Read back first, so that the single-circuit branch writes the circuit 1 values back
    // unchanged.
    spPS2ConvertRegister_IntegerToStruct(dispfb1, environment.dispfb1);
    spPS2ConvertRegister_IntegerToStruct(display1, environment.display1);

    dispfb2.FBP = static_cast<uint64_t>(info.fbp) & 0x1FF;
    dispfb2.FBW = static_cast<uint64_t>(CeilDiv(info.width, 64)) & 0x3F;
    // Shifted before display2 is copied to display1, so both circuits keep the same horizontal
    // position.
    display2.DX = (display2.DX + 2) & 0xFFF;
    // MAGH stores the magnification less one. With MAGH 3 a 640-pixel line spans 2560 units, and
    // DW, also stored less one, is 2559.
    const int magnify = static_cast<int>(display2.MAGH) + 1;
    // A surface larger than the mode is cut to the mode's size.
    const int w = std::min(info.width, mode.m_width);
    const int h = std::min(info.height, mode.m_height);
    if (twoCircuits)
    {
        // The copy is taken before DBY is set, so only circuit 2 moves down a line.
        dispfb1 = dispfb2;
        display1 = display2;
        pmode.EN1 = 1;
        pmode.EN2 = 1;
        pmode.ALP = 0x80;
        smode2.FFMD = 0;
        dispfb2.DBY = 1;
        display2.DW = static_cast<uint64_t>(w * magnify - 1) & 0xFFF;
        display1.DW = display2.DW;
        // Circuit 2 starts one line down and so shows one line fewer: for h = 448 it gets DH 446,
        // and circuit 1 gets 447.
        display2.DH = static_cast<uint64_t>(h - 2) & 0x7FF;
        display1.DH = static_cast<uint64_t>(h - 1) & 0x7FF;
    }
    else
    {
        pmode.EN1 = 0;
        pmode.EN2 = 1;
        pmode.ALP = 0;
        pmode.SLBG = 0;
        smode2.FFMD = 1;
        display2.DW = static_cast<uint64_t>(w * magnify - 1) & 0xFFF;
        // Each line is shown twice: 224 lines give a DH of 447.
        display2.DH = static_cast<uint64_t>(2 * h - 1) & 0x7FF;
    }
    environment.pmode = spPS2ConvertRegister_StructToInteger(pmode);
    environment.smode2 = spPS2ConvertRegister_StructToInteger(smode2);
    environment.dispfb2 = spPS2ConvertRegister_StructToInteger(dispfb2);
    environment.display2 = spPS2ConvertRegister_StructToInteger(display2);
    environment.bgcolor = spPS2ConvertRegister_StructToInteger(defaults.bgcolor);
    environment.dispfb1 = spPS2ConvertRegister_StructToInteger(dispfb1);
    environment.display1 = spPS2ConvertRegister_StructToInteger(display1);
    // Writes the data cache back, so that the values are in main memory.
    FlushCache(0);
}

// Frame buffers.

spFrameBuffer_PlayStation2::spFrameBuffer_PlayStation2(int width, int height, int bitsPerPixel)
    : spFrameBuffer(width, height, bitsPerPixel), m_displayEnvironment(new spGSDisplayEnvironment),
      m_renderEnvironment(new spGSRenderEnvironment), m_surfaceInfo(new spGSSurfaceInfo)
{
    m_textureView = CreateTextureView(c_textureViewSize, c_textureViewSize, bitsPerPixel);
    // The order matters: the page count sizes the allocation, the allocation yields fbp, and the
    // texture view and both environments are built from the result.
    UpdateSurfaceInfo(*m_surfaceInfo, this, GetDepthBuffer());
    Allocate(m_surfaceInfo->pageCount * c_pageBytes, ContextWith(c_contextFrameBuffer));
    m_surfaceInfo->fbp = GetMemoryRange().m_start / c_pageBytes;
    PlaceTextureView(m_textureView, GetMemoryRange(), width, ColourTextureFormat(*m_surfaceInfo));
    SetupRenderEnvironment(*m_renderEnvironment, *m_surfaceInfo);
    SetupDisplayEnvironment(*m_displayEnvironment, *m_surfaceInfo);
    FillViewport(*m_deviceViewport, width, height, 0xFF000000u);
    // Pixel positions are scaled by the view's size, not the surface's: the right edge of a
    // 640-pixel buffer is at 640 / 1024 = 0.625.
    SetPixelTextureScale(1.0f / c_textureViewSize, 1.0f / c_textureViewSize);
}

spFrameBuffer_PlayStation2::~spFrameBuffer_PlayStation2()
{
    delete m_displayEnvironment;
    delete m_renderEnvironment;
    delete m_surfaceInfo;
    DeleteTextureView(m_textureView);
}

void spFrameBuffer_PlayStation2::BeginFrame()
{
    spFrameBuffer::BeginFrame();
    BeginColourFrame(*m_renderEnvironment, GetDepthBuffer(), *m_surfaceInfo);
}

// Undoes BeginFrame in reverse order, restoring the previous environment before the base class
// ends its frame.
void spFrameBuffer_PlayStation2::EndFrame()
{
    SetHardwareRenderEnvironment(nullptr);
    spFrameBuffer::EndFrame();
}

// Keeps the colour memory and fbp and rebuilds only the register values. During a frame the GS
// goes on with the copy loaded by BeginFrame, so the new depth buffer takes effect at the next
// one.
void spFrameBuffer_PlayStation2::SetDepthBuffer(spDepthBuffer* depthBuffer)
{
    spFrameBuffer::SetDepthBuffer(depthBuffer);
    UpdateSurfaceInfo(*m_surfaceInfo, this, depthBuffer);
    SetupDisplayEnvironment(*m_displayEnvironment, *m_surfaceInfo);
    SetupRenderEnvironment(*m_renderEnvironment, *m_surfaceInfo);
}

// Depth buffers.

spDepthBuffer_PlayStation2::spDepthBuffer_PlayStation2(int width, int height, int bitsPerPixel)
    : spDepthBuffer(width, height, bitsPerPixel), m_renderEnvironment(new spGSRenderEnvironment)
{
    m_textureView = CreateTextureView(c_textureViewSize, c_textureViewSize, bitsPerPixel);
    spGSSurfaceInfo info;
    // With a null surface the colour format is a depth format, which lets the GS draw straight
    // into the depth memory.
    UpdateSurfaceInfo(info, nullptr, this);
    Allocate(info.depthPageCount * c_pageBytes, ContextWith(c_contextDepthBuffer));
    info.fbp = GetMemoryRange().m_start / c_pageBytes;
    PlaceTextureView(m_textureView, GetMemoryRange(), width, DepthTextureFormat(bitsPerPixel));
    // Drawing into a depth buffer as colour never writes depth: the buffer has no depth of its own.
    info.hasDepth = 0;
    SetupRenderEnvironment(*m_renderEnvironment, info);
    FillViewport(*m_deviceViewport, width, height, 0xFF000000u);
    SetPixelTextureScale(1.0f / c_textureViewSize, 1.0f / c_textureViewSize);
}

spDepthBuffer_PlayStation2::~spDepthBuffer_PlayStation2()
{
    delete m_renderEnvironment;
    DeleteTextureView(m_textureView);
}

// Loads the environment only; unlike the colour surfaces, it does not set the depth precision or
// force out dither and write mask.
void spDepthBuffer_PlayStation2::BeginFrame()
{
    spDepthBuffer::BeginFrame();
    SetHardwareRenderEnvironment(m_renderEnvironment);
}

void spDepthBuffer_PlayStation2::EndFrame()
{
    SetHardwareRenderEnvironment(nullptr);
    spDepthBuffer::EndFrame();
}

// Texture render surfaces.

spTextureRenderSurface_PlayStation2::spTextureRenderSurface_PlayStation2(int width, int height,
                                                                         int bitsPerPixel)
    : spTextureRenderSurface(width, height, bitsPerPixel), m_renderEnvironment(new spGSRenderEnvironment),
      m_surfaceInfo(new spGSSurfaceInfo)
{
    // This view has the surface's own size, not the fixed 1024 x 1024, so no pixel scale is set
    // here.
    m_texture = CreateTextureView(width, height, bitsPerPixel);
    UpdateSurfaceInfo(*m_surfaceInfo, this, GetDepthBuffer());
    Allocate(m_surfaceInfo->pageCount * c_pageBytes, ContextWith(c_contextTexture));
    m_surfaceInfo->fbp = GetMemoryRange().m_start / c_pageBytes;
    PlaceTextureView(m_texture, GetMemoryRange(), width, ColourTextureFormat(*m_surfaceInfo));
    SetupRenderEnvironment(*m_renderEnvironment, *m_surfaceInfo);
    FillViewport(*m_deviceViewport, width, height, 0xFF0000FFu);
}

spTextureRenderSurface_PlayStation2::~spTextureRenderSurface_PlayStation2()
{
    delete m_renderEnvironment;
    delete m_surfaceInfo;
    DeleteTextureView(m_texture);
}

void spTextureRenderSurface_PlayStation2::BeginFrame()
{
    spTextureRenderSurface::BeginFrame();
    BeginColourFrame(*m_renderEnvironment, GetDepthBuffer(), *m_surfaceInfo);
}

void spTextureRenderSurface_PlayStation2::EndFrame()
{
    SetHardwareRenderEnvironment(nullptr);
    spTextureRenderSurface::EndFrame();
}

// Like the frame buffer's version, but without a display environment to rebuild.
void spTextureRenderSurface_PlayStation2::SetDepthBuffer(spDepthBuffer* depthBuffer)
{
    spTextureRenderSurface::SetDepthBuffer(depthBuffer);
    UpdateSurfaceInfo(*m_surfaceInfo, this, depthBuffer);
    SetupRenderEnvironment(*m_renderEnvironment, *m_surfaceInfo);
}
