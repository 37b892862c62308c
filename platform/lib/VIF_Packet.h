#pragma once
// Builders of VIF1 DMA packets, as the render device writes them into its display list: DMA tags,
// VIF codes, DIRECT sections and GIF tags whose counts are filled in when they close. There is no
// space check: the caller sizes the buffer.
//
// A DMA tag takes words 0-1 of a quadword; words 2-3 hold the first VIF codes. OpenDirectCode pads
// with NOPs so that the DIRECT code is the last word of a quadword and its data starts on the next.

#include "platform/hw/gs/GS_Registers.h"

#include <cstdint>

struct sceVif1Packet
{
    uint32_t* pCurrent; // next word to write: the end of the packet so far
    u_long128* pBase;   // start of the packet
    u_long128* pDmaTag; // open DMA tag whose QWC is filled in when it closes, or null
    uint32_t* pVifCode; // open DIRECT code, or null
    uint64_t* pGifTag;  // open GIF tag, or null
    uint32_t numlen;    // 64-bit values added since the GIF tag opened
};

// Starts a packet at base (16-byte aligned) and empties it.
void sceVif1PkInit(sceVif1Packet* packet, u_long128* base);
// Empties the packet: the write position returns to its base, nothing is open.
void sceVif1PkReset(sceVif1Packet* packet);

// DMA tags. Each closes the open tag first (filling in its QWC). flag non-zero sets the tag's IRQ bit.
// cnt, call, ret and end are open tags: their data is what follows, up to the next tag or Terminate.
void sceVif1PkCnt(sceVif1Packet* packet, uint32_t flag);
void sceVif1PkCall(sceVif1Packet* packet, const void* target, uint32_t flag);
void sceVif1PkRet(sceVif1Packet* packet, uint32_t flag);
void sceVif1PkEnd(sceVif1Packet* packet, uint32_t flag);
// A ref tag: quadwords of data at address; the tag is complete at once.
void sceVif1PkRef(sceVif1Packet* packet, const void* address, uint32_t quadwords, uint32_t flag);

// One 32-bit word (a VIF code or data) at the write position.
void sceVif1PkAddCode(sceVif1Packet* packet, uint32_t code);
void sceVif1PkAddData(sceVif1Packet* packet, uint32_t data);

// A DIRECT section: the code (with the interrupt bit when flag is non-zero), then quadwords of GIF
// packets; closing pads the data to a quadword and fills in the count. Closing also closes an open
// GIF tag.
void sceVif1PkOpenDirectCode(sceVif1Packet* packet, int flag);
void sceVif1PkCloseDirectCode(sceVif1Packet* packet);

// A GIF tag, then 64-bit values; closing sets NLOOP from the values added (PACKED: pairs per NREG,
// REGLIST: values per NREG, rounded up; IMAGE: pairs) and pads REGLIST data to a quadword.
void sceVif1PkOpenGifTag(sceVif1Packet* packet, u_long128 tag);
void sceVif1PkAddGsData(sceVif1Packet* packet, uint64_t data);
void sceVif1PkCloseGifTag(sceVif1Packet* packet);

// Closes what is open (GIF tag, DIRECT, DMA tag) and pads the packet to a whole quadword.
void sceVif1PkTerminate(sceVif1Packet* packet);
