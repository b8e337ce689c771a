// The slot lists of the section library: reaching a slot by its number.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The slot at index, or null when index is outside the list.
template <class T> T* slotAt(const std::vector<std::shared_ptr<T>>& list, int32_t index)
{
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return list[size_t(index)].get();
}
