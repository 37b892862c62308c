/*
 * Turns indexed strips into DMA packets that the VIF unpacks into VU1 memory, where a microprogram
 * handles them batch by batch. The constructor fixes the batch limit, the size estimate bounds the
 * output, and AddStripVerts cuts the strips and has WriteBatch emit each piece into one of three
 * rotating buffers. The permanent client packs once and keeps the result in DMA memory; the
 * temporary client gathers vertices in shared static arrays, or borrows the caller's, and packs
 * them into the display list in PostRender. Globals select envelope and tween data and must stay
 * set from construction until packing ends.
 */
#include "render/device/ps2/SP_MicrocodeClient.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "support/KSW_Fatal.h"

#include "platform/host/EE_Memory.h"

#include <cmath>
#include <cstring>

// Here these three flags only lower the constructor's batch limit; weights and deltas are written
// only when the g_spindleInternal pointers are set.
bool g_ps2CompilingMeshEnvelope = false;
bool g_ps2CompilingVertexTween = false;
bool g_ps2CompilingInstancedGeometry = false;
uint32_t g_ps2CompileVertexAttributes = 0;
bool g_normaliseTextureU = true;
bool g_normaliseTextureV = true;
// Vertices written by the latest AddStripVerts, counting again those repeated where a strip is
// cut.
int32_t g_lastMicrocodeClientStripVertCount = 0;
// Batches and not source strips: one strip cut into three pieces counts 3.
int32_t g_lastMicrocodeClientStripCount = 0;
// In bytes, for the permanent client built last.
int32_t g_lastMicrocodeClientPermanentMemorySize = 0;

// A row tells how a primitive may be cut into batches. Row 3, separate triangles, is cut only at
// multiples of 3; row 4, the triangle strip, can be cut anywhere but repeats two indices in the
// next batch.
const spMicrocodePrimitiveType spMicrocodeClient::m_primitiveTypeList[7] = {
    {0, 1, 0, 0}, {1, 2, 0, 0}, {2, 1, 1, 1}, {3, 3, 0, 0}, {4, 1, 2, 1}, {5, 1, 2, 1}, {6, 2, 0, 0},
};
// Must be installed before a permanent client is built from a strip list, and still be there when
// its packet is to be freed.
spPS2_DMAMemAllocator* spMicrocodeClient::ms_DMAMemAllocator = nullptr;

// These arrays are shared by all temporary clients, while the fill counts are members. One client
// must therefore finish its PostRender before another starts adding vertices.
mlVector3D staticVertex[spMicrocodeClientTemp::c_maxVertices];
spColor staticColor[spMicrocodeClientTemp::c_maxVertices];
mlVector2D staticTexCoords[spMicrocodeClientTemp::c_maxVertices];
uint16_t staticIndex[spMicrocodeClientTemp::c_maxVertices];
// The two extra entries are the length word in front and the end mark behind a full list.
uint16_t g_fastPathStripIndexArray[spMicrocodeClientTemp::c_maxVertices + 2];

