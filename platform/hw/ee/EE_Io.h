#pragma once
// Memory-mapped hardware registers of the console, reached by their console addresses.

#include <cstdint>

namespace ee
{

// Hardware timer 0 registers.
constexpr uint32_t c_T0_COUNT = 0x10000000;
constexpr uint32_t c_T0_MODE = 0x10000010;
constexpr uint32_t c_T0_COMP = 0x10000020;

// Privileged GS registers.
constexpr uint32_t c_GS_PMODE = 0x12000000;
constexpr uint32_t c_GS_BGCOLOR = 0x120000E0;
constexpr uint32_t c_GS_CSR = 0x12001000;

// Reads and writes a register; an address no device answers reads 0 and ignores writes
// (counted in host::IoUnmappedAccesses).
uint32_t IoRead32(uint32_t address);
void IoWrite32(uint32_t address, uint32_t value);
uint64_t IoRead64(uint32_t address);
void IoWrite64(uint32_t address, uint64_t value);

// COP0 performance counters: control register and the two counts.
uint32_t GetPccr();
void SetPccr(uint32_t value);
uint32_t GetPcr(int counter);
void SetPcr(int counter, uint32_t value);

} // namespace ee

// A device answering a range of register addresses.
class eeIoDevice
{
public:
    virtual ~eeIoDevice() = default;
    virtual uint64_t Read(uint32_t address, int bytes) = 0;
    virtual void Write(uint32_t address, uint64_t value, int bytes) = 0;
};

namespace host
{

// Maps [first, last] to the device; at most 16 ranges. Returns false when full or overlapping.
bool MapIo(uint32_t first, uint32_t last, eeIoDevice* device);
void UnmapIo(eeIoDevice* device);

uint64_t IoUnmappedAccesses();

// The last value written to a privileged GS register (CSR as it reads).
uint64_t GsPrivilegedRegister(uint32_t address);

// Puts timer 0, the graphics hardware (DMA, VIF1, VU1, GIF, GS and its registers) and the performance
// counters back to their power-on state.
void ResetIoDevices();

} // namespace host
