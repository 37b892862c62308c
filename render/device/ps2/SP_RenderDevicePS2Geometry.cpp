// The console device's geometry sets and immediate primitives.

#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2Lines.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader.h"

#include "support/KSW_Trace.h"

#include "platform/lib/DMA_Library.h"

namespace
{

// Makes and releases vertex and geometry sets for the console device and turns draw requests into
// display-list data. A geometry set is built once from source arrays, then drawn by linking its
// finished packet into the list. Immediate primitives are packed on each call, through a microcode
// client, the line and rectangle helpers or a hand-built GS packet. Both drawing paths settle the
// shader block and call PrepareDraw before they add drawing data. Immediate draws also feed the
// shared vertex and triangle counters.
constexpr int32_t c_clipStatusAll = 0x0F00003F;

// A strip or fan of n vertices forms n - 2 triangles, so 5 vertices add 5 and 3 to the counters.
// The test keeps a strip of one vertex from adding a negative number, which would wrap in the
// unsigned triangle counter.
void CountStrip(int32_t vertices)
{
    g_PS2StripVertCount += static_cast<uint32_t>(vertices);
    if (vertices > 2)
        g_PS2TriangleCount += static_cast<uint32_t>(vertices - 2);
}

} // namespace

// Creation goes through a table of function pointers, so the result is null when no create
// function is installed. Callers have to allow for that.
spVertexSet* spRenderDevice_PlayStation2::CreateVertexSet(int count, unsigned format)
{
    const spPS2VertexSetMaker& maker = spPS2GetVertexSetMaker();
    return maker.create != nullptr ? maker.create(count, format, *this) : nullptr;
}

void spRenderDevice_PlayStation2::DeleteVertexSet(spVertexSet* set)
{
    const spPS2VertexSetMaker& maker = spPS2GetVertexSetMaker();
    if (set != nullptr && maker.release != nullptr)
        maker.release(set);
}

spGeometrySet* spRenderDevice_PlayStation2::CreateGeometrySet(spVertexSet& vertices, spFaceSet& faces,
                                                              const spGeometrySetInfo& info)
{
    // The reader fills the source description from the caller's sets, and the geometry set is
    // built from that description alone. Without a reader, or when it refuses the sets, nothing
    // has been allocated yet and the caller gets null.
    spPS2GeometrySourceReader reader = spPS2GetGeometrySourceReader();
    spPS2GeometrySource source;
    if (reader == nullptr || !reader(vertices, faces, info, source))
    {
        kswTraceOutput("spRenderDevice_PlayStation2::CreateGeometrySet() -- the sets cannot be read\n");
        return nullptr;
    }
    // Texture coordinates are recentred only along the directions the element's texture wraps.
    const int32_t clamp = source.m_textureClampMode;
    // Mode 0 recentres both directions, 1 only U, 2 only V, and higher modes neither. This matches
    // TextureClampMode in SetRenderState, where mode 1 clamps V and leaves U repeating. A negative
    // mode leaves both globals as they were.
    if (clamp >= 0)
    {
        g_normaliseTextureU = clamp == 0 || clamp == 1;
        g_normaliseTextureV = clamp == 0 || clamp == 2;
    }
    // The constructor takes no vertex set, so this global names the one being processed while it
    // runs. It is cleared straight afterwards so that no pointer to the caller's set outlives the
    // call.
    g_spindleInternal_currentOptimisationVertexSet = &vertices;
    auto* set = new spPS2GeometrySet(source);
    g_spindleInternal_currentOptimisationVertexSet = nullptr;
    // This reference belongs to the caller, and DeleteGeometrySet gives it back. The set is
    // destroyed only when the count falls to zero, so other holders can keep it alive.
    set->AddReference();
    return set;
}

void spRenderDevice_PlayStation2::DeleteGeometrySet(spGeometrySet* set)
{
    if (set != nullptr && set->RemoveReference() <= 0)
        delete set;
}

