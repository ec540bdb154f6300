// Loading images one after another into buffers the caller chooses.
#include "zylbase/multi_load.h"

#include "kpx/types.h"
#include "kpx/views.h"
#include "zylbase/documents.h"
#include "zylbase/file_types.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

namespace {
// Fills image buffers one at a time for a caller who steps through them. A file of the MDI type
// kSpectrumWindow opens as a document through sysMultiLoad, while other input goes into the buffer
// named by *buffer, either loaded from the path or copied from another buffer. The callback then
// names the buffer for the following call.
constexpr WORD kSpectrumWindow = 4;
}  // namespace

extern "C" int sysMultiLoad(LPCSTR path, DWORD, DWORD, DWORD, DWORD) {
    return path && baseOpenDocumentFile(path, 0) ? 1 : 0;
}

extern "C" int sysMultiLoadEx(LPCSTR path, WORD* buffer, DWORD, DWORD, DWORD item, MULTILOADNEXTPROC next,
                              void* context) {
    // Tested before the buffer checks, so such a file opens even when buffer is null, and neither
    // *buffer nor next is touched.
    if (path != nullptr && sysFileToMDIType(1, path, 0) == kSpectrumWindow) return sysMultiLoad(path, 0, 0, 0, 0);
    if (buffer == nullptr || *buffer == 0 || *buffer == KPX_NO_BUFFER) return 0;
    const WORD target = *buffer;
    if (path != nullptr && path[0] != '\0') {
        if (!imgLoadTitled(target, path)) return 0;
    } else {
        // Without a path, item is the number of the buffer to copy. The range check comes before
        // the cast, which would turn 0x10001 into 1.
        if (item == 0 || item > 0xFFFF || !imgCopy(WORD(item), target)) return 0;
        imgRaiseChanged(target, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    }
    bmpInvalidateView(target, KPX_INVALIDATE_ALL, 0);
    // The result stays 1 when next ends the sequence; the end shows only in *buffer.
    if (next != nullptr && !next(context, buffer)) *buffer = KPX_NO_BUFFER;
    return 1;
}
