#pragma once
// Roots of the rendering library's heap objects and shared resources. The kind number of a
// shared resource tells what it is (textures are kind 8).

#include <cstdint>

class spHeapObject
{
public:
    virtual ~spHeapObject() = default;
};

class spSharedObject : public spHeapObject
{
public:
    // The word the library's resource sharing keeps; 0 at construction.
    uint32_t m_sharedWord = 0;
};

template <int kind>
class spSharedResource : public spSharedObject
{
public:
    static constexpr int c_kind = kind;
};
