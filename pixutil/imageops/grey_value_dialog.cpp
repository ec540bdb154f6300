// The grey value dialog: a value of 0 to 65535 for 16-bit images, stepped
// by an increment that the process keeps.
#include <pixutil/frame.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/windows.h>

#include "colour_select_dialogs.h"
#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace pixutil {
namespace grey_value_local {

constexpr int kIntensity = 1118, kIncrement = 1119, kHelpButton = 1117;
constexpr DWORD kLargestGrey = 65535;

RECT g_place{};
DWORD g_increment = 64;

struct GreyDialog {
    ColourRequest* request;
    DWORD value = 0;
    HWND dialog = nullptr;

    void report() const { request->report(COLORREF(value), int(value), BMPX_COLOR_SELECTED); }

    void init() {
        prepareColourDialog(dialog, *request, &g_place);
        value = request->hasColour && request->colour < 0x10000 ? request->colour : 0;
        nedInitExDlgItem(dialog, kIntensity, &value, 0, kLargestGrey, double(g_increment), double(g_increment), 1, 0);
        nedInitExDlgItem(dialog, kIncrement, &g_increment, 0, kLargestGrey, 1, 1, 1, 0);
        report();
    }
};

INT_PTR CALLBACK greyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<GreyDialog*>(::GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<GreyDialog*>(lParam);
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        self->dialog = dialog;
        self->init();
        return TRUE;
    }
    if (!self) return FALSE;
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kIntensity:
                    if (HIWORD(wParam) == NEDN_CHANGED) self->report();
                    return TRUE;
                case kIncrement:
                    if (HIWORD(wParam) == NEDN_CHANGED)
                        nedSetPropDouble(::GetDlgItem(dialog, kIntensity), NED_PROP_INCREMENT, double(g_increment));
                    return TRUE;
                case IDOK:
                    if (!nedUpdateDlgItem(dialog, kIntensity, TRUE)) return TRUE;
                    self->request->colour = COLORREF(self->value);
                    ::EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
                case kBorderButton:
                    editColourBorder(dialog, *self->request, COLORREF(self->value), int(self->value));
                    return TRUE;
                case kHelpButton:
                case kFrameworkHelpCommand:
                    utlShowHelp(kHelpShowTopic, kColourSelectHelpContext, nullptr, 0);
                    return TRUE;
                default: return FALSE;
            }
        case WM_DESTROY: ::GetWindowRect(dialog, &g_place); return FALSE;
        default: return FALSE;
    }
}

}  // namespace grey_value_local

int runGreyValueDialog(ColourRequest& request) {
    using namespace grey_value_local;
    GreyDialog state{&request};
    const INT_PTR result = ::DialogBoxParam(moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_GREY_VALUE)),
                                            utlGetActiveFrameChild(), &greyProc, reinterpret_cast<LPARAM>(&state));
    return result < 0 ? 0 : int(result);
}

}  // namespace pixutil
