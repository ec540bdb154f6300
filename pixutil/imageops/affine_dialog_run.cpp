// bmpxAffinTransformImageDlg: the "Transform Image" dialog on a preview
// buffer, its result copied into the destination on OK.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <pixutil/guards.h>
#include <pixutil/window_utils.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include "affine_dialog.h"
#include "affine_record.h"
#include "library.h"
#include "scoped_buffer.h"

// Lets the user transform the source in a scratch buffer and touches the destination only after
// OK. It returns 1 for OK, 2 for Cancel and 0 when a buffer is unusable or the dialog ends
// otherwise. The caller's record may be null, in which case defaults apply; it is written only on
// OK.
extern "C" DWORD bmpxAffinTransformImageDlg(DWORD source, DWORD destination, DWORD reference,
                                            tagBMPX_AFFINTRAFO* trafo)
{
    using namespace pixutil;
    const CBmpxSaveMonLayout layout;
    const WORD shown = opGetDisplay();
    const WORD src = WORD(source & 0xFF), dst = WORD(destination & 0xFF), ref = WORD(reference & 0xFF);
    if ((destination & 0xFFFF) == 0xFFFF || bmpGetType(src) == 0 || imgIsBusy(dst))
        return 0;
    const ScopedBuffer preview(16, 16, 1);
    if (preview.buffer() == KPX_NO_BUFFER)
        return 0;
    tagBMPX_AFFINTRAFO start{};
    if (trafo != nullptr)
        start = *trafo;
    else
        bmpxInitAffinTrafo(&start);
    // Done before the dialog is built, since the same flag locks its interpolation box: for other
    // images the box must stay usable.
    if (!onePixelPaletteImage(src))
        start.flags &= ~DWORD(BMPX_AFFIN_NO_PALETTE_INTERPOLATION);
    bmpxDefineMonitorLayout(BMPX_LAYOUT_REDRAW, 1, 1, DWORD(src));
    CAfxResourceScope resources(moduleInstance());
    affine_dialog::CBmpxAffinTrafoDlg dialog(src, preview.buffer(), ref, start,
                                             (start.flags & BMPX_AFFIN_NO_PALETTE_INTERPOLATION) != 0);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        imgCopy(preview.buffer(), dst);
        imgSetInstance(dst, imgGetInstance(src) + 1);
        imgShowProps(dst, TRUE);  // the image manager shows the new size
        opSetDisplay(dst);
        if (trafo != nullptr)
            *trafo = dialog.Record();
        return 1;
    }
    // Reached without OK: the display goes back to the buffer shown before the dialog.
    opSetDisplay(shown);
    return result == IDCANCEL ? 2 : 0;
}
