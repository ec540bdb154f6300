// Storage blocks: a fixed global memory block that at least doubles when it
// grows, so that appending one item at a time stays linear.
#include "wem_storage.h"

#include <algorithm>
#include <cstring>

namespace {

// Multiplies in 64 bits to notice a product that does not fit: 65536 × 65536 is refused instead of
// wrapping to 0.
bool multiply(DWORD a, DWORD b, DWORD& product) {
    const ULONGLONG p = ULONGLONG(a) * b;
    if (p > 0xFFFFFFFFull) return false;
    product = DWORD(p);
    return true;
}

}  // namespace

extern "C" DWORD WEM_GetStorage(WEM_STORAGE* block, DWORD bytes, DWORD count, DWORD /*flags*/) {
    if (block == nullptr) return WEM_NO_MEMORY;
    WEM_FreeStorage(block);
    DWORD size = 0;
    if (!multiply(bytes, count, size)) return WEM_NO_MEMORY;
    // At least one byte is requested, so a block of size 0 still has a `data` that differs from
    // null, the mark for no storage.
    auto* data = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, std::max<DWORD>(size, 1)));
    if (data == nullptr) return WEM_NO_MEMORY;
    block->data = data;
    block->size = size;
    return WEM_OK;
}

extern "C" void* WEM_GetSpace(WEM_STORAGE* block, DWORD bytes, DWORD count, DWORD* error) {
    DWORD extra = 0;
    // Lets the code below set an answer even when the caller wants none.
    DWORD& answer = error != nullptr ? *error : extra;
    answer = WEM_NO_MEMORY;
    DWORD wanted = 0;
    // Compares by subtraction, because used + wanted could itself wrap around.
    if (block == nullptr || !multiply(bytes, count, wanted) || wanted > 0xFFFFFFFFu - block->used) return nullptr;
    const DWORD needed = block->used + wanted;
    if (block->data == nullptr) {
        if (WEM_GetStorage(block, needed, 1, 0) != WEM_OK) return nullptr;
    } else if (needed > block->size) {
        // With 100 bytes held and 108 needed, 200 are taken. Above 0x7FFFFFFF doubling would
        // overflow, so just the needed size is used.
        const DWORD grown = std::max<DWORD>(needed, block->size > 0x7FFFFFFFu ? needed : 2 * block->size);
        // GMEM_MOVEABLE allows the block to move, which makes earlier pointers into it stale. If
        // growing fails, the old storage is still valid and the block keeps it.
        auto* data = static_cast<BYTE*>(GlobalReAlloc(block->data, grown, GMEM_MOVEABLE));
        if (data == nullptr) return nullptr;
        block->data = data;
        block->size = grown;
    }
    BYTE* space = block->data + block->used;
    std::memset(space, 0, wanted);
    block->used = needed;
    answer = WEM_OK;
    return space;
}

// Binary search, so the items must already be sorted. With keys 10, 20, 30 and a search for 25, it
// passes 20 (below = 1), then 30, and answers 0 with index 1. Among equal keys any one may be
// found.
extern "C" DWORD WEM_LocalizeDwordItem(const WEM_STORAGE* block, DWORD itemSize, DWORD key, DWORD* index) {
    DWORD below = 0;
    DWORD answer = 0;
    // The size check also keeps a zero item size out of the division below.
    if (block != nullptr && block->data != nullptr && itemSize >= sizeof(DWORD)) {
        DWORD low = 0, high = block->used / itemSize;  // the key lies in [low, high)
        while (low < high) {
            const DWORD middle = low + (high - low) / 2;
            DWORD value = 0;
            // Copied rather than read through a pointer, since an item size need not keep the keys
            // aligned.
            std::memcpy(&value, block->data + size_t(middle) * itemSize, sizeof value);
            if (value == key) {
                below = middle;
                answer = WEM_FOUND;
                break;
            }
            if (value < key) {
                below = middle;
                low = middle + 1;
            } else {
                high = middle;
            }
        }
    }
    if (index != nullptr) *index = below;
    return answer;
}

// The record is zeroed after the release, so a second call finds no storage to free.
extern "C" void WEM_FreeStorage(WEM_STORAGE* block) {
    if (block == nullptr) return;
    if (block->data != nullptr) GlobalFree(block->data);
    *block = WEM_STORAGE{};
}
