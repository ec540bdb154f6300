#pragma once
// The caller's extension of the file chooser window: the dialog template's
// controls in a child dialog to the right of the chooser's own, run by the
// caller's hook procedure.
#include <windows.h>

#include "afx/commdlg.h"

class FileDialogExtension {
public:
    // Creates the child dialog when the file dialog asks for a template or a
    // hook, and widens the chooser to hold it; the hook gets WM_INITDIALOG.
    void attach(HWND chooser, CFileDialog& dialog);
    // Tells the hook that the selected file changed (CDN_SELCHANGE), that
    // the chooser is set up (CDN_INITDONE), that "&Help" was pressed (CDN_HELP),
    // that the user chose the file type of filter `index` (from 0; CDN_TYPECHANGE
    // with it in the record's filter index, from 1).
    void selectionChanged() { notify(CDN_SELCHANGE); }
    void typeChanged(int index);
    void initDone() { notify(CDN_INITDONE); }
    void help() { notify(CDN_HELP); }

private:
    void notify(UINT code);
    // Beside the chooser's controls; around them when the template has stc32.
    void placeBeside();
    void placeAround(HWND placeholder);

    HWND m_chooser = nullptr;
    HWND m_child = nullptr;
    CFileDialog* m_dialog = nullptr;
};
