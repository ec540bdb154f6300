/*
 * Lets a file dialog take a file dropped on it. OnAttached replaces the chooser's window
 * procedure, keeps the previous one in a window property and turns dropping on. FrameProc handles
 * drops itself and hands other messages to that stored procedure.
 */
#include "zylutil/dragdrop_file_dialog.h"

#include <afx/winapp.h>

IMPLEMENT_DYNAMIC(CDragDropFileDialog, CZylFileDialog)

namespace {

// The frame's own procedure while the dialog takes dropped files.
constexpr const char* kFrameProcProperty = "ZylDropFileDialogProc";

}  // namespace

void CDragDropFileDialog::OnAttached(HWND chooser) {
    ::SetProp(chooser, kFrameProcProperty,
              reinterpret_cast<HANDLE>(::SetWindowLongPtr(
                  chooser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDragDropFileDialog::FrameProc))));
    ::DragAcceptFiles(chooser, TRUE);
}

// A dropped file becomes the file name and is chosen as OK would choose it.
LRESULT CALLBACK CDragDropFileDialog::FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto own = reinterpret_cast<WNDPROC>(::GetProp(frame, kFrameProcProperty));
    if (message == WM_DROPFILES) {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        char path[MAX_PATH] = "";
        // Only index 0 is asked for, so of several dropped files the first counts; the path must
        // be copied before DragFinish releases the drop.
        const bool taken = ::DragQueryFile(drop, 0, path, sizeof path) > 0;
        ::DragFinish(drop);
        if (taken) {
            ::SetDlgItemText(frame, AFX_IDC_FILE_NAME, path);
            ::SendMessage(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(::GetDlgItem(frame, IDOK)));
        }
        return 0;
    }
    // The property goes with the window; own was read beforehand, so the previous procedure still
    // gets this message below.
    if (message == WM_NCDESTROY && own) {
        ::SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        ::RemoveProp(frame, kFrameProcProperty);
    }
    return own ? ::CallWindowProc(own, frame, message, wParam, lParam) : ::DefWindowProc(frame, message, wParam, lParam);
}
