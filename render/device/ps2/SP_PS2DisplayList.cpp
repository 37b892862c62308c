/*
 * Hands out space in one open display list by moving a write pointer that is kept in scratchpad
 * memory. Opening a list sets its start, its end and the pointer. Writers then reserve bytes,
 * store at the returned address and move the pointer themselves, because a reservation alone
 * advances nothing. Closing nulls all three.
 */
#include "render/device/ps2/SP_PS2DisplayList.h"

#include "support/KSW_Fatal.h"

#include "platform/host/EE_Memory.h"

#include <cstring>

uint8_t* startVU1Task = nullptr;
uint8_t* currentVU1TaskEnd = nullptr;

namespace
{

uint32_t& WritePointerWord()
{
    return *reinterpret_cast<uint32_t*>(ee::ScratchPad() + 4);
}

} // namespace

uint8_t* spPS2_GetCurrentVU1Task()
{
    return ee::Pointer<uint8_t>(WritePointerWord());
}

uint32_t* spPS2_GetCurrentVU1TaskWord()
{
    return &WritePointerWord();
}

void spPS2_SetCurrentVU1Task(void* pointer)
{
    WritePointerWord() = pointer != nullptr ? ee::Address(pointer) : 0;
}

uint8_t* spPS2_ReserveDisplayList(uint32_t bytes)
{
    uint8_t* write = spPS2_GetCurrentVU1Task();
    if (startVU1Task == nullptr || write < startVU1Task)
        KSW_FATAL("spPS2_ReserveDisplayList() -- no display list is open");
    const uint64_t size = static_cast<uint64_t>(currentVU1TaskEnd - startVU1Task);
    // The end packet is counted in every reservation, so room for closing the list remains. In a
    // 1024-byte list with 960 bytes written, 48 more fit exactly (960 + 48 + 16) and 49 are fatal.
    const uint64_t used =
        static_cast<uint64_t>(write - startVU1Task) + bytes + c_ps2DisplayListEndPacketBytes;
    if (used > size)
        KSW_FATAL("DMA list overflow: used %dK maximum %dK\n", static_cast<int>(used / 1024),
                  static_cast<int>(size / 1024));
    return write;
}

void spPS2_AppendDisplayList(const void* data, uint32_t bytes)
{
    uint8_t* write = spPS2_ReserveDisplayList(bytes);
    std::memcpy(write, data, bytes);
    spPS2_SetCurrentVU1Task(write + bytes);
}

void spPS2Internal_OpenDisplayList(uint8_t* start, uint32_t bytes)
{
    startVU1Task = start;
    currentVU1TaskEnd = start + bytes;
    spPS2_SetCurrentVU1Task(start);
}

void spPS2Internal_CloseDisplayList()
{
    startVU1Task = nullptr;
    currentVU1TaskEnd = nullptr;
    spPS2_SetCurrentVU1Task(nullptr);
}
