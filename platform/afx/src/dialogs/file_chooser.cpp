// The file dialog's own chooser window: a modal dialog made from an
// in-memory template with a folder edit, a list of the folder's entries
// filtered by the chosen file type, a name edit, a type combo box, OK and
// Cancel.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "afx/commdlg.h"
#include "afx/dialog.h"

namespace {

namespace fs = std::filesystem;

// Writes a DIALOG template with predefined control classes.
class TemplateWriter {
public:
    TemplateWriter(DWORD style, short cx, short cy, const char* title, WORD items) {
        dword(style);
        dword(0);
        word(items);
        word(0), word(0), word(WORD(cx)), word(WORD(cy));
        word(0);  // no menu
        word(0);  // default class
        text(title);
    }
    void item(WORD classAtom, WORD id, DWORD style, short x, short y, short cx, short cy, const char* title = "") {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x)), word(WORD(y)), word(WORD(cx)), word(WORD(cy));
        word(id);
        word(0xFFFF), word(classAtom);
        text(title);
        word(0);  // no creation data
    }
    const void* bytes() const { return m_bytes.data(); }

private:
    void word(WORD w) {
        m_bytes.push_back(BYTE(w & 0xFF));
        m_bytes.push_back(BYTE(w >> 8));
    }
    void dword(DWORD d) {
        word(WORD(d & 0xFFFF));
        word(WORD(d >> 16));
    }
    void text(const char* s) {  // the template's texts are ASCII
        for (; *s; ++s) word(WORD(BYTE(*s)));
        word(0);
    }
    std::vector<BYTE> m_bytes;
};

constexpr WORD kButtonClass = 0x80, kEditClass = 0x81, kListBoxClass = 0x83, kComboBoxClass = 0x85;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Whether a file name matches one of the ';'-separated patterns; "*.*"
// takes names without a dot too.
bool matchesPatterns(const std::string& name, const std::string& patterns) {
    for (const std::string& pattern : split(patterns, ';')) {
        if (pattern == "*.*" || pattern == "*") return true;
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    }
    return false;
}

// The names typed in the name edit: one name, or several in double quotes.
std::vector<std::string> typedNames(const std::string& text) {
    std::vector<std::string> names;
    if (text.find('"') == std::string::npos) {
        if (!text.empty()) names.push_back(text);
        return names;
    }
    std::vector<std::string> parts = split(text, '"');
    for (size_t i = 1; i < parts.size(); i += 2)
        if (!parts[i].empty()) names.push_back(parts[i]);
    return names;
}

class FileChooserWindow : public CDialog {
public:
    explicit FileChooserWindow(CFileDialog& owner) : m_owner(owner) {
        // Filter pairs "description|patterns|...", ended by "||".
        std::vector<std::string> parts = split(std::string(m_owner.m_strFilter.GetString()), '|');
        for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) m_types.push_back({parts[i], parts[i + 1]});
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (!m_owner.m_strTitle.IsEmpty()) SetWindowText(m_owner.m_strTitle);
        fs::path initial(m_owner.m_strFileName.GetString());
        std::string folder = m_owner.m_strInitialDir.GetString();
        if (folder.empty()) folder = initial.has_parent_path() ? initial.parent_path().string() : fs::current_path().string();
        SetDlgItemText(AFX_IDC_FILE_FOLDER, folder.c_str());
        SetDlgItemText(AFX_IDC_FILE_NAME, initial.filename().string().c_str());
        for (const FileType& type : m_types)
            SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
        int index = std::clamp(m_owner.m_nFilterIndex - 1, 0, std::max(0, int(m_types.size()) - 1));
        SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_SETCURSEL, WPARAM(index));
        fillList();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        UINT id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == AFX_IDC_FILE_TYPE && code == CBN_SELCHANGE) fillList();
        if (id == AFX_IDC_FILE_LIST && code == LBN_SELCHANGE) nameFromListSelection();
        if (id == AFX_IDC_FILE_LIST && code == LBN_DBLCLK) OnOK();
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        std::vector<std::string> names = typedNames(text(AFX_IDC_FILE_NAME));
        if (names.empty()) return;
        fs::path folder(text(AFX_IDC_FILE_FOLDER));
        if (names.size() == 1) {
            fs::path chosen = folder / names[0];  // an absolute name replaces the folder
            if (fs::is_directory(chosen)) {
                enterFolder(chosen);
                return;
            }
            if (!chosen.has_extension() && !m_owner.m_strDefExt.IsEmpty())
                chosen += "." + std::string(m_owner.m_strDefExt.GetString());
            if (!acceptable(chosen)) return;
            m_owner.m_fileBuffer = chosen.lexically_normal().string() + '\0';
        } else {
            if (!(m_owner.m_dwFlags & OFN_ALLOWMULTISELECT)) return;
            std::string buffer = folder.lexically_normal().string() + '\0';
            for (const std::string& name : names) {
                if (!acceptable(folder / name)) return;
                buffer += name + '\0';
            }
            m_owner.m_fileBuffer = buffer;
        }
        m_owner.m_fileBuffer += '\0';
        m_owner.m_nFilterIndex = int(SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_GETCURSEL)) + 1;
        CDialog::OnOK();
    }

