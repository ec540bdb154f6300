// The file dialog record turned into the framework's file dialog and back.
#include "zylutil/file_name_dialogs.h"


#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The record's filter list ('\0' between the parts, a second '\0' at the
// end) in the framework's form ('|' between the parts, "||" at the end).
CString framedFilter(LPCSTR list) {
    std::string filter;
    for (LPCSTR part = list; part && *part; part += std::strlen(part) + 1) filter += std::string(part) + "|";
    return CString((filter + "|").c_str());
}

// The chosen paths in the record's multiple-selection form: one path alone,
// or the folder followed by the names, each closed by '\0', the list by a
// second '\0'. Empty when they do not share one folder.
std::string multipleSelection(const CFileDialog& dialog) {
    std::vector<std::string> paths;
    for (POSITION at = dialog.GetStartPosition(); at;) paths.emplace_back(dialog.GetNextPathName(at).GetString());
    if (paths.size() == 1) return paths.front() + '\0';
    if (paths.empty()) return {};
    const std::string folder = std::filesystem::path(paths.front()).parent_path().string();
    std::string list = folder + '\0';
    for (const std::string& path : paths) {
        const std::filesystem::path one(path);
        if (one.parent_path().string() != folder) return {};
        list += one.filename().string() + '\0';
    }
    return list;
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
    if (open && (request->Flags & OFN_ALLOWMULTISELECT)) {
        const std::string list = multipleSelection(dialog);
        if (list.empty() || list.size() + 1 > request->nMaxFile) {
            request->lpstrFile[0] = '\0';
            return FALSE;
        }
        std::memcpy(request->lpstrFile, list.data(), list.size());
        request->lpstrFile[list.size()] = '\0';
        request->nFilterIndex = DWORD(dialog.m_nFilterIndex);
        return TRUE;
    }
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
