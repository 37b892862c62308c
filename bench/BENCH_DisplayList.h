#pragma once
// A display list of its own in console memory for benchmarks that stream into one.

#include "platform/host/EE_Memory.h"

#include <cstdint>

struct benchDisplayList
{
    explicit benchDisplayList(uint32_t size) : bytes(static_cast<uint8_t*>(ee::Malloc(size))) {}
    ~benchDisplayList() { ee::Free(bytes); }
    benchDisplayList(const benchDisplayList&) = delete;
    benchDisplayList& operator=(const benchDisplayList&) = delete;
    uint8_t* bytes;
};
