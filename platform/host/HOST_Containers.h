#pragma once
// Giving back a container's storage beyond its elements. shrink_to_fit is only a request, and the
// standard library compiled without exceptions ignores it for vectors and long strings: a copy of the
// elements, swapped in, gives the storage back whatever the library does.

#include <iterator>

template <typename Container>
void hostShrinkToFit(Container& container)
{
    if (container.capacity() > container.size())
        Container(std::make_move_iterator(container.begin()), std::make_move_iterator(container.end()),
                  container.get_allocator())
            .swap(container);
}
