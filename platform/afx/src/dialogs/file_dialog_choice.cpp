// Which file dialog the user sees: the desktop's own (with a display, when
// the caller asks for no template or hook) or our chooser window.
#include "afx/commdlg.h"
#include "afx/file_places.h"
#include "win/desktop_file_dialog.h"

INT_PTR CFileDialog::ShowChooserWindow() {
    if ((m_dwFlags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) || !winDesktopFileDialogAvailable()) return ShowOwnChooser();
    WinFileDialogRequest request;
    request.owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    request.save = !m_bOpenFileDialog;
    request.title = m_strTitle.IsEmpty() ? nullptr : m_strTitle.GetString();
    request.filter = m_strFilter.GetString();
    request.filterIndex = m_nFilterIndex;
    request.initialFolder = m_strInitialDir.GetString();
    request.fileName = m_strFileName.GetString();
    request.defaultExtension = m_strDefExt.GetString();
    request.multiSelect = (m_dwFlags & OFN_ALLOWMULTISELECT) != 0;
    request.mustExist = (m_dwFlags & OFN_FILEMUSTEXIST) != 0;
    request.overwritePrompt = (m_dwFlags & OFN_OVERWRITEPROMPT) != 0;
    m_fileBuffer.clear();
    int answer = winDesktopFileDialog(request, m_fileBuffer);
    if (answer < 0) return ShowOwnChooser();
    if (answer == 0) return IDCANCEL;
    m_nFilterIndex = request.filterIndex;
    SetResultFromBuffer(m_fileBuffer);
    CString folder = GetFolderPath();
    AfxRememberFolder(folder.GetString());
    return IDOK;
}
