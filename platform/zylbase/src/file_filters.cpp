// The zero-separated filter strings of the file dialogs.
#include "zylbase/file_filters.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "file_type_lines.h"

namespace zylbase_filters {

// "Description (patterns)\0patterns\0".
void appendLine(std::string& filter, const std::string& description, const std::string& patterns) {
    // For "Bitmaps" and "*.bmp" this adds "Bitmaps (*.bmp)", a zero, "*.bmp" and a zero. The zeros
    // need push_back, because appending the literal "\0" would add nothing.
    filter += description + " (" + patterns + ")";
    filter.push_back('\0');
    filter += patterns;
    filter.push_back('\0');
}

// The image files the base library loads: all together, then each type.
std::string imageFilter() {
    const auto types = zylbase_types::typesOf(SYSFT_IMAGE | SYSFT_LOAD);
    std::string all, filter;
    for (const auto* t : types) all += (all.empty() ? "" : ";") + zylbase_types::patternsOf(*t);
    appendLine(filter, "Image files", all);
    for (const auto* t : types) appendLine(filter, t->description, zylbase_types::patternsOf(*t));
    return filter;
}

}  // namespace zylbase_filters

bool zylbase_types::isImageFileName(const char* path) {
    const size_t length = path ? std::strlen(path) : 0;
    for (const Entry* t : typesOf(SYSFT_IMAGE | SYSFT_LOAD))
        for (const std::string& x : t->extensions)
            if (length > x.size() && strcasecmp(path + length - x.size(), x.c_str()) == 0) return true;
    return false;
}

LPSTR sysGetFileFilterString(const WORD* types, int count, DWORD kind) {
    std::string filter;
    // A given type list takes precedence and kind is then ignored. Types without a filter line are
    // skipped.
    if (types) {
        for (int i = 0; i < count; ++i) {
            std::string description, patterns;
            if (zylbase_types::fileTypeFilterLine(types[i], description, patterns))
                zylbase_filters::appendLine(filter, description, patterns);
        }
    } else if (kind == SYSFF_IMAGE_FILES) {
        filter = zylbase_filters::imageFilter();
    }
    // Tested before "All files" is added, so a request that matched nothing gives null and not a
    // filter with that line alone.
    if (filter.empty()) return nullptr;
    zylbase_filters::appendLine(filter, "All files", "*.*");
    // The second zero in a row marks the end of the whole list.
    filter.push_back('\0');
    // The size comes from the string object, since strlen would stop at the first inner zero. The
    // caller owns the block and returns it through sysFileFilterFree, which matches malloc.
    char* text = static_cast<char*>(std::malloc(filter.size()));
    if (text) std::memcpy(text, filter.data(), filter.size());
    return text;
}

void sysFileFilterFree(LPSTR filter) { std::free(filter); }
