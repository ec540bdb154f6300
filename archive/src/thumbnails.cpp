/*
 * Loads the compression library on first use and passes thumbnails to it through two bound
 * function pointers. Releasing the library clears that shared state, so a later call loads it
 * again. Independently of this, a thumbnail row is looked up in a recordset by its record id.
 */
#include "thumbnails.h"

#include <string>

#include "texts.h"
#include "util.h"

namespace arc_thumbnails {

using CompressProc = HGLOBAL (*)(HGLOBAL, BOOL, int);
using DecompressProc = HGLOBAL (*)(HGLOBAL);

HMODULE g_library = nullptr;
CompressProc g_compress = nullptr;
DecompressProc g_decompress = nullptr;

// The library handle is stored last, so a non-null handle means both pointers are valid. After a
// failure all three are null and the next call tries again.
bool bind() {
    if (g_library) return true;
    HMODULE library = LoadLibrary("zylfile.dll");
    if (!library) return false;
    g_compress = reinterpret_cast<CompressProc>(GetProcAddress(library, "cvtCompressFromDIB"));
    g_decompress = reinterpret_cast<DecompressProc>(GetProcAddress(library, "cvtDecompressToDIB"));
    if (!g_compress || !g_decompress) {
        FreeLibrary(library);
        g_compress = nullptr;
        g_decompress = nullptr;
        return false;
    }
    g_library = library;
    return true;
}

}  // namespace arc_thumbnails

HGLOBAL arcCompressThumbnail(HGLOBAL dib, int flag, int quality) {
    if (!dib || !arc_thumbnails::bind()) return nullptr;
    return arc_thumbnails::g_compress(dib, flag, quality);
}

HGLOBAL arcDecompressThumbnail(HGLOBAL blob) {
    if (!blob || !arc_thumbnails::bind()) return nullptr;
    return arc_thumbnails::g_decompress(blob);
}

void arcFreeCompression() {
    // Without a loaded library this does nothing, so repeated calls are harmless.
    if (arc_thumbnails::g_library) FreeLibrary(arc_thumbnails::g_library);
    arc_thumbnails::g_library = nullptr;
    arc_thumbnails::g_compress = nullptr;
    arc_thumbnails::g_decompress = nullptr;
}

namespace {

// The name of the thumbnails' record id column (string 3620): a walk looks
// up a thumbnail row after row, so the text is loaded once per thread and
// resource module.
const std::string& recordIdColumn() {
    thread_local HINSTANCE loadedFrom = nullptr;
    thread_local std::string name;
    if (name.empty() || loadedFrom != arc::resourceInstance()) {
        loadedFrom = arc::resourceInstance();
        name = arcUtil().GetString(3620);
    }
    return name;
}

}  // namespace

bool arcFindThumbnailRow(HDBRECORDSET recordset, int32_t recordId, bool* found) {
    *found = false;
    // For record id 42 the criteria end in "] = 42"; the brackets let the column name contain
    // blanks.
    const std::string criteria = "[" + recordIdColumn() + "] = " + std::to_string(recordId);
    int hit = 0;
    int result = dbFindFirst(recordset, criteria.c_str(), &hit);
    // This one error gets a single repeat of the same search; a second failure is reported below.
    if (result == 3077) result = dbFindFirst(recordset, criteria.c_str(), &hit);
    // This code counts as a completed search without a hit, so callers must test found as well as
    // the return value.
    if (result == 3021) return true;
    if (result) {
        arcUtil().ReportDbError();
        return false;
    }
    *found = hit != 0;
    return true;
}

int arcGetViewKind() { return 1; }
