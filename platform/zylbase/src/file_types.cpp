// The registry of the host's file types and the filters made from it.
#include "zylbase/file_types.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_type_lines.h"
#include "zylbase/image_events.h"

namespace zylbase_types {

struct Entry {
    tagSYSFILETYPE record;
    bool group;
    std::string extension;    // ".msa"; empty for a group
    std::string description;  // "EMSA/MAS spectrum"
};

// Kept until the process ends: modules unregister from their exit, which
// may run after static objects are gone.
std::vector<Entry>& registry() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

std::string loadString(HINSTANCE instance, DWORD id) {
    char text[256] = "";
    return id && LoadString(instance, id, text, sizeof text) > 0 ? text : "";
}

// The extension of a path from its last '.', in the last path component.
std::string extensionOf(LPCSTR path) {
    if (!path) return {};
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : "";
}

DWORD kindOf(DWORD flags) { return (flags >> SYSFT_KIND_SHIFT) & 0xF; }

// The types of the filter of `flags`, in registration order.
std::vector<const Entry*> typesOf(DWORD flags) {
    std::vector<const Entry*> list;
    const DWORD direction = flags & (SYSFT_LOAD | SYSFT_SAVE);
    for (const Entry& e : registry())
        if (!e.group && e.record.wKind == kindOf(flags) && (e.record.dwFlags & direction)) list.push_back(&e);
    return list;
}

const Entry* groupOf(DWORD kind) {
    for (const Entry& e : registry())
        if (e.group && e.record.wKind == kind) return &e;
    return nullptr;
}

// The group line comes first when the filter is for loading.
bool withGroup(DWORD flags) { return (flags & SYSFT_LOAD) && groupOf(kindOf(flags)); }

}  // namespace zylbase_types

BOOL sysRegisterFileType(const tagSYSFILETYPE* type, int group) {
    if (!type) return FALSE;
    zylbase_types::Entry e{*type, group != -1, {}, {}};
    e.description = zylbase_types::loadString(type->hInstance, type->dwDescriptionID);
    if (!e.group) e.extension = zylbase_types::loadString(type->hInstance, type->dwExtensionID);
    if (e.description.empty() || (!e.group && e.extension.empty())) return FALSE;
    auto& entries = zylbase_types::registry();
    for (auto& existing : entries)
        if (existing.record.wType == type->wType) {
            existing = e;
            return TRUE;
        }
    entries.push_back(e);
    return TRUE;
}

void sysUnregisterFileTypes(HINSTANCE instance) {
    auto& entries = zylbase_types::registry();
    std::erase_if(entries, [instance](const zylbase_types::Entry& e) { return e.record.hInstance == instance; });
}

LPSTR sysGetGroupFilterString(DWORD flags) {
    const auto types = zylbase_types::typesOf(flags);
    if (types.empty()) return nullptr;
    std::string filter;
    if (zylbase_types::withGroup(flags)) {
        std::string patterns;
        for (const auto* t : types) patterns += (patterns.empty() ? "*" : ";*") + t->extension;
        filter += zylbase_types::groupOf(zylbase_types::kindOf(flags))->description + " (" + patterns + ")|" + patterns + "|";
    }
    for (const auto* t : types) filter += t->description + " (*" + t->extension + ")|*" + t->extension + "|";
    filter += "All files (*.*)|*.*||";
    char* text = static_cast<char*>(std::malloc(filter.size() + 1));
    if (text) std::memcpy(text, filter.c_str(), filter.size() + 1);
    return text;
}

int sysGetFilterIndexOfFile(DWORD flags, LPCSTR path) {
    const std::string extension = zylbase_types::extensionOf(path);
    if (extension.empty()) return 0;
    const auto types = zylbase_types::typesOf(flags);
    const int first = zylbase_types::withGroup(flags) ? 2 : 1;
    for (size_t i = 0; i < types.size(); ++i)
        if (strcasecmp(types[i]->extension.c_str(), extension.c_str()) == 0) return first + static_cast<int>(i);
    return 0;
}

WORD sysGetFileType(LPCSTR path) {
    const std::string extension = zylbase_types::extensionOf(path);
    if (extension.empty()) return 0;
    for (const auto& e : zylbase_types::registry())
        if (!e.group && strcasecmp(e.extension.c_str(), extension.c_str()) == 0) return e.record.wType;
    return 0;
}

WORD sysFileToMDIType(int, LPCSTR path, DWORD) {
    constexpr WORD kImageWindow = 0, kNoDocument = 11;
    if (docIsImageFile(path, 0, 0)) return kImageWindow;
    const WORD type = sysGetFileType(path);
    if (type == 0) return kNoDocument;
    for (const auto& e : zylbase_types::registry())
        if (!e.group && e.record.wType == type) return e.record.wKind;
    return kNoDocument;
}

DWORD sysSaveFileType(LPCSTR, HWND, DWORD, DWORD, DWORD) {
    // The base library writes no spectrum or table files of its own: every
    // save goes back to the module, which refuses what it cannot write.
    return 5;
}

bool zylbase_types::fileTypeFilterLine(WORD type, std::string& description, std::string& patterns) {
    for (const Entry& e : registry()) {
        if (e.record.wType != type) continue;
        description = e.description;
        if (!e.group) {
            patterns = "*" + e.extension;
        } else {
            patterns.clear();
            for (const Entry* t : typesOf(SYSFT_LOAD | (static_cast<DWORD>(e.record.wKind) << SYSFT_KIND_SHIFT)))
                patterns += (patterns.empty() ? "*" : ";*") + t->extension;
        }
        return !patterns.empty();
    }
    return false;
}
