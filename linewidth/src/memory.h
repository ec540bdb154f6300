#pragma once
// Arrays handed to the caller: moveable, zero-filled global-memory blocks
// (GMEM_MOVEABLE | GMEM_ZEROINIT, locked), released by the caller with
// GlobalFreePtr.

#include <cstddef>
#include <vector>

namespace pfw {

void* allocateOut(size_t bytes);  // null when out of memory
void freeOut(void* pointer);

// A copy of `items` in a new block, or null when out of memory.
template <typename T>
T* handOut(const std::vector<T>& items)
{
    T* block = static_cast<T*>(allocateOut(items.size() * sizeof(T)));
    if (block != nullptr) {
        for (size_t i = 0; i < items.size(); ++i)
            block[i] = items[i];
    }
    return block;
}

}  // namespace pfw
