/*
 * Manages a resizable array of fixed-size records behind a handle. The record size is set at
 * allocation and stays; resizing keeps existing records and clears added ones. Pointers to records
 * point into one shared block, so a resize can invalidate them and they must be fetched again.
 */
#include "zylutil/record_array.h"

#include <cstdlib>
#include <cstring>

struct tagZYLRECARRAY {
    UINT count = 0;
    UINT recordSize = 0;
    unsigned char* records = nullptr;
};

namespace record_array_limits {
constexpr unsigned long long kMaxBytes = 1ull << 30;
}

extern "C" HRECARRAY fraAlloc(UINT count, UINT recordSize)
{
    if (recordSize == 0)
        return nullptr;
    auto* a = static_cast<tagZYLRECARRAY*>(std::calloc(1, sizeof(tagZYLRECARRAY)));
    if (a == nullptr)
        return nullptr;
    a->recordSize = recordSize;
    // The zeroed header has no block and a count of 0, so the resize doubles as the first
    // allocation.
    if (!fraReAlloc(a, count)) {
        std::free(a);
        return nullptr;
    }
    return a;
}

extern "C" BOOL fraReAlloc(HRECARRAY a, UINT count)
{
    if (a == nullptr)
        return FALSE;
    // The 64-bit product cannot wrap: 70000 records of 70000 bytes give 4900000000, which is
    // refused.
    unsigned long long bytes = (unsigned long long)count * a->recordSize;
    if (bytes > record_array_limits::kMaxBytes)
        return FALSE;
    if (count == 0) {
        std::free(a->records);
        a->records = nullptr;
        a->count = 0;
        return TRUE;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(a->records, size_t(bytes)));
    // On failure the old block and count remain valid.
    if (grown == nullptr)
        return FALSE;
    // Growing from 3 to 5 records of 8 bytes clears 16 bytes from offset 24.
    if (count > a->count)
        std::memset(grown + size_t(a->count) * a->recordSize, 0, size_t(count - a->count) * a->recordSize);
    a->records = grown;
    a->count = count;
    return TRUE;
}

extern "C" BOOL fraGetInfo(HRECARRAY a, UINT* count, UINT* recordSize)
{
    if (a == nullptr)
        return FALSE;
    if (count != nullptr)
        *count = a->count;
    if (recordSize != nullptr)
        *recordSize = a->recordSize;
    return TRUE;
}

extern "C" void* fraGetPtr(HRECARRAY a, UINT index)
{
    if (a == nullptr || index >= a->count)
        return nullptr;
    return a->records + size_t(index) * a->recordSize;
}

extern "C" void fraFree(HRECARRAY* a)
{
    if (a == nullptr || *a == nullptr)
        return;
    std::free((*a)->records);
    std::free(*a);
    *a = nullptr;
}
