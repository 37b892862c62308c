#pragma once
// The DMA and device-reset calls of the program.

#include <cstdint>

// Channel control as the library describes it.
struct sceDmaChcr
{
    uint32_t DIR : 1, pad1 : 1, MOD : 2, ASP : 2, TTE : 1, TIE : 1, STR : 1, pad9 : 7, TAG : 16;
};

// A channel's registers. The host cannot map a structure onto the hardware registers: this is a
// record the program may fill in and keep; the model sees only writes through the register bus
// (ee::IoWrite32 to D1_CHCR and its neighbours).
struct sceDmaChan
{
    sceDmaChcr chcr;
    uint32_t madr;
    uint32_t qwc;
    uint32_t tadr;
    uint32_t asr0;
    uint32_t asr1;
    uint32_t sadr;
};

// Resets the DMA controller (mode non-zero: registers to their reset state, DMA enabled). Returns 0.
int sceDmaReset(int mode);
// The record of channel 0 to 9; null for another number.
sceDmaChan* sceDmaGetChan(int channel);

// Resets VIF0, VIF1 (decoder and registers), VU0 and VU1 (registers; memories stay).
void sceDevVif0Reset();
void sceDevVif1Reset();
void sceDevVu0Reset();
void sceDevVu1Reset();

namespace ee
{

// The DMA address of a pointer: the scratchpad offset with bit 31 set, or the 32-bit main-memory address.
uint32_t DmaAddress(const void* pointer);

} // namespace ee