void spRenderDevice_PlayStation2::RenderGeometrySet(spGeometrySet& set, void*)
{
    // A block with the top bit clear is explicit and is used as it stands. With the bit set, the
    // default marker looks up the group's block for the vertex format, and other values fall back
    // to the current block. The format range is checked first because the format serves as the
    // lookup key.
    uint32_t block = set.GetShaderBlock();
    if ((block & 0x80000000u) == 0)
        ;
    else if (block == spGeometrySet::c_defaultShaderBlock && spShaderManager::GetShaderGroup() != nullptr &&
             set.GetVertexFormat() >= 0 && set.GetVertexFormat() < spShaderGroup::c_vertexFormats)
        block = spShaderManager::GetShaderGroup()->GetVertexFormatShaderBlock(set.GetVertexFormat());
    else
        block = spShaderManager::GetCurrentShaderBlock();
    spShaderManager::PrepareDraw(block);

    // Only this device makes geometry sets, so the set is a console set.
    const auto& ps2Set = static_cast<const spPS2GeometrySet&>(set);
    if (ps2Set.GetDataPacket() == nullptr)
        return;
    // A DMA call tag that links the set's packet by address, with two VIF codes in its upper half:
    // MSCAL to start the renderer microcode and FLUSH to wait for it. The vertices are not copied
    // here, so the set must stay alive until the DMA has read the list.
    const uint32_t call[4] = {0x50000000u, ee::DmaAddress(ps2Set.GetDataPacket()),
                              0x14000000u | rendererMicrocode, 0x11000000u};
    spPS2_AppendDisplayList(call, sizeof(call));
}

