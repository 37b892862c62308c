#pragma once
// The display list being built: its write pointer lives in the scratchpad word at offset 4
// (`currentVU1Task`, a 32-bit address) so that every packet writer reaches it with one access; the
// list runs from `startVU1Task` to `currentVU1TaskEnd`. Writers reserve their bytes first, so an
// overflow ends the program before anything is written past the buffer.

#include <cstdint>

// Bytes the list close appends: the end tag with its VIF codes.
constexpr uint32_t c_ps2DisplayListEndPacketBytes = 16;

extern uint8_t* startVU1Task;
extern uint8_t* currentVU1TaskEnd;

// The write pointer.
uint8_t* spPS2_GetCurrentVU1Task();
// The scratchpad word that holds the write pointer as an EE address.
uint32_t* spPS2_GetCurrentVU1TaskWord();
void spPS2_SetCurrentVU1Task(void* pointer);

// The write pointer, after checking that bytes more and the end packet still fit the open list.
// Fatal "DMA list overflow: used %dK maximum %dK\n" when they do not, or when no list is open.
uint8_t* spPS2_ReserveDisplayList(uint32_t bytes);

// Appends bytes at the write pointer (reserved first) and advances it.
void spPS2_AppendDisplayList(const void* data, uint32_t bytes);

// Opens a list over [start, start + bytes): write pointer and start at start.
void spPS2Internal_OpenDisplayList(uint8_t* start, uint32_t bytes);
// Forgets the open list (start, end and write pointer null).
void spPS2Internal_CloseDisplayList();
