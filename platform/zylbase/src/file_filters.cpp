// The zero-separated filter strings of the file dialogs.
#include "zylbase/file_filters.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "file_type_lines.h"
#include "image_formats.h"

namespace zylbase_filters {

using zylbase_image_formats::ImageFormat;
using zylbase_image_formats::kImageFormats;

// "Description (patterns)\0patterns\0".
void appendLine(std::string& filter, const std::string& description, const std::string& patterns) {
    filter += description + " (" + patterns + ")";
    filter.push_back('\0');
    filter += patterns;
    filter.push_back('\0');
}

std::string imagePatterns(const ImageFormat& format) {
    std::string patterns;
    for (const char* e : format.extensions)
        if (e) patterns += (patterns.empty() ? "*" : ";*") + std::string(e);
    return patterns;
}

// Loading: every format together, then each; saving: each format written.
std::string imageFilter(bool saving) {
    std::string all, filter;
    for (const ImageFormat& format : kImageFormats) {
        if (!all.empty()) all += ';';
        all += imagePatterns(format);
    }
    if (!saving) appendLine(filter, "Image files", all);
    for (const ImageFormat& format : kImageFormats)
        if (!saving || format.written) appendLine(filter, format.description, imagePatterns(format));
    return filter;
}

}  // namespace zylbase_filters

namespace zylbase_image_formats {

const ImageFormat* formatOfFileName(const char* path) {
    const size_t length = path ? std::strlen(path) : 0;
    for (const ImageFormat& format : kImageFormats)
        for (const char* e : format.extensions) {
            const size_t n = e ? std::strlen(e) : 0;
            if (n && length > n && path[length - n - 1] != '/' && strcasecmp(path + length - n, e) == 0)
                return &format;
        }
    return nullptr;
}

const ImageFormat* writtenFormat(int index) {
    for (const ImageFormat& format : kImageFormats)
        if (format.written && --index == 0) return &format;
    return nullptr;
}

int indexOfWritten(const ImageFormat* format) {
    int index = 0;
    for (const ImageFormat& written : kImageFormats)
        if (written.written && (++index, &written == format)) return index;
    return 0;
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
    } else if (kind == SYSFF_IMAGE_FILES || kind == SYSFF_IMAGE_SAVE_FILES) {
        filter = zylbase_filters::imageFilter(kind == SYSFF_IMAGE_SAVE_FILES);
    }
    if (filter.empty()) return nullptr;
    if (kind != SYSFF_IMAGE_SAVE_FILES) zylbase_filters::appendLine(filter, "All files", "*.*");
    filter.push_back('\0');
    char* text = static_cast<char*>(std::malloc(filter.size()));
    if (text) std::memcpy(text, filter.data(), filter.size());
    return text;
}

void sysFileFilterFree(LPSTR filter) { std::free(filter); }

std::string sysGetDialogFilter(DWORD kind) {
    LPSTR zeroSeparated = sysGetFileFilterString(nullptr, 0, kind);
    if (!zeroSeparated) return {};
    std::string filter;
    for (const char* c = zeroSeparated; *c || c[1]; ++c) filter.push_back(*c ? *c : '|');
    sysFileFilterFree(zeroSeparated);
    return filter + "||";
}
