// The unit dialog: a list of the length units to choose from.
#include "zylutil/units.h"

#include <kpx/types.h>

#include "zylutil/dialog_template.h"

namespace unit_dialog {

constexpr int kUnitList = 1200;
// The lengths offered, largest first.
constexpr LONG kExponents[] = {0, -2, -3, -6, -9};

// Lives on the stack of untDialog, which is enough because the modal call returns only after the
// dialog has ended.
struct Request {
    KPXUNIT* unit;
};

INT_PTR CALLBACK unitProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, so messages that come earlier must not use
    // it. The code below reads it only for commands.
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        request = reinterpret_cast<Request*>(lParam);
        const KPXUNIT& current = *request->unit;
        // A unit that is no length starts at millimetres. A length with an exponent that is not
        // offered, such as -1, leaves no row selected, and OK then beeps until one is chosen.
        const LONG start = current.kind == KPX_UNIT_METRE ? current.exponent : -3;
        for (LONG exponent : kExponents) {
            const KPXUNIT unit{KPX_UNIT_METRE, exponent, 1};
            char text[32] = "";
            untCvtToString(&unit, text, sizeof text);
            const LRESULT row = SendDlgItemMessage(dialog, kUnitList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            // Each row carries its exponent, so reading the choice back depends neither on the
            // text nor on the order of the rows.
            SendDlgItemMessage(dialog, kUnitList, LB_SETITEMDATA, WPARAM(row), LPARAM(exponent));
            if (exponent == start) SendDlgItemMessage(dialog, kUnitList, LB_SETCURSEL, WPARAM(row), 0);
        }
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    // A double click on a row counts as OK; other notifications of the list are left to the
    // default handling.
    if (id != IDOK && !(id == kUnitList && HIWORD(wParam) == LBN_DBLCLK)) return FALSE;
    const LRESULT row = SendDlgItemMessage(dialog, kUnitList, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) {
        MessageBeep(0);
        return TRUE;
    }
    // The list shows plain lengths, but the caller's form is kept: a unit of form 2 stays at form
    // 2 and only its exponent changes. A form below 1 becomes 1.
    const LONG form = request->unit->form > 0 ? request->unit->form : 1;
    const LONG exponent = LONG(SendDlgItemMessage(dialog, kUnitList, LB_GETITEMDATA, WPARAM(row), 0));
    *request->unit = KPXUNIT{KPX_UNIT_METRE, exponent, form};
    EndDialog(dialog, IDOK);
    return TRUE;
}

}  // namespace unit_dialog

extern "C" int untDialog(HWND parent, KPXUNIT* unit, DWORD) {
    using namespace unit_dialog;
    if (!unit) return 0;
    zylutil_dialogs::TemplateWriter t;
    t.header(4, 150, 96, "Unit");
    t.item(SS_LEFT, 7, 7, 136, 8, 0xFFFF, 0x0082, "&Unit:");
    t.item(LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 18, 80, 70, kUnitList, 0x0083, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 93, 18, 50, 14, IDOK, 0x0080, "OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 93, 36, 50, 14, IDCANCEL, 0x0080, "Cancel");
    Request request{unit};
    const INT_PTR answer =
        DialogBoxIndirectParam(nullptr, t.data(), parent, &unitProc, reinterpret_cast<LPARAM>(&request));
    // A dialog that could not be created gives -1 or 0; both reach the caller as 0, apart from OK
    // and Cancel.
    return answer == IDOK || answer == IDCANCEL ? int(answer) : 0;
}
