// FindResource, LoadResource and the rest over the modules' cached resources.
#include "module_resources.h"
#include "resource_data.h"
#include "win/codepage.h"
#include "win/resource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orv_win_res {

namespace {

// Arguments are checked before the module is loaded, so a bad type or name gives
// ERROR_INVALID_PARAMETER whatever the module. For the other failures moduleResources or findEntry
// has set the error.
const ResourceEntry* find(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    auto typeName = nameFromArgument(type);
    auto resourceName = nameFromArgument(name);
    if (!typeName || !resourceName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const ResourceList* list = moduleResources(module);
    if (!list) return nullptr;
    return findEntry(*list, *typeName, *resourceName, language);
}

// An HRSRC is the address of a cached ResourceEntry. It comes from the caller, so it is looked up
// in the cache before anything reads through it.
const ResourceEntry* entryOf(HRSRC resource) {
    auto entry = reinterpret_cast<const ResourceEntry*>(resource);
    if (!isKnownEntry(entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

}  // namespace

std::optional<std::span<const BYTE>> resourceBytes(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    const ResourceEntry* entry = find(module, type, name, language);
    if (!entry) return std::nullopt;
    return entry->data;
}

}  // namespace orv_win_res

using namespace orv_win_res;

// Takes name before type, whereas FindResourceEx and find take type first. Language 0 selects
// findEntry's default order.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(find(module, type, name, 0)));
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return FindResource(module, name, type); }

HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(find(module, type, name, language)));
}

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    return FindResourceEx(module, type, name, language);
}

// The module argument is not used, because the entry already points at its bytes. The returned
// handle is the data address itself, which is why LockResource can hand it back unchanged.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const ResourceEntry* entry = entryOf(resource);
    if (!entry) return nullptr;
    return const_cast<BYTE*>(entry->data.data());
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const ResourceEntry* entry = entryOf(resource);
    return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}

// Nothing is released, as the cache owns the bytes. FALSE is this function's success value in the
// Windows API.
BOOL FreeResource(HGLOBAL) { return FALSE; }

// Calls back once per distinct name of the given type, in the order of first appearance. The
// callback gets the caller's own type argument, not the parsed one.
BOOL EnumResourceNames(HMODULE module, LPCSTR type, ENUMRESNAMEPROC callback, LONG_PTR param) {
    auto typeName = nameFromArgument(type);
    if (!typeName || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ResourceList* list = moduleResources(module);
    if (!list) return FALSE;
    // A name present in several languages has several entries, so duplicates are dropped. Copies
    // are gathered first, and the loop over callbacks no longer reads the cached list.
    std::vector<ResourceName> names;
    for (const ResourceEntry& entry : *list)
        if (entry.type == *typeName && std::find(names.begin(), names.end(), entry.name) == names.end())
            names.push_back(entry.name);
    if (names.empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    for (const ResourceName& name : names) {
        // text lives for one iteration, so a callback that wants to keep a string name must copy
        // it.
        std::string text = name.named ? winUtf8FromUtf16(name.text) : std::string();
        LPSTR argument = name.named ? text.data() : MAKEINTRESOURCE(name.number);
        // A callback that returns zero ends the walk, and the result is still TRUE.
        if (!callback(module, type, argument, param)) break;
    }
    return TRUE;
}

BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROC callback, LONG_PTR param) {
    return EnumResourceNames(module, type, callback, param);
}
