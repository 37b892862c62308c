/*
 * Streams strips and sprites into the display list as the vertices arrive. StartSet selects the
 * state and writes a setup packet, the add calls fill unpack groups inside VIF packets, and EndSet
 * closes what is open and moves the list's write pointer. Until then the set exists only behind
 * m_dmaCursor, so nothing else may write to the list between start and end. Vertex counts and DMA
 * sizes are known late, so their words are left open and patched on closing.
 */
#include "render/device/ps2/SP_PS2MicrocodePrimitive.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_MicrocodeManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_Shader.h"

#include <cstring>

namespace
{

// VU1 addresses of three buffers used in turn, 274 quadwords apart. A full strip packet takes 1 +
// 10 * 12 = 121 and a full sprite packet 1 + 3 * 24 = 73, so neither reaches the next buffer;
// larger group limits must keep to this.
constexpr uint32_t c_bufferBase[3] = {177, 451, 725};
constexpr uint32_t c_dmaCnt = 0x10000000u;
constexpr uint32_t c_vifFlush = 0x11000000u;
constexpr uint32_t c_vifMscnt = 0x17000000u;
constexpr uint32_t c_eop = 0x8000u;
// Words of one unpack group: three codes and their data.
constexpr uint32_t c_stripGroupWords = 3 + 4 * 3 + 4 + 4 * 2;
constexpr uint32_t c_spriteGroupWords = 3 + 8 * 3 + 8 + 8;
// A VIF packet at most: its three header words, its groups, its two closing words, and a new DMA tag.
constexpr uint32_t c_maxPacketWords = 3 + 10 * c_stripGroupWords + 2 + 4;

uint32_t Bits(float f)
{
    return __builtin_bit_cast(uint32_t, f);
}

} // namespace

// The 0x7F masks drop the bit that the shift brings in from the channel above. 0xFF804020 becomes
// 0x7F102040.
uint32_t spMicrocodePrimitive::ColourWord(uint32_t colour)
{
    const uint32_t c = colour >> 1;
    return (c >> 16 & 0x7F) | (c >> 8 & 0x7F) << 8 | (c & 0x7F) << 16 | (c >> 24 & 0x7F) << 24;
}

uint32_t spPrimitiveRenderer::PackedColour(uint32_t nativeColour)
{
    const auto channel = [nativeColour](int shift)
    {
        const uint32_t c = (nativeColour >> shift & 0xFFu) * 2u;
        return c > 255u ? 255u : c;
    };
    return channel(24) << 24 | channel(0) << 16 | channel(8) << 8 | channel(16);
}

void spMicrocodePrimitive::Reserve(uint32_t words)
{
    // The list's own write pointer still stands at the start of the set, so the words already
    // written have to be counted in with the new ones.
    const uint8_t* start = spPS2_GetCurrentVU1Task();
    const auto used = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(m_dmaCursor) - start);
    spPS2_ReserveDisplayList(used + words * 4);
}

void spMicrocodePrimitive::StartSet(uint32_t block, int primitiveRow)
{
    if (block != spShaderManager::GetCurrentShaderBlock())
        m_device->SetShaderBlock(block);
    m_primitiveType = primitiveRow;
    m_device->SetRenderState(spRenderState_ClipStatus, 0x0F00003F);
    spShaderManager::PrepareDraw(spShaderManager::GetCurrentShaderBlock());
    // Comes last: it looks up the primitive row just stored and takes the write pointer, which
    // must already lie behind anything the state calls put in the list.
    PrimitiveStart();
}

