// The multi-point alignment as one call: search, then render.
#include <zylbase/image_buffers.h>

#include "multi_align_engine.h"

// Validates the record's size and refuses to align an image to itself, then searches and renders
// with the same record. A caller holding a transformation from an earlier search sets
// BMPX_MALIGN_NOSEARCH to render again without searching.
extern "C" BOOL bmpxDoMultiAlign(DWORD first, DWORD second, DWORD destination, tagBMPX_MULTIALIGN* record) {
    if (record == nullptr || record->cbSize != sizeof(tagBMPX_MULTIALIGN)) return FALSE;
    if (imgIsSame(WORD(first), WORD(second))) return FALSE;
    if (!(record->dwFlags & BMPX_MALIGN_NOSEARCH)) {
        CBmpxMultiAlign search;
        if (!search.FindBestCorrelation(first, second, record)) return FALSE;
        if (record->dwFlags & BMPX_MALIGN_SEARCHONLY) return TRUE;
    }
    CBmpxMultiAlign render;
    return render.RenderAlignedImage(first, second, destination, record);
}
