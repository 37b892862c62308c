#pragma once
// Large zeroed mappings outside the console's main memory (the GS memory, the drawing queue, the
// displayed picture), advised for huge pages: touching megabytes page by page costs a fault for each
// 4 KiB, far more than the writes.

#include <cstddef>

namespace host
{

// Maps bytes of zeroed memory, aligned to 2 MiB; null when the system has none.
void* MapPages(size_t bytes);

// Unmaps a mapping of MapPages of the same size; null does nothing.
void UnmapPages(void* pages, size_t bytes);

} // namespace host
