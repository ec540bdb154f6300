// FindResource, LoadResource and the rest over the modules' cached resources.
#include "module_resources.h"
#include "resource_data.h"
#include "win/resource.h"

namespace orv_win_res {

namespace {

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

BOOL FreeResource(HGLOBAL) { return FALSE; }
