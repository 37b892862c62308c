/*
 * Turns register writes and screen-space vertices into display-list data. A single write updates
 * the shadow and appends a packet; a pair write only appends, and a report only updates the
 * shadow. The vertex copiers put bare register values at the write pointer, so a tag with the
 * matching layout has to be open before them. The packet maker builds such tags in a VIF packet
 * supplied by its caller.
 */
#include "render/device/ps2/SP_PS2GSRegister.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include <cstring>

uint64_t g_ps2GSRegisterArray[128] = {};
uint64_t* spPS2_GSRegisterPacketMaker::s_dmaTag = nullptr;
uint64_t* spPS2_GSRegisterPacketMaker::s_gifTag = nullptr;

namespace
{

constexpr uint64_t c_cntTag = 0x0000000010000000ull;   // tag ID 1 (cnt), QWC filled in
constexpr uint32_t c_vifFlushA = 0x13000000u;          // wait for the VU program and the GIF
constexpr uint32_t c_vifDirect = 0x50000000u;          // DIRECT, count filled in
constexpr uint64_t c_adTagEop = 0x0000000000008000ull; // EOP, PACKED, NREG 1 (below), NLOOP filled in
constexpr uint64_t c_adTagNreg1 = 0x1000000000000000ull;
constexpr uint64_t c_adRegisters = 0xE;

int Shadowed(int address)
{
    // Keeps the index inside the 128 entries; address 0x80 would share entry 0.
    return address & 0x7F;
}

// Writes the packet of n A+D quadwords with zero counts, then fills the counts in from the write
// pointer.
void WriteRegisterPacket(const uint64_t* pairs, int n)
{
    // The fixed 32 bytes are the DMA tag quadword, whose upper half carries the two VIF codes, and
    // the GIF tag quadword. Each A+D pair adds 16.
    const uint32_t bytes = 32 + static_cast<uint32_t>(n) * 16;
    uint8_t* write = spPS2_ReserveDisplayList(bytes);
    auto* q = reinterpret_cast<uint64_t*>(write);
    q[0] = c_cntTag;
    const uint32_t vif[2] = {c_vifFlushA, c_vifDirect};
    std::memcpy(&q[1], vif, sizeof(vif));
    q[2] = c_adTagEop | c_adTagNreg1;
    q[3] = c_adRegisters;
    std::memcpy(&q[4], pairs, static_cast<size_t>(n) * 16);
    spPS2_GSRegisterPacketMaker::s_dmaTag = &q[0];
    spPS2_GSRegisterPacketMaker::s_gifTag = &q[2];
    spPS2_SetCurrentVU1Task(write + bytes);

    const auto* gifTag = reinterpret_cast<const uint8_t*>(spPS2_GSRegisterPacketMaker::s_gifTag);
    // For n = 1 the pointer stands 32 bytes past the GIF tag, so 32 / 16 - 1 gives NLOOP 1. The
    // DMA and DIRECT counts become 2, since they include the GIF tag itself.
    const uint64_t count = static_cast<uint64_t>(spPS2_GetCurrentVU1Task() - gifTag) / 16 - 1;
    uint64_t* dmaTag = spPS2_GSRegisterPacketMaker::s_dmaTag;
    dmaTag[0] = (dmaTag[0] & ~0xFFFFull) | ((count + 1) & 0xFFFF);
    uint32_t direct;
    // DIRECT is the second VIF code, at byte 12 of the DMA tag quadword.
    std::memcpy(&direct, reinterpret_cast<uint8_t*>(dmaTag) + 12, 4);
    direct = (direct & 0xFFFF0000u) | static_cast<uint32_t>((count + 1) & 0xFFFF);
    std::memcpy(reinterpret_cast<uint8_t*>(dmaTag) + 12, &direct, 4);
    uint64_t* tag = spPS2_GSRegisterPacketMaker::s_gifTag;
    tag[0] = (tag[0] & ~0x7FFFull) | (count & 0x7FFF);
}

void PutColour(uint8_t* out, uint32_t packed, bool halveColour)
{
    uint8_t channel[4] = {static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                          static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 24)};
    // The GS treats 0x80 as 1.0 in alpha and in a colour that modulates a texture, so alpha is
    // always halved and the colour only on request. The second term lifts the upper half so that
    // full scale is reached: 255 gives 127 + 1 = 128, while 100 gives 50.
    for (int i = 0; i < 4; ++i)
        if (halveColour || i == 3)
            channel[i] = static_cast<uint8_t>(channel[i] / 2 + channel[i] / 128);
    std::memcpy(out, channel, 4);
    // Q of 1 leaves S and T without perspective correction.
    const float q = 1.0f;
    std::memcpy(out + 4, &q, 4);
}

