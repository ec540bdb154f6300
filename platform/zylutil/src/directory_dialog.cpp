// The folder chooser: a small dialog with the folder's path, checked to
// name an existing folder before it closes.
#include "zylutil/directory_dialog.h"
#include "zylutil/system.h"

#include "zylutil/dialog_template.h"
#include "directory_dialog_check.h"

#include <cstring>
#include <string>

namespace directory_dialog {

namespace {

// Lives on the stack of dlgGetDir, which is enough because the dialog is modal. The folder buffer
// is the caller's: it supplies the starting text and receives the choice.
struct Request {
    LPSTR folder;
    DWORD size;
};

INT_PTR CALLBACK directoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that come before WM_INITDIALOG, such as WM_SETFONT; those leave at the
    // message tests below without using it.
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        request = reinterpret_cast<Request*>(lParam);
        SetDlgItemText(dialog, kPathEdit, request->folder);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK)
        return FALSE;
    // A refused folder leaves the dialog open for another try; the message counts as handled
    // either way.
    if (takeTypedFolder(dialog, request->folder, request->size))
        EndDialog(dialog, 1);
    return TRUE;
}

}  // namespace

bool takeTypedFolder(HWND dialog, LPSTR folder, DWORD size)
{
    char typed[MAX_PATH] = "";
    GetDlgItemText(dialog, kPathEdit, typed, sizeof typed);
    char full[MAX_PATH] = "";
    // The checks run on the full form of the typed text, not on the text itself. The length must
    // stay below size to leave room for the terminator: with size 10, a path of 9 characters fits
    // and one of 10 is refused.
    if (sysCvtToLongFileName(typed, full, sizeof full) == 0 || !sysExistsPath(full) || sysExistsFile(full, 1) ||
        std::strlen(full) >= size) {
        MessageBeep(0);
        return false;
    }
    // Written only after every check has passed, so a refused text or Cancel leaves the caller's
    // buffer as it was.
    std::strcpy(folder, full);
    return true;
}

}  // namespace directory_dialog

extern "C" int dlgGetDir(HWND parent, LPSTR folder, DWORD size, LPCSTR title)
{
    using namespace directory_dialog;
    if (folder == nullptr || size == 0)
        return 0;
    zylutil_dialogs::TemplateWriter t;
    // The 4 matches the four items written below and has to change with them.
    t.header(4, 240, 62, title != nullptr ? title : "Select Directory");
    t.item(SS_LEFT, 7, 7, 226, 8, 0xFFFF, 0x0082, "&Folder:");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 226, 12, kPathEdit, 0x0081, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 40, 50, 14, IDOK, 0x0080, "OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 183, 40, 50, 14, IDCANCEL, 0x0080, "Cancel");
    Request request{folder, size};
    INT_PTR answer = DialogBoxIndirectParam(nullptr, t.data(), parent, &directoryProc, reinterpret_cast<LPARAM>(&request));
    // directoryProc ends with 1 or 2, the values of IDOK and IDCANCEL; anything else, such as -1
    // for a dialog that could not be made, becomes 0.
    return answer == IDOK || answer == IDCANCEL ? int(answer) : 0;
}
