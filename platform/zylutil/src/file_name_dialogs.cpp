// The file dialog record turned into the framework's file dialog and back.
#include "zylutil/file_name_dialogs.h"


#include <cstring>
#include <string>

namespace {

// The record's filter list ('\0' between the parts, a second '\0' at the
// end) in the framework's form ('|' between the parts, "||" at the end).
CString framedFilter(LPCSTR list) {
    std::string filter;
    for (LPCSTR part = list; part && *part; part += std::strlen(part) + 1) filter += std::string(part) + "|";
    return CString((filter + "|").c_str());
}

BOOL runFileDialog(OPENFILENAME* request, BOOL open) {
    if (!request || !request->lpstrFile || request->nMaxFile == 0) return FALSE;
    CFileDialog dialog(open, request->lpstrDefExt, request->lpstrFile, request->Flags, nullptr,
                       request->hwndOwner ? CWnd::FromHandle(request->hwndOwner) : nullptr);
    dialog.m_strFilter = framedFilter(request->lpstrFilter);
    dialog.m_nFilterIndex = request->nFilterIndex ? int(request->nFilterIndex) : 1;
    if (request->lpstrInitialDir) dialog.m_strInitialDir = request->lpstrInitialDir;
    if (request->lpstrTitle) dialog.m_strTitle = request->lpstrTitle;
    dialog.m_ofn = *request;
    if (dialog.DoModal() != IDOK) return FALSE;
    const CString path = dialog.GetPathName();
    if (DWORD(path.GetLength()) >= request->nMaxFile) {
        request->lpstrFile[0] = '\0';
        return FALSE;
    }
    std::memcpy(request->lpstrFile, path.GetString(), size_t(path.GetLength()) + 1);
    request->nFilterIndex = DWORD(dialog.m_nFilterIndex);
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameNew(OPENFILENAME* request) { return runFileDialog(request, TRUE); }

BOOL GetSaveFileNameNew(OPENFILENAME* request) { return runFileDialog(request, FALSE); }
