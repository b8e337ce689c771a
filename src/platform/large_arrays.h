// Arrays of many megabytes that are filled at once, as a map's arrays are when it is read.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace large_arrays {

// From this size on, an array's memory is offered to the kernel for huge pages.
constexpr size_t HugeFrom = size_t(4) << 20;
constexpr uintptr_t HugePage = uintptr_t(2) << 20;

// Gives v room for n elements before any is written. A large array's fresh memory is marked
// for huge pages, so that filling it takes a few page faults instead of one per 4 KB, which
// otherwise cost more than the filling itself. Only a hint: without huge pages nothing
// changes.
template <class T> void reserve(std::vector<T>& v, size_t n)
{
    if (n <= v.capacity())
        return;
    v.reserve(n);
    const size_t bytes = n * sizeof(T);
    if (bytes < HugeFrom)
        return;
    const auto start = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t last = (start + bytes) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// v resized to n elements, its memory marked as reserve marks it.
template <class T> void resize(std::vector<T>& v, size_t n)
{
    reserve(v, n);
    v.resize(n);
}

} // namespace large_arrays
