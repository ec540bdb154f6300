#pragma once
// Global memory blocks used through their locked pointers: allocated and
// locked in one step, grown and freed by the pointer alone.
#include <win/kernel.h>

// A locked block of `bytes` (GlobalAlloc flags), or null.
inline LPVOID GlobalAllocPtr(UINT flags, SIZE_T bytes)
{
    HGLOBAL handle = GlobalAlloc(flags, bytes);
    if (!handle) return nullptr;
    LPVOID pointer = GlobalLock(handle);
    if (!pointer) GlobalFree(handle);
    return pointer;
}

// The block of `pointer` grown or shrunk to `bytes` and locked again (it may
// move); null with the block untouched when it cannot be resized.
inline LPVOID GlobalReAllocPtr(LPVOID pointer, SIZE_T bytes, UINT flags)
{
    HGLOBAL handle = GlobalHandle(pointer);
    if (!handle) return nullptr;
    GlobalUnlock(handle);
    HGLOBAL resized = GlobalReAlloc(handle, bytes, flags);
    LPVOID result = GlobalLock(resized ? resized : handle);
    return resized ? result : nullptr;
}

// Unlocks and frees the block of `pointer`; TRUE when it was freed (a null
// pointer frees nothing).
inline BOOL GlobalFreePtr(LPVOID pointer)
{
    HGLOBAL handle = pointer ? GlobalHandle(pointer) : nullptr;
    if (!handle) return FALSE;
    GlobalUnlock(handle);
    return GlobalFree(handle) == nullptr;
}