namespace
{

// Quadword addresses of the input buffers, 274 apart, so one can be filled while the program still
// works on another.
constexpr uint32_t c_bufferBase[3] = {177, 451, 725};

// VIF codes and DMA tags of the batch packets.
constexpr uint32_t c_dmaCnt = 0x10000000u;
constexpr uint32_t c_dmaRet = 0x60000000u;
constexpr uint32_t c_vifCycle11 = 0x01000101u;
// Writes one quadword and skips two, so a single unpack fills the same slot of successive
// three-quadword vertices.
constexpr uint32_t c_vifCycle31 = 0x01000103u;
constexpr uint32_t c_vifFlush = 0x11000000u;
// Unpacks to 0x3FE, the last two of VU1's 1024 data quadwords, above all three buffers.
constexpr uint32_t c_vifTemplates = 0x6C0203FEu;
constexpr uint32_t c_vifStRow = 0x30000000u;
constexpr uint32_t c_vifStMask = 0x20000000u;
// Takes z from the row registers and leaves the other fields to the unpacked data.
constexpr uint32_t c_maskRowToZ = 0x10101010u;
constexpr uint32_t c_vifItop = 0x04000000u;
constexpr uint32_t c_vifUnpackS32 = 0x60010000u;
constexpr uint32_t c_vifUnpackV2_32Masked = 0x74000000u;
constexpr uint32_t c_vifUnpackV3_32 = 0x68000000u;
constexpr uint32_t c_vifUnpackV4_32 = 0x6C000000u;
constexpr uint32_t c_vifUnpackV4_8Unsigned = 0x6E004000u;
constexpr uint32_t c_vifUnpackV4_5 = 0x6F000000u;
constexpr uint32_t c_vifMscnt = 0x17000000u;
constexpr uint32_t c_vifMscal = 0x14000000u;
constexpr uint32_t c_eop = 0x8000u;
constexpr uint32_t c_primAttributes = 0x58; // Gouraud, texture mapping, alpha blending

// Bounds s_indexBuffer. The constructor picks at most 43, and SetState refuses a stored limit
// above 64.
constexpr int c_maxBatchVertices = 64;
uint32_t s_indexBuffer[c_maxBatchVertices];

uint32_t Bits(float f)
{
    return __builtin_bit_cast(uint32_t, f);
}

// A float channel times scale, truncated and kept within a byte (overbright saturates).
uint32_t ChannelByte(float value, float scale)
{
    const float scaled = value * scale;
    // The negated test also sends NaN to 0. At scale 128 a value of 1.0 gives 128, while 2.0 gives
    // 256 and is held at 255.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}

// Where the attributes of a batch come from.
struct Sources
{
    // When set, it supplies positions, colours and texture coordinates in place of the arrays.
    const spPrimitiveVertex* primitive;
    const mlVector3D* positions;
    const spColor* colours;
    const float* intensities;
    const mlVector3D* normals;
    const mlVector2D* textureCoords;
    int32_t stages;  // written: 0, 1 or 2
    // Can exceed stages: an array with three sets per vertex has stride 3, but only the first two
    // are written.
    int32_t stride;  // texture coordinates per vertex in the array
    bool colour;     // slot 1 holds colours
    bool normal;     // slot 1 holds normals
    bool transposed; // normals four at a time
    bool optimise;   // texture offsets per batch
    bool colour32;   // 32-bit colours
    // Compile-time deformation data: the envelope patch with its bone mapping, the tween key pair.
    const spMeshEnvelopePatchInfo* envelope;
    // Maps a palette position to a bone number; WriteBatch searches it in the opposite direction.
    const int* boneMapping;
    int boneCount;
    const spMeshVertexTweenDeviceInfo* tween;
};

// Vertex slot of the tween deltas.
constexpr uint32_t c_tweenDeltaVertex = 20;

// The envelope patch's weight record of the vertex index, or null.
const spMeshEnvelopePatchInfo::Vertex* EnvelopeVertex(const spMeshEnvelopePatchInfo& patch, uint32_t index)
{
    // Keeps a count larger than the array from running past m_vertices.
    const int count = patch.m_vertexCount < spMeshEnvelopePatchInfo::c_maxVertices
                          ? patch.m_vertexCount
                          : spMeshEnvelopePatchInfo::c_maxVertices;
    for (int i = 0; i < count; ++i)
        if (patch.m_vertices[i].m_index == static_cast<int>(index))
            return &patch.m_vertices[i];
    return nullptr;
}

// Normal rows (transposed, fourth row given) or one normal per vertex, from the vector of each
// batch vertex.
template <typename NormalOf>
uint32_t* WriteNormals(uint32_t* w, const Sources& s, uint32_t n, uint32_t address, float fourth,
                       NormalOf normalOf)
{
    if (s.transposed)
    {
        // Rows come in groups of four vertices, so 5 normals are padded to 8 and the three missing
        // ones repeat the batch's first vertex.
        const uint32_t padded = (n + 3) & ~3u;
        *w++ = c_vifUnpackV4_32 | padded << 16 | address;
        for (uint32_t g = 0; g < padded; g += 4)
        {
            mlVector3D v[4];
            for (uint32_t j = 0; j < 4; ++j)
                v[j] = normalOf(g + j < n ? g + j : 0);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(v[j].x);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(v[j].y);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(v[j].z);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(fourth);
        }
        return w;
    }
    *w++ = c_vifUnpackV3_32 | n << 16 | address;
    for (uint32_t k = 0; k < n; ++k)
    {
        const mlVector3D v = normalOf(k);
        w[0] = Bits(v.x);
        w[1] = Bits(v.y);
        w[2] = Bits(v.z);
        w += 3;
    }
    return w;
}

// Without a colour array the intensity becomes an opaque grey. One of the two arrays must exist,
// which AddStripVerts checks before it sets s.colour.
spColor ColourOf(const Sources& s, uint32_t index)
{
    if (s.colours != nullptr)
        return s.colours[index];
    const float i = s.intensities[index];
    return spColor(i, i, i, 1.0f);
}

// Converts to red in the low byte, on the GS scale where 128 is full intensity. Packed input has
// alpha on top and is halved: 0xFF804020 gives red 64, green 32, blue 16 and alpha 127, so
// 0x7F102040. The float path reaches 128 for 1.0.
uint32_t Colour32(const Sources& s, uint32_t index)
{
    if (s.primitive != nullptr)
    {
        const uint32_t c = s.primitive[index].colour;
        const uint32_t a = (c >> 24) >> 1, r = ((c >> 16) & 0xFF) >> 1, g = ((c >> 8) & 0xFF) >> 1,
                       b = (c & 0xFF) >> 1;
        return r | g << 8 | b << 16 | a << 24;
    }
    const spColor c = ColourOf(s, index);
    return ChannelByte(c.r, 128.0f) | ChannelByte(c.g, 128.0f) << 8 | ChannelByte(c.b, 128.0f) << 16 |
           ChannelByte(c.a, 128.0f) << 24;
}

// Five bits a colour channel and one bit of alpha, which the VIF expands again by shifting left.
// Red 1.0 becomes 128, is stored as 16 and unpacks to 128. Float alpha is scaled by 255 so that
// its bit is set from 128 / 255 upward: 0.5 gives 127 and a clear bit.
uint32_t Colour16(const Sources& s, uint32_t index)
{
    if (s.primitive != nullptr)
    {
        const uint32_t c = s.primitive[index].colour;
        return (((c >> 16) & 0xFF) >> 4) | (((c >> 8) & 0xFF) >> 4) << 5 | ((c & 0xFF) >> 4) << 10 |
               (c >> 31) << 15;
    }
    const spColor c = ColourOf(s, index);
    return ChannelByte(c.r, 128.0f) >> 3 | (ChannelByte(c.g, 128.0f) >> 3) << 5 |
           (ChannelByte(c.b, 128.0f) >> 3) << 10 | (ChannelByte(c.a, 255.0f) >> 7) << 15;
}

// Minus the whole part of the midpoint of the batch's coordinates on each enabled axis.
void TextureOffset(const Sources& s, uint32_t n, int stage, float& offsetU, float& offsetV)
{
    offsetU = 0.0f;
    offsetV = 0.0f;
    if (!s.optimise)
        return;
    // Needs a texture array and n of at least 1, both of which hold whenever optimise is set and a
    // batch is written.
    const mlVector2D& first = s.textureCoords[s_indexBuffer[0] * static_cast<uint32_t>(s.stride) + stage];
    float minU = first.x, maxU = first.x, minV = first.y, maxV = first.y;
    for (uint32_t k = 1; k < n; ++k)
    {
        const mlVector2D& t = s.textureCoords[s_indexBuffer[k] * static_cast<uint32_t>(s.stride) + stage];
        minU = t.x < minU ? t.x : minU;
        maxU = t.x > maxU ? t.x : maxU;
        minV = t.y < minV ? t.y : minV;
        maxV = t.y > maxV ? t.y : maxV;
    }
    // Moving a whole batch by a whole number leaves a repeating texture in place and brings the
    // coordinates near zero. With u from 7.2 to 9.4 the midpoint 8.3 gives -8, so u then runs from
    // -0.8 to 1.4. Every vertex of the batch must get the same offset, or the texture would
    // stretch.
    if (g_normaliseTextureU)
        offsetU = -std::trunc((minU + maxU) * 0.5f);
    if (g_normaliseTextureV)
        offsetV = -std::trunc((minV + maxV) * 0.5f);
}

// Lays out a header quadword at base, then three quadwords a vertex: texture coordinates, colour
// or normal, position. Vertex k has its position at base + 3 + 3k. The indices come from
// s_indexBuffer, which the caller fills with n entries. The closing MSCNT has to follow all
// unpacks, since it lets the program continue on this buffer. Returns the position behind the last
// word written.
uint32_t* WriteBatch(uint32_t* w, const Sources& s, uint32_t n, uint32_t base)
{
    *w++ = c_vifItop | base;
    *w++ = c_vifUnpackS32 | base;
    *w++ = n | c_eop;

    *w++ = c_vifUnpackV3_32 | n << 16 | (base + 3);
    for (uint32_t k = 0; k < n; ++k)
    {
        const uint32_t i = s_indexBuffer[k];
        if (s.primitive != nullptr)
        {
            w[0] = Bits(s.primitive[i].x);
            w[1] = Bits(s.primitive[i].y);
            w[2] = Bits(s.primitive[i].z);
        }
        else
        {
            w[0] = Bits(s.positions[i].x);
            w[1] = Bits(s.positions[i].y);
            w[2] = Bits(s.positions[i].z);
        }
        w += 3;
    }
    // Deltas begin at vertex slot 20, so they stay clear of the base vertices only because the
    // constructor limits tween batches to 20.
    if (s.tween != nullptr && s.tween->m_positions0 != nullptr && s.tween->m_positions1 != nullptr)
    {
        // Target minus base, in slot 2 of vertex 20 onward.
        *w++ = c_vifUnpackV3_32 | n << 16 | (base + 3 + 3 * c_tweenDeltaVertex);
        for (uint32_t k = 0; k < n; ++k)
        {
            const uint32_t i = s_indexBuffer[k];
            const mlVector3D d = s.tween->m_positions1[i] - s.tween->m_positions0[i];
            w[0] = Bits(d.x);
            w[1] = Bits(d.y);
            w[2] = Bits(d.z);
            w += 3;
        }
    }

    if (s.normal && s.tween != nullptr && s.tween->m_normals0 != nullptr && s.tween->m_normals1 != nullptr)
    {
        // Normal deltas behind the base normals, with a fourth row of 0.0 when transposed.
        const spMeshVertexTweenDeviceInfo& t = *s.tween;
        // Base rows end in 1.0 and delta rows in 0.0, so a base row plus any multiple of its delta
        // still ends in 1.0.
        w = WriteNormals(w, s, n, base + 2 + 3 * c_tweenDeltaVertex, 0.0f,
                         [&](uint32_t k)
                         {
                             const uint32_t i = s_indexBuffer[k];
                             return t.m_normals1[i] - t.m_normals0[i];
                         });
    }

    if (s.normal && s.transposed)
    {
        // Four vertices' x, y, z rows, then 1.0: four dot products in four multiply-adds.
        const uint32_t padded = (n + 3) & ~3u;
        *w++ = c_vifUnpackV4_32 | padded << 16 | (base + 2);
        for (uint32_t g = 0; g < padded; g += 4)
        {
            const mlVector3D* v[4];
            // Beyond n the index buffer may hold entries of an earlier batch, so padding reads
            // normal 0 instead.
            for (uint32_t j = 0; j < 4; ++j)
                v[j] = g + j < n ? &s.normals[s_indexBuffer[g + j]] : &s.normals[0];
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(v[j]->x);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(v[j]->y);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(v[j]->z);
            for (uint32_t j = 0; j < 4; ++j)
                *w++ = Bits(1.0f);
        }
    }
    else if (s.normal)
    {
        *w++ = c_vifUnpackV3_32 | n << 16 | (base + 2);
        for (uint32_t k = 0; k < n; ++k)
        {
            const mlVector3D& v = s.normals[s_indexBuffer[k]];
            w[0] = Bits(v.x);
            w[1] = Bits(v.y);
            w[2] = Bits(v.z);
            w += 3;
        }
    }
    else if (s.colour && s.colour32)
    {
        *w++ = c_vifUnpackV4_8Unsigned | n << 16 | (base + 2);
        for (uint32_t k = 0; k < n; ++k)
            *w++ = Colour32(s, s_indexBuffer[k]);
    }
    else if (s.colour)
    {
        *w++ = c_vifUnpackV4_5 | n << 16 | (base + 2);
        // Two 16-bit colours share a word, and an odd last one is filled up with zero because VIF
        // data comes in whole words: 5 vertices take 3 words.
        for (uint32_t k = 0; k < n; k += 2)
        {
            const uint32_t low = Colour16(s, s_indexBuffer[k]);
            const uint32_t high = k + 1 < n ? Colour16(s, s_indexBuffer[k + 1]) : 0;
            *w++ = low | high << 16;
        }
    }

    if (s.stages > 0)
    {
        float offset[2][2] = {};
        // Only the separate texture array is scanned for offsets; for packed vertices they stay
        // zero.
        if (s.primitive == nullptr)
            for (int stage = 0; stage < s.stages; ++stage)
                TextureOffset(s, n, stage, offset[stage][0], offset[stage][1]);
        *w++ = (s.stages == 1 ? c_vifUnpackV2_32Masked : c_vifUnpackV4_32) | n << 16 | (base + 1);
        // One stage gives two words a vertex and z comes from the row registers as 1.0; two stages
        // fill all four fields themselves.
        for (uint32_t k = 0; k < n; ++k)
        {
            const uint32_t i = s_indexBuffer[k];
            if (s.primitive != nullptr)
            {
                *w++ = Bits(s.primitive[i].u);
                *w++ = Bits(s.primitive[i].v);
                continue;
            }
            for (int stage = 0; stage < s.stages; ++stage)
            {
                const mlVector2D& t =
                    s.textureCoords[i * static_cast<uint32_t>(s.stride) + static_cast<uint32_t>(stage)];
                *w++ = Bits(t.x + offset[stage][0]);
                *w++ = Bits(t.y + offset[stage][1]);
            }
        }
    }

    // Weights lie in consecutive quadwords, so the write cycle changes to 1/1 here and back to 3/1
    // at the end for the next batch. Starting at 3n + 10 keeps them clear of padded normals: 29
    // vertices pad to 32, whose last row is at base + 95, and the weights begin at base + 97.
    if (s.envelope != nullptr)
    {
        // Behind the output area: bone count and palette offsets, then five weights per vertex.
        const spMeshEnvelopePatchInfo& patch = *s.envelope;
        *w++ = c_vifCycle11;
        *w++ = c_vifUnpackV4_32 | (2 * n + 2) << 16 | (base + 3 * n + 10);
        uint32_t head[8] = {};
        const int bones = patch.m_boneCount < 0 ? 0 : patch.m_boneCount > 5 ? 5 : patch.m_boneCount;
        head[0] = static_cast<uint32_t>(bones);
        // Looks up each patch bone in the mapping and stores 4 times its position. With a mapping
        // of 7, 2, 9, bone 9 is at position 2 and gets offset 8. A bone that is not found keeps
        // offset 0.
        for (int b = 0; b < bones; ++b)
            for (int p = 0; p < s.boneCount; ++p)
                if (s.boneMapping != nullptr && s.boneMapping[p] == patch.m_boneIndices[b])
                {
                    head[1 + b] = static_cast<uint32_t>(4 * p);
                    break;
                }
        std::memcpy(w, head, sizeof(head));
        w += 8;
        for (uint32_t k = 0; k < n; ++k)
        {
            // Each vertex takes two quadwords whatever the bone count; unused places, and all
            // weights of a vertex without a record, are zero.
            const spMeshEnvelopePatchInfo::Vertex* v = EnvelopeVertex(patch, s_indexBuffer[k]);
            for (int j = 0; j < 8; ++j)
                w[j] = j < bones && v != nullptr ? Bits(v->m_weights[j]) : 0;
            w += 8;
        }
        *w++ = c_vifCycle31;
    }

    *w++ = c_vifMscnt;
    return w;
}

} // namespace

// Fixes the batch limit from the compile globals as they stand now. Envelope and instanced
// geometry come first, then tweens, then sprites; plain geometry gets the largest batches.
spMicrocodeClient::spMicrocodeClient(int primitiveRow, bool hasTextureCoords, bool hasNormals,
                                     bool hasColours, bool useIntensity)
    : m_primitiveType(&m_primitiveTypeList[primitiveRow]), m_hasTextureCoords(hasTextureCoords),
      m_hasNormals(hasNormals), m_hasColours(hasColours), m_useIntensity(useIntensity)
{
    if (g_ps2CompilingMeshEnvelope || g_ps2CompilingInstancedGeometry ||
        g_spindleInternal_currentMeshEnvelopeBeingCompiled != nullptr)
        m_maxVerticesPerBatch = 29;
    else if (g_ps2CompilingVertexTween || g_spindleInternal_currentMeshVertexTweenBeingCompiled != nullptr)
        m_maxVerticesPerBatch = 20;
    else if ((g_ps2CompileVertexAttributes & c_ps2VertexAttributeSprite) != 0 || primitiveRow == 6)
        m_maxVerticesPerBatch = 27;
    else
        m_maxVerticesPerBatch = 43;
}

// Gives an upper bound in words for what AddStripVerts will write, using the same batch limit. A
// strip of 100 indices at limit 43 counts as 100 vertices and 4 batches, so 6400 + 576 + 16 = 6992
// bytes or 1748 words. The sums are 64-bit so that long lists do not overflow on the way.
int32_t spMicrocodeClient::GetDataPacketSizeEstimateWords(int32_t extraVertices, int32_t stripListLength,
                                                          const uint16_t* stripList) const
{
    const int64_t m = m_maxVerticesPerBatch;
    int64_t vertices = extraVertices;
    int64_t batches = (extraVertices + m - 1) / m;
    for (int32_t at = 0; at < stripListLength;)
    {
        int64_t length = stripList[at++];
        // Same clamp as in AddStripVerts, so a length word that is too large cannot read past the
        // list.
        if (length > stripListLength - at)
            length = stripListLength - at;
        const int64_t pieces = (length + m - 1) / m;
        vertices += length;
        // The second term is at least 1, a spare batch for the indices repeated at cuts. The strip
        // of 100 has 3 pieces and gets 3 + 49 / 43 = 4.
        batches += pieces + (m + 2 * pieces) / m;
        at += static_cast<int32_t>(length);
    }
    // Envelope weights (two quadwords a vertex) and tween deltas (a position and a normal row a
    // vertex) come on top.
    int64_t extra = 0;
    // Grows with what WriteBatch adds: 32 bytes are the eight weight words, and 28 are a
    // three-word position delta plus a four-word normal row. The per-batch part covers the codes,
    // the envelope header and the padding rows.
    if (g_spindleInternal_currentMeshEnvelopeBeingCompiled != nullptr)
        extra = 32 * vertices + 48 * batches;
    else if (g_spindleInternal_currentMeshVertexTweenBeingCompiled != nullptr)
        extra = 28 * vertices + 80 * batches;
    return static_cast<int32_t>((64 * vertices + 144 * batches + 16 + extra) / 4);
}

// Each strip in the list is a length word followed by that many indices. Returns the words written
// and stores the same size in bytes in m_packetSize. An empty list writes nothing. The output must
// have room for the estimate, as no bound is checked while writing.
int32_t spMicrocodeClient::AddStripVerts(uint32_t* output, const uint16_t* stripList, int32_t stripListLength,
                                         int32_t textureStageCount,
                                         const spPrimitiveVertex* primitiveVertices,
                                         const mlVector3D* positions, const spColor* colours,
                                         const mlVector3D* normals, const mlVector2D* textureCoords,
                                         const float* intensities, bool optimiseTextureCoords)
{
    // Normals and colours share one slot of the vertex, and normals win. The member itself is
    // changed, so GetState reports it too.
    if (m_hasNormals)
        m_hasColours = false;
    g_lastMicrocodeClientStripVertCount = 0;
    g_lastMicrocodeClientStripCount = 0;

    // The sprite attribute overrides the GS primitive of the row, but cutting still follows the
    // row's granularity and overlap.
    const bool sprite = m_primitiveType->m_gsPrimitive == 6 ||
                        (g_ps2CompileVertexAttributes & c_ps2VertexAttributeSprite) != 0;
    const uint32_t prim =
        static_cast<uint32_t>(sprite ? 6 : m_primitiveType->m_gsPrimitive) | c_primAttributes;

    Sources s = {};
    s.primitive = primitiveVertices;
    s.positions = positions;
    s.colours = colours;
    s.intensities = intensities;
    s.normals = normals;
    s.textureCoords = textureCoords;
    // Packed primitive vertices are never read for normals, so they fall back to colours.
    s.normal = m_hasNormals && normals != nullptr && primitiveVertices == nullptr;
    s.transposed = (g_ps2CompileVertexAttributes & c_ps2VertexAttributeUntransposedNormals) == 0;
    s.colour = !s.normal && m_hasColours &&
               (primitiveVertices != nullptr || colours != nullptr || intensities != nullptr);
    s.colour32 = g_ps2Use32BitVertexColour;
    s.envelope = g_spindleInternal_currentMeshEnvelopeBeingCompiled;
    s.boneMapping = g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneMapping;
    s.boneCount = g_spindleInternal_currentMeshEnvelopeLocalToGlobalBoneCount;
    s.tween = g_spindleInternal_currentMeshVertexTweenBeingCompiled;
    if (m_hasTextureCoords && (primitiveVertices != nullptr || textureCoords != nullptr))
    {
        s.stride = textureStageCount > 0 ? textureStageCount : 1;
        s.stages = primitiveVertices != nullptr ? 1 : (s.stride > 2 ? 2 : s.stride);
    }
    // Sprites keep their coordinates unshifted.
    s.optimise = optimiseTextureCoords && !sprite && primitiveVertices == nullptr && s.stages > 0;

    const int32_t m = m_maxVerticesPerBatch;
    // Largest cut that keeps primitives whole: with 43 vertices a batch, separate triangles are
    // cut at 42 and a triangle strip at 43.
    const int32_t split = m - m % m_primitiveType->m_granularity;
    const int32_t overlap = m_primitiveType->m_overlap;

    // Strip cursor: the current strip's next index and the indices it has left.
    int32_t at = 0;
    int32_t left = 0;
    bool done = false;
    // Moves to the next strip that has indices. Empty strips are skipped, so each batch has at
    // least one vertex, and a length beyond the list is cut down to what is there.
    auto nextStrip = [&]()
    {
        while (at < stripListLength)
        {
            left = stripList[at++];
            if (left > stripListLength - at)
                left = stripListLength - at;
            if (left > 0)
                return;
        }
        done = true;
    };
    nextStrip();

    uint32_t* w = output;
    uint32_t buffer = 0;
    while (!done)
    {
        // The tag's place is kept free, since its quadword count and kind are known only once the
        // packet is full.
        uint32_t* tag = w;
        w += 2;
        *w++ = c_vifCycle11;
        *w++ = c_vifFlush;
        *w++ = c_vifTemplates;
        // The templates are shared by all three buffers. The flush in front of them makes the VIF
        // wait for the running program, which could otherwise see them change.
        const uint32_t templates[8] = {c_eop | 5, prim << 15 | 0x3000C000u, 0x00000412u, 0,
                                       c_eop,     prim << 15 | 0x30004000u, 0x00000412u, 0};
        std::memcpy(w, templates, sizeof(templates));
        w += 8;
        *w++ = c_vifCycle31;
        // Sets up the 1.0 that the masked two-word unpack takes as z; without it a single stage
        // would have no defined third coordinate.
        if (s.stages == 1)
        {
            *w++ = c_vifStRow;
            for (int i = 0; i < 4; ++i)
                *w++ = Bits(1.0f);
            *w++ = c_vifStMask;
            *w++ = c_maskRowToZ;
        }
        for (int batches = 0; !done && batches < c_maxBatchesPerPacket; ++batches)
        {
            // A strip that fits goes out whole, even if its length is no multiple of the
            // granularity.
            const int32_t n = left > m ? split : left;
            for (int32_t k = 0; k < n; ++k)
                s_indexBuffer[k] = stripList[at + k];
            w = WriteBatch(w, s, static_cast<uint32_t>(n), c_bufferBase[buffer]);
            g_lastMicrocodeClientStripVertCount += n;
            ++g_lastMicrocodeClientStripCount;
            // The rotation goes on across packets and starts at buffer 0 in each call.
            buffer = (buffer + 1) % 3;
            if (left > m)
            {
                // Steps back by the overlap so that connected primitives join up. A strip of 100
                // at limit 43 with overlap 2 gives batches of 43, 43 and 18, which is 104
                // vertices.
                at += n - overlap;
                left -= n - overlap;
            }
            else
            {
                at += left;
                nextStrip();
            }
        }
        *w++ = c_vifFlush;
        // DMA moves whole quadwords, so the packet is filled up with zero words, which the VIF
        // takes as no-ops.
        while (((w - tag) & 3) != 0)
            *w++ = 0;
        const int64_t bytes = (w - tag) * 4;
        if (bytes % 16 != 0)
            KSW_FATAL("Error! Packing hasn't worked!\n");
        // The tag's own quadword is not part of its count.
        const uint32_t qwc = static_cast<uint32_t>(bytes / 16 - 1);
        // Only the last packet of a called list may return to the caller; the others continue with
        // the packet right behind them.
        tag[0] = (done && RenderCallDataPacket() && at >= stripListLength ? c_dmaRet : c_dmaCnt) | qwc;
        tag[1] = 0;
    }
    m_packetSize = static_cast<int32_t>((w - output) * 4);
    return static_cast<int32_t>(w - output);
}

void spMicrocodeClient::RenderPrimitive()
{
    const uint32_t* packet = GetDataPacket();
    // MSCAL starts the program and the flush waits until it pauses, so that the MSCNT of the first
    // batch has something to continue. This must therefore reach the display list before
    // PostRender adds any batches.
    const uint32_t words[4] = {c_dmaCnt, packet != nullptr ? ee::Address(packet) : 0,
                               c_vifMscal | rendererMicrocode, c_vifFlush};
    spPS2_AppendDisplayList(words, sizeof(words));
    PostRender();
}

spMicrocodeClientPermanent::spMicrocodeClientPermanent(int primitiveRow, bool hasTextureCoords,
                                                       bool hasNormals, bool hasColours, bool useIntensity,
                                                       const uint16_t* stripList, int32_t stripListLength,
                                                       int32_t textureStageCount, const mlVector3D* positions,
                                                       const spColor* colours, const mlVector3D* normals,
                                                       const mlVector2D* textureCoords,
                                                       const float* intensities)
    : spMicrocodeClient(primitiveRow, hasTextureCoords, hasNormals, hasColours, useIntensity)
{
    // Packs into heap memory first, because the exact size is known only afterwards, then copies
    // into a DMA block of just that size. The client owns that block.
    const int32_t estimate = GetDataPacketSizeEstimateWords(0, stripListLength, stripList);
    auto* buffer = new uint32_t[static_cast<size_t>(estimate) + 4];
    const int32_t written = AddStripVerts(buffer, stripList, stripListLength, textureStageCount, nullptr,
                                          positions, colours, normals, textureCoords, intensities, true);
    if (written > estimate)
        KSW_FATAL("ERROR - Estimate DrawListSize too small! (%d > %d\n", written, estimate);
    if (ms_DMAMemAllocator == nullptr)
        KSW_FATAL("spMicrocodeClientPermanent() -- no DMA memory service is installed");
    m_dataPacket = ms_DMAMemAllocator->AllocDMAMemWords(written, spPS2_DMAMemAlign_Plain);
    std::memcpy(m_dataPacket, buffer, static_cast<size_t>(written) * 4);
    delete[] buffer;
    g_lastMicrocodeClientPermanentMemorySize = written * 4;
}

// Starts as a bare triangle strip client, ready for SetState to fill in.
spMicrocodeClientPermanent::spMicrocodeClientPermanent() : spMicrocodeClient(4, false, false, false, false) {}

// Writes the row as an index and not as a pointer, so the fields do not depend on addresses. The
// four flags take a byte each: texture coordinates and colours together give 0x00010001. The
// packet's contents are not included, only its size.
void spMicrocodeClientPermanent::GetState(int32_t (&fields)[8]) const
{
    fields[0] = static_cast<int32_t>(m_primitiveType - m_primitiveTypeList);
    fields[1] = static_cast<int32_t>(
        static_cast<uint32_t>(m_hasTextureCoords) | static_cast<uint32_t>(m_hasNormals) << 8 |
        static_cast<uint32_t>(m_hasColours) << 16 | static_cast<uint32_t>(m_useIntensity) << 24);
    fields[2] = m_maxVerticesPerBatch;
    fields[3] = 0;
    fields[4] = 0;
    fields[5] = 0;
    fields[6] = m_packetSize;
    fields[7] = 0;
}

// Counterpart of GetState; fields 3, 4, 5 and 7 are ignored. The client takes over the packet,
// which must come from the DMA allocator because the destructor frees it there.
bool spMicrocodeClientPermanent::SetState(const int32_t (&fields)[8], uint32_t* packet)
{
    const uint32_t flags = static_cast<uint32_t>(fields[1]);
    // Everything is checked before anything changes, so a refused state leaves the client and its
    // old packet as they were. The mask allows only 0 or 1 in each flag byte.
    if (fields[0] < 0 || fields[0] >= 7 || (flags & 0xFEFEFEFEu) != 0 || fields[2] < 1 ||
        fields[2] > c_maxBatchVertices || fields[6] < 0)
        return false;
    if (m_dataPacket != nullptr && ms_DMAMemAllocator != nullptr)
        ms_DMAMemAllocator->FreeDMAMem(m_dataPacket, spPS2_DMAMemAlign_Plain);
    m_primitiveType = &m_primitiveTypeList[fields[0]];
    m_hasTextureCoords = (flags & 1) != 0;
    m_hasNormals = (flags >> 8 & 1) != 0;
    m_hasColours = (flags >> 16 & 1) != 0;
    m_useIntensity = (flags >> 24 & 1) != 0;
    m_maxVerticesPerBatch = fields[2];
    m_packetSize = fields[6];
    m_dataPacket = packet;
    return true;
}

spMicrocodeClientPermanent::~spMicrocodeClientPermanent()
{
    if (m_dataPacket != nullptr && ms_DMAMemAllocator != nullptr)
        ms_DMAMemAllocator->FreeDMAMem(m_dataPacket, spPS2_DMAMemAlign_Plain);
}

namespace
{

// Position of the word that ended the last fast-path strip (it holds 0 until restored).
int32_t s_fastPathEnd = spMicrocodeClientTemp::c_maxVertices + 1;

// Fills the index list once at program start, so that drawing a run of vertices in order needs
// just a length and an end mark and not a new list each time.
struct FastPathInit
{
    FastPathInit()
    {
        g_fastPathStripIndexArray[0] = 0;
        for (int i = 0; i < spMicrocodeClientTemp::c_maxVertices; ++i)
            g_fastPathStripIndexArray[i + 1] = static_cast<uint16_t>(i);
        g_fastPathStripIndexArray[spMicrocodeClientTemp::c_maxVertices + 1] = 0;
    }
} s_fastPathInit;

[[noreturn]] void IndexOverflow()
{
    KSW_FATAL("Early Error! index count exceeds max\n");
}

} // namespace

// Temporary geometry has colours and no normals.
spMicrocodeClientTemp::spMicrocodeClientTemp(int primitiveRow, bool hasTextureCoords, bool flatShading)
    : spMicrocodeClient(primitiveRow, hasTextureCoords, false, true, false), m_flatShading(flatShading)
{
}

void spMicrocodeClientTemp::StartPrimitive()
{
    // Unconnected rows keep one length word over all their vertices.
    if (m_primitiveType->m_connected != 0 || m_stripLengthPosition < 0)
    {
        if (m_stripListLength >= c_maxVertices)
            IndexOverflow();
        m_stripLengthPosition = m_stripListLength++;
        staticIndex[m_stripLengthPosition] = 0;
    }
    m_primitiveVertexCount = 0;
    m_firstVertex = true;
}

void spMicrocodeClientTemp::AddVertex(const spPrimitiveVertex& vertex)
{
    // The index list also holds length words, so it can fill up before the vertex arrays do.
    if (m_vertexCount >= c_maxVertices || m_stripListLength >= c_maxVertices)
        IndexOverflow();
    const int32_t i = m_vertexCount;
    staticVertex[i] = mlVector3D(vertex.x, vertex.y, vertex.z);
    staticVertex[i].w = 1.0f;
    // With flat shading only the first vertex after StartPrimitive sets the colour, and the others
    // copy it from their predecessor.
    if (!m_flatShading || m_firstVertex)
    {
        const uint32_t c = vertex.colour;
        constexpr float c_scale = 1.0f / 255.0f;
        staticColor[i] = c == 0xFFFFFFFFu ? spColor(1.0f, 1.0f, 1.0f, 1.0f)
                                          : spColor(static_cast<float>((c >> 16) & 0xFF) * c_scale,
                                                    static_cast<float>((c >> 8) & 0xFF) * c_scale,
                                                    static_cast<float>(c & 0xFF) * c_scale,
                                                    static_cast<float>(c >> 24) * c_scale);
    }
    else
        staticColor[i] = staticColor[i - 1];
    m_firstVertex = false;
    if (m_hasTextureCoords)
        staticTexCoords[i] = mlVector2D(vertex.u, vertex.v);
    staticIndex[m_stripListLength++] = static_cast<uint16_t>(i);
    ++m_vertexCount;
    ++m_primitiveVertexCount;
}

void spMicrocodeClientTemp::EndPrimitive()
{
    // Counts everything behind the length word. For unconnected rows it is written again after
    // each primitive: two triangles store 3 and then 6.
    if (m_stripLengthPosition >= 0)
        staticIndex[m_stripLengthPosition] =
            static_cast<uint16_t>(m_stripListLength - m_stripLengthPosition - 1);
}

// Keeps the pointer without copying, so the vertices must stay valid until PostRender. The count
// replaces that of added vertices and is checked only there.
void spMicrocodeClientTemp::SetFastPath(const spPrimitiveVertex* vertices, int32_t count)
{
    m_fastPathVertices = vertices;
    m_vertexCount = count;
}

void spMicrocodeClientTemp::PostRender()
{
    const uint16_t* list = staticIndex;
    int32_t length = m_stripListLength;
    if (m_fastPathVertices != nullptr)
    {
        if (m_vertexCount < 0 || m_vertexCount > c_maxVertices)
            IndexOverflow();
        // Puts back the index that the last end mark overwrote. After a run of 4 the list reads 4,
        // 0, 1, 2, 3, 0; a run of 6 needs entry 5 to be 4 again.
        if (s_fastPathEnd <= c_maxVertices)
            g_fastPathStripIndexArray[s_fastPathEnd] = static_cast<uint16_t>(s_fastPathEnd - 1);
        g_fastPathStripIndexArray[0] = static_cast<uint16_t>(m_vertexCount);
        s_fastPathEnd = m_vertexCount + 1;
        g_fastPathStripIndexArray[s_fastPathEnd] = 0;
        list = g_fastPathStripIndexArray;
        length = m_vertexCount + 1;
    }
    // No primitive was started, so the display list stays untouched.
    if (length == 0)
        return;
    const int32_t estimate = GetDataPacketSizeEstimateWords(0, length, list);
    // Reserves the upper bound and then ends the task at the words really written, so the unused
    // rest is not part of it.
    auto* out = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList(static_cast<uint32_t>(estimate) * 4));
    int32_t written = 0;
    if (m_fastPathVertices != nullptr)
        written = AddStripVerts(out, list, length, 1, m_fastPathVertices, nullptr, nullptr, nullptr, nullptr,
                                nullptr, false);
    else
        written = AddStripVerts(out, list, length, 1, nullptr, staticVertex, staticColor, nullptr,
                                m_hasTextureCoords ? staticTexCoords : nullptr, nullptr, false);
    spPS2_SetCurrentVU1Task(out + written);
}
