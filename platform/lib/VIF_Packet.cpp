/*
 * Appends DMA tags, VIF codes and GIF data to a caller's buffer through one write pointer, and
 * patches the counts of open sections once their length is known. Opening saves the address of the
 * header word in the packet; closing pads the data, fills in the count and clears that pointer.
 * Sections nest as DMA tag, DIRECT, GIF tag and close from the inside out, since inner padding
 * adds to the outer counts.
 */
#include "platform/lib/VIF_Packet.h"

#include "platform/hw/dma/DMA_Walker.h"

#include <cstring>

namespace
{

constexpr uint32_t c_irq = 0x80000000u;

void PadToQuadword(sceVif1Packet* p)
{
    while ((reinterpret_cast<uintptr_t>(p->pCurrent) & 15) != 0)
        *p->pCurrent++ = 0;
}

void CloseDmaTag(sceVif1Packet* p)
{
    if (p->pDmaTag == nullptr)
        return;
    PadToQuadword(p);
    auto* tag = reinterpret_cast<uint32_t*>(p->pDmaTag);
    // The tag's own quadword is left out: a tag at byte 0 with the write position at byte 80 gives
    // 80 / 16 - 1 = 4.
    uint32_t quadwords = static_cast<uint32_t>(reinterpret_cast<u_long128*>(p->pCurrent) - (p->pDmaTag + 1));
    tag[0] = (tag[0] & 0xFFFF0000u) | (quadwords & 0xFFFF);
    p->pDmaTag = nullptr;
}

// Writes a tag at the next quadword; the write position moves to its VIF code words.
uint32_t* NewTag(sceVif1Packet* p, uint32_t id, uint32_t address, uint32_t quadwords, uint32_t flag)
{
    // The old tag has to close first, as its count runs to the current write position. An open
    // DIRECT section is not closed here, so callers close it before starting a tag.
    CloseDmaTag(p);
    PadToQuadword(p);
    uint32_t* tag = p->pCurrent;
    tag[0] = (id << 28) | (quadwords & 0xFFFF) | (flag != 0 ? c_irq : 0);
    tag[1] = address;
    p->pCurrent += 2;
    return tag;
}

} // namespace

void sceVif1PkInit(sceVif1Packet* packet, u_long128* base)
{
    packet->pBase = base;
    sceVif1PkReset(packet);
}

void sceVif1PkReset(sceVif1Packet* packet)
{
    packet->pCurrent = reinterpret_cast<uint32_t*>(packet->pBase);
    packet->pDmaTag = nullptr;
    packet->pVifCode = nullptr;
    packet->pGifTag = nullptr;
    packet->numlen = 0;
}

void sceVif1PkCnt(sceVif1Packet* packet, uint32_t flag)
{
    packet->pDmaTag = reinterpret_cast<u_long128*>(NewTag(packet, 1, 0, 0, flag));
}

void sceVif1PkCall(sceVif1Packet* packet, const void* target, uint32_t flag)
{
    packet->pDmaTag = reinterpret_cast<u_long128*>(NewTag(packet, 5, dmaMemory::AddressOf(target), 0, flag));
}

void sceVif1PkRet(sceVif1Packet* packet, uint32_t flag)
{
    packet->pDmaTag = reinterpret_cast<u_long128*>(NewTag(packet, 6, 0, 0, flag));
}

void sceVif1PkEnd(sceVif1Packet* packet, uint32_t flag)
{
    packet->pDmaTag = reinterpret_cast<u_long128*>(NewTag(packet, 7, 0, 0, flag));
}

void sceVif1PkRef(sceVif1Packet* packet, const void* address, uint32_t quadwords, uint32_t flag)
{
    // The tag is not kept in pDmaTag, because its count describes data elsewhere and must not be
    // overwritten at the next close.
    NewTag(packet, 3, dmaMemory::AddressOf(address), quadwords, flag);
}

void sceVif1PkAddCode(sceVif1Packet* packet, uint32_t code)
{
    *packet->pCurrent++ = code;
}

void sceVif1PkAddData(sceVif1Packet* packet, uint32_t data)
{
    *packet->pCurrent++ = data;
}

void sceVif1PkOpenDirectCode(sceVif1Packet* packet, int flag)
{
    // Straight after a tag the position is at byte 8, so one NOP goes in; from a quadword boundary
    // it takes three.
    while ((reinterpret_cast<uintptr_t>(packet->pCurrent) & 15) != 12)
        *packet->pCurrent++ = 0;
    packet->pVifCode = packet->pCurrent;
    *packet->pCurrent++ = 0x50000000u | (flag != 0 ? c_irq : 0);
}

void sceVif1PkCloseDirectCode(sceVif1Packet* packet)
{
    if (packet->pGifTag != nullptr)
        sceVif1PkCloseGifTag(packet);
    if (packet->pVifCode == nullptr)
        return;
    PadToQuadword(packet);
    uint32_t quadwords = static_cast<uint32_t>((packet->pCurrent - (packet->pVifCode + 1)) / 4);
    *packet->pVifCode = (*packet->pVifCode & 0xFFFF0000u) | (quadwords & 0xFFFF);
    packet->pVifCode = nullptr;
}

void sceVif1PkOpenGifTag(sceVif1Packet* packet, u_long128 tag)
{
    PadToQuadword(packet);
    packet->pGifTag = reinterpret_cast<uint64_t*>(packet->pCurrent);
    std::memcpy(packet->pCurrent, &tag, 16);
    packet->pCurrent += 4;
    packet->numlen = 0;
}

void sceVif1PkAddGsData(sceVif1Packet* packet, uint64_t data)
{
    std::memcpy(packet->pCurrent, &data, 8);
    packet->pCurrent += 2;
    ++packet->numlen;
}

void sceVif1PkCloseGifTag(sceVif1Packet* packet)
{
    uint64_t* tag = packet->pGifTag;
    if (tag == nullptr)
        return;
    uint32_t mode = static_cast<uint32_t>((tag[0] >> 58) & 3);
    uint32_t nreg = static_cast<uint32_t>(tag[0] >> 60);
    if (nreg == 0)
        nreg = 16;
    uint32_t nloop = 0;
    uint32_t values = packet->numlen;
    if (mode == 0)
    {
        // Two 64-bit values make one register: with 7 values and nreg 3, (4 + 2) / 3 gives 2
        // loops, which need 12 values, so 5 zeros follow.
        nloop = ((packet->numlen + 1) / 2 + nreg - 1) / nreg;
        values = nloop * nreg * 2;
    }
    else if (mode == 1)
    {
        nloop = (packet->numlen + nreg - 1) / nreg;
        values = nloop * nreg;
    }
    else
    {
        nloop = (packet->numlen + 1) / 2;
    }
    // An incomplete last loop is completed with zero values, and the data ends on a quadword.
    for (uint32_t n = packet->numlen; n < values; ++n)
        sceVif1PkAddGsData(packet, 0);
    PadToQuadword(packet);
    // Replaces only the low 15 bits, so the end-of-packet bit and the register fields given at
    // opening survive.
    tag[0] = (tag[0] & ~0x7FFFull) | (nloop & 0x7FFF);
    packet->pGifTag = nullptr;
    packet->numlen = 0;
}

void sceVif1PkTerminate(sceVif1Packet* packet)
{
    sceVif1PkCloseDirectCode(packet);
    // Needed apart from the tag's own padding, since after a ref tag no tag is open and
    // CloseDmaTag returns at once.
    PadToQuadword(packet);
    CloseDmaTag(packet);
}
