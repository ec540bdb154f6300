// The interactive parameter-file dialog: the sets of one kind, with a name
// field and buttons to load, save and delete.
#include "param_file_dialog.h"

#include "zylutil/dialog_template.h"

#include <string>

namespace param_file_dialog {

namespace {

constexpr int kList = 1001;
constexpr int kName = 1002;
constexpr int kLoad = 1003;
constexpr int kSave = 1004;
constexpr int kDelete = 1005;

struct Request {
    PARAMFILE_DESC* desc;
    LPSTR path;
    UINT size;
};

void fillList(HWND dialog, const PARAMFILE_DESC* desc)
{
    SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
    LPSTR names = io_GetListOfFiles(desc);
    if (names == nullptr)
        return;
    for (const char* name = names; *name != '\0'; name += std::string(name).size() + 1)
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    io_FreeListOfFiles(names);
}

std::string typedName(HWND dialog)
{
    char name[IO_MAX_NAME] = "";
    GetDlgItemText(dialog, kName, name, sizeof name);
    return name;
}

// Runs a load or save of the typed set; ends the dialog with its result.
void runOperation(HWND dialog, Request* request, int operation, int success)
{
    const std::string name = typedName(dialog);
    if (name.empty() || io_File(request->desc, operation, name.c_str()) != success) {
        MessageBeep(0);
        return;
    }
    if (request->path != nullptr && request->size > 0 &&
        !io_GetFilePath(request->desc, name.c_str(), request->path, request->size))
        request->path[0] = '\0';
    EndDialog(dialog, success);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        request = reinterpret_cast<Request*>(lParam);
        fillList(dialog, request->desc);
        SetDlgItemText(dialog, kName, request->desc->defaultSet != nullptr ? request->desc->defaultSet : "");
        if (request->desc->writer == nullptr)
            EnableWindow(GetDlgItem(dialog, kSave), FALSE);
        if (request->desc->reader == nullptr)
            EnableWindow(GetDlgItem(dialog, kLoad), FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case kList:
        if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
            const LRESULT row = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
            char name[IO_MAX_NAME] = "";
            if (row >= 0 && SendDlgItemMessage(dialog, kList, LB_GETTEXTLEN, WPARAM(row), 0) < LRESULT(sizeof name)) {
                SendDlgItemMessage(dialog, kList, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(name));
                SetDlgItemText(dialog, kName, name);
            }
            if (HIWORD(wParam) == LBN_DBLCLK && request->desc->reader != nullptr)
                runOperation(dialog, request, IO_LOAD, IO_LOADED);
        }
        return TRUE;
    case kLoad:
        runOperation(dialog, request, IO_LOAD, IO_LOADED);
        return TRUE;
    case kSave:
        runOperation(dialog, request, IO_SAVE, IO_SAVED);
        return TRUE;
    case kDelete: {
        const std::string name = typedName(dialog);
        if (name.empty() || !io_DeleteFile(request->desc, name.c_str()))
            MessageBeep(0);
        fillList(dialog, request->desc);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int run(PARAMFILE_DESC* desc, LPSTR path, UINT size)
{
    if (desc == nullptr)
        return 0;
    std::string title = "Parameter Sets";
    if (desc->extension != nullptr)
        title += std::string(" (") + desc->extension + ")";
    zylutil_dialogs::TemplateWriter t;
    t.header(6, 220, 126, title.c_str());
    t.item(LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 146, 92, kList, 0x0083, "");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 104, 146, 12, kName, 0x0081, "");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 7, 53, 14, kLoad, 0x0080, "&Load");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 25, 53, 14, kSave, 0x0080, "&Save");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 43, 53, 14, kDelete, 0x0080, "&Delete");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 102, 53, 14, IDCANCEL, 0x0080, "Close");
    Request request{desc, path, size};
    const INT_PTR answer =
        DialogBoxIndirectParam(nullptr, t.data(), nullptr, &dialogProc, reinterpret_cast<LPARAM>(&request));
    return answer > 0 ? int(answer) : 0;
}

}  // namespace param_file_dialog
