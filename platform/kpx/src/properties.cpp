// The named properties of a buffer number.
#include "buffer.h"
#include "kpx/properties.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kpx {

namespace {

// Keeps a table of named values for each buffer number, each value being raw bytes with a kind.
// Names are checked on every access by name, and kind and size are checked when a value is set, so
// later readers can rely on their agreement. Data is copied both in and out, so the caller keeps
// ownership of its own memory. Running out of memory while storing, listing or copying is reported
// as a failed call, not thrown to the caller.
constexpr size_t kMaxPropertyName = 63;
constexpr int kMaxPropertyBytes = 16 << 20;

bool validPropertyName(LPCSTR name)
{
    if (name == nullptr)
        return false;
    size_t n = std::strlen(name);
    if (n == 0 || n > kMaxPropertyName)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        // Plain ASCII ranges keep the answer independent of the locale.
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool validPropertyValue(int kind, const void* data, int size)
{
    // Null data is accepted only with size 0. This test must come before the switch, since the
    // text case reads the bytes.
    if (size < 0 || size > kMaxPropertyBytes || (size > 0 && data == nullptr))
        return false;
    switch (kind) {
    case KPX_PROP_BINARY: return true;
    case KPX_PROP_INTEGER:
    case KPX_PROP_DOUBLE: return size == 8;
    case KPX_PROP_TEXT: {
        // One terminating zero, at the end.
        if (size == 0)
            return false;
        const auto* bytes = static_cast<const char*>(data);
        // "abc" must come with size 4. Four bytes a, 0, b, 0 are refused, because the first zero
        // is at index 1 and not 3; an empty text has size 1.
        return bytes[size - 1] == '\0' && std::memchr(bytes, '\0', size_t(size)) == bytes + size - 1;
    }
    default: return false;
    }
}

}  // namespace

}  // namespace kpx

// Returns the full stored size even when less was copied, so a caller can ask with null data,
// allocate, and call again. A missing property gives -1, an empty one 0.
extern "C" int kpxGetProperty(WORD buffer, LPCSTR name, int* kind, void* data, int size)
{
    kpx::Buffer* b = kpx::slot(buffer);
    if (b == nullptr || !kpx::validPropertyName(name))
        return -1;
    auto it = b->properties.find(name);
    if (it == b->properties.end())
        return -1;
    const kpx::Property& p = it->second;
    if (kind != nullptr)
        *kind = p.kind;
    // Copies no more than either side holds; a text cut short arrives without its closing zero.
    if (data != nullptr && size > 0 && !p.bytes.empty())
        std::memcpy(data, p.bytes.data(), std::min(size_t(size), p.bytes.size()));
    return int(p.bytes.size());
}

extern "C" BOOL kpxSetProperty(WORD buffer, LPCSTR name, int kind, const void* data, int size)
{
    kpx::Buffer* b = kpx::slot(buffer);
    if (b == nullptr || !kpx::validPropertyName(name) || !kpx::validPropertyValue(kind, data, size))
        return FALSE;
    try {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The value is built before the table is touched, so if this copy runs out of memory an
        // older property of that name survives.
        kpx::Property value{kind, std::vector<uint8_t>(bytes, bytes + size)};
        b->properties[name] = std::move(value);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL kpxDeleteProperty(WORD buffer, LPCSTR name)
{
    kpx::Buffer* b = kpx::slot(buffer);
    if (b == nullptr || !kpx::validPropertyName(name))
        return FALSE;
    // FALSE also means that no property had this name.
    return b->properties.erase(name) != 0 ? TRUE : FALSE;
}

extern "C" int kpxEnumProperties(WORD buffer, KPXPROPERTYPROC proc, LPARAM user)
{
    kpx::Buffer* b = kpx::slot(buffer);
    if (b == nullptr || proc == nullptr)
        return 0;
    // A copy, so that the callback may change the buffer's properties.
    std::map<std::string, kpx::Property> snapshot;
    try {
        snapshot = b->properties;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    int calls = 0;
    for (const auto& [name, p] : snapshot) {
        // Counted before the call, so the one that stops the listing is included: stopping at the
        // second of three returns 2. Names come in the map's sorted order, and the pointers passed
        // are good only during the listing.
        ++calls;
        if (!proc(name.c_str(), p.kind, p.bytes.data(), int(p.bytes.size()), user))
            break;
    }
    return calls;
}

extern "C" BOOL kpxCopyProperties(WORD source, WORD destination)
{
    kpx::Buffer* from = kpx::slot(source);
    kpx::Buffer* to = kpx::slot(destination);
    if (from == nullptr || to == nullptr)
        return FALSE;
    if (from == to)
        return TRUE;
    try {
        // Replaces the whole table, so properties that only the destination had are lost.
        to->properties = from->properties;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL kpxClearProperties(WORD buffer)
{
    kpx::Buffer* b = kpx::slot(buffer);
    if (b == nullptr)
        return FALSE;
    // An already empty table still counts as success.
    b->properties.clear();
    return TRUE;
}
