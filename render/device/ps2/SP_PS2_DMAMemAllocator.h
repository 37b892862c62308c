#pragma once
// Main-memory buffers the DMA controller reads: the render device hands them out to the microcode
// clients and the native textures.

#include <cstdint>

// 0: a plain array of words; 1: quadword aligned, 16 bytes past a 128-byte boundary; other values are
// refused.
enum spPS2_DMAMemAlignType : int
{
    spPS2_DMAMemAlign_Plain = 0,
    spPS2_DMAMemAlign_Quadword = 1,
};

class spPS2_DMAMemAllocator
{
public:
    virtual ~spPS2_DMAMemAllocator() = default;
    virtual uint32_t* AllocDMAMemWords(int words, spPS2_DMAMemAlignType align) = 0;
    virtual void FreeDMAMem(uint32_t* block, spPS2_DMAMemAlignType align) = 0;
};
