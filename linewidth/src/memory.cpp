/*
 * Allocates blocks for the caller as locked pointers and releases them by finding the handle again
 * from the pointer.
 */
#include "memory.h"

#include <win/kernel.h>

namespace pfw {

void* allocateOut(size_t bytes)
{
    // A moveable block of zero bytes comes back discarded and cannot be locked, so an empty array
    // still takes one byte.
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes == 0 ? 1 : bytes);
    if (handle == nullptr)
        return nullptr;
    void* pointer = GlobalLock(handle);
    if (pointer == nullptr)
        GlobalFree(handle);
    return pointer;
}

void freeOut(void* pointer)
{
    if (pointer == nullptr)
        return;
    HGLOBAL handle = GlobalHandle(pointer);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

}  // namespace pfw
