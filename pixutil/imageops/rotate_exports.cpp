// Rotation and shear of an image buffer through their dialog.
#include <afx/module_state.h>
#include <pixutil/guards.h>
#include <pixutil/rotate.h>
#include <zylbase/image_properties.h>

#include "library.h"
#include "rotate_dialog.h"
#include "turn_calibration.h"

namespace pixutil::rotate_exports {

// Rotates or shears an image buffer through the dialog and stores the result in the destination.
// Both entry points go through runTurnDialog, which prepares the bitmaps, uses the caller's
// preview window or opens one, and runs the dialog modally. It returns 1 once written, IDCANCEL
// when cancelled and 0 on failure.
constexpr int kMinimiseActiveImage = 1;
constexpr int kLeaveActiveImage = 3;

int runTurnDialog(unsigned source, unsigned destination, HWND previewWindow, bool shear)
{
    CAfxResourceScope resources(moduleInstance());
    CBmpxSaveWindowState windowState(previewWindow != nullptr ? kLeaveActiveImage : kMinimiseActiveImage);
    CBmpxRotatePreview run;
    if (!run.Prepare(source, destination))
        return 0;
    HWND preview = previewWindow != nullptr ? previewWindow : run.OpenPreview();
    if (preview == nullptr)
        return 0;
    CBmpxRotateDlg dialog(&run, preview, shear);
    const INT_PTR result = dialog.DoModal();
    // DoModal may also give 0, when Preview ran out of memory, or -1, when the dialog could not be
    // created; both are reported as 0.
    if (result != IDOK)
        return result == IDCANCEL ? IDCANCEL : 0;
    // Read before writing: the destination may be the source.
    const double scaleX = imgGetScaleX(run.sourceBuffer());
    const double scaleY = imgGetScaleY(run.sourceBuffer());
    if (!run.Write())
        return 0;
    // Calibration comes between writing and displaying, so the two steps are called separately
    // here instead of through WriteBack.
    calibrateTurned(run.destinationBuffer(), scaleX, scaleY, shear);
    run.Display();
    return 1;
}

}  // namespace pixutil::rotate_exports

extern "C" int bmpxRotateBitmapDlg(unsigned source, unsigned destination, HWND preview)
{
    return pixutil::rotate_exports::runTurnDialog(source, destination, preview, false);
}

extern "C" int bmpxShearBitmapDlg(unsigned source, unsigned destination, HWND preview)
{
    return pixutil::rotate_exports::runTurnDialog(source, destination, preview, true);
}

// Null pointers skip their value. Until a dialog has been closed the defaults come back: angle 0,
// switch 0 and white.
extern "C" int bmpxGetRotateDlgParams(double* angle, unsigned long* adjustOrHorizontal, unsigned long* fillColour)
{
    const pixutil::RotateDialogValues& last = pixutil::lastRotateDialogValues();
    if (angle != nullptr)
        *angle = last.angle;
    if (adjustOrHorizontal != nullptr)
        *adjustOrHorizontal = last.adjustOrHorizontal;
    if (fillColour != nullptr)
        *fillColour = last.fill;
    return 1;
}
