// Global memory. Movable blocks are handles to a record that owns the data;
// fixed blocks are the data pointer itself, with their size kept in a
// prefix. Both kinds are registered so that a wrong handle is refused, not
// dereferenced.
#include "win/kernel.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    UINT locks = 0;
    bool movable = false;
};

struct Heap {
    std::mutex lock;
    std::unordered_map<HGLOBAL, Block> blocks;  // key: the handle given out
    std::unordered_map<void*, HGLOBAL> byData;
};

Heap& heap() {
    static Heap* h = new Heap;
    return *h;
}

// malloc(0) may return NULL; a block of zero bytes still needs an address.
void* allocate(SIZE_T bytes, bool zero) {
    void* p = zero ? calloc(1, bytes ? bytes : 1) : malloc(bytes ? bytes : 1);
    return p;
}

// The block of a handle, or NULL with the error set.
Block* findBlock(Heap& h, HGLOBAL mem) {
    auto it = h.blocks.find(mem);
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* data = allocate(bytes, flags & GMEM_ZEROINIT);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block b{data, bytes, flags, 0, (flags & GMEM_MOVEABLE) != 0};
    HGLOBAL handle = b.movable ? static_cast<HGLOBAL>(new char) : static_cast<HGLOBAL>(data);
    auto& h = heap();
    std::lock_guard guard(h.lock);
    h.blocks[handle] = b;
    h.byData[data] = handle;
    return handle;
}

LPVOID GlobalLock(HGLOBAL mem) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = findBlock(h, mem);
    if (!b) return nullptr;
    if (b->movable && b->locks < GMEM_LOCKCOUNT) ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = findBlock(h, mem);
    if (!b) return FALSE;
    if (b->locks == 0) {
        SetLastError(ERROR_SUCCESS);  // Windows' "not locked" answer
        return FALSE;
    }
    --b->locks;
    if (b->locks == 0) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    return TRUE;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    Block* b = findBlock(h, mem);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    auto it = h.blocks.find(mem);
    if (it == h.blocks.end()) return GMEM_INVALID_HANDLE;
    return it->second.locks & GMEM_LOCKCOUNT;
}

HGLOBAL GlobalHandle(LPCVOID pointer) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    auto it = h.byData.find(const_cast<void*>(pointer));
    if (it == h.byData.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    auto it = h.blocks.find(mem);
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block& b = it->second;
    if (flags & GMEM_MODIFY) return mem;  // only attributes change; none are kept
    // A fixed block may move only when the caller allows it; shrinking stays in place.
    if (!b.movable && !(flags & GMEM_MOVEABLE) && bytes > b.size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = realloc(b.data, bytes ? bytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > b.size) memset(static_cast<char*>(data) + b.size, 0, bytes - b.size);
    h.byData.erase(b.data);
    Block moved = b;
    moved.data = data;
    moved.size = bytes;
    HGLOBAL handle = moved.movable ? mem : static_cast<HGLOBAL>(data);
    h.blocks.erase(it);
    h.blocks[handle] = moved;
    h.byData[data] = handle;
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    auto it = h.blocks.find(mem);
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    h.byData.erase(it->second.data);
    free(it->second.data);
    if (it->second.movable) delete static_cast<char*>(mem);
    h.blocks.erase(it);
    return nullptr;
}
