#pragma once
// Main memory of the console: one arena below 2 GiB, so that every address the game
// keeps in a 32-bit word (DMA tags, packets, in-memory layouts) is a real pointer.

#include <cstddef>
#include <cstdint>

namespace ee
{

// Size of the scratchpad RAM; it is the first 16 KiB of the arena, 64-byte aligned.
constexpr uint32_t c_scratchPadBytes = 16 * 1024;

// Returns the 32-bit address of a pointer; a pointer outside the low 4 GiB is a fatal host error.
uint32_t Address(const void* pointer);

// Returns the pointer of a 32-bit address.
inline void* Pointer(uint32_t address)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(address));
}

template <typename T>
inline T* Pointer(uint32_t address)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// The console C library's allocator over main memory (what the program's start-up code hands to
// malloc). Returns null when no free block is large enough. 16-byte aligned.
void* Malloc(size_t bytes);

// Releases a block of Malloc; null does nothing. A pointer that Malloc did not hand out is fatal.
void Free(void* pointer);

// Calls of Malloc since the program started: a loop that allocates nothing leaves it unchanged.
uint64_t MallocCount();

// True when the pointer lies in the part of main memory that Malloc manages.
bool IsMallocBlock(const void* pointer);

// The 16 KiB scratchpad RAM.
uint8_t* ScratchPad();

// Extent of the arena (scratchpad and Malloc region).
uintptr_t ArenaStart();
uintptr_t ArenaEnd();

} // namespace ee

// The uncached view of main memory (the address with bit 29 set on the console), through which a
// buffer shared with a device or its handler is read and written. The host has no caches between the
// program and its devices: the view is the address itself.
template <typename T>
inline T* uncached_cast(T* pointer)
{
    return pointer;
}
