#include "zylutil/dragdrop_file_dialog.h"

#include <afx/winapp.h>

IMPLEMENT_DYNAMIC(CDragDropFileDialog, CFileDialog)

namespace {

// The frame's own procedure while the dialog takes dropped files.
constexpr const char* kFrameProcProperty = "ZylDropFileDialogProc";
// The help command of the framework's windows.
constexpr UINT kHelpCommand = 0xE146;

}  // namespace

CDragDropFileDialog::CDragDropFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags,
                                         LPCSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter, parent) {
    m_dwFlags |= OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &CDragDropFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

BOOL CDragDropFileDialog::OnInitDialog() { return TRUE; }

UINT_PTR CALLBACK CDragDropFileDialog::HookProc(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDragDropFileDialog*>(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData);
        if (!self) return FALSE;
        self->SubclassWindow(child);
        const HWND frame = ::GetParent(child);
        ::SetProp(frame, kFrameProcProperty,
                  reinterpret_cast<HANDLE>(::SetWindowLongPtr(
                      frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDragDropFileDialog::FrameProc))));
        ::DragAcceptFiles(frame, TRUE);
        return self->OnInitDialog();
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(CDN_HELP)) {
        ::SendMessage(child, WM_COMMAND, kHelpCommand, 0);
        return TRUE;
    }
    return FALSE;
}

// A dropped file becomes the file name and is chosen as OK would choose it.
LRESULT CALLBACK CDragDropFileDialog::FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto own = reinterpret_cast<WNDPROC>(::GetProp(frame, kFrameProcProperty));
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        char path[MAX_PATH] = "";
        const bool taken = ::DragQueryFile(drop, 0, path, sizeof path) > 0;
        ::DragFinish(drop);
        if (taken) {
            ::SetDlgItemText(frame, AFX_IDC_FILE_NAME, path);
            ::SendMessage(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(frame, IDOK)));
        }
        return 0;
    }
    if (message == WM_NCDESTROY && own) {
        ::SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        ::RemoveProp(frame, kFrameProcProperty);
    }
    return own ? ::CallWindowProc(own, frame, message, wParam, lParam) : ::DefWindowProc(frame, message, wParam, lParam);
}