void spMicrocodePrimitive::PrimitiveStart()
{
    m_vifPacketCount = 0;
    m_bufferIndex = 0;
    m_totalVertices = 0;
    m_packetVertices = 0;
    m_spriteGroupsLeft = 0;
    m_unpackGroups = 0;
    m_packetStart = nullptr;
    m_headerWord = nullptr;
    m_dmaCursor = reinterpret_cast<uint32_t*>(spPS2_GetCurrentVU1Task());
    Reserve(24 + c_maxPacketWords);
    m_dmaTag = m_dmaCursor;

    const uint32_t prim =
        static_cast<uint32_t>(spMicrocodeClient::m_primitiveTypeList[m_primitiveType].m_gsPrimitive) | 0x58;
    const uint32_t setup[24] = {0,
                                0,
                                0x14000000u | rendererMicrocode,
                                c_vifFlush,
                                0x01000101u,
                                0,
                                0x6C0203FEu,
                                0x00008005u,
                                prim << 15 | 0x3000C000u,
                                0x00000412u,
                                0,
                                0x00008000u,
                                prim << 15 | 0x30004000u,
                                0x00000412u,
                                0,
                                0x01000103u,
                                0x30000000u,
                                Bits(1.0f),
                                Bits(1.0f),
                                Bits(1.0f),
                                Bits(1.0f),
                                0x20000000u,
                                0x10101010u,
                                0};
    std::memcpy(m_dmaCursor, setup, sizeof(setup));
    m_dmaCursor += 24;
    // The tag counts the quadwords after its own, here 24 / 4 - 1 = 5. VIF packets are appended to
    // this same chunk, so CloseDMAPacket writes the count again.
    m_dmaTag[0] = c_dmaCnt | static_cast<uint32_t>((m_dmaCursor - m_dmaTag) / 4 - 1);
}

void spMicrocodePrimitive::CloseVIFPacket()
{
    if (m_packetStart == nullptr)
        return;
    // The header takes the real vertex count, since the last group may be part filled: 6 strip
    // vertices occupy two groups of 4, and the header says 6. A packet without vertices is taken
    // back by rewinding the cursor to its start.
    if (m_packetVertices > 0)
    {
        *m_headerWord = static_cast<uint32_t>(m_packetVertices) | c_eop;
        *m_dmaCursor++ = c_vifFlush;
        *m_dmaCursor++ = c_vifMscnt;
        m_totalVertices += m_packetVertices;
    }
    else
        m_dmaCursor = m_packetStart;
    m_packetStart = nullptr;
}

void spMicrocodePrimitive::CloseDMAPacket()
{
    // DMA sizes are in whole quadwords, so the tail is filled with zero words before the size is
    // worked out.
    while (((m_dmaCursor - m_dmaTag) & 3) != 0)
        *m_dmaCursor++ = 0;
    m_dmaTag[0] = c_dmaCnt | static_cast<uint32_t>((m_dmaCursor - m_dmaTag) / 4 - 1);
    m_dmaTag[1] = 0;
}

void spMicrocodePrimitive::OpenVIFPacket()
{
    CloseVIFPacket();
    Reserve(c_maxPacketWords);
    if (m_vifPacketCount >= c_packetsPerDmaPacket)
    {
        CloseDMAPacket();
        m_dmaTag = m_dmaCursor;
        // Only the tag's first two words are skipped; the other two of its quadword already carry
        // the packet's codes.
        m_dmaCursor += 2;
    }
    const uint32_t base = c_bufferBase[m_bufferIndex];
    m_packetStart = m_dmaCursor;
    *m_dmaCursor++ = 0x04000000u | base;
    *m_dmaCursor++ = 0x60010000u | base;
    m_headerWord = m_dmaCursor;
    *m_dmaCursor++ = 0;
    // The header word occupies the base address itself, so vertex data starts one further on.
    m_nextVUAddress = base + 1;
    m_bufferIndex = (m_bufferIndex + 1) % 3;
    ++m_vifPacketCount;
    m_packetVertices = 0;
    m_unpackGroups = 0;
    m_spriteGroupsLeft = c_maxSpriteGroups;
}

// Lays out 27 words for four vertices: positions from word 1, colours from 14, texture coordinates
// from 19, each after its code. In VU memory a vertex takes three quadwords in the order texture,
// colour, position, hence 12 per group. The cursor moves past the whole group at once, and the
// clearing leaves unused slots zero.
void spMicrocodePrimitive::OpenStripGroup()
{
    const uint32_t a = m_nextVUAddress;
    uint32_t* w = m_dmaCursor;
    std::memset(w, 0, c_stripGroupWords * 4);
    w[0] = 0x68040000u | (a + 2);
    m_positionCursor = w + 1;
    w[13] = 0x6E044000u | (a + 1);
    m_colourCursor = w + 14;
    w[18] = 0x74040000u | a;
    m_textureCursor = w + 19;
    m_dmaCursor = w + c_stripGroupWords;
    m_nextVUAddress += 12;
    ++m_unpackGroups;
}

