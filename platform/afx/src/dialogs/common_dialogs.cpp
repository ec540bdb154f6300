// Common dialogs answered by the installed chooser.
#include "afx/commdlg.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CCommonDialog, CWnd)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace {

// While set, this function answers DoModal for the common dialogs in place of their own windows;
// the context is handed back to it untouched.
AfxCommonDialogChooser g_chooser = nullptr;
void* g_chooserContext = nullptr;

}  // namespace

// Replaces the previous chooser and context together. Passing null brings back the dialogs' own
// windows.
void AfxSetCommonDialogChooser(AfxCommonDialogChooser chooser, void* context) {
    g_chooser = chooser;
    g_chooserContext = context;
}

// The chooser's return value becomes the modal result, so it should be a button id such as IDOK,
// and any choice has to be stored in the dialog object before it returns.
INT_PTR CCommonDialog::DoModal() { return g_chooser ? g_chooser(this, g_chooserContext) : ShowChooserWindow(); }

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog), m_strDefExt(defExt), m_strFileName(fileName),
      m_strFilter(filter), m_dwFlags(flags) {}

void CFileDialog::SetResult(const CStringList& paths) {
    m_paths.RemoveAll();
    for (POSITION pos = paths.GetHeadPosition(); pos;) m_paths.AddTail(paths.GetNext(pos));
}

void CFileDialog::SetResult(LPCSTR path) {
    m_paths.RemoveAll();
    m_paths.AddTail(path);
}

// Splits a list of NUL-terminated strings that ends at an empty string or at the buffer's end. One
// string is a full path; with several, the first is the folder and the rest are names in it.
// "/docs", "a.txt", "b.txt" becomes "/docs/a.txt" and "/docs/b.txt".
void CFileDialog::SetResultFromBuffer(const std::string& buffer) {
    std::vector<CString> parts;
    for (size_t start = 0; start < buffer.size() && buffer[start];) {
        size_t end = buffer.find('\0', start);
        if (end == std::string::npos) end = buffer.size();
        parts.emplace_back(buffer.substr(start, end - start).c_str());
        start = end + 1;
    }
    m_paths.RemoveAll();
    if (parts.size() == 1) m_paths.AddTail(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        CString folder = parts[0];
        // The root folder "/" already ends in a separator and gets no second one.
        if (folder.Right(1) != "/") folder += "/";
        m_paths.AddTail(folder + parts[i]);
    }
}

CString CFileDialog::GetPathName() const { return m_paths.IsEmpty() ? CString() : m_paths.GetHead(); }

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    // With no separator slash is -1, so Mid(0) returns the whole path.
    return path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Splits at the last dot, as GetFileTitle does: "a.tar.gz" has the extension "gz" and the
    // title "a.tar". Without a dot the extension is empty and the title is the full name.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    CString path = GetPathName();
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash < 0 ? CString() : path.Left(slash);
}

POSITION CFileDialog::GetStartPosition() const { return m_paths.GetHeadPosition(); }

// Advances pos, which must not be null on entry; it becomes null after the last path.
CString CFileDialog::GetNextPathName(POSITION& pos) const { return m_paths.GetNext(pos); }

HDC CPrintDialog::CreatePrinterDC() {
    // An empty device name is passed as null. The caller receives the DC and has to delete it.
    return ::CreateDC(nullptr, m_strDevice.IsEmpty() ? nullptr : m_strDevice.GetString(), nullptr, nullptr);
}
