// Completing the 3D resize record, on request through the "Resize" dialog.
#include <afx/module_state.h>

#include "dialog_support.h"
#include "library.h"
#include "zoom3d_dialog.h"
#include "zoom3d_record.h"

namespace pixutil {
namespace zoom3d_params_local {

// The dialog's starting values: the stored field ids, the record's values.
tagBMPX_ZOOMINFO3D dialogStart(const tagBMPX_ZOOMINFO3D& record, const Zoom3DSettings& stored)
{
    tagBMPX_ZOOMINFO3D start = record;
    // These ids replace the ones completion wrote into the record, so the dialog opens with the
    // fields used last.
    start.lastField = stored.lastField;
    start.lastXYField = stored.lastXYField;
    start.fieldX = stored.field[0];
    start.fieldY = stored.field[1];
    start.fieldZ = stored.field[2];
    if (start.interpolation > 1)
        start.interpolation = 0;
    return start;
}

DWORD askUser(tagBMPX_ZOOMINFO3D& record, const Zoom3DSettings& stored)
{
    // The module's resources must be active while the dialog is built and run.
    CAfxResourceScope resources(moduleInstance());
    CBmpxZoom3DDlg dialog(dialogStart(record, stored), record.flags);
    const INT_PTR result = dialog.DoModal();
    bmpxPumpPaintMessages();
    // A negative DoModal result is a failure and becomes 0; Cancel passes through as 2 with
    // `record` unchanged.
    if (result != IDOK)
        return DWORD(result < 0 ? 0 : result);
    const tagBMPX_ZOOMINFO3D& chosen = dialog.Values();
    // The caller's flags are kept across the copy of the dialog's values.
    const DWORD flags = record.flags;
    record = chosen;
    record.flags = flags;
    return IDOK;
}

}  // namespace zoom3d_params_local
}  // namespace pixutil

extern "C" DWORD bmpxGetZoomParams3D(tagBMPX_ZOOMINFO3D* info)
{
    using namespace pixutil;
    using namespace pixutil::zoom3d_params_local;
    if (info == nullptr)
        return 0;
    const Zoom3DSettings stored = loadZoom3DSettings(*info);
    const bool ask = (info->flags & BMPX_ZOOM3D_ASK) != 0;
    tagBMPX_ZOOMINFO3D record = *info;
    record.lastField = record.lastXYField = BMPX_ZOOM3D_UNSET;
    // A failed completion may leave the record half changed, so the dialog starts again from the
    // caller's record, reset to no change.
    if (!completeZoom3D(record, stored)) {
        if (!ask)
            return 0;
        record = *info;
        resetZoom3D(record);
    }
    // IDOK is 1 too, so both ways of succeeding report the same value.
    DWORD result = 1;  // completed without a dialog: the record resizes as it is
    if (ask)
        result = askUser(record, stored);
    if (record.flags & BMPX_ZOOM3D_NO_PALETTE_INTERPOLATION)
        record.interpolation = 0;
    // After Cancel the completed record is still handed back; only 0 leaves the caller's record
    // alone.
    if (result != 0)
        *info = record;
    return result;
}
