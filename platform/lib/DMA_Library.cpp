/*
 * Forwards resets to the shared gsHardware instance and hands out plain channel records.
 * sceDmaReset installs that instance even in mode 0; the VIF1 and VU1 resets dereference it and so
 * need it to exist already.
 */
#include "platform/lib/DMA_Library.h"

#include "platform/hw/gs/GS_Hardware.h"

namespace
{

sceDmaChan s_channels[10] = {};

} // namespace

int sceDmaReset(int mode)
{
    gsHardware::Install();
    if (mode != 0)
        gsHardware::GetInstance()->Dma().Reset();
    return 0;
}

sceDmaChan* sceDmaGetChan(int channel)
{
    return channel >= 0 && channel < 10 ? &s_channels[channel] : nullptr;
}

void sceDevVif0Reset() {}

void sceDevVif1Reset()
{
    gsHardware::GetInstance()->Vif1().Reset();
}

void sceDevVu0Reset() {}

void sceDevVu1Reset()
{
    gsHardware::GetInstance()->Vu1().ResetRegisters();
}

namespace ee
{

uint32_t DmaAddress(const void* pointer)
{
    return dmaMemory::AddressOf(pointer);
}

} // namespace ee
