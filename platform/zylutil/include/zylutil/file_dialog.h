#pragma once
// The product line's open and save dialog: the platform's file dialog whose
// object hears the dialog through its message map.
//
// While the dialog shows, the object is attached to the dialog's inner
// child window, so that its message map hears the child's messages
// (WM_INITDIALOG through OnInitDialog, WM_DESTROY, and the Help button as
// the command ID_HELP); the window the user sees (its title, its OK
// button) is the child's parent.
#include "afx/commdlg.h"

class CZylFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CZylFileDialog)
public:
    explicit CZylFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                            DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                            CWnd* parent = nullptr);

    // When the dialog starts; TRUE.
    virtual BOOL OnInitDialog();

protected:
    // When the object has been attached, before OnInitDialog: `chooser` is
    // the window the user sees.
    virtual void OnAttached(HWND chooser);

private:
    static UINT_PTR CALLBACK HookProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
};
