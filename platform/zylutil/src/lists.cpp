// Lists kept as one contiguous storage block: named blocks, and records
// that carry their own size.
#include "zylutil/lists.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// One handle type serves two layouts. Named elements have a header of LIS_HEADER_SIZE bytes, with
// a size word that counts only the data after it; records have no separate header, and their size
// word counts the whole record, itself included.
struct tagZYLLIST {
    std::vector<BYTE> block;
    bool records = false;  // made by lisCreate: each element is a record of its size word's bytes
};

namespace zylutil_lists {

// Copied bytewise because elements follow each other without padding, so a size word may lie at an
// unaligned address.
DWORD readSize(const BYTE* at) {
    DWORD v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The strict comparison leaves room for the terminating zero within LIS_NAME_SIZE bytes.
bool validName(LPCSTR name) {
    if (!name || !*name) return false;
    return std::strlen(name) < LIS_NAME_SIZE;
}

// The bytes of an element beyond those its size word counts.
size_t headOf(const tagZYLLIST& list) { return list.records ? 0 : LIS_HEADER_SIZE; }

// Offsets of every element in turn, with the count of its size word;
// stops at a block that does not hold a whole element.
template <class Visit>
void walk(const tagZYLLIST& list, Visit visit) {
    const std::vector<BYTE>& block = list.block;
    const size_t head = headOf(list);
    size_t at = 0;
    // The size word must fit before it is read. This test also keeps the subtraction of at and
    // head below from wrapping around.
    while (at + std::max<size_t>(head, 4) <= block.size()) {
        const size_t size = readSize(block.data() + at);
        // A record size below 4 could not even cover its own size word, and a size of 0 would keep
        // the walk at the same offset forever.
        if (size > block.size() - at - head || head + size < 4) return;
        if (!visit(at, size)) return;
        at += head + size;
    }
}

// Offset and size of the element of that name; false when there is none.
bool find(HZYLLIST list, LPCSTR name, size_t& offset, size_t& size) {
    // Records carry no name, so a list from lisCreate never matches. When nothing is found, offset
    // and size keep the caller's values, which infSet relies on.
    if (!list || list->records || !name) return false;
    bool found = false;
    walk(*list, [&](size_t at, size_t n) {
        const char* stored = reinterpret_cast<const char*>(list->block.data() + at + 4);
        if (std::strncmp(stored, name, LIS_NAME_SIZE) == 0) {
            offset = at;
            size = n;
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

// The resize fills the new bytes with zeros, so the name stays terminated even at its full length.
// The data must not point into the same block, since growing may move it.
void append(std::vector<BYTE>& block, LPCSTR name, const void* data, DWORD size) {
    const size_t at = block.size();
    block.resize(at + LIS_HEADER_SIZE + size, 0);
    std::memcpy(block.data() + at, &size, sizeof size);
    std::strncpy(reinterpret_cast<char*>(block.data() + at + 4), name, LIS_NAME_SIZE - 1);
    if (size) std::memcpy(block.data() + at + LIS_HEADER_SIZE, data, size);
}

}  // namespace zylutil_lists


// Adds or replaces a named block, creating the list when *list is null. All changes are made on a
// copy that is swapped in at the end, so running out of memory leaves the old list as it was.
BOOL infSet(HZYLLIST* list, LPCSTR name, const void* data, DWORD size) {
    if (!list || !zylutil_lists::validName(name) || (size && !data) || (*list && (*list)->records)) return FALSE;
    try {
        // A block stored again keeps its place in the list.
        std::vector<BYTE> element;
        // Built before anything is erased, so data may point into the list that is being changed.
        zylutil_lists::append(element, name, data, size);
        std::vector<BYTE> block = *list ? (*list)->block : std::vector<BYTE>{};
        // A new name keeps this default offset and goes to the end.
        size_t offset = block.size(), old = 0;
        if (zylutil_lists::find(*list, name, offset, old))
            block.erase(block.begin() + offset, block.begin() + offset + LIS_HEADER_SIZE + old);
        block.insert(block.begin() + offset, element.begin(), element.end());
        if (!*list) *list = new tagZYLLIST;
        (*list)->block.swap(block);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// Copies at most size bytes and returns TRUE even when the stored block is longer; infGetSize
// tells the full length.
BOOL infGet(HZYLLIST list, LPCSTR name, void* buffer, DWORD size) {
    size_t offset = 0, stored = 0;
    if (!zylutil_lists::find(list, name, offset, stored)) return FALSE;
    const size_t n = stored < size ? stored : size;
    if (n && buffer) std::memcpy(buffer, list->block.data() + offset + LIS_HEADER_SIZE, n);
    return TRUE;
}

// An answer of 0 means either a missing name or a block stored without data.
DWORD infGetSize(HZYLLIST list, LPCSTR name) {
    size_t offset = 0, stored = 0;
    return zylutil_lists::find(list, name, offset, stored) ? static_cast<DWORD>(stored) : 0;
}

BOOL infDelete(HZYLLIST* list, LPCSTR name) {
    size_t offset = 0, stored = 0;
    if (!list || !zylutil_lists::find(*list, name, offset, stored)) return FALSE;
    auto& block = (*list)->block;
    block.erase(block.begin() + offset, block.begin() + offset + LIS_HEADER_SIZE + stored);
    // Removing the last element destroys the list and nulls the caller's handle, so other copies
    // of that handle become invalid.
    if (block.empty()) {
        lisDestroy(*list);
        *list = nullptr;
    }
    return TRUE;
}

// An empty list gives null, just as a failed allocation does.
HZYLLIST lisDuplicate(HZYLLIST list) {
    if (!list || list->block.empty()) return nullptr;
    try {
        return new tagZYLLIST{list->block, list->records};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HZYLLIST lisCreate(DWORD growBy) {
    try {
        auto* list = new tagZYLLIST{{}, true};
        // growBy only reserves room at the start; it does not limit the list or set its later
        // growth.
        list->block.reserve(growBy);
        return list;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The list's layout decides how the element is read: as a record copied whole by its size word, or
// as a named header followed by its data. A named element is appended without looking for the same
// name, and a later lookup finds the earlier one.
BOOL lisAdd(HZYLLIST list, const void* element) {
    if (!list || !element) return FALSE;
    const BYTE* head = static_cast<const BYTE*>(element);
    if (list->records) {
        const DWORD size = zylutil_lists::readSize(head);
        if (size < 4) return FALSE;
        try {
            list->block.insert(list->block.end(), head, head + size);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        return TRUE;
    }
    // The name must end within its field, because append reads it as a string.
    if (std::memchr(head + 4, 0, LIS_NAME_SIZE) == nullptr) return FALSE;
    const DWORD size = zylutil_lists::readSize(head);
    try {
        zylutil_lists::append(list->block, reinterpret_cast<const char*>(head + 4), head + LIS_HEADER_SIZE, size);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

DWORD lisGetElementCount(HZYLLIST list) {
    if (!list) return 0;
    DWORD count = 0;
    zylutil_lists::walk(*list, [&](size_t, size_t) { return ++count, true; });
    return count;
}

// The pointer leads into the list's own storage and holds only until the list is next changed or
// destroyed. An index past the end gives null.
const void* lisGetPointerToElement(HZYLLIST list, DWORD index) {
    if (!list) return nullptr;
    const void* element = nullptr;
    DWORD i = 0;
    zylutil_lists::walk(*list, [&](size_t at, size_t) {
        if (i++ != index) return true;
        element = list->block.data() + at;
        return false;
    });
    return element;
}

DWORD lisGetTotalSize(HZYLLIST list) { return list ? static_cast<DWORD>(list->block.size()) : 0; }

const void* lisGetBlock(HZYLLIST list) { return list ? list->block.data() : nullptr; }

// Takes back bytes such as lisGetBlock and lisGetTotalSize give for a named list. Every element is
// checked before anything is allocated, and the elements must fill the size exactly; a partial one
// at the end rejects the whole block.
HZYLLIST lisCreateFromBlock(const void* block, DWORD size) {
    if (!block || size == 0) return nullptr;
    const BYTE* bytes = static_cast<const BYTE*>(block);
    size_t at = 0;
    while (at < size) {
        if (size - at < LIS_HEADER_SIZE) return nullptr;
        const char* name = reinterpret_cast<const char*>(bytes + at + 4);
        if (!std::memchr(name, 0, LIS_NAME_SIZE) || !*name) return nullptr;
        const size_t n = zylutil_lists::readSize(bytes + at);
        // The header check above ensures that this subtraction cannot wrap, so an oversized size
        // word is caught before at moves on.
        if (n > size - at - LIS_HEADER_SIZE) return nullptr;
        at += LIS_HEADER_SIZE + n;
    }
    try {
        return new tagZYLLIST{std::vector<BYTE>(bytes, bytes + size)};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void lisDestroy(HZYLLIST list) { delete list; }
