// bmpxMultiAlignImages: the Source image aligned to Source 2, silently or
// through the "Align Images" dialog.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <pixutil/align_images.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/image_buffers.h>

#include "dialog_support.h"
#include "library.h"
#include "multi_align_dialog.h"
#include "work_image.h"
#include "resource.h"

namespace {

// The export refuses a wrong record first and unusable buffers next, before any window opens. With
// BMPX_MALIGN_NODIALOG the call goes straight to bmpxDoMultiAlign. Otherwise the dialog works into
// a private result buffer, and only IDOK followed by a successful copy brings that result to the
// destination and the dialog's record to the caller.
constexpr UINT kInformation = 64;

// The first of the export's reasons to refuse, reported; true when there is
// none.
bool acceptable(DWORD source, DWORD source2, DWORD destination) {
    UINT refusal = 0;
    if (imgIsEmpty(WORD(source)))
        refusal = IDS_PIX_MALIGN_SOURCE_EMPTY;
    else if (imgIsEmpty(WORD(source2)))
        refusal = IDS_PIX_MALIGN_SOURCE2_EMPTY;
    else if (imgIsBusy(WORD(destination)))
        refusal = IDS_PIX_MALIGN_DEST_BUSY;
    else if (imgIsSame(WORD(source2), WORD(source)))
        refusal = IDS_PIX_MALIGN_SAME_SOURCES;
    if (refusal != 0) bmpxErrorMessage(refusal, DWORD(-1), kInformation);
    return refusal == 0;
}

}  // namespace

extern "C" int bmpxMultiAlignImages(DWORD source, DWORD source2, DWORD destination, tagBMPX_MULTIALIGN* record) {
    CAfxResourceScope resources(pixutil::moduleInstance());
    if (record == nullptr || record->cbSize != sizeof(tagBMPX_MULTIALIGN)) {
        bmpxInvalidParamMessage("bmpxMultiAlignImages", DWORD(-1));
        return 0;
    }
    if (!acceptable(source, source2, destination)) return 0;
    if (record->dwFlags & BMPX_MALIGN_NODIALOG) return bmpxDoMultiAlign(source, source2, destination, record) ? 1 : 0;

    // These bits are cleared in the caller's own record, so they stay off even when the dialog is
    // cancelled.
    record->dwFlags &= ~(BMPX_MALIGN_NOSEARCH | BMPX_MALIGN_SEARCHONLY);
    const WORD result = pixutil::allocWorkImage(16, 16, 1, WORD(destination & 0xFF));
    if (result == KPX_NO_BUFFER) return 0;
    INT_PTR answer = 0;
    {
        // This scope destroys the dialog and the layout guard before imgFree releases the buffer
        // the dialog was given.
        CBmpxSaveMonLayout layout;
        pixutil::CBmpxMultiAlignDlg dialog(*record, WORD(source), WORD(source2), result);
        answer = dialog.DoModal();
        bmpxPumpPaintMessages();
        // A failed copy turns IDOK into 0, which skips the record update below and is returned as
        // failure.
        if (answer == IDOK && !imgCopy(result, WORD(destination & 0xFF))) answer = 0;
        if (answer == IDOK) {
            opSetDisplay(WORD(destination & 0xFF));
            // The dialog's progress routine and window are gone: the
            // caller's own stay.
            tagBMPX_MULTIALIGN found = dialog.Record();
            found.pfnProgress = record->pfnProgress;
            found.pContext = record->pContext;
            found.hWndHide = record->hWndHide;
            *record = found;
        }
    }
    imgFree(result);
    // Success is 1 on both paths, since IDOK is 1. A cancelled dialog returns IDCANCEL, which is
    // 2, so nonzero alone does not mean success.
    return answer < 0 ? 0 : int(answer);
}