void spMicrocodePrimitive::OpenSpriteGroup()
{
    const uint32_t a = m_nextVUAddress;
    uint32_t* w = m_dmaCursor;
    std::memset(w, 0, c_spriteGroupWords * 4);
    w[0] = 0x68080000u | (a + 2);
    m_positionCursor = w + 1;
    w[25] = 0x6E084000u | (a + 1);
    m_colourCursor = w + 26;
    w[34] = 0x70080000u | a;
    m_sizeCursor = w + 35;
    m_dmaCursor = w + c_spriteGroupWords;
    m_nextVUAddress += 24;
    --m_spriteGroupsLeft;
}

void spMicrocodePrimitive::PrimitiveStartTriStrip()
{
    // A new packet separates this strip from the one before; if that one got no vertices, its
    // packet is dropped.
    OpenVIFPacket();
}

void spMicrocodePrimitive::PrimitiveAddTriStripVertexNative(float x, float y, float z, uint32_t nativeColour,
                                                            float s, float t)
{
    if (m_packetStart == nullptr)
        OpenVIFPacket();
    if (m_packetVertices % 4 == 0)
    {
        if (m_unpackGroups < c_maxStripGroups)
            OpenStripGroup();
        else
        {
            // A full packet: the strip goes on in a new one from its last two vertices.
            uint32_t recent[2][6];
            // Repeating two vertices keeps the triangles across the seam. A strip of 50 becomes
            // packets of 40 and 12, the second starting with vertices 38 and 39; as 40 is even,
            // the winding order carries on unchanged.
            std::memcpy(recent, m_recent, sizeof(recent));
            OpenVIFPacket();
            OpenStripGroup();
            for (const uint32_t* v : recent)
            {
                std::memcpy(m_positionCursor, v, 12);
                m_positionCursor += 3;
                *m_colourCursor++ = v[3];
                std::memcpy(m_textureCursor, v + 4, 8);
                m_textureCursor += 2;
                ++m_packetVertices;
            }
        }
    }
    const uint32_t v[6] = {Bits(x), Bits(y), Bits(z), nativeColour, Bits(s), Bits(t)};
    std::memcpy(m_positionCursor, v, 12);
    m_positionCursor += 3;
    *m_colourCursor++ = v[3];
    std::memcpy(m_textureCursor, v + 4, 8);
    m_textureCursor += 2;
    std::memcpy(m_recent[0], m_recent[1], sizeof(m_recent[0]));
    std::memcpy(m_recent[1], v, sizeof(v));
    ++m_packetVertices;
}

void spMicrocodePrimitive::PrimitiveAddSpriteVertexNative(float x, float y, float z, uint32_t nativeColour,
                                                          float size)
{
    if (m_packetVertices % 8 == 0 || m_packetStart == nullptr)
    {
        // Sprites do not depend on their neighbours, so a new packet after 24 repeats nothing.
        if (m_packetStart == nullptr || m_spriteGroupsLeft == 0)
            OpenVIFPacket();
        OpenSpriteGroup();
    }
    *m_positionCursor++ = Bits(x);
    *m_positionCursor++ = Bits(y);
    *m_positionCursor++ = Bits(z);
    *m_colourCursor++ = nativeColour;
    *m_sizeCursor++ = Bits(size);
    ++m_packetVertices;
}

void spMicrocodePrimitive::EndSet()
{
    CloseVIFPacket();
    // The total is complete only after CloseVIFPacket has added the last packet. With no vertices
    // the write pointer stays put, and the setup words are simply overwritten by whatever is
    // written next.
    if (m_totalVertices == 0)
        return;
    CloseDMAPacket();
    spPS2_SetCurrentVU1Task(m_dmaCursor);
    // Seam vertices are counted each time they are sent, so the strip of 50 above adds 52.
    g_PS2StripVertCount += static_cast<uint32_t>(m_totalVertices);
    if (m_primitiveType == 6)
        g_PS2TriangleCount += static_cast<uint32_t>(m_totalVertices);
    else if (m_totalVertices > 2)
        g_PS2TriangleCount += static_cast<uint32_t>(m_totalVertices - 2);
}

void spDeviceMicrocodePrimitive::PrimitiveStartSpriteSet()
{
    // Row 6 also makes EndSet count one triangle per sprite.
    StartSet(g_shadersForRenderPrimitiveSprite, 6);
}

void spDeviceMicrocodePrimitive::PrimitiveStartTriStripSet()
{
    StartSet(g_shadersForPCT, 4);
}
