// The console render device's surfaces, render target, viewport, depth layers and screen-space
// drawing: lines, triangles and rectangles sent straight to the GS, and the viewport clear.

#include "render/device/ps2/SP_PS2DeviceTransform.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_RenderSurfacePS2.h"

#include "support/KSW_Fatal.h"

#include "platform/lib/VIF_Packet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Creates render surfaces, turns the render target's viewport into projection globals and a
// scissor, and draws screen-space primitives by writing GIF packets into the current display list.
// With a non-null surface, SetRenderTarget ends in SetViewport, which also takes g_depthConstant
// from g_depthLayerArray; the screen primitives use that value as their Z. A change made by
// SetDepthLayer therefore reaches the drawing at the next SetViewport. Packets follow one pattern:
// reserve space, fill, terminate, then hand the end back as the new write position. ClearViewport
// is itself a rectangle drawn through RenderRect under temporary states. CreateSystemTextures has
// to run before CreateHigh8PaletteArea, which places its range relative to the system texture
// region.
uint32_t g_depthConstant = 0;
float c_hardwareDepthMin = 17.0f;
float c_hardwareDepthMax = 16777199.0f;
spPS2DepthLayer g_depthLayerArray[8];
spDeviceViewport g_currentViewport;
bool g_scissorEnable = true;
// Pixels by which SetViewport widens the scissor on each side. It is applied after the clip to the
// target, so a positive value can reach past the target's edge.
int g_scissorOffset = 0;
// Makes ClearViewport return before it touches any state, so neither colour nor depth is cleared.
bool g_hackDisableClear = false;
// Starts as the identity because SetViewportMatrix writes six entries and leaves the other ten as
// they are; those have to be zero beforehand.
mlMatrix4x4 g_projectionToScreen{
    {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
uint32_t g_PS2StripVertCount = 0;
uint32_t g_PS2TriangleCount = 0;

namespace
{

// Bit 8 is clear in all three values, so texture coordinates are read as ST with Q, not as UV. Bit
// 9 is clear too, so drawing uses context 1, which is why the scissor, TEST and FBA writes here go
// to the _1 registers.
constexpr uint64_t c_primLine = 0x49;     // line, Gouraud, alpha blend
constexpr uint64_t c_primTriangle = 0x5B; // triangle, Gouraud, textured, alpha blend
constexpr uint64_t c_primSprite = 0x5E;   // sprite, Gouraud, textured, alpha blend
// Has to hold the largest single primitive, the triangle: ten 64-bit registers are 80 bytes, the
// GIF tag adds 16, and 32 remain for the DMA tag and VIF codes.
constexpr uint32_t c_packetBytesMost = 128;
// Bit 0 of the GS TEST register, which ClearViewport masks out for its rectangle.
constexpr uint64_t c_alphaTestEnable = 1;

// The packed colour in GS order (red low); textured primitives halve every channel so 255 is 128,
// the others only alpha.
uint32_t GsColour(uint32_t packed, bool textured)
{
    // The input has alpha in the top byte, then red, green and blue. The order here swaps red and
    // blue for the GS, which wants red lowest.
    uint32_t channel[4] = {(packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF, packed >> 24};
    // Adding the top bit to the halved value rounds the upper end: 255 gives 127 + 1 = 128, the GS
    // value for 1.0, while 127 gives 63 and 0 stays 0.
    for (int i = 0; i < 4; ++i)
        if (textured || i == 3)
            channel[i] = (channel[i] >> 1) + (channel[i] >> 7);
    return channel[0] | channel[1] << 8 | channel[2] << 16 | channel[3] << 24;
}

// Builds an XYZ2 value: X in bits 0-15, Y in bits 16-31, Z above. X and Y pass through int32
// before they are cut to 16 bits, so a negative result wraps in a defined way. Z is
// g_depthConstant, not a vertex field, so whoever needs another depth changes the global first, as
// ClearViewport does.
uint64_t GsPosition(const spScreenVertex& v)
{
    const auto x =
        static_cast<uint16_t>(static_cast<int32_t>(v.x * g_renderPrimitiveScaleX + g_renderPrimitiveOffsetX));
    const auto y =
        static_cast<uint16_t>(static_cast<int32_t>(v.y * g_renderPrimitiveScaleY + g_renderPrimitiveOffsetY));
    return static_cast<uint64_t>(x) | static_cast<uint64_t>(y) << 16 |
           static_cast<uint64_t>(g_depthConstant) << 32;
}

// Passes u and v on as raw float bits, S low and T high. They need no multiplication by Q because
// GsRgbaq sends Q as 1.0.
uint64_t GsSt(const spScreenVertex& v)
{
    uint32_t s;
    uint32_t t;
    std::memcpy(&s, &v.u, 4);
    std::memcpy(&t, &v.v, 4);
    return static_cast<uint64_t>(s) | static_cast<uint64_t>(t) << 32;
}

// The GS latches Q together with the colour, so this register has to come after ST and before
// XYZ2, whose write kicks the vertex.
uint64_t GsRgbaq(const spScreenVertex& v, bool textured)
{
    const float q = 1.0f;
    uint32_t qBits;
    std::memcpy(&qBits, &q, 4);
    return static_cast<uint64_t>(GsColour(v.colour, textured)) | static_cast<uint64_t>(qBits) << 32;
}

// One packet at the write pointer: a cnt tag, DIRECT, and a register-list GIF tag of PRIM and the
// vertices' registers.
void WriteScreenPrimitive(uint64_t prim, const spScreenVertex* const* vertices, int count, bool textured)
{
    // The reservation gives the write position and has to precede the first byte; nothing moves
    // that position until spPS2_SetCurrentVU1Task gets the packet's end.
    uint8_t* write = spPS2_ReserveDisplayList(c_packetBytesMost);
    sceVif1Packet packet;
    sceVif1PkInit(&packet, reinterpret_cast<u_long128*>(write));
    sceVif1PkReset(&packet);
    sceVif1PkCnt(&packet, 0);
    sceVif1PkOpenDirectCode(&packet, 0);
    const int perVertex = textured ? 3 : 2;
    // PRIM plus two vertices: 1 + 3 * 2 = 7 registers when textured, 1 + 2 * 2 = 5 when not. The
    // list describes exactly two vertices, so count has to be 2; RenderTriangle2D builds its own
    // packet for three.
    const int registers = 1 + perVertex * 2;
    // PRIM, then (ST,) RGBAQ, XYZ2 twice.
    uint64_t descriptors = gs::PRIM;
    // Each descriptor takes four bits and PRIM fills the first four. The order built here has to
    // match the order in which the data loop below adds its values, since register-list data
    // carries no addresses.
    int shift = 4;
    for (int i = 0; i < 2; ++i)
    {
        if (textured)
        {
            descriptors |= static_cast<uint64_t>(gs::ST) << shift;
            shift += 4;
        }
        descriptors |= static_cast<uint64_t>(gs::RGBAQ) << shift;
        shift += 4;
        descriptors |= static_cast<uint64_t>(gs::XYZ2) << shift;
        shift += 4;
    }
    // Bit 15 is EOP, bit 58 selects the register-list format, and the top four bits are the
    // register count. The loop count is left at zero here and is filled in when the tag is closed.
    const uint64_t tagLow = (1ull << 15) | (1ull << 58) | (static_cast<uint64_t>(registers) << 60);
    sceVif1PkOpenGifTag(&packet,
                        static_cast<u_long128>(tagLow) | (static_cast<u_long128>(descriptors) << 64));
    sceVif1PkAddGsData(&packet, prim);
    for (int i = 0; i < count; ++i)
    {
        if (textured)
            sceVif1PkAddGsData(&packet, GsSt(*vertices[i]));
        sceVif1PkAddGsData(&packet, GsRgbaq(*vertices[i], textured));
        sceVif1PkAddGsData(&packet, GsPosition(*vertices[i]));
    }
    sceVif1PkCloseGifTag(&packet);
    sceVif1PkCloseDirectCode(&packet);
    sceVif1PkTerminate(&packet);
    spPS2_SetCurrentVU1Task(packet.pCurrent);
}

// Any column other than 0, 1 or 2 selects w.
void SetMatrixEntry(mlMatrix4x4& matrix, int row, int column, float value)
{
    mlVector4D& r = matrix[row];
    (column == 0 ? r.x : column == 1 ? r.y : column == 2 ? r.z : r.w) = value;
}

} // namespace

// Sets the usable depth range for a buffer of the given bits, keeping a margin at both ends. With
// 24 bits the top is 16777215, so a margin of 16 gives 17 and 16777199, the starting values above.
// The shift is done in 64 bits so that 32 is a valid argument.
void spPS2Internal_SetDepthBufferPrecision(int bits)
{
    const auto top = static_cast<float>(static_cast<uint32_t>((1ull << bits) - 1));
    c_hardwareDepthMin = 1.0f + c_hardwareDepthSafetyArea;
    c_hardwareDepthMax = top - c_hardwareDepthSafetyArea;
}

// Maps projection space -1..1 to the viewport rectangle, with the translation in row 3 and Y
// negated because screen Y grows downwards. For 0..640 by 0..448 at scale 1, hx is 320 and hy 224:
// x = -1 lands on the device offset, x = 1 lies 640 further, and y = 1 is the top edge. The
// projection-to-device globals are overwritten whichever matrix is passed, and they do not include
// scale.
void SetViewportMatrix(mlMatrix4x4& matrix, float left, float top, float right, float bottom, float scale)
{
    const float hx = (right - left) / 2.0f;
    const float hy = (bottom - top) / 2.0f;
    g_ps2ProjectionToDevice_OffsetX = static_cast<float>(g_ps2ScreenToDevice_OffsetX) + (left + right) / 2.0f;
    g_ps2ProjectionToDevice_OffsetY = static_cast<float>(g_ps2ScreenToDevice_OffsetY) + (top + bottom) / 2.0f;
    // The globals get a scale 0.4 percent larger than the matrix: for a width of 640 it is 321.28
    // against 320. The two are not interchangeable.
    g_ps2ProjectionToDevice_ScaleX = 1.004f * hx;
    g_ps2ProjectionToDevice_ScaleY = 1.004f * hy;
    SetMatrixEntry(matrix, 0, 0, hx * scale);
    SetMatrixEntry(matrix, 1, 1, -hy * scale);
    SetMatrixEntry(matrix, 2, 2, 1.0f);
    SetMatrixEntry(matrix, 3, 3, 1.0f);
    SetMatrixEntry(matrix, 3, 0, g_ps2ProjectionToDevice_OffsetX * scale);
    SetMatrixEntry(matrix, 3, 1, g_ps2ProjectionToDevice_OffsetY * scale);
}

// Surfaces.

spRenderSurface* spRenderDevice_PlayStation2::CreateRenderSurface(int width, int height, int bitsPerPixel,
                                                                  spRenderSurfaceType type,
                                                                  spVideoObjectAllocationContext* context)
{
    spVideoObjectAllocationContext defaultContext{nullptr, spVideoObjectAllocationContext::c_above, 0};
    // The context is handed over through a global that is set only while the surface is
    // constructed. It may point to the local default, so it has to be null again before this
    // function returns, and on the unsupported type before the fatal error.
    g_videoAllocationContext = context != nullptr ? context : &defaultContext;
    spRenderSurface* surface = nullptr;
    switch (type)
    {
    case spRenderSurfaceType_Texture:
        surface = new spTextureRenderSurface_PlayStation2(width, height, bitsPerPixel);
        break;
    case spRenderSurfaceType_FrameBuffer:
        surface = new spFrameBuffer_PlayStation2(width, height, bitsPerPixel);
        break;
    case spRenderSurfaceType_DepthBuffer:
        surface = new spDepthBuffer_PlayStation2(width, height, bitsPerPixel);
        break;
    default:
        g_videoAllocationContext = nullptr;
        KSW_FATAL("Unsupported render surface type %d\n", static_cast<int>(type));
    }
    g_videoAllocationContext = nullptr;
    return surface;
}

void spRenderDevice_PlayStation2::DeleteRenderSurface(spRenderSurface* surface)
{
    delete surface;
}

spPlaneEquation spRenderDevice_PlayStation2::GetClipPlane(int)
{
    kswInternal::FatalErrorStream::s_instance
        << kswInternal::FormatDebugString("spRenderDevice_PlayStation2::GetClipPlane not supported yet");
}

// Render target, viewport and depth layers.

void spRenderDevice_PlayStation2::SetRenderTarget(spRenderSurface* surface)
{
    spRenderDeviceBase::SetRenderTarget(surface);
    spPS2Internal_RenderStateRegisterTable& table = g_ps2RenderStateRegisters;
    // The register table has to be updated before the options and states below are set, because
    // they are what brings the new entries into effect.
    table.depthBufferEnabled = surface != nullptr && surface->GetDepthBuffer() != nullptr;
    table.depthTestArray[1] = table.depthBufferEnabled ? 0x50000 : 0x30000;
    // Each option goes through false so that the final true counts as a change even when it was
    // already on. As a side effect, depth write and depth test are both on after every call,
    // whatever they were before.
    SetRenderOption(spRenderOption_DepthWrite, false);
    SetRenderOption(spRenderOption_DepthWrite, true);
    SetRenderOption(spRenderOption_DepthTest, false);
    SetRenderOption(spRenderOption_DepthTest, true);
    // The matrix is for targets of 16 bits or less; deeper ones get zero. A null surface also gets
    // the matrix. The two dither states below force the change through in the same way as the
    // options above, ending on type 0.
    table.ditherRegisterArray[0] =
        surface != nullptr && surface->GetBitsPerPixel() > 16 ? 0 : 0x2435607135247160ull;
    SetRenderState(spRenderState_DitherMatrixType, 2);
    SetRenderState(spRenderState_DitherMatrixType, 0);
    // Without a surface the previous viewport, projection and scissor stay in force.
    if (surface == nullptr)
        return;
    // The surface gives its viewport in device pixels, while SetViewport expects it before pixel
    // scaling. A width of 1280 with a scale of 2 becomes 640; fractions are cut off.
    spDeviceViewport viewport = surface->GetDeviceViewport();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    surface->GetPixelScale(scaleX, scaleY);
    viewport.x = static_cast<int32_t>(static_cast<float>(viewport.x) / scaleX);
    viewport.width = static_cast<int32_t>(static_cast<float>(viewport.width) / scaleX);
    viewport.y = static_cast<int32_t>(static_cast<float>(viewport.y) / scaleY);
    viewport.height = static_cast<int32_t>(static_cast<float>(viewport.height) / scaleY);
    SetViewport(viewport);
}

void spRenderDevice_PlayStation2::SetViewport(const spDeviceViewport& viewport)
{
    // Stored before any scaling, so GetViewport returns what was passed in and ClearViewport can
    // use it directly as screen coordinates.
    g_currentViewport = viewport;
    float sx = 1.0f;
    float sy = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    if (g_currentRenderOptionArray[spRenderOption_ScreenSpaceTransform] != 0)
    {
        sx = g_ps2Internal_screenSpaceScaleX;
        sy = g_ps2Internal_screenSpaceScaleY;
        ox = g_ps2Internal_screenSpaceOffsetX;
        oy = g_ps2Internal_screenSpaceOffsetY;
    }
    const auto x = static_cast<float>(viewport.x);
    const auto y = static_cast<float>(viewport.y);
    const auto w = static_cast<float>(viewport.width);
    const auto h = static_cast<float>(viewport.height);
    spRenderSurface* target = GetRenderTarget();
    // The scissor is a GS register write, so it is sent only while rendering. A viewport set at
    // another time still updates the matrix and depth below, but leaves the scissor alone.
    if (IsRendering() && target != nullptr && g_scissorEnable)
    {
        spDeviceRect rect(x * sx, y * sy, (x + w) * sx, (y + h) * sy);
        rect.Intersect(target->GetDeviceRect());
        const auto x0 = static_cast<int64_t>(rect.x0) - g_scissorOffset;
        // The register's upper bounds are inclusive, hence the -1: a viewport of 640 by 448 at the
        // origin gives 0..639 and 0..447 with no scissor offset.
        const auto x1 = static_cast<int64_t>(rect.x1) - 1 + g_scissorOffset;
        const auto y0 = static_cast<int64_t>(rect.y0) - g_scissorOffset;
        const auto y1 = static_cast<int64_t>(rect.y1) - 1 + g_scissorOffset;
        const uint64_t scissor = static_cast<uint64_t>(x0 & 0x7FF) | static_cast<uint64_t>(x1 & 0x7FF) << 16 |
                                 static_cast<uint64_t>(y0 & 0x7FF) << 32 |
                                 static_cast<uint64_t>(y1 & 0x7FF) << 48;
        SetGSRegisterPair(gs::SCISSOR_1, scissor);
    }
    SetViewportMatrix(g_projectionToScreen, ox + x * sx, oy + y * sy, ox + sx * (x + w), oy + sy * (y + h),
                      1.0f);
    // A layer index outside 0..7 falls back to layer 0.
    const int layer = viewport.depthLayer >= 0 && viewport.depthLayer < 8 ? viewport.depthLayer : 0;
    // farDepth is the larger end of the layer's range. It is kept as a signed word, and the cast
    // brings back values above 2^31.
    g_depthConstant = static_cast<uint32_t>(g_depthLayerArray[layer].farDepth);
    spPS2Internal_UpdateCameraToScreen();
    SetupSonyCameraContext();
    SetupScreenToDeviceCoordinateOffsets();
    // Both sources are marked even when no display list is open and the load below is skipped, so
    // the viewport change is still on record afterwards.
    g_transformStateSource_modelToCamera.MarkChanged();
    g_transformStateSource_cameraToDevice.MarkChanged();
    // Start-up sets the first viewport before any display list is open.
    if (spPS2_GetCurrentVU1Task() != nullptr)
        LoadMicrocodeContext();
}

void spRenderDevice_PlayStation2::GetViewport(spDeviceViewport& out)
{
    out = g_currentViewport;
}

// Stores one layer and then divides the whole depth range again among the enabled ones in
// proportion to their sizes, since one change moves the others. An index out of range is ignored.
void spRenderDevice_PlayStation2::SetDepthLayer(int layer, const spDeviceDepthLayer& depthLayer)
{
    if (layer < 0 || layer >= 8)
        return;
    g_depthLayerArray[layer].enabled = depthLayer.enabled;
    g_depthLayerArray[layer].size = depthLayer.size;
    float total = 0.0f;
    for (const spPS2DepthLayer& l : g_depthLayerArray)
        if (l.enabled != 0)
            total += l.size;
    // A 32-bit buffer's maximum does not fit an int32: the depths are worked out in 64 bits and kept as
    // the buffer's unsigned words.
    const auto depthMax = std::min<int64_t>(
        static_cast<int64_t>(std::clamp(g_hwDepthMax, 0.0f, 4294967295.0f)), int64_t{UINT32_MAX});
    // As a float, the clamp's upper bound rounds up to 2^32, which is why the min is needed to
    // bring it back to a 32-bit value. Layers are then stacked downwards from the top in index
    // order.
    int64_t top = depthMax;
    for (spPS2DepthLayer& l : g_depthLayerArray)
    {
        if (l.enabled == 0)
            continue;
        // With a maximum of 1000 and enabled sizes 1 and 3, the first layer gets 1000 down to 750
        // and the second 750 down to 0. Disabled layers are skipped before the division and keep
        // their old depths.
        const auto span = static_cast<int64_t>(static_cast<float>(depthMax) * l.size / total);
        l.farDepth = static_cast<int32_t>(static_cast<uint32_t>(top));
        l.nearDepth = static_cast<int32_t>(static_cast<uint32_t>(top - span));
        top -= span;
    }
}

// Screen-space drawing.

void spRenderDevice_PlayStation2::RenderLine2D(const spScreenVertex& a, const spScreenVertex& b)
{
    const spScreenVertex* vertices[2] = {&a, &b};
    // Sent untextured, so u and v are ignored and only alpha is halved.
    WriteScreenPrimitive(c_primLine, vertices, 2, false);
    g_PS2StripVertCount += 2;
    g_PS2TriangleCount += 1;
}

void spRenderDevice_PlayStation2::RenderTriangle2D(const spScreenVertex& a, const spScreenVertex& b,
                                                   const spScreenVertex& c)
{
    // Three vertices of three registers: the tag's register list covers two, the loop a third.
    const spScreenVertex* vertices[3] = {&a, &b, &c};
    uint8_t* write = spPS2_ReserveDisplayList(c_packetBytesMost);
    sceVif1Packet packet;
    sceVif1PkInit(&packet, reinterpret_cast<u_long128*>(write));
    sceVif1PkReset(&packet);
    sceVif1PkCnt(&packet, 0);
    sceVif1PkOpenDirectCode(&packet, 0);
    // PRIM, then ST, RGBAQ, XYZ2 for each vertex: ten registers in one loop.
    uint64_t descriptors = gs::PRIM;
    // Vertex i starts at bit 4 + 12 * i, so the three groups begin at bits 4, 16 and 28, after
    // PRIM.
    for (int i = 0; i < 3; ++i)
        descriptors |= (static_cast<uint64_t>(gs::ST) | static_cast<uint64_t>(gs::RGBAQ) << 4 |
                        static_cast<uint64_t>(gs::XYZ2) << 8)
                       << (4 + 12 * i);
    const uint64_t tagLow = (1ull << 15) | (1ull << 58) | (10ull << 60);
    sceVif1PkOpenGifTag(&packet,
                        static_cast<u_long128>(tagLow) | (static_cast<u_long128>(descriptors) << 64));
    sceVif1PkAddGsData(&packet, c_primTriangle);
    for (const spScreenVertex* v : vertices)
    {
        sceVif1PkAddGsData(&packet, GsSt(*v));
        sceVif1PkAddGsData(&packet, GsRgbaq(*v, true));
        sceVif1PkAddGsData(&packet, GsPosition(*v));
    }
    sceVif1PkCloseGifTag(&packet);
    sceVif1PkCloseDirectCode(&packet);
    sceVif1PkTerminate(&packet);
    spPS2_SetCurrentVU1Task(packet.pCurrent);
    g_PS2StripVertCount += 3;
    g_PS2TriangleCount += 1;
}

void spRenderDevice_PlayStation2::RenderRect(const spScreenVertex& corner0, const spScreenVertex& corner1)
{
    // The GS takes a sprite's colour and Z from its second vertex. With the corners swapped,
    // corner0 comes last and its colour fills the rectangle.
    const spScreenVertex* vertices[2] = {&corner1, &corner0};
    WriteScreenPrimitive(c_primSprite, vertices, 2, true);
    // Counted as the two triangles a rectangle stands for, although only two vertices are sent.
    g_PS2StripVertCount += 4;
    g_PS2TriangleCount += 2;
}

// Draws one sprite for each pair of corners, at g_depthConstant. Pairs are sent in the order
// given, so unlike in RenderRect the second corner of each pair sets the colour.
void spPS2Internal_RenderScreenRectangles(const spPrimitiveVertex* vertices, int count)
{
    // A PRIM tag, then one register-list tag of ST, RGBAQ, XYZ2 over the corners; long runs are split
    // so that a tag's loop count and a DIRECT section's size stay in range.
    constexpr int c_cornersMost = 2048;
    for (int first = 0; first + 1 < count; first += c_cornersMost)
    {
        // Rounding down to even drops a last corner without a partner: a count of 5 draws two
        // rectangles, and 0 or 1 draws none. As 2048 is even, a split never separates a pair.
        const int corners = std::min(count - first, c_cornersMost) & ~1;
        // Each corner takes three 8-byte registers, 24 bytes; the 64 cover the DMA tag, both GIF
        // tags and the padded PRIM value. A full run reserves 2048 * 24 + 64 = 49216 bytes.
        uint8_t* write = spPS2_ReserveDisplayList(static_cast<uint32_t>(corners) * 24 + 64);
        sceVif1Packet packet;
        sceVif1PkInit(&packet, reinterpret_cast<u_long128*>(write));
        sceVif1PkReset(&packet);
        sceVif1PkCnt(&packet, 0);
        sceVif1PkOpenDirectCode(&packet, 0);
        // EOP is not set on this tag because the vertex tag follows in the same GIF packet. PRIM
        // has its own tag so that it is sent once and not with every corner.
        sceVif1PkOpenGifTag(&packet, static_cast<u_long128>((1ull << 58) | (1ull << 60)) |
                                         static_cast<u_long128>(gs::PRIM) << 64);
        sceVif1PkAddGsData(&packet, c_primSprite);
        sceVif1PkCloseGifTag(&packet);
        const uint64_t registers = static_cast<uint64_t>(gs::ST) | static_cast<uint64_t>(gs::RGBAQ) << 4 |
                                   static_cast<uint64_t>(gs::XYZ2) << 8;
        sceVif1PkOpenGifTag(&packet, static_cast<u_long128>((1ull << 15) | (1ull << 58) | (3ull << 60)) |
                                         static_cast<u_long128>(registers) << 64);
        for (int i = first; i < first + corners; ++i)
        {
            const spPrimitiveVertex& p = vertices[i];
            const spScreenVertex v{p.x, p.y, p.colour, p.u, p.v};
            sceVif1PkAddGsData(&packet, GsSt(v));
            sceVif1PkAddGsData(&packet, GsRgbaq(v, true));
            sceVif1PkAddGsData(&packet, GsPosition(v));
        }
        sceVif1PkCloseGifTag(&packet);
        sceVif1PkCloseDirectCode(&packet);
        sceVif1PkTerminate(&packet);
        spPS2_SetCurrentVU1Task(packet.pCurrent);
    }
}

// Clears by drawing a rectangle over the current viewport, so the scissor and write mask apply.
// The depth and stencil arguments are ignored: depth is cleared to 0, through g_depthConstant.
void spRenderDevice_PlayStation2::ClearViewport(unsigned flags, unsigned colour, float, int)
{
    if (g_hackDisableClear)
        return;
    const int savedMask = GetRenderState(spRenderState_FrameBufferWriteMask);
    const uint32_t savedDepth = g_depthConstant;
    g_depthConstant = 0;
    const spDeviceViewport& v = g_currentViewport;
    const spScreenVertex a{static_cast<float>(v.x), static_cast<float>(v.y), colour, 0.0f, 0.0f};
    const spScreenVertex b{static_cast<float>(v.x + v.width), static_cast<float>(v.y + v.height), colour,
                           1.0f, 1.0f};
    SetRenderState(spRenderState_TextureStage, 0);
    spRenderSurface* target = GetRenderTarget();
    const bool sixteen = target != nullptr && target->GetBitsPerPixel() == 16;
    // GsColour halves alpha, so 200 becomes 100 + 1 = 101 and does not reach the 128 that sets the
    // single alpha bit of a 16-bit pixel. FBA forces that bit for alpha from 128 up.
    SetGSRegister(gs::FBA_1, sixteen && (colour >> 24) >= 128 ? 1 : 0);
    int mask = savedMask;
    if ((colour >> 24) == 0)
    {
        SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
        // Set bits in this state mean writable, as the zero for a clear without colour shows. A
        // colour with alpha 0 therefore writes only the alpha byte: a saved mask of 0xFFFFFFFF
        // becomes 0xFF000000.
        mask = static_cast<int>(static_cast<uint32_t>(savedMask) & 0xFF000000u);
    }
    else
    {
        SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    }
    if ((flags & spClearFlag_Colour) == 0)
        mask = 0;
    SetRenderState(spRenderState_FrameBufferWriteMask, mask);
    SetTexture(0, nullptr);
    SetTexture(1, nullptr);
    SetRenderOption(spRenderOption_DepthTest, false);
    SetRenderOption(spRenderOption_DepthWrite, (flags & spClearFlag_Depth) != 0);
    // Written directly and after the option changes, so that it uses the depth bits they leave.
    // With the alpha test off, a low alpha cannot make the GS reject pixels of the clear.
    SetGSRegister(gs::TEST_1, (m_alphaTestBits[0] | m_depthTestBits[0]) & ~c_alphaTestEnable);
    RenderRect(a, b);
    SetGSRegister(gs::FBA_1, 0);
    SetGSRegister(gs::TEST_1, m_alphaTestBits[0] | m_depthTestBits[0]);
    SetRenderOption(spRenderOption_DepthTest, true);
    g_depthConstant = savedDepth;
    SetRenderState(spRenderState_FrameBufferWriteMask, savedMask);
    // Going through Alpha makes the final Opaque a real change, whichever mode the clear used. The
    // earlier blend mode and textures are not brought back, so callers set them again.
    SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
}

spTextureGroupRegion*
spRenderDevice_PlayStation2::CreateTextureGroupRegion(int size, spVideoObjectAllocationContext* context)
{
    spVideoObjectAllocationContext defaultContext{nullptr, spVideoObjectAllocationContext::c_above, 0};
    const spPS2DeviceServices& services = GetServices();
    if (services.createTextureGroupRegion == nullptr)
        return nullptr;
    // The default context is a local and lives only for the duration of this call.
    return services.createTextureGroupRegion(size, context != nullptr ? context : &defaultContext);
}

void spRenderDevice_PlayStation2::DeleteTextureGroupRegion(spTextureGroupRegion* region)
{
    const spPS2DeviceServices& services = GetServices();
    if (region != nullptr && services.deleteTextureGroupRegion != nullptr)
        services.deleteTextureGroupRegion(region);
}

// System textures and the palette ring.

int g_high8PaletteAreaBase = 0;
int g_high8PaletteAreaTop = 0;
int g_high8PaletteAreaPtr = 0;

void spRenderDevice_PlayStation2::CreateSystemTextures()
{
    const spPS2DeviceServices& services = GetServices();
    if (g_videoMemorySystemPartition == nullptr || services.createSystemTextures == nullptr)
        return;
    // The system partition is current only while the textures are created; later allocations have
    // to find the user partition again.
    SetVideoPartition(g_videoMemorySystemPartition);
    m_systemTextureRegion = services.createSystemTextures(*this);
    SetVideoPartition(g_videoMemoryUserPartition);
}

void spRenderDevice_PlayStation2::CreateHigh8PaletteArea()
{
    // 63 GS blocks of 256 bytes, 16128 bytes in all.
    constexpr int32_t c_paletteAreaBytes = 63 * 256;
    constexpr int32_t c_blockBytes = 256;
    spVideoMemoryPartition* system = g_videoMemorySystemPartition;
    if (system == nullptr)
        return;
    SetVideoPartition(system);
    // Directly below the system textures; without them, at the top of the system partition.
    const spVideoObjectAllocationContext context =
        m_systemTextureRegion != nullptr
            ? spVideoObjectAllocationContext{m_systemTextureRegion, spVideoObjectAllocationContext::c_below,
                                             8}
            : spVideoObjectAllocationContext{system, spVideoObjectAllocationContext::c_atEnd, 8};
    const spVideoMemoryRange range = system->AllocateRange(c_paletteAreaBytes, context);
    m_paletteArea = new spVideoMemoryObject(system);
    m_paletteArea->SetMemoryRange(range);
    m_paletteArea->SetName("SystemPalettes");
    m_paletteArea->SetNotAnAnchor(true);
    // The ring is kept in blocks, not bytes: a range from 4000000 to 4016128 gives base 15625 and
    // top 15688, one past the last block. The next free block starts at the base.
    g_high8PaletteAreaBase = range.m_start / c_blockBytes;
    g_high8PaletteAreaTop = range.m_end / c_blockBytes;
    g_high8PaletteAreaPtr = g_high8PaletteAreaBase;
    SetVideoPartition(g_videoMemoryUserPartition);
    // The free memory between the user objects and the system ones changed.
    HandleVideoMemoryLayoutChange(m_paletteArea);
}

void spRenderDevice_PlayStation2::DeleteSystemTextures()
{
    const spPS2DeviceServices& services = GetServices();
    if (m_systemTextureRegion != nullptr && services.deleteSystemTextures != nullptr)
        services.deleteSystemTextures(*this, m_systemTextureRegion);
    // Cleared even when no service deleted it, so a second call does nothing.
    m_systemTextureRegion = nullptr;
    // The palette area goes with the video-memory tree.
    m_paletteArea = nullptr;
}
