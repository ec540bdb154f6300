// The grey value dialog: a value of 0 to 65535 for 16-bit images, stepped
// by an increment that the process keeps.
#include <pixutil/frame.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/windows.h>

#include "colour_select_dialogs.h"
#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace pixutil {
namespace grey_value_local {

// Lets the user pick a 16-bit grey value and reports each change to the requester while the dialog
// is open. runGreyValueDialog puts a GreyDialog on the stack and passes its address to the modal
// dialog, whose messages arrive in handle. The value is written to the request only on OK; the
// increment and the window place live in globals and carry over to the next call.
constexpr int kIntensity = 1118, kIncrement = 1119, kHelpButton = 1117;
constexpr DWORD kLargestGrey = 65535;

RECT g_place{};
// The increment field is bound to this variable itself, so edits last beyond the dialog, even a
// cancelled one.
DWORD g_increment = 64;

struct GreyDialog {
    ColourRequest* request;
    DWORD value = 0;
    HWND dialog = nullptr;

    void report() const { request->report(COLORREF(value), int(value), BMPX_COLOR_SELECTED); }

    void init() {
        prepareColourDialog(dialog, *request, &g_place);
        // A starting colour that does not fit 16 bits, such as 0x20000, is replaced by 0. This
        // must come before the field is initialised from `value`.
        value = request->hasColour && request->colour < 0x10000 ? request->colour : 0;
        nedInitExDlgItem(dialog, kIntensity, &value, 0, kLargestGrey, double(g_increment), double(g_increment), 1, 0);
        nedInitExDlgItem(dialog, kIncrement, &g_increment, 0, kLargestGrey, 1, 1, 1, 0);
        report();
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
            case WM_COMMAND:
                switch (LOWORD(wParam)) {
                    case kIntensity:
                        if (HIWORD(wParam) == NEDN_CHANGED) report();
                        return TRUE;
                    case kIncrement:
                        // The intensity field was given the increment as a number at start, so a
                        // change has to be passed on to it explicitly.
                        if (HIWORD(wParam) == NEDN_CHANGED)
                            nedSetPropDouble(::GetDlgItem(dialog, kIntensity), NED_PROP_INCREMENT, double(g_increment));
                        return TRUE;
                    case IDOK:
                        // When the field's content cannot be taken over, the dialog stays open and
                        // the request keeps its colour.
                        if (!nedUpdateDlgItem(dialog, kIntensity, TRUE)) return TRUE;
                        request->colour = COLORREF(value);
                        ::EndDialog(dialog, IDOK);
                        return TRUE;
                    case kBorderButton:
                        editColourBorder(dialog, *request, COLORREF(value), int(value));
                        return TRUE;
                    default: return answerColourDialog(dialog, message, wParam, kHelpButton, &g_place);
                }
            default: return answerColourDialog(dialog, message, wParam, kHelpButton, &g_place);
        }
    }
};

}  // namespace grey_value_local

int runGreyValueDialog(ColourRequest& request) {
    using namespace grey_value_local;
    // The state may live on the stack because DialogBoxParam returns only after the dialog has
    // closed.
    GreyDialog state{&request};
    const INT_PTR result = ::DialogBoxParam(moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_GREY_VALUE)),
                                            utlGetActiveFrameChild(), &stateDialogProc<GreyDialog>,
                                            reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be created gives a negative result, which callers see as 0.
    return result < 0 ? 0 : int(result);
}

}  // namespace pixutil
