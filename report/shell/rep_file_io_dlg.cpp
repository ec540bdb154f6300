/*
 * Adds three things to the drag-and-drop file dialog: errors during its setup are shown, its
 * position is saved on closing, and Help opens a fixed topic.
 */
#include "rep_file_io_dlg.h"

#include "report_errors.h"

#include <zylutil/property_sheets.h>

IMPLEMENT_DYNAMIC(CRepFileIODlg, CDragDropFileDialog)

BEGIN_MESSAGE_MAP(CRepFileIODlg, CDragDropFileDialog)
ON_WM_DESTROY()
ON_COMMAND(0xE146, &CRepFileIODlg::OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kFileDialogHelpTopic = 44118;

}  // namespace

CRepFileIODlg::CRepFileIODlg(tagDLGPOS* position, BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags,
                             LPCSTR filter, CWnd* parent)
    : CDragDropFileDialog(openFileDialog, defExt, fileName, flags, filter, parent), m_position(position) {}

BOOL CRepFileIODlg::OnInitDialog() {
    try {
        CDragDropFileDialog::OnInitDialog();
    } catch (CException* e) {
        // The dialog still opens after a reported setup error.
        repReportException(e);
    }
    return TRUE;
}

// The window the user sees is the parent of the dialog's own.
void CRepFileIODlg::OnDestroy() {
    // Saved before the base class handles the destruction, while the parent window still exists; a
    // null position means nothing is saved.
    if (m_position) dlgSavePos(::GetParent(m_hWnd), m_position);
    CDragDropFileDialog::OnDestroy();
}

void CRepFileIODlg::OnHelp() { ShowHelp(1, kFileDialogHelpTopic); }
