// The folder chooser: a small dialog with the folder's path, checked to
// name an existing folder before it closes.
#include "zylutil/directory_dialog.h"
#include "zylutil/system.h"

#include <cstring>
#include <string>
#include <vector>

namespace directory_dialog {

namespace {

constexpr int kPathEdit = 1161;

// A dialog template built in memory: the classic binary layout.
class TemplateWriter {
public:
    void word(WORD value) { bytes_.push_back(value); }
    void dword(DWORD value)
    {
        word(WORD(value & 0xFFFF));
        word(WORD(value >> 16));
    }
    void text(const char* ascii)
    {
        for (const char* c = ascii; *c != '\0'; ++c)
            word(WORD(static_cast<unsigned char>(*c)));
        word(0);
    }
    void align()
    {
        if (bytes_.size() % 2 != 0)
            word(0);
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const char* title)
    {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x));
        word(WORD(y));
        word(WORD(cx));
        word(WORD(cy));
        word(id);
        word(0xFFFF);
        word(classAtom);
        text(title);
        word(0);
    }
    const void* data() const { return bytes_.data(); }

private:
    std::vector<WORD> bytes_;
};

struct Request {
    LPSTR folder;
    DWORD size;
};

INT_PTR CALLBACK directoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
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
    char typed[MAX_PATH] = "";
    GetDlgItemText(dialog, kPathEdit, typed, sizeof typed);
    char full[MAX_PATH] = "";
    if (sysCvtToLongFileName(typed, full, sizeof full) == 0 || !sysExistsPath(full) || sysExistsFile(full, 1) ||
        std::strlen(full) >= request->size) {
        MessageBeep(0);
        return TRUE;
    }
    std::strcpy(request->folder, full);
    EndDialog(dialog, 1);
    return TRUE;
}

}  // namespace

}  // namespace directory_dialog

extern "C" int dlgGetDir(HWND parent, LPSTR folder, DWORD size, LPCSTR title)
{
    using namespace directory_dialog;
    if (folder == nullptr || size == 0)
        return 0;
    TemplateWriter t;
    t.dword(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
    t.dword(0);
    t.word(4);
    t.word(0);
    t.word(0);
    t.word(240);
    t.word(62);
    t.word(0);
    t.word(0);
    t.text(title != nullptr ? title : "Select Directory");
    t.word(8);
    t.text("MS Shell Dlg");
    t.item(SS_LEFT, 7, 7, 226, 8, 0xFFFF, 0x0082, "&Folder:");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 226, 12, kPathEdit, 0x0081, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 40, 50, 14, IDOK, 0x0080, "OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 183, 40, 50, 14, IDCANCEL, 0x0080, "Cancel");
    Request request{folder, size};
    INT_PTR answer = DialogBoxIndirectParam(nullptr, t.data(), parent, &directoryProc, reinterpret_cast<LPARAM>(&request));
    return answer == IDOK || answer == IDCANCEL ? int(answer) : 0;
}
