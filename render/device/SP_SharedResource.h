#pragma once
// Roots of the rendering library's heap objects and reference-counted device resources. The kind
// number of a shared resource tells what it is: 5 geometry set, 6 vertex set, 8 texture, 9 shader.

#include <cstdint>

class spHeapObject
{
public:
    virtual ~spHeapObject() = default;
};

class spSharedObject : public spHeapObject
{
public:
    // A holder that keeps the object takes a reference; the creator's reference is the first.
    void AddReference() { ++m_referenceCount; }
    // Drops one reference and returns the count left.
    int32_t RemoveReference() { return --m_referenceCount; }
    int32_t GetReferenceCount() const { return m_referenceCount; }

protected:
    int32_t m_referenceCount = 0;
};

template <int kind>
class spSharedResource : public spSharedObject
{
public:
    static constexpr int c_kind = kind;
};
