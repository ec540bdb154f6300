// The "Blend Image Series" dialog: the weights of a series, with a preview
// of the blend at the start or end weight and a played preview.
#include <afx/module_state.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>

#include "blend_dialog_ids.h"
#include "blend_dialogs.h"
#include "dialog_support.h"
#include "library.h"
#include "pixutil/blend.h"

namespace blend_series_local {

using namespace pixutil;

// Lets the user pick the start, step and end weight of a blend series, then writes the series. The
// exported function makes a work image, blends the start weight into it and runs a modal dialog on
// a SeriesDialog kept on its own stack. The number fields are given pointers to that object's
// weights, so a field notification is answered by putting the weights in order and blending again
// into the work image. Only after OK do the weights go back to the caller and into the series.
constexpr DWORD kDefaultStart = 0, kDefaultStep = 10, kDefaultEnd = 100;
constexpr DWORD kTypingPause = 200;
constexpr double kWeightStep = 5;
constexpr DWORD kPreviewFrameMs = 50;
constexpr DWORD kPreviewTimerMs = 1000;
// Must equal the constant of the same name in blend_shake.cpp, which the time limit is compared
// with there.
constexpr DWORD kNoLimit = 0xFFFFFFFF;

// Kept from one dialog to the next while the module stays loaded; it is not stored anywhere else.
RECT g_placement{};

struct SeriesDialog {
    DWORD first, second;
    DWORD start, step, end;
    BlendWorkImage& work;
    HWND dialog = nullptr;
    bool previewTimerRuns = false;

    // A failed blend leaves the preview as it was.
    void blendAt(DWORD weight) const {
        if (bmpxDoBlendImages(first, second, work.reference(), weight)) showBlendPreview(work.number());
    }

    void init() {
        bmpxPlaceDialog(dialog, &g_placement);
        nedInitExDlgItem(dialog, kSeriesStartField, &start, 0, 100, kWeightStep, kWeightStep, 0, 0);
        nedInitExDlgItem(dialog, kSeriesStepField, &step, 0, 100, kWeightStep, kWeightStep, 0, 0);
        nedInitExDlgItem(dialog, kSeriesEndField, &end, 0, 100, kWeightStep, kWeightStep, 0, 0);
        showBlendPreview(work.number());
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
            case WM_DESTROY:
                stopPreviewTimer();
                ::GetWindowRect(dialog, &g_placement);
                return FALSE;
            case WM_TIMER:
                if (wParam == kPreviewTimer) stopPreviewTimer();
                return TRUE;
            case WM_COMMAND: return command(LOWORD(wParam), HIWORD(wParam));
            default: return FALSE;
        }
    }

    // Clearing the flag also lets IDCANCEL close the dialog again. A call with no timer running
    // changes nothing.
    void stopPreviewTimer() {
        if (previewTimerRuns) ::KillTimer(dialog, kPreviewTimer);
        previewTimerRuns = false;
    }

    void pauseWhileTyping(int id) const {
        if (::GetFocus() == ::GetDlgItem(dialog, id)) Sleep(kTypingPause);
    }

    // Start and end stay in order: the one typed drags the other along.
    void weightChanged(int id, int code) {
        if (code != NEDN_TYPED && code != NEDN_CHANGED) return;
        const bool isStart = id == kSeriesStartField;
        // With start 30 and end 50, a new start of 80 raises end to 80, while a new end of 20
        // lowers start to 20.
        if (end < start) {
            (isStart ? end : start) = isStart ? start : end;
            nedUpdateDlgItem(dialog, isStart ? kSeriesEndField : kSeriesStartField);
        }
        // Only a finished change is blended; during typing the order is kept but the preview
        // waits.
        if (code == NEDN_CHANGED)
            blendAt(isStart ? start : end);
        else
            pauseWhileTyping(id);
    }

    void preview() {
        stopPreviewTimer();
        bmpxShakeImagesByBlending(first, second, work.reference(), LONG(start), LONG(step), LONG(end), kPreviewFrameMs,
                                  kNoLimit);
        // The play can stop at another weight, so the work image is blended anew to match the end
        // field that gets the focus.
        blendAt(end);
        ::SetFocus(::GetDlgItem(dialog, kSeriesEndField));
        // IDCANCEL is ignored until this timer fires after 1000 ms. If no timer can be set, the
        // flag stays false and IDCANCEL works at once.
        previewTimerRuns = ::SetTimer(dialog, kPreviewTimer, kPreviewTimerMs, nullptr) != 0;
    }

    BOOL command(int id, int code) {
        switch (id) {
            case kSeriesStartField:
            case kSeriesEndField: weightChanged(id, code); return TRUE;
            case kSeriesStepField:
                if (code == NEDN_TYPED) pauseWhileTyping(id);
                return TRUE;
            case kSeriesPreviewButton: preview(); return TRUE;
            case IDOK:
                if (!nedUpdateDlgItem(dialog, kSeriesStartField, TRUE) ||
                    !nedUpdateDlgItem(dialog, kSeriesStepField, TRUE) ||
                    !nedUpdateDlgItem(dialog, kSeriesEndField, TRUE))
                    return TRUE;  // a text that is no weight keeps the dialog open
                ::EndDialog(dialog, IDOK);
                return TRUE;
            case IDCANCEL:
                // The Escape that ended a preview must not close the dialog.
                if (!previewTimerRuns) ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            case kBlendHelpButton:
            case kFrameworkHelpCommand: ShowHelp(1, kBlendSeriesHelpContext); return TRUE;
            default: return FALSE;
        }
    }
};

}  // namespace blend_series_local

extern "C" int bmpxBlendImageSeriesDlg(DWORD first, DWORD second, DWORD firstDestination, DWORD* start, DWORD* step,
                                       DWORD* end) {
    using namespace blend_series_local;
    BlendWorkImage work{WORD(firstDestination)};
    if (!work.valid() || !imgCopy(WORD(first & 0xFF), work.number())) return 0;
    SeriesDialog state{first,
                       second,
                       dialogWeight(start ? LONG(*start) : LONG(BMPX_BLEND_DEFAULT_WEIGHT), kDefaultStart),
                       dialogWeight(step ? LONG(*step) : LONG(BMPX_BLEND_DEFAULT_WEIGHT), kDefaultStep),
                       dialogWeight(end ? LONG(*end) : LONG(BMPX_BLEND_DEFAULT_WEIGHT), kDefaultEnd),
                       work};
    // Done before the dialog opens because init() shows the work image without blending; a failure
    // here means no dialog at all.
    if (!bmpxDoBlendImages(first, second, work.reference(), state.start)) return 0;
    const WORD shown = viewGetImage(0);
    INT_PTR result;
    {
        CAfxResourceScope resources(moduleInstance());
        result = ::DialogBoxParam(moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(kBlendSeriesDialog)), nullptr,
                                  &stateDialogProc<SeriesDialog>, reinterpret_cast<LPARAM>(&state));
    }
    work.release();
    showBlendPreview(shown);
    // A dialog that could not be created gives 0. Cancel returns the nonzero IDCANCEL, so callers
    // must not take every nonzero result for a written series; their weights stay untouched.
    if (result != IDOK) return result < 0 ? 0 : int(result);
    // Stored before the series is written, so the caller gets the chosen weights even when the
    // series then fails.
    if (start) *start = state.start;
    if (step) *step = state.step;
    if (end) *end = state.end;
    return bmpxBlendImageSeries(first, second, firstDestination, LONG(state.start), LONG(state.step), LONG(state.end));
}
