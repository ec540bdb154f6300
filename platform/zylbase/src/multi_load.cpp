// Loading images one after another into buffers the caller chooses.
#include "zylbase/multi_load.h"

#include <string>

#include "kpx/types.h"
#include "kpx/views.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

extern "C" int sysMultiLoadEx(LPCSTR path, WORD* buffer, DWORD, DWORD, DWORD item, MULTILOADNEXTPROC next,
                              void* context) {
    if (buffer == nullptr || *buffer == 0 || *buffer == KPX_NO_BUFFER) return 0;
    const WORD target = *buffer;
    if (path != nullptr && path[0] != '\0') {
        // The load announces size and kind, the title announces itself.
        if (!imgLoad(target, path)) return 0;
        const std::string full(path);
        const size_t slash = full.find_last_of("/\\");
        imgSetPropStr(target, 1, full.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    } else {
        if (item == 0 || item > 0xFFFF || !imgCopy(WORD(item), target)) return 0;
        imgRaiseChanged(target, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    }
    bmpInvalidateView(target, KPX_INVALIDATE_ALL, 0);
    if (next != nullptr && !next(context, buffer)) *buffer = KPX_NO_BUFFER;
    return 1;
}
