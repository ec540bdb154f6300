// The folder chooser in a caller's template with a hook: the hook learns of
// the set-up and of every folder the path edit names.
#include "zylutil/directory_dialog_hook.h"

#include <string>

#include "directory_dialog_check.h"
#include "zylutil/property_sheets.h"
#include "zylutil/system.h"

namespace directory_dialog_hook {

namespace {

struct Request {
    LPSTR folder;
    LPCSTR title;
    DLGDIRHOOKPROC hook;
    DWORD helpContext;
};

// Stays silent while a path is half typed or names a file. The text handed to the hook is a local
// buffer, so the hook must copy it to keep it.
void tellSelection(HWND dialog, const Request& request)
{
    char typed[MAX_PATH] = "";
    GetDlgItemText(dialog, DLGDIR_PATHEDIT, typed, sizeof typed);
    if (typed[0] && sysExistsPath(typed) && !sysExistsFile(typed, 1))
        request.hook(dialog, DLGDIR_SELCHANGED, 0, reinterpret_cast<LPARAM>(typed));
}

INT_PTR CALLBACK hookedDirectoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before the controls are filled, since setting the edit's text can send EN_CHANGE
        // straight back into this procedure, which then needs the request.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        auto* request = reinterpret_cast<Request*>(lParam);
        if (request->title)
            SetWindowText(dialog, request->title);
        SetDlgItemText(dialog, DLGDIR_PATHEDIT, request->folder);
        // The hook gets WM_INITDIALOG with title and path already in place, so it can replace
        // them; DLGDIR_INITDONE and the starting folder follow.
        request->hook(dialog, message, wParam, lParam);
        NMHDR done{dialog, 0, static_cast<UINT>(DLGDIR_INITDONE)};
        request->hook(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&done));
        tellSelection(dialog, *request);
        return TRUE;
    }
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (!request)
        return FALSE;
    // The hook goes before the handling below, and a non-zero answer ends the message here. A hook
    // that takes over IDOK must therefore check the folder and end the dialog itself.
    if (request->hook(dialog, message, wParam, lParam))
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    // Losing the focus is passed on as a command of its own, DLGDIR_PATHLEFT, which re-enters this
    // procedure and so reaches the hook.
    case DLGDIR_PATHEDIT:
        if (HIWORD(wParam) == EN_CHANGE)
            tellSelection(dialog, *request);
        else if (HIWORD(wParam) == EN_KILLFOCUS)
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(DLGDIR_PATHLEFT, 0), lParam);
        return FALSE;
    case IDOK:
        // The check reads the control with id kPathEdit, so the caller's template must have its
        // path edit under that id.
        if (directory_dialog::takeTypedFolder(dialog, request->folder, MAX_PATH))
            EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 2);
        return TRUE;
    case 9:
        ShowHelp(0, request->helpContext);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

}  // namespace directory_dialog_hook

// No buffer size is passed, so folder must have room for MAX_PATH bytes and hold the starting text
// on entry.
int dlgGetDir(LPSTR folder, LPCSTR title, HWND parent, HINSTANCE instance, UINT templateId, DLGDIRHOOKPROC hook,
              DWORD helpContext)
{
    using namespace directory_dialog_hook;
    if (folder == nullptr || hook == nullptr)
        return 0;
    Request request{folder, title, hook, helpContext};
    const INT_PTR answer = DialogBoxParam(instance, MAKEINTRESOURCE(templateId), parent, &hookedDirectoryProc,
                                          reinterpret_cast<LPARAM>(&request));
    // End codes other than 1 (chosen) and 2 (cancelled) give 0, including one a hook passes to
    // EndDialog itself.
    return answer == 1 || answer == 2 ? int(answer) : 0;
}
