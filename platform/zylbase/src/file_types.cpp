// The table of the host's file types and the filters made from it.
#include "zylbase/file_types.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "file_type_lines.h"
#include "image_formats.h"
#include "zylbase/image_events.h"

namespace zylbase_types {

// The info holds bare pointers into the entry's own strings. Call this once the entry is in its
// final place and its texts are set; a copied entry's info still points into the one it was copied
// from.
void fillInfo(Entry& e) {
    e.info = {e.record.wType,           e.record.wKind,
              e.record.dwFlags,         e.name.c_str(),
              e.extensions.empty() ? "" : e.extensions.front().c_str(), e.description.c_str()};
}

// Entries keep their places (their texts are handed out); kept until the
// process ends, since modules unregister from their exit, which may run
// after static objects are gone.
std::list<Entry>& registered() {
    static auto* entries = new std::list<Entry>;
    return *entries;
}

const std::list<Entry>& imageTypes() {
    // Built by the lambda on the first call and never deleted, so its texts outlive static objects
    // too.
    static const auto* entries = [] {
        auto* list = new std::list<Entry>;
        for (const zylbase_image_formats::ImageFormat& t : zylbase_image_formats::kImageFormats) {
            Entry& e = list->emplace_back();
            e.record.wType = t.type;
            e.record.wKind = SYSFT_KIND_IMAGE;
            // Each image type loads; saving and storing depend on the format's own marks.
            e.record.dwFlags = SYSFT_IMAGE | SYSFT_LOAD | (t.written ? SYSFT_SAVE : 0) | (t.stored ? SYSFT_STORE : 0);
            e.group = false;
            for (const char* extension : t.extensions)
                if (extension) e.extensions.emplace_back(extension);
            e.description = t.description;
            e.name = t.name;
            fillInfo(e);
        }
        return list;
    }();
    return *entries;
}

// The base library's own document types that are no images, by their
// group (the document type a file of theirs opens as). No direction: no
// module here loads or saves them, so no file dialog offers them; the
// table only tells their group (a module that handles one registers it).
struct DocumentFormat {
    WORD type;
    WORD group;
    const char* description;
    // A missing second extension is null, which the loop in documentTypes skips.
    const char* extensions[2];
};
constexpr DocumentFormat kDocumentFormats[] = {
    {10, 2, "Tables", {".zfs"}},
    {12, 2, "Excel worksheets", {".xls"}},
    {11, 2, "Lotus worksheets", {".wk3"}},
    {13, 3, "Diagrams", {".zfd", ".dgm"}},
};

const std::list<Entry>& documentTypes() {
    static const auto* entries = [] {
        auto* list = new std::list<Entry>;
        for (const DocumentFormat& t : kDocumentFormats) {
            // The new entry is value-initialised, so its dwFlags stay 0 and a mask that asks for a
            // direction or category never selects it.
            Entry& e = list->emplace_back();
            e.record.wType = t.type;
            e.record.wKind = t.group;
            e.group = false;
            for (const char* extension : t.extensions)
                if (extension) e.extensions.emplace_back(extension);
            e.description = e.name = t.description;
            fillInfo(e);
        }
        return list;
    }();
    return *entries;
}

// Every entry in table order until `visit` answers false.
template <class Visit>
void forEach(Visit visit) {
    // Registered types come first, so in the searches that stop at the first match a module's type
    // wins over a built-in one with the same id or extension.
    for (const Entry& e : registered())
        if (!visit(e)) return;
    for (const Entry& e : imageTypes())
        if (!visit(e)) return;
    for (const Entry& e : documentTypes())
        if (!visit(e)) return;
}

// A string of several lines ("name\ndescription\n.ext") gives the line
// asked for; a string of one line is taken whole.
std::string loadString(HINSTANCE instance, DWORD id, size_t line) {
    char text[256] = "";
    if (!id || LoadString(instance, id, text, sizeof text) <= 0) return "";
    const std::string whole = text;
    if (whole.find('\n') == std::string::npos) return whole;
    size_t start = 0;
    // Each turn moves the start just past the next line break; npos means the string has run out
    // of lines.
    for (size_t i = 0; i < line && start != std::string::npos; ++i) {
        start = whole.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    // On the last line find gives npos; the count is then huge and substr stops at the end of the
    // string.
    return whole.substr(start, whole.find('\n', start) - start);
}

// The extension of a path from its last '.', in the last path component.
std::string extensionOf(LPCSTR path) {
    if (!path) return {};
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    // Searching from the last component keeps a folder's dot out: "a.b/c" has no extension,
    // "a.b/c.tar.gz" has ".gz".
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : "";
}

bool hasExtension(const Entry& e, const std::string& extension) {
    for (const std::string& x : e.extensions)
        if (strcasecmp(x.c_str(), extension.c_str()) == 0) return true;
    return false;
}

constexpr DWORD kDirections = SYSFT_LOAD | SYSFT_SAVE | SYSFT_STORE;
constexpr DWORD kCategories = 0xFFFF & ~DWORD(SYSFT_WITHGROUPS);

// All directions asked for must be present, while one shared category is enough. A mask without
// categories sets no limit there, and groups pass only with SYSFT_WITHGROUPS.
bool selects(DWORD mask, const Entry& e) {
    const DWORD flags = e.record.dwFlags;
    if ((flags & mask & kDirections) != (mask & kDirections)) return false;
    if ((mask & kCategories) && !(flags & mask & kCategories)) return false;
    return !e.group || (mask & SYSFT_WITHGROUPS);
}

// The pointers go into the static lists and hold until the type is unregistered.
std::vector<const Entry*> typesOf(DWORD mask) {
    std::vector<const Entry*> list;
    forEach([&](const Entry& e) {
        if (selects(mask, e)) list.push_back(&e);
        return true;
    });
    return list;
}

const Entry* entryOf(WORD type) {
    const Entry* found = nullptr;
    forEach([&](const Entry& e) {
        if (e.record.wType == type) found = &e;
        // Answering false after the first hit ends the walk, so later entries with the same id are
        // hidden.
        return found == nullptr;
    });
    return found;
}

std::string patternsOf(const Entry& entry) {
    std::string patterns;
    if (!entry.group) {
        // ".tif" and ".tiff" become "*.tif", then "*.tif;*.tiff".
        for (const std::string& x : entry.extensions) patterns += (patterns.empty() ? "*" : ";*") + x;
        return patterns;
    }
    // kCategories leaves out SYSFT_WITHGROUPS, so no group comes back here and the recursion ends
    // after one level.
    for (const Entry* t : typesOf(SYSFT_LOAD | (entry.record.dwFlags & kCategories)))
        patterns += (patterns.empty() ? "" : ";") + patternsOf(*t);
    return patterns;
}

// The types of a filter (no groups), and the group line that leads a
// filter for loading.
std::vector<const Entry*> filterTypes(DWORD flags) { return typesOf(flags & ~DWORD(SYSFT_WITHGROUPS)); }

// Null unless the flags ask for loading. Only registered entries can be groups; the first one that
// fits is taken.
const Entry* groupLine(DWORD flags) {
    if (!(flags & SYSFT_LOAD)) return nullptr;
    for (const Entry* e : typesOf(flags | SYSFT_WITHGROUPS))
        if (e->group) return e;
    return nullptr;
}

}  // namespace zylbase_types

const tagSYSFILETYPEINFO* sysGetFileTypeInfo(WORD type, DWORD flags) {
    const zylbase_types::Entry* e = zylbase_types::entryOf(type);
    // Flags of 0 accept the type as it is. SYSFT_WITHGROUPS is added so that a group's id is not
    // refused just for being a group.
    return e && (flags == 0 || zylbase_types::selects(flags | SYSFT_WITHGROUPS, *e)) ? &e->info : nullptr;
}

int sysGetFileTypeArray(DWORD mask, WORD* types, int size) {
    const auto list = zylbase_types::typesOf(mask);
    for (size_t i = 0; types && i < list.size() && int(i) < size; ++i) types[i] = list[i]->record.wType;
    // The full count comes back even when the array is null or too short, so a caller can ask for
    // the size first.
    return int(list.size());
}

int sysEnumFileTypes(DWORD mask, int* entries, int size) {
    const auto list = zylbase_types::typesOf(mask);
    // Places past the last type get -1: three types with a size of 5 give three ids, then -1 and
    // -1.
    for (int i = 0; entries && i < size; ++i) entries[i] = size_t(i) < list.size() ? list[size_t(i)]->record.wType : -1;
    return int(list.size());
}

WORD sysGetFirstFileTypeOfMDI(WORD mdiType) {
    WORD found = 0;
    zylbase_types::forEach([&](const zylbase_types::Entry& e) {
        // Id 0 doubles as "not found". From the built-in document types alone, 2 gives 10 and 3
        // gives 13.
        if (!e.group && e.record.wKind == mdiType) found = e.record.wType;
        return found == 0;
    });
    return found;
}

BOOL sysRegisterFileType(const tagSYSFILETYPE* type, int group) {
    if (!type) return FALSE;
    // A group value of -1 means a plain type; other values make the entry a group, which needs a
    // description but no extension.
    zylbase_types::Entry e{*type, group != -1, {}, {}, {}, {}};
    e.description = zylbase_types::loadString(type->hInstance, type->dwDescriptionID, 1);
    if (!e.group) {
        const std::string extension = zylbase_types::loadString(type->hInstance, type->dwExtensionID, 2);
        if (extension.empty()) return FALSE;
        e.extensions.push_back(extension);
    }
    if (e.description.empty()) return FALSE;
    e.name = e.description;
    auto& entries = zylbase_types::registered();
    for (auto& existing : entries)
        if (existing.record.wType == type->wType) {
            // The entry is replaced in place and keeps its table position. The info is filled
            // afterwards, so that it points into the stored strings and not into the local entry.
            existing = e;
            zylbase_types::fillInfo(existing);
            return TRUE;
        }
    zylbase_types::fillInfo(entries.emplace_back(e));
    return TRUE;
}

BOOL sysUnregisterFileType(WORD type) {
    auto& entries = zylbase_types::registered();
    const size_t before = entries.size();
    // Only registered entries can go; the built-in types stay. Pointers to a removed entry or its
    // texts end here.
    entries.remove_if([type](const zylbase_types::Entry& e) { return e.record.wType == type; });
    return entries.size() != before;
}

void sysUnregisterFileTypes(HINSTANCE instance) {
    zylbase_types::registered().remove_if(
        [instance](const zylbase_types::Entry& e) { return e.record.hInstance == instance; });
}

// Makes "description (patterns)|patterns|" for each line, closed by "||". The text comes from
// malloc and is the caller's to free; null means that no type fits or memory ran out.
LPSTR sysGetGroupFilterString(DWORD flags) {
    const auto types = zylbase_types::filterTypes(flags);
    if (types.empty()) return nullptr;
    std::string filter;
    if (const zylbase_types::Entry* group = zylbase_types::groupLine(flags)) {
        std::string patterns;
        // The leading line joins the patterns of the types listed below it, so it matches this
        // filter and not the group's whole category.
        for (const auto* t : types) patterns += (patterns.empty() ? "" : ";") + zylbase_types::patternsOf(*t);
        filter += group->description + " (" + patterns + ")|" + patterns + "|";
    }
    for (const auto* t : types) {
        const std::string patterns = zylbase_types::patternsOf(*t);
        filter += t->description + " (" + patterns + ")|" + patterns + "|";
    }
    filter += "All files (*.*)|*.*||";
    char* text = static_cast<char*>(std::malloc(filter.size() + 1));
    if (text) std::memcpy(text, filter.c_str(), filter.size() + 1);
    return text;
}

int sysGetFilterIndexOfFile(DWORD flags, LPCSTR path) {
    const std::string extension = zylbase_types::extensionOf(path);
    if (extension.empty()) return 0;
    const auto types = zylbase_types::filterTypes(flags);
    const int first = zylbase_types::groupLine(flags) ? 2 : 1;
    for (size_t i = 0; i < types.size(); ++i)
        if (zylbase_types::hasExtension(*types[i], extension)) return first + static_cast<int>(i);
    return 0;
}

WORD sysGetFileType(LPCSTR path) {
    if (!path || !*path) return 0;
    const std::string extension = zylbase_types::extensionOf(path);
    WORD found = 0;
    zylbase_types::forEach([&](const zylbase_types::Entry& e) {
        if (!e.group && !extension.empty() && zylbase_types::hasExtension(e, extension)) found = e.record.wType;
        return found == 0;
    });
    if (found) return found;
    // With no match by extension, the whole text is tried as the name of an image type, ignoring
    // case.
    zylbase_types::forEach([&](const zylbase_types::Entry& e) {
        if (e.record.wKind == SYSFT_KIND_IMAGE && strcasecmp(e.name.c_str(), path) == 0) found = e.record.wType;
        return found == 0;
    });
    return found;
}

WORD sysFileToMDIType(int, LPCSTR path, DWORD) {
    constexpr WORD kImageWindow = 0, kNoDocument = 11;
    // The image test comes first, so an image file gets the image window whatever the table says
    // about its extension.
    if (docIsImageFile(path, 0, 0)) return kImageWindow;
    const WORD type = sysGetFileType(path);
    if (type == 0) return kNoDocument;
    // The base library's own document types tell their group as well.
    WORD kind = kNoDocument;
    // sysGetFileType gives only the id, so the table is walked again for the kind of the entry
    // with that id.
    zylbase_types::forEach([&](const zylbase_types::Entry& e) {
        if (!e.group && e.record.wType == type) kind = e.record.wKind;
        return kind == kNoDocument;
    });
    return kind;
}

DWORD sysSaveFileType(LPCSTR, HWND, DWORD, DWORD, DWORD) {
    // The base library writes no spectrum or table files of its own: every
    // save goes back to the module, which refuses what it cannot write.
    return 5;
}

bool zylbase_types::fileTypeFilterLine(WORD type, std::string& description, std::string& patterns) {
    const Entry* e = entryOf(type);
    if (!e) return false;
    description = e->description;
    patterns = patternsOf(*e);
    // A group whose category has no loadable type also gives false, though both texts are already
    // set by then.
    return !patterns.empty();
}
