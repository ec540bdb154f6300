// The dialog in which the user chooses a source.
#include "catalogue.h"
#include "manager_ids.h"

#include <windows.h>

namespace twainmanager {

namespace {

// Set when the library is attached; DialogBoxParam needs it to find the dialog template among this
// module's resources.
HINSTANCE gManagerInstance = nullptr;

BOOL managerEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gManagerInstance = instance;
    return TRUE;
}

DLL_ENTRY_POINT(managerEntry)

struct SelectionState {
    const std::vector<InstalledSource>* sources;
    int chosen;
};

INT_PTR CALLBACK selectSourceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, so messages arriving earlier must not touch
    // it.
    auto* state = reinterpret_cast<SelectionState*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<SelectionState*>(lParam);
        // Rows are added in vector order, and the row number is later used as the index into the
        // sources. The list box must therefore not sort its entries.
        for (const InstalledSource& source : *state->sources)
            SendDlgItemMessage(dialog, IDC_SOURCE_LIST, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(source.identity.ProductName));
        SendDlgItemMessage(dialog, IDC_SOURCE_LIST, LB_SETCURSEL, WPARAM(state->chosen), 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDC_SOURCE_LIST && HIWORD(wParam) == LBN_DBLCLK)) {
            LRESULT selected = SendDlgItemMessage(dialog, IDC_SOURCE_LIST, LB_GETCURSEL, 0, 0);
            // LB_GETCURSEL gives a negative value when nothing is selected; the dialog then stays
            // open.
            if (selected < 0)
                return TRUE;
            state->chosen = int(selected);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

int chooseSource(HWND parent, const std::vector<InstalledSource>& sources, int initial)
{
    // Can live on the stack because DialogBoxParam returns only after the dialog has ended.
    SelectionState state{&sources, initial};
    INT_PTR answer = DialogBoxParam(gManagerInstance, MAKEINTRESOURCE(IDD_SELECT_SOURCE), parent, &selectSourceProc,
                                    reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be created also answers something other than IDOK and so counts as
    // cancelled.
    return answer == IDOK ? state.chosen : -1;
}

}  // namespace twainmanager