private:
    struct FileType {
        std::string description;
        std::string patterns;
    };

    std::string text(int id) const {
        CString value;
        GetDlgItemText(id, value);
        return value.GetString();
    }

    // An open dialog takes existing files only when asked to; a save dialog
    // asks before overwriting when asked to.
    bool acceptable(const fs::path& path) {
        bool exists = fs::exists(path);
        if (m_owner.m_bOpenFileDialog && (m_owner.m_dwFlags & OFN_FILEMUSTEXIST) && !exists) {
            MessageBox((path.string() + "\nFile not found.").c_str(), nullptr, MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!m_owner.m_bOpenFileDialog && (m_owner.m_dwFlags & OFN_OVERWRITEPROMPT) && exists)
            return MessageBox((path.string() + " already exists.\nDo you want to replace it?").c_str(), nullptr,
                              MB_YESNO | MB_ICONWARNING) == IDYES;
        return true;
    }

    void enterFolder(const fs::path& folder) {
        SetDlgItemText(AFX_IDC_FILE_FOLDER, folder.lexically_normal().string().c_str());
        SetDlgItemText(AFX_IDC_FILE_NAME, "");
        fillList();
    }

    // Folders first (ending in '/'), then the files the chosen type takes.
    void fillList() {
        SendDlgItemMessage(AFX_IDC_FILE_LIST, LB_RESETCONTENT);
        int typeIndex = int(SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_GETCURSEL));
        std::string patterns = typeIndex >= 0 && typeIndex < int(m_types.size()) ? m_types[typeIndex].patterns : "*";
        std::vector<std::string> folders, files;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(text(AFX_IDC_FILE_FOLDER), error)) {
            std::string name = entry.path().filename().string();
            if (entry.is_directory(error))
                folders.push_back(name + "/");
            else if (matchesPatterns(name, patterns))
                files.push_back(name);
        }
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        folders.insert(folders.begin(), "../");
        for (const std::vector<std::string>* names : {&folders, &files})
            for (const std::string& name : *names)
                SendDlgItemMessage(AFX_IDC_FILE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }

    // The selected entries go to the name edit, quoted when there are several.
    void nameFromListSelection() {
        std::vector<std::string> names;
        int count = int(SendDlgItemMessage(AFX_IDC_FILE_LIST, LB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            if (SendDlgItemMessage(AFX_IDC_FILE_LIST, LB_GETSEL, WPARAM(i)) <= 0) continue;
            std::string name(size_t(SendDlgItemMessage(AFX_IDC_FILE_LIST, LB_GETTEXTLEN, WPARAM(i))), '\0');
            SendDlgItemMessage(AFX_IDC_FILE_LIST, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(name.data()));
            names.push_back(name.back() == '/' ? name.substr(0, name.size() - 1) : name);
        }
        std::string value = names.size() == 1 ? names[0] : std::string();
        if (names.size() > 1)
            for (const std::string& name : names) value += (value.empty() ? "\"" : " \"") + name + "\"";
        SetDlgItemText(AFX_IDC_FILE_NAME, value.c_str());
    }

    CFileDialog& m_owner;
    std::vector<FileType> m_types;
};

}  // namespace

INT_PTR CFileDialog::ShowChooserWindow() {
    DWORD listStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                      ((m_dwFlags & OFN_ALLOWMULTISELECT) ? LBS_EXTENDEDSEL : 0);
    TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 260, 190,
                     m_bOpenFileDialog ? "Open" : "Save As", 6);
    t.item(kEditClass, AFX_IDC_FILE_FOLDER, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 250, 12);
    t.item(kListBoxClass, AFX_IDC_FILE_LIST, listStyle, 5, 22, 250, 110);
    t.item(kEditClass, AFX_IDC_FILE_NAME, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 137, 190, 12);
    t.item(kComboBoxClass, AFX_IDC_FILE_TYPE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 155, 190, 80);
    t.item(kButtonClass, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 205, 137, 50, 14, m_bOpenFileDialog ? "Open" : "Save");
    t.item(kButtonClass, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 205, 155, 50, 14, "Cancel");
    FileChooserWindow window(*this);
    window.InitModalIndirect(t.bytes(), m_pParentWnd);
    m_fileBuffer.clear();
    INT_PTR result = window.DoModal();
    if (result == IDOK) SetResultFromBuffer(m_fileBuffer);
    return result;
}
