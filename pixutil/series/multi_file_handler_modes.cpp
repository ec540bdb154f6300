// What each sequence type offers: its file extension, its colour modes with
// a TIFF compression, and the mapping between compression codes and the
// flag word's compression bits.
#include "multi_file_handler.h"

#include <pixutil/frame.h>
#include <zylbase/image_files.h>

#include <strings.h>

#include <cstring>

namespace {

// The position gives the string id in mfhColorModeStringId, so a new order here would put wrong
// texts to the modes.
constexpr DWORD kColorModeOrder[6] = {MFH_COLOR_RGB,    MFH_COLOR_GRAY,  MFH_COLOR_OPTIMIZED,
                                      MFH_COLOR_DITHER, MFH_COLOR_IDEAL, MFH_COLOR_KEEP};
constexpr DWORD kAviModes[] = {MFH_COLOR_RGB, MFH_COLOR_GRAY, MFH_COLOR_DITHER, MFH_COLOR_KEEP};
constexpr DWORD kPaletteModes[] = {MFH_COLOR_OPTIMIZED, MFH_COLOR_DITHER, MFH_COLOR_GRAY, MFH_COLOR_IDEAL,
                                   MFH_COLOR_KEEP};
// Without MFH_COLOR_KEEP, unlike the other lists, so a JPEG save needs RGB or grey chosen
// explicitly.
constexpr DWORD kJpegModes[] = {MFH_COLOR_RGB, MFH_COLOR_GRAY};

// The list length comes from the array type. The target has room for six, so no list may grow
// beyond that.
template <size_t N> int copyModes(const DWORD (&list)[N], DWORD modes[6]) {
    for (size_t i = 0; i < N; ++i)
        modes[i] = list[i];
    return int(N);
}

// The extension of the path's file name, from its last dot ("" without).
LPCSTR extensionOf(LPCSTR path) {
    // The search for the dot starts behind the last slash, so "/a.b/clip" has no extension, and
    // "clip.old.gif" gives ".gif". The result points into `path` and lives as long as it.
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : "";
}

} // namespace

// Expects a single mode: MFH_COLOR_OPTIMIZED at index 2 gives 504. A combination of bits matches
// no entry and gives 0.
UINT mfhColorModeStringId(DWORD mode) {
    for (UINT i = 0; i < 6; ++i)
        if (kColorModeOrder[i] == mode) return 502 + i;
    return 0;
}

int mfhGetColorModeList(DWORD type, DWORD compression, DWORD modes[6]) {
    // The compression matters for the two TIFF types alone. When the result is 0, `modes` has not
    // been written.
    switch (type) {
    case MFH_TYPE_AVI: return copyModes(kAviModes, modes);
    case MFH_TYPE_GIF: return copyModes(kPaletteModes, modes);
    case MFH_TYPE_MULTI_TIFF:
    case MFH_TYPE_TIFF_SERIES:
        switch (compression) {
        case TIF_COMPRESSION_NONE:
        case TIF_COMPRESSION_LOSSLESS: return copyModes(kColorModeOrder, modes);
        case TIF_COMPRESSION_JPEG: return copyModes(kJpegModes, modes);
        case TIF_COMPRESSION_PACKBITS: return copyModes(kPaletteModes, modes);
        default: return 0;
        }
    default: return 0;
    }
}

BOOL mfhHasTypeExtension(LPCSTR path, DWORD type) {
    if (path == nullptr) return FALSE;
    for (const tagMFH_FILETYPE& row : kMfhFileTypes) {
        if (row.type != type) continue;
        const char* pattern = bmpxLoadString(row.patternId);
        // The pattern "*.avi" is compared from its dot, so "clip.AVI" matches.
        if (*pattern == '*') ++pattern;
        const char* extension = extensionOf(path);
        // An empty pattern must not match, or it would equal the empty extension of a name without
        // a dot.
        return *pattern != '\0' && strcasecmp(extension, pattern) == 0;
    }
    return FALSE;
}

DWORD mfhTypeOfFileName(LPCSTR path, DWORD mask) {
    // The table order decides: if two types of the mask share an extension, the earlier row wins.
    // A null path matches none.
    for (const tagMFH_FILETYPE& row : kMfhFileTypes)
        if ((row.type & mask) != 0 && mfhHasTypeExtension(path, row.type)) return row.type;
    return 0;
}

extern "C" DWORD mfhGetAvailableColorModes(DWORD type, DWORD compression) {
    DWORD modes[6];
    const int count = mfhGetColorModeList(type, compression, modes);
    DWORD available = 0;
    // Reads just the entries that were filled, as the array starts uninitialised.
    for (int i = 0; i < count; ++i)
        available |= modes[i];
    return available;
}

extern "C" DWORD mfhConvertToTiffCompressionFlag(DWORD flags) {
    // If several bits are set, the first test that hits wins. With none set, the current TIFF
    // setting answers, cut to its low 16 bits.
    if (flags & MFH_TIFF_NONE) return TIF_COMPRESSION_NONE;
    if (flags & MFH_TIFF_JPEG) return TIF_COMPRESSION_JPEG;
    if (flags & MFH_TIFF_LOSSLESS) return TIF_COMPRESSION_LOSSLESS;
    if (flags & MFH_TIFF_PACKBITS) return TIF_COMPRESSION_PACKBITS;
    return DWORD(tifGetCompression()) & 0xFFFF;
}

extern "C" DWORD tifConvertToMfhCompressionFlag(DWORD code) {
    // Both values stand for the current setting, which is looked up before the mapping.
    // OpenSaveFile passes 0xFFFFFFFF for this.
    if (code == 4 || code == 0xFFFFFFFF) code = DWORD(tifGetCompression()) & 0xFFFF;
    switch (code) {
    case TIF_COMPRESSION_JPEG: return MFH_TIFF_JPEG;
    case TIF_COMPRESSION_PACKBITS: return MFH_TIFF_PACKBITS;
    case TIF_COMPRESSION_LOSSLESS: return MFH_TIFF_LOSSLESS;
    // Codes without a flag of their own count as uncompressed, so the caller gets a compression
    // bit in each case.
    default: return MFH_TIFF_NONE;
    }
}