void spRenderDevice_PlayStation2::RenderPrimitive(spRenderPrimitiveType type,
                                                  const spPrimitiveVertex* vertices, int count)
{
    // Sprites need their own transform shader, and the other types share one block. The chosen
    // block stays current after the draw, so a later geometry set that falls back to the current
    // block will use it.
    const uint32_t block =
        type == spRenderPrimitive_SpriteList ? g_shadersForRenderPrimitiveSprite : g_shadersForPCT;
    if (block != spShaderManager::GetCurrentShaderBlock())
        SetShaderBlock(block);
    // The render state cache drops this call when the flags are already set. It comes before
    // PrepareDraw, and all of this set-up happens even when there turn out to be no vertices.
    SetRenderState(spRenderState_ClipStatus, c_clipStatusAll);
    spShaderManager::PrepareDraw(spShaderManager::GetCurrentShaderBlock());
    if (vertices == nullptr || count <= 0)
        return;

    switch (type)
    {
    case spRenderPrimitive_PointList:
    {
        // The client's first argument follows the GS primitive types: 0 for points here, then 4
        // for strips, 5 for fans and 6 for sprites below.
        spMicrocodeClientTemp client(0, true, false);
        for (int i = 0; i < count; ++i)
        {
            client.StartPrimitive();
            client.AddVertex(vertices[i]);
            client.EndPrimitive();
        }
        client.RenderPrimitive();
        g_PS2StripVertCount += static_cast<uint32_t>(count);
        break;
    }
    case spRenderPrimitive_LineList:
    case spRenderPrimitive_LineStrip:
        RenderLinePrimitives(*this, type, vertices, count);
        break;
    case spRenderPrimitive_TriangleList:
    {
        // Leftover vertices are dropped, so 8 vertices draw 2 triangles. With fewer than 3 no
        // client is opened at all.
        const int triangles = count / 3;
        if (triangles == 0)
            break;
        spMicrocodeClientTemp client(4, true, false);
        client.StartPrimitive();
        for (int t = 0; t < triangles; ++t)
        {
            // The list is sent as one strip. Repeating the previous triangle's last vertex and the
            // new one's first makes the joining triangles degenerate, so they cover no pixels. Two
            // triangles go out as 0 1 2 2 3 3 4 5.
            if (t > 0)
            {
                client.AddVertex(vertices[3 * t - 1]);
                client.AddVertex(vertices[3 * t]);
            }
            for (int k = 0; k < 3; ++k)
                client.AddVertex(vertices[3 * t + k]);
        }
        client.EndPrimitive();
        client.RenderPrimitive();
        // The first triangle takes 3 vertices and each later one 5, so t triangles take 5t - 2.
        // For two that is 8 vertices and 6 triangles, the degenerate ones included.
        CountStrip(triangles * 5 - 2);
        break;
    }
    case spRenderPrimitive_TriangleStrip:
    case spRenderPrimitive_SpriteList:
    {
        const bool sprites = type == spRenderPrimitive_SpriteList;
        spMicrocodeClientTemp client(sprites ? 6 : 4, true, false);
        // Strips and sprites are already in drawing order, so the whole array is handed over at
        // once instead of vertex by vertex.
        client.SetFastPath(vertices, count);
        client.RenderPrimitive();
        if (sprites)
            g_PS2StripVertCount += static_cast<uint32_t>(count);
        else
            CountStrip(count);
        break;
    }
    case spRenderPrimitive_TriangleFan:
    {
        spMicrocodeClientTemp client(5, true, false);
        client.StartPrimitive();
        for (int i = 0; i < count; ++i)
            client.AddVertex(vertices[i]);
        client.EndPrimitive();
        client.RenderPrimitive();
        CountStrip(count);
        break;
    }
    case spRenderPrimitive_QuadList:
    {
        const int quads = count / 4;
        if (quads == 0)
            break;
        spMicrocodeClientTemp client(4, true, false);
        for (int q = 0; q < quads; ++q)
        {
            // Each quad is its own four-vertex strip, drawn as triangles 0 1 2 and 1 2 3, so no
            // joining vertices are needed between quads.
            client.StartPrimitive();
            for (int k = 0; k < 4; ++k)
                client.AddVertex(vertices[4 * q + k]);
            client.EndPrimitive();
        }
        client.RenderPrimitive();
        g_PS2StripVertCount += static_cast<uint32_t>(quads) * 4;
        g_PS2TriangleCount += static_cast<uint32_t>(quads) * 2;
        break;
    }
    case spRenderPrimitive_ScreenRectList:
        spPS2Internal_RenderScreenRectangles(vertices, count);
        // Rectangles are counted as vertex pairs of two triangles each, so an odd last vertex is
        // left out: 5 vertices count as 4 and 4.
        g_PS2StripVertCount += static_cast<uint32_t>(count & ~1);
        g_PS2TriangleCount += static_cast<uint32_t>(count & ~1);
        break;
    case spRenderPrimitive_PretransformedStrip:
    {
        // A path-2 GS packet: the PRIM tag, then one register-list tag over every vertex.
        spPS2_ReserveDisplayList(static_cast<uint32_t>(count) * 24 + 96);
        sceVif1Packet packet;
        sceVif1PkInit(&packet, reinterpret_cast<u_long128*>(spPS2_GetCurrentVU1Task()));
        spPacketMakerPath2Big maker(&packet, 4, true);
        maker.StartPrimitive();
        // The packet and the display list each hold a write pointer, and they have to be handed
        // over around the copy. The copy writes at the list's pointer, and the packet then resumes
        // where the copy stopped.
        spPS2_SetCurrentVU1Task(packet.pCurrent);
        spPS2Internal_CopyPrimitiveVertexArrayToDMA_Textured(vertices, count);
        packet.pCurrent = reinterpret_cast<uint32_t*>(spPS2_GetCurrentVU1Task());
        // The vertices bypassed the packet's own functions, so their length is added by hand, 30
        // for ten vertices, before the packet is closed.
        packet.numlen += static_cast<uint32_t>(count) * 3;
        maker.EndPacketCnt();
        spPS2_SetCurrentVU1Task(packet.pCurrent);
        CountStrip(count);
        break;
    }
    default:
        break;
    }
}
