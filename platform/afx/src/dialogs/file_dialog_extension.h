#pragma once
// The caller's extension of the file chooser window: the dialog template's
// controls in a child dialog to the right of the chooser's own, run by the
// caller's hook procedure.
#include <windows.h>

class CFileDialog;

class FileDialogExtension {
public:
    // Creates the child dialog when the file dialog asks for a template or a
    // hook, and widens the chooser to hold it; the hook gets WM_INITDIALOG.
    void attach(HWND chooser, CFileDialog& dialog);
    // Tells the hook that the selected file changed (CDN_SELCHANGE).
    void selectionChanged();

private:
    HWND m_chooser = nullptr;
    HWND m_child = nullptr;
    CFileDialog* m_dialog = nullptr;
};
