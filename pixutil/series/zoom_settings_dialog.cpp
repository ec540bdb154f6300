// The "Define Zoom" dialog: whether frames are resized, the length of their
// longer side and the interpolation. It works on copies, so that Cancel
// leaves the caller's values as they were.
#include <afx/module_state.h>
#include <pixutil/frame.h>
#include <pixutil/window_utils.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>

#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "mfh_writer.h"
#include "resource.h"

namespace zoom_settings_local {

// Runs a modal dialog on a ZoomDialog that holds copies of the caller's three values. `init` fills
// the controls from the copies, `command` changes them as the user works, and RunZoomDialog writes
// them back only after OK. The enabling box decides whether the other two controls can be used and
// whether the size is checked on OK.
constexpr int kInterpolationBox = 1247;
constexpr int kEnabledBox = 1248;
constexpr int kSizeField = 1249;
constexpr int kHelpButton = 9;
constexpr DWORD kHelpContext = 12657;
constexpr DWORD kTypingPause = 200;
constexpr double kSmallestSize = 32, kLargestSize = 65536, kSizeStep = 16, kSizePage = 64;
constexpr DWORD kBilinear = 1;

// The interpolation box's rows: text and value.
struct Interpolation {
    UINT text;
    DWORD value;
};
// The order matters: `init` adds the rows in it, and a selected row is used as an index into this
// table.
constexpr Interpolation kInterpolations[] = {
    {IDS_PIX_INTERPOLATION_NONE, 0},
    {IDS_PIX_INTERPOLATION_BILINEAR, 1},
    {IDS_PIX_INTERPOLATION_BICUBIC, 2},
};

struct ZoomDialog {
    // RunZoomDialog initialises the members by position, so the parent, the enabled state, the
    // size and the interpolation must keep this order.
    HWND parent;
    DWORD enabled, size, interpolation;
    HWND dialog = nullptr;

    void init() {
        // Beside the parent, its bottom-right corner on the parent's; centred without one.
        const RECT centred{};
        if (!bmpxAlignDialogs(parent, dialog, BMPX_ALIGN_BOTTOM)) bmpxPlaceDialog(dialog, &centred);
        // The field works on `size` through this address; no handler here copies the text itself.
        // The range is 32 to 65536.
        nedInitExDlgItem(dialog, kSizeField, &size, kSmallestSize, kLargestSize, kSizeStep, kSizePage, 0, 0);
        ::CheckDlgButton(dialog, kEnabledBox, enabled ? BST_CHECKED : BST_UNCHECKED);
        int selected = -1;
        for (size_t i = 0; i < std::size(kInterpolations); ++i) {
            ::SendDlgItemMessage(dialog, kInterpolationBox, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(bmpxLoadString(kInterpolations[i].text)));
            if (kInterpolations[i].value == interpolation) selected = int(i);
        }
        // A value without a row falls back to bilinear, so the box always shows a choice and the
        // copy matches it. `kBilinear` serves as both value and row, which holds while that entry
        // stays at index 1 of the table.
        if (selected < 0) {
            interpolation = kBilinear;
            selected = int(kBilinear);
        }
        ::SendDlgItemMessage(dialog, kInterpolationBox, CB_SETCURSEL, WPARAM(selected), 0);
        enableFields();
    }

    void enableFields() {
        ::EnableWindow(::GetDlgItem(dialog, kSizeField), enabled != 0);
        ::EnableWindow(::GetDlgItem(dialog, kInterpolationBox), enabled != 0);
    }

    // Only commands are handled; the low word of `wParam` is the control's id and the high word
    // its notification code.
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM) {
        return message == WM_COMMAND ? command(LOWORD(wParam), HIWORD(wParam)) : FALSE;
    }

    BOOL command(int id, int code) {
        switch (id) {
            case kEnabledBox:
                enabled = ::IsDlgButtonChecked(dialog, kEnabledBox) == BST_CHECKED;
                // The controls follow at once, so a disabled size or interpolation cannot be
                // edited.
                enableFields();
                return TRUE;
            case kSizeField:
                if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(dialog, kSizeField))
                    Sleep(kTypingPause);  // the user types; the text the dialog fills needs no pause
                return TRUE;
            case kInterpolationBox:
                if (code == CBN_SELCHANGE) {
                    const LRESULT row = ::SendDlgItemMessage(dialog, kInterpolationBox, CB_GETCURSEL, 0, 0);
                    // CB_GETCURSEL gives -1 without a selection; the sign is tested before the
                    // conversion to an unsigned index, and the old interpolation then stays.
                    if (row >= 0 && size_t(row) < std::size(kInterpolations))
                        interpolation = kInterpolations[row].value;
                }
                return TRUE;
            // The size is checked only while the enabling box is ticked, as its field is disabled
            // otherwise.
            case IDOK:
                // A text that is no size in the range keeps the dialog open.
                if (enabled && !nedUpdateDlgItem(dialog, kSizeField, TRUE)) return TRUE;
                ::EndDialog(dialog, IDOK);
                return TRUE;
            case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
            // The dialog's own button and the framework's help command open the same topic.
            case kHelpButton:
            case pixutil::kFrameworkHelpCommand: ShowHelp(1, kHelpContext); return TRUE;
            default: return FALSE;
        }
    }
};

}  // namespace zoom_settings_local

DWORD RunZoomDialog(HWND parent, DWORD* enabled, DWORD* size, DWORD* interpolation) {
    using namespace zoom_settings_local;
    // All three pointers are read and later written, so a null one ends the call before a dialog
    // appears.
    if (!enabled || !size || !interpolation) return 0;
    ZoomDialog state{parent, *enabled, *size, *interpolation};
    INT_PTR result;
    {
        // The resource scope spans the whole modal run and ends before the results are copied.
        CAfxResourceScope resources(pixutil::moduleInstance());
        result = ::DialogBoxParam(pixutil::moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_DEFINE_ZOOM)),
                                  parent, &pixutil::stateDialogProc<ZoomDialog>, reinterpret_cast<LPARAM>(&state));
    }
    if (result == IDOK) {
        *enabled = state.enabled;
        *size = state.size;
        *interpolation = state.interpolation;
    }
    // A negative result means that the dialog could not be run and becomes 0; Cancel returns
    // IDCANCEL, with the caller's values unchanged.
    return result < 0 ? 0 : DWORD(result);
}
