#pragma once
// Counts the engine heap's allocations and the string manager's while it lives (tests checking that
// a loop allocates nothing).

#include "support/KSW_Memory.h"
#include "support/KSW_String.h"

#include <cstddef>
#include <cstdint>

namespace kswTest
{

class AllocationCounter
{
public:
    AllocationCounter()
    {
        s_count = 0;
        s_previous = kswMemoryAllocateCallback;
        kswMemoryAllocateCallback = &Count;
        m_stringsBefore = kswCharAllocator<char>::s_allocationTotal;
    }
    ~AllocationCounter() { kswMemoryAllocateCallback = s_previous; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int GetHeapCount() const { return s_count; }
    uint32_t GetStringCount() const { return kswCharAllocator<char>::s_allocationTotal - m_stringsBefore; }

private:
    static void* Count(size_t bytes)
    {
        ++s_count;
        return s_previous(bytes);
    }

    static inline int s_count = 0;
    static inline void* (*s_previous)(size_t) = nullptr;
    uint32_t m_stringsBefore;
};

} // namespace kswTest
