// Appending copies of an object to a storage block.
#include <wem_storage.h>

#include <cstring>

// A null object is answered like a lack of memory, without touching the block.
extern "C" void* WEM_PushObjectOnBlock(WEM_STORAGE* block, const void* object, DWORD bytes, DWORD count,
                                       DWORD /*flags*/, DWORD* status) {
    DWORD error = WEM_NO_MEMORY;
    auto* space = static_cast<BYTE*>(object != nullptr ? WEM_GetSpace(block, bytes, count, &error) : nullptr);
    if (status != nullptr) *status = space != nullptr ? WEM_OK : WEM_NO_MEMORY;
    // WEM_GetSpace has already checked that bytes × count fits 32 bits, so the offset cannot wrap.
    for (DWORD i = 0; space != nullptr && i < count; ++i) std::memcpy(space + i * bytes, object, bytes);
    return space;
}
