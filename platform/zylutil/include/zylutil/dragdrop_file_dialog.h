#pragma once
// The product line's open and save dialog: the file dialog that also takes
// a file dropped onto it, which then is the file chosen.
//
// While the dialog shows, the object is attached to the dialog's inner
// child window, so that its message map hears the child's messages
// (WM_INITDIALOG through OnInitDialog, WM_DESTROY, and the Help button as
// the command ID_HELP); the window the user sees is the child's parent.
#include "afx/commdlg.h"

class CDragDropFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CDragDropFileDialog)
public:
    explicit CDragDropFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                                 DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                                 CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();

private:
    static UINT_PTR CALLBACK HookProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
};
