// The colour depth change of an image buffer through its dialog.
#include "colour_depth_run.h"

#include <afx/module_state.h>
#include <pixutil/colour_depth.h>
#include <pixutil/guards.h>

#include "colour_depth_dialog.h"
#include "library.h"

namespace pixutil::colour_depth_run {

// Runs one colour depth change from buffer to buffer: prepare the bitmaps, find or open a preview
// window, show the dialog, and write the result back after OK only. The caller gets 1 for success,
// IDCANCEL for Cancel and 0 for a failure at any step.
constexpr int kMinimiseActiveImage = 1;
constexpr int kLeaveActiveImage = 3;

}  // namespace pixutil::colour_depth_run

extern "C" int bmpxChangeColorDepthDlg(unsigned source, unsigned destination, HWND previewWindow)
{
    namespace local = pixutil::colour_depth_run;
    CAfxResourceScope resources(pixutil::moduleInstance());
    CBmpxSaveWindowState windowState(previewWindow != nullptr ? local::kLeaveActiveImage
                                                              : local::kMinimiseActiveImage);
    // Declared before the dialog and so destroyed after it, because the dialog keeps a pointer to
    // it.
    pixutil::CBmpxColorDepth conversion;
    if (!conversion.Prepare(source, destination))
        return 0;
    HWND preview = previewWindow != nullptr ? previewWindow : conversion.OpenPreview();
    if (preview == nullptr)
        return 0;
    pixutil::CBmpxColorDepthDlg dialog(&conversion, preview);
    const INT_PTR result = dialog.DoModal();
    // Results other than OK and Cancel, such as -1 from a dialog that could not be created, are
    // reported as 0.
    if (result != IDOK)
        return result == IDCANCEL ? IDCANCEL : 0;
    return conversion.WriteBack() ? 1 : 0;
}