void PutPosition(uint8_t* out, const spPrimitiveVertex& v)
{
    // The low 16 bits of the float sum serve as the fixed-point coordinate, which works only while
    // the offset is large enough to hold the exponent steady. As an illustration, an offset of
    // 524288 makes one float step 1/16 pixel, and x = 10.5 then yields 168.
    const float sx = v.x + g_renderPrimitiveOffsetX_snap;
    const float sy = v.y + g_renderPrimitiveOffsetY_snap;
    uint32_t bx;
    uint32_t by;
    std::memcpy(&bx, &sx, 4);
    std::memcpy(&by, &sy, 4);
    const uint16_t x = static_cast<uint16_t>(bx);
    const uint16_t y = static_cast<uint16_t>(by);
    const int32_t z = static_cast<int32_t>(v.z);
    std::memcpy(out, &x, 2);
    std::memcpy(out + 2, &y, 2);
    std::memcpy(out + 4, &z, 4);
}

} // namespace

void SetGSRegister(int address, uint64_t value)
{
    // The shadow changes as soon as the packet is queued, so a read-back can run ahead of the
    // hardware.
    g_ps2GSRegisterArray[Shadowed(address)] = value;
    const uint64_t pair[2] = {value, static_cast<uint64_t>(address)};
    WriteRegisterPacket(pair, 1);
}

void SetGSRegisterPair(int address, uint64_t value)
{
    const uint64_t pairs[4] = {value, static_cast<uint64_t>(address), value,
                               static_cast<uint64_t>(address + 1)};
    WriteRegisterPacket(pairs, 2);
}

void ReportGSRegisterChange(int address, const uint64_t& value)
{
    g_ps2GSRegisterArray[Shadowed(address)] = value;
}

uint64_t GetGSRegister(int address)
{
    return g_ps2GSRegisterArray[Shadowed(address)];
}

spPacketMakerPath2Big::spPacketMakerPath2Big(sceVif1Packet* packet, uint32_t primitive, bool textured)
    : m_packet(packet), m_textured(textured)
{
    // The DIRECT section opened here stays open across all primitives until EndPacketCnt closes
    // it.
    sceVif1PkReset(packet);
    sceVif1PkCnt(packet, 0);
    sceVif1PkOpenDirectCode(packet, 0);
    // PRIM tag: NLOOP 0, EOP, REGLIST, NREG 1, REGS PRIM.
    m_primTag = static_cast<u_long128>(0x1400000000008000ull);
    // Registers are listed from the lowest nibble up: RGBAQ (1) then XYZ2 (5), with ST (2) in
    // front when textured. The copiers must write values in this same order.
    const uint64_t nreg = textured ? 3 : 2;
    const uint64_t registers = textured ? 0x512 : 0x51;
    m_vertexTag = static_cast<u_long128>(0x0400000000008000ull | (nreg << 60)) |
                  (static_cast<u_long128>(registers) << 64);
    // Adds Gouraud shading (8), texturing (16) and alpha blending (64): a textured triangle strip,
    // type 4, gives 92.
    m_primValue = primitive | 8 | (textured ? 16 : 0) | 64;
}

// Returns with the vertex tag still open. It must be closed after the vertices are added, because
// neither the next StartPrimitive nor EndPacketCnt closes it.
void spPacketMakerPath2Big::StartPrimitive()
{
    sceVif1PkOpenGifTag(m_packet, m_primTag);
    sceVif1PkAddGsData(m_packet, m_primValue);
    sceVif1PkCloseGifTag(m_packet);
    sceVif1PkOpenGifTag(m_packet, m_vertexTag);
}

void spPacketMakerPath2Big::EndPacketCnt()
{
    sceVif1PkCloseDirectCode(m_packet);
    sceVif1PkTerminate(m_packet);
}

void spPS2Internal_CopyPrimitiveVertexArrayToDMA_NonTextured(const spPrimitiveVertex* vertices, int count)
{
    if (count <= 0)
        return;
    const uint32_t bytes = static_cast<uint32_t>(count) * 16;
    uint8_t* out = spPS2_ReserveDisplayList(bytes);
    for (int i = 0; i < count; ++i, out += 16)
    {
        PutColour(out, vertices[i].colour, false);
        PutPosition(out + 8, vertices[i]);
    }
    spPS2_SetCurrentVU1Task(out);
}

void spPS2Internal_CopyPrimitiveVertexArrayToDMA_Textured(const spPrimitiveVertex* vertices, int count)
{
    if (count <= 0)
        return;
    // Three 64-bit registers per vertex, so an odd count ends off a quadword boundary: 3 vertices
    // take 72 bytes. Whatever follows has to pad before the next tag.
    const uint32_t bytes = static_cast<uint32_t>(count) * 24;
    uint8_t* out = spPS2_ReserveDisplayList(bytes);
    for (int i = 0; i < count; ++i, out += 24)
    {
        std::memcpy(out, &vertices[i].u, 4);
        std::memcpy(out + 4, &vertices[i].v, 4);
        PutColour(out + 8, vertices[i].colour, true);
        PutPosition(out + 16, vertices[i]);
    }
    spPS2_SetCurrentVU1Task(out);
}
