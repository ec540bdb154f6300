// The zero-separated filter strings of the file dialogs.
#include "zylbase/file_filters.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "file_type_lines.h"
#include "image_formats.h"

namespace zylbase_filters {

// "Description (patterns)\0patterns\0".
void appendLine(std::string& filter, const std::string& description, const std::string& patterns) {
    filter += description + " (" + patterns + ")";
    filter.push_back('\0');
    filter += patterns;
    filter.push_back('\0');
}

std::string imagePatterns(const zylbase_image_formats::ImageFormat& format) {
    std::string patterns;
    for (const char* e : format.extensions)
        if (e) patterns += (patterns.empty() ? "*" : ";*") + std::string(e);
    return patterns;
}

std::string imageFilter() {
    std::string all, filter;
    for (const auto& format : zylbase_image_formats::kImageFormats)
        all += (all.empty() ? "" : ";") + imagePatterns(format);
    appendLine(filter, "Image files", all);
    for (const auto& format : zylbase_image_formats::kImageFormats)
        appendLine(filter, format.description, imagePatterns(format));
    return filter;
}

}  // namespace zylbase_filters

namespace zylbase_image_formats {

bool isImageFileName(const char* path) {
    const size_t length = path ? std::strlen(path) : 0;
    for (const ImageFormat& format : kImageFormats)
        for (const char* e : format.extensions) {
            const size_t n = e ? std::strlen(e) : 0;
            if (n && length > n && strcasecmp(path + length - n, e) == 0) return true;
        }
    return false;
}

}  // namespace zylbase_image_formats

LPSTR sysGetFileFilterString(const WORD* types, int count, DWORD kind) {
    std::string filter;
    if (types) {
        for (int i = 0; i < count; ++i) {
            std::string description, patterns;
            if (zylbase_types::fileTypeFilterLine(types[i], description, patterns))
                zylbase_filters::appendLine(filter, description, patterns);
        }
    } else if (kind == SYSFF_IMAGE_FILES) {
        filter = zylbase_filters::imageFilter();
    }
    if (filter.empty()) return nullptr;
    zylbase_filters::appendLine(filter, "All files", "*.*");
    filter.push_back('\0');
    char* text = static_cast<char*>(std::malloc(filter.size()));
    if (text) std::memcpy(text, filter.data(), filter.size());
    return text;
}

void sysFileFilterFree(LPSTR filter) { std::free(filter); }
